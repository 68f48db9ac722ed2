// The design scene's interactive aids: pick handles, measurement markers, the
// diagnostics overlay and colour-map coordinates of point grids.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "render/LineList3D.h"
#include "render/Model2D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DSelectPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Nodes that exist once carry 0 as their second number. The pick spheres {36, i} and markers {38,
// i} use it for the point's index.
constexpr QV3DSceneNodeHandle kDesignNode{2, 0};
constexpr QV3DSceneNodeHandle kMeasureGroup{37, 0};
constexpr QV3DSceneNodeHandle kMeasureLines{39, 0};
constexpr QV3DSceneNodeHandle kOverlayText{43, 0};

// Maps x and z to texture coordinates and ignores y. With no offset, scale 0.5 and divisors 200
// and 100, a point at x 100, z 100 gives (50 + 50) / 200 = 0.5 and 50 / 100 = 0.5. The divisors
// must not be zero. The caller owns the array and frees it with delete[].
template <typename P>
Point2d* GridTexCoords(const P* grid, int perRow, int rows, double scale, const Point3d& offset, int divisorU,
                       int divisorV)
{
    // A negative size counts as zero, which yields an empty array that still has to be freed.
    const int count = std::max(0, perRow) * std::max(0, rows);
    auto* out = new Point2d[static_cast<std::size_t>(count)];
    for (int k = 0; k < count; ++k) {
        const double x = static_cast<double>(grid[k].x), z = static_cast<double>(grid[k].z);
        out[k] = Point2d(((x + offset.x) * scale + 50.0) / divisorU, (z + offset.z) * scale / divisorV);
    }
    return out;
}

} // namespace

void QV3DSceneManagerRireVavuru::RebuildSelectPoints(std::vector<QV3DSelectPoint>& points, QV3DCADCamera& camera)
{
    // Runs over the previous count, before it is replaced below. When five points shrink to three,
    // spheres 3 and 4 are cleared too.
    for (int i = 0; i < m_selectPointCount; ++i)
        ClearRenderGroup({36, i});
    QV3DModelResource* sphere = GetUnitSphere();
    QV3DSceneNode* design = FindNode(kDesignNode);
    if (!design)
        return;
    m_selectPointCount = static_cast<int>(points.size());
    // Truncated to whole pixels: a factor of 2 gives 5.5 and so 5.
    const int pixels = static_cast<int>(GetGlobalSettings()->GetSelectPointDisplayRadiusFactor() * 2.75);
    for (int i = 0; i < m_selectPointCount; ++i) {
        QV3DSelectPoint& point = points[static_cast<std::size_t>(i)];
        QV3DSceneNode* node = FindNode({36, i});
        if (!node)
            node = m_sceneGraph.AddNode({36, i}, design);
        // CheckSelectPoints needs this pointer and passes over points without it. It refers into
        // the design node, so that node must outlive its use.
        point.m_transform = &design->m_worldTransform;
        const Point3f at(point.m_x, point.m_y, point.m_z);
        // Worked out for the camera as it stands now and fixed in the node's scale, so a changed
        // view needs another rebuild to resize the spheres.
        const float r = camera.GetPointRadius(design->m_worldTransform, pixels, at);
        node->SetLocalTransform(Matrix4x4<float>::BuildTranslation(at.x, at.y, at.z)
                                * Matrix4x4<float>::BuildScale(r, r, r));
        if (QV3DModelEntity* entity =
                CreateEntity(sphere, m_materials[WhiteBiasedMaterial], {36, i}, nullptr, 0, -1)) {
            entity->m_colour[0] = 1.0f;
            entity->m_colour[1] = 0.0f;
            entity->m_colour[2] = 0.0f;
        }
    }
}

