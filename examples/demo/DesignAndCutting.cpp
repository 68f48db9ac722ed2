// The demonstration job's design and cutting steps: the cloth library, a luff and a
// sail surface from the example data, the reference sails designed and drawn, and the
// reference main's cutting pattern, panels, design data and design views.
#include "DemoJob.h"

#include "DesignViews.h"
#include "ReferenceMainCutting.h"
#include "analysis/core/LibQuorr.h"
#include "analysis/editors/CParamQuickEditor.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "platform/Archive.h"
#include "platform/CairoCanvas.h"
#include "platform/Dc.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/GdiPlus.h"
#include "platform/StoredRange.h"
#include "platform/StreamNumbers.h"
#include "platform/TextFile.h"
#include "render/FramedPicture.h"
#include "render/ResultPicture.h"
#include "render/UiUtils.h"
#include "sail/CFlyingRireVavuru.h"
#include "sail/CSailSection.h"
#include "sail/ParamPlotTicks.h"
#include "settings/Material.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorrdemo {

namespace {

// Removes a scratch folder with all it holds, however the step ends.
struct RemoveFolderAfter {
    std::string folder;
    ~RemoveFolderAfter() { std::error_code ignored; std::filesystem::remove_all(folder, ignored); }
};

// A new empty folder for a step's files; RemoveFolderAfter takes it away.
std::string ScratchFolder()
{
    std::string folder = platform::JoinPath(platform::TempFolder(), "quorr-demo-XXXXXX").str();
    if (::mkdtemp(folder.data()) == nullptr)
        throw StepFailed("cannot make a scratch folder under " + platform::TempFolder().str());
    return folder;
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
// The picture of the main's developed panels: two columns of cells, each panel fitted
// into its own cell.
constexpr int kPanelCellWidth = 900;
constexpr int kPanelCellHeight = 300;
constexpr int kPanelColumns = 2;

} // namespace

// The core library's settings and the analysis library started as a host starts them,
// and the output folder made.
void DemoJob::StartLibrary()
{
    if (GetGlobalSettings() == nullptr)
        throw StepFailed("the core library has no settings object");
    // The analysis library's constants, as a host starts it; its analyses would
    // otherwise each announce that they use their own defaults.
    if (InitLibQuorr() == nullptr)
        throw StepFailed("the analysis library did not start");
    std::printf("Settings ready: lengths in %s, areas in %s, model unit 1e-5 m\n",
                Text(Settings().GetUiUnitStr()).c_str(), Text(Settings().GetUiUnitSqrStr()).c_str());
    // The output folder, made here so that any step the job is asked to run can write.
    std::error_code made;
    std::filesystem::create_directories(m_output, made);
    if (made)
        throw StepFailed("cannot make the output folder " + m_output + ": " + made.message());
}

// The isotropic cloths of the example cloth library, with their weights and stiffness.
void DemoJob::ListCloths()
{
    MaterialLib cloths;
    cloths.SetTypeFlag(Material::ISOTROPIC);
    if (!cloths.AppendFromTextFile(DataFile("isomatlib.txt").c_str(), false) || cloths.size() == 0)
        throw StepFailed("isomatlib.txt holds no readable cloth");
    std::printf("%d cloths in isomatlib.txt:\n", cloths.size());
    for (const Material* m : cloths)
        std::printf("  %-14s %6.1f g/m\u00b2 (%.2f oz)  %.2f mm  Poisson %.2f  E %.3g Pa\n", Text(m->GetName()).c_str(),
                    m->GetWeightGSM(), m->GetWeightSMoz(), m->GetThickness(), m->GetPoisson(), m->GetYoungs());
}

// A luff curve through the example luff points, its length and its round.
void DemoJob::BuildLuff()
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

// A mainsail set on the luff: the chord tapers from the foot to the head and the
// belly, deepest mid-chord, is 10% of the chord at the foot and half that at the head.
void DemoJob::BuildSailSurface()
{
    if (!m_luff)
        throw NeedsStep(&DemoJob::BuildLuff, "the luff curve is built there");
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

// An editable foot curve stored in an archive file and read back point for point.
void DemoJob::StoreFootCurve()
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
void DemoJob::DesignReferenceSails()
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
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
        const std::string plan = platform::JoinPath(m_output.c_str(), (std::string(name) + ".png").c_str()).str();
        DrawPlan(*sail, corners, plan, std::string("Reference ") + name);
        std::printf("  plan drawn in %s\n", plan.c_str());
        if (kind == SailKind::Spinnaker || kind == SailKind::Asym) {
            const std::string plots =
                platform::JoinPath(m_output.c_str(), (std::string(name) + "-quick.png").c_str()).str();
            DrawQuickDesign(*sail, plots, std::string("Reference ") + name);
            std::printf("  quick-design girth and vertical camber plots drawn in %s\n", plots.c_str());
        }
    }
}

