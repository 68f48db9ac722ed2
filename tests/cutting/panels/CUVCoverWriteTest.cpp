// A sun cover's panels written to a cutting file: labels with the cover's and the
// panel's number, the material filter, the stacking of a cover's panels, plies at their
// pattern panels' places, and the pattern's covers side by side.
#include "patches/CUVCover.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/UVPanel2d.h"
#include "settings/GlobalSettings.h"

#include "LabelSettings.h"
#include "ZoneBands.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::RecordingPanelWriter;

// A cover panel that records what it was asked to write and answers a fixed size.
class SizedPanel : public UVPanel2d {
public:
    struct Written {
        std::string label;
        Point2d offset;
        int value;
    };
    SizedPanel(Point2d size, std::vector<Written>* log) : m_size(size), m_log(log) {}
    Point2d Write(panelWriter&, const char* name, Point2d offset, int value) override
    {
        m_log->push_back({name, offset, value});
        return m_size;
    }

private:
    Point2d m_size;
    std::vector<Written>* m_log;
};

struct SizedCover {
    CUVCover cover;
    std::vector<SizedPanel::Written> log;

    explicit SizedCover(std::vector<Point2d> sizes, std::vector<int> materials = {})
    {
        for (Point2d size : sizes)
            cover.GetPanels().push_back(new SizedPanel(size, &log));
        cover.GetMaterials() = std::move(materials);
    }
};

TEST(CUVCoverWriteTest, PanelsAreStackedWithAGapAndLabelledByCoverAndPanel)
{
    const LabelSettings labels(0, "-");
    SizedCover c({Point2d(50000, 10000), Point2d(70000, 20000), Point2d(60000, 30000)});
    RecordingPanelWriter writer;
    int coverNumber = 1;
    const Point2d extent = c.cover.WritePanels(writer, -1, Point2d(1000, 2000), coverNumber);
    // Each panel is followed by a 0.1 m gap.
    EXPECT_EQ(extent, Point2d(70000, 90000));
    EXPECT_EQ(coverNumber, 1);
    ASSERT_EQ(c.log.size(), 3u);
    const double ys[] = {2000, 22000, 52000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.log[i].label, "U2-" + std::to_string(i + 1));
        EXPECT_EQ(c.log[i].offset, Point2d(1000, ys[i]));
        EXPECT_EQ(c.log[i].value, -1);
    }
}

TEST(CUVCoverWriteTest, AMaterialWritesItsPanelsOnlyUnderTheirNumbersInTheWholeCover)
{
    const LabelSettings labels(0, "/");
    SizedCover c({Point2d(50000, 10000), Point2d(70000, 20000), Point2d(60000, 30000)}, {0, 1, 2});
    RecordingPanelWriter writer;
    int coverNumber = 0;
    const Point2d extent = c.cover.WritePanels(writer, 2, Point2d(0, 0), coverNumber);
    EXPECT_EQ(extent, Point2d(60000, 40000));
    ASSERT_EQ(c.log.size(), 1u);
    EXPECT_EQ(c.log[0].label, "U1/3");
    EXPECT_EQ(c.log[0].value, 2);
    // A material no panel has writes nothing and takes no room.
    EXPECT_EQ(c.cover.WritePanels(writer, 5, Point2d(0, 0), coverNumber), Point2d(0, 0));
}

// A ply lies where its pattern panel lies in the file, moved by the offset; one whose
// label the pattern does not know lies at the offset.
TEST(CUVCoverWriteTest, PliesAreWrittenAtTheirPatternPanelsPlaces)
{
    const LabelSettings labels(0, "-");
    const testsupport::SettingScope<bool> unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    zonebands::PatternedSail s(referencedesigns::SailKind::Main);
    CSailZoneContents& contents = s.root.GetZoneData();
    contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    contents.AddCrossPanels(&s.root, 3, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                            PanelEnums::MATERIAL_ALIGNMENT_0);
    s.pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
    RecordingPanelWriter zoneWriter;
    int counter = 1;
    s.root.WritePanels(zoneWriter, -1, Point2d(0, 0), counter);
    Point2d second(0, 0);
    ASSERT_TRUE(s.root.GetPanelOutputFileOffset("2", second));

    SizedCover c({Point2d(50000, 10000), Point2d(70000, 20000)});
    c.cover.GetPanels()[0]->SetPanelLabel("2");
    c.cover.GetPanels()[1]->SetPanelLabel("no such panel");
    RecordingPanelWriter writer;
    int coverNumber = 0;
    const Point2d extent = c.cover.WritePlyPanels(&s.pattern, writer, -1, Point2d(300, 400), coverNumber);
    EXPECT_EQ(extent, Point2d(70000, 400));
    ASSERT_EQ(c.log.size(), 2u);
    EXPECT_EQ(c.log[0].label, "U1-1");
    EXPECT_EQ(c.log[0].offset, second + Point2d(300, 400));
    EXPECT_EQ(c.log[1].label, "U1-2");
    EXPECT_EQ(c.log[1].offset, Point2d(300, 400));
}

