// The seam generator on plane zones, where a strip's width is the distance across it:
// vertical layouts from either side with their steps and their end, the run past the
// top edge's end down the leech side, seams square to the foot, and a topsail's radial
// seams from its head; then the topsail form on the reference main.
#include "cutting/development/VerticalPanelGenerator.h"

#include "cutting/zones/CSailRadialCut.h"
#include "geometry/ModelRounding.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "ZoneBands.h"
#include "support/SettingScope.h"
#include "cutting/development/CSailZoneContents.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every box the generator shows, by caption.
struct CapturingSink : platform::MessageSink {
    std::vector<std::string> captions, texts;
    int Show(const platform::MessageBoxRequest& request) override
    {
        captions.emplace_back(static_cast<const char*>(request.caption));
        texts.emplace_back(static_cast<const char*>(request.text));
        return IDOK;
    }
};

struct SinkScope {
    std::shared_ptr<CapturingSink> sink = std::make_shared<CapturingSink>();
    std::shared_ptr<platform::MessageSink> before = platform::SetMessageSink(sink);
    ~SinkScope() { platform::SetMessageSink(before); }
};

// A plane zone in the (x, z) plane: its top edge from (topLeft, h) to (topRight, h), its
// bottom edge from (0, 0) to (bottomRight, 0), the sides joining their ends.
struct PlaneZone {
    std::vector<Point3i> top, bottom, luff, leech;
    PlaneZone(int topLeft, int topRight, int bottomRight, int h)
        : top{Point3i(topLeft, 0, h), Point3i(topRight, 0, h)},
          bottom{Point3i(0, 0, 0), Point3i(bottomRight, 0, 0)},
          luff{Point3i(0, 0, 0), Point3i(topLeft, 0, h)},
          leech{Point3i(bottomRight, 0, 0), Point3i(topRight, 0, h)}
    {
    }
    // A zone of any four corners and a leech side through a further point.
    PlaneZone(Point3i tack, Point3i clew, Point3i peak, Point3i head, Point3i roach)
        : top{head, peak}, bottom{tack, clew}, luff{tack, head}, leech{clew, roach, peak}
    {
    }
    std::unique_ptr<VerticalPanelGenerator> Generator(CBasicSail* sail = nullptr) const
    {
        return std::make_unique<VerticalPanelGenerator>(sail, top.data(), int(top.size()), bottom.data(),
                                                        int(bottom.size()), luff.data(), int(luff.size()),
                                                        leech.data(), int(leech.size()));
    }
};

struct Seam {
    double top, left, bot, right;
};

Seam Of(const CSailRadialCut& s)
{
    return {s.GetTop(), s.GetLeft(), s.GetBot(), s.GetRight()};
}

// The whole layout, each seam with the width of the strip it closes.
struct GeneratedLayout {
    std::vector<Seam> seams;
    std::vector<int> widths;
};

template <class First, class Next, class Points>
GeneratedLayout LayPanels(VerticalPanelGenerator& g, std::vector<Point3i> previous, First first, Next next, Points points,
           bool topsail = false)
{
    GeneratedLayout out;
    std::unique_ptr<CSailRadialCut> seam(first());
    for (int i = 0; seam != nullptr && i < 50; ++i) {
        const std::vector<Point3i> line = points(*seam);
        out.seams.push_back(Of(*seam));
        out.widths.push_back(topsail ? g.measure_width_topsail(previous, line) : g.measure_strip(previous, line));
        previous = line;
        seam.reset(next());
    }
    return out;
}

GeneratedLayout LayVertical(const PlaneZone& z, double width, double factor, int seamWidth, bool luffFirst)
{
    std::unique_ptr<VerticalPanelGenerator> g = z.Generator();
    g->SetSeamWidth(seamWidth);
    return LayPanels(
        *g, luffFirst ? z.luff : z.leech,
        [&] { return g->GetFirstCut(width, Point2d(0, 0), Point2d(0, 0), factor, factor, 0.0, luffFirst); },
        [&] { return g->GetNextCut(); }, [&](const CSailRadialCut& s) { return g->get_cut_points(s); });
}

