// A ply's materials (its own, its pieces' and its gores'), the gore settings it hands
// on to its gores, and its stack seams in the patch editor.
#include "patches/CPatchLayer.h"

#include "patches/CRadialPatchGores.h"
#include "patches/CWrapRadialGores.h"

#include <algorithm>

namespace {

constexpr int kLayerMaterialSlots = 10;

} // namespace

CPatchLayer::patch_material CPatchLayer::GetMaterial(int i) const
{
    if (m_layerType == Ply)
        return i >= 0 && i < static_cast<int>(m_plyMaterials.size()) ? m_plyMaterials[static_cast<size_t>(i)]
                                                                     : m_material;
    if (const CRadialPatchGores* gores = GetRadialPatchGores())
        return i >= 0 && i < gores->GetTotalNumGores() ? gores->GetMaterial(i) : patch_material{};
    return m_material;
}

void CPatchLayer::SetMaterialAll(patch_material m)
{
    m_material = m;
    if (m_gores != nullptr)
        for (int i = 0; i < m_gores->GetTotalNumGores(); ++i)
            m_gores->SetMaterial(m, i);
}

void CPatchLayer::SetMaterial(patch_material m, int i)
{
    if (m_gores != nullptr) {
        if (i >= 0 && i < m_gores->GetTotalNumGores())
            m_gores->SetMaterial(m, i);
        return;
    }
    if (i < 0)
        return;
    if (i >= static_cast<int>(m_plyMaterials.size()))
        m_plyMaterials.resize(static_cast<size_t>(i) + 1, patch_material{});
    m_plyMaterials[static_cast<size_t>(i)] = m;
}

void CPatchLayer::SetMaxMaterials(int limit, patch_material m)
{
    if (m_material >= limit)
        m_material = m;
    if (m_layerType == Ply)
        for (std::vector<patch_material>* list : {&m_plyMaterials, &m_plyMaterialsDrawing})
            for (patch_material& piece : *list)
                if (piece >= limit)
                    piece = m;
    if (CRadialPatchGores* gores = GetRadialPatchGores())
        for (int i = 0; i < gores->GetTotalNumGores(); ++i)
            if (gores->GetMaterial(i) >= limit)
                gores->SetMaterial(m, i);
}

void CPatchLayer::GetMaterialUse(int counts[10]) const
{
    if (m_gores != nullptr) {
        m_gores->GetMaterialUse(counts);
        return;
    }
    if (m_material >= 0 && m_material < kLayerMaterialSlots)
        ++counts[m_material];
}

int CPatchLayer::GetNumGores() const { return m_gores != nullptr ? m_gores->GetNumGores() : 0; }

void CPatchLayer::SetNumGores(int n)
{
    if (m_gores == nullptr)
        return;
    m_gores->SetNumGores(n);
    m_gores->UpdateGores(m_layerType);
}

void CPatchLayer::SetNumGoresReefNormal(int n, double spread)
{
    if (!m_reefWrapAround || m_gores == nullptr)
        return;
    // The extra gores after the division stay as many as they were. A division not yet
    // set (-1) puts every gore before it: there are no extra gores to keep, where the
    // plain difference would add one more than the gores there are.
    const int extra = m_goreDivision >= 0 ? std::max(m_gores->GetNumGores() - m_goreDivision, 0) : 0;
    m_gores->SetNumGores(n + extra);
    m_goreDivision = n;
    m_gores->SetGoresDirty();
    m_gores->SetWidthSpreadFunc(spread);
    m_gores->SetWidthsDirty();
    m_gores->UpdateGores(m_layerType);
}

void CPatchLayer::SetNumGoresReefExtra(int n, double spread)
{
    if (!m_reefWrapAround || m_gores == nullptr || m_goreDivision <= 0)
        return;
    m_gores->SetNumGores(m_goreDivision + n);
    m_gores->SetGoresDirty();
    // The wrap-around flag may have been set after plain gores were made: those have
    // no extra spread to set.
    if (auto* wrap = dynamic_cast<CWrapRadialGores*>(m_gores)) {
        wrap->SetExtraSpreadFuction(spread);
        wrap->SetExtraWidthsDirty();
    }
    m_gores->UpdateGores(m_layerType);
}

void CPatchLayer::SetGoresDirty()
{
    if (m_gores != nullptr)
        m_gores->SetGoresDirty();
}

void CPatchLayer::SetGoreWidthsDirty()
{
    if (m_gores == nullptr)
        return;
    m_gores->SetWidthsDirty();
    if (auto* wrap = dynamic_cast<CWrapRadialGores*>(m_gores); wrap != nullptr && m_reefWrapAround)
        wrap->SetExtraWidthsDirty();
}

void CPatchLayer::SetGoreAlignment(patch_material_alignment_t a)
{
    if (m_gores != nullptr)
        m_gores->SetGoreAlignment(a);
}

CPatchLayer::patch_material_alignment_t CPatchLayer::GetGoreAlignment() const
{
    return m_gores != nullptr ? m_gores->GetGoreAlignment() : patch_material_alignment_t{};
}

void CPatchLayer::DrawStackSeams(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror)
{
    if (m_layerType == Stack)
        m_stackSeams.DrawSeamLines(g, origin, scale, mirror);
}
