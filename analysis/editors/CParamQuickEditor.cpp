// The parameter quick editor: reading and writing one parameter of every design
// section (or leech batten), the turning point of its distribution, the fit of the two
// handle curves, the drawing of the curves with their handles and axes, and the moves
// of the handles.
#include "analysis/editors/CParamQuickEditor.h"

#include "analysis/editors/detail/TurningPoints.h"

#include "geometry/GeomUtil.h"
#include "geometry/HArray.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/BezierChainD.h"
#include "geometry/selectPoint.h"
#include "platform/Archive.h"
#include "platform/GdiPlus.h"
#include "platform/Rect.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/CSpinQuickData.h"
#include "sail/ParamPlotTicks.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Shows one parameter of a sail as two cubic curves joined at a turning point, and turns drags of
// their handles back into sail values. build_curve collects (height, value) points from the
// sections or leech battens, picks the joint with find_turning_point and hands both to FitCurves.
// DrawCurve then maps the curves to pixels and stores the scales and origin, which UiUpdate needs
// to turn a mouse pixel back into a height and value. Each accepted UiUpdate call ends in
// update_data, which reads the curve pair through ValueAt and overwrites the values in the sail.
// The curves work in percent of height, while section points of length parameters are gathered in
// luff-length units and scaled after the fit.
IMPLEMENT_SERIAL(CParamQuickEditor, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

using P = CSailSection::ParamType_t;

// Samples of the chains the turning point and the value range are read from.
constexpr double kChainStep = 0.1;
// Samples this close to the one before them add nothing to the turning-point search.
constexpr double kSampleTolerance = 1e-5;
// Each curve is drawn through 21 samples.
constexpr double kDrawStep = 0.05;
// Axis kind of the editor's handles.
constexpr int kHandleAxis = 1;
// The value range drawn when every value is 0: 1 about 0.
constexpr double kEmptyRange = 1.0;
// The axes' ticks. The editor writes each label where its window has always had it, a
// little above a value tick and over a height tick; a picture, read rather than edited,
// stands each label on its tick, a value's left of it and a height's below it, clear of
// the tick (UiUtils::DrawTextA's placements).
constexpr int kTickLength = 5;
constexpr int kLeft = 1;
constexpr int kBelow = 3;

// A zero vector has no direction, so it gives a default point instead of a division by zero. In
// FitCurves the handle then falls on its own end point.
Point3d UnitOrZero(const Point3d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v / n : Point3d();
}

// The samples of a Bezier chain through the points; none for fewer than two.
std::vector<Point3d> ChainSamples(std::vector<Point3d> points)
{
    // A lone point is handed back as it is, so a single section still gives find_max_min_y its
    // value; an empty input stays empty.
    if (points.size() < 2)
        return points;
    BezierChainD chain(points.data(), static_cast<int>(points.size()));
    int curves = 0, perCurve = 0;
    return chain.Sample(&curves, &perCurve, kChainStep);
}

// Pixel y grows downwards, so values are subtracted from the origin. With 5 pixels per percent, 10
// per value unit and origin (60, 250), height 40 and value 10 land on pixel (260, 150). UiUpdate
// holds the inverse and must change together with this.
Point2i ToPixel(const Point3d& p, Point2i origin, double hs, double vs)
{
    return Point2i(modelunits::roundHalfUp(hs * p.x + origin.x),
                   modelunits::roundHalfUp(origin.y - vs * p.y));
}

// The label font: "Arial" 10 point, the generic sans-serif family where it is missing.
std::unique_ptr<Gdiplus::Font> LabelFont()
{
    auto font = std::make_unique<Gdiplus::Font>(L"Arial", 10.0f, Gdiplus::FontStyleRegular);
    // GDI+ constructors do not throw when a font family is missing; the failure shows only in the
    // font's state, so it is tested here.
    if (!font->IsAvailable())
        font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), 10.0f,
                                               Gdiplus::FontStyleRegular);
    return font;
}

} // namespace

