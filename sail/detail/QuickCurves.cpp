// The quick designs' curve pairs, plots and convergence.
#include "sail/detail/QuickCurves.h"

#include "geometry/GeomUtil.h"
#include "geometry/HArray.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "render/UiUtils.h"
#include "sail/CAsymQuickData.h"
#include "sail/CBasicSail.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quickcurves {

namespace {

// Lets HPtr release the arrays with free, on the early return of SplineEndTangents as well.
struct HArrayFree {
    void operator()(double* h) const { std::free(h); }
};
using HPtr = std::unique_ptr<double, HArrayFree>;

// A vector without length gives a default point instead of a division by zero.
Point3d Unit(const Point3d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v / n : Point3d();
}

constexpr COLORREF kHandleLineColour = RGB(255, 128, 128);
constexpr COLORREF kMarkerColour = RGB(255, 255, 255);
// A negative radius takes the settings' marker radius.
constexpr int kDefaultMarkerRadius = -1;
// What a plot's handle records carry besides their points.
constexpr int kHandlePickRadius = 5;
constexpr axis_type kHandleAxis = axis_type{1};
constexpr object_type kHandleObject = object_type{0};
// Samples of a segment: t from 0 to 1 in steps of 0.05.
constexpr double kSampleStep = 0.05;

// The curve itself is drawn with whatever pen the caller has selected; only the handle lines take
// the pen made here.
void DrawSegment(CDC* dc, const BezierCurveD& seg, const PlotFrame& frame)
{
    std::vector<POINT> line;
    for (const Point3d& p : seg.Sample(0.0, 1.0, kSampleStep)) {
        const Point2i s = frame.Screen(p);
        line.push_back(POINT{s.x, s.y});
    }
    dc->Polyline(line.data(), static_cast<int>(line.size()));
    CPen pen(PS_SOLID, 1, kHandleLineColour);
    CPen* old = dc->SelectObject(&pen);
    // Each end point is joined to its own inner point, 0 to 1 and 3 to 2.
    for (auto [from, to] : {std::pair{0, 1}, std::pair{3, 2}}) {
        const Point2i a = frame.Screen(seg.GetControlPoint(from));
        const Point2i b = frame.Screen(seg.GetControlPoint(to));
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
    }
    // The old pen must be back in the device context before the local one is destroyed on return.
    dc->SelectObject(old);
}

void Mark(CDC* dc, const PlotFrame& frame, const Point3d& p)
{
    const Point2i s = frame.Screen(p);
    UiUtils::DrawMarker(dc, s.x, s.y, kMarkerColour, kDefaultMarkerRadius);
}

// The list owns the new record until DrawPlot deletes it at the next plot. Without a list nothing
// is allocated.
void AddHandle(std::list<selectPoint*>* handles, const PlotFrame& frame, const Point3d& p, int handle)
{
    if (handles != nullptr)
        handles->push_back(
            new selectPoint(frame.Screen(p), Point2d(p.x, p.y), kHandlePickRadius, handle, kHandleAxis, kHandleObject, 0));
}

} // namespace

EndTangents SplineEndTangents(double y0, double px, double py, double y100)
{
    static constexpr double kAt[4] = {0.0, 1.0, 99.0, 100.0};
    HPtr data(HArray::Alloc(3, 2));
    HPtr at(HArray::Alloc(4, 1));
    // The rows are the three points as x and y. At counts rows and columns from 1, while Value
    // below counts from 0.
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
    // The two readings at each end lie one unit apart in x, so their difference is close to the
    // tangent: values of 200 at 0 and 230 at 1 give the direction of (1, 30), scaled to length 1.
    return {Unit(point(2) - point(1)), Unit(point(4) - point(3))};
}

double BernsteinY(const BezierCurveD& c, double t)
{
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, and at 0 and 1 only
    // the end point counts.
    const double s = 1.0 - t;
    return s * s * s * c.GetControlPoint(0).y + 3.0 * t * s * s * c.GetControlPoint(1).y +
           3.0 * t * t * s * c.GetControlPoint(2).y + t * t * t * c.GetControlPoint(3).y;
}

double ValueAt(const BezierCurveD pair[2], double h)
{
    // A height exactly at the maximum goes to the upper segment, which starts at that same point.
    // FindtAtX turns the height into the parameter that BernsteinY needs.
    const BezierCurveD& seg = pair[0].GetControlPoint(3).x > h ? pair[0] : pair[1];
    return BernsteinY(seg, seg.FindtAtX(h));
}

