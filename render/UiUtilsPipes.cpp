// Oval pipes along integer paths: upright oval rings across the path's plan direction
// joined by quad strips (the hull's bow rail).
#include "render/UiUtils.h"

#include "geometry/GeomUtil.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

// Sweeps an oval section along an integer path: GLDrawPipe walks the points, PlanTurn gives each
// ring its angle in plan, and oval stands the ring up at its point. Neighbouring rings are joined
// index by index, so they need the same count and the same order of points. oval hands its point
// array to the caller, and the directions too when normals is given; both are freed with delete[].
Point3d* UiUtils::oval(Point3i centre, double width, double depth, Point3d** normals, int& count, double turn,
                       double tilt, bool reverse)
{
    Point3d* directions = nullptr;
    Point3d* points = GeomUtil::compute_oval(width, depth, &directions, count);
    const double ct = std::cos(tilt), st = std::sin(tilt);
    const double cz = std::cos(turn), sz = std::sin(turn);
    const auto stand = [&](const Point3d& p) {
        // A quarter turn about x stands the oval up. Tilt then acts about y and turn about z,
        // which carries the ring's own y axis onto (sin turn, cos turn).
        const Point3d up(p.x, -p.z, p.y);
        const Point3d tilted(up.x * ct + up.z * st, up.y, -up.x * st + up.z * ct);
        return Point3d(tilted.x * cz + tilted.y * sz, -tilted.x * sz + tilted.y * cz, tilted.z);
    };
    for (int i = 0; i < count; ++i) {
        points[i] = stand(points[i]) + Point3d(centre.x, centre.y, centre.z);
        // Directions are turned like the points but not moved to the centre.
        directions[i] = stand(directions[i]);
    }
    if (reverse) {
        GeomUtil::Reverse(points, count);
        GeomUtil::Reverse(directions, count);
    }
    if (normals != nullptr)
        *normals = directions;
    else
        delete[] directions;
    return points;
}

namespace {

// The ring's turn for the plan direction of a segment. The turn is worked out in
// doubles, and a segment without plan extent keeps the turn it is handed.
double PlanTurn(const Point3i& from, const Point3i& to, double previous)
{
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    if (dx == 0.0 && dy == 0.0)
        return previous;
    // The quotient drops the sense of the segment: (1, 1) and (-1, -1) both give 45 degrees. A
    // zero dy divides to an infinity, whose arctangent is a quarter turn.
    return std::atan(dx / dy);
}

} // namespace

void UiUtils::GLDrawPipe(GLUquadric*, const Point3i* path, int n, double width, double depth, bool)
{
    if (path == nullptr || n < 2)
        return;
    double turn = PlanTurn(path[0], path[1], 0.0);
    int count = 0;
    Point3d* normals = nullptr;
    std::unique_ptr<Point3d[]> ring(oval(path[0], width, depth, &normals, count, turn, 0.0, false));
    std::unique_ptr<Point3d[]> ringNormals(normals);
    for (int k = 1; k < n; ++k) {
        // Ring k takes the direction of the segment arriving at it; a repeated point keeps the
        // turn before it.
        turn = PlanTurn(path[k - 1], path[k], turn);
        Point3d* nextNormals = nullptr;
        std::unique_ptr<Point3d[]> next(oval(path[k], width, depth, &nextNormals, count, turn, 0.0, false));
        std::unique_ptr<Point3d[]> nextRingNormals(nextNormals);
        glBegin(GL_QUAD_STRIP);
        for (int m = 0; m < count; ++m) {
            glNormal3d(ringNormals[m].x, ringNormals[m].y, ringNormals[m].z);
            glVertex3d(ring[m].x, ring[m].y, ring[m].z);
            glNormal3d(nextRingNormals[m].x, nextRingNormals[m].y, nextRingNormals[m].z);
            glVertex3d(next[m].x, next[m].y, next[m].z);
        }
        glEnd();
        ring = std::move(next);
        ringNormals = std::move(nextRingNormals);
    }
}
