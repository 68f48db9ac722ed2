// A picture's grid laid onto one developed panel: panel points with texture
// coordinates and validity, the quads between valid points, and the moves the panel
// makes with it. Cells are x-major: cell (x, y) at y + x * dimY.
#pragma once

#include "geometry/BoundingBox2d.h"
#include "geometry/Point2d.h"
#include "platform/CString.h"

#include <cstdint>
#include <vector>

class Panel2d;

class PanelRasterImage {
public:
    // Contiguous as OpenGL reads it: point, texture coordinate, then the flag.
    struct Cell {
        Point2d point;
        Point2d texture;
        bool valid = false;
    };

    // Sizes below 2 are raised to 2 so that the texture coordinates stay finite.
    PanelRasterImage(int dimX, int dimY, Point2d textureExtent, CString filePath);
    PanelRasterImage(const PanelRasterImage&) = default;
    PanelRasterImage& operator=(const PanelRasterImage&) = default;

    CString GetFilePath() const { return m_filePath; }
    int GetDimX() const { return m_dimX; }
    int GetDimY() const { return m_dimY; }
    bool IsFlipped() const { return m_flipped; }
    Point2d GetTextureExtent() const { return m_textureExtent; }
    const std::vector<Cell>& GetCells() const { return m_cells; }
    const std::vector<std::uint32_t>& GetQuadIndices() const { return m_indices; }

    // False outside the grid or for an invalid cell.
    bool GetValidPoint2d(int x, int y, Point2d& out) const;
    // The caller passes a cell of the grid.
    void SetValidPoint(int x, int y, Point2d p);

    // Linear extrapolation along rows, then along columns when a row was short.
    bool ExpandGridCoverage(const BoundingBox2d& box);
    // Steps the grid's mean spacing outwards towards the panel's outline.
    void ExpandGridCoverageNew(Panel2d* panel);
    void BuildValidIndices();

    void Translate(Point2d d);
    void Rotate(double angle);
    void RotateAbout(double angle, Point2d centre);
    void Flip(Point2d p);

    void DrawPoints2d() const;
    void DrawQuadMesh2d() const;

private:
    int GridIndex(int x, int y) const { return y + x * m_dimY; }
    Cell& At(int x, int y) { return m_cells[static_cast<size_t>(GridIndex(x, y))]; }
    const Cell& At(int x, int y) const { return m_cells[static_cast<size_t>(GridIndex(x, y))]; }

    bool ExpandGridCoverageRows(const std::vector<Point2d>& perimeter, const BoundingBox2d& limit,
                                const std::vector<Point2d>& field);
    bool ExpandGridCoverageCols(const std::vector<Point2d>& perimeter, const BoundingBox2d& limit,
                                const std::vector<Point2d>& field);
    std::vector<Point2d> GetGridAlignmentRowVectorField() const;
    std::vector<Point2d> GetGridAlignmentColVectorField() const;
    int GetNumValidRows() const;
    int GetNumValidCols() const;
    int GetRowSpan(int y, Point2d& first, Point2d& last, int& firstX, int& lastX) const;
    int GetColSpan(int x, Point2d& first, Point2d& last, int& firstY, int& lastY) const;

    CString m_filePath;
    std::vector<Cell> m_cells;
    int m_dimX = 2;
    int m_dimY = 2;
    bool m_flipped = false;
    Point2d m_textureExtent;
    std::vector<std::uint32_t> m_indices;
};
