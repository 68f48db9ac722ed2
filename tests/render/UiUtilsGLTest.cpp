// The OpenGL half of the drawing utilities, recorded through the feedback buffer:
// grid normals and lit colours, patch-list grids and their faces, arrows, rods,
// pipes, quads, boxes, and the standard lights and billboards.
#include "render/GLUtils.h"
#include "render/UiUtils.h"

#include "geometry/quaternion.h"
#include "platform/CapturingMessageSink.h"

#include "support/CubicBezierPatchTestSupport.h"
#include "support/GlFixture.h"
#include "support/RecordingMeshWriter.h"

#include <cmath>
#include <list>
#include <memory>

namespace uiutilsgl {

// Window coordinates of the fixture's 64-pixel view back to model units of a +-extent box.
Point3d ToModel(const std::array<GLfloat, 7>& v, double extent)
{
    return Point3d((v[0] / 32.0 - 1.0) * extent, (v[1] / 32.0 - 1.0) * extent, -(v[2] * 2.0 - 1.0) * extent);
}

struct Extent {
    double lo[3] = {1e300, 1e300, 1e300};
    double hi[3] = {-1e300, -1e300, -1e300};
    void Add(const Point3d& p)
    {
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
};

} // namespace uiutilsgl

class UiUtilsGLTest : public GlTest {
protected:
    uiutilsgl::Extent ExtentOf(const std::function<void()>& draw, double extent)
    {
        uiutilsgl::Extent e;
        for (const Primitive& p : DrawnPrimitives(draw, extent))
            for (const auto& v : p.vertices)
                e.Add(uiutilsgl::ToModel(v, extent));
        return e;
    }
};

// Normals from forward differences, backward ones in the last column: with a light
// along +z the flat first column shines fully and the two columns past the kink at
// 1/sqrt 2, where central differences would give the middle column 2/sqrt 5.
TEST_F(UiUtilsGLTest, GridNormalsUseForwardDifferencesAndBackwardOnesAtTheEnd)
{
    const Point3i grid[6] = {Point3i(0, 0, 0), Point3i(1, 0, 0), Point3i(2, 0, 1),
                             Point3i(0, 1, 0), Point3i(1, 1, 0), Point3i(2, 1, 1)};
    float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const auto drawn = DrawnPrimitives(
        [&] {
            const GLfloat none[4] = {0, 0, 0, 1}, full[4] = {1, 1, 1, 1}, along[4] = {0, 0, 1, 0};
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
            glLightfv(GL_LIGHT0, GL_AMBIENT, none);
            glLightfv(GL_LIGHT0, GL_DIFFUSE, full);
            glLightfv(GL_LIGHT0, GL_SPECULAR, none);
            glLightfv(GL_LIGHT0, GL_POSITION, along);
            glEnable(GL_LIGHT0);
            glEnable(GL_LIGHTING);
            UiUtils::SurfaceRender(grid, 3, 2, true, false, 1.0, white, nullptr);
            glDisable(GL_LIGHTING);
        },
        4.0);
    ASSERT_FALSE(drawn.empty());
    int seen[3] = {0, 0, 0};
    for (const Primitive& p : drawn)
        for (const auto& v : p.vertices) {
            const int column = static_cast<int>(std::lround(uiutilsgl::ToModel(v, 4.0).x));
            ASSERT_GE(column, 0);
            ASSERT_LE(column, 2);
            ++seen[column];
            EXPECT_NEAR(v[3], column == 0 ? 1.0 : 1.0 / std::sqrt(2.0), 0.01) << column;
        }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    // Colour material is left off again.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(UiUtilsGLTest, GridFillAndWireDrawTheSameStripsAndNothingWithoutEither)
{
    const Point3i grid[4] = {Point3i(0, 0, 0), Point3i(2, 0, 0), Point3i(0, 2, 0), Point3i(2, 2, 0)};
    float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    EXPECT_TRUE(DrawnPrimitives([&] { UiUtils::SurfaceRender(grid, 2, 2, false, false, 1.0, red, green); }, 4.0)
                    .empty());
    EXPECT_TRUE(DrawnPrimitives([&] { UiUtils::SurfaceRender(grid, 1, 4, true, true, 1.0, red, green); }, 4.0)
                    .empty());
    const auto colours =
        DrawnPrimitivesByColour([&] { UiUtils::SurfaceRender(grid, 2, 2, true, true, 1.0, red, green); }, 4.0);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_GT(colours.at(Rgb{1, 0, 0}), 0);
    // The wire pass is the strip again as outlines: lines in the wire colour.
    EXPECT_GE(colours.at(Rgb{0, 1, 0}), 4);
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    // y scaled on the way out.
    const auto e = ExtentOf([&] { UiUtils::SurfaceRender(grid, 2, 2, true, false, 0.5, red, nullptr); }, 4.0);
    EXPECT_NEAR(e.hi[1], 1.0, 1e-3);
}

// Pairs of patches side by side make bands of a 41-column grid sharing their rows;
// the writer gets every quad with corners P(i, j), P(i, j + 1), P(i + 1, j), P(i + 1, j + 1).
TEST(UiUtilsSurfaceWriterTest, PatchListsMakeFortyOneColumnGridsOfFaces)
{
    CubicBezierPatch a = patchtest::SquarePatch(300, 0);
    CubicBezierPatch b = patchtest::SquarePatch(300, 7);
    struct Case {
        std::list<CubicBezierPatch*> patches;
        size_t faces;
    };
    const Case cases[] = {{{&a, &b}, 40u * 20u}, {{&a, &b, &a, &b}, 40u * 40u}, {{&a, &b, &a}, 40u * 20u}, {{}, 0u}};
    for (const Case& c : cases) {
        testsupport::RecordingMeshWriter writer;
        UiUtils::SurfaceRender(writer, c.patches, true, false);
        EXPECT_EQ(writer.faces.size(), c.faces) << c.patches.size();
    }
    testsupport::RecordingMeshWriter writer;
    UiUtils::SurfaceRender(writer, std::list<CubicBezierPatch*>{&a, &b}, true, true);
    ASSERT_EQ(writer.faces.size(), 800u);
    EXPECT_EQ(writer.polyFaceMeshes, 1);
    EXPECT_EQ(writer.endedPolyFaceMeshes, 1);
    // Column k of row r is the first patch's sample (k, r): x along k, z along r.
    const auto& first = writer.faces[0].corners;
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], Point3d(0, 0, 0));
    EXPECT_EQ(first[1].x, 0.0);
    EXPECT_GT(first[1].z, 0.0);
    EXPECT_GT(first[2].x, 0.0);
    EXPECT_EQ(first[2].z, 0.0);
    EXPECT_EQ(first[3], Point3d(first[2].x, 0, first[1].z));
    // Column 20 is written by both patches, the second last: the right half lies at y 7.
    EXPECT_EQ(writer.faces[19].corners[2].y, 7.0);
    EXPECT_EQ(writer.faces[20].corners[0].y, 7.0);

