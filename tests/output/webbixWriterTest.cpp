// The Webbix mould and panel files of both dialects: the reference main's files as
// stored, the leech edge's batten rule, the origin of a genoa's panels and the frame
// written without a sail.
#include "output/writers/webbixPanWriter.h"
#include "output/writers/webbixWriter.h"

#include "CuttingFiles.h"

#include "cutting/panels/Panel2d.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using cuttingfiles::TextOf;

// The file with the scratch folder's path in it replaced, so it can be stored.
std::string StorableWebbix(testsupport::ScratchFolder& dir, const std::string& path, const std::string& name)
{
    std::string bytes = testsupport::ScratchFolder::ReadBytes(path);
    for (std::size_t at = bytes.find(path); at != std::string::npos; at = bytes.find(path))
        bytes.replace(at, path.size(), name);
    return dir.WriteBytes("stored-" + name, bytes);
}

std::string WebbixPoint(const Point3i& p, const Point3i& origin)
{
    char line[96];
    std::snprintf(line, sizeof line, "%.2f,%.2f,%.2f\n", (p.x - origin.x) / 100.0, (p.z - origin.z) / 100.0,
                  (p.y - origin.y) / 100.0);
    return line;
}

} // namespace

TEST(webbixWriterTest, ReferenceMainFilesOfBothDialectsMatchTheirStoredFiles)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    testsupport::ScratchFolder dir;
    const std::string newer = dir / "main.webbix";
    const std::string older = dir / "main-pan.webbix";
    EXPECT_TRUE(webbixWriter(CString(newer.c_str()), main.sail.get(), &main.pattern).Write());
    EXPECT_TRUE(webbixPanWriter(CString(older.c_str()), main.sail.get(), &main.pattern).Write());
    EXPECT_TRUE(cuttingfiles::MatchesGolden(StorableWebbix(dir, newer, "main.webbix"), "main.webbix"));
    EXPECT_TRUE(cuttingfiles::MatchesGolden(StorableWebbix(dir, older, "main-pan.webbix"), "main-pan.webbix"));

    // A main's points are taken from its first mould point; only the older dialect
    // parts the mould rows by empty lines.
    const std::string newText = TextOf(newer);
    const std::string oldText = TextOf(older);
    EXPECT_NE(newText.find("<<MOLD POINTS\n50\n50\n0.00,0.00,0.00\n"), std::string::npos);
    EXPECT_NE(oldText.rfind("Mould Points\n50\n50\n\n0.00,0.00,0.00\n", 0), std::string::npos);
    EXPECT_EQ(cuttingfiles::Occurrences(newText, "\n\n"), 0);
    EXPECT_EQ(cuttingfiles::Occurrences(oldText.substr(0, oldText.find("Panel Points")), "\n\n"), 51);
    // Luff edges by their two ends.
    EXPECT_NE(newText.find("<<<PANEL\n0\n"), std::string::npos);
    EXPECT_EQ(newText.find("<<<<PANEL EDGE\n1\n"), std::string::npos);
}

// A genoa's panels are written from the sail's origin, its mould from the grid's corner.
TEST(webbixWriterTest, GenoaPanelsAreTakenFromTheSailsOrigin)
{
    testsupport::CrossCutSail genoa(referencedesigns::SailKind::Genoa);
    testsupport::ScratchFolder dir;
    const std::string path = dir / "genoa.webbix";
    ASSERT_TRUE(webbixWriter(CString(path.c_str()), genoa.sail.get(), &genoa.pattern).Write());
    int count = 0;
    const std::unique_ptr<Panel2d*[]> panels(genoa.root.GetZoneData().GetPanels(count));
    ASSERT_GT(count, 0);
    int n = 0;
    const std::unique_ptr<Point3i[]> top(panels[0]->Get3dTopPoints(n));
    ASSERT_GT(n, 0);
    const std::string expected = "<<<PANEL\n0\n<<<<PANEL EDGE\n" + std::to_string(n) + "\n" +
                                 WebbixPoint(top[0], genoa.sail->GetOrigin(MAST_MAX_BEND));
    EXPECT_NE(TextOf(path).find(expected), std::string::npos) << expected;
}

// z 0 to 5 m with battens at 1, 3 and 7 m: the top end, the battens at 3 and 1 m, the
// bottom end; the next panel starts at the batten at 7 m.
TEST(webbixWriterTest, LeechEdgeTakesTheBattensStrictlyBetweenItsEnds)
{
    const std::vector<Point3i> battens = {{10, 0, 100000}, {30, 0, 300000}, {70, 0, 700000}};
    const std::vector<Point3i> lower = {{0, 0, 0}, {5, 0, 250000}, {9, 0, 500000}};
    const std::vector<Point3i> upper = {{9, 0, 500000}, {8, 0, 1000000}};
    int next = 0;
    EXPECT_EQ(webbix::LeechEdge(lower, battens, next), (std::vector<Point3i>{lower[2], battens[1], battens[0], lower[0]}));
    EXPECT_EQ(next, 2);
    EXPECT_EQ(webbix::LeechEdge(upper, battens, next), (std::vector<Point3i>{upper[1], battens[2], upper[0]}));
    EXPECT_EQ(next, 3);
    // A batten at an end's height is not between the ends; an empty edge uses none.
    next = 0;
    const std::vector<Point3i> toFirst = {{0, 0, 0}, {0, 0, 100000}};
    EXPECT_EQ(webbix::LeechEdge(toFirst, battens, next), (std::vector<Point3i>{toFirst[1], toFirst[0]}));
    EXPECT_EQ(next, 0);
    EXPECT_TRUE(webbix::LeechEdge({}, battens, next).empty());
    EXPECT_EQ(next, 0);
}

TEST(webbixWriterTest, WithoutASailOnlyTheFrameIsWrittenAndABadPathFailsQuietly)
{
    platform::CapturingMessageSink sink;
    testsupport::ScratchFolder dir;
    const std::string newer = dir / "frame.webbix";
    const std::string older = dir / "frame-pan.webbix";
    EXPECT_TRUE(webbixWriter(CString(newer.c_str()), nullptr, nullptr).Write());
    EXPECT_TRUE(webbixPanWriter(CString(older.c_str()), nullptr, nullptr).Write());
    EXPECT_EQ(TextOf(newer), "Version 1.0\n<SAIL\n" + newer + "\n>SAIL\n");
    EXPECT_TRUE(std::filesystem::exists(older));
    EXPECT_EQ(TextOf(older), "");

    const std::string missing = dir / "none/x.webbix";
    EXPECT_FALSE(webbixWriter(CString(missing.c_str()), nullptr, nullptr).Write());
    EXPECT_FALSE(webbixPanWriter(CString(missing.c_str()), nullptr, nullptr).Write());
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(sink.Count(), 0);
}
