// What the fuzz targets share: the one way a broken rule ends a run, and a message sink
// that answers every box at once (older stored forms report missing library materials
// in a box, which nobody is there to close).
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageSink.h"

#include <cstdio>
#include <memory>

namespace fuzzsupport {

// A trap, not an exception or an assert: the fuzzer reports it as a crash with its
// input in every build type.
inline void MustHold(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The same, naming the rule that broke first, for targets that check several.
inline void MustHold(bool condition, const char* rule)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\n", rule);
    __builtin_trap();
}

struct QuietSink : platform::MessageSink {
    int Show(const platform::MessageBoxRequest&) override { return IDOK; }
};

// Installs a QuietSink for the rest of the run, once.
inline void InstallQuietSink()
{
    static const std::shared_ptr<platform::MessageSink> quiet = [] {
        auto sink = std::make_shared<QuietSink>();
        platform::SetMessageSink(sink);
        return sink;
    }();
}

// Reads a stored object whole from the bytes through its own Serialize: false when the
// archive layer refuses them, the one failure a damaged record may raise.
template <class Stored>
bool ReadStored(Stored& object, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        object.Serialize(ar);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

} // namespace fuzzsupport
