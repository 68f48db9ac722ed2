// The derived values of the lattice's rings and segments and their water-plane images.
#include "analysis/aero/VortexControlPoint.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// As Point3d::norm sums before its square root.
double SquaredLength(const Point3d& p) { return p.x * p.x + p.y * p.y + p.z * p.z; }

// The square roots of six values and their reciprocals. Square roots and divisions
// share one unit of the processor: taken two at a time they cost half, and each packed
// operation rounds exactly as the single one does.
void LengthsAndInverses(const double (&squares)[6], double (&lengths)[6], double (&inverses)[6])
{
#if defined(__SSE2__)
    const __m128d one = _mm_set1_pd(1.0);
    for (int k = 0; k < 6; k += 2) {
        const __m128d length = _mm_sqrt_pd(_mm_loadu_pd(squares + k));
        _mm_storeu_pd(lengths + k, length);
        _mm_storeu_pd(inverses + k, _mm_div_pd(one, length));
    }
#else
    for (int k = 0; k < 6; ++k) {
        lengths[k] = std::sqrt(squares[k]);
        inverses[k] = 1.0 / lengths[k];
    }
#endif
}

} // namespace

AeroCell::AeroCell(bool trailingEdge, const Point3d& c1, const Point3d& c2, const Point3d& c3, const Point3d& c4,
                   const Point3d& centre)
    : c1(c1), c2(c2), c3(c3), c4(c4), trailingEdge(trailingEdge), centre(centre)
{
    // d1 x d2 is exactly -(d2 x d1): one length serves the area and the normal.
    const Point3d n = (c4 - c2).cross_prod(c3 - c1);
    for (int i = 0; i < 4; ++i)
        edge[i] = Corner((i + 1) % 4) - Corner(i);
    const double squares[6] = {SquaredLength(edge[0]), SquaredLength(edge[1]), SquaredLength(edge[2]),
                               SquaredLength(edge[3]), SquaredLength(n),       1.0};
    double lengths[6];
    double inverses[6];
    LengthsAndInverses(squares, lengths, inverses);
    area = 0.5 * lengths[4];
    // As Point3d's division: by the reciprocal.
    normal = n * inverses[4];
    for (int i = 0; i < 4; ++i)
        unitEdge[i] = edge[i] * inverses[i];
}

AeroCell AeroCell::Image() const
{
    return AeroCell(trailingEdge, WaterPlaneImage(c1), WaterPlaneImage(c2), WaterPlaneImage(c3), WaterPlaneImage(c4),
                    WaterPlaneImage(centre));
}

VortexSeg::VortexSeg(const Point3d& start, const Point3d& end, bool flag)
    : start(start), end(end), mid((start + end) * 0.5), flag(flag)
{
}

VortexSeg VortexSeg::Image() const { return VortexSeg(WaterPlaneImage(start), WaterPlaneImage(end), flag); }
