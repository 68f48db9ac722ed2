// Reading a CFD result of 200 000 cells (both sides of a 100 x 500 quad sail, with its
// pressure and shear arrays) with its post-processing, beside a plain >> pass over the
// same text: the reader should cost at most twice that pass.
#include "exchange/VTKData.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// Builds a VTK text in memory once and times two passes over it, the VTKData reader and a bare
// stream extraction. Both passes take the same cached string and make a new input stream in each
// iteration, so the cost of copying the string weighs on both alike. Both report the bytes
// processed, so their rates can be compared directly.
std::string VtkBenchGrid(int columns, int rows)
{
    std::ostringstream out;
    out << "# vtk DataFile Version 2.0\nbench sail\nASCII\nDATASET UNSTRUCTURED_GRID\n";
    out << "POINTS " << (columns + 1) * (rows + 1) << " float\n";
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            out << c * 0.05 * (1.0 - 0.5 * r / rows) << ' ' << 0.01 * c * (columns - c) / columns << ' ' << r * 0.04
                << '\n';
    // Each quad gives two triangles, so 100 x 500 quads make 100000 cells a side and 200000 in
    // all. A CELLS row holds four integers, the count 3 and three point indices, hence 8 * perSide
    // = 800000.
    const int perSide = 2 * columns * rows;
    out << "CELLS " << 2 * perSide << ' ' << 8 * perSide << '\n';
    for (int side = 0; side < 2; ++side)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // Points run row by row, columns + 1 to a row: with 100 columns, r = 1 and c = 0
                // give p00 = 101, p10 = 102, p01 = 202 and p11 = 203.
                const int p00 = r * (columns + 1) + c;
                const int p10 = p00 + 1;
                const int p01 = p00 + columns + 1;
                const int p11 = p01 + 1;
                // The second side lists the same triangles with their vertices reversed, so its
                // normals point the other way.
                if (side == 0)
                    out << "3 " << p00 << ' ' << p10 << ' ' << p11 << "\n3 " << p01 << ' ' << p00 << ' ' << p11 << '\n';
                else
                    out << "3 " << p11 << ' ' << p10 << ' ' << p00 << "\n3 " << p11 << ' ' << p00 << ' ' << p01 << '\n';
            }
    out << "CELL_TYPES " << 2 * perSide << '\n';
    for (int i = 0; i < 2 * perSide; ++i)
        out << "5\n";
    out << "CELL_DATA " << 2 * perSide << "\nFIELD FieldData 2\np 1 " << 2 * perSide << " double\n";
    // The values follow the cell order above: indices below perSide belong to the first side and
    // are negative, the rest are positive.
    for (int i = 0; i < 2 * perSide; ++i)
        out << (i < perSide ? -1.0 - 1e-5 * i : 2.0 + 1e-5 * i) << '\n';
    out << "tauw 3 " << 2 * perSide << " double\n";
    for (int i = 0; i < 2 * perSide; ++i)
        out << 0.01 << ' ' << 0.0 << ' ' << 1e-6 * i << '\n';
    return out.str();
}

const std::string& VtkBenchText()
{
    static const std::string text = VtkBenchGrid(100, 500);
    return text;
}

void VTKDataReadFromFile(benchmark::State& state)
{
    const std::string& text = VtkBenchText();
    for (auto _ : state) {
        std::istringstream in(text);
        VTKData data;
        benchmark::DoNotOptimize(data.ReadFromFile(in));
        benchmark::DoNotOptimize(data.GetNumCells());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(VTKDataReadFromFile)->Unit(benchmark::kMillisecond);

// Every number extracted as a double and every word as a string, nothing kept.
void VTKPlainExtractionPass(benchmark::State& state)
{
    const std::string& text = VtkBenchText();
    for (auto _ : state) {
        std::istringstream in(text);
        std::string line;
        for (int i = 0; i < 3; ++i)
            std::getline(in, line);
        double sum = 0.0;
        double v = 0.0;
        std::string word;
        // A word makes the number extraction fail, and the stream must be cleared before that word
        // can be read. At the end of the text the word fails too, which ends the loop.
        while (true) {
            if (in >> v) {
                sum += v;
                continue;
            }
            in.clear();
            if (!(in >> word))
                break;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(VTKPlainExtractionPass)->Unit(benchmark::kMillisecond);

} // namespace
