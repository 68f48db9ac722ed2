// A reef's band and eyelet patches written to a cutting file on the reference main: the
// band whole or cut at its eyelets with seams and end references, the eyelet patches
// numbered along the reef line, and the material filter.
#include "patches/CReefPatchPanel.h"

#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"

#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace reefpatchwritetest {

using testsupport::RecordingPanelWriter;

// Sets up a reference main with a three-eyelet reef and a 6000 wide band of material 2. Members
// initialise in declaration order, so the sail can use the boat, and the two saved settings are
// read through the settings pointer before the constructor body changes them. The destructor puts
// them back even when a test stops at a failed assertion, which matters because the settings
// object is shared with other tests.
struct ReefWriteFixture : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailReefPoint reefPoint{20.0, 25.0, 3, 0, 0};
    CReefPatchPanel reef;
    GlobalSettings* settings = GetGlobalSettings();
    const bool savedText = settings->GetPlotPanelText();
    const CString savedSeparator = settings->GetPanelLabelSeparator();

    ReefWriteFixture()
    {
        settings->SetPlotPanelText(true);
        settings->SetPanelLabelSeparator("-");
        // The reef number counts from zero while names and labels count from one, so 1 here
        // appears as "reef band 2" and "R2".
        reefPoint.SetReefNum(1);
        reef.SetBandEnabled(true);
        reef.SetBandWidth(6000.0);
        reef.SetBandMaterial(2);
    }
    ~ReefWriteFixture() override
    {
        settings->SetPlotPanelText(savedText);
        settings->SetPanelLabelSeparator(savedSeparator);
    }
    // The texts of one kind of call, in order.
    static std::vector<std::string> Texts(const RecordingPanelWriter& w, const std::string& op)
    {
        std::vector<std::string> out;
        for (const RecordingPanelWriter::Call& c : w.Of(op))
            out.push_back(c.text);
        return out;
    }
};

// Without both offsets the spacing is length / (count + 1), so 1000 with three eyelets gives steps
// of 250, and a first offset alone changes nothing. With both, the ends are fixed at 100 and 1000
// - 200 = 800, and the middle one falls at 100 + 700 / 2 = 450. A single eyelet has no gap to
// divide and takes the first offset; a count of zero gives an empty list.
TEST(CReefPatchPanelWriteTest, EyeletsStandEvenlyUnlessBothOffsetsAreSet)
{
    struct Case {
        int length, count, first, last;
        std::vector<int> at;
    };
    for (const Case& c : {Case{1000, 3, 0, 0, {250, 500, 750}}, Case{1000, 3, 100, 0, {250, 500, 750}},
                          Case{1000, 3, 100, 200, {100, 450, 800}}, Case{1000, 1, 100, 200, {100}},
                          Case{1000, 0, 100, 200, {}}}) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.first << " " << c.last);
        EXPECT_EQ(CReefPatchPanel::EyeletPositions(c.length, c.count, c.first, c.last), c.at);
    }
}

TEST_F(ReefWriteFixture, ABandWithoutSeamIsOnePatternAndWithOneAPiecePerGap)
{
    RecordingPanelWriter whole(false, true);
    // These excesses stay set for the rest of the test, and the reference lines counted on the
    // first and last pieces come from them.
    reef.SetExcessInner(500);
    reef.SetExcessLeech(700);
    reef.WriteReefBandPatches(*sail, reefPoint, whole, Point2d(0, 0), -1);
    EXPECT_EQ(Texts(whole, "StartPattern"), std::vector<std::string>{"reef band 2"});
    EXPECT_EQ(Texts(whole, "WriteNativeString"), std::vector<std::string>{"R2"});

    // No eyelets: the seam changes nothing.
    reef.SetBandEyeletSeam(400);
    reefPoint.SetNumEyelets(0);
    RecordingPanelWriter none(false, true);
    reef.WriteReefBandPatches(*sail, reefPoint, none, Point2d(0, 0), -1);
    EXPECT_EQ(Texts(none, "StartPattern"), std::vector<std::string>{"reef band 2"});

    // Three eyelets cut the band into four pieces. They all share one pattern name, so only the
    // label's suffix tells them apart.
    reefPoint.SetNumEyelets(3);
    RecordingPanelWriter pieces(false, true);
    reef.WriteReefBandPatches(*sail, reefPoint, pieces, Point2d(0, 0), -1);
    EXPECT_EQ(Texts(pieces, "StartPattern"), std::vector<std::string>(4, "reef band 2"));
    EXPECT_EQ(Texts(pieces, "WriteNativeString"), (std::vector<std::string>{"R2-1", "R2-2", "R2-3", "R2-4"}));

    // Per piece: the inner reference only on the first, the leech one only on the last,
    // a seam line on every piece but the last; each piece starts further along.
    std::vector<int> references(4, 0);
    // Starts one below the first piece, since each StartPattern advances it; the index below is
    // valid only because a pattern is opened before its lines are written.
    int piece = -1;
    // Lower than any real origin, so the first piece passes the comparison.
    double lastX = -1e300;
    for (const RecordingPanelWriter::Call& c : pieces.calls) {
        if (c.op == "StartPattern") {
            ++piece;
            EXPECT_GT(c.origin.x, lastX);
            lastX = c.origin.x;
        }
        // Any line off the cut layer counts as a reference. The first piece has the inner line and
        // a seam line, the middle two a seam line each, and the last only the leech line.
        if (c.op == "WritePolyLine" && c.layer != "cut")
            ++references[static_cast<size_t>(piece)];
    }
    EXPECT_EQ(references, (std::vector<int>{2, 1, 1, 1}));
    // The cut outline of each piece closes: bottom, right edge, top, left edge.
    int cuts = 0;
    for (const RecordingPanelWriter::Call& c : pieces.Of("WritePolyLine"))
        cuts += c.layer == "cut";
    // Four lines for each of the four pieces.
    EXPECT_EQ(cuts, 16);
}

