// A rows x columns table kept column by column in one list: element (row i, column k)
// lies at position i + k * rows. Callers that build a table fill the list and set the
// counts themselves, so the members are open.
#pragma once

#include <vector>

template <class T>
class RectArray {
public:
    std::vector<T> data;
    int rows = 0;
    int cols = 1;

    RectArray() = default;
    RectArray(int nRows, int nCols) : data(static_cast<size_t>(nRows) * static_cast<size_t>(nCols)), rows(nRows), cols(nCols) {}

    T& operator()(int row, int col) { return data[Index(row, col)]; }
    const T& operator()(int row, int col) const { return data[Index(row, col)]; }

    int GetRows() const { return rows; }
    int GetCols() const { return cols; }
    // Sets the counts and sizes the list to match; existing entries keep their
    // positions in the list, not their (row, column).
    void Resize(int nRows, int nCols)
    {
        rows = nRows;
        cols = nCols;
        data.resize(static_cast<size_t>(nRows) * static_cast<size_t>(nCols));
    }
    bool operator==(const RectArray&) const = default;

private:
    size_t Index(int row, int col) const
    {
        return static_cast<size_t>(row) + static_cast<size_t>(col) * static_cast<size_t>(rows);
    }
};
