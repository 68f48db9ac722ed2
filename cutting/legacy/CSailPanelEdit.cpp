// Seam ends of an older-layout panel dragged in the 2D panel editor: slid along the
// panel's edges, carried round a corner onto the next edge, held between the
// neighbouring seams, mirrored across a symmetric spinnaker and, when the drag ends,
// snapped onto the seam ends they meet.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/panelSelectPoint.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kFull = 100.0;

// The seam's cut coordinates, which a drag writes; CSailRadialCut's own getters and
// setters read and write its copy instead.
double Top(const CSailCut& c) { return c.GetTop(); }
double Bottom(const CSailCut& c) { return c.GetBottom(); }
double Left(const CSailCut& c) { return c.GetLeft(); }
double Right(const CSailCut& c) { return c.GetRight(); }

// The candidate nearest the target, searched from -1 and taken only when strictly
// nearer; false when none was.
bool Nearest(const std::vector<double>& candidates, double target, double& best)
{
    double found = -1.0;
    for (double c : candidates)
        if (std::fabs(c - target) < std::fabs(found - target))
            found = c;
    if (found == -1.0)
        return false;
    best = found;
    return true;
}

// The mouse in model units: x across the side view (mirrored when flipped), z up.
struct ModelMouse {
    int x;
    int z;
};

ModelMouse ToModel(Point2i origin, double scale, Point2i mouse, bool flip)
{
    const double dx = flip ? origin.x - mouse.x : mouse.x - origin.x;
    return {modelunits::truncate(dx / scale), modelunits::truncate((origin.y - mouse.y) / scale)};
}

double PosX(CSailPanel::BoundaryLine* edge, int x)
{
    if (edge == nullptr)
        return 0.0;
    return GeomUtil::FindEdgePosX(edge->points.data(), static_cast<int>(edge->points.size()), x);
}

double PosZ(CSailPanel::BoundaryLine* edge, int z)
{
    if (edge == nullptr)
        return 0.0;
    return GeomUtil::FindEdgePosZ(edge->points.data(), static_cast<int>(edge->points.size()), z);
}

// The edge of the part: the whole panel's (part 0), the luff side's (1) or the leech
// side's (2); none for any other part.
CSailPanel::BoundaryLine* PartEdge(int part, CSailPanel::BoundaryLine& whole, CSailPanel::BoundaryLine& luffSide,
                                   CSailPanel::BoundaryLine& leechSide)
{
    switch (part) {
    case 0:
        return &whole;
    case 1:
        return &luffSide;
    case 2:
        return &leechSide;
    default:
        return nullptr;
    }
}

} // namespace

CSailRadialCut* CSailPanel::SeamAt(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_radialCuts.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    return m_radialCuts[static_cast<size_t>(i)];
}

bool CSailPanel::SymmetricSpinnaker() const
{
    return m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker;
}

double CSailPanel::update_ui_top(Point2i origin, double scale, Point2i mouse, bool flip, int part)
{
    Boundary& b = m_boundary;
    return PosX(PartEdge(part, b.top, b.topLeft, b.topRight), ToModel(origin, scale, mouse, flip).x);
}

double CSailPanel::update_ui_bottom(Point2i origin, double scale, Point2i mouse, bool flip, int part)
{
    Boundary& b = m_boundary;
    return PosX(PartEdge(part, b.bottom, b.bottomLeft, b.bottomRight), ToModel(origin, scale, mouse, flip).x);
}

double CSailPanel::update_ui_left(Point2i origin, double scale, Point2i mouse, bool flip, int part)
{
    Boundary& b = m_boundary;
    return PosZ(PartEdge(part, b.left, b.left, b.mid), ToModel(origin, scale, mouse, flip).z);
}

double CSailPanel::update_ui_right(Point2i origin, double scale, Point2i mouse, bool flip, int part)
{
    Boundary& b = m_boundary;
    return PosZ(PartEdge(part, b.right, b.mid, b.right), ToModel(origin, scale, mouse, flip).z);
}

