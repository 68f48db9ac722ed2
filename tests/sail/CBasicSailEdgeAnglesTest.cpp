// The directions of a sail's edges and cross cuts in the side view, its width from the
// straight luff to the basic leech, the foot round along the foot and the corner at
// the clew: on the reference sails with the figures they give, and on a rectangle
// whose answers are plain.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/curves/CEditableCurve.h"

#include "support/SurfaceTestSupport.h"

#include "TestSails.h"

#include "geometry/curves/BezierCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using referencedesigns::SailKind;

constexpr double kHalfPi = 1.570796326794895;

} // namespace

// Each reference sail's figures. The genoa's luff is its forestay, so its luff angle
// and its straight-luff lean add up to a right angle; the asymmetric's luff runs along
// its straight luff at mid height; the dhow's foot falls aft from its tack, its luff runs
// up to the yard and its leech to the peak.
TEST(CBasicSailEdgeAnglesTest, ReferenceSailsEdgeAnglesAndWidths)
{
    const struct {
        SailKind kind;
        double luff, leech, footAtTack, footAtClew, crossCut, straightLuff, clew;
        int widthStraightLuff;
    } cases[] = {
        {SailKind::Main, kHalfPi, 1.9190158408178262, 0.0035669234453084421, 0.0035735263812144364,
         0.41710481359028362, 0.0, 1.2290937143705336, 257770},
        {SailKind::Genoa, 1.2862449278022634, 1.733465586444189, 0.12273478754676305, 0.12273173473062467,
         0.31913758823956301, 0.28454469346519806, 1.5345858572881683, 326159},
        {SailKind::Spinnaker, 1.401977936802159, 1.7866498265316775, 0.0, 0.0, 0.16482637974621328, 0.0,
         1.2805304742757553, 435000},
        {SailKind::Asym, 1.0866284857185438, 1.7413510665114853, 0.0, 0.0, 0.14442381201866522, 1.086641356207936,
         1.5021466804730983, 420000},
        {SailKind::GaffMain, kHalfPi, 1.6860641127870655, -0.34345101705499848, -0.34344770007063241,
         0.35161387040732428, 0.0, 1.1219838583299184, 465415},
        {SailKind::GaffTopsail, kHalfPi, 2.0561710455271793, 0.0, 0.0, 0.20516126759272357, 0.0,
         1.0908367835460613, 617672},
        {SailKind::GaffLow, kHalfPi, 1.695304480801336, -0.071921403505181961, -0.071932609575909551,
         0.20494066197628827, 0.0, 1.3893183002299834, 506700},
        {SailKind::Dhow, 0.6093046031325019, 1.4431828185906297, -0.33303508771624146, -0.33303725054666461,
         0.10556098077460907, 0.0, 1.3767451027873874, 603643},
    };
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (const auto& c : cases) {
        SCOPED_TRACE(referencedesigns::Name(c.kind));
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        sail->GetSurface(0.0);
        EXPECT_DOUBLE_EQ(sail->GetLuffAngleAt(0.5), c.luff);
        EXPECT_DOUBLE_EQ(sail->GetLeechAngleAt(0.5), c.leech);
        EXPECT_DOUBLE_EQ(sail->GetFootAngleAt(0.0), c.footAtTack);
        EXPECT_DOUBLE_EQ(sail->GetFootAngleAt(1.0), c.footAtClew);
        EXPECT_DOUBLE_EQ(sail->GetCrossCutAngleAt(0.3, 0.4, 0.0), c.crossCut);
        EXPECT_DOUBLE_EQ(sail->GetCrossCutAngleAt(0.3, 0.4, 1.0), c.crossCut);
        EXPECT_DOUBLE_EQ(sail->GetStraightLuffAngle(), c.straightLuff);
        EXPECT_DOUBLE_EQ(sail->GetClewAngle(), c.clew);
        EXPECT_EQ(sail->GetWidthStraightLuff(0.5), c.widthStraightLuff);
        // Edge directions lie between 0 and pi whichever way the edge runs.
        for (double pos : {0.0, 0.25, 1.0}) {
            EXPECT_GE(sail->GetLuffAngleAt(pos), 0.0) << pos;
            EXPECT_LE(sail->GetLuffAngleAt(pos), std::numbers::pi) << pos;
            EXPECT_GE(sail->GetLeechAngleAt(pos), 0.0) << pos;
            EXPECT_LE(sail->GetLeechAngleAt(pos), std::numbers::pi) << pos;
        }
    }
    std::unique_ptr<CBasicSail> genoa = boat.Sail(SailKind::Genoa);
    EXPECT_NEAR(genoa->GetLuffAngleAt(0.5) + genoa->GetStraightLuffAngle(), kHalfPi, 1e-5);
    std::unique_ptr<CBasicSail> asym = boat.Sail(SailKind::Asym);
    asym->GetSurface(0.0);
    EXPECT_NEAR(asym->GetLuffAngleAt(0.5), asym->GetStraightLuffAngle(), 1e-4);
}

