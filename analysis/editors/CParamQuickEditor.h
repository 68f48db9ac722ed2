// The quick editor of one design-section parameter of a sail (camber, draft, twist,
// roach and the others): the parameter's run up the luff approximated by two cubic
// Bezier curves joined at its turning point, drawn with seven handles that a host
// window lets the user drag; every move is written back into the sail's sections (or,
// for roach on a sail with leech battens, into the battens).
//
// Heights run along x in percent of the luff (0 at the foot), values along y. The
// host owns the window, the mouse and the handle list; the editor keeps no undo, and
// its scales and origin are those of its last drawing, so a UiUpdate must follow a
// DrawCurve of the same window state.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/curves/BezierCurveD.h"
#include "platform/Object.h"
#include "sail/CSailSection.h"

#include <list>
#include <vector>

class CArchive;
class CBasicSail;
class CPoint;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

class CParamQuickEditor : public CObject {
    DECLARE_SERIAL(CParamQuickEditor)

public:
    using ParamType_t = CSailSection::ParamType_t;

    // The handles DrawCurve lists: 0 to 3 the lower curve's control points (3 the joint),
    // 4 to 6 the upper curve's second to last.
    static constexpr int kHandleCount = 7;

    // No sail, parameter 0, zero curves, origin (0, 0).
    CParamQuickEditor();
    // Fits the curves to the sail's distribution of the parameter; the sail is not owned.
    CParamQuickEditor(CBasicSail* sail, ParamType_t parameter);
    CParamQuickEditor(const CParamQuickEditor& other);
    CParamQuickEditor& operator=(const CParamQuickEditor&) = delete;
    ~CParamQuickEditor() override = default;

    // With the scales and origin the sail's display settings give (stored for UiUpdate)
    // and the axes; the explicit form with the caller's. Either empties the handle list
    // (deleting its records) and refills it with handles 0 to 6; a null list gets none.
    void DrawCurve(Gdiplus::Graphics& g, int width, int height, std::list<selectPoint*>* handles);
    void DrawCurve(Gdiplus::Graphics& g, int width, int height, Point2i origin, Point2d scale,
                   std::list<selectPoint*>* handles);
    // Moves handle `handle` to the client pixel and writes the curves into the sail;
    // another handle number moves nothing but still writes.
    void UiUpdate(int handle, CPoint point);

    // Stores no data of its own: the spinnaker quick-design class's record (schema 2)
    // stands for it, as stored editors always had; loading needs that class's record.
    void Serialize(CArchive& ar) override;

    ParamType_t GetParameter() const { return m_parameter; }
    CBasicSail* GetSail() const { return m_sail; }
    const BezierCurveD& GetLowerCurve() const { return m_lower; }
    const BezierCurveD& GetUpperCurve() const { return m_upper; }
    // Pixels per percent of height and per value unit, and the pixel of height 0 and
    // value 0, as the last drawing set them.
    Point2d GetScale() const { return Point2d(m_hScale, m_vScale); }
    Point2i GetOrigin() const { return m_origin; }

protected:
    // For a derived editor that builds its own curves: stores both, builds nothing.
    struct NoBuild {};
    CParamQuickEditor(CBasicSail* sail, ParamType_t parameter, NoBuild);

    // The two curves from the distribution's first point, the turning height and the
    // interpolating spline through the points (heights and values as the points give
    // them); false, the curves untouched, when the points cannot be fitted (fewer than
    // two, or heights that do not rise).
    bool FitCurves(const std::vector<Point3d>& points, double turningHeight, double firstStation,
                   double length);
    // The value of the curve pair at height h (percent), by the joint.
    double ValueAt(double h) const;

    ParamType_t m_parameter = static_cast<ParamType_t>(0);
    CBasicSail* m_sail = nullptr;
    BezierCurveD m_lower;
    BezierCurveD m_upper;
    double m_hScale = 0.0;
    double m_vScale = 0.0;
    Point2i m_origin{0, 0};

private:
    virtual void build_curve();
    virtual void update_data();
    // The points whose Bezier chain gives the value range of the automatic drawing.
    virtual std::vector<Point3d> range_points();

    // (height, value, 0) of the section; heights in percent, or in luff-length units for
    // the lengths (roach, luff twist depth, luff roach, girth).
    Point3d get_section_data(CSailSection* section);
    void set_section_data(CSailSection* section, double value);
    double find_turning_point(Point3d* points, int count);
    // The value range of the distribution, always including 0.
    void find_max_min_y(double& maximum, double& minimum);
    void DrawXAxis(Gdiplus::Graphics& g, Point2i origin, double scale);
    void DrawYAxis(Gdiplus::Graphics& g, Point2i origin, double scale, double maximum, bool displayUnits);
    // Whether the parameter's heights are lengths along the luff rather than percent.
    bool IsLengthParameter() const;
    // Whether the heights of the parameter are measured up from the clew section.
    bool MeasuredFromClew() const;
};
