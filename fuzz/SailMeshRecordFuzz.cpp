// Any bytes as a sail mesh record of any schema (with its structural mesh and result
// sets), as a named data map, or as an operating set with its sail meshes, chosen by
// the first byte (even, 1 or 3 modulo 4). Damage may only raise CArchiveException; a
// record read whole answers its grid queries, draws its aerodynamic result sets (as
// the analysis view shows them) and writes a record that reads back and writes the
// same bytes again; an operating set's sail meshes answer and draw alike.
#include "FuzzSupport.h"
#include "document/COpSetRecord.h"
#include "document/CRvDataMap.h"
#include "document/CSailMeshRecord.h"
#include "document/StructuralResults.h"
#include "exchange/AeroResults.h"
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageSink.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fuzzsupport::MustHold;

// Stores the record, reads that back and stores it again: the same bytes.
template <class T>
void mustStoreStably(T& record)
{
    const std::vector<BYTE> first = testsupport::Store(record);
    T again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);
}

void askSailMeshRecord(const CSailMeshRecord& record)
{
    int nu = 0;
    int nv = 0;
    const Point3d* grid = record.GetPoints(nu, nv);
    MustHold(grid == nullptr || static_cast<long long>(nu) * nv > 0);
    (void)record.GetTack();
    (void)record.GetClew();
    (void)record.GetHeadLuff();
    const Point3d leech = record.GetHeadLeech();
    (void)leech;
    int cellsU = 0;
    int cellsV = 0;
    const std::unique_ptr<int[]> cells(record.GetTriElems(cellsU, cellsV));
    if (cellsU > 0 && cellsV > 0)
        for (long long i = 0; i < 6LL * cellsU * cellsV; ++i)
            MustHold(cells[static_cast<size_t>(i)] >= 0 && cells[static_cast<size_t>(i)] < nu * nv);
    for (int i = 0; i < record.GetStructResultCount(); ++i) {
        const StructuralResults* set = record.GetStructuralResults(i);
        int n = 0;
        const std::unique_ptr<Point3d[]> directions(set->GetStress1PincipleVectors(record.GetStructData(), n));
    }
    for (int i = 0; i < record.GetAeroResultCount(); ++i)
        (void)record.GetAeroResults(i)->GetMaxCP();
}

// With no GL context the calls go nowhere; what is computed for them, the pressure
// raster first, is computed all the same.
void drawSailMeshRecord(const CSailMeshRecord& record)
{
    record.DrawAeroMesh(1.0, 10.0, 5.0, true);
    for (int i = 0; i < record.GetAeroResultCount(); ++i) {
        record.DrawAeroPForceGL(i);
        record.DrawAeroPCoeffGL(i, 0.5, 1.0, 1.0);
        record.DrawWakeGL(i, 1.0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::shared_ptr<platform::MessageSink> quiet = [] {
        auto sink = std::make_shared<fuzzsupport::QuietSink>();
        platform::SetMessageSink(sink);
        return sink;
    }();
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0) {
        CSailMeshRecord record;
        if (!fuzzsupport::ReadStored(record, data + 1, size - 1))
            return 0;
        askSailMeshRecord(record);
        drawSailMeshRecord(record);
        mustStoreStably(record);
    } else if (data[0] % 4 == 3) {
        COpSetRecord set;
        if (!fuzzsupport::ReadStored(set, data + 1, size - 1))
            return 0;
        for (int i = 0; i < set.GetNumSails(); ++i)
            if (const CSailMeshRecord* record = set.GetSailMeshRecord(i)) {
                askSailMeshRecord(*record);
                drawSailMeshRecord(*record);
            }
    } else {
        CRvDataMap map;
        if (!fuzzsupport::ReadStored(map, data + 1, size - 1))
            return 0;
        mustStoreStably(map);
    }
    return 0;
}
