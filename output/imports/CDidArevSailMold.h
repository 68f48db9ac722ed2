// A sail mold read from a panel data text file: a grid of points over the surface, the
// panels as four edge polylines each, batten ends and detail points, in millimetres.
// It places points on the surface panel by panel, draws itself and develops its panels
// into the flat fibre panels of a cutting pattern.
#pragma once

#include "geometry/Point3d.h"
#include "molds/CSailMold.h"
#include "platform/CString.h"

#include <array>
#include <list>
#include <vector>

class CSailCuttingPattern;

class CDidArevSailMold : public CSailMold {
    DECLARE_SERIAL(CDidArevSailMold)

public:
    // One panel: its four edges in file order. The first and third are its long sides
    // (the third runs against the first), the second and fourth its ends.
    struct PanelRecord {
        std::array<std::vector<Point3d>, 4> edges;
    };

    // Empty, for loading from an archive.
    CDidArevSailMold();
    // Reads the panel data file; a file that cannot be read, or whose counts the file
    // cannot back, is reported in a message box and leaves what was read whole before
    // the fault (GetReadError says what).
    CDidArevSailMold(CString fileName, CSailCuttingPattern* pattern);
    CDidArevSailMold(const CDidArevSailMold&) = delete;
    CDidArevSailMold& operator=(const CDidArevSailMold&) = delete;
    ~CDidArevSailMold() override;

    // The file name, grid, columns, rows, extra points, panels, battens and details;
    // loading ignores the schema and replaces the mold only once all is read.
    void Serialize(CArchive& ar) override;
    void SetPattern(CSailCuttingPattern* pattern) override { m_pattern = pattern; }

    // Corners from the head panel's first edge and the foot panel's third edge;
    // (0, 0, 0) without panels.
    Point3d GetHeadFwd() override;
    Point3d GetHeadAft() override;
    Point3d GetTack() override;
    Point3d GetClew() override;
    // Onto the first panel's luff (leech) chord spanning p's height; unchanged if none.
    void GetLuffAt(Point3d& p) override;
    void GetLeechAt(Point3d& p) override;
    // The straight point at fraction t from tack (clew) to head, moved onto a chord.
    Point3d GetLuffAt(double t) override;
    Point3d GetLeechAt(double t) override;
    void GetFootAt(Point3d&) override {}
    Point3d GetFootAt(double) override { return Point3d(); }
    double GetLuffLength() override;
    // The foot panel's third edge; 1.0 without panels.
    double GetFootLength() override;
    std::list<BezierCurve*>& GetLeechCurve() override { return m_noCurve; }
    std::list<BezierCurve*>& GetLuffCurve() override { return m_noCurve; }
    // The depth of the first panel holding (p.x, p.z), its last triangle hit deciding;
    // false and p unchanged off every panel.
    bool ComputeOffset(Point3d& p) override;
    bool ComputeOffset(Point3i&) override { return false; }
    bool EdgeIntersectPlane(Point3d&, Point3d&) override { return false; }
    double GetGeoDistance(Point3i, Point3i) override { return -1.0; }
    Point3i* GetMeshPoints(int, int) override { return nullptr; }
    // The grid surface scaled to +-1 about its centre, the panel outlines, and the
    // battens and details when asked.
    void DrawGL(double unused, bool battens, bool unused2, bool details, bool unused3) override;
    // Replaces the pattern's sail panels with one developed fibre panel per record.
    void DevelopPanels(int fiberHeadKey) override;
    void DoPostFiberFlips() override {}
    void BuildPanelSeams() override {}
    void DrawFiberPathToPanels(Point3d* pts, int n, int group, int path) override;
    void DrawFiberPathToPanels(Point3i* pts, int n, int group, int path) override;
    void DrawFiberGroupToPanels(Point3d** paths, int npaths, int* counts, int group, int path) override;

    CString GetFileName() const { return m_fileName; }
    const CString& GetReadError() const { return m_readError; }
    const std::vector<Point3d>& GetGrid() const { return m_grid; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    const std::vector<Point3d>& GetExtraPoints() const { return m_extraPoints; }
    const std::vector<PanelRecord>& GetPanels() const { return m_panels; }
    const std::vector<Point3d>& GetBattenPoints() const { return m_battenPoints; }
    using CSailMold::GetBattenPoints;
    const std::vector<Point3d>& GetDetailPoints() const { return m_detailPoints; }

private:
    // False, with the reason in m_readError, at the first count or block the file
    // cannot back; what was read whole before stays.
    bool read_pan_data();
    void DrawBattenGL(Point3d* pts, int n);
    void DrawDetailGL(Point3d p);
    // Moves p onto the first panel's chord (luff or leech) that spans its height.
    bool ChordAt(Point3d& p, bool luff);

    CString m_fileName;
    std::vector<Point3d> m_grid;
    int m_columns = 10;
    int m_rows = 20;
    std::vector<Point3d> m_extraPoints;
    std::vector<PanelRecord> m_panels;
    std::vector<Point3d> m_battenPoints;
    std::vector<Point3d> m_detailPoints;
    CSailCuttingPattern* m_pattern = nullptr;
    std::list<BezierCurve*> m_noCurve;
    CString m_readError;
};
