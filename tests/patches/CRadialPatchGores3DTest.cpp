// Gores of a ply on the 3D sail: each gore's shading grid (the outer edge, the rows
// between its sides, the inner row) and outline segments, the last extra gore of an
// asymmetric on its turned surface, and gores that cannot be shown.
#include "patches/CRadialPatchGores.h"

#include "GorePlyOnSail.h"
#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/PolygonMesh3i.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

class CRadialPatchGores3DTest : public ::testing::Test {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

// How far the surface of the angle moves p to lay it on itself.
double Gores3DOffSurface(CBasicSail& sail, double angle, Point3i p)
{
    Point3i q = p;
    sail.GetSurface(angle).GetOffset(q);
    return (Point3d(q) - Point3d(p)).norm();
}

TEST_F(CRadialPatchGores3DTest, GoreGridRunsFromTheOuterEdgeToTheInnerEnds)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Clew, 5);
    CBasicSail* sail = on.sail.get();
    CRadialPatchGores* gores = on.Gores();
    const Point3i start1 = on.start1, start2 = on.start2;
    ASSERT_EQ(gores->GetDevelopedGores().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<PolygonMesh3i> mesh(gores->GetGoreGeometry(i, start1, start2));
        ASSERT_NE(mesh, nullptr);
        const CRadialPatchGores::Gore3D& g = *gores->GetGores3D()[i];
        const int n = g.numOuterPoints;
        ASSERT_GT(n, 1);
        EXPECT_EQ(mesh->numVertices, 8 * n);
        EXPECT_EQ(mesh->numTriangles, 14 * (n - 1));
        for (int c = 0; c < n; ++c)
            EXPECT_EQ(mesh->vertices[c], g.outerPoints[c]) << c;
        // The outer edge runs from one outer side end to the other.
        EXPECT_LT((Point3d(g.outerPoints[0]) - Point3d(g.side1Outer)).norm(), 2.0);
        EXPECT_LT((Point3d(g.outerPoints[n - 1]) - Point3d(g.side2Outer)).norm(), 2.0);
        // The inner row ends at the inner side ends, laid on the sail.
        EXPECT_LT((Point3d(mesh->vertices[7 * n]) - Point3d(g.side1Inner)).norm(), 50.0);
        EXPECT_LT((Point3d(mesh->vertices[8 * n - 1]) - Point3d(g.side2Inner)).norm(), 50.0);
        // Every row between lies on the sail and every triangle is shown.
        for (int v = n; v < 7 * n; ++v)
            ASSERT_LT(Gores3DOffSurface(*sail, 0.0, mesh->vertices[v]), 2.0) << v;
        for (int t = 0; t < mesh->numTriangles; ++t)
            ASSERT_TRUE(mesh->triangleVisible[t]) << t;
    }
    // Neighbouring gores meet on the outline.
    for (int i = 0; i + 1 < 5; ++i) {
        const double gap = (Point3d(gores->GetGores3D()[i]->side2Outer) - Point3d(gores->GetGores3D()[i + 1]->side1Outer)).norm();
        EXPECT_LT(gap, 0.1 * sail->GetLuffLength()) << i;
    }
}

TEST_F(CRadialPatchGores3DTest, StraightGoreEndsMakeTheOuterRowAStraightEvenLine)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    CPatchLayer* ply = on.ply;
    const Point3i start1 = on.start1, start2 = on.start2;
    ply->SetWriteStraightGoreEnds(true);
    std::unique_ptr<PolygonMesh3i> mesh(ply->GetRadialPatchGores()->GetGoreGeometry(1, start1, start2));
    ASSERT_NE(mesh, nullptr);
    const CRadialPatchGores::Gore3D& g = *ply->GetRadialPatchGores()->GetGores3D()[1];
    const int n = g.numOuterPoints;
    ASSERT_GT(n, 2);
    const Point3d a(g.outerPoints[0]);
    const Point3d b(g.outerPoints[n - 1]);
    for (int c = 0; c < n; ++c) {
        const Point3d want = a + (b - a) * (static_cast<double>(c) / (n - 1));
        EXPECT_LT((Point3d(mesh->vertices[c]) - want).norm(), 1.0) << c;
    }
    // The curved outline would leave the chord somewhere.
    double off = 0.0;
    for (int c = 0; c < n; ++c)
        off = std::max(off, (Point3d(g.outerPoints[c]) - Point3d(mesh->vertices[c])).norm());
    EXPECT_GT(off, 1.0);

    std::vector<Point3f> outline;
    ply->GetRadialPatchGores()->GetGoreOutline3D(1, start1, start2, outline);
    // A middle gore: the straight outer edge and its two sides, from the gores as
    // mapped again by this call.
    const CRadialPatchGores::Gore3D& again = *ply->GetRadialPatchGores()->GetGores3D()[1];
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_EQ(outline[0].x, static_cast<float>(a.x));
    EXPECT_EQ(outline[1].z, static_cast<float>(b.z));
    EXPECT_EQ(outline[2].x, static_cast<float>(again.side1Inner.x));
    EXPECT_EQ(outline[3].x, static_cast<float>(again.side1Outer.x));
}

