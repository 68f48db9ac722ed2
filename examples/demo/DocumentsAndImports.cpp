// The demonstration job's documents and imports: the IGES panels, the 3DM model and
// the main fitted from it, the design document, and the legacy design file.
#include "DemoJob.h"

#include "LegacyReferenceMain.h"
#include "document/AeroSummary.h"
#include "document/CHullRecord.h"
#include "document/COpSetRecord.h"
#include "document/CQBSailRecord.h"
#include "document/CRigRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CSailMeshRecord.h"
#include "document/CquorrbaseDoc.h"
#include "document/DesignObjects.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/curves/CNURBSSurface.h"
#include "geometry/curves/IGESData.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/documents/CBrel6Import.h"
#include "legacy/documents/CBrelSailMold.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "sail/CSailSection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorrdemo {

namespace {

// A file's bytes as they are on disk; none when it cannot be read.
std::optional<std::string> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The NURBS sail panels of the example IGES file, with their edges and areas.
void DemoJob::ShowIgesPanels()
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

// A sail and hull drawn in a CAD program, read from its 3DM file: its unit, layers
// and named curves. Its hull mesh stands in for the reference hull in the 3D boat.
void DemoJob::ReadImportedModel()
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
        std::printf("  curve \"%s\": %zu points from (%s, %s) to (%s, %s) m\n",
                    platform::DisplayText(names[i].GetString()).c_str(), curves[i].size(),
                    Fixed(curves[i].front().x, 2).c_str(), Fixed(curves[i].front().y, 2).c_str(),
                    Fixed(curves[i].back().x, 2).c_str(), Fixed(curves[i].back().y, 2).c_str());
    std::printf("  %s, %s\n", platform::CountText(m_imported->GetCountOfBattens(), "batten").c_str(),
                platform::CountText(m_imported->GetCountOfMouldCurves(), "mould section").c_str());
}

// A main designed elsewhere and drawn as named polylines in a 3DM file: a main of
// the reference rig made from it, how far the fitted design lies from the drawing,
// its fitted sections, and its plan with the drawn edges over it.
void DemoJob::FitImportedMain()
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
    std::printf("  %s: %s, %s, %s, %s drawn\n", path.c_str(),
                platform::CountText(static_cast<long long>(design->GetSection3DM().size()), "section").c_str(),
                platform::CountText(static_cast<long long>(design->GetBattens3DM().size()), "batten").c_str(),
                platform::CountText(static_cast<long long>(design->GetReefLines3DM().size()), "reef line").c_str(),
                platform::CountText(static_cast<long long>(design->GetSeams3DM().size()), "seam").c_str());
    // The fit report's errors are in millimetres (its lines say so), its lengths (the
    // design's edge, then the drawn edge) in metres.
    std::printf("  fit of the design to the drawing (errors in mm, lengths in m: the design's, the drawing's):\n");
    const std::string report = design->GetErrorReport(*sail);
    for (size_t start = 0; start < report.size();) {
        const size_t end = report.find('\n', start);
        std::printf("  %s\n", report.substr(start, end - start).c_str());
        start = end == std::string::npos ? report.size() : end + 1;
    }
    // The fitted leech against the drawn one: in the side view, where the roach is
    // fitted, and in 3D, where the sections' twist is fitted too.
    int leechCount = 0;
    const Point3i* fittedLeech = sail->GetMeasure().GetLeechPoints(leechCount);
    const std::vector<Point3i> drawnLeech = design->GetLeechPointsFinal();
    std::vector<Point3i> drawnSide(drawnLeech);
    for (Point3i& q : drawnSide)
        q.y = 0;
    double sideView = 0.0, in3d = 0.0;
    for (int i = 0; i < leechCount; ++i) {
        Point3d p(fittedLeech[i]);
        in3d = std::max(in3d, CRireVavuruImport3DM::MeanDistance({p}, drawnLeech));
        p.y = 0.0;
        sideView = std::max(sideView, CRireVavuruImport3DM::MeanDistance({p}, drawnSide));
    }
    std::printf("  fitted leech from the drawn leech: at most %.1f mm in the side view, %.1f mm in 3D\n",
                sideView / 100.0, in3d / 100.0);
    for (CSailSection* s : sail->GetSections())
        std::printf("  fitted section at %.3f: camber %s %%, draft %.2f %%, twist %s deg\n", s->GetPosition(),
                    Fixed(s->GetCamber(), 2).c_str(), s->GetDraft(), Fixed(s->GetTwist(), 2).c_str());
    const std::string png = platform::JoinPath(m_output.c_str(), "import-main.png").str();
    DrawPlan(*sail, Corners(*sail), png, "Main fitted to the imported drawing (blue)",
             {design->GetLuffPointsFinal(), design->GetLeechPointsFinal(), design->GetFootPointsFinal(),
              design->GetHeadPointsFinal()},
             "edges of the imported drawing");
    std::printf("  plan with the drawn edges over it in %s\n", png.c_str());
}

