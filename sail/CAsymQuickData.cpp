// The asymmetric spinnaker's quick design: its archive, girth and vertical camber
// curves, the sections' girths, the handle drags and the luff and foot convergence.
#include "sail/CAsymQuickData.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/CString.h"
#include "platform/Dc.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/ParamPlotTicks.h"
#include "sail/detail/QuickCurves.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>

// Turns a few numbers, the foot, the maximum girth with its position and the vertical camber with
// its position, into two curves over the sail's height. UpdateSail binds the sail, builds the
// girth curve and samples it into the sections; a drag in UiUpdate edits the curves directly and
// samples again. The initialised flag protects dragged inner handles: while it is set, a rebuild
// moves only the end points and the joint. Drawing must come before dragging, because the plot
// leaves behind the scales and origin that turn a screen point into a model point.
IMPLEMENT_SERIAL(CAsymQuickData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

using quickcurves::BernsteinY;
using quickcurves::SplineEndTangents;

// Control points are written in this order: girth lower, girth upper, camber lower,
// camber upper, P0 to P3 each.
template <class Fn>
void ForEachControlPoint(BezierCurveD* girth, BezierCurveD* camber, Fn&& fn)
{
    // Two curves of two segments with four points each make 16 points. Storing and loading both
    // walk them here, so their orders cannot drift apart.
    for (BezierCurveD* curves : {girth, camber})
        for (int seg = 0; seg < 2; ++seg)
            for (int i = 0; i < 4; ++i)
                fn(curves[seg].GetControlPoint(i));
}

} // namespace

void CAsymQuickData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CAsymQuickData));
    if (ar.IsStoring()) {
        ar << m_luffLength << m_leechLength << m_footLength << m_maxGirth;
        ar << m_maxGirthPos << m_vertCamber << m_vertCamPos << m_curvesInitialised;
        ForEachControlPoint(m_girth, m_vertCamber2, [&](Point3d& p) { ar << p; });
        return;
    }
    (void)ar.GetObjectSchema(); // one schema so far
    // Read whole into a copy first: a short record leaves this one as it was.
    CAsymQuickData in;
    ar >> in.m_luffLength >> in.m_leechLength >> in.m_footLength >> in.m_maxGirth;
    ar >> in.m_maxGirthPos >> in.m_vertCamber >> in.m_vertCamPos >> in.m_curvesInitialised;
    ForEachControlPoint(in.m_girth, in.m_vertCamber2, [&](Point3d& p) { ar >> p; });
    // Copied field by field, because the sail pointer and the plot's scales are not archived:
    // assigning the whole object would replace them with the empty ones of the local copy.
    m_luffLength = in.m_luffLength;
    m_leechLength = in.m_leechLength;
    m_footLength = in.m_footLength;
    m_maxGirth = in.m_maxGirth;
    m_maxGirthPos = in.m_maxGirthPos;
    m_vertCamber = in.m_vertCamber;
    m_vertCamPos = in.m_vertCamPos;
    m_curvesInitialised = in.m_curvesInitialised;
    for (int seg = 0; seg < 2; ++seg) {
        m_girth[seg] = in.m_girth[seg];
        m_vertCamber2[seg] = in.m_vertCamber2[seg];
    }
}

void CAsymQuickData::Copy(const CAsymQuickData& other)
{
    m_maxGirthPos = other.m_maxGirthPos;
    m_vertCamber = other.m_vertCamber;
    m_vertCamPos = other.m_vertCamPos;
    // Both builders read the values just taken, so these must be set first.
    build_girth_curve();
    build_vertical_curve();
    m_curvesInitialised = false;
}

void CAsymQuickData::UpdateSail(CBasicSail* sail, bool reset)
{
    m_sail = sail;
    if (reset)
        m_curvesInitialised = false;
    // Built before the flag is set: on a first or reset call this places the inner handles, on
    // later calls it leaves them where they were dragged.
    build_girth_curve();
    m_curvesInitialised = true;
    if (m_sail != nullptr)
        m_luffLength = m_sail->GetUsingFinishedLengths() ? m_sail->GetFinihsedLuff() : m_sail->GetLuffLength();
    // Comes last, as the sections are sampled from the curve just built.
    update_sections();
}

Point2d CAsymQuickData::GetGirthAt(int handle) const
{
    const GlobalSettings* settings = GetGlobalSettings();
    // Converts lengths only; a position is a percentage and passes unchanged. Without settings the
    // lengths stay in model units.
    auto display = [&](double v) { return settings != nullptr ? settings->ToUiUnits(v) : v; };
    if (handle == 0 && m_sail != nullptr)
        return Point2d(0.0, display(m_sail->GetFootLength()));
    if (handle == 3)
        return Point2d(m_maxGirthPos, display(m_maxGirth));
    return Point2d();
}

