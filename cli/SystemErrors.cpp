// SPDX-License-Identifier: MIT
#include "SystemErrors.h"

#include <cerrno>
#include <cstring>

#include "Output.h"
#include "Texts.h"

namespace {

struct GermanReason {
  int errnum;
  const char* text;
};

constexpr GermanReason kGermanReasons[] = {
    {ENOSPC, cli_texts::kNoSpace},      {EPIPE, cli_texts::kBrokenPipe},
    {EBADF, cli_texts::kBadDescriptor}, {EIO, cli_texts::kInputOutput},
    {EDQUOT, cli_texts::kQuota},        {EFBIG, cli_texts::kFileTooLarge},
};

void ReportFailure(const char* what, int errnum) {
  std::string message = what;
  message += ErrorReason(errnum);
  message += '\n';
  WriteStandardError(message);
}

}  // namespace

std::string ErrorReason(int errnum) {
  for (const GermanReason& reason : kGermanReasons) {
    if (reason.errnum == errnum) return reason.text;
  }
  std::string text = cli_texts::kOtherErrorBefore;
  text += std::to_string(errnum);
  text += " (";
  text += std::strerror(errnum);
  text += ')';
  return text;
}

void ReportWriteFailure(int errnum) {
  ReportFailure(cli_texts::kWriteFailed, errnum);
}

void ReportReadFailure(int errnum) {
  ReportFailure(cli_texts::kReadFailed, errnum);
}
