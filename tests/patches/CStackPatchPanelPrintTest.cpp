// Stack panels on the patch print sheet: measured in their output frame, one printed
// piece per panel labelled like the written panels, and the same pieces however often
// the ply is printed, flipped or not.
#include "patches/CStackPatchPanel.h"

#include "ReferenceDesigns.h"
#include "StackPlyOnTack.h"
#include "exchange/PrintEntityOutputData.h"
#include "geometry/GeomUtil.h"
#include "patches/CPatchLayer.h"
#include "patches/CPatchStackSeams.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace stackpanelprint {
namespace {

using referencedesigns::SailKind;

using TackStackPly = StackPlyOnTack;

using Entities = std::vector<std::unique_ptr<PrintEntityOutputData>>;

// Takes ownership of the pieces a print call hands out as raw pointers. The raw list still holds
// the same pointers afterwards, so it must not be passed here twice or deleted by the caller.
Entities Own(const std::vector<PrintEntityOutputData*>& raw)
{
    Entities owned;
    for (PrintEntityOutputData* e : raw)
        owned.emplace_back(e);
    return owned;
}

// Points are compared exactly, without a tolerance, because a repeated print has to give the very
// same numbers. The size checks are ASSERTs so that the loops never index past the shorter list;
// they leave only this helper, and the calling test runs on.
void ExpectSamePieces(const Entities& a, const Entities& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->label, b[i]->label);
        EXPECT_EQ(a[i]->width, b[i]->width);
        EXPECT_EQ(a[i]->length, b[i]->length);
        ASSERT_EQ(a[i]->outline.size(), b[i]->outline.size());
        for (size_t k = 0; k < a[i]->outline.size(); ++k)
            EXPECT_EQ(a[i]->outline[k], b[i]->outline[k]) << "piece " << i << " point " << k;
    }
}

// The flipped setting lives in the global settings, which outlast a single test. SetUp remembers
// the value it finds and TearDown puts it back, so a test may change it freely without affecting
// the next one.
class CStackPatchPanelPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = GetGlobalSettings();
        ASSERT_NE(settings, nullptr);
        flipped = settings->GetFlipped();
    }
    void TearDown() override { settings->SetFlipped(flipped); }

    GlobalSettings* settings = nullptr;
    bool flipped = false;
};

// Two copies of one stored panel are compared: the first is aligned by hand and measured here, the
// second goes through GetPrintEntities, which has to do the same alignment itself.
TEST_F(CStackPatchPanelPrintTest, APrintedPanelIsMeasuredInItsOutputFrame)
{
    TackStackPly t;
    ASSERT_GT(t.Seams().GetNumPanels(), 1);
    const CStackPatchPanel* stored = t.Seams().GetPanel(0);

    // What the panel looks like in its output frame.
    CStackPatchPanel framed(*stored);
    Point2d offset;
    framed.AlignForOutput(offset, false);
    const std::vector<Point2d> outline = framed.GetOutline();
    Point2d lo, hi;
    // The bounding box call gets a copy to work on, so the outline compared below stays const.
    std::vector<Point2d> box = outline;
    GeomUtil::GetPolylineBoundingBox(box.data(), static_cast<int>(box.size()), lo, hi);

    PrintEntityOutputData entity;
    CStackPatchPanel printed(*stored);
    printed.GetPrintEntities(&entity);
    ASSERT_EQ(entity.outline.size(), outline.size());
    for (size_t k = 0; k < outline.size(); ++k)
        EXPECT_EQ(entity.outline[k], outline[k]);
    // Width is the extent in y and length the extent in x of the aligned panel. The casts cut off
    // the fraction, so 25000.9 is expected as 25000.
    EXPECT_EQ(entity.width, static_cast<int32_t>(hi.y - lo.y));
    EXPECT_EQ(entity.length, static_cast<int32_t>(hi.x - lo.x));
    EXPECT_GT(entity.width, 0);
    EXPECT_GT(std::abs(entity.area), 0.0);
    // One corner per chained piece, at the start of each.
    const auto pieces = framed.GetOutlinePieces();
    ASSERT_EQ(entity.corners.size(), pieces.size());
    for (size_t k = 0; k < pieces.size(); ++k) {
        const std::vector<Point2d>& pts = *pieces[k].points;
        // A reversed piece is walked from its last point to its first, so points A, B, C give the
        // corner C instead of A.
        EXPECT_EQ(entity.corners[k], pieces[k].reversed ? pts.back() : pts.front()) << "piece " << k;
    }
}

