// The symmetric spinnaker's quick-design curves: building them from the shape values,
// writing the sections, the three editor plots with their drags, copying another
// spinnaker's design and the luff and foot convergence.
#include "sail/CSpinQuickData.h"

#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/detail/QuickCurves.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>

namespace {

// The pair through A (height 0), B (the maximum) and C (height 100) with the tangent T
// at B; with keepInner only the ends move and the user's inner handles stay.
void BuildPair(BezierCurveD pair[2], Point3d A, Point3d B, Point3d C, Point3d T, bool keepInner)
{
    const quickcurves::EndTangents tan = quickcurves::SplineEndTangents(A.y, B.x, B.y, C.y);
    BezierCurveD& lo = pair[0];
    BezierCurveD& up = pair[1];
    lo.SetControlPoint(0, A);
    lo.SetControlPoint(3, B);
    up.SetControlPoint(0, B);
    up.SetControlPoint(3, C);
    if (keepInner)
        return;
    lo.SetControlPoint(1, A + tan.start * ((B - A).norm() / 4.0));
    lo.SetControlPoint(2, B - T);
    up.SetControlPoint(1, B + T);
    up.SetControlPoint(2, C - tan.end * ((C - B).norm() / 4.0));
}

// The middle tangent of the girth, ellipse and camber curves: half the rise from the
// foot value.
Point3d HalfRise(const Point3d& A, const Point3d& B) { return (B - A) / 2.0; }

} // namespace

void CSpinQuickData::build_girth_curve()
{
    const double pos = m_shape[kMaxGirthPos];
    const double head = m_sail != nullptr ? m_sail->GetHeadBoardWidth() : 0.0;
    const Point3d A(0.0, m_footGirth, 0.0);
    const Point3d B(pos, m_maxGirth, 0.0);
    BuildPair(&m_curves[kGirth], A, B, Point3d(100.0, head, 0.0), HalfRise(A, B), m_keepHandles);
    // The ellipse has no handles of its own: it is laid out afresh every time.
    const Point3d Ae(0.0, m_shape[kEllipseFoot], 0.0);
    const Point3d Be(pos, m_shape[kEllipseMax], 0.0);
    BuildPair(&m_curves[kEllipse], Ae, Be, Point3d(100.0, m_shape[kEllipseHead], 0.0), HalfRise(Ae, Be), false);
}

void CSpinQuickData::build_camber_curve()
{
    const Point3d A(0.0, m_shape[kCamberFoot], 0.0);
    const Point3d B(m_shape[kMaxGirthPos], m_shape[kCamberMax], 0.0);
    BuildPair(&m_curves[kCamber], A, B, Point3d(100.0, m_shape[kCamberHead], 0.0), HalfRise(A, B), m_keepHandles);
}

void CSpinQuickData::build_vertical_curve()
{
    const Point3d A;
    const Point3d B(m_shape[kVertCamPos], m_shape[kVertCamber], 0.0);
    // Flat at the maximum.
    const Point3d T((B - A).norm() / 2.0, 0.0, 0.0);
    BuildPair(&m_curves[kVertCamberCurve], A, B, Point3d(100.0, 0.0, 0.0), T, m_keepHandles);
}

void CSpinQuickData::UpdateSail(CBasicSail* sail, bool reset)
{
    m_sail = sail;
    if (reset)
        m_keepHandles = false;
    build_girth_curve();
    build_vertical_curve();
    build_camber_curve();
    m_keepHandles = true;
    update_sections();
}

void CSpinQuickData::Copy(const CSpinQuickData& other)
{
    // Girths are taken relative to the feet; a source without a foot gives no ratio,
    // and its girths come over as they are.
    auto scaled = [&](int girth) {
        if (other.m_footLength == 0)
            return girth;
        return modelunits::roundHalfUp(static_cast<double>(girth) / other.m_footLength * m_footLength);
    };
    m_maxGirth = scaled(other.m_maxGirth);
    m_footGirth = scaled(other.m_footGirth);
    for (int i = 0; i < 9; ++i)
        m_shape[i] = other.m_shape[i];
    build_girth_curve();
    build_vertical_curve();
    build_camber_curve();
    m_keepHandles = false;
}

void CSpinQuickData::update_sections()
{
    if (m_sail == nullptr)
        return;
    using quickcurves::ValueAt;
    for (CSailSection* section : m_sail->GetSections()) {
        const double h = section->GetPosition() * 100.0;
        section->SetCamber(ValueAt(&m_curves[kCamber], h), false);
        section->SetGirth(modelunits::truncate(ValueAt(&m_curves[kGirth], h)), ValueAt(&m_curves[kEllipse], h));
        // The vertical camber is a percentage of the luff; the section turns it into
        // a twist over its own width.
        section->SetTwistDepth(
            modelunits::roundHalfUp(ValueAt(&m_curves[kVertCamberCurve], h) / 100.0 * m_luffLength));
    }
    m_footLength = m_sail->GetFootLength();
}

