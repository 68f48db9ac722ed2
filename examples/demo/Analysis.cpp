// The demonstration job's analysis steps: the reference main meshed, its and the
// genoa's lattices and pressures, the aero batch, the membrane and grid solvers, the
// aero-elastic loop, and the reference rig's beam model, solution and reports.
#include "DemoJob.h"

#include "DeformedRigView.h"
#include "DesignViews.h"
#include "MainGrid.h"
#include "RigReadings.h"
#include "RiggedMembrane.h"
#include "SettledLoop.h"
#include "analysis/aero/AeroElasticAnalysis.h"
#include "analysis/aero/AeroMeshWriter.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/aero/CBatchAero.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/mesh/CMeshPanelZone.h"
#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/rigbeam/BeamAnalysisTextOutput.h"
#include "analysis/struct/AppliedLoadDisplacement.h"
#include "analysis/struct/CFlyingSailShape.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysis.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/ReportedAngle.h"
#include "molds/MeshReefingOptions.h"
#include "platform/Archive.h"
#include "platform/CairoCanvas.h"
#include "platform/Dc.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/GLDevice.h"
#include "platform/HeadlessGL.h"
#include "platform/ImageFile.h"
#include "platform/NumberText.h"
#include "platform/SaveTarget.h"
#include "platform/TextFile.h"
#include "render/ColourMapUtils.h"
#include "render/FontFaceFile.h"
#include "render/Model2D.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DCADCamera.h"
#include "render/ResultPicture.h"
#include "render/QV3DRenderSystem.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"
#include "settings/Material.h"
#include "settings/Units.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quorrdemo {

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

// A result's faces (metres) as a report picture: the title line, the faces seen from the
// side, the legend beside them and the scale bar they are drawn at.
void SaveResultPicture(const std::string& path, const resultpicture::Labels& labels,
                       const std::vector<resultpicture::Face>& faces, int plotHeight)
{
    std::string error;
    if (!resultpicture::SaveFacesPng(path.c_str(), labels, faces, plotHeight, &error))
        throw StepFailed("cannot write " + path + ": " + error);
}

// A drawing or a rendered view (on its own background) cut to what it shows and written
// with its title line and key beside it, as the result pictures are. What it shows must
// lie inside the view: checked once written, so that the picture shows what runs off.
void SaveTitledPicture(const std::string& path, const resultpicture::Labels& labels,
                       const platform::RgbaImage& picture)
{
    std::string error;
    if (!resultpicture::SaveRenderedPng(path.c_str(), labels, picture, &error))
        throw StepFailed("cannot write " + path + ": " + error);
    const CRect drawn = resultpicture::DrawnPart(picture);
    if (drawn.left <= 0 || drawn.top <= 0 || drawn.right >= picture.width || drawn.bottom >= picture.height)
        throw StepFailed(path + " runs off its picture");
}

// The analysis scene's axes in the view's corner, named in the rig reports' frame.
std::vector<resultpicture::KeyEntry> CornerAxesKey()
{
    return {{"x axis, aft", RGB(255, 0, 0), true},
            {"y axis, to starboard", RGB(0, 255, 0), true},
            {"z axis, up", RGB(0, 0, 255), true}};
}

COLORREF Rgb(const colourRef& c)
{
    const auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return RGB(byte(c.r), byte(c.g), byte(c.b));
}

// The sailing position the aero steps fly the pair in: sheeted as the batch's first
// case sheets them. Flown as designed (unsheeted) the genoa's lower leech lies on the
// main's windward side and the analysis refuses them.
constexpr double kMainSheeting = 8.0;
constexpr double kGenoaSheeting = 20.0;
// The flow of the single and paired analyses.
constexpr double kWindAngle = 30.0;
constexpr double kWindSpeed = 8.0;

// The rig step's sails, meshed about this many elements up the luff as the membrane steps
// mesh them; its rig model's spar segments, metres.
constexpr int kRigSailLuffSegments = 15;
constexpr double kRigSegmentLength = 0.25;

// The force's drive: its component forward, along -x (no leeway).
double Drive(const Point3d& force) { return -force.x; }

// Each sail's lift coefficient, force and drive, then the pair's force and drive.
void PrintSailForces(const AeroMultiSail& aero, const char* indent)
{
    for (int k = 0; k < aero.GetNumSails(); ++k) {
        const CAeroSailData& sail = *aero.GetSail(k);
        std::printf("%s%s (sheeted %s degrees): lift coefficient %s, force %s N, drive %s N\n", indent,
                    Text(sail.GetSailName()).c_str(), Fixed(sail.GetSheetingAngle(), 0).c_str(),
                    Fixed(sail.GetCLift(), 3).c_str(), Fixed(sail.GetForce().norm(), 0).c_str(),
                    Fixed(Drive(sail.GetForce()), 0).c_str());
    }
    const Point3d force = aero.GetForce();
    std::printf("%sboth together: force %s N, drive %s N\n", indent, Fixed(force.norm(), 0).c_str(),
                Fixed(Drive(force), 0).c_str());
}

// The main's cloth, as the mesh step names it.
constexpr const char* kMainCloth = "Dacron 8.0oz";


// The lattices in the flow of the aero steps, analysed together in pair.
void AnalysePair(AeroMultiSail& pair, std::vector<std::unique_ptr<CAeroSailData>> lattices)
{
    for (std::unique_ptr<CAeroSailData>& lattice : lattices) {
        lattice->SetWindAngle(kWindAngle);
        lattice->SetWindSpeed(kWindSpeed);
        pair.AddSail(lattice.release());
    }
    pair.Initalise(true);
    if (!pair.DoAnalysis())
        throw StepFailed("the main and genoa's lattice analysis failed: " + Text(pair.GetRunMessage()));
}

// A cloth of an isotropic cloth library file.
Material LibraryCloth(const std::string& library, const char* name)
{
    MaterialLib cloths;
    cloths.SetTypeFlag(Material::ISOTROPIC);
    cloths.AppendFromTextFile(library.c_str(), false);
    const Material* cloth = cloths.Find(name);
    if (!cloth)
        throw StepFailed(library + " holds no " + name);
    return *cloth;
}

// The membrane steps' set-up of a sail: as it sails, its woven cloths free to wrinkle,
// each of its material slots in the library cloth the slot names (the main's pattern
// lays two), a slot the library lacks in `otherwise`.
referencedesigns::RiggedMembraneSettings RiggedSettings(const CBasicSail& sail, const std::string& library,
                                                        const Material& otherwise)
{
    MaterialLib cloths;
    cloths.SetTypeFlag(Material::ISOTROPIC);
    cloths.AppendFromTextFile(library.c_str(), false);
    referencedesigns::RiggedMembraneSettings settings;
    settings.slotCloths = referencedesigns::SlotCloths(sail, cloths, otherwise);
    return settings;
}

