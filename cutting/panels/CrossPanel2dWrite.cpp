// The cross panel leaving through a cutting-file writer: its outline, seam, tabling and
// detail lines, label, job text and detail texts, or its cut child panels instead of
// itself; the extent the zone's sheet layout steps on by; its line sets by sub-panel;
// and the plain-text dumps of its vertices and triangles.
#include "cutting/panels/CrossPanel2d.h"

#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/PanelEdgeIndex.h"
#include "cutting/panels/WriterText.h"
#include "exchange/PrintEntityOutputData.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr int kWriteEdgeCount = paneledgeindex::kCrossEdges;

// The label sits this far back along the bottom's last segment (25 mm, or 50 mm for a
// bottom running towards +x) and 1 mm up from it.
constexpr double kLabelBack = 2500.0;
constexpr double kLabelBackForward = 5000.0;
constexpr double kLabelUp = 100.0;
// The job text keeps 2 mm clear of the cut line beyond its own height.
constexpr double kJobTextClearance = 200.0;
// Running numbers: a sub-panel's label is its own number alone.
constexpr int kCrossWriteRunningNumbers = 1;

bool HasWrittenLine(const Point2d* line, int n) { return line != nullptr && n > 0; }

// atan(dy / dx) of the vector; 0 for one without extent in x.
double SlopeAngle(const Point2d& d) { return d.x == 0.0 ? 0.0 : std::atan(d.y / d.x); }

using writertext::CText;

// Edges chain into a perimeter within 0.1 mm.
constexpr double kPerimeterClosing = 10.0;
// Consecutive sub-panels, which share the panel's frame, are written 20 mm apart along
// the line between their centres.
constexpr double kSubPanelSeparation = 2000.0;

// A sub-panel's label: its own number with running numbers, else the panel's label
// and the sub-panel's place counted from 1.
std::string SubPanelLabel(const std::string& panelLabel, int number, int place)
{
    CString out;
    if (static_cast<int>(GetGlobalSettings()->GetNumberingStyle()) == kCrossWriteRunningNumbers)
        out.Format("%d", number);
    else
        out.Format("%s\\%d", panelLabel.c_str(), place);
    return out.GetString();
}

// The mean of the ends of every edge of two points or more; none without such an edge.
std::optional<Point2d> SeparationCentre(const CrossPanel2d::vertical_panel& sub)
{
    Point2d sum(0.0, 0.0);
    int edges = 0;
    for (int e = 0; e < CrossPanel2d::vertical_panel::kEdges; ++e) {
        if (sub.cutPoints[e] == nullptr || sub.cutCount[e] < 2)
            continue;
        sum = sum + sub.cutPoints[e][0] + sub.cutPoints[e][sub.cutCount[e] - 1];
        ++edges;
    }
    if (edges == 0)
        return std::nullopt;
    return sum / (2.0 * edges);
}

} // namespace

Point2d CrossPanel2d::Write(panelWriter& writer, const char* label, Point2d origin, bool endPattern, int material)
{
    return Write(writer, label, origin, endPattern, material, false);
}

Point2d CrossPanel2d::Write(panelWriter& writer, const char* label, Point2d origin, bool endPattern, int material,
                            bool asMould)
{
    const std::string text = label != nullptr ? label : "";
    if (!asMould)
        do_alignment();

    if (!cutChildPanels.empty()) {
        for (RadialPanel2d* child : cutChildPanels) {
            const std::string childLabel = writertext::CutChildName(text, child->GetWindowCutPanel());
            child->Write(writer, childLabel.c_str(), origin, endPattern, material);
        }
    } else if (!subPanels.empty()) {
        WriteSubPanels(writer, text, origin, material);
    } else {
        WriteOwnPattern(writer, text, origin, endPattern, asMould);
    }

    Point2d extent(0.0, 0.0);
    for (int edge : {paneledgeindex::kBottom, paneledgeindex::kLeft, paneledgeindex::kTop, paneledgeindex::kRight}) {
        if (!HasWrittenLine(cutPoints[edge], cutCount[edge]))
            continue;
        const Point2d last = cutPoints[edge][cutCount[edge] - 1];
        extent.x = std::max(extent.x, last.x);
        extent.y = std::max(extent.y, last.y);
    }
    return extent;
}

