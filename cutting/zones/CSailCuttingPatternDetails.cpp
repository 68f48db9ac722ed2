// Marking the sail's details into the developed panels: battens, reefs, stripes, trim
// lines, tell-tales, windows, pictures, slides, the Cunningham, the knockback and its
// cut-out, spreader, patch and measurement marks and the parasail's curves, in the
// order the plots and cutting files expect, and the older layout's look-up of a
// detail's panels.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/legacy/CSailPanel.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/curves/CGeodesic.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/CUVCover.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailImageVector.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "sail/measure/CUserPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Every detail line goes to the panels with this width: the panels choose their own.
constexpr double kLineWidth = -1.0;
// How far along the luff or foot the knockback looks for the edge's direction, and
// the chord below which a knockback side is drawn straight.
constexpr int kEdgeStep = 500;
constexpr double kShortChord = 500.0;
// A knockback geodesic's points: one per 100 units, but no more than the engine's
// spacing gives once held to 20-60.
constexpr double kKnockbackSpacing = 100.0;
constexpr int kMinGeodesicPoints = 20;
constexpr int kMaxGeodesicPoints = 60;
// The last knockback geodesic's end turned further than this (radians) is dropped.
constexpr double kEndTurn = 0.1;
constexpr int kCutoutGeodesicPoints = 10;
constexpr double kCunninghamMarkSize = 1000.0;
constexpr int kCunninghamTextShift = 1400;
constexpr int kCunninghamLinePoints = 3;

// d turned about the y axis by a.
Point3d TurnAboutY(const Point3d& d, double a)
{
    // A positive quarter turn carries +z to +x and +x to -z. Offset relies on this: at the luff it
    // turns a downward direction by -pi/2 to point towards +x, and on the foot it turns a
    // direction towards -x by +pi/2 to point up.
    return Point3d(d.x * std::cos(a) + d.z * std::sin(a), d.y, -d.x * std::sin(a) + d.z * std::cos(a));
}

// d turned in the x-z plane by a, x towards z: the opposite sense to TurnAboutY, so
// that the cut-out, turned by -pi/2 from the foot's direction towards the tack, stands
// above the foot as the knockback's foot point does.
Point3d TurnInSidePlane(const Point3d& d, double a)
{
    // The sign of a matters here: at -pi/2 the direction (-1, 0, 0) becomes (0, 0, 1), so a foot
    // running back towards lower x gives a cut-out that stands up.
    return Point3d(d.x * std::cos(a) - d.z * std::sin(a), d.y, d.x * std::sin(a) + d.z * std::cos(a));
}

// The geodesic's point count for a knockback side of chord s.
int KnockbackGeodesicPoints(double s)
{
    // A side of 500 units gives 5 + 1 = 6 points. This count wins on sides below about 1900 units,
    // where it is still under the minimum of 20 that the other count is held to.
    const int dense = modelunits::roundHalfUp(s / kKnockbackSpacing) + 1;
    const int spaced = std::clamp(modelunits::roundHalfUp(s / CGeodesic::POINT_SEPARATION) + 1, kMinGeodesicPoints,
                                  kMaxGeodesicPoints);
    return std::min(dense, spaced);
}

// from moved by u turned a quarter turn (sign) about y times length, set onto the
// surface.
Point3i Offset(SailSurface& surface, Point3i from, Point3i toward, double sign, double length)
{
    // Only the direction of toward counts, not its distance. The y part of that direction passes
    // through the turn unchanged, so the moved point is near the surface at best and has to be set
    // onto it before it is used.
    const Point3d u = (toward - from).normal();
    Point3i p = from + TurnAboutY(u, sign * modelunits::kHalfPi) * length;
    surface.GetOffset(p);
    return p;
}

