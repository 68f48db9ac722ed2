// One horizontal design section of a sail: the shape of the sail's cross-section at
// one height, given by its camber, draft, twist, entry and exit angles, tangent
// magnitudes, roach, luff roach, luff twist and girth. The section turns them into
// three known points (luff, maximum depth, leech), three tangents and two Bezier
// halves, lazily: the first geometric query after a change rebuilds it.
//
// Camber and draft are percent of the chord, angles degrees, magnitudes fractions of
// the chord, lengths int model units in the boat frame.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/Object.h"
#include "platform/Rect.h"

#include <array>
#include <vector>

class CBasicSail;
class CDC;
class MeshWriter;
namespace Gdiplus {
class Color;
class Graphics;
} // namespace Gdiplus

class CSailSection : public CObject {
    DECLARE_SERIAL(CSailSection)
public:
    // Section parameters by number, as the editors, parameter curves and scaling
    // address them.
    enum ParamType_t : int {
        Camber = 1,
        Draft = 2,
        Twist = 3,
        EntryAngle = 4,
        ExitAngle = 5,
        Roach = 6,
        LuffTwistDepth = 7,
        LuffRoach = 8,
        MidMagAft = 10,
        // The quick-design curves: only the editor's drag (UIEditParam) takes them.
        QuickCamber = 12,
        QuickGirth = 13,
        VertCamber = 14,
        EntryMag = 15,
        MidMag = 16,
        ExitMag = 17,
        Girth = 18,
        EllipseFactor = 19,
        // Read only: the forward curve part's camber, percent of the chord.
        FwdCamber = 20,
    };

    // Every parameter 0 but the defaults; no sail; dirty.
    CSailSection();
    explicit CSailSection(CBasicSail& sail);
    // The values stored as given, without the setters' rules; entry and exit
    // magnitudes 0.35.
    CSailSection(CBasicSail& sail, double camber, double draft, double twist, double entry, double exit,
                 double position, int roach);
    // The same for a sail given by pointer (may be null); the roach truncated.
    CSailSection(CBasicSail* sail, double camber, double draft, double twist, double entry, double exit,
                 double position, double roach);
    // Copies the parameters, the batten, clew and head flags, the foot lock and the
    // predicted luff point; not selected; dirty.
    CSailSection(const CSailSection& other);
    // Copies the parameters, the selected flag and the clew flags; the batten flag,
    // head flags, foot lock and predicted luff point stay. Marks dirty.
    CSailSection& operator=(const CSailSection& other);
    ~CSailSection() override = default;

    // Schema 5, read back to schema 1 (roach then in metres). Loading marks the
    // section dirty; the sail is not stored.
    void Serialize(CArchive& ar) override;

    // Ascending position: the order of the sail's section list.
    static bool PositionComparator(const CSailSection* a, const CSailSection* b)
    {
        return a->m_position < b->m_position;
    }

