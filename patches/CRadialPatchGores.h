// The radial gores of one gore ply of a reinforcement patch: the strips of cloth
// that fan out from a sail corner (or lie side by side across a standard head) and
// together cover the ply's outline. The user edits one short input record per gore;
// the gores are developed flat between the ply's two edge runs and its outline, their
// common width solved so that they fill the outline evenly.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailRadialPatch.h"
#include "platform/Object.h"

#include <string>
#include <vector>

namespace Gdiplus {
class Color;
class Graphics;
}
class CArchive;
class CBasicSail;
class CDC;
class CSailPatch;
class MeshWriter;
class panelWriter;
class Point3f;
class PolygonMesh3i;

class CRadialPatchGores : public CObject {
    DECLARE_SERIAL(CRadialPatchGores)
public:
    using patch_material = CPatchLayer::patch_material;
    using patch_material_alignment_t = CPatchLayer::patch_material_alignment_t;

    // One gore as the user gives it.
    struct RadialGore {
        // Outer width in percent of the luff; -1 while the gore has not been sized.
        double width = -1.0;
        // Width at the corner end in percent of the outer width (100: a parallel strip);
        // negative on a standard head: the whole head base.
        double innerWidth = 100.0;
        // Seam overlap onto the next gore (model units); the last gore has none outside.
        int overlap = 1000;
        patch_material material{};
    };

    // One gore laid flat: its outline in up to six pieces, each empty when absent.
    class DevelopedGore {
    public:
        std::vector<Point2d> edge1Piece; // of edge run 1 (all of it for the first gore)
        std::vector<Point2d> edge2Piece; // of edge run 2 (all of it for the last gore)
        std::vector<Point2d> outerPiece; // of the outline between the two sides
        std::vector<Point2d> side1;      // from its inner end to the outline
        std::vector<Point2d> side2;
        std::vector<Point2d> basePiece; // the inner end on a head base or of an extra gore
        double overlap = 0.0;
        patch_material material = static_cast<patch_material>(1);
        // Lies wholly in a trimmed corner and is not written.
        bool trimmed = false;
        std::vector<std::vector<Point2d>> detailLines;

        void Clear();
        void Translate(double dx, double dy);
        // About the origin, counter-clockwise.
        void Rotate(double a);
        // Closed: edge 1, side 1, outer piece forwards, side 2, edge 2, base backwards,
        // without points closer than 0.001 to their predecessor.
        std::vector<Point2d> GetOutline() const;
        // Moves the gore so that its origin (start of side 1, else of edge 1) is at (0, 0)
        // and the direction the alignment picks points along +x; offset and angle are
        // what was applied.
        void ToOutputFrame(Point2d& offset, double& angle, patch_material_alignment_t alignment, int location);
        // (smallest y, largest y) over all pieces, both starting from 0.
        Point2d GetYExtent() const;
        // The width at the outer end, square to side 1; 0 without a side on either hand.
        double GetOuterWidth() const;
        // Keeps the part of the line inside the gore's outline.
        void AddDetailLine(std::vector<Point2d> line);
    };

    // One developed gore carried onto the sail: its side ends and its outer edge. An
    // end that could not be found stays (0, 0, 0).
    struct Gore3D {
        Point3i side1Inner;
        Point3i side1Outer;
        Point3i side2Inner;
        Point3i side2Outer;
        Point3i* outerPoints = nullptr; // owned
        int numOuterPoints = 0;

        Gore3D() = default;
        Gore3D(const Gore3D&) = delete;
        Gore3D& operator=(const Gore3D&) = delete;
        ~Gore3D() { delete[] outerPoints; }
        // Both outer side ends were found.
        bool HasOuterEnds() const { return side1Outer != Point3i() && side2Outer != Point3i(); }
    };

    CRadialPatchGores() = default;
    explicit CRadialPatchGores(CBasicSail* sail);
    // The two extra gores take the sail's default material.
    CRadialPatchGores(CBasicSail* sail, CSailPatch* parent);
    // The inputs and settings; no layer data and nothing developed. The gores are
    // developed again on their next use, their widths kept as copied.
    CRadialPatchGores(const CRadialPatchGores& other);
    // The same onto this object; the developed gores stay until the next development.
    CRadialPatchGores& operator=(const CRadialPatchGores& other);
    ~CRadialPatchGores() override;

    // Inside the ply's record, after the ply's own fields: the ply's class record and
    // schema (always when storing; when loading only withClassRecord, else the oldest
    // form), the extra gores, the inputs, the alignment (schema 6 on) and the head
    // flags (schema 9 on). A negative stored count loads no gores.
    void Serialize(CArchive& ar, bool withClassRecord);
    // The object form alone stores nothing: the ply stores the gores.
    void Serialize(CArchive&) override {}

