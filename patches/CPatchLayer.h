// One ply of a reinforcement patch: its kind, its size in percent of the two sail
// edges it follows from the patch corner, its editable outline, its material and, for
// a gore ply, its radial gores. The ply keeps itself in shape on its sail: the flat
// runs along the two edges, the free outline between their ends and that outline
// carried onto the sail are rebuilt on their next use after any change.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "patches/CPatchStackSeams.h"
#include "platform/Object.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class BezierChainD;
class CBasicSail;
class CPatchOutline;
class CPatchOutlineNew;
class CRadialPatchGores;
class CSailPatch;
class CrossPanel2d;
class Panel2d;
class RadialPanel2d;
struct PrintEntityOutputData;

namespace Gdiplus {
class Graphics;
}
class CArchive;
class panelWriter;
class PolygonMesh3i;
class Point3f;
class MeshWriter;
class selectPoint;
class Model3D;

class CPatchLayer : public CObject {
    DECLARE_SERIAL(CPatchLayer)
public:
    // Gores a ply gets when it becomes a gore ply, plain or round a reef point, and
    // the inner width (percent of the outer) of types 0 and 2.
    static constexpr int kNewGores = 8;
    static constexpr int kNewWrapAroundGores = 12;
    static constexpr double kGoreInnerWidth = 100.0;
    static constexpr double kNarrowGoreInnerWidth = 5.0;

    // 0 and 2 are cut into radial gores (2 with narrow inner ends), 1 is one piece or
    // stack panels, 3 is cut from the sail's own panels.
    enum patch_type : int { Gores = 0, Stack = 1, NarrowGores = 2, Ply = 3 };
    // A slot of the sail's material table, 0 to 9.
    enum patch_material : int {};
    // ---- Gores (their alignment and development).
    // How a gore is turned for cutting: 0 the mean of its sides, 1 side 1 (side 2 at
    // the head), 2 side 2 (side 1 at the head).
    using patch_material_alignment_t = int;

    // A stack ply of no size, without sail, patch or outline.
    CPatchLayer() = default;
    // A ply with a fresh outline on the sail; a gore ply (types 0 and 2) gets its
    // gores on the sail and patch. The wrap-around flag is kept whatever the location.
    CPatchLayer(CBasicSail* sail, CSailPatch* parent, double length, double width, patch_type type,
                bool standardHeadPatch, bool reefWrapAround);
    CPatchLayer(CBasicSail* sail, CSailPatch* parent, double length, double width, double desiredReefAngle,
                patch_type type, bool standardHeadPatch, bool reefWrapAround);
    // The settings and a copy of the outline; nothing derived comes along: no flat
    // runs, no outline on the sail, no detail lines, knockback or cut-out, no ply
    // panels or their materials, default stack seams.
    CPatchLayer(const CPatchLayer& other);
    // The same settings; the flat runs and the outline on the sail are dropped.
    CPatchLayer& operator=(const CPatchLayer& other);
    // Frees the runs, the outline, the gores, the outline on the sail and the ply panels.
    ~CPatchLayer() override;

    // Schema 16, read back to the oldest form. Storing always writes the class record
    // and recomputes the aspect ratio it stores; loading reads the class record only
    // withClassRecord (else the oldest form is read), replaces the outline and the
    // gores, reads an older ply's outline through the legacy form, and leaves the ply
    // to be laid out again. A damaged record raises the archive exception and changes
    // nothing.
    void Serialize(CArchive& ar, bool withClassRecord);
    // The object form alone stores nothing: the patch stores its plies.
    void Serialize(CArchive&) override {}

