// A design scene set up as a host does (materials, fixed nodes, sail node 100) with
// the reference main, for the tests of the sail rebuilds.
#pragma once

#include "examples/reference/ReferenceDesigns.h"
#include "support/SceneFixture.h"

#include <memory>

template <typename Scene>
class SailSceneFixture : public SceneFixture<Scene> {
protected:
    void SetUp() override
    {
        SceneFixture<Scene>::SetUp();
        main = boat.Sail(referencedesigns::SailKind::Main);
    }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main;
};
