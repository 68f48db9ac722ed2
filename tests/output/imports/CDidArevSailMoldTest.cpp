// The panel-file mold: the file's points in single precision and their height shift,
// the collapsed top row, corners, chords and lengths, depths from the panel triangles,
// counts and blocks the file cannot back, panels developed into the pattern, LF and
// CR LF files alike, and the archive's bytes.
#include "output/imports/CDidArevSailMold.h"

#include "cutting/legacy/CSailPanel.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "platform/CapturingMessageSink.h"

#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"
#include "support/CapturedFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Two panels 2 m and 1.6 m wide, 1.5 m high each, five stations on each long side; the
// grid of three columns and two rows starts 100 mm up, which every height loses.
const std::string kPanelFile = "DidArev panel\n"
                               "2\n1\n"
                               "0,100,0\n1000,100,50\n2000,100,0\n"
                               "0,3100,0\n800,3100,40\n1600,3100,0\n"
                               "2\n1000,2500,30\n6,6,6\n"
                               "extra points end\n"
                               "P1\n1\n"
                               "5\n0,1500,0\n500,1500,20\n1000,1500,40\n1500,1500,20\n1800,1500,0\n"
                               "2\n1800,1500,0\n2000,0,0\n"
                               "5\n2000,0,0\n1500,0,20\n1000,0,40\n500,0,20\n0,0,0\n"
                               "2\n0,0,0\n0,1500,0\n"
                               "P2\n2\n"
                               "5\n0,3000,0\n400,3000,20\n800,3000,40\n1200,3000,20\n1600,3000,0\n"
                               "2\n1600,3000,0\n1800,1500,0\n"
                               "5\n1800,1500,0\n1500,1500,20\n1000,1500,40\n500,1500,20\n0,1500,0\n"
                               "2\n0,1500,0\n0,3000,0\n"
                               "e\n900,700,0\n"
                               "i\n0,800,0\no\n1900,800,0\ni\n0,2000,0\n"
                               "comment line\n";

struct PanelFile {
    testsupport::ScratchFolder folder;
    std::string path;
    explicit PanelFile(const std::string& text) : path(folder / "sail.pan")
    {
        std::ofstream(path, std::ios::binary) << text;
    }
};

std::unique_ptr<CDidArevSailMold> ReadPanelMold(const std::string& text, CSailCuttingPattern* pattern = nullptr)
{
    PanelFile file(text);
    return std::make_unique<CDidArevSailMold>(CString(file.path.c_str()), pattern);
}

// Model units of millimetres (x, height above the grid's first point, depth).
Point3d PanelMoldAt(double x, double height, double depth) { return Point3d(x * 100, depth * 100, height * 100); }

} // namespace

TEST(CDidArevSailMoldFile, ReadsGridPanelsBattensAndDetailsInModelUnits)
{
    for (const std::string& text : {kPanelFile, testsupport::WithCrLf(kPanelFile)}) {
        platform::CapturingMessageSink sink;
        const std::unique_ptr<CDidArevSailMold> mold = ReadPanelMold(text);
        EXPECT_TRUE(mold->GetReadError().IsEmpty()) << mold->GetReadError().GetString();
        EXPECT_TRUE(sink.Messages().empty());
        ASSERT_EQ(mold->GetColumns(), 3);
        ASSERT_EQ(mold->GetRows(), 2);
        ASSERT_EQ(mold->GetGrid().size(), 6u);
        EXPECT_EQ(mold->GetGrid()[0], Point3d(0, 0, 0));
        EXPECT_EQ(mold->GetGrid()[1], PanelMoldAt(1000, 0, 50));
        EXPECT_EQ(mold->GetGrid()[4], PanelMoldAt(800, 3000, 40));
        // Extra points keep their height: "1000,2500,30" is (100000, 3000, 250000).
        ASSERT_EQ(mold->GetExtraPoints().size(), 2u);
        EXPECT_EQ(mold->GetExtraPoints()[0], Point3d(100000, 3000, 250000));
        ASSERT_EQ(mold->GetPanels().size(), 2u);
        EXPECT_EQ(mold->GetPanels()[1].edges[0].front(), PanelMoldAt(0, 2900, 0));
        EXPECT_EQ(mold->GetPanels()[0].edges[1].size(), 2u);
        EXPECT_EQ(mold->GetDetailPoints(), (std::vector<Point3d>{PanelMoldAt(900, 600, 0)}));
        EXPECT_EQ(mold->GetBattenPoints().size(), 3u);
        EXPECT_EQ(mold->GetBattenPoints()[1], PanelMoldAt(1900, 700, 0));
    }
    // The products are single precision: 0.3 mm is 30.0000019073486 units, not 30.
    const std::unique_ptr<CDidArevSailMold> fine = ReadPanelMold("h\n1\n0\n0.3,0,0\n1,0,0\n0\n\n");
    ASSERT_EQ(fine->GetGrid().size(), 2u);
    EXPECT_EQ(fine->GetGrid()[0].x, static_cast<double>(100.0f * 0.3f));
    EXPECT_NE(fine->GetGrid()[0].x, 30.0);
}

