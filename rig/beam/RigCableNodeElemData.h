// Which nodes and elements of the structural model stand for each rig cable: one
// entry per cable, holding its node ids and element ids in order along it.
#pragma once

#include "platform/Object.h"

#include <map>
#include <vector>

class CArchive;

class RigCableNodeElemDataEntry : public CObject {
    DECLARE_SERIAL(RigCableNodeElemDataEntry)

public:
    RigCableNodeElemDataEntry() = default;
    RigCableNodeElemDataEntry(const RigCableNodeElemDataEntry& other)
        : CObject(), nodeIds(other.nodeIds), elementIds(other.elementIds)
    {
    }
    RigCableNodeElemDataEntry& operator=(const RigCableNodeElemDataEntry& other)
    {
        nodeIds = other.nodeIds;
        elementIds = other.elementIds;
        return *this;
    }
    ~RigCableNodeElemDataEntry() override = default;

    // The class record, then the node ids and the element ids as integer lists.
    void Serialize(CArchive& ar) override;

    std::vector<int> nodeIds;
    std::vector<int> elementIds;
};

class RigCableNodeElemData : public CObject {
    DECLARE_SERIAL(RigCableNodeElemData)

public:
    RigCableNodeElemData() = default;
    RigCableNodeElemData(const RigCableNodeElemData& other) : CObject(), entries(other.entries), nextId(other.nextId)
    {
    }
    RigCableNodeElemData& operator=(const RigCableNodeElemData& other)
    {
        entries = other.entries;
        nextId = other.nextId;
        return *this;
    }
    ~RigCableNodeElemData() override = default;

    // Stores copies under the next entry id (the first is 1) and returns it.
    int AddRigCableEntry(std::vector<int> nodeIds, std::vector<int> elementIds);
    // Empty for an unknown id.
    std::vector<int> GetCableNodePolyline(int id) const;
    std::vector<int> GetCableElemPolyline(int id) const;

    // The next entry id, then the entries (count, then id and entry record each). A
    // stored next id at or below an entry's, or above platform::kMaxStoredNextId,
    // raises the archive exception before anything is taken.
    void Serialize(CArchive& ar) override;

private:
    std::map<int, RigCableNodeElemDataEntry> entries;
    int nextId = 1;
};
