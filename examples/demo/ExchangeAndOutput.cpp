// The demonstration job's exchange and output steps: the printed sheets, the cutting
// and nesting files, the boat in 3D, the exchange formats, the STEP boat with a CFD
// result, and the DXF sail mold.
#include "DemoJob.h"

#include "cutting/panels/CrossPanel2d.h"
#include "exchange/AAMAdxfWriter.h"
#include "exchange/CDXFRenderer.h"
#include "exchange/CSTEPRenderer.h"
#include "exchange/DXFData.h"
#include "exchange/DXFReader.h"
#include "exchange/DXFRender2D.h"
#include "exchange/GraphCamDXFWriter.h"
#include "exchange/VTKData.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/Box2d.h"
#include "geometry/ModelRounding.h"
#include "geometry/ReportedAngle.h"
#include "hull/CHullData.h"
#include "output/DXFSailMold.h"
#include "output/imports/DXFFiberGroup.h"
#include "output/writers/AeronautDXFWriter.h"
#include "output/writers/CSTLWriter.h"
#include "output/writers/GerberDAZWriter.h"
#include "output/writers/NestFabXMLWriter.h"
#include "output/writers/dxfWriter.h"
#include "platform/CairoCanvas.h"
#include "platform/Dc.h"
#include "platform/Folders.h"
#include "platform/GLDevice.h"
#include "platform/HeadlessGL.h"
#include "platform/ImageFile.h"
#include "platform/PageDevice.h"
#include "platform/TextFile.h"
#include "render/QV3DCADCamera.h"
#include "render/ResultPicture.h"
#include "render/QV3DRenderSystem.h"
#include "render/scene/CSailRender.h"
#include "render/scene/QV3DSceneManagerRireVavuru.h"
#include "rig/CRigData.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/FiberMaterial.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace quorrdemo {

namespace {

// The reefed main's picture, square, and the half-width of the older views' box round
// the sail (its units are the sail's GetScaleGL).
constexpr int kReefedPictureSize = 600;
constexpr double kReefedViewHalfWidth = 1.2;

// A fresh white picture in the current context, seen from port (model z up the picture,
// x aft to the right, y to starboard away from the eye) through the orthographic box
// given in the view's x and y.
void StartSideView(const platform::HeadlessGLContext& context, double left, double right, double bottom, double top,
                   double depth)
{
    if (!context.IsValid())
        throw StepFailed("no OpenGL context: " + context.Error());
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-90.0, 1.0, 0.0, 0.0);
}

// The picture a `factor` times smaller, each pixel the mean of the block it stands for
// (the right and bottom blocks cut short where the picture ends).
platform::RgbaImage Reduced(const platform::RgbaImage& image, int factor)
{
    platform::RgbaImage out((image.width + factor - 1) / factor, (image.height + factor - 1) / factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int v = y * factor; v < std::min(image.height, (y + 1) * factor); ++v)
                for (int u = x * factor; u < std::min(image.width, (x + 1) * factor); ++u, ++count)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.At(u, v)[c];
            for (int c = 0; c < 4; ++c)
                out.At(x, y)[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    return out;
}

} // namespace

CSailCuttingPattern& DemoJob::DevelopedMainPattern()
{
    RequireMain();
    CSailCuttingPattern& pattern = m_main->pattern;
    std::vector<Panel2d*> developed;
    int counter = 1;
    pattern.GetRootZone().GetAllPanels(developed, counter);
    if (developed.empty())
        pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
    return pattern;
}