void DrawGeodesic(CSailZone& root, SailSurface& surface, Point3i a, Point3i b, int n, int lineType)
{
    // The array belongs to this function and is freed on return. n is tested after the call, not
    // before: the window groups pass 0, so they get a line only through a count the call writes
    // back into n.
    std::unique_ptr<Point3i[]> g(surface.ComputeGeodesic(a, b, n, 1.0));
    if (g != nullptr && n > 0)
        root.DrawLineDetail(g.get(), n, kLineWidth, lineType);
}

// The first panel whose line (luff or leech) spans height z from its first point to
// its last.
CSailPanel* SpanningPanel(std::vector<CSailPanel*>& panels, bool luff, int z)
{
    // Both ends count as inside, so a height on the seam between two panels goes to the earlier
    // one: with panels 0-1000 and 1000-2000, z = 1000 finds the first. A line whose points run
    // downwards does not match.
    for (CSailPanel* panel : panels) {
        const std::vector<Point3i>& line = luff ? panel->GetLuffPoints() : panel->GetLeechPoints();
        if (!line.empty() && line.front().z <= z && z <= line.back().z)
            return panel;
    }
    return nullptr;
}

} // namespace

// DevelopPanels calls this with false and DevelopFiberPanels with true. The flag reaches the
// cut-out alone, which is then drawn with line type 0 whatever the knockback's own type is.
void CSailCuttingPattern::DrawDetails(bool cutoutAsLine)
{
    // The root keeps the marks of this pass only: the panels were just developed anew.
    m_rootZone.ClearDetails();
    // The sail is tested after the clearing, so a pattern that has lost its sail ends up with no
    // marks instead of the previous ones.
    CBasicSail* sail = m_sail;
    if (sail == nullptr)
        return;
    std::vector<CSailBatten*>& battens = sail->GetBattenList();
    const int battenCount = static_cast<int>(battens.size());
    // The number handed over counts down while the index counts up: of five battens the first gets
    // 5 and the last gets 1.
    for (int i = 0; i < battenCount; ++i)
        battens[i]->DrawToPanels(this, sail, battenCount - i);
    for (CSailReefPoint* reef : sail->GetReefingPoints())
        reef->DrawToPanels(this, sail);
    for (CSailDraftStrip* stripe : sail->GetDraftStripes())
        stripe->DrawToPanels(this, sail);
    for (CSailTrimLine* line : sail->GetTrimLines())
        line->DrawToPanels(this, sail);
    for (CSailTellTale* row : sail->GetTellTales())
        row->DrawToPanels(this, sail);
    std::vector<CSailWindow*>& windows = sail->GetWindows();
    // Ply windows are looked up by their position in the sail's list, hence the index loop. A
    // window that the look-up finds is left out here.
    for (size_t i = 0; i < windows.size(); ++i)
        if (!sail->FindPlyWindow(static_cast<int>(i)))
            windows[i]->DrawToPanels(this, sail);
    for (CSailImage* picture : sail->GetImages())
        picture->DrawToPanels(this, sail);
    for (CSailImageVector* picture : sail->GetVectorImages())
        picture->DrawToPanels(this, sail);
    DrawWindowGroups(sail);
    sail->GetFootSlides().DrawToPanels(this, sail);
    sail->GetLuffSlides().DrawToPanels(this, sail);
    sail->GetGaffSlides().DrawToPanels(this, sail);
    if (sail->HasCunningham())
        DrawCunninghamToPanels(sail);
    DrawKnockbackCutoutToPanel(sail, cutoutAsLine);
    DrawKnockbackCutoutToPatches(sail);
    DrawJobNumberText(sail);
    DrawSpreaderMarks(sail);
    // The settings object may be absent. The optional marks then stay off, while the marks that
    // depend on the sail alone are still drawn.
    if (GetGlobalSettings() != nullptr && GetGlobalSettings()->GetPatchMarkPanels())
        DrawPatchMarks(sail);
    DrawMeasurementPoints(sail);
    if (GetGlobalSettings() != nullptr && GetGlobalSettings()->GetDrawUVCoversToPanels())
        DrawUVCoverMarks(sail);
    if (sail->IsCorvinCustomDetailEnabled())
        sail->GetCorvinData().DrawToPanels(this, sail);
    if (CRireVavuruImport3DM* design = sail->GetImportData3DM())
        design->DrawDetailsToPanels(this, sail);
}

