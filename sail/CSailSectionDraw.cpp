// A design section drawn: in the sail's 3D picture and its mesh files, in the sail's
// elevation views, and in the section editor's plan view, where the selected section
// shows the handles a sailmaker drags and every drawing lists the boxes picked later.
#include "sail/CSailSection.h"

#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

using modelunits::kPi;
using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Samples per half in the elevation views and the mesh output.
constexpr double kElevationStep = 0.05;
// The plan view's margins: the aligned chord starts 10 pixels in from the view's
// corner and leaves 50 pixels of the width; every point sits 10 pixels lower.
constexpr int kPlanInset = 10;
constexpr int kPlanWidthMargin = 50;
constexpr int kPlanDrop = 10;
// A device-context box reaches 5 pixels each side; a GDI+ box the settings' factor
// times this.
constexpr int kBoxHalf = 5;
// The colour of a selected section in the plan view.
constexpr COLORREF kSelectedPlanColour = RGB(0, 0, 180);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kSelectedElevationColour = RGB(0, 0, 255);
constexpr Gdiplus::ARGB kOpaqueRed = 0xFFFF0000u;
// GDI+ boxes are filled half-transparent white.
constexpr BYTE kBoxFillAlpha = 128;
constexpr float kGdiPlusPenWidth = 1.5f;

// The editor's handle numbers.
constexpr int kLuffHandle = 0;
// The values 1, 3, 4, 5 and 10 equal Camber, Twist, EntryAngle, ExitAngle and MidMagAft of
// ParamType_t, so a box's param can be used as a parameter number. 0, 9, 11 and 21 are not in that
// enum and exist as handles alone; a new handle must avoid the enum's numbers.
constexpr int kMaxDepthHandle = 1;
constexpr int kLeechHandle = 3;
constexpr int kEntryAngleHandle = 4;
constexpr int kExitAngleHandle = 5;
constexpr int kEntryMagHandle = 9;
constexpr int kMidAftHandle = 10;
constexpr int kExitMagHandle = 11;
constexpr int kMidForeHandle = 21;

// Blue through cyan, yellow and red in steps of 8 over the section's height.
constexpr std::array<std::array<unsigned char, 3>, 128> MakePalette()
{
    // The five ramps meet without a jump of more than 8: blue runs 131 to 251, green 3 to 251 at
    // blue 255, red 3 to 251 while blue falls 251 to 3, green 251 to 3, then red 251 down to 131.
    // Each value stays within 0 to 255, so the casts in set lose nothing.
    std::array<std::array<unsigned char, 3>, 128> p{};
    auto set = [&p](int i, int r, int g, int b) {
        p[i] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b)};
    };
    for (int i = 0; i < 16; ++i)
        set(i, 0, 0, 131 + 8 * i);
    for (int i = 16; i < 48; ++i)
        set(i, 0, 3 + 8 * (i - 16), 255);
    for (int i = 48; i < 80; ++i)
        set(i, 3 + 8 * (i - 48), 255, 251 - 8 * (i - 48));
    for (int i = 80; i < 112; ++i)
        set(i, 255, 251 - 8 * (i - 80), 0);
    for (int i = 112; i < 128; ++i)
        set(i, 251 - 8 * (i - 112), 0, 0);
    return p;
}

// The palette entry of a height: the head (1) and sections above it take the last
// entry, sections below the foot the first, instead of reading past the table.
COLORREF PaletteColour(double position)
{
    // Position 0.5 gives 64, the colour (131, 255, 123). Position 1 gives 128, one past the table,
    // and is clamped to 127; position -0.25 gives -32 and is clamped to 0.
    const int i = std::clamp(modelunits::roundHalfUp(128 * position), 0, 127);
    const auto& c = CSailSection::color_palette[i];
    return RGB(c[0], c[1], c[2]);
}

// Missing settings count as the option being off, which leaves the mid handles answering the
// alternate pick.
bool SectionEditBanks()
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr && settings->GetSectionEditBanks();
}