// The reference main's panel sheet, a detail page and its production and design data
// printed to a PDF file, and the panel sheet drawn into a PNG file.
void DemoJob::PrintReferenceMainSheets()
{
    RequireMain();
    // The sheet fills each panel in its cloth's colour, and its key names them.
    PaintReferenceMainPanels();
    constexpr int kWidth = 2550, kHeight = 3300, kDpi = 300, kDetailsPerPage = 3;
    CSailRender render(&m_main->pattern);
    const std::string pdf = platform::JoinPath(m_output.c_str(), "main-sheets.pdf").str();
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
    // The page at a third of its print resolution, so that its key, written at screen
    // size beside it, reads at the same size as its own text.
    constexpr int kScreenReduction = 3;
    resultpicture::Labels labels{"Reference main's panel sheet as printed", "", {}, {}};
    for (int slot = 0; slot < 2; ++slot)
        labels.key.push_back({"panels of " + Text(m_main->sail->GetMaterialName(slot)),
                              m_main->sail->GetMaterialColour(slot).GetRGB()});
    labels.key.push_back({"centre of effort", RGB(255, 0, 0), true});
    const std::string png = platform::JoinPath(m_output.c_str(), "main-sheet.png").str();
    std::string error;
    if (!resultpicture::SaveRenderedPng(png.c_str(), labels, Reduced(canvas.ToImage(), kScreenReduction), &error))
        throw StepFailed("cannot write " + png + ": " + error);
    std::printf("  panel sheet drawn in %s\n", png.c_str());
}

// The reference main's developed panels as cutting files: the layered DXF with a
// block per panel, the block DXF of the cutting tables with each panel's cut
// outline joined, and the DAZ file of the Gerber tables.
void DemoJob::WriteReferenceMainCuttingFiles()
{
    CSailCuttingPattern& pattern = DevelopedMainPattern();
    const CString job("Reference main");
    const std::string layered = platform::JoinPath(m_output.c_str(), "main-layered.dxf").str();
    const std::string block = platform::JoinPath(m_output.c_str(), "main-block.dxf").str();
    const std::string daz = platform::JoinPath(m_output.c_str(), "main.daz").str();
    dxfWriter layeredWriter(CString(layered.c_str()), job, false);
    AeronautDXFWriter blockWriter(CString(block.c_str()), job, false);
    dazWriter dazFile(CString(daz.c_str()), job, false);
    const std::pair<panelWriter*, std::string> files[] = {
        {&layeredWriter, layered}, {&blockWriter, block}, {&dazFile, daz}};
    for (const auto& [writer, path] : files) {
        writer->StartDocument(0);
        pattern.WritePanels(*writer, -1);
        writer->EndDocument();
        PrintWrittenFile(path);
    }
}

// The reference main's surface as STL (millimetres) and its developed panels as a
// NestFab nesting job; make run checks both with admesh and xmllint.
void DemoJob::WriteReferenceMainStlAndNestingJob()
{
    CSailCuttingPattern& pattern = DevelopedMainPattern();
    const std::string stlPath = platform::JoinPath(m_output.c_str(), "main.stl").str();
    CSTLWriter stl(CString(stlPath.c_str()));
    stl.StartDocument();
    stl.StartBlock(CString("main"), CString("0"), Point3d(0, 0, 0), Point3d(0, 0, 0));
    m_main->sail->GetSurface(0.0).Render(stl, true, false);
    stl.EndBlock(CString("main"));
    stl.EndDocument();
    const std::string nestPath = platform::JoinPath(m_output.c_str(), "main-nest.xml").str();
    NestFabXMLWriter nest(CString(nestPath.c_str()), CString("Reference main"), false);
    nest.StartDocument(0);
    pattern.WritePanels(nest, -1);
    nest.EndDocument();
    if (nest.GetParts().empty())
        throw StepFailed("no panel was written to the nesting job " + nestPath);
    for (const std::string& path : {stlPath, nestPath})
        PrintWrittenFile(path);
    std::printf("  %zu panels recorded for the nested sheets\n", nest.GetParts().size());
}

