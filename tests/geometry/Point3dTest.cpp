// Double 3D points: the dot-product cross, the clockwise rotateZ, the 3DM point with y
// and z exchanged, the upper-only clamp of the cosine, translate_toward's rounding, and
// the 24-byte archive form.
#include "geometry/MyMatrix.h"
#include "geometry/ON_3dPoint.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

using testsupport::Near;

constexpr double kPoint3dPi = 3.14159265358979323846;

// Returns the archive bytes of one point. The archive is closed before the bytes are taken, so
// that nothing is left in its buffer.
std::vector<BYTE> stored(const Point3d& p)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    ar << p;
    ar.Close();
    return mem.Bytes();
}

} // namespace

TEST(Point3dTest, CrossIsTheDotProductAndCrossProdTheVectorProduct)
{
    const Point3d a(1, 2, 3);
    const Point3d b(4, 5, 6);
    EXPECT_EQ(a.cross(b), 32.0);
    EXPECT_EQ(a.dot(b), 32.0);
    EXPECT_EQ(a.dotProduct(b), 32.0);
    EXPECT_EQ(a.dot(Point3i(4, 5, 6)), 32.0);
    // The components are 2*6 - 3*5, 3*4 - 1*6 and 1*5 - 2*4.
    EXPECT_EQ(a.cross_prod(b), Point3d(-3, 6, -3));
    // scalar_prod drops the sign: the product is -3 and the result is 3, so it cannot tell whether
    // vectors point the same way.
    EXPECT_EQ(Point3d(1, 0, 0).scalar_prod(Point3d(-3, 0, 0)), 3.0);
    EXPECT_EQ(a * b, Point3d(4, 10, 18));
    EXPECT_EQ(a.mul(b), Point3d(4, 10, 18));
    EXPECT_EQ(a.sum(), 6.0);
}

TEST(Point3dTest, RotateZTurnsClockwiseAndTheOthersCounterClockwise)
{
    EXPECT_TRUE(Near(Point3d(1, 0, 0).rotateZ(kPoint3dPi / 2), Point3d(0, -1, 0), 1e-12));
    EXPECT_TRUE(Near(Point3d(0, 1, 0).rotateX(kPoint3dPi / 2), Point3d(0, 0, 1), 1e-12));
    // Turning +x toward -z is counter-clockwise when seen from the +y side.
    EXPECT_TRUE(Near(Point3d(1, 0, 0).rotateY(kPoint3dPi / 2), Point3d(0, 0, -1), 1e-12));
    // The offset (1, 0, 5) turns clockwise to (0, -1, 5), and adding the centre gives (1, 0, 5).
    EXPECT_TRUE(Near(Point3d(2, 1, 5).rotateZabout(Point3d(1, 1, 0), kPoint3dPi / 2), Point3d(1, 0, 5), 1e-12));
    EXPECT_TRUE(Near(Point3d(5, 1, 2).rotateXabout(Point3d(0, 1, 1), kPoint3dPi / 2), Point3d(5, 0, 1), 1e-12));
    EXPECT_TRUE(Near(Point3d(2, 5, 1).rotateYabout(Point3d(1, 0, 1), kPoint3dPi / 2), Point3d(1, 5, 0), 1e-12));
    // The unchanged coordinate comes back exactly.
    EXPECT_EQ(Point3d(0.1, 0.2, 0.3).rotateZ(1.0).z, 0.3);
    EXPECT_EQ(Point3d(0.1, 0.2, 0.3).rotateX(1.0).x, 0.1);
}

TEST(Point3dTest, RotatesRightHandedAboutAnAxisThroughTwoPoints)
{
    EXPECT_TRUE(Near(Point3d(2, 0, 7).rotateAbout(Point3d(1, 0, 0), Point3d(1, 0, 4), kPoint3dPi / 2), Point3d(1, 1, 7), 1e-12));
    // Exchanging the two axis points reverses the axis and so the sense of the turn: y comes out
    // as -1 instead of 1.
    EXPECT_TRUE(Near(Point3d(2, 0, 7).rotateAbout(Point3d(1, 0, 4), Point3d(1, 0, 0), kPoint3dPi / 2), Point3d(1, -1, 7), 1e-12));
    // Coincident axis points define no direction, so the point comes back unchanged.
    EXPECT_EQ(Point3d(2, 3, 4).rotateAbout(Point3d(1, 1, 1), Point3d(1, 1, 1), 1.0), Point3d(2, 3, 4));
}