CParamQuickEditor::CParamQuickEditor() = default;

CParamQuickEditor::CParamQuickEditor(CBasicSail* sail, ParamType_t parameter)
    : m_parameter(parameter), m_sail(sail)
{
    // During construction a virtual call reaches this class's build_curve, even when a derived
    // object is being made. A derived editor therefore passes NoBuild and calls its own
    // build_curve from its own constructor.
    build_curve();
}

CParamQuickEditor::CParamQuickEditor(CBasicSail* sail, ParamType_t parameter, NoBuild)
    : m_parameter(parameter), m_sail(sail)
{
}

// The curves are copied, but the sail pointer is shared: dragging a handle of the copy writes into
// the same sail, and the first editor's curves do not follow.
CParamQuickEditor::CParamQuickEditor(const CParamQuickEditor& other)
    : CObject(), m_parameter(other.m_parameter), m_sail(other.m_sail), m_lower(other.m_lower),
      m_upper(other.m_upper), m_hScale(other.m_hScale), m_vScale(other.m_vScale), m_origin(other.m_origin)
{
}

void CParamQuickEditor::Serialize(CArchive& ar)
{
    // Only the class record passes through the archive. The parameter, sail and curves are not
    // restored by loading, and the schema number read with the record is dropped because nothing
    // here depends on it.
    ar.SerializeClass(RUNTIME_CLASS(CSpinQuickData));
    if (!ar.IsStoring())
        (void)ar.GetObjectSchema();
}

// ---- Sections ------------------------------------------------------------------------

bool CParamQuickEditor::IsLengthParameter() const
{
    return m_parameter == P::Roach || m_parameter == P::LuffTwistDepth || m_parameter == P::LuffRoach ||
           m_parameter == P::Girth;
}

bool CParamQuickEditor::MeasuredFromClew() const
{
    // Once this test has passed, the sail and its clew section are known to exist, so
    // get_section_data and update_data use the clew section without testing it again.
    if (!m_sail || !m_sail->HasNegSections() || !m_sail->GetClewSection())
        return false;
    // Roach on a sail with battens is read off the battens, whose heights are the luff's.
    return m_parameter == P::Twist || (m_parameter == P::Roach && m_sail->GetBattenList().empty());
}

Point3d CParamQuickEditor::get_section_data(CSailSection* section)
{
    // S is the height of the head in the parameter's own unit, and build_curve must choose the
    // same one for its stations.
    const double S = IsLengthParameter() ? m_sail->GetLuffLength() : 100.0;
    double height = section->GetPosition() * S;
    if (MeasuredFromClew()) {
        const double d = m_sail->GetClewSection()->GetPosition();
        // Moves the zero of the heights to the clew and stretches the rest so that the head stays
        // at S. With S = 100 and the clew at position -0.25, a section at 0.5 becomes (50 + 25) /
        // 1.25 = 60, the clew itself 0 and position 1 still 100. update_data repeats this mapping
        // in percent, and the two must agree or values go to the wrong heights.
        height = (height - d * S) / (1.0 - d);
    }
    double value = 0.0;
    switch (m_parameter) {
    case P::Camber: value = section->GetCamber(); break;
    case P::Draft: value = section->GetDraft(); break;
    case P::Twist: value = section->GetTwist(); break;
    case P::EntryAngle: value = section->GetEntryA(); break;
    // The exit angle is edited with its sign turned: a stored -8 is drawn as 8. set_section_data
    // turns it back, so both places must change together.
    case P::ExitAngle: value = -section->GetExitA(); break;
    case P::Roach: value = section->GetRoach(); break;
    case P::LuffTwistDepth: value = section->GetLuffPos().y; break;
    case P::LuffRoach: value = section->GetLuffRoach(); break;
    case P::MidMagAft: value = section->GetMidMagAft(); break;
    case P::EntryMag: value = section->GetEntryMag(); break;
    case P::MidMag: value = section->GetMidMag(); break;
    case P::ExitMag: value = section->GetExitMag(); break;
    case P::Girth: value = section->GetGirth(); break;
    case P::EllipseFactor: value = section->GetEllipse(); break;
    default: break;
    }
    return Point3d(height, value, 0.0);
}

