// The imported design's record: stored under the 3DM handler's class record with its
// own lines and points, and read back whole.
#include "exchange/CRireVavuruImport3DM.h"

#include "sail/CBasicSail.h"

#include "support/ArchiveBytes.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::Load;
using testsupport::Store;

// Checks the record from the front: first its opening bytes, then its total size, then a reload
// into a fresh object that is stored again. Equal bytes from the second store show that whatever
// was written also came back, without a comparison field by field.
TEST(CRireVavuruImport3DMTest, RecordStandsUnderTheHandlersClassAndReadsBackWhole)
{
    CRireVavuruImport3DM a;
    // Index 2 is the foot's chord length. The three lengths left unset still take four bytes each
    // in the record, which gives the 16 in the size below.
    a.GetLengths()[2] = 400000;
    Point3i fwd[4] = {Point3i(0, 0, 0), Point3i(100, 0, 10), Point3i(200, 0, 10), Point3i(300, 0, 0)};
    BezierCurve curve;
    curve.SetControlPoints(fwd);
    a.SetFootCurves(curve, curve);
    a.GetFootPoints() = {Point3i(1, 2, 3)};
    a.GetSections().push_back({0.5, {Point3i(0, 0, 500), Point3i(1000, 50, 500)}});
    const std::vector<BYTE> stored = Store(a);
    const std::vector<BYTE> head = {0xFF, 0xFF, 2, 0, 15, 0, 'F', 'i', 'l', 'e', 'h', 'a', 'n', 'd', 'l', 'e', 'r', '_', '3', 'd', 'm'};
    // The prefix is compared apart from the size, so a changed class name or schema fails here by
    // itself. The size then comes to 21 + 16 + 96 + 28 + 40 + 12 = 213 bytes. The single foot
    // point adds 12 bytes to its list's count, and the section takes a list count, an eight-byte
    // value, a point count and two points.
    EXPECT_EQ(std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<long>(head.size())), head);
    // Four lengths, two curves of four points, four point lists, four polyline lists.
    EXPECT_EQ(stored.size(), head.size() + 16 + 2 * 48 + (4 + 4 + 16 + 4) + (4 + 8 + 4 + 24) + 3 * 4);

    CRireVavuruImport3DM b;
    Load(b, stored);
    EXPECT_EQ(Store(b), stored);
    // The byte comparison can't tell which field a value landed in, so an inner control point and
    // the section's value are also read through their getters.
    EXPECT_EQ(b.GetFootCurveFwd3D().GetControlPoint(1), Point3i(100, 0, 10));
    ASSERT_EQ(b.GetSections().size(), 1u);
    EXPECT_EQ(b.GetSections()[0].value, 0.5);
}

// The tack and the forward head are the luff's first and last points, the clew and the aft head
// the leech's. The corners therefore depend on both edges being stored from bottom to top.
TEST(CRireVavuruImport3DMTest, CornersAreTheEdgesEndsAndOriginsForEmptyEdges)
{
    CRireVavuruImport3DM d;
    for (const Point3i& p : {d.GetTackFinal(), d.GetHeadFwdFinal(), d.GetClewFinal(), d.GetHeadAftFinal()})
        EXPECT_EQ(p, Point3i(0, 0, 0));
    // The middle point lies forward of both ends, so a corner picked by smallest x instead of by
    // position in the list would come out wrong.
    d.GetLuffPoints() = {Point3i(0, 0, 0), Point3i(-100, 0, 5000), Point3i(0, 0, 10000)};
    d.GetLeechPoints() = {Point3i(4000, 0, 0), Point3i(200, 0, 10000)};
    EXPECT_EQ(d.GetTackFinal(), Point3i(0, 0, 0));
    EXPECT_EQ(d.GetHeadFwdFinal(), Point3i(0, 0, 10000));
    EXPECT_EQ(d.GetClewFinal(), Point3i(4000, 0, 0));
    EXPECT_EQ(d.GetHeadAftFinal(), Point3i(200, 0, 10000));
    EXPECT_EQ(d.GetLuffPointsFinal(), d.GetLuffPoints());
}

