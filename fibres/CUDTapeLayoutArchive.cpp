// The archive of a UD-tape layout: its groups, machine id, measures, a copy of its
// machine and the next link id.
#include "fibres/CUDTapeLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CUDTapeMachine.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"
#include "platform/StoredRange.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryResolve.h"

#include <algorithm>
#include <climits>
#include <memory>

IMPLEMENT_SERIAL(CUDTapeLayout, CSailLayout, VERSIONABLE_SCHEMA | 4)

namespace {
template <class T>
std::vector<std::unique_ptr<T>> ReadList(CArchive& ar)
{
    const int count = platform::ReadStoredCount(ar, objectlist::kMinRecordBytes);
    std::vector<std::unique_ptr<T>> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_unique<T>());
        list.back()->Serialize(ar);
    }
    return list;
}

template <class T>
void Append(std::vector<std::unique_ptr<T>>& from, std::vector<T*>& to)
{
    for (std::unique_ptr<T>& p : from)
        to.push_back(p.release());
}
} // namespace

void CUDTapeLayout::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CUDTapeLayout));
    LibraryTemplate<CUDTapeMachine>& library = GetGlobalSettings()->GetUDTapeMachinesLib();
    if (ar.IsStoring()) {
        ar << static_cast<int>(groups.size());
        for (CUDTapeGroup* g : groups)
            g->Serialize(ar);
        ar << machineId;
        ar << static_cast<int>(distanceMeasures.size());
        for (CFiberDistMeasure* d : distanceMeasures)
            d->Serialize(ar);
        ar << static_cast<int>(densityMeasures.size());
        for (CFiberDensityMeasure* d : densityMeasures)
            d->Serialize(ar);
        CUDTapeMachine* machine = library.Find(machineId);
        ar << static_cast<BYTE>(machine ? 1 : 0);
        if (machine)
            machine->Serialize(ar);
        ar << nextLinkId;
        return;
    }

    // The whole record is read before the layout takes any of it, so a damaged one
    // changes nothing.
    const UINT schema = ar.GetObjectSchema();
    std::vector<std::unique_ptr<CUDTapeGroup>> readGroups = ReadList<CUDTapeGroup>(ar);
    int readMachineId = 0;
    ar >> readMachineId;
    std::vector<std::unique_ptr<CFiberDistMeasure>> distances;
    std::vector<std::unique_ptr<CFiberDensityMeasure>> densities;
    if (schema >= 2) {
        distances = ReadList<CFiberDistMeasure>(ar);
        densities = ReadList<CFiberDensityMeasure>(ar);
    }
    std::unique_ptr<CUDTapeMachine> machine;
    if (schema >= 3) {
        BYTE present = 0;
        ar >> present;
        if (present == 1) {
            machine = std::make_unique<CUDTapeMachine>(CString());
            machine->Serialize(ar);
            machine->build_id();
        }
    }
    // Linking hands the next id out and counts on: above every group's, and 0 and
    // below are no link at all.
    double lowest = 1.0;
    for (const std::unique_ptr<CUDTapeGroup>& g : readGroups)
        lowest = std::max(lowest, g->GetGroupLinkID() + 1.0);
    // A record that holds no counter may still hold groups that carry link ids (their
    // own records have their own schema): counting on from above them keeps an id from
    // being handed out twice, and what is saved from reading back refused.
    int readNextLinkId = nextLinkId;
    if (schema >= 4)
        ar >> readNextLinkId;
    else if (readNextLinkId < lowest)
        readNextLinkId = lowest > platform::kMaxStoredNextId ? INT_MAX : static_cast<int>(lowest);
    platform::CheckStoredNextId(ar, readNextLinkId, lowest);

    Append(readGroups, groups);
    machineId = readMachineId;
    Append(distances, distanceMeasures);
    Append(densities, densityMeasures);
    // The user's own machine of that id wins; a machine the library lacks joins it,
    // under a free id, for as long as the read this record is part of holds.
    if (machine && !library.Find(machineId))
        machineId = libraryresolve::JoinForTheRead(ar, library, std::move(machine))->GetId();
    nextLinkId = readNextLinkId;
}