// The inverse of get_section_data, parameter by parameter. The lengths go through truncate before
// they are set, so reading a section back need not give exactly the value on the curve. A
// parameter without a case is ignored.
void CParamQuickEditor::set_section_data(CSailSection* section, double value)
{
    using modelunits::truncate;
    switch (m_parameter) {
    case P::Camber: section->SetCamber(value, m_sail->GetEnforceGirth()); break;
    case P::Draft: section->SetDraft(value); break;
    case P::Twist: section->SetTwist(value); break;
    case P::EntryAngle: section->SetEntryA(value); break;
    case P::ExitAngle: section->SetExitA(-value); break;
    case P::Roach: section->SetRoach(truncate(value)); break;
    case P::LuffTwistDepth: section->SetLuffTwistDepth(truncate(value)); break;
    case P::LuffRoach: section->SetLuffRoach(truncate(value)); break;
    case P::MidMagAft: section->SetMidMagAft(value); break;
    case P::EntryMag: section->SetEntryMag(value); break;
    case P::MidMag: section->SetMidMag(value); break;
    case P::ExitMag: section->SetExitMag(value); break;
    case P::Girth:
        // Only the spinnakers' girths are designed section by section.
        if (m_sail->GetSailType() == CBasicSail::Spinnaker)
            section->SetGirth(truncate(value), section->GetEllipse());
        else if (m_sail->GetSailType() == CBasicSail::Asym)
            section->SetGirth(truncate(value));
        // On other sail types nothing is written, so dragging a girth handle there moves the curve
        // but leaves the sections as they were.
        break;
    case P::EllipseFactor: section->SetEllipse(value, true); break;
    default: break;
    }
}

// ---- The fit -------------------------------------------------------------------------

double CParamQuickEditor::find_turning_point(Point3d* points, int count)
{
    // A negative count is taken as zero; otherwise the end of the range would lie before its
    // start.
    const std::vector<Point3d> all = ChainSamples(std::vector<Point3d>(points, points + std::max(count, 0)));
    std::vector<Point3d> s;
    for (const Point3d& p : all)
        if (s.empty() || (p - s.back()).norm() >= kSampleTolerance)
            s.push_back(p);
    if (s.empty())
        return 0.0;
    const int n = static_cast<int>(s.size());
    std::vector<double> dist(s.size());
    // A sample this close to the chord lies on it: a straight distribution's rounding
    // would otherwise pick its turning point at random.
    for (int j = 0; j < n; ++j) {
        // Distance from the chord between the first and last samples, which is what the
        // turning-point search works on: a distribution bends most where it stands away from its
        // chord.
        const double d = (s[j] - GeomUtil::FindClosestPointOnLine(s[n - 1], s[0], s[j])).norm();
        dist[j] = d < kSampleTolerance ? 0.0 : d;
    }
    const std::vector<Point3d> turns = quickeditor::TurningSamples(s, [&](int j) { return dist[j]; });
    const int k = static_cast<int>(turns.size());
    // Of several turns the middle one becomes the joint, the upper of the two middle ones for an
    // even count: index 1 of 3, index 2 of 4. With one turn or none the joint goes halfway up, so
    // samples ending at 100 give 50.
    return k > 1 ? turns[k / 2].x : s.back().x / 2.0;
}

