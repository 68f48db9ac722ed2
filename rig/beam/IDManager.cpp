// Id allocation of the structural model's containers.
#include "rig/beam/IDManager.h"

#include "platform/MessageSink.h"
#include "platform/StoredRange.h"
#include "rig/beam/BeamArchive.h"

#include <algorithm>
#include <climits>

IMPLEMENT_SERIAL(IDManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The highest id a manager holds or hands out: one below the int limit, so that a
// stored highest id always has a next one, and a highest id at the limit marks a
// damaged record.
constexpr int kHighestUsableID = INT_MAX - 1;

} // namespace

bool IDManager::addID(int id)
{
    if (id > kHighestUsableID || !ids.insert(id).second)
        return false;
    if (id > highestID)
        highestID = id;
    return true;
}

bool IDManager::removeID(int id) { return ids.erase(id) != 0; }

void IDManager::clear()
{
    ids.clear();
    highestID = defaultID;
}

int IDManager::generateID(bool reuse)
{
    // Past the highest usable id there is no next id, as when reuse finds no gap.
    int result = highestID < kHighestUsableID ? highestID + 1 : defaultID;
    if (reuse && static_cast<long long>(ids.size()) != static_cast<long long>(highestID) + 1) {
        result = -1;
        int counter = 0;
        for (int id : ids) {
            if (id != counter) {
                result = counter;
                break;
            }
            ++counter;
        }
    }
    if (result > highestID)
        highestID = result;
    return result;
}

int IDManager::generateIDAndUpdateManager(bool reuse)
{
    const int id = generateID(reuse);
    if (id != defaultID)
        addID(id);
    return id;
}

int IDManager::takeNextID(const char* kind)
{
    const int id = generateIDAndUpdateManager(false);
    if (id == defaultID) {
        CString text;
        text.Format("No %s id is left: the model holds the highest id there is.", kind);
        MessageBoxA(nullptr, text.GetString(), "Error", MB_OK | MB_ICONERROR);
    }
    return id;
}

void IDManager::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(IDManager));
    if (ar.IsStoring()) {
        SerializeIDSet(ar, ids);
        ArchiveHelper(ar).SerializeInt(highestID);
        return;
    }
    ar.GetObjectSchema();
    std::set<int> readIds;
    SerializeIDSet(ar, readIds);
    int readHighest = defaultID;
    ArchiveHelper(ar).SerializeInt(readHighest);
    // The next id is the highest plus one: a highest id below one the record holds
    // would hand that id out again. No manager writes one, as it only ever raises its
    // highest id to the ids it takes.
    const int lowest = readIds.empty() ? defaultID : std::max(defaultID, *readIds.rbegin());
    platform::CheckStoredRange(ar, readHighest, lowest, kHighestUsableID);
    if (ids.empty())
        ids.swap(readIds);
    else
        ids.insert(readIds.begin(), readIds.end());
    highestID = readHighest;
}
