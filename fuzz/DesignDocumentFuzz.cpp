// Any bytes as a whole design document: its sails with their designs (sail, pattern,
// fibre layout), hulls, rigs, operating sets with their results, yachts and CFD results.
// Damage may only raise CArchiveException, and the document frees what it read either
// way; the design objects its records refer to are the host's and freed here. A
// document read whole answers its lookups and stores itself again.
#include "FuzzSupport.h"
#include "document/CQBSailRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CquorrbaseDoc.h"
#include "document/DesignObjects.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageSink.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using fuzzsupport::MustHold;

void askDocument(CquorrbaseDoc& doc)
{
    // Ids handed out after a load are new to the document.
    const int id = doc.GetFreeID();
    for (CQBSailRecord* sail : doc.GetSailList())
        for (CRireVavuruRecord* design : *sail)
            MustHold(design->GetID() != id);
    doc.InitVisibleSet();
    for (int visible : {0, id - 1})
        doc.ToggleOpSetVisible(visible);
    (void)doc.GetVisibleSails();
    (void)doc.GetVisibleOpSets();
    (void)doc.GetHasIGESOpset();
    (void)doc.GetHasVLMOpset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::shared_ptr<platform::MessageSink> quiet = [] {
        auto sink = std::make_shared<fuzzsupport::QuietSink>();
        platform::SetMessageSink(sink);
        return sink;
    }();
    CquorrbaseDoc doc;
    bool whole = true;
    {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        try {
            CquorrbaseDoc::Load(&doc, ar);
        } catch (const CArchiveException&) {
            whole = false;
        }
    }
    if (whole) {
        askDocument(doc);
        (void)testsupport::Store(doc);
    }
    DeleteDesignObjects(doc);
    return 0;
}