TEST(VerticalPanelGeneratorTest, VerticalPanelsKeepTheirStepWidthsAndTheLayoutEndsWhenTheSeamsWouldMeet)
{
    const PlaneZone rectangle(0, 10000, 10000, 20000);
    struct Case {
        const char* name;
        bool luffFirst;
        double factor;
        int seamWidth;
        std::vector<int> widths;
        std::vector<double> tops;
    };
    const Case cases[] = {
        // Factors of 1: every panel the target width; the last fills the rest.
        {"luff first", true, 1.0, 0, {2000, 2000, 2000, 2000}, {20, 40, 60, 80}},
        {"leech first", false, 1.0, 0, {2000, 2000, 2000, 2000}, {80, 60, 40, 20}},
        // Halving steps of 4000: the step of 500 is within twice the seam width.
        // Each width holds the seam allowance.
        {"halving", true, 0.5, 300, {4000, 2000, 1000}, {37, 54, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeneratedLayout l = LayVertical(rectangle, c.factor == 1.0 ? 2000.0 : 4000.0, c.factor, c.seamWidth,
                                     c.luffFirst);
        ASSERT_EQ(l.seams.size(), c.tops.size());
        for (size_t i = 0; i < l.seams.size(); ++i) {
            EXPECT_NEAR(l.widths[i], c.widths[i], 10) << "panel " << i;
            EXPECT_NEAR(l.seams[i].top, c.tops[i], 0.3) << "seam " << i;
            // Parallel to the side the layout starts from.
            EXPECT_NEAR(l.seams[i].bot, l.seams[i].top, 0.2) << "seam " << i;
        }
    }
}

TEST(VerticalPanelGeneratorTest, ASeamPastTheTopEdgesEndRunsDownTheLeechSide)
{
    // The top edge ends at x = 6000 while the foot runs on to 10000.
    const PlaneZone trapezoid(0, 6000, 10000, 20000);
    const GeneratedLayout l = LayVertical(trapezoid, 4000.0, 1.0, 0, true);
    ASSERT_GE(l.seams.size(), 2u);
    EXPECT_NEAR(l.seams[0].top, 100.0 * 4000 / 6000, 0.2);
    EXPECT_NEAR(l.seams[0].bot, 40.0, 0.2);
    // The second seam, at x = 8000, leaves the leech side half-way up.
    const Seam& s = l.seams[1];
    EXPECT_EQ(s.top, 0.0);
    EXPECT_NEAR(s.right, 50.0, 0.3);
    EXPECT_NEAR(s.bot, 80.0, 0.3);
    EXPECT_NEAR(l.widths[1], 4000, 10);
}

TEST(VerticalPanelGeneratorTest, ACopiedGeneratorGoesOnWithTheSameLayout)
{
    const PlaneZone rectangle(0, 10000, 10000, 20000);
    std::unique_ptr<VerticalPanelGenerator> g = rectangle.Generator();
    std::unique_ptr<CSailRadialCut> first(g->GetFirstCut(2000.0, Point2d(0, 0), Point2d(0, 0), 0.5, 0.5, 0.0, true));
    ASSERT_NE(first, nullptr);
    VerticalPanelGenerator copy(*rectangle.Generator());
    copy = *g;
    std::unique_ptr<CSailRadialCut> a(g->GetNextCut()), b(copy.GetNextCut());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetTop(), b->GetTop());
    EXPECT_EQ(a->GetBot(), b->GetBot());
}

TEST(VerticalPanelGeneratorTest, SeamsSquareToTheFootStandUpFromTheirBottomEnds)
{
    // A leaning zone: luff and leech slant by 5000 over its height. The first seam's
    // top end lands on the luff side and climbs it to the top edge seam by seam.
    const PlaneZone leaning(5000, 15000, 10000, 20000);
    std::unique_ptr<VerticalPanelGenerator> g = leaning.Generator();
    g->SetFootOrthog(true);
    const GeneratedLayout l = LayPanels(
        *g, leaning.luff, [&] { return g->GetFirstCut(3000.0, Point2d(0, 0), Point2d(0, 0), 1.0, 1.0, 0.0, true); },
        [&] { return g->GetNextCut(); }, [&](const CSailRadialCut& s) { return g->get_cut_points(s); });
    ASSERT_GE(l.seams.size(), 3u);
    EXPECT_EQ(l.seams[0].top, 0.0);
    EXPECT_NEAR(l.seams[0].left, 2.0 * l.seams[0].bot, 0.5);
    for (size_t i = 0; i < l.seams.size(); ++i) {
        const Seam& s = l.seams[i];
        EXPECT_NEAR(l.widths[i], 3000, 10) << "panel " << i;
        // Top and bottom end at one x.
        if (s.top != 0.0) {
            EXPECT_NEAR(5000 + s.top * 100.0, s.bot * 100.0, 30.0) << "seam " << i;
        }
    }
    EXPECT_NE(l.seams[1].top, 0.0);
}

TEST(VerticalPanelGeneratorTest, AFitThatCannotReachItsWidthSaysSoAndKeepsItsSeam)
{
    // Square to the foot from a leaning leech every panel is a wedge wider at its top
    // than the width asked for.
    const PlaneZone leaning(5000, 15000, 10000, 20000);
    std::unique_ptr<VerticalPanelGenerator> g = leaning.Generator();
    g->SetFootOrthog(true);
    SinkScope boxes;
    std::unique_ptr<CSailRadialCut> seam(g->GetFirstCut(3000.0, Point2d(0, 0), Point2d(0, 0), 1.0, 1.0, 0.0, false));
    ASSERT_NE(seam, nullptr);
    ASSERT_EQ(boxes.sink->captions.size(), 1u);
    EXPECT_EQ(boxes.sink->captions[0], " Error Fitting Panel ");
    EXPECT_EQ(boxes.sink->texts[0].rfind("Error of ", 0), 0u) << boxes.sink->texts[0];
}

TEST(VerticalPanelGeneratorTest, ARadialLayoutBesideAGivenSeamGoesOnAsTheLayoutWould)
{
    const PlaneZone rectangle(0, 10000, 10000, 20000);
    for (bool luffFirst : {true, false}) {
        SCOPED_TRACE(luffFirst ? "luff first" : "leech first");
        std::unique_ptr<VerticalPanelGenerator> whole = rectangle.Generator();
        whole->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
        std::unique_ptr<CSailRadialCut> first(whole->GetFirstCutRadial(luffFirst ? 1 : 2, 3000.0, 1.0, 0.0, false));
        ASSERT_NE(first, nullptr);
        std::unique_ptr<CSailRadialCut> second(whole->GetNextCutRadial());
        ASSERT_NE(second, nullptr);

        std::unique_ptr<VerticalPanelGenerator> beside = rectangle.Generator();
        beside->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
        std::unique_ptr<CSailRadialCut> again(beside->GetFirstCutRadial(
            3000.0, first->CSailCut::GetTopLeft(), first->CSailCut::GetBottomRight(), 1.0, 0.0, luffFirst));
        ASSERT_NE(again, nullptr);
        EXPECT_NEAR(again->GetTop(), second->GetTop(), 1e-6);
        EXPECT_NEAR(again->GetLeft(), second->GetLeft(), 1e-6);
        EXPECT_NEAR(again->GetRight(), second->GetRight(), 1e-6);
        EXPECT_NE(again->GetTop(), first->GetTop());
    }
}

TEST(VerticalPanelGeneratorTest, AFanStripWidensByItsExcessesOrItsSeamAllowance)
{
    const PlaneZone rectangle(0, 10000, 10000, 20000);
    std::unique_ptr<VerticalPanelGenerator> g = rectangle.Generator();
    g->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
    g->SetSeamWidth(100);
    g->SetHeadExcess(300);
    g->SetFootExcess(500);
    // Two seams 2000 apart across the zone.
    const std::vector<Point3i> upper{Point3i(0, 0, 4000), Point3i(10000, 0, 4000)};
    const std::vector<Point3i> lower{Point3i(0, 0, 2000), Point3i(10000, 0, 2000)};
    g->measure_strip(upper, lower);
    const CSailRadialCut seam(1, Point2d(0, 20), Point2d(0, 10));
    struct Case {
        bool head, foot;
        int width;
    };
    // Without the seams-on-the-lower-panel setting the allowance goes on the upper seam.
    for (const Case c : {Case{false, false, 2100}, Case{true, false, 2300}, Case{false, true, 2600},
                         Case{true, true, 2800}}) {
        EXPECT_EQ(g->measure_width_fancut(seam, c.head, c.foot), c.width) << c.head << c.foot;
    }
}

// A fan on bare edges (no zone contents) is fitted to the width of its developed strip
// measured as a fan strip: the seam allowance on each panel's upper seam, the head
// excess in its place on the zone's top edge and the foot excess on its bottom edge.
// On a rectangle the seams square to the upright leech lie level.
TEST(VerticalPanelGeneratorTest, AFanOnBareEdgesIsFittedToItsStripWithTheExcessesAtTheZonesEdges)
{
    const testsupport::SettingScope<bool> lowerSeams(&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom,
                                                     false);
    const PlaneZone rectangle(0, 10000, 10000, 20000);
    const Point3d alongLeech(0.0, 0.0, 1.0);
    struct Case {
        bool bottomUp;
        std::vector<double> levels; // the seams' heights in hundredths of the luff
    };
    // Top-down the head panel is 2700 with its excess of 300, the next ones 2900 with the
    // seam allowance of 100; bottom-up the foot panel is 2850 with its excess of 50 and
    // the allowance. Either way the last panel (2950) is no wider than the width.
    for (const Case& c : {Case{false, {86.5, 72.0, 57.5, 43.0, 28.5, 14.0}},
                          Case{true, {14.25, 28.75, 43.25, 57.75, 72.25, 86.75}}}) {
        SCOPED_TRACE(c.bottomUp ? "bottom-up" : "top-down");
        std::unique_ptr<VerticalPanelGenerator> g = rectangle.Generator();
        g->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
        g->SetSeamWidth(100);
        g->SetHeadExcess(300);
        g->SetFootExcess(50);
        SinkScope boxes;
        std::unique_ptr<CSailRadialCut> seam(
            c.bottomUp ? g->GetFirstCutFanCutBottomUp(3000.0, Point2d(0, 0), Point2d(0, 0), modelunits::kHalfPi,
                                                      alongLeech)
                       : g->GetFirstCutFanCut(0, 3000.0, modelunits::kHalfPi, alongLeech));
        std::vector<double> levels;
        for (; seam != nullptr && levels.size() < 20; seam.reset(g->GetNextCutFanCut(modelunits::kHalfPi))) {
            EXPECT_NEAR(seam->GetLeft(), seam->GetRight(), 1e-6);
            levels.push_back(seam->GetLeft());
        }
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            // Within 10 units of the width: 0.05 of a hundredth of the luff.
            EXPECT_NEAR(levels[i], c.levels[i], 0.05) << "seam " << i;
        }
        EXPECT_TRUE(boxes.sink->captions.empty());
    }
}

