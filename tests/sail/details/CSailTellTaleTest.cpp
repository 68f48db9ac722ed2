// Tell-tale rows: their record, the two forms of placement kept in step with the
// master, their points along the cross cut, their marks, streamers and exporter lines,
// their side-view drawing with handles and their drags.
#include "sail/details/CSailTellTale.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "sail/detail/DetailCount.h"
#include "settings/LibQuorrbase.h"

#include "BuiltReferenceSail.h"
#include "OldLayoutPanels.h"
#include "ReferenceDesigns.h"
#include "TestSails.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/GlFixture.h"
#include "support/Handles.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <list>
#include <memory>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using Detail = CSailZone::Detail;
using referencedesigns::SailKind;

colourRef TellTaleColour(unsigned char r, unsigned char g, unsigned char b) { return colourRef(r, g, b); }

struct RefMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = testsails::BuiltReferenceSail(boat, SailKind::Main);

    struct Cut {
        std::unique_ptr<Point3i[]> pts;
        int n = 0;
        double length = 0.0;
    };
    Cut CrossCut(double percent)
    {
        Cut c;
        c.pts.reset(main->GetCrossCutPoints(percent, percent, c.n));
        c.length = GeomUtil::SumLength(c.pts.get(), c.n);
        return c;
    }
    std::vector<Point3i> Points(CSailTellTale& row)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> p(row.GetPoints3D(n, main.get()));
        return std::vector<Point3i>(p.get(), p.get() + n);
    }
};

TEST(CSailTellTaleTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailTellTale row;
    EXPECT_EQ(testsupport::Store(row), testsupport::Golden("sail/CSailTellTale_default.bin"));
}

TEST_F(RefMain, EveryUseRefreshesTheOtherFormFromTheMaster)
{
    const Cut c = CrossCut(40.0);
    ASSERT_GT(c.length, 100000.0);
    CSailTellTale row(40.0, 0, 0, 3);
    row.SetDistance(false, 10.0);
    row.SetSpacing(false, 20.0);
    row.SetLength(false, 3.0);
    CSailCuttingPattern pattern;
    row.DrawToPanels(&pattern, main.get());
    EXPECT_DOUBLE_EQ(row.GetPosition(true), 40.0 / 100.0 * main->GetLuffLength());
    EXPECT_EQ(row.GetDistance(true), modelunits::truncate(10.0 * c.length / 100.0));
    EXPECT_EQ(row.GetSpacing(true), modelunits::truncate(20.0 * c.length / 100.0));
    EXPECT_EQ(row.GetLength(true), modelunits::truncate(3.0 * c.length / 100.0));

    // With the absolute form as master the cut's length is truncated before dividing.
    row.SetAbsRel(true);
    row.SetDistance(true, 12345);
    row.SetSpacing(true, 23456);
    row.SetLength(true, 4000);
    std::vector<Point3f> a, b;
    row.GetLineSegments3D(main.get(), a, b);
    const double lt = static_cast<int>(c.length);
    EXPECT_NEAR(row.GetPosition(false), 40.0, 1e-9);
    EXPECT_DOUBLE_EQ(row.GetDistance(false), 12345 / lt * 100.0);
    EXPECT_DOUBLE_EQ(row.GetSpacing(false), 23456 / lt * 100.0);
    EXPECT_EQ(row.GetLength(false), static_cast<int>(4000 / lt * 100.0));
    EXPECT_TRUE(row.GetAbsRel());
}

