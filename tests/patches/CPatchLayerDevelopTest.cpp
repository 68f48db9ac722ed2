// A patch ply's development on the reference main: a gore ply develops its gores only
// when asked, and its development is checked for gore count and finite points.
#include "patches/CPatchLayer.h"

#include "ReferenceDesigns.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

TEST(CPatchLayerDevelopTest, GoresAreDevelopedOnlyWhenAskedAndThenChecked)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::Clew, 0, index);
    patch->GetLayerList().push_back(new CPatchLayer(sail.get(), patch, 15.0, 15.0, CPatchLayer::Stack, false, false));
    auto* ply = new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::NarrowGores, false, false);
    patch->GetLayerList().push_back(ply);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    // Called on the gores themselves this sets the count alone; the gore list stays empty until
    // the gores are developed.
    gores->SetNumGores(4);

    // False brings the outline up to date but leaves the gores alone: four are asked for and none
    // developed, so the count check reports them.
    ply->DevelopPatches(false);
    EXPECT_FALSE(ply->IsOutlineDirty());
    EXPECT_TRUE(gores->GetRadialGoreList()->empty());
    EXPECT_TRUE(gores->GetDevelopedGores().empty());
    EXPECT_EQ(ply->CheckGoodDevelopment(), "Developed Gore count is bad.\n");

    // True develops the gores as well. Now four are wanted and four exist, and the count and the
    // points both pass.
    ply->DevelopPatches(true);
    EXPECT_EQ(gores->GetDevelopedGores().size(), 4u);
    EXPECT_EQ(ply->CheckGoodDevelopment(), "");
    EXPECT_EQ(patch->GetLayer(0)->CheckGoodDevelopment(), "");
}

TEST(CPatchLayerDevelopTest, PointsAreFiniteWhenNoCoordinateIsNanOrInfinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<Point2d> points;
        bool finite;
    };
    // An empty list counts as finite, and so does a large value such as -3e9. The failing cases
    // put NaN in an x and negative infinity in a y, so both coordinates have to be tested, and the
    // bad point may come after a good one.
    for (const Case& c : {Case{{}, true}, Case{{Point2d(1, 2), Point2d(-3e9, 4)}, true},
                          Case{{Point2d(1, 2), Point2d(nan, 0)}, false}, Case{{Point2d(0, -inf)}, false}})
        EXPECT_EQ(ArePointsFinite(c.points), c.finite) << c.points.size();
}

} // namespace
