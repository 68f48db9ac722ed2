// The NURBS surface: evaluation against the textbook tensor product, tessellation and
// its normals, the searches and samplings, area and luff length, control-net
// transforms, the archive with its schemas and refusals, and drawing with OpenGL and
// through GLU.
#include "geometry/curves/CNURBSSurface.h"

#include "support/NURBSTestSupport.h"
#include "platform/Rand.h"
#include "support/GlFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsupport::Near;

using nurbstest::Bytes;

struct NurbsNet {
    int pU;
    int pV;
    int nU;
    int nV;
    std::vector<Point4d> cp; // u-index major
    std::vector<float> uKnots;
    std::vector<float> vKnots;

    CNURBSSurface Make() const
    {
        CNURBSSurface s;
        s.Init(cp.data(), pU, pV, nU, nV, uKnots.empty() ? nullptr : uKnots.data(),
               vKnots.empty() ? nullptr : vKnots.data());
        return s;
    }
};

// The flat unit square in the x-z plane: u up (z), v across (x).
NurbsNet UnitSquare()
{
    return NurbsNet{1, 1, 2, 2, {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}}, {}, {}};
}

// A sail-like rational patch 10 across and 20 up with camber in y: cubic up on uneven
// knots that do not start at 0, quadratic across.
NurbsNet CurvedSail()
{
    NurbsNet n{3, 2, 5, 4, {}, {1, 1, 1, 1, 2.5f, 4, 4, 4, 4}, {}};
    const double across[] = {0.0, 3.0, 7.0, 10.0};
    for (int i = 0; i < n.nU; ++i) {
        const double z = 5.0 * i;
        for (int j = 0; j < n.nV; ++j) {
            const double y = (j == 1 || j == 2) ? 1.5 - 0.2 * i : 0.0;
            const double w = (i == 2 && j == 1) ? 1.6 : ((i + j) % 3 == 0 ? 0.8 : 1.0);
            n.cp.emplace_back(across[j] * w, y * w, z * w, w);
        }
    }
    return n;
}

Point3d SurfaceReference(const NurbsNet& n, double u, double v)
{
    const std::vector<float> uk = n.uKnots.empty() ? nurbsbasis::DefaultKnots(n.nU, n.pU + 1) : n.uKnots;
    const std::vector<float> vk = n.vKnots.empty() ? nurbsbasis::DefaultKnots(n.nV, n.pV + 1) : n.vKnots;
    const std::vector<double> tu(uk.begin(), uk.end());
    const std::vector<double> tv(vk.begin(), vk.end());
    const double x = tu[n.pU] + u * (tu[tu.size() - n.pU - 1] - tu[n.pU]);
    const double y = tv[n.pV] + v * (tv[tv.size() - n.pV - 1] - tv[n.pV]);
    Point4d a;
    for (int i = 0; i < n.nU; ++i)
        for (int j = 0; j < n.nV; ++j)
            a += n.cp[i * n.nV + j] * (nurbstest::Basis(tu, i, n.pU, x) * nurbstest::Basis(tv, j, n.pV, y));
    return Point3d(a.x / a.w, a.y / a.w, a.z / a.w);
}

// Float basis polynomials: a few millionths of the patch size (20 here).
constexpr double kFloatTolerance = 2e-4;

TEST(CNURBSSurfaceTest, EvaluatesAsTheTextbookTensorProduct)
{
    const NurbsNet n = CurvedSail();
    const CNURBSSurface s = n.Make();
    for (double u : {0.0, 0.1, 0.5, 0.62, 1.0})
        for (double v : {0.0, 0.3, 0.5, 0.85, 1.0}) {
            SCOPED_TRACE(testing::Message() << u << ", " << v);
            EXPECT_TRUE(Near(s.Evaluate(u, v), SurfaceReference(n, u, v), kFloatTolerance));
        }
    EXPECT_TRUE(Near(s.GetTack(), Point3d(0, 0, 0), kFloatTolerance));
    EXPECT_TRUE(Near(s.GetClew(), Point3d(10, 0, 0), kFloatTolerance));
    EXPECT_TRUE(Near(s.GetHeadFwd(), Point3d(0, 0, 20), kFloatTolerance));
    EXPECT_TRUE(Near(s.GetHeadAft(), Point3d(10, 0, 20), kFloatTolerance));
}