bool CParamQuickEditor::FitCurves(const std::vector<Point3d>& points, double tp, double firstStation, double S)
{
    if (points.size() < 2)
        return false;
    // The stations come in pairs, and each pair gives a direction: at the start, just below the
    // joint and at the head. With S = 100, a joint at 40 and a start at 0 they are 0, 10, 39, 40,
    // 99 and 100. The pair at the joint is one height unit apart whatever S is, so it spans a far
    // smaller share of the luff for a length parameter.
    const double stations[] = {firstStation, 0.1 * S, tp - 1.0, tp, 0.99 * S, S};
    const int n = static_cast<int>(points.size());
    const HArrayOwner data(HArray::Alloc(n, 2));
    const HArrayOwner at(HArray::Alloc(std::size(stations), 1));
    if (!data || !at)
        return false;
    // At counts rows and columns from 1, with heights in column 1 and values in column 2, while
    // Value below counts its elements from 0.
    for (int i = 0; i < n; ++i) {
        HArray::At(data.get(), i + 1, 1) = points[static_cast<size_t>(i)].x;
        HArray::At(data.get(), i + 1, 2) = points[static_cast<size_t>(i)].y;
    }
    for (size_t i = 0; i < std::size(stations); ++i)
        HArray::Value(at.get(), static_cast<long long>(i)) = stations[i];
    const HArrayOwner fit(GeomUtil::SmoothSpline(data.get(), nullptr, 0.0, at.get(), 0));
    // The curves are assigned only at the end of the method, so a spline that fails or returns too
    // few rows leaves the previous pair whole.
    if (!fit || HArray::Rows(fit.get()) < static_cast<int>(std::size(stations)))
        return false;
    Point3d Q[std::size(stations)];
    for (size_t i = 0; i < std::size(stations); ++i)
        Q[i] = Point3d(stations[i], HArray::At(fit.get(), static_cast<int>(i) + 1, 2), 0.0);
    // Q[0] to Q[5] are the stations h1, h2, h3, h4, h6 and h7.
    const Point3d& q1 = Q[0];
    const Point3d& q2 = Q[1];
    const Point3d& q3 = Q[2];
    const Point3d& q4 = Q[3];
    const Point3d& q6 = Q[4];
    const Point3d& q7 = Q[5];
    // The lower curve starts on the first given point itself; the spline supplies the directions,
    // the joint and the upper end.
    const Point3d p0(points.front().x, points.front().y, 0.0);
    const Point3d A = UnitOrZero(q2 - q1);
    const Point3d B = UnitOrZero(q4 - q3);
    const Point3d C = UnitOrZero(q7 - q6);
    // Handle lengths are a quarter of the straight distance each curve spans. From (0, 0) to a
    // joint at (30, 40) the distance is 50, so d is 12.5.
    const double d = 0.25 * (q4 - p0).norm();
    const double e = 0.25 * (q7 - q4).norm();
    // The upper curve leaves the joint along the lower one's arrival, at the same
    // handle length, so the pair is smooth there.
    const Point3d lower[4] = {p0, p0 + A * d, q4 - B * d, q4};
    const Point3d upper[4] = {q4, q4 + B * d, q7 - C * e, q7};
    m_lower.SetControlPoints(lower);
    m_upper.SetControlPoints(upper);
    return true;
}

void CParamQuickEditor::build_curve()
{
    if (!m_sail)
        return;
    const double L = m_sail->GetLuffLength();
    std::vector<Point3d> points;
    const std::vector<CSailBatten*> leech = m_sail->GetLeechBattens();
    // Roach on a sail with leech battens is taken from the battens, starting from a zero point at
    // the foot, since the sections are not consulted in that case.
    if (m_parameter == P::Roach && !leech.empty()) {
        points.emplace_back(0.0, 0.0, 0.0);
        for (CSailBatten* b : leech)
            points.emplace_back(b->GetLeechPosition() / 100 * L, b->GetRoach(), 0.0);
        // The distribution is closed with zero roach at the head, unless the last batten already
        // sits there: a second point at the same height would break the rising heights the fit
        // needs.
        if (points.back().x != L)
            points.emplace_back(L, 0.0, 0.0);
    } else {
        for (CSailSection* s : m_sail->GetSections())
            points.push_back(get_section_data(s));
    }
    if (points.empty())
        return;
    const double tp = find_turning_point(points.data(), static_cast<int>(points.size()));
    const double S = IsLengthParameter() ? L : 100.0;
    // Sections below the foot can put the first point at a height other than 0, so the first
    // station follows that point.
    const double first = m_sail->HasNegSections() ? points.front().x : 0.0;
    // Leaving here also skips the scaling below, which would otherwise be applied to curves that
    // were not just fitted.
    if (!FitCurves(points, tp, first, S))
        return;
    // From here on heights are percent, as ValueAt, the handles and the height axis expect. For a
    // luff of 12000 a joint at 4800 moves to 40; the values keep their size, and a shared factor
    // for both curves keeps the joint smooth. A zero luff length is left unscaled to avoid the
    // division.
    if (IsLengthParameter() && L != 0.0) {
        const Point3d toPercent(100.0 / L, 1.0, 1.0);
        m_lower.Scale(toPercent);
        m_upper.Scale(toPercent);
    }
}

