// Sail details carried onto a radial gore developed on a flat test sail and laid out as
// its side view, so that every mark reads in sail coordinates (x, z): lines, texts,
// crosses and L marks, edge lines carried to the sides, ticks across the sail's edges,
// seam crossing marks and the mirror rules of a panel whose output is mirrored.
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/NewArray.h"
#include "sail/details/PanelRasterImage.h"
#include "settings/GlobalSettings.h"

#include "StripFixture.h"
#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Line = std::vector<Point2d>;
using Points = std::vector<Point3i>;
using testsupport::Near;
using testsupport::SettingScope;

using stripfixture::kLeftX;
using stripfixture::kRightX;
constexpr int kLow = stripfixture::kStripBottom; // 50000
constexpr int kHigh = stripfixture::kStripTop;   // 150000

class MarkPanel : public RadialPanel2d {
public:
    MarkPanel()
    {
        flipPanel = false;
        seamOnTop = false;
    }
    // Developed for real, then laid out as the side view: the flat sail's development
    // keeps every distance, so the strip maps sail points to their (x, z).
    void Lay(SailSurface& surface)
    {
        DevelopPanel(true, surface, false, false);
        for (int i = 0; i < pointCount; ++i)
            points2d[i] = Point2d(points3d[i].x, points3d[i].z);
    }
    void Mirror(bool panel, bool output, bool spun, Point2d reference)
    {
        flipPanel = panel;
        flipped = output;
        spinFlip = spun;
        flipReference = reference;
    }
    void SetLeftExtra(int n) { nLeftExtra = n; }
    void SetSeamLine(int slot, const Line& l)
    {
        int n = 0;
        Point2d* a = newarray::Copy(l, n);
        seams.Set(slot, a, n);
    }
    std::vector<Line> Lines(const std::vector<extra_line*>& from) const
    {
        std::vector<Line> out;
        for (const extra_line* l : from)
            out.push_back(l->points);
        return out;
    }
    std::vector<Line> Lines() const { return Lines(extraLines); }
    std::vector<Line> EdgeLines() const { return Lines(edgeExtraLines); }
    const std::vector<extra_line*>& Records() const { return extraLines; }
    const std::vector<extra_text*>& Texts() const { return extraTexts; }
    const std::vector<PanelRasterImage*>& Images() const { return rasterImages; }
};

struct RadialPanel2dDetails : stripfixture::PanelSurface {
    void SetUp() override { Build(0.0); }

    Points Upright(int x, int n)
    {
        Points run;
        for (int i = 0; i < n; ++i)
            run.push_back(OnSurface(x, kLow + (kHigh - kLow) * i / (n - 1)));
        return run;
    }
    Points Across(int z, std::vector<int> xs)
    {
        Points line;
        for (int x : xs)
            line.push_back(OnSurface(x, z));
        return line;
    }
    // A gore between two upright runs of five points, 25000 apart in height.
    std::unique_ptr<MarkPanel> Gore()
    {
        auto p = std::make_unique<MarkPanel>();
        Points left = Upright(kLeftX, 5);
        Points right = Upright(kRightX, 5);
        p->SetLeftPoints(left.data(), 5);
        p->SetRightPoints(right.data(), 5);
        p->Lay(*surface);
        return p;
    }
    // A foot gore: the bottom of bottomCount points runs from the left run's foot to the
    // right run's.
    std::unique_ptr<MarkPanel> FootGore(int bottomCount)
    {
        auto p = std::make_unique<MarkPanel>();
        Points left = Upright(kLeftX, 5);
        Points right = Upright(kRightX, 5);
        Points bottom;
        for (int i = 0; i < bottomCount; ++i)
            bottom.push_back(OnSurface(kLeftX + (kRightX - kLeftX) * i / std::max(bottomCount - 1, 1), kLow));
        p->SetLeftPoints(left.data(), 5);
        p->SetRightPoints(right.data(), 5);
        p->SetBottomPoints(bottom.data(), bottomCount);
        p->Lay(*surface);
        return p;
    }
};