    // ---- Parameters. Each setter marks the section dirty unless it says otherwise.
    CBasicSail* GetSail() const { return m_sail; }
    void SetSail(CBasicSail* sail)
    {
        m_sail = sail;
        m_dirty = true;
    }
    double GetCamber() const { return m_camber; }
    // With the camber-linked option the angles keep their offsets from the computed
    // ones; a spinnaker with reapplyGirth meets its girth again.
    void SetCamber(double camber, bool reapplyGirth);
    double GetDraft() const { return m_draft; }
    // A spinnaker's draft is always 50.
    void SetDraft(double draft);
    double GetTwist() const { return m_twist; }
    // 0 on the foot section (no section below the foot) and on a gaff topsail's head
    // section; a spinnaker copies it to the luff twist.
    void SetTwist(double twist);
    // The twist whose tangent is depth over the section's width.
    void SetTwistDepth(int depth);
    double GetEntryA() const { return m_entryAngle; }
    double GetExitA() const { return m_exitAngle; }
    // A spinnaker mirrors the angle to the other end and meets its girth again.
    void SetEntryA(double angle);
    void SetExitA(double angle);
    // Height as a fraction of the luff: 0 at the foot, 1 at the head; sections may lie
    // below the foot and above the head, from -0.5 to 2. Marks dirty; a position
    // outside that range is not taken.
    void SetPosition(double p);
    double GetPosition() const { return m_position; }
    int GetRoach() const { return m_roach; }
    // 0 on the foot section (no section below the foot) and on the head section when
    // sections lie above it; a spinnaker copies it to the luff roach. Rebuilds at once
    // and keeps the built length as the girth.
    void SetRoach(int roach);
    int GetLuffRoach() const { return m_luffRoach; }
    // Not taken at position 0; a spinnaker copies it to the roach.
    void SetLuffRoach(int roach);
    double GetLuffTwist() const { return m_luffTwist; }
    void SetLuffTwist(double twist)
    {
        m_luffTwist = twist;
        m_dirty = true;
    }
    // While the depth was not given, the depth follows the luff point's y.
    int GetLuffTwistDepth();
    // Sets the luff twist from the depth; the stored depth is 0 at positions 0 and 1.
    void SetLuffTwistDepth(int depth);
    bool GetDepthGiven() const { return m_depthGiven; }
    int GetGirth() const { return m_girth; }
    // Reaches the girth by adjusting the roach (at most 15 steps, within 5 units);
    // stores the built length.
    void SetGirth(int girth);
    // A spinnaker section as an arc of an ellipse of that eccentricity.
    void SetGirth(int girth, double ellipse);
    // The asymmetric start of the girth search.
    void InitAsymGirth(int girth);
    double GetEllipse() const { return m_ellipse; }
    // Ignored unless 0 < e < 0.9; with apply the girth is met again on the ellipse.
    void SetEllipse(double e, bool apply);
    double GetEntryMag() const { return m_entryMag; }
    double GetMidMag() const { return m_midMag; }
    double GetExitMag() const { return m_exitMag; }
    // Whether the camber, draft, end angles and tangent factors all lie within what a
    // stored section may hold (false for a value that is not a number): a section fitted
    // to a cut of next to nothing holds values far beyond them.
    bool ShapeWithinStoredRange() const;
    double GetMidMagAft() const { return m_midMagAft; }
    // A spinnaker mirrors the magnitude to the other end.
    void SetEntryMag(double m);
    void SetExitMag(double m);
    void SetMidMag(double m)
    {
        m_midMag = m;
        m_dirty = true;
    }
    // The aft handle's length only: the section stays clean.
    void SetMidMagAft(double m) { m_midMagAft = m; }
    bool GetBatten() const { return m_batten; }
    void SetBatten(bool on) { m_batten = on; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    bool GetSelected() const { return m_selected; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool on) { m_selected = on; }
    bool IsClewSection() const { return m_clew; }
    void SetClewSection(bool on) { m_clew = on; }
    bool IsUserClewSection() const { return m_userClew; }
    void SetUserClewSection(bool on) { m_userClew = on; }
    bool IsHeadSection() const { return m_head; }
    void SetHeadSection(bool on) { m_head = on; }
    // Both the user-head and the head flag.
    bool IsUserHeadSection() const { return m_userHead && m_head; }
    void SetUserHeadSection(bool on) { m_userHead = on; }
    // The foot section taken whole from an imported design.
    bool IsFootLocked() const { return m_footLocked; }

    // By ParamType_t; other numbers are ignored and read 0. The exit angle's sign is
    // inverted both ways.
    void SetParam(int type, double value, bool reapplyGirth);
    double GetParam(int type);

    // ---- Built geometry; each rebuilds a dirty section first.
    // 0 luff, 1 maximum depth, 2 leech, 3 to 5 the entry, mid and exit tangents.
    Point3i& GetPoint(int i);
    Point3i& GetLuffPos();
    Point3i& GetLeechPos();
    Point3i GetMaxPos();
    BezierCurve* GetBezierCurve(int i);
    BezierCurve* GetSurfaceCurve(int i);
    BezierCurve& GetPrediction(int i);
    // The inner control points of the forward half, then of the aft half.
    void GetTangentPoints(Point3i& a, Point3i& b, Point3i& c, Point3i& d);
    // Replaces those four points and refreshes the surface halves; the dirty flag
    // stays as it is.
    void SetTangentPoints(Point3i a, Point3i b, Point3i c, Point3i d);
    // Moves the leech and maximum-depth points and rebuilds the halves from the known
    // points and tangents; a foot-locked section is left alone.
    void UpdateLeechPos(Point3i leech, Point3i max);

    // ---- What the last build left (no rebuild).
    int GetSectionLength() const { return m_chordLength; }
    int GetCurveLength() const { return m_curveLength; }
    // floor(camber / 100 * chord + 0.5).
    int GetCamberDepth() const;
    // Degrees, from the first leg of the forward surface half and the last leg of the
    // aft one; 0 for a leg without x extent.
    double GetEntryPhysical() const;
    double GetExitPhysical() const;
    // The luff, maximum-depth and leech points of the halves as they stand.
    void GetCurvePoints(Point3i out[3]) const;

    // ---- Shape construction (CSailSectionShape.cpp).
    void rebuild_bezier();
    void build_twist_matrix();
    double get_gaff_twist();
    void calc_luff_positions();
    void calc_known_positions();
    void calc_known_positions_genoa();
    void calc_known_positions_spin();
    void calc_tangents(double entry, double exit, Point3i out[3]);
    void calc_tangents_genoa(double entry, double exit, Point3i out[3]);
    void calc_tangents_spin(double entry, double exit, Point3i out[3]);
    void calc_tangents_simple(double entry, double exit, Point3i out[3]) const;
    void calc_bezier_curves();
    void build_surface_curves(bool keepLuff);
    // Turns the inner control points about the chord by the angle of v's y-z
    // direction from the vertical; refused until the next rebuild.
    void DoSpinRotate(Point3i v);
    // Camber in percent at chord fraction x (0 at the luff).
    double GetCamberAt(double x);
    Point3i& GetForwardCurvePos();
    Point3i& GetAftCurvePos();
    // Model units with asDepth, else percent of the chord.
    double GetFwdCamber(bool asDepth);
    double GetAftCamber(bool asDepth);
    // A genoa luff's depth along the section and back.
    Point3i FindPointAtCurveDepthGenoa(double s);
    double FindGenoaLuffCurveDepth(Point3i p);
    // Camber, draft and angles of a measured point row (n >= 2); the section is not
    // marked dirty.
    void SetFromCurve(Point3d* pts, int n);
    // 0 <= t < 0.5 the forward half at 2t, 0.5 <= t <= 1 the aft half; (0, 0, 0) else.
    Point3i GetPointAlongSectionCurve(double t);

    // ---- Predicted sections (CSailSectionPrediction.cpp).
    // The flat section: luff at the origin, leech at (chord, 0, 0), depth in +y; c and d
    // fractions, angles degrees.
    void build_section_curves(double c, double d, double entry, double exit, double chord, BezierCurve out[2]);
    // The chord a section needs to keep its girth when its camber is scaled by factor.
    int GetNewChordLength(double factor);
    void SetPeredictedLuffOffset(Point3i luff, int chord);
    void rebuild_predicted_bezier();
    double GetPredictedCamber() const;
    double GetPredictedDraft() const;
    int GetPredictedGirth() const;
    double GetPredictedEntryAngle() const;
    double GetPredictedExitAngle() const;

    // ---- Drawing: OpenGL, mesh files, the elevation views and the section editor's
    // ---- plan view (CSailSectionDraw.cpp). Each rebuilds a dirty section first except
    // ---- the chord drawings and the selection boxes, which show the halves as they
    // ---- stand.
    // A selection box of the plan view: screen pixels (right and bottom outside), the
    // parameter its handle drags (a ParamType_t value, or 0 the luff point, 9 entry,
    // 11 exit and 21 mid magnitude) and whether it answers the alternate pick.
    struct SelectBox {
        RECT rect{0, 0, 0, 0};
        int param = 0;
        bool alternate = false;
    };
    // 128 colours by height, red, green, blue bytes, blue at the foot to red at the head.
    static const std::array<std::array<unsigned char, 3>, 128> color_palette;

    // The two halves in the current colour, y multiplied by yScale, and the predicted
    // halves when the settings ask for them on a sail that predicts its sections.
    void DrawGL(double yScale);
    void DrawChordGL(double yScale);
    // The two halves as polylines of 21 points, forward first.
    void DrawMesh(MeshWriter& writer);
    void DrawChordMesh(MeshWriter& writer);
    // The elevation views: 1 seen along the boat (y against z), 2 from the side (x
    // against z); other views draw nothing. Throws the sail's "No Rig Data" text for a
    // sail on an extra mast without a rig.
    void Draw(CDC* dc, ViewAxisType_t axis, int unused1, int unused2);
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, int unused1, int unused2, bool mirror);
    // The plan view: with its handles when selected, else in its height's colour in
    // place on the sail's plan view.
    void Draw(CDC* dc, int width, int height, bool handles);
    void Draw(Gdiplus::Graphics& g, int width, int height, bool handles);
    // Aligned: the chord levelled and untwisted across the width, which sets the drag
    // scale and origin; else in place at the sail's plan scale and offset.
    void DrawSimple(CDC* dc, int width, int height, COLORREF colour, bool aligned);
    void DrawSimple(Gdiplus::Graphics& g, int width, int height, Gdiplus::Color colour, bool aligned);
    // Always aligned, with depth lines and, when handles is set on a selected section,
    // the tangent handles.
    void DrawSelected(CDC* dc, int width, int height, COLORREF colour, bool handles, bool unused);
    void DrawSelected(Gdiplus::Graphics& g, int width, int height, Gdiplus::Color colour, bool handles, bool unused);
    // The screen points of the luff and leech points as the GDI+ plan view places them,
    // a new array of two (delete[]); draws nothing and keeps the selection boxes.
    Point2i* DrawSimpleRef(Gdiplus::Graphics& g, int width, int height, Gdiplus::Color colour, bool aligned);
    const std::vector<SelectBox>& GetSelectBoxes() const { return m_selectBoxes; }
    const SelectBox& GetSelectedBox() const { return m_selectedBox; }
    double GetDragScale() const { return m_dragScale; }
    const Point2i& GetDragOrigin() const { return m_dragOrigin; }