    void SetParentData(CBasicSail* sail, CSailPatch* parent)
    {
        m_sail = sail;
        m_parent = parent;
    }
    CBasicSail* GetSail() const { return m_sail; }
    CSailPatch* GetParent() const { return m_parent; }

    // ---- Flags. The developed gores are made again on their next use.
    void SetGoresDirty() { m_goresDirty = true; }
    bool IsGoresDirty() const { return m_goresDirty; }
    // The common gore width is solved again on its next use.
    void SetWidthsDirty() { m_widthsDirty = true; }
    bool IsWidthsDirty() const { return m_widthsDirty; }
    // What developing the gores and solving their widths leave.
    void ClearDirty()
    {
        m_goresDirty = false;
        m_widthsDirty = false;
    }

    // ---- The inputs.
    void CopyRadialGores(const std::vector<RadialGore>& gores);
    // The gores of an older radial patch record: width, inner width and overlap, each
    // of material 1; their widths stand as stored.
    void CopyRadialGores(const std::vector<CSailRadialPatch::RadialGore*>& gores);
    // The list itself, for the caller to edit.
    std::vector<RadialGore>* GetRadialGoreList() { return &m_radialGoreList; }
    int GetNumGores() const { return m_numGores; }
    // The list follows on the next UpdateGores.
    void SetNumGores(int n)
    {
        m_numGores = n;
        m_goresDirty = true;
    }
    // The inputs and the enabled extra gores.
    int GetTotalNumGores() const;
    // Brings the input list to the requested number of gores; new gores take the
    // inner width and overlap all present gores share, else the type's defaults.
    virtual void UpdateGores(CPatchLayer::patch_type type);

    // ---- Settings; a changed layout setting develops the gores again.
    bool GetStandardHead() const { return m_standardHead; }
    double GetPatchAngle() const { return m_patchAngle; }
    void SetPatchAngle(double a) { m_patchAngle = a; }
    bool GetNonOverlappingHead() const { return m_nonOverlappingHead; }
    void SetNonOverlappingHead(bool on) { SetLayoutFlag(m_nonOverlappingHead, on); }
    bool GetKnockbackCenter() const { return m_knockbackCenter; }
    void SetKnockbackCenter(bool on) { SetLayoutFlag(m_knockbackCenter, on); }
    bool GetFirstExtraGoresEnabled() const { return m_firstExtraGoresEnabled; }
    void SetFirstExtraGoresEnabled(bool on) { SetLayoutFlag(m_firstExtraGoresEnabled, on); }
    bool GetLastExtraGoresEnabled() const { return m_lastExtraGoresEnabled; }
    void SetLastExtraGoresEnabled(bool on) { SetLayoutFlag(m_lastExtraGoresEnabled, on); }
    patch_material GetFirstExtraGoreMaterial() const { return m_firstExtraGoreMaterial; }
    patch_material GetLastExtraGoreMaterial() const { return m_lastExtraGoreMaterial; }
    double GetWidthSpreadFunc() const { return m_widthSpreadFunc; }
    void SetWidthSpreadFunc(double p)
    {
        m_widthSpreadFunc = p;
        m_widthsDirty = true;
    }
    patch_material_alignment_t GetGoreAlignment() const { return m_goreAlignment; }
    void SetGoreAlignment(patch_material_alignment_t a) { m_goreAlignment = a; }
    bool GetMirrored() const { return m_mirrored; }

    // ---- The ply's geometry: its two edge runs (the ply's own arrays, valid while it
    // is unchanged) and a copy of its outline, with its sizes and corner angle.
    virtual void SetLayerData(CPatchLayer* layer);
    // Both edge runs and the outline are there and the corner has an angle.
    bool CheckEdgeData() const;
    Point2d* GetEdge1Points(int& n) const
    {
        n = m_numEdge1Points;
        return m_edge1Points;
    }
    Point2d* GetEdge2Points(int& n) const
    {
        n = m_numEdge2Points;
        return m_edge2Points;
    }
    Point2d* GetCurvePoints(int& n) const
    {
        n = m_numCurvePoints;
        return m_curvePoints;
    }

    // ---- Development.
    // Lays the gores out from the inputs when they are marked for it.
    virtual void DevelopGores();
    // Solves the widths, then develops; nothing without the ply's geometry.
    void Develop();
    const std::vector<DevelopedGore*>& GetDevelopedGores() const { return m_developedGores; }
    // The seam ends on the outline between neighbouring input gores (new[], the
    // caller's); null when nothing is developed.
    virtual Point2d* GetOutlineGoreIntersectPoints(int& n, bool unused);
    // Cuts what lies beyond a knockback or cut-out line out of the developed gores; a
    // gore wholly beyond it is marked trimmed. The next development restores them.
    void TrimDevelopedGores(std::vector<Point2d> line, Point2d corner, Point2d edge1End, Point2d edge2End);
    // Sets one input gore's width so that its second side passes through p; false,
    // and nothing changed, when p lies on the wrong side or no width fits.
    virtual bool SetWidthFromCornerPoint(int gore, Point2d p);
    // The unsigned angle at centre between a and b; pi/2 when either lies on centre.
    static double angle_about(Point2d a, Point2d b, Point2d centre);
    // The signed turn from a to b about centre, by the arctangent of each.
    static double get_angle_about(Point2d a, Point2d b, Point2d centre);

