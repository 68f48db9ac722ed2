// Gores drawn: shaded and outlined in OpenGL, as faces to a 3D writer, in the 2D
// editor and on printed sheets with their labels, and the warning an OpenGL error
// raises while flat points are drawn.
#include "patches/CRadialPatchGores.h"

#include "GorePlyOnSail.h"
#include "ReferenceDesigns.h"
#include "geometry/curves/MeshWriter.h"
#include "patches/PolygonMesh3i.h"
#include "platform/CairoCanvas.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using GoreDrawKind = platform::RecordingCanvas::Kind;

// Counts one face for each WriteFace call, whatever its corners, so the total can be set against a
// triangle count; polylines are dropped and don't disturb it.
struct GoreDrawFaceCounter : MeshWriter {
    int faces = 0;
    void WritePolyLine(Point3i*, int) override {}
    void WriteFace(Point3d, Point3d, Point3d, Point3d) override { ++faces; }
};

// The triangles the gores' grids hold in all, for the gores that can be shown.
int GoreDrawTriangles(GorePlyOnSail& on)
{
    int total = 0;
    for (size_t i = 0; i < on.Gores()->GetDevelopedGores().size(); ++i) {
        // The grid returned belongs to the caller, so it is held here and freed on each pass; a
        // null grid adds nothing to the total.
        std::unique_ptr<PolygonMesh3i> mesh(on.Gores()->GetGoreGeometry(static_cast<int>(i), on.start1, on.start2));
        total += mesh != nullptr ? mesh->numTriangles : 0;
    }
    return total;
}

class CRadialPatchGoresDrawTest : public ::testing::Test {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

class CRadialPatchGoresDrawGlTest : public GlTest {
protected:
    // Polygons and line segments drawn, captured in feedback mode.
    std::pair<int, int> GoreDrawCaptured(const std::function<void()>& draw)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Feedback holds only what is left after clipping, so the box has to enclose the whole
        // sail. With a smaller one, triangles and segments outside would vanish from the counts.
        glOrtho(-1e7, 1e7, -1e7, 1e7, -1e7, 1e7);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Room for 4194304 values. A triangle takes 11 of them (token, corner count, three corners
        // of three values), so about 381000 triangles fit.
        std::vector<GLfloat> buffer(1 << 22, 0.0f);
        // OpenGL wants the buffer set before feedback mode is entered. GL_3D gives x, y and z for
        // a vertex and no colour, which fixes the strides used below.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode returns the number of values written, or a negative number if the
        // buffer overflowed; the loop then doesn't run and both counts come back 0.
        const GLint count = glRenderMode(GL_RENDER);
        int polygons = 0;
        int lines = 0;
        for (GLint i = 0; i < count;) {
            const GLfloat token = buffer[i];
            if (token == GL_POLYGON_TOKEN) {
                // A polygon record is its token, its corner count and three values a corner: a
                // triangle moves i on by 2 + 3 * 3 = 11.
                i += 2 + 3 * static_cast<int>(buffer[i + 1]);
                ++polygons;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                // A segment is its token and two vertices, 7 values. The reset token marks a
                // segment where the stipple pattern restarts, so it counts as a segment like the
                // other.
                i += 1 + 2 * 3;
                ++lines;
            } else {
                // The length of an unknown record isn't known here, so the walk can't find the
                // next token and has to stop.
                ADD_FAILURE() << "unexpected token " << token;
                break;
            }
        }
        return {polygons, lines};
    }
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CRadialPatchGoresDrawGlTest, SurfaceAndOutlineAreDrawnApart)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Clew, 4);
    const int triangles = GoreDrawTriangles(on);
    ASSERT_GT(triangles, 0);
    EXPECT_EQ(GoreDrawCaptured([&] { on.Gores()->DrawGL(true, false); }), std::make_pair(triangles, 0));

    // The settings are shared by the whole process. The old colour is put back before the first
    // assertion on the lines, since a failing ASSERT returns from the test at once.
    const colourRef before = GetGlobalSettings()->Get3dPatchOutlineCol();
    GetGlobalSettings()->Set3dPatchOutlineCol(colourRef(0.0f, 0.0f, 1.0f));
    // Four different materials, 2 to 5, so an outline drawn in material colours would show up as
    // more than one colour in the map.
    for (int m = 0; m < 4; ++m)
        on.Gores()->SetMaterial(static_cast<CPatchLayer::patch_material>(m + 2), m);
    const std::map<Rgb, int> lines = DrawnLineSegments([&] { on.Gores()->DrawGL(false, true); });
    GetGlobalSettings()->Set3dPatchOutlineCol(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.begin()->first, (Rgb{0.0f, 0.0f, 1.0f}));
    // Each gore's outer edge, and 19 segments along each of the two runs.
    int outer = 0;
    // A row of n outer points makes n - 1 segments.
    for (const CRadialPatchGores::Gore3D* g : on.Gores()->GetGores3D())
        outer += g->numOuterPoints - 1;
    EXPECT_EQ(lines.begin()->second, outer + 2 * 19);

    // Straight gore ends: one segment a gore.
    on.ply->SetWriteStraightGoreEnds(true);
    // Four gores with one segment each and two runs of 19 make 42 lines, and still no polygon.
    EXPECT_EQ(GoreDrawCaptured([&] { on.Gores()->DrawGL(false, true); }), std::make_pair(0, 4 + 2 * 19));
}

