#pragma once

// Each system's folder has an Unloading.cpp, which goes into the shared library alone.

// True once the library's life is over. At the process's exit its code stays in place, and a client
// that ends later can still call it.
bool LibraryIsTornDown() noexcept;

// True once the system has killed the other threads, whatever locks they held. Only Windows does
// so.
bool ProcessIsEnding() noexcept;