    // Without fill nothing is written.
    testsupport::RecordingMeshWriter none;
    const Point3i grid[4] = {Point3i(0, 0, 0), Point3i(1, 0, 0), Point3i(0, 0, 1), Point3i(1, 0, 1)};
    UiUtils::SurfaceRender(none, grid, 2, 2, false, true);
    EXPECT_TRUE(none.faces.empty());
    EXPECT_EQ(none.polyFaceMeshes, 0);
}

TEST_F(UiUtilsGLTest, ArrowHeadIsAtMostHalfTheArrowAndSevenAndAHalfRadii)
{
    GLUquadric* q = gluNewQuadric();
    struct Case {
        double length, size, shaftTop, shaftRadius, coneRadius;
    };
    // 100 long, size 2: shaft 85 of radius 2, cone 15 of base 3. 10 long: half each.
    for (const Case& c : {Case{100, 2, 85, 2, 3}, Case{10, 2, 5, 2, 3}}) {
        double shaftRadius = 0.0, coneRadius = 0.0, top = 0.0;
        for (const Primitive& p :
             DrawnPrimitives([&] { UiUtils::GLDrawArrow(q, Point3d(), Point3d(0, 0, c.length), c.size); }, 200.0))
            for (const auto& v : p.vertices) {
                const Point3d m = uiutilsgl::ToModel(v, 200.0);
                const double r = std::hypot(m.x, m.y);
                top = std::max(top, m.z);
                if (m.z < c.shaftTop - 1e-3)
                    shaftRadius = std::max(shaftRadius, r);
                else
                    coneRadius = std::max(coneRadius, r);
            }
        EXPECT_NEAR(top, c.length, 0.01);
        EXPECT_NEAR(shaftRadius, c.shaftRadius, 0.01) << c.length;
        EXPECT_NEAR(coneRadius, c.coneRadius, 0.01) << c.length;
    }
    // Pointing down, the whole arrow turns half a turn about x.
    const auto down = ExtentOf([&] { UiUtils::GLDrawArrow(q, Point3d(), Point3d(0, 0, -100), 2.0); }, 200.0);
    EXPECT_NEAR(down.lo[2], -100.0, 0.01);
    EXPECT_NEAR(down.hi[2], 0.0, 0.01);
    EXPECT_TRUE(DrawnPrimitives([&] { UiUtils::GLDrawArrow(q, Point3d(1, 1, 1), Point3d(1, 1, 1), 2.0); }).empty());
    gluDeleteQuadric(q);
}

