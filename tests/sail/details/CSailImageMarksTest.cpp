// A picture on the reference main in the 3D views and on the developed panels: its
// markers in OpenGL and for the scene, its textured grids, its diagnostic drawing, and
// its outline, label and raster grid in the cutting pattern's root zone.
#include "sail/details/CSailImage.h"

#include "MainPictures.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/ImagePanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/ImageFile.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"

#include "support/LineLists.h"
#include "support/GlFixture.h"
#include "support/Points.h"
#include "support/ScratchFolder.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::Str;
using Detail = CSailZone::Detail;

bool Missing(const Point3i& p)
{
    return p.x == INT_MAX;
}

// The reference main with the pictures these tests place on it.
struct MainWithPictures : mainpictures::MainPictures {
    testsupport::ScratchFolder folder;

    // A picture in the middle of the sail: a 30 x 20 grid, every node on the sail.
    std::unique_ptr<CSailImage> Middle(double angle = 0.0)
    {
        return Picture(main->GetLuffLength() / 2, 150000, 30000, 20000, angle);
    }
    // Its aft half beyond the leech: the leech-side corner nodes are off the sail.
    std::unique_ptr<CSailImage> AcrossTheLeech()
    {
        int n = 0;
        std::unique_ptr<Point3i[]> cut(main->GetCrossCutPoints(50.0, 50.0, n));
        double length = 0.0;
        for (int i = 1; i < n; ++i)
            length += (Point3d(cut[i]) - Point3d(cut[i - 1])).norm();
        return Picture(main->GetLuffLength() / 2, static_cast<int>(length), 30000, 20000);
    }
    // A 2 x 2 bitmap: red, green over blue, white.
    std::string FourColours()
    {
        platform::RgbaImage image(2, 2);
        const std::uint8_t px[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        for (int k = 0; k < 4; ++k)
            std::copy(px[k], px[k] + 4, image.At(k % 2, k / 2));
        const std::string path = folder.Path() + "/four.png";
        EXPECT_TRUE(platform::SaveImageFile(path.c_str(), image));
        return path;
    }
    std::vector<Point3i> Front(CSailImage& picture, int& columns, int& rows)
    {
        return Grid(picture, false, columns, rows);
    }
    // The corner nodes (row 0 and last, column 0 and last), moved onto the main surface.
    struct Corners {
        Point3i bottomLeft, topLeft, bottomRight, topRight;
    };
    Corners OnSurface(CSailImage& picture)
    {
        int columns = 0;
        int rows = 0;
        const std::vector<Point3i> g = Front(picture, columns, rows);
        const auto node = [&](int i, int j) {
            Point3i p = g[static_cast<size_t>(j * rows + i)];
            if (!Missing(p))
                main->GetSurface(0.0).GetOffset(p);
            return p;
        };
        return {node(0, 0), node(rows - 1, 0), node(0, columns - 1), node(rows - 1, columns - 1)};
    }
};

// ---- The cutting pattern.

struct PictureOnPanels : ::testing::Test, MainWithPictures {};

TEST_F(PictureOnPanels, OutlineLabelAndRasterGridGoIntoTheRootZone)
{
    std::unique_ptr<CSailImage> picture = Middle();
    picture->SetFile(FourColours().c_str());
    CSailCuttingPattern pattern;
    pattern.SetSail(main.get());
    picture->DrawToPanels(&pattern, main.get());
    const CSailZone& root = pattern.GetRootZone();
    const std::vector<Detail>& d = root.GetDetails();
    ASSERT_EQ(d.size(), 5u);
    const Corners c = OnSurface(*picture);
    // Top, bottom, luff side and leech side between their corners (the geodesics run
    // up the sail whichever end they are asked from).
    const Point3i ends[4][2] = {{c.topLeft, c.topRight},
                                {c.bottomLeft, c.bottomRight},
                                {c.bottomLeft, c.topLeft},
                                {c.bottomRight, c.topRight}};
    const auto near = [](const Point3i& a, const Point3i& b) { return (Point3d(a) - Point3d(b)).norm() <= 2.0; };
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d[k].kind, Detail::Line) << k;
        EXPECT_EQ(d[k].size, -1.0);
        EXPECT_EQ(d[k].lineType, 0);
        ASSERT_GE(d[k].points.size(), 2u) << k;
        EXPECT_TRUE(near(d[k].points.front(), ends[k][0])) << k << " " << Str(d[k].points.front());
        EXPECT_TRUE(near(d[k].points.back(), ends[k][1])) << k << " " << Str(d[k].points.back());
    }
    // "IM" 2 mm aft of and above the bottom side's first point.
    EXPECT_EQ(d[4].kind, Detail::Text);
    EXPECT_EQ(d[4].text, "IM");
    EXPECT_EQ(d[4].points[0], d[1].points[0] + Point3i(200, 0, 200));

    // The raster grid is the front grid, columns across, the whole bitmap.
    int columns = 0;
    int rows = 0;
    const std::vector<Point3i> front = Front(*picture, columns, rows);
    ASSERT_EQ(root.GetRasterImages().size(), 1u);
    const PanelRasterImage3dData& raster = root.GetRasterImages()[0];
    EXPECT_EQ(raster.GetDimX(), columns);
    EXPECT_EQ(raster.GetDimY(), rows);
    EXPECT_EQ(raster.GetGrid(), front);
    EXPECT_EQ(raster.GetTextureExtent(), Point2d(1.0, 1.0));
    EXPECT_EQ(raster.GetFilePath(), picture->GetFile());
    const BoundingBox3i box(front.data(), static_cast<int>(front.size()));
    EXPECT_EQ(raster.GetBounds().min, box.min);
    EXPECT_EQ(raster.GetBounds().max, box.max);
}

