// Id allocation of the structural model's containers.
#include "rig/beam/IDManager.h"

#include "rig/beam/BeamArchive.h"

IMPLEMENT_SERIAL(IDManager, CObject, VERSIONABLE_SCHEMA | 1)

bool IDManager::addID(int id)
{
    if (!ids.insert(id).second)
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
    int result = highestID + 1;
    if (reuse && static_cast<int>(ids.size()) != highestID + 1) {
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
    addID(id);
    return id;
}

void IDManager::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(IDManager));
    if (ar.IsLoading())
        ar.GetObjectSchema();
    SerializeIDSet(ar, ids);
    ArchiveHelper(ar).SerializeInt(highestID);
}
