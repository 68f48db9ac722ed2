// The cross fibre panel leaving through a cutting-file writer, drawn in the panel view,
// trimmed by its knockback and cut-out lines, and its paths made straight.
#include "cutting/panels/FiberPanel2d.h"

#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "cutting/panels/detail/FibreOutput.h"
#include "cutting/panels/detail/FibrePieces.h"
#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "platform/Dc.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kFiberWriteBottom = 0;
constexpr int kFiberWriteLeft = 1;
constexpr int kFiberWriteTop = 2;
constexpr int kFiberWriteRight = 3;
// The machines take the bottom, left and top tabling lines; the right one is not sent.
constexpr int kFiberTabLinesWritten = 3;
// The label sits 25 mm back from the bottom's end (forward on a mirrored panel), 1 mm up.
constexpr double kFiberLabelBack = 2500.0;
constexpr double kFiberLabelUp = 100.0;
// Sub-panels follow one another 2 units apart.
constexpr double kFiberSubPanelGap = 2.0;
// Running numbers: a sub-panel's label is its own number alone.
constexpr int kFiberRunningNumbers = 1;

bool HasFiberWriteLine(const Point2d* line, int n) { return line != nullptr && n > 0; }

using writertext::CText;

// The label of sub-panel letter of a panel: "<label>\<letter>", or the sub-panel's own
// number with running numbers.
std::string FiberSubPanelLabel(const std::string& label, int number, char letter)
{
    if (static_cast<int>(GetGlobalSettings()->GetNumberingStyle()) == kFiberRunningNumbers)
        return std::to_string(number);
    return label + "\\" + letter;
}

} // namespace

Point2d FiberPanel2d::Write(panelWriter& writer, const char* label, Point2d origin, bool endPattern, int)
{
    const std::string text = label != nullptr ? label : "";
    if (!subPanels.empty()) {
        char letter = 'a';
        for (vertical_panel* sub : subPanels) {
            const std::string subLabel = FiberSubPanelLabel(text, sub->labelNumber, letter);
            sub->fiberMachine = fibreMachine;
            const Point2d r = sub->Write(writer, subLabel.c_str(), origin);
            ++letter;
            origin.x = flipOutput ? origin.x - kFiberSubPanelGap : r.x + kFiberSubPanelGap;
        }
    } else {
        WriteFibrePattern(writer, text, origin, endPattern);
    }
    return HasFiberWriteLine(cutPoints[kFiberWriteTop], cutCount[kFiberWriteTop]) ? cutPoints[kFiberWriteTop][0] : Point2d(0.0, 0.0);
}

