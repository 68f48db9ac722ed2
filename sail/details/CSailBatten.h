// A batten of a sail: where it meets the leech (or the foot, for a luff-to-foot
// batten), how long it is and at what angle, its roach, its stiffness and its pocket.
// Its derived points on the sail come with the batten geometry.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "geometry/selectPoint.h"
#include "platform/Object.h"

#include <list>
#include <memory>
#include <vector>

class BattenPatchPanel;
class CDC;
class CSailCuttingPattern;
class CrossPanel2d;
namespace Gdiplus {
class Graphics;
}
class MeshWriter;
class CBasicSail;
class CSailSection;
class RadialPanel2d;

// Sent (not posted) by a sail to the host's main window when it removes a batten:
// wParam the batten, still valid during the call, lParam 0.
constexpr UINT WM_BATTEN_DELETED = 0x8000u + 4;

// The direction rule of a standard set of battens. ParallelToLuff also switches the
// sail to keeping its battens' angles.
enum BattenDirection_t : int {
    ParallelToFoot = 0,
    ParallelToWater = 1,
    PerpendicularToLuff = 2,
    PerpendicularToLeech = 3,
    ParallelToLuff = 4,
};

class CSailBatten : public CObject {
    DECLARE_SERIAL(CSailBatten)
public:
    // No sail, no section: what the archive's object factory makes.
    CSailBatten();
    // On the sail, with a new section of it.
    explicit CSailBatten(CBasicSail& sail);
    CSailBatten(CBasicSail& sail, bool full, double leechPos, int length, double angle, int roach);
    CSailBatten(CBasicSail& sail, bool full, double leechPos, int length, double angle, int roach, double luffPos);
    // An imported batten; with two or more points it is set from them (leech end
    // first, luff end last).
    CSailBatten(CBasicSail& sail, Point3i* pts, int n, bool full);
    // A copy on the same sail with a new section: the design values are copied, the
    // derived points, the selection and the pocket settings start afresh.
    CSailBatten(CSailBatten& other);
    // The same copy attached to another sail; the head outer end flag stays clear.
    CSailBatten(CSailBatten& other, CBasicSail* sail);
    ~CSailBatten() override;
    CSailBatten& operator=(const CSailBatten&) = delete;

    // Schema 11, read back to schema 0 (length and roach then in metres). A batten of
    // a spinnaker or asymmetric is intermediate after loading. Marks the batten dirty.
    void Serialize(CArchive& ar) override;

