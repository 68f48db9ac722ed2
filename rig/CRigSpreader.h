// One spreader set of a mast: a starboard and a port strut leaving the mast at one
// height and holding the shrouds out. Diamonds and jumpers are spreader sets too.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class BezierCurve;
class CArchive;
class DXFRender2D;
class MeshWriter;
class MastPanelSectionInfo;
class Model3D;
class colourRef;
namespace Gdiplus {
class Graphics;
}
class CMastData;
class CRigData;

class CRigSpreader : public CObject {
    DECLARE_SERIAL(CRigSpreader)

public:
    enum shape_t : int { straight = 0, curved = 1 };
    enum section_t : int { box = 0, oval = 1 };

    CRigSpreader();
    explicit CRigSpreader(CRigData* rig);
    explicit CRigSpreader(CMastData* mast);
    // Section sizes (0, 0).
    CRigSpreader(int height, int length, int offset);
    // Every field, Version and IsJumper included; no owner.
    CRigSpreader(const CRigSpreader& other);
    ~CRigSpreader() override = default;

    // Schema 9. Loading sets Version to the stored schema; a field the schema lacks
    // keeps its value.
    void Serialize(CArchive& ar) override;

    // The owner: the rig for a main-mast set, the extra mast otherwise (not owned).
    void SetData(CRigData* rig) { m_rig = rig; m_mast = nullptr; }
    void SetData(CMastData* mast) { m_mast = mast; m_rig = nullptr; }

    int GetHeight() const { return m_height; }
    void SetHeight(int v) { m_height = v; }
    int GetLength() const { return m_length; }
    void SetLength(int v) { m_length = v; }
    int GetOffset() const { return m_offset; }
    void SetOffset(int v) { m_offset = v; }
    int GetWidth() const { return m_width; }
    void SetWidth(int v) { m_width = v; }
    bool GetUseWidth() const { return m_useWidth; }
    void SetUseWidth(bool v) { m_useWidth = v; }
    int GetIncline() const { return m_incline; }
    void SetIncline(int v) { m_incline = v; }
    int GetCurveMax() const { return m_curveMax; }
    void SetCurveMax(int v) { m_curveMax = v; }
    int GetCurvePos() const { return m_curvePos; }
    void SetCurvePos(int v) { m_curvePos = v; }
    Point2i GetInnerDimension() const { return m_innerDimension; }
    void SetInnerDimension(Point2i v) { m_innerDimension = v; }
    Point2i GetOuterDimension() const { return m_outerDimension; }
    void SetOuterDimension(Point2i v) { m_outerDimension = v; }
    shape_t GetShape() const { return m_shape; }
    void SetShape(shape_t v) { m_shape = v; }
    section_t GetSection() const { return m_section; }
    void SetSection(section_t v) { m_section = v; }
    bool GetDiagonal() const { return m_diagonal; }
    void SetDiagonal(bool v) { m_diagonal = v; }
    // x: distance below the set of the diagonal's mast end; y: its fore-and-aft offset.
    Point2i GetDiagonalOffset() const { return m_diagonalOffset; }
    void SetDiagonalOffset(Point2i v) { m_diagonalOffset = v; }
    void SetDiagonalOffsetX(int x) { m_diagonalOffset.x = x; }
    void SetDiagonalOffsetY(int y) { m_diagonalOffset.y = y; }
    bool GetInverseDiagonal() const { return m_inverseDiagonal; }
    void SetInverseDiagonal(bool v) { m_inverseDiagonal = v; }
    Point2i GetInverseDiagonalOffset() const { return m_inverseDiagonalOffset; }
    void SetInverseDiagonalOffset(Point2i v) { m_inverseDiagonalOffset = v; }
    void SetInverseDiagonalOffsetX(int x) { m_inverseDiagonalOffset.x = x; }
    void SetInverseDiagonalOffsetY(int y) { m_inverseDiagonalOffset.y = y; }
    int GetVersion() const { return m_version; }
    bool GetDeckAttachment() const { return m_deckAttachment; }
    void SetDeckAttachment(bool v) { m_deckAttachment = v; }
    Point3i GetCustomShroudBase() const { return m_customShroudBase; }
    void SetCustomShroudBase(Point3i v) { m_customShroudBase = v; }
    int GetMastOffset() const { return m_mastOffset; }
    void SetMastOffset(int v) { m_mastOffset = v; }
    CString GetSpreaderSectionLib() const { return m_spreaderSectionLib; }
    void SetSpreaderSectionLib(const CString& v) { m_spreaderSectionLib = v; }

