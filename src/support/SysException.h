#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Exception.h"

// A failed system call, with its Windows error code.
class SysException : public ExceptionStream<SysException, Exception> {
 public:
  SysException(std::string_view location, std::uint32_t errorCode)
      : ExceptionStream<SysException, Exception>(location), errorCode_(errorCode) {}

  // Appends the system's text for the code, once more with each call. Raises when it has none and
  // no resource library stands in.
  virtual const std::string& What();
  virtual const char* WhatCStr() { return What().c_str(); }

  std::uint32_t GetErrorCode() const { return errorCode_; }

 private:
  std::uint32_t errorCode_;
};
