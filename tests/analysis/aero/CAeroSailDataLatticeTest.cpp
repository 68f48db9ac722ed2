#include "analysis/aero/CAeroSailData.h"

#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double AeroLattice_Degree = 0.017453292519943278;

// A plain lattice: node (c, r) at (c·dx, 0, z0 + r·dz), luff vertical at x = 0.
std::vector<Point3d> AeroLattice_Grid(int perRow, int rows, double dx = 1, double dz = 1, double z0 = 1)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            nodes.emplace_back(c * dx, 0, z0 + r * dz);
    return nodes;
}

CAeroSailData AeroLattice_Sail(const std::vector<Point3d>& nodes, int perRow, int rows)
{
    return CAeroSailData(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
}

std::vector<Point3d> AeroLattice_Dense(CAeroSailData& sail)
{
    int perRow = 0;
    int rows = 0;
    const Point3d* p = sail.GetDenseNodes(&perRow, &rows);
    return std::vector<Point3d>(p, p + perRow * rows);
}

void AeroLattice_ExpectNear(const Point3d& a, const Point3d& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CAeroSailDataLatticeTest, CellsCarryAreaNormalAndEdgesAndTheirImagesLieBelowTheWater)
{
    const std::vector<Point3d> nodes = AeroLattice_Grid(3, 2);
    CAeroSailData sail = AeroLattice_Sail(nodes, 3, 2);
    sail.SetSheetingAngle(30);
    sail.Initalise(Point3d(), false);
    EXPECT_EQ(AeroLattice_Dense(sail), nodes); // not positioned: the input as it is
    ASSERT_EQ(sail.GetNCells(), 2);
    ASSERT_EQ(sail.GetImageCells().size(), 2u);
    const AeroCell& first = *sail.GetCells()[0];
    const AeroCell& last = *sail.GetCells()[1];
    EXPECT_FALSE(first.trailingEdge);
    EXPECT_TRUE(last.trailingEdge);
    EXPECT_DOUBLE_EQ(first.area, 1);
    EXPECT_EQ(first.normal, Point3d(0, 1, 0));
    EXPECT_EQ(first.centre, Point3d(0.5, 0, 1.5));
    // Edge 1 runs up the leech side from the lower to the upper node.
    EXPECT_EQ(last.edge[1], Point3d(0, 0, 1));
    EXPECT_EQ(last.unitEdge[3], Point3d(0, 0, -1));

    const AeroCell& image = *sail.GetImageCells()[1];
    EXPECT_EQ(image.c1, Point3d(1, 0, -1));
    EXPECT_EQ(image.c3, Point3d(2, 0, -2));
    EXPECT_EQ(image.centre, Point3d(1.5, 0, -1.5));
    EXPECT_TRUE(image.trailingEdge);
    EXPECT_EQ(image.normal, Point3d(0, -1, 0)); // derived again from the mirrored corners
}

TEST(CAeroSailDataLatticeTest, APositionedSailIsSheetedAboutItsLuffThenHeeledAboutTheReference)
{
    const std::vector<Point3d> nodes = AeroLattice_Grid(2, 3);
    CAeroSailData sail = AeroLattice_Sail(nodes, 2, 3);
    sail.SetSheetingAngle(90);
    sail.SetHeel(20);
    const Point3d reference(0, 0.5, 0);
    sail.Initalise(reference, true);
    const std::vector<Point3d> placed = AeroLattice_Dense(sail);
    const double a = -20 * AeroLattice_Degree;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            // Sheeted: the leech swings from +x to +y about the vertical luff.
            const Point3d p(0, c, 1 + r);
            // Heeled: about x through the reference by minus the heel.
            const double y = p.y - reference.y;
            const double z = p.z - reference.z;
            const Point3d expected(p.x, reference.y + y * std::cos(a) - z * std::sin(a),
                                   reference.z + y * std::sin(a) + z * std::cos(a));
            SCOPED_TRACE(testing::Message() << "row " << r << " col " << c);
            AeroLattice_ExpectNear(placed[static_cast<size_t>(r * 2 + c)], expected);
        }
    }
    EXPECT_EQ(sail.GetHeelingReferencePosition(), reference);
    // The tack lies on the sheeting axis: only the heel moves it, and the offset is nil.
    AeroLattice_ExpectNear(sail.GetTackOffset(), Point3d());
}

