// A patch ply on a cutting file: the ply cut as one piece (only for an active patch,
// with a fourth cut line across a head board), its gores, the reef ring mark, and the
// same output however often the ply is written.
#include "patches/CPatchLayer.h"

#include "GorePlyOnSail.h"
#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using LayerWriteCall = testsupport::RecordingPanelWriter::Call;

// Checks what a patch ply sends to a panel writer by recording the calls instead of making a
// cutting file. Tests put a ply on a patch of a reference sail, write it through a fresh recorder
// and then count calls by operation and layer, or compare two whole recordings. Comparing two
// writes of one ply shows whether writing alters stored geometry. Some tests change the global
// settings, which are process-wide, so they are copied before each test and put back after it.
class CPatchLayerWriteTest : public ::testing::Test {
protected:
    void SetUp() override { saved = *GetGlobalSettings(); }
    void TearDown() override { *GetGlobalSettings() = saved; }

    // A one-piece ply on the sail's patch at the location (the patch owns it).
    CPatchLayer* AddOnePiecePly(CBasicSail& sail, PatchLocation::Type location, bool headBoard = false)
    {
        // A reef patch belongs to a reef point, so one is added to the sail before the patch is
        // looked up at index 0. Other locations skip this step.
        if (location == PatchLocation::ReefLuff || location == PatchLocation::ReefLeech) {
            auto* reef = new CSailReefPoint(20.0, 25.0, 3, 0, 0);
            reef->SetFootPos(40.0);
            sail.GetReefingPoints().push_back(reef);
        }
        int index = 0;
        CSailPatch* patch = sail.GetPatch(location, 0, index);
        auto* ply = new CPatchLayer(&sail, patch, 20.0, 20.0, CPatchLayer::Stack, headBoard, false);
        // The raw pointer goes into the patch's layer list, so callers may use the returned ply
        // only while the sail lives and must not delete it.
        patch->GetLayerList().push_back(ply);
        return ply;
    }

    // Each call records into a new writer, so results never pile up across writes. The default
    // filter of -1 lets the ply through whatever its material; another value must match it.
    static std::vector<LayerWriteCall> Written(CPatchLayer& ply, int filter = -1)
    {
        testsupport::RecordingPanelWriter w;
        ply.Write(w, Point2d(0, 0), 0, filter, {&ply});
        return w.calls;
    }

    // The comparison yields 0 or 1, so n grows by one only where both the operation and the layer
    // match.
    static size_t CountOf(const std::vector<LayerWriteCall>& calls, const std::string& op, const std::string& layer)
    {
        size_t n = 0;
        for (const LayerWriteCall& c : calls)
            n += c.op == op && c.layer == layer;
        return n;
    }

    // Order counts: the same calls in another sequence are different output. The sizes are
    // compared first, which keeps the index into b within range.
    static bool SameCalls(const std::vector<LayerWriteCall>& a, const std::vector<LayerWriteCall>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].op != b[i].op || a[i].layer != b[i].layer || a[i].text != b[i].text ||
                a[i].points != b[i].points || a[i].origin != b[i].origin)
                return false;
        return true;
    }

    GlobalSettings saved;
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CPatchLayerWriteTest, OnePieceIsWrittenOnlyForAnActivePatchAndItsMaterial)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddOnePiecePly(*sail, PatchLocation::Tack);
    ply->SetMaterialAll(static_cast<CPatchLayer::patch_material>(4));
    const auto calls = Written(*ply);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, "StartPattern");
    EXPECT_EQ(calls.front().text, std::string(ply->GetParent()->GetPositionLabel()) + "1");
    // Edge run 1, the outline, edge run 2 (reversed) from the one corner.
    EXPECT_EQ(CountOf(calls, "WritePolyLine", "cut") + CountOf(calls, "WritePolySpline", "cut"), 3u);
    // The corner is the pattern's origin.
    for (const LayerWriteCall& c : calls)
        if (c.op == "WritePolyLine" && c.layer == "cut") {
            // Only the first cut polyline is tested, because the outline that follows edge run 1
            // starts away from the corner.
            EXPECT_EQ(c.points.front(), Point2d(0, 0));
            break;
        }

    // The ply was given material 4 above, so filter 3 drops it whole and filter 4 keeps it.
    EXPECT_TRUE(Written(*ply, 3).empty());
    EXPECT_FALSE(Written(*ply, 4).empty());
    ply->GetParent()->SetActive(false);
    EXPECT_TRUE(Written(*ply).empty());
}

