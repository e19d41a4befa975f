#pragma once

#include <openssl/bio.h>
#include <openssl/crypto.h>

#include <string>
#include <string_view>

#include "core/Owned.h"

template <class T, auto Free>
using OpenSslPtr = Owned<T*, Free>;

using BioPtr = OpenSslPtr<BIO, BIO_free>;

// Reads `text` in place.
BioPtr OpenMemoryReader(std::string_view text);

// The text of this thread's latest error. Empties the thread's error queue.
std::string TakeOpenSslError();

// Frees what OpenSSL keeps for this thread at the end of a scope. Linked into a DLL, OpenSSL does
// not learn that a host's thread has ended, and would leak some kilobytes for each.
class OpenSslThreadScope {
 public:
  OpenSslThreadScope() = default;
  ~OpenSslThreadScope() { OPENSSL_thread_stop(); }
  OpenSslThreadScope(const OpenSslThreadScope&) = delete;
  OpenSslThreadScope& operator=(const OpenSslThreadScope&) = delete;
};