    patch_type GetLayerType() const { return m_layerType; }
    // Types 1 and 3 lose their gores; 0 and 2 get gores when they have none (8, or 12
    // round a reef point) and every gore the inner width of the type (100 or 5).
    void SetLayerType(patch_type type);
    // Percent of the sail edge 2 and edge 1 lengths.
    double GetLength() const { return m_length; }
    double GetWidth() const { return m_width; }
    CBasicSail* GetSail() const { return m_sail; }
    CSailPatch* GetParent() const { return m_parent; }
    // Only a head ply can be a standard head ply, whatever its flag says.
    bool GetIsAStandardHeadPatch() const;
    // A standard head ply, or a gaff topsail's head ply: its two runs keep their own
    // corners.
    bool GetHasPatchBoard() const;
    // A spinnaker's head ply, kept symmetric about the middle of its head.
    bool IsSymmetricHeadPatch() const;
    bool GetReefWrapAround() const { return m_reefWrapAround; }
    // The sail of the ply, its gores and its outline.
    void SetSailData(CBasicSail* sail);
    // The patch of the ply and its gores.
    void SetParent(CSailPatch* parent);
    // The sail and patch of the ply and of its gores.
    void SetParentData(CBasicSail* sail, CSailPatch* parent);

    // The flat outline and the outline on the sail are made again on their next use.
    void SetOutlineDirty()
    {
        m_outlineDirty = true;
        m_curve3dDirty = true;
    }
    bool IsOutlineDirty() const { return m_outlineDirty; }
    bool IsCurve3dDirty() const { return m_curve3dDirty; }
    // The gores of a gore ply; null for types 1 and 3.
    CRadialPatchGores* GetRadialPatchGores() const;
    // The ply's outline (the ply's own); null for a ply made to be read.
    CPatchOutlineNew* GetOutline() const { return m_outline; }
    // The outline becomes a copy of o (null changes nothing) and is laid out again.
    void CopyOutline(CPatchOutlineNew* o);
    // An older outline's points become this ply's outline; the ply is not marked
    // changed (a ply being read is laid out on its first use anyway).
    void CopyOutline(CPatchOutline* o);
    // This ply becomes the mirror image about x = x0 of other (on the other half of a
    // symmetric sail), and keeps that image until it is changed.
    void SymmetricReplaceLayer(CPatchLayer* other, int x0);
    // Made by SymmetricReplaceLayer.
    bool GetMirrored() const { return m_mirrored; }

    // ---- Settings.
    bool GetWriteStraightGoreEnds() const { return m_writeStraightGoreEnds; }
    void SetWriteStraightGoreEnds(bool on) { m_writeStraightGoreEnds = on; }
    int GetGoreDivision() const { return m_goreDivision; }
    void SetGoreDivision(int n) { m_goreDivision = n; }
    // Only a reef luff or reef leech ply can be laid upside down: elsewhere the flag
    // is cleared when it is read.
    bool GetReefUpsideDown();
    void SetReefUpsideDown(bool on) { m_reefUpsideDown = on; }
    // Only a reef luff or reef leech ply wraps around; a gores object already made
    // keeps its kind.
    void SetReefWrapAround(bool on);
    // The reef angle asked of a reef ply; a reef luff or reef leech ply is laid again.
    void SetDesiredReefAngle(double angle);
    double GetReefBaseWidth() const { return m_reefBaseWidth; }
    int GetReefOffset() const { return m_reefOffset; }
    void SetReefOffset(int offset) { m_reefOffset = offset; }
    // How far the ply keeps in from the neighbouring sail edge (0.01 mm).
    int GetEdgeIndent() const { return m_edgeIndent; }
    void SetEdgeIndent(int indent) { m_edgeIndent = indent; }
    int GetLayerGroup() const { return m_layerGroup; }
    void SetLayerGroup(int group) { m_layerGroup = group; }
    // How many times the ply is cut; only positive counts are taken.
    int GetLayerExportCount() const { return m_layerExportCount; }
    void SetLayerExportCount(int n)
    {
        if (n > 0)
            m_layerExportCount = n;
    }
    // The control point pinned to the end of the reef base; -1 unless wrap-around.
    int GetReefFixed() const { return m_reefWrapAround ? m_reefFixedPoint : -1; }
    void SetKnockback(std::vector<Point2d> line) { m_knockback = std::move(line); }
    void SetCutOut(std::vector<Point2d> line) { m_cutOut = std::move(line); }
    CPatchStackSeams& GetStackSeams() { return m_stackSeams; }

