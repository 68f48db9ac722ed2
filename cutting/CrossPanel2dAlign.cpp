// The developed cross panel turned so that its cloth runs along the material, the turns,
// moves and mirrors of all its 2D state that place it beside its neighbours, the
// per-sub-panel data the zone hands it, and the lengths of its lines.
#include "cutting/CrossPanel2d.h"

#include "sail/PanelRasterImage.h"

#include <cmath>

namespace {

// Indices into the per-edge arrays; the left edge, 1, and the right edge, 3, are reached through
// the loops over kEdges.
constexpr int kBottom = 0;
constexpr int kTop = 2;
constexpr int kEdges = 4;

// Uses atan rather than atan2, so a chord gives the same slope whichever way it runs: (10, 10) and
// (-10, -10) both give 45 degrees. An upright chord counts as 0, which also avoids the division by
// zero.
double Slope(const Point2d& d)
{
    return d.x == 0.0 ? 0.0 : std::atan(d.y / d.x);
}

} // namespace

// Visits the panel's 2D points in one place so that turns and moves keep them together. A new
// array of 2D points has to be added here, or it stays behind when the panel moves. An array must
// not be listed twice, as its points would then move twice.
template <class F>
void CrossPanel2d::ForEach2dPoint(F f)
{
    const auto line = [&f](Point2d* points, int n) {
        for (int i = 0; points != nullptr && i < n; ++i)
            f(points[i]);
    };
    for (int e = 0; e < kEdges; ++e) {
        line(cutPoints[e], cutCount[e]);
        line(seamPoints[e], seamCount[e]);
        line(preSeamPoints[e], preSeamCount[e]);
        line(tabPoints[e], tabCount[e]);
    }
    for (std::vector<extra_line*>* lines : {&extraLines, &edgeExtraLines}) {
        for (extra_line* record : *lines) {
            for (Point2d& p : record->points)
                f(p);
        }
    }
    for (extra_text* text : extraTexts)
        f(text->position);
    line(points2d, pointCount);
    line(left2d, numLeft);
    line(right2d, numRight);
}

void CrossPanel2d::RotatePanel(double angle)
{
    if (angle == 0.0)
        return;
    ForEach2dPoint([angle](Point2d& p) { p = p.rotate(angle); });
    // Raster images hold no points that ForEach2dPoint visits, so they are turned separately.
    for (PanelRasterImage* image : rasterImages)
        image->Rotate(angle);
    DropMirrorCaches();
}

void CrossPanel2d::TranslatePanel(Point2d d)
{
    if (d.x == 0.0 && d.y == 0.0)
        return;
    ForEach2dPoint([d](Point2d& p) { p = p + d; });
    for (PanelRasterImage* image : rasterImages)
        image->Translate(d);
    DropMirrorCaches();
}

// Mirrors the developed vertices and side edges but not the cut, seam or detail lines. A second
// call with the same flipOrigin undoes the first: with x at 30 and an origin of 100, 30 becomes 70
// and then 30 again.
void CrossPanel2d::FlipSurfacePoints2D()
{
    const auto mirror = [this](Point2d* points, int n) {
        for (int i = 0; points != nullptr && i < n; ++i)
            points[i].x = flipOrigin.x - points[i].x;
    };
    mirror(points2d, pointCount);
    mirror(left2d, numLeft);
    mirror(right2d, numRight);
    DropMirrorCaches();
}

void CrossPanel2d::AlignWithPreviousPanel(CrossPanel2d* previous)
{
    if (previous == nullptr)
        return;
    const int nb = cutCount[kBottom];
    const int np = previous->cutCount[kTop];
    if (cutPoints[kBottom] == nullptr || nb <= 0 || previous->cutPoints[kTop] == nullptr || np <= 0)
        return;
    // Copied by value before anything moves, since TranslatePanel and RotatePanel change cutPoints
    // in place.
    const Point2d b0 = cutPoints[kBottom][0];
    const Point2d b1 = cutPoints[kBottom][nb - 1];
    const Point2d p0 = previous->cutPoints[kTop][0];
    const Point2d p1 = previous->cutPoints[kTop][np - 1];
    TranslatePanel(-b0);
    const Point2d u = b1 - b0;
    const Point2d v = p1 - p0;
    // The signed angle from this bottom's chord to the previous top's, over the full circle, so
    // the direction of both chords matters, unlike in Slope. A chord along +x meeting one along +y
    // gives a quarter turn.
    RotatePanel(std::atan2(u.perp_dot(v), u.dot(v)));
    // Reads the bottom's start again after the turn, so it lands exactly on the previous top's
    // start whatever rounding the turn left.
    TranslatePanel(p0 - cutPoints[kBottom][0]);
}

