// The demonstration job's steps and what they share. Each part of the job has its own
// file: DesignAndCutting.cpp, Analysis.cpp, ExchangeAndOutput.cpp and
// DocumentsAndImports.cpp; quorr_demo.cpp runs the steps in order.
#pragma once

#include "ReferenceDesigns.h"
#include "SailedRig.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "exchange/Filehandler_3dm.h"
#include "geometry/Point3i.h"
#include "geometry/curves/SimpleLuffCurve.h"
#include "platform/CString.h"
#include "platform/NumberText.h"
#include "platform/TextEncoding.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class AeroMultiSail;
class CAeroSailData;
class MeshWriter;
class QV3DRenderSystem;
namespace platform {
struct RgbaImage;
}

namespace quorrdemo {

// A step that cannot go on; its text is shown to the person running the demo.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline GlobalSettings& Settings() { return *GetGlobalSettings(); }
// The library's texts are Windows-1252 (the square sign); the terminal wants UTF-8.
inline std::string Text(const CString& s) { return platform::DisplayText(s.str()); }
// Lengths in model units (1e-5 m) and areas in square model units, in the user's units.
inline std::string Length(double modelUnits) { return Text(Settings().ToUiUnitStr(modelUnits)); }
inline std::string Area(double squareModelUnits) { return Text(Settings().ToUiUnitSqrStr(squareModelUnits)); }
inline int FromMetres(double metres) { return Settings().FromUiUnits(GlobalSettings::UNITS_M, metres); }
// A signed value to a fixed number of decimals; one that rounds to zero prints as 0.
inline std::string Fixed(double value, int decimals) { return platform::FixedText(value, decimals); }
constexpr double kModelPerMetre = 100000.0;

// A sail's corners in the order its outline runs: tack, clew, the head's leech end,
// the head, and the throat of a gaff sail.
struct Corner {
    const char* name;
    Point3i point;
};

inline std::vector<Corner> Corners(CBasicSail& sail)
{
    std::vector<Corner> corners = {{"tack", sail.GetOrigin(MAST_MAX_BEND)},
                                   {"clew", sail.GetClew()},
                                   {"head aft", sail.GetHeadAft()},
                                   {"head", sail.GetHead(true, MAST_MAX_BEND)}};
    const CBasicSail::SailType_t type = sail.GetSailType();
    if (type == CBasicSail::Gaff || type == CBasicSail::GaffLow || type == CBasicSail::Dhow)
        corners.push_back({"throat", sail.GetThroat()});
    return corners;
}

// The picture of the boat in 3D, and the height (model units) drawn 2 units tall.
constexpr int kBoatPictureWidth = 800;
constexpr int kBoatPictureHeight = 800;
// Pixels left clear between the boat and the 3D pictures' edges.
constexpr int kBoatPictureMargin = 20;
constexpr double kBoatHeight = 1800000.0;

// Pixels kept clear around what a picture framed on its drawing draws.
constexpr int kFrameMargin = 20;

// The reference main with its cross-cut pattern, kept from the layout step for the
// panels; the sail only points at its pattern, which is freed before the sail.
struct ReferenceMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    // Whether its panels were given their two cloths (PaintReferenceMainPanels).
    bool clothsLaid = false;
    ~ReferenceMain() { sail->SetCuttingPattern(nullptr); }
};

// The job: the example data's folder, the output folder its pictures and files go to
// (m_output), and what one step leaves for later ones. Each step prints what it found
// and throws StepFailed when it cannot go on.
class DemoJob {
public:
    DemoJob(std::string folder, std::string output) : m_folder(std::move(folder)), m_output(std::move(output)) {}

    // Design and cutting (DesignAndCutting.cpp).
    void StartLibrary();
    void ListCloths();
    void BuildLuff();
    void BuildSailSurface();
    void StoreFootCurve();
    void DesignReferenceSails();
    void LayOutReferenceMain();
    void DevelopReferenceMainPanels();
    void WriteDesignDataAndCalibrateCamera();
    void DrawReferenceMainDesignViews();
    void DrawMainCamberEditor();

    // Analysis (Analysis.cpp).
    void MeshReferenceMain();
    void AnalyseReferenceSailsAero();
    void RunReferenceAeroBatch();
    void SolveReferenceMainGrid();
    void AnalyseReferenceMainStress();
    void IterateReferenceSailsAeroElastic();
    void BuildReferenceRigModel();
    void SolveReferenceRig();
    void WriteReferenceRigReports();

    // Exchange and output (ExchangeAndOutput.cpp).
    void PrintReferenceMainSheets();
    void WriteReferenceMainCuttingFiles();
    void WriteReferenceMainStlAndNestingJob();
    void DrawBoat3D();
    void WriteExchangeFiles();
    void WriteStepBoatAndCfd();
    void BuildDxfMold();

