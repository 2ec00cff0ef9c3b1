// SPDX-License-Identifier: MIT
#include "platform/Exceptions.h"

#include <new>
#include <string_view>
#include <utility>

#include "platform/Messages.h"

EInvalidOp::EInvalidOp() : Exception(messages::kInvalidOp) {}

EZeroDivide::EZeroDivide() : Exception(messages::kZeroDivide) {}

namespace {

// Hands the message of the exception to make, which builds the text from it
// while the exception is still alive, so that a long message is not copied
// once more on the way.
template <typename Make>
std::string FromMessage(std::exception_ptr error, Make make) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const Exception& e) {
    return make(e.Message());
  } catch (const std::bad_alloc&) {
    return make(messages::kOutOfMemory);
  } catch (const std::exception& e) {
    return make(e.what());
  } catch (...) {
    // Whatever else was thrown still ends the run with a box, never by
    // escaping the click handler or the command-line tool.
    return make(messages::kUnknownError);
  }
}

}  // namespace

std::string ExceptionDisplayText(std::exception_ptr error) {
  return FromMessage(std::move(error), [](std::string_view message) {
    // Room for the full stop and for the line break that pell writes after
    // the text, so that neither makes a long message grow into a copy.
    std::string text;
    text.reserve(message.size() + 2);
    text.append(message);
    // Codes are compared as unsigned bytes: the last byte of a UTF-8 letter
    // such as "ö" is above "." just as the single Windows-1252 byte was.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
  });
}