TEST_F(ReefWriteFixture, TheMaterialFilterPicksBandAndEyelets)
{
    reef.SetEyeletEnabled(true);
    reef.SetEyeletWidth(3000.0);
    reef.SetEyeletHeight(5000.0);
    reef.SetNumEyeletPatches(3);
    // Only the middle eyelet shares the band's material 2; the other two keep the default 0.
    reef.SetEyeletMaterial(1, 2);
    // A filter of -1 lets every material through, so this gives the full numbering to compare the
    // filtered run with.
    RecordingPanelWriter all;
    reef.WriteReefEyeletPatches(*sail, reefPoint, all, Point2d(0, 0), -1);
    EXPECT_EQ(Texts(all, "StartPattern"),
              (std::vector<std::string>{"eyelet patch 2/1", "eyelet patch 2/2", "eyelet patch 2/3"}));
    for (const RecordingPanelWriter::Call& c : all.Of("StartPattern"))
        EXPECT_EQ(c.range, Point2d(0.0, 5000.0));

    // Band and eyelets go to one writer, so the list also shows their order. The eyelet is still
    // 2/2 although the one before it was skipped: the number is its place along the reef, not a
    // count of patterns written.
    RecordingPanelWriter ofTwo;
    reef.WriteReefBandPatches(*sail, reefPoint, ofTwo, Point2d(0, 0), 2);
    reef.WriteReefEyeletPatches(*sail, reefPoint, ofTwo, Point2d(0, 0), 2);
    EXPECT_EQ(Texts(ofTwo, "StartPattern"), (std::vector<std::string>{"reef band 2", "eyelet patch 2/2"}));
    // Nothing uses material 5, and then no call at all may reach the writer, not even an empty
    // pattern.
    RecordingPanelWriter ofFive;
    reef.WriteReefBandPatches(*sail, reefPoint, ofFive, Point2d(0, 0), 5);
    reef.WriteReefEyeletPatches(*sail, reefPoint, ofFive, Point2d(0, 0), 5);
    EXPECT_TRUE(ofFive.calls.empty());
}

TEST_F(ReefWriteFixture, LabelsKeepASeparatorOfAnyLength)
{
    // Once cut to twenty characters; now written whole.
    const std::string separator = " piece of the reef band ";
    // The fixture's destructor restores the earlier separator, so this test needs no clean-up of
    // its own.
    settings->SetPanelLabelSeparator(separator.c_str());
    reef.SetBandEyeletSeam(400);
    reef.SetEyeletEnabled(true);
    reef.SetEyeletWidth(3000.0);
    reef.SetEyeletHeight(5000.0);
    reef.SetNumEyeletPatches(3);
    RecordingPanelWriter w(false, true);
    reef.WriteReefBandPatches(*sail, reefPoint, w, Point2d(0, 0), -1);
    reef.WriteReefEyeletPatches(*sail, reefPoint, w, Point2d(0, 0), -1);
    // Band pieces and eyelet patches build their labels the same way, reef number, separator, then
    // a number from 1, so "R2" with 1 to 3 appears in both runs. There are four pieces for three
    // eyelets because each eyelet is a cut between two pieces.
    std::vector<std::string> expected;
    for (int piece = 1; piece <= 4; ++piece)
        expected.push_back("R2" + separator + std::to_string(piece));
    for (int eyelet = 1; eyelet <= 3; ++eyelet)
        expected.push_back("R2" + separator + std::to_string(eyelet));
    EXPECT_EQ(Texts(w, "WriteNativeString"), expected);
}

} // namespace reefpatchwritetest
