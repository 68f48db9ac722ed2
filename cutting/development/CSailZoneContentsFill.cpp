// The seam editor's material view of a zone: each panel between the seams, on the
// zone's boundary, painted in its material's colour with its alignment mark, and a hit
// area per panel for picking it.
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/development/detail/FillCache.h"
#include "cutting/detail/EditorScreen.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/GdiPlus.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

using editorscreen::ToScreen;

namespace {

// GDI+ packs alpha into the top byte, so the leading FF makes the marks fully opaque over the
// fill.
constexpr Gdiplus::ARGB kMarkColour = 0xFF8339C6;
constexpr float kMarkWidth = 2.0f;
// A mark stands this many pixels off the side line it follows.
constexpr int kMarkOffset = 4;
// Ring points closer than this (model units, 0.1 mm) to their neighbour are one point.
constexpr int kRingTolerance = 10;
// A side line falling by less than this (model units) counts as level.
constexpr int kLevelFall = 10;
// FillTools fills its brush table up to this count and Brush checks against the same count, so an
// index that passes the check has a brush behind it.
constexpr int kMaterialSlots = 10;

using Line = std::vector<Point3i>;

// The part of a polyline between two arc lengths, in its own direction.
Line Between(const Line& line, double from, double to)
{
    int m = 0;
    // Fewer than two points give no length to measure along, so the result is empty. The cast is
    // there because the GeomUtil call takes a pointer to non-const points.
    return line.size() < 2
               ? Line()
               : newarray::Take(GeomUtil::GetPointsFromPolyLine(const_cast<Point3i*>(line.data()), static_cast<int>(line.size()),
                                                       from, to, m),
                       m);
}

// The part of a polyline from an arc length to its end.
Line FromLength(const Line& line, double from)
{
    int m = 0;
    return line.size() < 2 ? Line()
                           : newarray::Take(GeomUtil::GetPointsFromPolyLineFromStartPos(const_cast<Point3i*>(line.data()),
                                                                              static_cast<int>(line.size()), from, m),
                                   m);
}

// Takes its line by value, so turning a boundary round leaves the zone's own array as it was.
Line Reversed(Line line)
{
    std::reverse(line.begin(), line.end());
    return line;
}

// Adding a piece backwards reads it from its end and leaves it unchanged, which lets one seam line
// close a panel and then open the next.
void Append(Line& ring, const Line& piece, bool forwards = true)
{
    if (forwards)
        ring.insert(ring.end(), piece.begin(), piece.end());
    else
        ring.insert(ring.end(), piece.rbegin(), piece.rend());
}

// The ten material brushes, opaque whatever the slot's alpha.
struct FillTools {
    // The index is the material slot. The table owns the brushes, so a pointer from Brush is good
    // for as long as this object lives.
    std::vector<std::unique_ptr<Gdiplus::SolidBrush>> brushes;
    Gdiplus::Pen markPen{Gdiplus::Color(kMarkColour), kMarkWidth};

    explicit FillTools(const CBasicSail* sail)
    {
        for (int slot = 0; slot < kMaterialSlots; ++slot) {
            // With no sail to ask, these starting values stand and the slot's brush is opaque
            // black.
            unsigned char rgba[4] = {0, 0, 0, 0xFF};
            if (sail != nullptr)
                sail->GetMaterialColour(slot, rgba);
            brushes.push_back(std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(0xFF, rgba[0], rgba[1], rgba[2])));
        }
    }
    // An index outside the table falls back to slot 0: with ten slots, both -1 and 10 give the
    // first brush, so a panel with a bad material number is still painted.
    Gdiplus::Brush* Brush(int material) const
    {
        return brushes[static_cast<size_t>(material >= 0 && material < kMaterialSlots ? material : 0)].get();
    }
};

// A seam line of the fan walk with its positions as fractions.
struct FanLine {
    Line points;
    // Each is the seam's percentage divided by 100, so 25 becomes 0.25 of that edge's length. Zero
    // is treated as the seam not meeting that edge.
    double top = 0.0, left = 0.0, bottom = 0.0, right = 0.0;
    // Set when the line is the zone's entire top edge instead of a seam. The panel then runs its
    // leech piece to the end of the leech even though the line has no right position of its own.
    bool wholeTop = false;
};

} // namespace

