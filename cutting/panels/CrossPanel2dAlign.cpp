// The developed cross panel turned so that its cloth runs along the material, the turns,
// moves and mirrors of all its 2D state that place it beside its neighbours, the
// per-sub-panel data the zone hands it, and the lengths of its lines.
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "cutting/development/CSailZoneContents.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include "sail/details/PanelRasterImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Turns and moves pass through RotatePanel and TranslatePanel, which apply one change to the
// panel's lines, texts and pictures together so that they stay in register, then drop the mirror
// caches. DoAlignment measures the slope of a chord and turns the cloth back by that angle,
// leaving the chord level. A divided panel hands this work to its sub-panels, each with its own
// angle, as it does the seam lengths. SetSubPanelData has to come before DoAlignment for its
// alignments to count, because the angle is chosen from them.
constexpr int kAlignBottom = 0;
constexpr int kAlignTop = 2;
// The edges run 0 bottom, 1 luff, 2 top, 3 leech, the order of the table in GetTotalSeamLength.
constexpr int kAlignEdgeCount = 4;

// The result lies between minus and plus a right angle, so a chord and its reverse give the same
// slope: (2, 1) and (-2, -1) both give about 26.6 degrees. A vertical chord gives 0, which the
// callers turn into no rotation, and the division by zero is avoided.
double AlignSlope(const Point2d& d)
{
    return d.x == 0.0 ? 0.0 : std::atan(d.y / d.x);
}

} // namespace

