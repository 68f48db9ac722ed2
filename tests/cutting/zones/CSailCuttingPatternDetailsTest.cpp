// Marking the reference main's details into the root zone: the fixed order of the
// whole pass, the knockback outline and its cut-out, the Cunningham, window groups,
// spreader and measuring marks, the job's text and the older layout's panel look-up.
#include "cutting/zones/CSailCuttingPattern.h"

#include "ReferenceDesigns.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/CSailZone.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CUVCover.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"
#include "sail/measure/CUserPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Detail = CSailZone::Detail;

bool Same(const Detail& a, const Detail& b)
{
    return a.kind == b.kind && a.points == b.points && a.size == b.size && a.lineType == b.lineType &&
           a.text == b.text;
}

std::vector<Detail> Lines(const std::vector<Detail>& marks)
{
    std::vector<Detail> lines;
    std::copy_if(marks.begin(), marks.end(), std::back_inserter(lines),
                 [](const Detail& d) { return d.kind == Detail::Line; });
    return lines;
}

double Flat(Point3i a, Point3i b) { return std::hypot(double(a.x - b.x), double(a.z - b.z)); }

// The geodesic engine may run a line either way: its two ends as drawn.
bool JoinsMark(const Detail& line, Point3i a, Point3i b)
{
    const Point3i f = line.points.front(), l = line.points.back();
    return (f == a && l == b) || (f == b && l == a);
}

// The end two lines share.
Point3i Shared(const Detail& a, const Detail& b)
{
    for (Point3i p : {a.points.front(), a.points.back()})
        if (p == b.points.front() || p == b.points.back())
            return p;
    ADD_FAILURE() << "the lines do not meet";
    return Point3i();
}

// The reference main on its own pattern; the settings the pass reads are put back.
struct MarkedMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    GlobalSettings* settings = GetGlobalSettings();
    const bool cutKnockback = settings->GetCutKnockbackCutout();
    const bool windowExport = settings->GetWindowPanelExport();
    const bool coverMarks = settings->GetDrawUVCoversToPanels();
    std::unique_ptr<CSailCuttingPattern> pattern = Pattern();

    // The first cross cut of a fresh sail comes before its surface is built.
    MarkedMain()
    {
        int n = 0;
        const std::unique_ptr<Point3i[]> firstCut(main->GetCrossCutPoints(50.0, 50.0, n));
    }
    ~MarkedMain() override
    {
        settings->SetCutKnockbackCutout(cutKnockback);
        settings->SetWindowPanelExport(windowExport);
        settings->SetDrawUVCoversToPanels(coverMarks);
    }
    // A straight sun cover from 20 % up the luff to 30 % up the leech.
    CUVCover* AddCover()
    {
        auto* cover = new CUVCover;
        cover->SetSailData(main.get());
        cover->GetOutline().SetEnds(EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0);
        main->GetUVCovers().push_back(cover);
        return cover;
    }
    // The point at a percentage of a sail edge, as the cover's outline sets it on the
    // surface.
    Point3i EdgeOnSurface(EdgeEnum::EdgeType edge, double percent)
    {
        int n = 0;
        Point3i* pts = main->GetMeasure().GetEdgePoints(edge, n);
        Point3i p = GeomUtil::PointOnPolyLine(pts, n, GeomUtil::SumLength(pts, n) * percent / 100.0);
        p.y = 0;
        main->GetSurface(0.0).GetOffset(p);
        return p;
    }
    std::unique_ptr<CSailCuttingPattern> Pattern() const
    {
        auto p = std::make_unique<CSailCuttingPattern>();
        p->SetSail(main.get());
        return p;
    }
    const std::vector<Detail>& Marks() { return pattern->GetRootZone().GetDetails(); }
    Point3i FootAt(double s)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> foot(main->GetFootPoints(n));
        return GeomUtil::PointOnPolyLine(foot.get(), n, s);
    }
    double FootLength()
    {
        int n = 0;
        std::unique_ptr<Point3i[]> foot(main->GetFootPoints(n));
        return GeomUtil::SumLength(foot.get(), n);
    }
};

