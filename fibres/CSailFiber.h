// One fibre path of a sail's fibre layout: a line of laid fibre over the sail, whose
// path, spacing and 3D form are rebuilt when the sail's shape changes.
#pragma once

class CSailFiber {
public:
    // The three rebuild marks: the path on the sail, the spacing along it, the 3D form.
    void SetRebuildFlags()
    {
        m_rebuildPath = true;
        m_rebuildSpacing = true;
        m_rebuild3D = true;
    }
    void ClearRebuildFlags()
    {
        m_rebuildPath = false;
        m_rebuildSpacing = false;
        m_rebuild3D = false;
    }
    bool GetRebuildPath() const { return m_rebuildPath; }
    bool GetRebuildSpacing() const { return m_rebuildSpacing; }
    bool GetRebuild3D() const { return m_rebuild3D; }

private:
    bool m_rebuildPath = true;
    bool m_rebuildSpacing = true;
    bool m_rebuild3D = true;
};