TEST_F(CRadialPatchGoresDrawGlTest, AnOpenGlErrorIsShownAndTheLineStillDrawn)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    Point2d pts[3] = {Point2d(0, 0), Point2d(10000, 0), Point2d(10000, 10000)};
    platform::CapturingMessageSink boxes;
    const auto drawn = GoreDrawCaptured([&] {
        // OpenGL keeps the error until glGetError reads it. 0xFFFF names no capability, hence the
        // "invalid enumerant" in the expected text.
        glEnable(0xFFFF); // leaves an error pending for the drawing to find
        on.Gores()->draw_points_gl(pts, 3, on.start1, 0.0, 0.0, 0.0);
    });
    // Three points make two segments: the line is left open, and the warning doesn't stop it.
    EXPECT_EQ(drawn.second, 2);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(std::string(boxes.Last().text.GetString()),
              "SailRadialPatch::draw_points_gl():\n\tAn OpenGL error occurred: invalid enumerant\n Gore 3, 3 pnts");
    // The mask keeps only the icon bits, so the buttons of the box don't matter here.
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONWARNING);

    // With the earlier error already read, the same call raises no message. Two points give one
    // segment, and a single point gives none.
    boxes.Clear();
    EXPECT_EQ(GoreDrawCaptured([&] { on.Gores()->draw_points_gl(pts, 2, on.start1, 0.0, 0.0, 0.0); }).second, 1);
    EXPECT_EQ(GoreDrawCaptured([&] { on.Gores()->draw_points_gl(pts, 1, on.start1, 0.0, 0.0, 0.0); }).second, 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(CRadialPatchGoresDrawTest, MeshWriterGetsEveryShownTriangle)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 4);
    GoreDrawFaceCounter writer;
    on.Gores()->DrawMesh(writer);
    EXPECT_EQ(writer.faces, GoreDrawTriangles(on));
    // Guards the comparison above, which would also hold if nothing were shown and both sides were
    // 0.
    EXPECT_GT(writer.faces, 0);

    CRadialPatchGores loose(nullptr, nullptr);
    GoreDrawFaceCounter none;
    loose.DrawMesh(none);
    EXPECT_EQ(none.faces, 0);
}

