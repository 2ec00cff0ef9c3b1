// SPDX-License-Identifier: MIT
// Format: each "{}" of a text replaced by the next piece, as far as both go.
#include <gtest/gtest.h>

#include <string>

#include "platform/Format.h"

TEST(FormatTest, ReplacesEachGapByTheNextPieceAsFarAsBothGo) {
  struct Row {
    const char* name;
    std::string formatted;
    const char* expected;
  };
  const Row table[] = {
      {"OnePiece", Format("D = {}: Ende", {"61"}), "D = 61: Ende"},
      {"TwoPieces", Format("{} von {}", {"1", "2"}), "1 von 2"},
      {"EmptyPiece", Format("'{}'", {""}), "''"},
      // A piece without a gap is left out; a gap without a piece stays.
      {"MorePiecesThanGaps", Format("x{}y", {"1", "2"}), "x1y"},
      {"MoreGapsThanPieces", Format("{}-{}", {"1"}), "1-{}"},
      {"NoPieces", Format("{}", {}), "{}"},
      // The pieces are not searched: an input text holding "{}" stays as it is.
      {"PieceHoldingGap", Format("{} und {}", {"{}", "2"}), "{} und 2"},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.formatted, row.expected);
  }
}