// Radius width and y scaled by depth / width; with orient radius depth, y scaled by
// width / depth and the section turned by a quarter turn less the plan angle.
TEST_F(UiUtilsGLTest, RodSectionFollowsWidthDepthAndOrient)
{
    GLUquadric* q = gluNewQuadric();
    struct Case {
        Point3d to;
        bool orient;
        double halfX, halfY, halfZ;
    };
    const Case cases[] = {
        {Point3d(50, 0, 0), false, 0, 2, 4},
        {Point3d(50, 0, 0), true, 0, 2, 4},
        {Point3d(0, 50, 0), false, 4, 0, 2},
        {Point3d(0, 50, 0), true, 2, 0, 4},
    };
    for (const Case& c : cases) {
        const auto e = ExtentOf([&] { UiUtils::GLDrawSimpleRod(q, Point3d(), c.to, 4.0, 2.0, c.orient); }, 100.0);
        const double half[3] = {c.halfX, c.halfY, c.halfZ};
        const double along[3] = {c.to.x, c.to.y, c.to.z};
        for (int k = 0; k < 3; ++k) {
            if (along[k] != 0.0)
                EXPECT_NEAR(e.hi[k] - e.lo[k], along[k], 1e-2) << k;
            else
                EXPECT_NEAR(e.hi[k], half[k], 1e-2) << k << " orient " << c.orient;
        }
    }
    // 12 slices by 10 stacks, and GLDrawRod is the same rod.
    const auto simple = DrawnPrimitives([&] { UiUtils::GLDrawSimpleRod(q, Point3d(), Point3d(0, 0, 9), 1, 1, false); });
    const auto rod = DrawnPrimitives([&] { UiUtils::GLDrawRod(q, Point3d(), Point3d(0, 0, 9), 1, 1, false); });
    EXPECT_EQ(simple.size(), rod.size());
    EXPECT_EQ(simple.size() % 120, 0u);
    EXPECT_FALSE(simple.empty());
    EXPECT_TRUE(DrawnPrimitives([&] { UiUtils::GLDrawSimpleRod(q, Point3d(1, 2, 3), Point3d(1, 2, 3), 1, 1, true); })
                    .empty());
    gluDeleteQuadric(q);
}