    // ---- Sizes. The percentages refer to the lengths of the two sail edges the ply
    // follows, chosen by the patch's location from the sail's measured edges.
    double GetSailEdge1Length() const;
    double GetSailEdge2Length() const;
    // Non-positive sizes are ignored; a spinnaker's head ply stays as wide as long.
    void SetLength(double percent);
    void SetWidth(double percent);
    // In model units.
    double GetLengthAbs() const { return GetSailEdge2Length() * m_length / 100.0; }
    double GetWidthAbs() const { return GetSailEdge1Length() * m_width / 100.0; }
    // Nothing changes while the sail edge has no length to measure against.
    void SetLengthAbs(double length);
    void SetWidthAbs(double width);
    // The size a handle dragged to p gives: the present one plus how far p lies beyond
    // the run's end along the run's chord. The setters return the new size.
    double GetLengthAbs(Point2d p);
    double SetLengthAbs(Point2d p);
    double GetWidthAbs(Point2d p);
    double SetWidthAbs(Point2d p);
    // The reef base width in percent of the sail's foot over its surface.
    double GetReefBaseWidthAbs();
    void SetReefBaseWidth(double percent);
    void SetReefBaseWidthAbs(double width);
    double GetReefBaseWidthAbs(Point2d p);
    double SetReefBaseWidthAbs(Point2d p);
    // Absolute length over absolute width.
    double CalculateEdgeAspectRatio() const;
    // Brings the ply back to its stored aspect ratio by the size the location leads with;
    // nothing while either ratio is not a finite positive number.
    void ScaleLengthsFixedAspectRatio();
    // Scales sizes and outline; f <= 0 changes nothing.
    void ScaleAll(double f);

    // ---- The flat ply, rebuilt when it has changed (the runs along the two sail
    // edges from the corner, the free outline between their ends). Arrays handed out
    // by the getters are the ply's own, replaced at the next rebuild.
    void UpdateOutline(bool addPoint);
    Point2d* GetEdge1Points(int& n);
    Point2d* GetEdge2Points(int& n);
    Point2d* GetReefBasePoints(int& n);
    Point2d* GetCurvePoints(int& n);
    // A new array (the caller's): the corner and the curve for a standard head ply,
    // else the curve; corner is the start of edge run 1.
    Point2d* GetCurvePoints(int& n, Point2d& corner);
    // The first point of edge run 2 as it stands, without a rebuild; (0, 0) without one.
    Point2d GetEdge2Orig() const;
    // The angle between the two runs at the corner (radians, 0 to pi).
    double GetLayerAngle();
    // The directions of the runs' chords as last built.
    double GetEdge1Angle() const { return m_edge1Angle; }
    double GetEdge2Angle() const { return m_edge2Angle; }
    int GetNumControlPoints() const;
    BezierChainD* GetBezierChain();
    bool GetOutlineStyleSpline() const;
    void SetOutlineStyleSpline(bool on);
    // The ply's direction for alignment: by location edge run 1, edge run 2 or their
    // mean.
    Point2d GetAligmentVector();
    // The flat ply's box (min and max start at the curve's first point).
    void GetBoundingBox(Point2d& min, Point2d& max);
    // Widens the caller's box over the ply on the sail.
    void GetBoundingBox(Point3i& min, Point3i& max);

    // ---- Outline edits; each marks the ply changed. The pinned reef point stays.
    void AddPoint(Point2d p);
    void DeletePoint(int index);
    void UpdatePoint(Point2d p, int index);
    bool IsPointOnOutline(Point2d p, double tolerance);
    void SnapToSelectedOutline(CPatchLayer* other);
    void MirrorOutline(bool negateX, bool negateY);
    // Length and width change places and the outline is turned over with them.
    void SwapEdgeWidths();
    void RotateOutline(double angle);
    // Fits the imported outline's export record to this ply's reference points.
    void ScaleImportedOutline();
    // Keeps the outline's points in the basis of this ply's reference points.
    void SetOutlineExportData();

