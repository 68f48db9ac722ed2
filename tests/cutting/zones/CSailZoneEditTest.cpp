// The design editor's drags on the zone tree in the flat view, on the reference sails:
// boundary cuts following the mouse within their neighbours, whole cuts moved, the top
// cut's curve handles, and the zone a dragged seam end snaps to.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/UIInputState.h"
#include "cutting/zones/newPanelSelectPoint.h"
#include "geometry/GeomUtil.h"
#include "geometry/selectPoint.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "ZoneView.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using zonebands::Band;
using zonebands::Column;
using zonebands::Edge;

// The view every test draws in: a sail of about 15 m is some 600 pixels high.
using zoneview::kOrigin;
using zoneview::kScale;
using zoneview::PatternedSail;
using zoneview::Screen;

// The screen point a fraction f of the way from a to b.
Point2i Between(Point2i a, Point2i b, double f)
{
    // Each coordinate is rounded to a whole pixel, so the point can lie up to half a pixel off the
    // line. That is why tests that drag to such a point compare with a tolerance.
    return Point2i(static_cast<int>(std::lround(a.x + (b.x - a.x) * f)),
                   static_cast<int>(std::lround(a.y + (b.y - a.y) * f)));
}

// The four ends of a cut, in the order top, bottom, left, right that the braced initialisers below
// rely on. For a zone's boundary cuts the values are fractions from 0 to 1. For the seams inside a
// zone they are percentages from 0 to 100.
struct EditEnds {
    double top, bottom, left, right;
};
// Copies the values out, so ends taken before a drag can still be compared with the cut after it.
EditEnds CutEndsOf(CSailCut& c) { return {c.GetTop(), c.GetBottom(), c.GetLeft(), c.GetRight()}; }
// A tolerance of 0.0 demands equal values. Tests use it where a cut must have stayed untouched or
// where both zones must hold the very same numbers.
void ExpectEnds(CSailCut& c, EditEnds want, double tol)
{
    EXPECT_NEAR(c.GetTop(), want.top, tol);
    EXPECT_NEAR(c.GetBottom(), want.bottom, tol);
    EXPECT_NEAR(c.GetLeft(), want.left, tol);
    EXPECT_NEAR(c.GetRight(), want.right, tol);
}

// The root's corners on the screen: tack, clew, luff head, leech head.
struct Corners {
    Point2i bl, br, tl, tr;
};
// Relies on the bottom and top edges both running from luff to leech, so the front points are the
// luff corners and the back points the leech corners. A fraction along bl to tl is therefore
// measured on the luff's straight chord, not along its curve.
Corners RootCorners(CSailZone& root)
{
    const std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, root);
    const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, root);
    return {Screen(bottom.front()), Screen(bottom.back()), Screen(top.front()), Screen(top.back())};
}

TEST(CSailZoneEditTest, LuffEndFollowsTheMouseBetweenTheNeighboursAndCarriesTheNextZone)
{
    struct Case {
        double mouse;
        double want;
    };
    // Up the luff from the tack: held by the next zone's top (1.0 for the last band),
    // and by the zone below's bottom cut, not by the zone's own bottom.
    const Case cases[] = {{0.45, 0.45}, {0.9, 0.8}, {0.1, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouse);
        // A new sail for each case, since a drag changes cuts in two zones and would shift the
        // limits of the next case.
        PatternedSail s(SailKind::Main);
        s.Bands({0.0, 0.3, 0.6, 0.8, 1.0});
        const Corners k = RootCorners(s.root);
        newPanelSelectPoint handle(4, Point2i(), 0.0, 5, 0, &s.Zone(1));
        s.Zone(1).UiUpdateBoundaryPos(kOrigin, kScale, &handle, Between(k.bl, k.tl, c.mouse), false);
        // At about 600 pixels of sail height one pixel is some 0.0017 of the luff, so 0.005 leaves
        // room for about three pixels. The right end must stay at 0.6, as this handle moves only
        // the left one.
        ExpectEnds(s.Zone(1).GetTopCut(), {0.0, 0.0, c.want, 0.6}, 0.005);
        // The cut between two bands is stored twice, as the lower zone's top and the upper zone's
        // bottom. A drag has to write both, or the zones would gap or overlap.
        ExpectEnds(s.Zone(2).GetBottomCut(), {0.0, 0.0, c.want, 0.6}, 0.005);
        // The handle takes the held value, not the mouse's: after the drag to 0.9 it reads 0.8.
        EXPECT_EQ(handle.value, s.Zone(1).GetTopCut().GetLeft());
        // The neighbour's far cut is a limit and is not pushed along, so at 0.8 the left side of
        // Zone(2) shrinks to nothing.
        EXPECT_EQ(s.Zone(2).GetTopCut().GetLeft(), 0.8);
    }
}

// The lowest zone has no zone before it to give a lower limit, so the foot at 0.0 takes that part.
// Location 0 moves the same left end as location 4 in the test above.
TEST(CSailZoneEditTest, LowestZonesLuffEndStopsAtTheFootAndAtTheNextZonesTop)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.3, 0.6, 1.0});
    const Corners k = RootCorners(s.root);
    newPanelSelectPoint handle(0, Point2i(), 0.0, 5, 0, &s.Zone(0));
    s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, &handle, k.bl, false);
    EXPECT_EQ(s.Zone(0).GetTopCut().GetLeft(), 0.0);
    // Starts from the cut left on the foot by the first drag. The mouse at 0.95 is beyond
    // Zone(1)'s top at 0.6, so the end stops there, and the exact comparison holds because the
    // limit itself is stored.
    s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, &handle, Between(k.bl, k.tl, 0.95), false);
    EXPECT_EQ(s.Zone(0).GetTopCut().GetLeft(), 0.6);
    EXPECT_EQ(s.Zone(1).GetBottomCut().GetLeft(), 0.6);
}