TEST_F(RefMain, FirstSchemaRowDerivesItsRelativeValuesFromTheUntruncatedCut)
{
    CSailTellTale row;
    testsupport::Load(row, testsupport::StoreWith([](CArchive& ar) {
                          testsupport::WriteClassRecord(ar, "CSailTellTale", 1);
                          ar << 50.0 << 10000 << 20000 << 2;
                      }));
    ASSERT_TRUE(row.IsOldLayout());
    const Cut c = CrossCut(50.0);
    row.SetAbsRel(true);
    CSailCuttingPattern pattern;
    row.DrawToPanels(&pattern, main.get());
    EXPECT_FALSE(row.IsOldLayout());
    // The refresh that follows divides by the truncated length: the two differ only
    // in the fraction the truncation drops.
    EXPECT_DOUBLE_EQ(row.GetDistance(false), 10000 / static_cast<double>(static_cast<int>(c.length)) * 100.0);
    EXPECT_EQ(row.GetDistance(true), 10000);

    CSailTellTale rel;
    testsupport::Load(rel, testsupport::StoreWith([](CArchive& ar) {
                          testsupport::WriteClassRecord(ar, "CSailTellTale", 1);
                          ar << 50.0 << 10000 << 20000 << 2;
                      }));
    // Asking for the points first converts the old row too, rather than replacing its
    // stored distance from relative values it never had.
    int n = 0;
    std::unique_ptr<Point3i[]> p(rel.GetPoints3D(n, main.get()));
    EXPECT_FALSE(rel.IsOldLayout());
    struct Quiet : MeshWriter {
        void WritePolyLine(Point3i*, int) override {}
    } quiet;
    rel.DrawMesh(quiet, main.get());
    EXPECT_DOUBLE_EQ(rel.GetDistance(false), 10000 / c.length * 100.0);
    EXPECT_DOUBLE_EQ(rel.GetSpacing(false), 20000 / c.length * 100.0);
    EXPECT_EQ(rel.GetDistance(true), modelunits::truncate(10000 / c.length * 100.0 * c.length / 100.0));
}

TEST(CSailTellTaleTest, ASailWithoutLuffOrCrossCutLeavesTheValuesAsTheyAre)
{
    CBasicSail empty;
    testsails::MakeSail(empty, CBasicSail::Main, 0, 0);
    ASSERT_EQ(empty.GetLuffLength(), 0);
    CSailTellTale row(30.0, 1000, 2000, 2);
    row.SetAbsRel(true);
    row.SetPosition(true, 5000.0);
    row.SetDistance(false, 7.0);
    row.SetSpacing(false, 8.0);
    row.SetLength(false, 9.0);
    row.CalculateFromAbsolute(&empty);
    EXPECT_EQ(row.GetPosition(false), 30.0);
    EXPECT_EQ(row.GetDistance(false), 7.0);
    EXPECT_EQ(row.GetSpacing(false), 8.0);
    EXPECT_EQ(row.GetLength(false), 9);

    CSailTellTale old;
    testsupport::Load(old, testsupport::StoreWith([](CArchive& ar) {
                          testsupport::WriteClassRecord(ar, "CSailTellTale", 2);
                          ar << 30.0 << 1000 << 2000 << 2 << 0.0 << 7.0 << 8.0 << false;
                      }));
    std::vector<Point3f> a, b;
    old.GetLineSegments3D(&empty, a, b);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(old.GetDistance(false), 7.0);
}

