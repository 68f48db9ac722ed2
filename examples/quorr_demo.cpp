// The suite's demonstration job: starts the core library and drives it on the bundled
// example data (a cloth library, a mainsail luff, an IGES file of two sail panels) and
// on the reference boat's sails, printing what a sailmaker would ask of each step and
// writing its pictures and files into the output folder. A failure names its step and
// ends the job with exit status 1. The steps are in demo/, a file for each part of the
// job; this file runs them in order.
#include "demo/DemoJob.h"

#include "analysis/core/LibQuorr.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/MessageSink.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace quorrdemo {

// An example file by name; a missing one fails the step that needs it, naming the
// folder when it is the folder that is missing.
std::string DemoJob::DataFile(const char* name) const
{
    std::error_code ignored;
    if (!std::filesystem::is_directory(m_folder, ignored))
        throw StepFailed("the example data folder " + m_folder +
                         (std::filesystem::exists(m_folder, ignored) ? " is not a folder" : " does not exist"));
    const std::string path = platform::JoinPath(m_folder.c_str(), name).str();
    if (!platform::FileExists(path.c_str()))
        throw StepFailed("the example file " + path + " is missing");
    return path;
}

namespace {

// The library's boxes during the job, shown on standard error as the library's own sink
// shows them and kept: a writer that cannot write its file says so in a box and tells
// its caller nothing, and a FIFO or a device has no size to tell it by.
class JobBoxes : public platform::MessageSink {
public:
    int Show(const platform::MessageBoxRequest& request) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_texts.push_back(request.text.str());
        }
        return m_shown.Show(request);
    }
    bool Named(const std::string& path) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::any_of(m_texts.begin(), m_texts.end(),
                           [&](const std::string& text) { return text.find(path) != std::string::npos; });
    }

private:
    platform::StandardErrorMessageSink m_shown;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

const std::shared_ptr<JobBoxes> kJobBoxes = std::make_shared<JobBoxes>();

} // namespace

bool ReadsBack(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

void RefuseWhatItsWriterCouldNotWrite(const std::string& path, const std::string& named)
{
    if (kJobBoxes->Named(path))
        throw StepFailed("cannot write " + named + ": its writer says why above");
}

std::string WrittenTo(const std::string& path)
{
    RefuseWhatItsWriterCouldNotWrite(path, path);
    std::error_code ignored;
    return std::string("written to the ") + (std::filesystem::is_fifo(path, ignored) ? "FIFO " : "device ") + path +
           ", not read back";
}

void PrintWrittenFile(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::exists(path, error) && !ReadsBack(path)) {
        std::printf("  %s\n", WrittenTo(path).c_str());
        return;
    }
    // The earlier file of the name, which a failed write leaves, is not this one.
    RefuseWhatItsWriterCouldNotWrite(path, path);
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error || bytes == 0)
        throw StepFailed("cannot write " + path + (error ? ": " + error.message() : ": it is empty"));
    std::printf("  %s: %ju bytes\n", path.c_str(), bytes);
}

// The job's steps in the order they run, each numbered from 1.
struct JobStep {
    const char* title;
    Step run;
};
const JobStep kSteps[] = {
    {"Library start-up", &DemoJob::StartLibrary}, {"Cloth library", &DemoJob::ListCloths},
    {"Luff curve", &DemoJob::BuildLuff},          {"IGES sail panels", &DemoJob::ShowIgesPanels},
    {"Sail surface", &DemoJob::BuildSailSurface}, {"Editable curve archive", &DemoJob::StoreFootCurve},
    {"Reference sails", &DemoJob::DesignReferenceSails},
    {"Cutting pattern", &DemoJob::LayOutReferenceMain},
    {"Analysis mesh", &DemoJob::MeshReferenceMain},
    {"Aero lattice and pressures", &DemoJob::AnalyseReferenceSailsAero},
    {"Aero batch", &DemoJob::RunReferenceAeroBatch},
    {"Grid membrane solver", &DemoJob::SolveReferenceMainGrid},
    {"Membrane analysis", &DemoJob::AnalyseReferenceMainStress},
    {"Aero-elastic iterations", &DemoJob::IterateReferenceSailsAeroElastic},
    {"Cross-cut panels", &DemoJob::DevelopReferenceMainPanels},
    {"Printed sheets", &DemoJob::PrintReferenceMainSheets},
    {"Design data and camera", &DemoJob::WriteDesignDataAndCalibrateCamera},
    {"Design views", &DemoJob::DrawReferenceMainDesignViews},
    {"Camber editor", &DemoJob::DrawMainCamberEditor},
    {"Cutting files", &DemoJob::WriteReferenceMainCuttingFiles},
    {"STL surface and nesting job", &DemoJob::WriteReferenceMainStlAndNestingJob},
    {"3DM model", &DemoJob::ReadImportedModel},
    {"3DM design", &DemoJob::FitImportedMain},
    {"3D boat", &DemoJob::DrawBoat3D},
    {"Exchange files", &DemoJob::WriteExchangeFiles},
    {"STEP boat and CFD result", &DemoJob::WriteStepBoatAndCfd},
    {"DXF sail mold", &DemoJob::BuildDxfMold},
    {"Design document", &DemoJob::SaveDesignDocument},
    {"Rig beam model", &DemoJob::BuildReferenceRigModel},
    {"Rig analysis", &DemoJob::SolveReferenceRig},
    {"Rig reports", &DemoJob::WriteReferenceRigReports},
    {"Legacy design file", &DemoJob::RoundTripLegacyMain},
};

