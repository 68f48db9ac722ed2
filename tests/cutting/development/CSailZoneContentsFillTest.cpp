// The seam editor's material view on the reference main: each panel between the seams
// painted opaque in its material's colour with a hit area, the alignment marks, and
// the zone's own lists left as they were found.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include "CSailZoneContentsProbe.h"
#include "ZoneBands.h"
#include "ZoneView.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using referencedesigns::SailKind;
using zonebands::Edge;
using zoneview::kOrigin;
using zoneview::kScale;
using zoneview::PatternedSail;
using zoneview::Screen;

using Rects = OwnedRects;

TEST(CSailZoneContentsFillTest, VerticalPanelsArePaintedOpaqueInTheirMaterialsWithOneHitAreaEach)
{
    PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
    CSailZone& zone = s.Zone(0);
    CSailZoneContents& c = zone.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_VERTICAL);
    c.AddCut(CSailRadialCut(30.0, 30.0, 0.0, 0.0));
    c.AddCut(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
    // Slot 2 is see-through in the sail's list; the view paints it opaque.
    s.sail->SetMaterialColour(colourRef(static_cast<unsigned char>(10), 20, 30, 0), 2);
    CSailZoneContentsProbe::Lists(c, {2, 0, 2}, {0, 0, 0});

    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    Rects rects;
    c.DrawFilled(&zone, g, kOrigin, kScale, false, &rects.list, false);

    const auto polygons = canvas.OfKind(Kind::Polygon);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].brush.colour, (platform::Rgba{10, 20, 30, 0xFF}));
    EXPECT_EQ(polygons[2].brush.colour, (platform::Rgba{10, 20, 30, 0xFF}));
    EXPECT_NE(polygons[1].brush.colour, polygons[0].brush.colour);
    for (const auto& p : polygons)
        EXPECT_EQ(p.fillRule, platform::FillRule::Winding);
    EXPECT_EQ(rects.Panels(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(canvas.OfKind(Kind::Polyline).empty()); // no marks asked for
    // The fill takes the zone for a luff zone until the next development says again.
    EXPECT_TRUE(c.IsLuff());

    // The first panel runs up the zone's luff: its ring holds the luff's corners.
    const std::vector<Point3i> left = Edge(&CSailZone::GetLeftEdge, zone);
    const Point2i tack = Screen(left.front());
    bool found = false;
    for (const platform::PointD& p : polygons[0].points)
        found = found || (p.x == tack.x && p.y == tack.y);
    EXPECT_TRUE(found);
}

TEST(CSailZoneContentsFillTest, TopDownCrossCutsArePaintedBottomUpAndTheListIsPutBack)
{
    PatternedSail s(SailKind::Main);
    CSailZoneContents& c = s.root.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    c.AddCrossCut(70.0, 70.0);
    c.AddCrossCut(30.0, 30.0);
    CSailZoneContentsProbe::Lists(c, {0, 0, 0}, {0, 5, 1});
    ASSERT_TRUE(c.IsCrossCutOrderTopDown());

    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    Rects rects;
    c.DrawFilled(&s.root, g, kOrigin, kScale, false, &rects.list, true);

    EXPECT_EQ(c.GetCut(0)->GetLeft(), 70.0);
    EXPECT_EQ(c.GetCut(1)->GetLeft(), 30.0);
    EXPECT_EQ(canvas.OfKind(Kind::Polygon).size(), 3u);
    // The lowest panel is the last of the stored order.
    EXPECT_EQ(rects.Panels(), (std::vector<int>{2, 1, 0}));
    // A stored alignment out of range is painted as 0 and put back to 0.
    EXPECT_EQ(c.GetAlignments()[1], 0);
    const auto marks = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].pen.colour, (platform::Rgba{0x83, 0x39, 0xC6, 0xFF}));
    EXPECT_EQ(marks[0].pen.width, 2.0);
}

TEST(CSailZoneContentsFillTest, AZoneOfVerticalStyleWithoutSeamsIsOnePanel)
{
    PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
    CSailZoneContents& c = s.Zone(1).GetZoneData();
    c.SetStyle(PanelEnums::ZONE_VERTICAL);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    Rects rects;
    c.DrawFilled(&s.Zone(1), g, kOrigin, kScale, true, &rects.list, false);
    EXPECT_EQ(canvas.OfKind(Kind::Polygon).size(), 1u);
    ASSERT_EQ(rects.Panels(), (std::vector<int>{0}));
}

