#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// Heap.cpp replaces operator new and delete, for a loaded library too. These watch and steer what
// the calling thread does with them.
namespace heap {

// Lets `successes` allocations succeed, then fails one, or with `forGood` all the rest.
void FailAfter(long successes, bool forGood);
// Whether an allocation has failed since.
bool StopFailing();

// Allocated less freed.
long LiveBlocks();

// Shows each block to `watcher` just before it is freed.
void WatchFrees(const std::function<void(std::string_view block)>* watcher);

}  // namespace heap