// The leech end is read from the screen height alone. The mouse is put at the luff head's x on
// purpose: a projection onto the leech or a test of nearness would give another answer.
TEST(CSailZoneEditTest, LeechEndOfTheSelectPointFormFollowsTheScreenHeight)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.3, 0.6, 1.0});
    const Corners k = RootCorners(s.root);
    selectPoint handle(right_edge, Point2i(), 0.0, 5, 0, &s.Zone(1));
    // Level with 40 % of the leech's height, well inside the sail.
    const Point2i mouse(k.tl.x, k.br.y + static_cast<int>(std::lround((k.tr.y - k.br.y) * 0.4)));
    s.Zone(1).UiUpdateBoundaryPos(kOrigin, kScale, &handle, mouse, false);
    // Worked out again from the rounded pixel instead of using 0.4, which allows the comparison to
    // the last digits. Screen y grows downwards, so both differences are negative and the fraction
    // comes out positive.
    const double want = static_cast<double>(mouse.y - k.br.y) / (k.tr.y - k.br.y);
    EXPECT_DOUBLE_EQ(s.Zone(1).GetTopCut().GetRight(), want);
    EXPECT_DOUBLE_EQ(s.Zone(2).GetBottomCut().GetRight(), want);
    EXPECT_EQ(s.Zone(1).GetTopCut().GetLeft(), 0.6);
    // This form of the handle carries its value in modelPoint.x, where the other form uses value.
    EXPECT_DOUBLE_EQ(handle.modelPoint.x, want);
}

// On a spinnaker one dragged end sets both ends of the cut, which keeps it level across the
// symmetric sail. On the main in the tests above the opposite end stays where it was.
TEST(CSailZoneEditTest, SpinnakerCutEndsMoveTogetherInBothZones)
{
    PatternedSail s(SailKind::Spinnaker);
    s.Bands({0.0, 0.4, 0.7, 1.0});
    const Corners k = RootCorners(s.root);
    newPanelSelectPoint handle(0, Point2i(), 0.0, 5, 0, &s.Zone(1));
    s.Zone(1).UiUpdateBoundaryPos(kOrigin, kScale, &handle, Between(k.bl, k.tl, 0.55), false);
    // The position is taken from the result, so that the other three ends can be compared with it
    // exactly, free of pixel rounding.
    const double t = s.Zone(1).GetTopCut().GetLeft();
    EXPECT_NEAR(t, 0.55, 0.01);
    ExpectEnds(s.Zone(1).GetTopCut(), {0.0, 0.0, t, t}, 0.0);
    ExpectEnds(s.Zone(2).GetBottomCut(), {0.0, 0.0, t, t}, 0.0);
}

// Five cuts make four columns, and the drag moves the top cut of the second, at (0.55, 0.5). A
// bottom end dragged to 0.85 stops at 0.8, although the next cut's own bottom end is at 0.9. One
// dragged to 0.1 passes the 0.15 of the cut before, since the limit there is 0.05.
TEST(CSailZoneEditTest, SideCutEndsAreHeldByTheNeighboursTopEnds)
{
    struct Case {
        int location;
        double mouse;
        double want;
    };
    // The zone before has its bottom cut at (top 0.05, bottom 0.15), the zone after
    // its top cut at (top 0.8, bottom 0.9): both ends are held by the top values.
    const Case cases[] = {{3, 0.85, 0.8}, {3, 0.1, 0.1}, {2, 0.02, 0.05}, {2, 0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << " " << c.mouse);
        PatternedSail s(SailKind::Main);
        s.Columns(s.root, {{0.05, 0.15}, {0.25, 0.35}, {0.55, 0.5}, {0.8, 0.9}, {1.0, 1.0}});
        // Location 2 is the cut's top end and is measured along the root's top edge; location 3 is
        // its bottom end, measured along the foot. The mouse has to be laid on the matching edge
        // for its fraction to mean the same thing.
        const std::vector<Point3i> edge = c.location == 2 ? Edge(&CSailZone::GetTopEdge, s.root)
                                                          : Edge(&CSailZone::GetBottomEdge, s.root);
        const Point2i e0 = Screen(edge.front());
        const Point2i e1 = Screen(edge.back());
        const Point2i mouse = Between(e0, e1, c.mouse);
        newPanelSelectPoint handle(c.location, Point2i(), 0.0, 5, 0, &s.Zone(1));
        s.Zone(1).UiUpdateBoundaryPos(kOrigin, kScale, &handle, mouse, false);
        CSailCut& cut = s.Zone(1).GetTopCut();
        const double moved = c.location == 2 ? cut.GetTop() : cut.GetBottom();
        EXPECT_NEAR(moved, c.want, 0.005);
        // The end that was not dragged keeps its starting value: bottom 0.5 for location 2, top
        // 0.55 for location 3.
        EXPECT_EQ(c.location == 2 ? cut.GetBottom() : cut.GetTop(), c.location == 2 ? 0.5 : 0.55);
        ExpectEnds(s.Zone(2).GetBottomCut(), CutEndsOf(cut), 0.0);
    }
}

// A whole cut is moved by a difference, not to a position: the mouse's travel since the point
// stored in the handle, divided by the scale and by the length of the root's chord. A cut between
// columns uses only the travel in x, a cut between bands only that in y.
TEST(CSailZoneEditTest, WholeCutMovesByTheMouseSinceTheLastCall)
{
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        PatternedSail s(SailKind::Main);
        s.Columns(s.root, {{0.0, 0.0}, {0.4, 0.4}, {1.0, 1.0}});
        const std::vector<Point3i> foot = Edge(&CSailZone::GetBottomEdge, s.root);
        const double chord = (foot.back() - foot.front()).norm();
        newPanelSelectPoint handle(6, Point2i(300, 400), 0.0, 5, 0, &s.Zone(0));
        s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, &handle, Point2i(310, 390), flip);
        // Ten pixels to the right become 10 / kScale in model units, then a fraction of the foot's
        // chord. In the flipped view the same travel moves the cut the other way.
        const double d = (10.0 / kScale) / chord * (flip ? -1.0 : 1.0);
        ExpectEnds(s.Zone(0).GetTopCut(), {0.4 + d, 0.4 + d, 0.0, 0.0}, 1e-12);
        ExpectEnds(s.Zone(1).GetBottomCut(), {0.4 + d, 0.4 + d, 0.0, 0.0}, 1e-12);
        // Only the used direction is taken over into the handle: x goes to 310, while y stays at
        // 400 although the mouse is at 390.
        EXPECT_EQ(handle.screen, Point2i(310, 400));
        // The next call moves only by what the mouse moved since.
        s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, &handle, Point2i(310, 380), flip);
        // The mouse's x is still 310, so the travel is zero and the cut stays. Had the handle kept
        // its old 300, the same ten pixels would be added a second time.
        EXPECT_NEAR(s.Zone(0).GetTopCut().GetTop(), 0.4 + d, 1e-12);
    }
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.5, 1.0});
    const std::vector<Point3i> luffTop = Edge(&CSailZone::GetTopEdge, s.root);
    const std::vector<Point3i> luffBottom = Edge(&CSailZone::GetBottomEdge, s.root);
    // The front points of the top and bottom edges are the luff's two ends, so this is the length
    // of the luff's chord, the measure for a cut moved up or down.
    const double height = (luffTop.front() - luffBottom.front()).norm();
    selectPoint handle(edge_middle, Point2i(300, 400), 0.25, 5, 0, &s.Zone(0));
    s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, &handle, Point2i(290, 380), false);
    // The mouse goes from y 400 to 380, which is 20 pixels up the screen and so raises the cut.
    // The ten pixels it moves in x have no effect.
    const double d = (20.0 / kScale) / height;
    ExpectEnds(s.Zone(0).GetTopCut(), {0.0, 0.0, 0.5 + d, 0.5 + d}, 1e-12);
    ExpectEnds(s.Zone(1).GetBottomCut(), {0.0, 0.0, 0.5 + d, 0.5 + d}, 1e-12);
    EXPECT_EQ(handle.screenPoint, Point2i(300, 380));
    // Moving the whole cut leaves the handle's value alone, since neither end is picked by itself.
    EXPECT_EQ(handle.modelPoint.x, 0.25);
}

