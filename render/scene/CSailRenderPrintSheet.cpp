// The printed panel sheet: the whole pattern drawn to scale, turned upright for an
// asymmetric, centred in the page left of two report columns (seam allowances and
// material areas), with the sail's details and its centre of effort, then the heading.
#include "render/scene/CSailRender.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "exchange/CPrintTextData.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/PageDevice.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailWindow.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Pixels kept clear below the pattern and beside it.
constexpr int kSheetMargin = 200;
// The pattern fills at most this share of the page height.
constexpr double kHeightShare = 0.8;
// Half the centre-of-effort cross, pixels.
constexpr int kCoeHalf = 20;

// The defaults are static so that the returned reference stays valid after the call.
const GlobalSettings& SheetSettings()
{
    if (const GlobalSettings* settings = GetGlobalSettings())
        return *settings;
    static const GlobalSettings defaults;
    return defaults;
}

// CreatePointFont takes tenths of a point, so 7 points are passed as 70.
void SelectArial(CDC* dc, CFont& font, int points) { font.CreatePointFont(points * 10, "Arial", dc); }

// Turns a point about the y axis by a radians, anticlockwise with x to the right and z up: a
// quarter turn takes (100, 0, 0) to (0, 0, 100). Results are cut towards zero, not rounded.
Point3i TurnXZ(const Point3i& p, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return Point3i(static_cast<int>(p.x * c - p.z * s), p.y, static_cast<int>(p.x * s + p.z * c));
}

} // namespace

// Lays out the report columns first, since their left edge sets the width left for the pattern,
// then draws the pattern, prints the columns and adds the heading. A null dc is not allowed.
// Without a pattern or sail the page still gets its white ground and heading.
void CSailRender::PrintPanels(CDC* dc, const CString& title, bool fill)
{
    const GlobalSettings& settings = SheetSettings();
    m_mirror = settings.GetFlipped();
    m_fill = fill;
    if (auto* page = dynamic_cast<platform::PageDevice*>(dc))
        page->StartPage();
    m_pageWidth = dc->GetDeviceCaps(HORZRES);
    m_pageHeight = dc->GetDeviceCaps(VERTRES);
    // W shrinks to the space left of the reports, while m_pageWidth keeps the full page.
    int W = m_pageWidth;
    const int H = m_pageHeight;

    CFont small;
    SelectArial(dc, small, 7);
    CFont* previous = dc->SelectObject(&small);
    CPrintTextData text;
    CBasicSail* sail = m_pattern ? m_pattern->GetSail() : nullptr;
    if (m_pattern && sail) {
        for (const CString& report : {sail->GetDesignSeamAllowanceData(), sail->GetMaterialAreaData()})
            if (CPrintTextBlock* block = text.AddTextBlockParagraph(report))
                block->SetTabSpacingInches(0.6);
        // The layout is worked out with the small font selected, and the same font is selected
        // again before the text is printed, so the measured columns match.
        text.SortVerticalLayout(dc, 0);
        text.SortHorizontalLayoutRightAlign(dc, true);
        if (!text.Empty())
            W = static_cast<int>(text.GetTopLeft().x);
    }
    CFont normal;
    SelectArial(dc, normal, 10);
    dc->SelectObject(&normal);
    {
        Gdiplus::Graphics g(dc->GetSafeHdc());
        g.SetPageUnit(Gdiplus::UnitPixel);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        g.FillRectangle(&white, 0, 0, W, H);
        if (m_pattern && sail)
            DrawSheetPattern(g, sail, W, H);
        g.Flush();
    }
    dc->SelectObject(&small);
    text.Print(dc, 0);
    // Puts back the caller's font before small and normal are destroyed at the end of the method.
    dc->SelectObject(previous);
    print_header(dc, title);
}

