// The seam editor's line view of a zone on the reference main: seams drawn between
// their ends with the handles and records the drags read, the root's cross cuts band
// by band, and the view fitted to a window.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/newPanelSelectPoint.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"

#include "CSailZoneContentsProbe.h"
#include "ZoneBands.h"
#include "ZoneView.h"
#include "support/Handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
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

Point3i AtPercent(std::vector<Point3i>& edge, double percent)
{
    const int n = static_cast<int>(edge.size());
    return GeomUtil::PointOnPolyLine(edge.data(), n, GeomUtil::SumLength(edge.data(), n) * percent / 100.0);
}

struct DrawnRecord {
    int location;
    Point2i at;
    double value;
    int index;
    bool operator==(const DrawnRecord&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DrawnRecord& r)
{
    return os << "{" << r.location << " (" << r.at.x << ", " << r.at.y << ") " << r.value << " " << r.index << "}";
}

std::vector<DrawnRecord> Read(const std::list<selectPoint*>& points)
{
    std::vector<DrawnRecord> v;
    for (const selectPoint* p : points)
        v.push_back({static_cast<int>(p->editLocation), p->screenPoint, p->modelPoint.x, p->index});
    return v;
}

TEST(CSailZoneContentsDrawTest, RadialSeamsRunBetweenTheirEndsWithDerivedEndsAndExactCorners)
{
    for (const bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
        CSailZone& zone = s.Zone(0);
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_VERTICAL);
        c.SetPanelNum(4);
        c.AddCut(CSailRadialCut(50.0, 50.0, 0.0, 0.0));  // top to bottom
        c.AddCut(CSailRadialCut(30.0, 0.0, 0.0, 0.0));   // only its top: the other end derived
        c.AddCut(CSailRadialCut(80.0, 100.0, 0.0, 0.0)); // onto the bottom's last point
        std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, zone);
        std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, zone);
        std::vector<Point3i> left = Edge(&CSailZone::GetLeftEdge, zone);

        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> points;
        Rects rects;
        c.Draw(&zone, g, kOrigin, kScale, mirror, &points, &rects.list);

        const auto screen = [&](const Point3i& p) { return Screen(p, mirror); };
        EXPECT_EQ(Read(points), (std::vector<DrawnRecord>{
                                    {3, screen(AtPercent(bottom, 50.0)), 50.0, 0},
                                    {2, screen(AtPercent(top, 50.0)), 50.0, 0},
                                    {2, screen(AtPercent(top, 30.0)), 30.0, 1},
                                    {4, screen(left.front()), 0.0, 1},
                                    {3, screen(bottom.back()), 100.0, 2},
                                    {2, screen(AtPercent(top, 80.0)), 80.0, 2},
                                }));
        const int r = GetGlobalSettings()->GetSelectPointDisplayRadius();
        for (const selectPoint* p : points) {
            EXPECT_EQ(p->objectType, zone_edit_point);
            EXPECT_EQ(p->subIndex, 0);
            EXPECT_EQ(p->pickRadius, r);
            EXPECT_EQ(p->zone, &zone);
        }
        // One straight line per seam in the seam pen, a disc at each end.
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0x00, 0x00, 0xFF, 0xFF}));
        EXPECT_EQ(lines[0].pen.width, 1.0);
        const auto discs = canvas.OfKind(Kind::FillEllipse);
        ASSERT_EQ(discs.size(), 6u);
        EXPECT_EQ(discs[0].brush.colour, (platform::Rgba{0xF4, 0x00, 0xD4, 0xFF}));
        EXPECT_EQ(discs[0].rect.x, points.front()->screenPoint.x - r);
        EXPECT_EQ(discs[0].rect.width, 2 * r);
        // The whole zone is one hit area.
        ASSERT_EQ(rects.list.size(), 1u);
        const ui_rect& area = *rects.list.front();
        EXPECT_EQ(area.p[0], screen(top.front()));
        EXPECT_EQ(area.p[1], screen(top.back()));
        EXPECT_EQ(area.p[2], screen(bottom.front()));
        EXPECT_EQ(area.p[3], screen(bottom.back()));
        EXPECT_EQ(area.zoneNum, 4);
        EXPECT_EQ(area.panelNum, 0);
        testsupport::FreeHandles(points);
    }
}

