// An array the code under test allocates with new[] and may replace through a T** or
// T*& parameter (appends, duplicate removal, clipping in place). The test owns it: it
// is freed when the test ends, also when an assertion fails first.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace testsupport {

template <class T>
class OwnedArray {
public:
    OwnedArray() = default;
    explicit OwnedArray(T* p) : m_p(p) {}
    ~OwnedArray() { delete[] m_p; }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;

    // For a parameter that may replace the array (the callee frees what it replaces).
    T** InOut() { return &m_p; }
    T*& Ref() { return m_p; }
    // For a parameter that receives a new array: the one held so far is freed first.
    T** Out()
    {
        reset();
        return &m_p;
    }

    T* get() const { return m_p; }
    T& operator[](std::size_t i) const { return m_p[i]; }
    void reset(T* p = nullptr)
    {
        delete[] m_p;
        m_p = p;
    }

private:
    T* m_p = nullptr;
};

// Frees every array held by tables of arrays that the code under test fills and
// replaces entry by entry (a panel's cut, seam and tab lines, a set of polylines), when
// the fixture that lends them ends. Each entry holds its own array or none.
template <class T>
void FreeTables(std::initializer_list<std::span<T* const>> tables)
{
    for (std::span<T* const> table : tables)
        for (T* array : table)
            delete[] array;
}

} // namespace testsupport