Point2d CSpinQuickData::GetCamberAt(int handle) const
{
    switch (handle) {
    case 0:
        return Point2d(0.0, m_shape[kCamberFoot]);
    case 3:
        return Point2d(m_shape[kMaxGirthPos], m_shape[kCamberMax]);
    case 5:
        return Point2d(0.0, m_shape[kCamberHead]);
    default:
        return Point2d();
    }
}

Point2d CSpinQuickData::GetGirthAt(int handle) const
{
    const GlobalSettings* settings = GetGlobalSettings();
    auto display = [&](double v) { return settings != nullptr ? settings->ToUiUnits(v) : v; };
    if (handle == 0)
        return Point2d(0.0, display(m_footGirth));
    if (handle == 3)
        return Point2d(m_shape[kMaxGirthPos], display(m_maxGirth));
    return Point2d();
}

Point2d CSpinQuickData::GetVertCamberAt(int handle) const
{
    return handle == 3 ? Point2d(m_shape[kVertCamPos], m_shape[kVertCamber]) : Point2d();
}

void CSpinQuickData::DrawCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    DrawPlot(dc, width, height, handles, kEditCamber);
}

void CSpinQuickData::DrawGirth(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    DrawPlot(dc, width, height, handles, kEditGirth);
}

void CSpinQuickData::DrawVertCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    DrawPlot(dc, width, height, handles, kEditVertCamber);
}

void CSpinQuickData::DrawPlot(CDC* dc, int width, int height, std::list<selectPoint*>* handles, int type)
{
    const double maximum = type == kEditCamber  ? m_shape[kCamberMax]
                           : type == kEditGirth ? m_maxGirth
                                                : m_shape[kVertCamber];
    const BezierCurveD* pair = type == kEditCamber  ? &m_curves[kCamber]
                               : type == kEditGirth ? &m_curves[kGirth]
                                                    : &m_curves[kVertCamberCurve];
    // The vertical camber starts at 0 at the foot: its foot point is no marker.
    quickcurves::PlotFrame frame;
    if (!quickcurves::DrawPlot(dc, pair, maximum, m_sail, width, height, type == kEditGirth, type != kEditVertCamber,
                               quickcurves::MarkerOrder::AfterCurves, handles, frame))
        return;
    m_hScale = frame.hs;
    m_vScale = frame.vs;
    m_origin = frame.origin;
}

void CSpinQuickData::UiUpdate(int type, int handle, Point2i point)
{
    if (type != kEditCamber && type != kEditGirth && type != kEditVertCamber)
        return;
    const quickcurves::PlotFrame frame{m_hScale, m_vScale, m_origin};
    // The scales come from the last plot: before one was drawn there is no plot point.
    if (!frame.IsSet())
        return;
    const Point2d p = frame.Model(point);
    BezierCurveD* pair = type == kEditCamber  ? &m_curves[kCamber]
                         : type == kEditGirth ? &m_curves[kGirth]
                                              : &m_curves[kVertCamberCurve];
    if (handle == 0 && type != kEditVertCamber) {
        double value = p.y;
        if (type == kEditGirth) {
            m_footGirth = modelunits::roundHalfUp(p.y);
            value = m_footGirth;
        } else {
            m_shape[kCamberFoot] = value;
        }
        quickcurves::MoveFoot(pair, value);
        if (type == kEditGirth && m_sail != nullptr)
            m_sail->SetFootLength(m_footGirth, true, true);
    } else if (handle == 3) {
        double value = p.y;
        if (type == kEditGirth) {
            m_maxGirth = modelunits::roundHalfUp(p.y);
            value = m_maxGirth;
        } else {
            m_shape[type == kEditCamber ? kCamberMax : kVertCamber] = value;
        }
        // The maximum moves up or down only: its height stays.
        const Point3d& max = pair[0].GetControlPoint(3);
        quickcurves::MoveMaximum(pair, Point3d(max.x, value, max.z));
    } else {
        // A handle beside the maximum dropped onto it gives no line to turn the other
        // one along, and would leave the curve without a tangent there: the drag is
        // not taken.
        if ((handle == 2 || handle == 4) && point == frame.Screen(pair[0].GetControlPoint(3)))
            return;
        quickcurves::DragInnerHandle(pair, handle, p, frame);
    }
    // The sections are written after every drag of a plot, whatever its handle.
    update_sections();
}

void CSpinQuickData::converge_shape()
{
    if (m_sail != nullptr)
        quickcurves::ConvergeShape(*m_sail, m_luffLength, m_footGirth, true);
}