TEST_F(RefMain, PointsWalkTheCrossCutAndThoseBeyondTheLeechAreZero)
{
    const Cut c = CrossCut(30.0);
    CSailTellTale row(30.0, 0, 0, 4);
    row.SetAbsRel(true);
    row.SetPosition(true, 30.0 / 100.0 * main->GetLuffLength());
    row.SetSpacing(true, c.length * 0.4);
    const std::vector<Point3i> p = Points(row);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], c.pts[0]);
    EXPECT_NEAR((Point3d(p[1]) - Point3d(p[0])).norm(), c.length * 0.4, c.length * 0.02);
    EXPECT_NE(p[2], Point3i(0, 0, 0));
    EXPECT_EQ(p[3], Point3i(0, 0, 0));

    // Marks, streamers and exporter lines only for the three on the sail.
    CSailCuttingPattern pattern;
    row.DrawToPanels(&pattern, main.get());
    const std::vector<Detail>& d = pattern.GetRootZone().GetDetails();
    ASSERT_EQ(d.size(), 6u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(d[2 * k].kind, Detail::Cross);
        EXPECT_EQ(d[2 * k].size, 1000.0);
        EXPECT_EQ(d[2 * k].points[0], p[k]);
        EXPECT_EQ(d[2 * k + 1].kind, Detail::Text);
        EXPECT_EQ(d[2 * k + 1].text, "T/T");
        EXPECT_EQ(d[2 * k + 1].points[0], Point3i(p[k].x - 500, p[k].y, p[k].z - 500));
    }

    // Without a length of its own the streamer reaches 5000 along the cut, its two
    // tips 500 to each side.
    std::vector<Point3f> green, red;
    green.push_back(Point3f(1, 2, 3));
    row.GetLineSegments3D(main.get(), green, red);
    ASSERT_EQ(green.size(), 7u);
    ASSERT_EQ(red.size(), 6u);
    const Point3d a(green[1]), g(green[2]), r(red[1]);
    EXPECT_EQ(Point3d(red[0]), a);
    const Point3d tip = (g + r) * 0.5;
    EXPECT_NEAR((tip - a).norm(), 5000.0, 2.0);
    EXPECT_NEAR((g - r).norm(), 1000.0, 2.0);
    EXPECT_NEAR(g.z, r.z, 0.5);

    struct Recorder : MeshWriter {
        void WritePolyLine(Point3i*, int) override {}
        std::vector<std::pair<Point3d, Point3d>> lines;
        void WriteLine(Point3d a, Point3d b) override { lines.emplace_back(a, b); }
    } writer;
    row.DrawMesh(writer, main.get());
    ASSERT_EQ(writer.lines.size(), 6u);
    EXPECT_EQ(writer.lines[0].first, Point3d(p[0]));
    EXPECT_EQ(writer.lines[0].second.x, p[0].x + 5000.0);
    EXPECT_EQ(writer.lines[0].second.z, p[0].z);
    EXPECT_EQ(writer.lines[0].second.y - writer.lines[1].second.y, 1000.0);
}

TEST_F(RefMain, ARowWithoutTellTalesHasNoPointsAndOnlyItsLuffHandle)
{
    for (const int number : {0, -5}) {
        CSailTellTale row(50.0, 1000, 1000, number);
        int n = 7;
        std::unique_ptr<Point3i[]> p(row.GetPoints3D(n, main.get()));
        EXPECT_EQ(n, 0);
        EXPECT_EQ(p, nullptr);
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        std::list<selectPoint*> handles;
        row.Draw(&dc, ViewAxisType_t{2}, Point2i(10, 900), 0.001, main.get(), 0, handles);
        ASSERT_EQ(handles.size(), 1u);
        EXPECT_EQ(handles.front()->subIndex, 0);
        testsupport::FreeHandles(handles);
    }
}

