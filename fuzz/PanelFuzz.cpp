// Any bytes as a record of one panel of the older cross-cut layout, every schema. Damage
// may only ever raise CArchiveException; a panel that reads whole answers its
// questions, takes seam edits on every part, and stores, reads back and stores again to
// the same bytes.
#include "cutting/legacy/CSailPanel.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Reads the bytes into a new panel; null when the archive refuses them.
std::unique_ptr<CSailPanel> Read(const BYTE* data, size_t size)
{
    auto panel = std::make_unique<CSailPanel>();
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        panel->Serialize(ar);
    } catch (const CArchiveException&) {
        return nullptr;
    }
    return panel;
}

void Ask(CSailPanel& panel)
{
    const int subPanels = panel.GetNumSubPanels();
    for (int i = -1; i <= subPanels; ++i) {
        (void)panel.GetMaterial(i);
        (void)panel.GetAlignment(i);
    }
    int use[4] = {};
    panel.GetMaterialUse(use);
    for (int part = 0; part < 3; ++part) {
        (void)panel.GetSubStyle(part);
        (void)panel.GetSeamLocation(part);
        (void)panel.GetCalcType(part);
    }
    for (int i = -1; i <= panel.GetNumRadialCuts(); ++i)
        (void)panel.RadialCuts_at(i);
}

// Seam edits on a copy: inserted on every part at both ends, then taken out again.
void Edit(const std::vector<BYTE>& record)
{
    std::unique_ptr<CSailPanel> panel = Read(record.data(), record.size());
    for (int part = 0; part < 3; ++part) {
        panel->InsertCut(0, part, false);
        panel->InsertCut(panel->GetNumRadialCuts() - 1, part, true);
        panel->NextMaterial(0);
    }
    Ask(*panel);
    for (int part = 2; part >= 0; --part)
        panel->DeleteCut(0, part);
    Ask(*panel);
    (void)testsupport::Store(*panel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CDynLinkLibrary* const core = InitLibQuorrbase();
    (void)core;
    std::unique_ptr<CSailPanel> panel = Read(data, size);
    if (!panel)
        return 0;
    Ask(*panel);
    const std::vector<BYTE> first = testsupport::Store(*panel);
    std::unique_ptr<CSailPanel> again = Read(first.data(), first.size());
    if (!again || testsupport::Store(*again) != first)
        __builtin_trap();
    Edit(first);
    return 0;
}
