// Pieces every small detail patch's cutting pattern shares: its outline cut out of a
// panel's perimeter, the sail edge moved out by the excess with the edge kept as a
// reference line, and the reference line and label as the writer and settings want them.
#pragma once

#include "cutting/panels/Panel2d.h"
#include "exchange/panelWriter.h"
#include "geometry/Point2d.h"
#include "settings/GlobalSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace patchpattern {

// The degrees in a radian, as the writers take angles.
constexpr double kDegreesPerRadian = 57.29577951308238;

// The pieces of a shape found inside a perimeter made into one outline: one piece as
// it is; two (the shape's closing point lies outside) as the second followed by the
// first without its repeated first point. False for any other count, out untouched.
inline bool JoinInsidePieces(const std::vector<std::vector<Point2d>>& pieces, std::vector<Point2d>& out)
{
    if (pieces.size() == 1) {
        out = pieces[0];
        return true;
    }
    if (pieces.size() != 2)
        return false;
    out = pieces[1];
    if (!pieces[0].empty())
        out.insert(out.end(), pieces[0].begin() + 1, pieces[0].end());
    return true;
}

// Moves the sail edge piece out by excess, away from the guide points before and
// after (on the outline next to its ends). When a line results, the edge as it was
// becomes the reference line and the edge is replaced; false otherwise, nothing changed.
inline bool ExtendEdge(std::vector<Point2d>& edge, Point2d before, Point2d after, int excess,
                       std::vector<Point2d>& reference)
{
    int k = 0;
    std::unique_ptr<Point2d[]> out(
        Panel2d::ExtendCutPoints(edge.data(), static_cast<int>(edge.size()), before, after, excess, k, false));
    if (!out || k <= 0)
        return false;
    reference = edge;
    edge.assign(out.get(), out.get() + k);
    return true;
}

inline void Mirror(std::vector<Point2d>& line)
{
    for (Point2d& p : line)
        p.x = -p.x;
}

inline void WidenY(const std::vector<Point2d>& line, double& yMin, double& yMax)
{
    for (const Point2d& p : line) {
        if (p.y < yMin)
            yMin = p.y;
        if (p.y > yMax)
            yMax = p.y;
    }
}

// The first point of smallest y; (0, 0) for an empty line.
inline Point2d Lowest(const std::vector<Point2d>& line)
{
    Point2d low(0.0, 0.0);
    for (size_t i = 0; i < line.size(); ++i) {
        if (i == 0 || line[i].y < low.y)
            low = line[i];
    }
    return low;
}

inline void WriteCut(panelWriter& writer, std::vector<Point2d>& line, bool reversed)
{
    if (line.empty())
        return;
    std::string layer = "cut";
    writer.WritePolyLine(layer.data(), 1, 0, line.data(), static_cast<int>(line.size()), reversed);
}

// On "plot" when both plot-seams settings are set, else "ref"; only for a writer that
// takes reference lines (or with both settings set) and a line with points.
inline void WriteReference(panelWriter& writer, std::vector<Point2d>& line)
{
    if (line.empty() || !Panel2d::GetPanelWriterItemIsIncluded(writer, Panel2d::PANEL_ITEM_SEAM_LINES))
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    std::string layer = settings->GetPlotSeams() && settings->GetPlotSeamsTemp() ? "plot" : "ref";
    writer.WritePolyLine(layer.data(), 0, 0, line.data(), static_cast<int>(line.size()), false);
}

// The label on the writer's label layer, upright, at the cutting-file text height.
inline void WriteLabel(panelWriter& writer, std::string text, Point2d at)
{
    if (text.empty())
        return;
    std::string entity = "label";
    writer.WriteString(writer.GetLabelTextType(), entity.data(), text.data(), at, 0.0,
                       GetGlobalSettings()->GetDAZTextHeight());
}

} // namespace patchpattern
