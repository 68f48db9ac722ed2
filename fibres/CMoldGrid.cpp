// The fibre editor's grid over a mold: built from the mold's corners, sampled on its
// surface, and drawn as line strips through the points that lie on it.
#include "fibres/CMoldGrid.h"

#include "geometry/ModelRounding.h"
#include "molds/CSailMold.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
// Model units (0.75 m) around the mold's corners, so that a path's ends off the mold
// still have grid lines beside them.
constexpr double kMargin = 75000.0;
// Beyond this many points the grid could not be held (a spacing of a few model units
// over a whole sail); such a spacing gives no grid.
constexpr double kMaxGridPoints = 16.0 * 1024 * 1024;
constexpr float kGridAlpha = 0.7f;
constexpr int kZoomedOutStep = 10;
} // namespace

CMoldGrid::CMoldGrid(CSailMold* mold) : spacing(GetGlobalSettings()->GetFibGridSpacing())
{
    double x0 = 0.0, z0 = 0.0;
    int countX = 0, countZ = 0;
    if (!mold || !mold->GetMoldValid() || !counts_for(mold, countX, countZ, x0, z0))
        return;
    const size_t n = static_cast<size_t>(countX) * static_cast<size_t>(countZ);
    points = std::make_unique<Point3d[]>(n);
    valid = std::make_unique<bool[]>(n);
    nx = countX;
    nz = countZ;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            Point3d p(x0 + i * spacing, 0.0, z0 + j * spacing);
            const size_t k = static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(nx);
            valid[k] = mold->ComputeOffset(p);
            points[k] = p;
        }
}

bool CMoldGrid::counts_for(CSailMold* mold, int& countX, int& countZ, double& x0, double& z0) const
{
    // A spacing from the profile divides the extent: zero, negative or not a number
    // would give no grid, or an endless one.
    if (!(spacing > 0.0))
        return false;
    const Point3d headAft = mold->GetHeadAft(), headFwd = mold->GetHeadFwd();
    const Point3d tack = mold->GetTack(), clew = mold->GetClew();
    const double xmin = std::min(headAft.x, tack.x), xmax = std::max(headFwd.x, clew.x);
    const double zmin = std::min(clew.z, tack.z), zmax = std::max(headAft.z, headFwd.z);
    x0 = xmin - kMargin;
    z0 = zmin - kMargin;
    const double columns = std::trunc((xmax + kMargin - x0) / spacing) + 1.0;
    const double rows = std::trunc((zmax + kMargin - z0) / spacing) + 1.0;
    if (!(columns >= 1.0 && rows >= 1.0 && columns * rows <= kMaxGridPoints))
        return false;
    countX = modelunits::truncate(columns);
    countZ = modelunits::truncate(rows);
    return true;
}

bool CMoldGrid::GetPointValid(int i, int j) const
{
    return in_grid(i, j) && valid[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(nx)];
}

Point3d CMoldGrid::GetPoint(int i, int j) const
{
    if (!in_grid(i, j))
        return Point3d(0.0, 0.0, 0.0);
    return points[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(nx)];
}

bool CMoldGrid::CheckValid(CSailMold* mold)
{
    spacing = GetGlobalSettings()->GetFibGridSpacing();
    if (!mold || !mold->GetMoldValid())
        return false;
    double x0 = 0.0, z0 = 0.0;
    int countX = 0, countZ = 0;
    if (!counts_for(mold, countX, countZ, x0, z0))
        return false;
    return countX == nx || countZ == nz;
}

void CMoldGrid::draw_lines(int step) const
{
    // Columns (along z), then rows (along x); a strip joins across the invalid points
    // it leaves out.
    for (int pass = 0; pass < 2; ++pass) {
        const int lines = pass == 0 ? nx : nz;
        const int along = pass == 0 ? nz : nx;
        for (int a = 0; a < lines; a += step) {
            int found = 0;
            for (int b = 0; b < along && found < 2; b += step)
                if (pass == 0 ? GetPointValid(a, b) : GetPointValid(b, a))
                    ++found;
            if (found < 2)
                continue;
            glBegin(GL_LINE_STRIP);
            for (int b = 0; b < along; b += step) {
                const int i = pass == 0 ? a : b, j = pass == 0 ? b : a;
                if (!GetPointValid(i, j))
                    continue;
                const Point3d p = GetPoint(i, j);
                glVertex3d(p.x, p.y, p.z);
            }
            glEnd();
        }
    }
}

void CMoldGrid::DrawGrid() const
{
    const colourRef& c = GetGlobalSettings()->GetFibGridColour();
    glColor4f(c.r, c.g, c.b, kGridAlpha);
    draw_lines(1);
}

void CMoldGrid::DrawGridZoomedOut() const
{
    const colourRef& c = GetGlobalSettings()->GetFibGridColour();
    glColor4f(c.r, c.g, c.b, c.a);
    draw_lines(kZoomedOutStep);
}
