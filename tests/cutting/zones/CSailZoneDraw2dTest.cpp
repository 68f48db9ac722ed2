// The zone tree drawn flat in the design editor, on the reference sails: outlines and
// labels of the leaves, the handles of the selected zones' cuts as the drags read
// them, and the older cross cuts of the root made ready for editing.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/newPanelSelectPoint.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "ZoneBands.h"
#include "ZoneView.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Handles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using referencedesigns::SailKind;
using zonebands::Band;
using zonebands::Column;
using zonebands::Edge;

using zoneview::kOrigin;
using zoneview::kScale;
using zoneview::PatternedSail;
using zoneview::Screen;

// The labels in the order they were drawn, so comparing lists also checks the order of the zones.
std::vector<std::string> Texts(const platform::RecordingCanvas& canvas)
{
    std::vector<std::string> v;
    for (const auto& p : canvas.OfKind(Kind::Text))
        v.push_back(p.text);
    return v;
}

// A select point reduced to what the tests compare. The defaulted equality lets whole lists be
// matched at once.
struct Handle {
    int location;
    Point2i at;
    int index;
    bool operator==(const Handle&) const = default;
};
// Lets a failed comparison print readable handles.
std::ostream& operator<<(std::ostream& os, const Handle& h)
{
    return os << "{" << h.location << " (" << h.at.x << ", " << h.at.y << ") " << h.index << "}";
}

std::vector<Handle> ReadHandles(const std::list<selectPoint*>& handles)
{
    std::vector<Handle> v;
    // Curve points and cut handles share one number. A curve point is stored as -subIndex - 1, so
    // 0 becomes -1 and 3 becomes -4, which keeps it below zero and apart from the locations 2 to 6
    // seen on the cuts.
    for (const selectPoint* p : handles)
        v.push_back({p->objectType == zone_curve_point ? -p->subIndex - 1 : static_cast<int>(p->editLocation),
                     p->screenPoint, p->index});
    return v;
}

TEST(CSailZoneDraw2dTest, LeavesDrawTheirOutlinesAndLabelsAndTheSelectedOnesTheirCutsHandles)
{
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        PatternedSail s(SailKind::Main);
        s.root.AddZone(Band(0.0, 0.5));
        s.root.AddZone(Band(0.5, 1.0));
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> handles;
        s.root.DrawOutline(g, kOrigin, kScale, flip, &handles, nullptr, false);

        EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"1", "2"}));
        // The expected places come from the zone's own top edge: its first point is handle 4, its
        // last is 5 and the middle one is 6.
        const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, s.Zone(0));
        const int r = GetGlobalSettings()->GetSelectPointDisplayRadius();
        // Only the lower band's top cut can move: the upper band's runs over the head.
        EXPECT_EQ(ReadHandles(handles), (std::vector<Handle>{{4, Screen(top.front(), flip), 0},
                                                      {5, Screen(top.back(), flip), 0},
                                                      {6, Screen(top[top.size() / 2], flip), 0}}));
        // The area that can be clicked is as large as the disc that is drawn.
        EXPECT_EQ(handles.front()->pickRadius, r);
        EXPECT_EQ(handles.front()->objectType, zone_edit_point);
        const auto discs = canvas.OfKind(Kind::FillEllipse);
        ASSERT_EQ(discs.size(), 3u);
        // The two ends share one colour and the middle handle has another.
        EXPECT_EQ(discs[0].brush.colour, (platform::Rgba{0xF4, 0x00, 0xD4, 0xFF}));
        EXPECT_EQ(discs[2].brush.colour, (platform::Rgba{0xC8, 0x00, 0xD4, 0xFF}));
        // A disc is recorded by its bounding box, so its left side is the centre less the radius.
        EXPECT_EQ(discs[2].rect.x, Screen(top[top.size() / 2], flip).x - r);
        // The outline runs through the lower band's four corners.
        bool hasCorner = false;
        // Exact comparison works because the expected point goes through the same conversion to
        // the screen as the drawn one.
        for (const auto& line : canvas.OfKind(Kind::Polyline))
            for (const platform::PointD& p : line.points)
                hasCorner = hasCorner || (p.x == Screen(top.back(), flip).x && p.y == Screen(top.back(), flip).y);
        EXPECT_TRUE(hasCorner);
        // The points belong to the caller once drawn. They are released and the list emptied here
        // because the same list is used again below, where it must stay empty.
        testsupport::FreeHandles(handles);

        // A zone not selected gives no handles; its outline is still drawn.
        s.Zone(0).SetSelected(false);
        platform::RecordingCanvas quiet;
        Gdiplus::Graphics q(&quiet);
        s.root.DrawOutline(q, kOrigin, kScale, flip, &handles, nullptr, false);
        EXPECT_TRUE(handles.empty());
        // Equal line counts show that clearing the selection takes away the handles and nothing of
        // the outline.
        EXPECT_EQ(quiet.OfKind(Kind::Polyline).size(), canvas.OfKind(Kind::Polyline).size());
    }
}