void CrossPanel2d::WriteSubPanels(panelWriter& writer, const std::string& text, Point2d origin, int material)
{
    // A sub-panel without a centre, or at its neighbour's, is written where the one
    // before it was.
    std::optional<Point2d> previous;
    int place = 1;
    for (vertical_panel* sub : subPanels) {
        const std::optional<Point2d> centre = SeparationCentre(*sub);
        if (previous && centre) {
            const Point2d step = *centre - *previous;
            if (step.norm() > 0.0)
                origin = origin + step * (kSubPanelSeparation / step.norm());
        }
        if (centre)
            previous = centre;
        const std::string subLabel = SubPanelLabel(text, sub->labelNumber, place);
        if (material < 0 || material == static_cast<int>(sub->material))
            sub->Write(writer, subLabel.c_str(), origin);
        ++place;
    }
}

void CrossPanel2d::WriteOwnPattern(panelWriter& writer, const std::string& text, Point2d origin, bool endPattern,
                                   bool asMould)
{
    const GlobalSettings* settings = GetGlobalSettings();
    // Built at its length: a long label is written whole, never cut into a buffer.
    CText name("Panel " + text);

    Point2d yRange(0.0, 0.0);
    if (!asMould) {
        for (int e = 0; e < kWriteEdgeCount; ++e) {
            for (int i = 0; HasWrittenLine(cutPoints[e], cutCount[e]) && i < cutCount[e]; ++i) {
                yRange.x = std::min(yRange.x, cutPoints[e][i].y);
                yRange.y = std::max(yRange.y, cutPoints[e][i].y);
            }
        }
    }

    Point2d centre(0.0, 0.0);
    if (writer.GetPanelOrigAtCentre()) {
        centre = GetCentroid();
        TranslatePanel(Point2d(0.0, 0.0) - centre);
        origin = origin + centre;
    }
    writer.StartPattern(origin, 0.0, name.get(), yRange);

    for (int e = 0; e < kWriteEdgeCount; ++e) {
        if (HasWrittenLine(cutPoints[e], cutCount[e]))
            GeomUtil::RemoveDuplicates(&cutPoints[e], cutCount[e]);
        if (HasWrittenLine(seamPoints[e], seamCount[e]))
            GeomUtil::RemoveDuplicates(&seamPoints[e], seamCount[e]);
    }

    // The outline runs bottom, right, top backwards, left backwards: one loop.
    struct OutlineEdge {
        int edge;
        int code2;
        bool reverse;
    };
    constexpr OutlineEdge outline[] = {{paneledgeindex::kBottom, 1, false}, {paneledgeindex::kRight, 0, false}, {paneledgeindex::kTop, 2, true}, {paneledgeindex::kLeft, 0, true}};
    CText cutLayer(asMould ? "plot" : "cut");
    for (const OutlineEdge& o : outline) {
        if (HasWrittenLine(cutPoints[o.edge], cutCount[o.edge]))
            writer.WritePolyLine(cutLayer.get(), 1, o.code2, cutPoints[o.edge], cutCount[o.edge], o.reverse);
    }
    writer.EndOutline();

    const std::string referenceName = writertext::ReferenceLayerName();
    CText referenceLayer(referenceName);
    const bool references = GetPanelWriterItemIsIncluded(writer, PANEL_ITEM_REFERENCE_LINES);
    if (references) {
        for (const OutlineEdge& o : outline) {
            if (HasWrittenLine(seamPoints[o.edge], seamCount[o.edge]))
                writer.WritePolyLine(referenceLayer.get(), 0, 0, seamPoints[o.edge], seamCount[o.edge], o.reverse);
        }
        for (int kind = 0; kind < kWriteEdgeCount; ++kind) {
            if (HasWrittenLine(tabPoints[kind], tabCount[kind]))
                writer.WritePolyLine(referenceLayer.get(), 0, 0, tabPoints[kind], tabCount[kind], false);
        }
    }

    const double height = settings->GetDAZTextHeight();
    const bool panelText = settings->GetPlotPanelText();
    double angle = 0.0;
    if (panelText) {
        Point2d position = GetCentroid();
        const Point2d* bottom = cutPoints[paneledgeindex::kBottom];
        const int nb = cutCount[paneledgeindex::kBottom];
        // A panel without a bottom line keeps its label at its middle, level.
        if (HasWrittenLine(bottom, nb)) {
            if (nb >= 2)
                angle = SlopeAngle(bottom[nb - 2] - bottom[nb - 1]);
            Point2d offset(bottom[nb - 1].x > bottom[0].x ? -kLabelBackForward : -kLabelBack, kLabelUp);
            if (flipOutput != spinFlip)
                offset.x = -offset.x;
            position = offset.rotate(angle) + bottom[nb - 1];
        }
        CText labelLayer("label");
        CText labelText(text);
        writer.WriteString(CString(referenceName.c_str()), labelLayer.get(), labelText.get(), position, angle,
                           height);
    }

    if (panelText && !jobDetailText.IsEmpty() && head && luff) {
        CText job(jobDetailText.GetString());
        const double width = static_cast<double>(job.text.size()) * height;
        const Point2d* top = cutPoints[paneledgeindex::kTop];
        const Point2d* left = cutPoints[paneledgeindex::kLeft];
        bool placed = false;
        Point2d position(0.0, 0.0);
        if (HasWrittenLine(top, cutCount[paneledgeindex::kTop]) && cutLength[paneledgeindex::kTop] > width) {
            const Point2d first = top[0];
            const Point2d last = top[cutCount[paneledgeindex::kTop] - 1];
            const Point2d middle = (first + last) / 2.0;
            if (last.x - first.x != 0.0)
                angle = SlopeAngle(last - first);
            position = Point2d(middle.x, middle.y - (height + kJobTextClearance));
            placed = true;
        } else if (HasWrittenLine(left, cutCount[paneledgeindex::kLeft])) {
            const Point2d first = left[0];
            const Point2d last = left[cutCount[paneledgeindex::kLeft] - 1];
            if (last.x - first.x != 0.0)
                angle = SlopeAngle(last - first);
            Point2d offset(height + kJobTextClearance, -width);
            double turn = angle - modelunits::kHalfPi;
            if (flipOutput) {
                offset.x = -offset.x;
                turn = angle + modelunits::kHalfPi;
            }
            position = offset.rotate(turn) + last;
            placed = true;
        }
        if (placed) {
            CText jobLayer("jobNum");
            writer.WriteString(CString(referenceName.c_str()), jobLayer.get(), job.get(), position, angle, height);
        }
    }

    if (references)
        writertext::WriteDetailLines(writer, referenceLayer.get(), extraLines);
    if (GetPanelWriterItemIsIncluded(writer, PANEL_ITEM_DETAIL_TEXT))
        writertext::WriteDetailTexts(writer, referenceName, extraTexts, height);

    if (endPattern)
        writer.EndPattern();
    TranslatePanel(centre);
}