// A scale of zero cannot turn pixels into model lengths. Both forms of the handle must then leave
// cuts and handle as they were, for a column as well as for a band.
TEST(CSailZoneEditTest, DragInAViewOfNoScaleLeavesTheCutsAsTheyAre)
{
    for (const int location : {0, 1, 2, 3, 6}) {
        SCOPED_TRACE(location);
        PatternedSail s(SailKind::Main);
        s.Columns(s.root, {{0.0, 0.0}, {0.4, 0.45}, {1.0, 1.0}});
        PatternedSail bands(SailKind::Main);
        bands.Bands({0.0, 0.5, 1.0});
        for (CSailZone* z : {&s.Zone(0), &bands.Zone(0)}) {
            const EditEnds before = CutEndsOf(z->GetTopCut());
            // The value 0.7 matches no cut end here, so any write to the handle would show.
            newPanelSelectPoint handle(location, Point2i(5, 5), 0.7, 5, 0, z);
            z->UiUpdateBoundaryPos(kOrigin, 0.0, &handle, Point2i(40, 60), false);
            ExpectEnds(z->GetTopCut(), before, 0.0);
            EXPECT_EQ(handle.value, 0.7);
            // Both handle forms share the same location numbers, which is what makes this cast
            // valid.
            selectPoint point(static_cast<edit_location>(location), Point2i(5, 5), 0.7, 5, 0, z);
            z->UiUpdateBoundaryPos(kOrigin, 0.0, &point, Point2i(40, 60), false);
            ExpectEnds(z->GetTopCut(), before, 0.0);
            EXPECT_EQ(point.modelPoint.x, 0.7);
        }
    }
}

TEST(CSailZoneEditTest, NullHandleAndUnknownLocationChangeNothing)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.5, 1.0});
    // The cast picks the overload: a bare nullptr would fit both pointer types and not compile.
    s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, static_cast<newPanelSelectPoint*>(nullptr), Point2i(1, 1), false);
    s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, static_cast<selectPoint*>(nullptr), Point2i(1, 1), false);
    // Location 7 is none of the ends or the whole cut dragged in the tests above, so the call must
    // fall through without touching the cut or the handle's 0.3.
    newPanelSelectPoint handle(7, Point2i(), 0.3, 5, 0, &s.Zone(0));
    s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, &handle, Point2i(200, 200), false);
    ExpectEnds(s.Zone(0).GetTopCut(), {0.0, 0.0, 0.5, 0.5}, 0.0);
    EXPECT_EQ(handle.value, 0.3);
}

// ---- The top cut's curve.

struct CurvedBand {
    // Two bands of which the lower one's top cut, at 0.5, carries a curve, with the chord of that
    // cut in screen pixels. The chord is what turns a mouse point into curve units.
    PatternedSail s;
    Point2i start, end;
    double length;

    // A custom curve starts flat with its points evenly spread: five points lie at 0, 0.25, 0.5,
    // 0.75 and 1 along the chord. It needs at least two, as one would divide zero by zero. For a
    // Bezier curve the count is ignored.
    CurvedBand(SailKind kind, bool custom, int points) : s(kind)
    {
        s.Bands({0.0, 0.5, 1.0});
        CSailCut& cut = s.Zone(0).GetTopCut();
        if (custom) {
            std::vector<Point2d> pts;
            for (int i = 0; i < points; ++i)
                pts.emplace_back(static_cast<double>(i) / (points - 1), 0.0);
            cut.GetCustomCurve().SetPoints(pts.data(), points, false);
            cut.SetUserCustomCurved(true);
        } else {
            cut.SetBezierCurved(true);
        }
        // The edge is read after the curve is set, but only its end points are used, so start and
        // end give the straight chord whatever the curve between them does.
        const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, s.Zone(0));
        start = Screen(top.front());
        end = Screen(top.back());
        length = (end - start).norm();
    }
    // A screen point at along the chord, across it by pixels (positive: up the screen
    // for a chord running left to right).
    Point2i At(double along, double across) const
    {
        // (dx, dy) is the unit vector along the chord and (dy, -dx) the one across it. For a level
        // chord, dx = 1 and dy = 0, so 20 pixels across lower the screen y by 20, which is up.
        // Neither argument is held to a range, so tests can reach beyond the chord's ends.
        const double dx = (end.x - start.x) / length;
        const double dy = (end.y - start.y) / length;
        return Point2i(static_cast<int>(std::lround(start.x + dx * along * length + dy * across)),
                       static_cast<int>(std::lround(start.y + dy * along * length - dx * across)));
    }
    void Drag(int index, Point2i mouse)
    {
        // This constructor makes a handle for a point of a curve. The -1 stands where a seam's
        // index would go and means the zone's own top cut; index picks the point or Bezier handle
        // on it.
        selectPoint handle(&s.Zone(0), Point2i(), -1, index, 5);
        s.Zone(0).UiUpdateBoundaryPos(kOrigin, kScale, &handle, mouse, false);
    }
};

// The mouse is projected onto the chord and both parts are divided by its length, so the curve
// does not depend on the view's scale. Point 2 starts at (0.5, 0).
TEST(CSailZoneEditTest, CustomCurveHandleTakesTheMouseInChordUnitsAndTheNextZoneFollows)
{
    CurvedBand b(SailKind::Main, true, 5);
    b.Drag(2, b.At(0.6, 20.0));
    const Point2d p = b.s.Zone(0).GetTopCut().GetCustomCurve().GetPoint(2);
    EXPECT_NEAR(p.x, 0.6, 0.01);
    // The mouse is 20 pixels up the screen, which is negative in the curve's own y.
    EXPECT_NEAR(p.y, -20.0 / b.length, 0.01);
    CSailCut& next = b.s.Zone(1).GetBottomCut();
    EXPECT_TRUE(next.IsUserCustomCurved());
    // Both zones must hold the same curve, point for point, since each describes the same line on
    // the sail.
    EXPECT_EQ(next.GetCustomCurve().GetPoint(2), p);
}