TEST(CNURBSSurfaceTest, DerivativesAreWithRespectToTheKnotParameters)
{
    const CNURBSSurface s = CurvedSail().Make();
    const double uWidth = 3.0; // u knots 1 .. 4
    const double vWidth = 2.0; // default knots 0 .. 2
    const double h = 1e-3;
    for (auto [u, v] : {std::pair{0.3, 0.4}, std::pair{0.7, 0.2}}) {
        Point3d cu;
        Point3d cv;
        s.Evaluate(u, v, cu, cv);
        const Point3d du = (s.Evaluate(u + h, v) - s.Evaluate(u - h, v)) * (1.0 / (2.0 * h * uWidth));
        const Point3d dv = (s.Evaluate(u, v + h) - s.Evaluate(u, v - h)) * (1.0 / (2.0 * h * vWidth));
        EXPECT_TRUE(Near(cu, du, 2e-3 * cu.norm()));
        EXPECT_TRUE(Near(cv, dv, 2e-3 * cv.norm()));
    }
}

TEST(CNURBSSurfaceTest, UnitSquareHasAreaOneAndItsCornersOnTheEdges)
{
    CNURBSSurface s = UnitSquare().Make();
    EXPECT_NEAR(s.GetSurfaceArea(), 1.0, 1e-6);
    EXPECT_NEAR(s.GetLuffCurveLength(), 1.0, 1e-6);

    EXPECT_EQ(s.EvaluateLeft(1), nullptr);
    std::unique_ptr<Point3d[]> luff(s.EvaluateLeft(2));
    ASSERT_NE(luff, nullptr);
    EXPECT_EQ(luff[0], s.GetTack());
    EXPECT_EQ(luff[1], s.GetHeadFwd());
    std::unique_ptr<Point3d[]> leech(s.EvaluateRight(3));
    ASSERT_NE(leech, nullptr);
    EXPECT_TRUE(Near(leech[1], Point3d(1, 0, 0.5), 1e-6));
    std::unique_ptr<Point3d[]> foot(s.EvaluateBase(5));
    ASSERT_NE(foot, nullptr);
    EXPECT_TRUE(Near(foot[1], Point3d(0.25, 0, 0), 1e-6));
    std::unique_ptr<Point3d[]> head(s.EvaluateTop(2));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head[1], s.GetHeadAft());

    // The area uses a working copy: the surface's own tessellation stays.
    s.TessellateSurface(3, 2);
    EXPECT_GT(s.GetSurfaceArea(), 0.0);
    EXPECT_EQ(s.GetTessellationsU(), 3);
    EXPECT_EQ(s.GetTessellatedPoints().size(), 12u);

    EXPECT_EQ(CNURBSSurface().GetSurfaceArea(), 0.0);
    EXPECT_EQ(CNURBSSurface().GetLuffCurveLength(), 0.0);
}

TEST(CNURBSSurfaceTest, TessellatesPointsAndUnitNormalsOnTheSampleGrid)
{
    const CNURBSSurface reference = CurvedSail().Make();
    CNURBSSurface s = CurvedSail().Make();
    s.TessellateSurface(8, 6);
    const std::vector<Point3d>& points = s.GetTessellatedPoints();
    const std::vector<Point3d>& normals = s.GetTessellatedNormals();
    ASSERT_EQ(points.size(), 9u * 7u);
    ASSERT_EQ(normals.size(), points.size());
    for (int a = 0; a <= 8; ++a)
        for (int b = 0; b <= 6; ++b) {
            SCOPED_TRACE(testing::Message() << a << ", " << b);
            Point3d cu;
            Point3d cv;
            const Point3d p = reference.Evaluate(a / 8.0, b / 6.0, cu, cv);
            EXPECT_TRUE(Near(points[a * 7 + b], p, kFloatTolerance));
            const Point3d& n = normals[a * 7 + b];
            EXPECT_NEAR(n.norm(), 1.0, 1e-12);
            EXPECT_NEAR(n.dot(cu.normal()), 0.0, 1e-4);
            EXPECT_NEAR(n.dot(cv.normal()), 0.0, 1e-4);
        }
    // u up and v aft: the normal points to +y on the flat square.
    CNURBSSurface square = UnitSquare().Make();
    square.TessellateSurface(2, 2);
    EXPECT_EQ(square.GetTessellatedNormals()[4], Point3d(0, 1, 0));
}