TEST_F(RefMain, SideViewDrawsAPlusPerTellTaleAndThreeHandles)
{
    GlobalSettings* s = GetGlobalSettings();
    const colourRef oldCp = s->GetDataCPColour(), oldSel = s->GetSelectPointColour();
    s->SetDataCPColour(TellTaleColour(10, 20, 30));
    s->SetSelectPointColour(TellTaleColour(200, 100, 50));
    const Point2i origin(50, 1000);
    const double scale = 0.001;
    CSailTellTale row(40.0, 0, 0, 3);
    row.SetDistance(false, 10.0);
    row.SetSpacing(false, 30.0);
    const std::vector<Point3i> p = Points(row);
    ASSERT_EQ(p.size(), 3u);
    auto screen = [&](const Point3i& q, double sx) {
        return platform::PointD{static_cast<double>(modelunits::roundHalfUp(origin.x + q.x * sx)),
                                static_cast<double>(modelunits::roundHalfUp(origin.y - q.z * scale))};
    };
    for (const bool mirror : {false, true}) {
        main->SetSelInfo(SelectPointInfo{4, mirror ? 2 : 1, -1});
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> handles;
        row.Draw(g, ViewAxisType_t{2}, origin, scale, main.get(), 2, &handles, mirror);
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 255, 0, 255}));
        const int r = s->GetSelectPointDisplayRadius();
        const platform::PointD c = screen(p[2], mirror ? -scale : scale);
        EXPECT_EQ(lines[4].points[0], (platform::PointD{c.x, c.y - r}));
        EXPECT_EQ(lines[5].points[1], (platform::PointD{c.x + r, c.y}));
        ASSERT_EQ(handles.size(), 3u);
        int k = 0;
        for (const selectPoint* h : handles) {
            EXPECT_EQ(h->subIndex, k++);
            EXPECT_EQ(h->objectType, object_type{4});
            EXPECT_EQ(h->pickRadius, r);
        }
        EXPECT_EQ(handles.back()->screenPoint, Point2i(static_cast<int>(c.x), static_cast<int>(c.y)));
        const auto markers = canvas.OfKind(Kind::FillEllipse);
        ASSERT_EQ(markers.size(), 3u);
        EXPECT_EQ(markers[0].brush.colour,
                  mirror ? (platform::Rgba{200, 100, 50, 255}) : (platform::Rgba{10, 20, 30, 255}));
        testsupport::FreeHandles(handles);

        // No list: the pluses only.
        platform::RecordingCanvas bare;
        Gdiplus::Graphics gb(&bare);
        row.Draw(gb, ViewAxisType_t{2}, origin, scale, main.get(), 2, nullptr, mirror);
        EXPECT_EQ(bare.OfKind(Kind::Polyline).size(), 6u);
        EXPECT_TRUE(bare.OfKind(Kind::FillEllipse).empty());
    }
    platform::RecordingCanvas dcCanvas;
    CDC dc(&dcCanvas);
    std::list<selectPoint*> handles;
    row.Draw(&dc, ViewAxisType_t{2}, origin, scale, main.get(), 2, handles);
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles.front()->pickRadius, 5);
    EXPECT_EQ(handles.front()->screenPoint,
              Point2i(static_cast<int>(screen(main->GetLuffSurfaceAtPosition(0.4), scale).x),
                      static_cast<int>(screen(main->GetLuffSurfaceAtPosition(0.4), scale).y)));
    EXPECT_EQ(dcCanvas.OfKind(Kind::FillEllipse)[0].brush.colour, (platform::Rgba{10, 20, 30, 255}));
    testsupport::FreeHandles(handles);
    // Outside the side view nothing at all.
    platform::RecordingCanvas other;
    CDC dcOther(&other);
    row.Draw(&dcOther, ViewAxisType_t{1}, origin, scale, main.get(), 2, handles);
    EXPECT_TRUE(other.Primitives().empty());
    EXPECT_TRUE(handles.empty());
    s->SetDataCPColour(oldCp);
    s->SetSelectPointColour(oldSel);
}

TEST_F(RefMain, DragsSetHeightDistanceAndSpacingFromTheTruncatedHandlePoint)
{
    const Point2i origin(40, 1200);
    const double scale = 0.0013;
    const Point3i head = main->GetHead(false, MAST_MAX_BEND);
    const int yh = UiUtils::AppToScreen(Point2d(head.x, head.z), origin, scale, false, 0.0).y;

    CSailTellTale row(40.0, 0, 0, 3);
    row.SetDistance(false, 10.0);
    row.SetSpacing(false, 30.0);
    selectPoint h0(Point2i(300, yh), Point2d(0, 0), 5, 0, axis_type{1}, object_type{4}, 0);
    row.UpdateUI(&h0, origin, scale, main.get(), false, 0.0);
    EXPECT_DOUBLE_EQ(row.GetPosition(false), 100.0);
    EXPECT_DOUBLE_EQ(row.GetPosition(true), main->GetLuffLength());

    CSailTellTale mid(40.0, 1000, 2000, 3);
    mid.SetAbsRel(true);
    const Point2i at(origin.x + 150, origin.y - 500);
    Point3i m(static_cast<int>(150 / scale), 0, static_cast<int>(500 / scale));
    ASSERT_NE(150 / scale, std::floor(150 / scale)) << "the fixture needs a fraction to truncate";
    main->GetSurface(0).GetOffset(m);
    const Point3i q = main->GetLuffSurfaceZ(main->GetLuffAt(0.4, 0).z, true);
    selectPoint h1(at, Point2d(0, 0), 5, 0, axis_type{1}, object_type{4}, 1);
    mid.UpdateUI(&h1, origin, scale, main.get(), false, 0.0);
    EXPECT_EQ(mid.GetDistance(true), static_cast<int>((Point3d(m) - Point3d(q)).norm()));
    EXPECT_DOUBLE_EQ(mid.GetPosition(false), 40.0);
    EXPECT_FALSE(mid.IsOldLayout());

    // One tell-tale has no spacing to set, and head and tack on one screen height no
    // scale for the height: both stay as they were.
    CSailTellTale one(40.0, 1000, 2000, 1);
    selectPoint h2(at, Point2d(0, 0), 5, 0, axis_type{1}, object_type{4}, 2);
    one.UpdateUI(&h2, origin, scale, main.get(), false, 0.0);
    EXPECT_EQ(one.GetSpacing(true), 2000);
    one.UpdateUI(&h0, origin, 0.0, main.get(), false, 0.0);
    EXPECT_EQ(one.GetPosition(false), 40.0);

    CSailTellTale three(40.0, 1000, 2000, 3);
    three.SetAbsRel(true);
    three.SetPosition(true, 0.4 * main->GetLuffLength());
    const std::vector<Point3i> p = Points(three);
    three.UpdateUI(&h2, origin, scale, main.get(), false, 0.0);
    EXPECT_EQ(three.GetSpacing(true), modelunits::roundHalfUp((Point3d(p[0]) - Point3d(m)).norm() / 2));
}

