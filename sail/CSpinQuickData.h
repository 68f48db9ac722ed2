// The quick design of a symmetric spinnaker: its luff, head angle and foot, the girth
// at the foot and at its maximum, and the camber, ellipse and vertical camber over
// the height (0 at the foot, 100 at the head), each curve two cubic segments joined
// at the maximum. It writes every design section of its sail from the curves, draws
// three of them as editor plots and applies the drags of their handles.
#pragma once

#include "geometry/curves/BezierCurveD.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "platform/Object.h"

#include <list>

class CArchive;
class CBasicSail;
class CDC;
class selectPoint;

class CSpinQuickData : public CObject {
    DECLARE_SERIAL(CSpinQuickData)
public:
    CSpinQuickData() = default;

    void Serialize(CArchive& ar) override;

    int GetLuffLength() const { return m_luffLength; }
    void SetLuffLength(int v) { m_luffLength = v; }
    // Degrees: the angle at the head between the two luffs.
    double GetHeadAngle() const { return m_headAngle; }
    // Stores the angle and sets the foot to the base of the isosceles triangle of the
    // two luffs.
    void SetHeadAngle(double degrees);
    int GetFootLength() const { return m_footLength; }
    // Stores the foot and sets the head angle to the apex of that triangle; with no
    // luff, or a foot longer than the two luffs together, the angle keeps its value.
    void SetFootLength(int foot);
    int GetMaxGirth() const { return m_maxGirth; }
    void SetMaxGirth(int v) { m_maxGirth = v; }
    int GetFootGirth() const { return m_footGirth; }
    void SetFootGirth(int v) { m_footGirth = v; }
    void SetSailData(CBasicSail* sail) { m_sail = sail; }

    // Heights in percent of the sail's height, cambers in percent, the vertical
    // camber in percent of the luff.
    double GetMaxGirthPos() const { return m_shape[kMaxGirthPos]; }
    void SetMaxGirthPos(double v) { m_shape[kMaxGirthPos] = v; }
    double GetVertCamber() const { return m_shape[kVertCamber]; }
    void SetVertCamber(double v) { m_shape[kVertCamber] = v; }
    double GetVertCamPos() const { return m_shape[kVertCamPos]; }
    void SetVertCamPos(double v) { m_shape[kVertCamPos] = v; }
    double GetCamberHead() const { return m_shape[kCamberHead]; }
    void SetCamberHead(double v) { m_shape[kCamberHead] = v; }
    double GetCamberMax() const { return m_shape[kCamberMax]; }
    void SetCamberMax(double v) { m_shape[kCamberMax] = v; }
    double GetCamberFoot() const { return m_shape[kCamberFoot]; }
    void SetCamberFoot(double v) { m_shape[kCamberFoot] = v; }
    double GetEllipseHead() const { return m_shape[kEllipseHead]; }
    void SetEllipseHead(double v) { m_shape[kEllipseHead] = v; }
    double GetEllipseMax() const { return m_shape[kEllipseMax]; }
    void SetEllipseMax(double v) { m_shape[kEllipseMax] = v; }
    double GetEllipseFoot() const { return m_shape[kEllipseFoot]; }
    void SetEllipseFoot(double v) { m_shape[kEllipseFoot] = v; }
    bool GetKeepHandles() const { return m_keepHandles; }

    // The curve pairs, the segment from the foot to the maximum first.
    const BezierCurveD* GetGirthCurve() const { return &m_curves[kGirth]; }
    const BezierCurveD* GetEllipseCurve() const { return &m_curves[kEllipse]; }
    const BezierCurveD* GetCamberCurve() const { return &m_curves[kCamber]; }
    const BezierCurveD* GetVertCamberCurve() const { return &m_curves[kVertCamberCurve]; }

    // Binds the sail, rebuilds the curves (reset: with fresh handles, else keeping the
    // user's), keeps the handles from then on and writes the sections.
    void UpdateSail(CBasicSail* sail, bool reset);
    void RebuildSail() { update_sections(); }
    // Takes the other's design relative to this foot: both girths scaled by the feet
    // (taken as they are from a source without a foot), the nine shape values as they
    // are; rebuilds the curves and clears the keep-handles flag.
    void Copy(const CSpinQuickData& other);
    // (height, value) of handle 0, 3 or 5 of a plot, (0, 0) for the others; girths in
    // display units of length.
    Point2d GetCamberAt(int handle) const;
    Point2d GetGirthAt(int handle) const;
    Point2d GetVertCamberAt(int handle) const;

    // The three editor plots, as the asymmetric's; their scales and origin are kept
    // for the drags.
    void DrawCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles);
    void DrawGirth(CDC* dc, int width, int height, std::list<selectPoint*>* handles);
    void DrawVertCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles);
    // The plots' edit kinds.
    static constexpr int kEditCamber = 12;
    static constexpr int kEditGirth = 13;
    static constexpr int kEditVertCamber = 14;
    // A drag of a handle on the plot of that kind, to a screen point of the last
    // plot; other kinds, drags before a plot was drawn, and handle 2 or 4 dropped
    // onto the maximum change nothing.
    void UiUpdate(int type, int handle, Point2i point);

private:
    enum Shape { kMaxGirthPos, kVertCamber, kVertCamPos, kCamberHead, kCamberMax, kCamberFoot, kEllipseHead, kEllipseMax, kEllipseFoot };
    enum Curve { kGirth = 0, kEllipse = 2, kCamber = 4, kVertCamberCurve = 6 };

    void build_girth_curve();
    void build_camber_curve();
    void build_vertical_curve();
    void update_sections();
    // Brings the built surface's luff and foot to the luff length and the foot girth.
    void converge_shape();
    void DrawPlot(CDC* dc, int width, int height, std::list<selectPoint*>* handles, int type);

    // The tests reach the convergence, which no operation of the design calls.
    friend struct SpinQuickDataProbe;

    int m_luffLength = 0;
    double m_headAngle = 0.0;
    int m_footLength = 0;
    int m_maxGirth = 0;
    int m_footGirth = 0;
    // Max girth position, vertical camber and its position, camber at head, maximum
    // and foot, ellipse at head, maximum and foot: the stored order.
    double m_shape[9] = {};
    CBasicSail* m_sail = nullptr;
    // Girth, ellipse, camber and vertical camber, each foot-to-maximum then
    // maximum-to-head.
    BezierCurveD m_curves[8];
    bool m_keepHandles = false;
    double m_hScale = 0.0;
    double m_vScale = 0.0;
    Point2i m_origin;
};
