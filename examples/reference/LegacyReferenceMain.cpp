// The reference main written into a document of the older design program.
#include "LegacyReferenceMain.h"

#include "legacy/curves/LegacyUnits.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/documents/CRigDoc.h"
#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace referencedesigns {

// The sizes, rigging, stations and battens go into the sail's own data first, and the rig document
// then takes a copy of that rigging. The check for sections comes after the first of these writes,
// so when it throws, doc is already reset and partly filled.
void FillLegacyMain(CMainDoc& doc, const ReferenceBoat& boat, CBasicSail& main, const std::string& rigPath)
{
    // Dividing by K turns the design's lengths from model units into inches.
    constexpr double K = legacyunits::kModelUnitsPerInch;
    doc.OnNewDocument();
    CSail& legacy = *doc.GetSail();
    CSailSize& sizes = legacy.base.sizes.design;
    sizes.luffLength = main.GetLuffLength() / K;
    sizes.leechLength = main.GetLeechLength() / K;
    sizes.footLength = main.GetFootLength() / K;
    sizes.clewHeight = main.GetClewHeight() / K;
    // A main with a narrower headboard, or none, still gets a head one inch wide.
    sizes.headWidth = std::max(main.GetHeadBoardWidth() / K, 1.0);
    // Taken as 4% of the foot rather than measured from the sail, so footLength must be set first:
    // a 150 inch foot gives 6.
    sizes.leechRoundDepth = 0.04 * sizes.footLength;
    sizes.leechRoundPosition = 50;
    legacy.base.sizes.clewMode = 0; // by the leech length
    legacy.base.sizes.rig.sheetingAngle = 0;
    CRigging& rigging = legacy.base.sizes.rigging;
    rigging.mast[0] = boat.rig->GetMastHeight(0) / K;
    rigging.mast[1] = boat.rig->GetBoomLength(0) / K;
    // The rake is converted as a length, not as an angle.
    rigging.mast[3] = boat.rig->GetMastRake(0) / K;
    // Six stations from the design's sections nearest each fifth of the luff.
    std::vector<CSailSection*> sections = main.GetSections();
    // With no sections the search below would return the end iterator, which must not be
    // dereferenced.
    if (sections.empty())
        throw std::runtime_error("the reference main has no sections");
    CShape& shape = *legacy.base.shape;
    for (int k = 0; k < CSail::kStations; ++k) {
        const double height = k / 5.0;
        // One section can serve several stations, and a tie goes to the earlier one. With sections
        // at 0, 0.5 and 1, the station at 0.4 reads the one at 0.5 but keeps 0.4 as its height.
        const CSailSection* nearest = *std::min_element(sections.begin(), sections.end(), [&](auto* a, auto* b) {
            return std::fabs(a->GetPosition() - height) < std::fabs(b->GetPosition() - height);
        });
        CSection& station = shape.sections[k];
        station.height = height;
        // Percent to a fraction, so 12 becomes 0.12; the twist below is copied unscaled.
        station.camber = nearest->GetCamber() / 100.0;
        station.draft = nearest->GetDraft() / 100.0;
        station.twist = nearest->GetTwist();
        station.tangents.entryTangent = 0.5;
        station.tangents.exitTangent = 0.5;
        station.tangents.topTangent = 0.3;
    }
    // Needs the loop above to have filled the lowest station.
    shape.foot.depth = shape.sections[0].camber;
    shape.foot.blendHeight = 0.1;
    CBattens& battens = legacy.base.details.battens;
    int used = 0;
    for (CSailBatten* b : main.GetBattenList()) {
        // Battens past the legacy table's capacity are dropped in list order, before the sort.
        if (used == CBattens::kCount)
            break;
        CBatten& batten = *battens.Get(used++);
        batten.leechPosition = b->GetLeechPosition() / 100.0;
        batten.length = b->GetStoredLength() / K;
    }
    battens.inUse = used;
    battens.leechSettingA = used > 0 ? 1 : 0;
    battens.leechSettingB = battens.leechSettingA;
    battens.SortByLeechPosition();

    doc.GetRigDoc()->SetPathName(rigPath.c_str());
    doc.GetRigDoc()->rigging = rigging;
    doc.GetRigDoc()->SetModifiedFlag(true);
}

} // namespace referencedesigns