void CSailCuttingPattern::DrawJobNumberText(CBasicSail* sail) { m_rootZone.SetJobDetailText(sail->GetJobNumber()); }

// The mark follows a cross cut at one height on both edges, so the same percentage is used for the
// luff, the leech and both ends of the cut.
void CSailCuttingPattern::DrawCunninghamToPanels(CBasicSail* sail)
{
    const double h = sail->GetCunninghamHeight();
    // The height is held in percent and the edge look-ups take a fraction: 5 becomes 0.05.
    const Point3i luff = sail->GetLuffAt(h / 100.0, 0);
    const Point3i leech = sail->GetLeechAt(h / 100.0, 0);
    int n = 0;
    std::unique_ptr<Point3i[]> cut(sail->GetCrossCutPoints(h, h, luff, leech, n));
    // The mark and the letter below read cut[0], so an empty cut has to leave here.
    if (cut == nullptr || n < 1)
        return;
    // The cut may hold fewer points than the mark's line takes.
    m_rootZone.DrawLineDetail(cut.get(), std::min(n, kCunninghamLinePoints), kLineWidth, 0);
    m_rootZone.DrawLuffMark(cut[0], kCunninghamMarkSize, "");
    m_rootZone.DrawDetailText(cut[0] + Point3i(kCunninghamTextShift, 0, 0), "C");
}

