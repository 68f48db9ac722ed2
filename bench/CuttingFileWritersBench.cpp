// The reference main's developed panels written through each cutting-file writer
// into a real file, beside a plain fprintf loop of the same points into the same
// kind of file (text mode, "C" numbers): the writers' own cost over bare formatting.
#include "output/writers/AeronautDXFWriter.h"
#include "output/writers/BellacWriter.h"
#include "output/writers/GerberDAZWriter.h"
#include "output/writers/dxfWriter.h"
#include "output/writers/ucWriter.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "RecordedPanelCalls.h"
#include "support/CrossCutSail.h"
#include "support/RecordingPanelWriter.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The calls the reference main's panel output makes, recorded once.
const std::vector<testsupport::RecordingPanelWriter::Call>& MainPanelCalls()
{
    static const std::vector<testsupport::RecordingPanelWriter::Call> calls = [] {
        testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
        main.pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
        testsupport::RecordingPanelWriter recorder;
        main.pattern.WritePanels(recorder, -1);
        return recorder.calls;
    }();
    return calls;
}

void ReplayPanelCalls(panelWriter& w) { benchreplay::ReplayPanelCalls(w, MainPanelCalls()); }

std::unique_ptr<panelWriter> MakeBenchWriter(int kind, const testsupport::ScratchFolder& dir)
{
    const CString job("bench");
    switch (kind) {
    case 0:
        return std::make_unique<dxfWriter>(CString((dir / "main.dxf").c_str()), job, false);
    case 1:
        return std::make_unique<AeronautDXFWriter>(CString((dir / "block.dxf").c_str()), job, false);
    case 2:
        return std::make_unique<dazWriter>(CString((dir / "main.daz").c_str()), job, false);
    case 3:
        return std::make_unique<BellacWriter>(CString((dir / "main.dat").c_str()), job, false);
    default:
        return std::make_unique<ucWriter>(CString((dir / "main.uc").c_str()), job, 1000.0, 1000.0, false);
    }
}

// Arg: 0 layered DXF, 1 block DXF, 2 DAZ, 3 Bellac, 4 uc.
void BM_CuttingFileWriterMainPanels(benchmark::State& state)
{
    testsupport::ScratchFolder dir;
    MainPanelCalls();
    for (auto _ : state) {
        std::unique_ptr<panelWriter> w = MakeBenchWriter(static_cast<int>(state.range(0)), dir);
        ReplayPanelCalls(*w);
    }
}
BENCHMARK(BM_CuttingFileWriterMainPanels)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Every point of the same calls as a DXF vertex, fprintf straight into a text file.
void BM_CuttingFilePlainFprintfMainPanels(benchmark::State& state)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "plain.dxf";
    MainPanelCalls();
    for (auto _ : state) {
        platform::TextFileWriter file;
        file.Open(path.c_str());
        {
            const platform::CLocaleScope cLocale;
            for (const auto& c : MainPanelCalls())
                for (const Point2d& p : c.points)
                    std::fprintf(file.Stream(), "0\nVERTEX\n8\n1\n10\n%.4f\n20\n%.4f\n", p.x / 100.0, p.y / 100.0);
        }
        file.Commit();
    }
}
BENCHMARK(BM_CuttingFilePlainFprintfMainPanels)->Unit(benchmark::kMillisecond);

} // namespace
