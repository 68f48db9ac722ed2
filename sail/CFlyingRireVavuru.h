// A sail's flying shape rebuilt from a photograph. A virtual camera is placed so that
// a copy of the design (the flying sail), projected through it, lies over the picture;
// the section stripes of the photograph are traced as curves on the screen, and each
// traced point is cut back onto the plane of its section to give the flying sail new
// sections. The class holds the camera, the traces and the copy, stores them, reads
// and writes the camera as text, and hands the camera to the pose calibration.
//
// Frames: the camera lives in the GL frame that the flying sail's placement maps model
// points into; the traced 3D points and everything rebuilt are model points (model
// units, as doubles). Screen points are normalised device coordinates (-1..1).
#pragma once

#include "geometry/MyMatrix.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/curves/CEditableCurve.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "sail/CSailPoseCalibrator.h"

#include <vector>

class CBasicSail;
class CSailSection;

class CFlyingRireVavuru : public CObject {
    DECLARE_SERIAL(CFlyingRireVavuru)
public:
    CFlyingRireVavuru() = default;
    // Frees the flying sail and the flying sections, never the base sail.
    ~CFlyingRireVavuru() override;
    CFlyingRireVavuru(const CFlyingRireVavuru&) = delete;
    CFlyingRireVavuru& operator=(const CFlyingRireVavuru&) = delete;

    // Schema 4 (1-3 read): names, camera, stored camera, screen curves, batten points,
    // then from schema 3 the section polylines, the section-point count and the flying
    // sail (converged before it is written), from 2 the rolls, at 4 the up vector
    // (before that it follows the roll). Loading appends to the lists, so an object is
    // loaded fresh, and marks the data changed.
    void Serialize(CArchive& ar) override;

    CString GetSailName() const { return m_sailName; }
    void SetSailName(const CString& name);
    CString GetImageLocation() const { return m_imageLocation; }
    void SetImageLocation(const CString& location);
    std::vector<CEditableCurve>& GetScreenCurves() { return m_screenCurves; }
    void SetScreenCurves(const std::vector<CEditableCurve>& curves);
    const std::vector<std::vector<Point3d>>& GetSectionPolylines() const { return m_sectionPolylines; }
    CBasicSail* GetFlyingSail() const { return m_flyingSail; }
    CBasicSail* GetBaseSail() const { return m_baseSail; }
    std::vector<Point3d> GetBattenPoints() const { return m_battenPoints; }
    void SetNumSectionPoints(int n) { m_sectionPoints = n; }
    int GetNumSectionPoints() const { return m_sectionPoints; }
    void SetFovNear(double d) { m_near = d; }
    double GetFovNear() const { return m_near; }
    void SetFovFar(double d) { m_far = d; }
    double GetFovFar() const { return m_far; }

    // The eye point; the direction is the point looked at, not a vector. Each setter
    // marks the data changed.
    Point3d GetCameraPosition() const { return m_position; }
    void SetCameraPosition(const Point3d& p);
    Point3d GetCameraDirection() const { return m_direction; }
    void SetCameraDirection(const Point3d& p);
    // y: the vertical field of view in degrees; x / y: the picture's aspect ratio.
    Point2d GetCameraFoV() const { return m_fov; }
    void SetCameraFoV(const Point2d& fov);
    double GetCameraRoll() const { return m_roll; }
    // Radians; the up vector becomes (sin r, cos r, 0). The data-changed flag is left.
    void SetCameraRoll(double r);
    Point3d GetCameraUpVector() const { return m_up; }
    // (sin r, cos r, 0), nothing stored.
    static Point3d GetCameraUpVector(double r);

    void SetCameraPositionStored(const Point3d& p);
    Point3d GetCameraPositionStored() const { return m_storedPosition; }
    void SetCameraDirectionStored(const Point3d& p);
    Point3d GetCameraDirectionStored() const { return m_storedDirection; }
    void SetCameraFoVStored(const Point2d& fov);
    Point2d GetCameraFoVStored() const { return m_storedFov; }
    void SetCameraRollStored(double r) { m_storedRoll = r; }
    double GetCameraRollStored() const { return m_storedRoll; }
    bool GetHasStoredCamera() const { return m_hasStoredCamera; }

    bool GetDataChanged() const { return m_dataChanged; }
    void SetSectionListDataDirty(bool dirty) { m_sectionListDirty = dirty; }
    bool GetSectionListDataDirty() const { return m_sectionListDirty; }
    void SetCalibrationFixPos(bool fix) { m_calibrationFixPos = fix; }
    bool GetCalibrationFixPos() const { return m_calibrationFixPos; }
    void SetCalibrationFixRoll(bool fix) { m_calibrationFixRoll = fix; }
    bool GetCalibrationFixRoll() const { return m_calibrationFixRoll; }
    CSailPoseCalibrator& GetSailPoseCalibrator() { return m_calibrator; }

    // Projection x view: the camera alone.
    MyMatrix GetCameraPoseTransform() const;
    // Projection x view x the flying sail's placement: model points to the screen.
    MyMatrix GetCameraTransform() const;
    MyMatrix GetInverseCameraTransform() const;
    double GetGLScale() const;
    Point3d GetGLOrigin() const;

