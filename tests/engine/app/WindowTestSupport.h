#pragma once
// For tests that need a real window. Where no video driver can open one, such a test is
// skipped; with BS_REQUIRE_WINDOW=1 (the test command sets it, and runs the tests under a
// virtual X server) it fails instead, so a broken display cannot pass as skipped tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/Window.h"

namespace wintest {

// Whether a window opens; `error` says why not.
inline bool CanOpenWindow(std::string& error) {
    eng::Window probe;
    return probe.Open(error);
}

inline bool WindowRequired() {
    const char* value = std::getenv("BS_REQUIRE_WINDOW");
    return value && std::strcmp(value, "1") == 0;
}

} // namespace wintest

// Use in a test body or SetUp: returns from it when no window can open.
#define BS_NEED_WINDOW()                                                                                     \
    do {                                                                                                     \
        std::string bsWindowError;                                                                           \
        if (!wintest::CanOpenWindow(bsWindowError)) {                                                        \
            if (wintest::WindowRequired())                                                                   \
                FAIL() << "no video driver could open a window (BS_REQUIRE_WINDOW=1): " << bsWindowError;    \
            GTEST_SKIP() << "no video driver could open a window: " << bsWindowError;                        \
        }                                                                                                    \
    } while (0)