    // ---- Dragging handles in the plan view (CSailSectionEdit.cpp), in the frame of the
    // ---- last aligned plan drawing.
    // Selects the section when a box of that alternate flag holds the point (the last
    // such box wins) and marks the sail's view for redrawing; a miss deselects.
    bool UISelectPoint(CPoint point, bool alternate);
    bool DragValid(CPoint point) const;
    // Sets the selected box's parameter from the mouse point. A section without a
    // chord on screen (chord length or drag scale 0) ignores the drag.
    void UpdateInteractive(CPoint point, bool unused, bool noCoupling);
    // The aft mid magnitude in proportion to the section's aft and forward spans.
    void SetDefaultMidMagAft();

protected:
    // The rebuild a geometric accessor asks for.
    void RebuildIfDirty()
    {
        if (m_dirty)
            rebuild_bezier();
    }
    // The secant search on the roach shared by both girth searches.
    void RunGirthSearch(int girth, bool asym, bool halfStepBoth);
    // Camber-linked angles around a change of camber or draft.
    template <class Change>
    void ChangeLinked(Change change);
    bool IsSpinnaker() const;
    bool IsAsym() const;
    bool SailHasNegSections() const;
    bool SailHasHighSections() const;
    // The foot curve's depth at a distance along the chord.
    int FootCurveDepthAt(double s) const;
    int GaffCurveDepthAt(double s) const;
    // The entry, mid and exit tangents in the chord's frame: magnitudes times the
    // section's chord length, no z.
    void PlainTangents(double entry, double exit, Point3d v[3]) const;
    void CurvePosAt(int half, double fraction, Point3i& pos, int& depth);
    bool PredictedFrame(Point3i& A, Point3i& M, Point3i& B, Point3i& F, double& chord) const;
    // Stores an end angle; a spinnaker mirrors it to the other end and meets its girth
    // again.
    void SetEndAngle(double& angle, double& other, double value);
    // Multiplies the three vectors by the matrix.
    static void Turn(const MyMatrix& m, Point3d v[3]);