TEST_F(RefMain, GenoaRowsGiveAsManyPointsAsTellTales)
{
    std::unique_ptr<CBasicSail> genoa = testsails::BuiltReferenceSail(boat, SailKind::Genoa);
    CSailTellTale row(60.0, 0, 0, 3);
    row.SetDistance(false, 15.0);
    row.SetSpacing(false, 20.0);
    struct Recorder : MeshWriter {
        void WritePolyLine(Point3i*, int) override {}
        int lines = 0;
        void WriteLine(Point3d, Point3d) override { ++lines; }
    } writer;
    row.DrawMesh(writer, genoa.get());
    EXPECT_EQ(writer.lines, 6);
    int n = 0;
    std::unique_ptr<Point3i[]> p(row.GetPoints3D(n, genoa.get()));
    ASSERT_EQ(n, 3);
    for (int k = 0; k < n; ++k)
        EXPECT_NE(p[k], Point3i(0, 0, 0));
}

// A stored number far beyond any row (a damaged file) lays out a bounded row and is
// kept as stored.
TEST_F(RefMain, AHugeNumberLaysOutABoundedRowAndIsKept)
{
    CSailTellTale row(30.0, 0, 0, INT_MAX);
    row.SetSpacing(false, 1.0);
    EXPECT_EQ(Points(row).size(), static_cast<size_t>(detailcount::kMaxLaidOut));
    CSailCuttingPattern pattern;
    row.DrawToPanels(&pattern, main.get());
    // Spaced at one percent of the cut, a hundred lie on it (the hundred-first may
    // land on its end): a cross and a text each.
    EXPECT_NEAR(static_cast<double>(pattern.GetRootZone().GetDetails().size()), 200.0, 2.0);
    EXPECT_EQ(row.GetNumber(), INT_MAX);
    CSailTellTale back;
    testsupport::Load(back, testsupport::Store(row));
    EXPECT_EQ(back.GetNumber(), INT_MAX);
}

// ---- The older layout's panels ---------------------------------------------------------

// Panels whose bottom and top edges run the row's cross cut moved down and up.
struct TellTaleOldLayout : RefMain {
    static constexpr double kPercent = 30.0;
    std::vector<Point3i> cut;
    double length = 0.0;
    void SetUp() override
    {
        const Cut c = CrossCut(kPercent);
        cut.assign(c.pts.get(), c.pts.get() + c.n);
        length = c.length;
    }
    std::vector<Point3i> Shifted(const std::vector<Point3i>& line, int dz)
    {
        return oldlayout::Shifted(main->GetSurface(0), line, dz);
    }
    std::unique_ptr<CrossPanel2d> Panel(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top)
    {
        std::unique_ptr<CrossPanel2d> panel = oldlayout::Panel(main->GetSurface(0), bottom, top);
        oldlayout::InInches(*panel);
        return panel;
    }
    // The seam between a lower and an upper panel: the cut moved by atLuff for its
    // points before `from`, by aft for the rest.
    std::vector<Point3i> Seam(size_t from, int atLuff, int aft)
    {
        std::vector<Point3i> seam = cut;
        for (size_t i = 0; i < seam.size(); ++i)
            seam[i].z += i < from ? atLuff : aft;
        return Shifted(seam, 0);
    }
    static double Inches(double v) { return v / 100000.0 * 39.3700787; }
};

