// Reads a delimited text table into a grid of cells, with trimmed text and number
// access. Quotes have no meaning for the split: a separator inside them still splits.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

class CCSVParser {
public:
    explicit CCSVParser(char separator) : m_separator(separator) {}

    // Reads the stream line by line (a CR before the line feed is not part of a line): the first line's fields give the columns, every
    // line one row; fields past the columns are dropped, and cells a line does not
    // fill keep what they held. A stream without a line leaves the table as it was.
    void ReadFile(std::istream& in);

    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    // The cell's text without its outer blanks, then without its outer double quotes;
    // empty for a cell outside the table.
    std::string GetText(int row, int column) const;
    // The number at the start of the cell (blanks before it skipped, text after it
    // ignored); false and 0 when there is none.
    bool ParseDouble(int row, int column, double& value) const;

private:
    std::vector<std::string> ParseRow(const std::string& line) const;
    void AddRow(const std::vector<std::string>& fields, int row);
    // The cell's stored text; null outside the table.
    const std::string* Cell(int row, int column) const;

    char m_separator;
    // The cells row by row (cell (row, column) at row x columns + column) in a table of
    // m_cellCount; only cells that hold text are kept, so a wide first line over many
    // lines costs no more than the text read.
    std::map<size_t, std::string> m_cells;
    size_t m_cellCount = 0;
    int m_columns = 0;
    int m_rows = 1;
};