// The two plan-view devices: each draws a polyline, a line and a box in the given
// colour or in red, and says how it differs where the two forms differ.
class DcDevice {
public:
    static constexpr bool kGdiPlus = false;
    // Curve parameter step of the samples: about 50 segments per half here, half as many in the
    // GDI+ form.
    static constexpr double kStep = 0.02;

    DcDevice(CDC* dc, COLORREF colour) : m_dc(dc), m_given(PS_SOLID, 1, colour), m_red(PS_SOLID, 1, kRed)
    {
        // The pen found in the device is kept so that the destructor can put it back; Use can then
        // ignore what SelectObject returns.
        m_old = m_dc->SelectObject(&m_given);
    }
    // The destructor body runs before the member pens are destroyed, so neither is still selected
    // when GDI deletes it. Copying is disabled because a copy would restore the old pen a second
    // time.
    ~DcDevice() { m_dc->SelectObject(m_old); }
    DcDevice(const DcDevice&) = delete;
    DcDevice& operator=(const DcDevice&) = delete;

    void Polyline(const std::vector<Point2i>& pts, bool red)
    {
        Use(red);
        std::vector<POINT> p;
        p.reserve(pts.size());
        for (const Point2i& q : pts)
            p.push_back(POINT{q.x, q.y});
        m_dc->Polyline(p.data(), static_cast<int>(p.size()));
    }
    void Line(Point2i a, Point2i b, bool red)
    {
        Use(red);
        m_dc->MoveTo(a.x, a.y);
        m_dc->LineTo(b.x, b.y);
    }
    // With the device's current brush.
    RECT Box(Point2i at, bool red)
    {
        Use(red);
        // For a centre of (100, 50) the box is 95 to 105 by 45 to 55. The rectangle drawn is also
        // the one returned, so the pick area matches what is on screen.
        const RECT r{at.x - kBoxHalf, at.y - kBoxHalf, at.x + kBoxHalf, at.y + kBoxHalf};
        m_dc->Rectangle(r.left, r.top, r.right, r.bottom);
        return r;
    }

private:
    void Use(bool red) { m_dc->SelectObject(red ? &m_red : &m_given); }

    CDC* m_dc;
    CPen m_given;
    CPen m_red;
    CPen* m_old = nullptr;
};

class GdiDevice {
public:
    static constexpr bool kGdiPlus = true;
    static constexpr double kStep = 0.04;

    // GDI+ takes the pen with each call, so unlike the device-context form there is no selected
    // object to restore.
    GdiDevice(Gdiplus::Graphics& g, Gdiplus::Color colour)
        : m_g(g), m_given(colour, kGdiPlusPenWidth), m_red(Gdiplus::Color(kOpaqueRed), kGdiPlusPenWidth)
    {
    }

    void Polyline(const std::vector<Point2i>& pts, bool red)
    {
        std::vector<Gdiplus::Point> p;
        p.reserve(pts.size());
        for (const Point2i& q : pts)
            p.emplace_back(q.x, q.y);
        m_g.DrawLines(&PenFor(red), p.data(), static_cast<INT>(p.size()));
    }
    void Line(Point2i a, Point2i b, bool red) { m_g.DrawLine(&PenFor(red), a.x, a.y, b.x, b.y); }
    RECT Box(Point2i at, bool red)
    {
        const GlobalSettings* settings = GetGlobalSettings();
        // The pick area grows with the settings' factor, truncated to whole pixels: a factor of
        // 1.5 gives 7.5 and so 7 pixels each side. Without settings the factor is 1.
        const int h = truncate((settings != nullptr ? settings->GetSelectPointDisplayRadiusFactor() : 1.0) * kBoxHalf);
        m_g.DrawRectangle(&PenFor(red), at.x - h, at.y - h, 2 * h, 2 * h);
        // The fill goes over the outline's inner edge, and being half transparent it lets the
        // curves underneath show through.
        Gdiplus::SolidBrush white(Gdiplus::Color(kBoxFillAlpha, 255, 255, 255));
        m_g.FillRectangle(&white, at.x - h, at.y - h, 2 * h, 2 * h);
        return RECT{at.x - h, at.y - h, at.x + h, at.y + h};
    }

private:
    Gdiplus::Pen& PenFor(bool red) { return red ? m_red : m_given; }

