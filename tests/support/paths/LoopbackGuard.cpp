// A source of every test program: the HTTP caller of a test talks to
// loopback only. It refuses any other address under TARNWICK_LOOPBACK_ONLY
// and names it here, which fails the test that tried.

#include <gtest/gtest.h>

#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void TarnwickTestRefusedConnection(
    const char* address) {
    ADD_FAILURE() << "A connection to " << address
                  << " was tried: tests reach 127.0.0.0/8 only";
}

namespace {

// Set before main, so that children started by the tests inherit it.
const bool tarnwickLoopbackOnlySet = [] {
    ::setenv("TARNWICK_LOOPBACK_ONLY", "1", 1);
    return true;
}();

}  // namespace