double CParamQuickEditor::ValueAt(double h) const
{
    // The split follows the joint wherever it has been dragged. A height exactly on the joint is
    // read from the upper curve, which starts at the same point.
    const BezierCurveD& curve = m_lower.GetControlPoint(3).x > h ? m_lower : m_upper;
    // The curve parameter does not run evenly with height, so the parameter at h is searched first
    // and the value is read there.
    return curve.Evaluate(curve.FindtAtX(h)).y;
}

void CParamQuickEditor::update_data()
{
    // Every section or batten is rewritten, not just those near the moved handle. The two curves
    // only approximate the original distribution, so even the first small drag replaces uneven
    // values with smooth ones.
    if (!m_sail)
        return;
    if (m_parameter == P::Roach && !m_sail->GetBattenList().empty()) {
        // Batten positions are already percent of the luff, so they go to ValueAt without
        // conversion.
        for (CSailBatten* b : m_sail->GetBattenList())
            b->SetRoach(modelunits::truncate(ValueAt(b->GetLeechPosition())));
        return;
    }
    const bool fromClew = MeasuredFromClew();
    for (CSailSection* s : m_sail->GetSections()) {
        double h = s->GetPosition() * 100.0;
        if (fromClew) {
            const double d = m_sail->GetClewSection()->GetPosition();
            // The percent form of the clew mapping in get_section_data: with the clew at -0.25, a
            // section at 0.5 reads the curves at height 60.
            h = (h - 100.0 * d) / (1.0 - d);
        }
        set_section_data(s, ValueAt(h));
    }
}

std::vector<Point3d> CParamQuickEditor::range_points()
{
    std::vector<Point3d> points;
    if (!m_sail)
        return points;
    const std::vector<CSailBatten*>& battens = m_sail->GetBattenList();
    if (m_parameter == P::Roach && !battens.empty()) {
        const double L = m_sail->GetLuffLength();
        std::vector<CSailSection*>& sections = m_sail->GetSections();
        // With negative sections the lowest two sections stand for the start of the leech;
        // otherwise it starts at zero. The limit on the loop keeps a sail with a single section
        // within its list.
        if (m_sail->HasNegSections()) {
            for (size_t i = 0; i < std::min<size_t>(2, sections.size()); ++i)
                points.push_back(get_section_data(sections[i]));
        } else {
            points.emplace_back(0.0, 0.0, 0.0);
        }
        for (CSailBatten* b : battens)
            points.emplace_back(b->GetLeechPosition() / 100 * L, b->GetRoach(), 0.0);
        points.emplace_back(L, 0.0, 0.0);
    } else {
        for (CSailSection* s : m_sail->GetSections())
            points.push_back(get_section_data(s));
    }
    return points;
}

