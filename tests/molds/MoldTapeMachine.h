// A tape material and a machine laying it on every tow, registered in the settings'
// libraries for the life of the object, for the tests that lay UD tapes on a mold; and
// what the developed fibre panels hold of the tapes.
#pragma once

#include "cutting/panels/FiberPanel2d.h"
#include "fibres/library/CUDTapeMachine.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace moldtapes {

class RegisteredTapeMachine {
public:
    // "<name> tape" and "<name> head".
    explicit RegisteredTapeMachine(const std::string& name)
    {
        tape = new FiberMaterial(CString((name + " tape").c_str()), 1.0e11, 4.0e9, 0.3, 0.25, 0.0002);
        GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
        machine = new CUDTapeMachine(CString((name + " head").c_str()));
        for (int i = 0; i < machine->GetNumTows(); ++i)
            machine->SetMaterial(tape->GetId(), i);
        GetGlobalSettings()->GetUDTapeMachinesLib().Add(machine);
    }
    ~RegisteredTapeMachine()
    {
        GetGlobalSettings()->GetUDTapeMachinesLib().erase(machine->GetId());
        GetGlobalSettings()->GetTapeMaterialLib().erase(tape->GetId());
    }
    RegisteredTapeMachine(const RegisteredTapeMachine&) = delete;
    RegisteredTapeMachine& operator=(const RegisteredTapeMachine&) = delete;

    FiberMaterial* tape = nullptr;
    CUDTapeMachine* machine = nullptr;
};

// Adds the groups whose tapes the panels hold; most is the largest point count of a tape.
inline void StoredTapeGroups(const std::vector<FiberPanel2d*>& panels, std::set<int>& groups, size_t& most)
{
    most = 0;
    for (FiberPanel2d* p : panels)
        for (const auto& stored : p->GetPaths())
            if (stored->tapeStyle >= 0) {
                groups.insert(stored->group);
                most = std::max(most, stored->points.size());
            }
}

} // namespace moldtapes
