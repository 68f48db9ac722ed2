// One ply of a reinforcement patch: its kind, its size in percent of the two sail
// edges it follows, its material and, for a gore ply, its radial gores. Here what
// the sail asks of a ply (its kind, its rebuild marks); the outline, development,
// drawing and the ply's record come with the patch plies themselves.
#pragma once

#include "platform/Object.h"

class CBasicSail;
class CRadialPatchGores;
class CSailPatch;

class CPatchLayer : public CObject {
public:
    // 0 and 2 are cut into radial gores (2 with narrow inner ends), 1 is one piece or
    // stack panels, 3 is cut from the sail's own panels.
    enum patch_type : int { Gores = 0, Stack = 1, NarrowGores = 2, Ply = 3 };
    // A slot of the sail's material table, 0 to 9.
    enum patch_material : int {};

    // A stack ply of no size, without sail or patch.
    CPatchLayer() = default;
    // A gore ply (types 0 and 2) gets its gores on the sail and patch.
    CPatchLayer(CBasicSail* sail, CSailPatch* parent, double length, double width, patch_type type,
                bool standardHeadPatch, bool reefWrapAround);
    CPatchLayer(const CPatchLayer&) = delete;
    CPatchLayer& operator=(const CPatchLayer&) = delete;
    ~CPatchLayer() override;

    patch_type GetLayerType() const { return m_layerType; }
    // Percent of the sail edge 2 and edge 1 lengths.
    double GetLength() const { return m_length; }
    double GetWidth() const { return m_width; }
    CBasicSail* GetSail() const { return m_sail; }
    CSailPatch* GetParent() const { return m_parent; }
    // Only a head ply can be a standard head ply, whatever its flag says.
    bool GetIsAStandardHeadPatch() const;
    bool GetReefWrapAround() const { return m_reefWrapAround; }
    // The sail and patch of the ply and of its gores.
    void SetParentData(CBasicSail* sail, CSailPatch* parent);

    // The flat outline and the outline on the sail are made again on their next use.
    void SetOutlineDirty()
    {
        m_outlineDirty = true;
        m_curve3dDirty = true;
    }
    bool IsOutlineDirty() const { return m_outlineDirty; }
    bool IsCurve3dDirty() const { return m_curve3dDirty; }
    // The gores of a gore ply; null for types 1 and 3.
    CRadialPatchGores* GetRadialPatchGores() const;

    // ---- Sizes. The percentages refer to the lengths of the two sail edges the ply
    // follows, chosen by the patch's location from the sail's measured edges.
    double GetSailEdge1Length() const;
    double GetSailEdge2Length() const;
    // Non-positive sizes are ignored; a spinnaker's head ply stays as wide as long.
    void SetLength(double percent);
    void SetWidth(double percent);
    void SetLengthAbs(double length) { SetLength(length * 100.0 / GetSailEdge2Length()); }
    void SetWidthAbs(double width) { SetWidth(width * 100.0 / GetSailEdge1Length()); }
    // How far the ply keeps in from the neighbouring sail edge (0.01 mm).
    int GetEdgeIndent() const { return m_edgeIndent; }

    // ---- The ply's material and its folding when the sail's material count shrinks.
    patch_material GetMaterial() const { return m_material; }
    void SetMaterial(patch_material m) { m_material = m; }
    // A material at or above limit becomes m.
    void SetMaxMaterials(int limit, patch_material m)
    {
        if (m_material >= limit)
            m_material = m;
    }

private:
    CRadialPatchGores* m_gores = nullptr;
    CBasicSail* m_sail = nullptr;
    CSailPatch* m_parent = nullptr;
    bool m_outlineDirty = true;
    bool m_standardHeadPatch = true;
    double m_length = 0.0;
    double m_width = 0.0;
    bool m_curve3dDirty = true;
    patch_type m_layerType = Stack;
    bool m_reefWrapAround = false;
    patch_material m_material{};
    int m_edgeIndent = 0;

    // Outline, outline on the sail and gores are made again on their next use.
    void MarkChanged();
    bool IsSpinnakerHead() const;
};