// The names of the cloths a rigged membrane flies (FlownCloths), each once, in slot order:
// "Dacron 8.0oz and Dacron 6.2oz".
std::string FlownClothNames(StructAnalysisFEM& analysis, const referencedesigns::RiggedMembraneSettings& settings,
                        const Material& otherwise)
{
    std::vector<std::string> names;
    for (const Material& cloth : referencedesigns::FlownCloths(analysis, otherwise, settings)) {
        const std::string name = Text(cloth.GetName());
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

} // namespace

// The main's and the genoa's vortex lattices as the default mesh settings choose them,
// named and sheeted into their sailing position.
std::vector<std::unique_ptr<CAeroSailData>> DemoJob::ReferenceLattices()
{
    RequireMain();
    std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
    genoa->rebuild_surface();
    CMeshCreateUtilsBase settings;
    const std::vector<CBasicSail*> sails = {m_main->sail.get(), genoa.get()};
    std::vector<std::unique_ptr<CAeroSailData>> lattices;
    for (int k = 0; k < 2; ++k) {
        lattices.emplace_back(settings.GetNewAeroMesh(sails, m_main->boat.rig.get(), k));
        if (!lattices.back())
            throw StepFailed(std::string("the ") + (k == 0 ? "main" : "genoa") + " gave no aero lattice");
        lattices.back()->SetSailName(k == 0 ? "Main" : "Genoa");
        lattices.back()->SetSheetingAngle(k == 0 ? kMainSheeting : kGenoaSheeting);
    }
    return lattices;
}

// The analysis scene drawn headless on the OpenGL 3.3 path: setup places the camera
// and fills the scene, given the render system for its fonts. The picture's top row
// comes first.
template <class Setup>
platform::RgbaImage DemoJob::RenderAnalysisScene(int width, int height, Setup setup)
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

// A rig picture from abeam on the legacy OpenGL path, drawn by draw (which gives the
// pixels per metre it drew at) into a file of the output folder with its title, key
// and scale; returns its path.
template <class Draw>
std::string DemoJob::DrawRigPicture(const char* name, Draw draw, const std::string& title,
                                    const CBeamAnalysisBase* solved)
{
    constexpr int kRigPictureWidth = 400;
    constexpr int kRigPictureHeight = 600;
    platform::HeadlessGLContext context(kRigPictureWidth, kRigPictureHeight);
    if (!context.IsValid())
        throw StepFailed("no OpenGL context: " + context.Error());
    const double pixelsPerMetre = draw();
    const std::string png = platform::JoinPath(m_output.c_str(), name).str();
    SaveTitledPicture(png, referencedesigns::RigFromAbeamLabels(title, pixelsPerMetre, solved), context.ReadPixels());
    return png;
}

// The reference main's analysis mesh in its own plane, its cross-cut seams and three
// full battens entered as rows of element edges: counts, the smallest angle, and a
// drawing of its triangles with the seams and battens in a second colour.
void DemoJob::MeshReferenceMain()
{
    RequireMain();
    CBasicSail* sail = m_main->sail.get();
    // The panels in their two cloths, so that each element's panel ply tells them.
    PaintReferenceMainPanels();
    // The battens are the mesh's alone: the sail is given back without them.
    std::vector<CSailBatten*>& battens = sail->GetBattenList();
    const size_t ownBattens = battens.size();
    for (double at : referencedesigns::kMainBattenHeights)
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
    int minX = nodes[0].x, maxX = minX, minZ = nodes[0].z, maxZ = minZ;
    for (const Point3i& p : nodes) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    std::printf("main mesh: %d nodes, %d elements, smallest angle %.1f degrees\n", mesh.GetNumNodes(),
                mesh.GetNumElems(), mesh.SmallestAngleDegrees());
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
    // Its weight as the membrane steps fly it: each element in the library cloth of its
    // panel's material slot, as the panels lie.
    const Material cloth = LibraryCloth(DataFile("isomatlib.txt"), kMainCloth);
    const referencedesigns::RiggedMembraneSettings flown = RiggedSettings(*sail, DataFile("isomatlib.txt"), cloth);
    double meshArea = 0.0;
    for (int e = 0; e < mesh.GetNumElems(); ++e) {
        const int* n = mesh.GetElems()[e].nodes;
        meshArea += GeomUtil::TriArea(mesh.GetNodes3d()[n[0]], mesh.GetNodes3d()[n[1]], mesh.GetNodes3d()[n[2]]);
    }
    std::vector<std::string> named;
    for (const Material& slot : flown.slotCloths) {
        const std::string name = Text(slot.GetName()) + " (" + Fixed(slot.GetWeightGSM(), 0) + " g/m\u00b2)";
        if (std::find(named.begin(), named.end(), name) == named.end())
            named.push_back(name);
    }
    std::string cloths;
    for (size_t i = 0; i < named.size(); ++i)
        cloths += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
    std::printf("  weight %.1f N in its cloths %s over its area of %s\n",
                mesh.GetSailWeight(flown.slotCloths, STRUCT_ORTHOTROPIC), cloths.c_str(),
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
        CBrush brush(Rgb(mesh.GetMaterialColour(cloth)));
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
        std::printf("  %d elements of %s\n", count, Text(sail->GetMaterialName(cloth)).c_str());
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
    const std::string path = platform::JoinPath(m_output.c_str(), "main-mesh.png").str();
    resultpicture::Labels labels{"Reference main's structural mesh in the sail plane", "", {}, {}};
    for (const auto& [cloth, count] : byCloth)
        labels.key.push_back({Text(sail->GetMaterialName(cloth)) + " (" + std::to_string(count) + " elements)",
                              Rgb(mesh.GetMaterialColour(cloth))});
    labels.key.push_back({"element edges", RGB(0, 0, 160), true});
    labels.key.push_back({"seams and battens", RGB(200, 40, 0), true});
    labels.pixelsPerMetre = scale * kModelPerMetre;
    SaveTitledPicture(path, labels, canvas.ToImage());
    std::printf("  drawn in the sail plane in %s\n", path.c_str());
}

// The main's and the genoa's vortex lattices as the default mesh settings choose
// them, in their sailing position, written as STL (one centre solid each), and the
// main analysed on its own: its lattice seen from the side, each cell filled with the
// colour of its pressure coefficient.
void DemoJob::AnalyseReferenceSailsAero()
{
    const char* names[] = {"main", "genoa"};
    AeroMultiSail analysis;
    // The main and the genoa analysed together for the pressure view.
    AeroMultiSail pair;
    std::vector<std::unique_ptr<CAeroSailData>> lattices = ReferenceLattices();
    for (int k = 0; k < 2; ++k) {
        std::unique_ptr<CAeroSailData> lattice = std::move(lattices[static_cast<size_t>(k)]);
        lattice->Initalise(Point3d(), true);
        const std::string path =
            platform::JoinPath(m_output.c_str(), (std::string(names[k]) + "-lattice.stl").c_str()).str();
        AeroMeshWriter(Point3d(), names[k], *lattice, 0).WriteMesh(path.c_str(), false, 0.0, true);
        if (!platform::FileExists(path.c_str()))
            throw StepFailed("no lattice STL was written to " + path);
        int perRow = 0;
        int rows = 0;
        lattice->GetInputMesh(perRow, rows);
        std::printf("  the %s's lattice of %d by %d nodes, sheeted %s degrees, in %s\n", names[k], perRow, rows,
                    Fixed(lattice->GetSheetingAngle(), 0).c_str(), path.c_str());
        pair.AddSail(new CAeroSailData(*lattice));
        if (k == 0)
            analysis.AddSail(lattice.release());
    }
    CAeroSailData* main = analysis.GetSail(0);
    main->SetWindAngle(kWindAngle);
    main->SetWindSpeed(kWindSpeed);
    analysis.Initalise(true);
    if (!analysis.DoAnalysis())
        throw StepFailed("the main's lattice analysis failed: " + Text(analysis.GetRunMessage()));
    std::printf("  the main alone, sheeted %s degrees, at %s degrees and %s m/s: lift coefficient %s, drag "
                "coefficient %s, force %s N, drive %s N\n",
                Fixed(main->GetSheetingAngle(), 0).c_str(), Fixed(kWindAngle, 0).c_str(),
                Fixed(kWindSpeed, 0).c_str(), Fixed(main->GetCLift(), 3).c_str(), Fixed(main->GetCDrag(), 3).c_str(),
                Fixed(main->GetForce().norm(), 0).c_str(), Fixed(Drive(main->GetForce()), 0).c_str());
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
    const ColourMapUtils::color_map colours =
        ColourMapUtils::GetDefaultColorMap(static_cast<float>(lo), static_cast<float>(hi));
    // The side view, z up, each cell in its pressure coefficient's colour.
    std::vector<resultpicture::Face> faces;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < perRow; ++c) {
            const unsigned char* rgb = colours.GetRGB(cp[r * (perRow - 1) + c]);
            std::vector<Point2d> corners;
            for (const int node :
                 {r * perRow + c, r * perRow + c + 1, (r + 1) * perRow + c + 1, (r + 1) * perRow + c})
                corners.emplace_back(nodes[node].x, nodes[node].z);
            faces.push_back({corners, RGB(rgb[0], rgb[1], rgb[2]), RGB(60, 60, 60)});
        }
    const std::string path = platform::JoinPath(m_output.c_str(), "main-cp.png").str();
    SaveResultPicture(path,
                      {"Reference main alone, sheeted 8\xB0, 8 m/s at 30\xB0", "Pressure coefficient Cp",
                       colourlegend::Make(lo, hi)},
                      faces, 860);
    std::printf("  its cells coloured by pressure coefficient (%s to %s) in %s\n", Fixed(lo, 3).c_str(),
                Fixed(hi, 3).c_str(), path.c_str());
    DrawPressureView(pair);
}

namespace {

// Where the pressure view looks and how much of the scene it holds (model units).
struct PressureViewFrame {
    Point3i middle; // the scene's offset: minus the centre of what is drawn
    double size;    // the largest side of the box round what is drawn
};

// The box round every sail's lattice and the force's arrow as the display draws it, from
// the centre of effort to the centre plus the arrow's metres a newton.
PressureViewFrame FrameOfSailsAndForce(AeroMultiSail& pair, double arrowMetresPerNewton)
{
    const Point3d centre = pair.GetCenterOfEffort();
    Point3d lo = centre;
    Point3d hi = centre;
    const auto take = [&](const Point3d& p) {
        lo = Point3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Point3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    };
    take(centre + pair.GetForce() * arrowMetresPerNewton);
    for (int k = 0; k < pair.GetNumSails(); ++k) {
        int perRow = 0;
        int rows = 0;
        if (const Point3d* nodes = pair.GetSail(k)->GetDenseNodes(&perRow, &rows))
            for (int i = 0; i < perRow * rows; ++i)
                take(nodes[i]);
    }
    const Point3i mid = GeomUtil::FromMeters((lo + hi) * 0.5);
    const Point3d side = hi - lo;
    return {Point3i(-mid.x, -mid.y, -mid.z), static_cast<double>(GeomUtil::FromMeters(std::max({side.x, side.y, side.z})))};
}

} // namespace

// The main and the genoa analysed together in their sailing position, shown as the
// analysis display's pressure view (view 27) on the OpenGL 3.3 path: each sail's
// pressures as a texture, the centre of effort and the force, and the legend.
void DemoJob::DrawPressureView(AeroMultiSail& pair)
{
    for (int k = 0; k < pair.GetNumSails(); ++k) {
        pair.GetSail(k)->SetWindAngle(kWindAngle);
        pair.GetSail(k)->SetWindSpeed(kWindSpeed);
    }
    pair.Initalise(true);
    if (!pair.DoAnalysis())
        throw StepFailed("the main and genoa's lattice analysis failed: " + Text(pair.GetRunMessage()));
    // Framed on what the view draws, the force's arrow with the sails, to leeward and
    // forward. The display's arrow (0.01 m a newton) stands several times the sails' height: the
    // picture draws it at a round scale, 4 to 10 m long beside their 15, and says so.
    constexpr double kArrowMetres = 10.0;
    // Half the centre-of-effort marker's side, pixels.
    constexpr float kCentreMark = 7.0f;
    const double arrowScale = platform::RoundStep(kArrowMetres / std::max(pair.GetForce().norm(), 1.0));
    const PressureViewFrame frame = FrameOfSailsAndForce(pair, arrowScale);
    const platform::RgbaImage picture = RenderAnalysisScene(
        kBoatPictureWidth, kBoatPictureHeight,
        [this, &pair, &frame, arrowScale](QV3DRenderSystem& system, QV3DSceneManagerMesh& scene,
                                          QV3DCADCamera& camera) {
            camera.m_pan[2] = -4.0;
            // Moved left of the middle: the legend stands at the right of the view.
            camera.m_pan[0] = -0.3;
            camera.m_zoom = 1.35f;
            camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.35f) *
                                Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 2.3f);
            camera.UpdateViewMatrices();
            scene.UpdateMaterials(m_main->boat.hull.get());
            scene.SetGlobalOffsetScale(2.0 / frame.size, frame.middle, 0.0);
            // The centre-of-effort sphere's radius is 0.01 over the scene scale: this
            // one makes it a third of a metre.
            scene.SetGlobalScale(3e-7);
            scene.SetForceArrowScale(arrowScale);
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
            // The centre of effort's sphere lies between the sails, hidden by the genoa:
            // a marker at its place is drawn over whatever lies in front of it, black
            // ringed in white so that it shows on every pressure's colour.
            auto* marker = new Model2D;
            marker->PushRect(-kCentreMark, kCentreMark, kCentreMark, -kCentreMark, colourRef(0.0f, 0.0f, 0.0f));
            const float ring = kCentreMark - 2.0f, dot = kCentreMark - 4.0f;
            marker->PushRect(-ring, ring, ring, -ring, colourRef(1.0f, 1.0f, 1.0f));
            marker->PushRect(-dot, dot, dot, -dot, colourRef(0.0f, 0.0f, 0.0f));
            if (QV3DModelEntity2D* mark = scene.CreateEntity2D(marker, QV3DSceneManagerMesh::kCentreOfEffort)) {
                mark->m_anchor = Point3f(Point3d(GeomUtil::FromMeters(pair.GetCenterOfEffort())));
                mark->m_screenFixed = false;
            } else {
                delete marker;
            }
        });
    // Framed on what is drawn; the view must hold all of it, the force's arrow too. The
    // key names the corner's axes in the rig reports' frame: the force, to leeward with
    // the wind from port, points along +y.
    const std::string file = platform::JoinPath(m_output.c_str(), "boat-pressure.png").str();
    const std::string newtonsPerMetre = Fixed(1.0 / arrowScale, 0);
    resultpicture::Labels labels{
        "Reference main and genoa together, 8 m/s at 30\xB0: pressures, centre of effort and force",
        "",
        {},
        {{"total force " + Fixed(pair.GetForce().norm(), 0) + " N from the centre of effort, 1 m per " +
              newtonsPerMetre + " N",
          RGB(20, 90, 20), true},
         {"centre of effort", RGB(0, 0, 0)}}};
    for (const resultpicture::KeyEntry& axis : CornerAxesKey())
        labels.key.push_back(axis);
    SaveTitledPicture(file, labels, picture);
    const Point3d force = pair.GetForce();
    std::printf("  main and genoa together at %s degrees and %s m/s: pressures %s to %s Pa, force (%s, %s, %s) N, "
                "drawn with the legend in %s\n",
                Fixed(kWindAngle, 0).c_str(), Fixed(kWindSpeed, 0).c_str(), Fixed(pair.GetMinPressure(), 1).c_str(),
                Fixed(pair.GetMaxPressure(), 1).c_str(), Fixed(force.x, 0).c_str(), Fixed(force.y, 0).c_str(),
                Fixed(force.z, 0).c_str(), file.c_str());
    PrintSailForces(pair, "    ");
}