// Draws two independent shapes that share the foot's polyline: the knockback, a chain of sides
// from the luff to the foot, and the cut-out, three sides standing on the foot. Either is skipped
// when the values it needs are zero.
void CSailCuttingPattern::DrawKnockbackCutoutToPanel(CBasicSail* sail, bool cutoutAsLine)
{
    // These two points hold measures, not positions. k1.z is the height on the luff where the
    // outline starts and k2.z the distance along the foot where it ends. k1.y is the first point's
    // distance in from the luff, k2.y and k2.x the height and distance of an optional second one,
    // and k1.x the distance of a point above the foot.
    const Point3i k1 = m_s.knockback[0];
    const Point3i k2 = m_s.knockback[1];
    // Also measures: c.x is the distance along the foot from its end to the cut-out, c.y the
    // cut-out's length along the foot and c.z its depth.
    const Point3i c = m_s.cutout;
    const GlobalSettings* settings = GetGlobalSettings();
    const int knockbackType = settings != nullptr && settings->GetCutKnockbackCutout() ? 1 : 0;
    SailSurface& surface = sail->GetSurface(0.0);
    int footCount = 0;
    std::unique_ptr<Point3i[]> foot(sail->GetFootPoints(footCount));

    if (k1.z != 0 && k2.z != 0) {
        const Point3i L1 = sail->GetLuffAtZ(k1.z, true);
        const Point3i F1 = GeomUtil::PointOnPolyLine(foot.get(), footCount, k2.z);
        // A second point 500 units nearer the foot's start gives the foot's direction at F1, from
        // which the point above the foot is turned.
        const Point3i F0 = GeomUtil::PointOnPolyLine(foot.get(), footCount, k2.z - kEdgeStep);
        // The order of the points is the order of the drawing, since each side joins one point to
        // the next. With every optional point left out the outline is the single side L1 to F1;
        // with all of them it has four sides.
        std::vector<Point3i> outline{L1};
        if (k1.y >= 1)
            outline.push_back(Offset(surface, L1, sail->GetLuffAtZ(k1.z - kEdgeStep, true), -1.0, k1.y));
        if (k2.x > 0 && k2.y > 0) {
            const Point3i L2 = sail->GetLuffAtZ(k2.y, true);
            outline.push_back(Offset(surface, L2, sail->GetLuffAtZ(k2.y - kEdgeStep, true), -1.0, k2.x));
        }
        if (k1.x != 0)
            outline.push_back(Offset(surface, F1, F0, 1.0, k1.x));
        outline.push_back(F1);

        for (size_t i = 1; i < outline.size(); ++i) {
            Point3i p = outline[i - 1];
            Point3i q = outline[i];
            const double s = (q - p).norm();
            if (s < kShortChord) {
                Point3i line[] = {p, q};
                m_rootZone.DrawLineDetail(line, 2, kLineWidth, knockbackType);
                continue;
            }
            // The count goes in as a request and is read again after the call, so the code below
            // works with whatever n holds by then.
            int n = KnockbackGeodesicPoints(s);
            std::unique_ptr<Point3i[]> g(surface.ComputeGeodesic(p, q, n, 1.0));
            if (g == nullptr)
                n = 0;
            // Only the side that ends on the foot is checked. The test reads back to g[n - 3], and
            // requiring more than three points leaves at least three after the last is dropped.
            if (i + 1 == outline.size() && n > 3) {
                const double turn =
                    std::acos(std::clamp((g[n - 2] - g[n - 3]).scalar_prod_angle(g[n - 1] - g[n - 2]), -1.0, 1.0));
                // The turn is the angle between the last two segments. The clamp keeps a cosine
                // that rounding has pushed just past 1 from giving acos no valid result, which
                // would make this test fail silently.
                if (turn > kEndTurn)
                    --n;
            }
            if (n > 0)
                m_rootZone.DrawLineDetail(g.get(), n, kLineWidth, knockbackType);
        }
    }

    // All three measures are needed: without a length or a depth there is no shape to draw.
    if (c.x != 0 && c.y != 0 && c.z != 0) {
        const int cutoutType = cutoutAsLine ? 0 : knockbackType;
        // Measured back from the clew.
        const double l = GeomUtil::SumLength(foot.get(), footCount);
        // A is the end nearer the clew. On a foot of 50000 with c.x = 3000 and c.y = 4000, A lies
        // at 47000 and B at 43000 along the foot.
        const Point3i A = GeomUtil::PointOnPolyLine(foot.get(), footCount, l - c.x);
        const Point3i B = GeomUtil::PointOnPolyLine(foot.get(), footCount, l - (c.x + c.y));
        // The y difference is left out before normalising, so c.z is the depth in the side view
        // and both upper corners move by the same vector.
        const Point3d w = TurnInSidePlane(Point3i(B.x - A.x, 0, B.z - A.z).normal(), -modelunits::kHalfPi) * c.z;
        Point3i A2 = A + w;
        Point3i B2 = B + w;
        A2.y = A.y;
        B2.y = B.y;
        surface.GetOffset(A2);
        surface.GetOffset(B2);
        // The top side is drawn first, then the two uprights from the foot. The fourth side is the
        // foot itself and gets no line.
        DrawGeodesic(m_rootZone, surface, A2, B2, kCutoutGeodesicPoints, cutoutType);
        DrawGeodesic(m_rootZone, surface, A, A2, kCutoutGeodesicPoints, cutoutType);
        DrawGeodesic(m_rootZone, surface, B, B2, kCutoutGeodesicPoints, cutoutType);
    }
}

// Joins the windows of each linked group into a closed loop of geodesics, in the order the group
// lists them: windows 2, 5 and 7 give the sides 2-5, 5-7 and 7-2.
void CSailCuttingPattern::DrawWindowGroups(CBasicSail* sail)
{
    const GlobalSettings* settings = GetGlobalSettings();
    // With window panel export on, DevelopPanels also builds window panels, and the groups marked
    // as ply are left out of the lines here.
    const bool plyPanels = settings != nullptr && settings->GetWindowPanelExport();
    std::vector<CSailWindow*>& windows = sail->GetWindows();
    const auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(windows.size()); };
    SailSurface& surface = sail->GetSurface(0.0);
    for (const SailWindowLinkGroup& group : sail->GetWindowLinks()) {
        if (group.m_windows.empty() || (plyPanels && group.m_ply))
            continue;
        // One index outside the window list drops the whole group, since a loop with a corner
        // missing would be drawn in the wrong shape. This also guards the indexing below.
        if (!std::all_of(group.m_windows.begin(), group.m_windows.end(), valid))
            continue;
        const Point3i first = windows[group.m_windows.front()]->GetPoint3d(sail);
        Point3i previous = first;
        for (int i : group.m_windows) {
            const Point3i next = windows[i]->GetPoint3d(sail);
            DrawGeodesic(m_rootZone, surface, previous, next, 0, 0);
            previous = next;
        }
        DrawGeodesic(m_rootZone, surface, previous, first, 0, 0);
    }
}