TEST(CSailZoneDraw2dTest, SideBySideZonesCarryTheirHandlesOnTheRightEdgeExceptOnASpinnaker)
{
    for (const SailKind kind : {SailKind::Main, SailKind::Spinnaker}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        PatternedSail s(kind);
        s.root.AddZone(Column(0.0, 0.4));
        s.root.AddZone(Column(0.4, 1.0));
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> handles;
        s.root.DrawOutline(g, kOrigin, kScale, false, &handles, nullptr, false);
        if (kind == SailKind::Spinnaker) {
            // Columns on a spinnaker give no handles, so there is nothing to compare or release.
            EXPECT_TRUE(handles.empty());
            continue;
        }
        const std::vector<Point3i> right = Edge(&CSailZone::GetRightEdge, s.Zone(0));
        // The right edge reads 3 at its first point and 2 at its last, so the numbers fall where
        // those of a top edge rise from 4 to 5.
        EXPECT_EQ(ReadHandles(handles), (std::vector<Handle>{{3, Screen(right.front()), 0},
                                                      {2, Screen(right.back()), 0},
                                                      {6, Screen(right[right.size() / 2]), 0}}));
        testsupport::FreeHandles(handles);
    }
}

TEST(CSailZoneDraw2dTest, CurveHandlesFollowTheTopCutsCustomPointsOrItsBezierForm)
{
    PatternedSail s(SailKind::Main);
    s.root.AddZone(Band(0.0, 0.5));
    s.root.AddZone(Band(0.5, 1.0));
    // A reference to the zone's own cut, so the changes made below show up in the next drawing.
    CSailCut& cut = s.Zone(0).GetTopCut();
    // Five points along the cut, the first and last of them at its ends. The ends are covered by
    // handles 4 and 5, so the curve adds only points 1 to 3 and the total is 2 + 3 = 5.
    std::vector<Point2d> pts{{0.0, 0.0}, {0.25, 0.01}, {0.5, 0.02}, {0.75, 0.01}, {1.0, 0.0}};
    cut.GetCustomCurve().SetPoints(pts.data(), 5, false);
    cut.SetUserCustomCurved(true);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    s.root.DrawOutline(g, kOrigin, kScale, false, &handles, nullptr, true);
    const std::vector<Handle> read = ReadHandles(handles);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].location, 4);
    EXPECT_EQ(read[1].location, 5);
    // Curve points 1 to 3: index -1, the point's number as the control index.
    EXPECT_EQ(read[2].location, -2);
    EXPECT_EQ(read[4].location, -4);
    EXPECT_EQ(read[3].index, -1);
    const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, s.Zone(0));
    // Only the first handle carries the whole edge as its curve, and its handle point is the far
    // end of the cut.
    EXPECT_EQ(handles.front()->curve.size(), top.size());
    EXPECT_EQ(handles.front()->handlePoint, Screen(top.back()));
    EXPECT_TRUE((*std::next(handles.begin()))->curve.empty());
    // The middle point's handle lies half way along the chord.
    const Point2i a = Screen(top.front()), b = Screen(top.back());
    // Only x is compared, with a few pixels to spare, as the bow of 0.02 moves the point off the
    // chord.
    EXPECT_NEAR(read[3].at.x, (a.x + b.x) / 2.0, 3.0);
    testsupport::FreeHandles(handles);

    // The custom form is switched off before the Bezier form is switched on, so that just one of
    // them shapes the cut.
    cut.SetUserCustomCurved(false);
    cut.SetBezierCurved(true);
    s.root.DrawOutline(g, kOrigin, kScale, false, &handles, nullptr, true);
    std::vector<int> controls;
    // The handles at the cut's ends are in the same list and are left out here.
    for (const selectPoint* p : handles)
        if (p->objectType == zone_curve_point)
            controls.push_back(p->subIndex);
    // The Bezier form numbers its control points from 0, whereas the custom points above began at
    // 1 because point 0 was an end.
    EXPECT_EQ(controls, (std::vector<int>{0, 1, 2, 3}));
    testsupport::FreeHandles(handles);
}