// A 12-case batch of the main and the genoa (sheeting 8:10:2 and 20, heel 0:20:10,
// AWA 30,40 with AWS 12,14) on the batch pool, written as the default and polar
// tables; then the batch program runs case 0 alone, as one task of a job array
// would, and its row must be the table's first.
void DemoJob::RunReferenceAeroBatch()
{
    AeroMultiSail base;
    for (std::unique_ptr<CAeroSailData>& lattice : ReferenceLattices())
        base.AddSail(lattice.release());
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
    const std::string table = platform::JoinPath(m_output.c_str(), "batch-default.csv").str();
    const std::string polar = platform::JoinPath(m_output.c_str(), "batch-polar.txt").str();
    if (!batch.SaveBatchResultsDefault(table.c_str()) || !batch.SaveBatchResultsDunrell(polar.c_str(), false))
        throw StepFailed("cannot write " + table + " and " + polar);
    std::printf("  %zu cases, %d solved by %d workers in %.2f s: %s and %s\n", list->size(),
                static_cast<int>(solved), workers, seconds, table.c_str(), polar.c_str());

    // The same batch as files: the base analysis stored, its configurations as a
    // configuration file (heel before leeway), and case 0 run by the program.
    const std::string basePath = platform::JoinPath(m_output.c_str(), "batch-base.bin").str();
    const std::string configPath = platform::JoinPath(m_output.c_str(), "batch-configs.txt").str();
    const std::string rows = platform::JoinPath(m_output.c_str(), "batch-rows").str();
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
    if (!ReadsBack(basePath) || !ReadsBack(configPath) || !ReadsBack(table)) {
        for (const std::string& path : {basePath, configPath, table})
            if (!ReadsBack(path))
                std::printf("  %s\n", WrittenTo(path).c_str());
        std::printf("  quorr_aero_batch, which reads the base and the cases back to match the table's first row, is "
                    "not run\n");
        return;
    }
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
    const std::string row = (std::filesystem::path(rows) / "case-000000.csv").string();
    if (!ReadsBack(row)) {
        std::printf("  quorr_aero_batch run --case 0 %s\n", WrittenTo(row).c_str());
        return;
    }
    if (!platform::ReadTextFile(table.c_str(), tableText) ||
        !platform::ReadTextFile((std::filesystem::path(rows) / "case-000000.csv").c_str(), rowText))
        throw StepFailed("the batch table or the case row cannot be read");
    const size_t firstRow = tableText.find('\n', tableText.find('\n') + 1) + 1;
    if (tableText.compare(firstRow, rowText.size(), rowText) != 0)
        throw StepFailed("the program's row of case 0 is not the table's first");
    std::printf("  quorr_aero_batch run --case 0 wrote the table's first row: %.60s...\n", rowText.c_str());
}