TEST_F(RadialPanel2dDetails, SailLinesKeepTheirPointsOnThePanelAndMarksSitAtTheMappedPoint)
{
    auto p = Gore();
    Points across = Across(90000, {20000, 80000, 120000, 200000});
    p->AddDetailLine(across.data(), 4);
    Points outside = Across(90000, {0, 20000, 40000});
    p->AddDetailLine(outside.data(), 3);
    ASSERT_EQ(p->Lines().size(), 1u) << "a line with no point on the panel adds nothing";
    EXPECT_TRUE(Near(p->Lines()[0], Line{{80000, 90000}, {120000, 90000}}, 1.0));

    struct Case {
        const char* what;
        void (*add)(MarkPanel&, Point3i);
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"cross", [](MarkPanel& m, Point3i q) { m.AddDetailCross(q, 200.0); },
         {{{100000, 90100}, {100000, 89900}}, {{99900, 90000}, {100100, 90000}}}},
        {"L", [](MarkPanel& m, Point3i q) { m.AddDetailL(q, 300.0, 500.0); },
         {{{100000, 90000}, {100000, 90500}}, {{100000, 90000}, {100300, 90000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = Gore();
        c.add(*panel, OnSurface(100000, 90000));
        c.add(*panel, OnSurface(20000, 90000)); // off the panel
        ASSERT_EQ(panel->Lines().size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(Near(panel->Lines()[i], c.lines[i], 1.0)) << i;
    }

    p->AddDetailText(OnSurface(100000, 120000), "reef 1");
    p->AddDetailText(OnSurface(200000, 120000), "off");
    ASSERT_EQ(p->Texts().size(), 1u);
    EXPECT_EQ(p->Texts()[0]->text, "reef 1");
    EXPECT_NEAR(p->Texts()[0]->position.x, 100000, 1.0);
    EXPECT_NEAR(p->Texts()[0]->position.y, 120000, 1.0);
}

// Marks given in the panel's frame mirror about the reference by two rules: the
// two-point line, texts and edge lines while the output is mirrored; polylines, seam
// crossing marks and pictures also while the panel is spun.
TEST_F(RadialPanel2dDetails, MarksInThePanelFrameMirrorByTheirOwnRule)
{
    struct Case {
        bool flipPanel, flipped, spin;
        bool mirrorsFlipped, mirrorsSpun;
    };
    const Point2d ref(200000, 0);
    const Point2d a(70000, 60000), b(90000, 80000);
    const auto mirrored = [&](Point2d q, bool on) { return on ? Point2d(ref.x - q.x, q.y) : q; };
    for (const Case c : {Case{true, false, true, false, true}, Case{true, true, false, true, true},
                         Case{false, true, true, false, false}, Case{true, false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.flipPanel << c.flipped << c.spin);
        SettingScope<bool> cut{&GlobalSettings::GetCutKnockbackCutout, &GlobalSettings::SetCutKnockbackCutout, false};
        auto p = Gore();
        p->Mirror(c.flipPanel, c.flipped, c.spin, ref);
        p->AddDetailLine(a, b);
        p->AddDetailLine(new Point2d[2]{a, b}, 2);
        p->AddEdgeDetailLine(new Point2d[2]{a, b}, 2);
        p->AddDetailText(a, "T");
        Points across = Across(90000, {0, 200000});
        p->AddDetailPointSeamIntersect(across.data(), 2, false, true);
        p->AddPanelRasterImage(new PanelRasterImage(2, 2, Point2d(1, 1), "sun.png"));

        const auto lines = p->Lines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_TRUE(Near(lines[0], Line{mirrored(a, c.mirrorsFlipped), mirrored(b, c.mirrorsFlipped)}, 0.0));
        EXPECT_TRUE(Near(lines[1], Line{mirrored(a, c.mirrorsSpun), mirrored(b, c.mirrorsSpun)}, 0.0));
        EXPECT_TRUE(Near(lines[2], Line{mirrored(a, c.mirrorsFlipped), mirrored(b, c.mirrorsFlipped)}, 0.0));
        EXPECT_TRUE(Near(lines[3], Line{mirrored(Point2d(kRightX, 90000), c.mirrorsSpun)}, 1.0));
        EXPECT_TRUE(p->Records()[3]->pointMark);
        EXPECT_TRUE(Near(p->Texts()[0]->position, mirrored(a, c.mirrorsFlipped), 0.0));
        ASSERT_EQ(p->Images().size(), 1u);
        EXPECT_EQ(p->Images()[0]->IsFlipped(), c.mirrorsSpun);
    }
}

TEST_F(RadialPanel2dDetails, EdgeLinesReachTheSidesTheyCrossAndGoWhereTheCutOutIsCut)
{
    for (bool cutOut : {false, true}) {
        SCOPED_TRACE(cutOut);
        SettingScope<bool> cut{&GlobalSettings::GetCutKnockbackCutout, &GlobalSettings::SetCutKnockbackCutout,
                               cutOut};
        // One point on the panel: the line is carried to the left and the right edge.
        auto p = Gore();
        Points line = Across(90000, {0, 100000, 200000});
        p->AddEdgeDetailLine(line.data(), 3);
        const Line through{{kLeftX, 90000}, {100000, 90000}, {kRightX, 90000}};
        const auto kept = cutOut ? p->EdgeLines() : p->Lines();
        const auto other = cutOut ? p->Lines() : p->EdgeLines();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(other.empty());
        EXPECT_TRUE(Near(kept[0], through, 1.0));
    }
}

// One segment running right across the panel stands in by the middle of its stretch
// inside, which is put between its ends: the line reaches both sides, and the caller's
// points (which the zone hands to the next panel) stay as they were.
TEST_F(RadialPanel2dDetails, EdgeSegmentAcrossThePanelKeepsBothHalvesAndTheCallersPoints)
{
    SettingScope<bool> cut{&GlobalSettings::GetCutKnockbackCutout, &GlobalSettings::SetCutKnockbackCutout, true};
    auto p = Gore();
    Points line = Across(90000, {0, 200000});
    const Points given = line;
    p->AddEdgeDetailLine(line.data(), 2);
    EXPECT_EQ(line, given);
    ASSERT_EQ(p->EdgeLines().size(), 1u);
    EXPECT_TRUE(Near(p->EdgeLines()[0], Line{{kLeftX, 90000}, {100000, 90000}, {kRightX, 90000}}, 1.0));
}

// On a foot gore the right edge on the sail starts at the bottom corner: a crossing is
// laid on the flat right edge taken from the same corner, at its height.
TEST_F(RadialPanel2dDetails, EdgeLineCrossingTheRightEdgeOfAFootGoreLandsAtItsHeight)
{
    SettingScope<bool> cut{&GlobalSettings::GetCutKnockbackCutout, &GlobalSettings::SetCutKnockbackCutout, false};
    auto p = FootGore(3);
    Points line = Across(90000, {100000, 200000});
    p->AddEdgeDetailLine(line.data(), 2);
    ASSERT_EQ(p->Lines().size(), 1u);
    EXPECT_TRUE(Near(p->Lines()[0], Line{{100000, 90000}, {kRightX, 90000}}, 1.0));
}

// Ticks of length 1000 across the sail's edges, from where the sail point lies along
// the edge into the panel, with their texts.
TEST_F(RadialPanel2dDetails, EdgeTicksStandIntoThePanelWithTheirTexts)
{
    struct Case {
        const char* what;
        int bottomCount; // 0: a gore without a bottom
        void (*flag)(MarkPanel&);
        void (*add)(MarkPanel&, Point3i, const char*);
        Point2i at;
        Point2i beyond; // past the edge's end
        Line tick;
        Point2d text; // (0, 0): no text
    };
    const Case cases[] = {
        {"leech", 0, [](MarkPanel& m) { m.SetLeech(true); },
         [](MarkPanel& m, Point3i q, const char* t) { m.AddDetailLeech(q, 1000.0, t); }, {kRightX, 90000},
         {kRightX, kHigh + 10000}, {{kRightX, 90000}, {kRightX - 1000, 90000}}, {kRightX - 1000 - 1500, 90000}},
        {"luff", 0, [](MarkPanel& m) { m.SetLuff(true); },
         [](MarkPanel& m, Point3i q, const char* t) { m.AddDetailLuff(q, 1000.0, t); }, {kLeftX, 90000},
         {kLeftX, kHigh + 10000}, {{kLeftX, 90000}, {kLeftX + 1000, 90000}}, {kLeftX + 1100, 90000 - 1100}},
        // A luff point on a run point: the tick starts there, not one point lower.
        {"luff on a run point", 0, [](MarkPanel& m) { m.SetLuff(true); },
         [](MarkPanel& m, Point3i q, const char* t) { m.AddDetailLuff(q, 1000.0, t); }, {kLeftX, 100000},
         {kLeftX, kHigh + 10000}, {{kLeftX, 100000}, {kLeftX + 1000, 100000}}, {kLeftX + 1100, 100000 - 1100}},
        {"foot", 3, [](MarkPanel& m) { m.SetFoot(true); },
         [](MarkPanel& m, Point3i q, const char* t) { m.AddDetailFoot(q, 1000.0, t); }, {120000, kLow},
         {kRightX + 10000, kLow}, {{120000, kLow}, {120000, kLow + 1000}}, {120000, kLow + 1000}},
        {"head", 0, [](MarkPanel& m) { m.SetHead(true); },
         [](MarkPanel& m, Point3i q, const char* t) { m.AddDetailHead(q, 1000.0, t); }, {100000, kHigh},
         {kRightX + 10000, kHigh}, {{100000, kHigh}, {100000, kHigh - 1000}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = c.bottomCount > 0 ? FootGore(c.bottomCount) : Gore();
        const Point3i at = OnSurface(c.at.x, c.at.y);
        c.add(*p, at, "R1");
        EXPECT_TRUE(p->Lines().empty()) << "no mark without the edge's flag";
        c.flag(*p);
        c.add(*p, at, "R1");
        ASSERT_EQ(p->Lines().size(), 1u);
        EXPECT_TRUE(Near(p->Lines()[0], c.tick, 1.0));
        if (c.text == Point2d(0, 0)) {
            EXPECT_TRUE(p->Texts().empty());
        } else {
            ASSERT_EQ(p->Texts().size(), 1u);
            EXPECT_TRUE(Near(p->Texts()[0]->position, c.text, 1.0));
        }
        c.add(*p, OnSurface(c.beyond.x, c.beyond.y), nullptr);
        EXPECT_EQ(p->Lines().size(), 1u) << "nothing is marked past the edge's end";
    }
}

TEST_F(RadialPanel2dDetails, EdgeTicksNeedTheEdgeTheyCross)
{
    auto single = FootGore(1);
    single->SetFoot(true);
    single->AddDetailFoot(OnSurface(kLeftX, kLow), 1000.0, nullptr);
    EXPECT_TRUE(single->Lines().empty()) << "a bottom of one point has no segment to mark";

    auto twoExtra = Gore();
    twoExtra->SetLuff(true);
    twoExtra->SetLeftExtra(2);
    twoExtra->AddDetailLuff(OnSurface(kLeftX, 90000), 1000.0, nullptr);
    EXPECT_TRUE(twoExtra->Lines().empty());
}

TEST_F(RadialPanel2dDetails, SeamCrossingsMarkTheRightSideFirstAndSnapToANearSeamLine)
{
    auto p = Gore();
    // The right seam lies 3 mm inside the run, the left one 8 mm: only the right mark
    // moves onto its seam.
    p->SetSeamLine(RadialPanel2d::RIGHT, {{kRightX - 300, kLow}, {kRightX - 300, kHigh}});
    p->SetSeamLine(RadialPanel2d::LEFT, {{kLeftX + 800, kLow}, {kLeftX + 800, kHigh}});
    Points across = Across(90000, {0, 200000});
    p->AddDetailPointSeamIntersect(across.data(), 2, true, true);
    const auto lines = p->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Near(lines[0], Line{{kRightX - 300, 90000}}, 1.0));
    EXPECT_TRUE(Near(lines[1], Line{{kLeftX, 90000}}, 1.0));
    for (const auto* record : p->Records())
        EXPECT_TRUE(record->pointMark);

    auto leftOnly = Gore();
    leftOnly->AddDetailPointSeamIntersect(across.data(), 2, true, false);
    ASSERT_EQ(leftOnly->Lines().size(), 1u);
    EXPECT_TRUE(Near(leftOnly->Lines()[0], Line{{kLeftX, 90000}}, 1.0));
}

// A crossing at the left run's foot point has no run point below it: the run's own
// first segment gives the direction there, and the mark sits on the foot point.
TEST_F(RadialPanel2dDetails, SeamCrossingAtTheLeftRunsFootIsMarkedThere)
{
    auto p = Gore();
    Points across = Across(kLow, {0, 100000});
    p->AddDetailPointSeamIntersect(across.data(), 2, true, false);
    ASSERT_EQ(p->Lines().size(), 1u);
    EXPECT_TRUE(Near(p->Lines()[0], Line{{kLeftX, kLow}}, 1.0));
}

} // namespace
