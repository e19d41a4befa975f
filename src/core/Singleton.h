#pragma once

#include "core/Exception.h"

// Publishes one instance of the interface T for as long as the holder lives, without owning it.
// It takes no lock: the installer serialises, and readers run after it.
template <class T>
class Singleton {
 public:
  explicit Singleton(T* instance) {
    if (!instance) throw Exception("Singleton") << "NULL instance";
    if (instance_) throw Exception("Singleton") << "instance already set";
    instance_ = instance;
  }
  virtual ~Singleton() { instance_ = nullptr; }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T* getInstance() {
    if (!instance_) throw Exception("Singleton::getInstance()") << "NULL instance";
    return instance_;
  }

 private:
  static inline T* instance_ = nullptr;
};