// Two covers of the reference main, built and written by the pattern: the second
// starts 0.1 m beyond the first's widest panel.
TEST(CUVCoverWriteTest, ThePatternWritesItsCoversSideBySide)
{
    const LabelSettings labels(0, "-");
    const testsupport::SettingScope<bool> unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    zonebands::PatternedSail s(referencedesigns::SailKind::Main);
    CUVCover* covers[2];
    for (CUVCover*& cover : covers) {
        cover = new CUVCover;
        cover->SetSailData(s.sail.get());
        cover->GetOutline().SetEnds(EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0);
        cover->GetCuts().push_back(CUVCover::CutLine{50.0, 50.0, EdgeEnum::Foot, 5});
        s.sail->GetUVCovers().push_back(cover);
        cover->BuildPanels();
        ASSERT_EQ(cover->GetPanels().size(), 2u);
    }
    // The first cover's extent, as its own writer gives it.
    RecordingPanelWriter alone;
    int first = 0;
    const Point2d extent = covers[0]->WritePanels(alone, -1, Point2d(0, 0), first);
    ASSERT_GT(extent.x, 0.0);

    RecordingPanelWriter writer;
    s.pattern.WriteUVCovers(writer, Point2d(0, 0), -1);
    const auto patterns = writer.Of("StartPattern");
    ASSERT_EQ(patterns.size(), 4u);
    EXPECT_EQ(patterns[0].text, "Panel U1-1");
    EXPECT_EQ(patterns[1].text, "Panel U1-2");
    EXPECT_EQ(patterns[2].text, "Panel U2-1");
    EXPECT_EQ(patterns[3].text, "Panel U2-2");
    // The covers are alike: the second one's patterns lie as the first one's, moved
    // by its extent and the 0.1 m gap.
    const std::vector<RecordingPanelWriter::Call> firstAlone = alone.Of("StartPattern");
    ASSERT_EQ(firstAlone.size(), 2u);
    EXPECT_NEAR(patterns[0].origin.x, firstAlone[0].origin.x, 1e-6);
    EXPECT_NEAR(patterns[2].origin.x - firstAlone[0].origin.x, extent.x + 10000.0, 1e-6);
    EXPECT_NEAR(patterns[2].origin.y, firstAlone[0].origin.y, 1e-6);
}

// Every cut line of each of the cover's panels, slot by slot.
std::vector<std::vector<Point2d>> CoverCutLines(CUVCover& cover)
{
    std::vector<std::vector<Point2d>> lines;
    for (UVPanel2d* panel : cover.GetPanels()) {
        for (int slot = 0; slot < RadialPanel2d::kSlots; ++slot) {
            int n = 0;
            const Point2d* line = panel->GetCut(slot, n);
            lines.emplace_back(line, line + (line != nullptr ? n : 0));
        }
    }
    return lines;
}

// What two writers were handed, call by call.
void ExpectSameWrites(const RecordingPanelWriter& got, const RecordingPanelWriter& want)
{
    ASSERT_EQ(got.calls.size(), want.calls.size());
    for (size_t i = 0; i < got.calls.size(); ++i) {
        const RecordingPanelWriter::Call& a = got.calls[i];
        const RecordingPanelWriter::Call& b = want.calls[i];
        SCOPED_TRACE(std::to_string(i) + " " + b.op);
        EXPECT_EQ(a.op, b.op);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.origin, b.origin);
        EXPECT_EQ(a.range, b.range);
        EXPECT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.points, b.points);
    }
}

// A cover 1 m inside the leech of the reference main, cut into panels 2 m wide that
// stand at a slant:
// writing them turns each onto its axis for the file only, so that writing again, or
// after asking a panel's width, writes the same.
TEST(CUVCoverWriteTest, WritingOrMeasuringLeavesThePanelsWhereTheyLie)
{
    const LabelSettings labels(0, "-");
    const testsupport::SettingScope<bool> unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    zonebands::PatternedSail s(referencedesigns::SailKind::Main);
    const auto leechCover = [&s]() {
        auto cover = std::make_unique<CUVCover>(EdgeEnum::Foot, EdgeEnum::Foot, s.sail.get(), 0.0, 0.0, false, 0.0);
        EXPECT_TRUE(cover->GenerateParallel(100000, 100000, EdgeEnum::Leech, false));
        cover->AddCutsByWidth(200000.0);
        cover->BuildPanels();
        EXPECT_FALSE(cover->GetPanels().empty());
        return cover;
    };
    const std::unique_ptr<CUVCover> cover = leechCover();
    const std::vector<std::vector<Point2d>> laid = CoverCutLines(*cover);

    RecordingPanelWriter first;
    RecordingPanelWriter second;
    int coverNumber = 0;
    cover->WritePanels(first, -1, Point2d(0, 0), coverNumber);
    EXPECT_EQ(CoverCutLines(*cover), laid);
    cover->WritePanels(second, -1, Point2d(0, 0), coverNumber);
    EXPECT_EQ(CoverCutLines(*cover), laid);
    const std::vector<RecordingPanelWriter::Call> patterns = first.Of("StartPattern");
    ASSERT_EQ(patterns.size(), cover->GetPanels().size());
    // The panel lies at a slant: the file turns it.
    EXPECT_GT(std::fabs(patterns[0].angle), 0.01);
    ExpectSameWrites(second, first);

    // The width asked before writing changes neither the panel nor the file.
    const std::unique_ptr<CUVCover> measured = leechCover();
    ASSERT_EQ(CoverCutLines(*measured), laid);
    for (UVPanel2d* panel : measured->GetPanels()) {
        EXPECT_GT(panel->GetWidth(), 0);
        EXPECT_GT(panel->GetLength(), 0);
    }
    EXPECT_EQ(CoverCutLines(*measured), laid);
    RecordingPanelWriter afterWidth;
    measured->WritePanels(afterWidth, -1, Point2d(0, 0), coverNumber);
    ExpectSameWrites(afterWidth, first);
}

} // namespace
