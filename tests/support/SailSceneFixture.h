// A design scene set up as a host does (materials, fixed nodes, sail node 100) with
// the reference main, for the tests of the sail rebuilds.
#pragma once

#include "examples/reference/ReferenceDesigns.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DRenderSystem.h"

#include <gtest/gtest.h>

#include <memory>

template <typename Scene>
class SailSceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.AddSailNode(100);
        QV3DErrorLog::ClearErrors(); // each test starts with an empty log
        main = boat.Sail(referencedesigns::SailKind::Main);
    }
    // A refused entity leaves the log's drawing state set; later tests expect none.
    void TearDown() override
    {
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main;
    QV3DRenderSystem system{nullptr, 0};
    Scene scene{&system};
};
