// A batten end patch's flat outline and the covering panels it is placed on.
#include "patches/DetailPatchShape.h"

#include "cutting/panels/CrossPanel2d.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "patches/DetailPatch.h"
#include "render/Model3D.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"

#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace detailpatchshapetest {

// The outline is asked for around the origin with the width along x and the height along y, so its
// largest coordinates are the half sizes. The table covers the three outlines that can arise: an
// oval, a pointed shape with four corners, and one with six when a side height is given.
TEST(DetailPatchShapeTest, OutlinesOfEachShapeAroundTheOrigin)
{
    struct Case {
        int shape;
        int side;
        // Number of points with the closing one, which repeats the first: 63 + 1 for the oval, 4 +
        // 1 for the four corners and 6 + 1 for the hexagon.
        int count;
    };
    const Case cases[] = {{SimplePatchOval, 0, 64}, {SimplePatchPointed, 0, 5}, {SimplePatchPointed, 1000, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " " << c.side);
        DetailPatchShape shape(0);
        shape.SetPatchShape(c.shape);
        // The odd width shows integer halving: 8001 / 2 is 4000, where a floating half of 4000.5
        // would miss the tolerance below.
        shape.SetPatchWidth(8001);
        shape.SetPatchHeight(4000);
        shape.SetPatchHeightSide(c.side);
        int n = 0;
        // The caller owns the returned array, and n receives its length.
        std::unique_ptr<Point2d[]> pts(shape.GetSailPatchOutlinePoints2d(Point2d(1, 0), Point2d(0, 1), n));
        ASSERT_TRUE(pts);
        ASSERT_EQ(n, c.count);
        EXPECT_EQ(pts[0], pts[n - 1]);
        double maxX = 0.0;
        double maxY = 0.0;
        for (int i = 0; i < n; ++i) {
            maxX = std::max(maxX, std::fabs(pts[i].x));
            maxY = std::max(maxY, std::fabs(pts[i].y));
        }
        // Half sizes, the width's half truncated.
        EXPECT_NEAR(maxX, 4000.0, 1e-6);
        EXPECT_NEAR(maxY, 2000.0, 1e-6);
    }

    // The oval keeps 63 distinct points: its closure stands where a 64th would.
    DetailPatchShape oval(0);
    oval.SetPatchWidth(8000);
    oval.SetPatchHeight(4000);
    int n = 0;
    std::unique_ptr<Point2d[]> pts(oval.GetSailPatchOutlinePoints2d(Point2d(1, 0), Point2d(0, 1), n));
    ASSERT_EQ(n, 64);
    // The points are 360 / 64 = 5.625 degrees apart, so index 16 stands at 90 degrees, on the top
    // of the oval.
    EXPECT_NEAR(pts[16].y, 2000.0, 1e-6);
    // Index 62 stands two steps, 11.25 degrees, before the start, at a y of about -390. Index 63
    // is already the closure, so the last stretch spans two steps instead of one.
    EXPECT_NEAR(pts[62].y, -2000.0 * std::sin(2.0 * 2.0 * M_PI / 64.0), 1e-6);

    // The hexagon's flat ends stand at plus and minus the half width.
    DetailPatchShape hexagon(0);
    hexagon.SetPatchShape(SimplePatchPointed);
    hexagon.SetPatchWidth(8000);
    hexagon.SetPatchHeight(4000);
    hexagon.SetPatchHeightSide(1000);
    std::unique_ptr<Point2d[]> hex(hexagon.GetSailPatchOutlinePoints2d(Point2d(1, 0), Point2d(0, 1), n));
    // The side height 1000 gives flat ends from -500 to 500. The corners start at the lower right,
    // go up that end and over the top to the left end.
    EXPECT_EQ(hex[0], Point2d(4000, -500));
    EXPECT_EQ(hex[1], Point2d(4000, 500));
    EXPECT_EQ(hex[3], Point2d(-4000, 500));

    DetailPatchShape other(0);
    // Shape 2 is neither oval nor pointed. The result is null, and n, which still held the
    // hexagon's 7, is set to 0, so a caller that loops up to n does nothing.
    other.SetPatchShape(2);
    other.SetPatchWidth(8000);
    other.SetPatchHeight(4000);
    EXPECT_EQ(other.GetSailPatchOutlinePoints2d(Point2d(1, 0), Point2d(0, 1), n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(DetailPatchShapeTest, EndOffsetMarksTheShapeOnlyWhenItChanges)
{
    DetailPatchShape shape(1);
    shape.SetPatchEndOffset(0);
    shape.SetPatchWidth(1);
    EXPECT_TRUE(shape.IsDirty());
    // Two things are missing here: the shape is not enabled, and its height is still 0. It counts
    // as valid once it is enabled with both a width and a height.
    EXPECT_FALSE(shape.GetEnabledAndValid());
    shape.SetEnabled(true);
    shape.SetPatchHeight(1);
    EXPECT_TRUE(shape.GetEnabledAndValid());
    // Half of the width 1 truncates to 0, yet the shape is valid: the test is on the full size,
    // not on the half.
    EXPECT_EQ(shape.GetPatchHalfWidth(), 0);
}

TEST(DetailPatchShapeTest, CoveringPanelsSurroundEachEndOfTheBatten)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // The sail keeps a copy: a partial batten half way up, 0.8 m long.
    CSailBatten partial(*sail, false, 50.0, 80000, 90.0, 3000);
    sail->AddBatten(&partial);
    ASSERT_EQ(sail->GetBattenList().size(), 1u);
    // Work goes on with the sail's own batten. A later change to the local one would not reach the
    // sail.
    CSailBatten& batten = *sail->GetBattenList()[0];
    int n = 0;
    std::unique_ptr<Point3i[]> pts(batten.GetPoints3d(n, -1.0, false));
    ASSERT_GE(n, 2);

    for (int location : {0, 1}) {
        SCOPED_TRACE(location);
        DetailPatchShape shape(location);
        // The last argument is the margin, 30000 or 0.3 m. It applies below and above the batten's
        // end, hence the minimum distance of 2 * 30000 between the two lines. The caller owns the
        // panel and the point arrays taken from it.
        std::unique_ptr<CrossPanel2d> panel(shape.BuildBattenCoveringPanel(*sail, batten, 10000, 30000));
        ASSERT_TRUE(panel);
        int nb = 0;
        int nt = 0;
        std::unique_ptr<Point3i[]> bottom(panel->Get3dBottomPoints(nb));
        std::unique_ptr<Point3i[]> top(panel->Get3dTopPoints(nt));
        ASSERT_TRUE(bottom && top);
        // The band's end lies between the bottom and top lines, which stand the margin
        // and 0.2 m beyond it at the luff.
        const Point3i end = location == 0 ? pts[0] : pts[n - 1];
        EXPECT_LT(bottom[0].z, end.z);
        EXPECT_GT(top[0].z, end.z);
        EXPECT_GE(top[0].z - bottom[0].z, 2 * 30000);
        EXPECT_FALSE(panel->GetHead());
    }

    DetailPatchShape luff(1);
    std::unique_ptr<CrossPanel2d> foot(luff.BuildBattenCoveringPanelFoot(*sail, batten, 0, 30000));
    ASSERT_TRUE(foot);
    EXPECT_TRUE(foot->GetFoot());
    EXPECT_FALSE(foot->GetHead());
    int nt = 0;
    std::unique_ptr<Point3i[]> top(foot->Get3dTopPoints(nt));
    ASSERT_TRUE(top);
    // The top of the foot panel does not follow the batten: it stands 1.3 m above the higher of
    // the sail's origin and its clew.
    const int zTop = std::max(sail->GetOrigin(MAST_MAX_BEND).z, sail->GetClewSurface().z) + 130000;
    EXPECT_NEAR(top[0].z, zTop, 2);
}

// Rebuild turns the sizes into outlines, both flat and on the sail. At a sail edge the outline is
// split into an inner part and an edge part; at the inner end of a partial batten it stays whole.
// The distance limits allow for the sail's curved surface.
TEST(DetailPatchShapeTest, RebuiltEndPatchesSitOnTheSailAroundTheirAnchor)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailBatten partial(*sail, false, 50.0, 80000, 90.0, 3000);
    sail->AddBatten(&partial);
    CSailBatten& batten = *sail->GetBattenList()[0];
    int n = 0;
    std::unique_ptr<Point3i[]> pts(batten.GetPoints3d(n, -1.0, false));
    ASSERT_GE(n, 2);

    // Moving the patch to the lower or upper line of the batten must not change these relations,
    // because the flat frame has its origin at the anchor and moves along with it.
    for (int position : {0, 1, 2}) {
        SCOPED_TRACE(position);
        DetailPatchShape leech(0);
        leech.SetPatchShape(SimplePatchOval);
        leech.SetPatchWidth(20000);
        leech.SetPatchHeight(10000);
        leech.Rebuild(*sail, batten, position);
        EXPECT_FALSE(leech.IsDirty());
        ASSERT_FALSE(leech.GetInnerOutline2d().empty());
        ASSERT_FALSE(leech.GetEdgePart2d().empty());
        EXPECT_NEAR(leech.GetAnchor2d().x, 0.0, 1e-6);
        EXPECT_NEAR(leech.GetAnchor2d().y, 0.0, 1e-6);
        // The inner outline and the sail edge part close one loop.
        EXPECT_EQ(leech.GetEdgePart2d().front(), leech.GetInnerOutline2d().back());
        EXPECT_EQ(leech.GetEdgePart2d().back(), leech.GetInnerOutline2d().front());
        // In the frame x points outboard: the inner outline reaches one width into the
        // sail, on the negative side.
        double minX = 0.0;
        for (const Point2d& p : leech.GetInnerOutline2d())
            minX = std::min(minX, p.x);
        // At the leech the whole width of 20000 counts inward from the sail edge. The inner patch
        // further down spreads the same width 10000 to either side of its anchor, which is why its
        // limit is 10200 and not 21000.
        EXPECT_NEAR(minX, -20000.0, 200.0);
        ASSERT_FALSE(leech.GetInnerOutline3d().empty());
        ASSERT_FALSE(leech.GetEdgePart3d().empty());
        // On the sail, about the leech end of the batten.
        for (const Point3i& p : leech.GetInnerOutline3d())
            EXPECT_LT(std::hypot(p.x - pts[0].x, p.z - pts[0].z), 21000.0);
    }

    // The inner patch of a partial batten: the whole outline inside the sail, centred
    // on the batten's inner end.
    DetailPatchShape inner(1);
    inner.SetPatchShape(SimplePatchOval);
    inner.SetPatchWidth(20000);
    inner.SetPatchHeight(10000);
    inner.Rebuild(*sail, batten, 0);
    // The closed oval keeps its 64 points since no sail edge cuts it, and for the same reason both
    // edge parts stay empty.
    EXPECT_EQ(inner.GetInnerOutline3d().size(), 64u);
    EXPECT_TRUE(inner.GetEdgePart2d().empty());
    EXPECT_TRUE(inner.GetEdgePart3d().empty());
    // The anchor is the batten's length measured along its line on the surface.
    const Point3i end = batten.GetInnerEndPointSurface();
    const Point3i anchor = inner.GetAnchor();
    EXPECT_LT(std::hypot(anchor.x - end.x, anchor.z - end.z), 500.0);
    for (const Point3i& p : inner.GetInnerOutline3d())
        EXPECT_LT(std::hypot(p.x - anchor.x, p.z - anchor.z), 10200.0);

    // An unknown shape leaves no outline to write.
    DetailPatchShape none(0);
    none.SetPatchShape(4);
    none.SetPatchWidth(20000);
    none.SetPatchHeight(10000);
    // Rebuild accepts a shape without an outline and leaves the lists empty, so code that uses
    // them must cope with that.
    none.Rebuild(*sail, batten, 0);
    EXPECT_TRUE(none.GetInnerOutline2d().empty());
    EXPECT_TRUE(none.GetInnerOutline3d().empty());
}

// What the recording writer saw of one end patch. The name stays empty unless exactly one pattern
// was started, so a missing or doubled start fails the name check. The lines are kept in the order
// of writing: edge part, inner outline and, with an excess, the reference line.
struct WrittenEndPatch {
    std::string name;
    Point2d origin;
    double angle = 0.0;
    std::vector<testsupport::RecordingPanelWriter::Call> lines;
};

// Writes one end patch under the given flip setting and returns what was recorded. Panel text and
// seams are switched off so that the number of lines depends on the patch alone. The shape is
// neither enabled nor rebuilt here: writing does not ask for the first and sees to the second
// itself.
WrittenEndPatch WriteEndPatch(CBasicSail& sail, CSailBatten& batten, bool luffEnd, bool flipped, int excess)
{
    testsupport::SettingScope<bool> flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, flipped);
    testsupport::SettingScope<bool> text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, false);
    testsupport::SettingScope<bool> seams(&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false);
    DetailPatchShape shape(luffEnd ? 1 : 0);
    shape.SetPatchShape(SimplePatchOval);
    shape.SetPatchWidth(20000);
    shape.SetPatchHeight(10000);
    shape.SetPatchExcess(excess);
    testsupport::RecordingPanelWriter writer(false, true);
    if (luffEnd)
        shape.WriteBattenLuffPatch(sail, batten, writer, Point2d(0, 0), 0, 3);
    else
        shape.WriteBattenLeechPatch(sail, batten, writer, Point2d(0, 0), 0, 3);
    WrittenEndPatch out;
    const auto starts = writer.Of("StartPattern");
    if (starts.size() == 1) {
        out.name = starts[0].text;
        out.origin = starts[0].origin;
        out.angle = starts[0].angle;
    }
    // The recorded calls are copied into the result because the writer ends with this function.
    out.lines = writer.Of("WritePolyLine");
    return out;
}

