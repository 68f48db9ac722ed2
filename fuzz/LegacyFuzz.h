// What the legacy record targets share: a read that reports archive damage, and the
// rule that a record stored, read back into a fresh object and stored again gives the
// same bytes.
#pragma once

#include "FuzzSupport.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace legacyfuzz {

using Bytes = std::vector<BYTE>;
using Step = std::function<void(CArchive&)>;

// Runs step over the bytes; false when the archive raised.
inline bool ReadWith(const uint8_t* data, size_t size, const Step& step)
{
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        step(ar);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

// That stored bytes read into a fresh object store the same bytes again (readAndStore
// gives what a read of its bytes stores). The framework's maps keep each hash chain
// newest first, so keys that share a bucket (a zone map's 0 to 15) store in reverse of
// the order they were read in: such a record comes back whole with its chains turned,
// and one more read and store must turn them back.
inline void MustStoreSame(const Bytes& first, const std::function<Bytes(const Bytes&)>& readAndStore)
{
    const Bytes second = readAndStore(first);
    if (second == first)
        return;
    fuzzsupport::MustHold(readAndStore(second) == first, "a record read back stores the same bytes");
}

// Stores, reads the stored bytes into a fresh object and stores that again.
template <class T>
void MustRoundTrip(T& read, const std::function<std::unique_ptr<T>()>& make,
                   const std::function<void(T&, CArchive&)>& serialize)
{
    const Bytes first = testsupport::StoreWith([&](CArchive& ar) { serialize(read, ar); });
    MustStoreSame(first, [&](const Bytes& bytes) {
        std::unique_ptr<T> again = make();
        const bool ok = ReadWith(bytes.data(), bytes.size(), [&](CArchive& ar) { serialize(*again, ar); });
        fuzzsupport::MustHold(ok, "a stored record reads back");
        return testsupport::StoreWith([&](CArchive& ar) { serialize(*again, ar); });
    });
}

} // namespace legacyfuzz
