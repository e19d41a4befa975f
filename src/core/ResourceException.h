#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Exception.h"

// A failure as a type id and parameters, from which a localized text can be made later.
// T is the kind, which derives from B through this class.
template <class T, class B>
class ResourceExceptionStream : public B {
 public:
  // `origin` names the function that raises.
  explicit ResourceExceptionStream(std::uint32_t type = 0, std::string origin = {})
      : type_(type),
        message_("Resource exception of type " + std::to_string(type) + " was thrown" +
                 (origin.empty() ? "" : " from " + origin)),
        origin_(std::move(origin)) {}

  // Most of these are new at the first level and override at the second, so none says `override`.
  // NOLINTBEGIN(modernize-use-override)
  virtual const char* what() const noexcept { return message_.c_str(); }
  virtual std::uint32_t GetType() const { return type_; }
  virtual std::string JoinParams(const std::string& separator) const {
    std::string joined;
    for (const std::string& parameter : parameters_) {
      if (&parameter != &parameters_.front()) joined += separator;
      joined += parameter;
    }
    return joined;
  }
  virtual std::vector<std::string> GetParams() const { return parameters_; }
  virtual const char* GetOrigin() const { return origin_.c_str(); }
  // NOLINTEND(modernize-use-override)

  T& operator<<(std::string parameter) {
    parameters_.push_back(std::move(parameter));
    return static_cast<T&>(*this);
  }

 private:
  std::uint32_t type_;
  std::string message_;
  std::vector<std::string> parameters_;
  std::string origin_;
};

class ResourceException : public ResourceExceptionStream<ResourceException, BaseException> {};

// Its parameter is the file's name.
class MissingFileError : public ResourceExceptionStream<MissingFileError, ResourceException> {};

class EventLogAccessException
    : public ResourceExceptionStream<EventLogAccessException, ResourceException> {
  using Stream = ResourceExceptionStream<EventLogAccessException, ResourceException>;

 public:
  static constexpr std::uint32_t kRegistrationFailed = 220;
  static constexpr std::uint32_t kReportFailed = 221;

  EventLogAccessException() : Stream(kReportFailed) {}
  explicit EventLogAccessException(std::string origin)
      : Stream(kRegistrationFailed, std::move(origin)) {}
};