// The head panel under a top edge that falls to the leech's upper end is never narrower
// than the fall: the fit gives up on its limit, returns the seam at its best position,
// just below the leech's end, and says so in one box that names that position.
TEST(VerticalPanelGeneratorTest, AFanFitThatCannotReachItsWidthEndsOnItsBestPositionWithTheBox)
{
    const PlaneZone falling(Point3i(0, 0, 0), Point3i(10000, 0, 0), Point3i(10000, 0, 15000), Point3i(0, 0, 20000),
                            Point3i(10000, 0, 7500));
    std::unique_ptr<VerticalPanelGenerator> g = falling.Generator();
    g->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
    SinkScope boxes;
    std::unique_ptr<CSailRadialCut> seam(g->GetFirstCutFanCut(0, 3000.0, modelunits::kHalfPi, Point3d(0, 0, 1)));
    ASSERT_NE(seam, nullptr);
    EXPECT_GT(seam->GetLeft(), 74.0);
    EXPECT_LT(seam->GetLeft(), 75.0);
    EXPECT_GT(seam->GetRight(), 99.0);
    EXPECT_LT(seam->GetRight(), 100.0);
    ASSERT_EQ(boxes.sink->captions.size(), 1u);
    EXPECT_EQ(boxes.sink->captions[0], " Error Fitting Panel ");
    char at[96];
    std::snprintf(at, sizeof at, "at (%.3f, %.3f) (%.3f, %.3f)", seam->GetTop(), seam->GetLeft(), seam->GetBot(),
                  seam->GetRight());
    const std::string& text = boxes.sink->texts[0];
    EXPECT_EQ(text.rfind("Error of ", 0), 0u) << text;
    EXPECT_NE(text.find(at), std::string::npos) << text;
}

