// The fibre layout editor's views of one UD-tape group: its tows laid on the mould,
// its path lines, the selected group's construction, every tow path, and its outline.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeOutline.h"
#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/colourRef.h"
#include "geometry/curves/BezierCurveD.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"

#include <cmath>
#include <vector>

namespace {

// Distance by which the tow surface is moved along its normals, off the mould it was laid on.
constexpr double kTapeLift = 1000.0;
// A thousand times the bias of the unselected path lines; the selected group's paths, ticks and
// construction all use it.
constexpr float kSelectedBias = -0.5f;
// Parameter step of the distribution curve's polylines (26 points a half).
constexpr double kDistCurveStep = 0.04;

// Puts a plan point into the XZ plane: its y becomes z and the height y is 0, so (3, 5) becomes
// (3, 0, 5).
Point3d Side(const Point2d& p) { return Point3d(p.x, 0.0, p.y); }

} // namespace

// Gathers the strips of all the active tows of the given paths into one model, so a view has at
// most one surface entity. Without a machine no strip is added. The caller clears the node first;
// nothing is cleared here.
void QV3DSceneManagerFiberLayout::AddTowSurface(const std::vector<CUDTapePath*>& paths, CUDTapeGroup& group,
                                                CSailMold* mold, CUDTapeMachine* machine, QV3DSceneNodeHandle node,
                                                bool checkValid)
{
    auto* tows = new Model3D;
    const CUDTapeConfig& config = group.GetConfig();
    for (CUDTapePath* path : paths) {
        if (!path || !machine)
            continue;
        for (int tow = 0; tow < machine->GetNumTows(); ++tow) {
            if (!machine->IsTowActive(config, tow))
                continue;
            const std::vector<Point3d> left = path->GetTowPathPointsLeft(tow, mold, *machine, config);
            const std::vector<Point3d> right = path->GetTowPathPointsRight(tow, mold, *machine, config);
            // The strip pairs the two sides point by point, so they must be equally long, and it
            // takes at least two pairs to span a face. A tow that fails this is left out while the
            // others still show.
            if (left.size() == right.size() && left.size() > 1)
                tows->PushStrip(left.data(), right.data(), static_cast<int>(left.size()));
        }
    }
    // The all-paths view asks the model for its own validity check; the group's own view is
    // content with a single face.
    const bool show = checkValid ? tows->CheckValid() : !tows->Faces().empty();
    if (show) {
        // The normals have to be worked out first, since the lift moves the points along them.
        tows->RecalculateNormals();
        tows->OffsetAlongNormals(kTapeLift);
    }
    // The model is still owned here when it is not worth showing or when CreateEntity turns it
    // down; in both cases it has to be deleted.
    if (!show || !CreateEntity(tows, m_editorMaterials[1], node, nullptr, 0, -1))
        delete tows;
}