TEST(CSailZoneDraw2dTest, SplitHandlesAndLabelsOfTheNewPanelForm)
{
    PatternedSail s(SailKind::Main);
    s.root.AddZone(Band(0.0, 0.5));
    s.root.AddZone(Band(0.5, 1.0));
    // With sub-zones of its own the upper band is no longer a leaf, so its two columns are
    // labelled in its place.
    s.Zone(1).AddZone(Column(0.0, 0.4));
    s.Zone(1).AddZone(Column(0.4, 1.0));
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    // The type of the list selects the DrawOutline form that produces split handles.
    std::list<newPanelSelectPoint*> handles;
    s.root.DrawOutline(g, kOrigin, kScale, false, &handles, nullptr);
    // Zones below a band are labelled by the band's number and a letter.
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"1", "2\\a", "2\\b"}));
    std::vector<int> locations;
    std::vector<CSailZone*> zones;
    for (const newPanelSelectPoint* p : handles) {
        locations.push_back(p->location);
        zones.push_back(p->zone);
        EXPECT_EQ(p->value, 0.0);
    }
    // The lower band's top cut, then the first column's right cut.
    EXPECT_EQ(locations, (std::vector<int>{4, 5, 6, 3, 2, 6}));
    EXPECT_EQ(zones[0], &s.Zone(0));
    EXPECT_EQ(zones[3], s.Zone(1).GetSubZone(0));
    // The points were allocated by the drawing and are left to the caller to delete.
    for (newPanelSelectPoint* p : handles)
        delete p;
}

TEST(CSailZoneDraw2dTest, RootCrossCutsTurnToLeechPositionsOnceBeforeEditing)
{
    PatternedSail s(SailKind::Main);
    CSailZoneContents& c = s.root.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    // The cut runs from 20 to 30 percent, and the right end of 30 is the one the conversion
    // changes.
    c.AddCrossCut(20.0, 30.0);
    // Marks the contents for conversion; the change itself happens during the first drawing.
    c.SetLeechCrossConvert();
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::list<newPanelSelectPoint*> handles;
    s.root.DrawContents(g, kOrigin, kScale, false, &handles, nullptr);
    // The conversion writes the cut's own ends, not the seam's copy.
    const double once = c.GetCut(0)->CSailCut::GetRight();
    // The leech position works on fractions, so 30 percent goes in as 0.3 and the result is
    // multiplied by 100 to be a percentage again.
    EXPECT_DOUBLE_EQ(once, s.sail->ToLeechPos(0.3) * 100.0);
    s.root.DrawContents(g, kOrigin, kScale, false, &handles, nullptr);
    // An exact comparison, since a second drawing must leave the value alone; converting again
    // would map an already converted position.
    EXPECT_EQ(c.GetCut(0)->CSailCut::GetRight(), once);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(handles.empty());
}

} // namespace

TEST(CSailZoneDraw2dTest, ThePatternDrawsItsZonesThroughTheRootOnItsOwnSail)
{
    // The three bounds give two bands, 0 to 0.5 and 0.5 to 1.
    PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
    platform::RecordingCanvas direct;
    {
        // The inner block ends this Graphics and its handles before the sail is taken away from
        // the tree.
        Gdiplus::Graphics g(&direct);
        std::list<selectPoint*> handles;
        s.root.DrawOutline(g, kOrigin, kScale, false, &handles, nullptr, false);
        testsupport::FreeHandles(handles);
    }
    // A tree that lost its sail (as one read before the sail was set) takes the
    // pattern's again and draws the same.
    s.root.SetSail(nullptr);
    platform::RecordingCanvas viaPattern;
    Gdiplus::Graphics g(&viaPattern);
    std::list<selectPoint*> handles;
    s.pattern.DrawZones(g, kOrigin, kScale, false, &handles, nullptr);
    // The root is given the pattern's sail during the drawing and keeps it afterwards.
    EXPECT_EQ(s.root.GetSail(), s.sail.get());
    EXPECT_EQ(Texts(viaPattern), Texts(direct));
    // Without this the comparison of counts below would also pass if neither canvas had any lines.
    ASSERT_FALSE(direct.OfKind(Kind::Polyline).empty());
    EXPECT_EQ(viaPattern.OfKind(Kind::Polyline).size(), direct.OfKind(Kind::Polyline).size());
    EXPECT_FALSE(handles.empty());
    testsupport::FreeHandles(handles);
}