TEST_F(CStackPatchPanelPrintTest, PanelsPrintFromCopiesAndComeOutAlikeEachTime)
{
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "as laid");
        // Set before the ply is built, so that building and printing both see the same value.
        settings->SetFlipped(flip);
        TackStackPly t;
        // Taken by value before printing, to be held against the stored panel at the end.
        const std::vector<Point2d> before = t.Seams().GetPanel(0)->GetOutline();
        std::vector<PrintEntityOutputData*> first;
        std::vector<PrintEntityOutputData*> second;
        t.Seams().GetDevelopedPatchPrintEntities(first, "TK1-");
        t.Seams().GetDevelopedPatchPrintEntities(second, "TK1-");
        const Entities a = Own(first);
        const Entities b = Own(second);
        ASSERT_EQ(a.size(), static_cast<size_t>(t.Seams().GetNumPanels()));
        // The number after the prefix counts panels from one: three panels run from TK1-1 to
        // TK1-3.
        EXPECT_EQ(std::string(a.front()->label.GetString()), "TK1-1");
        EXPECT_EQ(std::string(a.back()->label.GetString()), "TK1-" + std::to_string(a.size()));
        ExpectSamePieces(a, b);
        // The stored panels stay as built.
        EXPECT_EQ(t.Seams().GetPanel(0)->GetOutline(), before);
    }
}

// Here the ply itself is asked for its pieces, not its seams, so the test covers the way from the
// ply down to one piece per panel.
TEST_F(CStackPatchPanelPrintTest, AnAlignedStackPlyPrintsOnePiecePerPanel)
{
    settings->SetFlipped(false);
    TackStackPly t;
    std::vector<PrintEntityOutputData*> raw;
    t.ply->GetDevelopedPatchPrintEntities(raw, 0);
    const Entities pieces = Own(raw);
    ASSERT_EQ(pieces.size(), static_cast<size_t>(t.Seams().GetNumPanels()));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string label = pieces[i]->label.GetString();
        const std::string number = std::to_string(i + 1);
        // The prefix is left open here and only the end of the label is compared. Without this
        // check a label shorter than the number would make the unsigned subtraction below wrap
        // round.
        ASSERT_GE(label.size(), number.size());
        EXPECT_EQ(label.substr(label.size() - number.size()), number);
        EXPECT_GT(pieces[i]->width, 0);
    }
    // Printed again: the same pieces.
    std::vector<PrintEntityOutputData*> again;
    t.ply->GetDevelopedPatchPrintEntities(again, 0);
    ExpectSamePieces(pieces, Own(again));
}

// Detail lines, directions and settings travel with every copy: writing goes through
// copies, and so does the mirrored panel of a symmetric sail.
TEST_F(CStackPatchPanelPrintTest, WrittenCopiesKeepTheDetailLinesOfThePanels)
{
    settings->SetFlipped(false);
    TackStackPly t;
    // A line across the ply, through every panel.
    Point2d lo, hi;
    // The outlines of all panels are gathered into one list, because the line has to be placed by
    // the box round the whole ply and not round one panel.
    std::vector<Point2d> all = t.Seams().GetPanel(0)->GetOutline();
    for (int i = 1; i < t.Seams().GetNumPanels(); ++i) {
        const std::vector<Point2d> more = t.Seams().GetPanel(i)->GetOutline();
        all.insert(all.end(), more.begin(), more.end());
    }
    GeomUtil::GetPolylineBoundingBox(all.data(), static_cast<int>(all.size()), lo, hi);
    // One fifth of the way up the box: from y = 0 to 1000 the line lies at 200. It runs 1e5 past
    // the box on both sides, so it does not end inside a panel.
    const double y = lo.y + 0.2 * (hi.y - lo.y);
    t.Seams().AddDetailLines({Point2d(lo.x - 1e5, y), Point2d(hi.x + 1e5, y)});
    int marked = 0;
    for (int i = 0; i < t.Seams().GetNumPanels(); ++i)
        marked += t.Seams().GetPanel(i)->GetDetailLines().empty() ? 0 : 1;
    // With no panel marked, the comparison below could pass without a single detail line having
    // been written.
    ASSERT_GT(marked, 0);

    testsupport::RecordingPanelWriter viaSeams;
    // The write through the seams has to come first. The direct writes below are made on the
    // stored panels themselves, and Write moves the panel it is called on into its output frame.
    t.Seams().Write(viaSeams, "T", Point2d(0, 0), false, PatchLocation::Tack);
    testsupport::RecordingPanelWriter direct;
    for (int i = 0; i < t.Seams().GetNumPanels(); ++i)
        t.Seams().GetPanel(i)->Write(direct, Point2d(0, 0), "T" + std::to_string(i + 1), false, false,
                                     PatchLocation::Tack);
    const auto a = viaSeams.Of("WritePolyLine");
    const auto b = direct.Of("WritePolyLine");
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Lines are matched by their order in the recording, so both ways must write the panels in
        // the same sequence.
        EXPECT_EQ(a[i].layer, b[i].layer);
        EXPECT_EQ(a[i].points, b[i].points) << "line " << i;
    }
}

