// Any bytes as a CSV load table and as a delimited table: the load table keeps one force
// per point, aligns and comes back whole through its own archive; the table answers
// every cell of its size.
#include "FuzzSupport.h"
#include "exchange/CCSVLoadData.h"
#include "exchange/CCSVParser.h"
#include "platform/Archive.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using fuzzsupport::MustHold;

namespace {

// Tables wider and longer than this are only probed at their corners.
constexpr long long kMostCellsRead = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CCSVLoadData loads;
    loads.ReadTable(text);
    MustHold(loads.GetCellCP().size() == loads.GetForceVectors().size(), "one force per point");
    MustHold(loads.GetCellCP().size() <= size / 11, "a row takes at least six digits and five commas");
    loads.GetTotalForce();
    loads.SetCornerPoints(Point3d(0, 0, 0), Point3d(0.1, 0, 1), Point3d(0.5, 0, 0.5), Point3d(1, 0, 0));
    loads.AlignNodes(Point3d(1, 0, 1), Point3d(1, 0, 2), 0.0, 0.0);
    const std::vector<BYTE> stored = testsupport::Store(loads);
    CCSVLoadData back;
    testsupport::Load(back, stored);
    MustHold(testsupport::Store(back) == stored, "the archive form reads back whole");

    CCSVParser table(',');
    std::istringstream in(text);
    table.ReadFile(in);
    const long long cells = static_cast<long long>(table.GetRows()) * table.GetColumns();
    for (int row = 0; row < table.GetRows(); ++row)
        for (int column = 0; column < table.GetColumns(); ++column) {
            if (cells > kMostCellsRead && row > 0 && row + 1 < table.GetRows())
                break;
            double value = 0.0;
            table.GetText(row, column);
            MustHold(table.ParseDouble(row, column, value) || value == 0.0, "a cell without a number reads 0");
        }
    return 0;
}
