// The element container: ids, key names, the solver's sorted list and the stored form.
#include "rig/beam/Elements.h"

#include "platform/Archive.h"
#include "rig/beam/BeamArchive.h"

#include <utility>

IMPLEMENT_SERIAL(Elements, CObject, VERSIONABLE_SCHEMA | 1)

Elements::Elements(const Elements& other) : CObject(), elements(other.elements), idManager(other.idManager) {}

Elements& Elements::operator=(const Elements& other)
{
    if (this == &other)
        return *this;
    elements = other.elements;
    idManager = other.idManager;
    keyElemIds = other.keyElemIds;
    keyElemPolylines = other.keyElemPolylines;
    return *this;
}

int Elements::addElement(BeamElem& element)
{
    const int id = idManager.generateID(false);
    idManager.addID(id);
    element.id = id;
    elements.insert_or_assign(id, element);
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
    elements.clear();
    idManager.clear();
    keyElemIds.clear();
    keyElemPolylines.clear();
}

std::vector<BeamElem> Elements::GetSortedElements() const
{
    static constexpr BeamElem::Type kOrder[] = {
        BeamElem::MastSegment, BeamElem::Crane, BeamElem::Attachment, BeamElem::Spreader,
        BeamElem::Diamond,     BeamElem::Jumper, BeamElem::Gaff,      BeamElem::Boom,
        BeamElem::TopsailYard, BeamElem::JackYard, BeamElem::Cable,
    };
    std::vector<BeamElem> sorted;
    for (BeamElem::Type type : kOrder)
        for (const auto& [id, e] : elements)
            if (e.type == type)
                sorted.push_back(e);
    // The comparison runs on across the boundary between two kinds.
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].node1Id == sorted[i - 1].node1Id)
            std::swap(sorted[i].node0Id, sorted[i].node1Id);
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
}