    CBasicSail* GetSail() const { return m_sail; }
    void SetSail(CBasicSail* sail) { m_sail = sail; }
    bool IsFullBatten() const { return m_full; }
    // Each of these marks the sail's geometry dirty.
    void SetFull(bool on);
    void SetAngle(double a);
    void SetLength(int length);
    // Percent of the straight leech line from the clew; taken only from 0 to 100.
    double GetLeechPosition() const { return m_leechPosition; }
    void SetLeechPosition(double p);
    // Brought up to date first.
    double GetLuffPosition();
    // The angle follows the new luff point; outside angle mode the position is taken.
    void SetLuffPosition(double p);
    void SetLuffPositionAbs(int z, bool fromTop);
    // Model units along the clew-to-head line; taken only from 0 to that distance.
    void SetLeechPositionAbs(int d, bool fromTop);
    int GetLeechPositionAbs(bool fromTop);
    int GetLuffPositionAbs(bool fromTop);
    // A full batten's length is measured on the sail when it was marked for it (0
    // while it takes its length from the full length).
    int GetLength();
    // The stored length field, never recomputed.
    int GetStoredLength() const { return m_length; }
    // The cross-cut length from the luff point to the section's leech point; 0 without
    // a section.
    int CalculateFullBattenLength();
    double GetAngle() const { return m_angle; }
    int GetRoach() const { return m_roach; }
    // Marks the sail's geometry and the batten dirty.
    void SetRoach(int roach);
    // Relative to the sail's foot length (length, roach = trunc(foot x f)).
    void SetLengthRel(double f);
    void SetRoachRel(double f);
    double GetLengthRel();
    double GetRoachRel();
    // Degrees between the batten and the luff at their crossing.
    double GetAngleLuff();
    void SetAngleLuff(double a);
    double GetWidth() const { return m_width; }
    void SetWidth(double w) { m_width = w; }
    double GetThickness() const { return m_thickness; }
    void SetThickness(double t) { m_thickness = t; }
    double GetYoungs() const { return m_youngs; }
    void SetYoungs(double e) { m_youngs = e; }
    // On a spinnaker or asymmetric both first force the flag on.
    bool GetIsIntermediateBatten();
    void SetIsIntermediateBatten(bool on);
    bool GetIsLuffFootBatten() const { return m_luffToFoot; }
    // On: the batten also becomes intermediate and full and loses its roach; off only
    // clears the flag.
    void SetIsLuffFootBatten(bool on);
    // Plain store of the flag.
    void SetLuffFootFlag(bool on) { m_luffToFoot = on; }
    double GetFootPosition() const { return m_footPosition; }
    void SetFootPosition(double p) { m_footPosition = p; }
    // Foot battens (0-100) before leech battens (100-200).
    double GetLeechFootPosition() const { return m_luffToFoot ? m_footPosition : m_leechPosition + 100; }
    void SetFootPositionAbsAsDistanceFromClew(int d);
    int GetFootPositionAbsAsDistanceFromClew();
    bool GetLowerClewBatten() const { return m_lowerClew; }
    void SetLowerClewBatten(bool on) { m_lowerClew = on; }
    int GetMeasureLimitMin() const { return m_measureMin; }
    void SetMeasureLimitMin(int v) { m_measureMin = v; }
    int GetMeasureLimitMax() const { return m_measureMax; }
    void SetMeasureLimitMax(int v) { m_measureMax = v; }
    void SetMeasureLimits(int lo, int hi) { m_measureMin = lo; m_measureMax = hi; }
    bool GetFollowLuffCurve() const { return m_followLuffCurve; }
    void SetFollowLuffCurve(bool on) { m_followLuffCurve = on; }
    bool GetUseLengthFromFull() const { return m_useLengthFromFull; }
    // Switching turns the length between an absolute length and the shortfall from the
    // full length.
    void SetUseLengthFromFull(bool on);
    bool GetImportedBatten() const { return m_imported; }
    bool GetImported() const { return m_imported; }
    void SetImported(bool on) { m_imported = on; }
    bool GetHeadOuterEnd() const { return m_headOuterEnd; }
    void SetSplitClewSectionBatten(bool on) { m_splitClewSectionBatten = on; }
    bool GetSplitClewSectionBatten() const { return m_splitClewSectionBatten; }
    int GetSplitClewState() const { return m_splitClewState; }
    Point3i GetSplitClewPoint() const { return m_splitClewPoint; }
    bool GetVertBatten() const { return m_vertical; }
    // Full, not intermediate and not vertical.
    bool IsLuffSurfaceBatten() { return m_full && !GetIsIntermediateBatten() && !m_vertical; }
    bool GetSelected() const { return m_selected; }
    void SetSelected(bool on) { m_selected = on; }
    void SetNumber(int n) { m_number = n; }
    int GetNumber() const { return m_number; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    // A change of the sail's shape: the derived points are out of date and a full
    // batten's length is recomputed from the sail before it is read.
    void SetGeometryStale()
    {
        m_dirty = true;
        m_recomputeFullLength = true;
    }
    bool GetRecomputeFullLength() const { return m_recomputeFullLength; }
    // What placing the batten again leaves.
    void ClearGeometryStale()
    {
        m_dirty = false;
        m_recomputeFullLength = false;
    }
    // The batten's pocket, made and freed with it.
    BattenPatchPanel& ExtraPatches() { return *m_pocket; }

    // ---- Derived geometry. Every getter first updates a dirty batten; only GetSection
    // ---- clears the dirty flag, so until then each getter repeats the update.
    void update_points();
    Point3i GetLeechPoint();
    Point3i GetOuterEndPoint();
    Point3i GetInnerEndPoint();
    Point3i GetLuffPoint();
    // The luff fraction (at most 1) of the design section through the outer end.
    double GetSectionPosition();
    // The batten's design section, placed and shaped from the sail's parameter curves
    // when the batten is dirty; null without a section.
    CSailSection* GetSection();
    // The section as last placed, without placing it again: the sail's own queries
    // read it while the sail is being built, when placing it would build the sail
    // again. Null until the batten has placed its section once.
    CSailSection* GetPlacedSection() const { return m_sectionPlaced ? m_section : nullptr; }
    // A vertical batten's surface distances from the luff to its inner and outer ends;
    // false (nothing written) for any other batten.
    bool GetLuffDistances(double& innerDist, double& outerDist, Point3i& innerLuff, Point3i& inner,
                          Point3i& outerLuff, Point3i& outer);
    // Places the batten through a luff-side end a and a leech-side end b: leech
    // position, luff position or angle, and the roach that puts the outer end at b.
    // Nothing changes when the line misses the straight leech.
    void ConvertBatten(Point3i a, Point3i b);

    // ---- Output. Each brings the batten and a full batten's length up to date first.
    // The batten's line on the surface from the leech side toward the luff, over its
    // length (the whole line when full or with wholeLine), resampled to at least two
    // points at about the spacing when the spacing is positive. New; the caller's.
    Point3i* GetPoints3d(int& n, double spacing, bool wholeLine);
    // The inner end measured along the surface; (0, 0, 0) when the surface gives no line.
    Point3i GetInnerEndPointSurface();
    // A tube of the batten's width and thickness in the current OpenGL context.
    void DrawGL();
    // Faces, the polyline "battens", or a polyface mesh, by the writer's mode.
    void DrawMesh(MeshWriter& w);

    // Pocket marks for the developed panels, through the pattern's root zone: the
    // batten line (whole, its ends, or a cross at its leech end, by the settings), a
    // leech or foot mark labelled with number when detail text is on, and a luff mark
    // for a full batten.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail, int number);
    // The batten line as one detail line in the panels of the older cross-cut layout,
    // whose flat units are inches and whose edges have one point per point of the
    // batten's cross cut: in the panel whose luff edge spans the luff point, and, when
    // the outer end lies in another panel, its own part in that one. A luff point in no
    // panel is reported and nothing is drawn.
    void DrawToPanels(CrossPanel2d** panels, int count, CBasicSail* sail);
    // A radial layout takes no batten marks.
    void DrawToPanels(RadialPanel2d** panels, int count, CBasicSail* sail);

    // ---- The 2D design editor's side view (the only view that shows battens): the
    // ---- batten line with its three handles appended to the list (new, the list
    // ---- owner's): 0 the inner end, 1 the section's leech point (roach), 2 the leech point.
    void Draw(CDC* dc, ViewAxisType_t axis, int width, int height, std::list<selectPoint*>& handles);
    // The same in a GDI+ view: the line runs to the end point; handles and markers only
    // when a list is given, the roach handle only for an ordinary batten.
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, std::list<selectPoint*>* handles,
              bool mirrored);
    // Draws nothing.
    void Draw(CDC* dc, int width, int height);
    // Drags the picked handle to the mouse (screen pixels).
    void UpdateUI(selectPoint* picked, Point2i mouse, bool mirrored, double unused);
    // The leech or foot position at the model point m; false when m lies beyond that
    // edge (the position is then clamped to 0 or 100).
    bool update_ui_leech(Point3i m);
    bool update_ui_foot(Point3i m);

private:
    // The section's leech point for an ordinary batten, else the outer end.
    Point3i GetEndPoint();
    // Where the section line through the outer end meets the luff, on a sail with
    // sections parallel to its foot; false on other sails or without a crossing.
    bool SectionLuffPoint(Point3i& out);
    // The sail built, the batten placed and a full batten's length measured; the end
    // point of its line.
    Point3i PrepareOutput();
    // The surface line between the luff point and the end point, from the luff side;
    // a vertical batten following the luff curve is bent like it when bend is set.
    std::vector<Point3i> SurfaceLine(bool bend);
    // Bends a vertical batten's surface points like the luff between their heights.
    void BendLikeLuff(std::vector<Point3i>& pts);
    // The arc length a partial batten keeps from its leech end.
    double KeptLength(double lineLength);
    void CopyDesign(const CSailBatten& other);
    // The stored rows of that schema, straight into this batten.
    void LoadFields(CArchive& ar, UINT schema);
    void UpdateLeechBatten();
    void UpdateImported();
    void UpdateLuffFoot();
    void SetFromImportedPoints(const Point3i* pts, int n);
    // The head angle of the luff-leech-foot triangle, degrees.
    double get_head_angle();
    // The angle a batten from the leech position to the luff point g makes.
    void AngleTowardLuff(Point3i g);
    bool IsSpinnakerType() const;
    // A full batten marked for it takes its length from the sail.
    void RefreshFullLength();

