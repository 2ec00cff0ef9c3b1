// SPDX-License-Identifier: MIT
#include "platform/TerminalText.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

TUtf8Sequence Utf8SequenceAt(std::string_view text) noexcept {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {1, true};
  std::size_t length = 4;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead == 0xF0) {
    low = 0x90;
  } else if (lead == 0xF4) {
    high = 0x8F;
  } else if (lead < 0xF1 || lead > 0xF3) {
    return {1, false};
  }
  // The bytes that fit the sequence so far; the first that does not ends it.
  std::size_t fitting = 1;
  for (; fitting < length && fitting < text.size(); ++fitting) {
    const auto byte = static_cast<unsigned char>(text[fitting]);
    const bool fits = fitting == 1 ? byte >= low && byte <= high : (byte & 0xC0) == 0x80;
    if (!fits) break;
  }
  return {fitting, fitting == length};
}

namespace {

void PutEscaped(TQuotedSink& sink, unsigned char byte) {
  constexpr std::string_view kNamed = "\a\b\t\n\v\f\r";
  constexpr char kNames[] = "abtnvfr";
  constexpr char kDigits[] = "0123456789abcdef";
  if (const std::size_t at = kNamed.find(static_cast<char>(byte)); at != std::string_view::npos) {
    const std::array<char, 2> named = {'\\', kNames[at]};
    sink.Put({named.data(), named.size()});
    return;
  }
  const std::array<char, 4> hex = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
  sink.Put({hex.data(), hex.size()});
}

// Writes until the block is out: a pipe or a terminal may take it in parts,
// and a signal may interrupt a write before it has written anything.
void WriteAll(int descriptor, std::string_view block) {
  while (!block.empty()) {
    const ssize_t written = write(descriptor, block.data(), block.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    block.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Collects what goes to the descriptor and writes it in blocks, so that
// quoting a message of any length needs no memory.
class TDescriptorBlocks final : public TQuotedSink {
 public:
  explicit TDescriptorBlocks(int descriptor) : descriptor_(descriptor) {}
  TDescriptorBlocks(const TDescriptorBlocks&) = delete;
  TDescriptorBlocks& operator=(const TDescriptorBlocks&) = delete;
  ~TDescriptorBlocks() { Flush(); }

  void Put(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (used_ == bytes_.size()) Flush();
      const std::size_t count = std::min(bytes.size(), bytes_.size() - used_);
      std::memcpy(bytes_.data() + used_, bytes.data(), count);
      used_ += count;
      bytes.remove_prefix(count);
    }
  }

 private:
  void Flush() {
    WriteAll(descriptor_, {bytes_.data(), used_});
    used_ = 0;
  }

  int descriptor_;
  std::array<char, 4096> bytes_{};
  std::size_t used_ = 0;
};

}  // namespace

void PutQuotedForTerminal(TQuotedSink& sink, std::string_view text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    const TUtf8Sequence sequence = Utf8SequenceAt(text);
    // U+0080 ... U+009F, which some terminals obey like ESC and its sequences.
    const bool c1Control =
        sequence.length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
    const bool control = byte < 0x20 || byte == 0x7F;
    if (!sequence.valid || c1Control || control) {
      PutEscaped(sink, byte);
      text.remove_prefix(1);
      continue;
    }
    sink.Put(text.substr(0, sequence.length));
    text.remove_prefix(sequence.length);
  }
}

void WriteQuotedLine(int descriptor, std::string_view line) noexcept {
  const bool ended = line.ends_with('\n');
  if (ended) line.remove_suffix(1);
  TDescriptorBlocks shown(descriptor);
  PutQuotedForTerminal(shown, line);
  if (ended) shown.Put("\n");
}

void WriteMessageLine(int descriptor, std::string_view line) noexcept {
  if (isatty(descriptor) == 1) {
    WriteQuotedLine(descriptor, line);
  } else {
    WriteAll(descriptor, line);
  }
}