// Each detail marked alone on a fresh pattern, in the order the whole pass must give.
TEST_F(MarkedMain, DetailsAreMarkedInTheirFixedOrder)
{
    // The sail keeps copies of the battens it is given.
    CSailBatten lower(*main, false, 50.0, 80000, 90.0, 3000);
    CSailBatten upper(*main, false, 70.0, 60000, 90.0, 3000);
    main->AddBatten(&lower);
    main->AddBatten(&upper);
    main->GetReefingPoints().push_back(new CSailReefPoint(30.0, 30.0, 4, 0, 0));
    main->GetDraftStripes().push_back(new CSailDraftStrip(30.0, 40.0));
    auto* trim = new CSailTrimLine;
    trim->SetLuffPositionRelative(0.5);
    trim->SetLengthSettingAbs(true);
    trim->SetLengthAbs(80000.0);
    main->GetTrimLines().push_back(trim);
    main->GetTellTales().push_back(new CSailTellTale(40.0, 0, 0, 3));
    for (double h : {35.0, 45.0, 55.0})
        main->GetWindows().push_back(new CSailWindow(main.get(), h, 20000.0, "A"));
    // The last window is in a ply group, but without the window-panel export it is not
    // cut as a panel: it is marked like the others.
    SailWindowLinkGroup ply;
    ply.m_ply = true;
    ply.m_windows = {2};
    main->GetWindowLinks().push_back(ply);
    main->GetLuffSlides().SetAllSlidePositions({0.3, 0.6}, 1000);
    main->SetHasCunningham(true);
    main->SetCunninghamHeight(5.0);
    main->SetJobNumber("J-77");
    main->SetMarkSpreaders(true);
    main->SetMarkMeasurements(true);
    pattern->SetKnockbackData(Point3i(0, 0, main->GetOrigin(MAST_MAX_BEND).z + 40000), Point3i(0, 0, 60000));
    pattern->SetCutoutData(Point3i(30000, 20000, 10000));
    settings->SetWindowPanelExport(false);
    AddCover();
    settings->SetDrawUVCoversToPanels(true);

    std::vector<Detail> expected;
    const auto take = [&](auto&& draw) {
        std::unique_ptr<CSailCuttingPattern> alone = Pattern();
        draw(*alone);
        const std::vector<Detail>& d = alone->GetRootZone().GetDetails();
        ASSERT_FALSE(d.empty());
        expected.insert(expected.end(), d.begin(), d.end());
    };
    CBasicSail* s = main.get();
    // Battens are numbered down from the count.
    take([&](CSailCuttingPattern& p) { s->GetBattenList()[0]->DrawToPanels(&p, s, 2); });
    take([&](CSailCuttingPattern& p) { s->GetBattenList()[1]->DrawToPanels(&p, s, 1); });
    take([&](CSailCuttingPattern& p) { s->GetReefingPoints()[0]->DrawToPanels(&p, s); });
    take([&](CSailCuttingPattern& p) { s->GetDraftStripes()[0]->DrawToPanels(&p, s); });
    take([&](CSailCuttingPattern& p) { s->GetTrimLines()[0]->DrawToPanels(&p, s); });
    take([&](CSailCuttingPattern& p) { s->GetTellTales()[0]->DrawToPanels(&p, s); });
    take([&](CSailCuttingPattern& p) { s->GetWindows()[0]->DrawToPanels(&p, s); });
    take([&](CSailCuttingPattern& p) { s->GetWindows()[1]->DrawToPanels(&p, s); });
    take([&](CSailCuttingPattern& p) { s->GetWindows()[2]->DrawToPanels(&p, s); });
    take([&](CSailCuttingPattern& p) { p.DrawWindowGroups(s); });
    take([&](CSailCuttingPattern& p) { s->GetLuffSlides().DrawToPanels(&p, s); });
    take([&](CSailCuttingPattern& p) { p.DrawCunninghamToPanels(s); });
    take([&](CSailCuttingPattern& p) {
        p.SetKnockbackData(pattern->GetKnockbackData()[0], pattern->GetKnockbackData()[1]);
        p.SetCutoutData(pattern->GetCutoutData());
        p.DrawKnockbackCutoutToPanel(s, false);
    });
    take([&](CSailCuttingPattern& p) { p.DrawJobNumberText(s); });
    take([&](CSailCuttingPattern& p) { p.DrawSpreaderMarks(s); });
    take([&](CSailCuttingPattern& p) { p.DrawMeasurementPoints(s); });
    take([&](CSailCuttingPattern& p) { p.DrawUVCoverMarks(s); });

    pattern->DrawDetails(false);
    const std::vector<Detail>& marks = Marks();
    ASSERT_EQ(marks.size(), expected.size());
    for (size_t i = 0; i < marks.size(); ++i)
        EXPECT_TRUE(Same(marks[i], expected[i])) << "mark " << i << " of kind " << marks[i].kind;
}

