// SPDX-License-Identifier: MIT
#include "SystemErrors.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "Output.h"
#include "Texts.h"
#include "platform/Messages.h"

namespace {

// Pairs an errno value with its German text; ErrorReason searches kGermanReasons in order and
// takes the first match.
struct GermanReason {
  int errnum;
  const char* text;
};

// EAGAIN and EWOULDBLOCK are one value on Linux.
constexpr GermanReason kGermanReasons[] = {
    {ENOSPC, cli_texts::kNoSpace},         {EPIPE, cli_texts::kBrokenPipe},
    {EIO, cli_texts::kInputOutput},        {EDQUOT, cli_texts::kQuota},
    {EFBIG, cli_texts::kFileTooLarge},     {EISDIR, cli_texts::kIsDirectory},
    {ENOMEM, messages::kOutOfMemory},      {EAGAIN, cli_texts::kWouldBlock},
    {EINVAL, cli_texts::kInvalidArgument}, {EACCES, cli_texts::kAccessDenied},
    {ETIMEDOUT, cli_texts::kTimedOut},     {ECONNRESET, cli_texts::kConnectionReset},
};

enum class Stream { kInput, kOutput };

// The reason for an errno value, naming the stream where that matters.
std::string ErrorReason(int errnum, Stream stream) {
  // EBADF is handled before the table because its text depends on the stream: the same errno reads
  // "input not open" when reading and "output not open" when writing.
  if (errnum == EBADF) {
    return stream == Stream::kInput ? cli_texts::kInputNotOpen : cli_texts::kOutputNotOpen;
  }
  for (const GermanReason& reason : kGermanReasons) {
    if (reason.errnum == errnum) return reason.text;
  }
  // Any errno missing from the table gets kOtherErrorBefore, then the number, then the C library's
  // text in parentheses.
  std::string text = cli_texts::kOtherErrorBefore;
  text += std::to_string(errnum);
  text += " (";
  text += std::strerror(errnum);
  text += ')';
  return text;
}

// The prefix, the reason and the final line break are joined in one string, so the message reaches
// standard error in a single WriteStandardError call.
void ReportFailure(const char* what, int errnum, Stream stream) {
  std::string message = what;
  message += ErrorReason(errnum, stream);
  message += '\n';
  WriteStandardError(message);
}

}  // namespace

void ReportWriteFailure(int errnum) {
  ReportFailure(cli_texts::kWriteFailed, errnum, Stream::kOutput);
}

void ReportReadFailure(int errnum) {
  ReportFailure(cli_texts::kReadFailed, errnum, Stream::kInput);
}