namespace {

// What the grid solver loads, as it takes it: the sum of the loads on the degrees of
// freedom it leaves free (a held one carries its support's reaction instead), newtons,
// and how many nodes are free out of the plane (y).
struct GridLoad {
    Point3d total;
    int freeAcross = 0;
};

GridLoad LoadOnFreeNodes(const StructAnalysis& analysis)
{
    std::vector<double> load = analysis.GetLoadVector();
    std::vector<bool> held(load.size(), false);
    for (int d : analysis.GetConstrainedDofs())
        if (d >= 0 && static_cast<size_t>(d) < load.size())
            held[static_cast<size_t>(d)] = true;
    GridLoad out;
    for (size_t i = 0; i < load.size(); ++i)
        if (!held[i])
            out.total[static_cast<int>(i % 3)] += load[i];
    for (size_t i = 1; i < load.size(); i += 3)
        out.freeAcross += !held[i];
    return out;
}

} // namespace

// The reference main's 13 x 25 surface grid as a membrane held at its luff, foot, clew
// and head, pre-tensioned to 1 MPa and loaded by its own weight and 10 N a node out
// of its plane in 10 load steps: the load as the solver takes it, the largest
// displacement and the wrinkled elements. A load step the solver cannot balance fails
// the step. The solver's own lines, each load step marked, go to main-grid-newton.log.
void DemoJob::SolveReferenceMainGrid()
{
    RequireMain();
    using referencedesigns::MainGrid;
    // The main's own cloth, as the membrane steps fly it.
    const MainGrid grid(*m_main->sail, LibraryCloth(DataFile("isomatlib.txt"), kMainCloth));
    if (grid.nodes.empty())
        throw StepFailed("the reference main gave no surface grid");
    const std::unique_ptr<StructAnalysis> made = grid.Analysis();
    StructAnalysis& analysis = *made;
    const std::vector<double> preStress = MainGrid::PreStress(analysis);
    const GridLoad load = LoadOnFreeNodes(analysis);

    const std::string log = platform::JoinPath(m_output.c_str(), "main-grid-newton.log").str();
    bool solved = false;
    {
        // The solver writes its Newton log to standard output and its error lines to
        // standard error: both go to the log, and the step says what they came to.
        std::fflush(stdout);
        std::fflush(stderr);
        // A FIFO no program reads is refused at once, not waited on.
        const int logFile = platform::OpenWithoutWaiting(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        if (logFile < 0)
            throw StepFailed("cannot write " + log + ": " + std::strerror(errno));
        const int saved = dup(1);
        const int savedErr = dup(2);
        if (saved < 0 || savedErr < 0)
            throw StepFailed("cannot write " + log);
        dup2(logFile, 1);
        dup2(logFile, 2);
        solved = analysis.RunAnalysis(MainGrid::kLoadSteps, preStress.data());
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(saved, 1);
        dup2(savedErr, 2);
        close(saved);
        close(savedErr);
        close(logFile);
    }
    if (!solved)
        throw StepFailed("the grid solver did not balance the reference main's grid: " +
                         std::string(analysis.GetRunMessage().GetString()) + " (see " + log + ")");
    std::string iterations = "the log " + WrittenTo(log);
    if (ReadsBack(log)) {
        int count = 0;
        platform::TextFileReader lines(log.c_str());
        for (std::string line; lines.ReadLine(line);)
            count += line.rfind("Delta X = ", 0) == 0;
        iterations = std::to_string(count) + " Newton iterations, each step marked in the log";
    }
    const Point3d at = analysis.GetMaxDisplacementPosition();
    std::printf("main grid: %d x %d nodes, %d elements, solved in %d load steps (%s)\n", MainGrid::kColumns,
                MainGrid::kRows, analysis.GetNumElements(), MainGrid::kLoadSteps, iterations.c_str());
    std::printf("  load: %s N out of its plane on each of its %d free nodes, %s kN in all, and its own weight on "
                "them, %s N; pre-stress %s MPa both ways in its plane\n",
                Fixed(MainGrid::kNodeLoad, 0).c_str(), load.freeAcross, Fixed(load.total.y / 1e3, 2).c_str(),
                Fixed(-load.total.z, 1).c_str(), Fixed(MainGrid::kPreStress / 1e6, 0).c_str());
    std::printf("  largest displacement %.4f m at (%s, %s, %s) m\n", analysis.GetMaxDisplacement(),
                Fixed(at.x, 3).c_str(), Fixed(at.y, 3).c_str(), Fixed(at.z, 3).c_str());
    Point3d* values = nullptr;
    int wrinkled = 0;
    const std::unique_ptr<int[]> wrinkles(analysis.GetWrinkles(&values, &wrinkled));
    const std::unique_ptr<Point3d[]> holdValues(values);
    std::printf("  %d of %d elements wrinkled\n", wrinkled, analysis.GetNumElements());
}

// The reference main's analysis mesh as a membrane under the pressures of its own
// aerodynamic analysis (the main beside the genoa, both sheeted, at 30 degrees and 8 m/s,
// as in the pressure view) mapped onto its nodes, set up as it is rigged (its own cloth
// woven and laid as its panels lie, its battens, its luff on its track, the halyard, the
// tack pinned and the clew on its sheet) and solved by our membrane solver: the applied
// force beside the aero force, the largest displacement and von Mises stress, the loads
// that hold it, and the deformed mesh coloured by von Mises stress in main-stress.png.
void DemoJob::AnalyseReferenceMainStress()
{
    RequireMainCloths();
    std::unique_ptr<CStructMesh> mesh = referencedesigns::MeshRiggedSail(*m_main->sail, 20);
    if (!mesh)
        throw StepFailed("the main could not be meshed");
    const int n = mesh->GetNumNodes();
    const double smallestAngle = mesh->SmallestAngleDegrees();
    const size_t battens = mesh->GetMeshBattens().size();
    AeroMultiSail pair;
    AnalysePair(pair, ReferenceLattices());
    const CAeroSailData& aero = *pair.GetSail(0);
    // The membrane lies in the design's frame: the loads are turned back by the
    // sheeting the lattice flew with.
    const double sheeting = aero.GetSheetingAngle();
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
    const Material cloth = LibraryCloth(DataFile("isomatlib.txt"), kMainCloth);
    const referencedesigns::RiggedMembraneSettings rigged =
        RiggedSettings(*m_main->sail, DataFile("isomatlib.txt"), cloth);
    referencedesigns::RigMembrane(analysis, cloth, loads, rigged);
    CStructMesh& sailMesh = *analysis.GetStartingMesh();
    const double halyard = analysis.GetHalyardLoad();
    const double sheet = analysis.GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).GetLoad().norm();
    StructSharedData shared;
    analysis.RunStructuralAnalysis(&shared, 0);
    if (!analysis.hasResults())
        throw StepFailed(referencedesigns::MembraneRunFailure(analysis, shared.status.load(), "main", cloth, rigged));
    std::printf("main membrane: %d nodes, %d elements (smallest angle %.1f degrees), %zu battens, the main's aero "
                "pressures\n",
                n, sailMesh.GetNumElems(), smallestAngle, battens);
    std::printf("  cloths woven, laid as its panels lie, wrinkling %s:\n",
                analysis.GetWrinklingEnabled() ? "on" : "off");
    const int plies = analysis.GetMode() == STRUCT_ORTHOTROPIC ? sailMesh.GetMaterialCount() : 0;
    // The slots the pattern's panels use; the mesh's others hold no panel.
    std::vector<int> panelsOf(CBasicSail::kNumMaterials, 0);
    m_main->pattern.GetRootZone().GetZoneData().GetMaterialUse(panelsOf.data());
    for (int slot = 0; slot < plies; ++slot) {
        if (static_cast<size_t>(slot) >= panelsOf.size() || panelsOf[static_cast<size_t>(slot)] == 0)
            continue;
        const size_t at = static_cast<size_t>(slot);
        const Material& slotCloth = at < rigged.slotCloths.size() ? rigged.slotCloths[at] : cloth;
        const Material woven = referencedesigns::WovenCloth(slotCloth);
        std::printf("    %d panels in %s: fill %s GPa, warp %s GPa, shear %s GPa, %s mm\n",
                    panelsOf[static_cast<size_t>(slot)], Text(slotCloth.GetName()).c_str(),
                    Fixed(woven.GetYoungs2() / 1e9, 2).c_str(),
                    Fixed(woven.GetYoungs() / 1e9, 2).c_str(), Fixed(woven.GetShear() / 1e9, 2).c_str(),
                    Fixed(woven.GetThickness(), 2).c_str());
    }
    std::printf("  rigged: luff on its track (free along the mast), halyard %s N at the head, tack pinned, clew on "
                "the boom pulled down by the sheet's %s N (the rule: the sheet pulls %s %% of the halyard's load, the "
                "tack takes the rest, so that the luff stays taut down to it)\n",
                Fixed(halyard, 0).c_str(), Fixed(sheet, 0).c_str(),
                Fixed(referencedesigns::kSheetShare * 100.0, 0).c_str());
    std::printf("  applied force %.1f N beside the aero force %.1f N it came from (%.2f %% apart), the main sheeted %s "
                "degrees\n",
                applied.norm(), aeroForce, gap * 100.0, Fixed(sheeting, 0).c_str());
    if (gap > 0.01)
        throw StepFailed("the mapped pressures lost the aero force");
    const Point3d at = analysis.GetMaxDisplacementPosition();
    std::printf("  largest displacement %.4f m at (%s, %s, %s) m\n", analysis.GetMaxDisplacement(),
                Fixed(at.x, 3).c_str(), Fixed(at.y, 3).c_str(), Fixed(at.z, 3).c_str());
    std::printf("  largest von Mises stress %.3f MPa\n", analysis.GetMaxStress() / 1e6);
    // What holds the sail, as the rig takes it (each held node's whole reaction, in the
    // sailing position): the halyard as the pull along the whole luff, what the luff puts
    // on its track between head and tack, and the tack and the clew.
    const referencedesigns::RigLoads held = referencedesigns::ReadRigLoads(analysis);
    const auto kiloNewtons = [](double n, const char* positive, const char* negative) {
        return Fixed(std::fabs(n) / 1e3, 2) + " kN " + (n < 0.0 ? negative : positive);
    };
    std::printf("  loads: halyard %s kN (the luff's pull), luff %s kN on its track (%s, %s), tack %s kN, clew %s kN "
                "(sheet, outhaul and boom)\n",
                Fixed(held.halyard / 1e3, 2).c_str(), Fixed(held.luff.norm() / 1e3, 2).c_str(),
                kiloNewtons(held.luff.x, "aft", "forward").c_str(),
                kiloNewtons(held.luff.y, "to starboard", "to port").c_str(), Fixed(held.tack.norm() / 1e3, 2).c_str(),
                Fixed(held.clew.norm() / 1e3, 2).c_str());

    // The displaced mesh seen from the side, z up, each element in its stress's colour.
    const Point3d* shown = analysis.GetDeformedMeshNodes();
    int count = 0;
    const std::unique_ptr<double[]> stress(analysis.GetVonMises(count));
    const ColourMapUtils::color_map colours(&ColourMapUtils::color_palette[0][0], ColourMapUtils::max_colour, 0.0,
                                            analysis.GetMaxStress(), true);
    std::vector<resultpicture::Face> faces;
    for (int e = 0; e < sailMesh.GetNumElems() && e < count; ++e) {
        const unsigned char* rgb = colours.GetRGBInRange(stress[e]);
        const int* k = sailMesh.GetElems()[e].nodes;
        faces.push_back({{Point2d(shown[k[0]].x, shown[k[0]].z), Point2d(shown[k[1]].x, shown[k[1]].z),
                          Point2d(shown[k[2]].x, shown[k[2]].z)},
                         RGB(rgb[0], rgb[1], rgb[2]),
                         RGB(rgb[0], rgb[1], rgb[2])});
    }
    const std::string path = platform::JoinPath(m_output.c_str(), "main-stress.png").str();
    // Megapascals: the legend's values stay short.
    SaveResultPicture(path,
                      {"Reference main on its membrane, sheeted main and genoa's pressures at 8 m/s and 30\xB0",
                       "Von Mises stress (MPa)", colourlegend::Make(0.0, analysis.GetMaxStress() / 1e6)},
                      faces, 960);
    std::printf("  drawn coloured by von Mises stress in %s\n", path.c_str());
    ShowReferenceMainFlyingShape(analysis);
}