// Developed with the sail's details, the bands the picture lies on take its raster
// image and the others none; the root keeps the picture of the last pass only.
TEST_F(PictureOnPanels, TheDevelopedPanelsUnderThePictureTakeItsRasterImage)
{
    std::unique_ptr<CSailImage> picture = Middle();
    picture->SetFile(FourColours().c_str());
    const CString file = picture->GetFile();
    main->GetImages().push_back(picture.release());
    CSailCuttingPattern pattern;
    pattern.SetSail(main.get());
    CSailZone& root = pattern.GetRootZone();
    root.GetZoneData().AddCrossPanels(&root, 6, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1, -1,
                                      PanelEnums::MATERIAL_ALIGNMENT_0);
    for (int pass = 0; pass < 2; ++pass) {
        pattern.DevelopPanels(true, CSailCuttingPattern::neverConverge, false);
        EXPECT_EQ(root.GetRasterImages().size(), 1u) << pass;
        int count = 0;
        const std::unique_ptr<Panel2d*[]> panels(root.GetZoneData().GetPanels(count));
        ASSERT_GE(count, 6) << pass;
        int holding = 0;
        for (int i = 0; i < count; ++i) {
            if (!panels[i]->HasPanelRasterImages())
                continue;
            ++holding;
            EXPECT_NE(panels[i]->FindPanelRasterImage(file, 0), nullptr) << pass << " " << i;
        }
        EXPECT_GE(holding, 1) << pass;
        EXPECT_LT(holding, count) << pass;
    }
}

TEST_F(PictureOnPanels, MissingFileStillMarksTheOutlineWithAnEmptyTexture)
{
    std::unique_ptr<CSailImage> picture = Middle();
    picture->SetFile((folder.Path() + "/gone.png").c_str());
    CSailCuttingPattern pattern;
    pattern.SetSail(main.get());
    picture->DrawToPanels(&pattern, main.get());
    EXPECT_EQ(pattern.GetRootZone().GetDetails().size(), 5u);
    ASSERT_EQ(pattern.GetRootZone().GetRasterImages().size(), 1u);
    EXPECT_EQ(pattern.GetRootZone().GetRasterImages()[0].GetTextureExtent(), Point2d(0.0, 0.0));
}

