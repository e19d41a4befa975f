/*
 * Drives the crypto layer through reader and writer cursors, as its callers do. Ordinary failures
 * come back as CryptoResult::Failure with a log line, while misplaced cursors and unsupported
 * operations raise. Some operations are passed to a provider registered through Singleton. The
 * OpenSSL lock table is static and exists while a layer lives, so only one layer may exist at a
 * time and tests must not leave one behind.
 */
#include "crypto/SimpleCryptoLayer.h"

#include <algorithm>
#include <future>
#include <list>

#include "core/Singleton.h"
#include "harness/Bytes.h"
#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"

namespace {

using namespace Vorda::common;
using Reader = brel::BufferReader;
using Writer = brel::BufferWriter;

// Makes inherited members public, so tests can set configuration keys and reach the static lock
// table.
struct OpenLayer : SimpleCryptoLayer {
  using SimpleCryptoLayer::config_;
  using SimpleCryptoLayer::s_sslLocks;
};

class CryptoLayer : public testing::Test {
 protected:
  // Each call makes a new cursor at the start of the same input, so key, vector and data in one
  // call overlap on purpose. The cursors live in a std::list because growing it leaves earlier
  // references valid.
  Reader& In(std::uint32_t size) { return readers.emplace_back(input, size); }
  Writer& Out(std::uint32_t size) { return writers.emplace_back(output.data(), size); }

