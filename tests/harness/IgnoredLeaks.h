#pragma once

#ifdef TEST_LEAK_CHECKER

#include <sanitizer/lsan_interface.h>

// The library never frees its two process-wide services, so a test that unloads it keeps this
// thread's allocations from the leak checker.
using IgnoredLeaks = __lsan::ScopedDisabler;

#else

struct [[maybe_unused]] IgnoredLeaks {};

#endif
