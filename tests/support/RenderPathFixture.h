// A render system's context at either drawing level, made by GenerateContext on a
// pbuffer: level 2 is the OpenGL 2.0 compatibility path, level 3 the 3.3 core path.
// A behaviour both paths must share is proven by instantiating its tests with both.
#pragma once

#include "platform/GLDevice.h"
#include "render/Model3D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DRenderSystem.h"
#include "support/GLDisplay.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace testsupport {

class RenderPathTest : public ::testing::TestWithParam<int> {
public:
    // Pixels on a side of the square view.
    static constexpr int kSide = 16;

    static std::string PathName(const ::testing::TestParamInfo<int>& info)
    {
        return info.param == 3 ? "Core33" : "GL" + std::to_string(info.param);
    }

protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
        device = std::make_unique<platform::GLDevice>(kSide, kSide);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        // A driver granting nothing above 3.2 gets the 2.0 compatibility path.
        if (GetParam() < 3)
            platform::GLDevice::CapContextVersion(3, 2);
        owner.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(owner);
        ASSERT_EQ(owner->GetMajorGLVersion(), GetParam());
        ASSERT_TRUE(owner->MakeCurrentContext(device.get()));
        // Orthographic: x and y from -1 to 1 fill the view, z = 0 lies mid-depth.
        camera.m_width = camera.m_height = kSide;
        camera.m_perspective = false;
        camera.m_pan[2] = -4.0;
    }
    void TearDown() override
    {
        if (owner)
            owner->DestroyContext(device.get());
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    bool Core() const { return GetParam() == 3; }

    std::array<int, 4> Pixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // Side-by-side upright stripes filling the view at z = 0, facing the camera, one
    // sub-mesh each from left to right.
    static Model3D* Stripes(int count)
    {
        auto* model = new Model3D;
        const float width = 2.0f / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const float x0 = -1.0f + width * static_cast<float>(i);
            const auto base = static_cast<std::uint32_t>(model->Vertices().size());
            for (const auto& [x, y] : {std::pair{x0, -1.0f}, {x0 + width, -1.0f}, {x0 + width, 1.0f}, {x0, 1.0f}})
                model->Vertices().push_back({Point3f(x, y, 0), Point3f(0, 0, 1), Point2f(0, 0)});
            model->Faces().push_back({base, base + 1, base + 2});
            model->Faces().push_back({base, base + 2, base + 3});
            model->SubMeshes().push_back({static_cast<int>(2 * i), 2});
        }
        return model;
    }

    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> owner;
    QV3DCADCamera camera;
};

} // namespace testsupport
