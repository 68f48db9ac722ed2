// The cutting-pattern renderer's 3D side on the reference main and spinnaker cut
// across: panels and skirts in OpenGL, polyface meshes to a recording writer, sun
// covers both ways, and the polyline joins the design scene shares.
#include "render/scene/CSailRender.h"

#include "support/CrossCutSail.h"
#include "support/GlFixture.h"
#include "support/RecordingMeshWriter.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/Point2i.h"
#include "geometry/curves/SailSurface.h"
#include "platform/RgbaImage.h"
#include "render/scene/detail/PanelPieces.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace sailrendertest {

using referencedesigns::SailKind;
using testsupport::CrossCutSail;
using testsupport::RecordingMeshWriter;

// The drawing-set panels of the root's contents, as the renderer left them.
std::vector<Panel2d*> DrawingPanels(CSailZone& zone)
{
    // GetPanelSet answers for whichever set is selected, so the drawing set is chosen first and
    // the output set selected again afterwards. The pointers do not own the panels and last only
    // as long as the contents keep them.
    CSailZoneContents& contents = zone.GetZoneData();
    contents.SetIsDrawing(true);
    std::vector<Panel2d*> out;
    for (const auto& p : contents.GetPanelSet())
        out.push_back(p.get());
    contents.SetIsDrawing(false);
    return out;
}

int Triangles(Panel2d* panel)
{
    int k = 0;
    panel->GetTris(k);
    return k;
}

TEST(CSailRenderTest, MergePointTestMeasuresInXAndZOnly)
{
    struct Case {
        Point3i a, b;
        bool meet;
    };
    // The limit lies above 9.2 and not above 10: offsets of 6 and 7 give sqrt(36 + 49), about 9.2,
    // and meet, while exactly 10 along x or z does not. Differences of 5000 and 70 in y change
    // nothing.
    for (const Case& c : {Case{{0, 0, 0}, {0, 5000, 9}, true}, Case{{0, 0, 0}, {10, 0, 0}, false},
                          Case{{0, 0, 0}, {6, -70, 7}, true}, Case{{5, 0, 5}, {5, 0, 15}, false}})
        EXPECT_EQ(CSailRender::MergePointTest(c.a, c.b), c.meet) << c.b.x << "," << c.b.y << "," << c.b.z;
}

TEST(CSailRenderTest, MergePolylinesJoinsWhereTheEndsMeetInTheOrderOfTheTests)
{
    // P2 and Q2 each lie 5 units from P and Q (offsets 3 and 4), near enough to meet without being
    // equal. The expected results can therefore show which of the two points is kept.
    const Point3i P(0, 0, 0), Q(1000, 0, 0), R(-1000, 0, 0), S(2000, 0, 0), P2(3, 0, 4), Q2(1004, 0, 3);
    using V = std::vector<Point3i>;
    struct Case {
        V a, b, joined;
    };
    // The joined run keeps a's own point at the meeting place and drops its near twin from b,
    // reversing b where needed. In the first case R, P2 joined to P, Q gives R, P, Q.
    for (const Case& c : {Case{{P, Q}, {R, P2}, {R, P, Q}},       // a first meets b last
                          Case{{P, Q}, {Q2, S}, {P, Q, S}},       // a last meets b first
                          Case{{P, Q}, {P2, R}, {R, P, Q}},       // both firsts
                          Case{{P, Q}, {S, Q2}, {P, Q, S}}}) {    // both lasts
        // The merge changes its first argument in place, so each case works on a copy.
        V a = c.a;
        EXPECT_TRUE(CSailRender::MergePolylines(a, c.b));
        EXPECT_EQ(a, c.joined);
    }
    V a{P, Q};
    EXPECT_FALSE(CSailRender::MergePolylines(a, {R, S + Point3i(0, 0, 500)}));
    // A single point is refused although it coincides with the start of a.
    EXPECT_FALSE(CSailRender::MergePolylines(a, {P}));
    // A refused merge must leave the first run as it was.
    EXPECT_EQ(a, (V{P, Q}));
}