TEST_F(MarkedMain, SunCoverOutlineIsOneLineOnTheSurfaceFromEndToEnd)
{
    CUVCover* cover = AddCover();
    int n = 0;
    std::unique_ptr<Point3i[]> outline(cover->GetOutlinePoints3d(0.0, 100.0, n));
    ASSERT_NE(outline, nullptr);
    const Point3i luff = EdgeOnSurface(EdgeEnum::Luff, 20.0);
    const Point3i leech = EdgeOnSurface(EdgeEnum::Leech, 30.0);
    ASSERT_GT(n, 2);
    EXPECT_LE(Flat(outline[0], luff), 1.5);
    EXPECT_LE(Flat(outline[n - 1], leech), 1.5);
    // The straight outline is split into even pieces of 0.1 m or a little more, each
    // point set onto the surface.
    for (int i = 1; i < n; ++i) {
        EXPECT_GE(Flat(outline[i - 1], outline[i]), 9000.0) << i;
        EXPECT_LE(Flat(outline[i - 1], outline[i]), 20000.0) << i;
    }
    for (int i = 1; i < n; ++i) // the luff end lies in the mast's plane
        EXPECT_NE(outline[i].y, 0) << i;

    settings->SetDrawUVCoversToPanels(false);
    pattern->DrawDetails(false);
    const size_t without = Marks().size();
    std::unique_ptr<CSailCuttingPattern> marked = Pattern();
    settings->SetDrawUVCoversToPanels(true);
    marked->DrawDetails(false);
    const std::vector<Detail>& with = marked->GetRootZone().GetDetails();
    ASSERT_EQ(with.size(), without + 1);
    const Detail& line = with.back().kind == Detail::Line ? with.back() : with[with.size() - 2];
    EXPECT_EQ(line.points, std::vector<Point3i>(outline.get(), outline.get() + n));
    EXPECT_EQ(line.lineType, 0);

    // The half from the leech end back to the middle runs the other way.
    int half = 0;
    std::unique_ptr<Point3i[]> back(cover->GetOutlinePoints3d(100.0, 50.0, half));
    ASSERT_GT(half, 1);
    EXPECT_EQ(back[0], outline[n - 1]);
}

TEST_F(MarkedMain, PatternWithoutSailMarksNothing)
{
    CSailCuttingPattern bare;
    bare.DrawDetails(false);
    EXPECT_TRUE(bare.GetRootZone().GetDetails().empty());
}

// Two knockback heights alone give the outline from the luff point to the foot point:
// a straight line under 500, else one geodesic whose count is the smaller of one per
// 100 and the engine's spacing held to 20-60.
TEST_F(MarkedMain, TwoPointKnockbackCountsItsGeodesicPoints)
{
    const int tackZ = main->GetOrigin(MAST_MAX_BEND).z;
    struct Case {
        int height;   // above the tack
        int footDist; // along the foot
        int points;   // 0: a straight line
    };
    for (const Case c : {Case{300, 100, 0}, Case{500, 300, 7}, Case{30000, 1000, 20}, Case{1100000, 400000, 60}}) {
        pattern = Pattern();
        pattern->SetKnockbackData(Point3i(0, 0, tackZ + c.height), Point3i(0, 0, c.footDist));
        pattern->DrawKnockbackCutoutToPanel(main.get(), false);
        const Point3i L1 = main->GetLuffAtZ(tackZ + c.height, true);
        const Point3i F1 = FootAt(c.footDist);
        const double s = (F1 - L1).norm();
        ASSERT_EQ(Marks().size(), 1u) << c.height;
        const std::vector<Point3i>& line = Marks()[0].points;
        if (c.points == 0) {
            ASSERT_LT(s, 500.0);
            EXPECT_EQ(line, (std::vector<Point3i>{L1, F1}));
            continue;
        }
        ASSERT_GE(s, 500.0);
        // The end is dropped only where the geodesic's last step turns past 0.1 rad.
        int n = c.points;
        int m = 0;
        std::unique_ptr<Point3i[]> g(main->GetSurface(0.0).ComputeGeodesic(L1, F1, n, 1.0));
        ASSERT_EQ(n, c.points);
        const double turn = std::acos(std::clamp((g[n - 2] - g[n - 3]).scalar_prod_angle(g[n - 1] - g[n - 2]), -1.0, 1.0));
        m = turn > 0.1 ? n - 1 : n;
        EXPECT_EQ(static_cast<int>(line.size()), m) << "chord " << s;
        EXPECT_EQ(line.front(), g[0]);
        EXPECT_EQ(Marks()[0].size, -1.0);
    }
}

