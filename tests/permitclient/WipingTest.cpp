#include <algorithm>

#include "harness/Bytes.h"
#include "harness/Heap.h"
#include "harness/Installed.h"
#include "harness/Matchers.h"
#include "permitclient/Exceptions.h"
#include "permitclient/ScpClient.h"
#include "proxy/ProtectedCaid.h"

namespace {

using Vorda::ov::ScScpClient;

// Everything that this thread frees while `action` runs.
std::string FreedDuring(auto action) {
  std::string freed;
  const std::function watcher = [&](std::string_view block) { freed += block; };
  heap::WatchFrees(&watcher);
  action();
  heap::WatchFrees(nullptr);
  return freed;
}

bool Holds(const std::string& memory, const Bytes& secret) {
  return memory.find(std::string(secret.begin(), secret.end())) != std::string::npos ||
         memory.find(std::string(secret.rbegin(), secret.rend())) != std::string::npos;
}

TEST(Wiping, LeavesNoSecretInAFreedBlockOnAnyPath) {
  const InstalledCrypto crypto;
  const ProtectedCaid handle(vexoCaid{2, 20, "a secret identifier"});
  std::string key = standin::KeyText("rpvk.key");
  std::erase(key, '\n');
  const brel::Buffer fits(ToBytes("a message is no secret")), tooLong(9000);

  std::string text;
  const std::string freed = FreedDuring([&] {
    SecretBuffer caid;
    vexoCaidToScpCaid(handle.GetCaid().get(), caid);
    const auto codec = std::make_unique<ScScpClient>(caid, key, 5);
    EXPECT_THROW(codec->EncodeRequest(2, tooLong, {}, text), Vorda::ov::OVLibException);
    EXPECT_TRUE(codec->EncodeRequest(2, brel::Buffer(fits), {}, text));
  });

  const standin::Request request = standin::OpenRequest(text);
  EXPECT_TRUE(Holds(freed, ToBytes(fits))) << "the watch sees nothing";
  EXPECT_FALSE(Holds(freed, ToBytes("a secret identifier")));
  EXPECT_FALSE(Holds(freed, request.sessionKey));
  EXPECT_FALSE(Holds(freed, request.randomComponent));
  EXPECT_FALSE(Holds(freed, ToBytes(key.substr(31 + 64 * 10, 32))));
}

TEST(Wiping, ReachesASecretThatIsAssignedOverThroughItsBaseClass) {
  const Bytes secret = ToBytes("a secret identifier");
  const brel::Buffer other(ToBytes("no secret"));
  const std::string freed = FreedDuring([&] {
    SecretBuffer copiedOver(secret), movedOver(secret);
    static_cast<brel::Buffer&>(copiedOver) = other;
    static_cast<brel::Buffer&>(movedOver) = brel::Buffer(other);
  });
  EXPECT_GE(freed.size(), 2 * secret.size()) << "the watch sees nothing";
  EXPECT_FALSE(Holds(freed, secret));
}

}  // namespace
