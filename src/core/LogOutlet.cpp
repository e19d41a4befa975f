#include "core/LogOutlet.h"

#include "core/Text.h"

void FileLogOutlet::Init() {
  const ScopedLock lock(mutex_);
  if (!file_.IsOpen()) Open();
}

void FileLogOutlet::Open() {
  if (file_.IsOpen()) throw AssertException("File handle is already initialized");
  if (!file_.Open(path_, append_ ? TextFile::Mode::Append : TextFile::Mode::Truncate)) {
    throw LoggerException();
  }
  // The last run may have ended in the middle of a line.
  if (append_ && !file_.Write("\n")) throw LoggerException();
}

void FileLogOutlet::Write(const std::wstring& text) {
  const std::string line = WStringToString(text) + '\n';
  const ScopedLock lock(mutex_);
  if (!file_.IsOpen()) Open();
  if (!file_.Write(line)) throw LoggerException();
}

void StreamLogOutlet::Write(const std::wstring& text) {
  const std::wstring line = text + L'\n';
  const ScopedLock lock(mutex_);
  if (buffer_.size() < kCapacity) buffer_ += line;
}

std::wstring StreamLogOutlet::GetText() const {
  const ScopedLock lock(mutex_);
  return buffer_;
}
