// The asymmetric spinnaker's quick design: its archive, girth and vertical camber
// curves, the sections' girths, the handle drags and the luff and foot convergence.
#include "sail/CAsymQuickData.h"

#include "geometry/GeomUtil.h"
#include "geometry/HArray.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstdlib>
#include <memory>

IMPLEMENT_SERIAL(CAsymQuickData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The curves' end tangents: the smoothing spline through the three points read at
// the ends, one percent in from each.
struct EndTangents {
    Point3d start;
    Point3d end;
};

struct HArrayFree {
    void operator()(double* h) const { std::free(h); }
};
using HPtr = std::unique_ptr<double, HArrayFree>;

Point3d Unit(const Point3d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v / n : Point3d();
}

EndTangents SplineEndTangents(double y0, double px, double py, double y100)
{
    static constexpr double kAt[4] = {0.0, 1.0, 99.0, 100.0};
    HPtr data(HArray::Alloc(3, 2));
    HPtr at(HArray::Alloc(4, 1));
    HArray::At(data.get(), 1, 1) = 0.0;
    HArray::At(data.get(), 1, 2) = y0;
    HArray::At(data.get(), 2, 1) = px;
    HArray::At(data.get(), 2, 2) = py;
    HArray::At(data.get(), 3, 1) = 100.0;
    HArray::At(data.get(), 3, 2) = y100;
    for (int i = 0; i < 4; ++i)
        HArray::Value(at.get(), i) = kAt[i];
    HPtr fit(GeomUtil::SmoothSpline(data.get(), nullptr, 0.0, at.get(), 0));
    if (!fit || HArray::Rows(fit.get()) < 4) {
        // A maximum at an end leaves no spline through three points: the chords
        // stand in for the end tangents.
        return {Unit(Point3d(px, py - y0, 0.0)), Unit(Point3d(100.0 - px, y100 - py, 0.0))};
    }
    auto point = [&](int row) { return Point3d(HArray::At(fit.get(), row, 1), HArray::At(fit.get(), row, 2), 0.0); };
    return {Unit(point(2) - point(1)), Unit(point(4) - point(3))};
}

// y of the segment at t in Bernstein form, as the sections' girths were taken.
double BernsteinY(const BezierCurveD& c, double t)
{
    const double s = 1.0 - t;
    return s * s * s * c.GetControlPoint(0).y + 3.0 * t * s * s * c.GetControlPoint(1).y +
           3.0 * t * t * s * c.GetControlPoint(2).y + t * t * t * c.GetControlPoint(3).y;
}

// Control points are written in this order: girth lower, girth upper, camber lower,
// camber upper, P0 to P3 each.
template <class Fn>
void ForEachControlPoint(BezierCurveD* girth, BezierCurveD* camber, Fn&& fn)
{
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
    build_girth_curve();
    build_vertical_curve();
    m_curvesInitialised = false;
}

void CAsymQuickData::UpdateSail(CBasicSail* sail, bool reset)
{
    m_sail = sail;
    if (reset)
        m_curvesInitialised = false;
    build_girth_curve();
    m_curvesInitialised = true;
    if (m_sail != nullptr)
        m_luffLength = m_sail->GetUsingFinishedLengths() ? m_sail->GetFinihsedLuff() : m_sail->GetLuffLength();
    update_sections();
}

Point2d CAsymQuickData::GetGirthAt(int handle) const
{
    const GlobalSettings* settings = GetGlobalSettings();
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
    const EndTangents tan = SplineEndTangents(Fq, p, G, W);
    const double D1 = std::hypot(p, G - Fs);
    const double D2 = std::hypot(100.0 - p, W - G);

    BezierCurveD& lo = m_girth[0];
    BezierCurveD& up = m_girth[1];
    lo.SetControlPoint(0, Point3d(0.0, Fs, 0.0));
    lo.SetControlPoint(3, Point3d(p, G, 0.0));
    up.SetControlPoint(0, Point3d(p, G, 0.0));
    up.SetControlPoint(3, Point3d(100.0, W, 0.0));
    if (m_curvesInitialised)
        return;
    lo.SetControlPoint(1, lo.GetControlPoint(0) + tan.start * (D1 / 4.0));
    lo.SetControlPoint(2, Point3d(p / 2.0, (Fs + G) / 2.0, 0.0));
    up.SetControlPoint(1, Point3d(p, G, 0.0) * 2.0 - lo.GetControlPoint(2));
    up.SetControlPoint(2, Point3d(100.0, W, 0.0) - tan.end * (D2 / 4.0));
}

void CAsymQuickData::build_vertical_curve()
{
    const double c = m_vertCamber;
    const double q = m_vertCamPos;
    const EndTangents tan = SplineEndTangents(0.0, q, c, 0.0);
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
    lo.SetControlPoint(2, Point3d(q - D1 / 2.0, c, 0.0));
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
        const BezierCurveD& seg = m_girth[0].GetControlPoint(3).x > h ? m_girth[0] : m_girth[1];
        section->SetGirth(modelunits::truncate(BernsteinY(seg, seg.FindtAtX(h))));
    }
}

void CAsymQuickData::SetPlotFrame(double hScale, double vScale, Point2i origin)
{
    m_hScale = hScale;
    m_vScale = vScale;
    m_origin = origin;
}