TEST(CSailZoneContentsFillTest, FilledRingsRoundHalvesUpOnTheScreenMirroredOrNot)
{
    CSailZoneContents c;
    // At scale 0.5: x 5 is 2.5 pixels, x -5 is -2.5; z 3 is 1.5 pixels up.
    std::vector<Point3i> ring = {Point3i(5, 0, 3), Point3i(-5, 0, 3), Point3i(0, 0, 0)};
    for (const bool mirror : {false, true}) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        Gdiplus::SolidBrush brush{Gdiplus::Color(0xFF102030)};
        CSailZoneContentsProbe::Polygon(c, g, &brush, Point2i(100, 200), 0.5, mirror, ring.data(), 3);
        const auto polygons = canvas.OfKind(Kind::Polygon);
        ASSERT_EQ(polygons.size(), 1u);
        // floor(2.5 + 0.5) = 3 and floor(-2.5 + 0.5) = -2; mirrored floor(0.5 - 2.5) = -2.
        EXPECT_EQ(polygons[0].points[0].x, mirror ? 98.0 : 103.0);
        EXPECT_EQ(polygons[0].points[1].x, mirror ? 103.0 : 98.0);
        EXPECT_EQ(polygons[0].points[0].y, 198.0);
        EXPECT_EQ(polygons[0].fillRule, platform::FillRule::Winding);
    }
}

TEST(CSailZoneContentsFillTest, AlignmentMarksFollowTheirSideFourPixelsOff)
{
    CSailZoneContents c;
    std::vector<Point3i> e1 = {Point3i(0, 0, 0), Point3i(0, 0, 1000)};
    std::vector<Point3i> e2 = {Point3i(1000, 0, 0), Point3i(1000, 0, 1000)};
    struct Case {
        int type;
        bool d;
        bool mirror;
        Point2i from, to; // none drawn when from = to = (0, 0)
    };
    // Scale 0.1 about (100, 200): e1 at x 100, e2 at x 200 (0 mirrored), heights 200 to 100.
    const Case cases[] = {
        {1, false, false, {104, 200}, {104, 100}}, {1, false, true, {96, 200}, {96, 100}},
        {1, true, false, {100, 196}, {100, 96}},   {2, false, false, {196, 200}, {196, 100}},
        {2, true, false, {200, 204}, {200, 104}},  {0, false, false, {150, 200}, {150, 100}},
        {3, false, false, {0, 0}, {0, 0}},
    };
    for (const Case& k : cases) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        CSailZoneContentsProbe::Marks(c, g, Point2i(100, 200), 0.1, k.mirror,
                                      static_cast<PanelEnums::EnumMaterialAlignment_t>(k.type), false, false, k.d,
                                      e1.data(), 2, e2.data(), 2, nullptr, 0);
        const auto lines = canvas.OfKind(Kind::Polyline);
        SCOPED_TRACE(k.type);
        if (k.from == Point2i(0, 0)) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points.front().x, k.from.x);
        EXPECT_EQ(lines[0].points.front().y, k.from.y);
        EXPECT_EQ(lines[0].points.back().x, k.to.x);
        EXPECT_EQ(lines[0].points.back().y, k.to.y);
    }
}

} // namespace

namespace {

bool HasCorner(const ui_rect& r, Point2i p)
{
    for (const Point2i& c : r.p)
        if (c == p)
            return true;
    return false;
}

TEST(CSailZoneContentsFillTest, FanIsPaintedFromTheTopDownWhenItsFirstSeamMeetsTheLeechHigher)
{
    struct Case {
        const char* what;
        double firstRight, lastRight;
        bool downward;
    };
    for (const Case& k : {Case{"first higher", 60.0, 30.0, true}, Case{"equal", 40.0, 40.0, false}}) {
        SCOPED_TRACE(k.what);
        PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
        CSailZone& zone = s.Zone(0);
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_FAN_CUT);
        c.AddCut(CSailRadialCut(0.0, 30.0, 0.0, k.firstRight));
        c.AddCut(CSailRadialCut(0.0, 60.0, 0.0, k.lastRight));
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        Rects rects;
        c.DrawFilled(&zone, g, kOrigin, kScale, false, &rects.list, false);
        EXPECT_EQ(canvas.OfKind(Kind::Polygon).size(), 3u);
        ASSERT_EQ(rects.Panels(), (std::vector<int>{0, 1, 2}));
        // The closing panel lies on the bottom polyline going down, on the top going up.
        const std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, zone);
        const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, zone);
        const ui_rect& closing = *rects.list.back();
        EXPECT_EQ(HasCorner(closing, Screen(bottom.back())), k.downward);
        EXPECT_EQ(HasCorner(closing, Screen(top.front())), !k.downward);
    }
}

