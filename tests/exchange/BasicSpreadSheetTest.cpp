// The report table: its cells from the active cell, column letters, merging, copies,
// and its CSV file written and read.
#include "exchange/BasicSpreadSheet.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

TEST(BasicSpreadSheetTest, NumbersTakeTheDefaultStreamTextAndCellsCountFromTheActiveCell)
{
    BasicSpreadSheet sheet;
    // The last argument tells whether a position is relative to the active cell. With (3, 1)
    // active, relative (0, 0) is absolute (3, 1) and relative (0, 1) is (3, 2).
    sheet.SetActiveCell(3, 1, false);
    sheet.SetCell(0, 0, CString("a"), true);
    EXPECT_EQ(sheet.GetCell(3, 1, false), "a");
    const struct {
        double value;
        const char* text;
    } numbers[] = {{0.5, "0.5"}, {1234567.0, "1.23457e+06"}, {500.0, "500"}, {0.0001, "0.0001"}, {-2.25, "-2.25"}};
    // Default stream output keeps six significant digits, so 1234567 loses its last digit and
    // turns into an exponent form. Code that needs full precision can't get it back from the cell
    // text.
    for (const auto& n : numbers) {
        sheet.SetCell(0, 1, n.value, true);
        EXPECT_EQ(sheet.GetCell(3, 2, false), n.text) << n.value;
    }
    // A relative move adds to the present active cell: (3, 1) + (2, 10) = (5, 11).
    sheet.SetActiveCell(2, 10, true);
    EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(5, 11));
}

TEST(BasicSpreadSheetTest, AnEmptyTextLeavesACellAndReadingCreatesNone)
{
    BasicSpreadSheet sheet;
    sheet.SetCell(1, 2, CString("x"), false);
    // Setting an empty text is ignored, so SetCell cannot be used to blank a cell.
    sheet.SetCell(1, 2, CString(""), false);
    EXPECT_EQ(sheet.GetCell(1, 2, false), "x");
    EXPECT_EQ(sheet.GetCell(4, 4, false), "");
    // The call operator gives access to the cell itself and creates it when it is absent, unlike
    // GetCell, which just reports an empty text.
    sheet(4, 4, false) = "label";
    EXPECT_EQ(sheet.GetCell(4, 4, false), "label");
}

namespace basicspreadsheettest {

TEST(BasicSpreadSheetTest, ColumnLettersCountInBase26FromA)
{
    // A is the digit 0, so leading A's add nothing and AA is still 0. BA is 1 * 26 + 0 = 26 and ZZ
    // is 25 * 26 + 25 = 675. This differs from the usual spreadsheet labels, where AA follows Z.
    // Small letters count like capitals.
    const struct {
        const char* letters;
        int column;
    } cases[] = {{"", 0}, {"A", 0}, {"AA", 0}, {"B", 1}, {"k", 10}, {"Z", 25}, {"BA", 26}, {"BC", 28}, {"ZZ", 675}};
    for (const auto& c : cases)
        EXPECT_EQ(BasicSpreadSheet::FromAlpha(c.letters), c.column) << c.letters;
    // Column 0 becomes an empty text rather than "A". The round trip below still holds because
    // FromAlpha reads an empty text as 0.
    EXPECT_EQ(BasicSpreadSheet::ToAlpha(0), "");
    EXPECT_EQ(BasicSpreadSheet::ToAlpha(-3), "");
    EXPECT_EQ(BasicSpreadSheet::ToAlpha(1), "B");
    EXPECT_EQ(BasicSpreadSheet::ToAlpha(26), "BA");
    EXPECT_EQ(BasicSpreadSheet::ToAlpha(28), "BC");
    // 25 to 26 and 675 to 676 are the steps where one more letter is needed: Z to BA, ZZ to BAA.
    for (int column : {0, 1, 25, 26, 675, 676, 123456, INT_MAX})
        EXPECT_EQ(BasicSpreadSheet::FromAlpha(BasicSpreadSheet::ToAlpha(column)), column) << column;
    // Far too many letters stop at the int range instead of wrapping round.
    EXPECT_EQ(BasicSpreadSheet::FromAlpha(std::string(40, 'Z')), INT_MAX);

    BasicSpreadSheet sheet;
    sheet.SetActiveCell(5, 1, false);
    // K is 10, so the relative move goes from (5, 1) to (7, 11), and column 11 reads back as L.
    sheet.SetActiveCell(2, "K", true);
    EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(7, 11));
    int row = 0;
    std::string letters;
    sheet.GetActiveCell(row, letters);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(letters, "L");
    // B is 1, relative to column 11, which gives column 12, or M.
    sheet.SetCell(0, "B", CString("b"), true);
    EXPECT_EQ(sheet.GetCell(7, 12, false), "b");
    EXPECT_EQ(sheet.GetCell(7, "M", false), "b");
    // Writing at an absolute position leaves the active cell where it was, as the column read next
    // shows.
    sheet(1, "A", false) = "a";
    int column = 0;
    sheet.GetActiveCell(row, column);
    EXPECT_EQ(column, 11);
    // X counts rows and Y columns here: the largest row in use is 7 and the largest column 12.
    EXPECT_EQ(sheet.GetMaxX(), 7);
    EXPECT_EQ(sheet.GetMaxY(), 12);
}