TEST(CSailZoneEditTest, CurveHandlesBeyondTheChordsEndsChangeNothing)
{
    for (const double along : {-0.2, 0.0, 1.0, 1.3}) {
        SCOPED_TRACE(along);
        CurvedBand custom(SailKind::Main, true, 5);
        // For 0 and 1 the stored end points are used directly. At() rounds to whole pixels, which
        // could put the projection slightly inside the chord and make the drag count.
        custom.Drag(2, along == 0.0 ? custom.start : along == 1.0 ? custom.end : custom.At(along, 15.0));
        EXPECT_EQ(custom.s.Zone(0).GetTopCut().GetCustomCurve().GetPoint(2), Point2d(0.5, 0.0));
        CurvedBand bezier(SailKind::Main, false, 0);
        bezier.Drag(3, along == 0.0 ? bezier.start : along == 1.0 ? bezier.end : bezier.At(along, 15.0));
        // 0.15 is the length the handle starts with, so an equal value shows that the drag was
        // refused.
        EXPECT_EQ(bezier.s.Zone(0).GetTopCut().GetBezierMidHandleLength(), 0.15);
    }
    // In a view of no scale the chord has no length: nothing moves.
    CurvedBand flat(SailKind::Main, true, 5);
    selectPoint handle(&flat.s.Zone(0), Point2i(), -1, 2, 5);
    flat.s.Zone(0).UiUpdateBoundaryPos(kOrigin, 0.0, &handle, flat.At(0.5, 10.0), false);
    EXPECT_EQ(flat.s.Zone(0).GetTopCut().GetCustomCurve().GetPoint(2), Point2d(0.5, 0.0));
}

// Handle 3 sets the middle handle's length as the distance from the chord's middle back towards
// its start. At 0.3 this is 0.5 - 0.3 = 0.2; at 0.6 it would be -0.1 and is held at 0.05.
TEST(CSailZoneEditTest, BezierHandlesSetTheirTangentsMidPointAndHeldMidLength)
{
    CurvedBand b(SailKind::Main, false, 0);
    CSailCut& cut = b.s.Zone(0).GetTopCut();
    b.Drag(3, b.At(0.6, 0.0));
    EXPECT_EQ(cut.GetBezierMidHandleLength(), 0.05);
    b.Drag(3, b.At(0.3, 0.0));
    EXPECT_NEAR(cut.GetBezierMidHandleLength(), 0.2, 0.01);
    // Handle 2 moves the middle point only across the chord. The mouse is at 0.8 along it, yet x
    // stays 0.5.
    b.Drag(2, b.At(0.8, 10.0));
    EXPECT_EQ(cut.GetBezierMidPoint().x, 0.5);
    EXPECT_NEAR(cut.GetBezierMidPoint().y, -10.0 / b.length, 0.005);
    // Kept to show that on a main handle 0 moves its own tangent alone; on a spinnaker the other
    // one follows.
    const Point2d t2 = cut.GetT2();
    b.Drag(0, b.At(0.25, 10.0));
    EXPECT_NEAR(cut.GetT1().x, 0.25, 0.01);
    EXPECT_EQ(cut.GetT2(), t2);
    EXPECT_TRUE(b.s.Zone(1).GetBottomCut().IsBezierCurved());
    EXPECT_EQ(b.s.Zone(1).GetBottomCut().GetT1(), cut.GetT1());
}

// Moving a point on one half writes its mirror image on the other: the same y, and x taken from 1.
// A point may not cross the centre, so point 1 dragged to 0.7 is held at 0.49 and point 3 lands at
// 0.51, with point 2 left at 0.5.
TEST(CSailZoneEditTest, SpinnakerCurvesStayMirroredAboutTheCentreLine)
{
    CurvedBand custom(SailKind::Spinnaker, true, 5);
    custom.Drag(1, custom.At(0.7, 0.0));
    const CEditableCurve& curve = custom.s.Zone(0).GetTopCut().GetCustomCurve();
    const Point2d p1 = curve.GetPoint(1);
    const Point2d p3 = curve.GetPoint(3);
    EXPECT_EQ(p1.x, 0.49);
    // Written as a subtraction because the literal 0.51 need not be the same double as 1.0 - 0.49.
    EXPECT_EQ(p3.x, 1.0 - 0.49);
    EXPECT_EQ(p1.y, p3.y);
    EXPECT_EQ(curve.GetPoint(2).x, 0.5);

    CurvedBand bezier(SailKind::Spinnaker, false, 0);
    bezier.Drag(0, bezier.At(0.3, 0.0));
    const CSailCut& cut = bezier.s.Zone(0).GetTopCut();
    EXPECT_NEAR(cut.GetT1().x, 0.3, 0.02);
    EXPECT_DOUBLE_EQ(cut.GetT2().x, 1.0 - cut.GetT1().x);
    EXPECT_EQ(cut.GetT2().y, cut.GetT1().y);
}

// ---- Snap partners.

// Gives a zone's contents seams at these (top, bottom, left, right) ends.
void SetSeams(CSailZone& zone, std::vector<EditEnds> seams)
{
    // The order of the list gives the index by which handles and GetCut find a seam. An end of 0
    // stands for an edge the seam does not run to, so {0, 0, 40, 42} goes from the left edge to
    // the right one.
    for (const EditEnds& e : seams) {
        CSailRadialCut seam(e.top, e.bottom, e.left, e.right);
        zone.GetZoneData().AddCut(seam);
    }
}

