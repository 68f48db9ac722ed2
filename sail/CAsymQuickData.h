// The quick design of an asymmetric spinnaker: a girth curve and a vertical camber
// curve over the sail's height (0 at the foot, 100 at the head), each two cubic
// segments joined at the maximum, from which every design section takes its girth.
// The sail's design views drag the handles; converge_shape brings the built
// surface's luff and foot to the lengths asked for here.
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

class CAsymQuickData : public CObject {
    DECLARE_SERIAL(CAsymQuickData)
public:
    // The plots' edit kinds: the girth curve and the vertical camber curve.
    static constexpr int kEditGirth = 13;
    static constexpr int kEditVertCamber = 14;

    CAsymQuickData() = default;

    void Serialize(CArchive& ar) override;

    int GetLuffLength() const { return m_luffLength; }
    void SetLuffLength(int v) { m_luffLength = v; }
    int GetLeechLength() const { return m_leechLength; }
    void SetLeechLength(int v) { m_leechLength = v; }
    int GetFootLength() const { return m_footLength; }
    void SetFootLength(int v) { m_footLength = v; }
    int GetMaxGirth() const { return m_maxGirth; }
    void SetMaxGirth(int v) { m_maxGirth = v; }
    // Percent of the height.
    double GetMaxGirthPos() const { return m_maxGirthPos; }
    void SetMaxGirthPos(double v) { m_maxGirthPos = v; }
    double GetVertCamber() const { return m_vertCamber; }
    void SetVertCamber(double v) { m_vertCamber = v; }
    double GetVertCamPos() const { return m_vertCamPos; }
    void SetVertCamPos(double v) { m_vertCamPos = v; }
    void SetSailData(CBasicSail* sail) { m_sail = sail; }
    bool GetCurvesInitialised() const { return m_curvesInitialised; }

    // Segment 0 runs from the foot to the maximum, segment 1 from the maximum to the
    // head; x is the height in percent, y the girth or the vertical camber.
    const BezierCurveD& GetGirthCurve(int segment) const { return m_girth[segment]; }
    const BezierCurveD& GetVertCamberCurve(int segment) const { return m_vertCamber2[segment]; }

    // Takes the other's max girth position and vertical camber with its position (not
    // the lengths or the max girth), rebuilds both curves and clears the flag, so that
    // the next UpdateSail starts the handles afresh.
    void Copy(const CAsymQuickData& other);
    // Binds the sail and rebuilds the girth curve (reset: with fresh handles), takes
    // the sail's luff in use and sets the sections' girths.
    void UpdateSail(CBasicSail* sail, bool reset);
    void RebuildSail() { update_sections(); }
    // Handle 0: (0, the sail's foot), handle 3: (max girth position, max girth), in
    // display units of length; (0, 0) for the other handles and without a sail at
    // handle 0.
    Point2d GetGirthAt(int handle) const;
    // The vertical camber maximum (position, camber) for handle 3; (0, 0) otherwise.
    Point2d GetVertCamberAt(int handle) const;

    // The two editor plots, in the sail's view zoom and offset: the curve, its handle
    // lines, white markers and, with a list, the handles (the list is emptied first,
    // its selectPoints deleted). A maximum that is not positive draws nothing. The
    // plot's scales and origin are kept for the drags.
    void DrawGirth(CDC* dc, int width, int height, std::list<selectPoint*>* handles);
    void DrawVertCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles);
    // Applies a drag of handle to the screen point of the last drawing's plot.
    // Drags of other kinds, and drags before any plot was drawn, change nothing.
    void UiUpdate(int type, int handle, Point2i point);

    // The plots' axes, which the symmetric spinnaker's plots share: the height axis
    // from 0 to 100 labelled every 10, and the value axis from 0 to max labelled every
    // fifth (in display units of length when convert is set).
    static void DrawXAxis(CDC* dc, Point2i origin, double scale);
    static void DrawYAxis(CDC* dc, Point2i origin, double scale, double max, bool convert);

    // Changes the sail's luff and foot by secant steps until its built surface's luff
    // and foot lie within 10 of this data's; at most 20 steps, and a step without a
    // slope ends the search.
    void converge_shape();

private:
    void build_girth_curve();
    void build_vertical_curve();
    void update_sections();
    void DrawPlot(CDC* dc, int width, int height, std::list<selectPoint*>* handles, bool girth);

    int m_luffLength = 0;
    int m_leechLength = 0;
    int m_footLength = 0;
    int m_maxGirth = 0;
    double m_maxGirthPos = 0.0;
    double m_vertCamber = 0.0;
    double m_vertCamPos = 0.0;
    CBasicSail* m_sail = nullptr;
    BezierCurveD m_girth[2];
    BezierCurveD m_vertCamber2[2];
    bool m_curvesInitialised = false;
    double m_hScale = 0.0;
    double m_vScale = 0.0;
    Point2i m_origin;
};
