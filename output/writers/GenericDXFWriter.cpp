// The block DXF dialect of the settings' own layers and colours.
#include "output/writers/GenericDXFWriter.h"

#include "output/writers/detail/LineKind.h"
#include "output/writers/detail/WriterText.h"
#include "settings/GlobalSettings.h"

#include <algorithm>

namespace {
// Lines that neither cut nor plot.
constexpr const char* kOtherLayer = "1";
// Not reserved: if the user's cut colour is also 2, StyleOfLine puts these lines into the cut
// outline as well.
constexpr int kOtherColour = 2;
} // namespace

GenericDXFWriter::GenericDXFWriter(const CString& path, const CString& comment, bool strokeText)
    : AeronautDXFWriter(path, comment, strokeText), cutColour(settings->GetDXFCutColour()),
      plotColour(settings->GetDXFPlotColour()), cutLayer(settings->GetDXFCutLayerName()),
      plotLayer(settings->GetDXFPlotLayerName())
{
}

GenericDXFWriter::LineStyle GenericDXFWriter::StyleOfLine(const char* kind) const
{
    LineStyle style;
    switch (linekind::Of(kind)) {
    case linekind::Kind::Cut:
        // DXF is read line by line, so a layer name has to stay on a single line.
        style = LineStyle{writertext::OneLine(cutLayer.GetString()), cutColour, false};
        break;
    case linekind::Kind::Plot:
        style = LineStyle{writertext::OneLine(plotLayer.GetString()), plotColour, false};
        break;
    default:
        style = LineStyle{kOtherLayer, kOtherColour, false};
        break;
    }
    // Decided by colour, not by kind: with cut and plot colour both 1, plot lines join the outline
    // too.
    style.outline = style.colour == cutColour;
    return style;
}

std::string GenericDXFWriter::TextOf(const char* kind, const char* text) const
{
    std::string out = AeronautDXFWriter::TextOf(kind, text);
    // Done after the base call, so that backslashes in its result are replaced as well.
    std::replace(out.begin(), out.end(), '\\', '-');
    return out;
}