// In a panel that holds the whole cut each tell-tale on the sail gets a "T/T" a
// quarter inch left of and below its mark and no cross. The stored absolute distance
// and spacing are used as they are: the row is not refreshed first.
TEST_F(TellTaleOldLayout, OnePanelTakesATextPerTellTaleFromTheStoredAbsoluteValues)
{
    ASSERT_GE(cut.size(), 3u);
    std::unique_ptr<CrossPanel2d> panel = Panel(Shifted(cut, -50000), Shifted(cut, 50000));
    CrossPanel2d* panels[] = {panel.get()};
    // Relative values of 0 with the relative form as master: a refresh would zero the
    // spacing.
    const int spacing = modelunits::truncate(length * 0.4);
    CSailTellTale row(kPercent, 0, spacing, 4);
    row.DrawToPanels(panels, 1, main.get());
    EXPECT_EQ(row.GetSpacing(true), spacing);
    EXPECT_EQ(row.GetSpacing(false), 0.0);
    EXPECT_EQ(panel->GetNumExtraLines(), 0);
    ASSERT_EQ(panel->GetNumExtraTexts(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(panel->GetExtraText(k).text, "T/T");
    // The first stands at the cut's luff end, midway between the panel's edges.
    int n = 0;
    std::unique_ptr<Point2d[]> bottom(panel->Get2dBottomPoints(n));
    std::unique_ptr<Point2d[]> top(panel->Get2dTopPoints(n));
    const Point2d luffEnd = (bottom[0] + top[0]) * 0.5;
    EXPECT_TRUE(testsupport::Near(panel->GetExtraText(0).position, luffEnd - Point2d(0.25, 0.25), 0.2));
    // Flat and in inches, the marks stand the spacing apart along the gently curved cut.
    for (int k = 1; k < 3; ++k)
        EXPECT_NEAR((panel->GetExtraText(k).position - panel->GetExtraText(k - 1).position).norm(),
                    Inches(spacing), Inches(spacing) * 0.02);
}

// Across two panels the marks are crosses, the walk going on from the luff panel into
// its neighbour, whether the cut leaves the luff panel through its bottom (the
// neighbour first in the layout) or its top.
TEST_F(TellTaleOldLayout, TwoPanelsShareTheCrossesThroughEitherEdge)
{
    const size_t n = cut.size();
    ASSERT_GE(n, 6u);
    struct Case {
        const char* name;
        int atLuff, aft;
        bool luffInUpper;
    };
    for (const Case& c : {Case{"through the bottom", -30000, 30000, true}, Case{"through the top", 30000, -30000, false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Point3i> seam = Seam(n / 2, c.atLuff, c.aft);
        std::unique_ptr<CrossPanel2d> lower = Panel(Shifted(cut, -90000), seam);
        std::unique_ptr<CrossPanel2d> upper = Panel(seam, Shifted(cut, 90000));
        CrossPanel2d* panels[] = {lower.get(), upper.get()};
        // Targets at 5, 35 and 65 percent of the cut: two in the luff panel's half.
        CSailTellTale row(kPercent, modelunits::truncate(length * 0.05), modelunits::truncate(length * 0.3), 3);
        row.DrawToPanels(panels, 2, main.get());
        CrossPanel2d& luffPanel = c.luffInUpper ? *upper : *lower;
        CrossPanel2d& leechPanel = c.luffInUpper ? *lower : *upper;
        EXPECT_EQ(oldlayout::Crosses(luffPanel), 2);
        EXPECT_EQ(oldlayout::Crosses(leechPanel), 1);
        EXPECT_EQ(luffPanel.GetNumExtraLines() + leechPanel.GetNumExtraLines(), 6);
        EXPECT_EQ(luffPanel.GetNumExtraTexts() + leechPanel.GetNumExtraTexts(), 0);
    }
}

// A tell-tale on the last stretch of the cut is marked in the neighbour like any other.
TEST_F(TellTaleOldLayout, ATellTaleOnTheCutsLastStretchIsMarked)
{
    const size_t n = cut.size();
    ASSERT_GE(n, 4u);
    // Only the last two cut points lie above the seam: the neighbour's part of the cut
    // is the last stretch alone. The walk does not count the step between the parts.
    const std::vector<Point3i> seam = Seam(n - 2, -5000, 5000);
    std::unique_ptr<CrossPanel2d> lower = Panel(Shifted(cut, -90000), seam);
    std::unique_ptr<CrossPanel2d> upper = Panel(seam, Shifted(cut, 90000));
    CrossPanel2d* panels[] = {lower.get(), upper.get()};
    const double inLuff = GeomUtil::SumLength(cut.data(), static_cast<int>(n - 2));
    const double last = (Point3d(cut[n - 1]) - Point3d(cut[n - 2])).norm();
    CSailTellTale row(kPercent, modelunits::truncate(inLuff + last / 2), 0, 1);
    row.DrawToPanels(panels, 2, main.get());
    EXPECT_EQ(oldlayout::Crosses(*upper), 0);
    EXPECT_EQ(oldlayout::Crosses(*lower), 1);
}

// A luff point in no panel is reported and nothing is drawn; a missing leech panel
// draws nothing and is not reported.
TEST_F(TellTaleOldLayout, AMissingLuffPanelIsReportedAndAMissingLeechPanelIsNot)
{
    platform::CapturingMessageSink boxes;
    CSailTellTale row(kPercent, 0, modelunits::truncate(length * 0.3), 3);
    std::unique_ptr<CrossPanel2d> far = Panel(Shifted(cut, 300000), Shifted(cut, 400000));
    CrossPanel2d* elsewhere[] = {far.get()};
    row.DrawToPanels(elsewhere, 1, main.get());
    EXPECT_EQ(far->GetNumExtraLines() + far->GetNumExtraTexts(), 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "CSailTellTale::DrawToPanels():: Luff point not found in panels");
    EXPECT_EQ(boxes.Last().caption, "Error");
    EXPECT_EQ(boxes.Last().type, MB_OK | MB_ICONERROR);

    // The upper panel of a seam that drops aft holds the luff point but not the leech's.
    std::unique_ptr<CrossPanel2d> upper = Panel(Seam(cut.size() / 2, -30000, 30000), Shifted(cut, 90000));
    CrossPanel2d* luffOnly[] = {upper.get()};
    row.DrawToPanels(luffOnly, 1, main.get());
    EXPECT_EQ(upper->GetNumExtraLines() + upper->GetNumExtraTexts(), 0);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(GlTest, TellTaleStreamersAreGreenAndRed)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = testsails::BuiltReferenceSail(boat, SailKind::Main);
    CSailTellTale row(40.0, 0, 0, 1);
    row.SetDistance(false, 30.0);
    int n = 0;
    std::unique_ptr<Point3i[]> p(row.GetPoints3D(n, main.get()));
    ASSERT_EQ(n, 1);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Seen from above round the tell-tale: the green and red tips stand 1000 apart
    // across the streamer, which runs 5000 along the cut.
    glOrtho(p[0].x - 8000.0, p[0].x + 8000.0, p[0].y - 8000.0, p[0].y + 8000.0, -2000000.0, 2000000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    row.DrawGL(main.get());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const platform::RgbaImage image = ReadPixels();
    int green = 0, red = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* q = image.At(x, y);
            green += q[1] > 200 && q[0] < 50;
            red += q[0] > 200 && q[1] < 50;
        }
    EXPECT_GT(green, 1);
    EXPECT_GT(red, 1);
}

} // namespace
