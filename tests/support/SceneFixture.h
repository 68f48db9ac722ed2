// A scene set up as a host does (materials, fixed nodes, sail node 100) on a render
// system without a context, for the tests of the scene rebuilds.
#pragma once

#include "render/QV3DErrorLog.h"
#include "render/QV3DRenderSystem.h"

#include <gtest/gtest.h>

template <typename Scene>
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.AddSailNode(100);
        QV3DErrorLog::ClearErrors(); // each test starts with an empty log
    }
    // A refused entity leaves the log's drawing state set; later tests expect none.
    void TearDown() override
    {
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    QV3DRenderSystem system{nullptr, 0};
    Scene scene{&system};
};
