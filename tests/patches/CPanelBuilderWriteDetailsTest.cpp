// The detail patches in a sail's one cutting file on the reference main: enabled luff
// slide patches after the reefs, the retrieval patches after the window pieces, and
// the spreader and stanchion patches once for each side of the boat.
#include "patches/CPanelBuilder.h"

#include "cutting/ZoneBands.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/DetailPatch.h"
#include "sail/details/CSailSlide.h"
#include "settings/GlobalSettings.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace panelbuilderwritedetails {
namespace {

using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;

// The reference main with two luff slides (the first enabled), a retrieval patch of two
// layers, a spreader patch on the luff and a stanchion patch on the leech.
struct DetailedMain : zonebands::PatternedSail {
    SettingScope<bool> text{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true};
    // Left empty so that no sail patch is written or counted. With a null lens patch as well,
    // WritePatches is expected to return false even though detail patches go out.
    std::vector<CSailPatch*> noPatches;

    // The sail is built by the base class before this body runs. The patches made here go into its
    // lists as raw pointers, so code that empties a list must delete the entries first, as the
    // slide test below does.
    DetailedMain() : PatternedSail(referencedesigns::SailKind::Main)
    {
        // Two positions give two slide patches. Enabling just the first lets the order test see
        // that the second is skipped.
        sail->GetLuffSlides().SetAllSlidePositions({0.3, 0.6}, sail->GetLuffLength());
        sail->GetLuffSlides().GetSlidePatches()[0]->SetEnabled(true);
        auto* retrieval = new CRetrievalDetailPatch;
        retrieval->SetLuffHeightRelative(0.5);
        retrieval->SetLuffDistanceRelative(0.5);
        // Two layers make two patterns, which the test expects as "detail patch 1/1" and "detail
        // patch 1/2".
        retrieval->AddLayers(2, 30000, 60000, SimplePatchOval);
        sail->GetDetailPatches().push_back(retrieval);
        sail->GetSpreaderPatches().push_back(Side(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, 1, 0.7));
        sail->GetStanchionPatches().push_back(Side(CSpreaderDetailPatch::Stanchion, EdgeEnum::Leech, 2, 0.2));
    }
    static CSpreaderDetailPatch* Side(CSpreaderDetailPatch::DetailPatchObjectType kind, int edge, int shape, double at)
    {
        auto* patch = new CSpreaderDetailPatch(kind);
        patch->SetSailEdge(edge);
        patch->SetPatchShape(shape);
        patch->SetEdgePosition(at);
        patch->SetEnabled(true);
        return patch;
    }
    // The start point that WritePatches has to work out for itself. W is the larger horizontal
    // distance from the sail's origin to the clew or to the aft end of the head. With O.x = -500,
    // O.z = 200, clew x 4500 and head x 300, W is max(5000, 800) = 5000, so the point is (10000 +
    // 500, -200).
    Point2d Origin() const
    {
        const Point3i O = sail->GetOrigin(MAST_MAX_BEND);
        const int W = std::max(std::abs(sail->GetClew().x - O.x), std::abs(sail->GetHeadAft().x - O.x));
        return Point2d(2.0 * W + (O.x < 0 ? -O.x : 0), -O.z);
    }
    // The same W as in Origin, needed alone as the shift between the two sides' patches. The two
    // formulas must stay in step, or the mirror check fails.
    int Width() const
    {
        const Point3i O = sail->GetOrigin(MAST_MAX_BEND);
        return std::max(std::abs(sail->GetClew().x - O.x), std::abs(sail->GetHeadAft().x - O.x));
    }
};

// Keeps the recorded order, so an index into the result is the position of a pattern in the
// cutting file. The calls are copied and do not depend on the writer afterwards.
std::vector<RecordingPanelWriter::Call> Starts(const RecordingPanelWriter& writer)
{
    std::vector<RecordingPanelWriter::Call> out;
    for (const auto& c : writer.calls)
        if (c.op == "StartPattern")
            out.push_back(c);
    return out;
}

TEST(CPanelBuilderWriteDetailsTest, DetailPatchesFollowInTheirOrderAndSidePatchesGoOutForBothSides)
{
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        DetailedMain t;
        // WritePatches takes no flip argument and has to pick this up from the global settings,
        // while the expected calls below pass the flag by hand.
        SettingScope<bool> flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, flipped);
        RecordingPanelWriter written;
        EXPECT_FALSE(CPanelBuilder::WritePatches(written, t.noPatches, -1, &t.pattern, nullptr));

        // The same writers called one by one.
        Point2d at = t.Origin();
        RecordingPanelWriter expected;
        t.sail->GetLuffSlides().GetSlidePatches()[0]->WritePatches(*t.sail, 0, expected, at, -1, flipped);
        t.sail->GetDetailPatches()[0]->WritePatches(*t.sail, 0, expected, at, -1);
        CSpreaderDetailPatch* spreader = t.sail->GetSpreaderPatches()[0];
        CSpreaderDetailPatch* stanchion = t.sail->GetStanchionPatches()[0];
        spreader->WritePatches(*t.sail, 0, expected, at, -1, flipped);
        stanchion->WritePatches(*t.sail, 0, expected, at, -1, flipped);
        // The shift comes after both near side patches, so the file holds spreader, stanchion,
        // then spreader, stanchion again. Pairing each patch with its mirror image instead would
        // break the indices used below.
        at.x += t.Width();
        spreader->WritePatches(*t.sail, 0, expected, at, -1, !flipped);
        stanchion->WritePatches(*t.sail, 0, expected, at, -1, !flipped);

