// A design file of the older design program as a sail mold: corners, edges, offsets,
// surface distances and the drawing answered from the loaded legacy sail, so that
// panels, seams, fibres and tapes are laid on it without converting the design.
#pragma once

#include "geometry/Point3d.h"
#include "legacy/curves/LegacyPoints.h"
#include "molds/CSailMold.h"
#include "platform/CString.h"

#include <list>
#include <memory>

class CBrel6Doc;
class CHMSail;

class CBrelSailMold : public CSailMold {
    DECLARE_SERIAL(CBrelSailMold)

public:
    // No document: every query answers its default.
    CBrelSailMold();
    // Reads the design file as the importer does; file and archive errors propagate.
    explicit CBrelSailMold(CString path);
    CBrelSailMold(const CBrelSailMold&) = delete;
    CBrelSailMold& operator=(const CBrelSailMold&) = delete;
    ~CBrelSailMold() override;

    // The class record, the main flag, the embedded design file, rows and columns.
    // While the design streams, each "fib" of the archive's file name reads "gnd" or
    // "mnd" by the main flag. Loading refuses a main flag other than 0 or 1 and
    // replaces the document only once read whole; a mold without a document stores a
    // fresh one of its kind, so that what it writes always reads back.
    void Serialize(CArchive& ar) override;

    Point3d GetHeadFwd() override;
    Point3d GetHeadAft() override;
    Point3d GetTack() override { return Point3d(0, 0, 0); }
    Point3d GetClew() override;
    // x and y of the luff point at p's height, unrounded.
    void GetLuffAt(Point3d& p) override;
    Point3d GetLuffAt(double fraction) override;
    // x and y of the leech point at p's height, in whole model units.
    void GetLeechAt(Point3d& p) override;
    Point3d GetLeechAt(double fraction) override;
    // y and z of the foot point at p's x.
    void GetFootAt(Point3d& p) override;
    Point3d GetFootAt(double fraction) override;
    // The measured lengths; 1.0 without a document.
    double GetLuffLength() override;
    double GetFootLength() override;
    std::list<BezierCurve*>& GetLeechCurve() override { return m_noCurve; }
    std::list<BezierCurve*>& GetLuffCurve() override { return m_noCurve; }
    // Sets the depth y at (x, z); true only when the sail's outline left the point
    // exactly where it was.
    bool ComputeOffset(Point3d& p) override;
    bool ComputeOffset(Point3i& p) override;
    bool EdgeIntersectPlane(Point3d&, Point3d&) override { return false; }
    // Along a five-point line lifted onto the surface; -1.0 without a document.
    double GetGeoDistance(Point3i a, Point3i b) override;
    Point3i* GetMeshPoints(int, int) override { return nullptr; }
    // The sampled surface, scaled to a height of about 2 about the middle of the luff.
    void DrawGL(double lineWidth, bool battens, bool pattern, bool details, bool detailFlag) override;
    void SetPattern(CSailCuttingPattern*) override {}
    void DevelopPanels(int) override {}
    void DoPostFiberFlips() override {}
    void BuildPanelSeams() override {}
    void DrawFiberPathToPanels(Point3d*, int, int, int) override {}
    void DrawFiberPathToPanels(Point3i*, int, int, int) override {}
    void DrawFiberGroupToPanels(Point3d**, int, int*, int, int) override {}
    double ComputeArea() override { return 0.0; }

    CBrel6Doc* GetDocument() const { return m_document.get(); }
    int GetMainFlag() const { return m_mainFlag; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }

private:
    friend struct BrelSailMoldProbe;

    // A new array of rows by columns surface points (the caller frees it); false, and
    // no array, when the document has no sail to sample.
    bool BuildMesh(CBrel6Doc* doc, Point3d** points, double lift);
    static Point3d ToAP(const point3d& p);
    static point3d ToBrel(const Point3d& p);
    // The document's sail, or null.
    CHMSail* sail() const;

    int m_mainFlag = 0;
    std::unique_ptr<CBrel6Doc> m_document;
    int m_rows = 0;
    int m_columns = 0;
    std::list<BezierCurve*> m_noCurve;
};