// The range is read from samples of the chain, so a crest between two sections counts too. Values
// from 3 to 8 give 0 to 8, and values from -6 to -2 give -6 to 0, which keeps the height axis in
// the picture.
void CParamQuickEditor::find_max_min_y(double& maximum, double& minimum)
{
    const std::vector<Point3d> samples = ChainSamples(range_points());
    maximum = samples.empty() ? 0.0 : samples.front().y;
    minimum = maximum;
    for (const Point3d& p : samples) {
        maximum = std::max(maximum, p.y);
        minimum = std::min(minimum, p.y);
    }
    minimum = std::min(minimum, 0.0);
    maximum = std::max(maximum, 0.0);
}

// ---- Drawing -------------------------------------------------------------------------

void CParamQuickEditor::DrawCurve(Gdiplus::Graphics& g, int width, int height, std::list<selectPoint*>* handles)
{
    double maximum = 0.0, minimum = 0.0;
    find_max_min_y(maximum, minimum);
    // A distribution that is 0 everywhere has no range to fit to the window.
    const double range = maximum > minimum ? maximum - minimum : kEmptyRange;
    const double zoom = m_sail ? m_sail->GetVZoom() : 1.0;
    const double paramScale = m_sail ? m_sail->GetParamScale() : 1.0;
    const Point2i origin = m_sail ? m_sail->GetVOffset() : Point2i(0, 0);
    // At zoom 1 a width of 600 gives 5 pixels per percent, leaving 100 pixels for margins. A
    // height of 300 with a range of 20 and parameter scale 1 gives 10 pixels per unit, so the
    // distribution fills two thirds of the height.
    const Point2d scale((width - 100) / 100.0 * zoom, height / (range * 1.5) * paramScale * zoom);
    // The axes are drawn first so that the curves and handle markers lie on top of them.
    DrawXAxis(g, origin, scale.x);
    // When all values are 0 the axis still needs some length, so it shows the upper half of the
    // substitute range, 0 to 0.5.
    DrawYAxis(g, origin, scale.y, maximum > minimum ? maximum : kEmptyRange / 2, IsLengthParameter());
    DrawCurve(g, width, height, origin, scale, handles);
}

void CParamQuickEditor::DrawCurve(Gdiplus::Graphics& g, int, int, Point2i origin, Point2d scale,
                                  std::list<selectPoint*>* handles)
{
    if (handles) {
        // The list owns its records. A pointer to a handle kept from an earlier drawing is
        // dangling after this, so callers should remember the handle's number instead.
        for (selectPoint* p : *handles)
            delete p;
        handles->clear();
    }
    // Stored before anything is drawn, because the pixel conversion below reads the members and
    // not the arguments.
    m_origin = origin;
    m_hScale = scale.x;
    m_vScale = scale.y;
    const int radius = GetGlobalSettings()->GetSelectPointDisplayRadius();
    Gdiplus::Pen curvePen(Gdiplus::Color(0xFF0000FF), 2.0f);
    Gdiplus::Pen legPen(Gdiplus::Color(0xFFFF8080), 2.0f);
    Gdiplus::Color white(0xFFFFFFFF);
    auto pixel = [&](const Point3d& p) { return ToPixel(p, m_origin, m_hScale, m_vScale); };
    auto line = [&](Gdiplus::Pen& pen, const Point3d& a, const Point3d& b) {
        const Point2i pa = pixel(a);
        const Point2i pb = pixel(b);
        g.DrawLine(&pen, pa.x, pa.y, pb.x, pb.y);
    };
    auto drawCurve = [&](const BezierCurveD& curve) {
        const std::vector<Point3d> s = curve.Sample(0.0, 1.0, kDrawStep);
        for (size_t i = 1; i < s.size(); ++i)
            line(curvePen, s[i - 1], s[i]);
        // The legs tie each inner control point to the end of the curve it steers.
        line(legPen, curve.GetControlPoint(0), curve.GetControlPoint(1));
        line(legPen, curve.GetControlPoint(3), curve.GetControlPoint(2));
    };
    auto handle = [&](const Point3d& p, int number) {
        const Point2i at = pixel(p);
        // Each record holds both the pixel, for picking with the mouse, and the height and value.
        // Its number is the one UiUpdate switches on.
        if (handles)
            handles->push_back(new selectPoint(at, Point2d(p.x, p.y), radius, number,
                                               static_cast<axis_type>(kHandleAxis), static_cast<object_type>(0), 0));
        UiUtils::DrawMarker(g, at.x, at.y, white, radius);
    };
    drawCurve(m_lower);
    for (int i = 0; i < 4; ++i)
        handle(m_lower.GetControlPoint(i), i);
    drawCurve(m_upper);
    // The upper curve's first control point is the joint, already listed as handle 3, so its
    // remaining points become 4, 5 and 6.
    for (int i = 1; i < 4; ++i)
        handle(m_upper.GetControlPoint(i), 3 + i);
}