// The reference boat's sails (the main with its cutting pattern), rig and hull in one
// design document, read back and listed; an operating set holding the main's grid
// as its sail mesh, written as STL and as the aerodynamic summary text.
void DemoJob::SaveDesignDocument()
{
    RequireMain();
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

    const std::string path = platform::JoinPath(m_output.c_str(), "boat.qdoc").str();
    if (!doc.OnSaveDocument(path.c_str()))
        throw StepFailed("cannot write " + path);
    const char* mainName = referencedesigns::Name(SailKind::Main);
    CquorrbaseDoc back;
    // The loaded records never free the sails, patterns, hulls and rigs they made.
    struct FreeDesigns {
        CquorrbaseDoc& doc;
        ~FreeDesigns() { DeleteDesignObjects(doc); }
    } freeDesigns{back};
    // A document that does not read back leaves the set stored, in memory, to write
    // the grid and the summary from.
    COpSetRecord* loadedSet = set;
    const bool readsBack = ReadsBack(path);
    if (!readsBack)
        std::printf("%s; the grid and the summary below are of the operating set stored\n", WrittenTo(path).c_str());
    else if (!back.OnOpenDocument(path.c_str()))
        throw StepFailed("cannot read " + path + " back");
    if (readsBack) {
        std::printf("%s: %s, %s, %s, %s; next free id %d\n", path.c_str(),
                    platform::CountText(static_cast<long long>(back.GetSailList().size()), "sail").c_str(),
                    platform::CountText(static_cast<long long>(back.GetHullList().size()), "hull").c_str(),
                    platform::CountText(static_cast<long long>(back.GetRigList().size()), "rig").c_str(),
                    platform::CountText(static_cast<long long>(back.GetOpSetList().size()), "operating set").c_str(),
                    back.GetFreeID());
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
        loadedSet = back.GetOpSetList().front();
        std::printf("  operating set \"%s\" %s  id %d: %d sail mesh of %d x %d nodes, design ids",
                    loadedSet->GetName().GetString(), loadedSet->GetVersionString().GetString(), loadedSet->GetID(),
                    loadedSet->GetNumSails(), nu, nv);
        for (int id : loadedSet->GetRireVavurus())
            std::printf(" %d", id);
        std::printf("\n");
    }

    // One mesh written twice: from the operating set read back from the document, and
    // from the sail mesh record in memory that was stored; the two pairs of files (STL
    // and its structured grid file) must be the same bytes.
    const std::string stl = platform::JoinPath(m_output.c_str(), "main-grid.stl").str();
    const std::string gridFile = platform::JoinPath(m_output.c_str(), "main-grid.x").str();
    loadedSet->ExportSTL(stl.c_str(), false, 0.0);
    const std::string aero = platform::JoinPath(m_output.c_str(), "main-aero.stl").str();
    const std::string aeroGrid = platform::JoinPath(m_output.c_str(), "main-aero.x").str();
    mesh->WriteSTL(aero.c_str(), false, 0.0);
    const std::vector<std::string> grids = {stl, gridFile, aero, aeroGrid};
    if (!readsBack || !std::all_of(grids.begin(), grids.end(), ReadsBack)) {
        for (const std::string& grid : grids)
            PrintWrittenFile(grid);
    } else {
        for (const auto& [read, stored] : {std::pair{stl, aero}, std::pair{gridFile, aeroGrid}}) {
            const std::optional<std::string> a = FileBytes(read), b = FileBytes(stored);
            if (!a || !b)
                throw StepFailed("no grid was written to " + (a ? stored : read));
            if (*a != *b)
                throw StepFailed(read + " (from the document read back) differs from " + stored +
                                 " (from the mesh stored)");
        }
        std::printf("  the main's grid from the document read back, %s with its grid file %s, and the same mesh "
                    "from the record in memory that was stored, %s with %s: the same bytes\n",
                    stl.c_str(), gridFile.c_str(), aero.c_str(), aeroGrid.c_str());
    }
    const std::string tfa = platform::JoinPath(m_output.c_str(), "upwind.tfa").str();
    loadedSet->ExportTFA(tfa.c_str());
    if (!ReadsBack(tfa)) {
        std::printf("  aerodynamic summary %s\n", WrittenTo(tfa).c_str());
        return;
    }
    std::string tfaText;
    if (!platform::ReadTextFile(tfa.c_str(), tfaText))
        throw StepFailed("no summary was written to " + tfa);
    const std::optional<aerosummary::Summary> summary = aerosummary::Parse(tfaText);
    if (!summary)
        throw StepFailed(tfa + " is no aerodynamic summary");
    // The set holds the main's grid and no aerodynamic results (the batch of step 11
    // writes its own tables): its summary has no setting rows, and says so.
    const std::string rows = summary->rows.empty()
                                 ? std::string("no setting rows (the operating set holds no aerodynamic results)")
                                 : platform::CountText(static_cast<long long>(summary->rows.size()), "setting row");
    std::printf("  aerodynamic summary %s of \"%s\": %s, total area %.2f m\u00b2, %s\n", tfa.c_str(),
                Text(summary->name.c_str()).c_str(),
                platform::CountText(static_cast<long long>(summary->sails.size()), "sail").c_str(), summary->totalArea,
                rows.c_str());
    for (const aerosummary::Sail& s : summary->sails)
        std::printf("    %s (%s): area %.2f m\u00b2, tack at %.2f m, %.2f m from tack to head\n",
                    Text(s.name.c_str()).c_str(), s.kind.empty() ? "other" : s.kind.c_str(), s.area, s.zRef, s.height);
}