TEST_F(CRadialPatchGoresDrawTest, EditorDrawsEveryPieceAndStraightOuterEdges)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    // The cast selects the byte form of the colour, not the float form used in the OpenGL test.
    // The green of 200 is what the pens are checked for below.
    on.sail->SetMaterialColour(colourRef(static_cast<unsigned char>(0), 200, 0), 1);
    platform::RecordingCanvas canvas;
    {
        Gdiplus::Graphics g(&canvas);
        on.Gores()->Draw(g, Point2i(10, 400), 0.001, false);
    }
    EXPECT_EQ(canvas.OfKind(GoreDrawKind::FillEllipse).size(), 1u);
    size_t pieces = 0;
    // A piece of 5 points counts 4 lines. The size test also keeps an empty piece from wrapping
    // size() - 1 round to a huge unsigned number.
    for (const CRadialPatchGores::DevelopedGore* d : on.Gores()->GetDevelopedGores())
        for (const auto* piece : {&d->edge1Piece, &d->edge2Piece, &d->outerPiece, &d->side1, &d->side2, &d->basePiece})
            pieces += piece->size() >= 2 ? piece->size() - 1 : 0; // one line a segment
    const auto lines = canvas.OfKind(GoreDrawKind::Polyline);
    EXPECT_EQ(lines.size(), pieces);
    for (const auto& line : lines)
        EXPECT_EQ(line.pen.colour.g, 200);

    on.ply->SetWriteStraightGoreEnds(true);
    canvas.Reset();
    {
        Gdiplus::Graphics g(&canvas);
        on.Gores()->DrawOutline(g, Point2i(10, 400), 0.001, Gdiplus::Color(255, 1, 2, 3), false);
    }
    const auto outlines = canvas.OfKind(GoreDrawKind::Polyline);
    ASSERT_EQ(outlines.size(), 3u);
    for (size_t k = 0; k < outlines.size(); ++k) {
        const CRadialPatchGores::DevelopedGore& d = *on.Gores()->GetDevelopedGores()[k];
        EXPECT_EQ(outlines[k].pen.colour.b, 3);
        // Sheet x is the origin plus the scaled value rounded to a whole pixel, and y is the
        // origin minus it, as sheet y runs down: 1500 scales to 1.5 and rounds to 2, giving x 12
        // or y 398.
        EXPECT_NEAR(outlines[k].points.front().x, 10 + std::floor(d.outerPiece.front().x * 0.001 + 0.5), 0.5);
        EXPECT_NEAR(outlines[k].points.back().y, 400 - std::floor(d.outerPiece.back().y * 0.001 + 0.5), 0.5);
    }
}

TEST_F(CRadialPatchGoresDrawTest, GdiPointsAreShiftedScaledAndRoundedWithYUp)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    Point2d pts[3] = {Point2d(1000, 2000), Point2d(1250, 2000), Point2d(1250, 3499)};
    // The base point is taken off before scaling. For the last point x is 250 * 0.01 = 2.5,
    // rounded up to 3, so 103; y is 2499 * 0.01 = 24.99, rounded to 25, so 200 - 25 = 175.
    on.Gores()->draw_points(&dc, Point2i(100, 200), 0.01, Point2d(1000, 1000), pts, 3);
    const auto lines = canvas.OfKind(GoreDrawKind::Polyline);
    ASSERT_FALSE(lines.empty());
    // Joins the recorded lines into one path and drops a point equal to the one before it, so the
    // result is the same whether the canvas got one polyline or a line for each segment.
    std::vector<std::pair<double, double>> got;
    for (const auto& line : lines)
        for (const auto& p : line.points)
            if (got.empty() || got.back() != std::make_pair(p.x, p.y))
                got.emplace_back(p.x, p.y);
    const std::vector<std::pair<double, double>> want{{100, 190}, {103, 190}, {103, 175}};
    EXPECT_EQ(got, want);
}

TEST_F(CRadialPatchGoresDrawTest, PrintLabelsNameTheReefLayerAndGore)
{
    CSailPatch reef(nullptr, PatchLocation::ReefLuff);
    CRadialPatchGores onReef(nullptr, &reef);
    EXPECT_EQ(onReef.GetPrintLabel(L"", 2, 3), L"1/2_3");
    CSailPatch tack(nullptr, PatchLocation::Tack);
    CRadialPatchGores onTack(nullptr, &tack);
    EXPECT_EQ(onTack.GetPrintLabel(L"M-", 2, 3), L"M-2/3");
    // The print buffer holds 29 characters and its terminator.
    const std::wstring longPrefix(40, L'x');
    // A prefix of 40 characters uses up all the room, so the layer and gore numbers are cut off
    // entirely.
    EXPECT_EQ(onTack.GetPrintLabel(longPrefix, 2, 3), std::wstring(29, L'x'));

    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    platform::RecordingCanvas canvas;
    {
        Gdiplus::Graphics g(&canvas);
        on.Gores()->DrawPrintout2D(g, Point2i(0, 600), 0.001, false, true, L"A", 4);
    }
    const auto texts = canvas.OfKind(GoreDrawKind::Text);
    ASSERT_EQ(texts.size(), 3u);
    // The layer number 4 is printed as passed in, while the gores are numbered from 1.
    EXPECT_EQ(texts[0].text, "A4/1");
    EXPECT_EQ(texts[2].text, "A4/3");
    EXPECT_EQ(texts[0].font.family, "Ariel");
    for (const auto& line : canvas.OfKind(GoreDrawKind::Polyline))
        EXPECT_EQ(line.pen.colour.r, 255);
}