// Draws the tow surface and path lines for any group, then goes on to ticks, construction and
// distribution curve for a selected one only. A null machine costs the surface and the ticks,
// while the rest is still drawn.
void QV3DSceneManagerFiberLayout::RebuildElementsUDTapeEditingView(CUDTapeGroup* group, CSailMold* mold,
                                                                   CUDTapeMachine* machine, QV3DSceneNodeHandle node)
{
    ClearRenderGroup(node);
    AddTowSurface(group->GetPaths(), *group, mold, machine, node, false);

    const bool selected = group->GetSelected();
    const float bias = selected ? kSelectedBias : -0.0005f;
    auto* lines = new LineList3D;
    for (CUDTapePath* path : group->GetPaths())
        if (path)
            lines->InsertStrip(path->GetPoints().data(), static_cast<int>(path->GetPoints().size()));
    const colourRef pathColour = selected ? colourRef(1.0f, 0.0f, 0.0f) : colourRef(0.0f, 0.0f, 0.0f);
    // A list with fewer than two points holds no line, so it is deleted without being offered to
    // the node.
    if (lines->GetData().size() < 2 || !CreateLineListEntity(lines, LineStyle(pathColour, 2.0f, bias), node))
        delete lines;
    if (!selected)
        return;

    const CUDTapeConfig& config = group->GetConfig();
    if (group->GetUsesEdgeCurve() && machine) {
        // Ticks across each curved path, as wide as the tows it lays.
        int first = 0, last = 0;
        machine->GetNumActiveTows(config, first, last);
        // One tow width plus the spacings from first up to but not including last. With first 2
        // and last 5, spacings 2, 3 and 4 are added.
        double span = machine->GetTowWidth();
        for (int i = first; i < last; ++i)
            span += machine->GetSpacing(i);
        // The cast drops the fraction, so a span of 7 gives ticks reaching 3 to each side.
        const int half = static_cast<int>(0.5 * span);
        for (CUDTapePath* path : group->GetPaths()) {
            if (!path)
                continue;
            auto* ticks = new LineList3D;
            const BezierCurveD curve = path->GetCurve();
            for (double t : path->GetCurveSegmentPositions()) {
                const Point3d p = curve.Evaluate(t);
                const Point3d g = curve.TangentAt(t);
                // Turns the tangent a quarter round within the XZ plane and ignores its height. A
                // tangent of (3, 0, 4) gives (-4, 0, 3), which becomes (-0.8, 0, 0.6) at unit
                // length.
                Point3d across(-g.z, 0.0, g.x);
                // Where the tangent is zero or upright there is no direction across; the vector
                // stays zero and both ends of the tick fall on p instead of being divided by zero.
                if (across.norm() > 0.0)
                    across = across / across.norm();
                ticks->Vertex3(p + across * half);
                ticks->Vertex3(p - across * half);
            }
            // Each path has its own list of ticks, so one refused list does not take the other
            // paths' ticks with it.
            if (!CreateLineListEntity(ticks, LineStyle(colourRef(1.0f, 0.0f, 0.0f), 1.0f, kSelectedBias), node))
                delete ticks;
        }
    }
    const QV3DLinesStyle constructionStyle = LineStyle(colourRef(0.0f, 0.75f, 0.0f), 2.0f, kSelectedBias);
    auto* construction = new LineList3D;
    if (group->GetUsesEdgeCurve()) {
        // The handles of the edge curves; a first edge linked to a neighbour is that
        // neighbour's to edit.
        for (int edge : {1, 2}) {
            if (edge == 1 && group->GetLinkIDEdge1() > 0)
                continue;
            const BezierCurveD& curve = group->GetEdgeCurve(edge);
            // Taken two by two, like the ticks, control points 0-1 and 2-3 join each end of the
            // curve to its handle.
            for (int i : {0, 1, 2, 3})
                construction->Vertex3(curve.GetControlPoint(i));
        }
    } else {
        // Without edge curves the four edge points stand in for the handles, paired 1-2 and 3-4.
        for (int i : {1, 2, 3, 4})
            construction->Vertex3(Side(group->GetEdgePoint(i)));
    }
    if (!CreateLineListEntity(construction, constructionStyle, node))
        delete construction;

    if (!group->HasDistributionCurve())
        return;
    // The distribution curve across the group, and the line it is measured from: as
    // long as the curve's ends are apart, at right angles through their middle.
    const std::vector<Point3d> first = group->GetDistributionCurve(0).Sample(0.0, 1.0, kDistCurveStep);
    const std::vector<Point3d> second = group->GetDistributionCurve(1).Sample(0.0, 1.0, kDistCurveStep);
    auto* curve = new LineList3D;
    curve->InsertStrip(first.data(), static_cast<int>(first.size()));
    curve->InsertStrip(second.data(), static_cast<int>(second.size()));
    if (!CreateLineListEntity(curve, constructionStyle, node))
        delete curve;
    // Guards front() and back() below, which must not be called on an empty vector.
    if (first.empty() || second.empty())
        return;
    // The two halves are read as one curve, from the start of the first to the end of the second.
    // For ends at (0, 0, 0) and (10, 0, 0) the middle is (5, 0, 0).
    const Point3d a = first.front(), b = second.back();
    const Point3d middle = a + (b - a) / 2.0;
    const double length = (a - b).norm();
    auto* across = new LineList3D;
    across->Vertex3(middle.translate_orthogonalXZ(a, length));
    across->Vertex3(middle.translate_orthogonalXZ(a, -length));
    if (!CreateLineListEntity(across, LineStyle(colourRef(0.4f, 0.4f, 0.4f), 2.0f, kSelectedBias), node))
        delete across;
}

