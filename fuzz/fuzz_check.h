// A failed property of a fuzz target: the message, then a crash the fuzzer records.
#pragma once

#include <cstdio>
#include <cstdlib>

// Unlike assert, the condition is evaluated in every build, exactly once, so it may do real work,
// as the document write in WriteToString does. The do-while makes the macro a single statement
// that fits after an if without braces.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
