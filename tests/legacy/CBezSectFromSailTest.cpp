// Design sections rebuilt from a legacy sail's tables at a height: the control points
// on a known chord, the entry angle's limit, the foot blend and the plan placement.
#include "legacy/curves/CBezSect.h"
#include "LegacySailFixture.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/model/CShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sail whose luff is the z axis and whose leech runs parallel at x = chord, with a
// level foot from the tack to (chord, 0, 0).
void MakeRectangularSail(CHMSail& sail, double chord, const legacysail::SectionValues& values)
{
    sail.head = {0, 0, 400};
    legacysail::SetStraight(sail.luff, {0, 0, 0}, {0, 0, 400});
    legacysail::SetStraight(sail.leech, {chord, 0, 0}, {chord, 0, 400});
    legacysail::SetStraight(sail.foot, {0, 0, 0}, {chord, 0, 0});
    legacysail::SetSectionTables(sail, 400, values);
}

void ExpectPoint(const point2d& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

} // namespace

TEST(CBezSectFromSailTest, ControlPointsOnATenInchChord)
{
    CGenoaSail sail;
    MakeRectangularSail(sail, 10, {});
    const CBezSect section({5, 0, 200}, &sail, 0);
    ExpectPoint(section.controlPoints[0], 0, 0, "P0");
    ExpectPoint(section.controlPoints[2], 2, 1, "P2");
    ExpectPoint(section.controlPoints[3], 4, 1, "P3");
    ExpectPoint(section.controlPoints[4], 6, 1, "P4");
    ExpectPoint(section.controlPoints[6], 10, 0, "P6");
    EXPECT_NEAR(section.luffPoint.z, 200, 1e-3);
    EXPECT_NEAR(section.leechPoint.x, 10, 1e-9);
    // P1 along the entry angle at d A / sin(angle); P5 back along the exit angle.
    double entry = 0;
    double exit = 0;
    SectionEndAngles(0.1, 0.4, entry, exit);
    const double in = entry / legacyunits::kDegreesPerRadian;
    const double out = exit / legacyunits::kDegreesPerRadian;
    ExpectPoint(section.controlPoints[1], 10 * 0.05 / std::tan(in), 10 * 0.05, "P1");
    ExpectPoint(section.controlPoints[5], 10 * (1 - 0.3 * std::cos(out)), -10 * 0.3 * std::sin(out), "P5");
}

TEST(CBezSectFromSailTest, EntryAngleIsLimitedByTwistAndTheRigsSheetingAngle)
{
    CMainSail sail;
    legacysail::SectionValues values;
    values.twist = 70;
    MakeRectangularSail(sail, 10, values);
    // The rake leans the sail in side view: it leaves the plan limit alone.
    sail.rakeAngle = 0.1;
    sail.base.sizes.rig.sheetingAngle = 6.0;
    const CBezSect section({5, 0, 200}, &sail, 0);
    const double limit = legacyunits::kQuarterTurn - (6.0 + 70) / legacyunits::kDegreesPerRadian;
    ExpectPoint(section.controlPoints[1], 0.5 / std::tan(limit), 0.5, "P1 at the limit");
}

TEST(CBezSectFromSailTest, FootBlendMovesTheCamberTowardsTheFootDepth)
{
    CGenoaSail sail;
    MakeRectangularSail(sail, 10, {});
    sail.footBlendHeight = 50;
    sail.base.shape->foot.depth = 0.04;
    const double w = std::sqrt(std::sin(1.5707963267949 * 20 / (20 + 30)));
    const double blended = 0.1 - (1 - w) * (0.1 - 0.04);
    EXPECT_NEAR(CBezSect({5, 0, 20}, &sail, 1).controlPoints[3].y, 10 * blended, 1e-9);
    // Without blending, or above the blend height, the table's camber.
    EXPECT_NEAR(CBezSect({5, 0, 20}, &sail, 0).controlPoints[3].y, 1, 1e-9);
    EXPECT_NEAR(CBezSect({5, 0, 60}, &sail, 1).controlPoints[3].y, 1, 1e-9);
    // On the foot the camber is the foot depth; a foot depth of 0 becomes 0.005.
    EXPECT_NEAR(CBezSect({5, 0, 0}, &sail, 1).controlPoints[3].y, 10 * 0.04, 1e-9);
    sail.base.shape->foot.depth = 0;
    EXPECT_NEAR(CBezSect({5, 0, 0}, &sail, 1).controlPoints[3].y, 10 * 0.005, 1e-9);
}

TEST(CBezSectFromSailTest, SectionIsPlacedAlongTheChordInPlan)
{
    CGenoaSail sail;
    MakeRectangularSail(sail, 10, {});
    // The leech moved to the side: the chord turns by 90 degrees in plan.
    legacysail::SetStraight(sail.leech, {0, 10, 0}, {0, 10, 400});
    const CBezSect section({0, 0, 200}, &sail, 0);
    ExpectPoint(section.controlPoints[6], 0, 10, "P6");
    ExpectPoint(section.controlPoints[3], -1, 4, "P3");
}

TEST(CBezSectFromSailTest, ASailWithoutTablesLeavesTheSectionAtZero)
{
    CSail sail;
    const CBezSect section({1, 2, 3}, &sail, 1);
    for (const point2d& p : section.controlPoints)
        ExpectPoint(p, 0, 0, "control point");
    EXPECT_EQ(section.luffPoint, point3d{});
    const CBezSect none({1, 2, 3}, nullptr, 0);
    EXPECT_EQ(none.controlPoints[6], point2d{});
}
