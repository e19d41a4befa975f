#pragma once

#include <string>
#include <utility>

#include "core/LogSink.h"
#include "core/Text.h"

// Collects the lines that are logged while it lives, without their time stamps.
class LogCapture {
 public:
  LogCapture() { LogSink::Instance().AddOutlet(outlet_); }
  ~LogCapture() { LogSink::Instance().RemoveOutlet(outlet_); }

  // What was logged since the last call.
  std::string Take() {
    const std::string all = WideToUtf8(outlet_.GetText());
    return all.substr(std::exchange(taken_, all.size()));
  }

 private:
  StreamLogOutlet outlet_{/*usePrefix=*/false};
  std::size_t taken_ = 0;
};
