// The stay chooser: one entry per string, in the order added.
#include "rig/CForestayComboBox.h"

#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

// Each stay is held twice under one index: as a string in the box and as an entry in m_items.
// AddItem appends to both, and Selected relies on that pairing to turn the box's selection into an
// entry. One rule applies in both directions: a fisherman stay is identified by its mast, a
// forestay by its mount.
void CForestayComboBox::AddItem(CString text, int stay, int mast, int mount, bool fisherman)
{
    AddString(text);
    m_items.push_back(ForestayComboItem{stay, mast, fisherman, mount});
}

void CForestayComboBox::InitCombo(CBasicSail& sail)
{
    // GetRigData is evaluated before the other overload starts, so its throw comes before the
    // first AddItem.
    InitCombo(sail.GetRigMount(), sail.GetIsFisherman(), sail.GetRigData());
}

void CForestayComboBox::InitCombo(int value, bool fisherman, CRigData& rig)
{
    CString text;
    AddItem("Forestay", 0, 0, 0, false);
    // With two inner stays, none on extra mast 1 and two on extra mast 2, the inner stays get
    // mounts 1 and 2 and the last two 3 and 4.
    int mount = 1;
    for (int k = 1; k <= rig.GetNumForestays(); ++k) {
        text.Format("Inner Stay %d", k);
        AddItem(text, k, 0, mount++, false);
    }
    // The extra masts' stays continue the rig-wide numbering, also past a mast that has
    // none.
    for (int i = 1; i <= rig.GetNumMasts(); ++i) {
        const CMastData* mast = rig.GetMastData(i - 1);
        for (int j = 1; j <= mast->GetNumForestays(); ++j) {
            text.Format("Extra Mast %d Stay %d", i, j);
            AddItem(text, j - 1, i, mount++, false);
        }
    }
    if (rig.GetHasFishermanStay())
        AddItem("Fisherman Stay", 0, 0, 0, true);
    for (int i = 1; i <= rig.GetNumMasts(); ++i) {
        if (rig.GetMastData(i - 1)->GetHasFishermanStay()) {
            text.Format("Extra Mast %d Fisherman Stay", i);
            AddItem(text, 0, i, 0, true);
        }
    }
    // The main forestay and the main fisherman both have mount 0: the flag tells them
    // apart.
    for (size_t k = 0; k < m_items.size(); ++k) {
        const ForestayComboItem& e = m_items[k];
        // Value 2 means extra mast 2 for a fisherman, but mount 2 for a forestay.
        if (e.fisherman == fisherman && (fisherman ? e.mast : e.mount) == value)
            SetCurSel(static_cast<int>(k));
    }
}

const ForestayComboItem* CForestayComboBox::Selected() const
{
    const int k = GetCurSel();
    // The pointer returned below refers into m_items, so a later AddItem may invalidate it.
    if (k < 0 || k >= static_cast<int>(m_items.size()))
        return nullptr;
    return &m_items[static_cast<size_t>(k)];
}

void CForestayComboBox::UpdateSail(CBasicSail& sail)
{
    if (const ForestayComboItem* e = Selected()) {
        sail.SetIsFisherman(e->fisherman);
        sail.SetRigMount(e->fisherman ? e->mast : e->mount);
    }
}

void CForestayComboBox::UpdateSail(int& value, bool& fisherman)
{
    if (const ForestayComboItem* e = Selected()) {
        value = e->fisherman ? e->mast : e->mount;
        fisherman = e->fisherman;
    }
}