// Every optional knockback point: an offset aft of the luff at the first height, one
// at the second luff height and one above the foot, each joined to the next.
TEST_F(MarkedMain, FullKnockbackOutlineChainsItsFivePoints)
{
    const int tackZ = main->GetOrigin(MAST_MAX_BEND).z;
    const Point3i k1(8000, 15000, tackZ + 60000), k2(12000, tackZ + 30000, 50000);
    pattern->SetKnockbackData(k1, k2);
    settings->SetCutKnockbackCutout(true);
    pattern->DrawKnockbackCutoutToPanel(main.get(), false);
    const std::vector<Detail>& lines = Marks();
    ASSERT_EQ(lines.size(), 4u);
    for (const Detail& line : lines)
        EXPECT_EQ(line.lineType, 1);
    const Point3i L1 = main->GetLuffAtZ(k1.z, true);
    const Point3i a = Shared(lines[0], lines[1]), b = Shared(lines[1], lines[2]), f = Shared(lines[2], lines[3]);
    EXPECT_TRUE(JoinsMark(lines[0], L1, a));
    // Aft of the luff by the offsets, above the foot by the third.
    EXPECT_NEAR(Flat(a, L1), k1.y, 2.0);
    EXPECT_GT(a.x, L1.x);
    const Point3i L2 = main->GetLuffAtZ(k2.y, true);
    EXPECT_NEAR(Flat(b, L2), k2.x, 2.0);
    EXPECT_GT(b.x, L2.x);
    // The foot's direction has its slope in y too: the offset is shorter in x-z.
    const Point3i F1 = FootAt(k2.z);
    const Point3d u = (FootAt(k2.z - 500) - F1).normal();
    EXPECT_NEAR(Flat(f, F1), k1.x * std::hypot(u.x, u.z), 2.0);
    EXPECT_GT(f.z, F1.z);
}

TEST_F(MarkedMain, KnockbackNeedsBothHeightsAndCutoutAllThreeValues)
{
    pattern->SetKnockbackData(Point3i(0, 0, 200000), Point3i(0, 0, 0));
    pattern->SetCutoutData(Point3i(30000, 0, 10000));
    pattern->DrawKnockbackCutoutToPanel(main.get(), false);
    EXPECT_TRUE(Marks().empty());
}

// The cut-out's three sides, measured back from the clew and set off the foot by c.z;
// their line type is 0 in the fibre panels' pass, else the knockback's.
TEST_F(MarkedMain, CutoutSidesAndTheirLineType)
{
    const Point3i c(30000, 20000, 10000);
    struct Case {
        bool cutSetting;
        bool asLine;
        int knockback;
        int cutout;
    };
    for (const Case k : {Case{true, true, 1, 0}, Case{true, false, 1, 1}, Case{false, false, 0, 0}}) {
        settings->SetCutKnockbackCutout(k.cutSetting);
        pattern = Pattern();
        pattern->SetKnockbackData(Point3i(0, 0, main->GetOrigin(MAST_MAX_BEND).z + 40000), Point3i(0, 0, 60000));
        pattern->SetCutoutData(c);
        pattern->DrawDetails(k.asLine);
        const std::vector<Detail> lines = Lines(Marks());
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].lineType, k.knockback);
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(lines[i].lineType, k.cutout);
            EXPECT_EQ(lines[i].points.size(), 10u);
        }
    }
    const std::vector<Detail> lines = Lines(Marks());
    const double l = FootLength();
    const Point3i A = FootAt(l - c.x), B = FootAt(l - (c.x + c.y));
    const Point3i A2 = Shared(lines[1], lines[2]), B2 = Shared(lines[1], lines[3]);
    EXPECT_TRUE(JoinsMark(lines[1], A2, B2));
    EXPECT_TRUE(JoinsMark(lines[2], A, A2));
    EXPECT_TRUE(JoinsMark(lines[3], B, B2));
    EXPECT_NEAR(Flat(A, A2), c.z, 2.0);
    EXPECT_NEAR(Flat(B, B2), c.z, 2.0);
    EXPECT_GT(A2.z, A.z);
}

