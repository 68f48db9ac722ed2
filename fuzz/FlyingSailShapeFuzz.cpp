// Any bytes as a flying sail shape's archive: its mesh, sail design and curves read
// through it. Damage may only raise CArchiveException and must leave the shape as it
// was; a shape read whole must store bytes that read back and store the same again.
#include "FuzzSupport.h"
#include "analysis/struct/CFlyingSailShape.h"
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "sail/CBasicSail.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    CFlyingSailShape shape;
    const bool whole = fuzzsupport::ReadStored(shape, data, size);
    std::ostringstream table;
    shape.WriteSectionDataCSV(table);
    if (!whole) {
        // A member is replaced only by a whole read of it.
        return 0;
    }
    const std::vector<BYTE> first = testsupport::Store(shape);
    CFlyingSailShape again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()), "stored bytes do not read back");
    MustHold(testsupport::Store(again) == first, "stored again, other bytes");
    return 0;
}