// The main as it flies: the design measured on the displaced mesh, each section's
// camber, draft and twist beside the design's, the design (black) and flying (red)
// section cuts in main-flying.png, and the solver input and the section table in
// analysis/ (the run folder of the solver's files).
void DemoJob::ShowReferenceMainFlyingShape(StructAnalysisFEM& analysis)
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
        // What the cuts did not measure is shown as such, not as the design's value.
        const auto measured = [](bool was, double value, int decimals) {
            return was ? Fixed(value, decimals) : std::string("-");
        };
        const bool shapeMeasured = shape.IsShapeMeasured(k);
        std::printf("    %5.0f %%   %5s (%5s)   %5s (%5s)   %6s (%6s)  %s\n", flying[k]->GetPosition() * 100.0,
                    measured(shapeMeasured, flying[k]->GetCamber(), 2).c_str(), Fixed(design[k]->GetCamber(), 2).c_str(),
                    measured(shapeMeasured, flying[k]->GetDraft(), 1).c_str(), Fixed(design[k]->GetDraft(), 1).c_str(),
                    measured(shape.IsTwistMeasured(k), modelunits::halfTurnDegrees(flying[k]->GetTwist()), 2).c_str(),
                    Fixed(modelunits::halfTurnDegrees(design[k]->GetTwist()), 2).c_str(),
                    side == CFlyingSailShape::CamberSide::Inverted     ? "inverted"
                    : side == CFlyingSailShape::CamberSide::DesignSide ? "design's"
                                                                       : "-");
    }

    // The cuts seen from above (x to the right, depth y up), each drawn to one chord at
    // its own angle, so that their fan shows the twist; each flying cut named by its
    // height up the luff. A section whose twist the cuts did not measure (the head, an
    // edge a few centimetres long) has no angle to show and is left out, as the table
    // leaves it out.
    referencedesigns::SectionCuts cuts;
    const std::vector<std::vector<Point3d>>& designCuts = shape.GetDesignSectionCurves();
    const std::vector<std::vector<Point3d>>& flyingCuts = shape.GetFlyingSectionCurves();
    std::vector<std::string> leftOut;
    for (size_t k = 0; k < flyingCuts.size() && k < designCuts.size() && k < flying.size(); ++k) {
        const std::string name = Fixed(flying[k]->GetPosition() * 100.0, 0) + " %";
        if (!shape.IsTwistMeasured(k)) {
            leftOut.push_back(name);
            continue;
        }
        cuts.design.push_back(designCuts[k]);
        cuts.flying.push_back(flyingCuts[k]);
        cuts.names.push_back(name);
    }
    constexpr int kCutsWidth = 860;
    const std::string png = platform::JoinPath(m_output.c_str(), "main-flying.png").str();
    std::string error;
    if (!resultpicture::SaveDrawingPng(
            png.c_str(),
            referencedesigns::SectionCutsLabels(
                "Reference main's sections seen from above, each to one chord at its twist: design and flying",
                kCutsWidth),
            kCutsWidth, referencedesigns::SectionCutsHeight(cuts, kCutsWidth),
            [&cuts](platform::Canvas& canvas) { referencedesigns::DrawSectionCuts(canvas, cuts, kCutsWidth); },
            &error))
        throw StepFailed("cannot write " + png + ": " + error);
    std::string without;
    for (size_t i = 0; i < leftOut.size(); ++i)
        without += (i == 0 ? "" : ", ") + leftOut[i];
    std::printf("  design (black) and flying (red) sections, each to one chord at its twist, drawn in %s%s\n",
                png.c_str(), without.empty() ? "" : (" (twist not measured at " + without + ": left out)").c_str());

    const std::string runFolder = platform::JoinPath(m_output.c_str(), "analysis").str();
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

