#include "sail/details/CSailImageVector.h"

#include "MainPictures.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/ImagePanel2d.h"
#include "geometry/ModelRounding.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/LineList3D.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/LineLists.h"
#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"
#include "support/ScratchFolder.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A DXF drawing of the given entity text (code and value lines, "\n" ends).
std::string WriteArtwork(testsupport::ScratchFolder& folder, const std::string& name, const std::string& entities)
{
    return folder.WriteBytes(name, "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n");
}

// A polyline from (0, 0) along x to (2400, 0), and an arc of radius 100 about
// (1200, 500) from 350 to 10 degrees.
const char* const kArtwork = "0\nPOLYLINE\n62\n3\n"
                             "0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n2400\n20\n0\n0\nSEQEND\n"
                             "0\nARC\n10\n1200\n20\n500\n40\n100\n50\n350\n51\n10\n";

std::unique_ptr<CSailImageVector> Loaded(const std::string& path, CBasicSail* sail = nullptr)
{
    auto picture = std::make_unique<CSailImageVector>();
    picture->SetSail(sail);
    picture->SetFile(path.c_str());
    picture->load_data();
    return picture;
}

// A line laid out from (0, 0) to t over the box of its own extent.
SailImageLayout LayOutInOwnBox(CSailImageLineBase& line, Point2d t, double step)
{
    Point2d min(INT_MAX, INT_MAX), max(INT_MIN, INT_MIN);
    line.ExtendBounds(min, max);
    line.setBB(&min, &max);
    SailImageLayout layout;
    line.AppendSegments(Point2d(0, 0), t, step, layout);
    line.setBB(nullptr, nullptr);
    return layout;
}

} // namespace

TEST(CSailImageVectorTest, ReadsLinesAndTheirBoxFromTheArtwork)
{
    testsupport::ScratchFolder folder;
    auto picture = Loaded(WriteArtwork(folder, "logo.DXF", kArtwork));
    ASSERT_EQ(picture->GetLines().size(), 2u);
    EXPECT_EQ(picture->GetArtworkMin().x, 0.0);
    EXPECT_EQ(picture->GetArtworkMax().x, 2400.0);
    EXPECT_EQ(picture->GetArtworkMin().y, 0.0);
    EXPECT_NEAR(picture->GetArtworkMax().y, 500.0 + 100.0 * std::sin(10 * modelunits::kDegree), 1e-6);
    EXPECT_GT(picture->GetAspectRatio(), 0.0);
}

TEST(CSailImageVectorTest, UnreadableOrOtherFilesLeaveNoLines)
{
    testsupport::ScratchFolder folder;
    const std::string broken = folder.WriteBytes("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n0\nEOF\n");
    for (const std::string& path : {broken, WriteArtwork(folder, "logo.png", kArtwork), folder / "missing.dxf"}) {
        auto picture = Loaded(path);
        EXPECT_TRUE(picture->GetLines().empty()) << path;
        // The empty box has no height: no ratio, and nothing to lay out.
        EXPECT_EQ(picture->GetAspectRatio(), 0.0) << path;
        EXPECT_TRUE(picture->LayOut(Point2d(0, 0), Point2d(100, 100)).points.empty()) << path;
    }
}

