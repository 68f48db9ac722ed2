// The H array, the table format of the spline engine and of every caller that fits or
// resamples through it: one calloc block of rows*cols + 1 doubles whose first 8 bytes
// hold the row and column counts as two 32-bit ints, then the values row by row.
// Blocks are freed with free, never with delete.
#pragma once

#include "platform/Assert.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

class HArray {
public:
    // A zero-filled block with its header set; null when a count is negative, does not
    // fit 32 bits, or the block cannot be sized or allocated.
    static double* Alloc(long long rows, long long cols);
    // The counts as stored: full 32-bit values. A null block has no rows or columns.
    static int Rows(const double* h);
    static int Cols(const double* h);
    // rows * cols, the number of values.
    static long long Count(const double* h);
    // Element (row, col), both counted from 1.
    static double& At(double* h, int row, int col) { return h[Offset(h, row, col)]; }
    static double At(const double* h, int row, int col) { return h[Offset(h, row, col)]; }
    // Value number i of the block in row order, counted from 0.
    static double& Value(double* h, long long i) { return h[ValueOffset(h, i)]; }
    static double Value(const double* h, long long i) { return h[ValueOffset(h, i)]; }
    // A new block with the same header and values (harray_copy); null for null.
    static double* Copy(const double* h);

private:
    // The places of element (row, col) and of value i after the header; both must lie
    // inside the block.
    static long long Offset(const double* h, int row, int col)
    {
        QUORR_ASSERT(h != nullptr && row >= 1 && row <= Rows(h) && col >= 1 && col <= Cols(h));
        return 1 + static_cast<long long>(row - 1) * Cols(h) + (col - 1);
    }
    static long long ValueOffset([[maybe_unused]] const double* h, long long i)
    {
        QUORR_ASSERT(h != nullptr && i >= 0 && i < Count(h));
        return 1 + i;
    }
};

// Frees a block with free, as blocks are made.
struct HArrayFree {
    void operator()(double* h) const { std::free(h); }
};

// Holds a block that code between an operation's entry and its return makes or
// receives, so that a throw cannot leak it; release() hands it out where an operation
// returns one.
using HArrayOwner = std::unique_ptr<double, HArrayFree>;
