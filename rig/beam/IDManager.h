// The ids of a structural model container: handed out in increasing order from 0, not
// reused until the container is cleared; -1 means none.
#pragma once

#include "platform/Object.h"

#include <vector>

class CArchive;

class IDManager : public CObject {
    DECLARE_SERIAL(IDManager)

public:
    static constexpr int defaultID = -1;

    IDManager() = default;
    IDManager(const IDManager& other) : CObject(), ids(other.ids), highestID(other.highestID) {}
    IDManager& operator=(const IDManager& other)
    {
        ids = other.ids;
        highestID = other.highestID;
        return *this;
    }
    ~IDManager() override = default;

    // False when the id is held already or lies past the highest usable id (one below
    // the int limit); raises the highest id to it.
    bool addID(int id);
    // The highest id stays where it was.
    bool removeID(int id);
    bool isID(int id) const;
    void clear();
    int size() const { return static_cast<int>(ids.size()); }
    int numberOfIDs() const { return size(); }
    int GetHighestID() const { return highestID; }
    // Ascending, each once.
    const std::vector<int>& GetIDs() const { return ids; }

    // The next id (highest + 1), or with reuse the lowest gap (-1 when the ids are
    // 0..n-1 below a higher highest id); -1 without a gap once the highest id is one
    // below the int limit. Raises the highest id to the result; does not register it.
    int generateID(bool reuse);
    // generateID, then registers the id (not -1).
    int generateIDAndUpdateManager(bool reuse);
    // The next id, registered, for a new node or element (kind names it in the
    // message); -1, reported through the message sink, when none is left.
    int takeNextID(const char* kind);

    // The ids (count and ascending values), then the highest id. Reading adds the ids
    // to those held and never lowers the highest id; a highest id below -1, below an id of the record or at the int
    // limit raises the archive exception and leaves the manager as it was.
    void Serialize(CArchive& ar) override;
    // Raises the archive's bad-index exception unless the manager holds the id: a
    // stored node or element under an id its manager lacks would see that id handed
    // out again to a new one.
    void RequireStoredID(const CArchive& ar, int id) const;

private:
    // Ascending, each once. Ids are handed out in increasing order, so taking one is an
    // append; a tree would cost a node allocation per id of a model.
    std::vector<int> ids;
    int highestID = defaultID;
};
