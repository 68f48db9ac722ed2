// Any bytes as a panel mold's record of any schema. Damage may only raise
// CArchiveException; a record read whole must write a record that reads back and
// writes the same bytes again, and the mold must answer its corner, edge, perimeter
// and mesh queries from whatever lines it read.
#include "FuzzSupport.h"
#include "molds/CVSPanelSailMold.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVSPanelSailMold mold;
    if (!fuzzsupport::ReadStored(mold, data, size))
        return 0;
    const std::vector<BYTE> first = testsupport::Store(mold);
    CVSPanelSailMold again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);

    // A loaded mold has no panels: its answers come from the stored lines alone.
    mold.GetLuffAt(0.5);
    mold.GetLeechAt(0.5);
    mold.GetFootAt(0.5);
    mold.GetMoldPerimeter();
    std::vector<Point2d> hits;
    mold.EdgeIntersectsXZ(Point2d(-1e6, 5e5), Point2d(1e6, 5e5), hits);
    std::unique_ptr<Point3i[]> grid(mold.GetMeshPoints(4, 4));
    return 0;
}