Point2d CAsymQuickData::GetVertCamberAt(int handle) const
{
    return handle == 3 ? Point2d(m_vertCamPos, m_vertCamber) : Point2d();
}

void CAsymQuickData::build_girth_curve()
{
    // Without a sail the curve runs from the stored foot to a head of no width.
    const double Fq = m_footLength;
    const double Fs = m_sail != nullptr ? m_sail->GetFootLength() : Fq;
    const double W = m_sail != nullptr ? m_sail->GetHeadBoardWidth() : 0.0;
    const double G = m_maxGirth;
    const double p = m_maxGirthPos;
    const quickcurves::EndTangents tan = SplineEndTangents(Fq, p, G, W);
    // Chords from the foot to the maximum and from there to the head; a quarter of each sets the
    // length of the outer handles. The x part is in percent and the y part in length, so the y
    // part usually dominates.
    const double D1 = std::hypot(p, G - Fs);
    const double D2 = std::hypot(100.0 - p, W - G);

    BezierCurveD& lo = m_girth[0];
    BezierCurveD& up = m_girth[1];
    lo.SetControlPoint(0, Point3d(0.0, Fs, 0.0));
    lo.SetControlPoint(3, Point3d(p, G, 0.0));
    up.SetControlPoint(0, Point3d(p, G, 0.0));
    up.SetControlPoint(3, Point3d(100.0, W, 0.0));
    // The end points and the joint are refreshed above in either case; the inner handles below are
    // set only on a fresh start.
    if (m_curvesInitialised)
        return;
    lo.SetControlPoint(1, lo.GetControlPoint(0) + tan.start * (D1 / 4.0));
    lo.SetControlPoint(2, Point3d(p / 2.0, (Fs + G) / 2.0, 0.0));
    // Reflects the lower handle through the joint, so both segments share one tangent there. With
    // p 40, G 5000 and Fs 4000 the lower handle is (20, 4500) and this one (60, 5500).
    up.SetControlPoint(1, Point3d(p, G, 0.0) * 2.0 - lo.GetControlPoint(2));
    // Subtracted, because this handle lies before the head while the tangent points onward.
    up.SetControlPoint(2, Point3d(100.0, W, 0.0) - tan.end * (D2 / 4.0));
}

void CAsymQuickData::build_vertical_curve()
{
    const double c = m_vertCamber;
    const double q = m_vertCamPos;
    const quickcurves::EndTangents tan = SplineEndTangents(0.0, q, c, 0.0);
    const double D1 = std::hypot(q, c);
    const double D2 = std::hypot(100.0 - q, c);

    BezierCurveD& lo = m_vertCamber2[0];
    BezierCurveD& up = m_vertCamber2[1];
    lo.SetControlPoint(0, Point3d());
    lo.SetControlPoint(3, Point3d(q, c, 0.0));
    up.SetControlPoint(0, Point3d(q, c, 0.0));
    up.SetControlPoint(3, Point3d(100.0, 0.0, 0.0));
    if (m_curvesInitialised)
        return;
    // The tangent at the maximum lies flat, both handles there half the chord long.
    lo.SetControlPoint(1, tan.start * (D1 / 4.0));
    // With q 50 and c 20 the chord is about 53.9, which puts this handle near (23.1, 20) and its
    // partner near (76.9, 20).
    lo.SetControlPoint(2, Point3d(q - D1 / 2.0, c, 0.0));
    // Uses the lower chord too, not the upper one, so the two handles mirror each other about the
    // maximum.
    up.SetControlPoint(1, Point3d(q + D1 / 2.0, c, 0.0));
    up.SetControlPoint(2, Point3d(100.0, 0.0, 0.0) - tan.end * (D2 / 4.0));
}

void CAsymQuickData::update_sections()
{
    if (m_sail == nullptr)
        return;
    for (CSailSection* section : m_sail->GetSections()) {
        const double h = section->GetPosition() * 100.0;
        // The foot section keeps the girth it has.
        if (h == 0.0)
            continue;
        // A section exactly at the joint takes the upper segment, whose first point is the same
        // maximum, so the girth does not jump there.
        const BezierCurveD& seg = m_girth[0].GetControlPoint(3).x > h ? m_girth[0] : m_girth[1];
        section->SetGirth(modelunits::truncate(BernsteinY(seg, seg.FindtAtX(h))));
    }
}

void CAsymQuickData::DrawGirth(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    DrawPlot(dc, width, height, handles, true);
}

void CAsymQuickData::DrawVertCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    DrawPlot(dc, width, height, handles, false);
}