TEST(DetailPatchShapeTest, FilledInThreeDimensionsOnlyWhenEnabledAndSized)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailBatten partial(*sail, false, 50.0, 80000, 90.0, 3000);
    sail->AddBatten(&partial);
    CSailBatten& batten = *sail->GetBattenList()[0];
    for (int location : {0, 1}) {
        SCOPED_TRACE(location);
        DetailPatchShape shape(location);
        shape.SetPatchShape(SimplePatchOval);
        shape.SetPatchWidth(20000);
        shape.SetPatchHeight(10000);
        Model3D off;
        // The sizes are set but the shape is still disabled, so no face may be added. The second
        // call differs only in SetEnabled; it also has to build the outline itself, as the test
        // never calls Rebuild.
        shape.PushGeom3D(off, *sail, batten, 0);
        EXPECT_TRUE(off.Faces().empty());
        shape.SetEnabled(true);
        Model3D on;
        shape.PushGeom3D(on, *sail, batten, 0);
        ASSERT_FALSE(on.Faces().empty());
        // For the oval's 64 closed points this makes 63 triangles, and 126 faces with the back
        // sides.
        if (location == 1) {
            // The inner end of a partial batten: a fan of the anchor and the closed
            // oval, each triangle with its back face.
            EXPECT_EQ(on.Faces().size(), 2 * (shape.GetInnerOutline3d().size() - 1));
        }
    }
}

