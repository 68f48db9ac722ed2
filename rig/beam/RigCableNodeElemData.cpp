// The cable-to-model map and its stored form.
#include "rig/beam/RigCableNodeElemData.h"

#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "rig/beam/BeamArchive.h"

#include <algorithm>
#include <climits>

// Maps each rig cable's entry id to the model nodes and elements that stand for it. Ids come from
// a counter that has to stay above those in the map, both when entries are added and when stored
// ones are merged in. Loading therefore reads into a local map, checks the counter and only then
// changes the object.
IMPLEMENT_SERIAL(RigCableNodeElemDataEntry, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(RigCableNodeElemData, CObject, VERSIONABLE_SCHEMA | 1)

void RigCableNodeElemDataEntry::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(RigCableNodeElemDataEntry));
    if (ar.IsLoading())
        ar.GetObjectSchema();
    SerializeIntVector(ar, nodeIds);
    SerializeIntVector(ar, elementIds);
}

int RigCableNodeElemData::AddRigCableEntry(std::vector<int> nodeIds, std::vector<int> elementIds)
{
    const int id = nextId++;
    RigCableNodeElemDataEntry& entry = entries[id];
    entry.nodeIds = std::move(nodeIds);
    entry.elementIds = std::move(elementIds);
    return id;
}

std::vector<int> RigCableNodeElemData::GetCableNodePolyline(int id) const
{
    const auto it = entries.find(id);
    return it == entries.end() ? std::vector<int>() : it->second.nodeIds;
}

std::vector<int> RigCableNodeElemData::GetCableElemPolyline(int id) const
{
    const auto it = entries.find(id);
    return it == entries.end() ? std::vector<int>() : it->second.elementIds;
}

void RigCableNodeElemData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(RigCableNodeElemData));
    if (ar.IsStoring()) {
        ArchiveHelper(ar).SerializeInt(nextId);
        SerializeMap(ar, entries);
        return;
    }
    ar.GetObjectSchema();
    int next = nextId;
    ArchiveHelper(ar).SerializeInt(next);
    std::map<int, RigCableNodeElemDataEntry> read;
    SerializeMap(ar, read);
    // A new entry takes the next id and counts on: above every entry's, or it would
    // take that entry's place.
    double lowest = INT_MIN;
    // The map is ordered, so its last key is the highest id. Adding 1.0 in double keeps an id of
    // INT_MAX from overflowing. With ids 1 to 3 held and 2 and 5 read, the lowest allowed next id
    // is 6.
    for (const auto* held : {&entries, &read})
        if (!held->empty())
            lowest = std::max(lowest, held->rbegin()->first + 1.0);
    platform::CheckStoredNextId(ar, next, lowest);
    // Read entries replace held ones with the same id; the other held entries stay.
    for (auto& [id, entry] : read)
        entries.insert_or_assign(id, std::move(entry));
    nextId = next;
}
