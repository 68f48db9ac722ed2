// A sub-panel leaving through a cutting-file writer as a pattern of its own: turned so
// that its cloth runs along x, its outline counter-clockwise from the bottom-left
// corner, its seam, tabling and detail lines, its label, detail texts and fibre groups,
// and then turned back as it was.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "cutting/panels/detail/FibreOutput.h"
#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"

#include <cmath>
#include <string>

namespace {

using SubOutputEdge = int;
constexpr SubOutputEdge kSubOutputBottom = 0;
constexpr SubOutputEdge kSubOutputLeft = 1;
constexpr SubOutputEdge kSubOutputTop = 2;
constexpr SubOutputEdge kSubOutputRight = 3;
constexpr SubOutputEdge kSubOutputExtra = CrossPanel2d::vertical_panel::EXTRA;
constexpr SubOutputEdge kSubOutputExtra2 = CrossPanel2d::vertical_panel::EXTRA2;

// The label's place from the start of its edge: along the bottom 40 mm in and 3 mm up,
// along a side 25 mm up and 2 mm in, along a bare left line 80 mm up.
constexpr double kBottomAlong = 4000.0;
constexpr double kBottomUp = 300.0;
constexpr double kSideAlong = 2500.0;
constexpr double kSideIn = 200.0;
constexpr double kLeftAlong = 8000.0;

// The count is tested as well as the pointer because set_edge keeps a count of 0 or less as given.
bool HasSubOutputLine(const Point2d* line, int n) { return line != nullptr && n > 0; }

using writertext::CText;

// A zero vector comes back unchanged instead of being divided by 0, so a label placed with it
// falls on the start point itself.
Point2d SubOutputUnit(const Point2d& d)
{
    const double n = d.norm();
    return n > 0.0 ? d / n : d;
}

} // namespace

// Each edge weighs the same however many points it has, and a corner shared by two edges counts
// twice. A square with corners (0,0) and (10,10) sums its eight end points to (40,40), and 40 / 8
// gives the centre (5,5).
Point2d CrossPanel2d::vertical_panel::get_centre()
{
    Point2d sum(0.0, 0.0);
    int edges = 0;
    for (int e = 0; e < kEdges; ++e) {
        // An edge of one point counts too, its one point twice.
        if (!HasSubOutputLine(cutPoints[e], cutCount[e]))
            continue;
        const int n = cutCount[e];
        sum = sum + cutPoints[e][0] + cutPoints[e][n - 1];
        ++edges;
    }
    return edges > 0 ? sum / (2.0 * edges) : sum;
}

