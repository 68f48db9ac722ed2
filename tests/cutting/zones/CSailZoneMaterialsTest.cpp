// The zone tree's count of its panels' materials, and which zones lie in a parasail's
// opening.
#include "cutting/zones/CSailZone.h"

#include "ParasailOpening.h"

#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"

#include <gtest/gtest.h>

namespace {

// A leaf with one panel per material given.
CSailZone* Leaf(std::initializer_list<int> materials)
{
    auto* zone = new CSailZone;
    CSailZoneContents& contents = zone->GetZoneData();
    for (size_t i = 1; i < materials.size(); ++i)
        contents.AddCut(CSailRadialCut(0, Point2d(0, 10.0 * i), Point2d(0, 10.0 * i)));
    int i = 0;
    for (int m : materials)
        contents.SetMaterial(m, i++);
    return zone;
}

// Every leaf counts once into the caller's array, which is not cleared; an inner zone's
// own contents do not count.
TEST(CSailZoneMaterialsTest, MaterialUseAddsEveryLeafOnce)
{
    CSailZone root;
    root.SetRoot();
    root.GetZoneData().SetMaterial(3, 0);
    root.AddZone(Leaf({0, 0}));
    CSailZone* inner = new CSailZone;
    root.AddZone(inner);
    inner->GetZoneData().SetMaterial(2, 0);
    inner->AddZone(Leaf({0, 1, 1}));
    inner->AddZone(Leaf({3}));
    int counts[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 4};
    root.GetMaterialUse(counts);
    const int expected[10] = {4, 2, 0, 1, 0, 0, 0, 0, 0, 4};
    for (int m = 0; m < 10; ++m)
        EXPECT_EQ(counts[m], expected[m]) << m;
}

// The sub-zones of the opening zone (top-level zone 1) are the opening, and only
// while the sail's parasail detail is on.
TEST(CSailZoneMaterialsTest, OpeningIsTheSubZonesOfTheOpeningZoneWhileTheDetailIsOn)
{
    parasailopening::OpeningTree tree(3, 3);
    CBasicSail& sail = tree.sail;
    CSailZone& root = tree.root;
    CCorvinParasailDetail& detail = tree.Detail();
    CSailZone* opening = tree.Leaf(1);
    EXPECT_TRUE(opening->IsCorvinOpening());
    EXPECT_EQ(opening->GetCorvinOpeningCount(), 3);
    for (CSailZone* other : {root.GetSubZone(0)->GetSubZone(0), root.GetSubZone(2)->GetSubZone(0),
                             root.GetSubZone(1), &root}) {
        EXPECT_FALSE(other->IsCorvinOpening());
        EXPECT_EQ(other->GetCorvinOpeningCount(), 0);
    }
    detail.SetEnabled(false);
    EXPECT_FALSE(opening->IsCorvinOpening());
    EXPECT_EQ(opening->GetCorvinOpeningCount(), 0);
    detail.SetEnabled(true);
    sail.SetSailType(CBasicSail::Main);
    EXPECT_FALSE(opening->IsCorvinOpening());
}

} // namespace