// The main and the genoa, sheeted, at 30 degrees and 8 m/s, through the aero-elastic loop
// until it settles or reaches its cap of iterations: each membrane set up as its sail is
// rigged under the pressures of a first lattice analysis of the pair, each iteration's
// movement and the largest change of a sail's force vector, and which way the loop ended.
void DemoJob::IterateReferenceSailsAeroElastic()
{
    RequireMainCloths();
    std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
    genoa->rebuild_surface();
    const std::vector<CBasicSail*> sails = {m_main->sail.get(), genoa.get()};
    std::vector<std::unique_ptr<CAeroSailData>> lattices = ReferenceLattices();
    AeroMultiSail aero;
    // The pair analysed once as it starts: its pressures rig the membranes.
    AeroMultiSail start;
    AnalysePair(start, ReferenceLattices());
    const Material cloth = LibraryCloth(DataFile("isomatlib.txt"), kMainCloth);
    std::vector<std::unique_ptr<StructAnalysisFEM>> owned;
    std::vector<StructAnalysisFEM*> membranes;
    std::vector<referencedesigns::RiggedMembraneSettings> settings;
    for (size_t k = 0; k < 2; ++k) {
        const char* name = k == 0 ? "main" : "genoa";
        lattices[k]->SetWindAngle(kWindAngle);
        lattices[k]->SetWindSpeed(kWindSpeed);
        const double sheeting = lattices[k]->GetSheetingAngle();
        aero.AddSail(lattices[k].release());
        std::unique_ptr<CStructMesh> mesh = referencedesigns::MeshRiggedSail(*sails[k], 15);
        if (!mesh)
            throw StepFailed(std::string("the ") + name + " could not be meshed");
        Point3d* loads = AeroElasticAnalysis::MembraneLoads(*start.GetSail(static_cast<int>(k)), *mesh, sheeting);
        if (!loads)
            throw StepFailed(std::string("the ") + name + "'s lattice gave no pressures");
        owned.push_back(std::make_unique<StructAnalysisFEM>(mesh.release(), k == 0 ? "Main" : "Genoa", sheeting, 0,
                                                            false));
        StructAnalysisFEM& fem = *owned.back();
        settings.push_back(RiggedSettings(*sails[k], DataFile("isomatlib.txt"), cloth));
        referencedesigns::RigMembrane(fem, cloth, loads, settings.back());
        membranes.push_back(&fem);
        // The loop starts from each sail's own run, whose stresses pre-stress its
        // first membrane iteration.
        StructSharedData first;
        fem.RunStructuralAnalysis(&first, static_cast<int>(k));
        if (!fem.hasResults())
            throw StepFailed(
                referencedesigns::MembraneRunFailure(fem, first.status.load(), name, cloth, settings.back()));
        std::printf("  %s rigged: halyard %s N, sheet %s N, cloth %s%s\n", name, Fixed(fem.GetHalyardLoad(), 0).c_str(),
                    Fixed(fem.GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).GetLoad().norm(), 0).c_str(),
                    FlownClothNames(fem, settings.back(), cloth).c_str(),
                    fem.GetMode() == STRUCT_ORTHOTROPIC ? " woven, laid as its panels lie" : " (no panels: isotropic)");
    }
    // The loop builds each iteration's lattices from the last ones' nodes: they start
    // in their sailing position.
    aero.Initalise(true);
    AeroElasticAnalysis loop(&aero, &membranes, m_main->boat.rig.get());
    AeroElasticAnalysis::AEThreadSharedData shared;
    const int cap = loop.GetIterationCap();
    const double movementRule = loop.GetTolerance();
    const double forceRule = AeroElasticAnalysis::GetForceTolerance() * 100.0;
    std::printf("  the loop runs until no sail moves %s m or more and no sail's force vector changes by %s %% or "
                "more, at most %d iterations\n",
                Fixed(movementRule, 3).c_str(), Fixed(forceRule, 1).c_str(), cap);
    // Each figure is written on its own side of the rule it is judged by: a change of
    // 0.46 % reads so, not as the rule's 0.5 %.
    const referencedesigns::LoopRun run = referencedesigns::RunLoopUntilSettled(
        loop, shared, [&loop, movementRule, forceRule](const referencedesigns::LoopIteration& it) {
            const AeroMultiSail& final = *loop.GetFinalAeroMulti();
            std::printf("  iteration %d: largest movement %s m", it.number,
                        platform::FixedTextBeside(it.movement, movementRule, 3).c_str());
            if (it.mostChanged >= 0)
                std::printf(", the %s's force vector changed most: by %s %% of its force before",
                            Text(final.GetSail(it.mostChanged)->GetSailName()).c_str(),
                            platform::FixedTextBeside(it.forceChange * 100.0, forceRule, 2).c_str());
            std::printf("\n");
            PrintSailForces(final, "    ");
        });
    AeroMultiSail* final = loop.GetFinalAeroMulti();
    if (run.end == referencedesigns::LoopEnd::Failed) {
        const std::string why = final ? Text(final->GetRunMessage()) : std::string();
        throw StepFailed("the aero-elastic loop failed at iteration " + std::to_string(loop.GetNIters()) + ": " +
                         (why.empty() ? std::string("a membrane run gave no result") : why));
    }
    if (run.end == referencedesigns::LoopEnd::Settled)
        std::printf("  the loop settled at iteration %d: no sail moved %s m or more, no sail's force vector changed "
                    "by %s %% or more\n",
                    run.iterations, Fixed(movementRule, 3).c_str(), Fixed(forceRule, 1).c_str());
    else
        std::printf("  the loop reached its cap of %d iterations without settling\n", cap);
}