    // ---- The outline on the sail (3D, model units).
    // Whether p lies within tolerance of the polyline; dist is the length along it to
    // p, or the whole length when it does not.
    static bool PointOnPolylineDist(Point2d* pts, int n, Point2d p, double& dist, double tolerance);
    static bool PointOnPolylineDist(Point3i* pts, int n, Point3i p, double& dist, double tolerance);
    // The points (new[], the caller's) more than 1 mm from both runs; null when none.
    static Point3i* PrunePointsOnPatchEdges(Point3i* pts, int n, int& outCount, Point3i* edge1, int count1,
                                            Point3i* edge2, int count2);
    // Moves p along dir onto the sail's surface at the crossing nearest p.
    bool FindProjectedPointOnSail(Point3i& p, Point3d dir);
    // A spinnaker ply's outline carried into its turned 3D frame (new[]).
    Point3i* GetAdjustedCurvePointsFor3D(int& n, Point3i origin, double rotX, double rotZ, Point3i* edge1,
                                         Point3i* edge2, int count1, int count2);
    // The outline on the sail from the end of run 1 to the end of run 2 (a new copy of
    // the kept curve, made again when the ply has changed).
    Point3i* GetAdjustedFinalCurvePointsFor3D(int& n, Point3i* edge1, Point3i* edge2, int count1, int count2);
    Point3i* GetAdjustedFinalCurvePointsFor3D(int& n);
    // The outline on the sail resampled for the analysis mesh, with the reef edge run
    // joined on when asked.
    Point3i* GetAdjustedFinalCurvePointsForMeshing3D(int& n, double spacing, bool useRotation, bool closeReefEdge);
    // The outline's control polygon in a spinnaker's turned frame, not on the surface.
    Point3d* GetRotatedCurvePointsFor3D(int& n, Point3i origin, double rotX, double rotZ);
    // Cuts what lies beyond a knockback or cut-out line out of copies of the flat runs
    // and curve (and out of the ply's detail lines).
    void TrimOutlineToCutPoints(Point2d*& edge1, int& count1, Point2d*& edge2, int& count2, Point2d*& curve,
                                int& nc, std::vector<Point2d> cutLine, std::vector<Point2d> perimeter);
    // The unit normal of the ply's plane on the sail.
    Point3d GetPatchNormal();

    // ---- The ply on the 3D sail (CPatchLayer3D.cpp): a grid of ten points a row, one
    // ---- row per point of the outline on the sail. A gore ply shows its gores instead;
    // ---- an outline on the sail of fewer than two points shows nothing.
    // Appends the two runs and the outline on the sail as pairs of segment ends.
    void GetStackPatchOutlines3D(std::vector<Point3f>& segments);
    void DrawGL(double lineWidth, bool drawSurface, bool drawOutline);
    void DrawStandardHeadGL(double lineWidth, bool drawSurface, bool drawOutline);
    // The ply's faces; a Gaff Low sail writes the regular mesh, though it is shown
    // with the spinnaker one.
    void DrawMesh(MeshWriter& writer);
    void DrawStandardHeadMesh(MeshWriter& writer);
    // Pushes the ply's mesh into the render model, laid offset along its normals and
    // facing the other way from the grid: mirrored about x = mirrorX with mirror, else
    // with each triangle's winding reversed.
    void GetStackGeometry3D(Model3D& model, float offset, bool flag, bool mirror, int mirrorX);

    // ---- Detail lines, knockback and cut-out on the flat ply (CPatchLayerDetails.cpp).
    // The flat ply's edge: edge run 1, the outline curve from its second point, edge
    // run 2 back to its first point, closed with the first point again when the ends
    // lie more than 0.1 apart (a ply whose runs share the corner is closed already).
    std::vector<Point2d> GetPerimeter();
    // Keeps the first part of the line inside the ply as a detail line; nothing stays
    // of a line wholly outside it.
    void AddDetailLines(std::vector<Point2d> line);
    // Forgets the detail lines (the gores' as well), the knockback and the cut-out.
    void ClearDetailLines();
    const std::vector<std::vector<Point2d>>& GetDetailLines() const { return m_detailLines; }