TEST(BasicSpreadSheetTest, MergeKeepsOrReplacesCellsAndMovesByTheActiveCell)
{
    BasicSpreadSheet other;
    // Assigning through the operator makes a cell that exists but is empty, which SetCell would
    // refuse to do. The merge below needs such a cell.
    other(0, 0, false) = "";
    other.SetCell(1, 1, CString("x"), false);
    // The source's active cell must have no effect: its "x" still lands at (1, 1) in the first
    // merge.
    other.SetActiveCell(9, 9, false);

    BasicSpreadSheet kept;
    kept.SetCell(0, 0, CString("mine"), false);
    // The second argument decides whether cells already present are replaced, the third whether
    // the incoming ones are shifted by the target's active cell.
    kept.Merge(other, false, false);
    EXPECT_EQ(kept.GetCell(0, 0, false), "mine");
    EXPECT_EQ(kept.GetCell(1, 1, false), "x");
    kept.Merge(other, true, false);
    // When replacing, an existing empty cell counts like any other and wipes out "mine".
    EXPECT_EQ(kept.GetCell(0, 0, false), "");

    BasicSpreadSheet moved;
    moved.SetActiveCell(2, 3, false);
    // The source's (1, 1) is shifted by the target's active cell (2, 3) and arrives at (3, 4).
    moved.Merge(other, true, true);
    EXPECT_EQ(moved.GetCell(3, 4, false), "x");

    // Copies are deep; a move leaves its source empty and keeps the active cell.
    BasicSpreadSheet copy(moved);
    copy.SetCell(3, 4, CString("y"), false);
    EXPECT_EQ(moved.GetCell(3, 4, false), "x");
    BasicSpreadSheet taken(std::move(moved));
    EXPECT_EQ(taken.GetCell(3, 4, false), "x");
    EXPECT_EQ(taken.GetActiveCell(), std::make_pair(2, 3));
    EXPECT_EQ(moved.GetMaxX(), 0); // NOLINT(bugprone-use-after-move): the source is left empty
    EXPECT_EQ(moved.GetCell(3, 4, false), "");
    // The "y" written into copy above must give way to the moved content.
    copy = std::move(taken);
    EXPECT_EQ(copy.GetCell(3, 4, false), "x");

    copy.Clear();
    EXPECT_EQ(copy.GetMaxY(), 0);
    // Clearing also puts the active cell back to the origin.
    EXPECT_EQ(copy.GetActiveCell(), std::make_pair(0, 0));
}

