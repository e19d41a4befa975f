// What the library relies on, held against both Wine and the stand-in.

#include "core/System.h"
#include "harness/Matchers.h"

namespace {

TEST(DataProtection, HidesTheBlockAndBindsItToTheEntropy) {
  std::string secret = "twenty secret bytes!";
  std::string right = "entropy";
  std::string wrong = "entropz";
  const auto blob = [](std::string& text) {
    return DATA_BLOB{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(text.data())};
  };
  const auto take = [](const DATA_BLOB& data) {
    const LocalPtr<BYTE> owner(data.pbData);
    return std::string(data.pbData, data.pbData + data.cbData);
  };
  const auto open = [&](std::string sealed, std::string& entropy) -> std::string {
    DATA_BLOB in = blob(sealed), salt = blob(entropy), out{};
    return CryptUnprotectData(&in, nullptr, &salt, nullptr, nullptr, 0, &out) ? take(out)
                                                                              : "refused";
  };

  DATA_BLOB in = blob(secret), salt = blob(right), out{};
  ASSERT_TRUE(CryptProtectData(&in, L"License", &salt, nullptr, nullptr, 4, &out));
  std::string sealed = take(out);

  EXPECT_THAT(sealed, Not(HasSubstr(secret)));
  EXPECT_EQ(open(sealed, right), secret);
  EXPECT_EQ(open(sealed, wrong), "refused");
  sealed.back() ^= 1;
  EXPECT_EQ(open(sealed, right), "refused");
}

}  // namespace
