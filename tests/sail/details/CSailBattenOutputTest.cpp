// A batten's output on the reference main: its line from the leech side over its
// length, the resampling, the OpenGL tube and what a 3D exporter receives.
#include "sail/details/CSailBatten.h"

#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"

#include "support/GlFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Owns the array that GetPoints3d hands back. Length gives 0 below two points, since a single
// point has no segment to sum.
struct Line {
    std::unique_ptr<Point3i[]> pts;
    int n = 0;
    double Length() const { return n < 2 ? 0.0 : GeomUtil::SumLength(pts.get(), n); }
};

// A spacing of 0 or less keeps the line's own points and a positive one resamples it. With whole
// set, a partial batten's line is not cut to its length.
Line BattenPointsOf(CSailBatten& b, double spacing, bool whole)
{
    Line l;
    l.pts.reset(b.GetPoints3d(l.n, spacing, whole));
    return l;
}

struct BattenOutput : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
};

// Keeps line and mesh calls in the log and only counts faces, so a test can check the order of the
// calls without an entry for each face. The mode is set on construction because DrawMesh chooses
// its output by it.
class BattenRecordingWriter : public MeshWriter {
public:
    explicit BattenRecordingWriter(PolyFaceMode mode) { SetPolyfaceMode(mode); }
    void WritePolyLine(Point3i*, int n) override { log.push_back("polyline " + std::to_string(n)); }
    void WritePolyLine(CString name, Point3i*, int n) override
    {
        log.push_back(std::string("polyline ") + name.GetString() + " " + std::to_string(n));
    }
    void WriteFace(Point3d, Point3d, Point3d, Point3d) override { ++faces; }
    void StartPolyFaceMesh() override { log.push_back("mesh"); }
    void EndPolyFaceMesh() override { log.push_back("end mesh"); }
    std::vector<std::string> log;
    int faces = 0;
};

TEST_F(BattenOutput, PartialBattenRunsFromTheLeechSideOverItsLength)
{
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    const Line whole = BattenPointsOf(b, -1, true);
    ASSERT_GE(whole.n, 2);
    // An ordinary batten's line ends on its section's leech point, on the leech curve.
    EXPECT_EQ(whole.pts[0], b.GetSection()->GetLeechPos());
    // The uncut line has to be longer than the batten, otherwise the length check on the kept part
    // would not show that anything was cut.
    EXPECT_GT(whole.Length(), 80000);
    const Line part = BattenPointsOf(b, 0, false);
    ASSERT_GE(part.n, 2);
    EXPECT_EQ(part.pts[0], whole.pts[0]);
    EXPECT_NEAR(part.Length(), 80000, 2.0);
    // Measured along the surface the inner end is where the kept part stops.
    EXPECT_TRUE(testsupport::Near(Point3d(b.GetInnerEndPointSurface()), Point3d(part.pts[part.n - 1]), 2.0));
}

TEST_F(BattenOutput, PositiveSpacingGivesAtLeastTwoPoints)
{
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    // The kept part is 80000 long (to the unit): ceil(length / spacing) + 1 points.
    struct Case {
        double spacing;
        int points;
    };
    // 80000 / 30000 is 2.67, rounded up to 3 segments and so 4 points; 80000 / 15000 is 5.33,
    // giving 6 segments and 7 points. No spacing here divides 80000 evenly, so a length one unit
    // off cannot change a count.
    for (const Case& c : {Case{1e9, 2}, Case{30000, 4}, Case{15000, 7}, Case{100000, 2}}) {
        SCOPED_TRACE(c.spacing);
        const Line l = BattenPointsOf(b, c.spacing, false);
        EXPECT_EQ(l.n, c.points);
    }
    const Line unresampled = BattenPointsOf(b, 0, false);
    EXPECT_EQ(BattenPointsOf(b, -5, false).n, unresampled.n);
}