TEST(Point3dTest, RotationMatricesTurnTheSameWayAsThePointRotations)
{
    const Point3d p(0.3, -1.2, 2.5);
    const double angle = 0.7;
    // The matrices must share the point rotations' conventions, including the clockwise sense of
    // rotateZ, so that either form can replace the other.
    EXPECT_TRUE(Near(Point3d::rotateZMat(angle) * p, p.rotateZ(angle), 1e-12));
    EXPECT_TRUE(Near(Point3d::rotateXMat(angle) * p, p.rotateX(angle), 1e-12));
    EXPECT_TRUE(Near(Point3d::rotateYMat(angle) * p, p.rotateY(angle), 1e-12));
    const Point3d a(1, 2, 3);
    const Point3d b(2, 0, 5);
    // The matrix holds the rotation alone; the caller moves the axis point a to the origin before
    // and back after.
    EXPECT_TRUE(Near(Point3d::rotateAboutMat(a, b, angle) * (p - a) + a, p.rotateAbout(a, b, angle), 1e-12));
    // Clockwise: the sine sits above the diagonal in the first row.
    EXPECT_DOUBLE_EQ(Point3d::rotateZMat(kPoint3dPi / 2)(0, 1), 1.0);
    // Where rotateAbout returns the point unchanged, the matrix form returns an empty matrix, so
    // callers must check its size before multiplying.
    const MyMatrix none = Point3d::rotateAboutMat(a, a, angle);
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.cols, 0);
}

TEST(Point3dTest, SubscriptGivesZForEveryIndexButZeroAndOne)
{
    Point3d p(1, 2, 3);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[1], 2.0);
    for (int i : {2, 3, -1, 100})
        EXPECT_EQ(p[i], 3.0) << i;
    // The subscript yields a reference, so writing through index 7 changes z.
    p[7] = 9.0;
    EXPECT_EQ(p.z, 9.0);
}

TEST(Point3dTest, TakesOverA3dmPointWithYAndZExchangedWhenScaled)
{
    const ON_3dPoint on{1, 2, 3};
    // With a scale, (1, 2, 3) becomes (1*10, 3*10, 2*10); the form without one keeps the order of
    // the coordinates.
    EXPECT_EQ(Point3d(on, 10.0), Point3d(10, 30, 20));
    EXPECT_EQ(Point3d(on), Point3d(1, 2, 3));
}

TEST(Point3dTest, ConvertsExactlyFromIntegerFloatAndMatrixPoints)
{
    EXPECT_EQ(Point3d(Point3i(2000000, -1, 3)), Point3d(2000000, -1, 3));
    // 0.1f widened to double is not 0.1, so the expected value goes through float as well.
    EXPECT_EQ(Point3d(Point3f(0.5f, -0.25f, 0.1f)), Point3d(0.5, -0.25, static_cast<double>(0.1f)));
    MyMatrix m(1, 3);
    m(0, 0) = 1.5;
    m(1, 0) = -2.5;
    m(2, 0) = 0.125;
    EXPECT_EQ(Point3d(m), Point3d(1.5, -2.5, 0.125));
    EXPECT_EQ(ToPoint2d(Point3d(1, 2, 3)), Point2d(1, 2));
    EXPECT_EQ(ToPoint2dXZ(Point3d(1, 2, 3)), Point2d(1, 3));
    // Both int limits are exactly representable in double, so no coordinate is rounded.
    EXPECT_EQ(ToPoint2dXZ(Point3i(INT_MIN, 2, INT_MAX)), Point2d(-2147483648.0, 2147483647.0));
    const Point3i side[] = {Point3i(1, 2, 3), Point3i(-4, 5, -6)};
    EXPECT_EQ(ToPoint2dXZ(side, 2), (std::vector<Point2d>{Point2d(1, 3), Point2d(-4, -6)}));
    // A negative count gives an empty vector.
    EXPECT_TRUE(ToPoint2dXZ(side, -1).empty());
    EXPECT_EQ(ToPoint3d(Point2d(1, 2)), Point3d(1, 2, 0));
}

TEST(Point3dTest, CosineIsClampedAboveOnly)
{
    // |(1, 1, 1)| squared is just under 3, so the raw cosine exceeds 1.
    EXPECT_EQ(Point3d(1, 1, 1).scalar_prod_angle(Point3d(1, 1, 1)), 1.0);
    // Nothing limits the lower end, so passing this value straight to acos would give NaN.
    EXPECT_LT(Point3d(1, 1, 1).scalar_prod_angle(Point3d(-1, -1, -1)), -1.0);
    EXPECT_EQ(Point3d(0, 0, 0).scalar_prod_angle(Point3d(1, 1, 1)), 0.0);
    EXPECT_EQ(Point3d(1, 0, 0).scalar_prod_angle(Point3d(0, 1, 0)), 0.0);
}

