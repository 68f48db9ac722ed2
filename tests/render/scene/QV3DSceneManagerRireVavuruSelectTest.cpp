// Pick handles, measurement markers, the diagnostics overlay and grid texture
// coordinates of the design scene, without a context.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "render/LineList3D.h"
#include "render/Model2D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSelectPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace designselecttest {

// Rebuilds pick spheres, measurement markers and overlay text from plain points and a camera, then
// inspects the entities, lines and 2D items the scene holds. Rebuilding also writes each point's
// transform pointer, which picking later uses to place the point on screen. The fixture builds
// materials, then the scene graph, and processes it before a test starts. Expected pixel sizes
// rest on the radius factor and the viewport set there.
class SelectScene : public QV3DSceneManagerRireVavuru {
public:
    using QV3DSceneManagerRireVavuru::GetGridTexCoords;
    using QV3DSceneManagerRireVavuru::QV3DSceneManagerRireVavuru;
    QV3DSceneNode* Node(QV3DSceneNodeHandle handle) const { return FindNode(handle); }
    const std::vector<QV3DModelEntity*>& Entities() const { return m_entities; }
    const std::vector<QV3DLinesEntity*>& Lines() const { return m_lineEntities; }
    const std::vector<QV3DModelEntity2D*>& Items() const { return m_entities2D; }
};

// Leaves m_transform as constructed. A point counts as placed only once a rebuild or the test sets
// that pointer.
QV3DSelectPoint At(float x, float y, float z)
{
    QV3DSelectPoint p;
    p.m_x = x;
    p.m_y = y;
    p.m_z = z;
    return p;
}

class DesignSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        oldFactor = GetGlobalSettings()->GetSelectPointDisplayRadiusFactor();
        // A fixed factor of 2 makes the pixel radii in the tests predictable. The setting is
        // global, so TearDown writes the old one back.
        GetGlobalSettings()->SetSelectPointDisplayRadiusFactor(2.0);
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.ProcessSceneGraph();
        QV3DErrorLog::ClearErrors(); // each test starts with an empty log
        // A 200 by 200 viewport has its centre at pixel (100, 100), the point the picking test
        // measures from.
        camera.m_width = 200;
        camera.m_height = 200;
        camera.m_perspective = false;
        camera.m_pan[2] = -4.0;
        camera.InitProjection();
        camera.UpdateViewMatrices();
    }
    void TearDown() override
    {
        GetGlobalSettings()->SetSelectPointDisplayRadiusFactor(oldFactor);
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }
    double oldFactor = 1.0;
    // Declared before the scene, which receives its address: members are destroyed in reverse
    // order, so the system outlives the scene.
    QV3DRenderSystem system{nullptr, 0};
    SelectScene scene{&system};
    QV3DCADCamera camera;
};