// Draws the surface of all the tows and, over it, the centre lines tow by tow. A group of style
// UDTAPE_FIBER takes its fibre paths here in place of its ordinary paths, which the group's own
// view keeps to.
void QV3DSceneManagerFiberLayout::RebuildElementsUDTapeEditingViewAllPaths(CUDTapeGroup* group, CSailMold* mold,
                                                                           CUDTapeMachine* machine,
                                                                           QV3DSceneNodeHandle node)
{
    ClearRenderGroup(node);
    const std::vector<CUDTapePath*>& paths =
        group->GetStyle() == UDTAPE_FIBER ? group->GetFiberPaths() : group->GetPaths();
    AddTowSurface(paths, *group, mold, machine, node, true);
    // With no machine there are no tows to walk through, and the node stays as empty as it was
    // cleared.
    if (!machine)
        return;
    const CUDTapeConfig& config = group->GetConfig();
    for (int tow = 0; tow < machine->GetNumTows(); ++tow) {
        if (!machine->IsTowActive(config, tow))
            continue;
        // One list gathers a single tow across all the paths, because the machine gives each tow
        // its own colour and an entity has one line style.
        auto* lines = new LineList3D;
        for (CUDTapePath* path : paths) {
            if (!path)
                continue;
            const std::vector<Point3d> points = path->GetTowPathPoints(tow, mold, *machine, config);
            if (points.size() > 1)
                lines->InsertStrip(points.data(), static_cast<int>(points.size()));
        }
        if (lines->GetData().size() < 2 ||
            !CreateLineListEntity(lines, LineStyle(machine->GetTapeTowColour(tow), 1.0f, -0.0005f), node))
            delete lines;
    }
}

// Shows an outline for three patch styles only. The outline passed in is the same for all groups
// and counts only for the selected one; the others draw the points stored in the group.
void QV3DSceneManagerFiberLayout::RebuildElementsUDTapeEditingViewOutline(CUDTapeGroup* group,
                                                                          QV3DSceneNodeHandle node,
                                                                          std::vector<Point2d> outline)
{
    // Cleared before the style is tested, so a group that changes to a style without an outline
    // loses the old one.
    ClearRenderGroup(node);
    const int style = group->GetStyle();
    if (style != UDTAPE_RADIAL_PATCH && style != UDTAPE_PARALLEL_PATCH && style != UDTAPE_PARALLEL_ELLIPSE)
        return;
    const bool selected = group->GetSelected();
    QV3DLinesStyle look = LineStyle(selected ? colourRef(0.0f, 0.9f, 0.0f) : colourRef(0.25f, 0.25f, 0.25f), 2.0f,
                                    -0.0006f);
    std::vector<Point3d> strip;
    // An empty outline means there is nothing in hand to draw, and the selected group then falls
    // back on its stored points.
    const bool editing = selected && !outline.empty();
    if (editing) {
        // A radial patch runs from its second edge point round the outline to its fourth.
        if (style == UDTAPE_RADIAL_PATCH)
            strip.push_back(Side(group->GetEdgePoint(2)));
        // With three outline points a radial patch ends up with a strip of five, its two edge
        // points being the ends.
        for (const Point2d& p : outline)
            strip.push_back(Side(p));
        if (style == UDTAPE_RADIAL_PATCH)
            strip.push_back(Side(group->GetEdgePoint(4)));
    } else {
        const std::vector<Point2d>& stored = group->GetOutline().GetPoints();
        if (stored.size() > 1)
            for (const Point2d& p : stored)
                strip.push_back(Side(p));
    }
    auto* lines = new LineList3D;
    if (strip.size() > 1)
        lines->InsertStrip(strip.data(), static_cast<int>(strip.size()));
    if (lines->GetData().size() < 2 || !CreateLineListEntity(lines, look, node))
        delete lines;
    // The box belongs to the stored ellipse, so it is left out while the outline passed in is
    // being drawn.
    if (editing || style != UDTAPE_PARALLEL_ELLIPSE)
        return;
    const Point2d p = group->GetEllipseCorner(1), q = group->GetEllipseCorner(2);
    // The two corners are opposite ones, and the first is repeated to close the strip. Corners (0,
    // 0) and (4, 2) give (0, 0), (4, 0), (4, 2), (0, 2) and (0, 0) again in XZ.
    const Point3d box[5] = {{p.x, 0.0, p.y}, {q.x, 0.0, p.y}, {q.x, 0.0, q.y}, {p.x, 0.0, q.y}, {p.x, 0.0, p.y}};
    auto* ellipse = new LineList3D;
    ellipse->InsertStrip(box, 5);
    // Changed only once the outline has been made with the plain style; colour, width and bias
    // carry over to the box.
    look.stipple = true;
    if (!CreateLineListEntity(ellipse, look, node))
        delete ellipse;
}