TEST(BasicSpreadSheetTest, TheCSVFileIsADenseRectangleOfUnquotedFieldsEachEndedByAComma)
{
    testsupport::ScratchFolder folder;
    BasicSpreadSheet sheet;
    sheet.SetCell(1, 2, CString("x"), false);
    // Empty cells are dropped first; cells at negative keys are never written.
    sheet(5, 5, false);
    sheet.SetCell(-1, 0, CString("hidden"), false);
    sheet.SetCell(0, -4, CString("hidden"), false);
    sheet.WriteToCSVFile((folder / "a.csv").c_str());
    // The largest row is 1 and the largest column 2, so two lines of three fields are written.
    // Each field has its comma, the last one too, and a line ends in CR LF.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / "a.csv"), ",,,\r\n,,x,\r\n");
    // The sheet itself has lost the empty cell at (5, 5), so writing changes what GetMaxX reports.
    EXPECT_EQ(sheet.GetMaxX(), 1);

    BasicSpreadSheet empty;
    empty.WriteToCSVFile((folder / "empty.csv").c_str());
    // With both maxima at 0 the rectangle is still one cell, hence one lone comma.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / "empty.csv"), ",\r\n");

    // Neither quoted nor escaped: a comma in a text spoils its line.
    BasicSpreadSheet spoiled;
    spoiled.SetCell(0, 0, CString("a,\"b\""), false);
    spoiled.WriteToCSVFile((folder / "s.csv").c_str());
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(folder / "s.csv"), "a,\"b\",\r\n");

    // A folder that is not there gives no file and no message.
    spoiled.WriteToCSVFile((folder / "missing/s.csv").c_str());
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(BasicSpreadSheetTest, ReadingStoresTheNonEmptyFieldsFromTheActiveCell)
{
    testsupport::ScratchFolder folder;
    // Mixes both kinds of line end and leaves the last line open. The blank second line still
    // counts as a row, so c belongs to row 2 and the quoted field to row 3.
    const std::string path = folder.WriteBytes("in.csv", "a,,b\r\n\r\nc,\n\"q\",d,");
    BasicSpreadSheet sheet;
    sheet.ReadFromCSVFile(path.c_str(), true);
    EXPECT_EQ(sheet.GetCell(0, 0, false), "a");
    EXPECT_EQ(sheet.GetCell(0, 2, false), "b");
    EXPECT_EQ(sheet.GetCell(2, 0, false), "c");
    EXPECT_EQ(sheet.GetCell(3, 0, false), "\"q\"");
    EXPECT_EQ(sheet.GetCell(3, 1, false), "d");
    // A trailing comma adds no field, an empty one creates no cell.
    EXPECT_EQ(sheet.GetMaxY(), 2);
    EXPECT_EQ(sheet.GetCell(0, 1, false), "");

    // Without clearing, the file's fields land from the active cell over what is there.
    sheet.SetCell(10, 10, CString("old"), false);
    // This lies at the file's row 1, which is blank, so reading from (10, 10) must pass over it.
    sheet.SetCell(11, 11, CString("kept"), false);
    sheet.SetActiveCell(10, 10, false);
    sheet.ReadFromCSVFile(path.c_str(), false);
    EXPECT_EQ(sheet.GetCell(10, 10, false), "a");
    EXPECT_EQ(sheet.GetCell(11, 11, false), "kept");
    EXPECT_EQ(sheet.GetCell(0, 0, false), "a");

    // A missing file leaves the table as the optional clear left it.
    sheet.ReadFromCSVFile((folder / "none.csv").c_str(), false);
    EXPECT_EQ(sheet.GetCell(11, 11, false), "kept");
    // The clear takes effect although the file then cannot be opened.
    sheet.ReadFromCSVFile((folder / "none.csv").c_str(), true);
    EXPECT_EQ(sheet.GetMaxX(), 0);
    EXPECT_EQ(sheet.GetCell(0, 0, false), "");
}

TEST(BasicSpreadSheetTest, AWrittenTableReadsBackCellForCell)
{
    testsupport::ScratchFolder folder;
    BasicSpreadSheet sheet;
    sheet.SetCell(0, 0, CString("Mast"), false);
    sheet.SetCell(0, 1, 12.5, false);
    sheet.SetCell(3, 4, 1e-7, false);
    // Bytes above 0x7f have to pass through the file unconverted.
    sheet.SetCell(2, 0, CString("\xb0 \xb2"), false);
    sheet.WriteToCSVFile((folder / "r.csv").c_str());
    BasicSpreadSheet back;
    back.ReadFromCSVFile((folder / "r.csv").c_str(), true);
    // The pair (1, 1) was not set: the commas that fill up the rectangle must not come back as
    // text.
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {3, 4}, {2, 0}, {1, 1}})
        EXPECT_EQ(back.GetCell(row, column, false), sheet.GetCell(row, column, false)) << row << "," << column;
    EXPECT_EQ(back.GetCell(3, 4, false), "1e-07");
    // Lists the last used column of each row that has cells. Row 1 is missing because its line in
    // the file held commas only.
    EXPECT_EQ(back.GetBottomRightOutline(), (std::vector<std::pair<int, int>>{{0, 1}, {2, 0}, {3, 4}}));
}

} // namespace basicspreadsheettest
