// A sparse table of text cells that reports are built in: each writer fills its block
// of labels and numbers from a movable active cell, so that several writers can fill
// one table one block after the other.
#pragma once

#include "platform/CString.h"

#include <map>
#include <string>
#include <utility>

class BasicSpreadSheet {
public:
    // Empty, active cell (0, 0).
    BasicSpreadSheet() = default;

    // Stores the text at (x, y), measured from the active cell when relative; an
    // empty text leaves the sheet as it is.
    void SetCell(int x, int y, const CString& text, bool relative);
    // The number as a default output stream writes a double (six significant digits,
    // general notation, "C" locale).
    void SetCell(int x, int y, double value, bool relative);
    // A copy of the cell's text; empty for a missing cell, which is not created.
    std::string GetCell(int x, int y, bool relative) const;
    // The cell's text, created empty when missing.
    std::string& operator()(int x, int y, bool relative);

    void SetActiveCell(std::pair<int, int> cell) { m_active = cell; }
    // Sets the active cell, or moves it by (x, y) when relative.
    void SetActiveCell(int x, int y, bool relative);
    std::pair<int, int> GetActiveCell() const { return m_active; }

private:
    std::pair<int, int> Key(int x, int y, bool relative) const;

    std::map<std::pair<int, int>, std::string> m_cells;
    std::pair<int, int> m_active{0, 0};
};
