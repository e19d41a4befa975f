#include "proxy/ProtectedCaid.h"

#include <thread>

#include "harness/Bytes.h"
#include "harness/Fakes.h"
#include "harness/Matchers.h"

namespace {

constexpr vexoCaid kCaid{2, 20, {0x01, 0x02, 0xAB, 0xCD, 0xEF}};

TEST(ProtectedCaid, IsProtectedForTheMachineWithTheLibrarysEntropy) {
  const FakeCryptProtectData protect([](DATA_BLOB* plain, const wchar_t* description,
                                        DATA_BLOB* entropy, auto, auto, DWORD flags, auto) {
    EXPECT_EQ(plain->cbData, 20U);
    EXPECT_STREQ(description, L"License");
    EXPECT_EQ(std::string(entropy->pbData, entropy->pbData + entropy->cbData), TEST_ENTROPY);
    EXPECT_EQ(flags, 4U);
    return FALSE;
  });
  ProtectedCaid* handle = nullptr;
  EXPECT_THROW(vexoCaidProtectInternal(&kCaid, &handle), Exception);
  EXPECT_EQ(handle, nullptr);
}

TEST(ProtectedCaid, RaisesWhenItCannotBeUnprotected) {
  const ProtectedCaid handle(kCaid);
  const FakeCryptUnprotectData unprotect(Failing(ERROR_INVALID_DATA, FALSE));
  EXPECT_EQ(Raised<AssertException>([&] { handle.GetCaid(); }), "Invalid plainText");
}

TEST(ProtectedCaid, NeverShowsAHalfWrittenSetOfCounters) {
  ProtectedCaid handle(kCaid);
  const std::jthread relay([&](const std::stop_token& stop) {
    for (std::uint32_t n = 1; !stop.stop_requested(); ++n) {
      handle.SetLicenseCounters(brel::Buffer(Words({n, n, n, n})));
    }
  });
  for (int seen = 0; seen < 200;) {
    if (const auto counters = handle.GetLicenseCounters()) {
      ASSERT_THAT(*counters, testing::Each(counters->front()));
      ++seen;
    }
  }
}

TEST(ProtectedCaid, ShowsTheLogAtMostEightDigitsOfItsBlock) {
  const std::pair<std::uint16_t, const char*> cases[] = {
      {0, ""}, {3, "XX0102AB"}, {5, "02ABCDEF"}, {0xFFFF, "00000000"}};
  for (const auto& [size, expected] : cases) {
    vexoCaid caid = kCaid;
    caid.size = size;
    EXPECT_EQ(CaidTailForLog(caid), expected);
  }
}

}  // namespace
