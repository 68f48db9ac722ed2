// The edge curves a "Fiber" tape group starts from, in the mold's normalised frame.
#include "fibres/CUDTapeGroup.h"

#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cmath>

namespace udtape_edge_curves_test {

using testsupport::TestMold;

// Turns degrees into the radians that std::cos and std::sin take.
constexpr double kDeg = 3.14159265358979 / 180;

// Foot 4 m, luff 9 m, a straight leech from the clew to 1 m aft of the luff at the
// head: the normalised tack (0, 0), clew (1, 0), forward head (0, 1).
TestMold& EdgeCurveMold()
{
    // Built on the first call and shared by all rows of the table, so a test that changes a mold
    // needs one of its own.
    static TestMold mold(400000, 900000, 100000);
    return mold;
}

// The normalised leech at fraction f of the luff.
double LeechX(double f) { return (400000 - 300000 * f) / 400000; }

using Init = void (CUDTapeGroup::*)(CSailMold*);

TEST(CUDTapeGroupEdgeCurvesTest, EdgeCurvesBySourceAndDestination)
{
    // Curves are numbered from 1 and control points from 0. Points 0 and 3 are the ends of a
    // curve, 1 and 2 its inner handles.
    const struct {
        const char* what;
        // The source is chosen by which init method is called; the group's own source is never set
        // here.
        Init init;
        UDTapeGroupDest dest;
        int curve;
        int point;
        // For clew to foot, LeechX(0.4) is 0.7, so the handle is aimed away from (0.42, 0.4): x =
        // 1 + 0.3 * 0.58 = 1.174 and z = -0.12, aft of the clew and below the foot.
        Point3d expected;
    } cases[] = {
        {"tack to clew bows up", &CUDTapeGroup::init_bezier_src_tack, UDTAPE_DEST_CLEW, 1, 1,
         Point3d(0.3 * std::cos(10 * kDeg), 0, 0.3 * std::sin(10 * kDeg))},
        {"tack to clew, second handle", &CUDTapeGroup::init_bezier_src_tack, UDTAPE_DEST_CLEW, 2, 2,
         Point3d(1 - 0.3 * std::cos(25 * kDeg), 0, 0.3 * std::sin(25 * kDeg))},
        {"tack to luff runs up it", &CUDTapeGroup::init_bezier_src_tack, UDTAPE_DEST_LUFF, 1, 3, Point3d(0, 0, 0.7)},
        {"tack to luff, second 0.1 aft", &CUDTapeGroup::init_bezier_src_tack, UDTAPE_DEST_LUFF, 2, 3,
         Point3d(0.1, 0, 0.7)},
        {"tack to foot is the foot", &CUDTapeGroup::init_bezier_src_tack, UDTAPE_DEST_FOOT, 1, 1,
         Point3d(0.3, 0, 0)},
        {"clew to clew along the leech", &CUDTapeGroup::init_bezier_src_clew, UDTAPE_DEST_CLEW, 2, 3,
         Point3d(LeechX(0.1), 0, 0.1)},
        {"clew to leech, second 0.1 forward", &CUDTapeGroup::init_bezier_src_clew, UDTAPE_DEST_LEECH, 2, 0,
         Point3d(0.9, 0, 0)},
        {"clew to foot reaches outside the chord", &CUDTapeGroup::init_bezier_src_clew, UDTAPE_DEST_FOOT, 1, 1,
         Point3d(1 + 0.3 * (1 - 0.6 * LeechX(0.4)), 0, -0.3 * 0.4)},
        {"head to luff: the second handle has no 0.3", &CUDTapeGroup::init_bezier_src_head, UDTAPE_DEST_LUFF, 2,
         2, Point3d(std::sin(35 * kDeg), 0, 1 - std::cos(35 * kDeg))},
        {"head to luff: the first handle at 70 degrees", &CUDTapeGroup::init_bezier_src_head, UDTAPE_DEST_LUFF, 2,
         1, Point3d(0.3 * std::sin(70 * kDeg), 0, 0.3 * std::cos(70 * kDeg))},
        {"head to head beyond the head", &CUDTapeGroup::init_bezier_src_head, UDTAPE_DEST_HEAD, 1, 1,
         Point3d(0, 0, 1.03)},
        {"head to clew starts at the head", &CUDTapeGroup::init_bezier_src_head, UDTAPE_DEST_CLEW, 1, 0,
         Point3d(0, 0, 1)},
        {"reef from its luff end", &CUDTapeGroup::init_bezier_reef, UDTAPE_DEST_CLEW, 1, 0, Point3d(0, 0, 0.3)},
        {"reef to its leech end", &CUDTapeGroup::init_bezier_reef, UDTAPE_DEST_CLEW, 2, 3,
         Point3d(LeechX(0.3), 0, 0.3)},
        {"batten, below it on the luff", &CUDTapeGroup::init_bezier_batten, UDTAPE_DEST_CLEW, 1, 0,
         Point3d(0, 0, 0.39)},
        {"batten, above it on the leech", &CUDTapeGroup::init_bezier_batten, UDTAPE_DEST_CLEW, 2, 3,
         Point3d(LeechX(0.46), 0, 0.46)},
    };
    // The batten ends lie at 0.4 of the luff and 0.45 up the leech. Curve 1 starts 0.01 below the
    // first, at 0.39, and curve 2 ends 0.01 above the second, at 0.46.
    for (const auto& c : cases) {
        // A fresh group for each row, so that no curve left by an earlier row can pass for the
        // expected one.
        CUDTapeGroup g;
        g.SetStyle(UDTAPE_FIBER);
        // Must come before the init call, which reads the destination to choose its curves: from
        // the tack, clew and luff give quite different ones.
        g.SetDestination(c.dest);
        // The reef and batten rows use this index to pick the first reef or batten of the mold.
        g.SetSourceIndex(0);
        (g.*c.init)(&EdgeCurveMold());
        const Point3d& p = g.GetEdgeCurve(c.curve).GetControlPoint(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.what;
        // The curves lie in the x-z plane, so y is exactly 0, while x and z carry rounding from
        // the trigonometry and scaling.
        EXPECT_EQ(p.y, 0.0) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.what;
    }
}

TEST(CUDTapeGroupEdgeCurvesTest, ABattenTheMoldLacksSitsAtTheFoot)
{
    // A local mold, because clearing the battens on the shared one would break the batten rows
    // above.
    TestMold mold(400000, 900000, 100000);
    mold.battens = 0;
    CUDTapeGroup g;
    // With no battens, index 0 is already past the end.
    g.SetSourceIndex(0);
    g.init_bezier_batten(&mold);
    // Both positions stay 0.2 per cent of the luff.
    EXPECT_NEAR(g.GetEdgeCurve(1).GetControlPoint(0).z, 0.002 - 0.01, 1e-12);
    // The 0.01 offsets still apply: curve 1 starts at -0.008, just below the foot, and curve 2
    // ends at 0.012.
    EXPECT_NEAR(g.GetEdgeCurve(2).GetControlPoint(3).z, 0.002 + 0.01, 1e-12);
}

} // namespace udtape_edge_curves_test
