// Named result arrays: setting, merging and storing them.
#include "document/CMapRecord.h"

#include "geometry/StoredVectors.h"
#include "platform/Archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CMapRecord, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Arrays up to this many values are appended value by value.
constexpr size_t kFewValues = 8;

template <class T>
void WriteArray(CArchive& ar, bool present, const std::vector<T>& values, int count)
{
    ar << present;
    if (present)
        storedvectors::WriteElements(ar, values.data(), static_cast<size_t>(count));
}

// Presence flag, then the values; the count is checked against the bytes left (and the
// flags still to come) before the array is made.
template <class T>
bool ReadArray(CArchive& ar, int count, ULONGLONG bytesAfter, std::vector<T>& values)
{
    bool present = false;
    ar >> present;
    if (!present)
        return false;
    platform::CheckStoredCount(ar, count, sizeof(T), bytesAfter);
    values.resize(static_cast<size_t>(count));
    storedvectors::ReadElements(ar, values.data(), values.size());
    return true;
}

} // namespace

int CMapRecord::Count() const
{
    return static_cast<int>(std::max(ValueCount(m_size[0], m_size[1], m_size[2]), 0LL));
}

void CMapRecord::Set2DVector(const double* data, int rows, int columns, int components)
{
    SetShape(rows, columns, components);
    m_doubles.Assign(data, ValueCount(rows, columns, components));
}

void CMapRecord::Set2DVector(const int* data, int rows, int columns, int components)
{
    SetShape(rows, columns, components);
    m_ints.Assign(data, ValueCount(rows, columns, components));
}

void CMapRecord::SetText(const char* text, int n)
{
    SetShape(n, 1, 1);
    m_text.Assign(text, ValueCount(n, 1, 1));
}

void CMapRecord::SetShape(int rows, int columns, int components)
{
    m_size[0] = rows;
    m_size[1] = columns;
    m_size[2] = components;
    // The new sizes no longer describe the arrays held so far.
    m_doubles.Reset();
    m_ints.Reset();
    m_text.Reset();
}

int CMapRecord::GetSize(int i) const
{
    return (i >= 0 && i < 3) ? m_size[i] : 0;
}

void CMapRecord::Merge(const CMapRecord& other)
{
    if (m_size[1] != other.m_size[1] || m_size[2] != other.m_size[2])
        return;
    // Joining arrays of different kinds would leave the sizes counting values that one
    // of the arrays does not hold.
    if (m_doubles.present != other.m_doubles.present || m_ints.present != other.m_ints.present ||
        m_text.present != other.m_text.present)
        return;
    // The row sum is formed wide: two halves of the int range would overflow it.
    if (m_size[0] < 0 || other.m_size[0] < 0 ||
        ValueCount(static_cast<long long>(m_size[0]) + other.m_size[0], m_size[1], m_size[2]) < 0)
        return;
    const auto append = [](auto& mine, const auto& theirs) {
        if (!mine.present)
            return;
        // A run adds a row of a few values: copied here rather than through a library
        // call; the vector still grows by doubling.
        if (theirs.values.size() <= kFewValues)
            for (const auto& v : theirs.values)
                mine.values.push_back(v);
        else
            mine.values.insert(mine.values.end(), theirs.values.begin(), theirs.values.end());
    };
    append(m_doubles, other.m_doubles);
    append(m_ints, other.m_ints);
    append(m_text, other.m_text);
    m_size[0] += other.m_size[0];
}

void CMapRecord::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CMapRecord));
    if (ar.IsStoring()) {
        ar << m_size[0] << m_size[1] << m_size[2];
        const int n = Count();
        WriteArray(ar, m_doubles.present, m_doubles.values, n);
        WriteArray(ar, m_ints.present, m_ints.values, n);
        WriteArray(ar, m_text.present, m_text.values, n);
        return;
    }
    ar.GetObjectSchema(); // one form for every schema
    int size[3] = {0, 0, 0};
    ar >> size[0] >> size[1] >> size[2];
    const long long n = ValueCount(size[0], size[1], size[2]);
    if (n < 0)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    Values<double> doubles;
    Values<int> ints;
    Values<char> text;
    doubles.present = ReadArray(ar, static_cast<int>(n), 2, doubles.values);
    ints.present = ReadArray(ar, static_cast<int>(n), 1, ints.values);
    text.present = ReadArray(ar, static_cast<int>(n), 0, text.values);
    std::copy(size, size + 3, m_size);
    m_doubles = std::move(doubles);
    m_ints = std::move(ints);
    m_text = std::move(text);
}
