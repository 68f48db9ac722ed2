// The design scene's sail rebuilds on the reference main and spinnaker: surface,
// battens, ribbons on the working surface, pick spheres and panel extremes.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "geometry/curves/SailSurface.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace designsailtest {

using referencedesigns::SailKind;

// Runs the sail rebuilds on the fixture's scene and reads the results back through node handles, a
// type plus an index. A rebuild takes a sail and the index of its node; the tests then fetch the
// entities or lines under that node and check count, material and geometry. The class republishes
// scene members with public access so that strips, spheres and panel extremes can be called
// directly. The global settings and the error log are shared state, so the batten test puts back
// the settings it changes.
class SailScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using QV3DSceneManagerRireVavuru::AddSelectPointSphere;
    using QV3DSceneManagerRireVavuru::GetPanelExtPoints;
    using QV3DSceneManagerRireVavuru::GetPanelSubMeshExtPoints;
    using QV3DSceneManagerRireVavuru::PushSurfaceStripWidth;
    using QV3DSceneManagerRireVavuru::WorkingSurfaceAngle;
    using SceneLookups::SceneLookups;
    QV3DSceneNode* Node(QV3DSceneNodeHandle handle) const { return FindNode(handle); }
};

// Plain mean of the vertex positions, not weighted by area. It divides by the vertex count, so the
// model must not be empty.
Point3d Centroid(const Model3D& model)
{
    Point3d sum(0, 0, 0);
    for (const ModelVertex& v : model.Vertices())
        sum += Point3d(v.position.x, v.position.y, v.position.z);
    return sum / static_cast<double>(model.Vertices().size());
}

using DesignSailTest = SailSceneFixture<SailScene>;

TEST_F(DesignSailTest, SurfaceAndMeshLinesAreReplacedByEveryRebuild)
{
    // Two passes, because a rebuild that only added would pass a single one and leave two entities
    // here.
    for (int pass = 0; pass < 2; ++pass)
        scene.RebuildElementsSailSurface(main.get(), 100);
    const auto surfaces = scene.EntitiesOf({11, 100});
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->m_materialId, scene.GetMaterialId(SailScene::SurfaceMaterial));
    EXPECT_EQ(surfaces[0]->m_renderQueue, 1);
    Point3i* nodes = nullptr;
    Point3d* normals = nullptr;
    int cols = 0, rows = 0;
    // The mesh arrays come back through the pointers and belong to the caller, so they go straight
    // into array owners that release them with delete[].
    main->GetSurface(0).GetSurfaceMesh(nodes, normals, cols, rows);
    const std::unique_ptr<Point3i[]> ownedNodes(nodes);
    const std::unique_ptr<Point3d[]> ownedNormals(normals);
    // Each mesh node gives one vertex per face: a 10 by 20 mesh would make 400.
    EXPECT_EQ(surfaces[0]->m_resource->m_model->Vertices().size(), static_cast<std::size_t>(2 * cols * rows))
        << "front and back faces";
    const auto mesh = scene.LinesOf({12, 100});
    ASSERT_EQ(mesh.size(), 1u);
    EXPECT_FALSE(mesh[0]->m_lines->Empty());
    // One resource after two passes shows that the first pass's model went along with its entity.
    EXPECT_EQ(scene.GetNumModelResources(), 1);
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());

    // No sail node has index 555. The two valid passes logged nothing, so both errors come from
    // this call.
    scene.RebuildElementsSailSurface(main.get(), 555);
    EXPECT_EQ(QV3DErrorLog::m_errors.size(), 2u) << "a sail without its node is refused";
}

