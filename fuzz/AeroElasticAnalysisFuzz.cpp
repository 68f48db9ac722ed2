// Any bytes as a stored aero-elastic analysis of any schema, with the single-sail,
// multi-sail, grid and membrane analyses it holds. Damage may only raise
// CArchiveException and change nothing; an analysis read whole answers its queries
// and stores bytes that read back and store the same again.
#include "FuzzSupport.h"
#include "analysis/aero/AeroElasticAnalysis.h"
#include "analysis/aero/AeroMultiSail.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    AeroElasticAnalysis analysis;
    if (!fuzzsupport::ReadStored(analysis, data, size)) {
        MustHold(analysis.GetFinalAeroMulti() == nullptr && analysis.GetFinalStruct() == nullptr &&
                     analysis.GetDispTotal().empty(),
                 "damage changed the analysis");
        return 0;
    }
    int count = 0;
    delete[] analysis.GetDisplacementTotal(count);
    MustHold(count == static_cast<int>(analysis.GetDispTotal().size()), "totals miscounted");
    (void)analysis.GetMaxDispTotalPosition();
    const std::vector<BYTE> first = testsupport::Store(analysis);
    AeroElasticAnalysis again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()), "stored bytes do not read back");
    MustHold(testsupport::Store(again) == first, "stored again, other bytes");
    return 0;
}