    // Copies base into a new flying sail when there is none yet, remembers base, gives
    // the flying sail base's rig and ties its GL origin to the mast. Unless noRebuild,
    // rebuilds the sections when the flying sail has as many sections as there are
    // screen curves (at least one) and as many battens as batten points. A base without
    // a rig throws "No Rig Data CBasicSail::GetRigData()" with the flying sail and the
    // base already set.
    void SetBaseSail(CBasicSail* base, bool noRebuild);
    // The flying sail's section table, replacing the file; nothing when it cannot be
    // opened or there is no flying sail.
    void WriteDesignData(const CString& path);

    // The calibration points of the flying sail as the camera shows them (h as the
    // calibrator takes it).
    void BuildCalibrationPoints(double h);
    // Solves the camera for a picture of width x height pixels: position and up come
    // back unless fixed, the looked-at point keeps its distance from the eye, the field
    // of view and the planes stay. The traces are projected again.
    void RunCalibration(int width, int height);

    // Three lines, "Position,", "Direction," and "Camera," (field of view x, y, roll),
    // numbers in the "C" locale with six significant digits. Nothing when the file
    // cannot be made.
    void WriteCameraData(const CString& path);
    // Reads the three lines back; only when all three are good are position, direction,
    // field of view and roll replaced (up from the roll). Any one character separates
    // the numbers; labels are exact; the last line must end in a line break.
    void ReadCameraData(const CString& path);

    // count points of an array as a vector, in order (none for a null array).
    static std::vector<Point3i> ToPointVector(const Point3i* points, int count);

    // ---- Rebuilding the flying shape from the traces (CFlyingRireVavuruReconstruction.cpp).
    // A screen curve of the section-point count and its 3D points for every flying-sail
    // section (none when that count is below 3), then the batten points.
    void init_flying_sail_curves(Point2i unused);
    // Every curve point moved to where the camera shows its 3D point.
    void reproject_flying_sail_curves();
    // New flying-sail sections from the traces: each traced point's viewing ray cut
    // with its section's plane, the foot's inner points lowered by the foot round,
    // sections fitted to the points (the foot keeps the base design's). Nothing without
    // a flying sail, a base sail or a screen curve, or with fewer flying-sail sections
    // than curves.
    void build_flying_sail();
    void init_batten_points();
    // Batten point index moved to where the screen point's ray meets the batten's
    // line (not clamped to its ends).
    void update_batten_point(int index, Point2d screen);
    // Each batten's roach: its point's distance from the straight leech, turned into
    // the sail's plane by its section's twist; negative forward of the leech line.
    void build_batten_roach_values();
    // Moves the looked-at point until the sail's head falls on the last curve's first
    // point (at most 20 secant steps). Nothing without a curve or luff points.
    void align_to_view();
    // count sections evenly from foot to head, from the flying sail's own parameter
    // curves; nothing for fewer than 2 or the count it has.
    void ResetSections(int count);

    // The up vector's roll (radians) about the viewing direction dir from the up of a
    // camera without roll.
    static double GetCameraRollAngle(Point3d up, Point3d dir);

private:
    // Where the camera transform M shows model point p (x, y of the device point).
    static Point2d Project(const MyMatrix& M, const Point3d& p);
    // The model point at screen (x, y) and screen depth d through the inverse M.
    static Point3d Unproject(const MyMatrix& inverse, double x, double y, double d);
    // The crossing of the ray p0-p1 with the section plane lowered by the foot's round
    // where the ray meets the foot's height.
    Point3d apply_foot_round_correction(Point3d p0, Point3d p1, Point3d planePoint, Point3d normal);
    // The batten's points from its leech end; empty without any.
    std::vector<Point3d> BattenLine(int i) const;
    void ReplaceFlyingSections(std::vector<CSailSection*> sections);

    CString m_sailName;
    CString m_imageLocation;
    std::vector<CEditableCurve> m_screenCurves;
    std::vector<std::vector<Point3d>> m_sectionPolylines;
    std::vector<Point3d> m_battenPoints;
    Point2d m_fov{30.0, 100.0};
    Point3d m_position{0.11, -0.3, -1.0};
    Point3d m_direction{0.08, 0.0, -0.65};
    Point3d m_up{0.0, 1.0, 0.0};
    double m_roll = 0.0;
    // The single-precision 0.1 widened: stored cameras were made with it.
    double m_near = static_cast<double>(0.1f);
    double m_far = 10.0;
    Point3d m_storedPosition;
    Point3d m_storedDirection;
    Point2d m_storedFov;
    double m_storedRoll = 0.0;
    bool m_hasStoredCamera = false;
    CBasicSail* m_flyingSail = nullptr;
    CBasicSail* m_baseSail = nullptr;
    std::vector<CSailSection*> m_flyingSections;
    bool m_dataChanged = true;
    bool m_sectionListDirty = true;
    MyMatrix m_curveCameraTransform;
    int m_sectionPoints = 4;
    CSailPoseCalibrator m_calibrator;
    bool m_calibrationFixPos = false;
    bool m_calibrationFixRoll = false;
};