        // Stops the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(written.calls.size(), expected.calls.size());
        for (size_t i = 0; i < written.calls.size(); ++i) {
            EXPECT_EQ(written.calls[i].op, expected.calls[i].op) << i;
            EXPECT_EQ(written.calls[i].text, expected.calls[i].text) << i;
            EXPECT_EQ(written.calls[i].origin, expected.calls[i].origin) << i;
            EXPECT_EQ(written.calls[i].points, expected.calls[i].points) << i;
        }
        // The stanchion patch starts its pattern under the spreader's name too, which gives four
        // equal names at the end. The S and P labels further down tell the two kinds apart.
        std::vector<std::string> names;
        for (const auto& c : Starts(written))
            names.push_back(c.text);
        // The disabled second slide is left out; an oval slide is named as a slide.
        EXPECT_EQ(names, (std::vector<std::string>{"slide patch 1", "detail patch 1/1", "detail patch 1/2",
                                                   "spreader patch 1", "spreader patch 1", "spreader patch 1",
                                                   "spreader patch 1"}));
        // The mirrored spreader pattern stands as far right of the shifted origin's
        // mirror line as the first stands left of it: their x add up to 2x + W.
        const auto starts = Starts(written);
        const Point2d o = t.Origin();
        // Patterns 0 to 2 are the slide and the two retrieval layers, 3 and 4 the near spreader
        // and stanchion, 5 and 6 their mirror images, hence the step of 2. With o.x = 10000, W =
        // 5000 and a patch 300 left of the origin, the pair stands at 9700 and 15300, which add up
        // to 25000 = 2 * 10000 + 5000.
        for (size_t first : {3u, 4u}) {
            EXPECT_NEAR(starts[first].origin.x + starts[first + 2].origin.x, 2.0 * o.x + t.Width(), 1e-6) << first;
            EXPECT_EQ(starts[first].origin.y, starts[first + 2].origin.y) << first;
        }
        std::vector<std::string> labels;
        for (const auto& c : written.calls)
            if (c.op == "WriteNativeString")
                labels.push_back(c.text);
        // The arrow turns with the flag passed to the writer, so the far side carries the opposite
        // one, and flipping the sail swaps both.
        const std::string near = flipped ? "<" : ">";
        const std::string far = flipped ? ">" : "<";
        // One label for each of the seven patterns, so the labels share the indices of the names:
        // 3 and 4 are the near side, 5 and 6 the far side.
        ASSERT_EQ(labels.size(), 7u);
        EXPECT_EQ(labels[3], "S1" + near);
        EXPECT_EQ(labels[4], "P1" + near);
        EXPECT_EQ(labels[5], "S1" + far);
        EXPECT_EQ(labels[6], "P1" + far);
    }
}

TEST(CPanelBuilderWriteDetailsTest, OnlyEnabledSlidePatchesStrictlyInsideTheLuffWithSizeAreWritten)
{
    struct Case {
        const char* what;
        double position;
        bool enabled;
        int width, length, offset;
        bool written;
    };
    // Both ends of the luff, 0.0 and 1.0, are excluded. A negative offset counts against the
    // length: 25000 with -25000 leaves 0 and nothing is written, while -20000 leaves 5000 and the
    // patch goes out.
    const Case cases[] = {
        {"placed", 0.5, true, 25000, 25000, 0, true},
        // The oval's widest points fall on the luff itself.
        {"small", 0.5, true, 4000, 6000, 0, true},
        {"disabled", 0.5, false, 25000, 25000, 0, false},
        {"at the tack", 0.0, true, 25000, 25000, 0, false},
        {"at the head", 1.0, true, 25000, 25000, 0, false},
        {"no width", 0.5, true, 0, 25000, 0, false},
        {"offset cancels the length", 0.5, true, 25000, 25000, -25000, false},
        {"offset leaves some length", 0.5, true, 25000, 25000, -20000, true},
    };
    DetailedMain t;
    // The other detail patches are removed so that the number of started patterns depends on the
    // slide alone. The lists hold raw pointers, so each patch is deleted before its list is
    // cleared.
    for (CRetrievalDetailPatch* p : t.sail->GetDetailPatches())
        delete p;
    t.sail->GetDetailPatches().clear();
    for (auto* list : {&t.sail->GetSpreaderPatches(), &t.sail->GetStanchionPatches()}) {
        for (CSpreaderDetailPatch* p : *list)
            delete p;
        list->clear();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.sail->GetLuffSlides().SetAllSlidePositions({c.position}, t.sail->GetLuffLength());
        // Looked up again in each case, since the positions have just been set anew. All the
        // fields are set as well, so nothing carries over from the case before.
        CSpreaderDetailPatch* slide = t.sail->GetLuffSlides().GetSlidePatches()[0];
        slide->SetEnabled(c.enabled);
        slide->SetPatchWidth(c.width);
        slide->SetPatchLength(c.length);
        slide->SetPatchPositionOffset(c.offset);
        RecordingPanelWriter writer;
        CPanelBuilder::WritePatches(writer, t.noPatches, -1, &t.pattern, nullptr);
        EXPECT_EQ(Starts(writer).size(), c.written ? 1u : 0u);
    }
}

} // namespace
} // namespace panelbuilderwritedetails