// The reference rig's beam and cable model at 0.25 m chords, before any sail acts on
// it: its nodes, its elements by kind, and the model drawn from abeam.
void DemoJob::BuildReferenceRigModel()
{
    std::unique_ptr<CRigData> rig = std::move(referencedesigns::MakeBoat().rig);
    CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{}, rig.get());
    model.Init(nullptr);
    model.SetUsePreBend(false);
    referencedesigns::GiveRigModelSparWalls(model);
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

    const std::string png =
        DrawRigPicture("rig-model.png", [&model] { return referencedesigns::DrawRigModelFromAbeam(model); },
                       "Reference rig's beam and cable model from abeam, as built with its mast straight (not "
                       "pre-bent)",
                       nullptr);
    std::printf("  drawn in %s\n", png.c_str());
}

// The solved rig as the analysis display's deformed-rig view shows it from abeam on its
// leeward side, where the wires its sails leave slack are seen, displacements fivefold
// (the mast bows some decimetres under its sails) beside the mast as built, into a file
// of the output folder with the display's own key and a scale bar; returns its path.
// The rig's displacements are drawn this many times their size.
constexpr double kDeformedRigScale = 5.0;

std::string DemoJob::DrawDeformedRig(CBeamAnalysisNew& model, const char* name)
{
    constexpr int kWidth = 320;
    constexpr int kHeight = 480;
    double pixelsPerMetre = 0.0;
    const platform::RgbaImage picture = RenderAnalysisScene(
        kWidth, kHeight, [&](QV3DRenderSystem& system, QV3DSceneManagerMesh& scene, QV3DCADCamera& camera) {
            const std::string face = FontFaceFile("sans-serif", 400, false);
            const unsigned font = face.empty() ? 0 : system.AddFont(CString(face.c_str()), 12);
            pixelsPerMetre = referencedesigns::ShowDeformedRigFromLeeward(scene, camera, model, *m_sailedRig->boat.rig,
                                                                          kDeformedRigScale, font);
        });
    const std::string png = platform::JoinPath(m_output.c_str(), name).str();
    SaveTitledPicture(png,
                      referencedesigns::DeformedRigLabels(
                          referencedesigns::DeformedRigTitle("Reference rig sailing", model, kDeformedRigScale), model,
                          pixelsPerMetre),
                      picture);
    return png;
}

// The main's and the genoa's membranes as the membrane steps rig them (RigMembrane), in
// the main's library cloth, under the pressures of the pair's lattice analysis at the demonstration's
// wind, each solved on our membrane solver.
std::vector<std::unique_ptr<StructAnalysisFEM>> DemoJob::RiggedSailsAtTheDemoWind()
{
    RequireMainCloths();
    AeroMultiSail pair;
    AnalysePair(pair, ReferenceLattices());
    const Material cloth = LibraryCloth(DataFile("isomatlib.txt"), kMainCloth);
    std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
    genoa->rebuild_surface();
    return referencedesigns::RiggedSailsUnder(pair, *m_main->sail, *genoa, cloth, kRigSailLuffSegments,
                                              {RiggedSettings(*m_main->sail, DataFile("isomatlib.txt"), cloth),
                                               RiggedSettings(*genoa, DataFile("isomatlib.txt"), cloth)});
}

namespace {

// What one sail puts on the rig, newtons, in the rig's frame: its halyard at the masthead
// as the rig analysis applied it, its luff's pull across its spar (ReadRigLoads: each held
// node's whole reaction between head and tack, turned into the sailing position), and its
// tack and its clew (the main's on the boom's end) or its sheet (the genoa's, led to the
// deck) as the rig analysis took them, the figures the rig report's running rigging rows
// give.
void PrintSailOnTheRig(CBeamAnalysisNew& model, StructAnalysisFEM& sail, const char* spar, const char* clew)
{
    const referencedesigns::RigLoads held = referencedesigns::ReadRigLoads(sail);
    const Point3d halyard = sail.GetRigAnalysisHalyardLoad();
    const CBeamAnalysisNew::SailCornerLoads corners = model.GetSailCornerLoads(&sail);
    std::printf("  %s on the rig: halyard %s N at the masthead, luff %s N along the %s (%s N to starboard), tack "
                "%s N, %s %s N\n",
                Text(sail.GetSailName()).c_str(), Fixed(halyard.norm(), 0).c_str(), Fixed(held.luff.norm(), 0).c_str(),
                spar, Fixed(held.luff.y, 0).c_str(), Fixed(corners.tack.norm(), 0).c_str(), clew,
                Fixed(corners.clew.norm(), 0).c_str());
}

} // namespace