TEST(CSailImageVectorTest, LayoutSplitsEdgesAndArcsByTheStep)
{
    testsupport::ScratchFolder folder;
    mainpictures::MainPictures fixture;
    auto picture = Loaded(WriteArtwork(folder, "logo.dxf", kArtwork), fixture.main.get());
    // The box maps one to one, so the polyline's one edge is 2.4 steps of 1000.
    const Point2d o(0, 0);
    const Point2d t(picture->GetArtworkMax().x, picture->GetArtworkMax().y);
    const SailImageLayout layout = picture->LayOut(o, t);
    ASSERT_EQ(layout.colours.size(), 2u);
    // Colour number 3 is the palette's green, opaque.
    EXPECT_EQ(static_cast<unsigned>(layout.colours[0]), 0xFF00FF00u);
    // Polyline: first vertex, repeated, the middle point, the end: two segments.
    int polylineSegments = 0;
    for (const SailImageSegment& s : layout.segments)
        polylineSegments += s.colour == 0;
    EXPECT_EQ(polylineSegments, 2);
    EXPECT_EQ(layout.points[2].x, 1200.0);
    // The arc from 350 to 10 degrees sweeps 20: ceil(100 x 0.349 x |s| / 1000) = 1.
    const int arcSegments = static_cast<int>(layout.segments.size()) - polylineSegments;
    EXPECT_EQ(arcSegments, static_cast<int>(std::ceil(100 * 20 * modelunits::kDegree * std::sqrt(2.0) / 1000)));
    const Point2d arcStart = layout.points[layout.segments.back().first];
    EXPECT_NEAR(arcStart.x, 1200 + 100 * std::cos(350 * modelunits::kDegree), 1e-6);

    // A spinnaker's step is ten times longer: the edge becomes one segment.
    fixture.main->SetSailType(CBasicSail::Spinnaker);
    EXPECT_EQ(picture->GetStep(), 10000.0);
    fixture.main->SetSailType(CBasicSail::Main);
    EXPECT_EQ(picture->GetStep(), 1000.0);
}

TEST(CSailImageVectorTest, CopiesOwnTheirLines)
{
    testsupport::ScratchFolder folder;
    auto original = Loaded(WriteArtwork(folder, "logo.dxf", kArtwork));
    CSailImageVector copy(*original);
    CSailImageVector assigned;
    assigned = *original;
    const SailImageLayout before = original->LayOut(Point2d(0, 0), Point2d(2400, 600));
    original.reset();
    for (CSailImageVector* c : {&copy, &assigned}) {
        ASSERT_EQ(c->GetLines().size(), 2u);
        const SailImageLayout after = c->LayOut(Point2d(0, 0), Point2d(2400, 600));
        ASSERT_EQ(after.points.size(), before.points.size());
        for (std::size_t i = 0; i < after.points.size(); ++i)
            EXPECT_EQ(after.points[i].x, before.points[i].x);
    }
}

TEST(CSailImageVectorTest, DegenerateLinesAndBoxesGiveNoGeometry)
{
    CSailImageArc arc;
    Point2d min(0, 0), max(10, 10);
    arc.setBB(&min, &max);
    arc.radius = 0.0;
    arc.end = 1.0;
    SailImageLayout layout;
    arc.AppendSegments(Point2d(0, 0), Point2d(10, 10), 1.0, layout);
    arc.radius = 5.0;
    arc.end = 0.0;
    arc.AppendSegments(Point2d(0, 0), Point2d(10, 10), 1.0, layout);
    CSailImagePolyline empty;
    empty.setBB(&min, &max);
    empty.AppendSegments(Point2d(0, 0), Point2d(10, 10), 1.0, layout);
    EXPECT_TRUE(layout.points.empty());
    EXPECT_TRUE(layout.segments.empty());
    EXPECT_EQ(layout.colours.size(), 3u);

    // A vertical line has a box without width: its points stay finite.
    CSailImagePolyline vertical;
    vertical.vertices = {Point2d(5, 0), Point2d(5, 10)};
    Point2d vmin(5, 0), vmax(5, 10);
    vertical.setBB(&vmin, &vmax);
    SailImageLayout v;
    vertical.AppendSegments(Point2d(0, 0), Point2d(100, 100), 10.0, v);
    for (const Point2d& p : v.points)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    // A curve of length 0 lays out its colour only.
    CSailImageNURBLine point;
    const Point4d same[2] = {Point4d(3, 0, 3, 1), Point4d(3, 0, 3, 1)};
    point.curve.Init(same, 1, 2, nullptr);
    const SailImageLayout n = LayOutInOwnBox(point, Point2d(10, 10), 1.0);
    EXPECT_EQ(n.colours.size(), 1u);
    EXPECT_TRUE(n.points.empty());

    // Control points at the ends of the double range: the box has no finite extent and
    // the curve lays out nothing (halving it until flat would never end).
    CSailImageBezierLine far;
    const double big = std::numeric_limits<double>::max();
    far.controlPoints[0] = Point3d(-big, 0, -big);
    far.controlPoints[3] = Point3d(big, 0, big);
    const SailImageLayout f = LayOutInOwnBox(far, Point2d(10, 10), 1.0);
    EXPECT_EQ(f.colours.size(), 1u);
    EXPECT_TRUE(f.points.empty());

    // A curve whose control polygon runs far out of the artwork plane, over a flat box:
    // its length would ask for billions of points; it gets the most a line lays out.
    CSailImageNURBLine deep;
    const Point4d out[3] = {Point4d(0, 0, 0, 1), Point4d(5, 1e12, 5, 1), Point4d(10, 0, 10, 1)};
    deep.curve.Init(out, 2, 3, nullptr);
    const SailImageLayout d = LayOutInOwnBox(deep, Point2d(100000, 100000), 1000.0);
    EXPECT_EQ(d.points.size(), static_cast<std::size_t>(CSailImageLineBase::kMaxLinePoints));
}

