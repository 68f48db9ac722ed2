/*
 * Filters scene entities into sorted draw calls, and holds helpers for texture coordinates and for
 * dragging a point. Both generators pass the entities through one filter and store each survivor's
 * position in the entity vector, so calls match that vector only while its order stays unchanged.
 * They read node visibility and world points that UpdateSceneGraph computes, so that update has to
 * come first in a frame. Nothing is kept between calls.
 */
#include "render/QV3DRendering.h"

#include "geometry/Point2d.h"
#include "geometry/Point2f.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DSelectPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Start value and upper limit of the squared distances. DistanceStep turns it into 1e13, well
// inside the range of long long.
constexpr float kFarthest = 1.0e9f;

// The null tests come before the members they guard, so entity lists may hold null entries and
// entities without a node or resource. Only upload state 2 excludes a resource.
bool Drawable(const QV3DModelEntity* entity, int queue)
{
    return entity && entity->m_renderQueue == queue && entity->m_node && entity->m_node->m_visible &&
           entity->m_resource && entity->m_resource->m_uploadState != 2;
}

// Dereferences the resource unchecked, so the entity must have passed Drawable.
QV3DDrawCall CallOf(const QV3DModelEntity& entity, std::size_t index, float distance, int queue)
{
    return QV3DDrawCall{entity.m_materialId, entity.m_resource->m_id, distance, queue, static_cast<unsigned>(index)};
}

// Squared distance from the camera to the nearest world point; without a root the order is the
// same. An entity without world points keeps kFarthest and is drawn among the first.
float TransparentDistance(const QV3DModelEntity& entity, const Point3f& camera)
{
    // Calls are drawn farthest first, so 0 puts the entity at the end when the camera is below z =
    // 0, and kFarthest puts it at the start otherwise.
    if (entity.m_node->m_heightSort)
        return camera.z < 0 ? 0.0f : kFarthest;
    float nearest = kFarthest;
    for (const Point3f& p : entity.m_worldPoints) {
        const float dx = p.x - camera.x, dy = p.y - camera.y, dz = p.z - camera.z;
        nearest = std::min(nearest, dx * dx + dy * dy + dz * dz);
    }
    return nearest;
}

// Distances in steps of 1e-4: calls within one step count as equally far. Unlike
// "within 1e-4 of each other" this is transitive, so the sort stays well defined.
long long DistanceStep(float distance) { return static_cast<long long>(std::floor(static_cast<double>(distance) * 1.0e4)); }

// Two passes, because the lower corner must be known before the first coordinate is written. With
// u values 10 and 30 and scale 20 the results are 0 and 1. A count of zero or less gives an empty
// array that still needs delete[]; the scale must not be zero.
template <class PointOf>
Point2f* RectangularCoords(int count, float scale, PointOf pointOf)
{
    auto* coords = new Point2f[static_cast<std::size_t>(std::max(count, 0))];
    double minU = std::numeric_limits<double>::max(), minV = std::numeric_limits<double>::max();
    for (int i = 0; i < count; ++i) {
        const auto [u, v] = pointOf(i);
        minU = std::min(minU, u);
        minV = std::min(minV, v);
    }
    for (int i = 0; i < count; ++i) {
        const auto [u, v] = pointOf(i);
        coords[i] = Point2f(static_cast<float>((u - minU) / scale), static_cast<float>((v - minV) / scale));
    }
    return coords;
}

} // namespace