    // ---- Materials. Index 0 is the first extra gore when it is enabled.
    patch_material GetMaterial(int i) const;
    void SetMaterial(patch_material m, int i);
    // Adds each gore's material to counts (slots 0 to 9).
    void GetMaterialUse(int counts[10]) const;

    // ---- Cutting output (CRadialPatchGoresWrite.cpp).
    // Each gore not trimmed and of the material (all for a negative filter) as one
    // pattern named by its place among all gores (a reef ply's numbered from
    // goreOffset + 1); the developed gores are left as they were. Answers (0, 0).
    Point2d Write(panelWriter& w, Point2d offset, int layerIndex, int materialFilter, int goreOffset);
    // The ply's closed perimeter from its runs and outline; empty without them.
    std::vector<Point2d> GetPerimeter() const;

    // ---- Printing (CRadialPatchGoresPrint.cpp).
    // One printable piece (the caller's) per developed gore, numbered from 1, laid as it
    // is cut; the developed gores are left as they were.
    void GetDevelopedPatchPrintEntities(std::vector<PrintEntityOutputData*>& out, int layerIndex);

    // ---- On the 3D sail (CRadialPatchGores3D.cpp). Each call maps every gore onto the
    // ---- sail again from the current development and sail shape.
    // The shading grid of gore index (new, the caller's); null without sail or patch,
    // for an index out of range, or when the gore's outer side ends were not found.
    // edge1Start and edge2Start are the first points of the two 3D edge runs.
    PolygonMesh3i* GetGoreGeometry(int index, Point3i edge1Start, Point3i edge2Start);
    // Appends the gore's outline as pairs of points, one pair per line segment; nothing
    // where GetGoreGeometry gives null.
    void GetGoreOutline3D(int index, Point3i edge1Start, Point3i edge2Start, std::vector<Point3f>& out);
    // The gores as last mapped onto the sail; every 3D call maps them again and frees
    // the ones handed out before.
    const std::vector<Gore3D*>& GetGores3D() const { return m_gores3D; }

    // ---- Drawing (CRadialPatchGoresDraw.cpp). Each needs the sail, the patch and a
    // ---- development (Draw and DrawOutline also the inputs); else nothing is drawn.
    // The gores shaded in their materials' colours and/or outlined in the settings'
    // 3D patch outline colour, in the current OpenGL context.
    void DrawGL(bool drawSurface, bool drawOutline);
    // Each shown gore's grid as faces.
    void DrawMesh(MeshWriter& writer);
    // Flat points turned about y, z and x, moved by origin and laid on the sail, as one
    // GL line run; an OpenGL error is shown in a warning box.
    void draw_points_gl(Point2d* pts, int n, Point3i origin, double ry, double rz, double rx);
    // The 2D editor: the fan centre and every piece of every gore in its material's colour.
    void Draw(Gdiplus::Graphics& g, Point2i origin, double scale, bool flag);
    // The outer edges only, in colour.
    void DrawOutline(Gdiplus::Graphics& g, Point2i origin, double scale, Gdiplus::Color colour, bool flag);
    // A GDI polyline of the flat points less offset.
    void draw_points(CDC* dc, Point2i origin, double scale, Point2d offset, Point2d* pts, int n);
    // The printed side view of the gores on the sail, mirrored in x with mirror.
    void DrawPrintout(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror, bool labels,
                      std::wstring prefix, int layerNumber);
    // The printed flat gores, labelled on their outer edges with labels.
    void DrawPrintout2D(Gdiplus::Graphics& g, Point2i origin, double scale, bool flag, bool labels,
                        std::wstring prefix, int layerNumber);
    // The printed name of gore number goreNumber (from 1): with the reef number on a
    // reef luff or reef leech patch, cut to what the print buffer holds.
    std::wstring GetPrintLabel(const std::wstring& prefix, int layerNumber, int goreNumber) const;

    // ---- The other half of a symmetric sail: the gores become other's mirrored about
    // x = x0, and stay so until something marks them to be developed.
    void SymmetricReplace(CRadialPatchGores* other, int x0);