TEST(CDidArevSailMoldFile, TheFirstLineTakesAtMost14CharactersAndACollapsedTopRowSpreads)
{
    // "Header-longer-" fills the first read; "2" on the same line is then u.
    const std::unique_ptr<CDidArevSailMold> mold =
        ReadPanelMold("Header-longer-2\n1\n0,0,0\n10,0,0\n20,0,0\n5,300,0\n5,300,0\n5,300,0\n0\n\n");
    ASSERT_EQ(mold->GetColumns(), 3);
    ASSERT_EQ(mold->GetRows(), 2);
    for (int j = 0; j < 3; ++j)
        EXPECT_DOUBLE_EQ(mold->GetGrid()[3 + j].x, 500.0 + (j + 1) * 1e-5) << j;
    EXPECT_EQ(mold->GetGrid()[0].x, 0.0);
}

TEST(CDidArevSailMoldFile, CountsTheFileCannotBackAreRefusedAndAShortPanelDropped)
{
    const std::string grid = "h\n1\n0\n0,0,0\n10,0,0\n";
    const std::string panel = "P\n1\n2\n0,10,0\n10,10,0\n2\n10,10,0\n10,0,0\n2\n10,0,0\n0,0,0\n2\n0,0,0\n0,10,0\n";
    const struct {
        std::string text;
        size_t grid;
        size_t panels;
    } cases[] = {
        {"h\n-1\n0\n0,0,0\n0\n\n", 0, 0},                      // negative u
        {"h\n1\n-3\n0,0,0\n0\n\n", 0, 0},                      // negative v
        {"h\n2000000000\n2000000000\n0,0,0\n0\n\n", 0, 0},     // more points than bytes
        {"h\n1\n0\n0,0,0\n", 0, 0},                            // the grid ends early
        {grid + "-2\n", 2, 0},                                 // negative extra count
        {grid + "900000000\n0,0,0\n", 2, 0},                   // extra count beyond the file
        {grid + "0\n\n" + panel + panel, 2, 2},                // whole: both panels
        {grid + "0\n\n" + panel + "P\n2\n2\n0,10,0\n", 2, 1},  // the second panel ends early
        {grid + "0\n\n" + panel + "P\n2\n99999\n0,1,0\n", 2, 1}, // an edge count beyond the file
        {grid + "0\n\n" + panel + "P\n2\n-5\n", 2, 1},         // a negative edge count
    };
    for (const auto& c : cases) {
        platform::CapturingMessageSink sink;
        const std::unique_ptr<CDidArevSailMold> mold = ReadPanelMold(c.text);
        const bool whole = c.panels == 2;
        EXPECT_EQ(mold->GetReadError().IsEmpty(), whole) << c.text;
        EXPECT_EQ(sink.Messages().size(), whole ? 0u : 1u) << c.text;
        EXPECT_EQ(mold->GetGrid().size(), c.grid) << c.text;
        EXPECT_EQ(mold->GetPanels().size(), c.panels) << c.text;
    }
    platform::CapturingMessageSink sink;
    CDidArevSailMold missing(CString("/nonexistent/sail.pan"), nullptr);
    EXPECT_FALSE(missing.GetReadError().IsEmpty());
    EXPECT_EQ(sink.Messages().size(), 1u);
}

