// The element container: ids, key names, the solver's sorted list and the stored form.
#include "rig/beam/Elements.h"

#include "platform/Archive.h"
#include "rig/beam/BeamArchive.h"

#include <iterator>
#include <memory>
#include <utility>

IMPLEMENT_SERIAL(Elements, CObject, VERSIONABLE_SCHEMA | 1)

BeamElemMap::allocator_type Elements::FreshPool()
{
    return BeamElemMap::allocator_type(std::make_shared<rigbeam::NodePool>());
}

// The copy takes its nodes from a pool of its own (the allocator does not travel on copy
// assignment), and every member the same way assignment takes it, so that a copy made
// either way holds what its source holds.
Elements::Elements(const Elements& other) : CObject() { CopyMembers(other); }

Elements& Elements::operator=(const Elements& other)
{
    if (this != &other)
        CopyMembers(other);
    return *this;
}

// The spare key-name nodes are this container's own memory and stay with it.
void Elements::CopyMembers(const Elements& other)
{
    elements = other.elements;
    idManager = other.idManager;
    keyElemIds = other.keyElemIds;
    keyElemPolylines = other.keyElemPolylines;
}

int Elements::addElement(BeamElem& element)
{
    const int id = emplaceElement(element);
    if (id != IDManager::defaultID)
        element.id = id;
    return id;
}

bool Elements::removeElement(int id)
{
    if (!idManager.removeID(id))
        return false;
    elements.erase(id);
    return true;
}

bool Elements::getElement(int id, BeamElem& out) const
{
    const auto it = elements.find(id);
    if (it == elements.end())
        return false;
    out = it->second;
    return true;
}

void Elements::SetElement(const BeamElem& element, int id)
{
    const auto it = elements.find(id);
    if (it != elements.end())
        it->second = element;
}

int Elements::GetKeyElemID(const CString& name) const
{
    const auto it = keyElemIds.find(name);
    return it == keyElemIds.end() ? -1 : it->second;
}

std::vector<int> Elements::GetKeyElemPolyline(const CString& name) const
{
    const auto it = keyElemPolylines.find(name);
    return it == keyElemPolylines.end() ? std::vector<int>() : it->second;
}

void Elements::clear()
{
    // A model of up to a thousand elements leaves its slots in its own pool for the
    // next build of it; a larger one's blocks go back to the heap with a fresh pool.
    constexpr size_t kKeptPoolElements = 1024;
    if (elements.get_allocator().Pool() != nullptr && elements.size() <= kKeptPoolElements)
        elements.clear();
    else
        elements = BeamElemMap(FreshPool());
    idManager.clear();
    recycledIds.Clear(keyElemIds);
    recycledPolylines.Clear(keyElemPolylines);
}

std::vector<Elements::SortedElementRef> Elements::GetSortedElementRefs() const
{
    static constexpr BeamElem::Type kOrder[] = {
        BeamElem::MastSegment, BeamElem::Crane, BeamElem::Attachment, BeamElem::Spreader,
        BeamElem::Diamond,     BeamElem::Jumper, BeamElem::Gaff,      BeamElem::Boom,
        BeamElem::TopsailYard, BeamElem::JackYard, BeamElem::Cable,
    };
    constexpr int kKinds = static_cast<int>(std::size(kOrder));
    // One pass over the map: each kind's elements keep their id order.
    int rank[BeamElem::TopsailYard + 1];
    for (int k = 0; k < kKinds; ++k)
        rank[kOrder[k]] = k;
    // One walk of the map (each element's rank kept beside it), then each element
    // placed after every element of an earlier kind: a stable sort by kind.
    std::vector<std::pair<int, const BeamElem*>> ranked;
    ranked.reserve(elements.size());
    int start[kKinds + 1] = {};
    for (const auto& [id, e] : elements)
        if (e.type >= 0 && e.type <= BeamElem::TopsailYard) {
            const int r = rank[e.type];
            ranked.emplace_back(r, &e);
            ++start[r + 1];
        }
    for (int k = 0; k < kKinds; ++k)
        start[k + 1] += start[k];
    std::vector<SortedElementRef> sorted(ranked.size());
    for (const auto& [r, e] : ranked)
        sorted[static_cast<size_t>(start[r]++)] = {e, false};
    // The comparison runs on across the boundary between two kinds.
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].Node1Id() == sorted[i - 1].Node1Id())
            sorted[i].turned = true;
    return sorted;
}

std::vector<BeamElem> Elements::GetSortedElements() const
{
    std::vector<BeamElem> sorted;
    for (const SortedElementRef& ref : GetSortedElementRefs()) {
        sorted.push_back(*ref.element);
        if (ref.turned)
            std::swap(sorted.back().node0Id, sorted.back().node1Id);
    }
    return sorted;
}

bool Elements::MastHasElemType(BeamElem::Type type, int mastIndex) const
{
    for (const auto& [id, e] : elements)
        if (e.type == type && e.mastIndex == mastIndex)
            return true;
    return false;
}

void Elements::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(Elements));
    if (ar.IsLoading())
        ar.GetObjectSchema();
    SerializeMap(ar, elements);
    SerializeMap(ar, keyElemIds);
    SerializeMap(ar, keyElemPolylines);
    idManager.Serialize(ar);
    if (ar.IsLoading())
        for (const auto& [id, element] : elements)
            idManager.RequireStoredID(ar, id);
}
