// Fibre bundles in the fibre editor: dragging handles, moving the whole bundle, guide
// outlines and parallel outlines.
#include "fibres/CSailFiberBundle.h"

#include "geometry/fiberSelectPoint.h"
#include "molds/CSailMold.h"

#include <GL/glu.h>

#include <algorithm>
#include <iterator>

namespace {
// Applies the fibre editor's drags and commands to a bundle's curves. A mouse position becomes a
// model point at the depth of the picked handle, using the matrices stored by the last draw, so a
// bundle must have been drawn before it can be dragged with the mouse. The handle's index then
// selects the curve and control point, by one numbering for plain outlines and another for chains.
// Points are converted to mold fractions before they are stored, and edits end by marking the
// bundle as changed.
Point3d Unit(const Point3d& v)
{
    const double len = v.norm();
    return len > 0.0 ? v / len : v;
}
} // namespace

// Marks the directly linked bundles too, but not the ones linked to those. Either link may be
// null.
void CSailFiberBundle::mark_with_neighbours()
{
    MarkChanged();
    for (CSailFiberBundle* neighbour : link)
        if (neighbour)
            neighbour->MarkChanged();
}

// A mouse position has no depth, so the picked point is projected to find its own, and the mouse
// is unprojected at that depth. The handle thus moves parallel to the screen. The mouse's y must
// count upward as OpenGL's does. On false, out must not be used.
bool CSailFiberBundle::mouse_to_model(const fiberSelectPoint& pick, Point2i mouse, Point3d& out) const
{
    Point3d w;
    const Point3i& m = pick.modelPoint;
    if (gluProject(m.x, m.y, m.z, glModelview, glProjection, glViewport, &w.x, &w.y, &w.z) != GL_TRUE)
        return false;
    return gluUnProject(mouse.x, mouse.y, w.z, glModelview, glProjection, glViewport, &out.x, &out.y, &out.z) ==
           GL_TRUE;
}

// If the position can't be converted, the bundle stays as it was and isn't marked.
void CSailFiberBundle::UpdateUI(fiberSelectPoint* pick, Point2i mouse)
{
    Point3d p;
    if (pick && mouse_to_model(*pick, mouse, p))
        UpdateUI(pick, p);
}

void CSailFiberBundle::UpdateUIMove(fiberSelectPoint* pick, Point2i mouse)
{
    Point3d p;
    if (pick && mouse_to_model(*pick, mouse, p))
        UpdateUIMove(pick, p);
}

// Moves one handle. Indices 0 to 3 belong to the first outline and 4 to 7 to the second, so 6
// means control point 2 of the second; the other ranges are named handles.
void CSailFiberBundle::UpdateUI(fiberSelectPoint* pick, Point3d p)
{
    if (!pick)
        return;
    if (multiSeg) {
        update_multi_ui(pick, p);
        mark_with_neighbours();
        return;
    }
    // Ends are put on the mold's surface before conversion. The point is taken by value, so p
    // stays as given.
    auto onSurface = [this](Point3d q) {
        if (mold)
            mold->ComputeOffset(q);
        return scale_data_rev(q);
    };
    const int index = pick->index;
    if (index >= 0 && index <= 7) {
        BezierCurveD& c = edgeCurve[index / 4];
        const int k = index % 4;
        if (k == 0 || k == 3) {
            // An end keeps its tangent.
            const Point3d q = onSurface(p);
            const int inner = k == 0 ? 1 : 2;
            // Taken before the end moves, as it is measured from the old position. With the end at
            // x 0.2 and its neighbour at 0.3, moving the end to 0.5 puts the neighbour at 0.6.
            const Point3d handle = c.GetControlPoint(inner) - c.GetControlPoint(k);
            c.SetControlPoint(k, q);
            c.SetControlPoint(inner, Point3d(q.x + handle.x, q.y, q.z + handle.z));
        } else {
            c.SetControlPoint(k, scale_data_rev(p));
        }
        ResetEdgePoints();
    } else if (index == handle_distribution) {
        UpdateDistrib(scale_data_rev(p));
    } else if (index >= handle_first_quarter && index < handle_weighting) {
        // The reverse of the numbering in visit_control_points: handle_first_quarter + 4 is the
        // second outline's middle point.
        const int e = (index - handle_first_quarter) / 3;
        const int k = (index - handle_first_quarter) % 3;
        edgeQuarterPoints[e][k] = scale_data_rev(p);
        BezierCurveD& c = edgeCurve[e];
        // The curve is fitted anew through its own ends and the three quarter points, so dragging
        // one of them can shift the whole shape between the ends.
        const Point3d fit[5] = {c.GetControlPoint(0), edgeQuarterPoints[e][0], edgeQuarterPoints[e][1],
                                edgeQuarterPoints[e][2], c.GetControlPoint(3)};
        c.FitCurve(fit, 5);
    } else if (index == handle_weighting) {
        updateInterpolationWeighting(p);
    }
    mark_with_neighbours();
}

