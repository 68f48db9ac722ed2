// Radial zones on the reference sails: radial-aft seam lines (their direction, the
// corner's depth, the spinnaker's turned surface), the radial panel builders (lines
// reversed in the caller's arrays or left alone, the surface each form lies on, the
// topsail's closing pieces), the seam midline and the radial-aft development with
// missing seams.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Edge = std::vector<Point3i>;

// The turn in radians, 45 degrees, that the tests below expect of a sail's turned surface: plus
// for radial-aft work, minus for radial-forward work, zero where the surface is not turned.
constexpr double kAftQuarter = modelunits::kPi / 4.0;

// The count comes by reference so that the call which fills n can stand in the same argument list.
// Passed by value, n could be read before that call had set it, since C++ leaves the order of
// arguments open.
Edge OwnEdge(Point3i* raw, const int& n)
{
    // Ownership is taken before the copy, so the array is freed even if building the vector
    // throws. A null array gives an empty edge and its count is not looked at.
    std::unique_ptr<Point3i[]> owned(raw);
    return raw == nullptr ? Edge() : Edge(raw, raw + n);
}

// The point lies at a fraction of the line's measured length, not of its number of points: 0.5 is
// halfway along even where the points are unevenly spaced. The copy supplies the writable pointer
// handed to the GeomUtil calls.
Point3i AftAt(const Edge& e, double fraction)
{
    Edge copy = e;
    const int n = static_cast<int>(copy.size());
    return GeomUtil::PointOnPolyLine(copy.data(), n, fraction * GeomUtil::SumLength(copy.data(), n));
}

// Takes its edge by value, so the caller's points keep their order and can still be compared.
Edge Reversed(Edge e)
{
    std::reverse(e.begin(), e.end());
    return e;
}

// The middle band (0.3 to 0.7) of a reference sail in a radial style, its boundary taken.
struct RadialZone : zonebands::PatternedSail {
    // The base builds the three bands first, so Zone(1) exists when this reference is bound. zone
    // must stay declared before c, because c is initialised from it.
    CSailZone& zone;
    CSailZoneContents& c;
    // Copies of the zone's four sides. The tests use them as expected values, and changing one
    // does not touch the zone.
    Edge top, bottom, luff, leech;

    explicit RadialZone(SailKind kind = SailKind::Main, PanelEnums::EnumZoneStyle_t style = PanelEnums::ZONE_RADIAL_AFT,
                        std::optional<CBasicSail::SailType_t> type = std::nullopt)
        : PatternedSail(kind, {0.0, 0.3, 0.7, 1.0}, type), zone(Zone(1)), c(zone.GetZoneData())
    {
        c.SetStyle(style);
        c.SetSail(sail.get());
        c.SetPanelBorders(&zone);
        c.get_boundary(&zone);
        c.SetParentZone(&zone);
        // The sides are read after get_boundary has run; copied earlier, they would not hold what
        // it takes.
        top = c.GetBoundaryTop();
        bottom = c.GetBoundaryBottom();
        luff = c.GetBoundaryLuff();
        leech = c.GetBoundaryLeech();
    }
    // The cut's numbers are percentages along the top, bottom, left and right sides, in that
    // order, with 0 for no position on that side. (40, 60, 0, 0) runs between 0.4 of the top and
    // 0.6 of the bottom. The cut comes by value so that a temporary can be passed on by address. A
    // seam that yields no line comes back as an empty edge.
    Edge Line(CSailRadialCut cut)
    {
        int n = -1;
        return OwnEdge(c.get_radialaft_cut_points(&zone, &cut, n), n);
    }
    CBasicSail* Sail() { return sail.get(); }
};

// Copies the panel's right edge. Unlike OwnEdge it does not free the array. The reference cast
// throws std::bad_cast if the panel is not a radial one, so a wrong panel type fails the test at
// once.
Edge AftRight3d(Panel2d& p)
{
    int n = 0;
    Point3i* pts = dynamic_cast<RadialPanel2d&>(p).GetPoints3dEdge2(n);
    return pts == nullptr ? Edge() : Edge(pts, pts + n);
}

