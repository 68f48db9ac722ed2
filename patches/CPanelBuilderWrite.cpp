// A sail's patches written into one cutting file, placed to the right of the sail.
#include "patches/CPanelBuilder.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/SailWindowPanel.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Each active sail patch is written this far above the one before.
constexpr double kPatchStep = 2.0;

// Spreader and stanchion patches sit on both sides of the boat: one pattern for each.
void WriteSidePatches(CBasicSail& sail, panelWriter& writer, Point2d origin, int materialFilter, bool flip)
{
    for (auto* list : {&sail.GetSpreaderPatches(), &sail.GetStanchionPatches()}) {
        const int n = static_cast<int>(list->size());
        for (int k = 0; k < n; ++k)
            if ((*list)[k] != nullptr)
                (*list)[k]->WritePatches(sail, k, writer, origin, materialFilter, flip);
    }
}

} // namespace

bool CPanelBuilder::WritePatches(panelWriter& writer, std::vector<CSailPatch*>& patches, int materialFilter,
                                 CSailCuttingPattern* pattern, CLensFootPatch* lensFoot)
{
    CBasicSail* sail = pattern != nullptr ? pattern->GetSail() : nullptr;
    if (sail == nullptr)
        return false;
    const Point3i O = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i C = sail->GetClew();
    const Point3i H = sail->GetHeadAft();
    // The patches go right of the sail's widest point, clear of a tack aft of x = 0.
    const int W = std::max(std::abs(C.x - O.x), std::abs(H.x - O.x));
    Point2d origin(2.0 * W + (O.x < 0 ? std::abs(O.x) : 0), -O.z);

    bool written = false;
    for (CSailPatch* patch : patches) {
        if (patch == nullptr)
            continue;
        patch->DevelopPatches(pattern, nullptr, 0);
        patch->Write(writer, origin, materialFilter);
        if (patch->IsActive()) {
            written = true;
            origin.y += kPatchStep;
        }
    }
    if (lensFoot != nullptr && lensFoot->IsActive()) {
        lensFoot->Write(writer, origin, materialFilter);
        written = true;
    }

    std::vector<CSailBatten*>& battens = sail->GetBattenList();
    const int n = static_cast<int>(battens.size());
    for (int i = 0; i < n; ++i)
        if (battens[i] != nullptr)
            battens[i]->ExtraPatches().WritePatches(*sail, *battens[i], n - i, writer, origin, materialFilter);
    for (CSailReefPoint* reef : sail->GetReefingPoints()) {
        if (reef == nullptr)
            continue;
        reef->ExtraPatches().WriteReefBandPatches(*sail, *reef, writer, origin, materialFilter);
        reef->ExtraPatches().WriteReefEyeletPatches(*sail, *reef, writer, origin, materialFilter);
    }

    const bool flipped = GetGlobalSettings()->GetFlipped();
    // Disabled slides stay off the file; the slide's patch list keeps every position's
    // index, so the numbers follow the slides.
    std::vector<CSpreaderDetailPatch*>& slides = sail->GetLuffSlides().GetSlidePatches();
    for (int j = 0; j < static_cast<int>(slides.size()); ++j)
        if (slides[j] != nullptr && slides[j]->GetEnabledAndValid())
            slides[j]->WritePatches(*sail, j, writer, origin, materialFilter, flipped);

    const std::vector<SailWindowPanel*> windows = pattern->GetWindowPanels();
    for (size_t j = 0; j < windows.size(); ++j)
        if (windows[j] != nullptr && (materialFilter < 0 || windows[j]->GetMaterial() == materialFilter))
            windows[j]->Write(writer, static_cast<int>(j), origin);

    std::vector<CRetrievalDetailPatch*>& retrieval = sail->GetDetailPatches();
    for (int k = 0; k < static_cast<int>(retrieval.size()); ++k)
        if (retrieval[k] != nullptr)
            retrieval[k]->WritePatches(*sail, k, writer, origin, materialFilter);

    // The first set for the side the sail is drawn from; the mirrored set beside it.
    WriteSidePatches(*sail, writer, origin, materialFilter, flipped);
    origin.x += W;
    WriteSidePatches(*sail, writer, origin, materialFilter, !flipped);
    return written;
}