// Finds the segment by walking the chains with the same running count as visit_control_points.
// With two segments per chain, index 13 lies in the second chain, which starts at 8: segment 1,
// control point 1.
void CSailFiberBundle::update_multi_ui(fiberSelectPoint* pick, Point3d p)
{
    const int index = pick->index;
    int start = 0;
    for (Chain& chain : edgePoints) {
        const int span = 4 * static_cast<int>(chain.size());
        if (index >= start && index < start + span) {
            const int j = (index - start) / 4;
            // Every chain starts at a multiple of 4, so the remainder of the whole index is
            // enough.
            const int k = index % 4;
            auto it = std::next(chain.begin(), j);
            BezierCurveD& seg = **it;
            // Neighbouring segments in a chain share a joint, point 3 of one being point 0 of the
            // next. Both copies have to be moved together or the chain would come apart.
            BezierCurveD* prev = j >= 1 ? *std::prev(it) : nullptr;
            BezierCurveD* next = std::next(it) != chain.end() ? *std::next(it) : nullptr;
            Point3d q = p;
            // Only the ends are put on the mold; handles stay where they were dragged.
            if (k == 0 || k == 3) {
                if (mold)
                    mold->ComputeOffset(q);
            }
            q = scale_data_rev(q);
            switch (k) {
            case 0:
                // The handle is set before the end, because its offset is measured from the end's
                // old position.
                seg.SetControlPoint(1, q + (seg.GetControlPoint(1) - seg.GetControlPoint(0)));
                seg.SetControlPoint(0, q);
                if (prev) {
                    prev->SetControlPoint(2, q + (prev->GetControlPoint(2) - prev->GetControlPoint(3)));
                    prev->SetControlPoint(3, q);
                }
                break;
            case 1:
                seg.SetControlPoint(1, q);
                if (prev) {
                    // The joint stays smooth: the previous segment's handle turns with this one.
                    const Point3d u = Unit(seg.GetControlPoint(1) - seg.GetControlPoint(0));
                    // Only the direction is taken over; the other handle keeps its own length. If
                    // the dragged handle lies on the joint, the direction is zero and the other
                    // handle falls onto the joint as well.
                    const double len = (prev->GetControlPoint(3) - prev->GetControlPoint(2)).norm();
                    prev->SetControlPoint(2, prev->GetControlPoint(3) - u * len);
                }
                break;
            case 2:
                seg.SetControlPoint(2, q);
                if (next) {
                    // The same as case 1, seen from the segment's far end.
                    const Point3d u = Unit(seg.GetControlPoint(2) - seg.GetControlPoint(3));
                    const double len = (next->GetControlPoint(1) - next->GetControlPoint(0)).norm();
                    next->SetControlPoint(1, next->GetControlPoint(0) - u * len);
                }
                break;
            default:
                seg.SetControlPoint(2, q + (seg.GetControlPoint(2) - seg.GetControlPoint(3)));
                seg.SetControlPoint(3, q);
                if (next) {
                    next->SetControlPoint(1, q + (next->GetControlPoint(1) - next->GetControlPoint(0)));
                    next->SetControlPoint(0, q);
                }
                break;
            }
            return;
        }
        start += span;
    }
    // Beyond every chain's points lies the distribution handle.
    if (index >= start)
        UpdateDistrib(scale_data_rev(p));
}

// Dragging an outline end moves both outlines as one; other handles leave them in place.
void CSailFiberBundle::UpdateUIMove(fiberSelectPoint* pick, Point3d p)
{
    if (!pick)
        return;
    const int index = pick->index;
    if (index == 0 || index == 3 || index == 4 || index == 7) {
        if (mold)
            mold->ComputeOffset(p);
        const Point3d tack = mold ? mold->GetTack() : Point3d(0.0, 0.0, 0.0);
        const Point3d e = edgeCurve[index / 4].GetControlPoint(index % 4);
        // The end's old fraction minus the new one, later subtracted from the points. An end at
        // 0.5 dragged 2400 from the tack on a foot of 4000 reaches 0.6, so d.x is -0.1 and each
        // point gains 0.1.
        const Point3d d(e.x - (p.x - tack.x) / footLength, e.y, e.z - (p.z - tack.z) / luffLength);
        for (BezierCurveD& c : edgeCurve)
            for (int k = 0; k < 4; ++k)
                c.SetControlPoint(k, c.GetControlPoint(k) - d);
    }
    if (index >= 0 && index <= 7)
        ResetEdgePoints();
    mark_with_neighbours();
}

void CSailFiberBundle::DeleteMidPath(fiberSelectPoint* pick)
{
    if (pick && multiSeg && edgePoints.size() > 2) {
        // The chain holding the picked index; the first and the last are kept.
        int c = 0;
        int start = 0;
        for (const Chain& chain : edgePoints) {
            const int span = 4 * static_cast<int>(chain.size());
            if (pick->index < start + span)
                break;
            start += span;
            ++c;
        }
        // Keeps the choice off both border chains: of four chains, a pick in the first removes the
        // second, and one in the last, or past them all, removes the third.
        c = std::clamp(c, 1, static_cast<int>(edgePoints.size()) - 2);
        auto it = std::next(edgePoints.begin(), c);
        // The segments are released before the list entry goes, as the entry holds only raw
        // pointers.
        delete_chain(*it);
        edgePoints.erase(it);
    }
    // With multiSeg off, the handles are numbered 0 to 7 on the two outlines again.
    if (multiSeg && edgePoints.size() == 2 && edgePoints.front().size() == 1)
        multiSeg = false;
    MarkChanged();
}

// The picked outline is changed and the other serves as the model, passed as a copy. The second
// argument tells which half of the outline was picked: index 5 gives true, index 6 false.
void CSailFiberBundle::MakeOutlinesParallel(fiberSelectPoint* pick)
{
    if (!pick || pick->index < 0 || pick->index > 7)
        return;
    const int index = pick->index;
    if (index <= 3)
        edgeCurve[0].MakeParallel(BezierCurveD(edgeCurve[1]), index <= 1);
    else
        edgeCurve[1].MakeParallel(BezierCurveD(edgeCurve[0]), index <= 5);
    MarkChanged();
    ResetEdgePoints();
}