    // ---- Cutting output (CPatchLayerWrite.cpp).
    // The reef ring mark of a reef ply across its run at the reef offset: two points,
    // or none for offset 0 or another place.
    std::vector<Point2d> GetReefRingDetailPoints();
    // The reef ring mark as a detail line, when there is one.
    void AddReefRingDetail();
    // Writes the ply: its ply pieces, its gores, or the ply as one piece (when its
    // patch is active), each of the material filter (all for a negative one); layers
    // are the patch's plies, marked where they end. The ply itself is not changed, so
    // that every write gives the same output. Answers the gores' result, else (0, 0).
    Point2d Write(panelWriter& w, Point2d offset, int layerIndex, int materialFilter,
                  const std::vector<CPatchLayer*>& layers);
    const std::vector<Point2d>& GetKnockback() const { return m_knockback; }
    const std::vector<Point2d>& GetCutOut() const { return m_cutOut; }

    // ---- The reef angle the ply's runs are laid at (radians): a wrap-around ply
    // ---- always takes its patch's default, others the angle asked of them.
    double GetDesiredReefAngle() const;

    // ---- The ply's material and its folding when the sail's material count shrinks
    // ---- (CPatchLayerMaterials.cpp).
    patch_material GetMaterial() const { return m_material; }
    // The ply's material and every gore's.
    void SetMaterialAll(patch_material m);
    // Gore i of a gore ply (indices outside the gores ignored); else piece i of the
    // ply, the list growing to reach it (negative indices ignored).
    void SetMaterial(patch_material m, int i);
    // A material at or above limit becomes m: the ply's, its pieces' and its gores'.
    void SetMaxMaterials(int limit, patch_material m);
    // Adds the ply's materials to counts (slots 0 to 9): its gores', else its own.
    void GetMaterialUse(int counts[10]) const;

    // ---- Gores: their number and marks, forwarded to the gores (nothing, or 0,
    // ---- without them).
    int GetNumGores() const;
    void SetNumGores(int n);
    // Round a reef point: the gores before the division, keeping the extra ones.
    void SetNumGoresReefNormal(int n, double spread);
    // Round a reef point: the extra gores after the division.
    void SetNumGoresReefExtra(int n, double spread);
    void SetGoresDirty();
    // The gores' widths, and round a reef point their extra gores' widths too.
    void SetGoreWidthsDirty();
    void SetGoreAlignment(patch_material_alignment_t a);
    patch_material_alignment_t GetGoreAlignment() const;
    // The stack seams in the patch editor, for a stack ply only.
    void DrawStackSeams(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror);
    // ---- Drawing and printing (CPatchLayerDraw.cpp).
    // The ply in the editor in its material's colour: its runs, its free edge (the gores'
    // ends for a gore ply with straight ends, none for a ply of pieces), the head board
    // edge; selectPoints, when given, is refilled with the outline's pick points.
    void Draw(Gdiplus::Graphics& g, Point2i origin, double scale, std::list<selectPoint*>* selectPoints,
              bool drawGores, bool mirror, bool thick);
    // The ply on a printed sheet, flat or in the sail's side view: its pieces, its red
    // outline and its label as the options ask; layerNumber counts from 1.
    void DrawPrintout(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror, bool outlineOnly,
                      bool outlineWithGores, bool stackSeams, bool labels, int layerNumber, bool flat);

    // ---- Read state.
    bool GetConvertOldLengthWidth() const { return m_convertOldLengthWidth; }
    bool GetRefitSymmetricHeadOutline() const { return m_refitSymmetricHeadOutline; }
    double GetEdgeAspectRatio() const { return m_edgeAspectRatio; }

    // ---- Stack seams (CPatchLayerOutline.cpp).
    // The stack seams across the ply as developed now (the gores developed first, as
    // the ply's output has them): those its last outline update laid.
    int GetNumStackSeams();

    // ---- Gores: development.
    // Lays the ply out again when changed and, for a gore ply asked to, hands the gores
    // its geometry, brings their list to their number, solves their widths and
    // develops them.
    void DevelopPatches(bool developGores);

    // ---- Printing (CPatchLayerPrint.cpp).
    // Appends one printable piece (the caller's) per developed piece of the ply, named
    // with layerIndex + 1; the ply's own points are as they were afterwards.
    void GetDevelopedPatchPrintEntities(std::vector<PrintEntityOutputData*>& out, int layerIndex);
    // Empty when the development is sound; else the gores' report and a line naming the
    // ply by its place in its patch (-1 outside one) when its edge is not finite.
    std::string CheckGoodDevelopment();