TEST(CSailRenderTest, PlyEdgesAreCompletedFromTheOutline)
{
    using V = std::vector<Point3i>;
    const V outline{{0, 0, 0}, {0, 0, 1000}, {0, 0, 2000}};
    V e1, e2{{5, 0, 2000}, {5, 0, 0}};
    // A missing first run is the outline, turned so that its start does not meet the
    // second run's end.
    ASSERT_TRUE(panelpieces::PlyStripEdges(e1, e2, outline));
    // The outline starts at z = 0, where the second run ends, so it is reversed and both runs
    // start at z = 2000.
    EXPECT_EQ(e1.front(), outline.back());
    // The outline gives three points and the second run has two, so the second must gain one for
    // the edges to pair up.
    EXPECT_EQ(e1.size(), e2.size()) << "the shorter resampled";
    // With both runs missing there is nothing to orient the outline by.
    V none1, none2;
    EXPECT_FALSE(panelpieces::PlyStripEdges(none1, none2, outline));
    // Both runs are present here, e2 from the call above, so the empty outline alone causes the
    // refusal.
    V f1{{1, 0, 1}, {2, 0, 2}};
    EXPECT_FALSE(panelpieces::PlyStripEdges(f1, e2, {})) << "no outline";
}

TEST(CSailRenderTest, SpinnakerMirrorTakesTheFirstRowFromTheLastTriangle)
{
    // Two rows of three: 0 1 2 along the bottom, 3 4 5 along the top.
    const Point3i nodes[6] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 0, 5}, {10, 0, 5}, {30, 0, 5}};
    // The first row ends at node 2, x = 20, so node 0 goes to 2 * 20 - 0 = 40 and node 2 stays.
    // Node 3 is turned about the last node, x = 30, and goes to 60.
    const Point3i even[2] = {{0, 1, 3}, {2, 4, 5}};
    auto m = panelpieces::MirrorSpinnakerNodes(nodes, 6, even, 2);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].x, 40) << "about node 2, where the even count's last triangle starts";
    EXPECT_EQ(m[2].x, 20);
    EXPECT_EQ(m[3].x, 60) << "the rest about the last node";
    // Now the first row ends at node 1, x = 10, so node 0 goes to 20. Node 2 lies past that row
    // and is turned about the last node instead: 2 * 30 - 20 = 40.
    const Point3i odd[3] = {{0, 1, 3}, {1, 4, 3}, {0, 4, 1}};
    m = panelpieces::MirrorSpinnakerNodes(nodes, 6, odd, 3);
    EXPECT_EQ(m[0].x, 20) << "about node 1, where the odd count's last triangle ends";
    EXPECT_EQ(m[2].x, 40);
    // Index 9 names no node among six; the result is empty rather than a read past the array.
    const Point3i outside[1] = {{0, 1, 9}};
    EXPECT_TRUE(panelpieces::MirrorSpinnakerNodes(nodes, 6, outside, 1).empty());
}

TEST(CSailRenderTest, MeshOutputWritesEveryPanelOnceAndASpinnakersCrossPanelsTwice)
{
    // A sail not divided into panels must yield no mesh at all.
    CrossCutSail undivided(SailKind::Main, false);
    RecordingMeshWriter none;
    CSailRender(&undivided.pattern).DrawSailMesh(none);
    EXPECT_EQ(none.polyFaceMeshes, 0);

    CrossCutSail main(SailKind::Main);
    const int panels = main.root.GetTotalNumPanels();
    ASSERT_GT(panels, 3);
    CSailZoneContents& contents = main.root.GetZoneData();
    // The flag gets a known value before drawing, so the check afterwards can tell that the
    // writer's pass restored it.
    contents.SetTrueRadial(false);
    RecordingMeshWriter writer;
    CSailRender(&main.pattern).DrawSailMesh(writer);
    EXPECT_EQ(writer.polyFaceMeshes, panels);
    // Begun and ended meshes are counted apart, so one left open would show.
    EXPECT_EQ(writer.endedPolyFaceMeshes, panels);
    EXPECT_GT(writer.faces.size(), static_cast<size_t>(2 * panels));
    EXPECT_FALSE(contents.GetTrueRadial()) << "flag put back";
    EXPECT_FALSE(contents.GetIsDrawing()) << "output set selected again";

    CrossCutSail spinnaker(SailKind::Spinnaker);
    RecordingMeshWriter twice;
    CSailRender(&spinnaker.pattern).DrawSailMesh(twice);
    EXPECT_EQ(twice.polyFaceMeshes, 2 * spinnaker.root.GetTotalNumPanels());
    // Each twin lies on the other side of its panel's mirror line, same triangles.
    ASSERT_EQ(twice.faces.size() % 2, 0u);
}

