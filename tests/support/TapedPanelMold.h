// The reference main cut across into panels, the panel mold made from them and an
// empty UD-tape layout on it with a tape machine of its own in the library, for the
// tests and benches that lay tapes on a sail; each adds its own groups.
#pragma once

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CUDTapeMachine.h"
#include "molds/CVSPanelSailMold.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>

namespace testsupport {

struct TapedPanelMold {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    std::unique_ptr<CVSPanelSailMold> mold;
    CUDTapeMachine* machine = nullptr;
    CUDTapeLayout layout;

    TapedPanelMold(int panels, const char* machineName)
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        CSailZone& root = pattern.GetRootZone();
        root.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
        root.GetZoneData().AddCrossPanels(&root, panels, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0,
                                          -1, -1, PanelEnums::MATERIAL_ALIGNMENT_0);
        mold = std::make_unique<CVSPanelSailMold>(sail.get(), &pattern);
        mold->MakeMoldPanels();
        machine = new CUDTapeMachine(machineName);
        GetGlobalSettings()->GetUDTapeMachinesLib().Add(machine);
        layout.SetMold(mold.get());
        layout.SetMachineID(machine->GetId());
    }
    ~TapedPanelMold()
    {
        sail->SetTapeLayout(nullptr);
        GetGlobalSettings()->GetUDTapeMachinesLib().erase(machine->GetId());
        mold.reset();
        sail->SetCuttingPattern(nullptr);
    }
    TapedPanelMold(const TapedPanelMold&) = delete;
    TapedPanelMold& operator=(const TapedPanelMold&) = delete;
};

} // namespace testsupport