    // ---- Plan-view drawing and dragging.
    // The sampled halves turned into the plan view and the mapping to the screen.
    struct PlanView;
    PlanView TransformPlan(bool gdiplus, bool aligned, int width);
    void remove_twist(Point3i* first, Point3i* last, int n, double angle);
    bool ElevationHalves(ViewAxisType_t axis, std::vector<Point3i> (&halves)[2], Point2i& origin, double& scale);
    // The plan drawings over either device (its adapter draws, the section keeps the
    // boxes); defined and used in CSailSectionDraw.cpp only.
    template <class Device>
    void DrawSimpleOn(Device& device, int width, bool aligned);
    template <class Device>
    void DrawSelectedOn(Device& device, int width, bool handles);
    template <class Device>
    void DrawSelectBox(Device& device, Point2i at, int param, bool alternate, bool red);
    // Camber and draft together under the camber-linked angle rule.
    void SetCamberDraftLinked(double camber, double draft);
    // The aft span over the forward span of the known points, 1 without a forward span.
    double AftToForeRatio() const;

    CBasicSail* m_sail = nullptr;
    double m_camber = 0.0;
    double m_draft = 0.0;
    double m_twist = 0.0;
    double m_entryAngle = 0.0;
    double m_exitAngle = 0.0;
    double m_position = 0.0;
    int m_roach = 0;
    int m_luffRoach = 0;
    double m_luffTwist = 0.0;
    int m_luffTwistDepth = 0;
    bool m_depthGiven = true;
    int m_girth = 0;
    double m_ellipse = 0.5;
    Point3i m_predictedLuff;
    int m_predictedChord = 0;
    bool m_predicting = false;
    double m_entryMag = 0.4;
    double m_midMag = 0.45;
    double m_exitMag = 0.4;
    double m_midMagAft = 0.45;
    bool m_batten = false;
    bool m_planeFollowsFoot = false;
    Point3i m_forwardCurvePos;
    Point3i m_aftCurvePos;
    int m_forwardCamberDepth = 0;
    int m_aftCamberDepth = 0;
    int m_chordLength = 0;
    Point3i m_luffPos;
    Point3i m_leechPos;
    double m_draftFraction = 0.0;
    double m_camberFraction = 0.0;
    int m_curveLength = 0;
    // Luff, maximum depth, leech, then the entry, mid and exit tangents.
    Point3i m_points[6];
    MyMatrix m_footPlane{3, 3};
    MyMatrix m_peak{3, 3};
    MyMatrix m_sectionAngle{3, 3};
    MyMatrix m_twistMatrix{3, 3};
    MyMatrix m_luffTwistMatrix{3, 3};
    BezierCurve m_curves[2];
    BezierCurve m_surfaceCurves[2];
    BezierCurve m_prediction[2];
    bool m_dirty = true;
    bool m_rebuilding = false; // the shape is being rebuilt: asked again, it stands as it is
    bool m_spinRotated = false;
    bool m_selected = false;
    double m_spinRotation = 0.0;
    bool m_clew = false;
    bool m_userClew = false;
    bool m_head = false;
    bool m_userHead = false;
    bool m_footLocked = false;
    // Whether the head-parallel option turned the plane of the last main build.
    bool m_headParallel = false;
    // The gaff twist the last twist rotation took, radians.
    double m_gaffTwist = 0.0;
    // The tack-to-clew inclination of an asymmetric's last build, radians.
    double m_footAngle = 0.0;

    // The plan view's pick state: not copied with the section.
    std::vector<SelectBox> m_selectBoxes;
    SelectBox m_selectedBox;
    double m_dragScale = 0.0;
    Point2i m_dragOrigin;
};
