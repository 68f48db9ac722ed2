// The radial gores of one gore ply of a reinforcement patch: the strips of cloth
// that fan out from a sail corner. Here the ply's link to its sail and patch and
// the marks that its developed gores and their widths must be made again; the gore
// inputs, their development and output come with the gores themselves.
#pragma once

#include "platform/Object.h"

class CBasicSail;
class CSailPatch;

class CRadialPatchGores : public CObject {
public:
    CRadialPatchGores(CBasicSail* sail, CSailPatch* parent) : m_sail(sail), m_parent(parent) {}
    CRadialPatchGores(const CRadialPatchGores&) = delete;
    CRadialPatchGores& operator=(const CRadialPatchGores&) = delete;

    void SetParentData(CBasicSail* sail, CSailPatch* parent)
    {
        m_sail = sail;
        m_parent = parent;
    }
    CBasicSail* GetSail() const { return m_sail; }
    CSailPatch* GetParent() const { return m_parent; }
    // The developed gores are made again on their next use.
    void SetGoresDirty() { m_goresDirty = true; }
    bool IsGoresDirty() const { return m_goresDirty; }
    // The common gore width is solved again on its next use.
    void SetWidthsDirty() { m_widthsDirty = true; }
    bool IsWidthsDirty() const { return m_widthsDirty; }
    // What developing the gores and solving their widths leave.
    void ClearDirty()
    {
        m_goresDirty = false;
        m_widthsDirty = false;
    }

private:
    CBasicSail* m_sail = nullptr;
    CSailPatch* m_parent = nullptr;
    bool m_goresDirty = true;
    bool m_widthsDirty = true;
};