// Rebuilds one batten under the base line settings 0, 1 and 2 and compares where the tube's
// centroid lands. Setting 1 serves as the middle, with 0 and 2 to either side of it.
TEST_F(DesignSailTest, BattensShiftHalfTheirWidthByTheBaseLineSetting)
{
    CSailBatten batten(*main, false, 50.0, 100000, 90.0, 3000);
    batten.SetWidth(4000);
    batten.SetThickness(500);
    main->AddBatten(&batten); // the sail keeps a copy
    GlobalSettings& settings = *GetGlobalSettings();
    // These settings are global to the process, so the old values are kept and written back once
    // the three tubes are measured.
    const bool oldDouble = settings.GetBattenDoubleLines();
    const int oldBase = settings.GetBattenBaseLine();
    settings.SetBattenDoubleLines(true);
    Point3d centre[3];
    for (int base = 0; base < 3; ++base) {
        settings.SetBattenBaseLine(base);
        scene.RebuildElementsSailBattens(main.get(), 100);
        const auto tubes = scene.EntitiesOf({18, 100});
        ASSERT_EQ(tubes.size(), 1u);
        EXPECT_EQ(tubes[0]->m_materialId, scene.GetMaterialId(SailScene::BattensMaterial));
        centre[base] = Centroid(*tubes[0]->m_resource->m_model);
    }
    settings.SetBattenDoubleLines(oldDouble);
    settings.SetBattenBaseLine(oldBase);
    const Point3d toZero = centre[0] - centre[1], toTwo = centre[2] - centre[1];
    // Half the width along the batten's normal in x-z, a little less where the
    // batten climbs.
    EXPECT_NEAR(toZero.norm(), 2000.0, 20.0);
    EXPECT_NEAR(toTwo.norm(), 2000.0, 20.0);
    EXPECT_NEAR(toZero.y, 0.0, 1e-6) << "in the x-z plane";
    // Equal and opposite shifts cancel: (2000, 0, 0) plus (-2000, 0, 0) is zero, whereas two
    // shifts to the same side would sum to about 4000.
    EXPECT_NEAR((toZero + toTwo).norm(), 0.0, 2.0) << "opposite sides";

    // The list holds raw pointers, so clearing it would not free the copies. The local batten is
    // not among them and must not be deleted.
    for (CSailBatten* kept : main->GetBattenList())
        delete kept;
    main->GetBattenList().clear();
    // With no battens left, the rebuild must still remove the tube of the last pass.
    scene.RebuildElementsSailBattens(main.get(), 100);
    EXPECT_TRUE(scene.EntitiesOf({18, 100}).empty());
}

TEST_F(DesignSailTest, StripsKeepTheirSidesToTheEndOnTheWorkingSurface)
{
    // The comparison is exact. The literal is about 45 degrees in radians, but its last digits
    // differ from pi / 4, which would therefore fail here.
    EXPECT_EQ(SailScene::WorkingSurfaceAngle(*main), 0.7853981633974475);
    EXPECT_EQ(SailScene::WorkingSurfaceAngle(*boat.Sail(SailKind::Spinnaker)), 0.0);

    Point3i* nodes = nullptr;
    Point3d* normals = nullptr;
    int cols = 0, rows = 0;
    main->GetSurface(0).GetSurfaceMesh(nodes, normals, cols, rows);
    const std::unique_ptr<Point3i[]> ownedNodes(nodes);
    const std::unique_ptr<Point3d[]> ownedNormals(normals);
    // Ten neighbouring nodes, columns 5 to 14 of the middle row. Rows lie one after another, so a
    // node's index is row * cols + column.
    std::vector<Point3i> line(nodes + (rows / 2) * cols + 5, nodes + (rows / 2) * cols + 15);
    const int n = static_cast<int>(line.size());
    struct Case {
        int width;
        double across;
    };
    // The half width is an integer division: 7 / 2 = 3 gives 6 across, 8 gives 8, and 1 / 2 = 0
    // collapses the ribbon to a line.
    for (const Case c : {Case{7, 6.0}, Case{8, 8.0}, Case{1, 0.0}}) {
        Model3D model;
        scene.PushSurfaceStripWidth(model, *main, line.data(), n, c.width);
        ASSERT_EQ(model.Vertices().size(), static_cast<std::size_t>(2 * n));
        const auto& v = model.Vertices();
        // Vertices 0 to n - 1 are one side of the ribbon and n to 2n - 1 the other, so i and n + i
        // face each other. The y difference is dropped, which measures the width in x-z.
        auto across = [&](int i) {
            const Point3f& b = v[static_cast<std::size_t>(i)].position;
            const Point3f& a = v[static_cast<std::size_t>(n + i)].position;
            return Point3d(a.x - b.x, 0.0, a.z - b.z);
        };
        // The last node is included because it has no next node along the line.
        for (int i : {0, n / 2, n - 1}) {
            EXPECT_NEAR(across(i).norm(), c.across, 1.5) << c.width << " at " << i;
            // A ribbon without width has zero vectors across it, whose dot product could never
            // exceed zero.
            if (c.across > 0) {
                EXPECT_GT(across(i).dot(across(0)), 0.0) << "no twist at " << i;
            }
        }
    }
    // The half width truncates: 7 lays the same ribbon as 6.
    Model3D six, seven;
    scene.PushSurfaceStripWidth(six, *main, line.data(), n, 6);
    scene.PushSurfaceStripWidth(seven, *main, line.data(), n, 7);
    for (std::size_t i = 0; i < six.Vertices().size(); ++i) {
        EXPECT_EQ(six.Vertices()[i].position.x, seven.Vertices()[i].position.x) << i;
        EXPECT_EQ(six.Vertices()[i].position.z, seven.Vertices()[i].position.z) << i;
    }
}

