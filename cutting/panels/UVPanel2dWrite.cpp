// The cover or ply panel written to a cutting file: a ply as the radial panel it was
// cut from, a cover panel laid on its alignment axis from the origin with its outline as
// one chain, its reference lines, label and details.
#include "cutting/panels/UVPanel2d.h"

#include "cutting/panels/WriterText.h"
#include "cutting/panels/detail/RadialKeptPlacement.h"
#include "exchange/panelWriter.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <string>

void UVPanel2d::WriteOutline(panelWriter& writer, int* edgeCodes)
{
    WriteOutlineContinuous(writer, edgeCodes);
}

Point2d UVPanel2d::Write(panelWriter& writer, const char* name, Point2d offset, int value)
{
    if (PlyPanel)
        return RadialPanel2d::Write(writer, name, offset, true, value);

    const std::string text = name != nullptr ? name : "";
    // Built at its length: a long name is written whole, never cut into a buffer.
    writertext::CText patternName("Panel " + text);

    // Laid on its axis for the file only: the stored panel stays as it was, so that a
    // second write turns it again the same way.
    const KeptPlacement kept(*this);
    Point2d reference(0.0, 0.0);
    const double angle = GetAlignmentRotation(reference);
    Translate(reference);
    Rotate(angle, Point2d(0.0, 0.0));

    // The box holds the origin, where the reference edge now starts.
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    for (int s = 0; s < kSlots; ++s) {
        for (int i = 0; cuts.lines[s] != nullptr && i < cuts.counts[s]; ++i) {
            min = Point2d::min(min, cuts.lines[s][i]);
            max = Point2d::max(max, cuts.lines[s][i]);
        }
    }
    const Point2d origin = offset - min;
    const Point2d size = max - min;
    writer.StartPattern(origin, -angle, patternName.get(), Point2d(min.y, max.y));

    int edgeCodes[kSlots];
    GetOutputEdgeCodes(edgeCodes);
    WriteOutline(writer, edgeCodes);
    writer.EndOutline();

    const GlobalSettings* settings = GetGlobalSettings();
    const std::string referenceName = writertext::ReferenceLayerName();
    writertext::CText referenceLayer(referenceName);
    const bool references = GetPanelWriterItemIsIncluded(writer, PANEL_ITEM_REFERENCE_LINES);
    // A cover carries the luff, leech and foot tablings only.
    constexpr int kCoverTablings = 3;
    if (references)
        WriteSeamAndTabLines(writer, referenceLayer.get(), kCoverTablings);

    const double h = settings->GetDAZTextHeight();
    double textAngle = 0.0;
    const Point2d position = GetLabelPositionUVSimple(h, textAngle);
    if (settings->GetPlotPanelText())
        writertext::WriteText(writer, referenceName, "label", text, position, textAngle, h);

    if (references)
        writertext::WriteDetailLines(writer, referenceLayer.get(), extraLines);
    if (GetPanelWriterItemIsIncluded(writer, PANEL_ITEM_DETAIL_TEXT))
        writertext::WriteDetailTexts(writer, referenceName, extraTexts, h);
    writer.EndPattern();
    return size;
}
