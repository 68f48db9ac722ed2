// An object's own archive form as bytes in memory, and golden archives from
// tests/data, for the tests that prove stored formats byte for byte.
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"

#include <cstdlib>
#include <filesystem>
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
inline std::string GoldenPath(const std::string& relativePath)
{
#ifdef QUORR_TEST_DATA_DIR
    const std::filesystem::path sourceData(QUORR_TEST_DATA_DIR);
#else
    // Targets built without the test support library (the fuzz replays) read no data.
    const std::filesystem::path sourceData = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
#endif
    const char* env = std::getenv("QUORR_TEST_DATA");
    const std::filesystem::path root = env ? std::filesystem::path(env) : sourceData;
    return (root / relativePath).string();
}

// A file under tests/data.
inline std::vector<BYTE> Golden(const std::string& relativePath)
{
    std::ifstream in(GoldenPath(relativePath), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
