// The suite's demonstration job: starts the core library and drives it on the bundled
// example data (a cloth library, a mainsail luff, an IGES file of two sail panels) and
// on the reference boat's sails, printing what a sailmaker would ask of each step and
// drawing each sail's plan into a PNG file. A failure names its step and ends the job
// with exit status 1.
#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/CNURBSSurface.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/IGESData.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/ReportedAngle.h"
#include "geometry/curves/SimpleLuffCurve.h"
#include "geometry/selectPoint.h"
#include "DesignViews.h"
#include "ReferenceDesigns.h"
#include "LegacyReferenceMain.h"
#include "analysis/aero/AeroElasticAnalysis.h"
#include "analysis/aero/AeroMeshWriter.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/core/LibQuorr.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "analysis/editors/CParamQuickEditor.h"
#include "analysis/mesh/CMMeshBuilder.h"
#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/rigbeam/BeamAnalysisTextOutput.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "LoadedReferenceSail.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/mesh/CMeshPanelZone.h"
#include "analysis/struct/AppliedLoadDisplacement.h"
#include "analysis/struct/CFlyingSailShape.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysis.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/documents/CBrelSailMold.h"
#include "legacy/documents/CBrel6Import.h"
#include "legacy/documents/CRigDoc.h"
#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"
#include "molds/MeshReefingOptions.h"
#include "settings/Material.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "document/COpSetRecord.h"
#include "document/CHullRecord.h"
#include "document/CQBSailRecord.h"
#include "document/CRigRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CSailMeshRecord.h"
#include "document/CquorrbaseDoc.h"
#include "document/DesignObjects.h"
#include "output/DXFSailMold.h"
#include "output/imports/DXFFiberGroup.h"
#include "exchange/DXFData.h"
#include "exchange/DXFReader.h"
#include "output/writers/AeronautDXFWriter.h"
#include "output/writers/CSTLWriter.h"
#include "output/writers/NestFabXMLWriter.h"
#include "output/writers/GerberDAZWriter.h"
#include "output/writers/dxfWriter.h"
#include "exchange/CSTEPRenderer.h"
#include "exchange/VTKData.h"
#include "geometry/Box2d.h"
#include "geometry/GeomUtil.h"
#include "exchange/AAMAdxfWriter.h"
#include "exchange/CDXFRenderer.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "exchange/DXFRender2D.h"
#include "exchange/Filehandler_3dm.h"
#include "exchange/GraphCamDXFWriter.h"
#include "hull/CHullData.h"
#include "platform/Archive.h"
#include "platform/CairoCanvas.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/GLDevice.h"
#include "platform/HeadlessGL.h"
#include "platform/ImageFile.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/NumericLocale.h"
#include "platform/PageDevice.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "render/ColourMapUtils.h"
#include "render/FontFaceFile.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DRenderSystem.h"
#include "render/UiUtils.h"
#include "render/scene/CSailRender.h"
#include "render/scene/QV3DSceneManagerRireVavuru.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/CFlyingRireVavuru.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <spawn.h>
#include <sys/wait.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <list>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Runs a program with the given arguments (the first is its path) and waits for it:
// its exit status, or -1 when it could not be started or did not exit.
int RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A step that cannot go on; its text is shown to the person running the demo.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

GlobalSettings& Settings() { return *GetGlobalSettings(); }
// The library's texts are Windows-1252 (the square sign); the terminal wants UTF-8.
std::string Text(const CString& s) { return platform::DisplayText(s.str()); }
// Lengths in model units (1e-5 m) and areas in square model units, in the user's units.
std::string Length(double modelUnits) { return Text(Settings().ToUiUnitStr(modelUnits)); }
std::string Area(double squareModelUnits) { return Text(Settings().ToUiUnitSqrStr(squareModelUnits)); }
int FromMetres(double metres) { return Settings().FromUiUnits(GlobalSettings::UNITS_M, metres); }
constexpr double kModelPerMetre = 100000.0;

// Removes a scratch folder with all it holds, however the step ends.
struct RemoveFolderAfter {
    std::string folder;
    ~RemoveFolderAfter() { std::error_code ignored; std::filesystem::remove_all(folder, ignored); }
};

// A sail's corners in the order its outline runs: tack, clew, the head's leech end,
// the head, and the throat of a gaff sail.
struct Corner {
    const char* name;
    Point3i point;
};

std::vector<Corner> Corners(CBasicSail& sail)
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

// The area of the outline through the corners in the side view (x, z).
double OutlineArea(const std::vector<Corner>& corners)
{
    double twice = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point3i& a = corners[i].point;
        const Point3i& b = corners[(i + 1) % corners.size()].point;
        twice += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    return std::fabs(twice) / 2.0;
}

// The picture of one sail's plan: side view, x to the right, z up, with a margin.
constexpr int kPlanWidth = 600;
constexpr int kPlanHeight = 800;
constexpr int kPlanMargin = 40;
// The width of the cloth the reference main is cut from (model units: 1.37 m).
constexpr double kClothWidth = 137000.0;
// The picture of the main's developed panels: two columns of cells, each panel fitted
// into its own cell.
constexpr int kPanelCellWidth = 900;
constexpr int kPanelCellHeight = 300;
constexpr int kPanelColumns = 2;
// The picture of the boat in 3D, and the height (model units) drawn 2 units tall.
constexpr int kBoatPictureWidth = 800;
constexpr int kBoatPictureHeight = 800;
constexpr double kBoatHeight = 1800000.0;
// The reefed main's picture, square.
constexpr int kReefedPictureSize = 600;
// The allowances the main's panels are cut with (model units): 20 mm wherever two
// cloths are sewn together, across the sail, along radial seams and at zone splits.
constexpr int kSeam = 2000;
constexpr int kEdgeExcess = 2000;
constexpr int kLeechTabling = 5000;

// The reference main with its cross-cut pattern, kept from the layout step for the
// panels; the sail only points at its pattern, which is freed before the sail.
struct ReferenceMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    ~ReferenceMain() { sail->SetCuttingPattern(nullptr); }
};

// A new empty folder for a step's files; RemoveFolderAfter takes it away.
std::string ScratchFolder()
{
    std::string folder = platform::JoinPath(platform::TempFolder(), "quorr-demo-XXXXXX").str();
    if (::mkdtemp(folder.data()) == nullptr)
        throw StepFailed("cannot make a scratch folder under " + platform::TempFolder().str());
    return folder;
}

// The reference rig sailing: its wires tuned to 2000 N, a mainsheet, the main and the
// genoa pushing 1500 N and 1200 N to leeward and the main's leech pulling its clew up,
// with its own weight, built for our solver; the model refers to the sails and the rig.
struct SailedRig {
    SailedRig()
    {
        referencedesigns::RigWithMainsheet(*boat.rig);
        model.Init(nullptr);
        model.SetUsePreBend(false);
        referencedesigns::TuneRigModelWires(model, 2000.0);
        model.BuildElements(true, true, false, true, 0.25, Point3d(0, 0, 0));
    }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> mainSail = Surfaced(referencedesigns::SailKind::Main);
    std::unique_ptr<CBasicSail> genoaSail = Surfaced(referencedesigns::SailKind::Genoa);
    referencedesigns::LoadedReferenceSail main{*mainSail, "Main", 1500.0, 800.0};
    referencedesigns::LoadedReferenceSail genoa{*genoaSail, "Genoa", 1200.0, 0.0};
    CBeamAnalysisNew model{std::vector<StructAnalysisFEM*>{&main, &genoa}, boat.rig.get()};

private:
    // The loaded sails mesh their sail as they are made: its surface must stand first.
    std::unique_ptr<CBasicSail> Surfaced(referencedesigns::SailKind kind)
    {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        sail->rebuild_surface();
        return sail;
    }
};

class DemoJob {
public:
    DemoJob(std::string folder, std::string pictures) : m_folder(std::move(folder)), m_pictures(std::move(pictures)) {}

    void StartLibrary()
    {
        if (GetGlobalSettings() == nullptr)
            throw StepFailed("the core library has no settings object");
        // The analysis library's constants, as a host starts it; its analyses would
        // otherwise each announce that they use their own defaults.
        if (InitLibQuorr() == nullptr)
            throw StepFailed("the analysis library did not start");
        std::printf("Settings ready: lengths in %s, areas in %s, model unit 1e-5 m\n",
                    Text(Settings().GetUiUnitStr()).c_str(), Text(Settings().GetUiUnitSqrStr()).c_str());
    }

    void ListCloths()
    {
        MaterialLib cloths;
        cloths.SetTypeFlag(Material::ISOTROPIC);
        if (!cloths.AppendFromTextFile(DataFile("isomatlib.txt").c_str(), false) || cloths.size() == 0)
            throw StepFailed("isomatlib.txt holds no readable cloth");
        std::printf("%d cloths in isomatlib.txt:\n", cloths.size());
        for (const Material* m : cloths)
            std::printf("  %-14s %6.1f g/m2 (%.2f oz)  %.2f mm  Poisson %.2f  E %.3g\n", Text(m->GetName()).c_str(),
                        m->GetWeightGSM(), m->GetWeightSMoz(), m->GetThickness(), m->GetPoisson(), m->GetYoungs());
    }

    void BuildLuff()
    {
        ReadLuffPoints(DataFile("luff.txt"));
        m_luff = std::make_unique<SimpleLuffCurve>(m_points.data(), static_cast<int>(m_points.size()));
        double length = 0;
        for (BezierCurve* segment : m_luff->GetCurve())
            length += segment->Length();
        const Point3i tack = m_points.front();
        const Point3i head = m_points.back();
        std::printf("Luff through %zu points: %zu segments, length %s, tack to head %s\n", m_points.size(),
                    m_luff->GetCurve().size(), Length(length).c_str(),
                    Length(std::hypot(head.x - tack.x, head.z - tack.z)).c_str());
        // Luff round: how far the curve stands forward (toward smaller x) of the straight
        // tack-head line.
        for (double share : {0.2, 0.5, 0.8}) {
            const double z = tack.z + share * (head.z - tack.z);
            std::printf("  at %2.0f%% height (%s): luff round %s\n", share * 100, Length(z).c_str(),
                        Length(tack.x + share * (head.x - tack.x) - LuffX(z)).c_str());
        }
    }

    void ShowIgesPanels()
    {
        std::ifstream file(DataFile("panel.igs"));
        IGESData iges; // the file's millimetres become metres
        if (!iges.ReadFromFile(file))
            throw StepFailed("panel.igs holds no readable NURBS surface");
        std::printf("%zu NURBS surfaces in panel.igs:\n", iges.GetNurbs().size());
        for (size_t i = 0; i < iges.GetNurbs().size(); ++i) {
            const CNURBSSurface& s = *iges.GetNurbs()[i];
            const Point3d tack = s.GetTack() * kModelPerMetre;
            const Point3d clew = s.GetClew() * kModelPerMetre;
            const Point3d head = s.GetHeadFwd() * kModelPerMetre;
            const double area = s.GetSurfaceArea() * kModelPerMetre * kModelPerMetre;
            std::printf("  %-8s luff %s, foot %s, height %s, area %s\n", Text(iges.GetNurbsNames()[i]).c_str(),
                        Length(s.GetLuffCurveLength() * kModelPerMetre).c_str(), Length((clew - tack).norm()).c_str(),
                        Length(head.z - tack.z).c_str(), Area(area).c_str());
        }
    }

    // A mainsail set on the luff: the chord tapers from the foot to the head and the
    // belly, deepest mid-chord, is 10% of the chord at the foot and half that at the head.
    void BuildSailSurface()
    {
        const double footChord = FromMetres(4.2);
        const double headChord = FromMetres(0.4);
        const double foot = m_points.front().z;
        const double height = m_points.back().z - foot;
        auto position = [&](double u, double v) {
            const double chord = footChord + v * (headChord - footChord);
            const double depth = 0.10 * chord * (1.0 - 0.5 * v) * 4.0 * u * (1.0 - u);
            return Point3d(LuffX(foot + v * height) + u * chord, depth, foot + v * height);
        };
        constexpr int kBands = 3;
        SailSurface sail;
        for (int band = 0; band < kBands; ++band)
            for (double u0 : {0.0, 0.5}) { // a band's luff-side patch before its leech-side one
                Point3d net[16];
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                        net[4 * i + j] = position(u0 + 0.5 * j / 3.0, (band + i / 3.0) / kBands);
                sail.AddPatch(new CubicBezierPatch(net));
            }
        std::printf("Mainsail of %d bands on that luff: area %s (flat planform %s)\n", kBands,
                    Area(sail.GetArea(nullptr)).c_str(), Area(0.5 * (footChord + headChord) * height).c_str());
        const double z = foot + 0.5 * height;
        const double chord = 0.5 * (footChord + headChord);
        Point3i p(static_cast<int>(LuffX(z) + 0.5 * chord), 0, static_cast<int>(z));
        if (!sail.GetOffset(p))
            throw StepFailed("no depth found on the sail at half height");
        std::printf("  at half height, mid-chord: depth %s, camber %.1f%% of the %s chord\n", Length(p.y).c_str(),
                    100.0 * p.y / chord, Length(chord).c_str());
    }