// The same patch is written plain, flipped and with an excess. Flipping negates x in the pattern's
// origin and in each point and turns the angle over, while the point counts and the y values stay
// the same.
TEST(DetailPatchShapeTest, WrittenEndPatchesMirrorWhenFlippedAndReportTheirAnglesInTheirRanges)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // Rising toward the luff: both angles are away from the axes.
    CSailBatten full(*sail, true, 50.0, 60000, 80.0, 3000);
    sail->AddBatten(&full);
    CSailBatten& batten = *sail->GetBattenList()[0];

    for (bool luffEnd : {false, true}) {
        SCOPED_TRACE(luffEnd ? "luff" : "leech");
        const WrittenEndPatch plain = WriteEndPatch(*sail, batten, luffEnd, false, 0);
        const WrittenEndPatch mirrored = WriteEndPatch(*sail, batten, luffEnd, true, 0);
        EXPECT_EQ(plain.name, luffEnd ? "inner patch 3" : "leech patch 3");
        ASSERT_EQ(plain.lines.size(), 2u);
        ASSERT_EQ(mirrored.lines.size(), 2u);
        EXPECT_EQ(plain.lines[0].layer, "cut");
        const Point3i end = luffEnd ? batten.GetLuffPoint() : batten.GetLeechPoint();
        // The pattern starts at the batten's end on the sail, with the sail's x and z as the two
        // plot coordinates.
        EXPECT_EQ(plain.origin, Point2d(end.x, end.z));
        EXPECT_EQ(mirrored.origin, Point2d(-end.x, end.z));
        if (luffEnd) {
            EXPECT_GT(plain.angle, -180.0);
            EXPECT_LE(plain.angle, 180.0);
            // The luff end reports angles above -180 and up to 180, so a mirrored angle just
            // changes sign: -10 becomes 10. At exactly 180 this would leave the range.
            EXPECT_NEAR(mirrored.angle, -plain.angle, 1e-9);
        } else {
            EXPECT_GE(plain.angle, 0.0);
            EXPECT_LT(plain.angle, 360.0);
            // The leech end reports angles from 0 to below 360, so mirroring takes 170 to 190. An
            // angle of exactly 0 would give 360 here, outside the range; the sloping batten avoids
            // that.
            EXPECT_NEAR(mirrored.angle, 360.0 - plain.angle, 1e-9);
        }
        for (size_t k = 0; k < 2; ++k) {
            ASSERT_EQ(plain.lines[k].points.size(), mirrored.lines[k].points.size());
            for (size_t i = 0; i < plain.lines[k].points.size(); ++i) {
                EXPECT_EQ(mirrored.lines[k].points[i].x, -plain.lines[k].points[i].x);
                EXPECT_EQ(mirrored.lines[k].points[i].y, plain.lines[k].points[i].y);
            }
        }

        // With an excess the edge part moves out, the inner outline gains its ends and
        // the old edge is marked by a reference line.
        const WrittenEndPatch extended = WriteEndPatch(*sail, batten, luffEnd, false, 500);
        ASSERT_EQ(extended.lines.size(), 3u);
        // The inner outline gets one more point at each end, which joins it to the edge part moved
        // out by 500. The loop therefore still closes, as the next check shows at one of the two
        // joints.
        EXPECT_EQ(extended.lines[1].points.size(), plain.lines[1].points.size() + 2);
        EXPECT_EQ(extended.lines[1].points.front(), extended.lines[0].points.back());
        EXPECT_EQ(extended.lines[2].layer, "ref");
        EXPECT_EQ(extended.lines[2].points, plain.lines[0].points);
    }
}

