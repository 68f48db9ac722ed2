// Raster pictures handed down the zone tree of the reference main: every leaf whose
// edges' box the picture's box meets in x and z keeps it; inner zones keep nothing.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/BoundingBox3i.h"
#include "sail/CBasicSail.h"

#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Places raster pictures on the reference main and checks which zones of the tree end up holding
// them. The fixture builds the sail, lays its surface and gives it to a cutting pattern, whose
// root zone the tests then work on. Each test first reads boundary boxes from the zones, places a
// picture relative to those boxes, draws it through the root and counts the images held
// afterwards. No sail size is therefore written into the tests. The first test uses the root as a
// leaf, the second divides it into two bands.
struct MainPattern : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailCuttingPattern pattern;
    // Refers into pattern, so it has to be declared after it: members are initialised in the order
    // they are declared.
    CSailZone& root = pattern.GetRootZone();

    MainPattern()
    {
        sail->rebuild_surface();
        pattern.SetSail(sail.get());
    }
    // A picture whose grid spans the box from min to max (depths as given).
    static PanelRasterImage3dData Image(Point3i min, Point3i max)
    {
        // Four points for a grid of 2 by 2: the first two share min.x and the last two max.x, so
        // the corners given are opposite ends of the box.
        const std::vector<Point3i> grid = {min, Point3i(min.x, max.y, max.z), Point3i(max.x, min.y, min.z), max};
        return PanelRasterImage3dData(grid.data(), 2, 2, Point2d(1, 1), "logo.png");
    }
};

TEST_F(MainPattern, LeafKeepsThePicturesItsEdgesBoxMeetsInXAndZ)
{
    // The root has no sub-zones here, so it is itself the leaf and its box is the whole sail's.
    const BoundingBox3i sail = root.CalculateBoundaryBounds();
    ASSERT_LT(sail.min.x, sail.max.x);
    ASSERT_LT(sail.min.z, sail.max.z);
    const int midZ = (sail.min.z + sail.max.z) / 2;
    const int midX = (sail.min.x + sail.max.x) / 2;
    struct Case {
        const char* what;
        Point3i min, max;
        bool kept;
    };
    // One unit beyond a side is apart, while a shared side still counts as meeting. The last case
    // lies 1000 units off in y and is kept, because depth does not take part.
    const Case cases[] = {
        {"wholly aft", Point3i(sail.max.x + 1, 0, midZ), Point3i(sail.max.x + 5000, 0, midZ + 5000), false},
        {"wholly above", Point3i(midX, 0, sail.max.z + 1), Point3i(midX + 5000, 0, sail.max.z + 5000), false},
        {"wholly forward", Point3i(sail.min.x - 5000, 0, midZ), Point3i(sail.min.x - 1, 0, midZ + 5000), false},
        {"sharing the aft side", Point3i(sail.max.x, 0, midZ), Point3i(sail.max.x + 5000, 0, midZ + 5000), true},
        {"sharing the top", Point3i(midX, 0, sail.max.z), Point3i(midX + 5000, 0, sail.max.z + 5000), true},
        {"apart in depth only", Point3i(midX, sail.max.y + 1000, midZ), Point3i(midX + 5000, sail.max.y + 2000, midZ),
         true},
    };
    for (const Case& c : cases) {
        // Kept pictures pile up on the root from case to case, so each case is measured against
        // the count just before it.
        const size_t before = root.GetRasterImages().size();
        PanelRasterImage3dData image = Image(c.min, c.max);
        root.DrawDetailRasterImage(image);
        EXPECT_EQ(root.GetRasterImages().size(), before + (c.kept ? 1 : 0)) << c.what;
    }
    ASSERT_FALSE(root.GetRasterImages().empty());
    EXPECT_EQ(root.GetRasterImages().back().GetFilePath(), CString("logo.png"));
}

TEST_F(MainPattern, InnerZonesPassThePictureToTheLeavesItMeets)
{
    CSailCut b0(0.0, 0.0, 0.0, 0.0), t0(0.0, 0.0, 0.3, 0.3);
    CSailCut b1(0.0, 0.0, 0.3, 0.3), t1(0.0, 0.0, 1.0, 1.0);
    root.AddZone(new CSailZone(nullptr, b0, t0));
    root.AddZone(new CSailZone(nullptr, b1, t1));
    CSailZone& low = *root.GetSubZone(0);
    CSailZone& high = *root.GetSubZone(1);
    const BoundingBox3i lowBox = low.CalculateBoundaryBounds();
    const BoundingBox3i highBox = high.CalculateBoundaryBounds();
    // A picture just above the foot, below the upper band.
    const Point3i min((lowBox.min.x + lowBox.max.x) / 2, 0, lowBox.min.z + 1000);
    const Point3i max(min.x + 20000, 0, min.z + 10000);
    // Without this gap the picture could touch the upper band as well, and the empty list expected
    // there would prove nothing.
    ASSERT_LT(max.z, highBox.min.z);
    PanelRasterImage3dData image = Image(min, max);
    root.DrawDetailRasterImage(image);
    EXPECT_TRUE(root.GetRasterImages().empty());
    EXPECT_EQ(low.GetRasterImages().size(), 1u);
    EXPECT_TRUE(high.GetRasterImages().empty());
}

} // namespace