Point2i PlotFrame::Screen(const Point3d& p) const
{
    // Screen rows grow downwards, so the height is subtracted. With hs 4, vs 0.5 and origin (50,
    // 400), the point (40, 300) lands at (210, 250).
    return Point2i(modelunits::roundHalfUp(p.x * hs + origin.x), modelunits::roundHalfUp(origin.y - p.y * vs));
}

Point2d PlotFrame::Model(Point2i screen) const
{
    // The inverse of Screen, up to its rounding. Both scales must be nonzero, so a plot has to
    // have set the frame first.
    return Point2d((screen.x - origin.x) / hs, (origin.y - screen.y) / vs);
}

bool DrawPlot(CDC* dc, const BezierCurveD pair[2], double maximum, const CBasicSail* sail, int width, int height,
              bool inDisplayUnits, bool markFoot, MarkerOrder order, std::list<selectPoint*>* handles, PlotFrame& frame)
{
    // The old handles go before the early return, so a refused plot leaves none behind to be
    // picked; the frame then keeps its previous values.
    if (handles != nullptr) {
        for (selectPoint* p : *handles)
            delete p;
        handles->clear();
    }
    // Written as a negation so that a NaN maximum is refused too.
    if (!(maximum > 0.0) || sail == nullptr)
        return false;
    // Room is left for the axes' labels: 100 pixels across, 70 up, and a tenth above
    // the maximum.
    const double zoom = sail->GetVZoom();
    // At zoom 1, a plot 500 by 400 with a maximum of 600 gives hs = 400 / 100 = 4 and vs = 330 /
    // 660 = 0.5. The frame must be complete before the segments, markers and handles below, which
    // all map through it.
    frame.hs = (width - 100) / 100.0 * zoom;
    frame.vs = (height - 70) / (1.1 * maximum) * zoom;
    frame.origin = sail->GetVOffset();
    CAsymQuickData::DrawXAxis(dc, frame.origin, frame.hs);
    CAsymQuickData::DrawYAxis(dc, frame.origin, frame.vs, 1.1 * maximum, inDisplayUnits);
    const BezierCurveD& lo = pair[0];
    const BezierCurveD& up = pair[1];
    // The lower segment's last point is the maximum, which the upper segment shares, so markUpper
    // leaves it out and it is marked once.
    auto markLower = [&] {
        for (int i = markFoot ? 0 : 1; i < 4; ++i)
            Mark(dc, frame, lo.GetControlPoint(i));
    };
    auto markUpper = [&] {
        Mark(dc, frame, up.GetControlPoint(1));
        Mark(dc, frame, up.GetControlPoint(2));
    };
    DrawSegment(dc, lo, frame);
    if (order == MarkerOrder::PerSegment)
        markLower();
    DrawSegment(dc, up, frame);
    if (order == MarkerOrder::PerSegment) {
        markUpper();
    } else {
        markLower();
        markUpper();
    }
    // The numbers given here are those DragInnerHandle switches on: 1 and 2 are the lower
    // segment's inner points, 4 and 5 the upper's, and 0 and 3 the foot and the maximum.
    for (int i = 0; i < 4; ++i)
        AddHandle(handles, frame, lo.GetControlPoint(i), i);
    AddHandle(handles, frame, up.GetControlPoint(1), 4);
    AddHandle(handles, frame, up.GetControlPoint(2), 5);
    return true;
}

void Realign(BezierCurveD pair[2], int draggedSeg, const PlotFrame& frame)
{
    const Point3d max = pair[0].GetControlPoint(3);
    const Point3d dragged = draggedSeg == 0 ? pair[0].GetControlPoint(2) : pair[1].GetControlPoint(1);
    // A reference into the pair, so the assignment at the end moves the handle itself.
    Point3d& opposite = draggedSeg == 0 ? pair[1].GetControlPoint(1) : pair[0].GetControlPoint(2);
    // The work is done in screen coordinates because hs and vs differ, and a length kept in model
    // units would change on the screen as the handle swings round.
    const Point2d S(frame.Screen(max));
    const Point2d D(frame.Screen(dragged));
    const Point2d O(frame.Screen(opposite));
    const double length = std::hypot(O.x - S.x, O.y - S.y);
    const double away = std::hypot(S.x - D.x, S.y - D.y);
    if (away == 0.0)
        return;
    // With the maximum at (100, 100), the dragged handle at (70, 140) and the opposite one 25
    // pixels from the maximum, away is 50 and the offset (15, -20), which puts the opposite handle
    // at (115, 80).
    const double dx = (S.x - D.x) / away * length;
    const double dy = (S.y - D.y) / away * length;
    // The offset is scaled back to model units and added to the exact maximum; dy is subtracted
    // because rows run downwards.
    opposite = Point3d(max.x + dx / frame.hs, max.y - dy / frame.vs, max.z);
}