    Gdiplus::Graphics& m_g;
    Gdiplus::Pen m_given;
    Gdiplus::Pen m_red;
};

} // namespace

// MakePalette can be evaluated at compile time, so the table is ready before any dynamic
// initialisation that might read it.
const std::array<std::array<unsigned char, 3>, 128> CSailSection::color_palette = MakePalette();

// ---- The plan view's frame ---------------------------------------------------------------------

struct CSailSection::PlanView {
    // The forward samples run from luff to maximum depth, the aft ones from there to the leech. L,
    // M and E read the end samples, so both vectors must be filled before they are called.
    std::vector<Point3i> fwd;
    std::vector<Point3i> aft;
    double scale = 0.0;
    Point2i origin;
    // The chord's turn out of the x axis in plan, and its tilt out of the horizontal
    // (0 when the chord was not levelled).
    double twist = 0.0;
    double level = 0.0;

    const Point3i& L() const { return fwd.front(); }
    const Point3i& M() const { return fwd.back(); }
    const Point3i& E() const { return aft.back(); }
    // Model y grows down the screen here, with no flip. With scale 0.1 and origin (50, 20) the
    // point (1000, 200) lands at (150, 50), the last 10 pixels being the drop.
    Point2i Screen(double x, double y) const
    {
        return Point2i(roundHalfUp(x * scale) + origin.x, roundHalfUp(y * scale) + origin.y + kPlanDrop);
    }
    Point2i Screen(const Point3i& p) const { return Screen(p.x, p.y); }
    std::vector<Point2i> Screen(const std::vector<Point3i>& pts) const
    {
        std::vector<Point2i> out;
        out.reserve(pts.size());
        for (const Point3i& p : pts)
            out.push_back(Screen(p));
        return out;
    }
    // A model point taken through the same turns as the sampled halves.
    Point3i Turned(const Point3i& p) const
    {
        // The order must stay as in TransformPlan, first the turn in plan and then the levelling,
        // both about the luff; otherwise lines built from model points would not meet the sampled
        // curves.
        Point3i q = p.rotateZabout(L(), twist);
        return level != 0.0 ? q.rotateYabout(L(), level) : q;
    }
    template <class F>
    void ForEach(F f)
    {
        for (Point3i& p : fwd)
            f(p);
        for (Point3i& p : aft)
            f(p);
    }
};