// The reference main's cutting pattern: cross-cut panels laid by cloth width from
// the foot up, each seam listed where it meets the luff and the leech, and the
// pattern stored and read back with the same seams.
void DemoJob::LayOutReferenceMain()
{
    m_main = std::make_unique<ReferenceMain>();
    CBasicSail* sail = m_main->sail.get();
    sail->rebuild_surface();
    CSailCuttingPattern& pattern = m_main->pattern;
    if (!referencedesigns::LayMainCrossCuts(*sail, pattern))
        throw StepFailed("no cross cut was laid on the reference main");
    CSailZone& root = pattern.GetRootZone();
    CSailZoneContents& layout = root.GetZoneData();
    std::printf("main: %d cross-cut panels for cloth %s wide, with %s seams and %s excess on luff, leech and "
                "foot\n",
                root.GetTotalNumPanels(), Length(referencedesigns::kMainClothWidth).c_str(),
                Length(referencedesigns::kMainSeam).c_str(), Length(referencedesigns::kMainEdgeExcess).c_str());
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

// The reference main's bands between its cross cuts, each developed flat with its
// seams (the bottom seam allowance, luff and leech excess), listed and drawn side
// by side with their cut and seam lines.
void DemoJob::DevelopReferenceMainPanels()
{
    RequireMain();
    std::vector<std::unique_ptr<CrossPanel2d>> panels = referencedesigns::DevelopMainBands(m_main->pattern);
    for (size_t b = 0; b < panels.size(); ++b) {
        CrossPanel2d* panel = panels[b].get();
        if (!panel)
            throw StepFailed("band " + std::to_string(b + 1) + " of the main could not be developed");
        panel->SetDrawOption(true, false, false);
        std::printf("  panel %2zu: length %s, width %s, area %s\n", b + 1, Length(panel->GetLength()).c_str(),
                    Length(panel->GetWidth()).c_str(), Area(panel->GetArea()).c_str());
        if (panel->GetWidth() > referencedesigns::kMainClothWidth)
            throw StepFailed("panel " + std::to_string(b + 1) + " is wider than its cloth");
    }
    // All at one scale, so that a narrow panel looks narrow, each with its number and size.
    std::vector<Panel2d*> drawn;
    for (const std::unique_ptr<CrossPanel2d>& panel : panels)
        drawn.push_back(panel.get());
    const referencedesigns::PanelSheet sheet =
        referencedesigns::LayPanelSheet(drawn, kPanelColumns, kPanelCellWidth, kPanelCellHeight);
    const std::string path = platform::JoinPath(m_output.c_str(), "main-panels.png").str();
    std::string error;
    if (!resultpicture::SaveDrawingPng(path.c_str(), referencedesigns::PanelSheetLabels("Reference main"),
                                       sheet.size.cx, sheet.size.cy,
                                       [&](platform::Canvas& canvas) {
                                           CDC dc(&canvas);
                                           referencedesigns::DrawPanelSheet(dc, drawn, sheet);
                                       },
                                       &error))
        throw StepFailed("cannot write " + path + ": " + error);
    std::printf("  %zu panels drawn at one scale with their cut and seam lines, numbers and sizes in %s\n",
                panels.size(), path.c_str());
}

// The reference main's printed sheets: the panel sheet, the first detail page, the
// first production page and the design data page into a PDF of US Letter pages at
// 300 dpi (the sheets place their text at fixed pixel offsets made for printer
// resolutions), and the panel sheet as a picture.
// The main's production sheet and design data as the design data file holds them,
// and a camera recovered from the view it had of the main (a synthetic photograph:
// the calibration points where the true camera shows them, the solve started 5 cm
// and a few degrees off).
void DemoJob::WriteDesignDataAndCalibrateCamera()
{
    RequireMain();
    const std::string path = platform::JoinPath(m_output.c_str(), "main-design-data.txt").str();
    std::FILE* file = platform::OpenTextFile(path.c_str(), "w");
    if (!file)
        throw StepFailed("cannot create " + path);
    m_main->sail->WriteDesignData(file, nullptr);
    if (std::fclose(file) != 0)
        throw StepFailed("cannot write " + path);
    std::string text;
    if (!ReadsBack(path))
        std::printf("  production sheet and design data %s\n", WrittenTo(path).c_str());
    else if (!platform::ReadTextFile(path.c_str(), text) || text.find("\nSection Data\n") == std::string::npos)
        throw StepFailed(path + " holds no section data");
    else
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
    std::printf("  camera recovered from head, clew and tack on a 1200 x 800 pixel picture: eye (%s, %s, %s) m, "
                "looking at (%s, %s, %s) m, roll %s deg, error %.3g px\u00b2 (true eye (%s, %s, %s) m)\n",
                Fixed(p.x, 4).c_str(), Fixed(p.y, 4).c_str(), Fixed(p.z, 4).c_str(), Fixed(d.x, 4).c_str(),
                Fixed(d.y, 4).c_str(), Fixed(d.z, 4).c_str(),
                Fixed(flying.GetCameraRoll() * modelunits::kDegreesPerRadian, 3).c_str(),
                flying.GetSailPoseCalibrator().GetError(), Fixed(eye.x, 4).c_str(), Fixed(eye.y, 4).c_str(),
                Fixed(eye.z, 4).c_str());
    if (!flying.GetSailPoseCalibrator().GetMessage().empty())
        throw StepFailed("the pose solve failed: " + flying.GetSailPoseCalibrator().GetMessage());
    if ((p - eye).norm() > 5e-3)
        throw StepFailed("the recovered camera is not where the picture was taken from");
}

// The editor's 2D views of the reference main: the design view with its rig,
// outline, sections, battens, details and the batten spacings along luff and
// leech, and the camber plot over its maximum-depth curve.
void DemoJob::DrawReferenceMainDesignViews()
{
    RequireMain();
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
        // Framed on what the view draws: its labels reach past the editor's frame.
        const framedpicture::Draw draw = [&](platform::Canvas& canvas) {
            if (picture.plot) {
                CDC dc(&canvas);
                referencedesigns::DrawCamberPlot(&dc, sail, kViewWidth, kViewHeight);
            } else {
                Gdiplus::Graphics g(&canvas);
                referencedesigns::DrawDesignView(g, sail, kViewWidth, kViewHeight);
            }
        };
        const std::string png = platform::JoinPath(m_output.c_str(), picture.name).str();
        const resultpicture::Labels labels =
            picture.plot ? referencedesigns::CamberPlotLabels("Reference main")
                         : referencedesigns::DesignViewLabels(sail, "Reference main", kViewWidth, kViewHeight);
        std::string error;
        if (!resultpicture::SaveDrawingPng(png.c_str(), labels, kViewWidth, kViewHeight, draw, &error))
            throw StepFailed("cannot write " + png + ": " + error);
        std::printf("  %s drawn in %s\n", picture.plot ? "camber plot" : "design view", png.c_str());
    }
}

