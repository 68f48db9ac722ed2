// Any bytes as a CSV report table: the table reads them without crashing, hanging or
// growing past what the bytes can name, and a table small enough to write writes a file
// that reads back cell for cell.
#include "FuzzSupport.h"
#include "exchange/BasicSpreadSheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Larger tables are dense rectangles too big to write for every input.
constexpr long long kMostFieldsWritten = 1 << 16;

std::string CsvScratchPath(const char* what)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/quorr-csv-fuzz-" + what + "-" +
           std::to_string(getpid()) + ".csv";
}

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string in = CsvScratchPath("in");
    static const std::string out = CsvScratchPath("out");
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    BasicSpreadSheet sheet;
    sheet.ReadFromCSVFile(in.c_str(), true);
    const int rows = sheet.GetMaxX();
    const int columns = sheet.GetMaxY();
    // A cell needs a byte, each further row a line end and each further column a comma.
    MustHold(static_cast<size_t>(rows) <= size && static_cast<size_t>(columns) <= size, "the table outgrows its bytes");
    if (static_cast<long long>(rows + 1) * (columns + 1) <= kMostFieldsWritten) {
        sheet.WriteToCSVFile(out.c_str());
        BasicSpreadSheet back;
        back.ReadFromCSVFile(out.c_str(), true);
        MustHold(back.GetMaxX() == rows && back.GetMaxY() == columns, "the written table reads back another size");
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c)
                MustHold(back.GetCell(r, c, false) == sheet.GetCell(r, c, false), "a cell reads back changed");
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
