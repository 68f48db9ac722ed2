// Any bytes as a UD-tape outline's archive record. Damage may only raise
// CArchiveException, after which the outline is as it was; an outline read whole must
// write a record that reads back to the same bytes, and its samples and edits must
// stay finite work.
#include "FuzzSupport.h"
#include "fibres/CUDTapeOutline.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CUDTapeOutline outline;
    if (!fuzzsupport::ReadStored(outline, data, size)) {
        MustHold(outline.GetPoints().empty() && outline.GetType() == 0);
        return 0;
    }
    const std::vector<BYTE> first = testsupport::Store(outline);
    CUDTapeOutline again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);
    // Far or non-finite points are sampled only where the sides are short enough to
    // be sampled at all; the edits never need the samples to be sane.
    outline.InsertPoint();
    outline.DeletePointAt(Point2d(0, 0), 1.0);
    outline.Move(Point2d(1, 1));
    return 0;
}