    void StoreFootCurve()
    {
        // A foot round: offsets along a 4.2 m foot, in model units.
        Point2d round[] = {{0, 0}, {105000, 6000}, {210000, 8000}, {315000, 6000}, {420000, 0}};
        CEditableCurve foot(round, 5);
        const RemoveFolderAfter removeAfter{ScratchFolder()};
        const std::string& folder = removeAfter.folder;
        const std::string path = platform::JoinPath(folder.c_str(), "foot.crv").str();
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            foot.Serialize(ar);
            ar.Close();
            file.Close();
        }
        CFile file(path.c_str(), CFile::modeRead);
        const unsigned long long bytes = file.GetLength();
        CArchive ar(&file, CArchive::load);
        CEditableCurve back;
        back.Serialize(ar);
        int n = 0;
        const Point2d* points = back.GetPoints(n);
        auto same = [](Point2d a, Point2d b) { return a.x == b.x && a.y == b.y; };
        if (n != 5 || !std::equal(points, points + n, round, same))
            throw StepFailed("the foot curve read back differs from the one stored");
        std::printf("Foot curve stored in an archive of %llu bytes and read back: %d points, round %s at mid-foot\n",
                    bytes, n, Length(back.GetYAtD(210000)).c_str());
    }

    // The reference sails on the reference masthead sloop: each designed, stored and
    // read back, its corners and lengths listed and its plan drawn.
    void DesignReferenceSails()
    {
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        std::error_code made;
        std::filesystem::create_directories(m_pictures, made);
        if (made)
            throw StepFailed("cannot make the picture folder " + m_pictures + ": " + made.message());
        std::printf("Reference rig: mast %s, forestay base %s, boom %s, %zu spreaders\n",
                    Length(boat.rig->GetMastHeight(0)).c_str(), Length(boat.rig->GetForestayBase(0)).c_str(),
                    Length(boat.rig->GetBoomLength(0)).c_str(), boat.rig->GetSpreaders().size());
        using referencedesigns::SailKind;
        for (SailKind kind : {SailKind::Main, SailKind::Genoa, SailKind::Spinnaker, SailKind::Asym}) {
            std::unique_ptr<CBasicSail> sail = StoredAndReadBack(kind, boat);
            const char* name = referencedesigns::Name(kind);
            const std::vector<Corner> corners = Corners(*sail);
            std::printf("%s: luff %s, leech %s, foot %s, plan area %s\n", name, Length(sail->GetLuffLength()).c_str(),
                        Length(sail->GetLeechLength()).c_str(), Length(sail->GetFootLength()).c_str(),
                        Area(OutlineArea(corners)).c_str());
            // The built surface's own measures: its area and its edges measured along it.
            const double surfaceArea = sail->GetSurface(0.0).GetArea(sail.get());
            std::printf("  surface: area %s, luff %s, leech %s, foot %s\n", Area(surfaceArea).c_str(),
                        Length(sail->GetSurfaceLuff()).c_str(), Length(sail->GetSurfaceLeech()).c_str(),
                        Length(sail->GetSurfaceFoot()).c_str());
            for (const Corner& c : corners)
                std::printf("  %-8s x %s  y %s  z %s\n", c.name, Length(c.point.x).c_str(), Length(c.point.y).c_str(),
                            Length(c.point.z).c_str());
            const std::string plan = platform::JoinPath(m_pictures.c_str(), (std::string(name) + ".png").c_str()).str();
            DrawPlan(*sail, corners, plan);
            std::printf("  plan drawn in %s\n", plan.c_str());
            if (kind == SailKind::Spinnaker || kind == SailKind::Asym) {
                const std::string plots =
                    platform::JoinPath(m_pictures.c_str(), (std::string(name) + "-quick.png").c_str()).str();
                DrawQuickDesign(*sail, plots);
                std::printf("  quick-design girth and vertical camber plots drawn in %s\n", plots.c_str());
            }
        }
    }

    // The reference main's cutting pattern: cross-cut panels laid by cloth width from
    // the foot up, each seam listed where it meets the luff and the leech, and the
    // pattern stored and read back with the same seams.
    void LayOutReferenceMain()
    {
        m_main = std::make_unique<ReferenceMain>();
        CBasicSail* sail = m_main->sail.get();
        sail->rebuild_surface();
        CSailCuttingPattern& pattern = m_main->pattern;
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail);
        CSailZone& root = pattern.GetRootZone();
        CSailZoneContents& layout = root.GetZoneData();
        // The loft's seam widths, on the pattern and its zones before the cuts are laid:
        // each cloth's run on the sail is its width less the seam it shares.
        pattern.SetCrossSeamWidth(kSeam, true);
        pattern.SetRadialSeamWidth(kSeam, true);
        pattern.SetSplitSeamWidth(kSeam, true);
        // Laying cross cuts makes the zone cross-cut (new contents are vertical); said here
        // as the seam record's replay says it.
        layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        layout.AddCrossPanels(&root, 0, kClothWidth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
        if (layout.GetNumCuts() == 0)
            throw StepFailed("no cross cut was laid on the reference main");
        std::printf("main: %d cross-cut panels for cloth %s wide\n", root.GetTotalNumPanels(),
                    Length(kClothWidth).c_str());
        for (int i = 0; i < layout.GetNumCuts(); ++i) {
            const CSailRadialCut* seam = layout.GetCut(i);
            std::printf("  seam %2d: luff %5.1f%%, leech %5.1f%%\n", i + 1, seam->GetLeft(), seam->GetRight());
        }

        CMemFile stored;
        {
            CArchive ar(&stored, CArchive::store);
            pattern.Serialize(ar);
            ar.Close();
        }
        const std::vector<BYTE>& bytes = stored.Bytes();
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        CSailCuttingPattern back;
        back.Serialize(ar);
        back.SetSail(sail);
        CSailZoneContents& backLayout = back.GetRootZone().GetZoneData();
        if (backLayout.GetNumCuts() != layout.GetNumCuts())
            throw StepFailed("the pattern read back holds another number of seams");
        for (int i = 0; i < layout.GetNumCuts(); ++i)
            if (backLayout.GetCut(i)->GetLeft() != layout.GetCut(i)->GetLeft() ||
                backLayout.GetCut(i)->GetRight() != layout.GetCut(i)->GetRight())
                throw StepFailed("seam " + std::to_string(i + 1) + " of the pattern read back moved");
        std::printf("  pattern stored in a record of %zu bytes and read back with the same seams\n", bytes.size());
    }

    // The main's and the genoa's vortex lattices as the default mesh settings choose them.
    std::vector<std::unique_ptr<CAeroSailData>> ReferenceLattices()
    {
        if (!m_main)
            throw StepFailed("the reference main is missing");
        std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
        genoa->rebuild_surface();
        CMeshCreateUtilsBase settings;
        const std::vector<CBasicSail*> sails = {m_main->sail.get(), genoa.get()};
        std::vector<std::unique_ptr<CAeroSailData>> lattices;
        for (int k = 0; k < 2; ++k) {
            lattices.emplace_back(settings.GetNewAeroMesh(sails, m_main->boat.rig.get(), k));
            if (!lattices.back())
                throw StepFailed(std::string("the ") + (k == 0 ? "main" : "genoa") + " gave no aero lattice");
        }
        return lattices;
    }

    // A 12-case batch of the main and the genoa (sheeting 8:10:2 and 20, heel 0:20:10,
    // AWA 30,40 with AWS 12,14) on the batch pool, written as the default and polar
    // tables; then the batch program runs case 0 alone, as one task of a job array
    // would, and its row must be the table's first.
    void RunReferenceAeroBatch()
    {
        AeroMultiSail base;
        for (std::unique_ptr<CAeroSailData>& lattice : ReferenceLattices()) {
            lattice->SetSailName(base.GetNumSails() == 0 ? "Main" : "Genoa");
            base.AddSail(lattice.release());
        }
        CBatchAero batch(&base);
        batch.SetWriteConfigLog(false); // the demo's working folder is the caller's
        const CString sheeting[] = {"8:10:2", "20"};
        batch.SetBatchConfig(sheeting, 2, "3", "0:20:10", "30,40", "12,14", "0", false);
        const std::unique_ptr<CBatchAero::BatchList> list(batch.GetBatchList());
        if (!list)
            throw StepFailed("the batch built no analyses");
        // The batch list and its analyses are the taker's.
        std::vector<std::unique_ptr<AeroMultiSail>> owned;
        for (AeroMultiSail* a : *list)
            owned.emplace_back(a);
        const auto start = std::chrono::steady_clock::now();
        const int workers = BatchAeroPool::Workers(0, static_cast<int>(list->size()));
        const std::vector<AeroMultiSail::RunStatus> status = BatchAeroPool::Run(*list, {});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto solved = std::count(status.begin(), status.end(), AeroMultiSail::RunStatus::Solved);
        const std::string table = platform::JoinPath(m_pictures.c_str(), "batch-default.csv").str();
        const std::string polar = platform::JoinPath(m_pictures.c_str(), "batch-polar.txt").str();
        if (!batch.SaveBatchResultsDefault(table.c_str()) || !batch.SaveBatchResultsDunrell(polar.c_str(), false))
            throw StepFailed("cannot write " + table + " and " + polar);
        std::printf("  %zu cases, %d solved by %d workers in %.2f s: %s and %s\n", list->size(),
                    static_cast<int>(solved), workers, seconds, table.c_str(), polar.c_str());

        // The same batch as files: the base analysis stored, its configurations as a
        // configuration file (heel before leeway), and case 0 run by the program.
        const std::string basePath = platform::JoinPath(m_pictures.c_str(), "batch-base.bin").str();
        const std::string configPath = platform::JoinPath(m_pictures.c_str(), "batch-configs.txt").str();
        const std::string rows = platform::JoinPath(m_pictures.c_str(), "batch-rows").str();
        {
            CFile file(basePath.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            base.Serialize(ar);
            ar.Close();
            file.Close();
        }
        std::string configs = std::to_string(batch.GetConfigs().size()) + "\n";
        for (const CBatchAero::AeroConfig_t* c : batch.GetConfigs()) {
            char line[256];
            std::snprintf(line, sizeof line, "case,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d\n", c->sheeting[0],
                          c->sheeting[1], c->sheeting[2], c->heel, c->leeway, c->windAngle, c->windSpeed, c->boatSpeed,
                          c->twisted ? 1 : 0);
            configs += line;
        }
        if (!platform::WriteTextFile(configPath.c_str(), configs))
            throw StepFailed("cannot write " + configPath);
        std::filesystem::create_directories(rows);
        const std::string program =
            (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "tools" / "quorr_aero_batch")
                .string();
        // Started without a shell: the folder names go to the program as they are.
        const std::vector<std::string> arguments = {program, "run", basePath, configPath, "--case", "0", "--out", rows};
        if (RunProgram(arguments) != 0)
            throw StepFailed("quorr_aero_batch run failed on " + basePath);
        std::string tableText;
        std::string rowText;
        if (!platform::ReadTextFile(table.c_str(), tableText) ||
            !platform::ReadTextFile((std::filesystem::path(rows) / "case-000000.csv").c_str(), rowText))
            throw StepFailed("the batch table or the case row cannot be read");
        const size_t firstRow = tableText.find('\n', tableText.find('\n') + 1) + 1;
        if (tableText.compare(firstRow, rowText.size(), rowText) != 0)
            throw StepFailed("the program's row of case 0 is not the table's first");
        std::printf("  quorr_aero_batch run --case 0 wrote the table's first row: %.60s...\n", rowText.c_str());
    }

    // The main's and the genoa's vortex lattices as the default mesh settings choose
    // them, written as STL (one centre solid each), and the main analysed on its own:
    // its lattice seen from the side, each cell filled with the colour of its pressure
    // coefficient.
    void AnalyseReferenceSailsAero()
    {
        const char* names[] = {"main", "genoa"};
        AeroMultiSail analysis;
        // The main and the genoa analysed together for the pressure view.
        AeroMultiSail pair;
        std::vector<std::unique_ptr<CAeroSailData>> lattices = ReferenceLattices();
        for (int k = 0; k < 2; ++k) {
            std::unique_ptr<CAeroSailData> lattice = std::move(lattices[static_cast<size_t>(k)]);
            lattice->Initalise(Point3d(), false);
            const std::string path =
                platform::JoinPath(m_pictures.c_str(), (std::string(names[k]) + "-lattice.stl").c_str()).str();
            AeroMeshWriter(Point3d(), names[k], *lattice, 0).WriteMesh(path.c_str(), false, 0.0, true);
            if (!platform::FileExists(path.c_str()))
                throw StepFailed("no lattice STL was written to " + path);
            int perRow = 0;
            int rows = 0;
            lattice->GetInputMesh(perRow, rows);
            std::printf("  the %s's lattice of %d by %d nodes in %s\n", names[k], perRow, rows, path.c_str());
            pair.AddSail(new CAeroSailData(*lattice));
            if (k == 0)
                analysis.AddSail(lattice.release());
        }
        CAeroSailData* main = analysis.GetSail(0);
        main->SetWindAngle(30);
        main->SetWindSpeed(8);
        analysis.Initalise(false);
        if (!analysis.DoAnalysis())
            throw StepFailed("the main's lattice analysis failed");
        std::printf("  the main alone at 30 degrees and 8 m/s: lift coefficient %.3f, drag coefficient %.3f\n",
                    main->GetCLift(), main->GetCDrag());
        int cells = 0;
        const double* cp = main->GetCp(&cells);
        int perRow = 0;
        int rows = 0;
        const Point3d* nodes = main->GetDenseNodes(&perRow, &rows);
        if (cp == nullptr || nodes == nullptr || cells != (perRow - 1) * (rows - 1))
            throw StepFailed("the main's lattice has no pressure coefficients");
        // The colour range leaves out the twentieth of cells at either end: the cells at
        // the clew and the head carry values far beyond the rest.
        std::vector<double> sorted(cp, cp + cells);
        std::sort(sorted.begin(), sorted.end());
        const double lo = sorted[sorted.size() / 20];
        const double hi = sorted[sorted.size() - 1 - sorted.size() / 20];
        double minX = nodes[0].x, maxX = minX, minZ = nodes[0].z, maxZ = minZ;
        for (int i = 0; i < perRow * rows; ++i) {
            minX = std::min(minX, nodes[i].x), maxX = std::max(maxX, nodes[i].x);
            minZ = std::min(minZ, nodes[i].z), maxZ = std::max(maxZ, nodes[i].z);
        }
        // The side view, z up, fitted into the picture with a margin.
        constexpr int kHeight = 900, kMargin = 20;
        const double scale = (kHeight - 2.0 * kMargin) / std::max(maxZ - minZ, 1e-9);
        const int width = static_cast<int>((maxX - minX) * scale) + 2 * kMargin;
        platform::CairoCanvas canvas(width, kHeight, platform::Rgba{255, 255, 255, 255});
        CDC dc(&canvas);
        CPen pen(PS_SOLID, 1, RGB(60, 60, 60));
        dc.SelectObject(&pen);
        const ColourMapUtils::color_map colours =
            ColourMapUtils::GetDefaultColorMap(static_cast<float>(lo), static_cast<float>(hi));
        auto at = [&](int r, int c) {
            const Point3d& p = nodes[r * perRow + c];
            return CPoint(kMargin + static_cast<int>((p.x - minX) * scale),
                          kHeight - kMargin - static_cast<int>((p.z - minZ) * scale));
        };
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < perRow; ++c) {
                const unsigned char* rgb = colours.GetRGB(cp[r * (perRow - 1) + c]);
                CBrush brush(RGB(rgb[0], rgb[1], rgb[2]));
                dc.SelectObject(&brush);
                const CPoint corners[4] = {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)};
                dc.Polygon(corners, 4);
            }
        const std::string path = platform::JoinPath(m_pictures.c_str(), "main-cp.png").str();
        std::string error;
        if (!canvas.SavePng(path.c_str(), &error))
            throw StepFailed("cannot write " + path + ": " + error);
        std::printf("  its cells coloured by pressure coefficient (%.3f to %.3f) in %s\n", lo, hi, path.c_str());
        DrawPressureView(pair);
    }

    // The main and the genoa analysed together, shown as the analysis display's pressure
    // view (view 27) on the OpenGL 3.3 path: each sail's pressures as a texture, the
    // centre of effort and the force, and the legend.
    void DrawPressureView(AeroMultiSail& pair)
    {
        for (int k = 0; k < pair.GetNumSails(); ++k) {
            pair.GetSail(k)->SetWindAngle(30);
            pair.GetSail(k)->SetWindSpeed(8);
        }
        pair.Initalise(false);
        if (!pair.DoAnalysis())
            throw StepFailed("the main and genoa's lattice analysis failed");
        const platform::RgbaImage picture = RenderAnalysisScene(
            kBoatPictureWidth, kBoatPictureHeight,
            [this, &pair](QV3DRenderSystem& system, QV3DSceneManagerMesh& scene, QV3DCADCamera& camera) {
                camera.m_pan[2] = -4.0;
                camera.m_zoom = 1.5f;
                camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.35f) *
                                    Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 2.3f);
                camera.UpdateViewMatrices();
                scene.UpdateMaterials(m_main->boat.hull.get());
                const Point3i middle(static_cast<int>(-kBoatHeight * 0.1), 0, static_cast<int>(-kBoatHeight * 0.45));
                scene.SetGlobalOffsetScale(2.0 / kBoatHeight, middle, 0.0);
                // The centre-of-effort sphere's radius is 0.01 over the scene scale: this
                // one makes it a third of a metre.
                scene.SetGlobalScale(3e-7);
                scene.InitAnalysisNodes(nullptr, &pair);
                scene.SetAnalysisNodeVisibility(MeshConsts::AeroPressure, -1);
                scene.SetAnalysisMeshTransforms(*m_main->boat.rig, MeshConsts::AeroPressure, 0.0, Point3d());
                // The legend applies the user range whatever the switch: the analysis's
                // own range, so that it explains the colours the sails are painted in.
                scene.SetUserMax(Point2d(pair.GetMinPressure(), pair.GetMaxPressure()));
                scene.SetEnableUsrMax(false);
                scene.RebuildAeroPressure(pair);
                const std::string face = FontFaceFile("sans-serif", 400, false);
                const unsigned font = face.empty() ? 0 : system.AddFont(CString(face.c_str()), 14);
                scene.RebuildOverlaysAero(font, pair, MeshConsts::AeroPressure, camera);
            });
        const std::string file = platform::JoinPath(m_pictures.c_str(), "boat-pressure.png").str();
        std::string error;
        if (!platform::SaveImageFile(file.c_str(), picture, &error))
            throw StepFailed("cannot write " + file + ": " + error);
        std::printf("  main and genoa together: pressures %.1f to %.1f Pa, force (%.0f, %.0f, %.0f) N, drawn with "
                    "the legend in %s\n",
                    pair.GetMinPressure(), pair.GetMaxPressure(), pair.GetForce().x, pair.GetForce().y,
                    pair.GetForce().z, file.c_str());
    }

    // The reference main's analysis mesh in its own plane, its cross-cut seams and three
    // full battens entered as rows of element edges: counts, the smallest angle, and a
    // drawing of its triangles with the seams and battens in a second colour.
    void MeshReferenceMain()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        CBasicSail* sail = m_main->sail.get();
        // The panels in their two cloths, so that each element's panel ply tells them.
        PaintReferenceMainPanels();
        // The battens are the mesh's alone: the sail is given back without them.
        std::vector<CSailBatten*>& battens = sail->GetBattenList();
        const size_t ownBattens = battens.size();
        for (double at : {30.0, 55.0, 80.0})
            battens.push_back(new CSailBatten(*sail, true, at, 100000, 90.0, 0));
        CStructMesh mesh;
        mesh.BuildMesh(sail, 30, false, true, 0.01, 1.0, false, false, true, true, true, nullptr, 0, 0.0, 1,
                       MeshReefingOptions(), 1.0, false, 0.3, false);
        for (size_t i = ownBattens; i < battens.size(); ++i)
            delete battens[i];
        battens.resize(ownBattens);
        if (!mesh.GetIsValid())
            throw StepFailed("the main could not be meshed (code " + std::to_string(mesh.GetValidityCode()) + ")");
        const std::vector<Point3i>& nodes = mesh.GetNodes3i();
        double smallest = 180.0;
        int minX = nodes[0].x, maxX = minX, minZ = nodes[0].z, maxZ = minZ;
        for (const Point3i& p : nodes) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
        for (int e = 0; e < mesh.GetNumElems(); ++e) {
            const int* n = mesh.GetElems()[e].nodes;
            for (int k = 0; k < 3; ++k) {
                const Point3i& a = nodes[static_cast<size_t>(n[k])];
                const Point3i& b = nodes[static_cast<size_t>(n[(k + 1) % 3])];
                const Point3i& c = nodes[static_cast<size_t>(n[(k + 2) % 3])];
                const double ux = b.x - a.x, uz = b.z - a.z, vx = c.x - a.x, vz = c.z - a.z;
                smallest = std::min(smallest, std::atan2(std::fabs(ux * vz - uz * vx), ux * vx + uz * vz) *
                                                  modelunits::kDegreesPerRadian);
            }
        }
        std::printf("main mesh: %d nodes, %d elements, smallest angle %.1f degrees\n", mesh.GetNumNodes(),
                    mesh.GetNumElems(), smallest);
        int zones = 0;
        std::vector<const CMeshPanelZone*> open{mesh.GetPanelZones()};
        while (!open.empty()) {
            const CMeshPanelZone* zone = open.back();
            open.pop_back();
            if (!zone)
                continue;
            ++zones;
            for (int i = 0; i < zone->GetNumChildren(); ++i)
                open.push_back(zone->GetChild(i));
        }
        std::printf("  %d panel zone%s, %zu mesh batten%s\n", zones, zones == 1 ? "" : "s",
                    mesh.GetMeshBattens().size(), mesh.GetMeshBattens().size() == 1 ? "" : "s");
        // Its weight as the structural analysis takes it: one cloth over the whole mesh
        // (the isotropic model), the heaviest Dacron of the data library, a main's cloth.
        MaterialLib cloths;
        cloths.SetTypeFlag(Material::ISOTROPIC);
        cloths.AppendFromTextFile(DataFile("isomatlib.txt").c_str(), false);
        const Material* cloth = cloths.Find("Dacron 8.0oz");
        if (!cloth)
            throw StepFailed("isomatlib.txt holds no Dacron 8.0oz");
        double meshArea = 0.0;
        for (int e = 0; e < mesh.GetNumElems(); ++e) {
            const int* n = mesh.GetElems()[e].nodes;
            meshArea += GeomUtil::TriArea(mesh.GetNodes3d()[n[0]], mesh.GetNodes3d()[n[1]], mesh.GetNodes3d()[n[2]]);
        }
        std::printf("  weight %.1f N in %s (%.0f g/m2) over its area of %s\n",
                    mesh.GetSailWeight(std::span<const Material>(cloth, 1), STRUCT_ISOTROPIC), Text(cloth->GetName()).c_str(), cloth->GetWeightGSM(),
                    Area(meshArea * kModelPerMetre * kModelPerMetre).c_str());
        // The sail plane, z up, fitted into the picture with a margin.
        constexpr int kHeight = 1200, kMargin = 20;
        const double scale = (kHeight - 2.0 * kMargin) / std::max(1, maxZ - minZ);
        const int width = static_cast<int>((maxX - minX) * scale) + 2 * kMargin;
        platform::CairoCanvas canvas(width, kHeight, platform::Rgba{255, 255, 255, 255});
        CDC dc(&canvas);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 160));
        dc.SelectObject(&pen);
        auto at = [&](int node) {
            const Point3i& p = nodes[static_cast<size_t>(node)];
            return CPoint(kMargin + static_cast<int>((p.x - minX) * scale),
                          kHeight - kMargin - static_cast<int>((p.z - minZ) * scale));
        };
        // Each element filled in the colour of its first ply's cloth, then its edges.
        std::map<int, int> byCloth;
        for (int e = 0; e < mesh.GetNumElems(); ++e) {
            const CM2Mesh::MeshElem& elem = mesh.GetElems()[e];
            if (elem.plies.empty())
                continue;
            const int cloth = elem.plies[0].material;
            ++byCloth[cloth];
            const colourRef& c = mesh.GetMaterialColour(cloth);
            CBrush brush(RGB(static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                             static_cast<int>(c.b * 255.0f + 0.5f)));
            dc.SelectObject(&brush);
            const CPoint corners[3] = {at(elem.nodes[0]), at(elem.nodes[1]), at(elem.nodes[2])};
            dc.Polygon(corners, 3);
        }
        dc.SelectObject(&pen);
        for (int e = 0; e < mesh.GetNumElems(); ++e) {
            const int* n = mesh.GetElems()[e].nodes;
            const CPoint first = at(n[0]);
            dc.MoveTo(first.x, first.y);
            for (int k : {1, 2, 0}) {
                const CPoint p = at(n[k]);
                dc.LineTo(p.x, p.y);
            }
        }
        for (const auto& [cloth, count] : byCloth)
            std::printf("  %d elements of cloth %d\n", count, cloth);
        // The aerodynamic lattice the default mesh settings choose for the main on its rig.
        CMeshCreateUtilsBase settings;
        const std::unique_ptr<CAeroSailData> lattice(settings.GetNewAeroMesh({sail}, m_main->boat.rig.get(), 0));
        if (!lattice)
            throw StepFailed("the main gave no aero lattice");
        int perRow = 0, rows = 0;
        lattice->GetInputMesh(perRow, rows);
        std::printf("  aero lattice with the default settings: %d nodes across by %d up\n", perRow, rows);
        // The inner constraint lines (seams and battens) over the triangles; the outline's
        // edges come first among the constraints and stay in the triangles' colour.
        CPen seamPen(PS_SOLID, 2, RGB(200, 40, 0));
        dc.SelectObject(&seamPen);
        const std::vector<int>* edgeLists[] = {&mesh.GetFootNodeVec(), &mesh.GetLeechNodeVec(),
                                               &mesh.GetHeadNodeVec(), &mesh.GetLuffNodeVec()};
        std::set<std::pair<int, int>> outline;
        for (const std::vector<int>* list : edgeLists)
            for (size_t k = 1; k < list->size(); ++k)
                outline.emplace(std::min((*list)[k - 1], (*list)[k]), std::max((*list)[k - 1], (*list)[k]));
        const auto& constrained = mesh.GetMesherEdges();
        for (size_t c = 0; c < constrained.cols(); ++c) {
            const int a = static_cast<int>(constrained(0, c)), b = static_cast<int>(constrained(1, c));
            if (outline.count({std::min(a, b), std::max(a, b)}))
                continue;
            const CPoint p = at(a), q = at(b);
            dc.MoveTo(p.x, p.y);
            dc.LineTo(q.x, q.y);
        }
        const std::string path = platform::JoinPath(m_pictures.c_str(), "main-mesh.png").str();
        std::string error;
        if (!canvas.SavePng(path.c_str(), &error))
            throw StepFailed("cannot write " + path + ": " + error);
        std::printf("  drawn in the sail plane in %s\n", path.c_str());
    }

    // Two aero-elastic iterations of the main and the genoa at 30 degrees and 8 m/s:
    // each membrane held along its luff and at tack and clew, sheeted as its lattice.
    void IterateReferenceSailsAeroElastic()
    {
        if (!m_main)
            throw StepFailed("the reference main is missing");
        std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
        genoa->rebuild_surface();
        const std::vector<CBasicSail*> sails = {m_main->sail.get(), genoa.get()};
        std::vector<std::unique_ptr<CAeroSailData>> lattices = ReferenceLattices();
        AeroMultiSail aero;
        Material cloth("Demo polyester", 1e9, 0.3, 0.3, 0.35 * 1000.0 / Material::SMOZTOGSM_FACTOR,
                       Material::ISOTROPIC, false);
        std::vector<std::unique_ptr<StructAnalysisFEM>> owned;
        std::vector<StructAnalysisFEM*> membranes;
        for (size_t k = 0; k < 2; ++k) {
            lattices[k]->SetWindAngle(30);
            lattices[k]->SetWindSpeed(8);
            aero.AddSail(lattices[k].release());
            auto* mesh = new CStructMesh();
            mesh->BuildMesh(sails[k], 15, false, true, 0.01, 1.0, false, false, false, false, false, nullptr, 0, 0.0, 1,
                            MeshReefingOptions(), 1.0, false, 0.3, false);
            owned.push_back(std::make_unique<StructAnalysisFEM>(mesh, k == 0 ? "Main" : "Genoa",
                                                                sails[k]->GetSheetingAngle(), 0, false));
            StructAnalysisFEM& fem = *owned.back();
            for (int g : {StructAnalysisFEM::GROUP_LUFF, StructAnalysisFEM::GROUP_CLEW, StructAnalysisFEM::GROUP_TACK}) {
                AppliedLoadDisplacement hold;
                hold.SetConstraint(Point3i(1, 1, 1));
                fem.SetAppliedLoad(hold, g);
            }
            fem.SetBattensEnabled(false);
            fem.SetAnalysisSettingsIso(nullptr, 5, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, cloth,
                                       0.01f, true);
            membranes.push_back(&fem);
            // The loop starts from each sail's own run, whose stresses pre-stress its
            // first membrane iteration.
            StructSharedData first;
            fem.RunStructuralAnalysis(&first, static_cast<int>(k));
            if (!fem.hasResults())
                throw StepFailed(std::string("the ") + (k == 0 ? "main" : "genoa") + "'s membrane run failed (status " +
                                 std::to_string(first.status.load()) + ")");
        }
        AeroElasticAnalysis loop(&aero, &membranes, m_main->boat.rig.get());
        AeroElasticAnalysis::AEThreadSharedData shared;
        for (int i = 0; i < 2; ++i) {
            if (i == 0)
                loop.RunAeroElasticFEM(&shared);
            else
                loop.ContinueAeroElasticFEM(false);
            AeroMultiSail* final = loop.GetFinalAeroMulti();
            if (!final || final->GetNumSails() != 2)
                throw StepFailed("the aero-elastic loop kept no lattices");
            std::printf("  iteration %d: lift coefficient main %.3f, genoa %.3f; largest movement %.3f m\n",
                        loop.GetNIters(), final->GetSail(0)->GetCLift(), final->GetSail(1)->GetCLift(),
                        loop.GetUMax());
        }
    }

    // The reference main's analysis mesh as a membrane of the demo cloth under the
    // pressures of its own aerodynamic analysis (the main beside the genoa at 30 degrees
    // and 8 m/s, as in the pressure view) mapped onto its nodes, held at its luff, tack
    // and clew, solved by our membrane solver: the applied force beside the aero force,
    // the largest displacement and von Mises stress, the three corner tensions, and the
    // deformed mesh coloured by von Mises stress in main-stress.png.
    void AnalyseReferenceMainStress()
    {
        if (!m_main)
            throw StepFailed("the reference main was not designed");
        auto mesh = std::make_unique<CStructMesh>();
        mesh->BuildMesh(m_main->sail.get(), 20, false, true, 0.01, 1.0, false, false, false, false, false, nullptr, 0,
                        0.0, 1, MeshReefingOptions(), 1.0, false, 0.3, false);
        if (!mesh->GetIsValid())
            throw StepFailed("the main could not be meshed (code " + std::to_string(mesh->GetValidityCode()) + ")");
        const int n = mesh->GetNumNodes();
        AeroMultiSail pair;
        for (std::unique_ptr<CAeroSailData>& lattice : ReferenceLattices()) {
            lattice->SetWindAngle(30);
            lattice->SetWindSpeed(8);
            pair.AddSail(lattice.release());
        }
        pair.Initalise(false);
        if (!pair.DoAnalysis())
            throw StepFailed("the main and genoa's lattice analysis failed");
        const CAeroSailData& aero = *pair.GetSail(0);
        const double sheeting = m_main->sail->GetSheetingAngle();
        Point3d* loads = AeroElasticAnalysis::MembraneLoads(aero, *mesh, sheeting);
        if (!loads)
            throw StepFailed("the main's lattice gave no pressures");
        Point3d applied;
        for (int i = 0; i < n; ++i)
            applied += loads[i];
        // The mapping keeps the force: a larger gap means the pressures missed the mesh.
        const double aeroForce = aero.GetForce().norm();
        const double gap = std::fabs(applied.norm() - aeroForce) / std::max(aeroForce, 1e-9);
        StructAnalysisFEM analysis(mesh.release(), "Main", sheeting, 0, false);
        analysis.SetBattensEnabled(false);
        Material cloth("Demo polyester", 1e9, 0.3, 0.3, 0.35 * 1000.0 / Material::SMOZTOGSM_FACTOR,
                       Material::ISOTROPIC, false);
        analysis.SetAnalysisSettingsIso(loads, 5, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, cloth,
                                        0.01f, true);
        CStructMesh& sailMesh = *analysis.GetStartingMesh();
        Point3i* holds = analysis.GetConstraints();
        for (int node : sailMesh.GetLuffNodeVec())
            holds[node] = Point3i(1, 1, 1);
        for (int node : {sailMesh.GetTackIndex(), sailMesh.GetClewIndex()})
            holds[node] = Point3i(1, 1, 1);
        StructSharedData shared;
        analysis.RunStructuralAnalysis(&shared, 0);
        if (!analysis.hasResults())
            throw StepFailed("the membrane solver gave status " + std::to_string(shared.status.load()));
        std::printf("main membrane: %d nodes, %d elements, the main's aero pressures, isotropic %s, wrinkling on\n",
                    n, sailMesh.GetNumElems(), Text(cloth.GetName()).c_str());
        std::printf("  applied force %.1f N beside the aero force %.1f N it came from (%.2f %% apart)\n",
                    applied.norm(), aeroForce, gap * 100.0);
        if (gap > 0.01)
            throw StepFailed("the mapped pressures lost the aero force");
        const Point3d at = analysis.GetMaxDisplacementPosition();
        std::printf("  largest displacement %.4f m at (%.3f, %.3f, %.3f) m\n", analysis.GetMaxDisplacement(), at.x, at.y,
                    at.z);
        std::printf("  largest von Mises stress %.3f MPa\n", analysis.GetMaxStress() / 1e6);
        // The corners' final loads are the forces of their holds on the sail: the
        // tensions the corners pull with.
        const Point3d* held = analysis.GetFinalLoads();
        std::printf("  corner tensions: tack %.1f N, clew %.1f N, head %.1f N\n", held[sailMesh.GetTackIndex()].norm(),
                    held[sailMesh.GetClewIndex()].norm(), held[sailMesh.GetHeadLuffIndex()].norm());

        // The displaced mesh seen from the side, z up, each element in its stress's colour.
        const Point3d* shown = analysis.GetDeformedMeshNodes();
        double minX = shown[0].x, maxX = minX, minZ = shown[0].z, maxZ = minZ;
        for (int i = 0; i < n; ++i) {
            minX = std::min(minX, shown[i].x), maxX = std::max(maxX, shown[i].x);
            minZ = std::min(minZ, shown[i].z), maxZ = std::max(maxZ, shown[i].z);
        }
        constexpr int kHeight = 1000, kMargin = 20;
        const double scale = (kHeight - 2.0 * kMargin) / std::max(maxZ - minZ, 1e-9);
        const int width = static_cast<int>((maxX - minX) * scale) + 2 * kMargin + 60;
        platform::CairoCanvas canvas(width, kHeight, platform::Rgba{255, 255, 255, 255});
        CDC dc(&canvas);
        auto point = [&](int node) {
            return CPoint(kMargin + static_cast<int>((shown[node].x - minX) * scale),
                          kHeight - kMargin - static_cast<int>((shown[node].z - minZ) * scale));
        };
        int count = 0;
        const std::unique_ptr<double[]> stress(analysis.GetVonMises(count));
        const ColourMapUtils::color_map colours(&ColourMapUtils::color_palette[0][0], ColourMapUtils::max_colour, 0.0,
                                                analysis.GetMaxStress(), true);
        for (int e = 0; e < sailMesh.GetNumElems() && e < count; ++e) {
            const unsigned char* rgb = colours.GetRGBInRange(stress[e]);
            CBrush brush(RGB(rgb[0], rgb[1], rgb[2]));
            CPen pen(PS_SOLID, 1, RGB(rgb[0], rgb[1], rgb[2]));
            dc.SelectObject(&brush);
            dc.SelectObject(&pen);
            const int* k = sailMesh.GetElems()[e].nodes;
            const CPoint corners[3] = {point(k[0]), point(k[1]), point(k[2])};
            dc.Polygon(corners, 3);
        }
        const std::string path = platform::JoinPath(m_pictures.c_str(), "main-stress.png").str();
        std::string error;
        if (!canvas.SavePng(path.c_str(), &error))
            throw StepFailed("cannot write " + path + ": " + error);
        std::printf("  drawn coloured by von Mises stress in %s\n", path.c_str());
        ShowReferenceMainFlyingShape(analysis);
    }

    // The main as it flies: the design measured on the displaced mesh, each section's
    // camber, draft and twist beside the design's, the design (black) and flying (red)
    // section cuts in main-flying.png, and the solver input and the section table in
    // analysis/ (the run folder of the solver's files).
    void ShowReferenceMainFlyingShape(StructAnalysisFEM& analysis)
    {
        CFlyingSailShape shape;
        shape.BuildShape(&analysis, m_main->boat.Sail(referencedesigns::SailKind::Main).release(),
                         m_main->boat.rig.get());
        const std::vector<CSailSection*>& flying = shape.GetSailData()->GetSections();
        const std::vector<CSailSection*>& design = m_main->sail->GetSections();
        const std::vector<CFlyingSailShape::CamberSide>& sides = shape.GetCamberSides();
        std::printf("  flying shape: section  camber %% (design)  draft %% (design)  twist deg (design)  side\n");
        for (size_t k = 0; k < flying.size() && k < design.size(); ++k) {
            const CFlyingSailShape::CamberSide side =
                k < sides.size() ? sides[k] : CFlyingSailShape::CamberSide::NotMeasured;
            std::printf("    %5.0f %%   %5.2f (%5.2f)   %5.1f (%5.1f)   %6.2f (%6.2f)  %s\n",
                        flying[k]->GetPosition() * 100.0, flying[k]->GetCamber(), design[k]->GetCamber(),
                        flying[k]->GetDraft(), design[k]->GetDraft(),
                        modelunits::halfTurnDegrees(flying[k]->GetTwist()),
                        modelunits::halfTurnDegrees(design[k]->GetTwist()),
                        side == CFlyingSailShape::CamberSide::Inverted     ? "inverted"
                        : side == CFlyingSailShape::CamberSide::DesignSide ? "design's"
                                                                           : "-");
        }

        // The cuts seen from above (x to the right, depth y up), at one scale.
        const auto& designCuts = shape.GetDesignSectionCurves();
        const auto& flyingCuts = shape.GetFlyingSectionCurves();
        double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
        bool first = true;
        for (const auto* cuts : {&designCuts, &flyingCuts})
            for (const auto& cut : *cuts)
                for (const Point3d& p : cut) {
                    minX = first ? p.x : std::min(minX, p.x), maxX = first ? p.x : std::max(maxX, p.x);
                    minY = first ? p.y : std::min(minY, p.y), maxY = first ? p.y : std::max(maxY, p.y);
                    first = false;
                }
        constexpr int kWidth = 900, kMargin = 20;
        const double scale = (kWidth - 2.0 * kMargin) / std::max(maxX - minX, 1e-9);
        const int height = static_cast<int>((maxY - minY) * scale) + 2 * kMargin;
        platform::CairoCanvas canvas(kWidth, height, platform::Rgba{255, 255, 255, 255});
        CDC dc(&canvas);
        auto drawCuts = [&](const std::vector<std::vector<Point3d>>& cuts, COLORREF colour) {
            CPen pen(PS_SOLID, 2, colour);
            dc.SelectObject(&pen);
            for (const std::vector<Point3d>& cut : cuts) {
                if (cut.size() < 2)
                    continue;
                std::vector<CPoint> points;
                for (const Point3d& p : cut)
                    points.emplace_back(kMargin + static_cast<int>((p.x - minX) * scale),
                                        height - kMargin - static_cast<int>((p.y - minY) * scale));
                dc.Polyline(points.data(), static_cast<int>(points.size()));
            }
        };
        drawCuts(designCuts, RGB(0, 0, 0));
        drawCuts(flyingCuts, RGB(255, 0, 0));
        const std::string png = platform::JoinPath(m_pictures.c_str(), "main-flying.png").str();
        std::string error;
        if (!canvas.SavePng(png.c_str(), &error))
            throw StepFailed("cannot write " + png + ": " + error);
        std::printf("  design (black) and flying (red) sections drawn in %s\n", png.c_str());

        const std::string runFolder = platform::JoinPath(m_pictures.c_str(), "analysis").str();
        if (!platform::CreateFolder(runFolder.c_str()))
            throw StepFailed("cannot make " + runFolder);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(runFolder);
        analysis.WriteAnalysisInput();
        std::ostringstream table;
        shape.WriteSectionDataCSV(table);
        std::filesystem::current_path(previous);
        const std::string tablePath = platform::JoinPath(runFolder.c_str(), "main-flying-sections.csv").str();
        if (!platform::WriteTextFile(tablePath.c_str(), table.str()))
            throw StepFailed("cannot write " + tablePath);
        std::printf("  solver input and the flying section table written in %s\n", runFolder.c_str());
        // Checked last, so that the picture and the table show what went wrong.
        if (shape.HasInvertedSection())
            throw StepFailed("the main flies inside out: a section's camber lies opposite the design's");
        std::printf("  every section's camber lies on the design's side\n");
    }

    // The reference main's 13 x 25 surface grid as a membrane held at its luff, foot, clew
    // and head, pre-tensioned to 1 MPa and loaded by its own weight and 10 N a node out
    // of its plane in 10 load steps: the largest displacement and the wrinkled elements.
    // The solver's own lines go to main-grid-newton.log.
    void SolveReferenceMainGrid()
    {
        if (!m_main)
            throw StepFailed("the reference main was not designed");
        const int nc = 13;
        const int nr = 25;
        MeshReefingOptions noReef;
        const std::unique_ptr<Point3i[]> grid(m_main->sail->GetMesh(nc, nr, true, false, noReef, 0, 0));
        if (!grid)
            throw StepFailed("the reference main gave no surface grid");
        const double unitsPerMetre = FromMetres(1.0);
        std::vector<Point3d> nodes;
        for (int n = 0; n < nc * nr; ++n)
            nodes.emplace_back(grid[n].x / unitsPerMetre, grid[n].y / unitsPerMetre, grid[n].z / unitsPerMetre);
        Material cloth("Demo polyester", 1e9, 0.3, 0.3, 0.35 * 1000.0 / Material::SMOZTOGSM_FACTOR,
                       Material::ISOTROPIC, false);
        bool held[StructAnalysis::kFlagCount] = {};
        for (int group : {StructAnalysis::LUFF, StructAnalysis::FOOT, StructAnalysis::CLEW, StructAnalysis::HEAD})
            for (int d = 0; d < 3; ++d)
                held[3 * group + d] = true;
        auto* loads = new Point3d[nc * nr];
        for (int n = 0; n < nc * nr; ++n)
            loads[n] = Point3d(0.0, 10.0, 0.0);
        StructAnalysis analysis(nodes.data(), nc, nr, held, loads, &cloth);
        std::vector<double> preStress;
        for (int e = 0; e < analysis.GetNumElements(); ++e)
            preStress.insert(preStress.end(), {1e6, 1e6, 0.0});

        const std::string log = platform::JoinPath(m_pictures.c_str(), "main-grid-newton.log").str();
        bool solved = false;
        {
            std::fflush(stdout);
            const int saved = dup(1);
            FILE* logFile = std::fopen(log.c_str(), "w");
            if (logFile == nullptr || saved < 0)
                throw StepFailed("cannot write " + log);
            dup2(fileno(logFile), 1);
            solved = analysis.RunAnalysis(10, preStress.data());
            std::fflush(stdout);
            dup2(saved, 1);
            close(saved);
            std::fclose(logFile);
        }
        if (!solved)
            throw StepFailed("the grid solver abandoned the reference main's grid (see " + log + ")");
        int iterations = 0;
        platform::TextFileReader lines(log.c_str());
        for (std::string line; lines.ReadLine(line);)
            iterations += line.rfind("Delta X = ", 0) == 0;
        const Point3d at = analysis.GetMaxDisplacementPosition();
        std::printf("main grid: %d x %d nodes, %d elements, solved in 10 load steps (%d Newton iterations)\n", nc, nr,
                    analysis.GetNumElements(), iterations);
        std::printf("  largest displacement %.4f m at (%.3f, %.3f, %.3f) m\n", analysis.GetMaxDisplacement(), at.x, at.y,
                    at.z);
        Point3d* values = nullptr;
        int wrinkled = 0;
        const std::unique_ptr<int[]> wrinkles(analysis.GetWrinkles(&values, &wrinkled));
        const std::unique_ptr<Point3d[]> holdValues(values);
        std::printf("  %d of %d elements wrinkled\n", wrinkled, analysis.GetNumElements());
    }

    // The reference main's bands between its cross cuts, each developed flat with its
    // seams (the bottom seam allowance, luff and leech excess), listed and drawn side
    // by side with their cut and seam lines.
    void DevelopReferenceMainPanels()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        CSailCuttingPattern& pattern = m_main->pattern;
        CSailZone& root = pattern.GetRootZone();
        CSailZoneContents& layout = root.GetZoneData();
        // The bands run from the foot, through each seam (positions in percent along the
        // luff and the leech), to the head.
        std::vector<CSailCut> cuts = {CSailCut(0.0, 0.0, 0.0, 0.0)};
        for (int i = 0; i < layout.GetNumCuts(); ++i)
            cuts.emplace_back(0.0, 0.0, layout.GetCut(i)->GetLeft() / 100.0, layout.GetCut(i)->GetRight() / 100.0);
        cuts.emplace_back(0.0, 0.0, 1.0, 1.0);
        // The loft's edge allowances besides the seams laid with the cuts: 20 mm excess
        // on the luff, the leech and the foot, and a 50 mm leech tabling.
        pattern.SetLuffExcess(kEdgeExcess);
        pattern.SetLeechExcess(kEdgeExcess);
        pattern.SetFootExcess(kEdgeExcess);
        pattern.SetLeechTabling(kLeechTabling);
        const CPanelSeamData seams(pattern.GetCrossSeamWidth(), pattern.GetRadialSeamWidth(),
                                   pattern.GetSplitSeamWidth());
        std::vector<std::unique_ptr<CrossPanel2d>> panels;
        for (size_t b = 0; b + 1 < cuts.size(); ++b) {
            std::unique_ptr<CrossPanel2d> panel(root.DevelopSimpleCrossPanel(cuts[b], cuts[b + 1]));
            if (!panel)
                throw StepFailed("band " + std::to_string(b + 1) + " of the main could not be developed");
            // Each band is a panel of its own: the zone's seams are its edges, not seams
            // dividing it.
            panel->SetZoneData(nullptr);
            panel->SetFoot(b == 0);
            panel->SetHead(b + 2 == cuts.size());
            panel->SetLuff(true);
            panel->SetLeech(true);
            panel->BuildPlotterOutput(&pattern, seams);
            panel->SetDrawOption(true, false, false);
            std::printf("  panel %2zu: length %s, width %s, area %s\n", b + 1, Length(panel->GetLength()).c_str(),
                        Length(panel->GetWidth()).c_str(), Area(panel->GetArea()).c_str());
            panels.push_back(std::move(panel));
        }
        const int rows = (static_cast<int>(panels.size()) + kPanelColumns - 1) / kPanelColumns;
        platform::CairoCanvas canvas(kPanelColumns * kPanelCellWidth, rows * kPanelCellHeight,
                                     platform::Rgba{255, 255, 255, 255});
        CDC dc(&canvas);
        // The foot panel at the bottom left, as the bands lie on the sail.
        for (size_t i = 0; i < panels.size(); ++i) {
            const int row = rows - 1 - static_cast<int>(i) / kPanelColumns;
            const int column = static_cast<int>(i) % kPanelColumns;
            panels[i]->Draw(&dc, kPanelCellWidth, kPanelCellHeight,
                            Point2i(column * kPanelCellWidth, row * kPanelCellHeight), 1.0);
        }
        const std::string path = platform::JoinPath(m_pictures.c_str(), "main-panels.png").str();
        std::string error;
        if (!canvas.SavePng(path.c_str(), &error))
            throw StepFailed("cannot write " + path + ": " + error);
        std::printf("  %zu panels drawn with their cut and seam lines in %s\n", panels.size(), path.c_str());
    }

    // The reference main's developed panels as cutting files: the layered DXF with a
    // block per panel, the block DXF of the cutting tables with each panel's cut
    // outline joined, and the DAZ file of the Gerber tables.
    void WriteReferenceMainCuttingFiles()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        CSailCuttingPattern& pattern = m_main->pattern;
        std::vector<Panel2d*> developed;
        int counter = 1;
        pattern.GetRootZone().GetAllPanels(developed, counter);
        if (developed.empty())
            pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
        const CString job("Reference main");
        const std::string layered = platform::JoinPath(m_pictures.c_str(), "main-layered.dxf").str();
        const std::string block = platform::JoinPath(m_pictures.c_str(), "main-block.dxf").str();
        const std::string daz = platform::JoinPath(m_pictures.c_str(), "main.daz").str();
        dxfWriter layeredWriter(CString(layered.c_str()), job, false);
        AeronautDXFWriter blockWriter(CString(block.c_str()), job, false);
        dazWriter dazFile(CString(daz.c_str()), job, false);
        const std::pair<panelWriter*, std::string> files[] = {
            {&layeredWriter, layered}, {&blockWriter, block}, {&dazFile, daz}};
        for (const auto& [writer, path] : files) {
            writer->StartDocument(0);
            pattern.WritePanels(*writer, -1);
            writer->EndDocument();
            std::string text;
            if (!platform::ReadTextFile(path.c_str(), text) || text.empty())
                throw StepFailed("cannot write " + path);
            std::printf("  %s: %zu bytes\n", path.c_str(), text.size());
        }
    }

    // The reference main's surface as STL (millimetres) and its developed panels as a
    // NestFab nesting job; make run checks both with admesh and xmllint.
    void WriteReferenceMainStlAndNestingJob()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        const std::string stlPath = platform::JoinPath(m_pictures.c_str(), "main.stl").str();
        CSTLWriter stl(CString(stlPath.c_str()));
        stl.StartDocument();
        stl.StartBlock(CString("main"), CString("0"), Point3d(0, 0, 0), Point3d(0, 0, 0));
        m_main->sail->GetSurface(0.0).Render(stl, true, false);
        stl.EndBlock(CString("main"));
        stl.EndDocument();
        const std::string nestPath = platform::JoinPath(m_pictures.c_str(), "main-nest.xml").str();
        NestFabXMLWriter nest(CString(nestPath.c_str()), CString("Reference main"), false);
        nest.StartDocument(0);
        m_main->pattern.WritePanels(nest, -1);
        nest.EndDocument();
        for (const std::string& path : {stlPath, nestPath}) {
            std::string text;
            if (!platform::ReadTextFile(path.c_str(), text) || text.empty())
                throw StepFailed("cannot write " + path);
            std::printf("  %s: %zu bytes\n", path.c_str(), text.size());
        }
        std::printf("  %zu panels recorded for the nested sheets\n", nest.GetParts().size());
    }

    // The reference main's printed sheets: the panel sheet, the first detail page, the
    // first production page and the design data page into a PDF of US Letter pages at
    // 300 dpi (the sheets place their text at fixed pixel offsets made for printer
    // resolutions), and the panel sheet as a picture.
    // The main's production sheet and design data as the design data file holds them,
    // and a camera recovered from the view it had of the main (a synthetic photograph:
    // the calibration points where the true camera shows them, the solve started 5 cm
    // and a few degrees off).
    void WriteDesignDataAndCalibrateCamera()
    {
        if (!m_main)
            throw StepFailed("the reference main was not designed");
        const std::string path = platform::JoinPath(m_pictures.c_str(), "main-design-data.txt").str();
        std::FILE* file = platform::OpenTextFile(path.c_str(), "w");
        if (!file)
            throw StepFailed("cannot create " + path);
        m_main->sail->WriteDesignData(file, nullptr);
        if (std::fclose(file) != 0)
            throw StepFailed("cannot write " + path);
        std::string text;
        if (!platform::ReadTextFile(path.c_str(), text) || text.find("\nSection Data\n") == std::string::npos)
            throw StepFailed(path + " holds no section data");
        std::printf("  production sheet and design data written to %s (%zu lines)\n", path.c_str(),
                    static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));

        CFlyingRireVavuru flying;
        flying.SetBaseSail(m_main->sail.get(), true);
        flying.SetCameraFoV(Point2d(60.0, 40.0));
        const Point3d eye(0.2, 0.6, 3.0);
        const Point3d target(0.0, 0.5, 0.0);
        flying.SetCameraPosition(eye);
        flying.SetCameraDirection(target);
        flying.BuildCalibrationPoints(0.0);
        const std::vector<CSailPoseCalibrator::CalibrationPoint> seen = flying.GetSailPoseCalibrator().GetPoints();
        flying.SetCameraPosition(eye + Point3d(0.03, -0.02, 0.04));
        flying.SetCameraDirection(target + Point3d(0.05, 0.03, 0.0));
        for (size_t i = 0; i < seen.size(); ++i)
            flying.GetSailPoseCalibrator().UpdatePoint(seen[i].imagePoint, static_cast<int>(i));
        flying.RunCalibration(1200, 800);
        const Point3d p = flying.GetCameraPosition();
        const Point3d d = flying.GetCameraDirection();
        std::printf("  camera recovered from head, clew and tack on a 1200 x 800 picture: eye (%.4f, %.4f, %.4f), "
                    "looking at (%.4f, %.4f, %.4f), roll %.3f deg, error %.3g px^2 (true eye (%.4f, %.4f, %.4f))\n",
                    p.x, p.y, p.z, d.x, d.y, d.z, flying.GetCameraRoll() * modelunits::kDegreesPerRadian,
                    flying.GetSailPoseCalibrator().GetError(), eye.x, eye.y, eye.z);
        if (!flying.GetSailPoseCalibrator().GetMessage().empty())
            throw StepFailed("the pose solve failed: " + flying.GetSailPoseCalibrator().GetMessage());
        if ((p - eye).norm() > 5e-3)
            throw StepFailed("the recovered camera is not where the picture was taken from");
    }

    void PrintReferenceMainSheets()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        constexpr int kWidth = 2550, kHeight = 3300, kDpi = 300, kDetailsPerPage = 3;
        CSailRender render(&m_main->pattern);
        const std::string pdf = platform::JoinPath(m_pictures.c_str(), "main-sheets.pdf").str();
        platform::PdfPageDevice printer(pdf, kWidth, kHeight, kDpi);
        if (printer.StartDoc("Reference main") <= 0)
            throw StepFailed("cannot start " + pdf);
        render.PrintPanels(&printer, CString("Reference main"), true);
        printer.EndPage();
        render.PrintPanelsDetails(&printer, CString("Reference main details"), 0, kDetailsPerPage);
        printer.EndPage();
        // The detail pages show the developed panels: side by side they cover the sail
        // once, not more.
        std::vector<Panel2d*> developed;
        int counter = 1;
        m_main->pattern.GetRootZone().GetAllPanels(developed, counter);
        double panelArea = 0.0;
        for (Panel2d* panel : developed)
            panelArea += panel ? panel->GetArea() : 0.0;
        const double sailArea = m_main->sail->GetSurface(0.0).GetArea(m_main->sail.get());
        std::printf("  %zu developed panels of %s on a sail of %s\n", developed.size(), Area(panelArea).c_str(),
                    Area(sailArea).c_str());
        if (developed.empty())
            throw StepFailed("the detail page found no developed panel");
        if (!(panelArea < 1.05 * sailArea))
            throw StepFailed("the developed panels overlap: " + Area(panelArea) + " on a sail of " + Area(sailArea));
        // The text sheets print on a page their caller starts.
        printer.StartPage();
        render.PrintProduction(&printer, CString("Reference main production"), 1);
        printer.EndPage();
        printer.StartPage();
        render.PrintDesign(&printer, CString("Reference main design"), 1);
        printer.EndPage();
        if (printer.EndDoc() <= 0)
            throw StepFailed("cannot write " + pdf);
        std::printf("  panel sheet, a detail page and the production and design data printed to %s (%d pages)\n",
                    pdf.c_str(), printer.GetPageCount());

        platform::CairoCanvas canvas(kWidth, kHeight, platform::Rgba{255, 255, 255, 255});
        canvas.SetDpi(kDpi);
        CDC dc(&canvas);
        render.PrintPanels(&dc, CString("Reference main"), true);
        const std::string png = platform::JoinPath(m_pictures.c_str(), "main-sheet.png").str();
        std::string error;
        if (!canvas.SavePng(png.c_str(), &error))
            throw StepFailed("cannot write " + png + ": " + error);
        std::printf("  panel sheet drawn in %s\n", png.c_str());
    }

    // The editor's 2D views of the reference main: the design view with its rig,
    // outline, sections, battens, details and the batten spacings along luff and
    // leech, and the camber plot over its maximum-depth curve.
    void DrawReferenceMainDesignViews()
    {
        constexpr int kViewWidth = 1200;
        constexpr int kViewHeight = 900;
        // The reference main with a set of battens, so that the spacings show.
        std::unique_ptr<CBasicSail> battened = m_main->boat.Sail(referencedesigns::SailKind::Main);
        battened->AddIMSBattens(4, false);
        CBasicSail& sail = *battened;
        struct Picture {
            const char* name;
            bool plot;
        };
        for (const Picture& picture : {Picture{"main-design-view.png", false}, Picture{"main-camber-plot.png", true}}) {
            platform::CairoCanvas canvas(kViewWidth, kViewHeight, platform::Rgba{255, 255, 255, 255});
            if (picture.plot) {
                CDC dc(&canvas);
                referencedesigns::DrawCamberPlot(&dc, sail, kViewWidth, kViewHeight);
            } else {
                Gdiplus::Graphics g(&canvas);
                referencedesigns::DrawDesignView(g, sail, kViewWidth, kViewHeight);
            }
            const std::string png = platform::JoinPath(m_pictures.c_str(), picture.name).str();
            std::string error;
            if (!canvas.SavePng(png.c_str(), &error))
                throw StepFailed("cannot write " + png + ": " + error);
            std::printf("  %s drawn in %s\n", picture.plot ? "camber plot" : "design view", png.c_str());
        }
    }

    // The main's camber as the parameter quick editor shows it: the two handle curves
    // fitted to its sections, their legs and the seven handles, over the height and
    // camber axes.
    void DrawMainCamberEditor()
    {
        constexpr int kEditorWidth = 800;
        constexpr int kEditorHeight = 500;
        std::unique_ptr<CBasicSail> main = m_main->boat.Sail(referencedesigns::SailKind::Main);
        // The plot's origin and zoom, as a host window sets them.
        main->SetVZoom(1.0);
        main->SetVOffset(Point2i(60, kEditorHeight - 60));
        CParamQuickEditor editor(main.get(), CSailSection::Camber);
        platform::CairoCanvas canvas(kEditorWidth, kEditorHeight, platform::Rgba{255, 255, 255, 255});
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> handles;
        editor.DrawCurve(g, kEditorWidth, kEditorHeight, &handles);
        for (selectPoint* p : handles)
            delete p;
        const std::string png = platform::JoinPath(m_pictures.c_str(), "main-camber-editor.png").str();
        std::string error;
        if (!canvas.SavePng(png.c_str(), &error))
            throw StepFailed("cannot write " + png + ": " + error);
        const Point3d joint = editor.GetLowerCurve().GetControlPoint(3);
        std::printf("  camber turns at %.1f %% of the luff (%.2f), drawn in %s\n", joint.x, joint.y, png.c_str());
    }

    // A sail and hull drawn in a CAD program, read from its 3DM file: its unit, layers
    // and named curves. Its hull mesh stands in for the reference hull in the 3D boat.
    void ReadImportedModel()
    {
        const std::string path = platform::JoinPath(m_folder.c_str(), "imported_sail.3dm").str();
        m_imported = std::make_unique<Filehandler_3dm>();
        if (!m_imported->Load(CString(path.c_str())))
            throw StepFailed("cannot read the 3DM model " + path);
        std::printf("  %s: unit scale %g (metres per file unit)\n", path.c_str(), m_imported->GetONUnitScale());
        std::printf("  layers:");
        for (int i = 0; i < m_imported->GetLayers(); ++i)
            std::printf(" %s", platform::DisplayText(m_imported->GetLayerName(i).GetString()).c_str());
        std::printf("\n");
        // Every named polyline: the empty prefix matches them all.
        std::vector<std::vector<Point3d>> curves;
        std::vector<CString> names;
        m_imported->GetObjectPoints("", curves, names);
        if (curves.empty())
            throw StepFailed("the 3DM model holds no named curves");
        for (size_t i = 0; i < curves.size(); ++i)
            std::printf("  curve \"%s\": %zu points from (%.2f, %.2f) to (%.2f, %.2f) m\n",
                        platform::DisplayText(names[i].GetString()).c_str(), curves[i].size(), curves[i].front().x,
                        curves[i].front().y, curves[i].back().x, curves[i].back().y);
        std::printf("  %d battens, %d mould sections\n", m_imported->GetCountOfBattens(),
                    m_imported->GetCountOfMouldCurves());
    }

    // A main designed elsewhere and drawn as named polylines in a 3DM file: a main of
    // the reference rig made from it, how far the fitted design lies from the drawing,
    // its fitted sections, and its plan with the drawn edges over it.
    void FitImportedMain()
    {
        const std::string path = platform::JoinPath(m_folder.c_str(), "imported_main.3dm").str();
        auto import = std::make_unique<CRireVavuruImport3DM>();
        if (!import->Load(CString(path.c_str())))
            throw StepFailed("cannot read the 3DM design " + path);
        import->InitPostLoad();
        if (import->GetLuffPointsFinal().empty())
            throw StepFailed("the 3DM design has no luff, leech, foot and head");
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
        CRireVavuruImport3DM* design = import.release();
        sail->CreateDesign(design, CBasicSail::Main);
        sail->rebuild_surface();
        std::printf("  %s: %zu sections, %zu battens, %zu reef lines, %zu seams drawn\n", path.c_str(),
                    design->GetSection3DM().size(), design->GetBattens3DM().size(),
                    design->GetReefLines3DM().size(), design->GetSeams3DM().size());
        const std::string report = design->GetErrorReport(*sail);
        for (size_t start = 0; start < report.size();) {
            const size_t end = report.find('\n', start);
            std::printf("  %s\n", report.substr(start, end - start).c_str());
            start = end == std::string::npos ? report.size() : end + 1;
        }
        // The fitted leech against the drawn one: in the side view, where the roach is
        // fitted, and across, where it follows the fitted sections' twist.
        int leechCount = 0;
        const Point3i* fittedLeech = sail->GetMeasure().GetLeechPoints(leechCount);
        const std::vector<Point3i> drawnLeech = design->GetLeechPointsFinal();
        double sideView = 0.0, across = 0.0;
        for (int i = 0; i < leechCount; ++i) {
            Point3d p(fittedLeech[i]);
            across = std::max(across, std::fabs(p.y));
            p.y = 0.0;
            sideView = std::max(sideView, CRireVavuruImport3DM::MeanDistance({p}, drawnLeech));
        }
        std::printf("  fitted leech from the drawn leech: at most %.1f mm in the side view, %.1f mm across\n",
                    sideView / 100.0, across / 100.0);
        for (CSailSection* s : sail->GetSections())
            std::printf("  fitted section at %.3f: camber %.2f %%, draft %.2f %%, twist %.2f deg\n", s->GetPosition(),
                        s->GetCamber(), s->GetDraft(), s->GetTwist());
        const std::string png = platform::JoinPath(m_pictures.c_str(), "import-main.png").str();
        DrawPlan(*sail, Corners(*sail), png,
                 {design->GetLuffPointsFinal(), design->GetLeechPointsFinal(), design->GetFootPointsFinal(),
                  design->GetHeadPointsFinal()});
        std::printf("  plan with the drawn edges over it in %s\n", png.c_str());
    }

    // The reference boat in 3D through the design scene: rig, hull, the main in its
    // developed cross-cut panels with their seam skirts and seams, the genoa and the sea
    // grid, peeled on the OpenGL 3.3 path and sorted on the OpenGL 2 path.
    void DrawBoat3D()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
        genoa->rebuild_surface();
        PaintReferenceMainPanels();
        const struct {
            int level;
            unsigned peelLayers;
            const char* file;
        } paths[] = {{3, 3, "boat-3d.png"}, {2, 0, "boat-3d-gl2.png"}};
        for (const auto& path : paths) {
            // Below 3.3 the context factory takes the OpenGL 2 path.
            platform::GLDevice::CapContextVersion(path.level == 2 ? 3 : 0, path.level == 2 ? 2 : 0);
            platform::GLDevice device(kBoatPictureWidth, kBoatPictureHeight);
            std::unique_ptr<QV3DRenderSystem> system(QV3DRenderSystem::GenerateContext(&device));
            platform::GLDevice::CapContextVersion(0, 0);
            if (!system)
                throw StepFailed("no OpenGL context: " + device.Error());
            if (!system->MakeCurrentContext(&device))
                throw StepFailed("the OpenGL context cannot be made current");
            const int level = system->GetMajorGLVersion();
            platform::RgbaImage picture = RenderBoat(*system, *genoa, path.peelLayers);
            system->ReleaseContext();
            system->DestroyContext(&device);

            const std::string file = platform::JoinPath(m_pictures.c_str(), path.file).str();
            std::string error;
            if (!platform::SaveImageFile(file.c_str(), picture, &error))
                throw StepFailed("cannot write " + file + ": " + error);
            std::printf("  rig, hull, main in %d developed cross-cut panels with seam skirts and genoa drawn in %s "
                        "(OpenGL %s, %s)\n",
                        m_main->pattern.GetRootZone().GetTotalNumPanels(), file.c_str(), level == 3 ? "3.3" : "2",
                        path.peelLayers ? "depth-peeled" : "sorted transparency");
        }
        DrawReefedMainGL();
    }

    // The reference main given a slab reef (the reference designs have none), shown
    // reefed through its own display list on the legacy OpenGL path, seen from the side
    // at the older views' scale.
    void DrawReefedMainGL()
    {
        std::unique_ptr<CBasicSail> main = m_main->boat.Sail(referencedesigns::SailKind::Main);
        main->GetReefingPoints().push_back(new CSailReefPoint(15.0, 18.0, 4, 0, 0));
        main->SetDisplayReefingPoint(0);
        main->ShowSurface(true);
        main->ShowSections(true);
        main->ShowVerticals(true);
        main->ShowBattens(true);
        main->ShowDetails(true);
        platform::HeadlessGLContext gl(kReefedPictureSize, kReefedPictureSize);
        if (!gl.IsValid())
            throw StepFailed("no legacy OpenGL context: " + gl.Error());
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.2, 1.2, -1.2, 1.2, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // From starboard: z up the picture.
        glRotated(-90.0, 1.0, 0.0, 0.0);
        const CGLEnabledView::CGLDispList* list = main->GetGLDispList(nullptr, true, true);
        glCallList(list->GetListId());
        glFinish();
        const platform::RgbaImage picture = gl.ReadPixels();
        int drawn = 0;
        for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4)
            if (picture.pixels[i] != 255 || picture.pixels[i + 1] != 255 || picture.pixels[i + 2] != 255)
                ++drawn;
        if (drawn == 0)
            throw StepFailed("the reefed main drew nothing");
        const std::string file = platform::JoinPath(m_pictures.c_str(), "main-reefed-gl.png").str();
        std::string error;
        if (!platform::SaveImageFile(file.c_str(), picture, &error))
            throw StepFailed("cannot write " + file + ": " + error);
        std::printf("  main reefed at %.0f %% of its luff (turned %.2f degrees) drawn from its display list in %s\n",
                    main->GetReefingPoints()[0]->GetLuffPos(), main->GetReefingRotationAngle(), file.c_str());
    }

    // The reference main's sizes, stations and battens as a design file of the older
    // design program with its rig file, read back through the legacy import onto the
    // reference rig: its lengths beside the reference main's and its plan drawn.
    void RoundTripLegacyMain()
    {
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
        main->rebuild_surface();
        const std::string design = platform::JoinPath(m_pictures.c_str(), "legacy-main.mnd").str();
        const std::string rigFile = platform::JoinPath(m_pictures.c_str(), "legacy-main.rig").str();
        CMainDoc doc;
        referencedesigns::FillLegacyMain(doc, boat, *main, rigFile);
        if (!doc.DoSave(design.c_str(), TRUE))
            throw StepFailed("cannot write " + design);
        std::printf("legacy design file %s (%ju bytes) and rig file %s (%ju bytes)\n", design.c_str(),
                    static_cast<uintmax_t>(std::filesystem::file_size(design)), rigFile.c_str(),
                    static_cast<uintmax_t>(std::filesystem::file_size(rigFile)));

        const referencedesigns::ReferenceBoat onto = referencedesigns::MakeBoat();
        CBrel6Import importer(design.c_str());
        std::unique_ptr<CBasicSail> imported(importer.GetDesign(onto.rig.get()));
        if (!imported)
            throw StepFailed("the legacy import read no design from " + design);
        imported->rebuild_surface();
        std::printf("%-10s %14s %14s\n", "", "reference", "legacy import");
        const std::pair<const char*, std::pair<int, int>> lengths[] = {
            {"luff", {main->GetLuffLength(), imported->GetLuffLength()}},
            {"leech", {main->GetLeechLength(), imported->GetLeechLength()}},
            {"foot", {main->GetFootLength(), imported->GetFootLength()}},
            {"mast", {boat.rig->GetMastHeight(0), onto.rig->GetMastHeight(0)}},
            {"boom", {boat.rig->GetBoomLength(0), onto.rig->GetBoomLength(0)}},
        };
        for (const auto& [name, pair] : lengths)
            std::printf("%-10s %14s %14s\n", name, Length(pair.first).c_str(), Length(pair.second).c_str());
        std::printf("%-10s %14zu %14zu\n", "battens", main->GetBattenList().size(), imported->GetBattenList().size());
        // The older program's sail as a mold measures its own luff along the sail.
        CBrelSailMold mold(design.c_str());
        std::printf("%-10s %14s %14s (measured on the legacy sail)\n", "luff", Length(main->GetLuffLength()).c_str(),
                    Length(mold.GetLuffLength()).c_str());
        const std::string plan = platform::JoinPath(m_pictures.c_str(), "legacy-main.png").str();
        DrawPlan(*imported, Corners(*imported), plan);
        std::printf("  plan drawn in %s\n", plan.c_str());
    }

    // The reference boat's sails (the main with its cutting pattern), rig and hull in one
    // design document, read back and listed; an operating set holding the main's grid
    // as its sail mesh, written as STL and as the aerodynamic summary text.
    void SaveDesignDocument()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        referencedesigns::ReferenceBoat& boat = m_main->boat;
        CquorrbaseDoc doc;
        // Built with the Add operations, the document leaves its records to us.
        struct FreeRecords {
            CquorrbaseDoc& doc;
            ~FreeRecords() { DeleteRecords(doc); }
        } freeRecords{doc};
        doc.AddRig(boat.rig.get());
        doc.AddHull(boat.hull.get());
        doc.AddSail(m_main->sail.get(), &m_main->pattern, nullptr, referencedesigns::Name(referencedesigns::SailKind::Main));
        std::vector<std::unique_ptr<CBasicSail>> sails;
        using referencedesigns::SailKind;
        for (SailKind kind : {SailKind::Genoa, SailKind::Spinnaker, SailKind::Asym}) {
            sails.push_back(boat.Sail(kind));
            doc.AddSail(sails.back().get(), nullptr, nullptr, referencedesigns::Name(kind));
        }

        // The main's grid in metres, half a metre apart.
        const double unitsPerMetre = FromMetres(1.0);
        int nu = 0;
        int nv = 0;
        const std::unique_ptr<Point3i[]> grid(m_main->sail->GetMesh(FromMetres(0.5), nu, nv));
        if (!grid || nu < 2 || nv < 2)
            throw StepFailed("the reference main gave no grid");
        std::vector<Point3d> lattice;
        for (int i = 0; i < nu * nv; ++i)
            lattice.emplace_back(grid[i].x / unitsPerMetre, grid[i].y / unitsPerMetre, grid[i].z / unitsPerMetre);
        auto* mesh = new CSailMeshRecord(referencedesigns::Name(SailKind::Main), lattice.data(), nu, nv, CBasicSail::Main);
        mesh->SetTotalArea(m_main->sail->GetSurface(0.0).GetArea(m_main->sail.get()) / (unitsPerMetre * unitsPerMetre));
        auto* set = new COpSetRecord("Upwind 12 kn", 0, 1);
        set->GetMeshRecord().AddSailMesh(mesh);
        set->AddRireVavuru(doc.GetSail(referencedesigns::Name(SailKind::Main))->GetMostRecent()->GetID());
        doc.AddOpSet(set, true);

        const std::string path = platform::JoinPath(m_pictures.c_str(), "boat.qdoc").str();
        if (!doc.OnSaveDocument(path.c_str()))
            throw StepFailed("cannot write " + path);
        const char* mainName = referencedesigns::Name(SailKind::Main);
        CquorrbaseDoc back;
        const bool opened = back.OnOpenDocument(path.c_str());
        // The loaded records never free the sails, patterns, hulls and rigs they made.
        struct FreeDesigns {
            CquorrbaseDoc& doc;
            ~FreeDesigns() { DeleteDesignObjects(doc); }
        } freeDesigns{back};
        if (!opened)
            throw StepFailed("cannot read " + path + " back");
        std::printf("%s: %zu sails, %zu hulls, %zu rigs, %zu operating sets; next free id %d\n", path.c_str(),
                    back.GetSailList().size(), back.GetHullList().size(), back.GetRigList().size(),
                    back.GetOpSetList().size(), back.GetFreeID());
        for (CQBSailRecord* sail : back.GetSailList())
            for (CRireVavuruRecord* design : *sail)
                std::printf("  sail %-10s %s  id %d%s\n", sail->GetSailName().GetString(),
                            design->GetVersionString().GetString(), design->GetID(),
                            design->GetPanelLayout() != nullptr ? "  with its cutting pattern" : "");
        for (CHullRecord* hull : back.GetHullList())
            std::printf("  hull       %s  id %d\n", hull->GetVersionString().GetString(), hull->GetID());
        for (CRigRecord* rig : back.GetRigList())
            std::printf("  rig        %s  id %d\n", rig->GetVersionString().GetString(), rig->GetID());
        if (back.GetSailList().size() != doc.GetSailList().size() || back.GetOpSetList().size() != 1 ||
            back.GetSail(mainName) == nullptr || back.GetSail(mainName)->GetMostRecent()->GetPanelLayout() == nullptr)
            throw StepFailed("the design document read back differs from the one stored");
        COpSetRecord* loadedSet = back.GetOpSetList().front();
        std::printf("  operating set \"%s\" %s  id %d: %d sail mesh of %d x %d nodes, design ids", loadedSet->GetName().GetString(),
                    loadedSet->GetVersionString().GetString(), loadedSet->GetID(), loadedSet->GetNumSails(), nu, nv);
        for (int id : loadedSet->GetRireVavurus())
            std::printf(" %d", id);
        std::printf("\n");

        const std::string stl = platform::JoinPath(m_pictures.c_str(), "main-grid.stl").str();
        loadedSet->ExportSTL(stl.c_str(), false, 0.0);
        if (!platform::FileExists(stl.c_str()))
            throw StepFailed("no STL file was written to " + stl);
        std::printf("  the main's grid as STL in %s\n", stl.c_str());
        // The same grid through the record's own writer, placed on the boat, with the
        // structured grid file beside it.
        const std::string aero = platform::JoinPath(m_pictures.c_str(), "main-aero.stl").str();
        mesh->WriteSTL(aero.c_str(), false, 0.0);
        const std::string aeroGrid = platform::JoinPath(m_pictures.c_str(), "main-aero.x").str();
        if (!platform::FileExists(aero.c_str()) || !platform::FileExists(aeroGrid.c_str()))
            throw StepFailed("no aero grid was written to " + aero);
        std::printf("  the main's aero grid as %s with its grid file %s\n", aero.c_str(), aeroGrid.c_str());
        const std::string tfa = platform::JoinPath(m_pictures.c_str(), "upwind.tfa").str();
        loadedSet->ExportTFA(tfa.c_str());
        platform::TextFileReader summary(tfa.c_str());
        if (!summary.IsOpen())
            throw StepFailed("no summary was written to " + tfa);
        std::printf("  aerodynamic summary %s:\n", tfa.c_str());
        for (std::string line; summary.ReadLine(line);)
            std::printf("    %s\n", Text(line.c_str()).c_str());
    }

    // The rig and hull as a STEP file in millimetres, and a CFD result of the main.
    void WriteStepBoatAndCfd()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        // The boat as a STEP file (make run opens it with OpenCASCADE's reader):
        // spars and hull as bounded B-spline faces, wires and lines as curves.
        const std::string step = platform::JoinPath(m_pictures.c_str(), "boat.step").str();
        CSTEPRenderer stepWriter(step.c_str());
        stepWriter.StartDocument();
        m_main->boat.rig->DrawMesh(stepWriter);
        m_main->boat.hull->DrawMesh(stepWriter, m_main->boat.HullShift());
        stepWriter.EndDocument();
        const int stepFaces = CountStepEntities(step, "ADVANCED_FACE(");
        if (stepFaces == 0)
            throw StepFailed("no face was written to " + step);
        std::printf("  rig and hull as %d STEP faces and %d composite curves in %s\n", stepFaces,
                    CountStepEntities(step, "COMPOSITE_CURVE("), step.c_str());
        ShowMainCfdResult();
    }

    // The reference rig and hull as one 3D DXF drawing, a block each spar, wire group and
    // hull part, and the main's cross-cut panels as AAMA pattern files and as one
    // GraphCam file, in the settings' DXF unit (mm).
    void WriteExchangeFiles()
    {
        if (!m_main)
            throw StepFailed("the reference main has no cutting pattern");
        const std::string drawing = platform::JoinPath(m_pictures.c_str(), "rig-hull.dxf").str();
        CDXFRenderer dxf(drawing.c_str());
        dxf.StartDocument();
        m_main->boat.rig->DrawMesh(dxf);
        m_main->boat.hull->DrawMesh(dxf, m_main->boat.HullShift());
        dxf.EndDocument();
        const int blocks = CountDxfEntities(drawing, "BLOCK");
        if (blocks == 0)
            throw StepFailed("no block was written to " + drawing);

        // The mast's technical drawings, side and front view one block each, the front
        // view set off beside the side view by the side view's extents.
        const std::string mast = platform::JoinPath(m_pictures.c_str(), "mast.dxf").str();
        DXFRender2D technical;
        if (!technical.StartDocument(mast.c_str()))
            throw StepFailed("cannot write " + mast);
        CRigData& rig = *m_main->boat.rig;
        technical.StartBlock("MAST_XZ", "0");
        rig.DrawRigTechnicalXZ(technical, 0, MAST_MAX_BEND);
        technical.EndBlock();
        Point2d lo;
        Point2d hi;
        technical.GetExtents(lo, hi);
        technical.SetGlobalOffset(Point2d(hi.x - lo.x + FromMetres(1.0), 0.0));
        technical.StartBlock("MAST_YZ", "0");
        rig.DrawRigTechnicalYZ(technical, 0, MAST_MAX_BEND);
        technical.EndBlock();
        if (!technical.EndDocument())
            throw StepFailed("cannot complete " + mast);
        const int mastOutlines = CountDxfEntities(mast, "POLYLINE");
        if (mastOutlines == 0)
            throw StepFailed("no mast outline was written to " + mast);
        std::printf("  the mast's technical drawings as %d lines and %d polylines in %s\n",
                    CountDxfEntities(mast, "LINE"), mastOutlines, mast.c_str());
        std::printf("  rig and hull in %d blocks, %d 3D faces and %d polylines in %s\n", blocks,
                    CountDxfEntities(drawing, "3DFACE"), CountDxfEntities(drawing, "POLYLINE"), drawing.c_str());

        // The whole boat: the sails place themselves in the rig as they export.
        const std::string boat = platform::JoinPath(m_pictures.c_str(), "boat.dxf").str();
        std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
        for (CBasicSail* sail : {m_main->sail.get(), genoa.get()}) {
            sail->ShowSurface(true);
            sail->ShowSections(true);
            sail->ShowBattens(true);
        }
        CDXFRenderer boatDxf(boat.c_str());
        boatDxf.StartDocument();
        m_main->boat.rig->DrawMesh(boatDxf);
        m_main->boat.hull->DrawMesh(boatDxf, m_main->boat.HullShift());
        m_main->sail->DrawMesh(boatDxf);
        genoa->DrawMesh(boatDxf);
        boatDxf.EndDocument();
        const int boatBlocks = CountDxfEntities(boat, "BLOCK");
        if (boatBlocks <= blocks)
            throw StepFailed("the sails wrote no block to " + boat);
        std::printf("  the boat with its main and genoa in %d blocks in %s\n", boatBlocks, boat.c_str());

        const std::string aama = platform::JoinPath(m_pictures.c_str(), "main-aama.dxf").str();
        for (const auto& entry : std::filesystem::directory_iterator(m_pictures))
            if (entry.path().filename().string().rfind("main-aama_", 0) == 0)
                std::filesystem::remove(entry.path());
        AAMAdxfWriter patterns(aama.c_str(), "", false);
        patterns.StartDocument(0);
        m_main->pattern.WritePanels(patterns, -1);
        patterns.EndDocument();
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_pictures))
            files += entry.path().filename().string().rfind("main-aama_", 0) == 0 ? 1 : 0;
        if (files == 0)
            throw StepFailed("no AAMA pattern file was written beside " + aama);
        std::printf("  the main's panels as %d AAMA pattern files main-aama_<panel>.dxf\n", files);

        const std::string graphCam = platform::JoinPath(m_pictures.c_str(), "main-graphcam.dxf").str();
        GraphCamDXFWriter cutter(graphCam.c_str(), "", false);
        cutter.StartDocument(0);
        m_main->pattern.WritePanels(cutter, -1);
        cutter.EndDocument();
        const int outlines = CountDxfEntities(graphCam, "POLYLINE");
        if (outlines == 0)
            throw StepFailed("no cut outline was written to " + graphCam);
        std::printf("  and as %d cut outlines in %s\n", outlines, graphCam.c_str());
    }

    // A mold drawing another program made (flat panels and one fibre layer with its
    // yarn head, metres) built into a mold, inflated onto its rebuilt mould and drawn
    // from abeam: the panels' input edges and the fibre paths of every string.
    void BuildDxfMold()
    {
        const std::string path = DataFile("dxf-mold.dxf");
        DXFData drawing;
        if (!DXFReader::ReadFile(path, drawing))
            throw StepFailed("dxf-mold.dxf holds no readable drawing");
        DXFSailMold mold(path.c_str());
        mold.CreateFromDXFData(&drawing);
        const int panels = static_cast<int>(mold.getDAZPanels()->size());
        if (panels != 3 || mold.GetNumFiberGroups() != 1 || !mold.GtFiberGroupHasConf(0))
            throw StepFailed("dxf-mold.dxf gave " + std::to_string(panels) + " panels and " +
                             std::to_string(mold.GetNumFiberGroups()) + " fibre groups");
        mold.Inflate();
        mold.SetFiberGroupShowAll(0, true);
        std::printf("  %d panels, %.2f m high, fibre group %s of %d paths, header \"%s\"\n", panels,
                    mold.getVerticalSizeEstimate() / 100000.0, mold.GetFiberGoupName(0).GetString(),
                    mold.GetFiberGroup(0)->GetNumPaths(), mold.GetFileText().Left(mold.GetFileText().Find('\r')).GetString());

        constexpr int kMoldPictureSize = 400;
        platform::HeadlessGLContext context(kMoldPictureSize, kMoldPictureSize);
        if (!context.IsValid())
            throw StepFailed("no OpenGL context: " + context.Error());
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Seen from abeam, model units: x to the right, z up, the 6 m layout in the middle.
        glOrtho(-100000.0, 500000.0, -50000.0, 650000.0, -1e6, 1e6);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-90.0, 1.0, 0.0, 0.0);
        mold.DrawInputGL();
        glFinish();
        const std::string png = platform::JoinPath(m_pictures.c_str(), "dxf-mold.png").str();
        std::string error;
        if (!platform::SaveImageFile(png.c_str(), context.ReadPixels(), &error))
            throw StepFailed("cannot write " + png + ": " + error);
        std::printf("  %d head paths drawn in %s\n", mold.GetFiberGroup(0)->GetNumHeadPaths(), png.c_str());
    }

    // The reference rig's beam and cable model at 0.25 m chords, before any sail acts on
    // it: its nodes, its elements by kind, and the model drawn from abeam.
    void BuildReferenceRigModel()
    {
        std::unique_ptr<CRigData> rig = referencedesigns::MakeRig();
        CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{}, rig.get());
        model.Init(nullptr);
        model.SetUsePreBend(false);
        model.BuildSparsAndCables(0.25, false);
        CString errors;
        if (model.CheckForBuildErrors(errors))
            throw StepFailed(std::string("the rig model has build errors: ") + errors.GetString());
        std::map<int, int> byType;
        for (const auto& [id, e] : model.getElements().getElements())
            ++byType[e.type];
        std::printf("  %d nodes, %d elements:", static_cast<int>(model.getNodes().getNodes().size()),
                    static_cast<int>(model.getElements().getElements().size()));
        for (const auto& [type, count] : byType) {
            BeamElem kind;
            kind.type = static_cast<BeamElem::Type>(type);
            std::printf(" %d %s", count, kind.GetTypeString().GetString());
        }
        std::printf("\n");

        const std::string png = DrawRigPicture("rig-model.png", [&model] { referencedesigns::DrawRigModelFromAbeam(model); });
        std::printf("  drawn in %s\n", png.c_str());
    }

    // The analysis scene drawn headless on the OpenGL 3.3 path: setup places the camera
    // and fills the scene, given the render system for its fonts. The picture's top row
    // comes first.
    template <class Setup>
    platform::RgbaImage RenderAnalysisScene(int width, int height, Setup setup)
    {
        platform::GLDevice device(width, height);
        std::unique_ptr<QV3DRenderSystem> system(QV3DRenderSystem::GenerateContext(&device));
        if (!system)
            throw StepFailed("no OpenGL context: " + device.Error());
        if (!system->MakeCurrentContext(&device))
            throw StepFailed("the OpenGL context cannot be made current");
        platform::RgbaImage picture(width, height);
        {
            QV3DCADCamera camera;
            camera.m_width = width;
            camera.m_height = height;
            QV3DSceneManagerMesh scene(system.get());
            scene.InitMaterials();
            scene.InitSceneGraph();
            scene.InitStandardLighting();
            setup(*system, scene, camera);
            scene.ProcessSceneGraph();
            scene.Render(camera, 3, -1);
            scene.RenderOverlays(camera);
            glFinish();
            platform::RgbaImage upward(width, height);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
            for (int y = 0; y < height; ++y)
                std::copy_n(upward.At(0, height - 1 - y), width * 4, picture.At(0, y));
            scene.ClearAll();
        }
        system->ReleaseContext();
        system->DestroyContext(&device);
        return picture;
    }

    // The solved rig as the analysis display's deformed-rig view shows it from abeam,
    // displacements twentyfold, into a file of the pictures folder; returns its path.
    std::string DrawDeformedRig(CBeamAnalysisNew& model, const char* name)
    {
        constexpr int kWidth = 320;
        constexpr int kHeight = 480;
        const double mast = model.GetMastLength();
        const platform::RgbaImage picture = RenderAnalysisScene(
            kWidth, kHeight, [&](QV3DRenderSystem& system, QV3DSceneManagerMesh& scene, QV3DCADCamera& camera) {
                camera.m_pan[2] = -4.0;
                camera.m_zoom = 1.6f;
                camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.5f) *
                                    Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 0.2f);
                camera.UpdateViewMatrices();
                for (float& c : camera.m_background)
                    c = 1.0f;
                scene.UpdateMaterials(nullptr);
                // The mast's height fills about two units, about its middle.
                const double unitsPerMetre = FromMetres(1.0);
                scene.SetGlobalOffsetScale(2.0 / (1.2 * mast * unitsPerMetre),
                                           Point3i(0, 0, static_cast<int>(-0.5 * mast * unitsPerMetre)), 0.0);
                scene.InitAnalysisNodes(nullptr, nullptr);
                scene.SetAnalysisNodeVisibility(MeshConsts::RigView20, -1);
                scene.SetAnalysisMeshTransforms(*m_sailedRig->boat.rig, MeshConsts::RigView20, 0.0, Point3d());
                const std::string face = FontFaceFile("sans-serif", 400, false);
                const unsigned font = face.empty() ? 0 : system.AddFont(CString(face.c_str()), 12);
                scene.RebuildRigAnalysisDeformedRig(&model, 20.0, true, font);
            });
        const std::string png = platform::JoinPath(m_pictures.c_str(), name).str();
        std::string error;
        if (!platform::SaveImageFile(png.c_str(), picture, &error))
            throw StepFailed("cannot write " + png + ": " + error);
        return png;
    }

    // A rig picture from abeam on the legacy OpenGL path, drawn by draw into a file of
    // the pictures folder; returns its path.
    template <class Draw>
    std::string DrawRigPicture(const char* name, Draw draw)
    {
        constexpr int kRigPictureWidth = 320;
        constexpr int kRigPictureHeight = 480;
        platform::HeadlessGLContext context(kRigPictureWidth, kRigPictureHeight);
        if (!context.IsValid())
            throw StepFailed("no OpenGL context: " + context.Error());
        draw();
        const std::string png = platform::JoinPath(m_pictures.c_str(), name).str();
        std::string error;
        if (!platform::SaveImageFile(png.c_str(), context.ReadPixels(), &error))
            throw StepFailed("cannot write " + png + ": " + error);
        return png;
    }

    // The reference rig sailing: its wires tuned to 2000 N, a mainsheet, the main and
    // the genoa pushing 1500 N and 1200 N to leeward and the main's leech pulling its
    // clew up, with its own weight, solved on our solver: its bends, its step load, the
    // forestay's sag, the wire tensions and the weight budget, and the displaced model
    // drawn from abeam.
    void SolveReferenceRig()
    {
        m_sailedRig = std::make_unique<SailedRig>();
        CBeamAnalysisNew& model = m_sailedRig->model;
        CBeamAnalysisNew::ThreadSharedData shared;
        if (!model.RunAnalysis(&shared))
            throw StepFailed(std::string("the rig did not solve: ") + MastBeamStatusText(shared.ReadSolverWord()));
        BeamAnalysisResults results(&model);
        double percent = 0.0;
        double position = 0.0;
        const double bendLong = results.GetMaxMastBendLong(percent, position, 0);
        std::printf("  largest fore-and-aft mast bend %.1f mm at %.2f m (%.0f %%)\n", bendLong * 1000.0, position,
                    percent);
        const double bendLat = results.GetMaxMastBendLat(percent, position, 0);
        std::printf("  largest sideways mast bend %.1f mm at %.2f m (%.0f %%)\n", bendLat * 1000.0, position,
                    percent);
        const Point3d step = model.GetLoadBase(0);
        // Adding 0 turns a negative zero into the 0 a reader expects.
        std::printf("  mast step load (%.0f, %.0f, %.0f) N\n", step.x + 0.0, step.y + 0.0, step.z + 0.0);
        const double sag = results.GetMaxForestaySagLong(percent, position, 0, false);
        std::printf("  forestay sag %.1f mm at %.0f %% of its length\n", sag * 1000.0, percent);
        const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
        for (const RigCable& cable : standing.getRigCables())
            std::printf("  %s: %.0f N\n", cable.getName().GetString(), model.GetCableTensionVal(cable));
        const CWeightRecord total = results.GetTotalWeightRecord();
        const Point3d centre = model.GetCenterOfMass();
        std::printf("  total weight %.1f kg (%.0f N), centre of mass (%.2f, %.2f, %.2f) m\n", total.GetMass(),
                    model.GetTotalWeight(), centre.x, centre.y, centre.z);

        // Displacements a hundredfold, so that a bend of centimetres shows.
        const std::string png =
            DrawRigPicture("rig-solved.png", [&model] { referencedesigns::DrawSolvedRigModelFromAbeam(model, 100.0); });
        std::printf("  solved model drawn in %s\n", png.c_str());
        const std::string deformed = DrawDeformedRig(model, "rig-deformed.png");
        std::printf("  deformed rig as the analysis display shows it in %s\n", deformed.c_str());
    }

    // The sailing reference rig of the step before, written as the spreadsheet table and
    // the text report a designer reads.
    void WriteReferenceRigReports()
    {
        if (!m_sailedRig)
            throw StepFailed("the reference rig was not solved");
        CBeamAnalysisNew& model = m_sailedRig->model;
        BeamAnalysisTextOutput report(&model);
        for (const char* name : {"rig-report.csv", "rig-report.txt"}) {
            const std::string path = platform::JoinPath(m_pictures.c_str(), name).str();
            const bool csv = std::string(name).ends_with(".csv");
            if (!(csv ? report.TextOutputCSV(path.c_str()) : report.TextOutput(path.c_str())))
                throw StepFailed("cannot write " + path);
            platform::TextFileReader reader(path.c_str());
            if (!reader.IsOpen())
                throw StepFailed("cannot read " + path);
            std::printf("  %s:\n", path.c_str());
            std::string line;
            for (int shown = 0; shown < 4 && reader.ReadLine(line); ++shown)
                std::printf("    %s\n", line.c_str());
        }
    }

