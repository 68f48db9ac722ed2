// Any bytes as a legacy rig file read by the rig document. The rigging text reads
// whatever it finds; what it writes reads back and settles on one text.
#include "FuzzSupport.h"
#include "legacy/documents/CRigDoc.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>

namespace {

std::vector<BYTE> RigFileStored(CRigDoc& doc)
{
    return testsupport::StoreWith([&](CArchive& ar) { doc.Serialize(ar); });
}

void RigFileRead(CRigDoc& doc, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    doc.Serialize(ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    CRigDoc doc;
    RigFileRead(doc, data, size);
    (void)doc.rigging.GetRakeAngle();
    // The text keeps three decimals, and a lowest spreader whose other two values are 0
    // writes no line, so that the next spreader becomes the lowest at height 0 when the
    // text is read again: each write and read settles the text or drops one spreader,
    // and it is settled after at most as many as a rig holds.
    constexpr int kMostRoundTrips = 8;
    std::vector<BYTE> stored = RigFileStored(doc);
    bool settled = false;
    for (int trip = 0; trip < kMostRoundTrips && !settled; ++trip) {
        CRigDoc again;
        RigFileRead(again, stored.data(), stored.size());
        std::vector<BYTE> next = RigFileStored(again);
        settled = next == stored;
        stored = std::move(next);
    }
    fuzzsupport::MustHold(settled, "a rig file read back settles on one text");
    return 0;
}
