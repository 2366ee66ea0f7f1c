#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz_support {

// Stops the run when a property of the code under fuzzing does not hold: libFuzzer keeps the input as a
// crash reproducer, with `what` above its report.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzz_support