TEST(Point3dTest, SignedAngleFollowsTheReferenceVector)
{
    const Point3d x(1, 0, 0);
    const Point3d y(0, 1, 0);
    // The reference vector only decides the sign: pointing to the side of the other vector it
    // gives plus, and reversed it gives minus.
    EXPECT_DOUBLE_EQ(x.angle_between(y, Point3d(0, 1, 0)), kPoint3dPi / 2);
    EXPECT_DOUBLE_EQ(x.angle_between(y, Point3d(0, -1, 0)), -kPoint3dPi / 2);
    // Opposite vectors whose raw cosine lies just below -1 give pi, not a NaN.
    EXPECT_DOUBLE_EQ(Point3d(1, 1, 1).angle_between(Point3d(-1, -1, -1), y), kPoint3dPi);
    // The cosine with a zero vector is taken as 0, whose arc cosine is pi/2, so a meaningless
    // angle looks like a right one.
    EXPECT_EQ(x.angle_between(Point3d(0, 0, 0), y), kPoint3dPi / 2);
}

TEST(Point3dTest, PlaneAnglesArePositiveCounterClockwise)
{
    // The coordinate outside the plane plays no part: the y values 9 and -4 leave the angle from
    // +x to +z at a quarter turn.
    EXPECT_DOUBLE_EQ(Point3d(1, 9, 0).angle_betweenXZ(Point3d(0, -4, 1)), kPoint3dPi / 2);
    EXPECT_DOUBLE_EQ(Point3d(1, 0, 9).angle_betweenXY(Point3d(0, 1, -4)), kPoint3dPi / 2);
    EXPECT_DOUBLE_EQ(Point3d(9, 1, 0).angle_betweenYZ(Point3d(-4, 0, 1)), kPoint3dPi / 2);
    EXPECT_EQ(Point3d(0, 0, -1).get_angleXZ(), std::atan2(-1.0, 0.0) + 6.28318530717958);
    EXPECT_EQ(Point3d(0, -1, 0).get_angleXY(), std::atan2(-1.0, 0.0) + 6.28318530717958);
}

TEST(Point3dTest, TranslateTowardAnIntegerPointRoundsHalfUp)
{
    struct Case {
        Point3d from;
        Point3i to;
        double d;
        Point3i expected;
    };
    // Steps of 2.5 and -2.5 become floor(3.0) = 3 and floor(-2.0) = -2. The point (5.2, 5, 5)
    // rounds onto its target, so the result is the origin rather than (5, 5, 5). In the last row
    // the squared length is 1e14, beyond 32 bits, and the step of 5 along (0.6, 0.8, 0) gives (3,
    // 4, 0).
    const Case cases[] = {
        // The direction is taken from this point rounded: (10, 0, 0) - (0, 0, 0).
        {{0.4, 0, 0}, {10, 0, 0}, 2.5, {3, 0, 0}},
        {{0, 0, 0}, {-10, 0, 0}, 2.5, {-2, 0, 0}},
        {{0.4, 0, 0}, {0, 0, 0}, 5.0, {0, 0, 0}},
        {{5.2, 5, 5}, {5, 5, 5}, 1.0, {0, 0, 0}},
        {{0, 0, 0}, {6000000, 8000000, 0}, 5.0, {3, 4, 0}},
    };
    for (const Case& c : cases) {
        const Point3i r = c.from.translate_toward(c.to, c.d);
        EXPECT_EQ(r, c.expected) << r.x << ", " << r.y << ", " << r.z;
    }
}

TEST(Point3dTest, SidewaysOffsetInXZKeepsY)
{
    EXPECT_TRUE(Near(Point3d(0, 7, 0).translate_orthogonalXZ(Point3d(0, 0, 10), 2.0), Point3d(2, 7, 0), 1e-12));
    // Heading along +x in this plane, the right-hand side is -z. The target's y of 3 is ignored
    // and the starting 7 is kept.
    EXPECT_TRUE(Near(Point3d(0, 7, 0).translate_orthogonalXZ(Point3d(10, 3, 0), 2.0), Point3d(0, 7, -2), 1e-12));
}

TEST(Point3dTest, ToleranceTestsAreStrict)
{
    const Point3d p(1, 1, 1);
    EXPECT_TRUE(p.isSamePoint(Point3d(1.25, 1, 0.75), 0.5));
    // A difference equal to the tolerance already fails. Halves and quarters are exact in binary,
    // so this hits the limit without rounding noise.
    EXPECT_FALSE(p.isSamePoint(Point3d(1.5, 1, 1), 0.5));
    EXPECT_TRUE(Point3d(1, 0, 0).isOrthogonal(Point3d(0.25, 1, 0), 0.5));
    // The raw dot product is compared, not the cosine: 0.5 is not below 0.5, whereas the cosine,
    // about 0.447, would have passed. The tolerance therefore depends on the lengths of the
    // vectors.
    EXPECT_FALSE(Point3d(1, 0, 0).isOrthogonal(Point3d(0.5, 1, 0), 0.5));
}