TEST_F(CStackPatchPanelPrintTest, AMirroredPanelLinesUpLikeItsSource)
{
    settings->SetFlipped(false);
    // A square ply as one panel, lined up with a stored direction 30 degrees off the
    // edge (the bisector of its edges lies at 45).
    const double side = 100000.0;
    // The three edges together close the square: e2 runs up the y axis, e3 along the x axis, and
    // e1 joins their far ends round the opposite corner.
    const std::vector<Point2d> e2 = {Point2d(0, 0), Point2d(0, side / 2), Point2d(0, side)};
    const std::vector<Point2d> e3 = {Point2d(0, 0), Point2d(side / 2, 0), Point2d(side, 0)};
    const std::vector<Point2d> e1 = {Point2d(0, side), Point2d(side, side), Point2d(side, 0)};
    for (auto angle : {CStackPatchPanel::AlignmentAngle(0), CStackPatchPanel::AlignmentAngle(1)}) {
        SCOPED_TRACE(static_cast<int>(angle));
        const double a = 30.0 * std::acos(-1.0) / 180.0;
        const Point2d direction(std::cos(a), std::sin(a));
        CStackPatchPanel source(true, CStackPatchPanel::AlignBisector, angle, direction);
        source.BuildSingle(e1.data(), 3, e2.data(), 3, e3.data(), 3);
        source.SetStoredDirection(direction);
        CStackPatchPanel mirrored(source);
        // The mirror place 200000 moves the points but must not enter the direction, which only
        // changes the sign of x: (0.87, 0.5) becomes (-0.87, 0.5).
        mirrored.MirrorX(200000);
        EXPECT_TRUE(mirrored.GetSeamOrder());
        EXPECT_EQ(mirrored.GetAlignment(), CStackPatchPanel::AlignBisector);
        EXPECT_EQ(mirrored.GetAlignmentAngle(), angle);
        ASSERT_TRUE(mirrored.GetUsesStoredDirection());
        EXPECT_EQ(mirrored.GetStoredDirection(), Point2d(-direction.x, direction.y));

        // Lined up the same way, the mirror image measures the same on the sheet.
        PrintEntityOutputData ofSource;
        PrintEntityOutputData ofMirror;
        // Printing from temporary copies leaves source and mirrored as they are.
        CStackPatchPanel(source).GetPrintEntities(&ofSource);
        CStackPatchPanel(mirrored).GetPrintEntities(&ofMirror);
        // Sizes are whole numbers with the fraction cut off, so a tiny rounding difference can
        // shift them by one: 99999.9999 gives 99999 where 100000.0 gives 100000.
        EXPECT_NEAR(ofMirror.width, ofSource.width, 1);
        EXPECT_NEAR(ofMirror.length, ofSource.length, 1);
        // Mirroring turns the outline's direction round, which can flip the sign of the area, so
        // only the amounts are compared, to one part in a thousand.
        EXPECT_NEAR(std::abs(ofMirror.area), std::abs(ofSource.area), 1e-3 * std::abs(ofSource.area));
    }
}

} // namespace
} // namespace stackpanelprint
