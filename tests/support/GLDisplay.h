// Tests on a headless GL device: where the machine gives no display the test is
// skipped, or failed where QUORR_REQUIRE_GL is set (CTest sets it, so that a broken
// driver fails the run rather than hiding behind skips).
#pragma once

#include "platform/GLDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

// False, with the running test skipped or failed, when the device has no display; a
// fixture's SetUp returns on false before it makes a context.
inline bool HasDisplayOrSkip(const platform::GLDevice& device)
{
    if (device.HasDisplay())
        return true;
    // The skip and failure macros return from the function they stand in.
    [&device] {
        if (std::getenv("QUORR_REQUIRE_GL"))
            FAIL() << device.Error();
        GTEST_SKIP() << device.Error();
    }();
    return false;
}

} // namespace testsupport
