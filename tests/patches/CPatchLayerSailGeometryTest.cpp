// What a ply measures its sizes against at each location, the plane a nearly
// straight reef ply takes from a 135-degree ply instead of its own runs, and points
// carried onto the sail along a direction.
#include "patches/CPatchLayer.h"

#include "ReferenceDesigns.h"
#include "patches/CSailPatch.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/measure/CSailMeasure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using referencedesigns::SailKind;

class CPatchLayerSailGeometryTest : public ::testing::Test {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CPatchLayerSailGeometryTest, EdgeLengthsFollowTheLocationsTable)
{
    for (SailKind kind : {SailKind::Main, SailKind::GaffMain}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailMeasure& m = sail->GetMeasure();
        const bool gaff = kind == SailKind::GaffMain;
        const double luff = m.GetLuffLength(), leech = m.GetLeechLength(), foot = m.GetFootLength();
        // The location is a plain int so that the rows can also hold the bare numbers 8 and 9; it
        // is cast when the patch is made.
        struct Row {
            int location;
            bool standardHead;
            bool upsideDown;
            bool wrapAround;
            double edge1;
            double edge2;
        };
        // Built anew for each sail, since the lengths and the gaff choices depend on it. A luff
        // reef on the gaff main adds the gaff length to the luff on edge 1 only: turned upside
        // down, the luff becomes edge 2 and counts alone. A wrap-around ply measures both runs
        // along the same side of the sail, and location 8 has no edges, so both lengths are zero.
        const Row rows[] = {
            {PatchLocation::Head, true, false, false, leech, gaff ? m.GetGaffLength() : luff},
            {PatchLocation::Head, false, false, false, static_cast<double>(sail->GetHeadBoardWidth()),
             gaff ? m.GetGaffLength() : luff},
            {PatchLocation::Tack, true, false, false, static_cast<double>(sail->GetSurfaceLuff()), foot},
            {PatchLocation::Clew, true, false, false, foot, leech},
            {PatchLocation::ReefLuff, true, false, false, gaff ? luff + sail->GetGaffLength() : luff, foot},
            {PatchLocation::ReefLuff, true, true, false, foot, luff},
            {PatchLocation::ReefLuff, true, false, true, gaff ? luff + sail->GetGaffLength() : luff, luff},
            {PatchLocation::ReefLeech, true, false, false, foot, leech},
            {PatchLocation::ReefLeech, true, true, false, leech, foot},
            {PatchLocation::ReefLeech, true, false, true, leech, leech},
            {PatchLocation::Cunningham, true, false, false, luff, foot},
            {PatchLocation::Throat, true, false, false, static_cast<double>(m.GetGaffLength()),
             static_cast<double>(m.GetLengthToThroat())},
            {PatchLocation::Peak, true, false, false, leech,
             gaff ? m.GetGaffLength() : static_cast<double>(sail->GetHeadBoardWidth())},
            {8, true, false, false, 0.0, 0.0},
            {9, true, false, false, static_cast<double>(sail->GetSurfaceLuff()), leech},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << (gaff ? "gaff " : "main ") << r.location << " upside down "
                                            << r.upsideDown << " wrap " << r.wrapAround);
            // The patch stays outside the sail's own patches and is declared before the ply, which
            // is built on its address and so is destroyed first.
            CSailPatch patch(sail.get(), static_cast<PatchLocation::Type>(r.location));
            CPatchLayer ply(sail.get(), &patch, 20.0, 10.0, CPatchLayer::Stack, r.standardHead, r.wrapAround);
            ply.SetReefUpsideDown(r.upsideDown);
            EXPECT_DOUBLE_EQ(ply.GetSailEdge1Length(), r.edge1);
            EXPECT_DOUBLE_EQ(ply.GetSailEdge2Length(), r.edge2);
        }
    }
}