TEST(DetailPatchShapeTest, InnerPatchOfAPartialBattenIsWrittenAlongTheBatten)
{
    testsupport::SettingScope<bool> text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true);
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailBatten partial(*sail, false, 50.0, 80000, 90.0, 3000);
    sail->AddBatten(&partial);
    CSailBatten& batten = *sail->GetBattenList()[0];
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        testsupport::SettingScope<bool> flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, flipped);
        DetailPatchShape inner(1);
        inner.SetPatchShape(SimplePatchPointed);
        inner.SetPatchWidth(20000);
        inner.SetPatchHeight(10000);
        testsupport::RecordingPanelWriter writer;
        // The last argument is the number of the patch. It appears both in the pattern's name and,
        // with panel text on, as the label "4".
        inner.WriteBattenSailPatch(*sail, batten, writer, Point2d(0, 0), 1, 0, 4);
        const auto starts = writer.Of("StartPattern");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].text, "inner patch 4");
        // The second value of the range is the patch height.
        EXPECT_EQ(starts[0].range, Point2d(0, 10000));
        // Placed at the batten's inner end, lowered by half the batten width.
        const Point3i end = batten.GetOuterEndPoint().translate_toward(batten.GetInnerEndPoint(), batten.GetLength());
        // The expected end lies the batten's length from the outer end toward the inner one.
        // Flipping negates x only; the drop by half the width is the same either way.
        EXPECT_NEAR(starts[0].origin.x, flipped ? -end.x : end.x, 1.0);
        EXPECT_NEAR(starts[0].origin.y, end.z - batten.GetWidth() / 2.0, 1.0);
        EXPECT_GE(starts[0].angle, 0.0);
        EXPECT_LT(starts[0].angle, 360.0);
        const auto lines = writer.Of("WritePolyLine");
        ASSERT_EQ(lines.size(), 1u);
        // Without a side height the pointed outline has four corners and the closure. It comes as
        // one line, since no sail edge divides it.
        EXPECT_EQ(lines[0].points.size(), 5u);
        const auto labels = writer.Of("WriteNativeString");
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, "4");
    }
}