    // The strut roots and tips, starboard first. The tips rewrite Length (width mode)
    // or Width (length mode).
    void GetInnerEnds(Point3i& starboard, Point3i& port) const;
    void GetOuterEnds(Point3i& starboard, Point3i& port);

    // Moves an aft-face-referenced set to the mast-centre reference.
    void UpdateOffsetsToMastCentreReference();

    // --- Strut geometry beyond the ends ---
    // The starboard tip (the argument is not used).
    Point3i GetOuterEnd(CRigData* rig);
    // The y of the starboard tip.
    int CalculateWidth();
    // Starboard root to starboard tip in 3D, truncated.
    int CalculateLength();
    // Radians: the sweep from the mast centre line over Width (width mode) or Length.
    double GetOffsetAngle() const;
    double GetInclineAngle() const;
    // Incline = sin a * Length, truncated.
    void SetInclineAngle(double a);
    // The sweep set from an angle and the given owner's mast; a null owner takes
    // sin a * Length as it stands.
    void SetOffsetAngle(double a, CRigData* rig);
    void SetOffsetAngle(double a, CMastData* mast);
    // One side's strut points in metres: root and tip for a straight strut, the 41
    // points of a curved one, none for another shape. The first two arguments are not
    // used; the caller frees the array.
    Point3d* GetSpreaderPointsStarboardSI(CRigData* rig, int unused, int& n);
    Point3d* GetSpreaderPointsPortSI(CRigData* rig, int unused, int& n);
    // Both sides at once, as the two calls above give them: the mast is asked once.
    void GetSpreaderPointsSI(std::vector<Point3d>& port, std::vector<Point3d>& starboard);
    // The drawn section sizes: half the library entry's sizes in model units when the
    // owner uses the section library ((0, 0) for an unknown name), else the stored
    // full sizes.
    Point2d GetInnerSectionActual() const;
    Point2d GetOuterSectionActual() const;

    // --- Drawing ---
    // Shaded struts in the current OpenGL context; the rig form makes the rig the owner.
    void DrawGL(CRigData* rig, colourRef& colour);
    void DrawGL(CMastData* mast, colourRef& colour);
    // 3D export by the writer's polyface mode; the rig form makes the rig the owner and
    // labels the set "Spreader" at its starboard root.
    void DrawMesh(MeshWriter& writer, CRigData* rig);
    void DrawMesh(MeshWriter& writer, CMastData* mast);
    // Appends the struts to a triangle model in the owning mast's own coordinates: its
    // base height taken off every z and an extra mast's forward offset off every x.
    void GetSpreaderModel3D(Model3D& model);
    // Technical drawings in plane 0 (x, z), 1 (plan) or 2 (y, z); another plane draws
    // nothing. Each makes the given rig or mast the owner. The DXF form writes one
    // line per side, starboard first; the GDI+ form the struts' outlines in black.
    void DrawTechnical(CRigData* rig, DXFRender2D& dxf, int planeAxis);
    void DrawTechnical(CMastData* mast, DXFRender2D& dxf, int planeAxis);
    void DrawTechnical(CRigData* rig, Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis);
    void DrawTechnical(CMastData* mast, Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis);

    static bool HeightComparator(const CRigSpreader* a, const CRigSpreader* b) { return a->m_height < b->m_height; }

protected:
    // The owning mast's fore-and-aft section at a height; 0 without an owner.
    int ownerSectionLong(int height) const;
    // Both sides' strut points as new arrays by the shape rule (null and 0 for another
    // shape); the caller frees them.
    void build_pts(Point3i*& port, Point3i*& starboard, int& nPort, int& nStarboard);
    // The two cubics of a curved strut from root p0 to tip p1, deepest at CurvePos.
    void build_curves(Point3i p0, Point3i p1, BezierCurve& c1, BezierCurve& c2) const;
    // The 41 samples of the curved strut, a new array.
    Point3i* build_curve(Point3i p0, Point3i p1, int& n) const;
    // The strut curved with its deepest point at Length - CurvePos from the root.
    Point3i* build_curve_reverse(Point3i p0, Point3i p1, int& n) const;
    // The library section's outline (33 points) square to the direction at the centre,
    // its length along the first of Model3D's strut tangents; null with count 0 when the
    // library has no entry of the set's section name. The caller frees the array.
    Point3d* GetSectionPoints(Point3i centre, Point3d direction, int& count) const;

