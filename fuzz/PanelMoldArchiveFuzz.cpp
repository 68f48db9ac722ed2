// Any bytes as a panel-file mold's record: damage may only raise CArchiveException and
// leaves the mold as it was; a record read whole stores and reads back to the same
// bytes, and the mold answers its queries.
#include "FuzzSupport.h"
#include "output/imports/CDidArevSailMold.h"
#include "support/ArchiveBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDidArevSailMold mold;
    const std::vector<BYTE> empty = testsupport::Store(mold);
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        mold.Serialize(ar);
    } catch (const CArchiveException&) {
        fuzzsupport::MustHold(testsupport::Store(mold) == empty, "a failed load changes nothing");
        return 0;
    }
    const std::vector<BYTE> first = testsupport::Store(mold);
    CDidArevSailMold again;
    testsupport::Load(again, first);
    fuzzsupport::MustHold(testsupport::Store(again) == first, "stores back to the same bytes");
    Point3d p(1000.0, 0.0, 1000.0);
    mold.ComputeOffset(p);
    mold.GetTack();
    mold.GetHeadAft();
    mold.GetLuffAt(0.25);
    mold.GetFootLength();
    return 0;
}
