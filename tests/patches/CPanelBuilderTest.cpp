// The patch builder's services: the material slots the sail's patch pieces use, and
// the head line at an even count of points.
#include "patches/CPanelBuilder.h"

#include "ReferenceDesigns.h"
#include "geometry/Point3d.h"
#include "geometry/curves/BezierCurve.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailSlide.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

class CPanelBuilderTest : public ::testing::Test {
protected:
    // A one-piece ply of the material on the sail's patch at the location.
    static void AddPanelBuilderPly(CBasicSail& sail, PatchLocation::Type location, int material)
    {
        int index = 0;
        CSailPatch* patch = sail.GetPatch(location, 0, index);
        auto* ply = new CPatchLayer(&sail, patch, 20.0, 20.0, CPatchLayer::Stack, false, false);
        ply->SetMaterialAll(static_cast<CPatchLayer::patch_material>(material));
        patch->GetLayerList().push_back(ply);
    }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CPanelBuilderTest, CountsEachUsedSlotAndSkipsValuesOutsideTheTable)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int baseline[10] = {};
    CPanelBuilder::GetNumPatchMaterials(*sail, baseline);

    AddPanelBuilderPly(*sail, PatchLocation::Tack, 4);
    AddPanelBuilderPly(*sail, PatchLocation::Clew, 9);
    AddPanelBuilderPly(*sail, PatchLocation::Clew, 12);
    AddPanelBuilderPly(*sail, PatchLocation::Head, -1);
    // A disabled spreader patch counts, a disabled slide patch does not.
    auto* spreader = new CSpreaderDetailPatch;
    spreader->SetEnabled(false);
    spreader->SetMaterial(4);
    sail->GetSpreaderPatches().push_back(spreader);
    auto* slide = new CSpreaderDetailPatch;
    slide->SetEnabled(false);
    slide->SetMaterial(7);
    sail->GetLuffSlides().GetSlidePatches().push_back(slide);

    int counts[10] = {};
    const int used = CPanelBuilder::GetNumPatchMaterials(*sail, counts);
    EXPECT_EQ(counts[4] - baseline[4], 2);
    EXPECT_EQ(counts[9] - baseline[9], 1);
    EXPECT_EQ(counts[7], baseline[7]);
    int expectUsed = 0;
    for (int c : counts)
        expectUsed += c > 0;
    EXPECT_EQ(used, expectUsed);
    EXPECT_EQ(CPanelBuilder::GetNumPatchMaterials(*sail), used);

    // At most maxEntries pairs, slots rising; later entries untouched.
    int materials[4] = {-5, -5, -5, -5};
    int pairCounts[4] = {-5, -5, -5, -5};
    CPanelBuilder::GetPatchUsedMaterials(*sail, materials, pairCounts, 2);
    std::vector<int> slots;
    for (int m = 0; m < 10; ++m)
        if (counts[m] > 0)
            slots.push_back(m);
    ASSERT_GE(slots.size(), 2u);
    EXPECT_EQ(materials[0], slots[0]);
    EXPECT_EQ(materials[1], slots[1]);
    EXPECT_EQ(pairCounts[1], counts[slots[1]]);
    EXPECT_EQ(materials[2], -5);
    EXPECT_EQ(pairCounts[2], -5);
}

TEST_F(CPanelBuilderTest, EvenHeadCountFillsExactlyThatManyPoints)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    std::unique_ptr<Point3i[]> points(CPanelBuilder::GetHeadPoints(6, sail.get()));
    ASSERT_NE(points, nullptr);
    CSailSection& head = sail->GetHeadSection();
    // Three steps of a third along the forward half, then two along the aft half.
    const Point3i forwardEnd = head.GetBezierCurve(0)->Evaluate(1.0);
    const Point3i aftTwoThirds = head.GetBezierCurve(1)->Evaluate(2.0 / 3.0);
    EXPECT_EQ(points[3], forwardEnd);
    EXPECT_EQ(points[5], aftTwoThirds);
}

TEST(CPanelBuilderReverseTest, ReversesInPlace)
{
    Point3d pts[3] = {Point3d(1, 0, 0), Point3d(2, 0, 0), Point3d(3, 0, 0)};
    CPanelBuilder::reverse(pts, 3);
    EXPECT_EQ(pts[0].x, 3.0);
    EXPECT_EQ(pts[2].x, 1.0);
    Point3d one[1] = {Point3d(5, 0, 0)};
    CPanelBuilder::reverse(one, 1);
    EXPECT_EQ(one[0].x, 5.0);
}

} // namespace