TEST_F(MarkedMain, CunninghamLineLuffMarkAndText)
{
    main->SetCunninghamHeight(4.0);
    const Point3i luff = main->GetLuffAt(0.04, 0), leech = main->GetLeechAt(0.04, 0);
    int n = 0;
    std::unique_ptr<Point3i[]> cut(main->GetCrossCutPoints(4.0, 4.0, luff, leech, n));
    ASSERT_GE(n, 3);
    pattern->DrawCunninghamToPanels(main.get());
    const std::vector<Detail>& marks = Marks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].kind, Detail::Line);
    EXPECT_EQ(marks[0].points, std::vector<Point3i>(cut.get(), cut.get() + 3));
    EXPECT_EQ(marks[1].kind, Detail::LuffMark);
    EXPECT_EQ(marks[1].points[0], cut[0]);
    EXPECT_EQ(marks[1].size, 1000.0);
    EXPECT_EQ(marks[1].text, "");
    EXPECT_EQ(marks[2].kind, Detail::Text);
    EXPECT_EQ(marks[2].text, "C");
    EXPECT_EQ(marks[2].points[0], cut[0] + Point3i(1400, 0, 0));
}

// A surface without patches gives the cut's two end points alone: both are drawn,
// none read past them.
TEST_F(MarkedMain, CunninghamOnACutOfTwoPointsDrawsThoseTwo)
{
    main->GetSurface(0.0).Clear();
    int n = 0;
    std::unique_ptr<Point3i[]> cut(main->GetCrossCutPoints(10.0, 10.0, main->GetLuffAt(0.1, 0), main->GetLeechAt(0.1, 0), n));
    ASSERT_EQ(n, 2);
    main->SetCunninghamHeight(10.0);
    pattern->DrawCunninghamToPanels(main.get());
    ASSERT_EQ(Marks().size(), 3u);
    EXPECT_EQ(Marks()[0].points, std::vector<Point3i>(cut.get(), cut.get() + 2));
    EXPECT_EQ(Marks()[1].points[0], cut[0]);
}

TEST_F(MarkedMain, JobNumberBecomesTheRootsJobText)
{
    main->SetJobNumber("J-2046/B");
    pattern->DrawJobNumberText(main.get());
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0].kind, Detail::JobText);
    EXPECT_EQ(Marks()[0].text, "J-2046/B");
}

