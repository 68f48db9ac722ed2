// The beam and cable elements of a rig's structural model, keyed by id, with key
// names for single elements and for element polylines (a mast's elements in order).
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/beam/BeamElem.h"
#include "rig/beam/IDManager.h"
#include "rig/beam/NodePoolAllocator.h"
#include "rig/beam/RecycledMapNodes.h"

#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

class CArchive;

// The elements by id, in ascending id order. Their nodes come from a pool of the
// container's own, so a model of many elements is built and freed in a few blocks.
using BeamElemMap = std::map<int, BeamElem, std::less<int>, rigbeam::NodePoolAllocator<std::pair<const int, BeamElem>>>;

class Elements : public CObject {
    DECLARE_SERIAL(Elements)

public:
    Elements() = default;
    // Copy and assignment both take everything, key names included.
    Elements(const Elements& other);
    Elements& operator=(const Elements& other);
    ~Elements() override = default;

    BeamElemMap& getElements() { return elements; }
    const BeamElemMap& getElements() const { return elements; }
    // A fresh id (written into the argument's id too); stores a copy. With no id left,
    // -1, reported, and nothing stored or changed.
    int addElement(BeamElem& element);
    // The same for a new element made in its place from the arguments of a BeamElem
    // constructor.
    template <typename... Args>
    int emplaceElement(Args&&... args)
    {
        const int id = idManager.takeNextID("element");
        if (id == IDManager::defaultID)
            return id;
        // A fresh id is above every id held: its place is at the end.
        const auto at = elements.emplace_hint(elements.end(), std::piecewise_construct, std::forward_as_tuple(id),
                                              std::forward_as_tuple(std::forward<Args>(args)...));
        at->second.id = id;
        return id;
    }
    bool removeElement(int id);
    bool getElement(int id, BeamElem& out) const;
    // Overwrites the element stored under the id; nothing when there is none.
    void SetElement(const BeamElem& element, int id);

    void AddKeyElemID(const CString& name, int id) { recycledIds.Set(keyElemIds, name, id); }
    int GetKeyElemID(const CString& name) const;
    void SetKeyElemPolyline(const CString& name, std::vector<int> ids)
    {
        recycledPolylines.Set(keyElemPolylines, name, std::move(ids));
    }
    std::vector<int> GetKeyElemPolyline(const CString& name) const;
    void EraseKeyElemPolyline(const CString& name) { keyElemPolylines.erase(name); }
    const std::map<CString, int>& GetKeyElemIds() const { return keyElemIds; }
    const std::map<CString, std::vector<int>>& GetKeyElemPolylines() const { return keyElemPolylines; }

    void clear();
    // Copies of the elements by kind (mast, crane, attachment, spreader, diamond,
    // jumper, gaff, boom, topsail yard, jack yard, cable), each kind in id order,
    // oriented head to tail: an element whose second node is the previous one's
    // second node is turned round. Other kinds are left out.
    std::vector<BeamElem> GetSortedElements() const;
    // The same list without copies: each element with whether the list turns it round.
    // Valid until the container changes.
    struct SortedElementRef {
        const BeamElem* element;
        bool turned;
        int Node0Id() const { return turned ? element->node1Id : element->node0Id; }
        int Node1Id() const { return turned ? element->node0Id : element->node1Id; }
    };
    std::vector<SortedElementRef> GetSortedElementRefs() const;
    bool MastHasElemType(BeamElem::Type type, int mastIndex) const;

    // The elements (count, then id and record each), the key ids and polylines, then
    // the id manager: the reverse of the node container's order. A record holding an
    // element under an id its manager does not hold is damaged (bad index).
    void Serialize(CArchive& ar) override;

private:
    static BeamElemMap::allocator_type FreshPool();
    void CopyMembers(const Elements& other);

    BeamElemMap elements{FreshPool()};
    IDManager idManager;
    std::map<CString, int> keyElemIds;
    std::map<CString, std::vector<int>> keyElemPolylines;
    rigbeam::RecycledMapNodes<std::map<CString, int>> recycledIds;
    rigbeam::RecycledMapNodes<std::map<CString, std::vector<int>>> recycledPolylines;
};