// The sub-panel's own geometry is turned and moved for the writing and put back at the end, so a
// return added in between would leave it displaced.
Point2d CrossPanel2d::vertical_panel::Write(panelWriter& w, const char* name, Point2d offset)
{
    const GlobalSettings* settings = GetGlobalSettings();
    // A null name becomes an empty text, since a std::string must not be built from a null
    // pointer.
    const std::string text = name != nullptr ? name : "";
    CText patternName("Panel " + text);

    const double a = get_alignment_angle(alignment);
    rotate(-a);
    Point2d centre(0.0, 0.0);
    // The centre is taken after the turn, so it must be turned back by a before it joins the
    // offset. With a at 90 degrees, a turned centre of (10,0) adds (0,10).
    if (w.GetPanelOrigAtCentre()) {
        centre = get_centre();
        translate(-centre.x, -centre.y);
        offset = offset + centre.rotate(a);
    }
    // Writers take their rotations in degrees, by the kernel's pi.
    w.StartPattern(offset, a * 180.0 / modelunits::kPi, patternName.get(), Point2d(0.0, 0.0));

    struct OutlineEdge {
        SubOutputEdge edge;
        bool include;
        int code2;
        bool reverse;
    };
    // The order walks the outline counter-clockwise. Top and left are stored left to right and
    // upwards, so they are written reversed. The two EXTRA2 entries have opposite conditions, so
    // that edge is written at most once.
    const OutlineEdge outline[] = {
        {kSubOutputBottom, true, 0, false},         {kSubOutputExtra2, extra2Right, 0, true}, {kSubOutputRight, true, 1, false},
        {kSubOutputExtra, extraRight != 0, 0, false}, {kSubOutputTop, true, 0, true},           {kSubOutputExtra, extraLeft != 0, 0, true},
        {kSubOutputLeft, true, 2, true},            {kSubOutputExtra2, !extra2Right, 0, false},
    };
    CText cutLayer("cut");
    for (const OutlineEdge& o : outline) {
        if (o.include && cutPoints[o.edge] != nullptr)
            w.WritePolyLine(cutLayer.get(), 1, o.code2, cutPoints[o.edge], cutCount[o.edge], o.reverse);
    }
    w.EndOutline();

    const std::string layerName = writertext::ReferenceLayerName();
    CText layer(layerName);
    const std::pair<SubOutputEdge, bool> seams[] = {{kSubOutputBottom, false}, {kSubOutputRight, false}, {kSubOutputTop, true},
                                           {kSubOutputLeft, true},    {kSubOutputExtra, true},  {kSubOutputExtra2, true}};
    for (const auto& [edge, reverse] : seams) {
        if (seamPoints[edge] != nullptr)
            w.WritePolyLine(layer.get(), 0, 0, seamPoints[edge], seamCount[edge], reverse);
    }
    for (int kind = 0; kind < kTablings; ++kind) {
        if (tabPoints[kind] != nullptr)
            w.WritePolyLine(layer.get(), 0, 0, tabPoints[kind], tabCount[kind], false);
    }

    const double h = settings->GetDAZTextHeight();
    Point2d p(0.0, 0.0);
    double g = 0.0;
    // The first usable line places the label: the bottom, a left line with a seam, a right line
    // with a seam, then a bare left line. With none of these, it stays level at the origin.
    if (cutCount[kSubOutputBottom] > 1) {
        const Point2d* b = cutPoints[kSubOutputBottom];
        const int n = cutCount[kSubOutputBottom];
        // A flipped bottom runs from right to left, so its ends are swapped here and in start to
        // make the label begin at the left again.
        const Point2d d = flipped ? b[0] - b[n - 1] : b[n - 1] - b[0];
        // A bottom of one repeated point gives no direction: the label lies level.
        g = d.norm() > 0.0 ? std::atan(d.y / d.x) : 0.0;
        const Point2d u = SubOutputUnit(d);
        // The arctangent cannot tell opposite directions apart. For d = (-1,-1) it gives 45
        // degrees, and the added half turn makes 225, the direction of the run.
        if (u.x < 0.0 && u.y < 0.0)
            g += modelunits::kPi;
        const Point2d start = flipped ? b[n - 1] : b[0];
        p = start + u * kBottomAlong + u.rotate(modelunits::kHalfPi) * kBottomUp;
    } else if (seamCount[kSubOutputLeft] != 0 && seamPoints[kSubOutputLeft] != nullptr && cutCount[kSubOutputLeft] > 1) {
        const Point2d d = cutPoints[kSubOutputLeft][1] - cutPoints[kSubOutputLeft][0];
        if (d.x != 0.0)
            g = std::atan(d.y / d.x);
        if (d.x < 0.0 && d.y < 0.0)
            g += modelunits::kPi;
        const Point2d u = SubOutputUnit(d);
        // The quarter turn to the left of an upward left line points out of the sub-panel, so the
        // label lies on the allowance side of the seam. Mirroring swaps the sides, hence the
        // negative k, with h added to leave room for the text height.
        const double k = flipped ? -kSideIn - h : kSideIn;
        p = seamPoints[kSubOutputLeft][0] + u * kSideAlong + u.rotate(modelunits::kHalfPi) * k;
    } else if (seamCount[kSubOutputRight] != 0 && seamPoints[kSubOutputRight] != nullptr && cutCount[kSubOutputRight] > 1) {
        const Point2d d = cutPoints[kSubOutputRight][1] - cutPoints[kSubOutputRight][0];
        if (d.x != 0.0)
            g = std::atan(d.y / d.x);
        // For d = (-1,1) the arctangent gives -45 degrees and the half turn makes 135, along the
        // line.
        if (d.x < 0.0)
            g += modelunits::kPi;
        const Point2d u = SubOutputUnit(d);
        const double k = flipped ? -kSideIn : h + kSideIn;
        p = seamPoints[kSubOutputRight][0] + u * kSideAlong + u.rotate(-modelunits::kHalfPi) * k;
    } else if (cutCount[kSubOutputLeft] > 1) {
        const Point2d u = SubOutputUnit(cutPoints[kSubOutputLeft][1] - cutPoints[kSubOutputLeft][0]);
        // Without a seam the label goes inside the cut line, so the quarter turn to the right
        // points inwards until a flip reverses it. The angle stays 0 here.
        const double k = flipped ? -kSideIn : h + kSideIn;
        p = cutPoints[kSubOutputLeft][0] + u * kLeftAlong + u.rotate(-modelunits::kHalfPi) * k;
    }
    CText labelLayer("label");
    CText label(text);
    w.WriteString(CString(layerName.c_str()), labelLayer.get(), label.get(), p, g, h);

    for (Panel2d::extra_line* line : extraLines) {
        if (line != nullptr && !line->points.empty())
            w.WritePolyLine(layer.get(), 0, 0, line->points.data(), static_cast<int>(line->points.size()), false);
    }
    if (settings->GetDrawDetailText()) {
        CText detailsLayer("details");
        for (Panel2d::extra_text* t : extraTexts) {
            if (t == nullptr)
                continue;
            CText detail(t->text);
            // The geometry was turned by -a, so a text at angle -a keeps its place relative to the
            // lines around it.
            w.WriteString(CString(layerName.c_str()), detailsLayer.get(), detail.get(), t->position, -a, h);
        }
    }

    fibreoutput::WritePaths(w, fiberPaths, fiberMachine);

    // The moves are undone in reverse order, because turning first would swing the centre shift to
    // another direction. Without centring, the shift is zero.
    translate(centre.x, centre.y);
    rotate(a);
    w.EndPattern();

    // The point is read after the turn back, so it lies in the sub-panel's own frame and does not
    // include the offset.
    if (HasSubOutputLine(cutPoints[kSubOutputTop], cutCount[kSubOutputTop]))
        return cutPoints[kSubOutputTop][cutCount[kSubOutputTop] - 1];
    if (HasSubOutputLine(cutPoints[kSubOutputRight], cutCount[kSubOutputRight]))
        return cutPoints[kSubOutputRight][cutCount[kSubOutputRight] - 1];
    return Point2d(0.0, 0.0);
}
