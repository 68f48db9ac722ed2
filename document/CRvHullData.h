// A hull imported from another design program: a named list of components, drawn
// from its NURBS surfaces and meshes.
#pragma once

#include "document/CRvHullComponent.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

class CRvHullData : public CObject {
    DECLARE_SERIAL(CRvHullData)

public:
    CRvHullData() = default;
    CRvHullData(const CRvHullData&) = delete;
    CRvHullData& operator=(const CRvHullData&) = delete;
    // Deletes its components.
    ~CRvHullData() override = default;

    CString GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // Takes ownership and appends; a null component is not added.
    void AddComponent(CRvHullComponent* component);
    std::vector<CRvHullComponent*> GetComponentList() const;
    int GetNumComponents() const { return static_cast<int>(m_components.size()); }
    // The hull's forestay offset; the argument is not used, as callers have always
    // passed one.
    double GetForestayOffset(double /*unused*/) const { return m_forestayOffset; }
    void SetForestayOffset(double offset) { m_forestayOffset = offset; }
    bool GetViewDirty() const { return m_viewDirty; }
    void SetViewDirty(bool dirty) { m_viewDirty = dirty; }

    // Tessellates every component again, draws them in order and clears view-dirty.
    void DrawGL();

    // Class record, name, component count and components; loading appends them. A
    // damaged archive raises the archive exception and changes nothing.
    void Serialize(CArchive& ar) override;

private:
    CString m_name;
    std::vector<std::unique_ptr<CRvHullComponent>> m_components;
    double m_forestayOffset = 0.0;
    bool m_viewDirty = true;
};
