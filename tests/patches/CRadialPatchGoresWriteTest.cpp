// Gores on a cutting file: one pattern a gore, named by its place among all gores,
// its outline in cut order, the seam mark where the next gore lies over it, its label;
// and the ply's perimeter the gores are cut from.
#include "patches/CRadialPatchGores.h"

#include "GorePlyOnSail.h"
#include "ReferenceDesigns.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using GoreWriteCall = testsupport::RecordingPanelWriter::Call;

// The settings the gore output reads, put back afterwards.
class CRadialPatchGoresWriteTest : public ::testing::Test {
protected:
    void SetUp() override { saved = *GetGlobalSettings(); }
    // Assigns back into the object the global pointer refers to, so pointers to it held elsewhere
    // stay valid. It runs even when a test stops at a failed ASSERT, so a separator or a flip set
    // in one test does not leak into the next.
    void TearDown() override { *GetGlobalSettings() = saved; }

    // An empty layer matches calls on any layer. The recorded order is kept, so lists taken from
    // the same writer can be paired by index, as the label test does with its texts and patterns.
    static std::vector<GoreWriteCall> Calls(const testsupport::RecordingPanelWriter& w, const std::string& op,
                                            const std::string& layer = "")
    {
        std::vector<GoreWriteCall> out;
        for (const GoreWriteCall& c : w.calls)
            if (c.op == op && (layer.empty() || c.layer == layer))
                out.push_back(c);
        return out;
    }

    GlobalSettings saved;
    // Built with the fixture, before SetUp takes its copy of the settings; a setting changed while
    // the boat is made would therefore be part of what is put back.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CRadialPatchGoresWriteTest, GoresKeepTheirNumbersWhateverIsLeftOut)
{
    GetGlobalSettings()->SetPanelLabelSeparator("-");
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 5);
    CRadialPatchGores* gores = on.Gores();
    const std::string pos = on.patch->GetPositionLabel();
    // Zero-based gores 2 and 4 get material 7 and the others material 1, so a write limited to
    // material 7 must give the names ending in 3 and 5.
    for (int k = 0; k < 5; ++k)
        gores->SetMaterial(static_cast<CPatchLayer::patch_material>(k == 2 || k == 4 ? 7 : 1), k);

    testsupport::RecordingPanelWriter all;
    // The third argument is the ply index from zero, so 1 appears as 2 in the name; the fourth is
    // the material to write, where -1 lets every gore through. The returned point must equal the
    // origin passed in.
    EXPECT_EQ(gores->Write(all, Point2d(0, 0), 1, -1, 0), Point2d(0, 0));
    const auto patterns = Calls(all, "StartPattern");
    ASSERT_EQ(patterns.size(), 5u);
    EXPECT_EQ(patterns[0].text, pos + "2-1");

    testsupport::RecordingPanelWriter seven;
    gores->Write(seven, Point2d(0, 0), 1, 7, 0);
    const auto named = Calls(seven, "StartPattern");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].text, pos + "2-3");
    EXPECT_EQ(named[1].text, pos + "2-5");

    // A trimmed gore is left out and the rest keep their numbers.
    const_cast<CRadialPatchGores::DevelopedGore*>(gores->GetDevelopedGores()[1])->trimmed = true;
    testsupport::RecordingPanelWriter trimmed;
    gores->Write(trimmed, Point2d(0, 0), 0, -1, 0);
    const auto left = Calls(trimmed, "StartPattern");
    ASSERT_EQ(left.size(), 4u);
    // With the second gore gone, the entry at index 1 is the third gore. It must still end in 3,
    // which a count of written patterns would get wrong. The ply index is 0 here, hence 1-3.
    EXPECT_EQ(left[1].text, pos + "1-3");

    // An inactive patch writes nothing.
    on.patch->SetActive(false);
    testsupport::RecordingPanelWriter none;
    gores->Write(none, Point2d(0, 0), 0, -1, 0);
    EXPECT_TRUE(none.calls.empty());
}

TEST_F(CRadialPatchGoresWriteTest, ReefGoresCountFromTheOffsetAndCarryTheReef)
{
    GetGlobalSettings()->SetPanelLabelSeparator("/");
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::ReefLuff, 3);
    ASSERT_EQ(on.Gores()->GetDevelopedGores().size(), 3u);
    testsupport::RecordingPanelWriter w;
    on.Gores()->Write(w, Point2d(0, 0), 0, -1, 10);
    const auto patterns = Calls(w, "StartPattern");
    ASSERT_FALSE(patterns.empty());
    // The offset 10 is added to the gore's one-based place, so the first gore is 11. The reef
    // number is also shown from one: reef 0 on ply index 0 gives the position label followed by
    // 1/1_11.
    EXPECT_EQ(patterns[0].text, std::string(on.patch->GetPositionLabel()) +
                                    std::to_string(on.patch->GetReefNum() + 1) + "/1_11");
}