  OpenLayer layer;
  // Three bytes for the digest tests, followed by enough for the larger sizes the other tests ask
  // for.
  brel::Buffer input{ToBytes("abc") + Bytes(300)};
  brel::Buffer output{600};
  std::list<Reader> readers;
  std::list<Writer> writers;
  LogCapture log;
};

TEST_F(CryptoLayer, GivesThePublishedDigestsReversed) {
  // The layer writes digests last byte first, so the output is turned round before it is compared
  // with the published value.
  const auto reversed = [&](std::size_t size) {
    return Bytes(std::reverse_iterator(output.data() + size), std::reverse_iterator(output.data()));
  };
  ASSERT_EQ(layer.hash(In(3), Out(20)), CryptoResult::Success);
  EXPECT_EQ(reversed(20), FromHex("a9993e364706816aba3e25717850c26c9cd0d89d"));
  // This writer starts at the beginning of the output again and overwrites the first digest.
  ASSERT_EQ(layer.hash256(In(3), Out(32)), CryptoResult::Success);
  EXPECT_EQ(reversed(32),
            FromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST_F(CryptoLayer, EncryptsIntoWholeAesBlocks) {
  Writer& out = Out(48);
  ASSERT_EQ(layer.encryptAES(In(17), out, In(16), In(16)), CryptoResult::Success);
  // 17 bytes fill two blocks. The writer advances by the 32 bytes produced and not by the 48
  // offered.
  EXPECT_EQ(out.position, 32U);

  Reader ciphertext(output, 32);
  brel::Buffer plain(32);
  Writer writer(plain);
  ASSERT_EQ(layer.decryptAES(ciphertext, writer, In(16), In(16)), CryptoResult::Success);
  // The 15 bytes after the message are filler and are left out of the comparison.
  EXPECT_TRUE(std::equal(plain.data(), plain.data() + 17, input.data()));
}

TEST_F(CryptoLayer, FailsForBadSizesAndSaysWhy) {
  const std::string pem = standin::KeyText("rpvk.pub");
  // The operations are wrapped in functions so that each runs inside the loop, where the log can
  // be taken right after it and matched to its own case.
  const std::pair<std::function<CryptoResult()>, std::string> cases[] = {
      {[&] { return layer.encryptAES(In(1), Out(16), In(15), In(16)); },
       "AES encryption failure: incorrect key size: 15"},
      {[&] { return layer.decryptAES(In(16), Out(16), In(16), In(17)); },
       "AES decryption failure: incorrect ivec size: 17"},
      {[&] { return layer.encryptAES(In(0), Out(16), In(16), In(16)); },
       "AES encryption failure: in buffer is empty "},
      {[&] { return layer.encryptAES(In(15), Out(15), In(16), In(16)); },
       "AES encryption failure: not enough space in buffer. Expected 16, actual 15"},
      {[&] { return layer.decryptAES(In(17), Out(32), In(16), In(16)); }, "AES decryption failure"},
      {[&] { return layer.encryptRSA(In(1), Out(257), pem); },
       "RSA encryption failure: invalid output buffer size. Expected 256, actual 257"},
      {[&] { return layer.encryptRSA(In(1), Out(0), "no key"); },
       "RSA encryption failure: parsing PEM failed"},
      {[&] { return layer.hash(In(0), Out(20)); }, "Hash failure"},
  };
  for (const auto& [operation, line] : cases) {
    EXPECT_EQ(operation(), CryptoResult::Failure) << line;
    EXPECT_THAT(log.Take(), EndsWith("] SimpleCryptoLayer:: " + line + "\n"));
  }
  // An unreadable key still yields 256 here, so this size says nothing about whether encryptRSA()
  // will accept the key.
  EXPECT_EQ(layer.getEncryptedRSASize("no key", 1), 256U);
  EXPECT_FALSE(layer.checkHealth());
}

TEST_F(CryptoLayer, RaisesForACursorThatHasMoved) {
  Reader& key = In(16);
  // The layer takes the key from the start of its buffer, so a reader that has moved on would hand
  // over the wrong bytes. This raises instead of returning Failure.
  key.Skip(1);
  EXPECT_EQ(
      Raised<AssertException>([&] { layer.decryptAES(In(16), Out(16), key, In(16)); }),
      "SimpleCryptoLayer::decryptAES: key reader is not at the beginning of underlying buffer");
  Writer& out = Out(16);
  // One of the 16 bytes is used up, leaving 15 for a request of 16.
  out.Skip(1);
  EXPECT_THROW(layer.generateRandom(out), brel::BufferWriterException);
}

TEST_F(CryptoLayer, RefusesWhatItDoesNotOffer) {
  EXPECT_EQ(Raised<Exception>([&] { layer.sign(In(1), Out(1)); }),
            "SimpleCryptoLayer:: signing failure:Not supported");
  EXPECT_EQ(Raised<Exception>([&] { layer.asyncDecryptRSA(In(1)); }),
            "SimpleCryptoLayer::asynchronous RSA decryption failure: :Not supported");
  // No provider is registered in this test, so the lookup itself raises.
  EXPECT_EQ(Raised<Exception>([&] { layer.forwardToProvider0(In(1), In(1), Out(1)); }),
            "Singleton::getInstance():NULL instance");
  // The first argument selects a configured key, and an unknown number raises before a provider is
  // sought.
  EXPECT_EQ(Raised<Exception>([&] { layer.verifyECDSA(-4, In(1), In(1)); }),
            "CryptoConfigUtils::getKeyValue: :Could not find key -4");
}

TEST_F(CryptoLayer, HandsTheDecodedKeyToAProvider) {
  struct Provider : ICryptoProvider {
    CryptoResult operation0(Reader&, Reader&, Writer&) override { return CryptoResult::Failure; }
    CryptoResult operation4(Reader&, Reader&, Writer&) override { return CryptoResult::Failure; }
    CryptoResult verifyECDSA(Reader& key, Reader&, Reader&) override {
      // Takes a copy, so that the bytes can be compared after the call has returned.
      seen.assign(key.data, key.data + key.size);
      return CryptoResult::Success;
    }
    Bytes seen;
  } provider;
  // Declared after the provider and so destroyed before it, which means the singleton never points
  // to a dead object.
  const Singleton<ICryptoProvider> holder(&provider);
  // Keys are configured as hex text in either case: "0aFF" reaches the provider as the two bytes
  // 0A and FF.
  layer.config_[4] = "0aFF";
  EXPECT_EQ(layer.verifyECDSA(4, In(1), In(1)), CryptoResult::Success);
  EXPECT_EQ(provider.seen, (Bytes{0x0A, 0xFF}));
}

// In a process of its own, since only the first layer of a process seeds.
TEST(CryptoSeedDeathTest, MixesTheClockInOnceWithoutCredit) {
  // This style runs the test binary afresh for the child instead of only forking, so layers built
  // by earlier tests do not count.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto constructTwice = [] {
    // Pretends that OpenSSL has no seed yet, which is when the layer adds its own.
    const FakeRAND_status unseeded([] { return 0; });
    const FakeRAND_add add([](const void*, int size, double credit) {
      std::fprintf(stderr, "<%d bytes, credit %g>", size, credit);
    });
    // Two layers are built one after the other, but the expected output holds a single message, so
    // the second adds nothing.
    for (int i = 0; i < 2; ++i) const SimpleCryptoLayer layer;
    std::fflush(stderr);
    // Ends the child without running static destructors, so nothing else can reach stderr and
    // spoil the exact match.
    std::_Exit(0);
  };
  EXPECT_EXIT(constructTwice(), testing::ExitedWithCode(0), testing::Eq("<8 bytes, credit 0>"));
}

TEST(SslLocking, TheCallbackLocksAndUnlocksTheNumberedMutex) {
  const OpenLayer layer;
  ASSERT_EQ(std::ssize(*OpenLayer::s_sslLocks), CRYPTO_num_locks());
  // Probes from another thread, since the mutex is recursive and would let the locking thread in
  // again. A successful probe releases what it took.
  const auto isFree = [] {
    return std::async(std::launch::async,
                      [] {
                        brel::Mutex& mutex = *OpenLayer::s_sslLocks->front();
                        return mutex.Wait(0) == brel::WaitResult::Success &&
                               mutex.Release() == brel::WaitResult::Success;
                      })
        .get();
  };
  // A read lock is exclusive as well, because the table holds plain mutexes.
  OpenLayer::sslLockingCallback(CRYPTO_LOCK | CRYPTO_READ, 0, "", 0);
  EXPECT_FALSE(isFree());
  OpenLayer::sslLockingCallback(CRYPTO_UNLOCK | CRYPTO_READ, 0, "", 0);
  EXPECT_TRUE(isFree());
  // OpenSSL tells threads apart by this value, so two live threads must not share one.
  EXPECT_NE(std::async(std::launch::async, OpenLayer::sslThreadIdCallback).get(),
            OpenLayer::sslThreadIdCallback());
}

TEST(SslLocking, ReportsMisuse) {
  const auto lock = [](int number) { OpenLayer::sslLockingCallback(CRYPTO_LOCK, number, "", 0); };
  LogCapture log;
  // Without a layer there is no table, and the callback logs and returns instead of raising.
  lock(0);
  EXPECT_THAT(log.Take(), EndsWith("s_sslLocks not initialized - skipping synchronization\n"));

  const OpenLayer layer;
  EXPECT_EQ(Raised<Exception>([] { OpenLayer(); }),
            "AsyncCryptoLayer::prepareSSL(): :SSL locks already initialized");
  // The table holds one lock here, so 0 is the only valid number and 1 is already out of range.
  // The expected text includes the place of the throw, so moving that code in SimpleCryptoLayer
  // changes it.
  EXPECT_EQ(Raised<InternalError>([&] { lock(1); }),
            "crypto/SimpleCryptoLayer:392:Not enough locks created. Type=<1>. Max locks=<1>.");
  // Empties the slot but keeps the table's size, to reach the check that follows the range check.
  OpenLayer::s_sslLocks->front().reset();
  EXPECT_EQ(Raised<InternalError>([&] { lock(0); }),
            "crypto/SimpleCryptoLayer:398:Lock not created. Type=<0>.");
}

TEST(SslLocking, CanBeSetUpAfterAFailedAttempt) {
  // Creates the sink first, before the fake makes mutex creation fail.
  LogSink::Instance();
  {
    const FakeCreateMutexW exhausted(Failing(8, nullptr));
    EXPECT_THROW(SimpleCryptoLayer(), Exception);
  }
  // A table left behind by the failed constructor would make this one raise "already initialized".
  EXPECT_NO_THROW(SimpleCryptoLayer());
}

}  // namespace