TEST(VerticalPanelGeneratorTest, TwoSeamsFromOneFocusLieFlatAsTheWedgeBetweenThem)
{
    // Seams of a radial fan share their first point. The strip between two straight ones
    // on a plane is the wedge between them: as wide as the far end of the one stands off
    // the other, whichever seam is the longer. (It used to develop bent at the focus,
    // a right angle off at the first point, and measured up to a third too wide.)
    const PlaneZone rectangle(0, 200000, 200000, 200000);
    std::unique_ptr<VerticalPanelGenerator> g = rectangle.Generator();
    g->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
    const double angle = 10.0 * modelunits::kDegree;
    for (const double length : {100000.0, 60000.0, 140000.0}) {
        SCOPED_TRACE(length);
        std::vector<Point3i> previous, current;
        for (int k = 0; k <= 30; ++k) {
            const double f = k / 30.0;
            previous.emplace_back(0, 0, modelunits::roundHalfUp(f * 100000.0));
            current.emplace_back(modelunits::roundHalfUp(f * length * std::sin(angle)), 0,
                                 modelunits::roundHalfUp(f * length * std::cos(angle)));
        }
        const double wedge = length * std::sin(angle);
        EXPECT_NEAR(g->measure_strip(previous, current), wedge, 0.005 * wedge);
    }
}

