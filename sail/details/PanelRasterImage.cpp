// The picture's grid on one developed panel: growth to the outline, quads and moves.
#include "sail/details/PanelRasterImage.h"

#include "cutting/panels/Panel2d.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

// Holds a picture's grid over one developed panel as a flat array of cells and draws it as
// textured quads. Callers mark known cells with SetValidPoint, one of the two coverage expansions
// derives points for further cells, and BuildValidIndices then turns the valid cells into quad
// indices for DrawQuadMesh2d. The expansions share helpers that see the grid as lines, so the same
// walk serves rows and columns. Expanding or setting points leaves the index list as it was, so it
// has to be rebuilt afterwards; moving, rotating or flipping keeps validity and needs no rebuild.
PanelRasterImage::PanelRasterImage(int dimX, int dimY, Point2d textureExtent, CString filePath)
    : m_filePath(filePath), m_dimX(std::max(dimX, 2)), m_dimY(std::max(dimY, 2)), m_textureExtent(textureExtent)
{
    m_cells.resize(static_cast<size_t>(m_dimX) * static_cast<size_t>(m_dimY));
    for (int x = 0; x < m_dimX; ++x) {
        for (int y = 0; y < m_dimY; ++y) {
            // Divides by the size less one so that the last cell lands exactly on the extent: with
            // 5 columns, x = 1 gets a quarter of it. The vertical coordinate runs the other way,
            // from the full extent at y = 0 down to 0 in the last row.
            At(x, y).texture = Point2d(static_cast<double>(x) / (m_dimX - 1) * textureExtent.x,
                                       (1.0 - static_cast<double>(y) / (m_dimY - 1)) * textureExtent.y);
        }
    }
}

bool PanelRasterImage::GetValidPoint2d(int x, int y, Point2d& out) const
{
    // The range tests come first because At does no checking of its own. On false, out keeps its
    // old value.
    if (x < 0 || y < 0 || x >= m_dimX || y >= m_dimY || !At(x, y).valid)
        return false;
    out = At(x, y).point;
    return true;
}

void PanelRasterImage::SetValidPoint(int x, int y, Point2d p)
{
    Cell& c = At(x, y);
    // The texture coordinate stays as the constructor set it, since it depends on the cell's place
    // in the grid and not on the panel point.
    c.point = p;
    c.valid = true;
}