// Runs the four edge methods through one table of member pointers. The output point starts at (7,
// 7, 7), so a method that finds nothing but still writes is caught.
TEST(CRireVavuruImport3DMTest, EdgeCrossingsWriteOnlyWhatTheyFind)
{
    CRireVavuruImport3DM d;
    // The luff moves 100 in y over a height of 10000, which puts it at y = 50 halfway up. The
    // leech goes from x = 4000 to 200 and so passes 2100 there.
    d.GetLuffPoints() = {Point3i(0, 0, 0), Point3i(0, 100, 10000)};
    d.GetLeechPoints() = {Point3i(4000, 0, 0), Point3i(200, 0, 10000)};
    d.GetFootPoints() = {Point3i(0, 0, 0), Point3i(4000, 0, 0)};
    d.GetHeadPoints() = {Point3i(0, 0, 10000), Point3i(200, 0, 10000)};
    const Point3i untouched(7, 7, 7);
    struct Case {
        bool (CRireVavuruImport3DM::*cross)(Point3i, Point3i, Point3i&) const;
        Point3i a, b;
        bool found;
        Point3i at;
    };
    // The lines are drawn at y = 0 although the luff is at y = 50 where they cross it: the
    // crossing is found in x and z, and y is taken from the edge.
    const Case cases[] = {
        // A level line at half height meets the luff, which leans across in y.
        {&CRireVavuruImport3DM::GetLuffPointSurface, Point3i(3000, 0, 5000), Point3i(1000, 0, 5000), true,
         Point3i(0, 50, 5000)},
        {&CRireVavuruImport3DM::GetLeechPointSurface, Point3i(1000, 0, 5000), Point3i(3000, 0, 5000), true,
         Point3i(2100, 0, 5000)},
        // Only b is on the plane: a line ending short of the leech still finds it.
        {&CRireVavuruImport3DM::GetFootPointSurface, Point3i(1000, 0, 5000), Point3i(1000, 0, 4000), true,
         Point3i(1000, 0, 0)},
        {&CRireVavuruImport3DM::GetHeadPointSurface, Point3i(100, 0, 0), Point3i(100, 0, 500), true,
         Point3i(100, 0, 10000)},
        // Parallel to the head, and a line without a direction.
        {&CRireVavuruImport3DM::GetHeadPointSurface, Point3i(0, 0, 5000), Point3i(100, 0, 5000), false, untouched},
        {&CRireVavuruImport3DM::GetLuffPointSurface, Point3i(0, 0, 5000), Point3i(0, 0, 5000), false, untouched},
    };
    for (const Case& c : cases) {
        Point3i out = untouched;
        EXPECT_EQ((d.*c.cross)(c.a, c.b, out), c.found) << testsupport::Str(c.a) << " " << testsupport::Str(c.b);
        EXPECT_EQ(out, c.at) << testsupport::Str(c.a) << " " << testsupport::Str(c.b);
    }
    // An edge without points counts as not found and leaves the output as it was.
    CRireVavuruImport3DM empty;
    Point3i out = untouched;
    EXPECT_FALSE(empty.GetLeechPointSurface(Point3i(0, 0, 5000), Point3i(100, 0, 5000), out));
    EXPECT_EQ(out, untouched);
}

// ---- What a sail's design is created from.

TEST(CRireVavuruImport3DMTest, TheLeechDiagonalRunsFromTheClewToTheForwardHeadTruncated)
{
    CRireVavuruImport3DM import;
    EXPECT_EQ(import.GetLeechDiagLengthFromFwd(), 0);
    import.GetLeechPoints() = {Point3i(500000, 0, 0), Point3i(10000, 0, 1000000)};
    // The diagonal needs an end from each edge, so a leech without a luff still gives 0.
    EXPECT_EQ(import.GetLeechDiagLengthFromFwd(), 0);
    import.GetLuffPoints() = {Point3i(0, 0, 0), Point3i(0, 0, 1000000)};
    // sqrt(500000^2 + 1000000^2) = 1118033.99.
    EXPECT_EQ(import.GetLeechDiagLengthFromFwd(), 1118033);
}

