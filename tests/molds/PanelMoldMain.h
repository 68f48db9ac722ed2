// The reference main cut across into panels, with a reef, a batten across the sail and
// one aimed at the foot (which stands vertical), on the reference rig's spreaders; and
// a panel mold on it. The settings the mold reads are put back afterwards.
#pragma once

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "molds/CVSPanelSailMold.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>

namespace panelmoldmain {

// The mold with its working parts open to the tests.
class OpenPanelMold : public CVSPanelSailMold {
public:
    using CVSPanelSailMold::CVSPanelSailMold;
    using CVSPanelSailMold::AddFiberPoints;
    using CVSPanelSailMold::RecalculatePerimeter;
    using CVSPanelSailMold::RecalculatePerimeterPoints;
    using CVSPanelSailMold::WritePanelMold;
};

struct PanelMoldMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    GlobalSettings* settings = GetGlobalSettings();
    const bool flipped = settings->GetFlipped();
    const bool cutKnockback = settings->GetCutKnockbackCutout();
    std::unique_ptr<OpenPanelMold> mold;

    explicit PanelMoldMain(int panels = 5, bool details = true, bool flip = false)
    {
        settings->SetFlipped(flip);
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        CSailZone& root = pattern.GetRootZone();
        root.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
        root.GetZoneData().AddCrossPanels(&root, panels, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0,
                                          -1, -1, PanelEnums::MATERIAL_ALIGNMENT_0);
        if (details) {
            // The sail keeps copies of the battens it is given.
            CSailBatten across(*sail, false, 50.0, 80000, 90.0, 3000);
            CSailBatten down(*sail, false, 10.0, 300000, 160.0, 0);
            sail->AddBatten(&across);
            sail->AddBatten(&down);
            sail->GetReefingPoints().push_back(new CSailReefPoint(30.0, 30.0, 4, 0, 0));
        }
        mold = std::make_unique<OpenPanelMold>(sail.get(), &pattern);
    }
    ~PanelMoldMain()
    {
        mold.reset();
        sail->SetCuttingPattern(nullptr);
        settings->SetFlipped(flipped);
        settings->SetCutKnockbackCutout(cutKnockback);
    }
    PanelMoldMain(const PanelMoldMain&) = delete;
    PanelMoldMain& operator=(const PanelMoldMain&) = delete;

    OpenPanelMold& Built()
    {
        mold->MakeMoldPanels();
        return *mold;
    }
};

} // namespace panelmoldmain