TEST_F(PictureOnPanels, SidesEndingOffTheSailAreLeftOutAndNoLineReachesTheMarker)
{
    std::unique_ptr<CSailImage> picture = AcrossTheLeech();
    const Corners c = OnSurface(*picture);
    ASSERT_FALSE(Missing(c.bottomLeft));
    ASSERT_FALSE(Missing(c.topLeft));
    ASSERT_TRUE(Missing(c.bottomRight) || Missing(c.topRight));
    CSailCuttingPattern pattern;
    pattern.SetSail(main.get());
    picture->DrawToPanels(&pattern, main.get());
    const std::vector<Detail>& d = pattern.GetRootZone().GetDetails();
    const bool bottom = !Missing(c.bottomRight);
    const bool top = !Missing(c.topRight);
    const size_t sides = 1 + (bottom ? 1 : 0) + (top ? 1 : 0) + (bottom && top ? 1 : 0);
    ASSERT_EQ(d.size(), sides + (bottom ? 1 : 0));
    for (const Detail& detail : d)
        for (const Point3i& p : detail.points) {
            EXPECT_FALSE(Missing(p));
            EXPECT_LT(std::abs(p.x), 10000000);
        }
    // The grid goes to the panels with its missing nodes, which they skip.
    ASSERT_EQ(pattern.GetRootZone().GetRasterImages().size(), 1u);
}

TEST_F(PictureOnPanels, PictureThatStaysDirtyMarksNothing)
{
    CBasicSail bare;
    surfacetest::PlacedSurface(bare);
    std::unique_ptr<CSailImage> picture = Middle();
    CSailCuttingPattern pattern;
    picture->DrawToPanels(&pattern, &bare);
    EXPECT_TRUE(picture->IsDirty());
    EXPECT_TRUE(pattern.GetRootZone().GetDetails().empty());
    EXPECT_TRUE(pattern.GetRootZone().GetRasterImages().empty());
}

// ---- The scene's marker lines.

struct PictureMarkers : ::testing::Test, MainWithPictures {
    // The segments of the list as (first, second) pairs.
    static std::vector<std::pair<Point3i, Point3i>> Segments(const LineList3D& list)
    {
        std::vector<std::pair<Point3i, Point3i>> out;
        const auto& v = list.GetData();
        for (size_t k = 0; k + 1 < v.size(); k += 2)
            out.emplace_back(Point3i(static_cast<int>(v[k].x), static_cast<int>(v[k].y), static_cast<int>(v[k].z)),
                             Point3i(static_cast<int>(v[k + 1].x), static_cast<int>(v[k + 1].y),
                                     static_cast<int>(v[k + 1].z)));
        return out;
    }
    // The cross, then for each corner its tick along the width and along the height;
    // across -1 on the luff side, up -1 at the foot.
    struct Corner {
        Point3i at;
        int across;
        int up;
    };
    static std::vector<std::pair<Point3i, Point3i>> Expected(const Point3i& centre, const std::vector<Corner>& corners,
                                                             const Point3i& a1, const Point3i& a2)
    {
        std::vector<std::pair<Point3i, Point3i>> out = {
            {centre - Point3i(5000, 0, 0), centre + Point3i(5000, 0, 0)},
            {centre - Point3i(0, 0, 5000), centre + Point3i(0, 0, 5000)}};
        for (const Corner& c : corners) {
            out.emplace_back(c.at, c.at + a1 * -c.across);
            out.emplace_back(c.at, c.at + a2 * -c.up);
        }
        return out;
    }
};

