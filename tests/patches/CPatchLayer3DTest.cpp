// A patch ply on the 3D sail: its grid of ten points a row between its runs and its
// outline on the sail, as faces and in OpenGL, its outline segments, and a gore ply
// shown only through its gores.
#include "patches/CPatchLayer.h"

#include "GorePlyOnSail.h"
#include "ReferenceDesigns.h"
#include "geometry/Point3f.h"
#include "geometry/curves/MeshWriter.h"
#include "patches/PolygonMesh3i.h"
#include "render/Model3D.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

struct PlyMeshFaces : MeshWriter {
    std::vector<std::array<Point3d, 4>> faces;
    void WritePolyLine(Point3i*, int) override {}
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override { faces.push_back({a, b, c, d}); }
};

// A one-piece ply at the location (the patch owns it) and its runs and outline on the sail.
struct PlyOnSail3D {
    std::unique_ptr<CBasicSail> sail;
    CSailPatch* patch = nullptr;
    CPatchLayer* ply = nullptr;
    std::vector<Point3i> e1, e2, f;

    PlyOnSail3D(referencedesigns::ReferenceBoat& boat, SailKind kind, PatchLocation::Type location)
        : sail(boat.Sail(kind))
    {
        int index = 0;
        patch = sail->GetPatch(location, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::Stack, false, false);
        patch->GetLayerList().push_back(ply);
        ply->UpdateOutline(false);
        int n1 = 0, n2 = 0, nc = 0;
        std::unique_ptr<Point3i[]> a(patch->GetEdge1Points3d(ply, n1));
        std::unique_ptr<Point3i[]> b(patch->GetEdge2Points3d(ply, n2));
        std::unique_ptr<Point3i[]> c(ply->GetAdjustedFinalCurvePointsFor3D(nc, a.get(), b.get(), n1, n2));
        e1.assign(a.get(), a.get() + n1);
        e2.assign(b.get(), b.get() + n2);
        f.assign(c.get(), c.get() + nc);
    }
};

double PlyDistance(const Point3d& a, const Point3d& b) { return (a - b).norm(); }

class CPatchLayer3DTest : public ::testing::Test {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CPatchLayer3DTest, GridRowsRunFromEdgeOneThroughTheOutlineToEdgeTwo)
{
    PlyOnSail3D on(boat, SailKind::Main, PatchLocation::Tack);
    const int c = static_cast<int>(on.f.size());
    ASSERT_GE(c, 3);
    PlyMeshFaces writer;
    on.ply->DrawMesh(writer);
    // Every triangle of the 10 x c grid is shown on the main.
    ASSERT_EQ(writer.faces.size(), static_cast<size_t>(18 * (c - 1)));
    // The first cell: row 0 from the far end of edge run 1, row 1 from the outline's second point.
    const auto& first = writer.faces.front();
    EXPECT_LT(PlyDistance(first[0], Point3d(on.e1.back())), 2.0);
    EXPECT_LT(PlyDistance(first[2], Point3d(on.f[1])), 50.0);
    EXPECT_EQ(first[3].x, first[2].x);
    // The last row ends at the corner of edge run 2: the last face's upper right corner.
    const auto& last = writer.faces.back();
    EXPECT_LT(PlyDistance(last[2], Point3d(on.e2.front())), 2.0);

    std::vector<Point3f> segments;
    on.ply->GetStackPatchOutlines3D(segments);
    EXPECT_EQ(segments.size(), 2 * (on.e1.size() - 1 + on.e2.size() - 1 + on.f.size() - 1));
    EXPECT_EQ(segments[0].x, static_cast<float>(on.e1[0].x));
}

TEST_F(CPatchLayer3DTest, GorePlyIsWrittenThroughItsGoresOnly)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    PlyMeshFaces writer;
    on.ply->DrawMesh(writer);
    size_t triangles = 0;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<PolygonMesh3i> mesh(on.Gores()->GetGoreGeometry(i, on.start1, on.start2));
        ASSERT_NE(mesh, nullptr);
        triangles += static_cast<size_t>(mesh->numTriangles);
    }
    EXPECT_EQ(writer.faces.size(), triangles);
}

TEST_F(CPatchLayer3DTest, RenderModelGetsTheGridTurnedOrMirrored)
{
    PlyOnSail3D on(boat, SailKind::Main, PatchLocation::Tack);
    const size_t c = on.f.size();
    Model3D turned;
    on.ply->GetStackGeometry3D(turned, 0.0f, false, false, 0);
    ASSERT_EQ(turned.Vertices().size(), 10 * c);
    ASSERT_EQ(turned.Faces().size(), 18 * (c - 1));
    // The grid's first triangle (0, 1, 10) with its winding reversed.
    EXPECT_EQ(turned.Faces()[0].a, 0u);
    EXPECT_EQ(turned.Faces()[0].b, 10u);
    EXPECT_EQ(turned.Faces()[0].c, 1u);

    constexpr int kMirrorX = 1000;
    Model3D mirrored;
    on.ply->GetStackGeometry3D(mirrored, 0.0f, false, true, kMirrorX);
    ASSERT_EQ(mirrored.Vertices().size(), turned.Vertices().size());
    EXPECT_EQ(mirrored.Faces()[0].b, 1u);
    EXPECT_EQ(mirrored.Faces()[0].c, 10u);
    for (size_t v = 0; v < turned.Vertices().size(); v += 7) {
        EXPECT_NEAR(mirrored.Vertices()[v].position.x, 2 * kMirrorX - turned.Vertices()[v].position.x, 1.0) << v;
        EXPECT_NEAR(mirrored.Vertices()[v].position.z, turned.Vertices()[v].position.z, 1.0) << v;
    }
}

class CPatchLayer3DGlTest : public GlTest {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CPatchLayer3DGlTest, SurfaceInTheMaterialAndThreeOutlineStrips)
{
    PlyOnSail3D on(boat, SailKind::Main, PatchLocation::Clew);
    const colourRef before = GetGlobalSettings()->Get3dPatchOutlineCol();
    GetGlobalSettings()->Set3dPatchOutlineCol(colourRef(0.0f, 1.0f, 0.0f));
    const std::map<Rgb, int> lines = DrawnLineSegments([&] { on.ply->DrawGL(2.0, false, true); });
    GetGlobalSettings()->Set3dPatchOutlineCol(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.begin()->first, (Rgb{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(static_cast<size_t>(lines.begin()->second), on.e1.size() - 1 + on.f.size() - 1 + on.e2.size() - 1);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f);

    // The surface alone: no lines (the feedback reader accepts lines only, so the
    // triangles are counted apart).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1e7, 1e7, -1e7, 1e7, -1e7, 1e7);
    std::vector<GLfloat> buffer(1 << 20, 0.0f);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    on.ply->DrawGL(1.0, true, false);
    const GLint count = glRenderMode(GL_RENDER);
    int polygons = 0;
    for (GLint i = 0; i < count; i += 2 + 3 * static_cast<int>(buffer[i + 1])) {
        ASSERT_EQ(buffer[i], GL_POLYGON_TOKEN);
        ++polygons;
    }
    EXPECT_EQ(polygons, 18 * (static_cast<int>(on.f.size()) - 1));
}

} // namespace
