/*
 * Gives the fuzz targets their check, printing to stderr before it aborts.
 */
#pragma once
// A broken property stops the fuzzer like a crash, with the reason.
#include <cstdio>
#include <cstdlib>

// The do/while makes it one statement that can follow an unbraced if; unlike assert, it stays
// active under NDEBUG.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)