// DrawFilledCrossCut creates the cache if it is missing; while there is none the count is zero.
int CSailZoneContents::GetFillLinesLaid() const { return m_crossFill != nullptr ? m_crossFill->laid : 0; }

// An index outside the list reads as 0 and changes nothing. A stored value outside 0 to 2 is
// repaired in the list itself, so drawing can alter the zone's data: a stored 7 becomes 0 and
// stays 0.
PanelEnums::EnumMaterialAlignment_t CSailZoneContents::FillAlignment(int i)
{
    if (i < 0 || i >= static_cast<int>(m_alignments.size()))
        return static_cast<PanelEnums::EnumMaterialAlignment_t>(0);
    int& stored = m_alignments[static_cast<size_t>(i)];
    if (stored < 0 || stored > 2)
        stored = 0;
    return static_cast<PanelEnums::EnumMaterialAlignment_t>(stored);
}

void CSailZoneContents::draw_polygon(Gdiplus::Graphics& g, Gdiplus::Brush* brush, Point2i offset, double scale,
                                     bool mirror, Point3i* points, int count)
{
    // The painters hand over their rings without testing them, so an empty ring has to end here.
    if (brush == nullptr || points == nullptr || count < 1)
        return;
    std::vector<Gdiplus::Point> screen;
    screen.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Point2i at = ToScreen(points[i], offset, scale, mirror);
        screen.emplace_back(at.x, at.y);
    }
    // GDI+ joins the last point to the first, so the rings need not repeat their starting point.
    // The winding rule keeps overlapping parts filled where the outline turns the same way twice.
    g.FillPolygon(brush, screen.data(), count, Gdiplus::FillModeWinding);
}

// Type 1 draws a mark beside e1 and type 2 beside e2, each as a straight line between that line's
// ends; type 0 draws one between the two lines, from midpoint to midpoint of their facing ends.
// The radial painters set c; the fan and cross-cut painters set d because their lines lie one
// above the other, with the lower one passed as e1. Other types draw nothing.
void CSailZoneContents::draw_alignment_marks(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                             PanelEnums::EnumMaterialAlignment_t type, bool b, bool c, bool d,
                                             Point3i* e1, int n1, Point3i* e2, int n2, Point3i* e3, int n3)
{
    if (e1 == nullptr || e2 == nullptr || n1 < 1 || n2 < 1)
        return;
    const bool haveE3 = e3 != nullptr && n3 > 0;
    // A mirrored view reverses x on the screen, so the sideways shift changes sign to keep the
    // mark on the same side of its line.
    const int s = mirror ? -1 : 1;
    Gdiplus::Pen pen(Gdiplus::Color(kMarkColour), kMarkWidth);
    const auto line = [&](Point2i a, Point2i z) { g.DrawLine(&pen, a.x, a.y, z.x, z.y); };
    const auto screen = [&](const Point3i& p) { return ToScreen(p, offset, scale, mirror); };
    const auto mid = [](const Point3i& p, const Point3i& q) { return Point3i::average(p, q); };
    const Point3i& f1 = e1[0];
    const Point3i& l1 = e1[n1 - 1];
    const Point3i& f2 = e2[0];
    const Point3i& l2 = e2[n2 - 1];
    // These tests compare addresses, not points: an equal copy of a boundary does not match, so a
    // caller must pass the member array's own data. It matters because the side boundaries run the
    // opposite way to the seam lines, which changes the ends that face each other.
    const bool e1Left = e1 == m_luffSide.data() && !m_luffSide.empty();
    const bool e2Right = e2 == m_leechSide.data() && !m_leechSide.empty();
    const bool e2Bottom = e2 == m_bottom.data() && !m_bottom.empty();

    if (type == 1 || type == 2) {
        const bool first = type == 1;
        // Screen y grows downwards. With d set, type 1 moves the mark 4 pixels up from the lower
        // line and type 2 moves it 4 down from the upper line, so both land inside the panel.
        const Point2i shift = d ? Point2i(0, first ? -kMarkOffset : kMarkOffset)
                                : Point2i(first ? kMarkOffset * s : -kMarkOffset * s, 0);
        line(screen(first ? f1 : f2) + shift, screen(first ? l1 : l2) + shift);
        return;
    }
    if (type != 0)
        return;
    if (c) {
        // The n1 test keeps a one-point line from being read past its end; such a line uses its
        // last point.
        if (haveE3)
            line(screen(b && n1 > 1 ? e1[1] : l1), screen(mid(f1, f2)));
        else if (e1Left || e2Right || e2Bottom)
            line(screen(mid(f1, l2)), screen(mid(l1, f2)));
        else
            line(screen(mid(f1, f2)), screen(mid(l1, l2)));
        return;
    }
    // Decides whether the two lines run in opposite directions. Lines stacked vertically, or an e2
    // that falls by less than kLevelFall, are judged by x; the rest by z. With e1 going from z 0
    // to 900 and e2 from 900 to 0, one rises and the other falls, so they are opposite.
    bool opposite = false;
    if (d || !(f2.z - l2.z >= kLevelFall))
        opposite = l2.x < f2.x || l1.x < f1.x;
    else
        opposite = (l1.z < f1.z) != (l2.z < f2.z);
    // Opposite lines pair the first end of one with the last end of the other. Take e1 from (0, 0)
    // to (0, 900) and e2 from (600, 900) to (600, 0): this pairing gives a mark from (300, 0) to
    // (300, 900), while pairing first with first would put both midpoints at (300, 450) and leave
    // no line.
    const bool startOnLast = e1Left || e2Right || opposite;
    const Point3i start = startOnLast ? mid(f1, l2) : mid(f1, f2);
    Point3i end;
    if (haveE3)
        end = b ? mid(l1, e3[n3 - 1]) : mid(l2, e3[n3 - 1]);
    else
        end = startOnLast ? mid(l1, f2) : mid(l1, l2);
    line(screen(start), screen(end));
}