// Samples both halves and brings them into the drawing's frame: either the chord laid along the
// width and scaled to fill it, or the section turned by the sheeting angle at the sail's own scale
// and offset. It uses m_sail unchecked, so callers must test it first.
CSailSection::PlanView CSailSection::TransformPlan(bool gdiplus, bool aligned, int width)
{
    RebuildIfDirty();
    PlanView v;
    const double step = gdiplus ? GdiDevice::kStep : DcDevice::kStep;
    v.fwd = m_curves[0].Sample(0.0, 1.0, step);
    v.aft = m_curves[1].Sample(0.0, 1.0, step);
    const int n = static_cast<int>(v.fwd.size()) - 1;
    // Takes back the turn about the chord that a spinnaker or asymmetric got in its last build, so
    // that the GDI+ view shows the unturned shape.
    if (gdiplus && (IsSpinnaker() || IsAsym()) && m_spinRotated) {
        // Copies, not references: ForEach overwrites the very samples that L and E return, which
        // would move the axis halfway through the turn.
        const Point3i L = v.L();
        const Point3i E = v.E();
        v.ForEach([&](Point3i& p) { p = p.rotateAbout(L, E, -m_spinRotation); });
    }
    const Point3i L = v.L();
    const Point3i E = v.E();
    // The angle is taken without its sign: a chord running 4000 in x and 300 in y gives about
    // 0.075 radians, or 4.3 degrees. The GDI+ form then makes it negative when the leech has the
    // smaller y.
    v.twist = std::fabs(std::atan(static_cast<double>(E.y - L.y) / (E.x - L.x)));
    if (gdiplus && E.y < L.y)
        v.twist = -v.twist;
    if (aligned) {
        // One count serves both halves because they were sampled over the same range with the same
        // step.
        remove_twist(v.fwd.data(), v.aft.data(), n + 1, v.twist);
        // The norm includes the chord's z extent, so the length is already that of the levelled
        // chord although levelling comes later. A 650 pixel view with a 3000 unit chord at zoom 1
        // gives 600 / 3000 = 0.2 pixels per unit.
        v.scale = (width - kPlanWidthMargin) / (v.E() - v.L()).norm() * m_sail->GetSectionZoom();
        // Subtracting the scaled luff puts it at the inset whatever its model position: with luff
        // x 500 and scale 0.2 the origin is 10 - 100 = -90, and the luff lands at 100 - 90 = 10,
        // before the sail's section offset.
        v.origin = m_sail->GetSectionOffset() +
                   Point2i(truncate(kPlanInset - v.L().x * v.scale), truncate(kPlanInset - v.L().y * v.scale));
        // Dragging converts mouse points with these two values, so they must be the ones this
        // drawing used. The in-place branch leaves them alone, and the last aligned frame stays in
        // force.
        m_dragScale = v.scale;
        m_dragOrigin = v.origin;
        const Point3i d = v.E() - v.L();
        if (gdiplus)
            v.level = d.get_angleXZ();
        else if (d.z != 0)
            v.level = std::fabs(std::atan(static_cast<double>(d.z) / d.x));
        // The turn about the y axis through the luff moves x and z but neither the luff nor any y,
        // so the origin computed above still holds.
        if (v.level != 0.0) {
            const Point3i centre = v.L();
            v.ForEach([&](Point3i& p) { p = p.rotateYabout(centre, v.level); });
        }
    } else {
        const bool spinnaker = IsSpinnaker() || IsAsym();
        // Degrees to radians. Spinnakers and asymmetrics are drawn without a sheeting turn.
        const double sheeting = spinnaker ? 0.0 : m_sail->GetSheetingAngle() * kPi / 180;
        const Point3i centre = v.L();
        v.ForEach([&](Point3i& p) { p = p.rotateZabout(centre, -sheeting); });
        v.scale = m_sail->GetHRenderScale();
        v.origin = m_sail->GetHOffset();
        // The chord's twist was not removed in this branch, so the view must report none; with
        // level also 0, Turned leaves a point unchanged.
        v.twist = 0.0;
    }
    return v;
}

// Despite their names, first and last are the starts of two arrays, the forward and the aft
// samples, each of at least n points. Both are turned in plan by -angle about the first forward
// sample; z is untouched. With the luff at the origin, a leech at (4000, 300) and its angle of
// 0.075 end at about (4011, 0).
void CSailSection::remove_twist(Point3i* first, Point3i* last, int n, double angle)
{
    // The pivot is read from first[0], which does not exist for an empty half.
    if (n < 1)
        return;
    // The pivot is copied before the loop because the loop writes to first[0] as well.
    const double x0 = first[0].x;
    const double y0 = first[0].y;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    auto turn = [&](Point3i& p) {
        const double dx = p.x - x0;
        const double dy = p.y - y0;
        p.x = truncate(x0 + truncate(dx * c + dy * s));
        p.y = truncate(y0 + truncate(-dx * s + dy * c));
    };
    for (int i = 0; i < n; ++i) {
        turn(first[i]);
        turn(last[i]);
    }
}

// ---- Plan drawings ---------------------------------------------------------------------------

template <class Device>
void CSailSection::DrawSelectBox(Device& device, Point2i at, int param, bool alternate, bool red)
{
    // Boxes are listed in drawing order, and that order matters: where several hold the mouse
    // point, the last one wins the pick.
    m_selectBoxes.push_back(SelectBox{device.Box(at, red), param, alternate});
}

