// A patch before its cutting files: its plies developed and checked, the labels of
// their pieces, the materials they use, and the outline edits made on every ply.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <string>

// Applies whole-patch operations by handing each one to the plies in m_layers and gathering what
// they give back. Development runs before the check, so the joined ply reports describe the plies
// as just developed, and any text among them ends up in one message box. The outline edits work
// ply by ply; snapping alone needs a selected ply, whose outline the others take.
void CSailPatch::DevelopPatches(CSailCuttingPattern* /*pattern*/, Panel2d* panel, int index)
{
    m_developPanel = panel;
    m_developIndex = index;
    // The panel and index are stored before this test, so an inactive patch still records them
    // while its plies stay undeveloped and unchecked.
    if (!m_active)
        return;
    for (CPatchLayer* layer : m_layers)
        layer->DevelopPatches(true);
    const std::string report = CheckGoodDevelopment();
    if (!report.empty())
        MessageBoxA(nullptr, report.c_str(), "Patch Development Issue", MB_ICONEXCLAMATION | MB_OK);
}

std::string CSailPatch::CheckGoodDevelopment()
{
    std::string joined;
    for (CPatchLayer* layer : m_layers)
        joined += layer->CheckGoodDevelopment();
    // With nothing reported the heading is left off too, because the caller shows a box for any
    // text that is not empty.
    if (joined.empty())
        return joined;
    return std::string(static_cast<const char*>(PatchLocation::ToString(m_location))) +
           " Patch has the following problems:\n" + joined;
}

CString CSailPatch::GetPlyPanelLabel(int layer, int panel) const
{
    // A place without a label (8, or no place at all) names its pieces by number only.
    const char* position = GetPositionLabel();
    const char* label = position != nullptr ? position : "";
    const CString separator = GetGlobalSettings()->GetPanelLabelSeparator();
    CString text;
    // Reef places carry the reef number as well, since several reefs can share a label. With label
    // L, separator "-", m_reefNum 1, layer 0 and panel 2 this gives L2-1_3; elsewhere the same ply
    // and panel give L1-3.
    if (m_location == PatchLocation::ReefLuff || m_location == PatchLocation::ReefLeech)
        text.Format("%s%d%s%d_%d", label, m_reefNum + 1, static_cast<const char*>(separator), layer + 1, panel + 1);
    else
        text.Format("%s%d%s%d", label, layer + 1, static_cast<const char*>(separator), panel + 1);
    return text;
}

void CSailPatch::GetMaterialUse(int* counts) const
{
    for (const CPatchLayer* layer : m_layers)
        layer->GetMaterialUse(counts);
}

void CSailPatch::SnapToSelectedOutline(CPatchLayer* selected)
{
    if (selected == nullptr)
        return;
    // Plies of other layer groups keep their outlines, and the selected ply is skipped because it
    // is the pattern.
    for (CPatchLayer* layer : m_layers)
        if (layer != selected && layer->GetLayerGroup() == selected->GetLayerGroup())
            layer->SnapToSelectedOutline(selected);
}

void CSailPatch::SnapToSelectedOutline(CPatchLayer* selected, const std::vector<bool>& chosen)
{
    if (selected == nullptr)
        return;
    // Flags match plies by position and the layer group plays no part. Plies beyond the end of a
    // shorter list stay as they are, and surplus flags are ignored.
    for (size_t i = 0; i < m_layers.size() && i < chosen.size(); ++i)
        if (chosen[i] && m_layers[i] != selected)
            m_layers[i]->SnapToSelectedOutline(selected);
}

void CSailPatch::MirrorOutlines(bool negateX, bool negateY)
{
    for (CPatchLayer* layer : m_layers)
        layer->MirrorOutline(negateX, negateY);
}

void CSailPatch::RotateOutlinePoints(double angle)
{
    for (CPatchLayer* layer : m_layers)
        layer->RotateOutline(angle);
}

void CSailPatch::RotateOutlines(double angle) { RotateOutlinePoints(angle); }

void CSailPatch::ScaleImportedOutline()
{
    if (!GetValidPatchLocation())
        return;
    for (CPatchLayer* layer : m_layers)
        layer->ScaleImportedOutline();
}

void CSailPatch::SwapEdgeWidths()
{
    for (CPatchLayer* layer : m_layers)
        layer->SwapEdgeWidths();
}