TEST_F(CRadialPatchGoresWriteTest, OutlineGoesOutInCutOrderAndStraightEndsAsTwoPoints)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Clew, 3);
    on.ply->SetWriteStraightGoreEnds(true);
    testsupport::RecordingPanelWriter w;
    on.Gores()->Write(w, Point2d(100, 200), 0, -1, 0);
    // Second gore: edge or side 1 forward, the outer edge, then side 2 and the rest reversed.
    std::vector<GoreWriteCall> cut;
    // Starts at -1 so that the first StartPattern makes it 0; the value 1 then means the second
    // gore.
    int pattern = -1;
    for (const GoreWriteCall& c : w.calls) {
        pattern += c.op == "StartPattern";
        if (pattern == 1 && (c.op == "WritePolyLine" || c.op == "WritePolySpline") && c.layer == "cut")
            cut.push_back(c);
    }
    const CRadialPatchGores::DevelopedGore& d = *on.Gores()->GetDevelopedGores()[1];
    // Holds the expected point count and reversed flag of each piece, in cut order. Empty pieces
    // are skipped because no call is expected for them, and the outer edge counts as two points
    // however many it was developed with.
    std::vector<std::pair<size_t, bool>> want;
    for (const auto& [piece, reversed] : std::vector<std::pair<const std::vector<Point2d>*, bool>>{
             {&d.edge1Piece, false}, {&d.side1, false}, {&d.outerPiece, false}, {&d.side2, true},
             {&d.edge2Piece, true}, {&d.basePiece, true}})
        if (!piece->empty())
            want.emplace_back(piece == &d.outerPiece ? 2u : piece->size(), reversed);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(cut.size(), want.size());
    for (size_t i = 0; i < cut.size(); ++i) {
        EXPECT_EQ(cut[i].points.size(), want[i].first) << i;
        EXPECT_EQ(cut[i].flag, want[i].second) << i;
        EXPECT_EQ(cut[i].code1, 1);
    }
    // The developed gores are not moved by the output.
    EXPECT_EQ(d.outerPiece.size() > 2, true);

    // The outer edge goes out as a spline exactly when the outline is one.
    on.ply->SetWriteStraightGoreEnds(false);
    on.ply->SetOutlineStyleSpline(false);
    // The ply is developed again after each change of outline style, before the gores are written.
    on.ply->DevelopPatches(true);
    testsupport::RecordingPanelWriter lines;
    on.Gores()->Write(lines, Point2d(0, 0), 0, -1, 0);
    EXPECT_TRUE(Calls(lines, "WritePolySpline").empty());
    on.ply->SetOutlineStyleSpline(true);
    on.ply->DevelopPatches(true);
    testsupport::RecordingPanelWriter spline;
    on.Gores()->Write(spline, Point2d(0, 0), 0, -1, 0);
    // Three gores give three splines on the cut layer, one outer edge each, so the sides and the
    // other pieces must still go out as polylines.
    EXPECT_EQ(Calls(spline, "WritePolySpline", "cut").size(), 3u);
}

TEST_F(CRadialPatchGoresWriteTest, SeamMarksLieInsideEachGoreButTheLast)
{
    GetGlobalSettings()->SetPlotSeams(true);
    GetGlobalSettings()->SetPlotSeamsTemp(true);
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 4);
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        GetGlobalSettings()->SetFlipped(flipped);
        testsupport::RecordingPanelWriter w;
        on.Gores()->Write(w, Point2d(0, 0), 0, -1, 0);
        // Per pattern: the mark and the side-2 cut line (written reversed, as given).
        std::vector<std::vector<Point2d>> marks(4);
        std::vector<std::vector<Point2d>> sides2(4);
        // Sum of all cut points per pattern; divided by the count further down, it gives a mean
        // point that tells which side of side 2 the gore lies on.
        std::vector<Point2d> middle(4, Point2d(0, 0));
        std::vector<int> counted(4, 0);
        int pattern = -1;
        int cutIndex = 0;
        for (const GoreWriteCall& c : w.calls) {
            if (c.op == "StartPattern") {
                ++pattern;
                cutIndex = 0;
            }
            if (c.op != "WritePolyLine" && c.op != "WritePolySpline")
                continue;
            if (c.layer == "plot" && c.points.size() == 2)
                marks[pattern] = c.points;
            if (c.layer == "cut") {
                for (const Point2d& p : c.points) {
                    middle[pattern] = middle[pattern] + p;
                    ++counted[pattern];
                }
                // Side 2 is the first piece written reversed, ahead of edge 2 and the base, so
                // only the first flagged line is kept.
                if (c.flag && sides2[pattern].empty())
                    sides2[pattern] = c.points;
                ++cutIndex;
            }
        }
        // The last gore has no next gore lying over it, so it carries no mark.
        EXPECT_TRUE(marks[3].empty());
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(marks[k].size(), 2u);
            ASSERT_GE(sides2[k].size(), 2u);
            const Point2d a = sides2[k].front();
            const Point2d b = sides2[k].back();
            // Signed distance of p from the line through a and b, by the cross product over the
            // length. With a at (0,0), b at (10,0) and p at (5,2) it is (10*2 - 0*5)/10 = 2; a
            // point on the other side comes out negative.
            const auto across = [&](Point2d p) {
                const Point2d d = b - a;
                return (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / d.norm();
            };
            // The mark is the overlap off side 2, 1000 long, on the gore's side of it.
            EXPECT_NEAR(std::fabs(across(marks[k][0])), 1000.0, 1.0);
            EXPECT_NEAR((marks[k][1] - marks[k][0]).norm(), 1000.0, 1e-6);
            const Point2d inside = middle[k] * (1.0 / counted[k]);
            // The product is positive only when both points lie on the same side of the line.
            // Mirroring the output changes both signs, so the check holds flipped or not.
            EXPECT_GT(across(marks[k][0]) * across(inside), 0.0);
        }
    }
}