// A suite of its own is needed because googletest does not allow TEST and TEST_F under one suite
// name.
class SailRenderGlTest : public GlTest {};

TEST_F(SailRenderGlTest, PanelsInMaterialColoursOverTheirSkirtsAndZonesRenumbered)
{
    CrossCutSail main(SailKind::Main);
    main.sail->SetMaterialColour(colourRef(0.0f, 1.0f, 0.0f), 0);
    main.sail->SetMaterialColour(colourRef(1.0f, 0.0f, 1.0f), 1);
    CSailZoneContents& contents = main.root.GetZoneData();
    contents.SetNumMaterials(2);
    // Material 1 goes to panel 0; the other panels are expected in the green of material 0.
    contents.SetMaterial(1, 0);
    CSailRender render(&main.pattern);
    // Drawing comes before the panels are read, because the expected counts are taken from the set
    // the renderer leaves behind.
    const auto counts = DrawnPrimitivesByColour([&] { render.DrawSailGL(); });
    const std::vector<Panel2d*> panels = DrawingPanels(main.root);
    ASSERT_EQ(static_cast<int>(panels.size()), main.root.GetTotalNumPanels());
    int skirts = 0, others = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        Point3i* sn = nullptr;
        Point3i* st = nullptr;
        int n = 0, k = 0;
        panels[i]->GetSeamSkirt3d(sn, n, st, k);
        // The skirt's node and triangle arrays are handed over to the caller, so they are owned at
        // once and freed on each pass.
        const std::unique_ptr<Point3i[]> ownedSn(sn), ownedSt(st);
        // A skirt is drawn in its own panel's colour: that of panel 0 counts towards magenta, the
        // rest, with their panels' triangles, towards green.
        skirts += i == 0 ? k : 0;
        others += i == 0 ? 0 : k + Triangles(panels[i]);
    }
    EXPECT_EQ(counts.at({1, 0, 1}), Triangles(panels[0]) + skirts) << "the foot panel in material 1";
    EXPECT_EQ(counts.at({0, 1, 0}), others);
    // Depth writes must be on again after drawing, or whatever is drawn next would not hide what
    // lies behind it.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);

    // Sub-zones are numbered afresh on every drawing.
    CrossCutSail banded(SailKind::Main, false);
    for (double cut : {0.0, 0.5}) {
        CSailCut bottom(0, 0, cut, cut), top(0, 0, cut + 0.5, cut + 0.5);
        banded.root.AddZone(new CSailZone(nullptr, bottom, top));
    }
    // Both zones get the same number beforehand, so 0 and 1 can only come from the drawing.
    banded.root.GetSubZone(0)->SetZoneNum(7);
    banded.root.GetSubZone(1)->SetZoneNum(7);
    CSailRender(&banded.pattern).DrawSailGL();
    EXPECT_EQ(banded.root.GetSubZone(0)->GetZoneNum(), 0);
    EXPECT_EQ(banded.root.GetSubZone(1)->GetZoneNum(), 1);
}

