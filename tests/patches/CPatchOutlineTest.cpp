// The older patch outline: its stored record at each schema, its point edits and end
// tangents, its hit tests in both styles and its drawing in the editor.
#include "patches/CPatchOutline.h"

#include "geometry/selectPoint.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <vector>

namespace {

using testsupport::LittleEndianBytes;

std::vector<Point3d> LegacyOutlinePoints(CPatchOutline& outline)
{
    int n = 0;
    Point3d* p = outline.GetPoints(n);
    return p == nullptr ? std::vector<Point3d>() : std::vector<Point3d>(p, p + n);
}

void ExpectLegacyPoint(const Point3d& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(CPatchOutlineTest, DefaultRecordIsItsClassCountBasePointAndStyle)
{
    CPatchOutline outline;
    LittleEndianBytes expected;
    expected.NewClass("CPatchOutline", 3).I32(0).F64(0).F64(0).F64(0).I32(0);
    EXPECT_EQ(testsupport::Store(outline), expected.b);
}

TEST(CPatchOutlineTest, OlderSchemasKeepTheFreshBasePointAndStyle)
{
    struct Case {
        int schema;
        Point3d base;
        CPatchOutline::Outline_Style_t style;
    };
    for (const Case c : {Case{1, Point3d(0, 0, 0), CPatchOutline::Spline},
                         Case{2, Point3d(4, 5, 6), CPatchOutline::Spline},
                         Case{3, Point3d(4, 5, 6), CPatchOutline::Straight},
                         Case{4, Point3d(4, 5, 6), CPatchOutline::Straight}}) {
        SCOPED_TRACE(c.schema);
        LittleEndianBytes b;
        b.NewClass("CPatchOutline", c.schema).I32(2).F64(1).F64(2).F64(3).F64(10).F64(20).F64(30);
        if (c.schema >= 2)
            b.F64(4).F64(5).F64(6);
        if (c.schema >= 3)
            b.I32(1);
        b.I32(0x5EED); // what follows the record
        CMemFile mem(b.b.data(), static_cast<UINT>(b.b.size()));
        CArchive ar(&mem, CArchive::load);
        CPatchOutline outline;
        outline.Serialize(ar);
        int after = 0;
        ar >> after;
        EXPECT_EQ(after, 0x5EED);
        const std::vector<Point3d> points = LegacyOutlinePoints(outline);
        ASSERT_EQ(points.size(), 2u);
        ExpectLegacyPoint(points[1], 10, 20, 30);
        ExpectLegacyPoint(outline.GetBasePoint(), c.base.x, c.base.y, c.base.z);
        EXPECT_EQ(outline.GetStyle(), c.style);
        EXPECT_TRUE(outline.IsDirty());
        // Tangent points are not stored.
        ExpectLegacyPoint(outline.GetStartTangentPoint(), 0, 0, 0);
    }
}

TEST(CPatchOutlineTest, StoredCountsTheBytesCannotHoldAreRefusedAndChangeNothing)
{
    Point3d kept[] = {Point3d(1, 1, 0), Point3d(2, 2, 0)};
    for (int count : {-1, 3, 1 << 30}) {
        SCOPED_TRACE(count);
        LittleEndianBytes b;
        b.NewClass("CPatchOutline", 3).I32(count).F64(1).F64(2).F64(3).F64(0).F64(0).F64(0).I32(0);
        CPatchOutline outline;
        outline.SetPoints(kept, 2);
        EXPECT_THROW(testsupport::Load(outline, b.b), CArchiveException);
        EXPECT_EQ(outline.GetNumPoints(), 2);
    }
    // Another class in the outline's place is refused too.
    LittleEndianBytes other;
    other.NewClass("CPatchOutlineNew", 3).I32(0).I32(1).I32(0);
    CPatchOutline outline;
    EXPECT_THROW(testsupport::Load(outline, other.b), CArchiveException);
}

TEST(CPatchOutlineTest, StoredAndReadAgainGivesTheSameRecord)
{
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(500, 800, 0), Point3d(1000, 0, 0)};
    CPatchOutline a(pts, 3, Point3d(1, 2, 3), Point3d(4, 5, 6), CPatchOutline::Straight);
    a.SetBasePoint(Point3d(7, 8, 9));
    CPatchOutline b;
    EXPECT_EQ(testsupport::StoredAgain(b, testsupport::Store(a)), testsupport::Store(a));
}

TEST(CPatchOutlineTest, AddedPointGoesStrictlyInsideTheNearestSegmentMeasuredInThePlane)
{
    // The fraction along a segment takes x and y over the full 3D length: a segment
    // that climbs in z only has no point of the plane inside it.
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(1000, 0, 0), Point3d(1000, 0, 1000)};
    CPatchOutline outline(pts, 3, Point3d(), Point3d(), CPatchOutline::Straight);
    outline.rebuild();
    outline.AddPoint(Point3d(1000, 0, 500)); // falls on the climbing segment's start only
    outline.AddPoint(Point3d(1000, 30, 0));  // at the first segment's end: t = 1
    outline.AddPoint(Point3d(-5, 30, 0));    // before its start
    EXPECT_EQ(outline.GetNumPoints(), 3);
    EXPECT_FALSE(outline.IsDirty());

    outline.AddPoint(Point3d(400, 50, 0));
    const std::vector<Point3d> points = LegacyOutlinePoints(outline);
    ASSERT_EQ(points.size(), 4u);
    ExpectLegacyPoint(points[1], 400, 50, 0);
    EXPECT_TRUE(outline.IsDirty());
}