void CSailCuttingPattern::DrawSpreaderMarks(CBasicSail* sail)
{
    if (!sail->GetMarkSpreaders())
        return;
    // Marks one set of spreader points with a cross and an S each. The array is owned here, and a
    // null result draws nothing because the loop condition tests it first.
    const auto mark = [&](int reef) {
        int n = 0;
        std::unique_ptr<Point3i[]> points(sail->GetSpreaderPoints(n, reef));
        for (int i = 0; points != nullptr && i < n; ++i) {
            m_rootZone.DrawDetailCross(points[i], SPREADERMARK_SIZE);
            m_rootZone.DrawDetailText(points[i], "S");
        }
    };
    // -1 is no reef's index and asks for the points of the unreefed sail. The reefed sets follow,
    // one for each reefing point.
    mark(-1);
    if (sail->GetMarkReefedSpreaders()) {
        const int reefs = static_cast<int>(sail->GetReefingPoints().size());
        for (int i = 0; i < reefs; ++i)
            mark(i);
    }
}

void CSailCuttingPattern::DrawMeasurementPoints(CBasicSail* sail)
{
    if (!sail->GetMarkMeasurements())
        return;
    CSailMeasure& measure = sail->GetMeasure();
    Point3i leech[4];
    // The four leech and three luff girth points are marked whatever the settings hold; the user's
    // own measurements below need the settings' library.
    measure.GetGirthLeechPoints(leech[0], leech[1], leech[2], leech[3]);
    for (const Point3i& p : leech)
        m_rootZone.DrawLeechMark(p, MEASUREMENTMARK_SIZE, "");
    Point3i luff[3];
    measure.GetGirthLuffPoints(luff[0], luff[1], luff[2]);
    for (const Point3i& p : luff)
        m_rootZone.DrawLuffMark(p, MEASUREMENTMARK_SIZE, "");
    GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr)
        return;
    CUserMeasurementLib& library = settings->GetUserMeasurementLib();
    for (const CSailMeasure::CustomMeasData& entry : measure.GetCustomMeasData()) {
        // Measurements and points are found by name and sail type together. A name the library
        // does not hold for this type is passed over, and DrawUserPoint does the same for a
        // missing end point.
        CUserMeasurement* m = library.GetMeasure(entry.name, sail->GetSailType());
        if (m == nullptr)
            continue;
        DrawUserPoint(library.GetPoint(m->GetPoint1Name(), sail->GetSailType()), sail);
        DrawUserPoint(library.GetPoint(m->GetPoint2Name(), sail->GetSailType()), sail);
    }
}

void CSailCuttingPattern::DrawUVCoverMarks(CBasicSail* sail)
{
    for (CUVCover* cover : sail->GetUVCovers()) {
        int n = 0;
        std::unique_ptr<Point3i[]> outline(cover->GetOutlinePoints3d(0.0, 100.0, n));
        if (outline != nullptr && n > 0)
            m_rootZone.DrawLineDetail(outline.get(), n, kLineWidth, 0);
    }
}

void CSailCuttingPattern::DrawKnockbackCutoutToPatches(CBasicSail* sail)
{
    for (CSailPatch* patch : sail->GetPatchList()) {
        // Cleared before the active test, so a patch that has been switched off does not keep the
        // lines of an earlier pass.
        patch->ClearDetailLines();
        if (!patch->IsActive())
            continue;
        patch->DrawKnockback(GetKnockbackData());
        patch->DrawCutout(GetCutoutData());
    }
}

