// One part of a hull imported from another design program: NURBS surfaces and an
// optional triangle mesh, drawn in one colour at its own tessellation counts.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

class CNURBSSurface;
class CTriMesh;

class CRvHullComponent : public CObject {
    DECLARE_SERIAL(CRvHullComponent)

public:
    // The grey every imported component starts with (red, green, blue in the low bytes).
    static constexpr int kDefaultColour = 0x787878;

    CRvHullComponent();
    CRvHullComponent(const CRvHullComponent&) = delete;
    CRvHullComponent& operator=(const CRvHullComponent&) = delete;
    // Deletes its mesh and surfaces.
    ~CRvHullComponent() override;

    void SetTessellations(int u, int v)
    {
        m_tessU = u;
        m_tessV = v;
    }
    int GetTessellationU() const { return m_tessU; }
    int GetTessellationV() const { return m_tessV; }
    int GetColor() const { return m_colour; }
    void SetColor(int colour) { m_colour = colour; }
    float GetAlpha() const { return m_alpha; }
    // Takes ownership, replacing (and deleting) the mesh held.
    void SetTriMesh(CTriMesh* mesh);
    CTriMesh* GetTriMesh() const { return m_mesh.get(); }
    // Takes ownership; a null surface is not added.
    void AddSurface(CNURBSSurface* surface);
    int GetNumSurfParts() const { return static_cast<int>(m_surfaces.size()); }
    CNURBSSurface* GetSurface(int i) const;
    void SetName(const char* name) { m_name = name; }
    const char* GetName() const { return m_name.GetString(); }

    // Tessellates every surface at the component's counts.
    void Tessellate();
    // The mesh, then each surface's last tessellation in the component's colour and
    // alpha.
    void DrawGL();

    // Schema 2: name, mesh presence and mesh, surfaces, tessellation counts, colour.
    // Schema 1 has no colour (the grey stays); the alpha is never stored. A damaged
    // archive raises the archive exception and changes nothing.
    void Serialize(CArchive& ar) override;

private:
    int m_tessU = 32;
    int m_tessV = 32;
    int m_colour = kDefaultColour;
    float m_alpha = 0.95f;
    std::unique_ptr<CTriMesh> m_mesh;
    std::vector<std::unique_ptr<CNURBSSurface>> m_surfaces;
    CString m_name;
};