TEST(CAeroSailDataLatticeTest, AGaffTurnsAboutItsThroatAndADhowAboutItsHoist)
{
    // The luff runs up three rows, then leans aft at 45 degrees: the throat is row 2.
    // Row 1 bends by 5 degrees only, below the 10 that make a throat.
    const double lean = std::tan(5 * AeroLattice_Degree);
    std::vector<Point3d> gaff;
    const Point3d luff[] = {{0, 0, 1}, {0, 0, 2}, {lean, 0, 3}, {1 + lean, 0, 4}, {2 + lean, 0, 5}};
    for (const Point3d& l : luff) {
        gaff.push_back(l);
        gaff.push_back(l + Point3d(3, 0, 0));
    }
    struct Case {
        CBasicSail::SailType_t type;
        bool dhowFlag;
        Point3d fixedOnAxis; // a point of the axis, which the sheeting leaves where it is
        int nodeOnAxis;
    };
    const Point3d hoist(2 + lean, 0, 5);
    const Case cases[] = {
        {CBasicSail::Gaff, false, luff[2], 4},
        {CBasicSail::Main, false, luff[4], 8}, // the same luff on a main: tack to head
        {CBasicSail::Dhow, true, hoist, 8},    // tack to hoist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CAeroSailData sail = AeroLattice_Sail(gaff, 2, 5);
        sail.SetSailType(c.type);
        sail.SetHoistPos(hoist);
        sail.SetDhow(c.dhowFlag);
        sail.SetSheetingAngle(25);
        sail.Initalise(Point3d(), true);
        const std::vector<Point3d> placed = AeroLattice_Dense(sail);
        AeroLattice_ExpectNear(placed[0], gaff[0]);
        AeroLattice_ExpectNear(placed[static_cast<size_t>(c.nodeOnAxis)], gaff[static_cast<size_t>(c.nodeOnAxis)]);
        EXPECT_GT((placed[1] - gaff[1]).norm(), 0.1); // the clew swings
    }

    // A dhow without the flag turns about the vertical through its hoist: the tack moves.
    CAeroSailData dhow = AeroLattice_Sail(gaff, 2, 5);
    dhow.SetSailType(CBasicSail::Dhow);
    dhow.SetHoistPos(Point3d(2, 0, 5));
    dhow.SetSheetingAngle(90);
    dhow.Initalise(Point3d(), true);
    AeroLattice_ExpectNear(AeroLattice_Dense(dhow)[0], Point3d(2, -2, 1));
}

TEST(CAeroSailDataLatticeTest, UniformFlowIsTheApparentWindOnEveryStrip)
{
    const std::vector<Point3d> nodes = AeroLattice_Grid(2, 4);
    CAeroSailData sail = AeroLattice_Sail(nodes, 2, 4);
    sail.SetWindAngle(30);
    sail.SetWindSpeed(8);
    sail.SetLeeway(4);
    sail.SetHeel(25);
    sail.Initalise(Point3d(), false);
    const double flow = 26 * AeroLattice_Degree;
    ASSERT_EQ(sail.GetStripVelocities().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        AeroLattice_ExpectNear(sail.GetStripVelocities()[i], Point3d(std::cos(flow), std::sin(flow), 0) * 8);
        EXPECT_DOUBLE_EQ(sail.GetStripWindAngles()[i], 30 * AeroLattice_Degree);
    }
    EXPECT_EQ(sail.GetAWA(), 30);
    EXPECT_EQ(sail.GetAWS(), 8);

    sail.SetHeeledReference(true);
    sail.Initalise(Point3d(), false);
    EXPECT_DOUBLE_EQ(sail.GetStripWindAngles()[0],
                     std::atan(std::tan(30 * AeroLattice_Degree) / std::cos(25 * AeroLattice_Degree)));
}

