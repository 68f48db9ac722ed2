// The alignment steps of imported analysis results.
#include "exchange/detail/LuffAlignment.h"

#include "geometry/ModelRounding.h"

#include <cmath>

namespace luffalignment {

namespace {

// An angle taken into [0, 2 pi) with the stored shapes' 2 pi.
double Positive(double angle) { return angle < 0.0 ? angle + modelunits::kTwoPi : angle; }

} // namespace

MyMatrix UndoHeel(const Point3d& t, const Point3d& h)
{
    // Only y and z of the line from t to h count; if both differences are zero, atan2 gives 0 and
    // nothing turns.
    return Point3d::rotateXMat(Positive(std::atan2(h.y - t.y, h.z - t.z)));
}

MyMatrix UndoSheet(const Point3d& t, const Point3d& h, const Point3d& c)
{
    const double rho = -Positive(std::atan2(h.x - t.x, h.z - t.z));
    const Point3d d = c - t;
    // This is the part of d at right angles to the line t-h within the x-z plane. The y of h - t
    // is ignored, so that line should already lie in the plane, as after UndoHeel.
    const double across = d.x * std::cos(rho) + d.z * std::sin(rho);
    return Point3d::rotateAboutMat(t, h, std::atan2(-d.y, across));
}

MyMatrix AlignLuff(const Point3d& t, const Point3d& h, const Point3d& tackTarget, const Point3d& headTarget)
{
    const double ux = headTarget.x - tackTarget.x;
    const double uz = headTarget.z - tackTarget.z;
    const double lx = h.x - t.x;
    const double lz = h.z - t.z;
    // Cross and dot product give the signed angle without normalising: l (0, 1) and u (1, 1) in x,
    // z give atan2(-1, 1), so +45 degrees is passed.
    return Point3d::rotateYMat(-std::atan2(lx * uz - lz * ux, lx * ux + lz * uz));
}

bool IsPointTransform(const MyMatrix& m) { return m.rows == m.cols && (m.rows == 3 || m.rows == 4); }

Point3d Apply(const MyMatrix& m, const Point3d& p)
{
    const double v[3] = {p.x, p.y, p.z};
    double r[3] = {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r[i] += m(i, j) * v[j];
        // The fourth column is the translation; the bottom row is never read.
        if (m.rows == 4)
            r[i] += m(i, 3);
    }
    return Point3d(r[0], r[1], r[2]);
}

} // namespace luffalignment
