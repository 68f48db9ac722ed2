// The seams neighbouring developed panels share: one side cut straight and the other
// carrying the difference of both curves, the straight side chosen by the operation and
// the settings, vertical seams measured along y, doubled vertical seams, and the pairs
// and lines that leave both panels as they were.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "support/Points.h"
#include "support/SettingScope.h"

#include "PanelEdges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::Near;
using testsupport::SettingScope;
using Line = std::vector<Point2d>;

using paneledges::kBottom;
using paneledges::kLeft;
using paneledges::kRight;
using paneledges::kTop;

// n points from a to b bowed by bow (sine-shaped) to the left of the run.
Line BowedLine(Point2d a, Point2d b, double bow, int n = 9)
{
    const Point2d d = b - a;
    const Point2d left = Point2d(-d.y, d.x) / d.norm();
    Line out;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        out.push_back(a + d * t + left * (bow * std::sin(modelunits::kFullPi * t)));
    }
    return out;
}

Line Rotated(const Line& line, double angle)
{
    Line out;
    for (const Point2d& p : line)
        out.push_back(p.rotate(angle));
    return out;
}

template <class Panel>
void Put(Panel& p, int edge, const Line& line)
{
    int n = 0;
    Point2d* copy = newarray::Copy(line, n);
    p.SetCut(edge, copy, n);
}

Line CutOf(Panel2d& p, int edge)
{
    int n = 0;
    const Point2d* line = p.GetCutPoints(edge, n);
    return line == nullptr ? Line() : Line(line, line + n);
}

// Each point's distance to the left of the line's chord.
std::vector<double> Offsets(const Line& line)
{
    const Point2d d = line.back() - line.front();
    std::vector<double> out;
    for (const Point2d& p : line) {
        const Point2d v = p - line.front();
        out.push_back((d.x * v.y - d.y * v.x) / d.norm());
    }
    return out;
}

void ExpectOffsets(const Line& line, const std::vector<double>& want, const std::string& what)
{
    const std::vector<double> got = Offsets(line);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 0.5) << what << " point " << i;
}

std::vector<double> Scaled(const Line& line, double k)
{
    std::vector<double> out = Offsets(line);
    for (double& v : out)
        v *= k;
    return out;
}

struct Pair {
    std::unique_ptr<Panel2d> lower;
    std::unique_ptr<Panel2d> upper;
};

// Two cross panels sharing a 100 mm seam along x: the lower's top bowed 2 mm up, the
// upper's bottom 5 mm up.
Pair CrossPair(const Line& top = BowedLine({0, 5000}, {10000, 5000}, 200),
               const Line& bottom = BowedLine({0, 5000}, {10000, 5000}, 500))
{
    auto lower = std::make_unique<CrossPanel2d>();
    auto upper = std::make_unique<CrossPanel2d>();
    Put(*lower, kTop, top);
    Put(*upper, kBottom, bottom);
    return Pair{std::move(lower), std::move(upper)};
}

struct SharedEdges : ::testing::Test {
    SettingScope<bool> straightBottom{&GlobalSettings::GetStraightBottom, &GlobalSettings::SetStraightBottom, false};
    CSailZoneContents zone;
};

const Line kSeam = BowedLine({0, 5000}, {10000, 5000}, 200);
const Line kOther = BowedLine({0, 5000}, {10000, 5000}, 500);
// kOther less kSeam: the same bow at 3 mm.
const std::vector<double> kDifference = Scaled(kOther, 0.6);
const std::vector<double> kStraight = {0.0, 0.0};