TEST(CSailZoneContentsFillTest, RadialZonesPaintEachGoreAndTheLastDownToTheBottom)
{
    for (const PanelEnums::EnumZoneStyle_t style : {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD}) {
        SCOPED_TRACE(style);
        PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
        CSailZone& zone = s.Zone(0);
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(style);
        c.AddCut(CSailRadialCut(30.0, 0.0, 0.0, 0.0));
        c.AddCut(CSailRadialCut(60.0, 0.0, 0.0, 0.0));
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        Rects rects;
        c.DrawFilled(&zone, g, kOrigin, kScale, false, &rects.list, true);
        EXPECT_EQ(canvas.OfKind(Kind::Polygon).size(), 3u);
        EXPECT_EQ(canvas.OfKind(Kind::Polyline).size(), 3u); // one mark per gore
        ASSERT_EQ(rects.Panels(), (std::vector<int>{0, 1, 2}));
        const std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, zone);
        EXPECT_TRUE(HasCorner(*rects.list.back(), Screen(bottom.front())));
        EXPECT_TRUE(c.IsLuff());
    }
}

} // namespace

namespace {

using Rings = std::vector<std::vector<platform::PointD>>;

Rings PaintRings(CSailZoneContents& c, CSailZone& zone, double scale = kScale)
{
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    Rects rects;
    c.DrawFilled(&zone, g, kOrigin, scale, false, &rects.list, true);
    Rings rings;
    for (const auto& p : canvas.OfKind(Kind::Polygon))
        rings.push_back(p.points);
    return rings;
}

void CrossCuts(CSailZoneContents& c, const std::vector<double>& at)
{
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    for (const double p : at)
        c.AddCrossCut(p, p);
}

} // namespace

// The cross-cut fill keeps the surface line it lays along each seam: a repaint with
// nothing changed lays none and paints the same; a seam moved has its line laid again
// (only its own) and is painted as a zone that never saw the old place.
TEST(CSailZoneContentsFillTest, CrossCutRepaintReusesItsSeamLinesUntilASeamMoves)
{
    PatternedSail s(SailKind::Main);
    CSailZoneContents& c = s.root.GetZoneData();
    CrossCuts(c, {30.0, 50.0, 70.0});
    const Rings first = PaintRings(c, s.root);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(c.GetFillLinesLaid(), 3);
    EXPECT_EQ(PaintRings(c, s.root), first);
    EXPECT_EQ(c.GetFillLinesLaid(), 3) << "nothing changed: every line reused";

    c.GetCut(1)->SetLeft(55.0);
    c.GetCut(1)->SetRight(55.0);
    const Rings moved = PaintRings(c, s.root);
    EXPECT_EQ(c.GetFillLinesLaid(), 4) << "the moved seam's line alone is laid again";
    EXPECT_NE(moved, first);
    PatternedSail fresh(SailKind::Main);
    CSailZoneContents& f = fresh.root.GetZoneData();
    CrossCuts(f, {30.0, 55.0, 70.0});
    EXPECT_EQ(PaintRings(f, fresh.root), moved);
}

// A spinnaker's surface lays its lines in the mode a cross-cut development last
// switched it to: a fill kept from before the switch is laid again, as a zone that
// never saw the other mode paints it. At one pixel a model unit the rings are the
// lines themselves.
TEST(CSailZoneContentsFillTest, CrossCutRepaintLaysItsSeamLinesAgainWhenTheGeodesicModeChanges)
{
    constexpr double kModelUnits = 1.0;
    PatternedSail s(SailKind::Spinnaker);
    CSailZoneContents& c = s.root.GetZoneData();
    CrossCuts(c, {30.0, 50.0, 70.0});
    const Rings plain = PaintRings(c, s.root, kModelUnits);
    ASSERT_EQ(c.GetFillLinesLaid(), 3);

    s.sail->GetSurface(0.0).SetHybridCross(true);
    const Rings hybrid = PaintRings(c, s.root, kModelUnits);
    EXPECT_EQ(c.GetFillLinesLaid(), 6) << "every line laid again in the new mode";
    PatternedSail fresh(SailKind::Spinnaker);
    fresh.sail->GetSurface(0.0).SetHybridCross(true);
    CSailZoneContents& f = fresh.root.GetZoneData();
    CrossCuts(f, {30.0, 50.0, 70.0});
    const Rings freshHybrid = PaintRings(f, fresh.root, kModelUnits);
    EXPECT_TRUE(hybrid == freshHybrid);
    EXPECT_FALSE(freshHybrid == plain) << "the two modes lay different lines";
}
