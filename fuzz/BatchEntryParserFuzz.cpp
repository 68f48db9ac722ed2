// Any bytes as a batch entry. The expansion must end, hold at most the range limit of
// values, and answer every index.
#include "FuzzSupport.h"
#include "analysis/aero/CBatchEntryParser.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using fuzzsupport::MustHold;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CBatchEntryParser parser(CString(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    const int n = parser.GetNumEntries();
    MustHold(n >= 0 && n <= CBatchEntryParser::kMaxRangeValues, "count out of range");
    MustHold(parser.GetData(-1) == 0 && parser.GetData(n) == 0, "an index outside the values gave a value");
    const std::unique_ptr<double[]> values(parser.GetDataEntries());
    for (int i = 0; i < n; ++i)
        MustHold(values[static_cast<size_t>(i)] == parser.GetData(i) || parser.GetData(i) != parser.GetData(i),
                 "the array differs from the values");
    return 0;
}
