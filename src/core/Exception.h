#pragma once

#include <exception>
#include <ios>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

// The root of every failure inside the library. Only the exports turn one into a status.
class BaseException : public std::exception {
 public:
  explicit BaseException(std::string message = {}) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A violated precondition.
class AssertException : public BaseException {
 public:
  using BaseException::BaseException;
};

// Lets one expression build, fill and throw the kind T, which derives from B through this class:
//
//   throw Exception("Singleton") << "NULL instance";  // what(): "Singleton:NULL instance"
template <class T, class B>
class ExceptionStream : public B {
 public:
  explicit ExceptionStream(std::string_view location = {}) : text_(location) {
    if (!text_.empty()) text_ += ':';
  }

  const char* what() const noexcept override { return text_.c_str(); }

  // A manipulator such as std::hex holds for the values that follow it.
  template <class Value>
  T& operator<<(const Value& value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.flags(format_);
    stream << value;
    format_ = stream.flags();
    text_ += stream.str();
    return static_cast<T&>(*this);
  }

 protected:
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::ios_base::fmtflags format_ = std::ios_base::dec;
};

class Exception : public ExceptionStream<Exception, BaseException> {
 public:
  using ExceptionStream::ExceptionStream;
};

class InternalError : public ExceptionStream<InternalError, Exception> {
 public:
  using ExceptionStream<InternalError, Exception>::ExceptionStream;
};

class LoggerException : public ExceptionStream<LoggerException, Exception> {
 public:
  LoggerException()
      : ExceptionStream<LoggerException, Exception>("Unable to open log file for writing") {}
};

class ResourceMissingException : public ExceptionStream<ResourceMissingException, Exception> {};

// "path:line". People search logs for these, so a throw site's number is a fixed label and does not
// follow the source.
inline std::string FailureLocation(std::string_view path, int line) {
  return std::string(path) + ':' + std::to_string(line);
}