// Chooses the painter by the zone's style. A boundary marked dirty is rebuilt first, and nothing
// is painted if that fails; a style without a case here paints nothing either.
void CSailZoneContents::DrawFilled(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                   std::list<ui_rect*>* rects, bool marks)
{
    if (zone == nullptr || (m_boundaryDirty && !get_boundary(zone)))
        return;
    switch (m_style) {
    case PanelEnums::ZONE_CROSS_CUT:
        DrawFilledCrossCut(zone, g, offset, scale, mirror, rects, marks);
        break;
    case PanelEnums::ZONE_FAN_CUT:
        DrawFilledFanCut(zone, g, offset, scale, mirror, rects, marks);
        break;
    case PanelEnums::ZONE_RADIAL_AFT:
        DrawFilledRadialAft(zone, g, offset, scale, mirror, rects, marks);
        break;
    case PanelEnums::ZONE_RADIAL_FWD:
        DrawFilledRadialFwd(zone, g, offset, scale, mirror, rects, marks);
        break;
    case PanelEnums::ZONE_VERTICAL:
        // Without seams the zone is a single panel, and the cross-cut painter covers that: its
        // loop runs once, straight into the closing branch, and outlines the whole zone.
        if (m_cuts.empty())
            DrawFilledCrossCut(zone, g, offset, scale, mirror, rects, marks);
        else
            DrawFilledVerticals(zone, g, offset, scale, mirror, rects, marks);
        break;
    default:
        break;
    }
}