void CParamQuickEditor::DrawXAxis(Gdiplus::Graphics& g, Point2i origin, double scale)
{
    Gdiplus::Pen axisPen(Gdiplus::Color(0xFF000000), 1.0f);
    Gdiplus::Pen tickPen(Gdiplus::Color(0xFF0000FF), 1.0f);
    Gdiplus::SolidBrush text(Gdiplus::Color(0xFF0000FF));
    Gdiplus::SolidBrush box(Gdiplus::Color(0xFFCCD9FA));
    const std::unique_ptr<Gdiplus::Font> font = LabelFont();
    const bool picture = paramplots::RoundPlotTicks::On();
    g.DrawLine(&axisPen, origin.x, origin.y, origin.x + modelunits::roundHalfUp(100 * scale), origin.y);
    for (int h = 0; h <= 100; h += 10) {
        // At 5 pixels per percent and an origin at 60 the ticks stand 50 pixels apart, from 60 to
        // 560.
        const int x = origin.x + modelunits::roundHalfUp(h * scale);
        CString label;
        label.Format("%d", h);
        if (picture)
            UiUtils::DrawTextA(x, origin.y + kTickLength, label, text, box, *font, g, kBelow);
        else
            UiUtils::DrawTextA(x, origin.y + 6, label, text, box, *font, g);
        g.DrawLine(&tickPen, x, origin.y, x, origin.y + kTickLength);
    }
}

void CParamQuickEditor::DrawYAxis(Gdiplus::Graphics& g, Point2i origin, double scale, double maximum,
                                  bool displayUnits)
{
    Gdiplus::Pen axisPen(Gdiplus::Color(0xFF000000), 1.0f);
    Gdiplus::Pen tickPen(Gdiplus::Color(0xFF0000FF), 1.0f);
    Gdiplus::SolidBrush text(Gdiplus::Color(0xFF0000FF));
    Gdiplus::SolidBrush box(Gdiplus::Color(0xFFCCD9FA));
    const std::unique_ptr<Gdiplus::Font> font = LabelFont();
    const bool picture = paramplots::RoundPlotTicks::On();
    g.DrawLine(&axisPen, origin.x, origin.y, origin.x,
               origin.y - modelunits::roundHalfUp(maximum * scale));
    // The conversion affects only the labels: ticks are placed from tick.value with the same scale
    // as the curve, so a change of display units does not move them.
    const auto shown = [&](double v) { return displayUnits ? GetGlobalSettings()->ToUiUnits(v) : v; };
    for (const paramplots::ValueTick& tick : paramplots::QuickAxisTicks(maximum, shown)) {
        const int y = origin.y - modelunits::roundHalfUp(tick.value * scale);
        if (picture)
            UiUtils::DrawTextA(origin.x - kTickLength, y, CString(tick.label.c_str()), text, box, *font, g, kLeft);
        else
            UiUtils::DrawTextA(origin.x - 40, y - 10, CString(tick.label.c_str()), text, box, *font, g);
        g.DrawLine(&tickPen, origin.x - kTickLength, y, origin.x, y);
    }
}

// ---- Handles -------------------------------------------------------------------------