TEST(CDidArevSailMoldQueries, CornersChordsAndLengths)
{
    const std::unique_ptr<CDidArevSailMold> mold = ReadPanelMold(kPanelFile);
    EXPECT_EQ(mold->GetHeadFwd(), PanelMoldAt(0, 2900, 0));
    EXPECT_EQ(mold->GetHeadAft(), PanelMoldAt(1600, 2900, 0));
    EXPECT_EQ(mold->GetTack(), PanelMoldAt(0, -100, 0));
    EXPECT_EQ(mold->GetClew(), PanelMoldAt(2000, -100, 0));
    // Leech chords: (2000, -100) up to (1800, 1400), then on to (1600, 2900).
    Point3d p = PanelMoldAt(5000, 650, 7);
    mold->GetLeechAt(p);
    EXPECT_NEAR(p.x, 190000.0, 1e-6);
    EXPECT_NEAR(p.z, 65000.0, 1e-6);
    Point3d above = PanelMoldAt(5000, 4000, 7);
    mold->GetLuffAt(above);
    EXPECT_EQ(above, PanelMoldAt(5000, 4000, 7)); // no chord spans it
    EXPECT_EQ(mold->GetLuffAt(1.0), mold->GetHeadFwd());
    EXPECT_NEAR(mold->GetLeechAt(0.5).x, 180000.0, 1e-6);
    // The foot's four segments each 500 mm along and 20 mm deep.
    EXPECT_DOUBLE_EQ(mold->GetFootLength(), 4 * std::hypot(50000.0, 2000.0));
    // Each panel's first edge's last point to its third edge's first point.
    EXPECT_DOUBLE_EQ(mold->GetLuffLength(), (PanelMoldAt(1800, 1400, 0) - PanelMoldAt(2000, -100, 0)).norm() +
                                                (PanelMoldAt(1600, 2900, 0) - PanelMoldAt(1800, 1400, 0)).norm());

    CDidArevSailMold empty;
    EXPECT_EQ(empty.GetTack(), Point3d());
    EXPECT_EQ(empty.GetHeadAft(), Point3d());
    EXPECT_DOUBLE_EQ(empty.GetFootLength(), 1.0);
    EXPECT_EQ(empty.GetColumns(), 10);
    EXPECT_EQ(empty.GetRows(), 20);
    Point3i q(1, 2, 3);
    EXPECT_FALSE(mold->ComputeOffset(q));
    EXPECT_EQ(mold->GetGeoDistance(q, q), -1.0);
}

TEST(CDidArevSailMoldQueries, DepthComesFromThePanelTriangleHoldingThePoint)
{
    const std::unique_ptr<CDidArevSailMold> mold = ReadPanelMold(kPanelFile);
    // Midway up the foot panel, between the 20 mm and 40 mm stations: depth 30 mm.
    Point3d p = PanelMoldAt(750, 650, 999);
    EXPECT_TRUE(mold->ComputeOffset(p));
    EXPECT_NEAR(p.y, 3000.0, 1e-6);
    EXPECT_EQ(p.x, 75000.0);
    Point3d high = PanelMoldAt(700, 2200, 0);
    EXPECT_TRUE(mold->ComputeOffset(high));
    EXPECT_GT(high.y, 0.0);
    Point3d off = PanelMoldAt(2500, 650, 7);
    EXPECT_FALSE(mold->ComputeOffset(off));
    EXPECT_EQ(off, PanelMoldAt(2500, 650, 7));

    // Long sides of 5 and 3 points: only the shorter side's stations pair up, and no
    // triangle reaches past either side.
    const std::string uneven = "h\n0\n0\n0,0,0\n0\n\nP\n1\n"
                               "5\n0,100,0\n25,100,0\n50,100,0\n75,100,0\n100,100,0\n"
                               "2\n100,100,0\n100,0,0\n"
                               "3\n100,0,10\n50,0,10\n0,0,10\n"
                               "2\n0,0,0\n0,100,0\n";
    const std::unique_ptr<CDidArevSailMold> skewed = ReadPanelMold(uneven);
    ASSERT_EQ(skewed->GetPanels().size(), 1u);
    Point3d inside = PanelMoldAt(10, 5, 0);
    EXPECT_TRUE(skewed->ComputeOffset(inside));
    EXPECT_GT(inside.y, 0.0);
}

TEST(CDidArevSailMoldDevelop, PanelsOfFivePlusFiveStationsGiveTenPointsAndEightTriangles)
{
    CSailCuttingPattern pattern;
    pattern.GetPanelList().push_back(new CSailPanel); // replaced
    const std::unique_ptr<CDidArevSailMold> mold = ReadPanelMold(kPanelFile, &pattern);
    mold->DevelopPanels(0);
    ASSERT_EQ(pattern.GetPanelList().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        CSailPanel* panel = pattern.GetPanelList()[i];
        EXPECT_EQ(panel->GetPanelNum(), i);
        ASSERT_EQ(panel->GetNumPanels(), 1);
        auto* flat = dynamic_cast<CrossPanel2d*>(panel->GetPanels()[0].get());
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->GetPanelNumber(), i);
        int n = 0, t = 0;
        flat->GetPoints3d(n);
        const Point3i* tris = flat->GetTris(t);
        EXPECT_EQ(n, 10);
        ASSERT_EQ(t, 8);
        for (int k = 0; k < t; ++k)
            EXPECT_TRUE(tris[k].x < n && tris[k].y < n && tris[k].z < n) << k;
    }

    // Unequal long sides: fewer triangles, every index inside the outline.
    const std::string uneven = "h\n0\n0\n0,0,0\n0\n\nP\n1\n"
                               "3\n0,100,0\n50,100,0\n100,100,0\n"
                               "2\n100,100,0\n100,0,0\n"
                               "5\n100,0,0\n75,0,0\n50,0,0\n25,0,0\n0,0,0\n"
                               "2\n0,0,0\n0,100,0\n";
    const std::unique_ptr<CDidArevSailMold> skewed = ReadPanelMold(uneven, &pattern);
    skewed->DevelopPanels(0);
    ASSERT_EQ(pattern.GetPanelList().size(), 1u);
    ASSERT_EQ(pattern.GetPanelList()[0]->GetNumPanels(), 1);
    auto* flat = dynamic_cast<CrossPanel2d*>(pattern.GetPanelList()[0]->GetPanels()[0].get());
    ASSERT_NE(flat, nullptr);
    int n = 0, t = 0;
    flat->GetPoints3d(n);
    const Point3i* tris = flat->GetTris(t);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(t, 4);
    for (int k = 0; k < t; ++k)
        EXPECT_TRUE(tris[k].x < n && tris[k].y < n && tris[k].z < n) << k;
}

