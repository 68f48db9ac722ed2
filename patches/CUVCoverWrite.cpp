// Writing a sun cover's panels to a cutting file: its own panels stacked one above
// the other, or a ply cover's plies each where its pattern panel lies in the file.
// Labels name the cover and the panel's number in the whole cover.
#include "patches/CUVCover.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/UVPanel2d.h"
#include "platform/CString.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>

namespace {

// The panels of one cover are stacked with this gap (0.1 m) between them.
constexpr double kPanelGap = 10000.0;

CString CoverPanelLabel(int coverNumber, int panel)
{
    const GlobalSettings* settings = GetGlobalSettings();
    CString label;
    label.Format("U%d%s%d", coverNumber + 1, settings != nullptr ? settings->GetPanelLabelSeparator().GetString() : "",
                 panel + 1);
    return label;
}

// Each panel of the cover written under material (every one for -1), with its label;
// write answers the size the panel took.
template <class Write>
void ForEachPanelOf(CUVCover& cover, int material, int coverNumber, Write write)
{
    std::vector<UVPanel2d*>& panels = cover.GetPanels();
    for (size_t i = 0; i < panels.size(); ++i) {
        const int index = static_cast<int>(i);
        if (material == -1 || cover.GetMaterial(index) == material)
            write(*panels[i], CoverPanelLabel(coverNumber, index));
    }
}

} // namespace

Point2d CUVCover::WritePanels(panelWriter& writer, int material, Point2d offset, int& coverNumber)
{
    Point2d position = offset;
    double widest = 0.0;
    ForEachPanelOf(*this, material, coverNumber, [&](UVPanel2d& panel, const CString& label) {
        const Point2d size = panel.Write(writer, label.GetString(), position, material);
        widest = std::max(widest, size.x);
        position.y += size.y + kPanelGap;
    });
    return Point2d(widest, position.y - offset.y);
}

Point2d CUVCover::WritePlyPanels(CSailCuttingPattern* pattern, panelWriter& writer, int material, Point2d offset,
                                 int& coverNumber)
{
    double widest = 0.0;
    ForEachPanelOf(*this, material, coverNumber, [&](UVPanel2d& panel, const CString& label) {
        // The ply lies where its pattern panel lies in the file.
        Point2d place(0.0, 0.0);
        if (pattern == nullptr || !pattern->GetRootZone().GetPanelOutputFileOffset(panel.GetPanelLabel(), place))
            place = Point2d(0.0, 0.0);
        const Point2d size = panel.Write(writer, label.GetString(), place + offset, material);
        widest = std::max(widest, size.x);
    });
    return Point2d(widest, offset.y);
}
