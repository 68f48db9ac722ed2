// A patch's plies written to a cutting file, longest first, each marked where the
// other plies end.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "patches/PatchLocation.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {

// Copies of a ply written more than once step 10 mm along x, backwards at the
// patches that sit at the after end of the sail.
constexpr double kExportStep = 1000.0;

} // namespace

Point2d CSailPatch::Write(panelWriter& writer, Point2d position, int materialFilter)
{
    if (!m_active || m_layers.empty())
        return position;
    UpdateStackAlignmentLayers();
    SortLayers();
    const bool markAll = GetGlobalSettings()->GetPatchMarkAllLayers();
    const bool afterEnd = m_location == PatchLocation::Clew || m_location == PatchLocation::ReefLeech ||
                          m_location == PatchLocation::Peak;
    const double step = afterEnd ? -kExportStep : kExportStep;
    for (size_t k = 0; k < m_layers.size(); ++k) {
        CPatchLayer* layer = m_layers[k];
        if (layer == nullptr)
            continue;
        std::vector<CPatchLayer*> others;
        if (markAll) {
            for (size_t j = 0; j < m_layers.size(); ++j)
                if (j != k)
                    others.push_back(m_layers[j]);
        } else if (k == 0) {
            others.assign(m_layers.begin() + 1, m_layers.end());
        }
        const int index = static_cast<int>(k);
        const int copies = layer->GetLayerExportCount();
        if (copies <= 1) {
            layer->Write(writer, position, index, materialFilter, others);
            continue;
        }
        for (int c = 0; c < copies; ++c)
            layer->Write(writer, Point2d(position.x + step * c, position.y), index, materialFilter, others);
    }
    return position;
}
