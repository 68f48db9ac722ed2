// Any bytes as a legacy rig file read by the rig document. The rigging text reads
// whatever it finds; what it writes reads back and writes the same text again.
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
    // The text keeps three decimals: one write and read settles it.
    CRigDoc once;
    const std::vector<BYTE> first = RigFileStored(doc);
    RigFileRead(once, first.data(), first.size());
    const std::vector<BYTE> second = RigFileStored(once);
    CRigDoc twice;
    RigFileRead(twice, second.data(), second.size());
    fuzzsupport::MustHold(RigFileStored(twice) == second, "a rig file read back writes the same text");
    return 0;
}