TEST_F(CRadialPatchGoresWriteTest, LabelsGoOnTheLabelLayerAtTheirSide)
{
    GetGlobalSettings()->SetPlotPanelText(true);
    GetGlobalSettings()->SetDAZTextHeight(1500);
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    testsupport::RecordingPanelWriter w;
    on.Gores()->Write(w, Point2d(0, 0), 0, -1, 0);
    const auto texts = Calls(w, "WriteNativeString", "label");
    const auto patterns = Calls(w, "StartPattern");
    ASSERT_EQ(texts.size(), 3u);
    for (size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(texts[k].text, patterns[k].text);
        EXPECT_EQ(texts[k].height, 1500.0);
    }
    // On a tack gore the label sits 2500 along side 1 (or edge 1) and 1700 off it.
    CRadialPatchGores::DevelopedGore gore = *on.Gores()->GetDevelopedGores()[1];
    Point2d o;
    double a = 0.0;
    // Works on a copy, because the transform changes the gore's points in place and the developed
    // gore must stay as it was.
    gore.ToOutputFrame(o, a, on.Gores()->GetGoreAlignment(), PatchLocation::Tack);
    const std::vector<Point2d>& side = gore.side1.empty() ? gore.edge1Piece : gore.side1;
    const Point2d u = (side.back() - side.front()) * (1.0 / (side.back() - side.front()).norm());
    // For a side starting at (0,0) and running along (1,0), the label belongs at (2500,-1700): the
    // negative factor puts it to the right of the direction of travel.
    const Point2d want = side.front() + u * 2500.0 + Point2d(-u.y, u.x) * -1700.0;
    EXPECT_NEAR(texts[1].origin.x, want.x, 1e-6);
    EXPECT_NEAR(texts[1].origin.y, want.y, 1e-6);
}

TEST_F(CRadialPatchGoresWriteTest, PerimeterClosesRunsAndOutline)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    const std::vector<Point2d> perimeter = on.Gores()->GetPerimeter();
    int n1 = 0, n2 = 0, nc = 0;
    Point2d* e1 = on.Gores()->GetEdge1Points(n1);
    Point2d* e2 = on.Gores()->GetEdge2Points(n2);
    on.Gores()->GetCurvePoints(nc);
    ASSERT_GT(n1, 1);
    // Neighbouring runs share their joining point, so the curve and edge 2 each add one less than
    // their count. Runs of 5, 9 and 4 points give 5 + 8 + 3 = 16; one further point is accepted as
    // the closing one.
    const size_t joined = static_cast<size_t>(n1 + nc - 1 + n2 - 1);
    EXPECT_TRUE(perimeter.size() == joined || perimeter.size() == joined + 1);
    EXPECT_EQ(perimeter[n1 - 1], e1[n1 - 1]);
    // Edge 2 is walked backwards, so the joined runs end at its first point, whereas edge 1 is
    // walked forwards and meets the curve at its last.
    EXPECT_EQ(perimeter[joined - 1], e2[0]);
    EXPECT_LE((perimeter.back() - perimeter.front()).norm(), 0.1);

    // Without a sail, a patch or layer data the perimeter must come back empty.
    CRadialPatchGores loose(nullptr, nullptr);
    EXPECT_TRUE(loose.GetPerimeter().empty());
}

} // namespace
