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
#include "platform/TextEncoding.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace quorrdemo {

// An example file by name; a missing one fails the step that needs it.
std::string DemoJob::DataFile(const char* name) const
{
    const std::string path = platform::JoinPath(m_folder.c_str(), name).str();
    if (!platform::FileExists(path.c_str()))
        throw StepFailed("the example file " + path + " is missing");
    return path;
}

} // namespace quorrdemo

using quorrdemo::DemoJob;
using quorrdemo::StepFailed;

int main(int argc, char** argv)
{
    const char* const usage = "usage: quorr_demo [DATA [OUTPUT]]\n"
                              "  runs the demonstration job on the example data in DATA (examples/data) and\n"
                              "  writes its pictures, drawings, meshes, reports and documents into the output\n"
                              "  folder OUTPUT (build/demo-sails)\n";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "quorr_demo: unknown option %s\n%s", argv[i], usage);
            return 2;
        }
    }
    if (argc > 3) {
        std::fprintf(stderr, "quorr_demo: %d names given, at most two taken\n%s", argc - 1, usage);
        return 2;
    }
    const std::string dataDir = argc > 1 ? argv[1] : "examples/data";
    const std::string output = argc > 2 ? argv[2] : "build/demo-sails";
    std::printf("Quorr demo (example data in %s, output into %s)\n", dataDir.c_str(), output.c_str());
    DemoJob job(dataDir, output);
    const struct {
        const char* title;
        void (DemoJob::*run)();
    } steps[] = {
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
    int number = 0;
    for (const auto& step : steps) {
        std::printf("\n%d. %s\n", ++number, step.title);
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
    std::printf("\nAll %d steps done.\n", number);
    return 0;
}