TEST(DetailPatchShapeTest, LowerAndUpperPositionsStartHalfTheBattenWidthBelowAndAbove)
{
    // Position 1 follows the batten's lower drawn line, position 2 its upper one: each end
    // patch starts half the batten's width below or above where the centred patch starts.
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailBatten fullBatten(*sail, true, 50.0, 80000, 90.0, 3000);
    CSailBatten partialBatten(*sail, false, 30.0, 80000, 90.0, 3000);
    sail->AddBatten(&fullBatten);
    sail->AddBatten(&partialBatten);
    // The indices rely on the list keeping the order of the AddBatten calls: the full batten comes
    // first although the partial one sits lower on the sail.
    CSailBatten& full = *sail->GetBattenList()[0];
    CSailBatten& partial = *sail->GetBattenList()[1];
    // The width is set on the sail's own battens, after they were added. With 6000 the lower and
    // upper lines lie 3000 from the middle.
    for (CSailBatten* b : {&full, &partial})
        b->SetWidth(6000.0);

    // Location 1 means the luff on a full batten and the inner end on a partial one, so the batten
    // as well as the location decides which end is tested.
    struct Case {
        const char* end;
        int location;
        CSailBatten* batten;
    };
    const Case cases[] = {{"leech", 0, &full}, {"luff", 1, &full}, {"inner", 1, &partial}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        Point3i anchors[3];
        for (int position : {0, 1, 2}) {
            // A new shape for each position keeps the anchors free of anything left by an earlier
            // Rebuild.
            DetailPatchShape shape(c.location);
            shape.SetPatchShape(SimplePatchOval);
            shape.SetPatchWidth(20000);
            shape.SetPatchHeight(10000);
            shape.Rebuild(*sail, *c.batten, position);
            anchors[position] = shape.GetAnchor();
        }
        const double half = c.batten->GetWidth() / 2.0;
        // With half = 3000 the anchor may miss the expected height by 300, since the shift follows
        // the sail and need not be exactly vertical.
        EXPECT_NEAR(anchors[1].z, anchors[0].z - half, 0.1 * half);
        EXPECT_NEAR(anchors[2].z, anchors[0].z + half, 0.1 * half);
    }
}

} // namespace detailpatchshapetest
