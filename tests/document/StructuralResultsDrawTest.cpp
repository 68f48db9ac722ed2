#include "document/StructuralResults.h"

#include "support/GlFixture.h"
#include "support/HandMesh.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr double kStructDrawExtent = 10.0;

// Turns the x-z plane of the sail to face the fixture's view: x right, z up.
void FaceStructXZ() { glRotated(-90.0, 1.0, 0.0, 0.0); }

// A feedback vertex back in model coordinates of that view.
Point3d StructModelPoint(const GLfloat* v, int width, int height)
{
    return Point3d((v[0] / (width / 2.0) - 1.0) * kStructDrawExtent, (2.0 * v[2] - 1.0) * kStructDrawExtent,
                   (v[1] / (height / 2.0) - 1.0) * kStructDrawExtent);
}

bool StructColourIs(const std::array<GLfloat, 14>& s, int r, int g, int b)
{
    return std::fabs(s[3] - r / 255.0) < 1e-3 && std::fabs(s[4] - g / 255.0) < 1e-3 && std::fabs(s[5] - b / 255.0) < 1e-3;
}

StructuralResults HandMeshResults(float angle1, float stress2Second, int nodes = 4)
{
    const testsupport::HandMesh mesh;
    const float s1[2] = {1.0f, 1.0f};
    const float s2[2] = {1.0f, stress2Second};
    const float angles[2] = {0.0f, angle1};
    return StructuralResults(nodes, 2, mesh.GetNodes3d(), s1, s2, angles);
}

} // namespace

class StructuralResultsDrawTest : public GlTest {
protected:
    // The line segments of draw in the x-z view; other primitives are left out.
    std::vector<Segment> StructLines(const std::function<void()>& draw)
    {
        std::vector<Segment> lines;
        for (const Primitive& p : DrawnPrimitives([&] { FaceStructXZ(); draw(); }, kStructDrawExtent)) {
            if (p.token != GL_LINE_TOKEN && p.token != GL_LINE_RESET_TOKEN)
                continue;
            Segment s;
            std::copy(p.vertices[0].begin(), p.vertices[0].end(), s.begin());
            std::copy(p.vertices[1].begin(), p.vertices[1].end(), s.begin() + 7);
            lines.push_back(s);
        }
        return lines;
    }
    int CountColour(const std::vector<Segment>& lines, int r, int g, int b)
    {
        int n = 0;
        for (const Segment& s : lines)
            n += StructColourIs(s, r, g, b) ? 1 : 0;
        return n;
    }
};

TEST_F(StructuralResultsDrawTest, PrincipalStressSegmentsAreRedAndGreyOnlyUnderCompression)
{
    const testsupport::HandMesh mesh;
    struct Case {
        float angle1;
        float stress2;
        int red;
        int grey;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{0.3f, 1.0f, 4, 0}, Case{0.3f, -1.0f, 3, 1}, Case{nan, -1.0f, 2, 0}}) {
        const StructuralResults results = HandMeshResults(c.angle1, c.stress2);
        const auto lines = StructLines([&] { results.DrawPrinStressGL(&mesh, false, 1.0); });
        EXPECT_EQ(CountColour(lines, 245, 15, 10), c.red) << c.angle1 << " " << c.stress2;
        EXPECT_EQ(CountColour(lines, 70, 70, 70), c.grey) << c.angle1 << " " << c.stress2;
    }

    // Element 0's first segment: from its centre along x, a third of its longest edge.
    const StructuralResults results = HandMeshResults(0.0f, 1.0f);
    const auto lines = StructLines([&] { results.DrawPrinStressGL(&mesh, false, 1.0); });
    for (const Segment& s : lines) {
        if (!StructColourIs(s, 245, 15, 10))
            continue;
        const Point3d a = StructModelPoint(&s[0], Width(), Height());
        const Point3d b = StructModelPoint(&s[7], Width(), Height());
        EXPECT_NEAR((b - a).norm(), std::sqrt(13.0) / 3.0, 1e-3);
        break;
    }
}

