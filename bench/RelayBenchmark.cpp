// Runs under tests/server/with-server, at the default log level. scripts/bench starts it.

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Floor.h"
#include "e2e/Library.h"
#include "harness/ClientMessage.h"

namespace {

const standin::Bytes kMessage = ClientMessage(0x102, standin::Bytes(64));

class Host {
 public:
  explicit Host(int port) {
    const vexoCaid identifier{2, 20, {1}};
    Require(library_.CaidProtect(&identifier, &caid_));
    for (const auto& [key, value] : SettingsFor(port)) {
      Require(library_.ConfigPrepare(&config_, key.c_str(), value.c_str()));
    }
  }

  void Relay() const {
    MessageBuffer message(kMessage);
    Require(library_.Message(PLATFORM_WLX, caid_, message.get(), nullptr, config_));
  }

 private:
  static void Require(vexoStatus status) {
    if (status != STATUS_OK) throw std::runtime_error("status " + std::to_string(status));
  }

  Library library_;
  vexoConfig* config_ = nullptr;
  ProtectedCaid* caid_ = nullptr;
};

void Repeat(int times, auto action) {
  for (int i = 0; i < times; ++i) action();
}

double ResidentKib() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.WorkingSetSize) / 1024;
#else
  double pages = 0;
  std::ifstream("/proc/self/statm") >> pages >> pages;
  return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
#endif
}

void MeasureGrowth(const char* how, auto relay) {
  Repeat(1'000, relay);
  const double warm = ResidentKib();
  Repeat(10'000, relay);
  std::printf("memory over 10,000 relays %s: %+.0f KiB (goal: under 1024)\n", how,
              ResidentKib() - warm);
}

[[maybe_unused]] void MeasureCpu(const Host& host, const Floor& floor) {
  constexpr int kRounds = 20;
  constexpr int kBatch = 100;
  const auto cpuMs = [](auto relay) {
    const std::clock_t start = std::clock();
    Repeat(kBatch, relay);
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  };

  // In turns, so that a change in the machine's speed falls on both alike.
  double relayMs = 0;
  double floorMs = 0;
  for (int round = -1; round < kRounds; ++round) {
    if (round == 0) relayMs = floorMs = 0;
    relayMs += cpuMs([&] { host.Relay(); });
    floorMs += cpuMs([&] { floor.Relay(kMessage); });
  }
  std::printf("CPU per HTTPS relay: %.2f ms, floor %.2f ms, ratio %.2f\n",
              relayMs / (kRounds * kBatch), floorMs / (kRounds * kBatch), relayMs / floorMs);
}

double RelaysPerSecond(const Host& host, int threadCount) {
  constexpr int kRelaysPerThread = 1'500;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::jthread> threads;
  Repeat(threadCount,
         [&] { threads.emplace_back([&] { Repeat(kRelaysPerThread, [&] { host.Relay(); }); }); });
  threads.clear();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  return threadCount * kRelaysPerThread / seconds.count();
}

[[maybe_unused]] void MeasureScaling(const Host& host) {
  const double one = RelaysPerSecond(host, 1);
  const double two = RelaysPerSecond(host, 2);
  const double four = RelaysPerSecond(host, 4);
  std::printf(
      "relays per second with 1, 2, 4 threads: %.0f, %.0f, %.0f, ratio %.2f (goal: at least 3)\n",
      one, two, four, four / one);
}

}  // namespace

int main() {
  const int port = OutsideServerPort();
  const Host host(port);
  const Floor floor(static_cast<std::uint16_t>(port));
  std::printf("key exchange: %s\n", floor.KeyExchange().c_str());
  // Under Wine, times would be Wine's own.
#ifndef _WIN32
  MeasureCpu(host, floor);
  MeasureScaling(host);
#endif
  MeasureGrowth("on one thread", [&] { host.Relay(); });
  MeasureGrowth("each on a new thread", [&] { std::jthread([&] { host.Relay(); }); });
}