// A group loops from its first window through the others and back; a group naming a
// window the sail lacks draws nothing, nor a ply group while ply panels are exported.
TEST_F(MarkedMain, WindowGroupsLoopThroughTheirWindows)
{
    for (double h : {30.0, 45.0, 60.0})
        main->GetWindows().push_back(new CSailWindow(main.get(), h, 20000.0, "W"));
    SailWindowLinkGroup group;
    group.m_windows = {0, 1, 2};
    main->GetWindowLinks().push_back(group);
    pattern->DrawWindowGroups(main.get());
    const std::vector<Detail> loop = Marks();
    ASSERT_GE(loop.size(), 3u);
    const Point3i w0 = main->GetWindows()[0]->GetPoint3d(main.get());
    const Point3i w1 = main->GetWindows()[1]->GetPoint3d(main.get());
    const Point3i w2 = main->GetWindows()[2]->GetPoint3d(main.get());
    // The first step, from the first window to itself, draws what the engine gives.
    const size_t k = loop.size() - 3;
    EXPECT_TRUE(JoinsMark(loop[k], w0, w1));
    EXPECT_TRUE(JoinsMark(loop[k + 1], w1, w2));
    EXPECT_TRUE(JoinsMark(loop[k + 2], w2, w0));

    struct Case {
        std::vector<int> windows;
        bool ply;
        bool exportPly;
        bool drawn;
    };
    for (const Case& c : {Case{{0, 3}, false, false, false}, Case{{-1, 1}, false, false, false},
                          Case{{}, false, false, false}, Case{{0, 1, 2}, true, true, false},
                          Case{{0, 1, 2}, true, false, true}}) {
        settings->SetWindowPanelExport(c.exportPly);
        main->GetWindowLinks().back().m_windows = c.windows;
        main->GetWindowLinks().back().m_ply = c.ply;
        pattern = Pattern();
        pattern->DrawWindowGroups(main.get());
        EXPECT_EQ(Marks().size(), c.drawn ? loop.size() : 0u) << c.windows.size();
    }
}

TEST_F(MarkedMain, SpreaderMarksFullSailThenEachReef)
{
    main->SetMarkSpreaders(true);
    main->SetMarkReefedSpreaders(true);
    const auto points = [&](int reef) {
        int n = 0;
        std::unique_ptr<Point3i[]> p(main->GetSpreaderPoints(n, reef));
        return std::vector<Point3i>(p.get(), p.get() + n);
    };
    const auto expectMarks = [&](const std::vector<std::vector<Point3i>>& sets) {
        std::vector<Detail> want;
        for (const auto& set : sets)
            for (const Point3i& p : set) {
                Detail cross;
                cross.kind = Detail::Cross;
                cross.points = {p};
                cross.size = 5000;
                Detail text;
                text.kind = Detail::Text;
                text.points = {p};
                text.text = "S";
                want.push_back(cross);
                want.push_back(text);
            }
        ASSERT_EQ(Marks().size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(Same(Marks()[i], want[i])) << i;
    };
    pattern->DrawSpreaderMarks(main.get());
    ASSERT_FALSE(points(-1).empty());
    expectMarks({points(-1)});

    main->GetReefingPoints().push_back(new CSailReefPoint(20.0, 20.0, 4, 0, 0));
    main->GetReefingPoints().push_back(new CSailReefPoint(40.0, 40.0, 4, 0, 0));
    pattern = Pattern();
    pattern->DrawSpreaderMarks(main.get());
    expectMarks({points(-1), points(0), points(1)});

    main->SetMarkSpreaders(false);
    pattern = Pattern();
    pattern->DrawSpreaderMarks(main.get());
    EXPECT_TRUE(Marks().empty());
}

TEST_F(MarkedMain, UserPointMarkFollowsItsEdge)
{
    struct Case {
        EdgeEnum::EdgeType edge;
        bool drawn;
        Detail::Kind kind;
    };
    for (const Case c : {Case{EdgeEnum::Foot, true, Detail::LMark}, Case{EdgeEnum::Luff, true, Detail::LuffMark},
                         Case{EdgeEnum::Leech, true, Detail::LeechMark}, Case{EdgeEnum::Head, true, Detail::LMark},
                         Case{EdgeEnum::Midline, false, Detail::Line}}) {
        CUserPoint point("P", c.edge, 40.0);
        pattern = Pattern();
        pattern->DrawUserPoint(&point, main.get());
        if (!c.drawn) {
            EXPECT_TRUE(Marks().empty());
            continue;
        }
        ASSERT_EQ(Marks().size(), 1u) << c.edge;
        EXPECT_EQ(Marks()[0].kind, c.kind);
        EXPECT_EQ(Marks()[0].size, 5000.0);
        EXPECT_EQ(Marks()[0].points[0], point.GetSailPosition(main.get()));
    }
    pattern = Pattern();
    pattern->DrawUserPoint(nullptr, main.get());
    EXPECT_TRUE(Marks().empty());
}

TEST_F(MarkedMain, MeasurementMarksOnlyWhenAsked)
{
    pattern->DrawMeasurementPoints(main.get());
    EXPECT_TRUE(Marks().empty());
    main->SetMarkMeasurements(true);
    pattern->DrawMeasurementPoints(main.get());
    ASSERT_GE(Marks().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Marks()[i].kind, i < 4 ? Detail::LeechMark : Detail::LuffMark) << i;
        EXPECT_EQ(Marks()[i].size, 5000.0);
    }
}

