// The sail mold rebuilt from the flat panels of a cutting file or an ASCII panel file:
// the panels are laid into 3D, stacked foot to head, and folded triangle by triangle
// until the seams that neighbouring panels share agree. The rebuilt mold then answers
// what the system asks of any mold: corners, edge points, the depth at a point,
// lengths on the surface, developed panels and drawing.
#pragma once

#include "cutting/import/DAZPanel2d.h"
#include "molds/CSailMold.h"
#include "platform/Rect.h"

#include <list>
#include <memory>
#include <vector>

class CDC;

class DAZSailMold : public CSailMold {
    DECLARE_SERIAL(DAZSailMold)

public:
    // How ResetPanels lines the panels up and which strip each starts with.
    enum enum_order : int {
        leech_alternating = 0,
        luff_alternating = 1,
        centre_alternating = 2,
        leech_first_differs = 3,
        luff_first_differs = 4,
        centre_first_differs = 5,
    };

    DAZSailMold();
    // Loads the file ("Ascii" for an ASCII panel file, else a cutting file of that
    // producer); a failure is shown in a message box and leaves the mold invalid.
    DAZSailMold(CString file, CString producer, CSailCuttingPattern* pattern);
    DAZSailMold(const DAZSailMold&) = delete;
    DAZSailMold& operator=(const DAZSailMold&) = delete;
    ~DAZSailMold() override;

    // ---- The mold interface.
    // Loading raises the archive exception at a panel without a 3D top or bottom edge,
    // which no laid-out mold holds; the panels read before it stay.
    void Serialize(CArchive& ar) override;
    Point3d GetHeadFwd() override;
    Point3d GetHeadAft() override;
    Point3d GetTack() override;
    Point3d GetClew() override;
    void GetLuffAt(Point3d& p) override;
    Point3d GetLuffAt(double pos) override;
    void GetLeechAt(Point3d& p) override;
    Point3d GetLeechAt(double pos) override;
    void GetFootAt(Point3d& p) override;
    // Always the zero point.
    Point3d GetFootAt(double pos) override;
    double GetLuffLength() override;
    double GetFootLength() override;
    std::list<BezierCurve*>& GetLeechCurve() override { return m_leechCurve; }
    std::list<BezierCurve*>& GetLuffCurve() override { return m_luffCurve; }
    bool ComputeOffset(Point3d& p) override;
    bool ComputeOffset(Point3i& p) override;
    bool EdgeIntersectPlane(Point3d& a, Point3d& b) override;
    double GetGeoDistance(Point3i a, Point3i b) override;
    // No integer grid: always null.
    Point3i* GetMeshPoints(int nu, int nv) override;
    void DrawGL(double lineWidth, bool details, bool edges, bool moreDetails, bool unused) override;
    void SetPattern(CSailCuttingPattern* pattern) override { m_pattern = pattern; }
    void DevelopPanels(int fiberHeadKey) override;
    void DoPostFiberFlips() override {}
    void BuildPanelSeams() override;
    void DrawFiberPathToPanels(Point3d* pts, int n, int group, int path) override;
    void DrawFiberPathToPanels(Point3i* pts, int n, int group, int path) override;
    void DrawFiberGroupToPanels(Point3d** paths, int npaths, int* counts, int a, int b) override;
    double ComputeArea() override;
    virtual double getVerticalSizeEstimate();
    virtual void GetHeadAt(Point3d& p);

    // ---- Loading.
    bool LoadFromFile(CString file, CString producer);
    bool LoadSimple(CString file, CString producer);
    bool LoadFromAsciiFile(CString file);
    bool LoadAsciiSimple(CString file);

    // ---- Layout.
    void SortPanels();
    void ResetPanels(int n, enum_order order);
    void ResetPanelsSimple();
    void CorrectPanelFacing3D();
    void LineUpPanelsFromLeech();
    void LineUpPanelsFromLuff();
    void LineUpPanelsFromCentre();

    // ---- Panels and triangles; an index outside the lists raises std::out_of_range.
    std::vector<DAZPanel2d*>* getDAZPanels() { return &m_panels; }
    int GetNumTrisPerPanel() const;
    bool GetIsUpperTriangulated(int t, int i) const;
    int GetSeamNumber(int t, int i) const;
    double GetAngle(int i, int t) const;
    void RotatePanelPointsFromTriAxis(double angle, int i, int t, bool forward);
    int GetSelectedTri() const { return m_selectedTri; }
    int GetSelectedPanel() const { return m_selectedPanel; }
    void SetSelectedTri(int t);
    void SetSelectedPanel(int i);
    void GetExtents(double& minX, double& maxX, double& minZ, double& maxZ) const;

    // A row-major grid of points the editor may keep; the getter gives the zero point
    // and the setter does nothing outside it.
    void MakeGrid(int rowLength, int rows);
    void SetGridPoint(int i, int j, Point3d p);
    Point3d GetGridPoint(int i, int j) const;

    // The two polylines stored with the mold.
    polyLine3d& GetStoredPolylineA() { return m_storedA; }
    polyLine3d& GetStoredPolylineB() { return m_storedB; }