TEST_F(CPatchLayerWriteTest, HeadBoardClosesTheGapWithAFourthCutLine)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddOnePiecePly(*sail, PatchLocation::Head, true);
    int n1 = 0, n2 = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    Point2d* e2 = ply->GetEdge2Points(n2);
    // Without a head board both edge runs start at one corner. Different first points prove there
    // is a gap to close, without which the count below would mean nothing.
    ASSERT_NE(e1[0], e2[0]) << "the head ply has no head board";
    const auto calls = Written(*ply);
    // A cut edge may go out as a polyline or a spline, so both are added up: the three usual lines
    // plus the one across the head board make 4.
    const size_t cuts = CountOf(calls, "WritePolyLine", "cut") + CountOf(calls, "WritePolySpline", "cut");
    EXPECT_EQ(cuts, 4u);
}

TEST_F(CPatchLayerWriteTest, ReefRingMarkCrossesTheRunByPlaceWrapAndSign)
{
    struct Case {
        PatchLocation::Type location;
        int offset;
        double length; // back length + 1000
    };
    for (const Case& c : {Case{PatchLocation::ReefLuff, 5000, 1100.0}, Case{PatchLocation::ReefLuff, -5000, 1100.0},
                          Case{PatchLocation::ReefLeech, 5000, 1100.0}, Case{PatchLocation::ReefLeech, -5000, 1100.0}}) {
        SCOPED_TRACE(testing::Message() << c.location << " " << c.offset);
        std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
        CPatchLayer* ply = AddOnePiecePly(*sail, c.location);
        // A new ply has no ring mark until it is given a reef offset.
        EXPECT_TRUE(ply->GetReefRingDetailPoints().empty());
        ply->SetReefOffset(c.offset);
        const std::vector<Point2d> mark = ply->GetReefRingDetailPoints();
        ASSERT_EQ(mark.size(), 2u);
        EXPECT_NEAR((mark[1] - mark[0]).norm(), c.length, 1e-6);
        // Square to the run at |offset| along it.
        int n = 0;
        Point2d* run = c.location == PatchLocation::ReefLuff ? ply->GetEdge1Points(n) : ply->GetEdge2Points(n);
        // Two points 1000 apart along the run give its direction where the mark crosses. They are
        // taken at positive distances for the -5000 cases too, since the sign changes only the
        // side.
        const Point2d a = GeomUtil::PointOnPolyLine(run, n, 5000.0);
        const Point2d b = GeomUtil::PointOnPolyLine(run, n, 6000.0);
        const Point2d along = b - a;
        const Point2d across = mark[1] - mark[0];
        // The dot product is bounded relative to both lengths, so the limit is on the cosine of
        // the angle: 1e-3 allows about 0.06 degrees off square.
        EXPECT_NEAR(along.x * across.x + along.y * across.y, 0.0, 1e-3 * along.norm() * across.norm());
        // It turns left of the run, except the reef luff mark of a negative offset.
        const double side = along.x * across.y - along.y * across.x;
        if (c.location == PatchLocation::ReefLuff && c.offset < 0)
            EXPECT_LT(side, 0.0);
        else
            EXPECT_GT(side, 0.0);
    }
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    // The same offset on a tack ply gives no mark, so the location decides as well as the offset.
    CPatchLayer* tack = AddOnePiecePly(*sail, PatchLocation::Tack);
    tack->SetReefOffset(5000);
    EXPECT_TRUE(tack->GetReefRingDetailPoints().empty());
}

