// Scenes on a render system without a context, for the tests of the scene managers:
// bare, or set up as a host does before it rebuilds a sail.
#pragma once

#include "render/QV3DErrorLog.h"
#include "render/QV3DRenderSystem.h"

#include <gtest/gtest.h>

// A scene on a render system without a context, as the manager's constructor leaves
// it; each test starts and ends with an empty error log.
template <typename Scene>
class BareSceneFixture : public ::testing::Test {
protected:
    void SetUp() override { QV3DErrorLog::ClearErrors(); }
    // A refused entity leaves the log's drawing state set; later tests expect none.
    void TearDown() override
    {
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    QV3DRenderSystem system{nullptr, 0};
    Scene scene{&system};
};

// Materials, the fixed nodes and sail node 100.
template <typename Scene>
class SceneFixture : public BareSceneFixture<Scene> {
protected:
    void SetUp() override
    {
        this->scene.InitMaterials();
        this->scene.InitSceneGraph();
        this->scene.AddSailNode(100);
        QV3DErrorLog::ClearErrors(); // each test starts with an empty log
    }
};