TEST(CSailImageVectorTest, SplinesBecomeBezierAndNurbsLinesLaidOutByTheStep)
{
    // Two Bezier segments, then one NURBS curve, over control points from (0, 0) to
    // (60, 0) that reach 20 above and below: the box is 60 by 40.
    auto picture = Loaded(testsupport::GoldenPath("exchange/splines.dxf"));
    ASSERT_EQ(picture->GetLines().size(), 3u);
    EXPECT_NE(dynamic_cast<const CSailImageBezierLine*>(picture->GetLines()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CSailImageNURBLine*>(picture->GetLines()[2].get()), nullptr);
    EXPECT_EQ(picture->GetArtworkMin(), Point2d(0, -20));
    EXPECT_EQ(picture->GetArtworkMax(), Point2d(60, 20));
    EXPECT_DOUBLE_EQ(picture->GetAspectRatio(), 1.5);

    // 100 units to one of the artwork, the step 1000 (no sail).
    const SailImageLayout layout = picture->LayOut(Point2d(0, 0), Point2d(6000, 4000));
    ASSERT_EQ(layout.colours.size(), 3u);
    EXPECT_EQ(static_cast<unsigned>(layout.colours[0]), 0xFF000000u);
    std::vector<std::vector<Point2d>> byLine(3);
    for (const SailImageSegment& seg : layout.segments) {
        const Point2d a = layout.points[seg.first];
        const Point2d b = layout.points[seg.second];
        if (byLine[seg.colour].empty())
            byLine[seg.colour].push_back(a);
        EXPECT_EQ(byLine[seg.colour].back(), a) << "segments of a line follow each other";
        byLine[seg.colour].push_back(b);
        if (seg.colour < 2) {
            EXPECT_LT((b - a).norm(), 1000.0) << "a Bezier chord is shorter than the step";
        }
    }
    EXPECT_EQ(byLine[0].front(), Point2d(0, 2000));
    EXPECT_EQ(byLine[0].back(), Point2d(3000, 2000));
    EXPECT_EQ(byLine[1].front(), Point2d(3000, 2000));
    EXPECT_EQ(byLine[1].back(), Point2d(6000, 2000));
    // The curve's control polygon is 4 x sqrt(500) + 20 long: 100 x 109.4 / 1000 gives
    // 10 points, its ends mapped like the segments'.
    ASSERT_EQ(byLine[2].size(), 10u);
    EXPECT_NEAR((byLine[2].front() - Point2d(0, 2000)).norm(), 0.0, 1e-2);
    EXPECT_NEAR((byLine[2].back() - Point2d(6000, 2000)).norm(), 0.0, 1e-2);

    // Copies lay out the same curves from their own lines.
    CSailImageVector copy(*picture);
    picture.reset();
    EXPECT_EQ(copy.LayOut(Point2d(0, 0), Point2d(6000, 4000)).points, layout.points);
}

namespace {

// The artwork placed on the reference main: half-extents 30000 by 20000 about the
// middle of the luff, 150000 aft; regenerated with the panel-flip setting given.
struct ArtworkOnMain {
    testsupport::ScratchFolder folder;
    mainpictures::MainPictures fixture;
    CSailImageVector picture;

    explicit ArtworkOnMain(bool flipped)
    {
        GetGlobalSettings()->SetFlipped(flipped);
        const int luff = fixture.main->GetLuffLength();
        picture.SetSail(fixture.main.get());
        picture.SetAbsRel(true);
        picture.SetPlacementAbsolute(luff / 2, 150000, 30000, 20000);
        picture.SetFile(WriteArtwork(folder, "logo.dxf", kArtwork).c_str());
        picture.load_data();
        picture.genAll(fixture.main.get());
    }
};

struct FlipScope {
    bool was = GetGlobalSettings()->GetFlipped();
    ~FlipScope() { GetGlobalSettings()->SetFlipped(was); }
};

} // namespace

TEST(CSailImageVectorTest, ArtworkLiesOnTheSailMirroredUnlessFlipped)
{
    FlipScope scope;
    ArtworkOnMain plain(false);
    ArtworkOnMain flipped(true);
    ASSERT_FALSE(plain.picture.IsDirty());
    const auto& points = plain.picture.GetPoints();
    ASSERT_EQ(points.size(), plain.picture.GetNormals().size());
    ASSERT_FALSE(points.empty());
    ASSERT_EQ(points.size(), flipped.picture.GetPoints().size());
    for (const Point3i& p : points) {
        ASSERT_NE(p.x, 2147483647);
        Point3i on = p;
        plain.fixture.main->GetSurface(0).GetOffset(on);
        EXPECT_LE(std::abs(on.y - p.y), 1);
    }
    // The polyline runs along the artwork's x: one way on the sail without the flip,
    // the other way with it.
    int last = 0;
    for (const SailImageSegment& s : plain.picture.GetSegments())
        if (s.colour == 0)
            last = s.second;
    const auto& turned = flipped.picture.GetPoints();
    EXPECT_NEAR(points[0].x, turned[last].x, 2);
    EXPECT_NEAR(points[last].x, turned[0].x, 2);
    EXPECT_GT(std::abs(points[last].x - points[0].x), 50000);

    // The scene lifts the points along the normals: -4000 without the flip.
    GetGlobalSettings()->SetFlipped(false);
    LineList3D lines;
    plain.picture.GetGeometry3D(lines);
    ASSERT_EQ(testsupport::SegmentCount(lines), static_cast<int>(plain.picture.GetSegments().size()));
    const SailImageSegment& first = plain.picture.GetSegments().front();
    const Point3d n = plain.picture.GetNormals()[first.first];
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-9);
    const auto& v = lines.GetData().front();
    EXPECT_NEAR(v.x, points[first.first].x - 4000 * n.x, 1.0);
    EXPECT_NEAR(v.y, points[first.first].y - 4000 * n.y, 1.0);

    // The side view draws one green line per segment of the polyline.
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    plain.picture.Draw(g, ViewAxisType_t{2}, Point2i(400, 900), 0.0005, plain.fixture.main.get(), 0, nullptr, false,
                       true, false);
    const auto drawn = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(drawn.size(), plain.picture.GetSegments().size());
    EXPECT_EQ(drawn[0].pen.colour, (platform::Rgba{0, 255, 0, 255}));
    // A loaded record whose colour list does not name a segment's colour draws black.
    plain.picture.GetSegments().front().colour = 99;
    platform::RecordingCanvas again;
    Gdiplus::Graphics g2(&again);
    plain.picture.draw_vector_image_2d(g2, ViewAxisType_t{2}, Point2i(400, 900), 0.0005, nullptr, false);
    EXPECT_EQ(again.OfKind(platform::RecordingCanvas::Kind::Polyline)[0].pen.colour, (platform::Rgba{0, 0, 0, 255}));
}