TEST_F(CPatchLayerWriteTest, WritingTwiceGivesTheSameOutputAndLeavesTheDetailLines)
{
    // With flipping on, a write that mirrored the stored points in place would turn them back on
    // the next write, and the two recordings would differ.
    GetGlobalSettings()->SetFlipped(true);
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddOnePiecePly(*sail, PatchLocation::ReefLuff);
    ply->SetReefOffset(5000);
    int n1 = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    ply->AddDetailLines({e1[0] + Point2d(3000, -5000), e1[0] + Point2d(3000, 50000)});
    const auto stored = ply->GetDetailLines();
    ASSERT_EQ(stored.size(), 1u);

    const auto first = Written(*ply);
    const auto second = Written(*ply);
    EXPECT_TRUE(SameCalls(first, second));
    EXPECT_EQ(ply->GetDetailLines(), stored);
    // The stored line and the ring mark both go out.
    const std::string reference = GetGlobalSettings()->GetPlotSeams() && GetGlobalSettings()->GetPlotSeamsTemp() ? "plot" : "ref";
    // Both seam plotting settings must be on for the plot layer; otherwise these lines go to ref.
    // One stored line and one ring mark make 2.
    EXPECT_EQ(CountOf(first, "WritePolyLine", reference), 2u);
}

TEST_F(CPatchLayerWriteTest, StackPanelsGoOutNumberedAndTheStoredPanelsStayPut)
{
    GetGlobalSettings()->SetPanelLabelSeparator("-");
    GetGlobalSettings()->SetFlipped(true);
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddOnePiecePly(*sail, PatchLocation::Tack);
    CPatchStackSeams& seams = ply->GetStackSeams();
    seams.SetAlignmentEnabled(true);
    seams.SetClothWidth(60000);
    seams.SetSeamWidth(1000);
    // An inactive patch still writes its stack panels.
    ply->GetParent()->SetActive(false);

    const auto first = Written(*ply);
    size_t patterns = 0;
    for (const LayerWriteCall& c : first)
        if (c.op == "StartPattern") {
            ++patterns;
            // The counter is raised before the comparison, so labels end in 1-1, 1-2 and so on, in
            // the order written.
            EXPECT_EQ(c.text, std::string(ply->GetParent()->GetPositionLabel()) + "1-" + std::to_string(patterns));
        }
    // More than one pattern shows that the cloth width really split the ply, so the numbering was
    // put to use.
    EXPECT_GT(patterns, 1u);
    // The working panels take the marks and trims: writing again gives the same output,
    // also for panels mirrored from the other half, which are not built again.
    EXPECT_TRUE(SameCalls(first, Written(*ply)));
    int n1 = 0, n2 = 0, nc = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    Point2d* e2 = ply->GetEdge2Points(n2);
    Point2d* c = ply->GetCurvePoints(nc);
    seams.BuildPanels(*ply->GetParent(), c, nc, e1, n1, e2, n2, false, false);
    // The seams object is its own source here, so the panels just built are the ones mirrored.
    seams.SymmetricReplace(seams, 0);
    // Without this flag the next writes could simply rebuild the panels, hiding any change a write
    // had made to them.
    ASSERT_TRUE(seams.GetHasSymmetricPanels());
    ASSERT_GT(seams.GetNumPanels(), 1);
    const auto mirrored = Written(*ply);
    EXPECT_FALSE(mirrored.empty());
    EXPECT_TRUE(SameCalls(mirrored, Written(*ply)));
}

TEST_F(CPatchLayerWriteTest, GoreReefPlyWritesTheRingMarkOnceEachTime)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::ReefLuff, 3);
    on.ply->SetReefOffset(5000);
    on.ply->DevelopPatches(true);
    std::vector<size_t> before;
    // Line counts are taken for each gore after development and before any write. A write that
    // added the ring mark to the stored gores would raise them.
    for (const auto* g : on.Gores()->GetDevelopedGores())
        before.push_back(g->detailLines.size());
    const auto first = Written(*on.ply);
    const auto second = Written(*on.ply);
    // Two empty recordings would also compare equal, so output is required first.
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(SameCalls(first, second));
    std::vector<size_t> after;
    for (const auto* g : on.Gores()->GetDevelopedGores())
        after.push_back(g->detailLines.size());
    EXPECT_EQ(after, before);
}

} // namespace
