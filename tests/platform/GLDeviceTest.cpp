// The 3D views' surface on EGL: configurations, one surface per device, contexts by
// version and the version cap that stands in for an older driver.
#include "platform/GLDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace gldevicetest {

class GLDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A machine without a display skips the test and shows the device's error; setting
        // QUORR_REQUIRE_GL, whatever its value, makes the same condition a failure.
        if (!device.HasDisplay()) {
            if (std::getenv("QUORR_REQUIRE_GL"))
                FAIL() << device.Error();
            GTEST_SKIP() << device.Error();
        }
    }
    // The cap is static and outlives the device, so it is put back to 0, 0 here. GoogleTest runs
    // this even after a failed ASSERT, and the next test starts uncapped.
    void TearDown() override { platform::GLDevice::CapContextVersion(0, 0); }

    platform::GLDevice device{16, 8};
};

} // namespace gldevicetest

using namespace gldevicetest;

TEST_F(GLDeviceTest, TakesOneConfigurationAndMakesContextsOnlyAfterIt)
{
    EXPECT_EQ(device.CreateContext(0, 0), nullptr) << "no configuration yet";
    const auto configs = device.Configs(false);
    ASSERT_FALSE(configs.empty());
    for (const platform::GLConfigInfo& c : configs) {
        EXPECT_GE(c.red, 8);
        EXPECT_GE(c.depth, 16);
    }
    for (const platform::GLConfigInfo& c : device.Configs(true))
        EXPECT_EQ(c.samples, 4);
    // The first configuration sticks: a second SetConfig fails even with the same value.
    ASSERT_TRUE(device.SetConfig(configs.front().config));
    EXPECT_FALSE(device.SetConfig(configs.front().config)) << "a surface keeps its configuration";
    EXPECT_TRUE(device.HasSurface());

    void* legacy = device.CreateContext(0, 0);
    ASSERT_NE(legacy, nullptr);
    EXPECT_TRUE(device.MakeCurrent(legacy));
    EXPECT_NE(platform::GLDevice::ProcAddress("glGetString"), nullptr);
    platform::GLDevice::ReleaseCurrent();
    device.DeleteContext(legacy);

    // Under a cap of 2.1 a request for 3.3 gives null, while 2.0 lies below the cap and still
    // succeeds.
    platform::GLDevice::CapContextVersion(2, 1);
    EXPECT_EQ(device.CreateContext(3, 3), nullptr);
    void* two = device.CreateContext(2, 0);
    EXPECT_NE(two, nullptr);
    device.DeleteContext(two);
}
