// The framework's dynamic arrays as the older design model keeps its points and
// objects in them: the same growth rule and the same archive form, so stored records
// keep their bytes. Every index or size out of range raises CInvalidArgException.
#pragma once

#include "platform/Archive.h"
#include "platform/InvalidArgException.h"
#include "platform/Object.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// Reads a count in the framework's count form (WriteCount/ReadCount) and checks it
// before anything is allocated: beyond the int range raises badIndex, more elements
// of at least minBytesEach bytes than the archive still holds raises endOfFile.
int ReadCheckedCount(CArchive& ar, ULONGLONG minBytesEach);

} // namespace platform

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& other) : CObject() { Copy(other); }
    CArray& operator=(const CArray& other)
    {
        Copy(other);
        return *this;
    }
    ~CArray() override = default;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }
    int GetUpperBound() const { return m_nSize - 1; }
    // The capacity, which follows the framework's growth rule.
    int GetAllocSize() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }

    // Growth: the grow step when set, otherwise size/8 clamped to 4..1024; a negative
    // nGrowBy keeps the step. New elements are value-initialised.
    void SetSize(int nNewSize, int nGrowBy = -1)
    {
        if (nNewSize < 0)
            platform::ThrowInvalidArg();
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize == 0) {
            m_pData.reset();
            m_nSize = m_nMaxSize = 0;
            return;
        }
        if (!m_pData) {
            const int alloc = std::max(nNewSize, m_nGrowBy);
            m_pData = std::make_unique<TYPE[]>(static_cast<size_t>(alloc));
            m_nSize = nNewSize;
            m_nMaxSize = alloc;
            return;
        }
        if (nNewSize <= m_nMaxSize) {
            for (int i = m_nSize; i < nNewSize; ++i)
                m_pData[i] = TYPE();
            m_nSize = nNewSize;
            return;
        }
        int growBy = m_nGrowBy;
        if (growBy == 0)
            growBy = std::clamp(m_nSize / 8, 4, 1024);
        const long long wanted = static_cast<long long>(m_nMaxSize) + growBy;
        const int newMax = nNewSize < wanted ? static_cast<int>(std::min<long long>(wanted, INT_MAX)) : nNewSize;
        auto grown = std::make_unique<TYPE[]>(static_cast<size_t>(newMax));
        std::move(m_pData.get(), m_pData.get() + m_nSize, grown.get());
        m_pData = std::move(grown);
        m_nSize = nNewSize;
        m_nMaxSize = newMax;
    }
    void RemoveAll() { SetSize(0, -1); }
    void FreeExtra()
    {
        if (m_nSize == m_nMaxSize)
            return;
        if (m_nSize == 0) {
            m_pData.reset();
            m_nMaxSize = 0;
            return;
        }
        auto exact = std::make_unique<TYPE[]>(static_cast<size_t>(m_nSize));
        std::move(m_pData.get(), m_pData.get() + m_nSize, exact.get());
        m_pData = std::move(exact);
        m_nMaxSize = m_nSize;
    }

    const TYPE& GetAt(int i) const { return m_pData[checked(i)]; }
    TYPE& ElementAt(int i) { return m_pData[checked(i)]; }
    void SetAt(int i, ARG_TYPE e) { m_pData[checked(i)] = e; }
    const TYPE& operator[](int i) const { return GetAt(i); }
    TYPE& operator[](int i) { return ElementAt(i); }
    const TYPE* GetData() const { return m_pData.get(); }
    TYPE* GetData() { return m_pData.get(); }

    void SetAtGrow(int i, ARG_TYPE e)
    {
        if (i < 0)
            platform::ThrowInvalidArg();
        if (i >= m_nSize) {
            TYPE copy = e; // e may live in this array
            SetSize(i + 1, -1);
            m_pData[i] = std::move(copy);
            return;
        }
        m_pData[i] = e;
    }
    int Add(ARG_TYPE e)
    {
        const int i = m_nSize;
        SetAtGrow(i, e);
        return i;
    }
    int Append(const CArray& src)
    {
        if (&src == this)
            platform::ThrowInvalidArg();
        const int old = m_nSize;
        SetSize(m_nSize + src.m_nSize);
        std::copy(src.m_pData.get(), src.m_pData.get() + src.m_nSize, m_pData.get() + old);
        return old;
    }
    void Copy(const CArray& src)
    {
        if (&src == this)
            return;
        SetSize(src.m_nSize);
        if (src.m_nSize != 0)
            std::copy(src.m_pData.get(), src.m_pData.get() + src.m_nSize, m_pData.get());
    }
    // Inserts nCount copies of e at index i; an index beyond the end grows the array.
    void InsertAt(int i, ARG_TYPE e, int nCount = 1)
    {
        if (i < 0 || nCount <= 0)
            platform::ThrowInvalidArg();
        TYPE copy = e;
        if (i >= m_nSize) {
            SetSize(i + nCount, -1);
        } else {
            const int old = m_nSize;
            SetSize(m_nSize + nCount, -1);
            std::move_backward(m_pData.get() + i, m_pData.get() + old, m_pData.get() + old + nCount);
        }
        std::fill(m_pData.get() + i, m_pData.get() + i + nCount, copy);
    }
    void RemoveAt(int i, int nCount = 1)
    {
        if (i < 0 || nCount < 0 || static_cast<long long>(i) + nCount > m_nSize)
            platform::ThrowInvalidArg();
        std::move(m_pData.get() + i + nCount, m_pData.get() + m_nSize, m_pData.get() + i);
        for (int k = m_nSize - nCount; k < m_nSize; ++k)
            m_pData[k] = TYPE();
        m_nSize -= nCount;
    }

    // The framework's form: the count (WriteCount), then the elements' raw bytes.
    void Serialize(CArchive& ar) override
    {
        static_assert(std::is_trivially_copyable_v<TYPE>, "raw elements only");
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(m_nSize));
            if (m_nSize != 0)
                ar.Write(m_pData.get(), static_cast<UINT>(sizeof(TYPE) * static_cast<size_t>(m_nSize)));
            return;
        }
        const int count = platform::ReadCheckedCount(ar, sizeof(TYPE));
        CArray read;
        read.SetSize(count);
        const UINT bytes = static_cast<UINT>(sizeof(TYPE) * static_cast<size_t>(count));
        if (count != 0 && ar.Read(read.m_pData.get(), bytes) != bytes)
            throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        swapContents(read);
    }

protected:
    int checked(int i) const
    {
        if (i < 0 || i >= m_nSize)
            platform::ThrowInvalidArg();
        return i;
    }
    void swapContents(CArray& other)
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nMaxSize, other.m_nMaxSize);
    }

private:
    std::unique_ptr<TYPE[]> m_pData;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;
};

// Untyped pointers; never stored.
class CPtrArray : public CArray<void*, void*> {
public:
    void Serialize(CArchive&) override {}
};

// A typed face on a pointer array (CPtrArray or CObArray): the base's storage and
// archive form, with elements handed out as TYPE.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(int i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    TYPE& ElementAt(int i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
    void SetAt(int i, TYPE e) { BASE_CLASS::SetAt(i, e); }
    void SetAtGrow(int i, TYPE e) { BASE_CLASS::SetAtGrow(i, e); }
    int Add(TYPE e) { return BASE_CLASS::Add(e); }
    void InsertAt(int i, TYPE e, int nCount = 1) { BASE_CLASS::InsertAt(i, e, nCount); }
    TYPE operator[](int i) const { return GetAt(i); }
    TYPE& operator[](int i) { return ElementAt(i); }
};
