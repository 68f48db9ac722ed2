// The imported hull: its drawing and archive form.
#include "document/CRvHullData.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CRvHullData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// A stored component: its class record's reference, an empty name, the mesh flag, the
// surface count and the two tessellation counts.
constexpr ULONGLONG kLeastComponentBytes = 2 + 1 + 1 + 4 + 4 + 4;

} // namespace

void CRvHullData::AddComponent(CRvHullComponent* component)
{
    if (component != nullptr)
        m_components.emplace_back(component);
}

std::vector<CRvHullComponent*> CRvHullData::GetComponentList() const
{
    std::vector<CRvHullComponent*> list;
    for (const auto& c : m_components)
        list.push_back(c.get());
    return list;
}

void CRvHullData::DrawGL()
{
    for (const auto& c : m_components)
        c->Tessellate();
    for (const auto& c : m_components)
        c->DrawGL();
    m_viewDirty = false;
}

void CRvHullData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRvHullData));
    if (ar.IsStoring()) {
        ar << m_name << GetNumComponents();
        for (const auto& c : m_components)
            c->Serialize(ar);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    CString name;
    ar >> name;
    const int count = platform::ReadStoredCount(ar, kLeastComponentBytes);
    std::vector<std::unique_ptr<CRvHullComponent>> read;
    for (int i = 0; i < count; ++i) {
        auto component = std::make_unique<CRvHullComponent>();
        component->Serialize(ar);
        read.push_back(std::move(component));
    }
    m_name = name;
    for (auto& c : read)
        m_components.push_back(std::move(c));
}