// A right end is compared with the left ends of the zone after it, and a left end with the right
// ends of the zone before. From 46 the left ends 20, 50 and 50.5 are 26, 4 and 4.5 away, so 50
// wins. From 35 the right ends 33 and 38 are 2 and 3 away, so 33 wins.
TEST(CSailZoneEditTest, SeamEndOnASideSnapsToTheNearestSeamOfTheZoneBesideIt)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.3, 0.6, 1.0});
    SetSeams(s.Zone(1), {{0.0, 0.0, 40.0, 42.0}});
    SetSeams(s.Zone(2), {{0.0, 0.0, 20.0, 30.0}, {0.0, 0.0, 50.0, 55.0}, {0.0, 0.0, 50.5, 60.0}});
    SetSeams(s.Zone(0), {{0.0, 0.0, 10.0, 33.0}, {0.0, 0.0, 10.0, 38.0}});
    // The mouse passed below is an empty point: this form of the snap starts from the value in the
    // handle.
    newPanelSelectPoint right(5, Point2i(), 46.0, 5, 0, &s.Zone(1));
    s.Zone(1).UpdateUISnap(kOrigin, kScale, &right, Point2i(), false);
    EXPECT_EQ(s.Zone(1).GetZoneData().GetCut(0)->GetRight(), 50.0);
    newPanelSelectPoint left(4, Point2i(), 35.0, 5, 0, &s.Zone(1));
    s.Zone(1).UpdateUISnap(kOrigin, kScale, &left, Point2i(), false);
    EXPECT_EQ(s.Zone(1).GetZoneData().GetCut(0)->GetLeft(), 33.0);
    // The top zone has no zone after it.
    newPanelSelectPoint none(5, Point2i(), 46.0, 5, 0, &s.Zone(2));
    // With no zone to snap to, the seam keeps its own 30; it does not take over the handle's 46
    // either.
    s.Zone(2).UpdateUISnap(kOrigin, kScale, &none, Point2i(), false);
    EXPECT_EQ(s.Zone(2).GetZoneData().GetCut(0)->GetRight(), 30.0);
}

TEST(CSailZoneEditTest, TopAndBottomEndsOfAColumnSnapOnlyToAColumnMeetingIt)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.3, 0.6, 1.0});
    // The middle band in two columns cut at 0.4; the band above has a column whose
    // left cut starts there (bottom 0.4), the band below none ending there.
    s.Columns(s.Zone(1), {{0.0, 0.0}, {0.4, 0.4}, {1.0, 1.0}});
    // The cut leans, with its top at 0.5 and its bottom at 0.4. Only the bottom end lies on the
    // edge shared with the middle band, so that is the one that has to match.
    s.Columns(s.Zone(2), {{0.0, 0.0}, {0.5, 0.4}, {1.0, 1.0}});
    s.Columns(s.Zone(0), {{0.0, 0.0}, {0.2, 0.2}, {0.7, 0.7}, {1.0, 1.0}});
    CSailZone& column = *s.Zone(1).GetSubZone(1);
    SetSeams(column, {{30.0, 50.0, 0.0, 0.0}});
    SetSeams(*s.Zone(2).GetSubZone(1), {{0.0, 10.0, 0.0, 0.0}, {0.0, 60.0, 0.0, 0.0}});
    // The seam in the band below is a lure: its column starts at 0.2, not at 0.4, so the dragged
    // bottom end must ignore it and stay at 50.
    SetSeams(*s.Zone(0).GetSubZone(1), {{45.0, 0.0, 0.0, 0.0}});

    // Both columns' ends are carried onto the band's edge: 40 % of the column is
    // 0.4 + 0.6 x 0.4 = 0.64; the column above's bottoms 10 and 60 are
    // 0.4 + 0.6 w = 0.46 and 0.76; the nearer, 0.76, is 60 % of the column.
    newPanelSelectPoint top(2, Point2i(), 40.0, 5, 0, &column);
    column.UpdateUISnap(kOrigin, kScale, &top, Point2i(), false);
    EXPECT_NEAR(column.GetZoneData().GetCut(0)->GetTop(), 60.0, 1e-9);

    newPanelSelectPoint bottom(3, Point2i(), 50.0, 5, 0, &column);
    column.UpdateUISnap(kOrigin, kScale, &bottom, Point2i(), false);
    EXPECT_EQ(column.GetZoneData().GetCut(0)->GetBottom(), 50.0);
}

TEST(CSailZoneEditTest, BottomEndOfARootZoneSnapsIntoTheColumnBelowHoldingIt)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.3, 0.6, 1.0});
    s.Columns(s.Zone(0), {{0.0, 0.0}, {0.2, 0.2}, {0.7, 0.7}, {1.0, 1.0}});
    SetSeams(s.Zone(1), {{0.0, 50.0, 0.0, 0.0}});
    SetSeams(*s.Zone(0).GetSubZone(1), {{45.0, 0.0, 0.0, 0.0}, {80.0, 0.0, 0.0, 0.0}});
    SetSeams(*s.Zone(0).GetSubZone(2), {{5.0, 0.0, 0.0, 0.0}});
    // v / 100 = 0.5 lies in the second column (0.2 to 0.7); the root's zones are not
    // carried through spans.
    newPanelSelectPoint bottom(3, Point2i(), 50.0, 5, 0, &s.Zone(1));
    s.Zone(1).UpdateUISnap(kOrigin, kScale, &bottom, Point2i(), false);
    EXPECT_EQ(s.Zone(1).GetZoneData().GetCut(0)->GetBottom(), 45.0);
    // 0.75 lies in the third, whose top ends are carried onto the band's edge:
    // 0.7 + 0.3 x 0.05.
    newPanelSelectPoint third(3, Point2i(), 75.0, 5, 0, &s.Zone(1));
    s.Zone(1).UpdateUISnap(kOrigin, kScale, &third, Point2i(), false);
    EXPECT_NEAR(s.Zone(1).GetZoneData().GetCut(0)->GetBottom(), 71.5, 1e-9);
}

// The two halves of a spinnaker are mirror images with seams paired by index. The right end at 45
// snaps to the other half's left end at 50, the nearer of 20 and 50. Seam 0 of the other half is
// then rewritten from it: left becomes 50, and top is 100 - 30 = 70.
TEST(CSailZoneEditTest, SpinnakerHalfTakesTheSnappedSeamMirrored)
{
    PatternedSail s(SailKind::Spinnaker);
    s.Columns(s.root, {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
    CSailZone& half = s.Zone(0);
    CSailZone& other = s.Zone(1);
    SetSeams(half, {{30.0, 0.0, 0.0, 20.0}});
    SetSeams(other, {{70.0, 0.0, 20.0, 0.0}, {0.0, 0.0, 50.0, 0.0}});
    newPanelSelectPoint right(5, Point2i(), 45.0, 5, 0, &half);
    half.UpdateUISnap(kOrigin, kScale, &right, Point2i(), false);
    EXPECT_EQ(half.GetZoneData().GetCut(0)->GetRight(), 50.0);
    ExpectEnds(*other.GetZoneData().GetCut(0), {70.0, 0.0, 50.0, 0.0}, 0.0);
}

// One seam divides the band into two panels, so panel index 1 exists.
TEST(CSailZoneEditTest, StepsThePickedPanelsMaterialAndAlignment)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.5, 1.0});
    SetSeams(s.Zone(0), {{0.0, 0.0, 30.0, 30.0}});
    s.Zone(0).NextMaterial(1);
    s.Zone(0).NextAlignment(0);
    EXPECT_EQ(s.Zone(0).GetZoneData().GetMaterial(&s.Zone(0), 1), 1);
    EXPECT_EQ(s.Zone(0).GetZoneData().GetAlignment(0), 1);
}

} // namespace