TEST(CNURBSSurfaceTest, RetessellationFollowsTheControlNetAndANewBasis)
{
    CNURBSSurface s = UnitSquare().Make();
    s.TessellateSurface(4, 4);
    // Same counts after a move: the points are recomputed from the moved net.
    s.MoveCP(Point3d(0, 2, 0));
    s.TessellateSurface(4, 4);
    EXPECT_EQ(s.GetTessellatedPoints()[12].y, 2.0);

    // Same counts after a new net of higher degree: the sample tables must follow it.
    const NurbsNet curved = CurvedSail();
    s.Init(curved.cp.data(), curved.pU, curved.pV, curved.nU, curved.nV, curved.uKnots.data(), nullptr);
    s.TessellateSurface(4, 4);
    EXPECT_TRUE(Near(s.GetTessellatedPoints()[2 * 5 + 3], s.Evaluate(0.5, 0.75), kFloatTolerance));

    // Counts below 1 are ignored.
    s.TessellateSurface(0, 3);
    EXPECT_EQ(s.GetTessellationsU(), 4);
}

TEST(CNURBSSurfaceTest, CollapsedHeadTakesTheNormalBelowIt)
{
    // A triangle: both head control points at one place, so the surface has no
    // direction across the head.
    NurbsNet triangle{1, 1, 2, 2, {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 0, 6, 1}, {0, 0, 6, 1}}, {}, {}};
    CNURBSSurface s = triangle.Make();
    s.TessellateSurface(3, 3);
    const std::vector<Point3d>& normals = s.GetTessellatedNormals();
    for (int b = 0; b <= 3; ++b)
        EXPECT_EQ(normals[3 * 4 + b], normals[2 * 4 + b]) << b;
    for (const Point3d& n : normals)
        EXPECT_NEAR(n.norm(), 1.0, 1e-12);
}

TEST(CNURBSSurfaceTest, FindsTheSurfacePointAtAGivenXAndZ)
{
    // Knot domains 3 wide up and 2 across: the Newton steps must be taken in unit
    // parameters, or they overshoot and never settle.
    const CNURBSSurface s = CurvedSail().Make();
    for (auto [u, v] : {std::pair{0.37, 0.62}, std::pair{0.05, 0.1}, std::pair{0.9, 0.95}, std::pair{0.5, 0.5}}) {
        SCOPED_TRACE(testing::Message() << u << ", " << v);
        const Point3d on = s.Evaluate(u, v);
        Point3d p(on.x, -99.0, on.z);
        EXPECT_TRUE(s.PointAtXZ(p));
        EXPECT_NEAR(p.y, on.y, 1e-3);
        EXPECT_EQ(p.x, on.x);
        EXPECT_EQ(p.z, on.z);
    }
    // Outside the outline the search ends at the edge and says so.
    Point3d outside(30.0, 0.0, 10.0);
    EXPECT_FALSE(s.GetOffset(outside));
    EXPECT_EQ(outside.x, 30.0);
}

TEST(CNURBSSurfaceTest, IsoLineSearchesStepBackFromAFirstGuessBeyondThePoint)
{
    // Across the surface x runs fast first and slow later, so the straight first guess
    // lies beyond the wanted x.
    NurbsNet n{1, 3, 2, 4, {}, {}, {}};
    const double across[] = {0.0, 8.0, 9.0, 10.0};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            n.cp.emplace_back(across[j], j == 1 ? 1.0 : 0.0, 10.0 * i, 1.0);
    const CNURBSSurface s = n.Make();

    const Point3d target = s.Evaluate(0.4, 0.2);
    const double guess = target.x / 10.0;
    ASSERT_GT(s.Evaluate(0.4, guess).x, target.x);
    Point3d p(target.x, 0.0, 0.0);
    EXPECT_TRUE(s.PointAtX(p, 0.4));
    EXPECT_NEAR(p.y, target.y, 1e-4);
    EXPECT_NEAR(p.z, target.z, 1e-4);

    // Along the luff the height is reached from below.
    const Point3d luff = s.Evaluate(0.7, 0.0);
    Point3d q(-5.0, 0.0, luff.z);
    EXPECT_TRUE(s.PointAtZ(q, 0.0));
    EXPECT_NEAR(q.x, luff.x, 1e-4);
    EXPECT_NEAR(q.y, luff.y, 1e-4);
}

