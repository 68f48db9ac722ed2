// One named result of an analysis run: an array of doubles, integers or characters
// shaped as one- or two-dimensional scalars or vectors (rows, columns, components).
// Results of several runs add up along the rows.
#pragma once

#include "platform/Object.h"

#include <algorithm>
#include <climits>
#include <vector>

class CMapRecord : public CObject {
    DECLARE_SERIAL(CMapRecord)

public:
    // No arrays, sizes 0.
    CMapRecord() = default;
    // Copies the sizes and each array that is present.
    CMapRecord(const CMapRecord& o) = default;
    CMapRecord& operator=(const CMapRecord&) = delete;
    ~CMapRecord() override = default;

    // Each Set replaces the array of its kind with a copy of rows x columns x
    // components values from the source, flattened as the caller holds them, and
    // drops the arrays of the other kinds, which the new sizes no longer describe.
    void Set1DScalar(const double* data, int n) { Set2DVector(data, n, 1, 1); }
    void Set1DScalar(const int* data, int n) { Set2DVector(data, n, 1, 1); }
    void Set2DScalar(const double* data, int rows, int columns) { Set2DVector(data, rows, columns, 1); }
    void Set2DScalar(const int* data, int rows, int columns) { Set2DVector(data, rows, columns, 1); }
    void Set1DVector(const double* data, int n, int components) { Set2DVector(data, n, 1, components); }
    void Set1DVector(const int* data, int n, int components) { Set2DVector(data, n, 1, components); }
    void Set2DVector(const double* data, int rows, int columns, int components);
    void Set2DVector(const int* data, int rows, int columns, int components);
    // n characters, not terminated; sizes (n, 1, 1).
    void SetText(const char* text, int n);

    // Size 0 (rows), 1 (columns) or 2 (components); 0 for any other i.
    int GetSize(int i) const;
    // Null when the record holds no array of that kind.
    double* GetDoubleDataPtr() const { return m_doubles.Data(); }
    int* GetIntDataPtr() const { return m_ints.Data(); }
    char* GetTextDataPtr() const { return m_text.Data(); }

    // Appends the other record's rows when both have the same columns and components
    // and hold the same kinds of arrays; otherwise nothing changes, so the sizes and
    // the arrays never disagree.
    void Merge(const CMapRecord& other);

    // Sizes, then each array behind its presence flag. Loading refuses sizes whose
    // product is negative, too large or more than the bytes left hold.
    void Serialize(CArchive& ar) override;

private:
    // rows x columns x components, or -1 when a size is negative or the product
    // leaves the int range. Here, so that merging runs of results checks it inline.
    static long long ValueCount(long long rows, int columns, int components)
    {
        if (rows < 0 || columns < 0 || components < 0 || rows > INT_MAX)
            return -1;
        const long long rc = rows * columns; // fits: both below 2^31
        if (components != 0 && rc > INT_MAX / components)
            return -1;
        return rc * components;
    }
    int Count() const;
    // New sizes, and no arrays until the Set that called gives its own.
    void SetShape(int rows, int columns, int components);

    // One array of the record, which may be absent. Merging runs of results appends
    // to it, so it grows by the vector's doubling rather than by a copy per merge.
    template <class T>
    struct Values {
        bool present = false;
        mutable std::vector<T> values;
        T* Data() const { return present ? values.data() : nullptr; }
        void Reset()
        {
            present = false;
            values.clear();
        }
        // A present array of no values still has an address.
        void Assign(const T* source, long long n)
        {
            present = source != nullptr;
            values.clear();
            values.reserve(static_cast<size_t>(std::max(n, 1LL)));
            if (source != nullptr && n > 0)
                values.assign(source, source + n);
        }
    };

    Values<double> m_doubles;
    Values<int> m_ints;
    Values<char> m_text;
    int m_size[3] = {0, 0, 0};
};