namespace {

// ---- A seam end dragged inside a zone.

struct SeamedBand {
    // The lower band with seams at 30, 60 and 80 % running from its foot to its top edge. zone
    // points into the tree owned through s, so it is good only as long as s lives.
    PatternedSail s{SailKind::Main};
    CSailZone* zone = nullptr;

    SeamedBand()
    {
        s.Bands({0.0, 0.5, 1.0});
        zone = &s.Zone(0);
        SetSeams(*zone, {{30.0, 30.0, 0.0, 0.0}, {60.0, 60.0, 0.0, 0.0}, {80.0, 80.0, 0.0, 0.0}});
    }
    // The screen point at pct percent along one of the zone's edges.
    Point2i On(Point3i* (CSailZone::*get)(int&), double pct)
    {
        // The edge getter is passed as a member pointer, so one helper can place the mouse on
        // whichever edge a test needs.
        std::vector<Point3i> e = Edge(get, *zone);
        return Screen(GeomUtil::PointOnPolyLinePercentage(e.data(), static_cast<int>(e.size()), pct));
    }
    CSailRadialCut& Seam(int i) { return *zone->GetZoneData().GetCut(i); }
};

TEST(CSailZoneEditTest, SeamEndFollowsTheMouseAlongItsEdgeBetweenItsNeighbours)
{
    struct Case {
        double mouse;
        double want;
    };
    // Seam 1 starts at 60 between seams at 30 and 80, which are its limits: 95 is held at 80 and
    // 10 at 30.
    const Case cases[] = {{70.0, 70.0}, {95.0, 80.0}, {10.0, 30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouse);
        SeamedBand b;
        newPanelSelectPoint handle(top_edge, Point2i(), 60.0, 5, 1, b.zone);
        b.zone->UpdateUI(kOrigin, kScale, &handle, b.On(&CSailZone::GetTopEdge, c.mouse), false);
        EXPECT_NEAR(b.Seam(1).GetTop(), c.want, 1.0);
        // The radial cut has a getter of its own beside the base class's, and both must give the
        // new position after a drag.
        EXPECT_EQ(b.Seam(1).CSailCut::GetTop(), b.Seam(1).GetTop());
        EXPECT_EQ(b.Seam(1).GetBot(), 60.0);
        // Here the handle follows the mouse, not the held seam: for a mouse at 95 it reads about
        // 95 while the seam stops at 80. The drag of a zone's boundary cut stores the held value
        // instead.
        EXPECT_NEAR(handle.value, c.mouse, 1.0);
    }
}

TEST(CSailZoneEditTest, SeamEndRunsRoundTheCornerOntoTheNextEdge)
{
    // Seam 2 is the last one, so no neighbour stands between it and the corner. Past the corner
    // the end changes edges: the top end is cleared to 0, the right end is set, and the handle's
    // location changes with it, so that the next call works on the right edge.
    SeamedBand b;
    const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, *b.zone);
    // Beyond the top edge's leech end, level with 40 % up the leech.
    const Point2i mouse(Screen(top.back()).x + 30, b.On(&CSailZone::GetRightEdge, 40.0).y);
    newPanelSelectPoint handle(top_edge, Point2i(), 80.0, 5, 2, b.zone);
    b.zone->UpdateUI(kOrigin, kScale, &handle, mouse, false);
    EXPECT_EQ(handle.location, right_edge);
    EXPECT_EQ(b.Seam(2).GetTop(), 0.0);
    EXPECT_NEAR(b.Seam(2).GetRight(), 40.0, 1.5);
    EXPECT_EQ(handle.value, b.Seam(2).GetRight());

    // A view of no scale and a seam not in the list leave the seams alone.
    newPanelSelectPoint flat(top_edge, Point2i(), 60.0, 5, 1, b.zone);
    b.zone->UpdateUI(kOrigin, 0.0, &flat, mouse, false);
    // The list holds seams 0 to 2, so index 3 is one past its end.
    newPanelSelectPoint missing(top_edge, Point2i(), 60.0, 5, 3, b.zone);
    b.zone->UpdateUI(kOrigin, kScale, &missing, mouse, false);
    EXPECT_EQ(b.Seam(1).GetTop(), 60.0);
    EXPECT_EQ(flat.value, 60.0);
}

} // namespace

namespace {

// ---- The select-point form of the snap.

TEST(CSailZoneEditTest, SelectPointSnapTakesTheNearestColumnAndFallsBackToTheZoneBeside)
{
    // The two handle forms choose the partner column differently. The column above starts at 0.41
    // and this one at 0.4: the first form wants the positions to meet and leaves the end at 30,
    // the second takes the nearest and snaps to about 11.5 %.
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.3, 0.6, 1.0});
    s.Columns(s.Zone(1), {{0.0, 0.0}, {0.4, 0.4}, {1.0, 1.0}});
    // The band above's column starts near, not exactly at, the column's left top.
    s.Columns(s.Zone(2), {{0.0, 0.0}, {0.5, 0.41}, {1.0, 1.0}});
    CSailZone& column = *s.Zone(1).GetSubZone(1);
    CSailZone& above = *s.Zone(2).GetSubZone(1);
    CSailZone& beside = *s.Zone(1).GetSubZone(0);
    SetSeams(column, {{30.0, 50.0, 0.0, 0.0}});
    SetSeams(above, {{0.0, 10.0, 0.0, 0.0}});
    SetSeams(beside, {{0.0, 0.0, 0.0, 0.0}});
    const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, column);
    UIInputState input;

    newPanelSelectPoint exact(2, Point2i(), 30.0, 5, 0, &column);
    column.UpdateUISnap(kOrigin, kScale, &exact, Point2i(), false);
    EXPECT_EQ(column.GetZoneData().GetCut(0)->GetTop(), 30.0);

    selectPoint nearest(top_edge, Screen(top.front()), 30.0, 5, 0, &column);
    column.UpdateUISnap(kOrigin, kScale, &nearest, Screen(top[top.size() / 3]), false, input);
    // The column above's bottom 10 % is 0.41 + 0.59 x 0.1 of the band's top edge,
    // (0.4 + 0.6 x 0.1 ...) back in the column: (0.469 - 0.4) / 0.6.
    EXPECT_NEAR(column.GetZoneData().GetCut(0)->GetTop(), (0.469 - 0.4) / 0.6 * 100.0, 1e-9);

    // No band below holds a column ending at the column's left bottom: the column
    // beside it is the partner. Its top ends lie on the band's edge left of the
    // column, beyond the column's own edge: the end stays where it was.
    selectPoint bottom(bottom_edge, Point2i(), 50.0, 5, 0, &column);
    const std::vector<Point3i> foot = Edge(&CSailZone::GetBottomEdge, column);
    column.UpdateUISnap(kOrigin, kScale, &bottom, Screen(foot[foot.size() / 2]), false, input);
    EXPECT_EQ(column.GetZoneData().GetCut(0)->GetBottom(), 50.0);
    // A partner end inside the column's span is taken: the band below, split at 0.4,
    // offers a top at 25 % of its second column (0.4 + 0.6 x 0.25 = 0.55 of the band).
    s.Columns(s.Zone(0), {{0.0, 0.0}, {0.4, 0.4}, {1.0, 1.0}});
    // Both columns span 0.4 to 1 of the shared edge, so carrying the end over and back gives the
    // same number: (0.55 - 0.4) / 0.6 = 25 %.
    SetSeams(*s.Zone(0).GetSubZone(1), {{25.0, 0.0, 0.0, 0.0}});
    column.UpdateUISnap(kOrigin, kScale, &bottom, Screen(foot[foot.size() / 2]), false, input);
    EXPECT_NEAR(column.GetZoneData().GetCut(0)->GetBottom(), 25.0, 1e-9);
}