void CParamQuickEditor::UiUpdate(int handle, CPoint point)
{
    // Before any drawing there is no scale to take the pixel back to a value with; the
    // sail's values must not become infinities.
    if (m_hScale == 0.0 || m_vScale == 0.0 || !std::isfinite(m_hScale) || !std::isfinite(m_vScale))
        return;
    // The inverse of ToPixel: with origin (60, 250) and scales 5 and 10, pixel (260, 150) gives
    // height 40 and value 10.
    const Point3d m((point.x - m_origin.x) / m_hScale, (m_origin.y - point.y) / m_vScale, 0.0);
    // Pointers into the curves themselves, so the assignments below edit them in place. lower[3]
    // and upper[0] are two copies of the joint and must be kept equal.
    Point3d* lower[4] = {&m_lower.GetControlPoint(0), &m_lower.GetControlPoint(1), &m_lower.GetControlPoint(2),
                         &m_lower.GetControlPoint(3)};
    Point3d* upper[4] = {&m_upper.GetControlPoint(0), &m_upper.GetControlPoint(1), &m_upper.GetControlPoint(2),
                         &m_upper.GetControlPoint(3)};
    auto pixel = [&](const Point3d& p) { return ToPixel(p, m_origin, m_hScale, m_vScale); };
    // The leg opposite the moved one swings to the far side of the joint, on the line
    // from the mouse through the joint, keeping its drawn length. Dropped on the joint
    // the mouse gives no direction, and the opposite leg stays.
    auto swing = [&](Point3d& opposite) {
        const Point3d J = *lower[3];
        const Point2i j = pixel(J);
        const Point2i o = pixel(opposite);
        const double ux = j.x - point.x;
        const double uy = j.y - point.y;
        const double u = std::hypot(ux, uy);
        if (!(u > 0.0))
            return;
        // Direction and length are measured in pixels because the two axes have different scales;
        // a leg turned in curve units would change its length on screen.
        const double l = std::hypot(static_cast<double>(o.x - j.x), static_cast<double>(o.y - j.y));
        // With the joint at pixel (200, 100), the mouse at (170, 140) and a leg of 25 pixels, the
        // direction is (30, -40) / 50 and the leg ends at pixel (215, 80). The minus sign turns
        // the downward pixel y into an upward value.
        opposite = Point3d(J.x + l * (ux / u) / m_hScale, J.y - l * (uy / u) / m_vScale, J.z);
    };
    switch (handle) {
    case 0: {
        // An end handle moves only in value, so the curves keep covering the same heights. Its
        // neighbour takes the same change, which keeps the slope at the end.
        const double change = m.y - lower[0]->y;
        lower[0]->y = m.y;
        lower[1]->y += change;
        break;
    }
    case 1: *lower[1] = m; break;
    case 2:
        *lower[2] = m;
        // Runs after the dragged leg is set and turns the other curve's leg, so both legs stay on
        // one line through the joint.
        swing(*upper[1]);
        break;
    case 3: {
        // The offset has to be taken before the joint is overwritten. Moving both legs by it keeps
        // their directions and lengths, and so the smooth joint.
        const Point3d offset(m.x - lower[3]->x, m.y - lower[3]->y, 0.0);
        *lower[3] = Point3d(m.x, m.y, lower[3]->z);
        *upper[0] = *lower[3];
        *lower[2] = *lower[2] + offset;
        *upper[1] = *upper[1] + offset;
        break;
    }
    case 4:
        *upper[1] = m;
        swing(*lower[2]);
        break;
    case 5: *upper[2] = m; break;
    case 6: {
        // The same rule as for handle 0, at the upper end.
        const double change = m.y - upper[3]->y;
        upper[3]->y = m.y;
        upper[2]->y += change;
        break;
    }
    default: break;
    }
    // A virtual call, so a derived editor writes to its own target. Nothing is redrawn here; the
    // handle list stays as it was until the next DrawCurve.
    update_data();
}