TEST(CAeroSailDataLatticeTest, TwistedFlowFollowsTheSettingsProfileAtEachStripsTopLuffNode)
{
    // One strip whose top luff node is at 10 m; the wind across the boat, so that the
    // strip's flow is the profile's speed across and the boat speed along.
    const std::vector<Point3d> nodes{{0, 0, 2}, {1, 0, 2}, {0, 0, 10}, {1, 0, 10}};
    struct Case {
        int profile;
        double speed;
    };
    const double v = 6;
    const Case cases[] = {
        {0, v},
        {1, std::log(10 / 0.0002) * (0.04 * v / 0.41)},
        {2, v}, // (10 / 10)^0.11
        {3, v},
        {4, v},
        {7, 0}, // not a profile: no wind, only the boat's speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        testsupport::SettingScope<GlobalSettings::WindTwistProfile_t> profile(
            &GlobalSettings::GetAeroTwistProfile, &GlobalSettings::SetAeroTwistProfile,
            static_cast<GlobalSettings::WindTwistProfile_t>(c.profile));
        CAeroSailData sail = AeroLattice_Sail(nodes, 2, 2);
        sail.SetTwisted(true);
        sail.SetWindAngle(90);
        sail.SetWindSpeed(v);
        sail.SetBoatSpeed(0.5);
        sail.Initalise(Point3d(), false);
        EXPECT_NEAR(sail.GetStripVelocities()[0].norm(), std::hypot(c.speed, 0.5), 1e-12);
    }
}

TEST(CAeroSailDataLatticeTest, TwistedFlowAddsTheBoatSpeedAndTakesItsAngleFromOneArgumentArcTangent)
{
    testsupport::SettingScope<GlobalSettings::WindTwistProfile_t> profile(
        &GlobalSettings::GetAeroTwistProfile, &GlobalSettings::SetAeroTwistProfile, GlobalSettings::WIND_UNIFORM);
    const std::vector<Point3d> nodes = AeroLattice_Grid(2, 2);
    CAeroSailData sail = AeroLattice_Sail(nodes, 2, 2);
    sail.SetTwisted(true);
    sail.SetWindAngle(90);
    sail.SetWindSpeed(3);
    sail.SetBoatSpeed(4);
    sail.Initalise(Point3d(), false);
    EXPECT_NEAR(sail.GetAWS(), 5, 1e-12);
    EXPECT_NEAR(sail.GetAWA(), std::atan(0.75) * 180 / modelunits::kPi, 1e-12);
    AeroLattice_ExpectNear(sail.GetStripVelocities()[0], Point3d(4, 3, 0));

    // Wind from abaft the beam: the arc tangent of across over along folds it forward.
    sail.SetWindAngle(150);
    sail.SetBoatSpeed(0);
    sail.Initalise(Point3d(), false);
    EXPECT_NEAR(sail.GetStripWindAngles()[0], -30 * AeroLattice_Degree, 1e-12);
    EXPECT_NEAR(sail.GetAWA(), -30, 1e-9);
}

