// A patch's plies on the cutting file: stacked plies cut into panels, written and
// printed alike every time, plies exported several times stepped along x, and an
// inactive patch writing nothing.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "exchange/PrintEntityOutputData.h"
#include "patches/CPatchLayer.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sailpatchwrite {
namespace {

using testsupport::RecordingPanelWriter;

// Writes patches of the reference main to a recording writer and compares the recorded calls. The
// fixture builds the sail, keeps the global flip setting off during a test, and offers helpers to
// fetch a patch by location and to give it stacked plies. A test activates its patch, adds plies,
// writes once for a baseline, and then writes again after a change or with none. Patches come from
// the sail itself, so what a test sets on them stays for the rest of that test.
class CSailPatchWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = GetGlobalSettings();
        ASSERT_NE(settings, nullptr);
        // The setting is shared by the whole process, so its value is remembered for TearDown to
        // put back; a flipped run would change the coordinates compared here.
        flipped = settings->GetFlipped();
        settings->SetFlipped(false);
    }
    void TearDown() override { settings->SetFlipped(flipped); }

    CSailPatch* Patch(PatchLocation::Type location)
    {
        // The lookup also reports an index through this argument; the tests need only the patch.
        int index = 0;
        return sail->GetPatch(location, 0, index);
    }
    static CPatchLayer* AddPly(CSailPatch& patch, double size)
    {
        auto* ply = new CPatchLayer(patch.GetSail(), &patch, size, size, CPatchLayer::Stack, false, false);
        patch.GetLayerList().push_back(ply);
        return ply;
    }

    GlobalSettings* settings = nullptr;
    bool flipped = false;
    // Declared before the sail because the sail is made from it; members are built in this order
    // and destroyed in reverse.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
};

void ExpectSameCalls(const RecordingPanelWriter& a, const RecordingPanelWriter& b)
{
    // Stops this helper when the counts differ, so the loop never indexes past the shorter
    // recording. The calling test itself carries on.
    ASSERT_EQ(a.calls.size(), b.calls.size());
    for (size_t i = 0; i < a.calls.size(); ++i) {
        EXPECT_EQ(a.calls[i].op, b.calls[i].op) << "call " << i;
        EXPECT_EQ(a.calls[i].text, b.calls[i].text) << "call " << i;
        EXPECT_EQ(a.calls[i].origin, b.calls[i].origin) << "call " << i;
        EXPECT_EQ(a.calls[i].points, b.calls[i].points) << "call " << i;
    }
}

TEST_F(CSailPatchWriteTest, AClewPatchOfStackedPliesIsWrittenAndPrintedAlikeTwice)
{
    CSailPatch& patch = *Patch(PatchLocation::Clew);
    patch.SetActive(true);
    patch.SetStackAlignmentEnabled(true);
    patch.SetStackClothWidth(50000.0);
    patch.SetStackSeamWidth(1000.0);
    // Added as 20, 40, 30, which is neither rising nor falling, so the order checked below must
    // come from sorting and not from insertion.
    AddPly(patch, 20.0);
    AddPly(patch, 40.0);
    AddPly(patch, 30.0);

    RecordingPanelWriter first;
    RecordingPanelWriter second;
    // The position handed in comes back unchanged, even though several patterns were written.
    EXPECT_EQ(patch.Write(first, Point2d(5000, 7000), -1), Point2d(5000, 7000));
    patch.Write(second, Point2d(5000, 7000), -1);
    // Longest first, and so they stay.
    ASSERT_EQ(patch.GetLayerList().size(), 3u);
    EXPECT_GE(patch.GetLayer(0)->GetLength(), patch.GetLayer(1)->GetLength());
    EXPECT_GE(patch.GetLayer(1)->GetLength(), patch.GetLayer(2)->GetLength());
    // Every ply is cut in panels: more patterns than plies.
    EXPECT_GT(first.Of("StartPattern").size(), 3u);
    ExpectSameCalls(first, second);

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        CPatchLayer* ply = patch.GetLayer(k);
        std::vector<PrintEntityOutputData*> a;
        std::vector<PrintEntityOutputData*> b;
        ply->GetDevelopedPatchPrintEntities(a, k);
        ply->GetDevelopedPatchPrintEntities(b, k);
        // Takes over the raw pointers of both lists before any assertion can leave the loop body,
        // so the entities are freed on every way out.
        std::vector<std::unique_ptr<PrintEntityOutputData>> own;
        for (auto* e : a)
            own.emplace_back(e);
        for (auto* e : b)
            own.emplace_back(e);
        EXPECT_GT(a.size(), 1u);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i]->label, b[i]->label);
            EXPECT_EQ(a[i]->outline, b[i]->outline);
        }
    }
}

TEST_F(CSailPatchWriteTest, APlyExportedTwiceIsWrittenAgain10MmAlongXBackwardsAtTheAfterEnd)
{
    struct Case {
        PatchLocation::Type location;
        double step;
    };
    // Lengths are in hundredths of a millimetre, so a step of 1000 is the 10 mm of the test's
    // name. The clew steps towards negative x, the tack towards positive x.
    for (const Case& c : {Case{PatchLocation::Clew, -1000.0}, Case{PatchLocation::Tack, 1000.0}}) {
        SCOPED_TRACE(c.location);
        CSailPatch& patch = *Patch(c.location);
        patch.SetActive(true);
        AddPly(patch, 20.0);
        RecordingPanelWriter once;
        patch.Write(once, Point2d(0, 0), -1);
        // One ply may be cut into several panels, so the patterns of a single export are counted
        // rather than assumed to be one.
        const size_t single = once.Of("StartPattern").size();
        ASSERT_GT(single, 0u);

        patch.GetLayer(0)->SetLayerExportCount(2);
        RecordingPanelWriter twice;
        patch.Write(twice, Point2d(0, 0), -1);
        const auto starts = twice.Of("StartPattern");
        ASSERT_EQ(starts.size(), 2 * single);
        // The second copy begins at index single, and its first pattern is compared with the first
        // of the original: with 3 patterns per export, number 3 against number 0.
        EXPECT_NEAR(starts[single].origin.x - starts[0].origin.x, c.step, 1e-9);
        EXPECT_NEAR(starts[single].origin.y, starts[0].origin.y, 1e-9);
    }
}

TEST_F(CSailPatchWriteTest, AnInactivePatchOrOneWithoutPliesWritesNothing)
{
    CSailPatch& patch = *Patch(PatchLocation::Tack);
    patch.SetActive(true);
    RecordingPanelWriter empty;
    // Active but without plies: no calls are made, and the start position is returned as it came.
    EXPECT_EQ(patch.Write(empty, Point2d(1, 2), -1), Point2d(1, 2));
    EXPECT_TRUE(empty.calls.empty());
    AddPly(patch, 20.0);
    patch.SetActive(false);
    RecordingPanelWriter inactive;
    patch.Write(inactive, Point2d(1, 2), -1);
    EXPECT_TRUE(inactive.calls.empty());
}

} // namespace
} // namespace sailpatchwrite