TEST_F(DesignSelectTest, SelectSpheresAreRedUnderTheDesignNodeAndClearedByTheLastCount)
{
    std::vector<QV3DSelectPoint> points{At(0.1f, 0.2f, 0.3f), At(-0.5f, 0, 0)};
    scene.RebuildSelectPoints(points, camera);
    EXPECT_EQ(scene.GetNumSelectPoints(), 2);
    ASSERT_EQ(scene.GetNumModelEntities(), 2);
    // The points are given the address of the node's world matrix, not a copy, so they are valid
    // only as long as the node is.
    const QV3DSceneNode* design = scene.Node({2, 0});
    for (const QV3DSelectPoint& p : points)
        EXPECT_EQ(p.m_transform, &design->m_worldTransform);
    const QV3DModelEntity* first = scene.Entities()[0];
    EXPECT_EQ(first->m_materialId, scene.GetMaterialId(SelectScene::WhiteBiasedMaterial));
    EXPECT_EQ(first->m_resource->m_id, 10000u) << "the shared unit sphere";
    EXPECT_EQ(first->m_colour[0], 1.0f);
    EXPECT_EQ(first->m_colour[1], 0.0f);
    // The sphere is shared, so it does not count among the scene's own resources.
    EXPECT_EQ(scene.GetNumModelResources(), 0);

    // 2 x 2.75 = 5.5 truncates to 5 pixels.
    const Matrix4x4<float>& local = scene.Node({36, 0})->GetLocalTransform();
    const float five = camera.GetPointRadius(design->m_worldTransform, 5, Point3f(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(local.m[0], five);
    // Shows that 5 and 6 pixels give different radii here; otherwise the check above could not
    // tell truncating from rounding.
    EXPECT_NE(five, camera.GetPointRadius(design->m_worldTransform, 6, Point3f(0.1f, 0.2f, 0.3f)));
    EXPECT_FLOAT_EQ(local.m[12], 0.1f);
    EXPECT_FLOAT_EQ(local.m[14], 0.3f);

    // An empty vector adds nothing but must still clear the two spheres counted by the previous
    // rebuild.
    std::vector<QV3DSelectPoint> none;
    scene.RebuildSelectPoints(none, camera);
    EXPECT_EQ(scene.GetNumSelectPoints(), 0);
    EXPECT_EQ(scene.GetNumModelEntities(), 0);
    EXPECT_TRUE(scene.Node({36, 1})) << "the nodes stay";
    EXPECT_EQ(scene.CheckSelectPoints(none, Point2d(100, 100), camera), -1);
}

TEST_F(DesignSelectTest, PickingTakesTheFirstPointStrictlyInsideTheRadius)
{
    // Identity matrices put the world origin at the viewport's centre.
    camera.m_projection = Matrix4x4<float>();
    camera.m_view = Matrix4x4<float>();
    Matrix4x4<float> placed;
    // With identity matrices one unit spans 100 pixels from the centre, so x = -0.01 lies one
    // pixel left of it. Point 0 gets no transform.
    std::vector<QV3DSelectPoint> points{At(0.5f, 0.5f, 0), At(0, 0, 0), At(-0.01f, 0, 0)};
    points[1].m_transform = &placed;
    points[2].m_transform = &placed;
    // The pick radius is 2 * 2.75 * 0.7 = 3.85 pixels plus 1, so 4.85. The step through float
    // reproduces its rounding, which matters because the first case sits exactly on the edge.
    const double edge = static_cast<double>(static_cast<float>(2.0 * 2.75 * 0.7)) + 1.0;
    struct Case {
        double dx;
        int hit;
    };
    // The second point lies a pixel left of the first: the first in the vector wins,
    // not the nearest.
    for (const Case c : {Case{edge, -1}, Case{edge - 1e-3, 1}, Case{-0.8, 1}, Case{51, -1}}) {
        EXPECT_EQ(scene.CheckSelectPoints(points, Point2d(100 + c.dx, 100), camera), c.hit) << c.dx;
    }
    EXPECT_EQ(scene.CheckSelectPoints(points, Point2d(150, 150), camera), -1) << "unplaced points are never hit";
}

TEST_F(DesignSelectTest, MeasurementsDrawWholePairsAndOneAxisLine)
{
    std::vector<QV3DSelectPoint> points{At(1, 2, 3), At(4, 5, 6), At(7, 8, 9)};
    struct Case {
        std::size_t count;
        bool x, y, z;
        int index;
        std::size_t vertices;
    };
    // Each whole pair makes a line of two vertices: three points give 2, the odd one being left
    // over, and four give 4. A flagged axis adds two more at the indexed point, unless the index
    // is out of range, as 3 is for three points.
    for (const Case c : {Case{3, false, false, false, 0, 2}, Case{4, false, false, false, 0, 4},
                         Case{3, false, true, true, 1, 4}, Case{3, true, true, false, 1, 4},
                         Case{3, false, false, true, 3, 2}}) {
        // The fill value is only used when growing from three points to four; shrinking back drops
        // that point again.
        points.resize(c.count, At(0, 0, 1));
        scene.RebuildMeasurementPoints(points, c.x, c.y, c.z, c.index, 0.5);
        EXPECT_EQ(scene.GetNumTextEntities(), static_cast<int>(c.count)) << "previous markers cleared";
        ASSERT_EQ(scene.GetNumLineEntities(), 1);
        const std::vector<LineList3D::Vertex>& v = scene.Lines()[0]->m_lines->GetData();
        ASSERT_EQ(v.size(), c.vertices) << c.count << c.index;
        EXPECT_EQ(v[0].colour[0], 255);
        EXPECT_EQ(v[0].colour[1], 0);
        // Picks the cases with an axis line. Four points also make four vertices, but those are
        // two pairs.
        if (c.vertices == 4 && c.count == 3) {
            // The pair comes first, so the axis line is vertices 2 and 3. It keeps the other
            // coordinates of point 1, which is (4, 5, 6): y stays 5 along x, and x stays 4 along
            // y.
            const auto& axisEnd = v[3];
            if (c.x) {
                EXPECT_EQ(axisEnd.x, 6.0f) << "x wins over y";
                EXPECT_EQ(axisEnd.y, 5.0f);
            } else {
                EXPECT_EQ(axisEnd.x, 4.0f) << "y wins over z";
                EXPECT_EQ(axisEnd.y, 6.0f);
                EXPECT_EQ(v[2].y, -6.0f);
                EXPECT_EQ(axisEnd.colour[1], 230);
            }
        }
    }
    const QV3DModelEntity2D* marker = scene.Items()[2];
    EXPECT_FALSE(marker->m_screenFixed);
    EXPECT_EQ(marker->m_anchor.x, 7.0f);
    // Six entries for each of the two bars.
    EXPECT_EQ(marker->m_model->GetData().size(), 12u) << "two bars";
    // Every marker has its own node {38, i}, but the points take their transform from the common
    // parent {37, 0}.
    EXPECT_EQ(points[0].m_transform, &scene.Node({37, 0})->m_worldTransform);
    EXPECT_EQ(scene.Node({38, 2})->m_parent, scene.Node({37, 0}));
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(DesignSelectTest, OverlayTextCountsBeforeClearingAndStandsTwoHundredPixelsFromTheRight)
{
    const char* const dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(dejaVu))
        GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    const unsigned font = system.AddFont(CString(dejaVu), 12);
    // 800 - 200 = 600 is the x offset expected below.
    camera.m_width = 800;
    scene.RebuildOutputText(16.0f, 2.5f, font, camera);
    scene.RebuildOutputText(16.0f, 2.5f, font, camera);
    ASSERT_EQ(scene.GetNumTextEntities(), 2) << "the previous lines went";
    // The first line stands at 40 and the second at 20, so the lines are 20 apart.
    EXPECT_EQ(scene.Items()[0]->m_offset.x, 600.0);
    EXPECT_EQ(scene.Items()[0]->m_offset.y, 40.0);
    EXPECT_EQ(scene.Items()[1]->m_offset.y, 20.0);
    EXPECT_TRUE(scene.Items()[1]->m_screenFixed);

    // InitSceneGraph is not called for this scene, so it lacks the design node that the text
    // needs.
    SelectScene bare(&system);
    bare.RebuildOutputText(1, 1, font, camera);
    EXPECT_EQ(bare.GetNumTextEntities(), 0) << "nothing without the design node";
}

TEST_F(DesignSelectTest, GridTexCoordsScaleXAndZAndIgnoreTheOffsetsY)
{
    const Point3d grid[2] = {Point3d(50, 7, 100), Point3d(0, 0, 0)};
    // The returned array belongs to the caller. The 99 in the offset's y would show up if it were
    // used.
    std::unique_ptr<Point2d[]> uv(SelectScene::GetGridTexCoords(grid, 2, 1, 1.0, Point3d(0, 99, 0), 100, 100));
    EXPECT_DOUBLE_EQ(uv[0].x, 1.0);
    EXPECT_DOUBLE_EQ(uv[0].y, 1.0);
    EXPECT_DOUBLE_EQ(uv[1].x, 0.5);
    const Point3i whole[1] = {Point3i(10, 0, 20)};
    // The expected values fit u = ((x + offset x) * scale + 50) / 10 and v = (z + offset z) *
    // scale / 50: (15 * 2 + 50) / 10 = 8 and 25 * 2 / 50 = 1. In the first grid, x = 0 gives 50 /
    // 100 = 0.5.
    std::unique_ptr<Point2d[]> uvi(SelectScene::GetGridTexCoords(whole, 1, 1, 2.0, Point3d(5, 0, 5), 10, 50));
    EXPECT_DOUBLE_EQ(uvi[0].x, 8.0);
    EXPECT_DOUBLE_EQ(uvi[0].y, 1.0);
}

} // namespace designselecttest