TEST(CNURBSSurfaceTest, MeshRunsFromTheFootUpAndFromTheLuffAft)
{
    const CNURBSSurface s = CurvedSail().Make();
    const int across = 4;
    const int up = 5;
    std::unique_ptr<Point3d[]> mesh(s.GetMesh(across, up));
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(Near(mesh[0], s.GetTack(), 1e-9));
    EXPECT_TRUE(Near(mesh[across - 1], s.GetClew(), 1e-9));
    EXPECT_TRUE(Near(mesh[(up - 1) * across], s.GetHeadFwd(), 1e-9));
    EXPECT_TRUE(Near(mesh[up * across - 1], s.GetHeadAft(), 1e-9));
    for (int k = 1; k < up - 1; ++k) {
        const Point3d* row = mesh.get() + k * across;
        // Each inner row climbs the luff and leech evenly and lies on the surface.
        EXPECT_NEAR(row[0].z, 20.0 * k / (up - 1), 1e-3);
        EXPECT_NEAR(row[across - 1].z, 20.0 * k / (up - 1), 1e-3);
        for (int i = 1; i < across - 1; ++i) {
            Point3d check(row[i].x, 0.0, row[i].z);
            EXPECT_TRUE(s.PointAtXZ(check));
            EXPECT_NEAR(check.y, row[i].y, 1e-9);
            EXPECT_NEAR(row[i].x - row[i - 1].x, (row[across - 1].x - row[0].x) / (across - 1), 1e-9);
        }
    }
    EXPECT_EQ(s.GetMesh(1, 5), nullptr);
    EXPECT_EQ(s.GetSurfacePoints(Point3d(), Point3d(1, 0, 1), 1), nullptr);
}

TEST(CNURBSSurfaceTest, ControlNetTransformsMoveARationalSurfaceWhole)
{
    const CNURBSSurface before = CurvedSail().Make();
    const Point3d d(100.0, -3.0, 7.5);
    CNURBSSurface moved = CurvedSail().Make();
    moved.MoveCP(d);
    const Point3d origin(5.0, 2.0, -4.0);
    const Point3d axis(0.3, 1.0, 0.2);
    const double angle = 0.7;
    CNURBSSurface turned = CurvedSail().Make();
    turned.RotateCP(angle, axis, origin);
    for (auto [u, v] : {std::pair{0.2, 0.3}, std::pair{0.5, 0.5}, std::pair{0.8, 0.9}}) {
        SCOPED_TRACE(testing::Message() << u << ", " << v);
        const Point3d p = before.Evaluate(u, v);
        EXPECT_TRUE(Near(moved.Evaluate(u, v), p + d, kFloatTolerance));
        EXPECT_TRUE(Near(turned.Evaluate(u, v), p.rotateAbout(origin, origin + axis, angle), kFloatTolerance));
    }
    // Weights are kept.
    EXPECT_EQ(moved.GetControlPoints()[2 * 4 + 1].w, 1.6);
}

TEST(CNURBSSurfaceTest, LoadedSurfaceEvaluatesIdenticallyWithItsColour)
{
    CNURBSSurface s = CurvedSail().Make();
    s.SetColour(0.5, 0.25, 0.125, 0.75);
    CNURBSSurface back;
    back.TessellateSurface(2, 2); // an empty surface ignores it
    nurbstest::Load(back, nurbstest::Store(s));
    EXPECT_EQ(back.GetNumControlPointsU(), 5);
    EXPECT_EQ(back.GetNumControlPointsV(), 4);
    EXPECT_EQ(back.GetDegreeU(), 3);
    EXPECT_EQ(back.GetDegreeV(), 2);
    EXPECT_EQ(back.GetUKnots(), s.GetUKnots());
    EXPECT_EQ(back.GetVKnots(), s.GetVKnots());
    EXPECT_EQ(back.GetColour().g, 0.25f);
    EXPECT_EQ(back.GetColour().a, 0.75f);
    for (double u : {0.0, 0.4, 1.0})
        for (double v : {0.0, 0.7, 1.0})
            EXPECT_EQ(back.Evaluate(u, v), s.Evaluate(u, v));
    // A second load replaces rather than appends.
    nurbstest::Load(back, nurbstest::Store(s));
    EXPECT_EQ(back.GetControlPoints().size(), 20u);

    // As an object of its own class, created by name from the archive.
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << static_cast<const CObject*>(&s);
        ar.Close();
    }
    CMemFile in(mem.Bytes().data(), static_cast<UINT>(mem.Bytes().size()));
    CArchive ar(&in, CArchive::load);
    CNURBSSurface* read = nullptr;
    ar >> read;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Evaluate(0.3, 0.3), s.Evaluate(0.3, 0.3));
    EXPECT_EQ(read->GetColour().b, 0.125f);
    delete read;
}

