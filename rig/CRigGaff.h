// The gaff spars of a mast: the gaff with its bend, its halyards, and the jackyard
// and topsail yard that may go with it.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/RigCable.h"

#include <vector>

class CArchive;
class DXFRender2D;
class MeshWriter;
class CEditableCurve;
class CMastData;
class CRigData;

namespace Gdiplus {
class Graphics;
}

class CRigGaff : public CObject {
    DECLARE_SERIAL(CRigGaff)

public:
    CRigGaff();
    // Every field, a new copy of the bend curve's points.
    CRigGaff(const CRigGaff& other);
    CRigGaff& operator=(const CRigGaff&) = delete;
    ~CRigGaff() override;

    // Schema 5; schemas 1 to 4 are read as they were written.
    void Serialize(CArchive& ar) override;

    int GetMastHoistHeight() const { return m_mastHoistHeight; }
    void SetMastHoistHeight(int v) { m_mastHoistHeight = v; }
    // Radians.
    double GetGaffAngle() const { return m_gaffAngle; }
    void SetGaffAngle(double v) { m_gaffAngle = v; }
    int GetUpperLength() const { return m_upperLength; }
    void SetUpperLength(int v);
    int GetLowerLength() const { return m_lowerLength; }
    void SetLowerLength(int v);
    int GetMastIndex() const { return m_mastIndex; }
    void SetMastIndex(int v) { m_mastIndex = v; }
    // Degrees.
    double GetGaffTwistAngle() const { return m_gaffTwistAngle; }
    void SetGaffTwistAngle(double v) { m_gaffTwistAngle = v; }
    CEditableCurve* GetBendData() { return m_bendData; }
    std::vector<Point2d>& GetHoistPositions() { return m_hoistPositions; }
    void SetHoistPositions(const std::vector<Point2d>& v) { m_hoistPositions = v; }
    int GetSectionLong() const { return m_sectionLong; }
    void SetSectionLong(int v) { m_sectionLong = v; }
    int GetSectionTran() const { return m_sectionTran; }
    void SetSectionTran(int v) { m_sectionTran = v; }
    bool IsDhowSpar() const { return m_dhowSpar; }
    void SetDhowSpar(bool v, double angle) { m_dhowSpar = v; m_dhowAngle = angle; }
    int GetJackYardAttachment() const { return m_jackYardAttachment; }
    void SetJackYardAttachment(int v) { m_jackYardAttachment = v; }
    int GetJackYardSectionLong() const { return m_jackYardSectionLong; }
    void SetJackYardSectionLong(int v) { m_jackYardSectionLong = v; }
    int GetJackYardSectionTran() const { return m_jackYardSectionTran; }
    int GetTopsailYardLength() const { return m_topsailYardLength; }
    void SetTopsailYardLength(int v) { m_topsailYardLength = v; }
    int GetTopsailYardAttachment() const { return m_topsailYardAttachment; }
    void SetTopsailYardAttachment(int v) { m_topsailYardAttachment = v; }
    int GetTopsailYardOffset() const { return m_topsailYardOffset; }
    void SetTopsailYardOffset(int v) { m_topsailYardOffset = v; }
    bool GetGaffExists() const { return m_mastHoistHeight > 0 && m_upperLength > 0; }
    bool GetTopsailYardExists() const { return m_topsailYardLength > 0 && m_topsailYardAttachment > 0; }

    // --- The spars' geometry ---
    int GetJackYardLength() const { return m_jackYardLength; }
    void SetJackYardLength(int v) { m_jackYardLength = v; }
    void SetJackYardSectionTran(int v) { m_jackYardSectionTran = v; }
    int GetTopsailYardSectionLong() const { return m_topsailYardSectionLong; }
    void SetTopsailYardSectionLong(int v) { m_topsailYardSectionLong = v; }
    int GetTopsailYardSectionTran() const { return m_topsailYardSectionTran; }
    void SetTopsailYardSectionTran(int v) { m_topsailYardSectionTran = v; }
    // Where the jackyard is aimed when set (the beam analysis sets it); neither stored
    // nor copied.
    Point3i GetJackYardClewPosition() const { return m_jackYardClewPosition; }
    void SetJackYardClewPosition(Point3i p) { m_jackYardClewPosition = p; }
    const CString& GetGaffSectionLibName() const { return m_gaffSectionLibName; }
    void SetGaffSectionLibName(const CString& v) { m_gaffSectionLibName = v; }
    const CString& GetJackYardSectionLibName() const { return m_jackYardSectionLibName; }
    void SetJackYardSectionLibName(const CString& v) { m_jackYardSectionLibName = v; }
    const CString& GetTopsailYardSectionLibName() const { return m_topsailYardSectionLibName; }
    void SetTopsailYardSectionLibName(const CString& v) { m_topsailYardSectionLibName = v; }
    bool GetJackyardExists() const { return GetGaffExists() && m_jackYardAttachment > 0 && m_jackYardLength > 0; }

