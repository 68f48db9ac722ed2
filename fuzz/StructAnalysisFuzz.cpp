// Any bytes as a grid membrane solver's archive. Damage may only raise
// CArchiveException and leave the analysis empty; an analysis read whole must answer
// its result queries and store bytes that read back and store the same again.
#include "FuzzSupport.h"
#include "analysis/struct/StructAnalysis.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fuzzsupport::MustHold;

bool readAnalysis(StructAnalysis& analysis, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        analysis.Serialize(ar);
    } catch (const CArchiveException&) {
        int nc = -1;
        int nr = -1;
        MustHold(analysis.GetPoints(&nc, &nr) == nullptr && nc == 0 && nr == 0, "damage left a grid behind");
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    StructAnalysis analysis;
    if (!readAnalysis(analysis, data, size))
        return 0;
    int count = 0;
    const std::unique_ptr<double[]> vonMises(analysis.GetVonMises(&count));
    const std::unique_ptr<double[]> principal(analysis.GetStress1Principle(&count));
    const std::unique_ptr<double[]> total(analysis.GetDisplacementTotal(&count));
    Point3d* values = nullptr;
    std::unique_ptr<int[]> wrinkles(analysis.GetWrinkles(&values, &count));
    std::unique_ptr<Point3d[]> holdValues(values);
    (void)analysis.GetMaxDisplacementPosition();
    (void)analysis.GetMaxStressPosition();
    const std::vector<BYTE> first = testsupport::Store(analysis);
    StructAnalysis again;
    MustHold(readAnalysis(again, first.data(), first.size()), "stored bytes do not read back");
    MustHold(testsupport::Store(again) == first, "stored again, other bytes");
    return 0;
}