// The unit square's archive body after the class record; schema 1 ends before the
// colour.
Bytes UnitSquareArchive(unsigned short schema, int nU, int pU, int points, int uKnots)
{
    Bytes b;
    b.classRecord("CNURBSSurface", schema).put(nU).put(2).put(pU).put(1);
    b.put(points);
    for (int i = 0; i < points; ++i)
        b.point4(i % 2, 0, i / 2, 1);
    b.put(uKnots);
    for (int i = 0; i < uKnots; ++i)
        b.put(i < uKnots / 2 ? 0.0f : 1.0f);
    b.put(4).put(0.0f).put(0.0f).put(1.0f).put(1.0f);
    if (schema > 1)
        b.put(1.0f).put(0.5f).put(0.25f).put(1.0f);
    return b;
}

TEST(CNURBSSurfaceTest, WritesSchemaTwoAndReadsTheColourOnlyFromIt)
{
    CNURBSSurface square = UnitSquare().Make();
    square.SetColour(1.0, 0.5, 0.25, 1.0);
    EXPECT_EQ(nurbstest::Store(square), UnitSquareArchive(2, 2, 1, 4, 4).data);

    CNURBSSurface fresh;
    nurbstest::Load(fresh, UnitSquareArchive(1, 2, 1, 4, 4).data);
    EXPECT_NEAR(fresh.GetSurfaceArea(), 1.0, 1e-6);
    EXPECT_EQ(fresh.GetColour().r, 0.3f);
    EXPECT_EQ(fresh.GetColour().g, 0.1f);
    EXPECT_EQ(fresh.GetColour().b, 0.8f);
    EXPECT_EQ(fresh.GetColour().a, 0.45f);
}

TEST(CNURBSSurfaceTest, RefusesArchivesWhoseCountsDisagreeAndKeepsTheSurface)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"fewer points than nU x nV", UnitSquareArchive(2, 3, 1, 4, 5)},
        {"u knots not nU + pU + 1", UnitSquareArchive(2, 2, 1, 4, 5)},
        {"negative degree", UnitSquareArchive(2, 2, -1, 4, 2)},
        {"negative count", UnitSquareArchive(2, -2, 1, 4, 4)},
        {"degree beyond the limit", UnitSquareArchive(2, 2, 99, 4, 102)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNURBSSurface s = CurvedSail().Make();
        EXPECT_THROW(nurbstest::Load(s, c.bytes.data), CArchiveException);
        EXPECT_EQ(s.GetNumControlPointsU(), 5);
        EXPECT_EQ(s.GetControlPoints().size(), 20u);
        EXPECT_EQ(s.GetUKnots().size(), 9u);
        EXPECT_TRUE(Near(s.GetHeadAft(), Point3d(10, 0, 20), kFloatTolerance));
    }
    std::vector<BYTE> cut = UnitSquareArchive(2, 2, 1, 4, 4).data;
    cut.resize(cut.size() - 30);
    CNURBSSurface s = CurvedSail().Make();
    EXPECT_THROW(nurbstest::Load(s, cut), CArchiveException);
    EXPECT_EQ(s.GetControlPoints().size(), 20u);
}

// Drawing into a 64 x 64 buffer that shows x and y from 0 to 1, lighting off.
class CNURBSSurfaceGlTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        glViewport(0, 0, Width(), Height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The pixel at OpenGL window position (x, y), y upward.
    static std::vector<int> Pixel(const platform::RgbaImage& image, int x, int y)
    {
        const std::uint8_t* p = image.At(x, image.height - 1 - y);
        return {p[0], p[1], p[2]};
    }

    static int CountLit(const platform::RgbaImage& image)
    {
        int lit = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.At(x, y)[0] + image.At(x, y)[1] + image.At(x, y)[2] > 0)
                    ++lit;
        return lit;
    }
};