namespace {

using Cell = PanelRasterImage::Cell;

// The grid read along rows or along columns: cell `pos` of line `line` is element
// line * lineStride + pos * posStride, so that one walk serves both directions.
struct Lines {
    int count;
    int length;
    int lineStride;
    int posStride;
    int Index(int line, int pos) const { return line * lineStride + pos * posStride; }
};

// A row steps through x, and neighbours in x lie dimY elements apart. With dimX 4 and dimY 3,
// position 2 of row 1 is 1 * 1 + 2 * 3 = 7, the same element GridIndex(2, 1) gives.
Lines Rows(int dimX, int dimY) { return Lines{dimY, dimX, 1, dimY}; }
Lines Cols(int dimX, int dimY) { return Lines{dimX, dimY, dimY, 1}; }

const Cell& CellOf(const std::vector<Cell>& cells, const Lines& l, int line, int pos)
{
    return cells[static_cast<size_t>(l.Index(line, pos))];
}

// Finds the first and last valid cells of a line and returns the distance between them, both ends
// counted. Gaps count too: valid cells at 2 and 5 alone give 4. With no valid cell it returns 0,
// the positions are -1 and the two points are left untouched.
int Span(const std::vector<Cell>& cells, const Lines& l, int line, Point2d& first, Point2d& last, int& firstPos,
         int& lastPos)
{
    firstPos = lastPos = -1;
    for (int i = 0; i < l.length; ++i) {
        const Cell& c = CellOf(cells, l, line, i);
        if (!c.valid)
            continue;
        if (firstPos < 0) {
            firstPos = i;
            first = c.point;
        }
        lastPos = i;
        last = c.point;
    }
    return firstPos < 0 ? 0 : lastPos - firstPos + 1;
}

// The point of cell i on a line whose valid span runs from cell a (point pa) to cell b
// (point pb): before, inside and after the span alike.
Point2d Extrapolate(int i, int a, Point2d pa, int b, Point2d pb, Point2d step)
{
    if (i < a)
        return pa - step * (a - i);
    if (i > b)
        return pb + step * (i - b);
    return pa + step * (i - a);
}

// Fills every invalid cell of the lines with a span of two or more; true when some
// line had a shorter span.
bool Extrapolate(std::vector<Cell>& cells, const Lines& l, const BoundingBox2d& box)
{
    bool shortLine = false;
    for (int line = 0; line < l.count; ++line) {
        Point2d first, last;
        int a = 0, b = 0;
        const int span = Span(cells, l, line, first, last, a, b);
        // A single valid cell gives no direction, and the division by span - 1 below would be by
        // zero.
        if (span < 2) {
            shortLine = true;
            continue;
        }
        // The average step across the whole span, gaps included: ends at positions 2 and 5 that
        // lie 30 apart give 10 per cell.
        const Point2d step = (last - first) / (span - 1);
        for (int i = 0; i < l.length; ++i) {
            Cell& c = cells[static_cast<size_t>(l.Index(line, i))];
            if (c.valid)
                continue;
            c.point = Extrapolate(i, a, first, b, last, step);
            // A point outside the box is stored but stays invalid, so later steps pass over it.
            c.valid = box.PointInside(c.point);
        }
    }
    return shortLine;
}

// One entry per line: the mean step between valid neighbours along it, then, when any
// line has such a pair, the mean of those means in every entry, lines without pairs
// included.
std::vector<Point2d> AlignmentField(const std::vector<Cell>& cells, const Lines& l)
{
    std::vector<Point2d> field(static_cast<size_t>(l.count));
    Point2d sum;
    int lines = 0;
    for (int line = 0; line < l.count; ++line) {
        Point2d lineSum;
        int pairs = 0;
        for (int i = 0; i + 1 < l.length; ++i) {
            const Cell& a = CellOf(cells, l, line, i);
            const Cell& b = CellOf(cells, l, line, i + 1);
            if (a.valid && b.valid) {
                lineSum = lineSum + (b.point - a.point);
                ++pairs;
            }
        }
        if (pairs > 0) {
            // Averaging per line first gives lines equal weight however many pairs they hold:
            // means of 10 and 20 yield 15, even if the first came from five pairs and the second
            // from one.
            field[static_cast<size_t>(line)] = lineSum / pairs;
            sum = sum + field[static_cast<size_t>(line)];
            ++lines;
        }
    }
    if (lines > 0)
        std::fill(field.begin(), field.end(), sum / lines);
    return field;
}

int ValidLines(const std::vector<Cell>& cells, const Lines& l)
{
    int n = 0;
    for (int line = 0; line < l.count; ++line) {
        for (int i = 0; i < l.length; ++i) {
            if (CellOf(cells, l, line, i).valid) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Steps each line's field vector outwards from its valid cells, forwards then
// backwards; a point past the limit ends that pass of the line.
bool Grow(std::vector<Cell>& cells, const Lines& l, const BoundingBox2d& limit, const std::vector<Point2d>& field)
{
    // The field is indexed by line below, so one built for the other direction is refused when its
    // size differs.
    if (static_cast<int>(field.size()) != l.count)
        return false;
    bool grown = false;
    auto pass = [&](int line, int from, int to, int dir, Point2d v) {
        for (int i = from; i != to; i += dir) {
            Cell& c = cells[static_cast<size_t>(l.Index(line, i))];
            const Cell& before = CellOf(cells, l, line, i - dir);
            // The neighbour may have been filled a moment earlier in this same pass, which is how
            // growth runs on from one valid cell to the end of the line. Gaps between valid cells
            // are filled in the same way.
            if (c.valid || !before.valid)
                continue;
            const Point2d p = before.point + v;
            // Leaves only this pass of this line; the opposite pass and the other lines still run.
            if (!limit.PointInside(p))
                return;
            c.point = p;
            c.valid = true;
            grown = true;
        }
    };
    for (int line = 0; line < l.count; ++line) {
        const Point2d v = field[static_cast<size_t>(line)];
        // A zero step would pile the new cells onto their neighbour's point.
        if (v == Point2d())
            continue;
        // Each pass starts one cell in from its end, so that the neighbour at i - dir always
        // exists.
        pass(line, 1, l.length, 1, v);
        pass(line, l.length - 2, -1, -1, -v);
    }
    return grown;
}

} // namespace

int PanelRasterImage::GetRowSpan(int y, Point2d& first, Point2d& last, int& firstX, int& lastX) const
{
    return Span(m_cells, Rows(m_dimX, m_dimY), y, first, last, firstX, lastX);
}

int PanelRasterImage::GetColSpan(int x, Point2d& first, Point2d& last, int& firstY, int& lastY) const
{
    return Span(m_cells, Cols(m_dimX, m_dimY), x, first, last, firstY, lastY);
}

bool PanelRasterImage::ExpandGridCoverage(const BoundingBox2d& box)
{
    // The column pass also builds on the cells the row pass has just filled.
    if (Extrapolate(m_cells, Rows(m_dimX, m_dimY), box))
        Extrapolate(m_cells, Cols(m_dimX, m_dimY), box);
    return true;
}

std::vector<Point2d> PanelRasterImage::GetGridAlignmentRowVectorField() const
{
    return AlignmentField(m_cells, Rows(m_dimX, m_dimY));
}

std::vector<Point2d> PanelRasterImage::GetGridAlignmentColVectorField() const
{
    return AlignmentField(m_cells, Cols(m_dimX, m_dimY));
}

int PanelRasterImage::GetNumValidRows() const
{
    return ValidLines(m_cells, Rows(m_dimX, m_dimY));
}

int PanelRasterImage::GetNumValidCols() const
{
    return ValidLines(m_cells, Cols(m_dimX, m_dimY));
}

bool PanelRasterImage::ExpandGridCoverageRows(const std::vector<Point2d>&, const BoundingBox2d& limit,
                                              const std::vector<Point2d>& field)
{
    return Grow(m_cells, Rows(m_dimX, m_dimY), limit, field);
}

bool PanelRasterImage::ExpandGridCoverageCols(const std::vector<Point2d>&, const BoundingBox2d& limit,
                                              const std::vector<Point2d>& field)
{
    return Grow(m_cells, Cols(m_dimX, m_dimY), limit, field);
}

void PanelRasterImage::ExpandGridCoverageNew(Panel2d* panel)
{
    if (panel == nullptr)
        return;
    std::vector<Point2d> perimeter = panel->GetCutPerimeterUnFlipped(false, -1);
    // The textured mesh may overhang the cut outline, but only by this much.
    BoundingBox2d limit(perimeter.data(), static_cast<int>(perimeter.size()));
    limit.Pad(10000);
    // Both fields are measured before either growth, so the second pass steps by the spacing of
    // the cells present at the start and not by that of grown ones.
    const std::vector<Point2d> rows = GetGridAlignmentRowVectorField();
    const std::vector<Point2d> cols = GetGridAlignmentColVectorField();
    // Growth along rows adds columns, and the direction with less coverage goes first. With 3
    // valid columns and 8 valid rows, the rows are extended sideways first, and the column pass
    // then has more columns to start from.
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
            // A quad needs its four corners valid, so a single invalid cell inside the grid leaves
            // a hole of four quads.
            if (!(At(x, y).valid && At(x + 1, y).valid && At(x + 1, y + 1).valid && At(x, y + 1).valid))
                continue;
            // The corners go round the quad in order, as GL_QUADS expects; a row-by-row order
            // would give a crossed shape.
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

// The angle is in radians. A quarter turn about the origin takes (1, 0) to (0, 1).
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

// Mirrors in x about the line at half of p.x: with p.x = 100, a point at 30 moves to 70. p.y plays
// no part. Turning the texture coordinate round as well keeps the picture reading the same way on
// the mirrored panel. A second flip with the same p restores points and texture coordinates.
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

void PanelRasterImage::DrawQuadMesh2d() const
{
    if (m_indices.empty())
        return;
    // Point and texture coordinate are read straight out of the cell array, so the stride is a
    // whole Cell and both must remain pairs of doubles. The caller enables the vertex and texture
    // coordinate arrays beforehand, as nothing here does.
    const GLsizei stride = static_cast<GLsizei>(sizeof(Cell));
    glVertexPointer(2, GL_DOUBLE, stride, &m_cells[0].point);
    glTexCoordPointer(2, GL_DOUBLE, stride, &m_cells[0].texture);
    glDrawElements(GL_QUADS, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, m_indices.data());
}