template <class Device>
void CSailSection::DrawSimpleOn(Device& device, int width, bool aligned)
{
    PlanView v = TransformPlan(Device::kGdiPlus, aligned, width);
    device.Polyline(v.Screen(v.fwd), false);
    device.Polyline(v.Screen(v.aft), false);
    // The list describes the latest drawing alone. The selected box is kept apart in
    // m_selectedBox, so the picked handle stays red through redraws.
    m_selectBoxes.clear();
    const int picked = m_selectedBox.param;
    // The GDI+ form marks the luff red on any selected section, whichever handle was picked; the
    // device-context form leaves it in the given colour.
    DrawSelectBox(device, v.Screen(v.L()), kLuffHandle, false, Device::kGdiPlus && m_selected);
    DrawSelectBox(device, v.Screen(v.M()), kMaxDepthHandle, false, m_selected && picked == kMaxDepthHandle);
    DrawSelectBox(device, v.Screen(v.E()), kLeechHandle, false, m_selected && picked == kLeechHandle);
    device.Line(v.Screen(v.L()), v.Screen(v.E()), false);
}

template <class Device>
void CSailSection::DrawSelectedOn(Device& device, int width, bool handles)
{
    // Aligned in both forms, so each call also refreshes the drag scale and origin that its
    // handles rely on.
    PlanView v = TransformPlan(Device::kGdiPlus, true, width);
    const int picked = m_selectedBox.param;

    // Depth lines square to the chord, at fixed stations or about the draft.
    {
        // These come from the model curves, not from the turned samples, and are read after
        // TransformPlan because that call rebuilds a dirty section.
        const Point3i L = m_curves[0].GetControlPoint(0);
        const Point3i E = m_curves[1].GetControlPoint(3);
        const Point3d u = (E - L).normal();
        const double c = (E - L).norm();
        // The GDI+ stations lie midway between luff and draft and midway between draft and leech:
        // a draft of 40 gives 0.2 and 0.7 of the chord.
        const double f1 = Device::kGdiPlus ? m_draft / 200 : 0.25;
        const double f2 = Device::kGdiPlus ? (m_draft + (100 - m_draft) / 2) / 100 : 0.75;
        const bool turnBack = Device::kGdiPlus && (IsSpinnaker() || IsAsym()) && m_spinRotated;
        const double f[2] = {f1, f2};
        for (int half = 0; half < 2; ++half) {
            // A lies on the chord, and the plane through it square to the chord cuts the half at
            // B. When that half has no cut, its line is left out.
            const Point3i A = L + u * (f[half] * c);
            Point3i B;
            double t = 0.0;
            if (!m_curves[half].PlaneIntersectPoint(A, u, B, t))
                continue;
            // B needs the same turn back as the samples. A lies on the axis of that turn, so it
            // stays where it is.
            if (turnBack)
                B = B.rotateAbout(L, E, -m_spinRotation);
            device.Line(v.Screen(v.Turned(A)), v.Screen(v.Turned(B)), false);
        }
    }

    device.Polyline(v.Screen(v.fwd), false);
    device.Polyline(v.Screen(v.aft), false);
    m_selectBoxes.clear();
    // The leech gets no box in this drawing, so the twist handle cannot be picked from it.
    DrawSelectBox(device, v.Screen(v.L()), kLuffHandle, false, false);
    DrawSelectBox(device, v.Screen(v.M()), kMaxDepthHandle, false, m_selected && picked == kMaxDepthHandle);

    if (m_selected && handles) {
        // Tangents are directions, so they are turned about the origin and not about the luff, by
        // the same angles as the samples.
        auto plan = [&](const Point3i& t) {
            const Point3i r = t.rotateZ(v.twist);
            return v.level != 0.0 ? r.rotateY(v.level) : r;
        };
        const bool midAlternate = !SectionEditBanks();
        // An inner control point of a cubic Bezier lies a third of the end tangent away from the
        // end, so the handle's tip is drawn there.
        const Point3i entry = v.L() + plan(m_points[3] / 3);
        const bool entryRed = picked == kEntryAngleHandle || picked == kEntryMagHandle;
        device.Line(v.Screen(v.L()), v.Screen(entry), entryRed);
        DrawSelectBox(device, v.Screen(entry), kEntryAngleHandle, false, entryRed);
        // The angle and magnitude boxes share one spot; the alternate flag decides which of them a
        // pick takes. Both turn red when either is the picked one.
        DrawSelectBox(device, v.Screen(entry), kEntryMagHandle, true, entryRed);

        // The exit tangent points onward past the leech, so it is subtracted to bring the handle
        // back along the section.
        const Point3i exit = v.E() - plan(m_points[5] / 3);
        const bool exitRed = picked == kExitAngleHandle || picked == kExitMagHandle;
        device.Line(v.Screen(v.E()), v.Screen(exit), exitRed);
        DrawSelectBox(device, v.Screen(exit), kExitAngleHandle, false, exitRed);
        DrawSelectBox(device, v.Screen(exit), kExitMagHandle, true, exitRed);

        const Point3i& M = v.M();
        if constexpr (Device::kGdiPlus) {
            const Point3i m = plan(m_points[4] / 3);
            const bool separate = m_sail->GetUseForeAftMaxHandleLength();
            // The drawn mid tangent carries the forward magnitude, and k stretches it for the aft
            // side. With separate lengths, 0.45 forward and 0.60 aft give k = 1.33; a zero forward
            // magnitude takes 1 to avoid the division. Otherwise k follows the ratio of the two
            // spans.
            double k = AftToForeRatio();
            if (separate)
                k = m_midMag != 0.0 ? m_midMagAft / m_midMag : 1.0;
            const Point2i aftEnd = v.Screen(M.x + k * m.x, M.y + k * m.y);
            device.Line(v.Screen(M), aftEnd, true);
            DrawSelectBox(device, aftEnd, kMidAftHandle, midAlternate, true);
            const Point2i foreEnd = v.Screen(M.x - m.x, M.y - m.y);
            // With a single mid length the forward leg appears only while the mid handle is
            // picked, and it has no box of its own.
            if (separate || picked == kMidAftHandle)
                device.Line(v.Screen(M), foreEnd, true);
            if (separate)
                DrawSelectBox(device, foreEnd, kMidForeHandle, midAlternate, true);
        } else {
            // The device-context view turns the whole tangent before taking its third.
            const Point3i m = plan(m_points[4]);
            // Dividing by 3.0 keeps the fraction until Screen rounds to pixels.
            const Point2i end = v.Screen(M.x + m.x / 3.0, M.y + m.y / 3.0);
            const bool red = picked == kMidAftHandle;
            device.Line(v.Screen(M), end, red);
            DrawSelectBox(device, end, kMidAftHandle, midAlternate, red);
        }
    }
    device.Line(v.Screen(v.L()), v.Screen(v.E()), Device::kGdiPlus);
}