TEST(VerticalPanelGeneratorTest, AVertRadialSeamOutsideTheZoneEndsItsFitAtOnce)
{
    const PlaneZone rectangle(0, 10000, 10000, 20000);
    std::unique_ptr<VerticalPanelGenerator> g = rectangle.Generator();
    // Beside a seam at 95 a panel of 1000 would end at 105 on the foot.
    EXPECT_EQ(g->GetFirstCutVertRadial(1000.0, 95.0, 95.0, 1.0, 1.0, 0.0), nullptr);
}

// A topsail's triangle: the head at (0, 20000) over the tack, the clew at (10000, 0),
// the leech side bowed out through (8000, 10000).
struct Triangle : PlaneZone {
    Triangle()
        : PlaneZone(Point3i(0, 0, 0), Point3i(10000, 0, 0), Point3i(0, 0, 20000), Point3i(0, 0, 20000),
                    Point3i(8000, 0, 10000))
    {
    }
};

GeneratedLayout LayTopsail(VerticalPanelGenerator& g, const PlaneZone& z, bool aft, double width, double factor = 1.0)
{
    std::vector<Point3i> start = aft ? z.luff : z.leech;
    std::reverse(start.begin(), start.end());
    return LayPanels(
        g, start,
        [&] {
            return aft ? g.GetFirstCutRadialTopsailAft(width, Point2d(0, 0), Point2d(0, 0), factor, 0.0)
                       : g.GetFirstCutRadialTopsailFwd(width, Point2d(0, 0), Point2d(0, 0), factor, 0.0);
        },
        [&] { return aft ? g.GetNextCutRadialTopsailAft() : g.GetNextCutRadialTopsailFwd(); },
        [&](const CSailRadialCut& s) { return g.get_cut_points_topsail(s); }, true);
}

TEST(VerticalPanelGeneratorTest, TopsailRadialSeamsFanFromTheHeadAlongTheFootAndUpTheFarSide)
{
    const Triangle t;
    for (bool aft : {true, false}) {
        SCOPED_TRACE(aft ? "aft" : "forward");
        SinkScope boxes;
        std::unique_ptr<VerticalPanelGenerator> g = t.Generator();
        const GeneratedLayout l = LayTopsail(*g, t, aft, 2500.0);
        ASSERT_GE(l.seams.size(), 3u);
        bool onSide = false;
        double last = aft ? 0.0 : 100.0;
        for (size_t i = 0; i < l.seams.size(); ++i) {
            const Seam& s = l.seams[i];
            EXPECT_EQ(s.top, 0.0);
            // The lower end moves on along the foot, then up the far side.
            if (s.bot != 0.0) {
                EXPECT_FALSE(onSide) << "seam " << i;
                EXPECT_TRUE(aft ? s.bot > last : s.bot < last) << "seam " << i;
                last = s.bot;
            } else {
                const double up = aft ? s.right : s.left;
                EXPECT_GT(up, 0.0) << "seam " << i;
                EXPECT_LE(up, 100.0) << "seam " << i;
                onSide = true;
            }
        }
        // Only the leech side bows out far enough from the head for a panel; the
        // straight luff side leaves none.
        EXPECT_EQ(onSide, aft);
        // Every panel but the last, which takes what is left, has the width.
        for (size_t i = 0; i + 1 < l.widths.size(); ++i)
            EXPECT_NEAR(l.widths[i], 2500, 10) << "panel " << i;
        EXPECT_TRUE(boxes.sink->captions.empty());
    }
}