    // Documents and imports (DocumentsAndImports.cpp).
    void ShowIgesPanels();
    void ReadImportedModel();
    void FitImportedMain();
    void SaveDesignDocument();
    void RoundTripLegacyMain();

private:
    // Shared by the steps, each defined beside the steps that first need it.
    std::string DataFile(const char* name) const;
    void PaintReferenceMainPanels();
    // The reference main laid out in its cutting pattern, which most steps build on; and
    // as the membrane steps rig it, its panels in their cloths besides. A step refuses
    // without, naming the step that gives it.
    void RequireMain() const;
    void RequireMainCloths() const;
    // The main's pattern with its panels developed flat, as the cutting and exchange
    // files write them: developed here when no step before has, so that each of those
    // steps stands on step 8 alone.
    CSailCuttingPattern& DevelopedMainPattern();
    std::unique_ptr<CBasicSail> StoredAndReadBack(referencedesigns::SailKind kind,
                                                  const referencedesigns::ReferenceBoat& boat);
    void DrawPlan(CBasicSail& sail, const std::vector<Corner>& corners, const std::string& path,
                  const std::string& title, const std::vector<std::vector<Point3i>>& over = {},
                  const std::string& overName = "");
    void DrawQuickDesign(CBasicSail& sail, const std::string& path, const std::string& name);
    void ReadLuffPoints(const std::string& path);
    double LuffX(double z);
    std::vector<std::unique_ptr<CAeroSailData>> ReferenceLattices();
    void DrawPressureView(AeroMultiSail& pair);
    void ShowReferenceMainFlyingShape(StructAnalysisFEM& analysis);
    template <class Setup>
    platform::RgbaImage RenderAnalysisScene(int width, int height, Setup setup);
    std::string DrawDeformedRig(CBeamAnalysisNew& model, const char* name);
    // The main's and the genoa's membrane analyses, each sail set up as it is rigged, under
    // the pair's pressures at the demonstration's wind: main first.
    std::vector<std::unique_ptr<StructAnalysisFEM>> RiggedSailsAtTheDemoWind();
    template <class Draw>
    std::string DrawRigPicture(const char* name, Draw draw, const std::string& title,
                               const CBeamAnalysisBase* solved);
    void DrawReefedMainGL();
    platform::RgbaImage RenderBoat(QV3DRenderSystem& system, CBasicSail& genoa, unsigned peelLayers);
    void ShowMainCfdResult();
    // The reference rig, and its hull in its place on the boat, through one writer.
    void DrawRigAndHull(MeshWriter& writer) const;
    // None when the file does not read back (ReadsBack).
    static std::optional<int> CountDxfEntities(const std::string& path, const char* kind);
    static std::optional<int> CountStepEntities(const std::string& path, const char* kind);

    std::string m_folder;
    std::string m_output;
    std::vector<Point3i> m_points;
    std::unique_ptr<SimpleLuffCurve> m_luff;
    std::unique_ptr<ReferenceMain> m_main;
    std::unique_ptr<Filehandler_3dm> m_imported;
    std::unique_ptr<referencedesigns::SailedRig> m_sailedRig;
};

// A step of the job, and its number in the job's order (1 for the library start-up).
using Step = void (DemoJob::*)();
int StepNumber(Step step);

// The refusal of a step that builds on an earlier one the run did not take, in the one
// form every such refusal takes, the step named by its number and what it gives:
// "needs step 8: the reference main is laid out in its cutting pattern there".
inline StepFailed NeedsStep(Step step, const std::string& givenThere)
{
    return StepFailed("needs step " + std::to_string(StepNumber(step)) + ": " + givenThere);
}

// Whether what was written at path can be read back: a regular file, or a link to
// one. A FIFO or a device passed the bytes on as they came and holds none; reading it
// back would wait for a writer for ever. A step shows such a target written to
// (WrittenTo) and reads nothing back from it.
bool ReadsBack(const std::string& path);

// Fails the step when a writer's box during the job named path (a file's path, or the
// start the paths of a writer's files share): the file, called named, was not written.
void RefuseWhatItsWriterCouldNotWrite(const std::string& path, const std::string& named);

// The words that show a target that does not read back written to: "written to the
// FIFO OUT/main.daz, not read back" (or the device).
std::string WrittenTo(const std::string& path);

// The line of a file a writer was to make: its size on disk (its CR LF line ends
// counted), or for a FIFO or a device, which has no size, that it was written to. A
// file missing or empty fails the step.
void PrintWrittenFile(const std::string& path);

} // namespace quorrdemo