TEST_F(CRadialPatchGores3DTest, OutlineFollowsTheOuterEdgeAndTheRunsOfTheEndGores)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    CRadialPatchGores* gores = on.Gores();
    const Point3i start1 = on.start1, start2 = on.start2;
    std::vector<size_t> sizes;
    for (int i = 0; i < 3; ++i) {
        std::vector<Point3f> outline;
        gores->GetGoreOutline3D(i, start1, start2, outline);
        const int n = gores->GetGores3D()[i]->numOuterPoints;
        // Segments along the outer edge and the two sides, and 19 along a run for
        // the first and the last gore.
        const size_t want = 2u * (n - 1) + 4u + ((i == 0 || i == 2) ? 38u : 0u);
        EXPECT_EQ(outline.size(), want) << i;
    }

    // Out of range: nothing, and no grid.
    for (int bad : {-1, 3}) {
        std::vector<Point3f> outline;
        gores->GetGoreOutline3D(bad, start1, start2, outline);
        EXPECT_TRUE(outline.empty());
        EXPECT_EQ(gores->GetGoreGeometry(bad, start1, start2), nullptr);
    }
    // Without a sail nothing is mapped.
    CRadialPatchGores loose(nullptr, nullptr);
    EXPECT_EQ(loose.GetGoreGeometry(0, start1, start2), nullptr);
}

TEST_F(CRadialPatchGores3DTest, AsymmetricLastExtraGoreRowsFollowEdgeRunTwo)
{
    GorePlyOnSail on(boat, SailKind::Asym, PatchLocation::Clew, 3, true);
    CBasicSail* sail = on.sail.get();
    CRadialPatchGores* gores = on.Gores();
    const Point3i start1 = on.start1, start2 = on.start2;
    ASSERT_EQ(gores->GetDevelopedGores().size(), 4u);
    constexpr double kTurned = 0.7853981633974475;
    // Row 3 of the final gore joins 3/7 of side 1 to the run-2 point four from the
    // corner (of eight); its middle point is laid onto the turned surface.
    std::unique_ptr<PolygonMesh3i> mesh(gores->GetGoreGeometry(3, start1, start2));
    ASSERT_NE(mesh, nullptr);
    const CRadialPatchGores::Gore3D& g = *gores->GetGores3D()[3];
    const int n = g.numOuterPoints;
    int n2 = 0;
    std::unique_ptr<Point3i[]> e2(on.patch->GetEdge2Points3d(on.ply, n2));
    int m = 8;
    std::unique_ptr<Point3i[]> run(GeomUtil::Interpolate(e2.get(), n2, m, 1.0));
    ASSERT_EQ(m, 8);
    const Point3d a(Point3i(Point3d(g.side1Outer) + (Point3d(g.side1Inner) - Point3d(g.side1Outer)) * (3.0 / 7.0)));
    const Point3d b(run[4]);
    const int c = n / 2;
    const Point3i free(a + (b - a) * (static_cast<double>(c) / (n - 1)));
    Point3i turned = free;
    Point3i plain = free;
    ASSERT_TRUE(sail->GetSurface(kTurned).GetOffset(turned));
    ASSERT_TRUE(sail->GetSurface(0.0).GetOffset(plain));
    EXPECT_LT((Point3d(mesh->vertices[3 * n + c]) - Point3d(turned)).norm(), 2.0);
    // The turned copy places a point as the sail itself does.
    EXPECT_LT((Point3d(turned) - Point3d(plain)).norm(), 2.0);

    // A fan gore stays on the plain surface.
    std::unique_ptr<PolygonMesh3i> fan(gores->GetGoreGeometry(1, start1, start2));
    ASSERT_NE(fan, nullptr);
    const int nf = fan->numVertices / 8;
    for (int v = nf; v < 7 * nf; ++v)
        ASSERT_LT(Gores3DOffSurface(*sail, 0.0, fan->vertices[v]), 2.0) << v;
}

} // namespace
