// A sparse table of text cells that reports are built in: each writer fills its block
// of labels and numbers from a movable active cell, so that several writers can fill
// one table one block after the other; the table is saved as a CSV file.
// Rows select the lines of the file and columns the fields of a line, both from 0.
// Columns may also be named by letters in base 26 with A = 0 ("K" is 10, "BA" 26).
#pragma once

#include "platform/CString.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class BasicSpreadSheet {
public:
    // Empty, active cell (0, 0).
    BasicSpreadSheet() = default;
    BasicSpreadSheet(const BasicSpreadSheet&) = default;
    BasicSpreadSheet& operator=(const BasicSpreadSheet&) = default;
    // Takes the source's cells (it keeps an empty table) and copies its active cell.
    BasicSpreadSheet(BasicSpreadSheet&& other) noexcept;
    BasicSpreadSheet& operator=(BasicSpreadSheet&& other) noexcept;
    ~BasicSpreadSheet() = default;

    // Stores the text at (x, y), measured from the active cell when relative; an
    // empty text leaves the sheet as it is.
    void SetCell(int x, int y, const CString& text, bool relative);
    // The number as a default output stream writes a double (six significant digits,
    // general notation, "C" locale).
    void SetCell(int x, int y, double value, bool relative);
    void SetCell(int x, const std::string& column, const CString& text, bool relative);
    // A copy of the cell's text; empty for a missing cell, which is not created.
    std::string GetCell(int x, int y, bool relative) const;
    std::string GetCell(int x, const std::string& column, bool relative) const;
    // The cell's text, created empty when missing.
    std::string& operator()(int x, int y, bool relative);
    std::string& operator()(int x, const std::string& column, bool relative);

    void SetActiveCell(std::pair<int, int> cell) { m_active = cell; }
    // Sets the active cell, or moves it by (x, y) when relative.
    void SetActiveCell(int x, int y, bool relative);
    void SetActiveCell(int x, const std::string& column, bool relative);
    std::pair<int, int> GetActiveCell() const { return m_active; }
    void GetActiveCell(int& x, int& y) const;
    void GetActiveCell(int& x, std::string& column) const;

    // The largest row and the largest column of all cells; 0 for an empty table,
    // never below 0.
    int GetMaxX() const;
    int GetMaxY() const;

    // Removes every cell; the active cell returns to (0, 0).
    void Clear();
    // Removes the cells whose text is empty.
    void Cleanup();
    // Copies every cell of other, at its own key or moved by this table's active cell
    // when relative; without overwrite a cell this table has is kept. Empty texts are
    // copied too.
    void Merge(const BasicSpreadSheet& other, bool overwrite, bool relative);

    // After Cleanup, rows 0 to GetMaxX as lines of GetMaxY + 1 fields, each field
    // followed by ",", every line by CR LF. Texts are written as they are, unquoted, so
    // a comma or a line end in a text spoils its line. Cells at negative rows or
    // columns are not written. A file that cannot be created is left unwritten.
    void WriteToCSVFile(const char* path);
    // Clears first when asked; then each non-empty field f of line l (both from 0,
    // empty lines counted) replaces the cell (active row + l, active column + f).
    // Nothing is unquoted. An unreadable file leaves the table as it is.
    void ReadFromCSVFile(const char* path, bool clear);

    // Letters to a column index: upper-cased, each letter its distance from "A",
    // most significant first; "" and "AA" give 0. Saturates at the int range.
    static int FromAlpha(const std::string& letters);
    // The index's letters, no letter for 0 or below: 1 is "B", 26 "BA".
    static std::string ToAlpha(int column);

    // After Cleanup: for every row that has cells, the row and its largest column,
    // rows in order.
    std::vector<std::pair<int, int>> GetBottomRightOutline();

private:
    std::pair<int, int> Key(int x, int y, bool relative) const;

    std::map<std::pair<int, int>, std::string> m_cells;
    std::pair<int, int> m_active{0, 0};
};