TEST_F(UiUtilsGLTest, RodShowsAnOpenGLErrorFoundBeforeItAndStillDraws)
{
    platform::CapturingMessageSink boxes;
    GLUquadric* q = gluNewQuadric();
    const auto drawn = DrawnPrimitives([&] {
        glEnable(0x1234); // not a capability: GL_INVALID_ENUM
        UiUtils::GLDrawSimpleRod(q, Point3d(), Point3d(0, 0, 9), 1, 1, false);
    });
    gluDeleteQuadric(q);
    EXPECT_FALSE(drawn.empty());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, CString("UiUtils - BEFORE Draw gluCylinder: ") +
                                     reinterpret_cast<const char*>(gluErrorString(GL_INVALID_ENUM)) + "\n");
}

TEST_F(UiUtilsGLTest, QuadSendsItsCornersInZOrderAndTheBoxItsFacesInTableOrder)
{
    const Point3d corners[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(1, 1, 0)};
    const auto lines = DrawnLines(
        [&] {
            glBegin(GL_LINE_STRIP);
            UiUtils::GLVertexQuad(corners, Point3d(0, 0, 1), 0, 1, 2, 3);
            glEnd();
        },
        4.0);
    ASSERT_EQ(lines.size(), 3u);
    const Point3d expected[4] = {corners[0], corners[1], corners[3], corners[2]};
    for (int k = 0; k < 3; ++k) {
        std::array<GLfloat, 7> v{};
        std::copy(lines[k].begin(), lines[k].begin() + 7, v.begin());
        EXPECT_EQ(uiutilsgl::ToModel(v, 4.0), expected[k]) << k;
    }

    // The first face is x0 with its corners from (x0, y1, z1) down; the last y1.
    const auto faces = DrawnPrimitives([] { UiUtils::GLDrawCuboid(Point3d(0, 0, 0), 2, 2, 2); }, 4.0);
    ASSERT_FALSE(faces.empty());
    const Point3d first = uiutilsgl::ToModel(faces.front().vertices.front(), 4.0);
    EXPECT_EQ(first, Point3d(-1, 1, 1));
    for (const auto& v : faces.front().vertices)
        EXPECT_EQ(uiutilsgl::ToModel(v, 4.0).x, -1.0);
    for (const auto& v : faces.back().vertices)
        EXPECT_EQ(uiutilsgl::ToModel(v, 4.0).y, 1.0);
}

// Rings stand across the plan direction; a segment without plan extent keeps the
// turn before it, and the first such segment a turn of 0.
TEST_F(UiUtilsGLTest, PipeRingsStandAcrossThePlanDirection)
{
    struct Case {
        std::vector<Point3i> path;
        int flatAxis; // the coordinate every vertex of the first segment shares with a ring
    };
    const Case cases[] = {
        {{Point3i(0, 0, 0), Point3i(0, 50, 0)}, 1},
        {{Point3i(0, 0, 0), Point3i(50, 0, 0)}, 0},
        {{Point3i(0, 0, 0), Point3i(0, 0, 50)}, 1},
    };
    for (const Case& c : cases) {
        const auto drawn = DrawnPrimitives(
            [&] { UiUtils::GLDrawPipe(nullptr, c.path.data(), static_cast<int>(c.path.size()), 20, 10, false); },
            100.0);
        ASSERT_FALSE(drawn.empty());
        for (const Primitive& p : drawn)
            for (const auto& v : p.vertices) {
                const Point3d m = uiutilsgl::ToModel(v, 100.0);
                const double value = c.flatAxis == 0 ? m.x : m.y;
                EXPECT_TRUE(std::fabs(value) < 1e-2 || std::fabs(value - 50) < 1e-2) << value;
            }
    }
    // Along x, then straight up: the upright segment keeps the rings in the y-z plane.
    const std::vector<Point3i> bend{Point3i(0, 0, 0), Point3i(50, 0, 0), Point3i(50, 0, 50)};
    const auto e = ExtentOf([&] { UiUtils::GLDrawPipe(nullptr, bend.data(), 3, 20, 10, false); }, 100.0);
    EXPECT_NEAR(e.hi[0], 50.0, 1e-2);
    EXPECT_NEAR(e.hi[1], 10.0, 1e-2);
}