TEST_F(SailRenderGlTest, SpinnakerCrossPanelsGetAFlatTwinAndARedSeam)
{
    CrossCutSail spinnaker(SailKind::Spinnaker);
    const auto primitives = DrawnPrimitives([&] { CSailRender(&spinnaker.pattern).DrawSailGL(); });
    const std::vector<Panel2d*> panels = DrawingPanels(spinnaker.root);
    int triangles = 0, skirts = 0;
    for (Panel2d* p : panels) {
        triangles += Triangles(p);
        Point3i* sn = nullptr;
        Point3i* st = nullptr;
        int n = 0, k = 0;
        p->GetSeamSkirt3d(sn, n, st, k);
        const std::unique_ptr<Point3i[]> ownedSn(sn), ownedSt(st);
        skirts += k;
    }
    // A feedback vertex holds x, y, z and then the colour, so indices 3 to 5 are red, green and
    // blue. The first segment of a strip arrives as a line reset token, hence both line tokens are
    // accepted.
    int polygons = 0, redLines = 0;
    for (const auto& p : primitives) {
        polygons += p.token == GL_POLYGON_TOKEN;
        redLines += (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) && p.vertices[0][3] == 1.0f &&
                    p.vertices[0][4] == 0.0f && p.vertices[0][5] == 0.0f;
    }
    EXPECT_GT(skirts, 0);
    // Panel triangles count twice, once for the twin, but skirts only once.
    EXPECT_EQ(polygons, 2 * triangles + skirts) << "the root spans luff to leech";
    EXPECT_GE(redLines, static_cast<int>(panels.size()));
}