// The main's camber as the parameter quick editor shows it: the two handle curves
// fitted to its sections, their legs and the seven handles, over the height and
// camber axes.
void DemoJob::DrawMainCamberEditor()
{
    RequireMain();
    constexpr int kEditorWidth = 800;
    constexpr int kEditorHeight = 500;
    std::unique_ptr<CBasicSail> main = m_main->boat.Sail(referencedesigns::SailKind::Main);
    // The plot's origin and zoom, as a host window sets them.
    main->SetVZoom(1.0);
    main->SetVOffset(Point2i(60, kEditorHeight - 60));
    CParamQuickEditor editor(main.get(), CSailSection::Camber);
    // A grey ground, as the design view's, shows the white handles.
    constexpr platform::Rgba kGround{215, 215, 215, 255};
    platform::CairoCanvas canvas(kEditorWidth, kEditorHeight, kGround);
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    {
        // A picture is read, not edited: its scale goes by round steps.
        const paramplots::RoundPlotTicks round;
        editor.DrawCurve(g, kEditorWidth, kEditorHeight, &handles);
    }
    for (selectPoint* p : handles)
        delete p;
    // What the axes measure, at their ends.
    {
        CDC dc(&canvas);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        const char* up = "camber (% of the chord)";
        const char* along = "height up the luff (%)";
        dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
        dc.TextOut(10, 40, up, static_cast<int>(std::strlen(up)));
        dc.SetTextAlign(TA_RIGHT | TA_TOP);
        dc.TextOut(kEditorWidth - 10, kEditorHeight - 30, along, static_cast<int>(std::strlen(along)));
    }
    const std::string png = platform::JoinPath(m_output.c_str(), "main-camber-editor.png").str();
    std::string error;
    if (!resultpicture::SaveRenderedPng(png.c_str(),
                                        {"Reference main's camber in the quick editor",
                                         "",
                                         {},
                                         {{"camber up the luff", RGB(0, 0, 255), true},
                                          {"handle legs", RGB(255, 128, 128), true},
                                          {"handles", RGB(255, 255, 255), false}}},
                                        canvas.ToImage(), &error, false))
        throw StepFailed("cannot write " + png + ": " + error);
    const Point3d joint = editor.GetLowerCurve().GetControlPoint(3);
    std::printf("  camber turns at %.1f %% of the luff, at a camber of %s %% of the chord, drawn in %s\n", joint.x,
                Fixed(joint.y, 2).c_str(), png.c_str());
}