// A rectangle: upright luff and leech, level cross cuts, a square clew, the foot as
// wide as the sail; a leech leaning forward to the head points past upright.
TEST(CBasicSailEdgeAnglesTest, RectangleHasUprightEdgesAndASquareClew)
{
    constexpr int kW = 300000;
    constexpr int kH = 600000;
    CBasicSail sail;
    testsails::MakeStraightMain(sail, kW, kH, kW);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
    EXPECT_EQ(sail.GetLuffAngleAt(0.0), kHalfPi);
    EXPECT_EQ(sail.GetLuffAngleAt(1.0), kHalfPi);
    EXPECT_EQ(sail.GetLeechAngleAt(0.5), kHalfPi);
    EXPECT_EQ(sail.GetCrossCutAngleAt(0.5, 0.5, 0.0), 0.0);
    EXPECT_NEAR(sail.GetCrossCutAngleAt(0.25, 0.5, 0.0), std::atan(0.25 * kH / kW), 1e-4);
    EXPECT_NEAR(sail.GetClewAngle(), kHalfPi, 1e-12);
    EXPECT_EQ(sail.GetWidthStraightLuff(0.5), kW);

    CBasicSail triangle;
    testsails::MakeStraightMain(triangle, kW, kH, 0);
    EXPECT_NEAR(triangle.GetLeechAngleAt(0.5), std::numbers::pi - std::atan(static_cast<double>(kH) / kW), 1e-4);
}

// The foot round at a distance along the foot: 0 at the tack, the raised point's
// depth at that point and less on the way to it.
TEST(CBasicSailEdgeAnglesTest, FootRoundAtADistanceFollowsTheFootCurve)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    CEditableCurve& foot = *main->GetFootCurveData();
    ASSERT_EQ(foot.GetNumPoints(), 5);
    EXPECT_EQ(main->GetFootRoundAt(foot.GetPoint(2).x), 0);
    foot.UpdatePointY(2, 20000.0, false, false);
    EXPECT_EQ(main->GetFootRoundAt(0.0), 0);
    EXPECT_EQ(main->GetFootRoundAt(foot.GetPoint(2).x), 20000);
    const double between = (foot.GetPoint(1).x + foot.GetPoint(2).x) / 2;
    EXPECT_GT(main->GetFootRoundAt(between), 0);
    EXPECT_LT(main->GetFootRoundAt(between), 20000);
}

// The head curve measured as the foot is: its middle point raised 200 mm gives a head
// 200 mm deep, and the head's one cubic passes through the raised point.
TEST(CBasicSailEdgeAnglesTest, RaisedHeadCurveHasItsDepthAndItsCubicPassesThroughIt)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    CEditableCurve& head = *main->GetGaffCurveData();
    ASSERT_EQ(head.GetNumPoints(), 5);
    EXPECT_EQ(head.GetMaxDepth(), 0);
    head.UpdatePointY(2, 20000.0, false, false);
    EXPECT_NEAR(head.GetMaxDepth(), 20000, 200);
    BezierCurve* cubic = main->GetHeadBezierCurve();
    ASSERT_NE(cubic, nullptr);
    const double along = head.GetPoint(2).x;
    Point3i nearest = cubic->GetControlPoint(0);
    for (const Point3i& p : cubic->Sample(0.0, 1.0, 0.001))
        if (std::abs(p.z - along) < std::abs(nearest.z - along))
            nearest = p;
    EXPECT_NEAR(nearest.x, 20000, 100) << "the cubic passes within 1 mm of the raised point";
    int deepest = 0;
    for (const Point3i& p : cubic->Sample(0.0, 1.0, 0.001))
        deepest = std::max(deepest, p.x);
    EXPECT_NEAR(deepest, 20000, 100) << "and no deeper";
}

// The foot round after an edit of the foot curve: its largest offset, whichever point
// was moved, and the offset the foot curve gives there.
TEST(CBasicSailEdgeAnglesTest, FootRoundIsTheEditedFootCurvesLargestOffset)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    struct Edit {
        const char* name;
        int point;
        double depth;
    };
    const Edit edits[] = {{"middle", 2, 20000.0}, {"forward", 1, 12000.0}, {"aft", 3, 30000.0}};
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
        EXPECT_EQ(main->GetFootRound(), 0);
        CEditableCurve& foot = *main->GetFootCurveData();
        foot.UpdatePointY(e.point, e.depth, false, false);
        const double at = foot.GetPoint(e.point).x;
        EXPECT_EQ(main->GetFootRoundAt(at), static_cast<int>(e.depth));
        int largest = 0;
        for (int k = 0; k <= 200; ++k)
            largest = std::max(largest, main->GetFootRoundAt(foot.GetMaxLength() * k / 200.0));
        EXPECT_GE(main->GetFootRound(), static_cast<int>(e.depth));
        EXPECT_NEAR(main->GetFootRound(), largest, 0.01 * e.depth);
    }
    // Raised further, the round follows.
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    main->GetFootCurveData()->UpdatePointY(2, 20000.0, false, false);
    EXPECT_EQ(main->GetFootRound(), 20000);
    main->GetFootCurveData()->UpdatePointY(2, 35000.0, false, false);
    EXPECT_EQ(main->GetFootRound(), 35000);
}