TEST(CAeroSailDataLatticeTest, TheWakeLeavesTheLeechInShortSegmentsThenLongOnesTheLastFlagged)
{
    const std::vector<Point3d> nodes = AeroLattice_Grid(3, 3);
    CAeroSailData sail = AeroLattice_Sail(nodes, 3, 3);
    sail.SetWindSpeed(5);
    sail.SetWakeLength(4.4);
    sail.Initalise(Point3d(), false);

    sail.iwakesim(sail.GetCells());
    ASSERT_EQ(sail.GetTrailingEdgeSegs().size(), 3u);
    EXPECT_EQ(sail.GetTrailingEdgeSegs()[0]->start, Point3d(2, 0, 1));
    EXPECT_EQ(sail.GetTrailingEdgeSegs()[2]->start, Point3d(2, 0, 3)); // the head's leech node
    EXPECT_EQ(sail.GetTrailingEdgeSegs()[1]->end, Point3d(6.4, 0, 2));
    EXPECT_TRUE(sail.GetTrailingEdgeSegs()[1]->flag);
    EXPECT_EQ(sail.GetImageTrailingEdgeSegs()[1]->start, Point3d(2, 0, -2));

    sail.build_wakemats();
    ASSERT_EQ(sail.GetWakeSegs().size(), 33u);
    for (int line = 0; line < 3; ++line) {
        for (int k = 0; k < 11; ++k) {
            const VortexSeg& s = *sail.GetWakeSegs()[static_cast<size_t>(line * 11 + k)];
            SCOPED_TRACE(testing::Message() << "line " << line << " segment " << k);
            EXPECT_NEAR((s.end - s.start).norm(), k < 5 ? 0.05 : 4.4 / 22, 1e-12);
            EXPECT_EQ(s.flag, k == 10);
        }
    }
    const VortexSeg& lastOfFoot = *sail.GetWakeSegs()[10];
    EXPECT_EQ(sail.GetTrailingEdgeSegs()[0]->start, lastOfFoot.end);
    EXPECT_NEAR((sail.GetTrailingEdgeSegs()[0]->end - lastOfFoot.end).norm(), 4.4, 1e-12);
    EXPECT_EQ(sail.GetImageWakeSegs()[10]->end, WaterPlaneImage(lastOfFoot.end));

    // A rebuild carries every old segment start by its displacement, one segment on.
    std::vector<Point3d> oldStarts;
    for (const auto& s : sail.GetWakeSegs())
        oldStarts.push_back(s->start);
    const Point3d d(0.01, 0.02, 0.03);
    sail.cwakemat(std::vector<Point3d>(33, d));
    for (int line = 0; line < 3; ++line) {
        const size_t first = static_cast<size_t>(line * 11);
        EXPECT_EQ(sail.GetWakeSegs()[first]->start, oldStarts[first]);
        for (size_t k = 0; k < 10; ++k)
            AeroLattice_ExpectNear(sail.GetWakeSegs()[first + k]->end, oldStarts[first + k] + d);
        const VortexSeg& last = *sail.GetWakeSegs()[first + 10];
        EXPECT_EQ(last.start, last.end);
        EXPECT_TRUE(last.flag);
        EXPECT_FALSE(sail.GetWakeSegs()[first + 9]->flag);
        EXPECT_EQ(sail.GetTrailingEdgeSegs()[static_cast<size_t>(line)]->start, sail.GetWakeSegs()[first + 9]->end);
    }
    // Too few displacements for the wake: it stays as it is.
    const Point3d before = sail.GetWakeSegs()[5]->end;
    sail.cwakemat(std::vector<Point3d>(32, d));
    EXPECT_EQ(sail.GetWakeSegs()[5]->end, before);
}

// A flat plate of cells 0.5 m wide from the water to 5 m up: perRow nodes from `from`
// to `to` at the foot, and the same 5 m higher.
CAeroSailData AeroLattice_Plate(const Point3d& from, const Point3d& to, int perRow)
{
    std::vector<Point3d> nodes;
    for (double z : {0.0, 5.0})
        for (int c = 0; c < perRow; ++c)
            nodes.push_back(from + (to - from) * (static_cast<double>(c) / (perRow - 1)) + Point3d(0, 0, z));
    CAeroSailData plate = AeroLattice_Sail(nodes, perRow, 2);
    plate.Initalise(Point3d(), false);
    return plate;
}

