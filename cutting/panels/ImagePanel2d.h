// A cross panel that carries a picture between the sail and the flat: developed over the
// region a picture covers, it maps points both ways through its developed triangles.
// Its vertices come in two halves, the bottom edge (0 .. n/2-1) and the top edge
// (n/2 .. n-1), whose ends are the panel's four corners.
#pragma once

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/Point3d.h"

class ImagePanel2d : public CrossPanel2d {
public:
    // An empty panel.
    ImagePanel2d();
    // Takes both arrays over, as the cross panel does.
    ImagePanel2d(Point3i* points, int count, Point3i* tris, int ntris);
    // A copy would share the arrays that both then free.
    ImagePanel2d(const ImagePanel2d&) = delete;
    ImagePanel2d& operator=(const ImagePanel2d&) = delete;
    ~ImagePanel2d() override;

    // The sail point of a panel point: through the first developed triangle (in strip
    // order) that holds it, on its boundary included; triangle its vertex indices.
    // False, with out unchanged, when no triangle holds it.
    virtual bool find3d_from_2d_triangle(Point2d p, Point3i& out, Point3i& triangle);
    // The panel point of a sail point: the first triangle whose side view holds it
    // takes it, moved along the depth onto the triangle's plane, and it is laid off in
    // the developed triangle from the corner it sees at the larger angle from the
    // triangle's middle. A place outside that triangle by more than the tolerance (in
    // its barycentric coordinates) is tried turned the other way. False when no
    // triangle takes the point, or neither place lies in it (out then holds the
    // first).
    using CrossPanel2d::find2d_from_3d_triangle; // the base's forms stay callable beside this one
    virtual bool find2d_from_3d_triangle(Point3i p, Point2d& out, double tolerance);
    // Quick maps of a point beside the left (luff-side) or right chord of the panel:
    // the point's height along the chord, strictly outside the panel's side.
    bool find2d_from_3d_left_simple(Point3i p, Point2d& out);
    bool find2d_from_3d_right_simple(Point3i p, Point2d& out);
    // Turns the developed panel about the origin so that its bottom chord lies along x.
    void Align();
    // The mean of the four developed corners; (0, 0) without developed points.
    Point2d GetCentre2d();
    // The unit normal (P[z] - P[x]) x (P[y] - P[x]) of the sail triangle of those vertex
    // indices; the zero vector without sail points or for an index outside the panel.
    Point3d get_triangle_normal(Point3i triangle);
};