TEST(UiUtilsOvalTest, RingsStandUpTurnAndReverse)
{
    int n = 0;
    Point3d* normals = nullptr;
    std::unique_ptr<Point3d[]> ring(UiUtils::oval(Point3i(10, 20, 30), 4.0, 2.0, &normals, n, 0.0, 0.0, false));
    std::unique_ptr<Point3d[]> ringNormals(normals);
    ASSERT_EQ(n, 33);
    // Point 0 on the width's axis; point 8 a quarter round, stood up onto +z.
    EXPECT_NEAR(ring[0].x, 12.0, 1e-9);
    EXPECT_NEAR(ring[8].z, 31.0, 1e-9);
    EXPECT_NEAR(ring[8].y, 20.0, 1e-9);
    EXPECT_NEAR(ringNormals[8].z, 1.0, 1e-9);

    Point3d* turnedNormals = nullptr;
    std::unique_ptr<Point3d[]> turned(
        UiUtils::oval(Point3i(), 4.0, 2.0, &turnedNormals, n, std::atan(1.0) * 2, 0.0, true));
    std::unique_ptr<Point3d[]> turnedOwned(turnedNormals);
    // A quarter turn sends x to -y; reversed, point 32 is the old point 0.
    EXPECT_NEAR(turned[32].y, -2.0, 1e-9);
    EXPECT_NEAR(turned[32].x, 0.0, 1e-9);
    EXPECT_NEAR(turnedNormals[24].z, 1.0, 1e-9);
}

TEST_F(UiUtilsGLTest, StandardLightsTurnWithTheModelExceptTheViewersOwn)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    unitquaternion halfTurnAboutZ(0.0, 0.0, 0.0, 1.0);
    GLUtils::SetupStandardLightingFor3DView(halfTurnAboutZ, Point2d(5, 6));
    GLfloat p[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, p);
    EXPECT_EQ((std::array<GLfloat, 4>{p[0], p[1], p[2], p[3]}), (std::array<GLfloat, 4>{0, 0, 10, 0}));
    glGetLightfv(GL_LIGHT1, GL_POSITION, p);
    EXPECT_NEAR(p[0], 3.0f, 1e-5);
    EXPECT_NEAR(p[1], -1.0f, 1e-5);
    EXPECT_NEAR(p[2], 4.0f, 1e-5);
    glGetLightfv(GL_LIGHT2, GL_DIFFUSE, p);
    EXPECT_NEAR(p[1], 0.55f, 1e-6);
    glGetLightfv(GL_LIGHT2, GL_LINEAR_ATTENUATION, p);
    EXPECT_NEAR(p[0], 0.4f, 1e-6);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST_F(UiUtilsGLTest, BillboardsFaceTheCameraOnTheNearPlane)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -4, 4, -4, 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(90, 0, 0, 1);
    // The camera looks down -z of the eye from the near plane: model (0, 0, 4).
    const Point3d camera = GLUtils::GetCameraPosition();
    EXPECT_NEAR(camera.z, 4.0, 1e-9);
    // The screen's up is the eye's y, which the quarter turn took from the model's x.
    const Point3d up = GLUtils::GetCameraUpVector();
    EXPECT_NEAR(up.x, 1.0, 1e-6);
    EXPECT_NEAR(up.y, 0.0, 1e-6);
    Point3d at(1, 2, 0);
    glLoadIdentity();
    GLUtils::BillboardAxisZ(at);
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // look points from (1, 2) towards the camera's (0, 0) in plan; z stays up.
    const double s = std::sqrt(5.0);
    EXPECT_NEAR(m[8], -1 / s, 1e-6);
    EXPECT_NEAR(m[9], -2 / s, 1e-6);
    EXPECT_NEAR(m[6], 1.0, 1e-6);
    EXPECT_NEAR(m[12], 1.0, 1e-6);
    float built[16];
    Point3d r(1, 2, 3), u(4, 5, 6), l(7, 8, 9), pos(10, 11, 12);
    GLUtils::CreateBillboardMatrix(built, r, u, l, pos);
    const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
    EXPECT_TRUE(std::equal(built, built + 16, expected));
}