// ---- The older layout's look-up.

CSailPanel* LegacyPanel(int bottom, int top)
{
    auto* panel = new CSailPanel;
    panel->GetLuffPoints() = {Point3i(0, 0, bottom), Point3i(0, 0, top)};
    panel->GetLeechPoints() = {Point3i(100, 0, bottom + 10), Point3i(100, 0, top + 10)};
    return panel;
}

TEST(FindDetailPanels, FindsTheLuffAndLeechPanelsOrReportsTheMissingLuff)
{
    platform::CapturingMessageSink boxes;
    CSailCuttingPattern pattern;
    CSailPanel* luff = reinterpret_cast<CSailPanel*>(1);
    CSailPanel* leech = luff;
    EXPECT_FALSE(pattern.FindDetailPanels(0, 0, Point3i(0, 0, 50), Point3i(0, 0, 50), &luff, &leech));
    EXPECT_EQ(luff, nullptr);
    EXPECT_EQ(leech, nullptr);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "CSailCuttingPattern::FindDetailPanels():: Luff point not found in panels");
    EXPECT_EQ(boxes.Last().caption, "Error");
    EXPECT_EQ(boxes.Last().type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));

    CSailPanel* lower = LegacyPanel(0, 100);
    CSailPanel* upper = LegacyPanel(100, 200);
    pattern.GetPanelList() = {lower, upper, new CSailPanel};
    EXPECT_TRUE(pattern.FindDetailPanels(0, 0, Point3i(0, 0, 100), Point3i(0, 0, 150), &luff, &leech));
    EXPECT_EQ(luff, lower); // the first panel whose ends hold the height
    EXPECT_EQ(leech, upper);
    EXPECT_FALSE(pattern.FindDetailPanels(0, 0, Point3i(0, 0, 150), Point3i(0, 0, 500), &luff, &leech));
    EXPECT_EQ(luff, upper);
    EXPECT_EQ(leech, nullptr);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST(FibersToPanels, TheRootTakesTheGroupWithItsValues)
{
    CSailCuttingPattern pattern;
    Point3d a[] = {Point3d(1, 2, 3), Point3d(4, 5, 6)};
    Point3d b[] = {Point3d(7, 8, 9)};
    Point3d* paths[] = {a, b};
    int counts[] = {2, 1};
    pattern.DrawFibersToPanels(paths, 2, counts, 3, 4);
    const std::vector<Detail>& marks = pattern.GetRootZone().GetDetails();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].kind, Detail::FiberGroup);
    ASSERT_EQ(marks[0].fibers.size(), 2u);
    EXPECT_EQ(marks[0].fibers[0].size(), 2u);
    EXPECT_EQ(marks[0].fibers[1][0].z, 9.0);
    EXPECT_EQ(marks[0].fiberFirst, 3);
    EXPECT_EQ(marks[0].fiberSecond, 4);
}

} // namespace

// An imported design's patch lines come last, each as a plain detail line as wide as it
// is long; an empty line is passed over.
TEST_F(MarkedMain, ImportedPatchLinesCloseTheDetailPass)
{
    auto* design = new CRireVavuruImport3DM;
    main->SetImportData3DM(design);
    pattern->DrawDetails(false);
    const size_t without = Marks().size();
    const std::vector<Point3i> patch = {Point3i(100000, 0, 100000), Point3i(130000, 0, 100000),
                                        Point3i(130000, 0, 140000)};
    design->GetPatchLines().push_back({0.0, patch});
    design->GetPatchLines().push_back({0.0, {}});
    pattern->DrawDetails(false);
    ASSERT_EQ(Marks().size(), without + 1);
    EXPECT_EQ(Marks().back().kind, Detail::Line);
    EXPECT_EQ(Marks().back().points, patch);
    EXPECT_DOUBLE_EQ(Marks().back().size, 70000.0);
    EXPECT_EQ(Marks().back().lineType, 0);
}