void CSailPanel::UpdateUI(Point2i origin, double scale, panelSelectPoint* handle, Point2i mouse, bool flip, int part)
{
    const int count = GetNumRadialCuts();
    if (handle == nullptr)
        return;
    const int k = handle->cut_index;
    if (k < 0 || k >= count)
        return;
    const int segments = m_layout.numSegments;
    CSailRadialCut* seam = nullptr;
    CSailRadialCut* prev = nullptr;
    CSailRadialCut* next = nullptr;
    // Every seam the edit needs is looked up before anything moves.
    if (m_layout.style != biRadial) {
        seam = SeamAt(k);
        if (k > 0)
            prev = SeamAt(k - 1);
        if (k + 1 < count)
            next = SeamAt(k + 1);
        if (SymmetricSpinnaker())
            SeamAt(segments - k - 2);
    } else {
        // The mid seam takes no handle: handle k is seam k + 1.
        if (k + 1 >= count)
            return;
        seam = SeamAt(k + 1);
        if (k > 0 && k != segments - 1)
            prev = SeamAt(k);
        if (k + 2 < count && k + 2 != segments)
            next = SeamAt(k + 2);
        if (SymmetricSpinnaker())
            SeamAt(k + 1 < segments ? k + segments : k - m_layout.numSegmentsRight + 2);
    }
    if (seam == nullptr)
        return;

    Point2d topLeft = seam->GetTopLeft();
    Point2d bottomRight = seam->GetBottomRight();
    double& top = topLeft.x;
    double& left = topLeft.y;
    double& bottom = bottomRight.x;
    double& right = bottomRight.y;
    // An end pushed to either end of its edge goes round the corner onto the next edge
    // (at its far end, or at its start); where it lands there is taken as it is.
    using Finder = double (CSailPanel::*)(Point2i, double, Point2i, bool, int);
    struct Corner {
        int kind;
        double* coordinate;
        Finder find;
    };
    struct EdgeRule {
        double* coordinate;
        Finder find;
        Corner atEnd;
        Corner atStart;
    };
    const Corner topCorner{panelSelectPoint::topEdge, &top, &CSailPanel::update_ui_top};
    const Corner bottomCorner{panelSelectPoint::bottomEdge, &bottom, &CSailPanel::update_ui_bottom};
    const Corner leftCorner{panelSelectPoint::leftEdge, &left, &CSailPanel::update_ui_left};
    const Corner rightCorner{panelSelectPoint::rightEdge, &right, &CSailPanel::update_ui_right};
    const EdgeRule* rule = nullptr;
    const EdgeRule rules[] = {
        {&top, &CSailPanel::update_ui_top, rightCorner, leftCorner},
        {&bottom, &CSailPanel::update_ui_bottom, rightCorner, leftCorner},
        {&left, &CSailPanel::update_ui_left, topCorner, bottomCorner},
        {&right, &CSailPanel::update_ui_right, topCorner, bottomCorner},
    };
    if (handle->edge_kind >= panelSelectPoint::topEdge && handle->edge_kind <= panelSelectPoint::rightEdge)
        rule = &rules[handle->edge_kind - panelSelectPoint::topEdge];
    if (rule != nullptr) {
        double& v = *rule->coordinate;
        v = handle->edge_position = (this->*rule->find)(origin, scale, mouse, flip, part);
        const Corner* corner = v >= kFull ? &rule->atEnd : v <= 0.0 ? &rule->atStart : nullptr;
        if (corner != nullptr) {
            v = 0.0;
            handle->edge_kind = corner->kind;
            *corner->coordinate = handle->edge_position = (this->*corner->find)(origin, scale, mouse, flip, part);
        }
    }
    limit_check(seam, prev, next, bottomRight, topLeft, handle, part);
    if (SymmetricSpinnaker())
        update_spin_symmetric(bottomRight, topLeft, k, part);
}

