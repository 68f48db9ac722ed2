// The picture's grid on one developed panel: growth to the outline, quads and moves.
#include "sail/PanelRasterImage.h"

#include "cutting/Panel2d.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

// Keeps a grid of cells, each with a panel point, a texture point and a valid flag, and grows,
// moves and draws it. Once some cells have been set valid, the Expand methods fill others by
// carrying on the spacing between them. BuildValidIndices then lists the squares whose four
// corners are valid, and DrawQuadMesh2d draws from that list. The list has to be rebuilt after
// cells become valid, while Translate, Rotate and Flip change only coordinates and leave it
// usable.
PanelRasterImage::PanelRasterImage(int dimX, int dimY, Point2d textureExtent, CString filePath)
    : m_filePath(filePath), m_dimX(std::max(dimX, 2)), m_dimY(std::max(dimY, 2)), m_textureExtent(textureExtent)
{
    // Both dimensions are at least 2, so the divisions by m_dimX - 1 and m_dimY - 1 below are
    // never by zero.
    m_cells.resize(static_cast<size_t>(m_dimX) * static_cast<size_t>(m_dimY));
    for (int x = 0; x < m_dimX; ++x) {
        for (int y = 0; y < m_dimY; ++y) {
            // Texture y runs against the row number: row 0 gets the full textureExtent.y and the
            // last row 0. With 5 rows and an extent of 1, row 1 gets 1 - 1/4 = 0.75.
            At(x, y).texture = Point2d(static_cast<double>(x) / (m_dimX - 1) * textureExtent.x,
                                       (1.0 - static_cast<double>(y) / (m_dimY - 1)) * textureExtent.y);
        }
    }
}

bool PanelRasterImage::GetValidPoint2d(int x, int y, Point2d& out) const
{
    // The range test comes before At, so callers may ask for neighbours beyond the grid's edge. On
    // failure out is left as it was.
    if (x < 0 || y < 0 || x >= m_dimX || y >= m_dimY || !At(x, y).valid)
        return false;
    out = At(x, y).point;
    return true;
}

void PanelRasterImage::SetValidPoint(int x, int y, Point2d p)
{
    Cell& c = At(x, y);
    c.point = p;
    c.valid = true;
}

// The span counts from the first valid cell to the last, gaps included: valid cells 2, 3 and 6
// give 5. A row without valid cells returns 0 with both indices -1 and the two points untouched.
int PanelRasterImage::GetRowSpan(int y, Point2d& first, Point2d& last, int& firstX, int& lastX) const
{
    firstX = lastX = -1;
    for (int x = 0; x < m_dimX; ++x) {
        if (!At(x, y).valid)
            continue;
        if (firstX < 0) {
            firstX = x;
            first = At(x, y).point;
        }
        lastX = x;
        last = At(x, y).point;
    }
    return firstX < 0 ? 0 : lastX - firstX + 1;
}

// The same measure as GetRowSpan taken along a column, with gaps counted in the same way.
int PanelRasterImage::GetColSpan(int x, Point2d& first, Point2d& last, int& firstY, int& lastY) const
{
    firstY = lastY = -1;
    for (int y = 0; y < m_dimY; ++y) {
        if (!At(x, y).valid)
            continue;
        if (firstY < 0) {
            firstY = y;
            first = At(x, y).point;
        }
        lastY = y;
        last = At(x, y).point;
    }
    return firstY < 0 ? 0 : lastY - firstY + 1;
}

namespace {

// The point of cell i on a line whose valid span runs from cell a (point pa) to cell b
// (point pb): before, inside and after the span alike.
Point2d Extrapolate(int i, int a, Point2d pa, int b, Point2d pb, Point2d step)
{
    // Cells outside the span are measured from its nearer end. For a span from cell 2 to cell 6
    // with a step of 10, cell 0 lies at pa - 20, cell 4 at pa + 20 and cell 8 at pb + 20.
    if (i < a)
        return pa - step * (a - i);
    if (i > b)
        return pb + step * (i - b);
    return pa + step * (i - a);
}

} // namespace

