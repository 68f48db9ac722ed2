// Any bytes as a panel mold's record. Damage may only raise CArchiveException; a
// record read whole stores, reads back and stores again to the same bytes, and the
// mold answers its queries (its extents among them) and draws its grid without reading
// past its panels.
#include "DAZPanelFuzz.h"
#include "cutting/import/DAZSailMold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DAZSailMold mold;
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        mold.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    const std::vector<BYTE> first = testsupport::Store(mold);
    DAZSailMold again;
    testsupport::Load(again, first);
    dazpanelfuzz::MustHold(testsupport::Store(again) == first);
    double minX = 0.0, maxX = 0.0, minZ = 0.0, maxZ = 0.0;
    mold.GetExtents(minX, maxX, minZ, maxZ);
    mold.GetTack();
    mold.GetHeadAft();
    mold.GetLuffLength();
    mold.ComputeArea();
    mold.getVerticalSizeEstimate();
    Point3d p(1000.0, 0.0, 1000.0);
    mold.ComputeOffset(p);
    mold.GetMeshPoints();
    for (DAZPanel2d* panel : *mold.getDAZPanels()) {
        Point3d out;
        panel->Find3DPointFrom2D(Point2d(0.0, 0.0), out);
        panel->Find3DPointFrom2DFast(Point2d(0.0, 0.0), out);
        panel->FindDetailPoints3D();
    }
    return 0;
}