TEST_F(SharedEdges, CrossSeamsCutOneSideStraightAndMoveTheDifferenceToTheOther)
{
    using Op = std::function<void(Panel2d*, Panel2d*)>;
    struct Case {
        const char* name;
        Op op;
        bool straightBottom;
        Line top, bottom;
        std::vector<double> lowerTop, upperBottom;
    };
    const Case cases[] = {
        {"top straight", &CSailZoneContents::flatten_crosscut, false, kSeam, kOther, kStraight, kDifference},
        {"bottom straight", &CSailZoneContents::flatten_crosscut, true, kSeam, kOther, Scaled(kSeam, -1.5), kStraight},
        {"identical curves: both straight", &CSailZoneContents::flatten_crosscut, false, kSeam, kSeam, kStraight,
         std::vector<double>(9, 0.0)},
        {"top kept without replace", [](Panel2d* a, Panel2d* b) { CSailZoneContents::flatten_crosscut_top(a, b, false); },
         true, kSeam, kOther, Offsets(kSeam), kDifference},
        {"bottom without replace", [](Panel2d* a, Panel2d* b) { CSailZoneContents::flatten_crosscut_bot(a, b, false); },
         false, kSeam, kOther, Scaled(kSeam, -1.5), Offsets(kOther)},
        {"fan of two cross panels", [](Panel2d* a, Panel2d* b) { CSailZoneContents::flatten_edge_fan(a, b, true); },
         true, kSeam, kOther, Scaled(kSeam, -1.5), kStraight},
    };
    for (const Case& c : cases) {
        GetGlobalSettings()->SetStraightBottom(c.straightBottom);
        Pair p = CrossPair(c.top, c.bottom);
        c.op(p.lower.get(), p.upper.get());
        const Line top = CutOf(*p.lower, kTop);
        const Line bottom = CutOf(*p.upper, kBottom);
        ExpectOffsets(top, c.lowerTop, c.name);
        ExpectOffsets(bottom, c.upperBottom, c.name);
        // Both lines keep their ends: the seam still joins the same corners.
        EXPECT_TRUE(Near(top.front(), c.top.front(), 1e-6)) << c.name;
        EXPECT_TRUE(Near(top.back(), c.top.back(), 1e-6)) << c.name;
        EXPECT_TRUE(Near(bottom.back(), c.bottom.back(), 1e-6)) << c.name;
    }
}

std::unique_ptr<RadialPanel2d> Radial(int edge, const Line& line)
{
    auto p = std::make_unique<RadialPanel2d>();
    Put(*p, edge, line);
    return p;
}

TEST_F(SharedEdges, RadialSeamTurnsARightToLeftSideAndTheMinusXPlusYQuadrant)
{
    const Line straight = BowedLine({0, 0}, {10000, 0}, 200);
    const Line curved = BowedLine({0, 0}, {10000, 0}, 500);
    const std::vector<double> difference = Scaled(curved, 0.6);
    // At 150 degrees the straight side runs right to left and the curved side's chord
    // points into -x, +y: both are turned, so the whole pair turns with the seam.
    for (double degrees : {0.0, 30.0, -30.0, 150.0}) {
        const double a = degrees * modelunits::kDegree;
        auto left = Radial(kRight, Rotated(straight, a));
        auto right = Radial(kLeft, Rotated(curved, a));
        zone.flatten_edge(left.get(), right.get());
        const Line s = CutOf(*left, kRight);
        const Line c = CutOf(*right, kLeft);
        ASSERT_EQ(s.size(), 2u) << degrees;
        EXPECT_TRUE(Near(s.back(), Point2d(10000, 0).rotate(a), 1e-6)) << degrees;
        ExpectOffsets(c, difference, std::to_string(degrees));
        EXPECT_TRUE(Near(c.back(), Point2d(10000, 0).rotate(a), 1e-6)) << degrees;
    }
    // A chord into -x, -y is taken as the arctangent gives it: the curved side is laid
    // along -x against a straight side laid along +x, and no longer matches the pair.
    const double a = 210.0 * modelunits::kDegree;
    auto left = Radial(kRight, Rotated(straight, a));
    auto right = Radial(kLeft, Rotated(curved, a));
    zone.flatten_edge(left.get(), right.get());
    EXPECT_EQ(CutOf(*left, kRight).size(), 2u);
    const Line c = CutOf(*right, kLeft);
    ASSERT_EQ(c.size(), curved.size());
    EXPECT_FALSE(Near(c.back(), Point2d(10000, 0).rotate(a), 10.0));
}

TEST_F(SharedEdges, LeftFlatteningReadsATopServingAsRightBackwardsAndTakesShortLines)
{
    auto first = Radial(kLeft, kOther);
    auto second = Radial(kTop, Line(kSeam.rbegin(), kSeam.rend()));
    Put(*second, kRight, BowedLine({0, 0}, {0, 4000}, 300));
    second->SetTopAsRight();
    zone.flatten_edge_left(first.get(), second.get());
    const Line top = CutOf(*second, kTop);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_TRUE(Near(top.front(), kSeam.back(), 1e-9)) << "the top keeps its own direction";
    EXPECT_EQ(CutOf(*second, kRight).size(), 9u);
    ExpectOffsets(CutOf(*first, kLeft), kDifference, "first's left");

    // A first panel's line of two points: the left flattening goes on, the right one
    // leaves both sides.
    const Line twoPoints = {{0, 5000}, {10000, 5000}};
    auto a = Radial(kRight, kSeam);
    auto b = Radial(kLeft, twoPoints);
    zone.flatten_edge(a.get(), b.get());
    EXPECT_EQ(CutOf(*a, kRight).size(), 9u);
    auto c = Radial(kLeft, twoPoints);
    auto d = Radial(kRight, kSeam);
    zone.flatten_edge_left(c.get(), d.get());
    EXPECT_EQ(CutOf(*d, kRight).size(), 2u);
}

