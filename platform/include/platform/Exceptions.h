// SPDX-License-Identifier: MIT
// The run-time library's exceptions. Each carries the German message that the
// user sees; exhausted memory is std::bad_alloc.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is no Integer.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Invalid floating-point operation, such as the square root of a negative number.
class EInvalidOp : public Exception {
 public:
  EInvalidOp();
};

// Floating-point division of a nonzero value by zero.
class EZeroDivide : public Exception {
 public:
  EZeroDivide();
};

// What the default display of an exception shows: the message, with a full
// stop appended when its last character's code is above that of ".".
std::string ExceptionDisplayText(std::exception_ptr error);
