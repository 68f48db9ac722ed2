// Turns the visible mesh entities into ordered draw calls, and small helpers the
// scene managers share: rectangular texture coordinates and dragging a select point.
#pragma once

#include <vector>

class Point2d;
class Point2f;
class Point3f;
class Point3i;
class QV3DCADCamera;
class QV3DModelEntity;
struct QV3DDrawCall;
struct QV3DSelectPoint;

class QV3DRendering {
public:
    // Appends the opaque calls and sorts the whole vector by material, resource and
    // entity index; the caller empties it.
    static void GenerateOpaqueDrawCalls(const std::vector<QV3DModelEntity*>& entities,
                                        std::vector<QV3DDrawCall>& drawCalls);
    // Replaces the vector by the transparent calls, farthest first; distances within
    // 1e-4 of each other keep entity order.
    static void GenerateTransparentDrawCalls(const std::vector<QV3DModelEntity*>& entities,
                                             std::vector<QV3DDrawCall>& drawCalls, const Point3f& camera);
    // Coordinates from the bounding box's lower corner in tiles of the scale; the
    // caller frees the array.
    static Point2f* GenerateRectangularTexCoords(const Point2d* points, int count, float scale);
    // The same, falling back to x and z of the model points when the flat points'
    // upper corner lies at the origin.
    static Point2f* GenerateRectangularTexCoords(const Point2d* flat, const Point3i* model, int count, float scale);
    // Moves the point under the mouse (pixels) at its current window depth.
    static void UpdateSelectPoint(const Point2d& mouse, QV3DSelectPoint& point, QV3DCADCamera& camera);
};