// The reference rig sailing: its wires sized and tuned as a rigger would, a mainsheet,
// loaded by the main's and the genoa's membrane analyses at the demonstration's wind,
// with its own weight and the wind on its spars, solved on our solver: what each sail
// puts on the rig, the rig's bends, its step load, the forestay's sag, the wire tensions
// beside their working loads and the weight budget, and the displaced model drawn from
// abeam.
void DemoJob::SolveReferenceRig()
{
    std::vector<std::unique_ptr<StructAnalysisFEM>> sails = RiggedSailsAtTheDemoWind();
    m_sailedRig = std::make_unique<referencedesigns::SailedRig>(
        std::move(sails[0]), std::move(sails[1]), referencedesigns::ApparentWindFlow(kWindAngle, kWindSpeed),
        kRigSegmentLength);
    CBeamAnalysisNew& model = m_sailedRig->model;
    std::printf("  the main and the genoa rigged, at %s degrees and %s m/s apparent:\n", Fixed(kWindAngle, 0).c_str(),
                Fixed(kWindSpeed, 0).c_str());
    PrintSailOnTheRig(model, *m_sailedRig->main, "mast", "clew on the boom");
    PrintSailOnTheRig(model, *m_sailedRig->genoa, "forestay", "sheet");
    std::string sweeps;
    for (const CRigSpreader* spreader : m_sailedRig->boat.rig->GetSpreaders())
        sweeps += (sweeps.empty() ? "" : " and ") + Fixed(spreader->GetOffsetAngle() * modelunits::kDegreesPerRadian, 1);
    std::printf("  set up to sail: the mast pre-bent %s mm forward at the middle of its bend, the spreaders swept %s "
                "degrees aft, the mainsheet's car on the deck trimmed to hold the boom sheeted %s degrees\n",
                Fixed(referencedesigns::kPreBend * 1000.0, 0).c_str(), sweeps.c_str(),
                Fixed(m_sailedRig->main->GetSheetingAngle(), 0).c_str());
    CBeamAnalysisNew::ThreadSharedData shared;
    if (!model.RunAnalysis(&shared))
        throw StepFailed(std::string("the rig did not solve: ") + MastBeamStatusText(shared.ReadSolverWord()));
    BeamAnalysisResults results(&model);
    double percent = 0.0;
    double position = 0.0;
    const double bendLong = results.GetMaxMastBendLong(percent, position, 0);
    std::printf("  %s\n", referencedesigns::MastBendLine(false, bendLong, position, percent).c_str());
    const double bendLat = results.GetMaxMastBendLat(percent, position, 0);
    std::printf("  %s\n", referencedesigns::MastBendLine(true, bendLat, position, percent).c_str());
    std::printf("  %s\n", referencedesigns::BoomEndLine(referencedesigns::BoomEndOf(model, 0)).c_str());
    // The whole load on the step, not the lowest panel's thrust alone: the foot of a
    // bending mast also pushes sideways and fore-and-aft.
    std::printf("  %s\n", referencedesigns::MastStepLine(referencedesigns::MastStepLoadOf(model, 0)).c_str());
    // The spar panel nearest what its alloy admits, as the rig report's stress column
    // gives each panel's share.
    constexpr double kPascalsPerMegapascal = 1e6;
    BeamAnalysisResults::PanelStressShare nearest;
    if (results.GetLargestStressShare(nearest))
        std::printf("  largest share of admissible stress: %s of the %s, %s MPa of the %s MPa its material admits, "
                    "%s %%\n",
                    Text(nearest.name).c_str(), Text(CBeamAnalysisBase::GetMastName(nearest.mast)).c_str(),
                    Fixed(nearest.stress / kPascalsPerMegapascal, 1).c_str(),
                    Fixed(nearest.admissible / kPascalsPerMegapascal, 0).c_str(),
                    Fixed(nearest.Share() * 100.0, 0).c_str());
    else
        std::printf("  no spar panel's material gives an admissible stress to measure its stress against\n");
    // Both sags: the sideways one is what a genoa's luff is cut to.
    double sidewaysPercent = 0.0;
    const double sideways = results.GetMaxForestaySagLat(sidewaysPercent, position, 0, false);
    const double foreAndAft = results.GetMaxForestaySagLong(percent, position, 0, false);
    std::printf("  %s\n", referencedesigns::ForestaySagLine(sideways, sidewaysPercent, foreAndAft, percent).c_str());
    // The masthead's movement sideways, which a rigger holds to a small share of the
    // mast's height.
    Node top;
    if (model.getNodes().GetKeyNode(CBeamAnalysisBase::GetNodeNameMastTop(0), top)) {
        const double sidewaysTop = top.getFinalPos().y - top.getPosition().y;
        std::printf("  the masthead moves %s mm %s, %s %% of the mast's %s m\n",
                    Fixed(std::fabs(sidewaysTop) * 1000.0, 0).c_str(), sidewaysTop > 0.0 ? "to starboard" : "to port",
                    Fixed(std::fabs(sidewaysTop) * 100.0 / model.GetMastLength(), 2).c_str(),
                    Fixed(model.GetMastLength(), 2).c_str());
    }
    // Each wire's tension beside its breaking load; a rigger keeps them under a working
    // load, a third of it.
    const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
    std::string most;
    double mostTension = 0.0;
    int over = 0;
    for (const RigCable& cable : standing.getRigCables()) {
        const double tension = model.GetCableTensionVal(cable);
        const CableProperties& wire = cable.getCableProperties();
        const bool slack = !(tension > 0.0);
        over += tension > referencedesigns::WireWorkingLoad(wire);
        if (tension > mostTension) {
            mostTension = tension;
            most = cable.getName().GetString();
        }
        std::printf("  %-14s %5.2f mm rod: %s\n", cable.getName().GetString(), wire.GetDiameterMM(),
                    slack ? "slack"
                          : (Fixed(tension, 0) + " N, " + Fixed(tension * 100.0 / wire.GetBreakingLoad(), 1) +
                             " % of its breaking load " + Fixed(wire.GetBreakingLoad() / 1000.0, 1) + " kN")
                                .c_str());
    }
    std::printf("  the most in %s, %s N; %s\n", most.c_str(), Fixed(mostTension, 0).c_str(),
                over == 0 ? "no wire above its working load (a third of its breaking load)"
                          : (std::to_string(over) + " wires above their working load (a third of the breaking load)")
                                .c_str());
    // Two scopes, each named and each in both units: the model's self weight, which the
    // solve carries, and the rig's weight budget, which leaves the boom out.
    const double modelWeight = model.GetTotalWeight();
    const Point3d centre = model.GetCenterOfMass();
    std::printf("  self weight of the whole model (spars with the boom, wires, fittings) %s kg (%s N), "
                "centre of mass (%s, %s, %s) m\n",
                Fixed(modelWeight / UnitTables::kGravity, 1).c_str(), Fixed(modelWeight, 0).c_str(), Fixed(centre.x, 2).c_str(),
                Fixed(centre.y, 2).c_str(), Fixed(centre.z, 2).c_str());
    const CWeightRecord budget = results.GetTotalWeightRecord();
    const CWeightRecord mast = results.GetMastWeightRecord(0);
    std::printf("  weight budget (mast, crane, spreaders, every wire; no boom) %s kg (%s N), of which the mast "
                "%s kg, %s kg/m\n",
                Fixed(budget.GetMass(), 1).c_str(), Fixed(budget.GetMass() * UnitTables::kGravity, 0).c_str(),
                Fixed(mast.GetMass(), 1).c_str(), Fixed(mast.GetMass() / mast.GetLength(), 2).c_str());

    // The spars' bend tenfold: the mast bows some centimetres off its foot-top line,
    // which drawn larger would leave the picture. Drawn off that line, not as movement
    // from the build, so that the pre-bent mast pushed back part of the way by its sails
    // is drawn bowed forward as it stands, the build beside it.
    constexpr double kBendScale = 10.0;
    const std::string png =
        DrawRigPicture("rig-solved.png",
                       [&model] { return referencedesigns::DrawSolvedRigModelFromAbeam(model, kBendScale); },
                       referencedesigns::BentRigTitle("Reference rig sailing,", kBendScale), &model);
    std::printf("  solved model drawn in %s (each spar's bend off its end-to-end line, tenfold, beside the mast as "
                "built)\n",
                png.c_str());
    const std::string deformed = DrawDeformedRig(model, "rig-deformed.png");
    std::printf("  deformed rig as the analysis display shows it in %s\n", deformed.c_str());
}

// The sailing reference rig of the step before, written as the spreadsheet table and
// the text report a designer reads.
void DemoJob::WriteReferenceRigReports()
{
    if (!m_sailedRig)
        throw NeedsStep(&DemoJob::SolveReferenceRig, "the reference rig is solved there");
    CBeamAnalysisNew& model = m_sailedRig->model;
    BeamAnalysisTextOutput report(&model);
    for (const char* name : {"rig-report.csv", "rig-report.txt"}) {
        const std::string path = platform::JoinPath(m_output.c_str(), name).str();
        const bool csv = std::string(name).ends_with(".csv");
        if (!(csv ? report.TextOutputCSV(path.c_str()) : report.TextOutput(path.c_str())))
            throw StepFailed("cannot write " + path);
        if (!ReadsBack(path)) {
            std::printf("  %s\n", WrittenTo(path).c_str());
            continue;
        }
        platform::TextFileReader reader(path.c_str());
        if (!reader.IsOpen())
            throw StepFailed("cannot read " + path);
        std::printf("  %s:\n", path.c_str());
        std::string line;
        for (int shown = 0; shown < 4 && reader.ReadLine(line); ++shown)
            std::printf("    %s\n", line.c_str());
    }
}

} // namespace quorrdemo