// Finds the scale and origin that fit the sail into W by H, moves the graphics there and draws
// panels, details, covers, patches and the centre of effort in that frame. The caller must make
// sure that sail and m_pattern are set. It leaves m_printScale and m_printOrigin describing the
// sheet.
void CSailRender::DrawSheetPattern(Gdiplus::Graphics& g, CBasicSail* sail, int W, int H)
{
    const Point3i head = sail->GetHead(false, MAST_MAX_BEND);
    const Point3i clew = sail->GetClew();
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    int nmax = 0;
    Point3i* maxPoints = sail->GetMaxBCurve().GetPoints(nmax);
    const Point3i depth = maxPoints && nmax > 0 ? maxPoints[0] : tack;

    double a = 0.0;
    if (sail->GetSailType() == CBasicSail::Asym) {
        // Throws the rig's text to the caller with the page started.
        CRigData& rig = sail->GetRigData();
        // Example: a straight luff at 1.40 radians and a rig luff angle of 0.10 give 1.40 - 1.47,
        // a turn of about -0.07. Other sail types keep 0 and are not turned.
        a = sail->GetStraightLuffAngle() - (std::numbers::pi / 2 - rig.GetSpinLuffAngle(sail->GetRigMount()));
    }
    // A mirrored sheet draws the plain sail's mirror image, turned the other way round:
    // its extents, and so its scale, are the plain turned sail's.
    const double turn = m_mirror ? -a : a;
    const double maxX = sail->GetLeechBCurve().GetMaxXVal(a);
    const double minX = sail->GetLuffBCurve().GetMinXVal(a);
    const Point3i th = TurnXZ(head, -a);
    // The largest drop from the turned head to the clew, tack or depth point: a head at 12000 over
    // points at 800, 0 and -300 gives 12300. Points above the head cannot pull it below 0.
    double extent = 0.0;
    for (const Point3i& p : {TurnXZ(clew, -a), TurnXZ(tack, -a), TurnXZ(depth, -a)})
        extent = std::max(extent, static_cast<double>(th.z - p.z));
    const double width = maxX - minX;
    // Without a positive size the divisions below have no meaning, so the pattern is left out and
    // the scale and origin stay as they were.
    if (width <= 0.0 || extent <= 0.0)
        return;
    // With W 2200, H 3000, width 5000 and extent 12000, the width allows 0.4 and the height 0.2,
    // so the scale is 0.2.
    const double s = std::min((W - kSheetMargin) / width, kHeightShare * H / extent);
    // Centres the sail in W. With the scale 0.2 above and minX -500, ox is 1100 - 500 + 100 = 700,
    // and the sail spans 600 to 1600. Mirrored, minX becomes the right edge, so the signs change.
    const int ox = m_mirror ? static_cast<int>(W / 2.0 + s * width / 2 + s * minX)
                            : static_cast<int>(W / 2.0 - s * width / 2 - s * minX);
    const double z0 = std::min(depth.z, tack.z);
    // For a sail that is not turned, z0 lands kSheetMargin above the page bottom: z0 -300 at scale
    // 0.2 gives oy 2740 on a 3000 pixel page, and the point is drawn at 2800.
    const int oy = static_cast<int>(s * z0 + (H - kSheetMargin));

    m_printScale = s;
    const Gdiplus::GraphicsState state = g.Save();
    g.TranslateTransform(static_cast<Gdiplus::REAL>(ox), static_cast<Gdiplus::REAL>(oy));
    // A positive GDI+ angle turns clockwise on the page, which is the same as TurnXZ with -a, so
    // the drawing matches the extents measured above.
    g.RotateTransform(static_cast<Gdiplus::REAL>(turn * 180.0 / std::numbers::pi));
    // The transform now carries the sheet's offset. Leaving ox and oy in m_printOrigin as well
    // would apply them twice, and the turn would swing them round.
    m_printOrigin = Point2i(0, 0);

    int counter = 1;
    // The panels go first because their fills would cover details drawn before them.
    draw_zone(g, &m_pattern->GetRootZone(), counter);
    const GlobalSettings& settings = SheetSettings();
    auto& battens = sail->GetBattenList();
    // Battens are numbered down from the list's size: of four, the first is 4 and the last 1. A
    // null entry is passed over without using a number.
    int number = static_cast<int>(battens.size());
    for (CSailBatten* batten : battens) {
        if (!batten)
            continue;
        int n = 0;
        Point3i* points = batten->GetPoints3d(n, -1.0, false);
        draw_batten(g, points, n, number--, settings.GetBattenBaseLine(), batten->GetWidth());
        delete[] points;
    }
    for (CSailReefPoint* reef : sail->GetReefingPoints()) {
        if (!reef)
            continue;
        if (sail->GetUseRollerReefing()) {
            draw_roller_reef(g, sail, reef);
        } else {
            // draw_reef may flip its points in place, so it gets this local list, built anew for
            // each reef.
            std::vector<Point3i> points;
            reef->build_points(sail, points);
            draw_reef(g, points.data(), static_cast<int>(points.size()), 0);
        }
    }
    // The height is held in percent, so 15 asks for the luff point at 0.15.
    if (sail->HasCunningham())
        draw_cunningham(g, sail->GetLuffAt(sail->GetCunninghamHeight() / 100.0, 0));
    for (CSailTellTale* tale : sail->GetTellTales()) {
        if (!tale)
            continue;
        int n = 0;
        Point3i* points = tale->build_points(n, sail);
        draw_telltale(g, points, n, 0);
        delete[] points;
    }
    // Null stripes need no test here, as draw_draft_stripe returns on them.
    for (CSailDraftStrip* stripe : sail->GetDraftStripes())
        draw_draft_stripe(g, sail, stripe);
    for (CSailSlide* slides : {&sail->GetLuffSlides(), &sail->GetFootSlides()}) {
        int n = 0;
        Point3i* points = slides->GetPoints3d(n, sail);
        draw_slide(g, points, n, 0);
        delete[] points;
    }
    for (CSailWindow* window : sail->GetWindows())
        if (window)
            draw_window(g, window->GetPoint3d(sail));
    for (const SailWindowLinkGroup& group : sail->GetWindowLinks())
        draw_window_links(g, group.m_windows);

    DrawSheetCovers(g, sail);
    print_patches(g, sail);

    const Point3i coe = sail->GetMeasure().GetSailCentreOfEffort();
    const Point2i c = ToPrint(coe, m_mirror);
    Gdiplus::Pen red(Gdiplus::Color(255, 255, 0, 0), 2.0f);
    g.DrawLine(&red, c.x - kCoeHalf, c.y, c.x + kCoeHalf, c.y);
    g.DrawLine(&red, c.x, c.y - kCoeHalf, c.x, c.y + kCoeHalf);
    g.DrawEllipse(&red, c.x - kCoeHalf, c.y - kCoeHalf, 2 * kCoeHalf, 2 * kCoeHalf);

    // Takes the shift and turn off again. From here m_printOrigin has to hold the offset itself,
    // so that ToPrint gives page positions without the transform.
    g.Restore(state);
    m_printOrigin = Point2i(ox, oy);
}