void CAsymQuickData::DrawPlot(CDC* dc, int width, int height, std::list<selectPoint*>* handles, bool girth)
{
    const double maximum = girth ? m_maxGirth : m_vertCamber;
    // The vertical camber starts at 0 at the foot: its foot point is no marker.
    quickcurves::PlotFrame frame;
    // When nothing is drawn the scales of the previous plot stay in force.
    if (!quickcurves::DrawPlot(dc, girth ? m_girth : m_vertCamber2, maximum, m_sail, width, height, girth, girth,
                               quickcurves::MarkerOrder::PerSegment, handles, frame))
        return;
    // Both plots write the same three fields, so a drag must refer to the plot drawn last.
    m_hScale = frame.hs;
    m_vScale = frame.vs;
    m_origin = frame.origin;
}

void CAsymQuickData::DrawXAxis(CDC* dc, Point2i origin, double scale)
{
    CPen axis(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&axis);
    dc->MoveTo(origin.x, origin.y);
    dc->LineTo(origin.x + modelunits::roundHalfUp(100.0 * scale), origin.y);
    dc->SetTextColor(RGB(0, 0, 255));
    dc->SetBkColor(RGB(204, 217, 250));
    for (int v = 0; v <= 100; v += 10) {
        // Each tick is rounded from the origin on its own, so errors do not add up: at a scale of
        // 3.27 the ticks fall at 33, 65 and 98, where repeated steps of 33 would reach 99.
        const int x = origin.x + modelunits::roundHalfUp(v * scale);
        CString label;
        label.Format("%d", v);
        dc->TextOut(x, origin.y + 6, label);
        dc->MoveTo(x, origin.y);
        dc->LineTo(x, origin.y + 5);
    }
    // The device context must let go of the local pen before that pen is destroyed.
    dc->SelectObject(old);
}

void CAsymQuickData::DrawYAxis(CDC* dc, Point2i origin, double scale, double max, bool convert)
{
    CPen axis(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&axis);
    dc->MoveTo(origin.x, origin.y);
    // Screen y grows downwards, so values are subtracted from the origin.
    dc->LineTo(origin.x, origin.y - modelunits::roundHalfUp(scale * max));
    CPen ticks(PS_SOLID, 1, RGB(0, 0, 255));
    // The pen returned here is the local axis pen and is not kept; old still holds the caller's
    // pen for the end.
    dc->SelectObject(&ticks);
    const GlobalSettings* settings = GetGlobalSettings();
    const auto shown = [&](double v) { return convert && settings != nullptr ? settings->ToUiUnits(v) : v; };
    for (const paramplots::ValueTick& tick : paramplots::QuickAxisTicks(max, shown)) {
        // The tick is placed by its model value; only its label is in display units.
        const int y = origin.y - modelunits::roundHalfUp(tick.value * scale);
        dc->TextOut(origin.x - 40, y - 10, CString(tick.label.c_str()));
        dc->MoveTo(origin.x - 5, y);
        dc->LineTo(origin.x, y);
    }
    dc->SelectObject(old);
}

void CAsymQuickData::UiUpdate(int type, int handle, Point2i point)
{
    if (type != kEditGirth && type != kEditVertCamber)
        return;
    // The scales come from the last plot: before one was drawn there is no model point.
    if (m_hScale == 0.0 || m_vScale == 0.0)
        return;
    const quickcurves::PlotFrame frame{m_hScale, m_vScale, m_origin};
    const Point2d model = frame.Model(point);
    const double mx = model.x;
    const double my = model.y;
    const bool girth = type == kEditGirth;
    BezierCurveD* curve = girth ? m_girth : m_vertCamber2;
    if (handle == 0) {
        // The vertical camber starts at 0 at the foot.
        if (!girth)
            return;
        // Rounded to a whole unit first, and the curve is then moved to that stored number, so the
        // two agree.
        m_footLength = modelunits::roundHalfUp(my);
        quickcurves::MoveFoot(curve, m_footLength);
    } else if (handle == 3) {
        // The girth maximum keeps its position; the camber maximum moves freely.
        if (girth) {
            m_maxGirth = modelunits::roundHalfUp(my);
            quickcurves::MoveMaximum(curve, Point3d(curve[0].GetControlPoint(3).x, m_maxGirth, 0.0));
        } else {
            m_vertCamber = my;
            m_vertCamPos = mx;
            quickcurves::MoveMaximum(curve, Point3d(mx, my, 0.0));
        }
    } else if (!quickcurves::DragInnerHandle(curve, handle, model, frame)) {
        // A handle that was not moved leaves the sections untouched.
        return;
    }
    // Samples the curve as dragged, without a rebuild that would reset the end points from the
    // sail.
    update_sections();
}

void CAsymQuickData::converge_shape()
{
    // The luff aimed at is the one UpdateSail last took from the sail, unless it has been set
    // since.
    if (m_sail != nullptr)
        quickcurves::ConvergeShape(*m_sail, m_luffLength, m_footLength, m_sail->GetRelativeMode());
}
