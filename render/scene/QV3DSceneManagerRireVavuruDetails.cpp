// The design scene's sail details: stripes and trim lines as ribbons on the working
// surface, reef points, tell-tales, windows with their link loops, spreader marks,
// slides, the Cunningham line and the parasail detail.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "geometry/curves/SailSurface.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"
#include "sail/details/SailWindowLinkGroup.h"

#include <memory>
#include <vector>

namespace {

// Both cross sizes are half lengths: a reef cross measures 1000 from tip to tip, a spreader cross
// 2000.
constexpr float kReefCross = 500.0f;
constexpr float kSpreaderCross = 1000.0f;

Point3f RireVavuruDetailToFloat(const Point3i& p)
{
    return Point3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// Four points: a vertical and a horizontal arm of the half length through p.
void PushCross(std::vector<Point3f>& out, const Point3i& p, float half, bool verticalFirst)
{
    const Point3f c = RireVavuruDetailToFloat(p);
    // With p at (100, 20, 3000) and a half length of 500 the vertical arm runs from z 3500 to 2500
    // and the horizontal one from x -400 to 600. The y stays 20 throughout, so the cross lies in a
    // plane of constant y.
    const Point3f vertical[2] = {Point3f(c.x, c.y, c.z + half), Point3f(c.x, c.y, c.z - half)};
    const Point3f horizontal[2] = {Point3f(c.x - half, c.y, c.z), Point3f(c.x + half, c.y, c.z)};
    // The flag changes only the order in which the arms are written, not the shape of the cross.
    const Point3f* arms[2] = {verticalFirst ? vertical : horizontal, verticalFirst ? horizontal : vertical};
    for (const Point3f* arm : arms) {
        // The points are read in pairs, one segment to a pair. Whatever shares this vector must
        // also append an even number of points, or all later segments would join the wrong ends.
        out.push_back(arm[0]);
        out.push_back(arm[1]);
    }
}

} // namespace

// Clears the sail's group once and then lets each helper add to the same handle. The helpers
// called here do not clear anything, so running one alone would put its entities on top of the old
// ones. The sail is used without a test and must not be null. Image markers have a group of their
// own and are rebuilt separately.
void QV3DSceneManagerRireVavuru::RebuildElementsSailDetails(CBasicSail* sail, int sailId)
{
    const QV3DSceneNodeHandle handle{14, sailId};
    ClearRenderGroup(handle);
    RebuildElementsSailDraftStripes(sail, sailId, handle);
    RebuildElementsSailReefPoints(sail, sailId, handle);
    RebuildElementsSailTelltales(sail, sailId, handle);
    RebuildElementsSailWindows(sail, sailId, handle);
    RebuildElementsSailSpreaderMarks(sail, sailId, handle);
    RebuildElementsSailSlides(sail, sailId, handle);

    if (sail->HasCunningham()) {
        // The height is a percentage: 12 asks for the luff and leech at 0.12, while
        // GetCrossCutPoints is given the 12 itself.
        const double h = sail->GetCunninghamHeight();
        const Point3i luff = sail->GetLuffAt(h / 100.0, 0);
        const Point3i leech = sail->GetLeechAt(h / 100.0, 0);
        int n = 0;
        const std::unique_ptr<Point3i[]> cut(sail->GetCrossCutPoints(h, h, luff, leech, n));
        // Just the first three points of the cut are drawn, which makes two segments. A shorter
        // cut is left out, because the strip would read past its end.
        if (cut && n >= 3) {
            auto* lines = new LineList3D;
            lines->InsertStrip(cut.get(), 3);
            AddLinesUnlessEmpty(lines, LineStyle(0, 0, 0, 3.0f), handle);
        }
    }
    if (sail->IsCorvinCustomDetailEnabled()) {
        auto* lines = new LineList3D;
        sail->GetCorvinData().GetGeometry3D(sail, *lines);
        AddLinesUnlessEmpty(lines, LineStyle(0, 0, 0, 2.0f), handle);
    }
}

// All draft stripes go into one model and all trim lines into another, so each kind is a single
// entity with a single colour, whatever the number of stripes.
void QV3DSceneManagerRireVavuru::RebuildElementsSailDraftStripes(CBasicSail* sail, int, QV3DSceneNodeHandle handle)
{
    SailSurface& working = sail->GetSurface(WorkingSurfaceAngle(*sail));
    // Takes the model over: it ends up with the scene or is freed here. Both kinds use the same
    // material, so their colour is set on the entity and not on the material.
    auto addRibbons = [&](Model3D* model, const colourRef& colour) {
        model->RecalculateNormals();
        model->AddBackFacingSurface();
        QV3DModelEntity* entity = CreateEntity(model, m_materials[DraftStripesMaterial], handle, nullptr, 0, -1);
        if (!entity) {
            delete model;
            return;
        }
        float rgba[4];
        colour.GetFloatVec(rgba);
        // GetFloatVec fills four values but only red, green and blue are copied; anything else in
        // m_colour stays as CreateEntity left it.
        std::copy(rgba, rgba + 3, entity->m_colour);
    };
    if (!sail->GetDraftStripes().empty()) {
        auto* model = new Model3D;
        for (CSailDraftStrip* stripe : sail->GetDraftStripes()) {
            // Both positions are percentages: 40 and 60 become 0.4 and 0.6. The luff point depends
            // on both of them, the leech point on the second alone.
            const double a = stripe->GetLuffPos(), b = stripe->GetLeechPos();
            const Point3i luff = sail->GetLuffSurface(a / 100.0, b / 100.0);
            const Point3i leech = sail->GetLeechAt(b / 100.0, 0);
            int n = 0;
            const std::unique_ptr<Point3i[]> geodesic(working.ComputeGeodesic(luff, leech, n, 1.0));
            PushSurfaceStripWidth(*model, *sail, geodesic.get(), n, sail->GetDraftStripeWidth());
        }
        addRibbons(model, sail->GetDraftStripeCol());
    }
    if (!sail->GetTrimLines().empty()) {
        auto* model = new Model3D;
        for (CSailTrimLine* trim : sail->GetTrimLines()) {
            // The value serves as the distance between two parallel lines, half of it to each
            // side: 200 asks GetPoints for the lines at +100 and -100, and each becomes a ribbon.
            const double spacing = trim->GetAngle();
            for (const double side : {0.5, -0.5}) {
                int n = 0;
                const std::unique_ptr<Point3i[]> edge(trim->GetPoints(*sail, spacing * side, n));
                PushSurfaceStripWidth(*model, *sail, edge.get(), n, sail->GetTrimStripeWidth());
            }
        }
        addRibbons(model, sail->GetTrimStripeCol());
    }
}

// Gathers the segments of all reef points into one vector and makes one entity at the end. Roller
// reefing gives just the two end points of the line; otherwise the points between the ends also
// get crosses.
void QV3DSceneManagerRireVavuru::RebuildElementsSailReefPoints(CBasicSail* sail, int, QV3DSceneNodeHandle handle)
{
    std::vector<Point3f> segments;
    SailSurface& surface = sail->GetSurface(0);
    for (CSailReefPoint* reef : sail->GetReefingPoints()) {
        Point3i from, to;
        if (sail->GetUseRollerReefing()) {
            from = reef->GetRollerFootPoint(sail, 0);
            to = reef->GetRollerLeechPoint(sail, 0);
        } else {
            std::vector<Point3i> q;
            reef->build_points(sail, q);
            // The first and last points are the ends of the row and get no cross: of five points,
            // those at 1, 2 and 3 do. Writing i + 1 < size rather than i < size - 1 keeps an empty
            // vector from wrapping round to a huge unsigned bound.
            for (std::size_t i = 1; i + 1 < q.size(); ++i)
                PushCross(segments, q[i], kReefCross, true);
            from = reef->GetLuffPoint(sail, 0);
            to = reef->GetLeechPoint3i(sail, 0);
        }
        int n = 0;
        const std::unique_ptr<Point3i[]> line(surface.GetSurfacePoints(from, to, n));
        // Only the line itself is dropped here; crosses already pushed for this reef point are
        // still drawn.
        if (!line || n < 3)
            continue;
        // The two end segments at each end of the reef line.
        for (int i = 1; i <= 2 && n - i - 1 >= 0; ++i) {
            // With n = 10 the first pass draws 0-1 and 9-8, the second 1-2 and 8-7, and the middle
            // stays open. With n = 3 the index n - i - 1 just reaches 0, and both ends cover the
            // same two segments.
            segments.push_back(RireVavuruDetailToFloat(line[i - 1]));
            segments.push_back(RireVavuruDetailToFloat(line[i]));
            segments.push_back(RireVavuruDetailToFloat(line[n - i]));
            segments.push_back(RireVavuruDetailToFloat(line[n - i - 1]));
        }
    }
    CreateLineListEntity(segments, LineStyle(0, 0, 0, 3.0f), handle);
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailTelltales(CBasicSail* sail, int, QV3DSceneNodeHandle handle)
{
    if (sail->GetTellTales().empty())
        return;
    // Every tell-tale adds to both vectors, so the whole sail needs two entities, one for each
    // colour.
    std::vector<Point3f> first, second;
    for (CSailTellTale* tale : sail->GetTellTales())
        tale->GetLineSegments3D(sail, first, second);
    // The tack swaps the colours and not the segments: on starboard the first set is green and the
    // second red, otherwise the reverse.
    const bool starboard = sail->GetShowStarboardTack();
    const QV3DLinesStyle green = LineStyle(0, 1, 0, 1.0f), red = LineStyle(1, 0, 0, 1.0f);
    CreateLineListEntity(first, starboard ? green : red, handle);
    CreateLineListEntity(second, starboard ? red : green, handle);
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailWindows(CBasicSail* sail, int, QV3DSceneNodeHandle handle)
{
    std::vector<CSailWindow*>& windows = sail->GetWindows();
    if (windows.empty())
        return;
    // Window outlines and link loops share this one list and therefore one style; it is handed
    // over only after the last loop is in.
    auto* lines = new LineList3D;
    for (CSailWindow* window : windows)
        window->GetLineSegments3D(sail, *lines);
    SailSurface& surface = sail->GetSurface(0);
    const int count = static_cast<int>(windows.size());
    auto geodesic = [&](const Point3i& from, const Point3i& to) {
        int n = 0;
        const std::unique_ptr<Point3i[]> path(surface.ComputeGeodesic(from, to, n, 1.0));
        if (path)
            lines->InsertStrip(path.get(), n);
    };
    for (const SailWindowLinkGroup& group : sail->GetWindowLinks()) {
        if (group.m_windows.empty())
            continue;
        // The links name windows by their place in the list. One index out of range, such as 4
        // when there are four windows, drops the whole group, since a loop with a gap would join
        // the wrong neighbours.
        bool inside = true;
        for (int index : group.m_windows)
            inside = inside && index >= 0 && index < count;
        if (!inside)
            continue;
        // The empty test above makes front() valid. A group of 2, 0, 3 is drawn as 2-2, 2-0, 0-3
        // and, after the loop, 3-2.
        const Point3i start = windows[static_cast<std::size_t>(group.m_windows.front())]->GetPoint3d(sail);
        Point3i at = start;
        // The loop begins with the first window to itself, a geodesic of no length.
        for (int index : group.m_windows) {
            const Point3i next = windows[static_cast<std::size_t>(index)]->GetPoint3d(sail);
            geodesic(at, next);
            at = next;
        }
        geodesic(at, start);
    }
    AddLinesUnlessEmpty(lines, LineStyle(0, 0, 0, 1.0f), handle);
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailSpreaderMarks(CBasicSail* sail, int, QV3DSceneNodeHandle handle)
{
    if (!sail->GetMarkSpreaders())
        return;
    int n = 0;
    const std::unique_ptr<Point3i[]> points(sail->GetSpreaderPoints(n, sail->GetDisplayReefingPoint()));
    std::vector<Point3f> segments;
    // A spreader that misses the sail comes back at the origin: it has no mark.
    for (int i = 0; points && i < n; ++i)
        if (points[i] != Point3i())
            PushCross(segments, points[i], kSpreaderCross, false);
    CreateLineListEntity(segments, LineStyle(0, 0, 0, 1.0f), handle);
}

// The slides of all three edges are collected in one model and shown as one black entity.
void QV3DSceneManagerRireVavuru::RebuildElementsSailSlides(CBasicSail* sail, int, QV3DSceneNodeHandle handle)
{
    auto* model = new Model3D;
    sail->GetLuffSlides().GetGeom3D(sail, *model);
    sail->GetFootSlides().GetGeom3D(sail, *model);
    sail->GetGaffSlides().GetGeom3D(sail, *model);
    // Tested before the material is looked at, so a sail without slides does not cause one to be
    // made.
    if (model->Faces().empty()) {
        delete model;
        return;
    }
    model->AddBackFacingSurface();
    // Zero stands for a material not made yet. It is created at the first sail with slides and
    // then kept, so later rebuilds and other sails use the same one; the entry must start at zero
    // for this to work.
    if (m_materials[SlidesMaterial] == 0) {
        m_materials[SlidesMaterial] = m_renderSystem->AddMaterial();
        const float black[4] = {0, 0, 0, 1};
        m_renderSystem->SetMaterialColour(m_materials[SlidesMaterial], black);
    }
    if (!CreateEntity(model, m_materials[SlidesMaterial], handle, nullptr, 0, -1))
        delete model;
}

// The markers have their own group and can be rebuilt without the other details. The group is
// cleared before the test for images, so removing the last image also removes its markers.
void QV3DSceneManagerRireVavuru::RebuildElementsSailImageMarkers(CBasicSail* sail, int sailId)
{
    const QV3DSceneNodeHandle handle{57, sailId};
    ClearRenderGroup(handle);
    if (sail->GetImages().empty())
        return;
    auto* lines = new LineList3D;
    for (CSailImage* image : sail->GetImages())
        image->GetSailImageMarkers(*lines, sail);
    AddLinesUnlessEmpty(lines, LineStyle(1, 1, 1, 2.0f), handle);
}