// Walks the zone from the luff side to the leech side. Each seam closes one panel and becomes the
// left side of the next, so n seams give n + 1 panels, the last closed by whatever edge lies
// beyond the final seam.
void CSailZoneContents::DrawFilledVerticals(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale,
                                            bool mirror, std::list<ui_rect*>* rects, bool marks)
{
    if (zone == nullptr || !get_boundary(zone))
        return;
    FillTools tools(m_sail);
    check_seam_order(zone);
    const bool forwards = GetSeamOrder();
    m_onLuff = true;
    // A panel with no entry in the material list uses material 0.
    const auto material = [this](int i) {
        return i >= 0 && i < static_cast<int>(m_materials.size()) ? m_materials[static_cast<size_t>(i)] : 0;
    };
    // One panel: its ring, mark and hit area.
    // The marks tell the zone's own left and right polylines by their arrays.
    const auto panel = [&](int i, Line& ring, Line& first, bool firstIsLeft, Line& second, bool secondIsRight,
                           bool cornerForwards) {
        draw_polygon(g, tools.Brush(material(i)), offset, scale, mirror, ring.data(), static_cast<int>(ring.size()));
        Point3i* e1 = firstIsLeft ? m_luffSide.data() : first.data();
        Point3i* e2 = secondIsRight ? m_leechSide.data() : second.data();
        if (marks)
            draw_alignment_marks(g, offset, scale, mirror, FillAlignment(i), cornerForwards, false, false, e1,
                                 static_cast<int>(first.size()), e2, static_cast<int>(second.size()), nullptr, 0);
        // The ends are read with front and back, which need a point to read. A panel with an empty
        // side is still filled but gets no hit area.
        if (!first.empty() && !second.empty()) {
            Point3i a[2] = {first.front(), first.back()};
            Point3i b[2] = {second.front(), second.back()};
            build_ui_rect(zone, offset, scale, mirror, rects, a, b, i);
        }
    };

    // A copy, because the first seam may replace it with just a part of the luff side.
    Line left = m_luffSide;
    bool leftIsZoneLeft = true;
    // The positions of the seam before, in percent. All four being zero marks the start of the
    // walk, when no seam has been passed yet.
    double prevTop = 0.0, prevLeft = 0.0, prevBottom = 0.0, prevRight = 0.0;
    const int n = GetNumCuts();
    for (int k = 0; k < n; ++k) {
        // The list may run from the leech side, and is then read from its end: with three seams, k
        // = 0 takes cut 2. Materials and alignments still go by k, the panel's place in the walk.
        CSailRadialCut& seam = *m_cuts[static_cast<size_t>(forwards ? k : n - 1 - k)];
        const double top = seam.GetTop(), l = seam.GetLeft(), bottom = seam.GetBottom(), right = seam.GetRight();
        int m = 0;
        Line line = newarray::Take(get_vertical_end_points(zone, seam.GetTopLeft() / 100.0, seam.GetBottomRight() / 100.0, m), m);
        Line corner;
        bool cornerForwards = false;
        if (prevTop == 0.0 && prevLeft != 0.0 && top != 0.0) {
            // The previous seam began on the luff and this one begins on the top, so the corner
            // between them belongs to this panel. With a luff of 8000 and a previous left of 25,
            // the piece from 2000 to the end is taken, then turned so that it finishes where the
            // previous seam starts.
            corner = Reversed(FromLength(m_luffSide, m_luffLength * prevLeft / 100.0));
        } else if (top == 0.0 && right != 0.0 && prevTop != 0.0) {
            corner = FromLength(m_leechSide, m_leechLength * prevRight / 100.0);
            cornerForwards = true;
        }
        const bool prevAllZero = prevTop == 0.0 && prevLeft == 0.0 && prevBottom == 0.0 && prevRight == 0.0;
        // A first seam that meets the luff leaves the panel only part of that side. On a luff of
        // 8000 with left at 40 the cut is at 3200: a seam that misses the top takes 0 to 3200, any
        // other takes 3200 to 8000. The piece is turned to run like a seam line, so the flag is
        // cleared and the next line is added backwards.
        if (prevAllZero && l != 0.0 && (!forwards || leftIsZoneLeft)) {
            const double at = m_luffLength * l / 100.0;
            left = Reversed(top == 0.0 ? Between(m_luffSide, 0.0, at) : Between(m_luffSide, at, m_luffLength));
            leftIsZoneLeft = false;
        }
        Line ring = left;
        // The untouched luff side runs against the seam lines, so the seam follows it as stored.
        // Between two seams the second is added backwards; otherwise the outline would cross
        // itself.
        Append(ring, line, leftIsZoneLeft);
        Append(ring, corner);
        panel(k, ring, left, leftIsZoneLeft, line, false, cornerForwards);
        // The line can be moved out now because the fill, the mark and the hit area are finished
        // with it.
        left = std::move(line);
        leftIsZoneLeft = false;
        prevTop = top;
        prevLeft = l;
        prevBottom = bottom;
        prevRight = right;
    }

    // The closing piece after the last seam.
    const double top = prevTop / 100.0, bottom = prevBottom / 100.0, right = prevRight / 100.0;
    // The far edge depends on where the last seam ended. If it met the leech, just a part of the
    // leech closes the panel: on a leech of 9000 with right at 30, a seam that also has a top and
    // a bottom position leaves 2700 to the end, and one with a bottom but no top leaves 0 to 2700.
    Line closing;
    bool closingIsRight = false;
    if (right != 0.0) {
        if (top != 0.0 && bottom != 0.0)
            closing = FromLength(m_leechSide, m_leechLength * right);
        else if (top == 0.0 && bottom != 0.0)
            closing = Between(m_leechSide, 0.0, m_leechLength * right);
        else if (!IsHead())
            closing = FromLength(m_leechSide, m_leechLength * right);
        else
            closing = Reversed(FromLength(m_top, m_topLength * top));
    } else if (!m_leechSide.empty() || top == 0.0 || m_top.empty()) {
        // The last seam did not meet the leech, so the whole side is used, and the flag makes the
        // mark code receive the member array's address.
        closing = m_leechSide;
        closingIsRight = true;
    } else if (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::GaffTopsail && !m_bottom.empty() &&
               bottom != 0.0) {
        // This sail type can have a zone without a leech side; the panel then closes along the
        // bottom beyond the last seam.
        closing = Reversed(FromLength(m_bottom, m_bottomLength * bottom));
    } else {
        closing = FromLength(m_top, m_topLength * top);
    }
    Line ring = left;
    // After a seam, the leech side is added as stored. With no seams the ring opens with the luff
    // side, and with no leech side another edge stands in; both need the closing piece backwards
    // for the outline to come round.
    Append(ring, closing, !(n == 0 || m_leechSide.empty()));
    panel(n, ring, left, leftIsZoneLeft, closing, closingIsRight, false);
}