// Draws a cross at each point, a red segment for each pair, and optionally a line along one axis
// through the point at index. Nodes are created once and reused; their contents are made anew on
// each call.
void QV3DSceneManagerRireVavuru::RebuildMeasurementPoints(std::vector<QV3DSelectPoint>& points, bool xAxis,
                                                          bool yAxis, bool zAxis, int index, double scale)
{
    QV3DSceneNode* group = FindNode(kMeasureGroup);
    if (!group)
        if (QV3DSceneNode* design = FindNode(kDesignNode))
            group = m_sceneGraph.AddNode(kMeasureGroup, design);
    if (group) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!FindNode({38, static_cast<int>(i)}))
                m_sceneGraph.AddNode({38, static_cast<int>(i)}, group);
            // Measurement points are placed by the group's transform, so picking them goes through
            // the group, not the design node.
            points[i].m_transform = &group->m_worldTransform;
        }
        if (!FindNode(kMeasureLines))
            m_sceneGraph.AddNode(kMeasureLines, group);
    }
    ClearRenderGroup(kMeasureGroup);
    ClearRenderGroup(kMeasureLines);

    const colourRef colour = GetGlobalSettings()->Get3DMeasCol();
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* cross = new Model2D;
        // Two bars, each 20 long and 2 thick, crossing at the origin that the anchor below ties to
        // the 3D point.
        cross->PushRect(-10, 1, 10, -1, colour);
        cross->PushRect(-1, 10, 1, -10, colour);
        QV3DModelEntity2D* marker = CreateEntity2D(cross, {38, static_cast<int>(i)});
        if (!marker) {
            delete cross;
            continue;
        }
        marker->m_anchor = Point3f(points[i].m_x, points[i].m_y, points[i].m_z);
        marker->m_screenFixed = false;
    }

    auto* lines = new LineList3D;
    lines->Begin(LineList3D::Lines, static_cast<int>(points.size()));
    lines->Color3f(1.0f, 0.0f, 0.0f);
    // Points are joined in pairs, 0 to 1 and 2 to 3; with five points the last gets a cross but no
    // segment. Writing i + 1 < size, not i < size - 1, keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        lines->Vertex3(points[i].m_x, points[i].m_y, points[i].m_z);
        lines->Vertex3(points[i + 1].m_x, points[i + 1].m_y, points[i + 1].m_z);
    }
    if (index >= 0 && index < static_cast<int>(points.size()) && (xAxis || yAxis || zAxis)) {
        const QV3DSelectPoint& p = points[static_cast<std::size_t>(index)];
        // Half the length of the axis line, cut to a whole number: a scale of 0.5 gives 6, a scale
        // of 2 gives 1. The scale must not be zero.
        const auto k = static_cast<float>(static_cast<int>(3.0 / scale));
        // Only one axis is drawn, x before y before z when several flags are set. The line spans
        // -k to k about the axis origin, not about the point.
        if (xAxis) {
            lines->Color3f(1.0f, 0.5f, 0.5f);
            lines->Vertex3(-k, p.m_y, p.m_z);
            lines->Vertex3(k, p.m_y, p.m_z);
        } else if (yAxis) {
            lines->Color3f(0.2f, 0.9f, 0.5f);
            lines->Vertex3(p.m_x, -k, p.m_z);
            lines->Vertex3(p.m_x, k, p.m_z);
        } else {
            lines->Color3f(0.1f, 0.5f, 0.9f);
            lines->Vertex3(p.m_x, p.m_y, -k);
            lines->Vertex3(p.m_x, p.m_y, k);
        }
    }
    QV3DLinesStyle style;
    // White here, since the vertices above carry their own red or axis colour.
    style.colour[0] = style.colour[1] = style.colour[2] = style.colour[3] = 1.0f;
    style.width = 1.0f;
    style.stipple = false;
    style.noDepthTest = false;
    style.depthBias = -0.0005f;
    if (!CreateLineListEntity(lines, style, kMeasureLines))
        delete lines;
}

// Projects each point to the window and returns the index of the first one near the mouse, or -1.
// Where handles overlap, the lower index wins even if another is closer.
int QV3DSceneManagerRireVavuru::CheckSelectPoints(std::vector<QV3DSelectPoint>& points, Point2d mouse,
                                                  QV3DCADCamera& camera)
{
    // Seventy percent of the displayed size, without rounding: a factor of 2 gives 3.85, and the
    // extra pixel in the test below makes the reach 4.85.
    const float radius = static_cast<float>(GetGlobalSettings()->GetSelectPointDisplayRadiusFactor() * 2.75 * 0.7);
    const Matrix4x4<float> clip = camera.m_projection * camera.m_view;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QV3DSelectPoint& p = points[i];
        if (!p.m_transform)
            continue;
        const Matrix4x4<float> full = clip * *p.m_transform;
        float c[4];
        // Multiplies by the point with a fourth component of 1, which is why the last column is
        // added as it is.
        for (int r = 0; r < 4; ++r)
            c[r] = full.At(r, 0) * p.m_x + full.At(r, 1) * p.m_y + full.At(r, 2) * p.m_z + full.At(r, 3);
        // Brings -1 to 1 onto the window: with a width of 800, a value of 0.5 lands at 600. The
        // mouse position must use the same origin, with y at 0 where the projected value is -1.
        const double sx = (c[0] / c[3] + 1.0) * camera.m_width * 0.5;
        const double sy = (c[1] / c[3] + 1.0) * camera.m_height * 0.5;
        if (std::hypot(sx - mouse.x, sy - mouse.y) < radius + 1.0)
            return static_cast<int>(i);
    }
    return -1;
}

void QV3DSceneManagerRireVavuru::RebuildOutputText(float frameTime, float secondTime, unsigned fontId,
                                                   QV3DCADCamera& camera)
{
    if (!FindNode(kDesignNode))
        return;
    // Read before the overlay is cleared and rebuilt, so text entities still present from the
    // previous overlay are part of the count.
    const int counts[4] = {GetNumModelEntities(), GetNumTextEntities(), GetNumLineEntities(),
                           GetNumModelResources()};
    ClearRenderGroup(kOverlayText);
    char text[128];
    const colourRef black(0, 0, 0, 255);
    const double x = camera.m_width - 200;
    std::snprintf(text, sizeof text, "Frame time: %.1f, %.1f", static_cast<double>(frameTime),
                  static_cast<double>(secondTime));
    CreateTextEntity(text, fontId, black, kOverlayText, Point2d(x, 40));
    std::snprintf(text, sizeof text, "Entity Num: %d,%d,%d,%d", counts[0], counts[1], counts[2], counts[3]);
    CreateTextEntity(text, fontId, black, kOverlayText, Point2d(x, 20));
}

// Both overloads share one template, so integer and double grids get the same mapping. Coordinates
// are converted to double first, so integer input loses no fractions in the division.
Point2d* QV3DSceneManagerRireVavuru::GetGridTexCoords(const Point3d* grid, int perRow, int rows, double scale,
                                                      Point3d offset, int divisorU, int divisorV)
{
    return GridTexCoords(grid, perRow, rows, scale, offset, divisorU, divisorV);
}

Point2d* QV3DSceneManagerRireVavuru::GetGridTexCoords(const Point3i* grid, int perRow, int rows, double scale,
                                                      Point3d offset, int divisorU, int divisorV)
{
    return GridTexCoords(grid, perRow, rows, scale, offset, divisorU, divisorV);
}
