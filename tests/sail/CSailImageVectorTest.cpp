#include "sail/CSailImageVector.h"

#include "MainPictures.h"
#include "geometry/ModelRounding.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/LineList3D.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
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
    ASSERT_EQ(lines.GetNumSegments(), static_cast<int>(plain.picture.GetSegments().size()));
    const SailImageSegment& first = plain.picture.GetSegments().front();
    const Point3d n = plain.picture.GetNormals()[first.first];
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-9);
    const auto& v = lines.GetSegments().front();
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
