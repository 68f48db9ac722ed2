// The ends of a reef line on its sail: the luff end on the built luff, the leech end
// where the line toward the leech position, or the foot line turned by a set angle,
// meets the built leech.
#include "sail/CSailReefPoint.h"

#include "geometry/LeechCurve.h"
#include "geometry/LuffCurve.h"
#include "sail/CBasicSail.h"

#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kW = 300000;
constexpr int kH = 600000;

// A main without a rig, its clew on the deck at (kW, 0, 0), on the flat rectangle
// kW x kH with its luff and leech curves straight up its sides.
void MakeFlatMain(CBasicSail& sail)
{
    sail.SetLuffLength(kH, false);
    sail.SetFootLength(kW, false, false);
    sail.SetClewPosByLeech(false);
    sail.SetClewHeight(0);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
    for (int z : {0, kH / 2, kH}) {
        sail.GetLuffBCurve().PushPoint(Point3i(0, 0, z));
        sail.GetLeechBCurve().PushPoint(Point3i(kW, 0, z));
    }
    sail.GetLuffBCurve().ReBuild();
    sail.GetLeechBCurve().ReBuild();
}

} // namespace

// The line from the luff end at 30 % toward the leech point at 50 % meets the leech
// there; raised by an offset its leech end rises with it. The luff end lies on the
// built luff.
TEST(CSailReefPointTest, LeechEndFollowsTheLineTowardTheLeechPosition)
{
    CBasicSail sail;
    MakeFlatMain(sail);
    CSailReefPoint reef(30.0, 50.0, 3, 0, 0);
    EXPECT_EQ(reef.GetLuffPoint(&sail, 0), Point3i(0, 0, 180000));
    EXPECT_EQ(reef.GetLuffPoint(&sail, 10000), Point3i(0, 0, 190000));
    const Point3i e = reef.GetLeechPoint(&sail, 0);
    EXPECT_EQ(e.x, kW);
    EXPECT_NEAR(e.z, 300000, 1);
    EXPECT_NEAR(reef.GetLeechPoint(&sail, 10000).z, 310000, 1);
}

// With a set angle the reef line is the foot line turned toward the head through the
// luff end; a line that leaves the sail above the leech ends at the clew. Without a
// sail both ends are (0, 0, 0).
TEST(CSailReefPointTest, SetAngleTurnsTheFootLine)
{
    CBasicSail sail;
    MakeFlatMain(sail);
    CSailReefPoint reef(30.0, 50.0, 3, 0, 0);
    reef.SetAngle(0.5);
    const Point3i e = reef.GetLeechPoint(&sail, 0);
    EXPECT_EQ(e.x, kW);
    EXPECT_NEAR(e.z, 180000 + kW * std::tan(0.5), 2);
    reef.SetAngle(1.4);
    EXPECT_EQ(reef.GetLeechPoint(&sail, 0), sail.GetClew());
    EXPECT_EQ(reef.GetLeechPoint(nullptr, 0), Point3i());
    EXPECT_EQ(reef.GetLuffPoint(nullptr, 0), Point3i());
}