// The left half of the view, in the x-y plane.
CNURBSSurface LeftHalf()
{
    NurbsNet n{1, 1, 2, 2, {{0, 0, 0, 1}, {0.5, 0, 0, 1}, {0, 1, 0, 1}, {0.5, 1, 0, 1}}, {}, {}};
    return n.Make();
}

TEST_F(CNURBSSurfaceGlTest, DrawsNothingBeforeItsFirstTessellation)
{
    CNURBSSurface s = LeftHalf();
    s.DrawGL(true, false);
    EXPECT_EQ(CountLit(ReadPixels()), 0);
}

TEST_F(CNURBSSurfaceGlTest, DrawsItsTessellationInTheSurfaceColour)
{
    CNURBSSurface s = LeftHalf();
    s.SetColour(1.0, 0.0, 0.0, 1.0);
    s.TessellateSurface(4, 4);
    s.DrawGL(false, false);
    const platform::RgbaImage filled = ReadPixels();
    EXPECT_EQ(Pixel(filled, 16, 32), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Pixel(filled, 48, 32), (std::vector<int>{0, 0, 0}));
    const int filledCount = CountLit(filled);
    EXPECT_NEAR(filledCount, 32 * 64, 64);

    glClear(GL_COLOR_BUFFER_BIT);
    s.DrawGL(false, true);
    const platform::RgbaImage lines = ReadPixels();
    EXPECT_GT(CountLit(lines), 0);
    EXPECT_LT(CountLit(lines), filledCount / 2);
    // Polygon mode is back to fill afterwards.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
}

TEST_F(CNURBSSurfaceGlTest, DrawsEachControlRowInItsOwnRandomColourAtTheUnweightedPoint)
{
    // The aft head corner weighs 2: stored at (1.5, 1.5), it stands at (0.75, 0.75).
    NurbsNet n{1, 1, 2, 2, {{0.25, 0.25, 0, 1}, {0.75, 0.25, 0, 1}, {0.25, 0.75, 0, 1}, {1.5, 1.5, 0, 2}}, {}, {}};
    CNURBSSurface s = n.Make();
    s.SetColour(0.0, 0.0, 1.0, 1.0);
    s.TessellateSurface(2, 2);
    platform::srand(7);
    s.DrawGL(true, false);
    const platform::RgbaImage image = ReadPixels();

    platform::srand(7);
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < 2; ++i) {
        const int blue = platform::rand() % 250;
        const int green = platform::rand() % 250;
        const int red = platform::rand() % 250;
        rows.push_back({red, green, blue});
    }
    EXPECT_EQ(Pixel(image, 16, 16), rows[0]);
    EXPECT_EQ(Pixel(image, 48, 16), rows[0]);
    EXPECT_EQ(Pixel(image, 48, 48), rows[1]);
    EXPECT_EQ(Pixel(image, 32, 32), (std::vector<int>{0, 0, 255}));
}

TEST_F(CNURBSSurfaceGlTest, DrawsThroughTheGluNurbsRenderer)
{
    // Two rows up (u) of three points across (v): the top edge is a parabola rising to
    // y 0.7 in the middle.
    NurbsNet n{1, 2, 2, 3,
          {{0.1, 0.1, 0, 1}, {0.5, 0.1, 0, 1}, {0.9, 0.1, 0, 1}, {0.1, 0.5, 0, 1}, {0.5, 0.9, 0, 1}, {0.9, 0.5, 0, 1}},
          {}, {}};
    CNURBSSurface s = n.Make();
    s.TessellateSurface(8, 8);
    glColor3f(0.0f, 1.0f, 0.0f);
    s.DrawGLU();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const platform::RgbaImage image = ReadPixels();
    auto lit = [&image](double x, double y) {
        const std::vector<int> p = Pixel(image, static_cast<int>(x * 64), static_cast<int>(y * 64));
        return p[1] > 0;
    };
    EXPECT_TRUE(lit(0.5, 0.3));
    EXPECT_TRUE(lit(0.5, 0.65));
    EXPECT_FALSE(lit(0.5, 0.76));
    EXPECT_TRUE(lit(0.15, 0.45));
    EXPECT_FALSE(lit(0.15, 0.58));
    EXPECT_FALSE(lit(0.95, 0.3));
    EXPECT_FALSE(lit(0.5, 0.05));
}

} // namespace