TEST(VerticalPanelGeneratorTest, ATopsailZoneNoWiderThanOnePanelTakesNoSeam)
{
    const Triangle t;
    for (bool aft : {true, false}) {
        std::unique_ptr<VerticalPanelGenerator> g = t.Generator();
        EXPECT_TRUE(LayTopsail(*g, t, aft, 50000.0).seams.empty());
    }
}

TEST(VerticalPanelGeneratorTest, TopsailSeamsOnTheReferenceMainMeetTheirWidth)
{
    // The whole main's four edges, without zone contents: its seams fan from the head
    // and each is measured on the strip to the seam before.
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    CSailZoneContents& z = main.root.GetZoneData();
    ASSERT_TRUE(z.get_boundary(&main.root));
    const std::vector<Point3i>&t = z.GetBoundaryTop(), &b = z.GetBoundaryBottom(), &l = z.GetBoundaryLuff(),
                          &r = z.GetBoundaryLeech();
    for (bool aft : {true, false}) {
        SCOPED_TRACE(aft ? "aft" : "forward");
        SinkScope boxes;
        VerticalPanelGenerator g(main.sail.get(), t.data(), int(t.size()), b.data(), int(b.size()), l.data(),
                                 int(l.size()), r.data(), int(r.size()));
        g.SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_0);
        const GeneratedLayout l = LayTopsail(g, PlaneZone(0, 0, 0, 0), aft, 60000.0);
        ASSERT_GE(l.seams.size(), 3u);
        // Between two seams, every panel but the last has the width.
        for (size_t i = 1; i + 1 < l.widths.size(); ++i)
            EXPECT_NEAR(l.widths[i], 60000, 10) << "panel " << i;
    }
}


} // namespace

// ---- The fit's box names the error in millimetres and the seam it kept.

TEST(VerticalPanelGeneratorTest, TheFitsBoxGivesTheErrorInMillimetresAndTheKeptSeamsPositions)
{
    const PlaneZone leaning(5000, 15000, 10000, 20000);
    std::unique_ptr<VerticalPanelGenerator> g = leaning.Generator();
    g->SetFootOrthog(true);
    SinkScope boxes;
    std::unique_ptr<CSailRadialCut> seam(g->GetFirstCut(3000.0, Point2d(0, 0), Point2d(0, 0), 1.0, 1.0, 0.0, false));
    ASSERT_NE(seam, nullptr);
    ASSERT_EQ(boxes.sink->texts.size(), 1u);
    double error = 0.0;
    char text[200];
    ASSERT_EQ(std::sscanf(boxes.sink->texts[0].c_str(), "Error of %lf mm", &error), 1) << boxes.sink->texts[0];
    EXPECT_GT(std::fabs(error), 0.1) << "more than 10 units off";
    std::snprintf(text, sizeof text, "Error of %.1f mm, at (%.3f, %.3f) (%.3f, %.3f)", error, seam->GetTop(),
                  seam->GetLeft(), seam->GetBot(), seam->GetRight());
    EXPECT_EQ(boxes.sink->texts[0], text);
}

// ---- A radial fit that cannot reach its width keeps a radial seam and ends on the
// ---- position that came closest.

TEST(VerticalPanelGeneratorTest, ARadialFitThatCannotReachItsWidthEndsOnARadialSeamAtItsBestPosition)
{
    // From the leech of a zone whose leech leans aft the widest panel reaches the head
    // corner, some 137 mm at most; one of 150 mm cannot be laid. Trials run round the
    // corner onto the luff side and back and off its far end. (The seam used to keep its
    // luff end on coming back onto the top, a seam from the top to the luff, and the fit
    // ended on its last trial, 93 mm wide.)
    const PlaneZone z(0, 14000, 10000, 20000);
    std::unique_ptr<VerticalPanelGenerator> g = z.Generator();
    g->SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
    std::unique_ptr<CSailRadialCut> seam(g->GetFirstCutRadial(2, 15000.0, 1.0, 0.0, false));
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ((seam->GetTop() != 0.0) + (seam->GetLeft() != 0.0), 1) << seam->GetTop() << " " << seam->GetLeft();
    EXPECT_EQ(seam->GetRight(), 0.0);
    const int width = g->measure_strip(z.leech, g->get_cut_points_radial(*seam));
    EXPECT_GT(width, 13000);
    EXPECT_LT(width, 13800);
}