TEST(CAeroSailDataLatticeTest, ARebuiltWakeKeepsACellsChordOffTheNextSailAndStaysAboveTheWater)
{
    const std::vector<Point3d> nodes = AeroLattice_Grid(3, 3);
    struct Case {
        const char* what;
        CAeroSailData plate;
        Point3d d; // every segment's displacement at each rebuild
    };
    // A plate across the wake 1.3 m behind the leech: the wake driven straight at it,
    // aslant, and down through the water plane; and a plate along the wake 0.3 m to its
    // side, the wake drifting towards it.
    Case cases[] = {{"through", AeroLattice_Plate({3.3, -2, 0}, {3.3, 2, 0}, 9), {0.2, 0, 0}},
                    {"aslant", AeroLattice_Plate({3.3, -2, 0}, {3.3, 2, 0}, 9), {0.2, 0.1, 0}},
                    {"down", AeroLattice_Plate({3.3, -2, 0}, {3.3, 2, 0}, 9), {0.01, 0, -0.4}},
                    {"alongside", AeroLattice_Plate({2, 0.3, 0}, {6, 0.3, 0}, 9), {0.2, 0.1, 0}}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const AeroCell*> surfaces;
        for (const auto& cell : c.plate.GetCells())
            surfaces.push_back(cell.get());
        CAeroSailData moved = AeroLattice_Sail(nodes, 3, 3);
        moved.SetWindSpeed(5);
        moved.SetWakeLength(4.4);
        moved.Initalise(Point3d(), false);
        moved.iwakesim(moved.GetCells());
        moved.build_wakemats();
        for (const auto& cell : moved.GetCells())
            surfaces.push_back(cell.get());
        for (int i = 0; i < 6; ++i)
            moved.cwakemat(std::vector<Point3d>(33, c.d), surfaces);
        // Over the plate a node stays a cell's chord (0.5 m) off it, on the leech's side.
        const AeroCell& first = *c.plate.GetCells().front();
        const AeroCell& last = *c.plate.GetCells().back();
        const double leechSide = (Point3d(2, 0, 1) - first.c1).dot(first.normal) > 0 ? 1 : -1;
        for (const auto& s : moved.GetWakeSegs()) {
            EXPECT_GE(s->end.z, 0);
            const bool over = s->end.z <= 5 && (s->end - first.c1).dot(first.unitEdge[0]) >= 0 &&
                              (s->end - last.c2).dot(last.unitEdge[0]) <= 0;
            if (over) {
                EXPECT_GE((s->end - first.c1).dot(first.normal) * leechSide, 0.5 - 1e-9) << s->end.x << ", " << s->end.y;
            }
        }
        // Sliding keeps the sideways part of the step.
        if (c.d.y > 0 && c.plate.GetCells().front()->normal.x != 0) {
            EXPECT_GT(moved.GetWakeSegs()[9]->end.y, 0.5);
        }
    }
}

TEST(CAeroSailDataLatticeTest, ASecondInitialisationDropsTheWakeAndTheResults)
{
    const std::vector<Point3d> nodes = AeroLattice_Grid(3, 3);
    CAeroSailData sail = AeroLattice_Sail(nodes, 3, 3);
    sail.SetWindSpeed(5);
    sail.Initalise(Point3d(), false);
    sail.iwakesim(sail.GetCells());
    sail.build_wakemats();
    sail.SailAnalysis(std::vector<double>(4, 1.0));
    ASSERT_TRUE(sail.checkResultValid());
    sail.SetUsrMaxPf(Point2d(-1, 1));
    sail.Initalise(Point3d(), false);
    EXPECT_FALSE(sail.checkResultValid());
    EXPECT_TRUE(sail.GetWakeSegs().empty());
    EXPECT_TRUE(sail.GetTrailingEdgeSegs().empty());
    EXPECT_EQ(sail.GetUsrMaxPf().x, -DBL_MAX);
}

using CAeroSailDataDrawTest = GlTest;

TEST_F(CAeroSailDataDrawTest, EachControlPointIsDrawnAsAMagentaPoint)
{
    const std::vector<Point3d> nodes = AeroLattice_Grid(3, 3);
    CAeroSailData sail = AeroLattice_Sail(nodes, 3, 3);
    EXPECT_TRUE(DrawnPrimitives([&] { sail.DrawDebugGL(); }, 10).empty()); // no cells yet
    sail.Initalise(Point3d(), false);
    const auto drawn = DrawnPrimitivesByColour([&] { sail.DrawDebugGL(); }, 10);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.begin()->first, (Rgb{1, 0, 1}));
    EXPECT_EQ(drawn.begin()->second, 4);
}

} // namespace
