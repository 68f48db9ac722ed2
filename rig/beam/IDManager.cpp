// Id allocation of the structural model's containers.
#include "rig/beam/IDManager.h"

#include "platform/MessageSink.h"
#include "platform/StoredRange.h"
#include "rig/beam/BeamArchive.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>

IMPLEMENT_SERIAL(IDManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The highest id a manager holds or hands out: one below the int limit, so that a
// stored highest id always has a next one, and a highest id at the limit marks a
// damaged record.
constexpr int kHighestUsableID = INT_MAX - 1;

} // namespace

bool IDManager::isID(int id) const { return std::binary_search(ids.begin(), ids.end(), id); }

bool IDManager::addID(int id)
{
    if (id > kHighestUsableID)
        return false;
    if (ids.empty() || id > ids.back()) {
        ids.push_back(id);
    } else {
        const auto at = std::lower_bound(ids.begin(), ids.end(), id);
        if (*at == id)
            return false;
        ids.insert(at, id);
    }
    if (id > highestID)
        highestID = id;
    return true;
}

bool IDManager::removeID(int id)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id)
        return false;
    ids.erase(at);
    return true;
}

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
    // The usual case, as generateIDAndUpdateManager(false) takes it: the next id is
    // above every id held.
    if (highestID < kHighestUsableID && (ids.empty() || ids.back() <= highestID)) {
        ++highestID;
        ids.push_back(highestID);
        return highestID;
    }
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
        SerializeIntVector(ar, ids);
        ArchiveHelper(ar).SerializeInt(highestID);
        return;
    }
    ar.GetObjectSchema();
    std::vector<int> readIds;
    SerializeIntVector(ar, readIds);
    // Written ascending and each once; a record that is not is taken as the set it names.
    if (std::adjacent_find(readIds.begin(), readIds.end(), std::greater_equal<int>()) != readIds.end()) {
        std::sort(readIds.begin(), readIds.end());
        readIds.erase(std::unique(readIds.begin(), readIds.end()), readIds.end());
    }
    int readHighest = defaultID;
    ArchiveHelper(ar).SerializeInt(readHighest);
    // The next id is the highest plus one: a highest id below one the record holds
    // would hand that id out again. No manager writes one, as it only ever raises its
    // highest id to the ids it takes.
    const int lowest = readIds.empty() ? defaultID : std::max(defaultID, readIds.back());
    platform::CheckStoredRange(ar, readHighest, lowest, kHighestUsableID);
    if (ids.empty()) {
        ids.swap(readIds);
    } else {
        std::vector<int> merged;
        merged.reserve(ids.size() + readIds.size());
        std::set_union(ids.begin(), ids.end(), readIds.begin(), readIds.end(), std::back_inserter(merged));
        ids.swap(merged);
    }
    // Added to ids held already, the highest id stays at or above every one of them, so
    // that none is handed out twice.
    highestID = std::max(highestID, readHighest);
}

void IDManager::RequireStoredID(const CArchive& ar, int id) const
{
    if (!isID(id))
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}
