// The imported hull's components: their drawing and archive form.
#include "document/CRvHullComponent.h"

#include "document/CTriMesh.h"
#include "document/OptionalObject.h"
#include "geometry/curves/CNURBSSurface.h"
#include "platform/Archive.h"

// Owns the triangle mesh and surfaces handed over through SetTriMesh and AddSurface, and pushes
// the component's own settings into them when needed. Tessellate passes the two counts to the
// surfaces and DrawGL passes the colour and alpha, so a new count shows only after the next
// Tessellate, while a new colour shows on the next draw. Serialize writes the same state and reads
// it back through locals.
IMPLEMENT_SERIAL(CRvHullComponent, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// A stored surface is at least its class record's reference.
constexpr ULONGLONG kLeastSurfaceBytes = 2;

} // namespace

CRvHullComponent::CRvHullComponent() = default;

// Defined here because the header only forward-declares CTriMesh and CNURBSSurface, and unique_ptr
// needs the complete types to delete them.
CRvHullComponent::~CRvHullComponent() = default;

void CRvHullComponent::SetTriMesh(CTriMesh* mesh) { m_mesh.reset(mesh); }

void CRvHullComponent::AddSurface(CNURBSSurface* surface)
{
    if (surface != nullptr)
        m_surfaces.emplace_back(surface);
}

CNURBSSurface* CRvHullComponent::GetSurface(int i) const
{
    if (i < 0 || i >= GetNumSurfParts())
        return nullptr;
    return m_surfaces[static_cast<size_t>(i)].get();
}

void CRvHullComponent::Tessellate()
{
    for (const auto& s : m_surfaces)
        s->TessellateSurface(m_tessU, m_tessV);
}

void CRvHullComponent::DrawGL()
{
    if (m_mesh)
        m_mesh->DrawGL();
    for (const auto& s : m_surfaces) {
        // GetColour returns a reference, so these assignments change the surface itself before it
        // draws. Red is the lowest byte: 0x787878 gives 120 / 255, about 0.47, in each channel.
        colourRef& colour = s->GetColour();
        colour.r = static_cast<float>(m_colour & 0xFF) / 255.0f;
        colour.g = static_cast<float>((m_colour >> 8) & 0xFF) / 255.0f;
        colour.b = static_cast<float>((m_colour >> 16) & 0xFF) / 255.0f;
        colour.a = m_alpha;
        s->DrawGL(false, false);
    }
}

void CRvHullComponent::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRvHullComponent));
    if (ar.IsStoring()) {
        ar << m_name;
        recordarchive::StoreOptional(ar, m_mesh.get());
        ar << GetNumSurfParts();
        for (const auto& s : m_surfaces)
            s->Serialize(ar);
        ar << m_tessU << m_tessV << m_colour;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    CString name;
    ar >> name;
    std::unique_ptr<CTriMesh> mesh = recordarchive::LoadOptional<CTriMesh>(ar);
    // The last argument allows for the two tessellation counts that follow the surfaces; the
    // colour is left out because schema 1 has none.
    const int count = platform::ReadStoredCount(ar, kLeastSurfaceBytes, 2 * sizeof(int));
    std::vector<std::unique_ptr<CNURBSSurface>> surfaces;
    for (int i = 0; i < count; ++i) {
        auto surface = std::make_unique<CNURBSSurface>();
        surface->Serialize(ar);
        surfaces.push_back(std::move(surface));
    }
    int u = 0;
    int v = 0;
    int colour = kDefaultColour;
    ar >> u >> v;
    if (schema > 1)
        ar >> colour;
    // Members change only from here on, after the last read, so an exception above leaves the
    // component as it was.
    m_name = name;
    m_mesh = std::move(mesh);
    m_surfaces = std::move(surfaces);
    m_tessU = u;
    m_tessV = v;
    m_colour = colour;
    m_alpha = 0.95f;
}