    CRigData* m_rig = nullptr;
    CMastData* m_mast = nullptr;
    int m_height = 0;
    int m_length = 0;
    int m_offset = 0;
    int m_width = 0;
    bool m_useWidth = false;
    int m_incline = 0;
    int m_curveMax = 0;
    int m_curvePos = 0;
    Point2i m_innerDimension{10000, 2000};
    Point2i m_outerDimension{7000, 2000};
    shape_t m_shape = straight;
    section_t m_section = box;
    bool m_diagonal = true;
    Point2i m_diagonalOffset;
    bool m_inverseDiagonal = false;
    Point2i m_inverseDiagonalOffset;
    int m_version = 9;
    bool m_deckAttachment = false;
    Point3i m_customShroudBase;
    bool m_isJumper = false;
    int m_mastOffset = 0;
    CString m_spreaderSectionLib;

private:
    struct MastDatum {
        Point3i centre;
        int sectionLong = 0;
        int sectionTran = 0;
        double angle = 0.0;
    };
    MastDatum GetSpreaderMastDims() const;
    // The ends from the mast's datum at the strut's height, taken once by the caller.
    void innerEndsFrom(const MastDatum& d, Point3i& starboard, Point3i& port) const;
    void outerEndsFrom(const MastDatum& d, Point3i& starboard, Point3i& port);
    double GetOffsetFromMastCentreLine() const;
    // The null-owner form: Offset = sin a * Length, truncated.
    void SetOffsetAngle(double a);
    bool ownerUsesSectionLib() const;
    // The library entry of the set's section name, null when there is none.
    const MastPanelSectionInfo* librarySection() const;

    // Drawing parts.
    struct BoxSizes {
        int c0 = 0, d0 = 0, e0 = 0, c1 = 0, d1 = 0, e1 = 0;
    };
    BoxSizes boxSizes() const;
    // The hexagon rings of a box strut, the root's (plan angle 0) first: visit(nullptr,
    // root), then visit(earlier, later) per segment; the tip ring is copied to last.
    template <class Visit>
    void boxRings(const Point3i* points, int count, double mastAngle, bool port, Point3i* last, Visit visit) const;
    void takeOvalSizesFromMast();
    double ownerMastAngle() const;
    void hexagon(Point3i centre, Point3i* out, double c, double d, double e, double a, double mastAngle,
                 bool port) const;
    Point3d* ovalRing(Point3i centre, int chord, int thickness, Point3d*& normals, int& n, double a, double b,
                  bool reverse) const;
    void draw_box_gl(const Point3i* points, int count, double mastAngle, const colourRef& colour, bool port) const;
    void draw_oval_gl(const Point3i* points, int count, double mastAngle, const colourRef& colour, bool port);
    void drawGL(colourRef& colour);
    void draw_box_mesh(MeshWriter& w, Point3i* points, double mastAngle, int count, bool port) const;
    void draw_oval_mesh(MeshWriter& w, Point3i* points, double mastAngle, int count, bool port);
    void write_mesh(MeshWriter& w, Point3i* port, Point3i* starboard, int nPort, int nStarboard);
    void write_mesh_lib_section(MeshWriter& w, Point3i* port, Point3i* starboard, int nPort, int nStarboard);
    void WriteOvalPipe(const Point3i* points, int count, MeshWriter& w, const CString& name) const;
    void WriteOvalPipe(const BezierCurve& c1, const BezierCurve& c2, MeshWriter& w, const CString& name) const;
    void WriteOvalPipeSection(const Point3i* points, int count, MeshWriter& w, const CString& name) const;
    void WriteOvalPipeSection(const BezierCurve& c1, const BezierCurve& c2, MeshWriter& w,
                              const CString& name) const;
    // The struts as oval pipes, port then starboard (a jumper's one strut as starboard),
    // of the strut's own oval or of the library section.
    void writeSidePipes(MeshWriter& w, Point3i* port, Point3i* starboard, int nPort, int nStarboard,
                        bool librarySection) const;
    void PushBox3D(Model3D& model, const Point3i* points, int count, double mastAngle, bool port) const;
    // Whether the set had struts to write.
    bool drawMesh(MeshWriter& w, bool useLib);
    void drawTechnical(DXFRender2D& dxf, int planeAxis);
    void drawTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis, bool jumperSideView);
    void DrawTechnicalBand(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points, int count,
                           int planeAxis) const;
    // The strut's band in the plan view, the front view and a jumper's side view.
    void DrawTechnicalOvalXY(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points,
                             int count) const;
    void DrawTechnicalOvalYZ(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points,
                             int count) const;
    void DrawTechnicalOvalXZJumper(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points,
                                   int count) const;
    // Whether the ray from a through b, stretched tenfold, crosses the outline farther
    // than 10 units from a.
    static bool OvalIntersectTest(const std::vector<Point2d>& polygon, Point2d a, Point2d b);
    void DrawTechnicalOvalXZ(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points, int count,
                             double mastAngle) const;
    Point3d* sidePointsSI(bool starboard, int& n);
};