TEST(CSailImageVectorTest, RecordKeepsSegmentsAndPointsAndDropsStraySegments)
{
    CSailImageVector picture;
    const auto store = [](CSailImageVector& p) {
        return testsupport::StoreWith([&](CArchive& ar) { p.Serialize(ar, nullptr, true); });
    };
    // The picture's record, its empty embedded bitmap, then no segments and no points.
    EXPECT_EQ(store(picture), testsupport::Golden("sail/CSailImageVector_default.bin"));

    picture.GetPoints() = {Point3i(1, 2, 3), Point3i(4, 5, 6)};
    picture.GetSegments() = {{0, 1, 0}, {1, 2, 0}, {-1, 0, 0}};
    const std::vector<BYTE> bytes = store(picture);
    CSailImageVector read;
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    read.Serialize(ar, nullptr, true);
    EXPECT_EQ(read.GetPoints(), picture.GetPoints());
    ASSERT_EQ(read.GetSegments().size(), 1u);
    EXPECT_EQ(read.GetSegments()[0].second, 1);

    // A count larger than the bytes left is refused before anything is allocated.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 4);
    CSailImageVector truncated;
    CMemFile cutMem(cut.data(), static_cast<UINT>(cut.size()));
    CArchive cutAr(&cutMem, CArchive::load);
    EXPECT_ANY_THROW(truncated.Serialize(cutAr, nullptr, true));
}