void QV3DRendering::GenerateOpaqueDrawCalls(const std::vector<QV3DModelEntity*>& entities,
                                            std::vector<QV3DDrawCall>& drawCalls)
{
    for (std::size_t i = 0; i < entities.size(); ++i)
        if (Drawable(entities[i], 0))
            drawCalls.push_back(CallOf(*entities[i], i, 0.0f, 0));
    // Material decides first, so calls sharing one end up adjacent, then resource. Material and
    // resource pairs (2, 5), (1, 9), (2, 3) become (1, 9), (2, 3), (2, 5).
    std::stable_sort(drawCalls.begin(), drawCalls.end(), [](const QV3DDrawCall& a, const QV3DDrawCall& b) {
        if (a.m_materialKey != b.m_materialKey)
            return a.m_materialKey < b.m_materialKey;
        if (a.m_resourceId != b.m_resourceId)
            return a.m_resourceId < b.m_resourceId;
        return a.m_entityIndex < b.m_entityIndex;
    });
}

void QV3DRendering::GenerateTransparentDrawCalls(const std::vector<QV3DModelEntity*>& entities,
                                                 std::vector<QV3DDrawCall>& drawCalls, const Point3f& camera)
{
    drawCalls.clear();
    for (std::size_t i = 0; i < entities.size(); ++i)
        if (Drawable(entities[i], 1))
            drawCalls.push_back(CallOf(*entities[i], i, TransparentDistance(*entities[i], camera), 1));
    std::stable_sort(drawCalls.begin(), drawCalls.end(), [](const QV3DDrawCall& a, const QV3DDrawCall& b) {
        const long long stepA = DistanceStep(a.m_distance), stepB = DistanceStep(b.m_distance);
        // The larger step goes first: squared distances 4 and 9 are steps 40000 and 90000, so the
        // second is drawn before the first and blends beneath it.
        if (stepA != stepB)
            return stepA > stepB;
        return a.m_entityIndex < b.m_entityIndex;
    });
}

Point2f* QV3DRendering::GenerateRectangularTexCoords(const Point2d* points, int count, float scale)
{
    return RectangularCoords(count, scale, [points](int i) { return std::pair{points[i].x, points[i].y}; });
}

Point2f* QV3DRendering::GenerateRectangularTexCoords(const Point2d* flat, const Point3i* model, int count,
                                                     float scale)
{
    double maxX = -std::numeric_limits<double>::max(), maxY = -std::numeric_limits<double>::max();
    for (int i = 0; i < count; ++i) {
        maxX = std::max(maxX, flat[i].x);
        maxY = std::max(maxY, flat[i].y);
    }
    // The count test keeps the untouched start values of the maxima from passing as a real corner.
    if (count > 0 && std::hypot(maxX, maxY) > 0)
        return GenerateRectangularTexCoords(flat, count, scale);
    return RectangularCoords(count, scale, [model](int i) {
        return std::pair{static_cast<double>(model[i].x), static_cast<double>(model[i].z)};
    });
}

void QV3DRendering::UpdateSelectPoint(const Point2d& mouse, QV3DSelectPoint& point, QV3DCADCamera& camera)
{
    if (!point.m_transform)
        return;
    const Matrix4x4<float>& m = *point.m_transform;
    const float local[4] = {point.m_x, point.m_y, point.m_z, 1.0f};
    float world[4];
    for (int r = 0; r < 4; ++r)
        world[r] = m[r] * local[0] + m[4 + r] * local[1] + m[8 + r] * local[2] + m[12 + r] * local[3];
    const Matrix4x4<float> clipOf = camera.m_projection * camera.m_view;
    float clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = clipOf[r] * world[0] + clipOf[4 + r] * world[1] + clipOf[8 + r] * world[2] + clipOf[12 + r];
    // The perspective division gives -1 to 1, mapped here to the 0 to 1 of window depth: clip z 2
    // with w 4 gives 0.5, then 0.75. It is taken from the old position, so the point keeps its
    // depth while the mouse moves it.
    const float depth = (clip[2] / clip[3] + 1.0f) * 0.5f;
    const Point3f moved = camera.DoProjectionReverse(
        m, Point3f(static_cast<float>(mouse.x), static_cast<float>(mouse.y), depth));
    point.m_x = moved.x;
    point.m_y = moved.y;
    point.m_z = moved.z;
}