TEST_F(CRadialPatchGoresDrawTest, SideViewPrintoutMirrorsAboutTheOrigin)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Clew, 3);
    // Each call draws on a fresh canvas and differs only in the mirror flag, so the two lists can
    // be compared line by line.
    const auto draw = [&](bool mirror) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        on.Gores()->DrawPrintout(g, Point2i(500, 700), 0.001, mirror, false, L"", 1);
        return canvas.OfKind(GoreDrawKind::Polyline);
    };
    const auto plain = draw(false);
    const auto mirrored = draw(true);
    // Three outer edges, the sides of the second and third gores' first sides and
    // of the first two gores' second sides.
    ASSERT_EQ(plain.size(), 7u);
    ASSERT_EQ(mirrored.size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k) {
        ASSERT_EQ(plain[k].points.size(), mirrored[k].points.size());
        for (size_t j = 0; j < plain[k].points.size(); ++j) {
            // Mirroring is about the origin's x of 500: a point at 620 goes to 380. The tolerance
            // of 1 is for rounding halves up, where 2.5 becomes 3 but -2.5 becomes -2, giving 503
            // and 498.
            EXPECT_NEAR(mirrored[k].points[j].x - 500, -(plain[k].points[j].x - 500), 1.0);
            EXPECT_EQ(mirrored[k].points[j].y, plain[k].points[j].y);
        }
        EXPECT_EQ(plain[k].pen.width, 2.0);
    }
    // The first outer edge is the sail's side view: x from the gore's points.
    const CRadialPatchGores::Gore3D& g0 = *on.Gores()->GetGores3D()[0];
    // The side view takes x and z of the 3D point and leaves its y out; z goes up the sheet, so it
    // is subtracted from the origin's 700.
    EXPECT_EQ(plain[0].points[0].x, 500 + std::floor(g0.outerPoints[0].x * 0.001 + 0.5));
    EXPECT_EQ(plain[0].points[0].y, 700 - std::floor(g0.outerPoints[0].z * 0.001 + 0.5));
}

TEST_F(CRadialPatchGoresDrawTest, PrintedGoreSheetRendersToAValidPng)
{
    if (!platform::CairoCanvas::Available())
        GTEST_SKIP() << "no raster library";
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 5);
    // Fit the flat gores into the sheet with a margin.
    Point2d lo(1e300, 1e300), hi(-1e300, -1e300);
    // The bounds start inside out, so the first point sets all four of them.
    for (const CRadialPatchGores::DevelopedGore* d : on.Gores()->GetDevelopedGores())
        for (const Point2d& p : d->GetOutline()) {
            lo = Point2d(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = Point2d(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
    constexpr int kWidth = 480, kHeight = 360, kMargin = 20;
    // The smaller ratio fits both directions into the 440 by 320 pixels inside the margins. Gores
    // 44000 wide and 40000 high give 0.01 and 0.008, and 0.008 is used.
    const double scale = std::min((kWidth - 2 * kMargin) / (hi.x - lo.x), (kHeight - 2 * kMargin) / (hi.y - lo.y));
    // Puts the lowest x on the left margin and the lowest y on the bottom one. If lo.x scales to
    // 30, the origin is at -10 and the point lands at 20.
    const Point2i origin(kMargin - static_cast<int>(lo.x * scale), kHeight - kMargin + static_cast<int>(lo.y * scale));

    platform::CairoCanvas canvas(kWidth, kHeight, platform::Rgba{255, 255, 255, 255});
    {
        Gdiplus::Graphics g(&canvas);
        on.Gores()->DrawPrintout2D(g, origin, scale, false, true, L"T", 1);
    }
    // Pending drawing has to reach the pixels before they are read.
    canvas.Flush();
    int red = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const platform::Rgba p = canvas.GetPixel(x, y);
            // Counts strongly red pixels only: the white sheet fails the green and blue limits,
            // and black fails the red one.
            red += p.r > 200 && p.g < 80 && p.b < 80;
        }
    EXPECT_GT(red, 500);

    const std::filesystem::path png = std::filesystem::path(testing::TempDir()) / "gore-sheet.png";
    std::string error;
    ASSERT_TRUE(canvas.SavePng(png.c_str(), &error)) << error;
    // The shell's command -v fails when the tool isn't installed. The pixel count and the saving
    // have been checked by then, so only the outside check is skipped.
    if (std::system("command -v pngcheck > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pngcheck is not installed";
    // The quotes keep a temporary path with spaces in one piece; the verdict is the exit status,
    // so the output is thrown away.
    const std::string check = "pngcheck -q '" + png.string() + "' > /dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0) << png;
}

} // namespace