// The builders count points in int, while a vector's size is unsigned.
int Size(const Edge& e) { return static_cast<int>(e.size()); }

} // namespace

TEST(CSailZoneContentsRadialAftTest, SeamLinesRunForwardToAftOrUpFromTheBottom)
{
    RadialZone z;
    // Equal top and bottom positions give an upright seam. Its first point must be the lower one,
    // halfway along the bottom side.
    const Edge upright = z.Line(CSailRadialCut(50.0, 50.0, 0.0, 0.0));
    ASSERT_GE(upright.size(), 2u);
    EXPECT_LT(upright.front().z, upright.back().z);
    EXPECT_TRUE(testsupport::Near(upright.front(), AftAt(z.bottom, 0.5), 20.0));

    const Edge across = z.Line(CSailRadialCut(0.0, 0.0, 50.0, 50.0));
    ASSERT_GE(across.size(), 2u);
    EXPECT_LT(across.front().x, across.back().x);

    // Only a Right position: from the fan's corner, which keeps its own depth, to the
    // leech.
    const Edge corner = z.Line(CSailRadialCut(0.0, 0.0, 0.0, 50.0));
    ASSERT_GE(corner.size(), 2u);
    // The corner is compared exactly, as it must be the boundary's own first point, while the
    // leech end is a measured position and gets a tolerance of 20 units.
    EXPECT_EQ(corner.front(), z.bottom.front());
    EXPECT_TRUE(testsupport::Near(corner.back(), AftAt(z.leech, 0.5), 20.0));

    // No position at all: no line, after the one box.
    platform::CapturingMessageSink sink;
    // The sink is set up just before this call, so the count of one belongs to this seam alone.
    // The null cut further down comes after the count is read.
    EXPECT_TRUE(z.Line(CSailRadialCut(0.0, 0.0, 0.0, 0.0)).empty());
    EXPECT_EQ(sink.Count(), 1);
    // Starting from -1 proves that the call itself writes 0 for a null cut.
    int n = -1;
    EXPECT_EQ(z.c.get_radialaft_cut_points(&z.zone, nullptr, n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(CSailZoneContentsRadialAftTest, AGaffTopsailsUprightSeamRunsFromTheTopDown)
{
    RadialZone z(SailKind::Main, PanelEnums::ZONE_RADIAL_AFT, CBasicSail::GaffTopsail);
    // Without this check, a zone not taken as a topsail zone would be tested against the wrong
    // direction: the same cut on the plain main runs from the bottom up.
    ASSERT_TRUE(z.c.IsTopSailRadialZone());
    const Edge upright = z.Line(CSailRadialCut(50.0, 50.0, 0.0, 0.0));
    ASSERT_GE(upright.size(), 2u);
    EXPECT_GT(upright.front().z, upright.back().z);
}

TEST(CSailZoneContentsRadialAftTest, SpinnakerSeamLinesLieOnTheSurfaceTurnedAQuarterForward)
{
    // The expected path is rebuilt step by step: the seam's two ends at half of each side are
    // passed through GetOffset on the turned surface and joined there by a geodesic. A line laid
    // on another surface would have to stay within 1 unit of that path to pass.
    RadialZone z(SailKind::Spinnaker);
    const Edge line = z.Line(CSailRadialCut(0.0, 0.0, 50.0, 50.0));
    int n = 0;
    Edge ends = OwnEdge(z.c.get_radialaft_end_points(&z.zone, {0.0, 0.5}, {0.0, 0.5}, n), n);
    // Both ends are indexed below, so exactly two must have come back.
    ASSERT_EQ(ends.size(), 2u);
    SailSurface& turned = z.sail->GetSurface(kAftQuarter);
    turned.GetOffset(ends[0]);
    turned.GetOffset(ends[1]);
    int m = 0;
    const Edge expected = OwnEdge(turned.ComputeGeodesic(ends[0], ends[1], m, 1.0), m);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(testsupport::SamePath(line, expected, 1.0));
}

// The builders need two lines that run the same way. A line whose end is the other's start is
// turned round first, and these cases pin down which array is changed by that.
TEST(CSailZoneContentsRadialAftTest, BuildersReverseTheLineThatMeetsTheOtherAtItsEndInTheCallersArray)
{
    RadialZone z;
    const Edge first = z.Line(CSailRadialCut(40.0, 40.0, 0.0, 0.0));
    const Edge second = z.Line(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
    ASSERT_GE(first.size(), 2u);
    ASSERT_GE(second.size(), 2u);

    // Forward: A (the luff-side seam) ends where B starts, so A is turned round.
    {
        Edge A = first, B = second;
        // The end point is overwritten to make the lines meet exactly. The copy for comparison is
        // taken afterwards, so the expected reversal includes the changed point.
        A.back() = B.front();
        const Edge given = A;
        std::unique_ptr<Panel2d> p(z.c.build_new_radialfwd_panel(A.data(), Size(A), B.data(), Size(B), {0.4, 0.0},
                                                                 {0.4, 0.0}, {0.6, 0.0}, {0.6, 0.0}, z.Sail(), false,
                                                                 false));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(A, Reversed(given));
        EXPECT_EQ(B, second);
    }
    // Aft: B (the current seam) ends where A starts, so B is turned round and the
    // caller keeps it so.
    {
        Edge A = first, B = second;
        B.back() = A.front();
        const Edge given = B;
        // This builder takes the second line by the address of its pointer. The check looks at B
        // itself, which shows that the points were turned round in their own storage.
        Point3i* b = B.data();
        int nB = Size(B);
        std::unique_ptr<Panel2d> p(z.c.build_new_radialaft_panel(A.data(), Size(A), &b, nB, {0.4, 0.0}, {0.4, 0.0},
                                                                 {0.6, 0.0}, {0.6, 0.0}, z.Sail(), false, false));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(B, Reversed(given));
        EXPECT_EQ(A, first);
    }
    // The topsail forms work on copies.
    {
        // The lines meet as in the forward case. The aft call below gets them in swapped order, B
        // first and then A, so there too the second line ends where the first one starts, as in
        // the aft case above.
        Edge A = first, B = second;
        A.back() = B.front();
        const Edge givenA = A, givenB = B;
        std::unique_ptr<Panel2d> f(z.c.build_new_radialfwd_panel_topsail(A.data(), Size(A), B.data(), Size(B),
                                                                         {0.4, 0.0}, {0.4, 0.0}, {0.6, 0.0},
                                                                         {0.6, 0.0}, z.Sail(), false, false));
        std::unique_ptr<Panel2d> a(z.c.build_new_radialaft_panel_topsail(B.data(), Size(B), A.data(), Size(A),
                                                                         {0.6, 0.0}, {0.6, 0.0}, {0.4, 0.0},
                                                                         {0.4, 0.0}, z.Sail(), false, false));
        ASSERT_NE(f, nullptr);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(A, givenA);
        EXPECT_EQ(B, givenB);
    }
}

// The four points given to a builder are fractions, two for each seam: first (top, left), then
// (bottom, right). A seam cut at 30 percent of the top and 40 percent of the left side is
// therefore passed as {0.3, 0.4}, {0.0, 0.0}.
TEST(CSailZoneContentsRadialAftTest, BoundaryPiecesBetweenTwoSeamEndsOnOneSideGoToTheirEdge)
{
    RadialZone z;
    const auto leftRun = [](Panel2d& p) {
        int n = 0;
        Point3i* pts = dynamic_cast<RadialPanel2d&>(p).GetPoints3dEdge1(n);
        return Edge(pts, pts + n);
    };
    // Aft: two seams ending on the luff. The luff between their ends goes in front of
    // the left edge (from B's end), unless both end at one point, where it just
    // continues the left edge.
    struct AftRow {
        // Fractions along the luff where the two seams end; they are multiplied by 100 for the
        // cut, which takes percentages.
        double aL, bL;
        bool luffPieceInFront;
    };
    // Ends at 0.4 and 0.6 leave a stretch of luff between them, so the left edge starts at B's
    // luff end. Ends both at 0.5 leave none, and the edge starts with A.
    for (const AftRow row : {AftRow{0.4, 0.6, true}, AftRow{0.5, 0.5, false}}) {
        Edge A = z.Line(CSailRadialCut(30.0, 0.0, row.aL * 100.0, 0.0));
        Edge B = z.Line(CSailRadialCut(60.0, 0.0, row.bL * 100.0, 0.0));
        ASSERT_GE(A.size(), 2u);
        ASSERT_GE(B.size(), 2u);
        Point3i* b = B.data();
        int nB = Size(B);
        std::unique_ptr<Panel2d> p(z.c.build_new_radialaft_panel(A.data(), Size(A), &b, nB, {0.3, row.aL},
                                                                 {0.0, 0.0}, {0.6, row.bL}, {0.0, 0.0}, z.Sail(),
                                                                 false, false));
        const Edge run = leftRun(*p);
        ASSERT_FALSE(run.empty());
        EXPECT_EQ(run.front(), row.luffPieceInFront ? B.front() : A.front()) << row.aL << " " << row.bL;
        // If both seams started at one point, the check above would pass with or without the luff
        // piece, so the starts must differ.
        if (row.luffPieceInFront) {
            EXPECT_NE(A.front(), B.front());
        }
    }
    // Forward: two seams ending on the leech 0.001 apart or less get no leech piece
    // between them.
    struct FwdRow {
        // Where B ends on the leech; A ends at 0.5 in both rows.
        double bR;
        bool leechPiece;
    };
    // 0.7 lies 0.2 from A's end and gets a leech piece. 0.5005 lies 0.0005 away, within the limit
    // of 0.001, and gets none.
    for (const FwdRow row : {FwdRow{0.7, true}, FwdRow{0.5005, false}}) {
        Edge A = z.Line(CSailRadialCut(0.0, 0.0, 40.0, 50.0));
        Edge B = z.Line(CSailRadialCut(0.0, 0.0, 60.0, row.bR * 100.0));
        ASSERT_GE(A.size(), 2u);
        ASSERT_GE(B.size(), 2u);
        std::unique_ptr<Panel2d> p(z.c.build_new_radialfwd_panel(A.data(), Size(A), B.data(), Size(B), {0.0, 0.4},
                                                                 {0.0, 0.5}, {0.0, 0.6}, {0.0, row.bR}, z.Sail(),
                                                                 false, false));
        const Edge run = AftRight3d(*p);
        ASSERT_FALSE(run.empty());
        // With no piece between the seams the right edge begins at B's first point; a leech piece
        // put in front moves the beginning elsewhere.
        EXPECT_EQ(run.front() != B.front(), row.leechPiece) << row.bR;
    }
}

TEST(CSailZoneContentsRadialAftTest, EachFormLiesOnItsOwnSurface)
{
    struct Row {
        SailKind kind;
        double aft, fwd, topsail;
    };
    // On the main all four forms stay on the unturned surface. On the spinnaker the aft form turns
    // one way, while the forward form and both topsail forms, the topsail aft form included, turn
    // the other.
    for (const Row row : {Row{SailKind::Main, 0.0, 0.0, 0.0}, Row{SailKind::Spinnaker, kAftQuarter, -kAftQuarter, -kAftQuarter}}) {
        RadialZone z(row.kind);
        Edge A = z.Line(CSailRadialCut(40.0, 40.0, 0.0, 0.0));
        Edge B = z.Line(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
        ASSERT_GE(A.size(), 2u);
        ASSERT_GE(B.size(), 2u);
        // An upright seam has equal top and bottom fractions and no side positions, so one point
        // serves as both its (top, left) and its (bottom, right) pair.
        const Point2d at{0.4, 0.0}, bt{0.6, 0.0};
        Point3i* b = B.data();
        int nB = Size(B);
        std::unique_ptr<Panel2d> aft(
            z.c.build_new_radialaft_panel(A.data(), Size(A), &b, nB, at, at, bt, bt, z.Sail(), false, false));
        std::unique_ptr<Panel2d> fwd(
            z.c.build_new_radialfwd_panel(A.data(), Size(A), B.data(), Size(B), at, at, bt, bt, z.Sail(), false, false));
        std::unique_ptr<Panel2d> topFwd(z.c.build_new_radialfwd_panel_topsail(A.data(), Size(A), B.data(), Size(B), at,
                                                                              at, bt, bt, z.Sail(), false, false));
        std::unique_ptr<Panel2d> topAft(z.c.build_new_radialaft_panel_topsail(A.data(), Size(A), B.data(), Size(B), at,
                                                                              at, bt, bt, z.Sail(), false, false));
        EXPECT_EQ(dynamic_cast<RadialPanel2d&>(*aft).GetSurfaceAlpha(), row.aft);
        EXPECT_EQ(dynamic_cast<RadialPanel2d&>(*fwd).GetSurfaceAlpha(), row.fwd);
        EXPECT_EQ(dynamic_cast<RadialPanel2d&>(*topFwd).GetSurfaceAlpha(), row.topsail);
        EXPECT_EQ(dynamic_cast<RadialPanel2d&>(*topAft).GetSurfaceAlpha(), row.topsail);
    }
}

TEST(CSailZoneContentsRadialAftTest, ThePlainRadialPanelLiesOnTheTurnedSurfaceOnlyOnADhow)
{
    for (const SailKind kind : {SailKind::Main, SailKind::Dhow}) {
        RadialZone z(kind);
        Edge A = z.Line(CSailRadialCut(40.0, 40.0, 0.0, 0.0));
        Edge B = z.Line(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
        ASSERT_GE(A.size(), 2u);
        ASSERT_GE(B.size(), 2u);
        // Kept to show that this builder leaves the second line as the caller gave it.
        const Edge givenB = B;
        std::unique_ptr<Panel2d> p(z.c.build_new_radial_panel(A.data(), Size(A), B.data(), Size(B), {0.4, 0.0},
                                                              {0.4, 0.0}, {0.6, 0.0}, {0.6, 0.0}, z.Sail(), false,
                                                              false));
        ASSERT_NE(p, nullptr);
        // The dhow is turned by the positive angle, as the spinnaker's radial-aft form is; the
        // main stays at zero.
        EXPECT_EQ(dynamic_cast<RadialPanel2d&>(*p).GetSurfaceAlpha(), kind == SailKind::Dhow ? kAftQuarter : 0.0);
        EXPECT_EQ(B, givenB);
        EXPECT_GT(p->GetArea(), 0.0);
    }
}

TEST(CSailZoneContentsRadialAftTest, ATopsailPanelAtTheZoneEdgeTakesItsRightPieceFromTheTopOrTheLuff)
{
    RadialZone z(SailKind::Main, PanelEnums::ZONE_RADIAL_FWD, CBasicSail::GaffTopsail);
    Edge seam = z.Line(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
    ASSERT_GE(seam.size(), 2u);
    // The zone's own luff stands in for the first seam. Its positions are passed as all zeros,
    // which tells the builder that this side is the zone's edge and not a cut.
    Edge luffSide = z.c.GetBoundaryLuff();
    const Point2d none{0.0, 0.0};

    // Forward: A has no position, so the right piece is the top from its start to B's
    // top end, reversed.
    std::unique_ptr<Panel2d> fwd(z.c.build_new_radialfwd_panel_topsail(luffSide.data(), Size(luffSide), seam.data(),
                                                                       Size(seam), none, none, {0.6, 0.0},
                                                                       {0.6, 0.0}, z.Sail(), false, false));
    const Edge right = AftRight3d(*fwd);
    ASSERT_GE(right.size(), 2u);
    // The right edge runs backwards along the top, from 0.6 of its length to its first point.
    EXPECT_TRUE(testsupport::Near(right.front(), AftAt(z.top, 0.6), 2.0));
    EXPECT_EQ(right.back(), z.top.front());
    auto& f = dynamic_cast<RadialPanel2d&>(*fwd);
    // Side 3 is made of the zone's top, so it takes the top cross seam's width, while side 1 takes
    // the radial seam's width.
    EXPECT_EQ(f.GetPanelSeamAssignment(3), PanelEnums::SEAM_WIDTH_CROSS_TOP);
    EXPECT_EQ(f.GetPanelSeamAssignment(1), PanelEnums::SEAM_WIDTH_RADIAL);

    // Aft: the right piece is the luff from its start to B's luff end, reversed.
    Edge toLuff = z.Line(CSailRadialCut(0.0, 50.0, 50.0, 0.0));
    ASSERT_GE(toLuff.size(), 2u);
    std::unique_ptr<Panel2d> aft(z.c.build_new_radialaft_panel_topsail(luffSide.data(), Size(luffSide), toLuff.data(),
                                                                       Size(toLuff), none, none, {0.0, 0.5},
                                                                       {0.5, 0.0}, z.Sail(), false, false));
    const Edge aftRight = AftRight3d(*aft);
    ASSERT_GE(aftRight.size(), 2u);
    EXPECT_TRUE(testsupport::Near(aftRight.front(), AftAt(z.luff, 0.5), 2.0));
    EXPECT_EQ(aftRight.back(), z.luff.front());
    // The expected allowance follows the zone's own answer: excess cloth if it counts as a luff
    // zone, otherwise no seam width.
    EXPECT_EQ(dynamic_cast<RadialPanel2d&>(*aft).GetPanelSeamAssignment(3),
              z.c.IsLuff() ? PanelEnums::EXCESS_LUFF : PanelEnums::SEAM_WIDTH_NONE);
}

TEST(CSailZoneContentsRadialAftTest, TheMidlineRunsFromTheSeamsBottomEndToItsTopEndBetweenTheBoundaryPieces)
{
    RadialZone z;
    // The top and bottom positions differ on purpose: with equal ones, swapping the two sides
    // would go unnoticed.
    CSailRadialCut cut(40.0, 60.0, 0.0, 0.0);
    z.c.get_radial_midline(&cut, nullptr);
    // The result is kept inside the zone's contents and read by reference, so it is what the call
    // above left there.
    const CSailZoneContents::RadialMidline& m = z.c.GetRadialMidline();
    ASSERT_GE(m.line.size(), 2u);
    EXPECT_TRUE(testsupport::Near(m.line.front(), AftAt(z.bottom, 0.6), 20.0));
    EXPECT_TRUE(testsupport::Near(m.line.back(), AftAt(z.top, 0.4), 20.0));
    EXPECT_GT(m.lineLength, 0.0);
    Edge top = z.top, bottom = z.bottom;
    const double Lt = GeomUtil::SumLength(top.data(), Size(top));
    const double Lb = GeomUtil::SumLength(bottom.data(), Size(bottom));
    // The seam splits each side in two: 0.4 of the top lies before it and 0.6 after, and on the
    // bottom the shares are the other way round. The two parts must add up to the whole side
    // within 2 units.
    EXPECT_NEAR(m.topBeforeLength, 0.4 * Lt, 2.0);
    EXPECT_NEAR(m.topBeforeLength + m.topAfterLength, Lt, 2.0);
    EXPECT_NEAR(m.bottomBeforeLength, 0.6 * Lb, 2.0);
    EXPECT_NEAR(m.bottomBeforeLength + m.bottomAfterLength, Lb, 2.0);
    EXPECT_EQ(m.topBefore.front(), z.top.front());
    EXPECT_EQ(m.bottomAfter.back(), z.bottom.back());
}

// Entry i lies between seam i - 1 and seam i, the outer two being closed by the zone's own sides.
// A seam without a line therefore empties two neighbouring entries.
TEST(CSailZoneContentsRadialAftTest, AZoneDevelopsOnePanelMoreThanItsSeamsAndLeavesOutThoseBesideASeamWithNoLine)
{
    const CSailRadialCut good1(40.0, 40.0, 0.0, 0.0), good2(60.0, 60.0, 0.0, 0.0), bad(0.0, 0.0, 0.0, 0.0);
    struct Row {
        std::vector<CSailRadialCut> seams;
        std::vector<bool> built;
        int boxes;
    };
    // In the last row seam 1 of 0 to 2 has no position: of the four entries, 1 and 2 are null, 0
    // and 3 are built, and one box is shown for the one bad seam.
    const Row rows[] = {
        {{good1, good2}, {true, true, true}, 0},
        {{good1, bad}, {true, false, false}, 1},
        {{bad, good2}, {false, false, true}, 1},
        {{good1, bad, good2}, {true, false, false, true}, 1},
    };
    for (const Row& row : rows) {
        RadialZone z;
        z.c.SetEnforceStraight(true);
        for (const CSailRadialCut& seam : row.seams)
            z.c.AddCut(seam);
        platform::CapturingMessageSink sink;
        int count = -1;
        // The caller owns both the array and the panels in it. raw frees the array, and the vector
        // below takes over the panels, null entries included.
        const std::unique_ptr<Panel2d*[]> raw(z.c.DevelopRadialAftPanel(&z.zone, count));
        ASSERT_NE(raw, nullptr);
        std::vector<std::unique_ptr<Panel2d>> panels(raw.get(), raw.get() + count);
        ASSERT_EQ(panels.size(), row.built.size());
        for (size_t i = 0; i < panels.size(); ++i) {
            // Null entries keep their place in the array, so a panel's index still tells which
            // seams it lies between.
            EXPECT_EQ(panels[i] != nullptr, row.built[i]) << row.seams.size() << " seams, entry " << i;
            if (panels[i] != nullptr) {
                EXPECT_GT(panels[i]->GetArea(), 0.0) << "entry " << i << " is laid flat";
            }
        }
        EXPECT_EQ(sink.Count(), row.boxes);
        // The first panel starts on the zone's luff, the last ends on its leech.
        if (panels.front() != nullptr) {
            // The outermost panel may itself be left out, as in the row that starts with the bad
            // seam, so it is tested for null before use.
            EXPECT_TRUE(panels.front()->GetLuff());
        }
        if (panels.back() != nullptr) {
            EXPECT_EQ(AftRight3d(*panels.back()).back(), z.leech.back());
        }
    }
}

TEST(CSailZoneContentsRadialAftTest, TheDevelopmentEntryDevelopsARadialAftZoneByItsSeams)
{
    RadialZone z;
    z.c.AddCut(CSailRadialCut(40.0, 40.0, 0.0, 0.0));
    z.c.AddCut(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
    z.c.DevelopPanels(&z.pattern, z.Sail(), &z.zone, true);
    // Two seams give three panels.
    EXPECT_EQ(z.c.GetNumDevPanels(), 3);
    // Laid with fibres, the gores are fibre panels of the head given.
    z.c.DevelopFiberPanels(&z.pattern, &z.zone, 7);
    ASSERT_EQ(z.c.GetNumDevPanels(), 3);
    for (const std::unique_ptr<Panel2d>& panel : z.c.GetPanelSet()) {
        auto* fibre = dynamic_cast<FiberRadialPanel2d*>(panel.get());
        ASSERT_NE(fibre, nullptr);
        EXPECT_GT(fibre->GetArea(), 0.0);
    }

    // Without a boundary there is nothing to develop.
    CSailZoneContents lone;
    // Only the style is set here, with no sail, no zone and no sides taken. The result is null and
    // the count is written as 0 over the starting -1.
    lone.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
    int count = -1;
    EXPECT_EQ(lone.DevelopRadialAftPanel(nullptr, count), nullptr);
    EXPECT_EQ(count, 0);
}