    // The gaff polyline, heel first, jaws on the hoist point, raised by the mast base.
    std::vector<Point3i> GetGaffPoints(Point3i hoist, int mastBase, double mastAngle, Point3i dhowTack);
    std::vector<Point3i> GetGaffPoints(CRigData* rig);
    std::vector<Point3i> GetGaffPoints(CMastData* mast);
    // Beyond the jaws, jaws first; and from the jaws to the heel (empty without a lower
    // length).
    std::vector<Point3i> GetGaffUpperPoints(CRigData* rig);
    std::vector<Point3i> GetGaffLowerPoints(CRigData* rig);
    // The polyline point nearest the point s along the chord from the first point.
    static Point3i GetGaffPositionAt(std::vector<Point3i>& pts, double s);
    Point3i GetGaffPositionAt(CRigData* rig, double s);
    // The point at s moved to the gaff's top face plus extra.
    Point3i GetGaffTopFacePositionAt(CRigData* rig, std::vector<Point3i>& pts, double s, Point3i hoist,
                                     double mastAngle, double extra);
    Point3i GetGaffTopFacePositionAt(CRigData* rig, double s, double extra);
    // One halyard per hoist position within the upper length and the mast height,
    // "Gaff Halyard %d" numbered by position (a skipped one keeps its number).
    std::vector<RigCable> GetGaffHalyards(CRigData* rig);
    // The spars' ends; false when the spar has no length or attachment.
    bool GetJackYardPoints(CRigData& rig, int mastIndex, Point3i& a, Point3i& b, bool useClew);
    bool GetTopSailYardPoints(CRigData& rig, int mastIndex, Point3i& a, Point3i& b);
    // (long, tran) in model units and the widest point's position: the library entry's
    // when the rig uses the section library and has the entry, else the spar's own.
    Point2d GetGaffSectionActual(CRigData& rig, double& maxWidthPos) const;
    Point2d GetJackyardSectionActual(CRigData& rig, double& maxWidthPos) const;
    Point2d GetTopsailSectionActual(CRigData& rig, double& maxWidthPos) const;
    // Where the gaff line, run on 1 m before its first point, crosses the mast centre line
    // in the side view; (0, 0, 0) when it does not.
    Point3i GetMastCentrelinePoint(CRigData* rig, std::vector<Point3i>& pts);

    // --- Drawing (CRigGaffDraw.cpp); nothing of the gaff without hoist height and upper
    // length. A gaff whose heel is shorter than its section is drawn a section deep
    // below its first point.
    // The gaff, then the jackyard and the topsail yard whenever they have their ends,
    // the yards as oval tubes of their own sections.
    void DrawGL(CRigData* rig);
    void DrawGL(Point3i hoist, int mastBase, double mastAngle, Point3i dhowTack);
    // An oval tube of the gaff's section run along the points by its first outline point.
    void DrawGL(Point3i* pts, int n, Point2d dir);
    // The spars as one mesh block, "gaff" or "Mizzen%d-gaff" by the mast.
    void DrawMesh(MeshWriter& w, CRigData* rig);
    // The gaff's outline in a view (0 side, 1 plan, 2 front) with a black pen.
    void DrawTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, CRigData* rig, int penWidth, int planeAxis);
    // The closed side-view outline as one polyline.
    void DrawTechnicalXZ(DXFRender2D& dxf, CRigData* rig);

private:
    void rescaleBend();
    // The carrying mast's hoist point, base, angle and dhow tack in the rig.
    void placement(CRigData& rig, Point3i& hoist, int& base, double& angle, Point3i& dhowTack) const;
    // The gaff points as drawn: with the heel run on a section deep when it is shorter.
    std::vector<Point3i> drawnPoints(Point3i hoist, int mastBase, double mastAngle, Point3i dhowTack);
    // heel to peak along one edge, back along the other.
    std::vector<Point2d> GetOutline2d(Point3i hoist, int mastBase, double mastAngle, Point2d section, int planeAxis);
    // The outline on the carrying mast with the section in use; empty without a gaff.
    std::vector<Point2d> outlineInRig(CRigData& rig, int planeAxis);

    int m_mastHoistHeight = 0;
    double m_gaffAngle = 0.0;
    int m_upperLength = 0;
    int m_lowerLength = 0;
    int m_mastIndex = 0;
    double m_gaffTwistAngle = 0.0;
    CEditableCurve* m_bendData = nullptr;
    std::vector<Point2d> m_hoistPositions;
    int m_sectionLong = 10000;
    int m_sectionTran = 10000;
    bool m_dhowSpar = false;
    double m_dhowAngle = 0.0;
    int m_jackYardLength = 0;
    int m_jackYardAttachment = 0;
    int m_jackYardSectionLong = 10000;
    int m_jackYardSectionTran = 10000;
    int m_topsailYardLength = 0;
    int m_topsailYardAttachment = 0;
    int m_topsailYardSectionLong = 10000;
    int m_topsailYardSectionTran = 10000;
    int m_topsailYardOffset = 0;
    CString m_gaffSectionLibName;
    CString m_jackYardSectionLibName;
    CString m_topsailYardSectionLibName;
    Point3i m_jackYardClewPosition;
};