    // ---- Second plies (CPatchLayerSecondPly.cpp): a ply of type 3 is cut out of the
    // ---- sail's developed panels where the layer lies over them, one piece per panel
    // ---- at most, each a new panel the layer owns; materials[i] belongs to panels[i].
    // ---- Each build replaces its own list and refills the ply materials for it.
    // The cutting pieces of a cross-cut sail.
    void SetSecondPlyCrossPanels(std::vector<CrossPanel2d*>& panels, std::vector<int> materials);
    // The cutting pieces cut in a chain from radial panels; a spinnaker's head ply adds
    // the mirror images of its pieces for the other half of the head.
    void SetSecondPlyRadials(std::vector<RadialPanel2d*>& panels, std::vector<int>& materials);
    // The pieces for the 3D view, each carrying the ply's outline on the sail: from the
    // radial panels, or (as cover plies) from the cross panels among panels.
    void SetSecondPlyDrawingRadial(std::vector<RadialPanel2d*>& panels, std::vector<int>& materials);
    void SetSecondPlyDrawingCross(std::vector<Panel2d*>& panels, std::vector<int>& materials);
    // Copies of the pointer lists; the panels stay the layer's.
    std::vector<RadialPanel2d*> GetPlyPanels() const;
    std::vector<RadialPanel2d*> GetPlyPanelsDrawing() const;
    // The material of drawing piece i, the layer's own outside the pieces.
    patch_material GetPlyDrawingMaterial(int i) const;
    // The material of ply piece i, the layer's own outside the pieces (type 3); of gore
    // i, 0 outside the gores (types 0 and 2); else the layer's own.
    patch_material GetMaterial(int i) const;
    // A ply layer's pieces become mirror images of the other layer's about x = x0.
    void SymmetricReplacePanels(CPatchLayer* other, int x0);

private:
    // ---- Data, in the design's order.
    CRadialPatchGores* m_gores = nullptr;
    bool m_writeStraightGoreEnds = false;
    int m_goreDivision = -1;
    double m_edge1Angle = 0.0;
    double m_edge2Angle = 0.0;
    CBasicSail* m_sail = nullptr;
    CSailPatch* m_parent = nullptr;
    CPatchOutlineNew* m_outline = nullptr;
    bool m_outlineDirty = true;
    bool m_standardHeadPatch = true;
    double m_length = 0.0;
    double m_width = 0.0;
    double m_layerAngle = 0.0;
    double m_desiredReefAngle = -1.0;
    Point2d* m_edge1Points = nullptr;
    Point2d* m_edge2Points = nullptr;
    Point2d* m_curvePoints = nullptr;
    int m_numEdge1Points = 0;
    int m_numEdge2Points = 0;
    int m_numCurvePoints = 0;
    Point3i* m_finalCurvePoints3d = nullptr;
    int m_numFinalCurvePoints3d = 0;
    bool m_curve3dDirty = true;
    patch_type m_layerType = Stack;
    patch_material m_material{};
    std::vector<patch_material> m_plyMaterials;
    // The drawing pieces' own materials: a drawing build must not re-point the
    // cutting pieces' materials.
    std::vector<patch_material> m_plyMaterialsDrawing;
    bool m_convertOldLengthWidth = false;
    bool m_reefWrapAround = false;
    bool m_reefUpsideDown = false;
    int m_reefFixedPoint = -1;
    double m_reefBaseWidth = 0.0;
    int m_edgeIndent = 0;
    Point2d* m_reefBasePoints = nullptr;
    int m_numReefBasePoints = 0;
    int m_reefOffset = 0;
    std::vector<std::vector<Point2d>> m_detailLines;
    std::vector<Point2d> m_knockback;
    std::vector<Point2d> m_cutOut;
    int m_layerGroup = 0;
    int m_layerExportCount = 1;
    std::vector<RadialPanel2d*> m_plyPanels;
    std::vector<RadialPanel2d*> m_plyPanelsDrawing;
    CPatchStackSeams m_stackSeams;
    double m_edgeAspectRatio = 0.0;
    bool m_refitSymmetricHeadOutline = false;
    bool m_mirrored = false;