TEST(CPatchOutlineTest, EditsMarkTheOutlineDirtyAsTheyShould)
{
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(1000, 0, 0)};
    CPatchOutline outline(pts, 2, Point3d(), Point3d(), CPatchOutline::Spline);
    outline.rebuild();
    outline.SetBasePoint(Point3d(1, 1, 1));
    EXPECT_FALSE(outline.IsDirty());
    outline.SetStyle(CPatchOutline::Straight);
    EXPECT_TRUE(outline.IsDirty());

    outline.rebuild();
    outline.UpdatePoint(-1, Point3d(-5, 6, 7));
    ExpectLegacyPoint(outline.GetStartTangentPoint(), -5, 6, 7);
    EXPECT_TRUE(outline.IsDirty());
    outline.rebuild();
    outline.UpdatePoint(2, Point3d(9, 9, 9)); // past the points: only marked
    EXPECT_TRUE(outline.IsDirty());
    EXPECT_EQ(LegacyOutlinePoints(outline).size(), 2u);

    outline.rebuild();
    outline.DeletePoint(2);
    EXPECT_FALSE(outline.IsDirty());
    outline.PushPoint(Point3d(2000, 0, 0));
    outline.DeletePoint(0);
    const std::vector<Point3d> points = LegacyOutlinePoints(outline);
    ASSERT_EQ(points.size(), 2u);
    ExpectLegacyPoint(points[0], 1000, 0, 0);
}

TEST(CPatchOutlineTest, EndTangentPointsBowTheChainToOneSideOfItsChord)
{
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(100, 0, 0)};
    CPatchOutline outline;
    outline.SetPoints(pts, 2);
    // Q = (50, 0, -25); turning Q - p0 by its angle to the chord (cos 2/sqrt5)
    // about the vertical gives (75, 0, -100) / sqrt5; from the end, (-125, 0, 0) / sqrt5.
    const double r5 = std::sqrt(5.0);
    ExpectLegacyPoint(outline.GetStartTangentPoint(), 75 / r5, 0, -100 / r5);
    ExpectLegacyPoint(outline.GetEndTangentPoint(), 100 - 125 / r5, 0, 0);
    EXPECT_TRUE(outline.IsDirty());
    EXPECT_EQ(outline.GetBezierCurve()->GetNumCurves(), 1);
    EXPECT_FALSE(outline.IsDirty());
}

TEST(CPatchOutlineTest, HitTestsFollowTheStyle)
{
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(1000, 0, 0)};
    CPatchOutline straight(pts, 2, Point3d(), Point3d(), CPatchOutline::Straight);
    EXPECT_TRUE(straight.isPointOnLine(Point3d(500, 5, 0), 10));
    EXPECT_FALSE(straight.isPointOnLine(Point3d(500, 15, 0), 10));
    // Within the tolerance of the end point but beyond the segment's end.
    EXPECT_FALSE(straight.isPointOnLine(Point3d(1003, 0, 0), 10));

    Point3d flat[] = {Point3d(0, 0, 0), Point3d(500, 0, 0), Point3d(1000, 0, 0)};
    CPatchOutline spline(flat, 3, Point3d(-1, 0, 0), Point3d(1001, 0, 0), CPatchOutline::Spline);
    // The chain's samples include its ends, in x and y apart.
    EXPECT_TRUE(spline.isPointOnLine(Point3d(1003, 0, 0), 10));
    EXPECT_FALSE(spline.isPointOnLine(Point3d(500, 400, 0), 10));
    CPatchOutline empty;
    EXPECT_FALSE(empty.isPointOnLine(Point3d(), 10));
}

TEST(CPatchOutlineTest, LayoutChainIsThePointsAtTheScale)
{
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(200, 400, 0), Point3d(1000, 0, 0)};
    CPatchOutline outline(pts, 3, Point3d(), Point3d(), CPatchOutline::Spline);
    std::unique_ptr<BezierChainD> chain(outline.GetBezierCurveLayout(50.0));
    int n = 0;
    Point3d* scaled = chain->GetPoints(n);
    ASSERT_EQ(n, 3);
    ExpectLegacyPoint(scaled[1], 100, 200, 0);
    EXPECT_EQ(chain->GetNumCurves(), 2);
}

TEST(CPatchOutlineTest, DrawingPicksTheInnerPointsAndFreesOldPicks)
{
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(10, 20, 0), Point3d(30, 0, 0)};
    CPatchOutline outline(pts, 3, Point3d(), Point3d(), CPatchOutline::Straight);
    outline.SetBasePoint(Point3d(30, -10, 0));
    platform::RecordingCanvas canvas(400, 300);
    CDC dc(&canvas);
    std::list<selectPoint*> picks{new selectPoint};
    outline.Draw(&dc, 400, 300, Point2i(100, 200), 2.0, &picks);
    ASSERT_EQ(picks.size(), 1u);
    const selectPoint* pick = picks.front();
    EXPECT_EQ(pick->index, 1);
    EXPECT_EQ(pick->objectType, static_cast<object_type>(6));
    EXPECT_EQ(pick->screenPoint, Point2i(120, 160));
    EXPECT_EQ(pick->modelPoint, Point2d(10, 20));
    EXPECT_FALSE(outline.IsDirty());
    // The line from the origin to the first point and from the base to the last.
    const auto lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].points.front().x, 160);
    EXPECT_EQ(lines[1].points.front().y, 220);
    for (selectPoint* p : picks)
        delete p;

    // Fitted to the view without picks: nothing is picked, the chain still drawn.
    canvas.Reset();
    outline.Draw(&dc, 400, 300, nullptr);
    EXPECT_FALSE(canvas.OfKind(platform::RecordingCanvas::Kind::Polyline).empty());
    canvas.Reset();
    outline.DrawLayout(&dc, 400, 300, Point2i(0, 300), 1.0, 100);
    EXPECT_FALSE(canvas.Primitives().empty());
}

} // namespace