TEST_F(SailRenderGlTest, CoversLieACentimetreFurtherOffPerCoverAndKeepTheLastColour)
{
    CrossCutSail main(SailKind::Main);
    CUVCover* covers[3] = {main.AddCover(20, 30), main.AddCover(25, 35), main.AddCover(30, 40)};
    // Only material 0 is given a colour here, so 12 has none of its own to switch to.
    covers[1]->GetMaterials() = {12};
    main.sail->SetMaterialColour(colourRef(0.0f, 0.0f, 1.0f), 0);
    constexpr double kExtent = 2e6;
    CSailRender render(&main.pattern);
    const auto both = DrawnPrimitives([&] { render.DrawUVCoversGL(main.sail.get(), true, true); }, kExtent);
    for (CUVCover* c : covers) {
        EXPECT_TRUE(c->GetDeveloped());
        // The middle cover started with a one-entry list; drawing must bring it to one entry per
        // panel, with at least one entry even for a cover without panels.
        EXPECT_EQ(static_cast<int>(c->GetMaterials().size()), std::max(1, c->GetPanelCount()));
    }
    // The first vertex of each cover's perimeter, window y against the model's.
    auto windowY = [&](double y) { return (y / kExtent + 1.0) * Height() / 2.0; };
    // Each perimeter is one strip of (points - 1) segments, drawn before its panels.
    auto perimeterStarts = [&](const std::vector<Primitive>& drawn) {
        std::vector<double> starts;
        std::vector<const Primitive*> lines;
        for (const auto& p : drawn)
            if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
                lines.push_back(&p);
        size_t at = 0;
        for (CUVCover* c : covers) {
            // Too few lines leave the list short, which the callers' size check reports, instead
            // of reading past the end.
            if (at < lines.size())
                starts.push_back(lines[at]->vertices[0][1]);
            at += c->GetPerimeter().size() - 1;
        }
        // No line may be left over, so the panels themselves must draw none.
        EXPECT_EQ(at, lines.size());
        return starts;
    };
    int polygons = 0;
    for (const auto& p : both)
        if (p.token == GL_POLYGON_TOKEN) {
            ++polygons;
            EXPECT_EQ(p.vertices[0][5], 1.0f) << "material 12 keeps the blue of the panel before";
        }
    EXPECT_GT(polygons, 0);
    const std::vector<double> perimeterY = perimeterStarts(both);
    ASSERT_EQ(perimeterY.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const double expected = windowY(covers[k]->GetPerimeter()[0].y + 1000.0 * k);
        EXPECT_NEAR(perimeterY[static_cast<size_t>(k)], expected, 2e-3) << "cover " << k;
    }
    // Outlines alone all lie on the sail.
    const auto outlines = DrawnPrimitives([&] { render.DrawUVCoversGL(main.sail.get(), false, true); }, kExtent);
    for (const auto& p : outlines)
        EXPECT_NE(p.token, GL_POLYGON_TOKEN);
    const std::vector<double> flat = perimeterStarts(outlines);
    ASSERT_EQ(flat.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(flat[static_cast<size_t>(k)], windowY(covers[k]->GetPerimeter()[0].y), 2e-3);
}

TEST(CSailRenderTest, CoverPanelsWriteOnePolyfaceMeshEach)
{
    CrossCutSail main(SailKind::Main);
    CUVCover* plain = main.AddCover(20, 30);
    RecordingMeshWriter writer;
    CSailRender(&main.pattern).DrawUVCoversMesh(writer, main.sail.get());
    // Nothing developed the cover beforehand, so writing the mesh must do it.
    ASSERT_TRUE(plain->GetDeveloped());
    EXPECT_EQ(writer.polyFaceMeshes, static_cast<int>(plain->GetPanels().size()));
    EXPECT_FALSE(writer.faces.empty());
    RecordingMeshWriter nothing;
    // Without a sail nothing is written.
    CSailRender(&main.pattern).DrawUVCoversMesh(nothing, nullptr);
    EXPECT_EQ(nothing.polyFaceMeshes, 0);
}

TEST(CSailRenderTest, GasketSplitsOnlyATriangleWhoseCentreLiesFarOffTheSail)
{
    CrossCutSail main(SailKind::Main, false);
    CSailRender render(&main.pattern);
    std::vector<Point3i> nodes{{100000, 0, 100000}, {300000, 0, 100000}, {100000, 0, 400000}};
    std::vector<Point3i> tris;
    render.split_sierpinski_gasket(main.sail.get(), nodes, tris, Point3i(0, 1, 2));
    EXPECT_EQ(tris.size(), 1u);
    EXPECT_EQ(nodes.size(), 3u);
    for (Point3i& p : nodes)
        p.y = 200000000;
    // Triangles are appended to the list, so the one from the first call must go before counting
    // again.
    tris.clear();
    render.split_sierpinski_gasket(main.sail.get(), nodes, tris, Point3i(0, 1, 2));
    // Four triangles mean no child was split again. The new nodes 3 to 5 therefore cannot have
    // stayed at the corners' height, where a child's centre would be as far off as the first.
    ASSERT_EQ(tris.size(), 4u) << "one split: the corners' children lie within reach";
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(tris[3], Point3i(5, 4, 3)) << "the middle triangle last";
    RecordingMeshWriter writer;
    render.draw_triangles(writer, nodes.data(), 6, tris.data(), 4, nullptr);
    EXPECT_EQ(writer.polyFaceMeshes, 1);
    EXPECT_EQ(writer.faces.size(), 4u);

    // A corner that stays far off in every child ends the splitting at a fixed depth
    // rather than recursing without end.
    nodes.resize(3);
    nodes[0].y = 2000000000;
    tris.clear();
    render.split_sierpinski_gasket(main.sail.get(), nodes, tris, Point3i(0, 1, 2));
    // A split turns one triangle into four. More than four proves that a child was split too; the
    // upper bound would be passed by nine full levels, 4^9 = 262144.
    EXPECT_GT(tris.size(), 4u);
    EXPECT_LT(tris.size(), 100000u);
}

TEST_F(SailRenderGlTest, ImageTrianglesTakeThePicturesTexels)
{
    CrossCutSail main(SailKind::Main, false);
    platform::RgbaImage red(4, 4);
    for (size_t i = 0; i < red.pixels.size(); i += 4) {
        red.pixels[i] = 255;
        red.pixels[i + 3] = 255;
    }
    // The triangle reaches far outside the view of -1 to 1, so its long edge x + y = 0 cuts the
    // window corner to corner and the lower-left half is filled.
    Point3i nodes[3] = {{-10, -10, 0}, {10, -10, 0}, {-10, 10, 0}};
    Point3i tris[1] = {{0, 1, 2}};
    // Texture positions are given in pixels of the 4 by 4 picture, not as fractions.
    Point2i uv[3] = {{0, 0}, {4, 0}, {0, 4}};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The green passed in must not show or tint: multiplied with the red texels it would give
    // black.
    float rgba[4] = {0, 1, 0, 1};
    CSailRender(&main.pattern).draw_triangles_image(nodes, 3, tris, 1, rgba, red, uv);
    glFinish();
    const platform::RgbaImage picture = ReadPixels();
    // Rows count from the top, so Height() - 3 is close to the bottom edge.
    const std::uint8_t* corner = picture.At(2, Height() - 3); // inside the lower-left half
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
    // Texturing must be off again, or later untextured drawing would still sample the picture.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

} // namespace sailrendertest