    // ---- Shape fitting.
    void MatchTriangleRotations();
    // A new array (delete[]) of the seam's depths by station, or null.
    double* GetMergedCurvesDepths(int seam);
    double* GetMergedCurvesDepths(const polyLine3d* upper, const polyLine3d* lower);
    void RotateAllTrisToDepthValues(bool forward, double** depths);
    double RotateTriToDepthValue(bool forward, double target, int t, int i, double maxAngle);
    double GetAvgError() const;
    void MatchUpPanelEdgesTakingAverage();
    double SetMaxTwist(double twist);
    void MinimiseOverTheMaxTwist();

    // ---- The mesh grid and drawing.
    // The mold's grid of panel edge points (rows foot to head, from the luff), made on
    // first use; null without panels.
    Point3d* GetMeshPoints();
    int GetMeshColumns() const { return m_meshColumns; }
    int GetMeshRows() const { return m_meshRows; }
    void DrawPanelsGL(bool simpleEdges, bool colouredEdges, bool triangles);
    void DrawPanelEdges2d(CDC* dc, double scale, Point2i offset);
    void DrawPanelEdges2d(CDC* dc, double scale, Point2i offset, int panel);
    double calculate_scale(CRect rect, bool flat);
    CSailCuttingPattern* GetPattern() const { return m_pattern; }

    // ---- Interactive triangle tools.
    void RotateTri(int t, int i, double angle, bool forward);
    void RotateSelectedTri(double angle, bool forward);
    bool RotateTriWithMCAcceptance(int t, int i, double angle, bool forward, double beta);
    bool RotateTriWithMCAcceptanceConstrained(int t, int i, double angle, bool forward, double beta, int sign,
                                              double maxAngle);
    double MatchUpSelectedTri(bool forward, int count, double hi, double lo);
    double MatchUpSelectedTri(bool forward, int count, double hi, double lo, double& angleSelected,
                              double& angleNeighbour);
    double MatchUpSelectedTriConstrained(bool forward, int count, double range, int sign);
    double MatchUpSelectedTriConstrainedDiff(bool forward, int count, double range, int sign);
    double MatchUpSelectedSingleTriConstrained(bool forward, int count, double range, int sign);
    double GetErrorByQuadIndex(int q) const;
    double GetErrorByIndex(int i, int t, bool forward) const;
    double GetAverageShortEdgeDistortion() const;
    double GetAverageLongEdgeDistortion() const;
    double GetAverageHypotnuseEdgeDistortion() const;
    void MatchUpPanelEdges(int n);
    void MatchUpPanelEdgesOnStraightLine(int n);
    void MergeCurves(polyLine3d* upper, polyLine3d* lower);
    void MinimiseOverTheTwist();

    static constexpr double kPi = DAZPanel2d::kPi;

private:
    void MakePanelEdgePoints3d(int n);
    void DeletePanels();
    // Reads the panel section of a cutting file held in memory.
    bool ReadCuttingFile(const CString& file, const CString& producer);
    bool ReadAsciiFile(const CString& file);
    void LineUpFromLeechOrCentre(bool centre);
    // Panel 0's luff end to the origin and its bottom chord along +x.
    void PlaceFirstPanelOnXAxis();
    // The seam-by-seam line-up, the top edges turned or laid straight to the depths.
    void MatchUpPanelEdgesAlong(int n, bool straight);

    void BruteSearchAngle(Point3d& p1, Point3d& p2, Point3d p3, Point3d& p4, Point3d& p5, Point3d p6, double& a1,
                          double& a2, int flag, int count, double hi, double lo);
    void BruteSearchAngleConstrained(Point3d& p1, Point3d& p2, Point3d p3, Point3d& p4, Point3d& p5, Point3d p6,
                                     double& a1, double& a2, int flag, int count, double range, int sign);
    void BruteSearchAngleConstrainedDiff(Point3d& p1, Point3d p2, Point3d p3, Point3d p4, Point3d& p5, Point3d p6,
                                         double& a1, double& a2, int count, double range, int sign);
    double BruteSearchSingleAngleConstrained(Point3d& p1, Point3d& p2, Point3d p3, Point3d p4, Point3d p5, int flag,
                                             int count, double range, int sign);
    // A Monte-Carlo fold of one triangle, with the sign and angle limits when constrained.
    bool MonteCarloMove(int t, int i, double angle, bool forward, double beta, bool constrained, int sign,
                        double maxAngle);
    double MatchUpSelectedTriWith(bool forward, int count, bool constrained, double hi, double lo, double range,
                                  int sign, bool carry, double* angleSelected, double* angleNeighbour);

    int m_selectedTri = 0;
    int m_selectedPanel = 1;
    std::vector<DAZPanel2d*> m_panels;
    std::vector<Point3d> m_gridPoints;
    int m_gridRowLength = 0;
    std::list<BezierCurve*> m_leechCurve;
    std::list<BezierCurve*> m_luffCurve;
    std::vector<std::unique_ptr<CObject>> m_ownedItems;
    polyLine3d m_storedA;
    polyLine3d m_storedB;
    CSailCuttingPattern* m_pattern = nullptr;
    std::vector<Point3d> m_mesh;
    int m_meshColumns = 0;
    int m_meshRows = 0;
};