    // ---- Detail lines on the developed gores, lost at the next development.
    void AddDetailLines(std::vector<Point2d> line);
    void ClearDetailLines();
    // Empty when sound, else a line for a wrong gore count and one per gore whose
    // outline is not finite.
    std::string CheckGoodDevelopment() const;

private:
    // ---- On the 3D sail.
    void MapGoresTo3D(std::vector<Gore3D*>& out);
    void DeleteGores3D();
    virtual bool FindGore3DPoints(Gore3D* g, DevelopedGore* d, int index, Point3i* e1, int count1, Point3i* e2,
                                  int count2, Point3i* curve, int nc);
    bool FindGore3DPointsHead(Gore3D* g, DevelopedGore* d, int index, Point3i* e1, int count1, Point3i* e2,
                              int count2, Point3i* curve, int nc, Point3i* head, int nh, Point2d* base, int nb);
    virtual PolygonMesh3i* GetGoreGeometry(Gore3D* g, int index, Point3i edge1Start, Point3i edge2Start);
    PolygonMesh3i* GetGoreGeometryHead(Gore3D* g, int index, Point3i edge1Start, Point3i edge2Start);
    // The index of the first and of the last fan gore: the extra gores lie beyond them.
    int FirstFanGore() const { return m_firstExtraGoresEnabled ? 1 : 0; }
    int LastFanGore() const;
    // The surface the gore's inner points are laid on.
    double SurfaceAngleForGore(int index) const;
    // Both sides have length and both outer ends were found.
    static bool IsDrawable(const Gore3D& g);
    // The inner edges along the runs (or the head) of the first and the last gore,
    // resampled and laid on the sail, as polylines.
    std::vector<std::vector<Point3i>> GetGoreInnerEdges3D(int index, const Gore3D& g, Point3i* e1, int count1,
                                                          Point3i* e2, int count2);

protected:
    // Where a gore's label goes in its output frame, and its turn.
    virtual void get_label_pos_rotation(DevelopedGore* gore, Point2d& pos, double& angle);

    // The width solution and the ply's development reach the trial members.
    friend class CPatchLayer;

    // The fan centre; (0, 0) without inputs, patch or geometry.
    Point2d find_centroid() const;
    // The length of the head base; 0 without the runs.
    double GetBaseForHeadPatch() const;
    void AddExtraGores(Point2d centre, Point2d* curve, int n);
    // The default material of new gores: 0 on a sail whose pattern has one material.
    patch_material GetDefaultMat() const;

    // ---- Widths.
    void SetWidths(double w);
    double estimate_width(double length, double width) const;
    void AdjustWidthsWithSpreadFunction();
    virtual void ComputeLastGoreWidth(Point2d* curve, int n, double& width, bool& ok);
    virtual void CalculateWidthsIterative(Point2d* curve, int n);
    double distance_to_projected_gore_line(Point2d inner, Point2d outer, const RadialGore* gore, double w, Point2d p,
                                           bool first, bool otherSide) const;
    // Sets gore's width (secant search from the point's distance to the line P-Q less
    // the overlap) so that its far side passes through p; only for a point on the
    // gore's side of P-Q (angle < 0) and a positive width.
    bool SolveWidthThroughPoint(Point2d P, Point2d Q, int gore, Point2d p, bool otherSide, double angle);

    // A gore width (percent of the luff) in model units.
    double WidthAbs(double percent) const;
    void DeleteDevelopedGores();
    void SetLayoutFlag(bool& flag, bool on)
    {
        if (flag != on)
            m_goresDirty = true;
        flag = on;
    }
    // Copies the inputs and settings a copy takes, and drops the layer data.
    void CopyInputs(const CRadialPatchGores& other);

    CBasicSail* m_sail = nullptr;
    CSailPatch* m_parent = nullptr;
    int m_numGores = 0;
    bool m_goresDirty = true;
    bool m_widthsDirty = true;
    double m_patchAngle = -1.0;
    bool m_standardHead = false;
    bool m_nonOverlappingHead = false;
    bool m_knockbackCenter = false;
    std::vector<RadialGore> m_radialGoreList;
    bool m_firstExtraGoresEnabled = false;
    bool m_lastExtraGoresEnabled = false;
    patch_material m_firstExtraGoreMaterial = static_cast<patch_material>(1);
    patch_material m_lastExtraGoreMaterial = static_cast<patch_material>(1);
    double m_widthSpreadFunc = 1.0;
    std::vector<DevelopedGore*> m_developedGores;
    Point2d* m_edge1Points = nullptr; // the layer's
    int m_numEdge1Points = 0;
    Point2d* m_edge2Points = nullptr; // the layer's
    int m_numEdge2Points = 0;
    Point2d* m_curvePoints = nullptr; // our copy
    int m_numCurvePoints = 0;
    double m_layerLength = 0.0;
    double m_layerWidth = 0.0;
    CPatchLayer* m_layer = nullptr;
    bool m_mirrored = false;
    std::vector<Gore3D*> m_gores3D;
    patch_material_alignment_t m_goreAlignment{};
};