int StepNumber(Step step)
{
    for (size_t k = 0; k < std::size(kSteps); ++k)
        if (kSteps[k].run == step)
            return static_cast<int>(k) + 1;
    return 0;
}

} // namespace quorrdemo

using quorrdemo::DemoJob;
using quorrdemo::StepFailed;

namespace {

// The steps a "--steps" list names ("8,15-17"), each from 1 to count; empty when the
// list does not read.
std::vector<bool> ChosenSteps(const std::string& list, int count)
{
    std::vector<bool> chosen(static_cast<size_t>(count) + 1, false);
    size_t at = 0;
    auto number = [&](int& value) {
        const size_t start = at;
        long long n = 0;
        while (at < list.size() && std::isdigit(static_cast<unsigned char>(list[at])) && n <= count)
            n = n * 10 + (list[at++] - '0');
        value = static_cast<int>(n);
        return at > start && n >= 1 && n <= count;
    };
    while (true) {
        int first = 0;
        int last = 0;
        if (!number(first))
            return {};
        last = first;
        if (at < list.size() && list[at] == '-') {
            ++at;
            if (!number(last) || last < first)
                return {};
        }
        for (int k = first; k <= last; ++k)
            chosen[static_cast<size_t>(k)] = true;
        if (at == list.size())
            return chosen;
        if (list[at++] != ',')
            return {};
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* const usage = "usage: quorr_demo [--steps LIST] [DATA [OUTPUT]]\n"
                              "  runs the demonstration job on the example data in DATA (examples/data) and\n"
                              "  writes its pictures, drawings, meshes, reports and documents into the output\n"
                              "  folder OUTPUT (build/demo-sails)\n"
                              "  --steps LIST  runs only the steps listed (\"8,15-17\") after the library start-up;\n"
                              "                a step that builds on another (most on 8, the cutting pattern)\n"
                              "                needs it listed too\n";
    std::vector<std::string> names;
    std::string stepList;
    bool stepsGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--steps") == 0) {
            if (i + 1 == argc) {
                std::fprintf(stderr, "quorr_demo: --steps needs the list of steps\n%s", usage);
                return 2;
            }
            stepList = argv[++i];
            stepsGiven = true;
            continue;
        }
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "quorr_demo: unknown option %s\n%s", argv[i], usage);
            return 2;
        }
        names.emplace_back(argv[i]);
    }
    if (names.size() > 2) {
        std::fprintf(stderr, "quorr_demo: %zu names given, at most two taken\n%s", names.size(), usage);
        return 2;
    }
    const std::string dataDir = names.size() > 0 ? names[0] : "examples/data";
    const std::string output = names.size() > 1 ? names[1] : "build/demo-sails";
    const int count = static_cast<int>(std::size(quorrdemo::kSteps));
    std::vector<bool> chosen(static_cast<size_t>(count) + 1, true);
    if (stepsGiven) {
        chosen = ChosenSteps(stepList, count);
        if (chosen.empty()) {
            std::fprintf(stderr, "quorr_demo: --steps takes step numbers from 1 to %d and ranges, such as 8,15-17; "
                                 "not \"%s\"\n%s",
                         count, stepList.c_str(), usage);
            return 2;
        }
        chosen[1] = true; // the library start-up, which every step needs
    }
    platform::SetMessageSink(quorrdemo::kJobBoxes);
    std::printf("Quorr demo (example data in %s, output into %s)\n", dataDir.c_str(), output.c_str());
    DemoJob job(dataDir, output);
    int number = 0;
    int run = 0;
    for (const auto& step : quorrdemo::kSteps) {
        if (!chosen[static_cast<size_t>(++number)])
            continue;
        ++run;
        std::printf("\n%d. %s\n", number, step.title);
        std::string error;
        try {
            (job.*step.run)();
            continue;
        } catch (const StepFailed& e) {
            error = e.what();
        } catch (const CArchiveException& e) {
            error = e.GetErrorMessage().str();
        } catch (const CFileException& e) {
            error = e.GetErrorMessage().str();
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::fflush(stdout);
        std::fprintf(stderr, "Step %d (%s) failed: %s\n", number, step.title, platform::DisplayText(error).c_str());
        return 1;
    }
    CloseLibQuorr();
    if (run == count)
        std::printf("\nAll %d steps done.\n", count);
    else
        std::printf("\n%d of the %d steps done.\n", run, count);
    return 0;
}