TEST_F(PictureMarkers, CornerNodesTickAlongTheTurnedPicture)
{
    const double angle = 0.3;
    std::unique_ptr<CSailImage> picture = Middle(angle);
    LineList3D list;
    list.Begin(LineList3D::LineStrip, 0);
    picture->GetSailImageMarkers(list, main.get());
    // The markers leave the list pairing vertices: three more add three, not a strip's four.
    {
        LineList3D after = list;
        for (int i = 0; i < 3; ++i)
            after.Vertex3(0.0f, 0.0f, float(i));
        EXPECT_EQ(after.GetData().size(), list.GetData().size() + 3);
    }
    int columns = 0;
    int rows = 0;
    const std::vector<Point3i> g = Front(*picture, columns, rows);
    const auto node = [&](int i, int j) { return g[static_cast<size_t>(j * rows + i)]; };
    const Point3i a1(static_cast<int>(5000 * std::cos(angle)), 0, static_cast<int>(-5000 * std::sin(angle)));
    const Point3i a2(static_cast<int>(5000 * std::sin(angle)), 0, static_cast<int>(5000 * std::cos(angle)));
    EXPECT_EQ(Segments(list), Expected(picture->GetCentre(),
                                       {{node(0, 0), -1, -1},
                                        {node(rows - 1, 0), -1, 1},
                                        {node(0, columns - 1), 1, -1},
                                        {node(rows - 1, columns - 1), 1, 1}},
                                       a1, a2));
    for (const LineList3D::Vertex& v : list.GetData())
        EXPECT_EQ(std::vector<int>(v.colour, v.colour + 4), (std::vector<int>{0, 0, 0, 255}));

    // Corner nodes off the sail get no ticks.
    std::unique_ptr<CSailImage> across = AcrossTheLeech();
    const Corners c = OnSurface(*across);
    const int present = 2 + (Missing(c.bottomRight) ? 0 : 1) + (Missing(c.topRight) ? 0 : 1);
    ASSERT_LT(present, 4);
    LineList3D partial;
    across->GetSailImageMarkers(partial, main.get());
    EXPECT_EQ(testsupport::SegmentCount(partial), 2 + 2 * present);
    for (const auto& [a, b] : Segments(partial))
        EXPECT_FALSE(Missing(a) || Missing(b));
}

TEST_F(PictureMarkers, WithoutAGridTheTurnedRectanglesCornersTickOnTheSurface)
{
    const double angle = -0.4;
    // No height: no grid, but a centre on the sail.
    std::unique_ptr<CSailImage> picture = Picture(main->GetLuffLength() / 2, 150000, 30000, 0, angle);
    LineList3D list;
    picture->GetSailImageMarkers(list, main.get());
    int columns = 0;
    int rows = 0;
    ASSERT_TRUE(Front(*picture, columns, rows).empty());
    ASSERT_FALSE(picture->IsDirty());
    const Point3i centre = picture->GetCentre();
    std::vector<Corner> corners = {{{}, -1, -1}, {{}, -1, 1}, {{}, 1, -1}, {{}, 1, 1}};
    for (Corner& k : corners) {
        k.at = Point3i(k.across * 30000, 0, 0).rotateY(angle) + centre;
        ASSERT_TRUE(main->GetSurface(0.0).GetOffset(k.at));
    }
    const Point3i a1(static_cast<int>(5000 * std::cos(angle)), 0, static_cast<int>(-5000 * std::sin(angle)));
    const Point3i a2(static_cast<int>(5000 * std::sin(angle)), 0, static_cast<int>(5000 * std::cos(angle)));
    EXPECT_EQ(Segments(list), Expected(centre, corners, a1, a2));
}

// ---- OpenGL.

