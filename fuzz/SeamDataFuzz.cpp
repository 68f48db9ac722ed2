// Any bytes as a panel's seam-width record. Damage may only raise CArchiveException,
// after which the record is as it was; a record read whole stores, reads back and
// stores again to the same bytes, and never touches the tapers' spans.
#include "FuzzSupport.h"
#include "cutting/zones/CPanelSeamData.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

bool sameSpans(const CPanelSeamData& a, const CPanelSeamData& b)
{
    return a.bottomTaper.start == b.bottomTaper.start && a.bottomTaper.end == b.bottomTaper.end &&
           a.topTaper.start == b.topTaper.start && a.topTaper.end == b.topTaper.end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPanelSeamData record(1500, -1000, 800);
    record.bottomTaper = {300, 40, 50, 0.25, 0.75};
    CPanelSeamData before(record);
    const std::vector<BYTE> beforeBytes = testsupport::Store(before);
    if (!fuzzsupport::ReadStored(record, data, size)) {
        MustHold(testsupport::Store(record) == beforeBytes && sameSpans(record, before));
        return 0;
    }
    MustHold(sameSpans(record, before));
    const std::vector<BYTE> first = testsupport::Store(record);
    CPanelSeamData again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);
    return 0;
}