TEST(CSailImageVectorTest, EverySegmentMarksThePanelsAndAPictureThatStaysDirtyNothing)
{
    FlipScope scope;
    ArtworkOnMain art(false);
    art.picture.SetDirty();
    CSailCuttingPattern pattern;
    pattern.SetSail(art.fixture.main.get());
    art.picture.DrawToPanels(&pattern, art.fixture.main.get());
    ASSERT_FALSE(art.picture.IsDirty());
    const std::vector<CSailZone::Detail>& details = pattern.GetRootZone().GetDetails();
    const auto& segments = art.picture.GetSegments();
    ASSERT_EQ(details.size(), segments.size());
    ASSERT_FALSE(details.empty());
    for (std::size_t i = 0; i < details.size(); ++i) {
        EXPECT_EQ(details[i].kind, CSailZone::Detail::Line);
        EXPECT_EQ(details[i].size, -1.0);
        EXPECT_EQ(details[i].lineType, 0);
        ASSERT_EQ(details[i].points.size(), 2u);
        EXPECT_EQ(details[i].points[0], art.picture.GetPoints()[segments[i].first]);
        EXPECT_EQ(details[i].points[1], art.picture.GetPoints()[segments[i].second]);
    }

    // A point off the sail takes its segments with it: a point inside the polyline
    // ends one and starts the next.
    art.picture.GetPoints()[segments.front().second] = Point3i(INT_MAX, INT_MAX, INT_MAX);
    CSailCuttingPattern again;
    again.SetSail(art.fixture.main.get());
    art.picture.DrawToPanels(&again, art.fixture.main.get());
    EXPECT_EQ(again.GetRootZone().GetDetails().size(), segments.size() - 2);

    // A sail whose cross cut cannot place the picture leaves it dirty: no marks.
    CBasicSail bare;
    surfacetest::PlacedSurface(bare);
    CSailImageVector stranded(art.picture);
    stranded.SetSail(&bare);
    stranded.SetDirty();
    CSailCuttingPattern none;
    stranded.DrawToPanels(&none, &bare);
    EXPECT_TRUE(stranded.IsDirty());
    EXPECT_TRUE(none.GetRootZone().GetDetails().empty());
}