TEST(CSailZoneContentsDrawTest, CustomSeamCarriesItsScreenCurveAndItsControlPointKeepsItsSideWhenMirrored)
{
    Point2i handles[2];
    for (const bool mirror : {false, true}) {
        PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
        CSailZone& zone = s.Zone(0);
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_VERTICAL);
        c.AddCut(CSailRadialCut(50.0, 50.0, 0.0, 0.0));
        CSailRadialCut& seam = *c.GetCut(0);
        Point2d shape[3] = {Point2d(0.0, 0.0), Point2d(0.5, 0.1), Point2d(1.0, 0.0)};
        seam.GetCustomCurve().SetPoints(shape, 3, false);
        seam.SetUserCustomCurved(true);

        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> points;
        c.Draw(&zone, g, kOrigin, kScale, mirror, &points, nullptr);
        ASSERT_EQ(points.size(), 3u);
        const selectPoint& first = *points.front();
        const selectPoint& second = **std::next(points.begin());
        const selectPoint& control = *points.back();
        // The first end's record holds the drawn curve and the other end.
        EXPECT_GT(first.curve.size(), 2u);
        EXPECT_EQ(first.handlePoint, second.screenPoint);
        EXPECT_EQ(control.objectType, zone_curve_point);
        EXPECT_EQ(control.index, 0);
        EXPECT_EQ(control.subIndex, 1);
        EXPECT_TRUE(control.curve.empty());
        // The control point stands a tenth of the chord off its middle.
        const Point2i p = first.screenPoint;
        const Point2i q = second.screenPoint;
        const double chord = (p - q).norm();
        const Point2d middle((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
        const Point2d off(control.screenPoint.x - middle.x, control.screenPoint.y - middle.y);
        EXPECT_NEAR(off.norm(), 0.1 * chord, 1.5);
        handles[mirror ? 1 : 0] = control.screenPoint;
        testsupport::FreeHandles(points);
    }
    // Mirrored, it is the mirror image of the plain one: on the same side of the seam.
    EXPECT_NEAR(2 * kOrigin.x - handles[0].x, handles[1].x, 1);
    EXPECT_NEAR(handles[0].y, handles[1].y, 1);
}

TEST(CSailZoneContentsDrawTest, RootCrossCutsRecordFractionsAndTheirEndsEdges)
{
    PatternedSail s(SailKind::Main);
    CSailZoneContents& c = s.root.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    c.AddCrossCut(30.0, 35.0);
    c.AddCrossCut(60.0, 70.0);
    c.GetCut(1)->SetTop(20.0); // the second seam's left end lies on the top edge

    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> points;
    c.Draw(&s.root, g, kOrigin, kScale, false, &points, nullptr);

    ASSERT_EQ(points.size(), 4u);
    std::vector<DrawnRecord> got = Read(points);
    const int locations[4] = {0, 1, 2, 1};
    const double values[4] = {0.30, 0.35, 0.60, 0.70};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].location, locations[i]) << i;
        EXPECT_DOUBLE_EQ(got[i].value, values[i]) << i;
        EXPECT_EQ(got[i].index, i / 2);
    }
    // Each record stands where the seam's end lies on the sail.
    Point3i a;
    Point3i b;
    double alpha = 0.0;
    c.get_crosscut_end_points(&s.root, c.GetCut(0)->GetTopLeft() / 100.0, c.GetCut(0)->GetBottomRight() / 100.0, a, b,
                              alpha);
    EXPECT_EQ(got[0].at, Screen(a));
    EXPECT_EQ(got[1].at, Screen(b));
    // Every band is drawn in one-pixel segments of the seam pen.
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.points.size(), 2u);
        EXPECT_EQ(line.pen.width, 1.0);
    }
    testsupport::FreeHandles(points);

    // An older layout's root cuts are turned to leech positions by the first drawing,
    // by either form.
    for (const bool handles : {true, false}) {
        c.SetLeechCrossConvert();
        ASSERT_FALSE(c.GetLeechCrossConverted());
        if (handles)
            c.Draw(&s.root, g, kOrigin, kScale, false, static_cast<std::list<selectPoint*>*>(nullptr), nullptr);
        else
            c.Draw(&s.root, g, kOrigin, kScale, false, static_cast<std::list<newPanelSelectPoint*>*>(nullptr), nullptr);
        EXPECT_TRUE(c.GetLeechCrossConverted()) << handles;
    }
}

TEST(CSailZoneContentsDrawTest, ScaleOffsetKeepsThirtyPixelsFreeAndLeavesAFlatZoneAlone)
{
    for (const bool mirror : {false, true}) {
        PatternedSail s(SailKind::Main);
        CSailZoneContents& c = s.root.GetZoneData();
        ASSERT_TRUE(c.get_boundary(&s.root));
        Point2i offset;
        double scale = 0.0;
        c.ScaleOffset(660, 460, offset, scale, mirror);
        std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, s.root);
        std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, s.root);
        // The main is taller than wide: its height fills 400 of the 460 pixels.
        const int zTop = std::max(top.front().z, top.back().z);
        const int zBot = std::min(bottom.front().z, bottom.back().z);
        EXPECT_DOUBLE_EQ(scale, 400.0 / (zTop - zBot));
        const auto y = [&](int z) { return offset.y - modelunits::roundHalfUp(scale * z); };
        EXPECT_NEAR(y(zBot), 430, 1);
        EXPECT_NEAR(y(zTop), 30, 1);
        // The zone's forward edge stands 30 pixels in from its side of the window.
        const int xMin = std::min(top.front().x, bottom.front().x);
        const int xMax = std::max(top.back().x, bottom.back().x);
        const int edge = mirror ? offset.x - modelunits::roundHalfUp(scale * xMax)
                                : offset.x + modelunits::roundHalfUp(scale * xMin);
        EXPECT_NEAR(edge, 30, 1);
    }

    // A zone whose top and bottom stand at one height cannot be fitted.
    CSailZoneContents flat;
    CSailZoneContentsProbe::Edges(flat, {Point3i(0, 0, 100), Point3i(1000, 0, 100)},
                                  {Point3i(0, 0, 100), Point3i(1000, 0, 100)});
    Point2i offset(7, 8);
    double scale = 0.25;
    flat.ScaleOffset(660, 460, offset, scale, false);
    EXPECT_EQ(offset, Point2i(7, 8));
    EXPECT_EQ(scale, 0.25);
}

} // namespace
