// An object's own archive form as bytes in memory, and golden archives from
// tests/data, for the tests that prove stored formats byte for byte.
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// What `write` stores into a fresh archive, as bytes.
template <class Fn>
std::vector<BYTE> StoreWith(Fn&& write)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        write(ar);
        ar.Close();
    }
    return mem.Bytes();
}

// What the object's Serialize writes (its class record first, as it writes it).
template <class T>
std::vector<BYTE> Store(T& object)
{
    return StoreWith([&](CArchive& ar) { object.Serialize(ar); });
}

// Reads the bytes into the object through its own Serialize; archive errors propagate.
template <class T>
void Load(T& object, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    object.Serialize(ar);
}

// The path of a file under tests/data: QUORR_TEST_DATA when set (CTest sets it), else
// the source tree's data folder, so a test binary finds its files from any folder.
// Defined in the test support library, the one place that knows the source tree's
// path, so that no other compile command carries an absolute path.
std::string GoldenPath(const std::string& relativePath);

// A file under tests/data.
inline std::vector<BYTE> Golden(const std::string& relativePath)
{
    std::ifstream in(GoldenPath(relativePath), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