    CSailSection* m_section = nullptr;
    CBasicSail* m_sail = nullptr;
    bool m_full = false;
    double m_leechPosition = 0.0;
    double m_luffPosition = 0.0;
    int m_length = 0;
    double m_angle = 0.0;
    int m_roach = 0;
    int m_number = 0;
    bool m_vertical = false;
    bool m_dirty = true;
    bool m_sectionPlaced = false;
    bool m_selected = false;
    selectPoint m_handle;
    Point3i m_leechPoint;
    Point3i m_outerEnd;
    Point3i m_innerEnd;
    double m_sectionPosition = 0.0;
    Point3i m_luffPoint;
    double m_width = 4000.0;
    double m_thickness = 1000.0;
    double m_youngs = 1.12e11;
    bool m_intermediate = false;
    double m_footPosition = 0.0;
    bool m_luffToFoot = false;
    bool m_lowerClew = false;
    bool m_recomputeFullLength = true;
    int m_measureMin = 0;
    int m_measureMax = 0;
    bool m_followLuffCurve = false;
    bool m_useLengthFromFull = false;
    bool m_splitClewSectionBatten = false;
    int m_splitClewState = 0;
    Point3i m_splitClewPoint;
    std::unique_ptr<BattenPatchPanel> m_pocket;
    bool m_imported = false;
    bool m_headOuterEnd = false;
};
