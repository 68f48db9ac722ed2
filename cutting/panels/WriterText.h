// A writer takes its layer, pattern and text names as writable C strings: one held at
// its whole length, so that a long name is written whole, never cut into a buffer.
// Also the naming rules every panel kind writes by: the layer of its reference lines
// and texts, the name of a piece cut out of it, and a text placed through the writer.
// The patch writers write by the same rules, so the header is the panels' public one.
#pragma once

#include "exchange/panelWriter.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <string>
#include <utility>

namespace writertext {

struct CText {
    std::string text;
    explicit CText(std::string s) : text(std::move(s)) {}
    char* get() { return text.data(); }
};

// Seams, tablings, details and texts go to "plot" while the seams are plotted for good
// and for the temporary plot alike, else to "ref".
inline std::string ReferenceLayerName()
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings->GetPlotSeams() && settings->GetPlotSeamsTemp() ? "plot" : "ref";
}

// A piece a window cut out of a panel: number 0 keeps the panel's name, the others
// carry their number counted from 1 behind the user's separator.
inline std::string CutChildName(const std::string& name, int windowCutPanel)
{
    if (windowCutPanel == 0)
        return name;
    return name + GetGlobalSettings()->GetPanelLabelSeparator().GetString() + std::to_string(windowCutPanel + 1);
}

// A text on the entity layer, as strokes on the reference layer for a writer that
// draws its texts, else as the writer's own text.
inline void WriteText(panelWriter& writer, const std::string& referenceLayer, const char* layer,
                      const std::string& text, Point2d position, double angle, double height)
{
    CText entity(layer);
    CText body(text);
    writer.WriteString(CString(referenceLayer.c_str()), entity.get(), body.get(), position, angle, height);
}

// Each detail line with points as it is, on layer.
template <class Lines>
void WriteDetailLines(panelWriter& writer, char* layer, const Lines& lines)
{
    for (auto* line : lines) {
        if (line != nullptr && !line->points.empty())
            writer.WritePolyLine(layer, 0, 0, line->points.data(), static_cast<int>(line->points.size()), false);
    }
}

// Each detail text on "details" at its place, level.
template <class Texts>
void WriteDetailTexts(panelWriter& writer, const std::string& referenceLayer, const Texts& texts, double height)
{
    for (const auto* t : texts) {
        if (t != nullptr)
            WriteText(writer, referenceLayer, "details", t->text, t->position, 0.0, height);
    }
}

} // namespace writertext
