// SPDX-License-Identifier: MIT
#include "platform/Exceptions.h"

#include <new>

#include "platform/Messages.h"

EInvalidOp::EInvalidOp() : Exception(messages::kInvalidOp) {}

EZeroDivide::EZeroDivide() : Exception(messages::kZeroDivide) {}

std::string ExceptionMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return messages::kOutOfMemory;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    // Whatever else was thrown still ends the run with a box, never by
    // escaping the click handler or the command-line tool.
    return messages::kUnknownError;
  }
}

std::string ExceptionDisplayText(std::exception_ptr error) {
  std::string text = ExceptionMessage(error);
  // Codes are compared as unsigned bytes: the last byte of a UTF-8 letter such
  // as "ö" is above "." just as the single Windows-1252 byte was.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}
