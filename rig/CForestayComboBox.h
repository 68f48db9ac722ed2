// The list from which the user picks the stay a sail is set on: the rig's forestay,
// the main mast's inner stays, each extra mast's stays and the masts' fisherman stays.
// It fills itself from a rig, selects the sail's stay, and writes the choice back as
// the sail's rig mount and fisherman flag.
#pragma once

#include "platform/ComboBox.h"

#include <vector>

class CBasicSail;
class CRigData;

// What string k of the box stands for.
struct ForestayComboItem {
    // The stay's number on its mast: on the main mast 0 for the rig's forestay and 1..n
    // for its inner stays, on an extra mast 0-based in its list; 0 for a fisherman.
    int stay = 0;
    // 0 the main mast, i extra mast i.
    int mast = 0;
    bool fisherman = false;
    // The rig-wide forestay index of a forestay; 0 for a fisherman.
    int mount = 0;
};

class CForestayComboBox : public CComboBox {
public:
    CForestayComboBox() = default;
    ~CForestayComboBox() override = default;

    // Fills from the sail's rig and selects its stay; throws the sail's "No Rig Data"
    // text, with the box unchanged, for a sail without a rig.
    void InitCombo(CBasicSail& sail);
    // Appends the rig's stays after whatever the box already holds (it is not
    // emptied), then selects the last entry that matches: a forestay of rig-wide index
    // value, or with fisherman the fisherman stay of mast value. Without a match the
    // selection stays as it was.
    void InitCombo(int value, bool fisherman, CRigData& rig);
    // Writes the selected entry into the sail (its geometry becomes dirty); nothing
    // without a selection.
    void UpdateSail(CBasicSail& sail);
    // The selected entry's value (its mast for a fisherman, else its mount) and flag;
    // both untouched without a selection.
    void UpdateSail(int& value, bool& fisherman);
    void AddItem(CString text, int stay, int mast, int mount, bool fisherman);

    const std::vector<ForestayComboItem>& GetItems() const { return m_items; }

private:
    // The selected entry, null without one.
    const ForestayComboItem* Selected() const;

    std::vector<ForestayComboItem> m_items;
};
