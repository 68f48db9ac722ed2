// A sail's patches written into one cutting file, placed to the right of the sail.
#include "patches/CPanelBuilder.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CSailPatch.h"
#include "patches/SailWindowPanel.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Each active sail patch is written this far above the one before.
constexpr double kPatchStep = 2.0;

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
    const std::vector<SailWindowPanel*> windows = pattern->GetWindowPanels();
    for (size_t j = 0; j < windows.size(); ++j)
        if (windows[j] != nullptr && (materialFilter < 0 || windows[j]->GetMaterial() == materialFilter))
            windows[j]->Write(writer, static_cast<int>(j), origin);
    return written;
}