// The main's panels in two cloths of the example library, each material slot named
// after the cloth it holds: the lower half, which carries the clew's and the boom's
// loads, in the heavier Dacron (cream), the upper half in the lighter (light blue). The
// panels carry the overlaps of the seams laid with the cuts.
void DemoJob::PaintReferenceMainPanels()
{
    MaterialLib cloths;
    cloths.SetTypeFlag(Material::ISOTROPIC);
    cloths.AppendFromTextFile(DataFile("isomatlib.txt").c_str(), false);
    const struct {
        const char* cloth;
        colourRef colour;
    } slots[] = {{"Dacron 8.0oz", colourRef(0.95f, 0.93f, 0.82f)}, {"Dacron 6.2oz", colourRef(0.62f, 0.78f, 0.93f)}};
    CBasicSail& sail = *m_main->sail;
    for (int slot = 0; slot < 2; ++slot) {
        const Material* cloth = cloths.Find(slots[slot].cloth);
        if (!cloth)
            throw StepFailed(std::string("isomatlib.txt holds no ") + slots[slot].cloth);
        sail.SetMaterialName(slot, cloth->GetName());
        sail.SetMaterialColour(slots[slot].colour, slot);
    }
    CSailZoneContents& layout = m_main->pattern.GetRootZone().GetZoneData();
    layout.SetNumMaterials(2);
    const int panels = m_main->pattern.GetRootZone().GetTotalNumPanels();
    for (int i = 0; i < panels; ++i)
        layout.SetMaterial(2 * i < panels ? 0 : 1, i);
    m_main->clothsLaid = true;
}

void DemoJob::RequireMain() const
{
    if (!m_main)
        throw NeedsStep(&DemoJob::LayOutReferenceMain, "the reference main is laid out in its cutting pattern there");
}

void DemoJob::RequireMainCloths() const
{
    RequireMain();
    // Without them every panel would fly the first slot's cloth, and the figures would
    // be another sail's.
    if (!m_main->clothsLaid)
        throw NeedsStep(&DemoJob::MeshReferenceMain, "the main's panels are given their cloths there");
}