Point2d CrossPanel2d::ComputeFileExtent(Point2d)
{
    do_alignment();
    for (int edge : {paneledgeindex::kTop, paneledgeindex::kRight, paneledgeindex::kLeft}) {
        if (HasWrittenLine(cutPoints[edge], cutCount[edge]))
            return cutPoints[edge][cutCount[edge] - 1];
    }
    return Point2d(0.0, 0.0);
}

// A valid sub-panel index reads that sub-panel's own lines; any other the panel's.
Point2d* CrossPanel2d::GetSeam(int edge, int& n, int sub)
{
    vertical_panel* s = GetSubPanel(sub);
    if (s == nullptr)
        return GetSeam(edge, n);
    if (edge < 0 || edge >= vertical_panel::kEdges) {
        n = 0;
        return nullptr;
    }
    n = s->seamCount[edge];
    return s->seamPoints[edge];
}

Point2d** CrossPanel2d::get_cuts(int* n, int** counts, int sub)
{
    vertical_panel* s = GetSubPanel(sub);
    if (s == nullptr)
        return get_cuts(n, counts);
    *n = vertical_panel::kEdges;
    if (counts != nullptr)
        *counts = s->cutCount;
    return s->cutPoints;
}

Point2d** CrossPanel2d::get_seams(int* n, int** counts, int sub)
{
    vertical_panel* s = GetSubPanel(sub);
    if (s == nullptr)
        return get_seams(n, counts);
    *n = vertical_panel::kEdges;
    if (counts != nullptr)
        *counts = s->seamCount;
    return s->seamPoints;
}