TEST_F(BattenOutput, FullBattenShowsItsWholeLine)
{
    // The length passed is 0, yet the line must reach the luff point: a full batten's extent does
    // not come from its stored length.
    CSailBatten b(*main, true, 50.0, 0, 90.0, 3000);
    const Line l = BattenPointsOf(b, -1, false);
    ASSERT_GE(l.n, 2);
    EXPECT_EQ(l.pts[l.n - 1], b.GetLuffPoint());
    EXPECT_EQ(b.GetInnerEndPointSurface(), b.GetLuffPoint());
}


TEST_F(BattenOutput, ExporterReceivesFacesALineOrAMeshByItsMode)
{
    CSailBatten b(*main, true, 50.0, 0, 90.0, 3000);
    BattenRecordingWriter lines(MeshWriter::Lines);
    b.DrawMesh(lines);
    ASSERT_EQ(lines.log.size(), 1u);
    // The count follows the last space in the entry, so "polyline battens 25" gives 25. The face
    // counts below are worked out from it.
    const int n = std::stoi(lines.log[0].substr(lines.log[0].rfind(' ') + 1));
    ASSERT_GE(n, 2);
    EXPECT_EQ(lines.log[0].substr(0, 17), "polyline battens ");
    EXPECT_EQ(lines.faces, 0);

    BattenRecordingWriter faces(MeshWriter::Faces);
    b.DrawMesh(faces);
    EXPECT_TRUE(faces.log.empty());
    // Each of the n - 1 segments gives 33 faces, so 5 line points make 4 * 33 = 132.
    EXPECT_EQ(faces.faces, (n - 1) * 33);

    BattenRecordingWriter mesh(MeshWriter::Surfaces);
    b.DrawMesh(mesh);
    EXPECT_EQ(mesh.log, (std::vector<std::string>{"mesh", "end mesh"}));
    EXPECT_EQ(mesh.faces, (n - 1) * 33);

    BattenRecordingWriter other(static_cast<MeshWriter::PolyFaceMode>(5));
    b.DrawMesh(other);
    EXPECT_TRUE(other.log.empty());
    EXPECT_EQ(other.faces, 0);
}

class BattenGl : public GlTest {};

// Every vertex of the tube is drawn in the settings' batten colour, one quad strip of
// the 33 ellipse points per pair of line points.
TEST_F(BattenGl, TubeIsDrawnInTheBattenColour)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    GlobalSettings* settings = GetGlobalSettings();
    const colourRef saved = settings->Get3DBattenColour();
    settings->Set3DBattenColour(colourRef(1.0f, 0.0f, 0.0f));

    const Line l = BattenPointsOf(b, -1, false);
    ASSERT_GE(l.n, 2);
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Feedback returns primitives after clipping, so this box has to hold the whole tube for the
    // vertex count at the end to be right.
    glOrtho(-2e6, 2e6, -2e6, 2e6, -4e6, 4e6);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(1 << 16, 0.0f);
    // OpenGL needs the feedback buffer set before the switch to GL_FEEDBACK.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    b.DrawGL();
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer overflowed. The check for a count above 0 catches both an overflow and an empty
    // drawing.
    const GLint count = glRenderMode(GL_RENDER);
    settings->Set3DBattenColour(saved);

    ASSERT_GT(count, 0);
    int vertices = 0;
    // Each polygon is a token, its vertex count k, then 7 floats per vertex: x, y, z and RGBA. A
    // quad therefore takes 2 + 4 * 7 = 30 floats, and the colour of its second vertex starts at i
    // + 2 + 7 + 3 = i + 12.
    for (GLint i = 0; i < count;) {
        ASSERT_EQ(buffer[i], GL_POLYGON_TOKEN);
        const int k = static_cast<int>(buffer[i + 1]);
        for (int v = 0; v < k; ++v) {
            const GLfloat* c = &buffer[i + 2 + v * 7 + 3];
            EXPECT_EQ((std::array<float, 3>{c[0], c[1], c[2]}), (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
            ++vertices;
        }
        i += 2 + k * 7;
    }
    // 32 quads per segment, each at least two triangles' worth of vertices.
    EXPECT_GE(vertices, (l.n - 1) * 32 * 4);
}

} // namespace
