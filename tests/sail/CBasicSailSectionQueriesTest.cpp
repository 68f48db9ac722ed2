// The luff, leech and width queries the design sections stand on: the luff at a luff
// position, the widths across the sail, the luff curve's depth, the peak and
// section-line angles.
#include "sail/CBasicSail.h"

#include "geometry/ModelRounding.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// A main whose leech is longer than its luff and foot together puts its clew on the
// luff line, so its foot runs along its leech: a width parallel to the foot meets the
// leech nowhere near the sail and is taken straight across, as a missed cut is. A sail
// whose triangle closes keeps its cut parallel to the foot.
TEST(CBasicSailSectionQueriesTest, WidthsParallelToAFootAlongTheLeechAreTakenStraightAcross)
{
    for (int luff : {1000000, 1500000}) {
        CBasicSail main;
        main.SetLuffLength(luff, false);
        main.SetFootLength(539400, false, false);
        main.SetLeechLength(1634710, false);
        const bool closes = luff + 539400 > 1634710;
        std::vector<int> across;
        for (double p : {0.2, 0.4, 0.6, 0.8})
            across.push_back(main.GetLeechWidth(p));
        main.SetFootParallel(true);
        const Point3i tack = main.GetOrigin(MAST_MAX_BEND);
        const double outline = (Point3d(main.GetClew()) - Point3d(tack)).norm() +
                               (Point3d(main.GetHeadAft()) - Point3d(main.GetClew())).norm() +
                               (Point3d(main.GetHeadAft()) - Point3d(tack)).norm();
        int k = 0;
        for (double p : {0.2, 0.4, 0.6, 0.8}) {
            const int w = main.GetLeechWidth(p);
            EXPECT_GT(w, 0) << luff << " at " << p;
            EXPECT_LT(w, outline) << luff << " at " << p;
            if (closes)
                EXPECT_NE(w, across[k]) << luff << " at " << p;
            else
                EXPECT_EQ(w, across[k]) << luff << " at " << p;
            ++k;
        }
    }
}