TEST_F(SharedEdges, GaffTopsailRadialZonesFlattenTheOtherSides)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::GaffTopsail);
    zone.SetSail(&sail);
    zone.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
    auto a = Radial(kLeft, kSeam);
    Put(*a, kRight, kSeam);
    auto b = Radial(kRight, kOther);
    Put(*b, kLeft, kOther);
    zone.flatten_edge(a.get(), b.get());
    EXPECT_EQ(CutOf(*a, kLeft).size(), 2u);
    EXPECT_EQ(CutOf(*a, kRight).size(), 9u);
    ExpectOffsets(CutOf(*b, kRight), kDifference, "b's right");
    ExpectOffsets(CutOf(*b, kLeft), Offsets(kOther), "b's left");
    zone.SetSail(nullptr);
}

TEST_F(SharedEdges, VerticalSeamsMeasureAlongY)
{
    for (double degrees : {0.0, 20.0, -20.0}) {
        const double a = degrees * modelunits::kDegree;
        const Line straight = Rotated(BowedLine({0, 0}, {0, 10000}, 200), a);
        const Line curved = Rotated(BowedLine({0, 0}, {0, 10000}, 500), a);
        auto left = Radial(kRight, straight);
        auto right = Radial(kLeft, curved);
        CSailZoneContents::flatten_edge_vert(left.get(), right.get());
        EXPECT_EQ(CutOf(*left, kRight).size(), 2u) << degrees;
        ExpectOffsets(CutOf(*right, kLeft), Scaled(curved, 0.6), std::to_string(degrees));
    }
}

TEST_F(SharedEdges, DoubledVerticalSeamSharesTheDifferenceAndMovesTheTopCorner)
{
    // Equal and opposite curves are already each other's mirror about the mean.
    const Line a = BowedLine({0, 0}, {0, 10000}, 200);
    const Line b = BowedLine({0, 0}, {0, 10000}, -200);
    auto left = Radial(kRight, a);
    auto right = Radial(kLeft, b);
    CSailZoneContents::double_edge_vert(left.get(), right.get());
    ExpectOffsets(CutOf(*left, kRight), Offsets(a), "a");
    ExpectOffsets(CutOf(*right, kLeft), Offsets(b), "b");

    // A shorter side is stretched to the other's length: its end and the top corner
    // move there.
    auto shorter = Radial(kRight, a);
    Put(*shorter, kTop, {{-5000, 10000}, {0, 10000}});
    auto longer = Radial(kLeft, BowedLine({0, 0}, {0, 12000}, -240));
    CSailZoneContents::double_edge_vert(shorter.get(), longer.get());
    const Line edge = CutOf(*shorter, kRight);
    EXPECT_TRUE(Near(edge.back(), Point2d(0, 12000), 1e-6));
    EXPECT_TRUE(Near(CutOf(*shorter, kTop).back(), edge.back(), 1e-9));
}

TEST_F(SharedEdges, ADoubledVerticalSeamLaidAcrossTheFrameIsReadTheSameWayOnBothSides)
{
    // The left side bowed 2 mm, the right 6 mm, both to the left of their run: each
    // ends up 2 mm either side of the mean. A corner panel may develop its side of the
    // seam along x, where the chords' slight tilts (dy = +50 and -50) would have the
    // arctangent lay them running opposite ways.
    const struct {
        const char* name;
        Point2d leftEnd, rightEnd;
    } cases[] = {
        {"upright", {0, 10000}, {0, 10000}},
        {"across, tilted apart", {10000, 50}, {10000, -50}},
        {"across, tilted together", {10000, -50}, {10000, 50}},
    };
    for (const auto& c : cases) {
        auto left = Radial(kRight, BowedLine({0, 0}, c.leftEnd, 200));
        auto right = Radial(kLeft, BowedLine({0, 0}, c.rightEnd, 600));
        CSailZoneContents::double_edge_vert(left.get(), right.get());
        const Line a = CutOf(*left, kRight);
        const Line b = CutOf(*right, kLeft);
        const Line mean = BowedLine({0, 0}, c.rightEnd, 200);
        ExpectOffsets(b, Offsets(mean), std::string(c.name) + ", right side");
        ExpectOffsets(a, Scaled(mean, -1.0), std::string(c.name) + ", left side");
        EXPECT_TRUE(Near(b.back(), c.rightEnd, 1e-6)) << c.name;
    }
}