void CSailZoneContents::DrawFilledRadialFwd(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale,
                                            bool mirror, std::list<ui_rect*>* rects, bool marks)
{
    DrawFilledRadial(zone, g, offset, scale, mirror, rects, marks, true);
}

void CSailZoneContents::DrawFilledRadialAft(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale,
                                            bool mirror, std::list<ui_rect*>* rects, bool marks)
{
    DrawFilledRadial(zone, g, offset, scale, mirror, rects, marks, false);
}

// Paints both radial styles, with the sides exchanged by the forward flag. Seams are taken in list
// order, each ring being the new seam, the line before it and a corner piece if there is one; the
// bottom edge closes the last panel.
void CSailZoneContents::DrawFilledRadial(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale,
                                         bool mirror, std::list<ui_rect*>* rects, bool marks, bool forward)
{
    if (zone == nullptr || !get_boundary(zone))
        return;
    FillTools tools(m_sail);
    m_onLuff = true;
    // The forward fan starts from the right polyline, the aft one from the left; the
    // corner pieces lie on the other side's polyline.
    std::vector<Point3i>& firstSide = forward ? m_leechSide : m_luffSide;
    std::vector<Point3i>& cornerSide = forward ? m_luffSide : m_leechSide;
    const double cornerLength = forward ? m_luffLength : m_leechLength;
    const auto panel = [&](int i, Line& ring, Point3i* e1, const Line& earlier, Line& later, Line& corner) {
        draw_polygon(g, tools.Brush(GetMaterial(zone, i)), offset, scale, mirror, ring.data(),
                     static_cast<int>(ring.size()));
        if (marks)
            draw_alignment_marks(g, offset, scale, mirror, FillAlignment(i), !forward, true, false, e1,
                                 static_cast<int>(earlier.size()), later.data(), static_cast<int>(later.size()),
                                 corner.empty() ? nullptr : corner.data(), static_cast<int>(corner.size()));
        if (!earlier.empty() && !later.empty()) {
            Point3i a[2] = {earlier.front(), earlier.back()};
            Point3i b[2] = {later.front(), later.back()};
            // The forward fan works from the right, so its earlier line is the right-hand one. The
            // pairs are swapped to hand over the left line first in both styles.
            if (forward)
                build_ui_rect(zone, offset, scale, mirror, rects, b, a, i);
            else
                build_ui_rect(zone, offset, scale, mirror, rects, a, b, i);
        }
    };

    Line previous = firstSide;
    // True until the first seam has been passed. It decides both the direction in which the
    // earlier line joins the ring and whether the mark code gets the boundary's own address or the
    // copy's.
    bool previousIsFirstSide = true;
    double previousTop = 0.0;
    const int n = GetNumCuts();
    for (int k = 0; k < n; ++k) {
        CSailRadialCut& seam = *m_cuts[static_cast<size_t>(k)];
        int m = 0;
        Point3i* ends = forward ? get_radialfwd_end_points(zone, seam.GetTopLeft() / 100.0,
                                                           seam.GetBottomRight() / 100.0, m)
                                : get_radialaft_end_points(zone, seam.GetTopLeft() / 100.0,
                                                           seam.GetBottomRight() / 100.0, m);
        Line line = newarray::Take(ends, m);
        const double side = forward ? seam.GetLeft() : seam.GetRight();
        Line corner;
        // The previous seam reached the top and this one starts on the side, so the corner lies
        // between them. With a side of 9000 and a position of 30, the piece from 2700 to the end
        // is added backwards, leading from the corner to the start of this seam.
        if (seam.GetTop() == 0.0 && side != 0.0 && previousTop != 0.0)
            corner = Reversed(FromLength(cornerSide, cornerLength * side / 100.0));
        Line ring = line;
        Append(ring, previous, previousIsFirstSide);
        Append(ring, corner);
        Point3i* e1 = previousIsFirstSide ? firstSide.data() : previous.data();
        panel(k, ring, e1, previous, line, corner);
        previous = std::move(line);
        previousIsFirstSide = false;
        previousTop = seam.GetTop();
    }
    Line ring = m_bottom;
    Append(ring, previous, false);
    Line none;
    Point3i* e1 = previousIsFirstSide ? firstSide.data() : previous.data();
    // The bottom is passed as the member itself, not as a copy, so that the mark code recognises
    // it by address.
    panel(n, ring, e1, previous, m_bottom, none);
}

