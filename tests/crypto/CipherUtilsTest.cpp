/*
 * Tests the AES-CBC and RSA helpers against published vectors, bad sizes and unusable keys. AES
 * works on whole 16-byte blocks and fills a short last block with random bytes, so the plaintext
 * length is not recoverable from the ciphertext. RSA keys are read from PEM text with or without
 * line breaks, and their size sets how many output blocks a message needs.
 */
#include "crypto/CipherUtils.h"

#include <openssl/ui.h>

#include <algorithm>

#include "harness/Bytes.h"
#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"

namespace {

using standin::KeyText;

// NIST SP 800-38A, F.2.1
const Bytes kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kIv = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kPlain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
const Bytes kCipher = FromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");

// Empty after a failure.
Bytes Aes(auto cipher, const Bytes& in, std::uint32_t length, std::uint32_t room) {
  // The last argument carries the buffer size in and the number of bytes written out, so the
  // buffer is cut to the real output afterwards.
  Bytes out(room);
  if (!cipher(kKey.data(), kIv.data(), in.data(), length, out.data(), &room)) return {};
  out.resize(room);
  return out;
}

std::string OnOneLine(std::string text) {
  std::erase(text, '\n');
  return text;
}

TEST(Aes, MatchesThePublishedVectorAndAddsNoBlock) {
  // 48 bytes of room would allow a padding block, yet 32 bytes in must give exactly 32 out.
  EXPECT_EQ(Aes(CipherUtils::encryptAES, kPlain, 32, 48), kCipher);
  EXPECT_EQ(Aes(CipherUtils::decryptAES, kCipher, 32, 48), kPlain);
}

TEST(Aes, FillsTheLastBlockWithRandomBytesOrFails) {
  // 17 bytes need two blocks, so 15 bytes are filler. They are random, so a second run with the
  // same key and vector differs.
  const Bytes first = Aes(CipherUtils::encryptAES, kPlain, 17, 32);
  ASSERT_EQ(first.size(), 32U);
  EXPECT_NE(Aes(CipherUtils::encryptAES, kPlain, 17, 32), first);
  // Only the first 17 bytes are compared, because decryption returns the filler as well.
  EXPECT_TRUE(std::equal(kPlain.begin(), kPlain.begin() + 17,
                         Aes(CipherUtils::decryptAES, first, 32, 32).begin()));

  // When no random bytes are to be had, encryption has to fail and not fall back on a predictable
  // filler.
  const FakeRAND_bytes broken([](auto...) { return 0; });
  EXPECT_THAT(Aes(CipherUtils::encryptAES, kPlain, 17, 32), IsEmpty());
}

TEST(Aes, RefusesBadLengths) {
  LogCapture log;
  EXPECT_THAT(Aes(CipherUtils::encryptAES, kPlain, 0, 32), IsEmpty());
  EXPECT_THAT(Aes(CipherUtils::encryptAES, kPlain, 17, 31), IsEmpty());
  EXPECT_THAT(Aes(CipherUtils::decryptAES, kCipher, 17, 32), IsEmpty());
  // 17 is no multiple of 16 and is rounded up to 32 for the room check, so the 17 bytes offered
  // are reported as too few.
  EXPECT_THAT(Aes(CipherUtils::decryptAES, kCipher, 17, 17), IsEmpty());
  EXPECT_THAT(log.Take(), EndsWith("CBC mode failed: buffer too small: 17 required 32 bytes\n"));
}

TEST(RsaKey, IsReadFromEveryAcceptedForm) {
  for (const std::string& text : {KeyText("rpvk.pub"), OnOneLine(KeyText("rpvk.pub")),
                                  KeyText("rpvk.key"), OnOneLine(KeyText("rpvk.key"))}) {
    // A block carries at most 244 bytes and comes out as 256, so 245 bytes need two blocks, or
    // 512. Zero marks both an empty input and a length whose encrypted size would not fit in 32
    // bits.
    EXPECT_EQ(CipherUtils::getEncryptedRSASize(text, 244), 256U);
    EXPECT_EQ(CipherUtils::getEncryptedRSASize(text, 245), 512U);
    EXPECT_EQ(CipherUtils::getEncryptedRSASize(text, 0), 0U);
    EXPECT_EQ(CipherUtils::getEncryptedRSASize(text, 0xFFFFFFFF), 0U);
  }
}

TEST(RsaKey, IsNullForAnythingElse) {
  LogCapture log;
  // Text without markers, or with nothing between them, is turned down before OpenSSL sees it, so
  // nothing is logged.
  EXPECT_FALSE(CipherUtils::readRSAKeyFromPem("no markers"));
  EXPECT_FALSE(CipherUtils::readRSAKeyFromPem("-----BEGIN PUBLIC KEY-----END PUBLIC KEY-----"));
  EXPECT_EQ(log.Take(), "");

  const std::string whole = OnOneLine(KeyText("rpvk.pub"));
  // These get as far as the PEM parser and fail there: text that is no PEM, a key that is not RSA,
  // and a key cut short. Each leaves a debug line.
  for (const std::string& text : {std::string("two\nlines"), KeyText("elliptic.pub"),
                                  whole.substr(0, 226) + "-----END PUBLIC KEY-----"}) {
    EXPECT_FALSE(CipherUtils::readRSAKeyFromPem(text)) << text;
    EXPECT_THAT(log.Take(), StartsWith("[DBG] [N/A] PEM_read_bio_RSAxxxKEY:"));
  }
}

TEST(RsaKey, WithAPasswordIsUnreadableAndAsksNobody) {
  // Static because the opener below must be a plain function pointer and so cannot capture a local
  // variable.
  static bool asked = false;
  const OpenSslPtr<UI_METHOD, UI_destroy_method> terminal(UI_create_method("terminal"));
  // Replaces OpenSSL's default prompt with one that notes the call and refuses to open. Without
  // it, a regression would make the test wait for a password at the terminal.
  UI_method_set_opener(terminal.get(), [](UI*) { return (asked = true, 0); });
  const UI_METHOD* previous = UI_get_default_method();
  UI_set_default_method(terminal.get());

  EXPECT_FALSE(CipherUtils::readRSAKeyFromPem(KeyText("rpvk-locked.key")));
  EXPECT_FALSE(asked);
  // Restores the default before terminal frees the method that OpenSSL would otherwise still point
  // to.
  UI_set_default_method(previous);
}

TEST(Rsa, RaisesWhenABlockDoesNotFit) {
  const RsaKey key = CipherUtils::readRSAKeyFromPem(KeyText("rpvk.pub"));
  // 245 bytes encrypt to two blocks, 512 bytes, so the second block is one byte short of room.
  Bytes out(511);
  EXPECT_THROW(CipherUtils::encryptRSA(*key, Bytes(245).data(), 245, out.data(), 511),
               brel::BufferWriterException);
}

}  // namespace