// Hands f a reference to each point, so f changes it in place. Null arrays are passed over, but
// the line and text records must not be null. Sub-panel points are not visited; those move through
// the sub-panel's own rotate and translate.
template <class F>
void CrossPanel2d::ForEach2dPoint(F f)
{
    const auto line = [&f](Point2d* points, int n) {
        for (int i = 0; points != nullptr && i < n; ++i)
            f(points[i]);
    };
    for (int e = 0; e < kAlignEdgeCount; ++e) {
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
    // The side edges hold their own copies of the strip's corner points, so all three arrays have
    // to change together or the outline would come apart from the strip.
    line(points2d, pointCount);
    line(left2d, numLeft);
    line(right2d, numRight);
}

// The angle is in radians and the turn is about the origin, not about the panel, so a panel lying
// away from the origin also changes place.
void CrossPanel2d::RotatePanel(double angle)
{
    if (angle == 0.0)
        return;
    ForEach2dPoint([angle](Point2d& p) { p = p.rotate(angle); });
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

// Mirrors x about half of flipOrigin.x: with 1000 there, a point at 300 goes to 700, and a second
// call brings it back to 300. Only the developed strip and its side edges change; cut lines, seam
// lines and details stay as they are. PlaceDetailPoint uses the same formula for details on a
// flipped output.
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

// Lays the start of this bottom on the start of the previous top and turns the bottom's chord onto
// the top's. Lengths are kept, so the far ends meet only when both chords are equally long. An
// edge of one point has a zero chord, which gives angle 0 and leaves just the move.
void CrossPanel2d::AlignWithPreviousPanel(CrossPanel2d* previous)
{
    if (previous == nullptr)
        return;
    const int nb = cutCount[kAlignBottom];
    const int np = previous->cutCount[kAlignTop];
    if (cutPoints[kAlignBottom] == nullptr || nb <= 0 || previous->cutPoints[kAlignTop] == nullptr || np <= 0)
        return;
    // The end points are copied before the first move, since TranslatePanel rewrites the array
    // they come from.
    const Point2d b0 = cutPoints[kAlignBottom][0];
    const Point2d b1 = cutPoints[kAlignBottom][nb - 1];
    const Point2d p0 = previous->cutPoints[kAlignTop][0];
    const Point2d p1 = previous->cutPoints[kAlignTop][np - 1];
    TranslatePanel(-b0);
    const Point2d u = b1 - b0;
    const Point2d v = p1 - p0;
    // The cross and dot products give the signed angle from u to v over the full circle: u = (1,
    // 0) and v = (0, 1) give a quarter turn counter-clockwise.
    RotatePanel(std::atan2(u.perp_dot(v), u.dot(v)));
    // The start point is read again after the turn, so the last move brings it onto p0 from
    // wherever it now lies.
    TranslatePanel(p0 - cutPoints[kAlignBottom][0]);
}

// Turns the whole panel so that the edge's chord points along direction, whose length has no
// effect. The result is the turn applied in radians, or 0 when the panel was left alone.
double CrossPanel2d::AlignEdge(Point2d direction, int edge)
{
    if (edge < 0 || edge >= kAlignEdgeCount || cutPoints[edge] == nullptr || cutCount[edge] <= 0)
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
    if (!subPanels.empty()) {
        // A divided panel's own lines are bare: its seams are the sub-panels'.
        double total = 0.0;
        for (vertical_panel* sub : subPanels)
            total += sub != nullptr ? sub->get_total_seam_length(type) : 0.0;
        return total;
    }
    // Each edge counts under one type only. On a foot panel the bottom is EXCESS_FOOT, so a
    // request for SEAM_WIDTH_CROSS_BOTTOM gives 0 there.
    const PanelEnums::EnumSeamWidthAssignment kinds[kAlignEdgeCount] = {
        foot ? PanelEnums::EXCESS_FOOT : PanelEnums::SEAM_WIDTH_CROSS_BOTTOM,
        PanelEnums::EXCESS_LUFF,
        head ? PanelEnums::EXCESS_GAFF : PanelEnums::SEAM_WIDTH_CROSS_TOP,
        PanelEnums::EXCESS_LEECH,
    };
    double total = 0.0;
    for (int e = 0; e < kAlignEdgeCount; ++e)
        total += kinds[e] == type ? GetSeamLength(e) : 0.0;
    return total;
}

// Leaves a knockback-trimmed panel as it lies. Where an edge needed for the chosen alignment is
// missing, the slope stays 0 and RotatePanel does nothing.
void CrossPanel2d::do_alignment()
{
    if (knockbackTrimmed || !subPanels.empty())
        return;
    // A taper changes the cut line along the seam, so the line before the seams shows
    // the cloth's run.
    const auto chordLine = [this](int edge, const CPanelSeamTaper& taper, int& n) -> const Point2d* {
        if (taper.HasTaper() && preSeamPoints[edge] != nullptr && preSeamCount[edge] > 0) {
            n = preSeamCount[edge];
            return preSeamPoints[edge];
        }
        n = cutCount[edge];
        return cutPoints[edge];
    };
    int nb = 0;
    int nt = 0;
    const Point2d* bottom = chordLine(kAlignBottom, seamData.bottomTaper, nb);
    const Point2d* top = chordLine(kAlignTop, seamData.topTaper, nt);
    const bool hasBottom = bottom != nullptr && nb > 0;
    const bool hasTop = top != nullptr && nt > 0;
    double a = 0.0;
    switch (static_cast<int>(alignment)) {
    // The run goes from the middle of the two start points to the middle of the two end points. A
    // bottom from (0, 0) to (100, 0) and a top from (0, 50) to (100, 70) give (0, 25) to (100,
    // 35), a slope of about 5.7 degrees.
    case 0:
        if (hasBottom && hasTop)
            a = AlignSlope((bottom[nb - 1] + top[nt - 1]) / 2.0 - (bottom[0] + top[0]) / 2.0);
        break;
    case 1:
        if (hasBottom)
            a = AlignSlope(bottom[nb - 1] - bottom[0]);
        break;
    case 2:
        if (hasTop)
            a = AlignSlope(top[nt - 1] - top[0]);
        break;
    default:
        break;
    }
    RotatePanel(-a);
}

void CrossPanel2d::DoAlignment()
{
    if (subPanels.empty()) {
        do_alignment();
        return;
    }
    // Each sub-panel turns about the origin by its own angle, so sub-panels with different angles
    // do not keep their places relative to each other.
    for (vertical_panel* sub : subPanels)
        sub->rotate(-sub->get_alignment_angle(static_cast<int>(sub->alignment)));
}

// Both sizes are checked before anything is written, so the sub-panels take all the data or none.
// Labels run on from first: 5 with three sub-panels gives 5, 6 and 7.
void CrossPanel2d::SetSubPanelData(std::vector<PanelEnums::EnumPanelMaterial_t> materials,
                                   std::vector<PanelEnums::EnumMaterialAlignment_t> alignments, int first)
{
    // The zone hands one entry a sub-panel; lists for another division are stale.
    if (materials.size() != subPanels.size() || alignments.size() != subPanels.size())
        return;
    for (size_t i = 0; i < subPanels.size(); ++i) {
        subPanels[i]->alignment = alignments[i];
        subPanels[i]->material = materials[i];
        subPanels[i]->labelNumber = first + static_cast<int>(i);
    }
}

CPanelSeamData CrossPanel2d::GetSubPanelSeamData(int i, Point2d p1, Point2d p2, Point2d p3, Point2d p4)
{
    CPanelSeamData record = GetSubPanelSeamData(i);
    // The tapers run along the whole seam of the zone's parent: the zone fits them to
    // this sub-panel's stretch.
    if (zoneData != nullptr)
        zoneData->ApplyRadialSeamDataLeechSeam(record, p1, p2, p3, p4);
    return record;
}

// A missing sub-panel reads as MATERIAL_0, which a caller cannot tell from a sub-panel that really
// has that material.
PanelEnums::EnumPanelMaterial_t CrossPanel2d::GetSubPanelMaterial(int i)
{
    vertical_panel* sub = GetSubPanel(i);
    return sub != nullptr ? sub->material : PanelEnums::MATERIAL_0;
}

double CrossPanel2d::GetSubPanelArea(int i)
{
    vertical_panel* sub = GetSubPanel(i);
    return sub != nullptr ? sub->get_area() : 0.0;
}

namespace {

// Applies f to every 2D point a sub-panel's turn and move carry: the six edges' cut,
// seam and pre-seam lines, the tabling lines, the detail lines and texts and the edge
// detail lines.
template <class F>
void ForEachSubPanelPoint(CrossPanel2d::vertical_panel& sub, F f)
{
    const auto line = [&f](Point2d* points, int n) {
        for (int i = 0; points != nullptr && i < n; ++i)
            f(points[i]);
    };
    for (int e = 0; e < CrossPanel2d::vertical_panel::kEdges; ++e) {
        line(sub.cutPoints[e], sub.cutCount[e]);
        line(sub.seamPoints[e], sub.seamCount[e]);
        line(sub.preSeamPoints[e], sub.preSeamCount[e]);
    }
    for (int k = 0; k < CrossPanel2d::vertical_panel::kTablings; ++k)
        line(sub.tabPoints[k], sub.tabCount[k]);
    for (std::vector<Panel2d::extra_line*>* lines : {&sub.extraLines, &sub.edgeExtraLines}) {
        for (Panel2d::extra_line* record : *lines) {
            for (Point2d& p : record->points)
                f(p);
        }
    }
    for (Panel2d::extra_text* text : sub.extraTexts)
        f(text->position);
}

double LineLength(Point2d* points, int n)
{
    return points != nullptr && n >= 2 ? GeomUtil::SumLength(points, n) : 0.0;
}

} // namespace

void CrossPanel2d::vertical_panel::rotate(double angle)
{
    if (angle == 0.0)
        return;
    ForEachSubPanelPoint(*this, [angle](Point2d& p) { p = p.rotate(angle); });
    for (PanelRasterImage* image : rasterImages)
        image->Rotate(angle);
}

void CrossPanel2d::vertical_panel::translate(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return;
    const Point2d d(dx, dy);
    ForEachSubPanelPoint(*this, [d](Point2d& p) { p = p + d; });
    for (PanelRasterImage* image : rasterImages)
        image->Translate(d);
}

// Gives the slope of the run that kind selects, which DoAlignment then turns back to level. Kind 0
// takes the middle between two edges, 1 the edge o and 2 the main edge m; another kind, or a
// missing edge, gives 0.
double CrossPanel2d::vertical_panel::get_alignment_angle(int kind)
{
    const auto has = [this](int e) { return cutPoints[e] != nullptr && cutCount[e] > 0; };
    const auto first = [this](int e) { return cutPoints[e][0]; };
    const auto last = [this](int e) { return cutPoints[e][cutCount[e] - 1]; };
    const double l1 = LineLength(cutPoints[1], cutCount[1]);
    const double l2 = LineLength(cutPoints[2], cutCount[2]);
    const double l3 = LineLength(cutPoints[3], cutCount[3]);
    // The main edge is the longer of the top and the right; the other edge lies
    // across the sub-panel from it.
    int m = 3;
    int o = 1;
    // The top must be longer than both the left and the right to become the main edge; on a tie
    // the right and left pair stays. Lengths of 200 left, 500 top and 300 right choose the top,
    // paired with the extra edge or, without one, the bottom.
    if (l2 > std::max(l1, l3)) {
        m = 2;
        o = has(EXTRA) ? EXTRA : 0;
    }
    // A foot sub-panel with a shaped foot aligns along that foot.
    const bool shapedFoot = foot && cutCount[0] > 3;
    Point2d d;
    switch (kind) {
    case 1: {
        const int e = leftEnd && foot ? 0 : o;
        if (!has(e))
            return 0.0;
        d = last(e) - first(e);
        break;
    }
    case 2: {
        const int e = shapedFoot ? 0 : m;
        if (!has(e))
            return 0.0;
        d = last(e) - first(e);
        break;
    }
    case 0:
        if (!has(o) || !has(m))
            return 0.0;
        // Here the run starts at a single corner and ends midway between two points. With m from
        // (0, 0) to (100, 0) and o starting at (100, 40), d is (100, 20), about 11.3 degrees.
        if (leftEnd && foot)
            d = (first(o) + last(m)) / 2.0 - first(m);
        else if (!leftEnd && shapedFoot)
            d = (first(m) + last(o)) / 2.0 - first(o);
        else
            d = (last(o) + last(m)) / 2.0 - (first(o) + first(m)) / 2.0;
        break;
    default:
        return 0.0;
    }
    // The slope alone loses the sense of a leftward run. For (-1, 2) it is -63.4 degrees, and the
    // half turn added below makes it 116.6; for (-2, 1) it stays at -26.6, as the run is flatter
    // than it is steep.
    double angle = AlignSlope(d);
    // A direction turned past the vertical to the left keeps its sense.
    if (d.x < 0.0 && std::fabs(d.y) > std::fabs(d.x))
        angle += modelunits::kPi;
    return angle;
}

// The picture must already be turned and flipped into the panel's layout, because its points are
// tested against the sub-panel as it lies. The sub-panel stores a copy and the caller keeps the
// original.
void CrossPanel2d::vertical_panel::add_raster_image(PanelRasterImage* image)
{
    if (image == nullptr)
        return;
    for (int y = 0; y < image->GetDimY(); ++y) {
        for (int x = 0; x < image->GetDimX(); ++x) {
            Point2d p;
            if (image->GetValidPoint2d(x, y, p) && inside_test(p)) {
                rasterImages.push_back(new PanelRasterImage(*image));
                // Leaving at the first point found inside keeps the sub-panel to one copy of the
                // picture.
                return;
            }
        }
    }
}

// The picture returned still belongs to the sub-panel's list. With several of the same path, the
// first one added is found.
PanelRasterImage* CrossPanel2d::vertical_panel::find_raster_image(CString path)
{
    for (PanelRasterImage* image : rasterImages) {
        if (image->GetFilePath() == path)
            return image;
    }
    return nullptr;
}

// Measures the seam lines, not the cut lines. A top without a seam is filed under SEAM_WIDTH_NONE,
// so it adds nothing to the cross top total; on a head sub-panel it counts as EXCESS_GAFF whatever
// seamOnTop says.
double CrossPanel2d::vertical_panel::get_total_seam_length(PanelEnums::EnumSeamWidthAssignment type)
{
    const PanelEnums::EnumSeamWidthAssignment kinds[EXTRA + 1] = {
        foot ? PanelEnums::EXCESS_FOOT : PanelEnums::SEAM_WIDTH_CROSS_BOTTOM,
        get_left_seam_type(),
        head ? PanelEnums::EXCESS_GAFF : (seamOnTop ? PanelEnums::SEAM_WIDTH_CROSS_TOP : PanelEnums::SEAM_WIDTH_NONE),
        get_right_seam_type(),
        get_extra_seam_type(),
    };
    double total = 0.0;
    for (int e = 0; e <= EXTRA; ++e)
        total += kinds[e] == type ? LineLength(seamPoints[e], seamCount[e]) : 0.0;
    return total;
}