void CSailZoneContents::DrawFilledFanCut(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale,
                                         bool mirror, std::list<ui_rect*>* rects, bool marks)
{
    if (zone == nullptr)
        return;
    get_boundary(zone);
    FillTools tools(m_sail);
    const int n = GetNumCuts();
    // The right-hand positions of the first and last seams give the direction: 20 then 60 goes up,
    // 60 then 20 goes down. Equal positions, a single seam or none count as going up.
    const bool upward = n < 2 || m_cuts.front()->GetRight() <= m_cuts.back()->GetRight();
    const auto seamLine = [&](CSailRadialCut& seam) {
        FanLine line;
        line.top = seam.GetTop() / 100.0;
        line.left = seam.GetLeft() / 100.0;
        line.bottom = seam.GetBottom() / 100.0;
        line.right = seam.GetRight() / 100.0;
        int m = 0;
        line.points =
            newarray::Take(get_vertical_end_points(zone, seam.GetTopLeft() / 100.0, seam.GetBottomRight() / 100.0, m), m);
        // Going up, a two-point seam is put in left-to-right order, which the ring and the hit
        // area rely on to match left ends with left ends.
        if (upward && line.points.size() == 2 && line.points[1].x < line.points[0].x)
            std::swap(line.points[0], line.points[1]);
        return line;
    };
    // Here a is the lower line and b the upper one, whichever way the seams are walked; the
    // callers swap their arguments to keep this.
    const auto panel = [&](int i, FanLine& a, FanLine& b, bool closing) {
        // The part of the leech between the two lines: on a length of 9000, positions 0.2 and 0.6
        // give 1800 to 5400. A whole top edge has no right position, so its piece runs to the full
        // length.
        Line right = Between(m_leechSide, m_leechLength * a.right,
                             b.right != 0.0 ? m_leechLength * b.right : (b.wholeTop ? m_leechLength : 0.0));
        Line left;
        // A lower line that already reaches the top edge has cut off the upper luff corner, so no
        // luff piece lies between it and the closing top.
        if (!(b.left == 1.0 && a.top != 0.0)) {
            if (a.left != 0.0 || b.left != 0.0)
                left = Between(m_luffSide, m_luffLength * a.left, m_luffLength * b.left);
            else if (b.wholeTop && a.bottom != 0.0)
                left = m_luffSide;
        }
        // The outline follows the luff piece, the upper line, the leech piece backwards and then
        // the lower line.
        Line ring = left;
        Append(ring, b.points, upward || b.wholeTop);
        Append(ring, right, false);
        Append(ring, a.points, !(upward && !closing));
        draw_polygon(g, tools.Brush(GetMaterial(zone, i)), offset, scale, mirror, ring.data(),
                     static_cast<int>(ring.size()));
        if (marks)
            draw_alignment_marks(g, offset, scale, mirror, FillAlignment(i), false, false, true, a.points.data(),
                                 static_cast<int>(a.points.size()), b.points.data(),
                                 static_cast<int>(b.points.size()), nullptr, 0);
        if (!a.points.empty() && !b.points.empty()) {
            // Each pair joins the two lines at one end, whereas the vertical painter passes both
            // ends of one line.
            Point3i pa[2] = {a.points.front(), b.points.front()};
            Point3i pb[2] = {a.points.back(), b.points.back()};
            build_ui_rect(zone, offset, scale, mirror, rects, pa, pb, i);
        }
    };

    if (upward) {
        FanLine lower;
        lower.points = m_bottom;
        for (int k = 0; k < n; ++k) {
            FanLine upper = seamLine(*m_cuts[static_cast<size_t>(k)]);
            // If the first seam meets the bottom, the lowest panel has just the bottom beyond that
            // point: 0.25 of a 6000 bottom starts at 1500.
            if (k == 0 && upper.bottom != 0.0)
                lower.points = FromLength(m_bottom, m_bottomLength * upper.bottom);
            panel(k, lower, upper, false);
            lower = std::move(upper);
        }
        FanLine top;
        // Full positions make the side pieces of the closing panel run to the ends of the luff and
        // the leech.
        top.top = top.left = top.bottom = top.right = 1.0;
        top.wholeTop = !(lower.top > 0.0);
        // A last seam that met the top at 0.4 of a 5000 edge leaves the part from 2000 on;
        // otherwise the panel has the whole top.
        top.points = lower.top > 0.0 ? FromLength(m_top, m_topLength * lower.top) : m_top;
        panel(n, lower, top, true);
        return;
    }
    FanLine upper;
    upper.points = m_top;
    upper.wholeTop = true;
    for (int k = 0; k < n; ++k) {
        FanLine lower = seamLine(*m_cuts[static_cast<size_t>(k)]);
        panel(k, lower, upper, false);
        upper = std::move(lower);
    }
    FanLine bottom;
    // A last seam ending on the bottom leaves just the part beyond it to close the panel.
    bottom.points = upper.bottom != 0.0 ? FromLength(m_bottom, m_bottomLength * upper.bottom) : m_bottom;
    panel(n, bottom, upper, true);
}