TEST(CDidArevSailMoldArchive, StoresEveryListAndReadsItBackWhole)
{
    CDidArevSailMold empty;
    EXPECT_EQ(testsupport::Store(empty), testsupport::Golden("output/imports/didarev-default.bin"));

    const std::unique_ptr<CDidArevSailMold> mold = ReadPanelMold("h\n1\n0\n0,0,0\n10,0,5\n1\n1,2,3\nend of extras\n"
                                                                 "P\n1\n2\n0,10,0\n10,10,0\n1\n10,5,0\n"
                                                                 "2\n10,0,0\n0,0,0\n0\ne\n5,5,5\ni\n1,1,1\n");
    ASSERT_TRUE(mold->GetReadError().IsEmpty()) << mold->GetReadError().GetString();
    const std::vector<BYTE> bytes = testsupport::Store(*mold);
    // The file name is the scratch folder's: compare from the grid on.
    const std::vector<BYTE> golden = testsupport::Golden("output/imports/didarev-filled-tail.bin");
    ASSERT_GE(bytes.size(), golden.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - static_cast<std::ptrdiff_t>(golden.size()), bytes.end()), golden);

    CDidArevSailMold loaded;
    testsupport::Load(loaded, bytes);
    EXPECT_EQ(loaded.GetGrid(), mold->GetGrid());
    EXPECT_EQ(loaded.GetColumns(), 2);
    EXPECT_EQ(loaded.GetRows(), 1);
    EXPECT_EQ(loaded.GetExtraPoints(), mold->GetExtraPoints());
    ASSERT_EQ(loaded.GetPanels().size(), 1u);
    EXPECT_EQ(loaded.GetPanels()[0].edges[3].size(), 0u);
    EXPECT_EQ(loaded.GetPanels()[0].edges[1], mold->GetPanels()[0].edges[1]);
    EXPECT_EQ(loaded.GetBattenPoints(), mold->GetBattenPoints());
    EXPECT_EQ(loaded.GetDetailPoints(), mold->GetDetailPoints());
    EXPECT_EQ(loaded.GetFileName(), mold->GetFileName());

    // A truncated archive raises and leaves the mold as it was.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 10);
    EXPECT_THROW(testsupport::Load(loaded, cut), CArchiveException);
    EXPECT_EQ(loaded.GetPanels().size(), 1u);
    EXPECT_EQ(loaded.GetDetailPoints(), mold->GetDetailPoints());
}

class CDidArevSailMoldGL : public GlTest {};

TEST_F(CDidArevSailMoldGL, BattensPairUpTheirPointsAndDetailsDrawTwoSquares)
{
    const auto polygons = [&](const std::string& extra, bool battens, bool details) {
        const std::unique_ptr<CDidArevSailMold> mold = ReadPanelMold(
            "h\n1\n1\n0,0,0\n2000,0,0\n0,2000,0\n2000,2000,0\n0\n\n" + extra);
        return DrawnPrimitives([&] { mold->DrawGL(1.0, battens, false, details, false); }, 10.0).size();
    };
    const size_t bare = polygons("", true, true);
    const size_t one = polygons("i\n0,800,0\no\n1900,800,0\n", true, false);
    // An unpaired third point draws nothing more; a second pair draws a second batten.
    EXPECT_GT(one, bare);
    EXPECT_EQ(polygons("i\n0,800,0\no\n1900,800,0\ni\n0,1500,0\n", true, false), one);
    EXPECT_EQ(polygons("i\n0,800,0\no\n1900,800,0\ni\n0,1500,0\no\n1900,1500,0\n", true, false) - bare,
              2 * (one - bare));
    EXPECT_EQ(polygons("i\n0,800,0\no\n1900,800,0\n", false, false), bare);
    // A detail's two squares come back as two triangles each.
    EXPECT_EQ(polygons("e\n500,500,0\n", false, true) - bare, 4u);
    EXPECT_EQ(polygons("e\n500,500,0\ne\n900,900,0\n", false, true) - bare, 8u);
}
