// The mold on a sail's own designed surface: fibre and tape layouts laid on the sail
// itself ask it, and it answers from the sail's built surface, edge curves, measured
// outline, details and cutting pattern. It stores nothing of the sail: a mold read
// back from an archive has no sail and answers as an empty mold.
#pragma once

#include "molds/CSailMold.h"

#include <list>
#include <vector>

class CBasicSail;
class CUDTapeMachine;
class FiberPanel2d;

class CVSSailMold : public CSailMold {
    DECLARE_SERIAL(CVSSailMold)

public:
    CVSSailMold() : CSailMold(mold_surface) {}
    explicit CVSSailMold(CBasicSail* s) : CSailMold(mold_surface), sail(s) {}
    ~CVSSailMold() override;
    CVSSailMold(const CVSSailMold&) = delete;
    CVSSailMold& operator=(const CVSSailMold&) = delete;

    CBasicSail* GetSail() const { return sail; }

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
    Point3d GetFootAt(double pos) override;
    Point3d GetSimpleLeechAt(double pos) override;
    double GetLuffLength() override;
    double GetFootLength() override;
    std::list<BezierCurve*>& GetLeechCurve() override;
    std::list<BezierCurve*>& GetSectionlessLeechCurve() override;
    std::list<BezierCurve*>& GetLuffCurve() override;
    bool GetReefPoints(int i, double& luffPos, double& leechPos, Point3i& luffPt, Point3i& leechPt) override;
    using CSailMold::GetReefPoints;
    using CSailMold::GetBattenPoints;
    bool GetBattenPoints(int i, double& luffPos, double& leechPos) override;
    bool GetSpreaderMark(int i, Point3i& p) override;
    bool ComputeOffset(Point3d& p) override;
    bool ComputeOffset(Point3i& p) override;
    bool EdgeIntersectPlane(Point3d& a, Point3d& b) override;
    void EdgeIntersectsXZ(Point2d a, Point2d b, std::vector<Point2d>& hits) override;
    double GetGeoDistance(Point3i a, Point3i b) override;
    Point3i* GetMeshPoints(int nu, int nv) override;
    void DrawGL(double lineWidth, bool battens, bool pattern, bool details, bool detailFlag) override;
    void DrawSeamsGL(double lineWidth) override;
    // The pattern is always the sail's own.
    void SetPattern(CSailCuttingPattern*) override {}
    void DevelopPanels(int mode) override;
    void DoPostFiberFlips() override;
    void BuildPanelSeams() override;
    void DrawFiberPathToPanels(Point3d* pts, int n, int group, int path) override;
    void DrawFiberPathToPanels(Point3i* pts, int n, int group, int path) override;
    void DrawFiberGroupToPanels(Point3d** paths, int npaths, int* counts, int group, int path) override;
    Point2d GetTranslateToTouchingOffset(Point2d a, Point2d b, EdgeEnum::EdgeType edge) override;
    int GetNumBattens() override;
    int GetNumReefPoints() override;
    int GetNumSpreaderMarks() override;
    void DrawKnockbackAndCutoutGL(double lineWidth) override;

    // ---- UD tapes developed onto the sail's own cross panels (CVSSailMoldTape.cpp).
    // Rebuilds the layout's paths on this mold and hands every path of every shown
    // group (every group with allGroups) to the pattern's fibre cross panels, which
    // are appended to panels and stay the pattern's; groups keep their numbers in
    // the full list. Nothing without a sail.
    void DevelopUDTapePanels(std::vector<FiberPanel2d*>& panels, CUDTapeLayout* layout, CUDTapeMachine* machine,
                             bool allGroups);
    // The tape those panels carry, handed to the layout's material usage; nothing
    // when the library lacks the layout's machine.
    void UpdateTapeMaterials(CUDTapeLayout* layout) override;

private:
    // With design sections above the head or below the foot the edge curves run past
    // the corners, so they are cut to them; the cuts are kept until the next call.
    bool EdgesRunPastCorners();
    std::list<BezierCurve*>& KeepCut(std::list<BezierCurve*>*& cache, std::list<BezierCurve*>* cut);
    bool OnOrAboveFoot(const Point3i& p);

    CBasicSail* sail = nullptr; // not owned
    std::list<BezierCurve*>* leechCut = nullptr;
    std::list<BezierCurve*>* sectionlessLeechCut = nullptr;
    std::list<BezierCurve*>* luffCut = nullptr;
    // What a query answers with when there is neither a sail nor a cut.
    std::list<BezierCurve*> noCurve;
};