TEST_F(SharedEdges, FanSeamsTakeAnyPairTheSettingDecides)
{
    GetGlobalSettings()->SetStraightBottom(true);
    auto lower = Radial(kTop, kSeam);
    auto upper = std::make_unique<CrossPanel2d>();
    Put(*upper, kBottom, kOther);
    CSailZoneContents::flatten_edge_fan(lower.get(), upper.get(), true);
    EXPECT_EQ(CutOf(*upper, kBottom).size(), 2u);
    ExpectOffsets(CutOf(*lower, kTop), Scaled(kSeam, -1.5), "radial lower");

    GetGlobalSettings()->SetStraightBottom(false);
    auto radialLower = Radial(kTop, kSeam);
    auto radialUpper = Radial(kBottom, kOther);
    CSailZoneContents::flatten_edge_fan(radialLower.get(), radialUpper.get(), false);
    EXPECT_EQ(CutOf(*radialLower, kTop).size(), 9u) << "no replace: the straight side stays";
    ExpectOffsets(CutOf(*radialUpper, kBottom), kDifference, "radial upper");
}

TEST_F(SharedEdges, WrongKindsShortLinesAndZeroChordsChangeNothing)
{
    Line loop = BowedLine({0, 5000}, {10000, 5000}, 200);
    loop.push_back(loop.front());
    struct Case {
        const char* name;
        std::function<void(Panel2d*, Panel2d*)> op;
        bool radial;
        Line straight, curved;
        int straightEdge, curvedEdge;
    };
    const Case cases[] = {
        {"cross straight side of no chord", &CSailZoneContents::flatten_crosscut, false, loop, kOther, kTop, kBottom},
        {"radial straight side of no chord", [this](Panel2d* a, Panel2d* b) { zone.flatten_edge(a, b); }, true, loop,
         kOther, kRight, kLeft},
        {"cross line of two points", &CSailZoneContents::flatten_crosscut, false, kSeam,
         Line{{0, 5000}, {10000, 5000}}, kTop, kBottom},
        {"cross panels to the radial seam", [this](Panel2d* a, Panel2d* b) { zone.flatten_edge(a, b); }, false, kSeam,
         kOther, kRight, kLeft},
        {"radial panels to the cross seam", &CSailZoneContents::flatten_crosscut, true, kSeam, kOther, kTop, kBottom},
        {"radial panels to the vertical halves", &CSailZoneContents::double_edge_vert, false, kSeam, kOther, kRight,
         kLeft},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Panel2d> a, b;
        if (c.radial) {
            a = Radial(c.straightEdge, c.straight);
            b = Radial(c.curvedEdge, c.curved);
        } else {
            auto x = std::make_unique<CrossPanel2d>();
            auto y = std::make_unique<CrossPanel2d>();
            Put(*x, c.straightEdge, c.straight);
            Put(*y, c.curvedEdge, c.curved);
            a = std::move(x);
            b = std::move(y);
        }
        const Line before = CutOf(*a, c.straightEdge);
        c.op(a.get(), b.get());
        EXPECT_TRUE(Near(CutOf(*a, c.straightEdge), before, 0.0)) << c.name;
        EXPECT_TRUE(Near(CutOf(*b, c.curvedEdge), c.curved, 0.0)) << c.name;
    }
}

} // namespace

