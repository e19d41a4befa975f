#include "harness/Heap.h"

#include <malloc.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace {

struct State {
  long successesLeft = -1;  // negative: all
  bool failsForGood = false;
  bool hasFailed = false;
  long liveBlocks = 0;
  const std::function<void(std::string_view)>* watcher = nullptr;
};

constinit thread_local State state;

void* TryAllocate(std::size_t size) noexcept {
  if (state.successesLeft == 0) {
    state.hasFailed = true;
    if (!state.failsForGood) state.successesLeft = -1;
    return nullptr;
  }
  if (state.successesLeft > 0) --state.successesLeft;
  ++state.liveBlocks;
  // Cleared, so that a watcher sees only what the block's last owner left in it.
  return std::calloc(1, size);
}

void* Allocate(std::size_t size) {
  if (void* block = TryAllocate(size)) return block;
  throw std::bad_alloc();
}

void Free(void* block) noexcept {
  if (!block) return;
  --state.liveBlocks;
  if (const auto* watcher = std::exchange(state.watcher, nullptr)) {
    (*watcher)({static_cast<const char*>(block), malloc_usable_size(block)});
    state.watcher = watcher;
  }
  std::free(block);
}

}  // namespace

void heap::FailAfter(long successes, bool forGood) {
  state.successesLeft = successes;
  state.failsForGood = forGood;
}

bool heap::StopFailing() {
  state.successesLeft = -1;
  return std::exchange(state.hasFailed, false);
}

long heap::LiveBlocks() { return state.liveBlocks; }

void heap::WatchFrees(const std::function<void(std::string_view)>* watcher) {
  state.watcher = watcher;
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
