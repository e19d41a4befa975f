#include "permitclient/TrustStore.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdlib>

#include "core/TextFile.h"

namespace Vorda::ov {
namespace {

Bundle ParseBundle(const BioPtr& reader) {
  // An empty password keeps OpenSSL from asking for one.
  std::string password;
  Bundle bundle(reader ? PEM_X509_INFO_read_bio(reader.get(), nullptr, nullptr, password.data())
                       : nullptr);
  // OpenSSL would decode the extensions at their first use, when threads already share them.
  for (int i = 0; i < sk_X509_INFO_num(bundle.get()); ++i) {
    X509* certificate = sk_X509_INFO_value(bundle.get(), i)->x509;
    if (certificate) X509_check_purpose(certificate, /*id=*/-1, /*ca=*/0);
  }
  ERR_clear_error();
  return bundle;
}

// Returns how many certificates and revocation lists it added.
int AddBundle(X509_STORE* store, const Bundle& bundle) {
  int added = 0;
  for (int i = 0; i < sk_X509_INFO_num(bundle.get()); ++i) {
    const X509_INFO* entry = sk_X509_INFO_value(bundle.get(), i);
    if (entry->x509) added += X509_STORE_add_cert(store, entry->x509);
    if (entry->crl) added += X509_STORE_add_crl(store, entry->crl);
  }
  return added;
}

// OpenSSL searches this folder by itself, and only for an issuer that the store lacks.
bool AddDefaultFolder(X509_STORE* store) {
  X509_LOOKUP* lookup = X509_STORE_add_lookup(store, X509_LOOKUP_hash_dir());
  return lookup && X509_LOOKUP_add_dir(lookup, nullptr, X509_FILETYPE_DEFAULT);
}

Bundle ParseDefaultBundle() {
  const char* chosen = std::getenv(X509_get_default_cert_file_env());
  return ParseBundle(BioPtr(BIO_new_file(chosen ? chosen : X509_get_default_cert_file(), "r")));
}

}  // namespace

TrustCache& TrustCache::Instance() {
  static TrustCache cache;
  return cache;
}

TrustStore TrustCache::Load(const std::string& caFile) {
  std::optional<std::string> pem = TextFile::ReadAll(caFile);
  if (!pem) return nullptr;

  const ScopedLock lock(mutex_);
  if (!store_ || *pem != pem_) {
    store_ = Build(*pem);
    pem_ = std::move(*pem);
  }
  return TrustStore(store_ && X509_STORE_up_ref(store_.get()) ? store_.get() : nullptr);
}

void TrustCache::Forget() {
  const ScopedLock lock(mutex_);
  store_.reset();
  defaultBundle_.reset();
}

TrustStore TrustCache::Build(const std::string& pem) {
  TrustStore store(X509_STORE_new());
  if (!store || AddBundle(store.get(), ParseBundle(OpenMemoryReader(pem))) == 0) return nullptr;
  if (!defaultBundle_) defaultBundle_ = ParseDefaultBundle();
  AddBundle(store.get(), *defaultBundle_);
  return AddDefaultFolder(store.get()) ? std::move(store) : nullptr;
}

}  // namespace Vorda::ov