void CSailSection::DrawSimple(CDC* dc, int width, int /*height*/, COLORREF colour, bool aligned)
{
    // TransformPlan reads the sail's zoom, offsets and angles, so a section without a sail draws
    // nothing and keeps its old boxes.
    if (m_sail == nullptr)
        return;
    DcDevice device(dc, colour);
    DrawSimpleOn(device, width, aligned);
}

void CSailSection::DrawSimple(Gdiplus::Graphics& g, int width, int /*height*/, Gdiplus::Color colour, bool aligned)
{
    if (m_sail == nullptr)
        return;
    GdiDevice device(g, colour);
    DrawSimpleOn(device, width, aligned);
}

void CSailSection::DrawSelected(CDC* dc, int width, int /*height*/, COLORREF colour, bool handles, bool /*unused*/)
{
    if (m_sail == nullptr)
        return;
    DcDevice device(dc, colour);
    DrawSelectedOn(device, width, handles);
}

void CSailSection::DrawSelected(Gdiplus::Graphics& g, int width, int /*height*/, Gdiplus::Color colour, bool handles,
                                bool /*unused*/)
{
    if (m_sail == nullptr)
        return;
    GdiDevice device(g, colour);
    DrawSelectedOn(device, width, handles);
}

void CSailSection::Draw(CDC* dc, int width, int height, bool handles)
{
    if (m_selected)
        DrawSelected(dc, width, height, kSelectedPlanColour, handles, false);
    else
        DrawSimple(dc, width, height, PaletteColour(m_position), false);
}