void CSailPanel::limit_check(CSailRadialCut* seam, CSailRadialCut* prev, CSailRadialCut* next,
                             Point2d& bottom_right, Point2d& top_left, panelSelectPoint* handle, int part)
{
    // A neighbour's end on another edge counts as lying at that edge's start or end.
    const bool leechPart = part == 2;
    const double none = leechPart ? kFull : 0.0;
    // The edited seam's top as the drag left it: an end that has just gone round the
    // corner from the top edge no longer counts as lying there.
    const double ownTop = top_left.x;
    double* v = nullptr;
    double lo = 0.0;
    double hi = 0.0;
    switch (handle->edge_kind) {
    case panelSelectPoint::topEdge:
        v = &top_left.x;
        lo = prev == nullptr                             ? none
             : Top(*prev) == 0.0 && Right(*prev) != 0.0 ? kFull
                                                        : Top(*prev);
        hi = next == nullptr                             ? kFull - none
             : Top(*next) == 0.0 && Right(*next) != 0.0 ? kFull
                                                        : Top(*next);
        break;
    case panelSelectPoint::bottomEdge:
        v = &bottom_right.x;
        lo = prev == nullptr                                            ? none
             : Bottom(*prev) == 0.0 && Right(*prev) != 0.0 && leechPart ? kFull
                                                                       : Bottom(*prev);
        hi = next == nullptr                                ? kFull - none
             : Bottom(*next) == 0.0 && Right(*next) != 0.0 ? kFull
                                                           : Bottom(*next);
        break;
    case panelSelectPoint::leftEdge:
        v = &top_left.y;
        if (prev == nullptr)
            lo = ownTop != 0.0 ? kFull : 0.0;
        else
            lo = Left(*prev) != 0.0 ? Left(*prev) : Top(*prev) != 0.0 ? kFull : 0.0;
        if (next == nullptr)
            hi = kFull - none;
        else
            hi = Left(*next) != 0.0 ? Left(*next) : Top(*next) != 0.0 && ownTop == 0.0 ? kFull : 0.0;
        break;
    case panelSelectPoint::rightEdge:
        v = &bottom_right.y;
        if (prev == nullptr)
            lo = none;
        else
            lo = Right(*prev) != 0.0 ? Right(*prev) : Top(*prev) != 0.0 && ownTop == 0.0 ? kFull : 0.0;
        if (next != nullptr) {
            hi = Right(*next) != 0.0                                      ? Right(*next)
                 : Top(*next) != 0.0 && ownTop == 0.0 && lo != kFull ? kFull
                                                                          : 0.0;
        } else if (lo == kFull) {
            lo = 0.0;
            hi = kFull;
        } else {
            hi = leechPart || lo == 0.0 ? kFull : 0.0;
        }
        break;
    default:
        break;
    }
    if (v != nullptr) {
        if (lo > hi)
            std::swap(lo, hi);
        *v = std::min(hi, std::max(lo, *v));
    }
    seam->SetTopLeft(top_left);
    seam->SetBottomRight(bottom_right);
}

void CSailPanel::update_spin_symmetric(Point2d bottom_right, Point2d top_left, int k, int part)
{
    if (!SymmetricSpinnaker())
        return;
    const double top = top_left.x, left = top_left.y, bottom = bottom_right.x, right = bottom_right.y;
    if (m_layout.style != biRadial) {
        CSailRadialCut* mirror = SeamAt(m_layout.numSegments - k - 2);
        if (mirror == nullptr)
            return;
        // Mirrored about the panel's middle: a 0 (no end on that edge) becomes 100 too.
        mirror->SetTopLeft(Point2d(kFull - top, left));
        mirror->SetBottomRight(Point2d(kFull - bottom, right));
        return;
    }
    CSailRadialCut* mirror = SeamAt(part == 1 ? k + m_layout.numSegments : k - m_layout.numSegmentsRight + 2);
    if (mirror == nullptr)
        return;
    const double t = top == 0.0 ? 0.0 : kFull - top;
    const double b = bottom == 0.0 ? 0.0 : kFull - bottom;
    // The mirror lies in the other part: its end on the mid seam is the other side's.
    if (part == 2) {
        mirror->SetTopLeft(Point2d(t, 0.0));
        mirror->SetBottomRight(Point2d(b, left));
    } else {
        mirror->SetTopLeft(Point2d(t, right));
        mirror->SetBottomRight(Point2d(b, 0.0));
    }
}