// Fills rows first and turns to the columns only if some row had too short a span to give a step.
// The result is true whether or not a cell was filled.
bool PanelRasterImage::ExpandGridCoverage(const BoundingBox2d& box)
{
    bool shortRow = false;
    for (int y = 0; y < m_dimY; ++y) {
        Point2d first, last;
        int a = 0, b = 0;
        const int span = GetRowSpan(y, first, last, a, b);
        if (span < 2) {
            shortRow = true;
            continue;
        }
        // A span of n cells has n - 1 gaps, so ends 40 apart over 5 cells give a step of 10. The
        // test above keeps the divisor at 1 or more.
        const Point2d step = (last - first) / (span - 1);
        for (int x = 0; x < m_dimX; ++x) {
            Cell& c = At(x, y);
            if (c.valid)
                continue;
            // The point is stored even when it falls outside the box, but the cell then stays
            // invalid and the other methods pass over it.
            c.point = Extrapolate(x, a, first, b, last, step);
            c.valid = box.PointInside(c.point);
        }
    }
    if (!shortRow)
        return true;
    // This pass also builds on cells the row pass has just made valid, so an empty row can be
    // filled from the rows above and below it.
    for (int x = 0; x < m_dimX; ++x) {
        Point2d first, last;
        int a = 0, b = 0;
        const int span = GetColSpan(x, first, last, a, b);
        if (span < 2)
            continue;
        const Point2d step = (last - first) / (span - 1);
        for (int y = 0; y < m_dimY; ++y) {
            Cell& c = At(x, y);
            if (c.valid)
                continue;
            c.point = Extrapolate(y, a, first, b, last, step);
            c.valid = box.PointInside(c.point);
        }
    }
    return true;
}

// Averages the step from each valid cell to its valid right-hand neighbour, first within a row and
// then over the rows, so a row with many pairs weighs no more than a row with one.
std::vector<Point2d> PanelRasterImage::GetGridAlignmentRowVectorField() const
{
    std::vector<Point2d> field(static_cast<size_t>(m_dimY));
    Point2d sum;
    int rows = 0;
    for (int y = 0; y < m_dimY; ++y) {
        Point2d rowSum;
        int pairs = 0;
        for (int x = 0; x + 1 < m_dimX; ++x) {
            if (At(x, y).valid && At(x + 1, y).valid) {
                rowSum = rowSum + (At(x + 1, y).point - At(x, y).point);
                ++pairs;
            }
        }
        if (pairs > 0) {
            field[static_cast<size_t>(y)] = rowSum / pairs;
            sum = sum + field[static_cast<size_t>(y)];
            ++rows;
        }
    }
    // The overall mean replaces the value of each row, so rows without a pair get a step too: row
    // means of 10 and 12 make all entries 11. With no pair at all the entries stay Point2d(),
    // which ExpandGridCoverageRows skips.
    if (rows > 0)
        std::fill(field.begin(), field.end(), sum / rows);
    return field;
}

// The column counterpart: steps go from a cell to the one with the next higher y, and all columns
// end up with the same mean.
std::vector<Point2d> PanelRasterImage::GetGridAlignmentColVectorField() const
{
    std::vector<Point2d> field(static_cast<size_t>(m_dimX));
    Point2d sum;
    int cols = 0;
    for (int x = 0; x < m_dimX; ++x) {
        Point2d colSum;
        int pairs = 0;
        for (int y = 0; y + 1 < m_dimY; ++y) {
            if (At(x, y).valid && At(x, y + 1).valid) {
                colSum = colSum + (At(x, y + 1).point - At(x, y).point);
                ++pairs;
            }
        }
        if (pairs > 0) {
            field[static_cast<size_t>(x)] = colSum / pairs;
            sum = sum + field[static_cast<size_t>(x)];
            ++cols;
        }
    }
    if (cols > 0)
        std::fill(field.begin(), field.end(), sum / cols);
    return field;
}

