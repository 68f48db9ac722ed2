// The result of a CFD run on a sail, read from a legacy ASCII VTK file: the sail's
// surface grid with its cell pressures and wall shear, or polydata lines such as
// streamlines. A grid comes from the solver with both sides of the sail; the reader
// keeps one side, turns the two side pressures into one difference in pascals, adds the
// two shear vectors and orders the cells into rows from foot to head, so that the sail's
// corners, heel and sheeting angle can be found. The mesh is then drawn in OpenGL,
// moved onto its rig and kept in the design document's archive.
//
// Lengths are those of the CFD file (its own unit), angles radians.
#pragma once

#include "geometry/Box2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <istream>
#include <vector>

class CArchive;

class VTKData : public CObject {
    DECLARE_SERIAL(VTKData)

public:
    enum Type : int { UnstructuredGrid = 0, PolyData = 1 };

    // One kept cell: its centre and the index of its cell, pressure and shear vector.
    struct CellCentre {
        Point3d pos;
        int cell = 0;
    };

    // Empty and not loaded; type unstructured grid.
    VTKData();
    // Copies the grid, the results, the lines and the pressure range; the copy starts
    // with zero extents, not loaded, type unstructured grid, part sizes and selection
    // count 0.
    VTKData(const VTKData& other);
    VTKData& operator=(const VTKData&) = delete;
    ~VTKData() override;

    // Reads a legacy VTK file whose third line is exactly "ASCII" (a CR before the line
    // end is dropped) and post-processes a grid. Numbers are read in the "C" locale
    // whatever the stream's. The file is checked as it is read: every cell must name
    // points the file holds, every block must hold the values its count announces, and
    // a "p" or "tauw" array must hold one value per cell. True when a usable grid or
    // polydata was read; otherwise this object is left exactly as it was.
    bool ReadFromFile(std::istream& file);

    // Class record (schema 2), then the grid and results; schema 1 has no shear vectors.
    // A damaged archive raises the archive exception and leaves this object as it was.
    void Serialize(CArchive& ar) override;

    Type GetType() const { return m_type; }
    bool IsLoaded() const { return m_loaded; }
    int GetNumCells() const { return static_cast<int>(m_cells.size()); }
    int GetRowLength() const { return m_rowLength; }
    int GetRowCount() const { return m_rowCount; }
    // Fore-and-aft (x) and vertical (z) extents of the points, or of the line points.
    Box2d Extents() const { return m_extents; }
    double GetLowestPressure() const { return m_pressureLow; }
    double GetHighestPressure() const { return m_pressureHigh; }

    const std::vector<Point3d>& GetPoints() const { return m_points; }
    const std::vector<CellCentre>& GetCellCentres() const { return m_centres; }
    const std::vector<Point3i>& GetCells() const { return m_cells; }
    const std::vector<double>& GetPressures() const { return m_pressures; }
    const std::vector<Point3d>& GetShearVectors() const { return m_shear; }
    const std::vector<Point3d>& GetLinePoints() const { return m_linePoints; }
    const std::vector<std::vector<int>>& GetLines() const { return m_lines; }
    int GetFirstPartSize() const { return m_firstPartSize; }
    int GetSecondPartSize() const { return m_secondPartSize; }
    int GetSelectedSel() const { return m_selectedSel; }

    // Corners: the tack is the first point of the first centre's cell, the clew that of
    // the last centre of the first row, the forward head the second point of the first
    // centre of the last row, the aft head the last centre itself. The origin when the
    // grid is empty or the centre the query names does not exist.
    Point3d GetTack() const;
    Point3d GetClew() const;
    Point3d GetHeadFwd() const;
    Point3d GetHeadAft() const;
    // In [0, 2*pi); 0 when the needed centres do not exist.
    double GetHeel() const;
    double GetSheet() const;

    // One pressure force per cell centre (area times pressure along the cell's normal);
    // a new array the caller releases, null unless loaded with one pressure per centre.
    Point3d* GetForceVectors() const;
    // Their sum; zero when they are not available.
    Point3d GetTotalForce() const;
    // The centre positions as a new array (count in n), null when not loaded or empty.
    Point3d* GetCellCp(int& n) const;

    // OpenGL drawings in the current context (immediate mode).
    void DrawGL(bool mesh, bool centres, bool outline, double lineWidth) const;
    void DrawPolyDataGL(bool coloured, double lineWidth) const;
    void DrawPressureGL(double lowest, double highest) const;
    void DrawPressureGL() const { DrawPressureGL(m_pressureLow, m_pressureHigh); }
    void DrawShearGL() const;

    void Move(Point3d offset);
    // Right-handed by angle about the axis through point along direction.
    void Rotate(double angle, Point3d direction, Point3d point);
    // Tack to the origin, clew onto the +x axis, head into the x-z plane.
    void RemoveRotations();
    // Turns the mesh about y through its tack so its luff lies along tack-head in the
    // x-z plane, then moves its tack onto tack.
    void AdjustToRig(Point3d tack, Point3d head);
    // Removes heel and sheeting; nothing on a mesh of fewer than two rows.
    void AlignMesh(Point3d unused);
    void IncSelectedSel(int n) { m_selectedSel += n; }

    // Replaces each point index of second by that of a point of first at exactly the
    // same coordinates (the last such point of first when several match).
    void merge_points(const Point3i& first, Point3i& second) const;

private:
    // Both sides to one, then rows; the counts have been checked.
    void PostProcessGrid();
    void OrderCentresIntoRows();
    void TakeExtentsAndRange();
    void WidenPressureRange(double p);
    // The centre at index i, null when there is none.
    const CellCentre* CentreAt(long long i) const;
    Point3d CellPoint(const CellCentre& centre, int corner) const;

    int m_rowLength = 0;
    int m_rowCount = 0;
    std::vector<Point3d> m_points;
    std::vector<CellCentre> m_centres;
    std::vector<Point3i> m_cells;
    std::vector<double> m_pressures;
    std::vector<Point3d> m_shear;
    std::vector<Point3d> m_linePoints;
    std::vector<std::vector<int>> m_lines;
    bool m_loaded = false;
    double m_pressureLow = 0.0;
    double m_pressureHigh = 0.0;
    Box2d m_extents;
    int m_selectedSel = 0;
    Type m_type = UnstructuredGrid;
    int m_firstPartSize = 0;
    int m_secondPartSize = 0;
};
