// Any bytes as the record of a legacy mainsail or headsail (the first byte's low bit
// chooses) on a fixed rig, then the initial computation. A damaged record ends in the
// archive's error; a record read whole is computed into a result or, where its curves
// cannot answer, the invalid-argument error the document reports; nothing else.
#include "FuzzSupport.h"
#include "legacy/model/CSail.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/InvalidArgException.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The rig of the companion rig file: a masthead rig with a raked mast.
void SetRig(CSail& sail, bool main)
{
    CRigging& rig = sail.base.sizes.rigging;
    rig.SetSailType(main ? 1 : 0);
    rig.mast[0] = 620;
    rig.mast[1] = 210;
    rig.mast[3] = 10;
    rig.foretriangle[3] = 580;
    rig.foretriangle[4] = 200;
    rig.foretriangle[5] = 200;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzsupport::InstallQuietSink();
    const bool main = (data[0] & 1) != 0;
    std::unique_ptr<CSail> sail;
    if (main)
        sail = std::make_unique<CMainSail>();
    else
        sail = std::make_unique<CGenoaSail>();
    sail->fileKind = CSail::kCurrentFile;
    try {
        CMemFile mem(data + 1, static_cast<UINT>(size - 1));
        CArchive ar(&mem, CArchive::load);
        sail->SerializeSail(ar, -1);
    } catch (const CArchiveException&) {
        return 0;
    }
    SetRig(*sail, main);
    try {
        fuzzsupport::MustHold(sail->Initialise() == 1, "a design file's sail is computed");
        (void)sail->IsIncomplete();
    } catch (const CInvalidArgException&) {
    }
    return 0;
}