int PanelRasterImage::GetNumValidRows() const
{
    int n = 0;
    for (int y = 0; y < m_dimY; ++y) {
        for (int x = 0; x < m_dimX; ++x) {
            if (At(x, y).valid) {
                ++n;
                // One valid cell is enough for the row to count, and leaving here keeps it from
                // counting twice.
                break;
            }
        }
    }
    return n;
}

int PanelRasterImage::GetNumValidCols() const
{
    int n = 0;
    for (int x = 0; x < m_dimX; ++x) {
        for (int y = 0; y < m_dimY; ++y) {
            if (At(x, y).valid) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Growth is bounded by the limit box alone; the outline passed first is not used. The field needs
// one step per row. False means a field of the wrong length or that no cell was added.
bool PanelRasterImage::ExpandGridCoverageRows(const std::vector<Point2d>&, const BoundingBox2d& limit,
                                              const std::vector<Point2d>& field)
{
    if (static_cast<int>(field.size()) != m_dimY)
        return false;
    bool grown = false;
    for (int y = 0; y < m_dimY; ++y) {
        const Point2d v = field[static_cast<size_t>(y)];
        if (v == Point2d())
            continue;
        // Each cell set here is the valid neighbour of the next, so one sweep carries the row on
        // until the grid ends or a point leaves the limit.
        for (int x = 1; x < m_dimX; ++x) {
            if (At(x, y).valid || !At(x - 1, y).valid)
                continue;
            const Point2d p = At(x - 1, y).point + v;
            if (!limit.PointInside(p))
                break;
            SetValidPoint(x, y, p);
            grown = true;
        }
        // The step points towards higher x, so the sweep back subtracts it.
        for (int x = m_dimX - 2; x >= 0; --x) {
            if (At(x, y).valid || !At(x + 1, y).valid)
                continue;
            const Point2d p = At(x + 1, y).point - v;
            if (!limit.PointInside(p))
                break;
            SetValidPoint(x, y, p);
            grown = true;
        }
    }
    return grown;
}

// Works as ExpandGridCoverageRows does, with one step per column and sweeps up and then down in y.
bool PanelRasterImage::ExpandGridCoverageCols(const std::vector<Point2d>&, const BoundingBox2d& limit,
                                              const std::vector<Point2d>& field)
{
    if (static_cast<int>(field.size()) != m_dimX)
        return false;
    bool grown = false;
    for (int x = 0; x < m_dimX; ++x) {
        const Point2d v = field[static_cast<size_t>(x)];
        if (v == Point2d())
            continue;
        for (int y = 1; y < m_dimY; ++y) {
            if (At(x, y).valid || !At(x, y - 1).valid)
                continue;
            const Point2d p = At(x, y - 1).point + v;
            if (!limit.PointInside(p))
                break;
            SetValidPoint(x, y, p);
            grown = true;
        }
        for (int y = m_dimY - 2; y >= 0; --y) {
            if (At(x, y).valid || !At(x, y + 1).valid)
                continue;
            const Point2d p = At(x, y + 1).point - v;
            if (!limit.PointInside(p))
                break;
            SetValidPoint(x, y, p);
            grown = true;
        }
    }
    return grown;
}

void PanelRasterImage::ExpandGridCoverageNew(Panel2d* panel)
{
    if (panel == nullptr)
        return;
    std::vector<Point2d> perimeter = panel->GetCutPerimeterUnFlipped(false, -1);
    // The textured mesh may overhang the cut outline, but only by this much.
    BoundingBox2d limit(perimeter.data(), static_cast<int>(perimeter.size()));
    limit.Pad(10000);
    // Both fields are taken before any growth, so the second direction also uses steps measured on
    // the cells that were valid at the start.
    const std::vector<Point2d> rows = GetGridAlignmentRowVectorField();
    const std::vector<Point2d> cols = GetGridAlignmentColVectorField();
    // Growth starts along the direction with more lines to extend. With 2 valid columns and 5
    // valid rows, the 5 rows are widened first, and the columns then grow from all the cells
    // reached. Equal counts start with the columns.
    if (GetNumValidCols() < GetNumValidRows()) {
        ExpandGridCoverageRows(perimeter, limit, rows);
        ExpandGridCoverageCols(perimeter, limit, cols);
    } else {
        ExpandGridCoverageCols(perimeter, limit, cols);
        ExpandGridCoverageRows(perimeter, limit, rows);
    }
}

void PanelRasterImage::BuildValidIndices()
{
    m_indices.clear();
    for (int y = 0; y + 1 < m_dimY; ++y) {
        for (int x = 0; x + 1 < m_dimX; ++x) {
            if (!(At(x, y).valid && At(x + 1, y).valid && At(x + 1, y + 1).valid && At(x, y + 1).valid))
                continue;
            // The corners go round the square in order, as GL_QUADS needs; a crosswise order would
            // draw a twisted shape. A fully valid 3 by 3 grid gives 4 quads and 16 indices.
            for (int i : {GridIndex(x, y), GridIndex(x + 1, y), GridIndex(x + 1, y + 1), GridIndex(x, y + 1)})
                m_indices.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

void PanelRasterImage::Translate(Point2d d)
{
    for (Cell& c : m_cells) {
        if (c.valid)
            c.point = c.point + d;
    }
}

void PanelRasterImage::Rotate(double angle)
{
    RotateAbout(angle, Point2d());
}

// The angle is in radians, and a positive one turns x towards y: a quarter turn about the origin
// takes (1, 0) to (0, 1).
void PanelRasterImage::RotateAbout(double angle, Point2d centre)
{
    const double s = std::sin(angle);
    const double k = std::cos(angle);
    for (Cell& c : m_cells) {
        if (!c.valid)
            continue;
        const Point2d d = c.point - centre;
        c.point = centre + Point2d(d.x * k - d.y * s, d.x * s + d.y * k);
    }
}

// Mirrors across the line x = p.x / 2, and p.y plays no part: with p.x = 100, a point at 30 moves
// to 70. Texture x is mirrored as well, so the picture keeps its left-to-right sense on the
// mirrored panel. A second call with the same p undoes the first.
void PanelRasterImage::Flip(Point2d p)
{
    for (Cell& c : m_cells) {
        if (!c.valid)
            continue;
        c.point.x = p.x - c.point.x;
        c.texture.x = m_textureExtent.x - c.texture.x;
    }
    m_flipped = !m_flipped;
}

void PanelRasterImage::DrawPoints2d() const
{
    glPointSize(2.0f);
    glBegin(GL_POINTS);
    for (int y = 0; y < m_dimY; ++y) {
        for (int x = 0; x < m_dimX; ++x) {
            const Cell& c = At(x, y);
            if (!c.valid)
                continue;
            glColor4ub(0, 0, 255, 255);
            glVertex2d(c.point.x, c.point.y);
        }
    }
    glEnd();
}

// Draws nothing until BuildValidIndices has found a square. The caller has to enable the vertex
// and texture coordinate arrays, since only their pointers are set here.
void PanelRasterImage::DrawQuadMesh2d() const
{
    if (m_indices.empty())
        return;
    const GLsizei stride = static_cast<GLsizei>(sizeof(Cell));
    // OpenGL reads straight from m_cells, with the stride stepping over a cell's other fields.
    // This relies on Point2d holding x and y as two adjacent doubles.
    glVertexPointer(2, GL_DOUBLE, stride, &m_cells[0].point);
    glTexCoordPointer(2, GL_DOUBLE, stride, &m_cells[0].texture);
    glDrawElements(GL_QUADS, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, m_indices.data());
}