TEST_F(DesignSailTest, SelectSpheresReuseTheirNodeAndPanelExtremesSpanTheRange)
{
    const colourRef green(0, 255, 0, 255);
    for (int pass = 0; pass < 2; ++pass)
        scene.AddSelectPointSphere(3, 0.5f, Point3d(1, 2, 3), scene.Node({2, 0}), green);
    // Both calls add an entity, yet they share the single node {36, 3}.
    const auto spheres = scene.EntitiesOf({36, 3});
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(spheres[1]->m_colour[1], 1.0f);
    EXPECT_EQ(spheres[1]->m_colour[0], 0.0f);
    // The radius is the node's scale on the diagonal, and the position is its translation in m[12]
    // to m[14], so m[13] holds y = 2.
    EXPECT_EQ(scene.Node({36, 3})->GetLocalTransform().m[0], 0.5f);
    EXPECT_EQ(scene.Node({36, 3})->GetLocalTransform().m[13], 2.0f);

    // Node k sits at (k, 0, 0); triangle t joins nodes 3t, 3t + 1, 3t + 2.
    std::vector<Point3i> nodes, triangles;
    // The x stored is 10 k, so a result names its node: 300 is node 30, the first corner of
    // triangle 10.
    for (int k = 0; k < 90; ++k)
        nodes.emplace_back(k * 10, 0, 0);
    for (int t = 0; t < 30; ++t)
        triangles.emplace_back(3 * t, 3 * t + 1, 3 * t + 2);
    Point3f out[5];
    int count = -1;
    // The range excludes its end: 10 to 20 covers triangles 10 to 19. The last one starts at node
    // 57, which gives 570, and ends at node 59, which gives 590.
    SailScene::GetPanelSubMeshExtPoints(nodes.data(), 90, triangles.data(), 30, 10, 20, out, count);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(out[1].x, 300.0f) << "node 0 of triangle 10 (first even)";
    EXPECT_EQ(out[2].x, 320.0f);
    EXPECT_EQ(out[3].x, 570.0f) << "node 0 of triangle 19 (end even)";
    EXPECT_EQ(out[4].x, 590.0f);
    // Odd bounds select the middle corner: triangle 11 has node 34, and triangle 20, the last
    // before 21, has node 61.
    SailScene::GetPanelSubMeshExtPoints(nodes.data(), 90, triangles.data(), 30, 11, 21, out, count);
    EXPECT_EQ(out[1].x, 340.0f) << "odd first: node 1";
    EXPECT_EQ(out[3].x, 610.0f) << "odd end: node 1 of triangle 20";
    SailScene::GetPanelExtPoints(nodes.data(), 90, triangles.data(), 30, out, count);
    EXPECT_EQ(count, 5);
    // Two empty ranges, one that runs past the 30 triangles and one that starts below zero.
    for (const auto& [first, end] : {std::pair{5, 5}, std::pair{0, 0}, std::pair{25, 40}, std::pair{-8, 2}}) {
        // Reset each time, so that a zero left by the case before cannot pass for a new result.
        count = -1;
        SailScene::GetPanelSubMeshExtPoints(nodes.data(), 90, triangles.data(), 30, first, end, out, count);
        EXPECT_EQ(count, 0) << first << ".." << end;
    }
}

} // namespace designsailtest
