// The luff, leech and width queries the design sections stand on: the luff at a luff
// position, the widths across the sail, the luff curve's depth, the peak and
// section-line angles.
#include "sail/CBasicSail.h"

#include "geometry/ModelRounding.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CBasicSailSectionQueriesTest, LuffAtAPositionClimbsTheLuff)
{
    CBasicSail sail;
    const Point3i foot = sail.GetLuffAt(0.0, 0);
    const Point3i mid = sail.GetLuffAt(0.5, 0);
    const Point3i top = sail.GetLuffAt(1.0, 0);
    EXPECT_EQ(foot, sail.GetOrigin(MAST_MAX_BEND));
    EXPECT_LT(foot.z, mid.z);
    EXPECT_LT(mid.z, top.z);
    // The offset is added to the height.
    EXPECT_EQ(sail.GetLuffAt(0.5, 100).z, mid.z + 100);
    // A spinnaker's head is the straight luff's, not the luff curve's.
    CBasicSail spin;
    spin.SetSailType(CBasicSail::Spinnaker);
    EXPECT_EQ(spin.GetLuffAt(1.0, 0), spin.GetStraightLuffAt(1.0, 0));
}

TEST(CBasicSailSectionQueriesTest, WidthsAcrossTheSail)
{
    CBasicSail main;
    main.SetHeadBoardWidth(12000, false);
    const Point3i tack = main.GetOrigin(MAST_MAX_BEND);
    const Point3i clew = main.GetClew();
    // Without sections below the foot the foot width is the tack-to-clew distance, and
    // at the head the headboard.
    EXPECT_EQ(main.GetLeechWidth(0.0), modelunits::truncate((clew - tack).norm()));
    EXPECT_EQ(main.GetLeechWidth(1.0), 12000);
    const int mid = main.GetLeechWidth(0.5);
    EXPECT_GT(mid, 12000);
    EXPECT_LT(mid, main.GetLeechWidth(0.0));
    // A main whose foot does not exceed the headboard is the headboard everywhere.
    main.SetFootLength(10000, false, false);
    for (double p : {0.0, 0.3, 1.0})
        EXPECT_EQ(main.GetWidthAt(p), 12000) << p;

    // A genoa's foot width is the clew's x distance from the tack, not the chord.
    CBasicSail genoa;
    genoa.SetSailType(CBasicSail::Genoa);
    EXPECT_EQ(genoa.GetLeechWidth(0.0), genoa.GetClew().x - genoa.GetOrigin(MAST_MAX_BEND).x);
}

TEST(CBasicSailSectionQueriesTest, LuffDepthPeakAndSectionAngles)
{
    CBasicSail main;
    main.SetLuffCurveQuick(3000, 0.5);
    EXPECT_NEAR(std::abs(main.GetLuffCurveDepthAt(0.5)), 3000, 30);
    CBasicSail spin;
    spin.SetSailType(CBasicSail::Spinnaker);
    spin.SetLuffCurveQuick(3000, 0.5);
    EXPECT_EQ(spin.GetLuffCurveDepthAt(0.5), 0);

    const Point3i aft = main.GetHeadAft();
    const Point3i head = main.GetHead(true, MAST_MAX_BEND);
    const double peak = aft.z == head.z ? 0.0 : std::atan(static_cast<double>(aft.z - head.z) / (aft.x - head.x));
    EXPECT_EQ(main.GetPeakAngle(), peak);

    // The section line is level unless the foot leads it.
    EXPECT_EQ(main.GetSectionAngleAtPosition(0.5f), 0.0f);
    main.SetClewHeight(50000);
    main.SetFootParallel(true);
    const Point3i run = main.GetClew() - main.GetOrigin(MAST_MAX_BEND);
    EXPECT_FLOAT_EQ(main.GetSectionAngleAtPosition(0.5f), static_cast<float>(run.get_angleXZ()));
}