// The reference main's sizes, stations and battens as a design file of the older
// design program with its rig file, read back through the legacy import onto the
// reference rig: its lengths beside the reference main's and its plan drawn.
void DemoJob::RoundTripLegacyMain()
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    main->rebuild_surface();
    const std::string design = platform::JoinPath(m_output.c_str(), "legacy-main.mnd").str();
    const std::string rigFile = platform::JoinPath(m_output.c_str(), "legacy-main.rig").str();
    CMainDoc doc;
    referencedesigns::FillLegacyMain(doc, boat, *main, rigFile);
    if (!doc.DoSave(design.c_str(), TRUE))
        throw StepFailed("cannot write " + design);
    if (!ReadsBack(design) || !ReadsBack(rigFile)) {
        std::printf("legacy design file and rig file:\n");
        PrintWrittenFile(design);
        PrintWrittenFile(rigFile);
        std::printf("  the legacy import, which reads them back, is not run\n");
        return;
    }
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
    // The legacy import stands a main's mast 1 cm above the file's mast length, the
    // height its luff curve is taken up to: the mast is not read 1 cm long.
    const struct {
        const char* name;
        int reference;
        int legacy;
        const char* note;
    } lengths[] = {
        {"luff", main->GetLuffLength(), imported->GetLuffLength(), ""},
        {"leech", main->GetLeechLength(), imported->GetLeechLength(), ""},
        {"foot", main->GetFootLength(), imported->GetFootLength(), ""},
        {"mast", boat.rig->GetMastHeight(0), onto.rig->GetMastHeight(0),
         " (the import's rule: 1 cm above the file's mast length)"},
        {"boom", boat.rig->GetBoomLength(0), onto.rig->GetBoomLength(0), ""},
    };
    for (const auto& row : lengths)
        std::printf("%-10s %14s %14s%s\n", row.name, Length(row.reference).c_str(), Length(row.legacy).c_str(),
                    row.note);
    std::printf("%-10s %14zu %14zu\n", "battens", main->GetBattenList().size(), imported->GetBattenList().size());
    // The older program's sail as a mold measures its own luff along the sail.
    CBrelSailMold mold(design.c_str());
    std::printf("%-10s %14s %14s (measured on the legacy sail)\n", "luff", Length(main->GetLuffLength()).c_str(),
                Length(mold.GetLuffLength()).c_str());
    const std::string plan = platform::JoinPath(m_output.c_str(), "legacy-main.png").str();
    DrawPlan(*imported, Corners(*imported), plan, "Main imported from the older program's design file");
    std::printf("  plan drawn in %s\n", plan.c_str());
}

} // namespace quorrdemo