bool DragInnerHandle(BezierCurveD pair[2], int handle, Point2d model, const PlotFrame& frame)
{
    const Point3d to(model.x, model.y, 0.0);
    switch (handle) {
    case 1:
        pair[0].SetControlPoint(1, to);
        return true;
    case 2:
        // The point is set before the call, since Realign reads the dragged handle from the pair.
        pair[0].SetControlPoint(2, to);
        Realign(pair, 0, frame);
        return true;
    case 4:
        pair[1].SetControlPoint(1, to);
        Realign(pair, 1, frame);
        return true;
    case 5:
        pair[1].SetControlPoint(2, to);
        return true;
    default:
        return false;
    }
}

void MoveFoot(BezierCurveD pair[2], double y)
{
    // Taken before the foot is overwritten. A foot raised from 100 to 130 lifts an inner handle at
    // 180 to 210, so the curve leaves the foot at the same slope.
    const double change = y - pair[0].GetControlPoint(0).y;
    pair[0].GetControlPoint(0).y = y;
    pair[0].GetControlPoint(1).y += change;
}

void MoveMaximum(BezierCurveD pair[2], const Point3d& maximum)
{
    // The shift has to be read before the maximum changes. The joint is stored in both segments
    // and both copies must be set, or the curve would break there; the equal shift of the two
    // inner handles keeps their directions from the maximum.
    const Point3d change = maximum - pair[0].GetControlPoint(3);
    pair[0].SetControlPoint(3, maximum);
    pair[1].SetControlPoint(0, maximum);
    pair[0].SetControlPoint(2, pair[0].GetControlPoint(2) + change);
    pair[1].SetControlPoint(1, pair[1].GetControlPoint(1) + change);
}

// The luff and the foot are searched side by side, each with a slope from its own last two lengths
// and errors. The first pass measures the surface before any rebuild, so it must already be built
// when this is called.
void ConvergeShape(CBasicSail& sail, int luffTarget, int footTarget, bool scaleBattens)
{
    constexpr int kMaxIterations = 20;
    constexpr int kTolerance = 10;
    const double Lq = luffTarget;
    const double Fq = footTarget;
    double L = sail.GetUsingFinishedLengths() ? sail.GetFinihsedLuff() : sail.GetLuffLength();
    double F = sail.GetFootLength();
    // The first secant runs against a made-up previous step.
    double Lp = Lq - 18.0;
    double Fp = Fq - 20.0;
    double eLp = 95.0;
    double eFp = 95.0;
    // These starting errors and steps only let the loop begin; the first pass replaces them.
    double eL = 20.0;
    double eF = 20.0;
    int sL = 5;
    int sF = 5;
    // A length whose previous step changed neither it nor its error gives no slope:
    // it takes no step, which ends its search.
    auto step = [](double e, double ePrev, double prev, double cur) {
        // If length 5000 had an error of 40 and 5013 has one of 53, the slope is -13 / -13 = 1,
        // the step 53 and the next length 4960.
        const double slope = (ePrev - e) / (prev - cur);
        if (!std::isfinite(slope) || slope == 0.0)
            return 0;
        // Truncation turns a step shorter than one unit into 0, which also ends that length's
        // search: an error of 12 at slope 15 gives 0.
        return modelunits::truncate(e / slope);
    };
    for (int it = 0; it < kMaxIterations && ((std::fabs(eL) > kTolerance && sL != 0) ||
                                             (std::fabs(eF) > kTolerance && sF != 0));
         ++it) {
        eL = sail.GetSurfaceLuff() - Lq;
        eF = sail.GetSurfaceFoot() - Fq;
        sL = step(eL, eLp, Lp, L);
        sF = step(eF, eFp, Fp, F);
        const double Ln = L - sL;
        const double Fn = F - sF;
        // The present lengths and errors become the previous ones before L and F move on, so the
        // next slope spans exactly one step.
        Lp = L;
        Fp = F;
        eLp = eL;
        eFp = eF;
        bool changed = false;
        if (std::fabs(eL) > kTolerance && sL != 0) {
            sail.SetLuffLength(modelunits::truncate(Ln), true);
            changed = true;
        }
        if (std::fabs(eF) > kTolerance && sF != 0) {
            sail.SetFootLength(modelunits::truncate(Fn), true, scaleBattens);
            changed = true;
        }
        L = Ln;
        F = Fn;
        // One rebuild serves both lengths. Without it the next pass would measure the old surface
        // and find no change in the errors.
        if (changed) {
            sail.SetGeomDirty(true);
            sail.build_surface();
        }
    }
}

} // namespace quickcurves