// Returns the angle applied, so the caller can repeat the turn elsewhere; 0 means that nothing was
// turned, which includes an invalid or empty edge.
double CrossPanel2d::AlignEdge(Point2d direction, int edge)
{
    if (edge < 0 || edge >= kEdges || cutPoints[edge] == nullptr || cutCount[edge] <= 0)
        return 0.0;
    const Point2d d = cutPoints[edge][cutCount[edge] - 1] - cutPoints[edge][0];
    // A chord without run gives no turn, whatever the direction asks.
    if (d.x == 0.0)
        return 0.0;
    const double angle = std::atan2(d.perp_dot(direction), d.dot(direction));
    RotatePanel(angle);
    return angle;
}

double CrossPanel2d::GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment type)
{
    // Each edge counts under one kind. A foot panel's bottom belongs to EXCESS_FOOT, so asking it
    // for SEAM_WIDTH_CROSS_BOTTOM leaves that edge out, and a kind that no edge has gives 0.
    const PanelEnums::EnumSeamWidthAssignment kinds[kEdges] = {
        foot ? PanelEnums::EXCESS_FOOT : PanelEnums::SEAM_WIDTH_CROSS_BOTTOM,
        PanelEnums::EXCESS_LUFF,
        head ? PanelEnums::EXCESS_GAFF : PanelEnums::SEAM_WIDTH_CROSS_TOP,
        PanelEnums::EXCESS_LEECH,
    };
    double total = 0.0;
    for (int e = 0; e < kEdges; ++e)
        total += kinds[e] == type ? GetSeamLength(e) : 0.0;
    return total;
}

void CrossPanel2d::do_alignment()
{
    if (knockbackTrimmed || !subPanels.empty())
        return;
    // A taper changes the cut line along the seam, so the line before the seams shows
    // the cloth's run.
    const auto chordLine = [this](int edge, const CPanelSeamTaper& taper, int& n) -> const Point2d* {
        // Without a stored line from before the seams, a tapered edge falls back to its cut line.
        if (taper.HasTaper() && preSeamPoints[edge] != nullptr && preSeamCount[edge] > 0) {
            n = preSeamCount[edge];
            return preSeamPoints[edge];
        }
        n = cutCount[edge];
        return cutPoints[edge];
    };
    int nb = 0;
    int nt = 0;
    const Point2d* bottom = chordLine(kBottom, seamData.bottomTaper, nb);
    const Point2d* top = chordLine(kTop, seamData.topTaper, nt);
    const bool hasBottom = bottom != nullptr && nb > 0;
    const bool hasTop = top != nullptr && nt > 0;
    double a = 0.0;
    switch (static_cast<int>(alignment)) {
    case 0:
        // Follows the line midway between both edges. A bottom from (0, 0) to (100, 0) and a top
        // from (0, 50) to (100, 70) give midpoints (0, 25) and (100, 35), a slope of 0.1 or about
        // 5.7 degrees.
        if (hasBottom && hasTop)
            a = Slope((bottom[nb - 1] + top[nt - 1]) / 2.0 - (bottom[0] + top[0]) / 2.0);
        break;
    case 1:
        if (hasBottom)
            a = Slope(bottom[nb - 1] - bottom[0]);
        break;
    case 2:
        if (hasTop)
            a = Slope(top[nt - 1] - top[0]);
        break;
    default:
        break;
    }
    // Turning back by the slope lays the chosen chord level along x. Other alignment values or a
    // missing line leave a at 0, and RotatePanel then returns without a change.
    RotatePanel(-a);
}