void CSailSection::Draw(Gdiplus::Graphics& g, int width, int height, bool handles)
{
    Gdiplus::Color colour;
    if (m_selected) {
        colour.SetFromCOLORREF(kSelectedPlanColour);
        DrawSelected(g, width, height, colour, handles, false);
    } else {
        colour.SetFromCOLORREF(PaletteColour(m_position));
        DrawSimple(g, width, height, colour, false);
    }
}

Point2i* CSailSection::DrawSimpleRef(Gdiplus::Graphics& /*g*/, int width, int /*height*/, Gdiplus::Color /*colour*/,
                                     bool aligned)
{
    // Allocated before the sail is tested, so the caller gets an array to delete in either case;
    // without a sail it holds two default points.
    Point2i* ends = new Point2i[2];
    if (m_sail == nullptr)
        return ends;
    // With aligned set, this call still replaces the stored drag scale and origin although nothing
    // is drawn.
    const PlanView v = TransformPlan(true, aligned, width);
    ends[0] = v.Screen(v.L());
    ends[1] = v.Screen(v.E());
    return ends;
}

// ---- OpenGL and mesh output --------------------------------------------------------------------

void CSailSection::DrawGL(double yScale)
{
    RebuildIfDirty();
    m_curves[0].DrawGL(yScale);
    m_curves[1].DrawGL(yScale);
    const GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr || !settings->GetLuffPredictionShowSections() || m_sail == nullptr)
        return;
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (type == CBasicSail::Spinnaker || type == CBasicSail::Asym || type == CBasicSail::Dhow)
        return;
    const colourRef& c = settings->Get3DSectionColourPredicted();
    // The current colour is OpenGL state and stays changed after the return, even when the test
    // below draws no prediction. A caller that goes on drawing must set its own colour again.
    glColor4f(c.r, c.g, c.b, c.a);
    // A sail without a predicted luff line leaves its prediction at the origin.
    if (m_prediction[0].GetControlPoint(0) == Point3i(0, 0, 0))
        return;
    m_prediction[0].DrawGL(yScale);
    m_prediction[1].DrawGL(yScale);
}

void CSailSection::DrawChordGL(double yScale)
{
    // The first control point of the forward half and the last of the aft half are the curve's
    // ends. y takes the same factor as in DrawGL, so the chord meets the curves when both get the
    // same yScale.
    const Point3i& L = m_curves[0].GetControlPoint(0);
    const Point3i& E = m_curves[1].GetControlPoint(3);
    glBegin(GL_LINES);
    glVertex3d(L.x, L.y * yScale, L.z);
    glVertex3d(E.x, E.y * yScale, E.z);
    glEnd();
}

void CSailSection::DrawMesh(MeshWriter& writer)
{
    RebuildIfDirty();
    m_curves[0].DrawMesh(writer);
    m_curves[1].DrawMesh(writer);
}

void CSailSection::DrawChordMesh(MeshWriter& writer)
{
    writer.WriteLine(Point3d(m_curves[0].GetControlPoint(0)), Point3d(m_curves[1].GetControlPoint(3)));
}

// ---- Elevation views ---------------------------------------------------------------------------