Point2d** CrossPanel2d::get_tabs(int* n, int** counts, int sub)
{
    vertical_panel* s = GetSubPanel(sub);
    if (s == nullptr)
        return get_tabs(n, counts);
    *n = vertical_panel::kTablings;
    if (counts != nullptr)
        *counts = s->tabCount;
    return s->tabPoints;
}

void CrossPanel2d::GetPanelAlignedDimensionData(int sub, PrintEntityOutputData& data)
{
    vertical_panel* s = GetSubPanel(sub);
    if (s == nullptr) {
        Panel2d::GetPanelAlignedDimensionData(sub, data);
        return;
    }
    // Turned in place: a second call finds it aligned.
    s->rotate(-s->get_alignment_angle(s->alignment));
    s->get_bounding_box(data.boundsMin, data.boundsMax);
    data.width = static_cast<int32_t>(data.boundsMax.y - data.boundsMin.y);
    data.length = static_cast<int32_t>(data.boundsMax.x - data.boundsMin.x);
    std::vector<Point2d> outline = s->get_perimeter(false);
    // The perimeter closes on its first point (within the chaining tolerance); the
    // area takes the open polygon.
    if (outline.size() > 1 && (outline.front() - outline.back()).norm() <= kPerimeterClosing)
        outline.pop_back();
    data.area = GeomUtil::GetPolygonArea(outline.data(), static_cast<int>(outline.size()));
}

CrossPanel2d::vertical_panel* CrossPanel2d::GetSubPanel(int i)
{
    if (i < 0 || i >= GetNumSubPanels())
        return nullptr;
    return subPanels[static_cast<size_t>(i)];
}

CString CrossPanel2d::GetSubPanelLabel(int sub, int number)
{
    return CString(SubPanelLabel(label.GetString(), number, sub + 1).c_str());
}

void CrossPanel2d::PrintPanel(FILE* file)
{
    if (file == nullptr)
        return;
    for (int i = 0; points3d != nullptr && i < pointCount; ++i)
        std::fprintf(file, "%d = ( %d , %d , %d )\n", i, points3d[i].x, points3d[i].y, points3d[i].z);
    std::fprintf(file, "\n");
    for (int i = 0; points2d != nullptr && i < pointCount; ++i)
        std::fprintf(file, "%d = ( %.4f , %.4f )\n", i, points2d[i].x, points2d[i].y);
    std::fprintf(file, "\n");
}

void CrossPanel2d::PrintTriangles(FILE* file)
{
    if (file == nullptr)
        return;
    std::fprintf(file, "\nTriangles :\n\n");
    for (int i = 0; tris3d != nullptr && i < numTris; ++i)
        std::fprintf(file, "( %d , %d , %d ) \n", tris3d[i].x, tris3d[i].y, tris3d[i].z);
    std::fprintf(file, "\n");
}
