// A fixed-size record of an object's values laid out as the archive stores them one
// by one (each number's little-endian bytes, a flag as one byte 0 or 1), moved through
// the archive in one call. Objects stored by the ten thousand (a model's nodes and
// elements) otherwise pay the archive's bounds check and a call per value.
#pragma once

#include "platform/Archive.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace platform {

template <size_t Bytes>
class StoredRecord {
public:
    StoredRecord() = default;
    // Take may read from the record's own bytes: a copy would read the original's.
    StoredRecord(const StoredRecord&) = delete;
    StoredRecord& operator=(const StoredRecord&) = delete;

    // Appends the values in the order given.
    template <class... T>
    StoredRecord& Put(const T&... values)
    {
        (put(values), ...);
        return *this;
    }
    // Takes the next values in the order given; a stored flag is true when not 0.
    template <class... T>
    StoredRecord& Take(T&... values)
    {
        (take(values), ...);
        return *this;
    }

    // The whole record, every byte of it put.
    void Write(CArchive& ar) const
    {
        if (m_at != Bytes)
            throw CArchiveException(CArchiveException::genericException, ar.m_strFileName);
        ar.Write(m_bytes.data(), static_cast<UINT>(Bytes));
    }
    // The whole record, or endOfFile when the archive holds less. The values are taken
    // from where the archive holds them, so Take before the archive is read again.
    void Read(CArchive& ar)
    {
        m_in = ar.ReadInPlace(Bytes);
        m_at = 0;
    }

private:
    template <class T>
    void put(const T& v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            put(static_cast<BYTE>(v ? 1 : 0));
        } else {
            static_assert(std::is_trivially_copyable_v<T>);
            static_assert(!std::is_same_v<T, long> && !std::is_same_v<T, unsigned long>,
                          "a stored value has a fixed width");
            std::memcpy(m_bytes.data() + claim(sizeof v), &v, sizeof v);
        }
    }
    template <class T>
    void take(T& v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            BYTE b = 0;
            take(b);
            v = b != 0;
        } else {
            static_assert(std::is_trivially_copyable_v<T>);
            std::memcpy(&v, m_in + claim(sizeof v), sizeof v);
        }
    }
    // The offset of the next n bytes; a record laid out longer than Bytes is a fault of
    // its caller, stopped here rather than written past.
    size_t claim(size_t n)
    {
        if (n > Bytes - m_at)
            throw CArchiveException(CArchiveException::genericException);
        const size_t at = m_at;
        m_at += n;
        return at;
    }

    // Left unset: a record is written only once every byte is put.
    std::array<BYTE, Bytes> m_bytes;
    // Where Take reads: the record's own bytes until Read points it into the archive.
    const BYTE* m_in = m_bytes.data();
    size_t m_at = 0;
};

} // namespace platform
