// Any bytes as the viewer's project file: damage may only raise CArchiveException,
// and what a failed read leaves is an empty document; a document read whole answers
// its look-ups and stores itself again or refuses to, and a store reads back.
#include "FuzzSupport.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageSink.h"
#include "support/ArchiveBytes.h"
#include "viewer/core/CSailglanceDoc.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using fuzzsupport::MustHold;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::shared_ptr<platform::MessageSink> quiet = [] {
        auto sink = std::make_shared<fuzzsupport::QuietSink>();
        platform::SetMessageSink(sink);
        return sink;
    }();
    CSailglanceDoc doc;
    bool whole = true;
    try {
        testsupport::Load(doc, std::vector<BYTE>(data, data + size));
    } catch (const CArchiveException&) {
        whole = false;
    }
    if (!whole) {
        MustHold(doc.GetNumSails() == 0 && doc.GetNumAnalyses() == 0);
        return 0;
    }
    for (int i = 0; i <= doc.GetNumSails(); ++i)
        (void)doc.GetSailName(i);
    for (int j = 0; j <= doc.GetNumAnalyses(); ++j) {
        (void)doc.GetAeroAnalysis(j);
        (void)doc.GetStructAnalyses(j);
    }
    // A design the reader would refuse (a fibre layout's tack placed beyond the longest
    // length) is refused on storing too; whatever stores reads back.
    std::vector<BYTE> stored;
    try {
        stored = testsupport::Store(doc);
    } catch (const CArchiveException&) {
        return 0;
    }
    CSailglanceDoc again;
    testsupport::Load(again, stored);
    MustHold(again.GetNumSails() == doc.GetNumSails());
    return 0;
}
