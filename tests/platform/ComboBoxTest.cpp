// The drop-down list keeps its strings in the order added and at most one selection.
#include "platform/ComboBox.h"

#include <gtest/gtest.h>

TEST(ComboBoxTest, OrderedStringsAndOneSelection)
{
    CComboBox box;
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
    EXPECT_EQ(box.AddString("b"), 0);
    EXPECT_EQ(box.AddString("a"), 1);
    EXPECT_EQ(box.GetLBText(1), CString("a"));
    EXPECT_EQ(box.GetLBText(2), CString());
    EXPECT_EQ(box.SetCurSel(1), 1);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(box.SetCurSel(2), CB_ERR);
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
    box.SetCurSel(0);
    box.ResetContent();
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
}
