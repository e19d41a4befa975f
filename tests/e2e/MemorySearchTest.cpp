// Runs under server/with-server, since a server in this process would hold the secrets itself.

#ifdef _WIN32
#include <windows.h>
#endif

#include <fstream>
#include <random>
#include <span>
#include <thread>

#include "e2e/HostFixture.h"
#include "harness/Latch.h"

namespace {

using standin::Bytes;
using Region = std::span<const volatile std::uint8_t>;

// The test holds each secret only with every byte inverted.
constexpr std::uint8_t kMask = 0xFF;

std::vector<Region> WritableMemory() {
  std::vector<Region> regions;
#ifdef _WIN32
  MEMORY_BASIC_INFORMATION info{};
  for (const std::uint8_t* at = nullptr; VirtualQuery(at, &info, sizeof info);
       at += info.RegionSize) {
    const bool writable = info.Protect == PAGE_READWRITE || info.Protect == PAGE_WRITECOPY ||
                          info.Protect == PAGE_EXECUTE_READWRITE;
    if (info.State == MEM_COMMIT && writable) regions.emplace_back(at, info.RegionSize);
  }
#else
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t begin = 0, end = 0;
    char write = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx r%c", &begin, &end, &write) == 3 && write == 'w') {
      regions.emplace_back(reinterpret_cast<const std::uint8_t*>(begin), end - begin);
    }
  }
#endif
  return regions;
}

int Copies(const Bytes& masked) {
  int copies = 0;
  for (const Region region : WritableMemory()) {
    for (std::size_t at = 0; at + masked.size() <= region.size(); ++at) {
      std::size_t same = 0;
      while (same < masked.size() && (region[at + same] ^ kMask) == masked[same]) ++same;
      copies += same == masked.size();
    }
  }
  return copies;
}

// Byte by byte, so that the secret never stands whole in a register or on the stack.
void Unmask(const Bytes& masked, volatile std::uint8_t* out) {
  for (std::size_t i = 0; i < masked.size(); ++i) out[i] = masked[i] ^ kMask;
}

Bytes MaskedFromHex(const Bytes& hex) {
  Bytes masked;
  for (auto digits = hex.begin(); digits != hex.end(); digits += 2) {
    masked.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(digits, digits + 2), nullptr, 16) ^ kMask));
  }
  return masked;
}

// The allocator overwrites the start of a freed block, so pieces count too.
void ExpectNoTrace(const Bytes& masked, const char* what) {
  constexpr std::ptrdiff_t kPiece = 12;
  for (const Bytes& piece : {Bytes(masked.begin(), masked.begin() + kPiece),
                             Bytes(masked.end() - kPiece, masked.end())}) {
    EXPECT_EQ(Copies(piece), 0) << what;
    EXPECT_EQ(Copies({piece.rbegin(), piece.rend()}), 0) << what << ", reversed";
  }
}

// Makes a call on a thread that then stands still, so that the search itself overwrites nothing
// that the call has left on its stack or among its freed blocks.
class Aftermath {
 public:
  explicit Aftermath(const std::function<void()>& call)
      : thread_([this, call] {
          CallFromDeepInTheStack(call);
          called_.CountDown();
          searched_.Wait();
        }) {
    called_.Wait();
  }
  ~Aftermath() { searched_.CountDown(); }

 private:
  [[gnu::noinline]] static void CallFromDeepInTheStack(const std::function<void()>& call) {
    [[maybe_unused]] volatile char roomForWaiting[16384] = {};
    call();
    roomForWaiting[0] = 1;
  }

  Latch called_{1}, searched_{1};
  std::jthread thread_;
};

using HostMemory = HostFixture;

TEST_F(HostMemory, HoldsNoSecretAfterARelay) {
  Bytes identifier(20);
  std::random_device random;
  for (std::uint8_t& octet : identifier) octet = static_cast<std::uint8_t>(random());

  vexoConfig* config = Configure(SettingsFor(OutsideServerPort()));
  ProtectedCaid* caid = nullptr;
  {
    vexoCaid record{2, 20, {}};
    Unmask(identifier, record.data);
    ASSERT_EQ(Copies(identifier), 1) << "the search does not see the caller's own record";
    const Aftermath protecting([&] { caid = Protect(record); });
    Unmask(Bytes(20), record.data);
    ExpectNoTrace(identifier, "the identifier, once protected");
  }

  const Payload reveal("reveal the session key");
  const std::pair<std::uint32_t, vexoStatus> relays[] = {{0x999, STATUS_INVALID_MESSAGE},
                                                         {kPermitInstalled, STATUS_OK},
                                                         {kPermitRequested, STATUS_OK}};
  for (const auto& [command, expected] : relays) {
    MessageBuffer message(ClientMessage(command));
    vexoStatus status = STATUS_ERROR;
    const Aftermath relaying(
        [&] { status = library.Message(PLATFORM_WLX, caid, message.get(), reveal.get(), config); });
    ASSERT_EQ(status, expected);
    ExpectNoTrace(identifier, "the identifier");
    if (status == STATUS_OK) ExpectNoTrace(MaskedFromHex(message.content()), "the session key");
  }
}

}  // namespace