void CSailPanel::UpdateUISnap(Point2i, double, panelSelectPoint* handle, Point2i, bool, int part)
{
    if (handle == nullptr)
        return;
    const int k = handle->cut_index;
    const int count = GetNumRadialCuts();
    const int index = m_layout.style == biRadial ? k + 1 : k;
    if (k < 0 || index >= count)
        return;
    CSailRadialCut* seam = m_radialCuts[static_cast<size_t>(index)];
    if (seam == nullptr)
        return;
    const int segments = m_layout.numSegments;
    std::vector<double> candidates;
    double best = 0.0;
    if (handle->edge_kind == panelSelectPoint::rightEdge && part == 1) {
        for (int i = std::max(segments, 0); i < count; ++i)
            if (const CSailRadialCut* c = m_radialCuts[static_cast<size_t>(i)])
                candidates.push_back(Left(*c));
        if (Nearest(candidates, handle->edge_position, best))
            static_cast<CSailCut*>(seam)->SetRight(best);
    } else if (handle->edge_kind == panelSelectPoint::leftEdge && part == 2) {
        for (int i = 1; i < std::min(segments, count); ++i)
            if (const CSailRadialCut* c = m_radialCuts[static_cast<size_t>(i)])
                candidates.push_back(Right(*c));
        if (Nearest(candidates, handle->edge_position, best))
            static_cast<CSailCut*>(seam)->SetLeft(best);
    }
    if (SymmetricSpinnaker())
        update_spin_symmetric(seam->GetBottomRight(), seam->GetTopLeft(), k, part);
}

void CSailPanel::UpdateUISnap(CSailPanel* other, Point2i, double, panelSelectPoint* handle, Point2i, bool, int part)
{
    if (other == nullptr || handle == nullptr)
        return;
    const bool onTop = handle->edge_kind == panelSelectPoint::topEdge;
    if (!onTop && handle->edge_kind != panelSelectPoint::bottomEdge)
        return;
    const bool split = m_layout.style == biRadial;
    const int k = handle->cut_index;
    const int index = split ? k + 1 : k;
    if (k < 0 || index >= GetNumRadialCuts())
        return;
    CSailRadialCut* seam = m_radialCuts[static_cast<size_t>(index)];
    if (seam == nullptr)
        return;

    // A bi-radial panel's positions are of its part; the search runs over the whole
    // boundary, which the mid seam's top divides (also on the lower boundary).
    double m = 0.0;
    double target = handle->edge_position;
    if (split) {
        const CSailRadialCut* mid = m_radialCuts.front();
        if (mid == nullptr)
            return;
        m = Top(*mid) / kFull;
        target = part == 1 ? m * target : kFull * m + (1.0 - m) * target;
    }
    std::vector<double> candidates;
    const bool otherSplit = other->m_layout.style == biRadial;
    const CSailRadialCut* otherMid = other->m_radialCuts.empty() ? nullptr : other->m_radialCuts.front();
    const double g = otherSplit && otherMid != nullptr ? Top(*otherMid) : 0.0;
    for (int i = 0; i < other->GetNumRadialCuts(); ++i) {
        const CSailRadialCut* c = other->m_radialCuts[static_cast<size_t>(i)];
        if (c == nullptr)
            continue;
        double v = onTop ? Bottom(*c) : Top(*c);
        if (otherSplit && i > 0)
            v = i < other->m_layout.numSegments ? v * g / kFull : v * (kFull - g) / kFull + g;
        candidates.push_back(v);
    }
    double best = 0.0;
    if (!Nearest(candidates, target, best))
        return;
    if (split) {
        // A part of no width has no position to take the snap back into.
        const double width = part == 1 ? m : 1.0 - m;
        if (width == 0.0)
            return;
        best = part == 1 ? best / m : (best / kFull - m) / (1.0 - m) * kFull;
    }
    if (onTop)
        static_cast<CSailCut*>(seam)->SetTop(best);
    else
        static_cast<CSailCut*>(seam)->SetBottom(best);
    if (SymmetricSpinnaker())
        update_spin_symmetric(seam->GetBottomRight(), seam->GetTopLeft(), k, part);
}