namespace {

// A two-band strip of four vertices a step apart in x from x0 on the sail, with a
// bottom cut line of the given length.
std::unique_ptr<CrossPanel2d> Strip(int x0, double bottomLength)
{
    auto* points = new Point3i[4]{{x0, 0, 0}, {x0 + 1000, 0, 0}, {x0, 2000, 0}, {x0 + 1000, 2000, 0}};
    auto* tris = new Point3i[2]{{0, 1, 2}, {1, 3, 2}};
    auto p = std::make_unique<CrossPanel2d>(points, 4, tris, 2);
    Put(*p, kBottom, Line{{0, 0}, {bottomLength, 0}});
    return p;
}

std::vector<Point3i> Points3d(Panel2d& p)
{
    int n = 0;
    const Point3i* points = p.GetPoints3d(n);
    return std::vector<Point3i>(points, points + n);
}

TEST_F(SharedEdges, SymmetricHalfMirrorsTheOtherHalfsCrossPanelsInPlace)
{
    zone.SetStyle(PanelEnums::ZONE_VERTICAL);
    zone.PushDeveloped(Strip(100000, 1000).release());
    zone.PushDeveloped(Strip(200000, 2000).release());
    const std::vector<Point3i> first = Points3d(*zone.GetPanelSet()[0]);
    auto o0 = Strip(-100000, 10000);
    auto o1 = Strip(-200000, 20000);
    Panel2d* other[] = {o0.get(), o1.get()};

    // Another count leaves the half as it is.
    const Panel2d* before = zone.GetPanelSet()[0].get();
    zone.SymmetricReplace(other, 1);
    EXPECT_EQ(zone.GetPanelSet()[0].get(), before);

    zone.SymmetricReplace(other, 2);
    ASSERT_EQ(zone.GetNumDevPanels(), 2);
    Panel2d& mine = *zone.GetPanelSet()[0];
    // A vertical zone's halves run in opposite orders: the first here mirrors the
    // other half's last, and stays where it lay on the sail.
    EXPECT_TRUE(Near(CutOf(mine, kBottom), Line{{20000, 0}, {0, 0}}, 1e-9)) << "mirrored about its right end";
    EXPECT_EQ(Points3d(mine), first);
    EXPECT_TRUE(Near(CutOf(*o1, kBottom), Line{{0, 0}, {20000, 0}}, 1e-9)) << "the other half is copied, not moved";
}

} // namespace

namespace {

// A radial panel of width w and height 1000 with its four cut lines and no seams.
std::unique_ptr<RadialPanel2d> Radial(double w)
{
    auto p = std::make_unique<RadialPanel2d>();
    Put(*p, kBottom, Line{{0, 0}, {w, 0}});
    Put(*p, kLeft, Line{{0, 0}, {0, 500}, {0, 1000}});
    Put(*p, kTop, Line{{0, 1000}, {w, 1000}});
    Put(*p, kRight, Line{{w, 0}, {w, 500}, {w, 1000}});
    return p;
}

TEST_F(SharedEdges, SymmetricHalfMirrorsTheOtherHalfsRadialPanelsAndTakesTheirLuffAsLeech)
{
    zone.SetStyle(PanelEnums::ZONE_VERTICAL);
    zone.PushDeveloped(Radial(100).release());
    zone.PushDeveloped(Radial(200).release());
    auto luffPanel = Radial(1000);
    luffPanel->SetLuff(true);
    auto sewn = Radial(3000);
    sewn->SetNumSewingMarks(2);
    Panel2d* other[] = {luffPanel.get(), sewn.get()};

    zone.SymmetricReplace(other, 2);
    ASSERT_EQ(zone.GetNumDevPanels(), 2);
    auto& first = static_cast<RadialPanel2d&>(*zone.GetPanelSet()[0]);
    auto& second = static_cast<RadialPanel2d&>(*zone.GetPanelSet()[1]);
    // Reverse order on a vertical zone, each copy mirrored about its own right end.
    EXPECT_TRUE(Near(CutOf(first, kBottom), Line{{3000, 0}, {0, 0}}, 1e-9));
    EXPECT_TRUE(Near(CutOf(second, kBottom), Line{{1000, 0}, {0, 0}}, 1e-9));
    EXPECT_TRUE(first.GetSpinFlip() && second.GetSpinFlip());
    EXPECT_TRUE(first.GetFlipped() && second.GetFlipped());

    // The other half's luff panel is this half's leech panel.
    EXPECT_FALSE(second.GetLuff());
    EXPECT_TRUE(second.GetLeech());
    EXPECT_FALSE(first.GetLeech());

    // Both sewn sides of the marked panel get their marks; the unmarked one none.
    EXPECT_GT(first.GetNumExtraLines(), 0);
    EXPECT_EQ(second.GetNumExtraLines(), 0);

    // The other half is copied, not changed.
    EXPECT_TRUE(Near(CutOf(*sewn, kBottom), Line{{0, 0}, {3000, 0}}, 1e-9));
    EXPECT_TRUE(luffPanel->GetLuff());
    EXPECT_FALSE(sewn->GetSpinFlip());
}

} // namespace