TEST(CSailImageVectorTest, StoringADirtyPictureRegeneratesItWhenASailIsGiven)
{
    FlipScope scope;
    ArtworkOnMain art(false);
    const std::size_t segments = art.picture.GetSegments().size();
    ASSERT_GT(segments, 0u);
    const auto reload = [](const std::vector<BYTE>& bytes) {
        CSailImageVector read;
        CMemFile mem(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        read.Serialize(ar, nullptr, true);
        return read;
    };
    // Without a sail the picture is stored as it stands.
    CSailImageVector fresh(art.picture);
    fresh.GetSegments().clear();
    fresh.GetPoints().clear();
    fresh.SetDirty();
    EXPECT_TRUE(reload(testsupport::StoreWith([&](CArchive& ar) { fresh.Serialize(ar, nullptr, true); }))
                    .GetSegments()
                    .empty());
    // With one it is built first, and the record restores the points without a build.
    const CSailImageVector read = reload(
        testsupport::StoreWith([&](CArchive& ar) { fresh.Serialize(ar, art.fixture.main.get(), true); }));
    EXPECT_FALSE(fresh.IsDirty());
    CSailImageVector& r = const_cast<CSailImageVector&>(read);
    EXPECT_EQ(r.GetSegments().size(), segments);
    EXPECT_EQ(r.GetPoints(), art.picture.GetPoints());
    EXPECT_EQ(read.GetColours().size(), read.GetLines().size());
}

namespace {

// The vector picture on the main in OpenGL, its lines recorded.
class VectorPictureGl : public GlTest {
protected:
    static constexpr GlTest::Rgb kArtworkBlue = {0.05f, 0.16f, 0.56f};
    static int Count(const std::map<GlTest::Rgb, int>& drawn, const GlTest::Rgb& rgb)
    {
        int n = 0;
        for (const auto& [colour, count] : drawn)
            if (std::fabs(colour[0] - rgb[0]) < 1e-3f && std::fabs(colour[1] - rgb[1]) < 1e-3f &&
                std::fabs(colour[2] - rgb[2]) < 1e-3f)
                n += count;
        return n;
    }
    // The segments of the enclosing panel's four edges.
    static int EdgeSegments(ImagePanel2d& panel)
    {
        int total = 0;
        for (auto get : {&ImagePanel2d::Get3dBottomPoints, &ImagePanel2d::Get3dTopPoints, &ImagePanel2d::GetLeft3d,
                         &ImagePanel2d::GetRight3d}) {
            int n = 0;
            const std::unique_ptr<Point3i[]> pts((panel.*get)(n));
            total += pts && n > 1 ? n - 1 : 0;
        }
        return total;
    }
};

} // namespace

TEST_F(VectorPictureGl, ArtworkIsOneBlueLinePerSegmentOverTheDiagnostics)
{
    FlipScope scope;
    ArtworkOnMain art(true);
    CBasicSail* sail = art.fixture.main.get();
    const int segments = static_cast<int>(art.picture.GetSegments().size());
    const int points = static_cast<int>(art.picture.GetPoints().size());
    ASSERT_GT(segments, 0);
    ASSERT_NE(art.picture.GetTranslationPanel(), nullptr);
    const int edges = EdgeSegments(*art.picture.GetTranslationPanel());
    ASSERT_GT(edges, 0);
    const GlTest::Rgb black = {0, 0, 0};

    // The diagnostics: the panel's edges and three crosses' arms per point, in black.
    const auto debug = DrawnLineSegments([&] { art.picture.DrawDebugGL(); });
    EXPECT_EQ(Count(debug, black), edges + 3 * points);
    EXPECT_EQ(Count(debug, kArtworkBlue), 0);

    const auto all = DrawnLineSegments([&] { art.picture.DrawGL(sail, nullptr, false, true, false); });
    EXPECT_EQ(Count(all, kArtworkBlue), segments);
    EXPECT_EQ(Count(all, black), edges + 3 * points);
    // Markers without the artwork.
    const auto markers = DrawnLineSegments([&] { art.picture.DrawGL(sail, nullptr, true, false, false); });
    EXPECT_EQ(Count(markers, kArtworkBlue), 0);
    EXPECT_GT(Count(markers, black), edges + 3 * points);

    // A point off the sail has no cross and no segment: the polyline's start (its
    // repeated first vertex) begins one segment.
    art.picture.GetPoints()[art.picture.GetSegments().front().first] = Point3i(INT_MAX, INT_MAX, INT_MAX);
    const auto gap = DrawnLineSegments([&] { art.picture.DrawGL(sail, nullptr, false, true, false); });
    EXPECT_EQ(Count(gap, kArtworkBlue), segments - 1);
    EXPECT_EQ(Count(gap, black), edges + 3 * (points - 1));
}

TEST_F(VectorPictureGl, PictureThatStaysDirtyDrawsItsMarkersOnly)
{
    testsupport::ScratchFolder folder;
    CBasicSail bare;
    surfacetest::PlacedSurface(bare);
    CSailImageVector picture;
    picture.SetSail(&bare);
    picture.SetAbsRel(true);
    picture.SetPlacementAbsolute(100000, 50000, 30000, 20000);
    picture.SetFile(WriteArtwork(folder, "logo.dxf", kArtwork).c_str());
    picture.load_data();
    picture.GetPoints() = {Point3i(0, 0, 0), Point3i(1000, 0, 0)};
    picture.GetSegments() = {{0, 1, 0}};
    const auto drawn = DrawnLineSegments([&] { picture.DrawGL(&bare, nullptr, false, true, false); });
    ASSERT_TRUE(picture.IsDirty());
    EXPECT_EQ(Count(drawn, kArtworkBlue), 0);
}