private:
    // How many entities of the kind (a value line of its own) the DXF file holds.
    static int CountDxfEntities(const std::string& path, const char* kind)
    {
        platform::TextFileReader reader;
        if (!reader.Open(path.c_str()))
            throw StepFailed("cannot read " + path);
        int count = 0;
        for (std::string line; reader.ReadLine(line);)
            count += line == kind ? 1 : 0;
        return count;
    }

    // A CFD result of the main (both sides of every cell, metres) read, set on the
    // reference main's luff, and its pressures drawn over the sail seen from abeam.
    void ShowMainCfdResult()
    {
        std::ifstream file(DataFile("main-cfd.vtk"));
        VTKData cfd;
        if (!cfd.ReadFromFile(file))
            throw StepFailed("main-cfd.vtk holds no readable CFD result");
        constexpr double kMetre = 100000.0; // model units
        CBasicSail& main = *m_main->sail;
        cfd.AdjustToRig(Point3d(main.GetOrigin(MAST_MAX_BEND)) / kMetre, Point3d(main.GetHead(true, MAST_MAX_BEND)) / kMetre);
        const Point3d force = cfd.GetTotalForce();
        std::printf("  CFD result: %d cells in %d rows, total force (%.1f, %.1f, %.1f) N, heel %.1f deg, "
                    "sheeted %.1f deg\n",
                    cfd.GetNumCells(), cfd.GetRowCount(), force.x, force.y, force.z,
                    cfd.GetHeel() * modelunits::kDegreesPerRadian, cfd.GetSheet() * modelunits::kDegreesPerRadian);

        constexpr int kCfdPictureSize = 400;
        platform::HeadlessGLContext context(kCfdPictureSize, kCfdPictureSize);
        if (!context.IsValid())
            throw StepFailed("no OpenGL context: " + context.Error());
        // The extents are those of the file as read; the points have moved since.
        const Box2d box(cfd.GetPoints().data(), static_cast<int>(cfd.GetPoints().size()));
        const double half = 0.55 * std::max(box.Width(), box.Height());
        const Point2d middle = box.MidPoint();
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Seen from abeam: model x to the right, z up.
        glOrtho(middle.x - half, middle.x + half, middle.y - half, middle.y + half, -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-90.0, 1.0, 0.0, 0.0);
        cfd.DrawPressureGL();
        glFinish();
        const std::string png = platform::JoinPath(m_pictures.c_str(), "main-cfd.png").str();
        std::string error;
        if (!platform::SaveImageFile(png.c_str(), context.ReadPixels(), &error))
            throw StepFailed("cannot write " + png + ": " + error);
        std::printf("  its pressures from %.1f to %.1f Pa drawn in %s\n", cfd.GetLowestPressure(),
                    cfd.GetHighestPressure(), png.c_str());
    }

    // How many lines of the STEP file's DATA section are entities of the kind.
    static int CountStepEntities(const std::string& path, const char* kind)
    {
        platform::TextFileReader reader;
        if (!reader.Open(path.c_str()))
            throw StepFailed("cannot read " + path);
        int count = 0;
        for (std::string line; reader.ReadLine(line);) {
            const size_t eq = line.find('=');
            count += line.rfind("#", 0) == 0 && eq != std::string::npos && line.compare(eq + 1, std::strlen(kind), kind) == 0 ? 1 : 0;
        }
        return count;
    }

    // The boat about 2 units tall about its middle, seen from ahead and to port, read
    // back top row first.
    platform::RgbaImage RenderBoat(QV3DRenderSystem& system, CBasicSail& genoa, unsigned peelLayers)
    {
        QV3DCADCamera camera;
        camera.m_width = kBoatPictureWidth;
        camera.m_height = kBoatPictureHeight;
        camera.m_pan[1] = 0.05;
        camera.m_pan[2] = -4.0;
        camera.m_zoom = 1.7f;
        camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.35f) *
                            Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 2.3f);
        camera.UpdateViewMatrices();
        const float background[4] = {0.85f, 0.92f, 1.0f, 1.0f};
        std::copy_n(background, 4, camera.m_background);

        CRigData& rig = *m_main->boat.rig;
        QV3DSceneManagerRireVavuru scene(&system);
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.InitStandardLighting();
        scene.UpdateMaterials(m_main->boat.hull.get());
        scene.InitRigNodes(rig);
        scene.AddSailNode(0);
        scene.AddSailNode(1);
        const Point3i middle(static_cast<int>(-kBoatHeight * 0.1), 0, static_cast<int>(-kBoatHeight * 0.45));
        scene.SetGlobalOffsetScale(2.0 / kBoatHeight, middle, 0.0);
        scene.RebuildElementsWaterPlaneGrid();
        Matrix4x4<float> hullPlace =
            Matrix4x4<float>::BuildTranslation(static_cast<float>(m_main->boat.HullShift()), 0, 0);
        if (m_imported && m_imported->IsInitialised()) {
            // The imported hull in the reference hull's place, its bow (at x = 0 in the
            // file) on the reference bow and scaled to its length; the sail layer is
            // switched off, so only the hull mesh shows.
            CHullData& hull = *m_main->boat.hull;
            const double bow = hull.GetBowOffest(), length = hull.GetStern().point.x - bow;
            constexpr double kFileHullLength = 10.0 * 100000.0;
            m_imported->SetScale(length / kFileHullLength);
            m_imported->SetOffset(Point3i(static_cast<int>(bow / m_imported->GetScale()), 0, 0));
            for (int i = 0; i < m_imported->GetLayers(); ++i)
                m_imported->SetLayerActive(i, m_imported->GetLayerName(i) == "Hull");
            Matrix4x4<float> importedPlace = hullPlace * m_imported->GetTransform3D();
            scene.SetNodeTransform(importedPlace, {3, 0});
            scene.RebuildElementsExternalHullData(*m_imported);
        } else {
            scene.SetNodeTransform(hullPlace, {3, 0});
            scene.RebuildElementsHullData(*m_main->boat.hull, &rig, m_main->boat.HullShift());
        }
        scene.RebuildElementsRigData(rig);
        CBasicSail& main = *m_main->sail;
        std::vector<unsigned> cloths;
        for (int i = 0; i < 2; ++i) {
            float rgba[4];
            main.GetMaterialColour(i, rgba);
            cloths.push_back(system.AddMaterial());
            system.SetMaterialColour(cloths.back(), rgba);
        }
        scene.RebuildElementsSailPanels(&main, 0, cloths);
        scene.RebuildElementsSailPanelsSeamSkirt(&main, 0, cloths);
        scene.RebuildElementsSailSeams(&main, 0);
        scene.RebuildElementsSailSurface(&genoa, 1);
        scene.ProcessSceneGraph();
        scene.Render(camera, peelLayers, -1);
        glFinish();

        platform::RgbaImage upward(kBoatPictureWidth, kBoatPictureHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kBoatPictureWidth, kBoatPictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
        platform::RgbaImage picture(kBoatPictureWidth, kBoatPictureHeight);
        for (int y = 0; y < kBoatPictureHeight; ++y)
            std::copy_n(upward.At(0, kBoatPictureHeight - 1 - y), kBoatPictureWidth * 4, picture.At(0, y));
        scene.ClearAll();
        return picture;
    }

    // Alternate cloths of the main in a cream and a light blue material; the panels carry
    // the overlaps of the seams laid with the cuts.
    void PaintReferenceMainPanels()
    {
        CBasicSail& sail = *m_main->sail;
        sail.SetMaterialColour(colourRef(0.95f, 0.93f, 0.82f), 0);
        sail.SetMaterialColour(colourRef(0.62f, 0.78f, 0.93f), 1);
        CSailZoneContents& layout = m_main->pattern.GetRootZone().GetZoneData();
        layout.SetNumMaterials(2);
        for (int i = 0; i < m_main->pattern.GetRootZone().GetTotalNumPanels(); ++i)
            layout.SetMaterial(i % 2, i);
    }

    // The sail through a file archive and back as a stored object, set again on the
    // same rig and hull (a sail's record holds neither).
    std::unique_ptr<CBasicSail> StoredAndReadBack(referencedesigns::SailKind kind,
                                                  const referencedesigns::ReferenceBoat& boat)
    {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        const RemoveFolderAfter removeAfter{ScratchFolder()};
        const std::string path = platform::JoinPath(removeAfter.folder.c_str(), "sail.sail").str();
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(sail.get());
            ar.Close();
            file.Close();
        }
        CFile file(path.c_str(), CFile::modeRead);
        const unsigned long long bytes = file.GetLength();
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CBasicSail> back(static_cast<CBasicSail*>(ar.ReadObject(RUNTIME_CLASS(CBasicSail))));
        if (!back)
            throw StepFailed("the sail's record read back no sail");
        back->SetRigData(boat.rig.get());
        back->SetHullData(boat.hull.get());
        if (back->GetSailType() != sail->GetSailType() || back->GetLuffLength() != sail->GetLuffLength() ||
            back->GetLeechLength() != sail->GetLeechLength() || back->GetFootLength() != sail->GetFootLength() ||
            back->GetNumSections() != sail->GetNumSections())
            throw StepFailed("the sail read back differs from the one stored");
        std::printf("%s: stored in a record of %llu bytes and read back\n", referencedesigns::Name(kind), bytes);
        return back;
    }

    // The plan: the outline through the corners in grey, and the sail's own edge
    // curves where its build has made them, scaled to fit the picture.
    // The sail's outline and its luff and leech curves; lines over them in blue.
    void DrawPlan(CBasicSail& sail, const std::vector<Corner>& corners, const std::string& path,
                  const std::vector<std::vector<Point3i>>& over = {})
    {
        int minX = corners.front().point.x;
        int maxX = minX;
        int minZ = corners.front().point.z;
        int maxZ = minZ;
        for (const Corner& c : corners) {
            minX = std::min(minX, c.point.x);
            maxX = std::max(maxX, c.point.x);
            minZ = std::min(minZ, c.point.z);
            maxZ = std::max(maxZ, c.point.z);
        }
        const double scale = std::min((kPlanWidth - 2.0 * kPlanMargin) / std::max(1, maxX - minX),
                                      (kPlanHeight - 2.0 * kPlanMargin) / std::max(1, maxZ - minZ));
        const Point2i origin(modelunits::roundHalfUp(kPlanMargin - minX * scale),
                             modelunits::roundHalfUp(kPlanHeight - kPlanMargin + minZ * scale));
        platform::CairoCanvas canvas(kPlanWidth, kPlanHeight, platform::Rgba{255, 255, 255, 255});
        Gdiplus::Graphics g(&canvas);
        std::vector<Point3i> outline;
        for (const Corner& c : corners)
            outline.push_back(c.point);
        outline.push_back(corners.front().point);
        UiUtils::DrawCurve(g, outline.data(), static_cast<int>(outline.size()), Gdiplus::Color(90, 90, 90), origin,
                           scale, 2.0, false);
        const Gdiplus::Color edge(200, 40, 40);
        sail.GetLuffBCurve().DrawXZ(g, origin, scale, edge, false);
        sail.GetLeechBCurve().DrawXZ(g, origin, scale, edge, false);
        for (std::vector<Point3i> line : over)
            if (line.size() >= 2)
                UiUtils::DrawCurve(g, line.data(), static_cast<int>(line.size()), Gdiplus::Color(40, 80, 220), origin,
                                   scale, 1.0, false);
        std::string error;
        if (!canvas.SavePng(path.c_str(), &error))
            throw StepFailed("cannot write " + path + ": " + error);
    }

    // The spinnakers' quick-design plots, girth above vertical camber.
    void DrawQuickDesign(CBasicSail& sail, const std::string& path)
    {
        constexpr int kPlotWidth = 500;
        constexpr int kPlotHeight = 320;
        // A grey ground, as the design view's, shows the white handle markers.
        platform::CairoCanvas canvas(kPlotWidth, 2 * kPlotHeight, platform::Rgba{215, 215, 215, 255});
        CDC dc(&canvas);
        std::list<selectPoint*> handles;
        sail.SetVZoom(1.0);
        sail.SetVOffset(Point2i(60, kPlotHeight - 40));
        sail.DrawQuickGirth(&dc, kPlotWidth, kPlotHeight, &handles);
        sail.SetVOffset(Point2i(60, 2 * kPlotHeight - 40));
        sail.DrawVertCamber(&dc, kPlotWidth, kPlotHeight, &handles);
        for (selectPoint* h : handles)
            delete h;
        std::string error;
        if (!canvas.SavePng(path.c_str(), &error))
            throw StepFailed("cannot write " + path + ": " + error);
    }

    std::string DataFile(const char* name) const
    {
        const std::string path = platform::JoinPath(m_folder.c_str(), name).str();
        if (!platform::FileExists(path.c_str()))
            throw StepFailed("the example file " + path + " is missing");
        return path;
    }

    // Luff points, tack to head: one "x z" pair in metres a line; '#' starts a comment.
    void ReadLuffPoints(const std::string& path)
    {
        platform::TextFileReader reader(path.c_str());
        if (!reader.IsOpen())
            throw StepFailed("cannot open " + path);
        platform::CLocaleScope cLocale;
        for (std::string line; reader.ReadLine(line);) {
            if (line.empty() || line[0] == '#')
                continue;
            const std::string where = "luff.txt line " + std::to_string(reader.LineNumber());
            double x = 0;
            double z = 0;
            if (std::sscanf(line.c_str(), "%lf %lf", &x, &z) != 2)
                throw StepFailed(where + " is not \"x z\": " + line);
            if (!m_points.empty() && FromMetres(z) <= m_points.back().z)
                throw StepFailed(where + " is not above the line before it");
            m_points.emplace_back(FromMetres(x), 0, FromMetres(z));
        }
        if (m_points.size() < 3)
            throw StepFailed("luff.txt needs at least three luff points");
    }

    // The luff's x at height z, from tack to head.
    double LuffX(double z)
    {
        return m_luff->GetPointAtZ(std::clamp<double>(z, m_points.front().z, m_points.back().z)).x;
    }

    std::string m_folder;
    std::string m_pictures;
    std::vector<Point3i> m_points;
    std::unique_ptr<SimpleLuffCurve> m_luff;
    std::unique_ptr<ReferenceMain> m_main;
    std::unique_ptr<Filehandler_3dm> m_imported;
    std::unique_ptr<SailedRig> m_sailedRig;
};

} // namespace

int main(int argc, char** argv)
{
    const char* const usage = "usage: quorr_demo [DATA [PICTURES]]\n"
                              "  runs the demonstration job on the example data in DATA (examples/data) and\n"
                              "  writes its pictures and files into PICTURES (build/demo-sails)\n";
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
    const std::string pictures = argc > 2 ? argv[2] : "build/demo-sails";
    std::printf("Quorr demo (example data in %s, pictures into %s)\n", dataDir.c_str(), pictures.c_str());
    DemoJob job(dataDir, pictures);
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