// The side-view angle between the seam and a chord, in radians off square.
double OffSquare(const Point3i& a, const Point3i& b, const Point3i& chordStart, const Point3i& chordEnd)
{
    // The product of the two unit vectors is the cosine of the angle between them, and its arcsine
    // is how far that angle is from a right one. At 80 degrees the cosine is about 0.174, which
    // gives 0.175 radians, or 10 degrees. Only x and z count. Seam and chord both need a length,
    // or this divides by zero.
    const double sx = static_cast<double>(b.x) - a.x, sz = static_cast<double>(b.z) - a.z;
    const double cx = static_cast<double>(chordEnd.x) - chordStart.x, cz = static_cast<double>(chordEnd.z) - chordStart.z;
    return std::fabs(std::asin((sx * cx + sz * cz) / std::hypot(sx, sz) / std::hypot(cx, cz)));
}

// The edge is taken by value, so temporaries can be passed and data() gives a pointer that is not
// const.
Point3i PointAt(std::vector<Point3i> e, double pct)
{
    return GeomUtil::PointOnPolyLinePercentage(e.data(), static_cast<int>(e.size()), pct);
}

TEST(CSailZoneEditTest, MitreZoneSeamSnappedAtTheTopIsSetSquareToTheFoot)
{
    // With input.first set, only the dragged end moves and the foot end stays at 40. Without it,
    // the foot end is worked out anew from the snapped top.
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold);
        PatternedSail s(SailKind::Main);
        s.Bands({0.0, 0.3, 1.0});
        CSailZone& zone = s.Zone(0);
        zone.SetMitre(true);
        SetSeams(zone, {{40.0, 40.0, 0.0, 0.0}});
        SetSeams(s.Zone(1), {{0.0, 30.0, 0.0, 0.0}, {0.0, 70.0, 0.0, 0.0}});
        const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, zone);
        const std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, zone);
        UIInputState input;
        input.first = hold;
        selectPoint handle(top_edge, Point2i(), 40.0, 5, 0, &zone);
        zone.UpdateUISnap(kOrigin, kScale, &handle, Screen(PointAt(top, 65.0)), false, input);
        CSailRadialCut& seam = *zone.GetZoneData().GetCut(0);
        // This form snaps from the mouse at 65, to which 70 is nearest. From the handle's old
        // value of 40 it would have been 30.
        EXPECT_EQ(seam.GetTop(), 70.0);
        if (hold) {
            EXPECT_EQ(seam.GetBot(), 40.0);
            continue;
        }
        EXPECT_NE(seam.GetBot(), 40.0);
        // The squared seam still has to end on the foot and not run over onto the leech.
        EXPECT_EQ(seam.GetRight(), 0.0);
        // 0.01 radians is a little over half a degree.
        EXPECT_LT(OffSquare(PointAt(top, 70.0), PointAt(bottom, seam.GetBot()), bottom.front(), bottom.back()),
                  0.01);
    }
}

// Snapping the bottom end squares the seam to the leech, where the top end in the test above is
// squared to the foot. From the mouse at 40 the nearest top end is 55, 15 away against 50 for the
// one at 90.
TEST(CSailZoneEditTest, MitreZoneSeamSnappedAtTheBottomIsSetSquareToTheLeech)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.3, 1.0});
    CSailZone& zone = s.Zone(0);
    zone.SetMitre(true);
    SetSeams(zone, {{0.0, 50.0, 60.0, 0.0}});
    // The zone after a mitre zone at the root is its partner; its top ends of 0 do not
    // count.
    SetSeams(s.Zone(1), {{0.0, 0.0, 10.0, 0.0}, {55.0, 0.0, 0.0, 0.0}, {90.0, 0.0, 0.0, 0.0}});
    const std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, zone);
    const std::vector<Point3i> right = Edge(&CSailZone::GetRightEdge, zone);
    UIInputState input;
    selectPoint handle(bottom_edge, Point2i(), 50.0, 5, 0, &zone);
    zone.UpdateUISnap(kOrigin, kScale, &handle, Screen(PointAt(bottom, 40.0)), false, input);
    CSailRadialCut& seam = *zone.GetZoneData().GetCut(0);
    EXPECT_EQ(seam.GetBot(), 55.0);
    // Stops here if the seam has no end on the leech, as the angle below would then be measured to
    // the edge's corner.
    ASSERT_NE(seam.GetRight(), 0.0);
    EXPECT_LT(OffSquare(PointAt(bottom, 55.0), PointAt(right, seam.GetRight()), right.front(), right.back()), 0.01);
}

} // namespace

