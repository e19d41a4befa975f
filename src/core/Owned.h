#pragma once

#include <memory>
#include <type_traits>

template <auto Release>
struct ReleaseWith {
  template <class T>
  void operator()(T* resource) const noexcept {
    Release(resource);
  }
};

// Owns a pointer or handle that a C interface hands out and `Release` takes back.
template <class Pointer, auto Release>
using Owned = std::unique_ptr<std::remove_pointer_t<Pointer>, ReleaseWith<Release>>;