// The angles tried are 2.8 radians, about 160 degrees, which takes the 135-degree plane, and 2.7,
// about 155 degrees, which does not. The changeover must stay between them.
TEST_F(CPatchLayerSailGeometryTest, NearlyStraightReefPlyTakesItsPlaneFromA135DegreePly)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    auto* reef = new CSailReefPoint(20.0, 25.0, 3, 0, 0);
    reef->SetFootPos(40.0);
    sail->GetReefingPoints().push_back(reef);
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::ReefLuff, 0, index);
    ASSERT_NE(patch, nullptr);
    CPatchLayer reference(sail.get(), patch, 20.0, 10.0, 2.3561944901923426, CPatchLayer::Stack, true, false);
    const Point3d expected = reference.GetPatchNormal();
    // Two zero normals would also compare equal, so the reference must have a real plane before
    // the comparison below means anything.
    ASSERT_GT(expected.norm(), 0.5);

    CPatchLayer straight(sail.get(), patch, 20.0, 10.0, 2.8, CPatchLayer::Stack, true, false);
    const Point3d n = straight.GetPatchNormal();
    EXPECT_NEAR((n - expected).norm(), 0.0, 1e-12);

    CPatchLayer own(sail.get(), patch, 20.0, 10.0, 2.7, CPatchLayer::Stack, true, false);
    CPatchLayer ownAgain(sail.get(), patch, 20.0, 10.0, 2.7, CPatchLayer::Stack, true, false);
    // The second ply of 2.7 radians is the control: two equal plies agree within 1e-12, so a
    // difference above 1e-9 comes from the angle and not from rounding.
    EXPECT_GT((own.GetPatchNormal() - expected).norm(), 1e-9);
    EXPECT_NEAR((own.GetPatchNormal() - ownAgain.GetPatchNormal()).norm(), 0.0, 1e-12);
}

TEST_F(CPatchLayerSailGeometryTest, PointsAreCarriedOntoTheSailAlongADirectionOrLeftAlone)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::Tack, 0, index);
    CPatchLayer ply(sail.get(), patch, 20.0, 20.0, CPatchLayer::Stack, true, false);
    const Point3d normal = ply.GetPatchNormal();
    ASSERT_GT(normal.norm(), 0.5);

    // A point off the sail, across it: carried back onto the surface.
    int n = 0;
    const std::unique_ptr<Point3i[]> curve(ply.GetAdjustedFinalCurvePointsFor3D(n));
    ASSERT_GE(n, 2);
    const Point3i onSail = curve[n / 2];
    // Coordinates are in hundredths of a millimetre, so this is 200 mm off the sail along the
    // normal.
    const Point3i start = onSail + Point3i(normal * 20000.0);
    Point3i p = start;
    EXPECT_TRUE(ply.FindProjectedPointOnSail(p, normal));
    // The point found lies on the surface (in depth, where the surface puts it).
    Point3i onSurface = p;
    // GetOffset works on a copy and puts the surface's depth in y, leaving p.y to compare with it.
    // The 5 units allowed are 0.05 mm.
    sail->GetSurface(0.0).GetOffset(onSurface);
    EXPECT_LE(std::abs(onSurface.y - p.y), 5);
    // The point started 20000 from onSail, so a smaller distance shows that it moved back towards
    // the sail and not further off.
    EXPECT_LT((Point3d(p) - Point3d(onSail)).norm(), 20000.0);

    // Along the sail, far off it: nothing is crossed and the point stays.
    Point3i far = onSail + Point3i(normal * 5000000.0);
    const Point3i before = far;
    // Square to the normal, since normal.x * normal.z - normal.z * normal.x is 0. Moving this way
    // keeps the point 50 m off the ply's plane, so it cannot meet the sail.
    Point3d along(normal.z, 0.0, -normal.x);
    EXPECT_FALSE(ply.FindProjectedPointOnSail(far, along * (1.0 / along.norm())));
    // Compared exactly, because a failed search must not leave a half-moved point behind.
    EXPECT_EQ(far, before);
}

} // namespace
