#include "harness/Fakes.h"

// A call of a DLL's function goes through the pointer __imp_<name>; any other goes to <name>, which
// here jumps through that same pointer and so needs no parameter list.
#define DEFINE_FAKE(name)                                                                    \
  extern "C" {                                                                               \
  [[gnu::used]] decltype(&Fake##name::Dispatch) __wrap___imp_##name = &Fake##name::Dispatch; \
  }                                                                                          \
  asm(".text\n.globl __wrap_" #name "\n__wrap_" #name ": jmp *__wrap___imp_" #name "(%rip)");
FAKEABLE_FUNCTIONS(DEFINE_FAKE)