TEST(CRireVavuruImport3DMTest, TheHeadAngleIsARightAngleForAHeadSquareToAnUprightLuff)
{
    CRireVavuruImport3DM import;
    EXPECT_DOUBLE_EQ(import.GetHeadAngle(), 1.570796326794895);
    import.GetLuffPoints() = {Point3i(0, 0, 0), Point3i(0, 0, 1000000)};
    import.GetHeadPoints() = {Point3i(0, 0, 1000000), Point3i(10000, 0, 1000000)};
    EXPECT_DOUBLE_EQ(import.GetHeadAngle(), 1.570796326794895);
    // The luff leans forward by a tenth: the head angle closes by atan(0.1).
    import.GetLuffPoints() = {Point3i(0, 0, 0), Point3i(-100000, 0, 1000000)};
    import.GetHeadPoints() = {Point3i(-100000, 0, 1000000), Point3i(-90000, 0, 1000000)};
    // Seen from the head, the luff runs down and aft by 1 in 10, which brings it nearer to the
    // head's own direction.
    EXPECT_NEAR(import.GetHeadAngle(), 1.570796326794895 - std::atan(0.1), 1e-12);
    // The height asked for is twice that of the luff's top, and the answer is the origin, not a
    // point on the extended luff.
    EXPECT_EQ(import.GetLuffAtZ(2000000), Point3i(0, 0, 0));
}

// The first foot point is the one brought onto the sail's tack, and the first head point sets how
// far the design turns about it, within the x-z plane.
TEST(CRireVavuruImport3DMTest, AlignmentShiftsTheFootOntoTheTackAndTurnsTheHeadOntoTheLuff)
{
    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    // The expected coordinates below hold only for a sail with its tack at the origin and its head
    // straight above, so both are checked before anything is aligned.
    ASSERT_EQ(sail.GetOrigin(MAST_MAX_BEND), Point3i(0, 0, 0));
    ASSERT_EQ(sail.GetHead(true, MAST_MAX_BEND), Point3i(0, 0, 1000000));
    CRireVavuruImport3DM import;
    // Lying along x from (1000, 7, 500): shifted by (-1000, -7, -500), a quarter turn
    // about the tack stands it up.
    import.GetFootPoints() = {Point3i(1000, 7, 500), Point3i(1000, 7, 200500)};
    import.GetHeadPoints() = {Point3i(1001000, 0, 500)};
    import.GetSections().push_back({0.5, {Point3i(501000, 3, 500)}});
    import.AlignPoints(sail);
    EXPECT_EQ(import.GetFootPoints()[0], Point3i(0, 0, 0));
    EXPECT_EQ(import.GetFootPoints()[1], Point3i(-200000, 0, 0));
    // The shift gives (1000000, -7, 0) and the turn carries x into z. The y of -7 stays, because
    // turning in the x-z plane leaves it alone.
    EXPECT_EQ(import.GetHeadPoints()[0], Point3i(0, -7, 1000000));
    EXPECT_EQ(import.GetSections()[0].points[0], Point3i(0, -4, 500000));
    // In place it stays; without head points nothing moves.
    import.AlignPoints(sail);
    EXPECT_EQ(import.GetFootPoints()[1], Point3i(-200000, 0, 0));
    CRireVavuruImport3DM headless;
    headless.GetFootPoints() = {Point3i(5, 5, 5)};
    headless.AlignPoints(sail);
    EXPECT_EQ(headless.GetFootPoints()[0], Point3i(5, 5, 5));
}

} // namespace