    // ---- The meshes on the 3D sail (new, the caller's; null without an outline of two
    // ---- points); outline points are appended when a vector is given.
    PolygonMesh3i* GetRegularStackGeometry3D(std::vector<Point3i>* outline);
    PolygonMesh3i* GetRegularStackGeometrySpin3D(std::vector<Point3i>* outline);
    PolygonMesh3i* GetHeadGeometry(std::vector<Point3i>* outline);
    PolygonMesh3i* GetHeadGeometrySpin3D(std::vector<Point3i>* outline);
    // The ply ends in a head (or foot) board.
    bool IsHeadLayer() const;
    // The one mesh the display takes by sail type: spinnakers (and, with gaffLow, Gaff
    // Low sails) take the spinnaker builders.
    PolygonMesh3i* GetDisplayGeometry(std::vector<Point3i>* outline, bool head, bool gaffLow);

    // The stack panels of an aligned stack ply built into seams (copied when mirrored
    // from the other half), leaving the ply's own as they are.
    void BuildWorkingStackPanels(CPatchStackSeams& seams, const Point2d* e1, int n1, const Point2d* e2, int n2,
                                 const Point2d* c, int nc);
    // The stack panels of an aligned stack ply as printed pieces labelled prefix and
    // their number.
    void PrintStackPanels(std::vector<PrintEntityOutputData*>& out, const std::string& prefix);
    // The stack panels of an aligned stack ply, each labelled prefix and its number.
    void WriteStackPanels(panelWriter& w, Point2d offset, const std::string& prefix, const std::vector<Point2d>& trim,
                          const std::vector<CPatchLayer*>& layers);

    // Gores of the ply's kind (round a reef point or not) on its sail and patch.
    CRadialPatchGores* NewGores() const;
    // The gores take the source's inputs and settings (and extra spread).
    void AssignGores(const CRadialPatchGores* source);
    // Outline, outline on the sail and gores are made again on their next use.
    void MarkChanged();
    // The ply's patch is at the location (false without a patch).
    bool IsAt(int location) const;
    // The settings a copy takes (everything but the outline and what is derived).
    void CopySettings(const CPatchLayer& other);
    // Frees the flat runs, the curve, the reef base run and the outline on the sail.
    void FreeDerived();
    // Schemas 1 and 2 gave both sizes in percent of the luff.
    void ConvertOldLengthWidth();
    // The two reference points of the outline's export record.
    bool GetExportReferencePoints(Point2d& a, Point2d& b);
    // The inner outline points that lie on the surface away from the pruning runs,
    // between the ends of the two edge runs; a spinnaker's turned into its 3D frame.
    std::vector<Point3i> FramedCurveOnSail(bool useRotation, Point3i* edge1, int count1, Point3i* edge2, int count2,
                                           Point3i* prune1, int prune1Count, Point3i* prune2, int prune2Count);
    // Fills the kept outline on the sail.
    void get_adjusted_final_curve_points_for_3D(int& n, Point3i* edge1, Point3i* edge2, int count1, int count2);
    // The origin and the two turns that lay the ply's plane in the xy plane.
    void ComputeRotationsFor3DDrawing(Point3i& origin, double& rotX, double& rotZ);
    // The 3D runs the ply's plane is taken from: its own, or those of a 135-degree
    // reference ply when its own would be nearly in line (new[], the caller's).
    void GetPlaneRuns(Point3i*& e1, int& n1, Point3i*& e2, int& n2, bool forRotations);
    // ---- Second plies (CPatchLayerSecondPly.cpp).
    // Keeps the chain-cut pieces marked valid, with their materials when the list
    // matches the pieces.
    void InitValidPlyPanels(std::vector<int>& materials);
    // Empties the drawing pieces and the ply materials; then the parent's two runs on
    // the sail and the layer's final curve laid onto the surface. False, with nothing
    // more done, when the panels and materials are not in step (inStep false) or
    // without a parent or sail.
    bool PrepareDrawingOutline(bool inStep, std::vector<Point3i>& edge1, std::vector<Point3i>& edge2,
                               std::vector<Point3i>& curve);
};

// True when every point has finite coordinates (an empty list too).
bool ArePointsFinite(const std::vector<Point2d>& points);
