#include "exchange/BasicSpreadSheet.h"

#include <gtest/gtest.h>

TEST(BasicSpreadSheetTest, NumbersTakeTheDefaultStreamTextAndCellsCountFromTheActiveCell)
{
    BasicSpreadSheet sheet;
    sheet.SetActiveCell(3, 1, false);
    sheet.SetCell(0, 0, CString("a"), true);
    EXPECT_EQ(sheet.GetCell(3, 1, false), "a");
    const struct {
        double value;
        const char* text;
    } numbers[] = {{0.5, "0.5"}, {1234567.0, "1.23457e+06"}, {500.0, "500"}, {0.0001, "0.0001"}, {-2.25, "-2.25"}};
    for (const auto& n : numbers) {
        sheet.SetCell(0, 1, n.value, true);
        EXPECT_EQ(sheet.GetCell(3, 2, false), n.text) << n.value;
    }
    sheet.SetActiveCell(2, 10, true);
    EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(5, 11));
}

TEST(BasicSpreadSheetTest, AnEmptyTextLeavesACellAndReadingCreatesNone)
{
    BasicSpreadSheet sheet;
    sheet.SetCell(1, 2, CString("x"), false);
    sheet.SetCell(1, 2, CString(""), false);
    EXPECT_EQ(sheet.GetCell(1, 2, false), "x");
    EXPECT_EQ(sheet.GetCell(4, 4, false), "");
    sheet(4, 4, false) = "label";
    EXPECT_EQ(sheet.GetCell(4, 4, false), "label");
}