namespace {

constexpr int kAlongBoatView = 1;
constexpr int kSideView = 2;

// The elevation views' screen point of a model pair (across, up).
Point2i Elevation(double across, double up, Point2i origin, double scale)
{
    // Height grows upward in the model and downward on the screen, hence the subtraction. With
    // scale 0.1 and origin (200, 400), 500 across and 1500 up give (250, 250).
    return Point2i(roundHalfUp(across * scale + origin.x), roundHalfUp(origin.y - up * scale));
}

// The sail's view mapping for an elevation; a sail on an extra mast is seen along the
// boat from that mast.
bool ElevationFrame(CBasicSail* owner, int view, Point2i& origin, double& scale)
{
    // Origin and scale are written only for a view that draws, so callers must not use them after
    // false.
    if (owner == nullptr || (view != kAlongBoatView && view != kSideView))
        return false;
    scale = owner->GetVRenderScale();
    origin = owner->DesignViewOrigin(view, true);
    return true;
}

} // namespace

// The elevation view's frame and the halves' samples, rebuilt first; false for a view
// that draws nothing.
bool CSailSection::ElevationHalves(ViewAxisType_t axis, std::vector<Point3i> (&halves)[2], Point2i& origin,
                                   double& scale)
{
    // Tested before the rebuild, so an unsupported view leaves a dirty section dirty.
    if (!ElevationFrame(m_sail, static_cast<int>(axis), origin, scale))
        return false;
    RebuildIfDirty();
    for (int h = 0; h < 2; ++h)
        halves[h] = m_curves[h].Sample(0.0, 1.0, kElevationStep);
    return true;
}

void CSailSection::Draw(CDC* dc, ViewAxisType_t axis, int /*unused1*/, int /*unused2*/)
{
    std::vector<Point3i> halves[2];
    Point2i origin;
    double scale = 0.0;
    // The frame is fetched before a pen is selected, so an exception for a missing rig leaves the
    // device context as it was.
    if (!ElevationHalves(axis, halves, origin, scale))
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const COLORREF data = settings != nullptr ? settings->GetDataColour().GetRGB() : RGB(0, 0, 0);
    CPen pen(PS_SOLID, 1, m_selected ? kSelectedElevationColour : data);
    CPen* old = dc->SelectObject(&pen);
    for (const std::vector<Point3i>& half : halves) {
        std::vector<POINT> pts;
        for (const Point3i& p : half) {
            const Point2i q = Elevation(static_cast<int>(axis) == kAlongBoatView ? p.y : p.x, p.z, origin, scale);
            pts.push_back(POINT{q.x, q.y});
        }
        dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    }
    // The pen is a local object and must be out of the device before it is destroyed at the end of
    // the function.
    dc->SelectObject(old);
}

void CSailSection::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*unused1*/, int /*unused2*/, bool mirror)
{
    std::vector<Point3i> halves[2];
    Point2i origin;
    double scale = 0.0;
    if (!ElevationHalves(axis, halves, origin, scale))
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    Gdiplus::Color colour(Gdiplus::Color::Black);
    // Selection comes first, so a selected section below the foot is highlighted, not red. Without
    // settings a selected section, or an unselected one at or above the foot, stays black.
    if (m_selected && settings != nullptr)
        colour = sideview::Opaque(settings->Get3DSectionHighlightColour());
    else if (!m_selected && m_position < 0)
        colour = Gdiplus::Color(kOpaqueRed);
    else if (settings != nullptr)
        colour = sideview::Opaque(settings->GetDataColour());
    Gdiplus::Pen pen(colour, 1.0f);
    for (std::vector<Point3i>& pts : halves) {
        // The mirror flag takes effect in the side view alone; the view along the boat draws its
        // segments unmirrored.
        if (static_cast<int>(axis) == kSideView) {
            UiUtils::DrawPolyLineToScreen(g, pen, pts.data(), static_cast<int>(pts.size()), origin, scale, mirror,
                                          false);
            continue;
        }
        // Written as i + 1 < size because size() - 1 would wrap to a huge unsigned number for an
        // empty half.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point2i a = Elevation(pts[i].y, pts[i].z, origin, scale);
            const Point2i b = Elevation(pts[i + 1].y, pts[i + 1].z, origin, scale);
            g.DrawLine(&pen, a.x, a.y, b.x, b.y);
        }
    }
}