// A picture's OpenGL drawing recorded in feedback mode, seen from the side: model x
// across and z up, over a window of +-extent about a point.
class PictureGl : public GlTest, public MainWithPictures {
protected:
    struct Vertex {
        double x, z; // model
        float rgb[3];
        float s, t;
    };
    struct Recorded {
        std::vector<std::pair<Vertex, Vertex>> lines;
        std::vector<std::vector<Vertex>> polygons;
    };
    Recorded Record(const std::function<void()>& draw, const Point3i& about, double extent)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-extent, extent, -extent, extent, -1e7, 1e7);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f); // model z up the window
        glTranslated(-about.x, 0.0, -about.z);
        std::vector<GLfloat> buffer(1 << 20, 0.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint count = glRenderMode(GL_RENDER);
        EXPECT_GE(count, 0) << "feedback buffer too small";
        constexpr int kFloats = 11; // x, y, z, r, g, b, a, s, t, r, q
        const auto vertex = [&](GLint at) {
            Vertex v;
            v.x = about.x - extent + buffer[at] / Width() * 2 * extent;
            v.z = about.z - extent + buffer[at + 1] / Height() * 2 * extent;
            std::copy(&buffer[at + 3], &buffer[at + 6], v.rgb);
            v.s = buffer[at + 7];
            v.t = buffer[at + 8];
            return v;
        };
        Recorded out;
        for (GLint i = 0; i < count;) {
            const GLint token = static_cast<GLint>(buffer[i]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                out.lines.emplace_back(vertex(i + 1), vertex(i + 1 + kFloats));
                i += 1 + 2 * kFloats;
            } else if (token == GL_POLYGON_TOKEN) {
                const GLint n = static_cast<GLint>(buffer[i + 1]);
                std::vector<Vertex> polygon;
                for (GLint k = 0; k < n; ++k)
                    polygon.push_back(vertex(i + 2 + k * kFloats));
                out.polygons.push_back(polygon);
                i += 2 + n * kFloats;
            } else {
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
        }
        return out;
    }
    static void ExpectAt(const Vertex& v, const Point3i& p, const char* what)
    {
        EXPECT_NEAR(v.x, p.x, 1.0) << what;
        EXPECT_NEAR(v.z, p.z, 1.0) << what;
    }
};

TEST_F(PictureGl, MarkersAreTheCentreCrossAndTicksIntoTheEnclosingPanel)
{
    std::unique_ptr<CSailImage> picture = Middle();
    picture->SetFile(FourColours().c_str());
    int columns = 0;
    int rows = 0;
    ASSERT_FALSE(Front(*picture, columns, rows).empty());
    const Point3i c = picture->GetCentre();
    Point3i tl, tr, bl, br;
    picture->GetEnclosingCorners(tl, tr, bl, br);
    const Recorded r =
        Record([&] { picture->DrawGL(main.get(), nullptr, true, false, false); }, c, 200000.0);
    EXPECT_TRUE(r.polygons.empty());
    const Point3i ends[10][2] = {{c - Point3i(5000, 0, 0), c + Point3i(5000, 0, 0)},
                                 {c - Point3i(0, 0, 5000), c + Point3i(0, 0, 5000)},
                                 {tl, tl + Point3i(5000, 0, 0)},
                                 {tl, tl - Point3i(0, 0, 5000)},
                                 {tr, tr - Point3i(5000, 0, 0)},
                                 {tr, tr - Point3i(0, 0, 5000)},
                                 {bl, bl + Point3i(5000, 0, 0)},
                                 {bl, bl + Point3i(0, 0, 5000)},
                                 {br, br - Point3i(5000, 0, 0)},
                                 {br, br + Point3i(0, 0, 5000)}};
    ASSERT_EQ(r.lines.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        ExpectAt(r.lines[k].first, ends[k][0], "from");
        ExpectAt(r.lines[k].second, ends[k][1], "to");
        EXPECT_EQ(std::vector<float>(r.lines[k].first.rgb, r.lines[k].first.rgb + 3), (std::vector<float>{0, 0, 0}));
    }
    // Neither flag: nothing.
    const Recorded none = Record([&] { picture->DrawGL(main.get(), nullptr, false, false, false); }, c, 200000.0);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.polygons.empty());
}