void FiberPanel2d::WriteFibrePattern(panelWriter& writer, const std::string& text, Point2d origin, bool endPattern)
{
    const GlobalSettings* settings = GetGlobalSettings();
    do_alignment();
    // Built at its length: a long label is written whole, never cut into a buffer.
    CText name("Panel " + text);
    writer.StartPattern(origin, GetPatternAngle(), name.get(), Point2d(0.0, 0.0));

    // The machine's origin lies at the lowest corner of what the panel holds, never above
    // the panel's own origin.
    Point2d offset(0.0, 0.0);
    const auto reach = [&offset](const Point2d* points, int n) {
        for (int i = 0; i < n; ++i) {
            offset.x = std::min(offset.x, points[i].x);
            offset.y = std::min(offset.y, points[i].y);
        }
    };
    for (int e = 0; e < 4; ++e)
        if (HasFiberWriteLine(cutPoints[e], cutCount[e]))
            reach(cutPoints[e], cutCount[e]);
    for (const auto& path : paths)
        reach(path->points.data(), static_cast<int>(path->points.size()));
    writer.SetOffset(offset);

    // The outline runs bottom, right, top backwards, left backwards: one loop.
    struct OutlineEdge {
        int edge;
        int code2;
        bool reverse;
    };
    constexpr OutlineEdge outline[] = {{kFiberWriteBottom, 1, false}, {kFiberWriteRight, 0, false}, {kFiberWriteTop, 2, true}, {kFiberWriteLeft, 0, true}};
    CText cutLayer("cut");
    for (const OutlineEdge& o : outline)
        if (HasFiberWriteLine(cutPoints[o.edge], cutCount[o.edge]))
            writer.WritePolyLine(cutLayer.get(), 1, o.code2, cutPoints[o.edge], cutCount[o.edge], o.reverse);
    writer.EndOutline();

    const std::string referenceName = writertext::ReferenceLayerName();
    CText referenceLayer(referenceName);
    const bool references = GetPanelWriterItemIsIncluded(writer, PANEL_ITEM_REFERENCE_LINES);
    if (references) {
        for (const OutlineEdge& o : outline)
            if (HasFiberWriteLine(seamPoints[o.edge], seamCount[o.edge]))
                writer.WritePolyLine(referenceLayer.get(), 0, 0, seamPoints[o.edge], seamCount[o.edge], o.reverse);
        for (int kind = 0; kind < kFiberTabLinesWritten; ++kind)
            if (HasFiberWriteLine(tabPoints[kind], tabCount[kind]))
                writer.WritePolyLine(referenceLayer.get(), 0, 0, tabPoints[kind], tabCount[kind], false);
    }

    const double height = settings->GetDAZTextHeight();
    if (settings->GetPlotPanelText()) {
        const Point2d* bottom = cutPoints[kFiberWriteBottom];
        const int n = HasFiberWriteLine(bottom, cutCount[kFiberWriteBottom]) ? cutCount[kFiberWriteBottom] : 0;
        double angle = 0.0;
        if (n >= 2) {
            const Point2d d = bottom[n - 2] - bottom[n - 1];
            if (d.x != 0.0)
                angle = std::atan(d.y / d.x);
        }
        const Point2d back(flipOutput ? kFiberLabelBack : -kFiberLabelBack, kFiberLabelUp);
        // Without a bottom line the label keeps to the panel's origin.
        const Point2d end = n > 0 ? bottom[n - 1] : Point2d(0.0, 0.0);
        writertext::WriteText(writer, referenceName, "label", text, end + back.rotate(angle), angle, height);
    }
    if (references)
        writertext::WriteDetailLines(writer, referenceLayer.get(), extraLines);
    if (GetPanelWriterItemIsIncluded(writer, PANEL_ITEM_DETAIL_TEXT))
        writertext::WriteDetailTexts(writer, referenceName, extraTexts, height);

    fibreoutput::WritePaths(writer, paths, fibreMachine);
    if (endPattern)
        writer.EndPattern();
}

void FiberPanel2d::Draw(CDC* dc, int width, int height, Point2i origin, double scale)
{
    CrossPanel2d::Draw(dc, width, height, origin, scale);
    if (dc == nullptr || !seamsBuilt || !subPanels.empty())
        return;
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    GetBoundingBox(min, max);
    // A panel without extent has no scale to fit it by.
    if (max.x - min.x <= 0.0 || max.y - min.y <= 0.0)
        return;
    if (!drawCutLines && !drawTriangles2d)
        return;
    fibreoutput::DrawnPanel drawn;
    for (const auto& path : paths)
        drawn.paths.push_back(path.get());
    drawn.poke = drawTriangles2d && hasPoke && HasFiberWriteLine(cutPoints[kFiberWriteTop], cutCount[kFiberWriteTop]) &&
                 HasFiberWriteLine(cutPoints[kFiberWriteBottom], cutCount[kFiberWriteBottom]);
    if (drawn.poke) {
        drawn.topEnd = cutPoints[kFiberWriteTop][cutCount[kFiberWriteTop] - 1];
        drawn.pokePoint = pokePoint;
        drawn.bottomEnd = cutPoints[kFiberWriteBottom][cutCount[kFiberWriteBottom] - 1];
    }
    for (const std::vector<Point2d>& line : allowanceLines)
        drawn.allowanceLines.push_back(&line);
    fibreoutput::DrawPaths(dc, fibreoutput::FitView(min, max, width, height, origin, scale), drawn);
}

bool FiberPanel2d::TrimKnockbackCutout(int index, bool, bool)
{
    if (GetEdgeExtraLines().empty() || knockbackTrimmed)
        return false;
    const Point2d r = HasFiberWriteLine(cutPoints[kFiberWriteBottom], cutCount[kFiberWriteBottom]) ? cutPoints[kFiberWriteBottom][0] : Point2d(0.0, 0.0);
    const bool result = Panel2d::TrimKnockbackCutout(index, true, false);
    if (result && !pathsTrimmedByTurns)
        fibrepieces::TrimPathsBehindKnockback(*this, index, r, paths);
    knockbackTrimmed = true;
    return result;
}

void FiberPanel2d::StraightenFiberPaths()
{
    for (const auto& path : paths)
        if (path->points.size() > 1)
            path->points = {path->points.front(), path->points.back()};
}