namespace {

// ---- The seam editor's own drag of a seam end.

TEST(CSailZoneEditTest, SelectPointSeamEndStaysBetweenTheSeamsAlongItsEdge)
{
    struct Case {
        double mouse;
        double want;
    };
    // The same limits as for the other handle form: seams 0 and 2 at 30 and 80 hold seam 1.
    const Case cases[] = {{70.0, 70.0}, {95.0, 80.0}, {10.0, 30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouse);
        SeamedBand b;
        UIInputState input;
        selectPoint handle(top_edge, Point2i(), 60.0, 5, 1, b.zone);
        b.zone->UpdateUI(kOrigin, kScale, &handle, b.On(&CSailZone::GetTopEdge, c.mouse), false, input);
        EXPECT_NEAR(b.Seam(1).GetTop(), c.want, 1.0);
        // As in the other form, the handle keeps the mouse's own position even where the seam is
        // held.
        EXPECT_NEAR(handle.modelPoint.x, c.mouse, 1.0);
    }
}

TEST(CSailZoneEditTest, SelectPointLeftEndAboveTheLuffGoesOntoTheTopEdge)
{
    PatternedSail s(SailKind::Main);
    s.Bands({0.0, 0.5, 1.0});
    CSailZone& zone = s.Zone(0);
    SetSeams(zone, {{0.0, 50.0, 40.0, 0.0}});
    const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, zone);
    const Point3i at = PointAt(top, 10.0);
    UIInputState input;
    selectPoint handle(left_edge, Point2i(), 40.0, 5, 0, &zone);
    // The mouse is 40 pixels above the luff head, level in x with 10 % of the top edge. The left
    // end therefore leaves the luff: it becomes 0, and the top end takes over at about 10.
    zone.UpdateUI(kOrigin, kScale, &handle, Point2i(Screen(at).x, Screen(top.front()).y - 40), false, input);
    EXPECT_EQ(handle.editLocation, top_edge);
    CSailRadialCut& seam = *zone.GetZoneData().GetCut(0);
    EXPECT_EQ(seam.GetLeft(), 0.0);
    EXPECT_NEAR(seam.GetTop(), 10.0, 1.0);
    EXPECT_EQ(handle.modelPoint.x, seam.GetTop());
}

// On the root itself the right end of a cross cut is a percentage of the height between the clew
// and the aft head. The mouse's x of 400 plays no part.
TEST(CSailZoneEditTest, RootCrossCutsRightEndFollowsTheHeightBetweenClewAndAftHead)
{
    PatternedSail s(SailKind::Main);
    CSailZoneContents& c = s.root.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    SetSeams(s.root, {{0.0, 0.0, 30.0, 30.0}, {0.0, 0.0, 60.0, 60.0}});
    UIInputState input;
    selectPoint handle(leech_end, Point2i(), 30.0, 5, 0, &s.root);
    const Point2i mouse(400, 500);
    s.root.UpdateUI(kOrigin, kScale, &handle, mouse, false, input);
    // Undoes the view: screen y grows downwards from the origin, so the height is the origin's y
    // less the mouse's, divided by the scale.
    const double z = (kOrigin.y - mouse.y) / kScale;
    const double clew = s.sail->GetClew().z;
    EXPECT_DOUBLE_EQ(c.GetCut(0)->GetRight(), (z - clew) * 100.0 / (s.sail->GetHeadAft().z - clew));
}

// A plain drag squares a mitre seam in the same way as a snap does, and input.first switches that
// off here too.
TEST(CSailZoneEditTest, MitreSeamMovedAtTheTopIsSquaredToTheFootUnlessHeldOff)
{
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold);
        PatternedSail s(SailKind::Main);
        s.Bands({0.0, 0.3, 1.0});
        CSailZone& zone = s.Zone(0);
        zone.SetMitre(true);
        SetSeams(zone, {{40.0, 40.0, 0.0, 0.0}});
        const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, zone);
        const std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, zone);
        UIInputState input;
        input.first = hold;
        selectPoint handle(top_edge, Point2i(), 40.0, 5, 0, &zone);
        zone.UpdateUI(kOrigin, kScale, &handle, Screen(PointAt(top, 60.0)), false, input);
        CSailRadialCut& seam = *zone.GetZoneData().GetCut(0);
        if (hold) {
            EXPECT_EQ(seam.GetBot(), 40.0);
            continue;
        }
        // The top end is read back from the seam instead of taken as 60, because the mouse was
        // rounded to whole pixels.
        EXPECT_LT(OffSquare(PointAt(top, seam.GetTop()), PointAt(bottom, seam.GetBot()), bottom.front(), bottom.back()),
                  0.01);
    }
}

TEST(CSailZoneEditTest, SeamCurvePointMovesOnlyWithinTheSeamsChord)
{
    for (const double along : {0.4, -0.1, 1.2}) {
        SCOPED_TRACE(along);
        PatternedSail s(SailKind::Main);
        s.Bands({0.0, 0.5, 1.0});
        CSailZone& zone = s.Zone(0);
        SetSeams(zone, {{50.0, 50.0, 0.0, 0.0}});
        CSailRadialCut& seam = *zone.GetZoneData().GetCut(0);
        std::vector<Point2d> pts{{0.0, 0.0}, {0.25, 0.0}, {0.5, 0.0}, {0.75, 0.0}, {1.0, 0.0}};
        seam.GetCustomCurve().SetPoints(pts.data(), 5, false);
        seam.SetUserCustomCurved(true);
        // The chord of a seam of a vertical zone runs from its bottom end to its top.
        const Point2i from = Screen(PointAt(Edge(&CSailZone::GetBottomEdge, zone), 50.0));
        const Point2i to = Screen(PointAt(Edge(&CSailZone::GetTopEdge, zone), 50.0));
        const Point2i mouse(static_cast<int>(std::lround(from.x + (to.x - from.x) * along)),
                            static_cast<int>(std::lround(from.y + (to.y - from.y) * along)));
        UIInputState input;
        // Seam 0 of the zone, point 2 of its curve; a handle for the zone's own top cut has -1 in
        // place of the seam's index.
        selectPoint handle(&zone, Point2i(), 0, 2, 5);
        zone.UpdateUI(kOrigin, kScale, &handle, mouse, false, input);
        const Point2d p = seam.GetCustomCurve().GetPoint(2);
        if (along > 0.0 && along < 1.0) {
            EXPECT_NEAR(p.x, along, 0.01);
            EXPECT_NEAR(p.y, 0.0, 0.01);
        } else {
            // Beyond either end of the chord the point keeps its starting place.
            EXPECT_EQ(p, Point2d(0.5, 0.0));
        }
        // The handle's screen point goes with the mouse even when the curve point was refused.
        EXPECT_EQ(handle.screenPoint, mouse);
    }
}

} // namespace