TEST_F(PictureGl, TwoByTwoGridDrawsOneQuadPerGridShowingTheWholeBitmap)
{
    // 10 mm half-extents: two nodes each way.
    std::unique_ptr<CSailImage> picture = Picture(main->GetLuffLength() / 3, 120000, 1000, 1000);
    picture->SetFile(FourColours().c_str());
    int columns = 0;
    int rows = 0;
    const std::vector<Point3i> front = Front(*picture, columns, rows);
    ASSERT_EQ(columns, 2);
    ASSERT_EQ(rows, 2);
    const Point3i* back = picture->GetGrid(columns, rows, true, main.get());
    const Recorded r =
        Record([&] { picture->DrawGL(main.get(), nullptr, false, true, false); }, picture->GetCentre(), 5000.0);
    EXPECT_TRUE(r.lines.empty());
    // Nodes (0, 0), (0, 1), (1, 1), (1, 0) at the bitmap's texture corners: columns run
    // from s = 1 to 0, rows from t = 1 to 0. The driver may hand a quad back as
    // triangles: every polygon lies on the front quad's corners, then the back's, and
    // each quad uses all four.
    const int order[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float st[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    const auto corner = [&](int g, const Vertex& v) {
        for (int k = 0; k < 4; ++k) {
            const Point3i node = (g == 0 ? front.data() : back)[order[k][1] * rows + order[k][0]];
            if (std::abs(v.x - node.x) <= 1.0 && std::abs(v.z - node.z) <= 1.0 && v.s == st[k][0] && v.t == st[k][1])
                return k;
        }
        return -1;
    };
    ASSERT_FALSE(r.polygons.empty());
    int grid = 0;
    std::vector<int> used[2];
    for (const std::vector<Vertex>& polygon : r.polygons) {
        if (grid == 0 && corner(0, polygon[0]) < 0)
            grid = 1;
        for (const Vertex& v : polygon) {
            const int k = corner(grid, v);
            ASSERT_GE(k, 0) << "grid " << grid << " at " << v.x << " " << v.z << " st " << v.s << " " << v.t;
            used[grid].push_back(k);
        }
    }
    for (std::vector<int>& u : used) {
        std::sort(u.begin(), u.end());
        u.erase(std::unique(u.begin(), u.end()), u.end());
        EXPECT_EQ(u, (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST_F(PictureGl, PictureThatStaysDirtyDrawsOnlyItsMarkers)
{
    CBasicSail bare;
    surfacetest::PlacedSurface(bare);
    std::unique_ptr<CSailImage> picture = Middle();
    picture->SetFile(FourColours().c_str());
    // Asked for the image and no markers: the markers come all the same.
    const Recorded r = Record([&] { picture->DrawGL(&bare, nullptr, false, true, false); }, Point3i(), 1e6);
    EXPECT_TRUE(picture->IsDirty());
    EXPECT_EQ(r.lines.size(), 10u);
    EXPECT_TRUE(r.polygons.empty());
}

TEST_F(PictureGl, DebugDrawingShowsPanelTrianglesGridAndColouredPanelEdges)
{
    std::unique_ptr<CSailImage> whole = Middle();
    std::unique_ptr<CSailImage> across = AcrossTheLeech();
    for (CSailImage* picture : {whole.get(), across.get()}) {
        int columns = 0;
        int rows = 0;
        const std::vector<Point3i> front = Front(*picture, columns, rows);
        ASSERT_FALSE(front.empty());
        ImagePanel2d* panel = picture->GetTranslationPanel();
        ASSERT_NE(panel, nullptr);
        // The grid's strip breaks at nodes off the sail.
        int gridSegments = 0;
        for (size_t k = 1; k < front.size(); ++k)
            gridSegments += Missing(front[k - 1]) || Missing(front[k]) ? 0 : 1;
        const auto edge = [&](Point3i* (ImagePanel2d::*get)(int&)) {
            int n = 0;
            std::unique_ptr<Point3i[]> pts((panel->*get)(n));
            return pts ? n - 1 : 0;
        };
        const std::map<Rgb, int> segments = DrawnLineSegments([&] {
            glColor3f(0.5f, 0.5f, 0.5f);
            picture->DrawDebugGL();
        });
        std::map<Rgb, int> expected = {
            {Rgb{0.5f, 0.5f, 0.5f}, 3 * static_cast<int>(picture->GetPanelTriangles().size()) + gridSegments},
            {Rgb{0, 0, 0}, edge(&ImagePanel2d::Get3dBottomPoints)},
            {Rgb{0, 0, 1}, edge(&ImagePanel2d::Get3dTopPoints)},
            {Rgb{0, 1, 0}, edge(&ImagePanel2d::GetLeft3d)},
            {Rgb{1, 0, 0}, edge(&ImagePanel2d::GetRight3d)}};
        EXPECT_EQ(segments, expected);
    }
}

} // namespace