TEST_F(StructuralResultsDrawTest, DeformedMeshIsRedOutlinesThroughTheDisplacedNodes)
{
    const testsupport::HandMesh mesh;
    const StructuralResults results = HandMeshResults(0.0f, 1.0f);
    GLint mode[2] = {0, 0};
    const auto lines = StructLines([&] {
        results.DrawDeformedMeshGL(&mesh);
        glGetIntegerv(GL_POLYGON_MODE, mode);
    });
    EXPECT_EQ(mode[0], GL_FILL); // filled polygons again afterwards
    // Each outlined triangle gives its three edges.
    ASSERT_EQ(lines.size(), 6u);
    for (const Segment& s : lines)
        EXPECT_TRUE(StructColourIs(s, 255, 0, 0));
    // Every end is a displaced node, and every node is reached.
    std::set<int> reached;
    for (const Segment& s : lines)
        for (int end : {0, 7}) {
            const Point3d p = StructModelPoint(&s[static_cast<size_t>(end)], Width(), Height());
            int node = -1;
            for (int n = 0; n < 4; ++n)
                if ((p - mesh.GetNodes3d()[n]).norm() < 1e-3)
                    node = n;
            EXPECT_GE(node, 0);
            reached.insert(node);
        }
    EXPECT_EQ(reached, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(StructuralResultsDrawTest, ResultsThatDoNotMatchTheMeshDrawNothing)
{
    const testsupport::HandMesh mesh;
    // Three displaced nodes for a mesh of four.
    const StructuralResults fewNodes = HandMeshResults(0.0f, -1.0f, 3);
    EXPECT_TRUE(DrawnPrimitives([&] { fewNodes.DrawDeformedMeshGL(&mesh); }, kStructDrawExtent).empty());
    EXPECT_TRUE(DrawnPrimitives([&] { fewNodes.DrawWrinklesGL(&mesh, 1.0); }, kStructDrawExtent).empty());
    // One value for a mesh of two elements.
    const float one[1] = {1.0f};
    const StructuralResults fewValues(4, 1, mesh.GetNodes3d(), one, one, one);
    EXPECT_TRUE(DrawnPrimitives([&] { fewValues.DrawPrinStressGL(&mesh, false, 1.0); }, kStructDrawExtent).empty());
    int count = 0;
    const std::unique_ptr<Point3d[]> directions(fewValues.GetStress2PincipleVectors(&mesh, count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(directions[1], Point3d(0, 0, 0));
}

TEST_F(StructuralResultsDrawTest, WrinkleHatchIsClippedToTheTriangleAtASixthOfItsLongerEdge)
{
    // The longer edge from a measures 6: lines at z = 0, 1, 2 cross the triangle; the
    // other seventeen miss it and draw nothing.
    const Point3d a(0, 0, 0), b(6, 0, 0), c(2, 0, 2.5);
    GLfloat width = 0.0f;
    const auto lines = StructLines([&] {
        StructuralResults::DrawWrinkledElementGL(a, b, c, Point3d(0, 0, 1), 2.0);
        glGetFloatv(GL_LINE_WIDTH, &width);
    });
    EXPECT_EQ(width, 5.0f);
    std::vector<std::pair<Point3d, Point3d>> inside;
    for (const Segment& s : lines) {
        EXPECT_TRUE(StructColourIs(s, 0, 0, 255));
        inside.emplace_back(StructModelPoint(&s[0], Width(), Height()), StructModelPoint(&s[7], Width(), Height()));
    }
    ASSERT_EQ(inside.size(), 3u);
    const auto expectSegment = [&](const std::pair<Point3d, Point3d>& s, double z, double x0, double x1) {
        EXPECT_NEAR(s.first.z, z, 1e-3);
        EXPECT_NEAR(std::min(s.first.x, s.second.x), x0, 1e-3);
        EXPECT_NEAR(std::max(s.first.x, s.second.x), x1, 1e-3);
    };
    // From +10 spacings down.
    expectSegment(inside[0], 2.0, 1.6, 2.8);
    expectSegment(inside[1], 1.0, 0.8, 4.4);
    expectSegment(inside[2], 0.0, 0.0, 6.0);

    // Without a direction there is nothing to hatch across.
    EXPECT_TRUE(StructLines([&] { StructuralResults::DrawWrinkledElementGL(a, b, c, Point3d(), 1.0); }).empty());
}