// The reference boat in 3D through the design scene: rig, hull, the main in its
// developed cross-cut panels with their seam skirts and seams, the genoa and the sea
// grid, peeled on the OpenGL 3.3 path and sorted on the OpenGL 2 path.
void DemoJob::DrawBoat3D()
{
    RequireMain();
    std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
    genoa->rebuild_surface();
    PaintReferenceMainPanels();
    // What each colour of the boat is, the main's cloths by their slots' names (lit, the
    // cloths show a shade of their colour).
    const auto BoatLabels = [this](int level) {
        const GlobalSettings& settings = Settings();
        resultpicture::Labels labels{std::string("Reference boat from ahead and to starboard (OpenGL ") +
                                         (level == 3 ? "3.3" : "2") + ")",
                                     "",
                                     {},
                                     {}};
        // The OpenGL 2 path shows the main's panels unpainted: no cloth to name there.
        for (int i = 0; i < 2 && level == 3; ++i)
            labels.key.push_back({"main, " + Text(m_main->sail->GetMaterialName(i)),
                                  m_main->sail->GetMaterialColour(i).GetRGB()});
        labels.key.push_back({"genoa", settings.GetSurfaceColour().GetRGB()});
        labels.key.push_back({"main's seams and panel edges", RGB(0, 0, 255), true});
        labels.key.push_back({"spars", settings.Get3DSparsColour().GetRGB(), true});
        labels.key.push_back({"wires", settings.Get3DWiresColour().GetRGB(), true});
        labels.key.push_back({"sea and its grid", settings.Get3DGridColour().GetRGB(), true});
        return labels;
    };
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

        const std::string file = platform::JoinPath(m_output.c_str(), path.file).str();
        std::string error;
        if (!resultpicture::SaveRenderedPng(file.c_str(), BoatLabels(level), picture, &error, false))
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
void DemoJob::DrawReefedMainGL()
{
    std::unique_ptr<CBasicSail> main = m_main->boat.Sail(referencedesigns::SailKind::Main);
    main->GetReefingPoints().push_back(new CSailReefPoint(15.0, 18.0, 4, 0, 0));
    main->SetDisplayReefingPoint(0);
    main->ShowSurface(true);
    main->ShowMesh(true);
    main->ShowSections(true);
    main->ShowVerticals(true);
    main->ShowBattens(true);
    main->ShowDetails(true);
    platform::HeadlessGLContext gl(kReefedPictureSize, kReefedPictureSize);
    StartSideView(gl, -kReefedViewHalfWidth, kReefedViewHalfWidth, -kReefedViewHalfWidth, kReefedViewHalfWidth, 10.0);
    glEnable(GL_DEPTH_TEST);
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
    // What the display list draws with these switches: the reference main has no
    // battens, and its details draw nothing from the side.
    const GlobalSettings& settings = Settings();
    resultpicture::Labels labels{"Reference main reefed at " + Fixed(main->GetReefingPoints()[0]->GetLuffPos(), 0) +
                                     " % of its luff, from port, through its display list (legacy OpenGL)",
                                 "",
                                 {},
                                 {{"surface", settings.GetSurfaceColour().GetRGB()}}};
    labels.key.push_back({"surface grid", settings.GetMeshColour().GetRGB(), true});
    labels.key.push_back({"sections", settings.Get3DSectionColour().GetRGB(), true});
    labels.key.push_back(
        {"luff, maximum-depth curve and leech", settings.Get3DVerticalsColour().GetRGB(), true});
    labels.key.push_back({"the leech's every other span", RGB(0, 255, 0), true});
    labels.pixelsPerMetre =
        main->GetScaleGL() * kModelPerMetre * kReefedPictureSize / (2.0 * kReefedViewHalfWidth);
    const std::string file = platform::JoinPath(m_output.c_str(), "main-reefed-gl.png").str();
    std::string error;
    if (!resultpicture::SaveRenderedPng(file.c_str(), labels, picture, &error))
        throw StepFailed("cannot write " + file + ": " + error);
    std::printf("  main reefed at %.0f %% of its luff (turned %s degrees) drawn from its display list in %s\n",
                main->GetReefingPoints()[0]->GetLuffPos(), Fixed(main->GetReefingRotationAngle(), 2).c_str(),
                file.c_str());
}

namespace {

// Inclusive bounds of a picture's pixels that differ from its first one.
struct PixelBox {
    int left, top, right, bottom;
};

std::optional<PixelBox> DrawnPixels(const platform::RgbaImage& image)
{
    std::optional<PixelBox> box;
    const unsigned char* background = image.At(0, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = image.At(x, y);
            if (std::equal(p, p + 3, background))
                continue;
            if (!box)
                box = PixelBox{x, y, x, y};
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    return box;
}

} // namespace

// The boat about 2 units tall about its middle, seen from ahead and to starboard, read
// back top row first.
platform::RgbaImage DemoJob::RenderBoat(QV3DRenderSystem& system, CBasicSail& genoa, unsigned peelLayers)
{
    QV3DCADCamera camera;
    camera.m_width = kBoatPictureWidth;
    camera.m_height = kBoatPictureHeight;
    camera.m_pan[1] = 0.05;
    camera.m_pan[2] = -4.0;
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

    const auto render = [&] {
        scene.Render(camera, peelLayers, -1);
        glFinish();
        platform::RgbaImage upward(kBoatPictureWidth, kBoatPictureHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kBoatPictureWidth, kBoatPictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
        return upward;
    };
    // Framed on what the boat draws: the ground grid runs to every edge, so the boat is
    // measured in a render without it, and the zoom (the field of view divides by it) is
    // scaled until the side of the boat farthest from the centre lies the margin inside
    // the picture. A few rounds settle it, the perspective not being quite linear.
    const double wanted = 1.0 - 2.0 * kBoatPictureMargin / kBoatPictureWidth;
    double reach = 0.0;
    for (int round = 0; round < 6; ++round) {
        const platform::RgbaImage drawn = render();
        const std::optional<PixelBox> box = DrawnPixels(drawn);
        if (!box)
            throw StepFailed("the boat drew nothing");
        const double halfWidth = kBoatPictureWidth / 2.0, halfHeight = kBoatPictureHeight / 2.0;
        reach = std::max({std::fabs(box->left - halfWidth), std::fabs(box->right + 1 - halfWidth)}) / halfWidth;
        reach = std::max({reach, std::fabs(box->top - halfHeight) / halfHeight,
                          std::fabs(box->bottom + 1 - halfHeight) / halfHeight});
        if (reach <= wanted && reach > wanted - 0.02)
            break;
        camera.m_zoom = static_cast<float>(camera.m_zoom * wanted / reach);
        camera.UpdateViewMatrices();
    }
    if (reach > wanted)
        throw StepFailed("the boat could not be framed clear of the picture's edges");
    scene.RebuildElementsWaterPlaneGrid();
    scene.ProcessSceneGraph();
    const platform::RgbaImage upward = render();
    platform::RgbaImage picture(kBoatPictureWidth, kBoatPictureHeight);
    for (int y = 0; y < kBoatPictureHeight; ++y)
        std::copy_n(upward.At(0, kBoatPictureHeight - 1 - y), kBoatPictureWidth * 4, picture.At(0, y));
    scene.ClearAll();
    return picture;
}

// The reference rig and hull as one 3D DXF drawing, a block each spar, wire group and
// hull part, and the main's cross-cut panels as AAMA pattern files and as one
// GraphCam file, in the settings' DXF unit (mm).
void DemoJob::WriteExchangeFiles()
{
    CSailCuttingPattern& pattern = DevelopedMainPattern();
    const std::string drawing = platform::JoinPath(m_output.c_str(), "rig-hull.dxf").str();
    CDXFRenderer dxf(drawing.c_str());
    dxf.StartDocument();
    DrawRigAndHull(dxf);
    dxf.EndDocument();
    const std::optional<int> blocks = CountDxfEntities(drawing, "BLOCK");
    if (blocks == 0)
        throw StepFailed("no block was written to " + drawing);

    // The mast's technical drawings, side and front view one block each, the front
    // view set off beside the side view by the side view's extents.
    const std::string mast = platform::JoinPath(m_output.c_str(), "mast.dxf").str();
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
    const std::optional<int> mastOutlines = CountDxfEntities(mast, "POLYLINE");
    if (mastOutlines == 0)
        throw StepFailed("no mast outline was written to " + mast);
    if (mastOutlines)
        std::printf("  the mast's technical drawings as %s and %s in %s\n",
                    platform::CountText(*CountDxfEntities(mast, "LINE"), "line").c_str(),
                    platform::CountText(*mastOutlines, "polyline").c_str(), mast.c_str());
    else
        std::printf("  the mast's technical drawings %s\n", WrittenTo(mast).c_str());
    if (blocks)
        std::printf("  rig and hull in %s, %s and %s in %s\n", platform::CountText(*blocks, "block").c_str(),
                    platform::CountText(*CountDxfEntities(drawing, "3DFACE"), "3D face").c_str(),
                    platform::CountText(*CountDxfEntities(drawing, "POLYLINE"), "polyline").c_str(), drawing.c_str());
    else
        std::printf("  rig and hull %s\n", WrittenTo(drawing).c_str());

    // The whole boat: the sails place themselves in the rig as they export, each
    // naming its blocks after itself, since a block name stands once in a file.
    const std::string boat = platform::JoinPath(m_output.c_str(), "boat.dxf").str();
    std::unique_ptr<CBasicSail> genoa = m_main->boat.Sail(referencedesigns::SailKind::Genoa);
    for (CBasicSail* sail : {m_main->sail.get(), genoa.get()}) {
        sail->ShowSurface(true);
        sail->ShowSections(true);
        sail->ShowBattens(true);
    }
    CDXFRenderer boatDxf(boat.c_str());
    boatDxf.StartDocument();
    DrawRigAndHull(boatDxf);
    m_main->sail->DrawMesh(boatDxf, "main");
    genoa->DrawMesh(boatDxf, "genoa");
    boatDxf.EndDocument();
    const std::optional<int> boatBlocks = CountDxfEntities(boat, "BLOCK");
    // Beside a rig and hull drawing that did not read back, the sails' own blocks are
    // the main's and the genoa's at least.
    if (boatBlocks && *boatBlocks <= blocks.value_or(0))
        throw StepFailed("the sails wrote no block to " + boat);
    if (boatBlocks)
        std::printf("  the boat with its main and genoa in %d blocks in %s\n", *boatBlocks, boat.c_str());
    else
        std::printf("  the boat with its main and genoa %s\n", WrittenTo(boat).c_str());

    const std::string aama = platform::JoinPath(m_output.c_str(), "main-aama.dxf").str();
    for (const auto& entry : std::filesystem::directory_iterator(m_output))
        if (entry.path().filename().string().rfind("main-aama_", 0) == 0)
            std::filesystem::remove(entry.path());
    AAMAdxfWriter patterns(aama.c_str(), "", false);
    patterns.StartDocument(0);
    pattern.WritePanels(patterns, -1);
    patterns.EndDocument();
    // The count below sees only the files written; one its writer could not write is told by its box.
    const std::string patternFiles = platform::JoinPath(m_output.c_str(), "main-aama_").str();
    RefuseWhatItsWriterCouldNotWrite(patternFiles, "an AAMA pattern file " + patternFiles + "<panel>.dxf");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_output))
        files += entry.path().filename().string().rfind("main-aama_", 0) == 0 ? 1 : 0;
    if (files == 0)
        throw StepFailed("no AAMA pattern file was written beside " + aama);
    std::printf("  the main's panels as %d AAMA pattern files main-aama_<panel>.dxf\n", files);

    const std::string graphCam = platform::JoinPath(m_output.c_str(), "main-graphcam.dxf").str();
    GraphCamDXFWriter cutter(graphCam.c_str(), "", false);
    cutter.StartDocument(0);
    pattern.WritePanels(cutter, -1);
    cutter.EndDocument();
    const std::optional<int> outlines = CountDxfEntities(graphCam, "POLYLINE");
    if (outlines == 0)
        throw StepFailed("no cut outline was written to " + graphCam);
    if (outlines)
        std::printf("  and as %d cut outlines in %s\n", *outlines, graphCam.c_str());
    else
        std::printf("  and as cut outlines %s\n", WrittenTo(graphCam).c_str());
}

void DemoJob::DrawRigAndHull(MeshWriter& writer) const
{
    m_main->boat.rig->DrawMesh(writer);
    m_main->boat.hull->DrawMesh(writer, m_main->boat.HullShift());
}

namespace {

// How many lines of the text file the test takes; none when it does not read back.
template <class Test>
std::optional<int> CountLines(const std::string& path, Test takes)
{
    if (!ReadsBack(path) && std::filesystem::exists(path))
        return std::nullopt;
    platform::TextFileReader reader;
    if (!reader.Open(path.c_str()))
        throw StepFailed("cannot read " + path);
    int count = 0;
    for (std::string line; reader.ReadLine(line);)
        count += takes(line) ? 1 : 0;
    return count;
}

} // namespace

// How many entities of the kind (a value line of its own) the DXF file holds.
std::optional<int> DemoJob::CountDxfEntities(const std::string& path, const char* kind)
{
    return CountLines(path, [kind](const std::string& line) { return line == kind; });
}

// The rig and hull as a STEP file in millimetres, and a CFD result of the main.
void DemoJob::WriteStepBoatAndCfd()
{
    RequireMain();
    // The boat as a STEP file (make run opens it with OpenCASCADE's reader):
    // spars and hull as bounded B-spline faces, wires and lines as curves.
    const std::string step = platform::JoinPath(m_output.c_str(), "boat.step").str();
    CSTEPRenderer stepWriter(step.c_str());
    stepWriter.StartDocument();
    DrawRigAndHull(stepWriter);
    stepWriter.EndDocument();
    const std::optional<int> stepFaces = CountStepEntities(step, "ADVANCED_FACE(");
    if (stepFaces == 0)
        throw StepFailed("no face was written to " + step);
    if (stepFaces)
        std::printf("  rig and hull as %d STEP faces and %d composite curves in %s\n", *stepFaces,
                    *CountStepEntities(step, "COMPOSITE_CURVE("), step.c_str());
    else
        std::printf("  rig and hull as STEP faces and composite curves %s\n", WrittenTo(step).c_str());
    ShowMainCfdResult();
}

// A CFD result of the main (both sides of every cell, metres) read, set on the
// reference main's luff, and its pressures drawn over the sail seen from abeam.
void DemoJob::ShowMainCfdResult()
{
    std::ifstream file(DataFile("main-cfd.vtk"));
    VTKData cfd;
    if (!cfd.ReadFromFile(file))
        throw StepFailed("main-cfd.vtk holds no readable CFD result");
    constexpr double kMetre = 100000.0; // model units
    CBasicSail& main = *m_main->sail;
    cfd.AdjustToRig(Point3d(main.GetOrigin(MAST_MAX_BEND)) / kMetre, Point3d(main.GetHead(true, MAST_MAX_BEND)) / kMetre);
    const Point3d force = cfd.GetTotalForce();
    // A heel stored as 359.4 deg reads -0.6 deg: a slight heel to the other side.
    const double heel = modelunits::halfTurnDegrees(cfd.GetHeel() * modelunits::kDegreesPerRadian);
    std::printf("  CFD result: %d cells in %d rows, total force (%s, %s, %s) N, heel %s deg, sheeted %s deg\n",
                cfd.GetNumCells(), cfd.GetRowCount(), Fixed(force.x, 1).c_str(), Fixed(force.y, 1).c_str(),
                Fixed(force.z, 1).c_str(), Fixed(heel, 1).c_str(),
                Fixed(cfd.GetSheet() * modelunits::kDegreesPerRadian, 1).c_str());

    // Framed on the sail where it now stands, seen from abeam (x to the right, z up),
    // with a twentieth of its size around it.
    double minX = cfd.GetPoints().front().x, maxX = minX, minZ = cfd.GetPoints().front().z, maxZ = minZ;
    for (const Point3d& p : cfd.GetPoints()) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    const double pad = 0.05 * std::max(maxX - minX, maxZ - minZ);
    const double aspect = (maxX - minX + 2 * pad) / (maxZ - minZ + 2 * pad);
    constexpr int kCfdPictureHeight = 500;
    const int widthPx = std::max(1, static_cast<int>(kCfdPictureHeight * aspect));
    platform::HeadlessGLContext context(widthPx, kCfdPictureHeight);
    StartSideView(context, minX - pad, maxX + pad, minZ - pad, maxZ + pad, 1000.0);
    cfd.DrawPressureGL();
    glFinish();
    const platform::RgbaImage pixels = context.ReadPixels();
    const std::string png = platform::JoinPath(m_output.c_str(), "main-cfd.png").str();
    std::string error;
    resultpicture::Labels labels{"Reference main, CFD result main-cfd.vtk set on its luff",
                                 "Pressure difference (Pa)",
                                 colourlegend::Make(cfd.GetLowestPressure(), cfd.GetHighestPressure())};
    // The view's height is the picture's: it is drawn one to one up the sail.
    labels.pixelsPerMetre = kCfdPictureHeight / (maxZ - minZ + 2 * pad);
    const auto plot = [&pixels](CDC& dc, const CRect& box) { resultpicture::DrawPixels(dc, pixels, box); };
    if (!resultpicture::SavePng(png.c_str(), labels, aspect, kCfdPictureHeight, plot, &error))
        throw StepFailed("cannot write " + png + ": " + error);
    std::printf("  its pressures from %s to %s Pa drawn in %s\n", Fixed(cfd.GetLowestPressure(), 1).c_str(),
                Fixed(cfd.GetHighestPressure(), 1).c_str(), png.c_str());
}

// How many lines of the STEP file's DATA section are entities of the kind.
std::optional<int> DemoJob::CountStepEntities(const std::string& path, const char* kind)
{
    return CountLines(path, [kind](const std::string& line) {
        const size_t eq = line.find('=');
        return line.rfind("#", 0) == 0 && eq != std::string::npos && line.compare(eq + 1, std::strlen(kind), kind) == 0;
    });
}

// A mold drawing another program made (flat panels and one fibre layer with its
// yarn head, metres) built into a mold, inflated onto its rebuilt mould and drawn
// from abeam: the panels' input edges and the fibre paths of every string.
void DemoJob::BuildDxfMold()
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
    // Model units, the 6 m layout in the middle.
    StartSideView(context, -100000.0, 500000.0, -50000.0, 650000.0, 1e6);
    mold.DrawInputGL();
    glFinish();
    const std::string png = platform::JoinPath(m_output.c_str(), "dxf-mold.png").str();
    // The key names each string's fibre by the colour its paths are drawn in.
    resultpicture::Labels labels{"Mold from dxf-mold.dxf, inflated, from abeam: panel edges and fibre paths",
                                 "",
                                 {},
                                 {{"panels' edges as drawn", RGB(51, 26, 179), true}}};
    DXFFiberGroup& fibres = *mold.GetFiberGroup(0);
    const CFiberHeadConfig* head = fibres.GetConfig();
    for (int i = 0; head != nullptr && i < head->GetNumStrings(); ++i) {
        const std::vector<int>& ids = head->GetMaterials();
        const FiberMaterial* fibre = i < static_cast<int>(ids.size())
                                         ? Settings().GetFiberMaterialLib().Find(ids[static_cast<size_t>(i)])
                                         : nullptr;
        // Strings of no library fibre draw alike and share one line of the key.
        const std::string name = fibre ? "fibre paths, " + Text(fibre->GetName()) : std::string("fibre paths");
        if (std::none_of(labels.key.begin(), labels.key.end(), [&](const auto& e) { return e.name == name; }))
            labels.key.push_back({name, fibres.GetColour(i).GetRGB(), true});
    }
    // Six metres across the picture's width.
    labels.pixelsPerMetre = kMoldPictureSize / 6.0;
    std::string error;
    if (!resultpicture::SaveRenderedPng(png.c_str(), labels, context.ReadPixels(), &error))
        throw StepFailed("cannot write " + png + ": " + error);
    std::printf("  %d head paths drawn in %s\n", mold.GetFiberGroup(0)->GetNumHeadPaths(), png.c_str());
}

} // namespace quorrdemo