TEST(Point3dTest, MeasuresLengthsAndScales)
{
    EXPECT_EQ(Point3d(1, 2, 3).distanceBetweenTwoPoints(Point3d(1, 2, 3)), 0.0);
    EXPECT_DOUBLE_EQ(Point3d(0, 0, 0).distanceBetweenTwoPoints(Point3d(2, 3, 6)), 7.0);
    EXPECT_DOUBLE_EQ(Point3d(2, 3, 6).norm(), 7.0);
    EXPECT_DOUBLE_EQ(Point3d(2, 3, 6).normSquared(), 49.0);
    Point3d v(0, 3, 4);
    // normal returns a scaled copy and leaves v as it was, while normalise below changes v itself.
    EXPECT_TRUE(Near(v.normal(), Point3d(0, 0.6, 0.8), 1e-12));
    EXPECT_EQ(v, Point3d(0, 3, 4));
    v.normalise();
    EXPECT_TRUE(Near(v, Point3d(0, 0.6, 0.8), 1e-12));
    Point3d s(1, 2, 3);
    EXPECT_EQ(s *= 2.0, Point3d(2, 4, 6));
    EXPECT_EQ(s, Point3d(2, 4, 6));
    // Multiplying by a point works per coordinate, on the (2, 4, 6) left by the scaling above.
    EXPECT_EQ(s *= Point3d(1, 0.5, 2), Point3d(2, 2, 12));
    EXPECT_EQ(Point3d(3, 6, 9) / 3.0, Point3d(3 * (1.0 / 3.0), 6 * (1.0 / 3.0), 9 * (1.0 / 3.0)));
}

TEST(Point3dTest, SortsByHeightWithTheStandardSort)
{
    std::vector<Point3d> v = {{0, 0, 3}, {1, 0, -1}, {2, 0, 2}};
    // The comparator orders by z; the x values are the original positions, so they show where each
    // point went.
    std::sort(v.begin(), v.end(), Point3d::CompareZAscending);
    EXPECT_EQ(v[0].x, 1.0);
    EXPECT_EQ(v[1].x, 2.0);
    EXPECT_EQ(v[2].x, 0.0);
}

TEST(Point3dTest, ArchiveFormIsThreeRawDoublesWithNoHeader)
{
    // The exact comparison fixes the form at 24 bytes, so adding a version or count would break
    // archives already written this way.
    const std::vector<BYTE> expected = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40,
                                        0, 0, 0, 0, 0, 0, 0x08, 0x40};
    EXPECT_EQ(stored(Point3d(1, 2, 3)), expected);

    CMemFile in(expected.data(), static_cast<UINT>(expected.size()));
    CArchive ar(&in, CArchive::load);
    Point3d p;
    ar >> p;
    EXPECT_EQ(p, Point3d(1, 2, 3));
}

TEST(Point3dTest, ArchiveErrorsAreTheFrameworksAndLeaveThePointAlone)
{
    const std::vector<BYTE> bytes = stored(Point3d(1, 2, 3));
    struct Case {
        size_t length;
        int cause;
    };
    // Sixteen bytes hold x and y complete and 23 lack a single byte. The point must still keep all
    // its old values, so nothing may be assigned until the whole point has been read.
    for (const Case& c : {Case{0, CArchiveException::endOfFile}, Case{16, CArchiveException::endOfFile},
                          Case{23, CArchiveException::endOfFile}}) {
        CMemFile in(bytes.data(), static_cast<UINT>(c.length));
        CArchive ar(&in, CArchive::load);
        Point3d p(7, 8, 9);
        // Starting from none makes a read that does not throw fail the comparison below.
        int cause = CArchiveException::none;
        try {
            ar >> p;
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause) << c.length;
        EXPECT_EQ(p, Point3d(7, 8, 9));
    }

    // The data here is complete, so the error can only come from using the archive in the wrong
    // direction: storing into a loading one reports readOnly, and loading from a storing one
    // reports writeOnly.
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive loading(&in, CArchive::load);
    int cause = CArchiveException::none;
    try {
        loading << Point3d(1, 2, 3);
    } catch (const CArchiveException& e) {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::readOnly);

    CMemFile out;
    CArchive storing(&out, CArchive::store);
    Point3d p;
    // Cleared so that the cause caught in the previous step cannot be mistaken for this one.
    cause = CArchiveException::none;
    try {
        storing >> p;
    } catch (const CArchiveException& e) {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::writeOnly);
}