void CSailZoneContents::DrawFilledCrossCut(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale,
                                           bool mirror, std::list<ui_rect*>* rects, bool marks)
{
    if (zone == nullptr)
        return;
    get_boundary(zone);
    FillTools tools(m_sail);
    const bool topDown = IsCrossCutOrderTopDown();
    // A top-down list is walked from its end; it is put back before returning.
    if (topDown)
        std::reverse(m_cuts.begin(), m_cuts.end());
    const int n = GetNumCuts();
    const int type = m_sail != nullptr ? m_sail->GetSailType() : CBasicSail::Main;
    // The geodesic of a cross cut crowds its points towards the luff, but not on a
    // spinnaker.
    const double exponent = type == CBasicSail::Spinnaker || type == CBasicSail::Asym ? 1.0 : 1.4;

    // Seam lines are laid on this surface. Without a sail there is none, and a seam's upper line
    // stays empty.
    SailSurface* surface = m_sail != nullptr ? &m_sail->GetSurface(0.0) : nullptr;
    // The cache belongs to the zone and outlives this call, so it is created just once.
    if (m_crossFill == nullptr)
        m_crossFill = std::make_unique<fillcache::CrossFill>();
    // Worked out once per draw and handed to the lookup for each seam.
    const std::uint64_t surfaceKey = surface != nullptr ? fillcache::SurfaceKey(*surface) : 0;

    Line lower = m_bottom;
    double prevTop = 0.0, prevLeft = 0.0, prevRight = 0.0;
    for (int k = 0; k <= n; ++k) {
        // The final pass has no seam. Both side positions then default to 1.0, which leads to the
        // closing branch and keeps the null pointer from being used.
        CSailRadialCut* seam = k < n ? m_cuts[static_cast<size_t>(k)].get() : nullptr;
        // Panels keep their numbers from the stored order: with three seams listed top down, the
        // lowest panel, k = 0, is number 3 and the highest is number 0.
        const int index = topDown ? n - k : k;
        const double left = seam != nullptr ? seam->GetLeft() / 100.0 : 1.0;
        const double right = seam != nullptr ? seam->GetRight() / 100.0 : 1.0;
        if (prevLeft == 0.0 && prevRight == 0.0)
            lower = m_bottom;
        Line upper;
        Line leftPiece;
        Line rightPiece;
        Line ring;
        if (left != 1.0 && right != 1.0) {
            Point3i a;
            Point3i b;
            double alpha = 0.0;
            get_crosscut_end_points(zone, seam->GetTopLeft() / 100.0, seam->GetBottomRight() / 100.0, a, b, alpha);
            int m = static_cast<int>(lower.size());
            if (surface != nullptr)
                upper = fillcache::SeamLineOf(*m_crossFill, *surface, surfaceKey, k, a, b, m, exponent);
            // The ring goes out along the upper line and back along the lower one, so the upper
            // must run from left to right.
            if (!upper.empty() && upper.back().x < upper.front().x)
                std::reverse(upper.begin(), upper.end());
            ring = upper;
            Append(ring, lower, false);
        } else {
            // If the last seam stayed below the top, the panel has the whole top and a piece of
            // luff. If it met the top, the luff corner is already cut off and just the rest of the
            // top remains.
            if (prevTop == 0.0) {
                upper = m_top;
                leftPiece = Between(m_luffSide, m_luffLength * prevLeft, m_luffLength * left);
            } else {
                upper = FromLength(m_top, m_topLength * prevTop);
            }
            rightPiece = Between(m_leechSide, m_leechLength * prevRight, m_leechLength * right);
            ring = leftPiece;
            Append(ring, upper);
            Append(ring, rightPiece, false);
            Append(ring, lower, false);
            // Neighbouring pieces meet at the same corner, so joining them can put one point into
            // the ring twice.
            GeomUtil::RemoveDuplicates(ring, kRingTolerance);
        }
        draw_polygon(g, tools.Brush(GetMaterial(zone, index)), offset, scale, mirror, ring.data(),
                     static_cast<int>(ring.size()));
        if (marks)
            draw_alignment_marks(g, offset, scale, mirror, FillAlignment(index), false, false, true, lower.data(),
                                 static_cast<int>(lower.size()), upper.data(), static_cast<int>(upper.size()),
                                 nullptr, 0);
        if (!lower.empty() && !upper.empty()) {
            Point3i a[2] = {lower.front(), upper.front()};
            Point3i b[2] = {lower.back(), upper.back()};
            // The middle point of each side piece goes with the four corners, for instance index 2
            // of five points. Both pieces must have points for this, so other panels use the
            // corners alone.
            if (!leftPiece.empty() && !rightPiece.empty())
                build_ui_rect(zone, offset, scale, mirror, rects, a, b, leftPiece[leftPiece.size() / 2],
                              rightPiece[rightPiece.size() / 2], index);
            else
                build_ui_rect(zone, offset, scale, mirror, rects, a, b, index);
        }
        lower = std::move(upper);
        if (seam != nullptr) {
            prevTop = seam->GetTop() / 100.0;
            prevLeft = left;
            prevRight = right;
        }
    }
    // An early return added above would have to undo the reversal as well, or each draw would flip
    // the zone's seam order.
    if (topDown)
        std::reverse(m_cuts.begin(), m_cuts.end());
}