void CAsymQuickData::Realign(BezierCurveD* curve, int draggedSeg)
{
    const Point3d max = curve[0].GetControlPoint(3);
    const Point3d dragged = draggedSeg == 0 ? curve[0].GetControlPoint(2) : curve[1].GetControlPoint(1);
    Point3d& opposite = draggedSeg == 0 ? curve[1].GetControlPoint(1) : curve[0].GetControlPoint(2);
    auto screen = [&](const Point3d& p) {
        return Point2d(modelunits::roundHalfUp(p.x * m_hScale + m_origin.x),
                       modelunits::roundHalfUp(m_origin.y - p.y * m_vScale));
    };
    const Point2d S = screen(max);
    const Point2d D = screen(dragged);
    const Point2d O = screen(opposite);
    const double length = std::hypot(O.x - S.x, O.y - S.y);
    const double away = std::hypot(S.x - D.x, S.y - D.y);
    // A handle dragged onto the maximum gives no line to follow.
    if (away == 0.0)
        return;
    const double dx = (S.x - D.x) / away * length;
    const double dy = (S.y - D.y) / away * length;
    opposite = Point3d(max.x + dx / m_hScale, max.y - dy / m_vScale, 0.0);
}

void CAsymQuickData::UiUpdate(int type, int handle, Point2i point)
{
    if (type != kEditGirth && type != kEditVertCamber)
        return;
    // The scales come from the last plot: before one was drawn there is no model point.
    if (m_hScale == 0.0 || m_vScale == 0.0)
        return;
    const double mx = (point.x - m_origin.x) / m_hScale;
    const double my = (m_origin.y - point.y) / m_vScale;
    const bool girth = type == kEditGirth;
    BezierCurveD* curve = girth ? m_girth : m_vertCamber2;
    BezierCurveD& lo = curve[0];
    BezierCurveD& up = curve[1];
    switch (handle) {
    case 0: {
        if (!girth)
            return;
        m_footLength = modelunits::roundHalfUp(my);
        const double change = m_footLength - lo.GetControlPoint(0).y;
        lo.GetControlPoint(0).y = m_footLength;
        lo.GetControlPoint(1).y += change;
        break;
    }
    case 1:
        lo.SetControlPoint(1, Point3d(mx, my, 0.0));
        break;
    case 2:
        lo.SetControlPoint(2, Point3d(mx, my, 0.0));
        Realign(curve, 0);
        break;
    case 3: {
        Point3d change;
        if (girth) {
            m_maxGirth = modelunits::roundHalfUp(my);
            change = Point3d(0.0, m_maxGirth - lo.GetControlPoint(3).y, 0.0);
        } else {
            m_vertCamber = my;
            m_vertCamPos = mx;
            change = Point3d(mx, my, 0.0) - lo.GetControlPoint(3);
        }
        const Point3d max = lo.GetControlPoint(3) + change;
        lo.SetControlPoint(3, max);
        up.SetControlPoint(0, max);
        lo.SetControlPoint(2, lo.GetControlPoint(2) + change);
        up.SetControlPoint(1, up.GetControlPoint(1) + change);
        break;
    }
    case 4:
        up.SetControlPoint(1, Point3d(mx, my, 0.0));
        Realign(curve, 1);
        break;
    case 5:
        up.SetControlPoint(2, Point3d(mx, my, 0.0));
        break;
    default:
        return;
    }
    update_sections();
}

void CAsymQuickData::converge_shape()
{
    if (m_sail == nullptr)
        return;
    constexpr int kMaxIterations = 20;
    constexpr int kTolerance = 10;
    const double Lq = m_luffLength;
    const double Fq = m_footLength;
    double L = m_sail->GetUsingFinishedLengths() ? m_sail->GetFinihsedLuff() : m_sail->GetLuffLength();
    double F = m_sail->GetFootLength();
    // The first secant runs against a made-up previous step.
    double Lp = Lq - 18.0;
    double Fp = Fq - 20.0;
    double eLp = 95.0;
    double eFp = 95.0;
    double eL = 20.0;
    double eF = 20.0;
    int sL = 5;
    int sF = 5;
    // A length whose previous step changed neither it nor its error gives no slope:
    // it takes no step, which ends its search.
    auto step = [](double e, double ePrev, double prev, double cur) {
        const double slope = (ePrev - e) / (prev - cur);
        if (!std::isfinite(slope) || slope == 0.0)
            return 0;
        return modelunits::truncate(e / slope);
    };
    for (int it = 0; it < kMaxIterations && ((std::fabs(eL) > kTolerance && sL != 0) ||
                                             (std::fabs(eF) > kTolerance && sF != 0));
         ++it) {
        eL = m_sail->GetSurfaceLuff() - Lq;
        eF = m_sail->GetSurfaceFoot() - Fq;
        sL = step(eL, eLp, Lp, L);
        sF = step(eF, eFp, Fp, F);
        const double Ln = L - sL;
        const double Fn = F - sF;
        Lp = L;
        Fp = F;
        eLp = eL;
        eFp = eF;
        bool changed = false;
        if (std::fabs(eL) > kTolerance && sL != 0) {
            m_sail->SetLuffLength(modelunits::truncate(Ln), true);
            changed = true;
        }
        if (std::fabs(eF) > kTolerance && sF != 0) {
            m_sail->SetFootLength(modelunits::truncate(Fn), true, m_sail->GetRelativeMode());
            changed = true;
        }
        L = Ln;
        F = Fn;
        if (changed) {
            m_sail->SetGeomDirty(true);
            m_sail->rebuild_surface();
        }
    }
}
