#pragma once

#include <gmock/gmock.h>

#include <string>

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// The text of the exception of that kind which `action` raises.
template <class Kind>
std::string Raised(auto action) {
  try {
    action();
  } catch (const Kind& exception) {
    return exception.what();
  }
  ADD_FAILURE() << "nothing was raised";
  return {};
}

inline int Occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = 0; (at = text.find(piece, at)) != std::string::npos; ++at) ++count;
  return count;
}