void CSailCuttingPattern::DrawPatchMarks(CBasicSail* sail)
{
    // The active test applies to the sail's own patches; the detail, spreader and stanchion
    // patches below are passed on without one.
    for (CSailPatch* patch : sail->GetPatchList())
        if (patch->IsActive())
            patch->DrawPatchMarks(this);
    for (CRetrievalDetailPatch* patch : sail->GetDetailPatches())
        patch->DrawToPanels(this, sail);
    for (CSpreaderDetailPatch* patch : sail->GetSpreaderPatches())
        patch->DrawToPanels(this, sail);
    for (CSpreaderDetailPatch* patch : sail->GetStanchionPatches())
        patch->DrawToPanels(this, sail);
}

void CSailCuttingPattern::DrawUserPoint(CUserPoint* point, CBasicSail* sail)
{
    if (point == nullptr)
        return;
    const Point3i at = point->GetSailPosition(sail);
    // The mark depends on the edge the point belongs to: foot and head share the L mark, luff and
    // leech have their own. A point on any other curve gets no mark.
    switch (point->GetCurveType()) {
    case EdgeEnum::Foot:
    case EdgeEnum::Head:
        m_rootZone.DrawDetailL(at, MEASUREMENTMARK_SIZE);
        break;
    case EdgeEnum::Luff:
        m_rootZone.DrawLuffMark(at, MEASUREMENTMARK_SIZE, "");
        break;
    case EdgeEnum::Leech:
        m_rootZone.DrawLeechMark(at, MEASUREMENTMARK_SIZE, "");
        break;
    default:
        break;
    }
}

// Turns the two percentages into points on the sail's edges and leaves the search to the overload
// below. Both results are set to null when there is no sail.
bool CSailCuttingPattern::FindDetailPanels(double luffPercent, double leechPercent, CSailPanel** luffPanel,
                                           CSailPanel** leechPanel)
{
    if (m_sail == nullptr) {
        *luffPanel = nullptr;
        *leechPanel = nullptr;
        return false;
    }
    const Point3i luff = m_sail->GetLuffAt(luffPercent / 100.0, 0);
    const Point3i leech = m_sail->GetLeechAt(leechPercent / 100.0, 0);
    return FindDetailPanels(luffPercent, leechPercent, luff, leech, luffPanel, leechPanel);
}

// The percentages are ignored: the heights of the two points alone pick the panels from the older
// layout's list.
bool CSailCuttingPattern::FindDetailPanels(double, double, Point3i luffPoint, Point3i leechPoint,
                                           CSailPanel** luffPanel, CSailPanel** leechPanel)
{
    *luffPanel = nullptr;
    *leechPanel = nullptr;
    *luffPanel = SpanningPanel(m_panels, true, luffPoint.z);
    if (*luffPanel == nullptr) {
        MessageBoxA(nullptr, "CSailCuttingPattern::FindDetailPanels():: Luff point not found in panels", "Error",
                    MB_OK | MB_ICONERROR);
        return false;
    }
    *leechPanel = SpanningPanel(m_panels, false, leechPoint.z);
    // A missing leech panel returns false without a message, and *luffPanel is already set by
    // then. Callers must go by the return value, not by the first pointer.
    return *leechPanel != nullptr;
}

// This overload hands a whole group of paths to the zone tree; the one below offers a single path
// to each panel of the older layout.
void CSailCuttingPattern::DrawFibersToPanels(Point3d** paths, int count, int* counts, int first, int second)
{
    m_rootZone.DrawFiberGroup(paths, count, counts, first, second);
}

void CSailCuttingPattern::DrawFibersToPanels(Point3i* path, int count, int group, int pathIndex)
{
    for (CSailPanel* panel : m_panels)
        panel->DrawFiberPath(path, count, group, pathIndex);
}