// The sail through a file archive and back as a stored object, set again on the
// same rig and hull (a sail's record holds neither).
std::unique_ptr<CBasicSail> DemoJob::StoredAndReadBack(referencedesigns::SailKind kind,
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
// The sail's outline and its luff and leech curves; lines over them in blue, named
// overName in the key.
void DemoJob::DrawPlan(CBasicSail& sail, const std::vector<Corner>& corners, const std::string& path,
                       const std::string& title, const std::vector<std::vector<Point3i>>& over,
                       const std::string& overName)
{
    std::vector<referencedesigns::PlanCorner> named;
    for (const Corner& c : corners)
        named.push_back({c.name, c.point});
    // Framed on what is drawn: a curved leech or a label reaches past the corners.
    const framedpicture::Draw draw = [&](platform::Canvas& canvas) {
        referencedesigns::DrawSailPlan(canvas, sail, named, over, overName, title, kPlanWidth, kPlanHeight,
                                       kPlanMargin);
    };
    std::string error;
    if (!framedpicture::SavePng(path.c_str(), kPlanWidth, kPlanHeight, kFrameMargin,
                                platform::Rgba{255, 255, 255, 255}, draw, &error))
        throw StepFailed("cannot write " + path + ": " + error);
}

// The spinnakers' quick-design plots, girth above vertical camber.
void DemoJob::DrawQuickDesign(CBasicSail& sail, const std::string& path, const std::string& name)
{
    const framedpicture::Draw draw = [&](platform::Canvas& canvas) {
        CDC dc(&canvas);
        referencedesigns::DrawQuickDesignPlots(dc, sail);
    };
    std::string error;
    if (!resultpicture::SaveDrawingPng(path.c_str(), referencedesigns::QuickDesignLabels(name),
                                       referencedesigns::kQuickPlotWidth, 2 * referencedesigns::kQuickPlotHeight, draw,
                                       &error))
        throw StepFailed("cannot write " + path + ": " + error);
}

// Luff points, tack to head: one "x z" pair in metres a line and nothing more; a line
// that starts with '#' is a comment. Each figure is a number as a stream reads it (no
// "nan" or "inf") whose model units lie within the model's reach.
void DemoJob::ReadLuffPoints(const std::string& path)
{
    platform::TextFileReader reader(path.c_str());
    if (!reader.IsOpen())
        throw StepFailed("cannot open " + path);
    constexpr double kReachMetres = platform::kMaxStoredLength / kModelPerMetre;
    for (std::string line; reader.ReadLine(line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = "luff.txt line " + std::to_string(reader.LineNumber());
        const char* at = line.c_str();
        const char* const end = at + line.size();
        double xz[2] = {0.0, 0.0};
        for (double& value : xz) {
            while (at < end && platform::IsStreamBlank(*at))
                ++at;
            bool ok = false;
            const char* const start = at;
            at = platform::ParseStreamDouble(at, end, value, ok);
            // A figure past the largest double reads as that largest.
            if (!ok && at > start && std::fabs(value) == std::numeric_limits<double>::max())
                ok = true;
            if (!ok)
                throw StepFailed(where + " is not \"x z\" in metres: " + line);
            if (!(std::fabs(value) <= kReachMetres))
                throw StepFailed(where + ": " + std::string(start, at) + " m lies beyond the model's reach of " +
                                 Fixed(kReachMetres, 0) + " m: " + line);
        }
        while (at < end && platform::IsStreamBlank(*at))
            ++at;
        if (at != end)
            throw StepFailed(where + " holds more than \"x z\": " + line);
        const double x = xz[0];
        const double z = xz[1];
        if (!m_points.empty() && FromMetres(z) <= m_points.back().z)
            throw StepFailed(where + " is not above the line before it");
        m_points.emplace_back(FromMetres(x), 0, FromMetres(z));
    }
    if (m_points.size() < 3)
        throw StepFailed("luff.txt needs at least three luff points");
}

// The luff's x at height z, from tack to head.
double DemoJob::LuffX(double z)
{
    return m_luff->GetPointAtZ(std::clamp<double>(z, m_points.front().z, m_points.back().z)).x;
}

} // namespace quorrdemo
