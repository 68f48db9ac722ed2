// A patch's printed pages: every ply on the first, a page of its own for each ply but
// stack plies without seams; its stack seams over the plies; its boxes and scale.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sailpatchprintout {
namespace {

using Kind = platform::RecordingCanvas::Kind;

// Holds one activated tack patch of the reference main. Tests add plies and compare what the patch
// prints with what a ply prints on its own, or with the expected pages, boxes and seams. sail is
// made through boat, so boat has to stay declared before it.
struct PrintoutPatch {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;

    PrintoutPatch()
    {
        int index = 0;
        patch = sail->GetPatch(PatchLocation::Tack, 0, index);
        patch->SetActive(true);
    }
    // A ply of another type than Stack gets four gores before it joins the list. List order sets
    // the order of the plies' own pages.
    CPatchLayer* Add(CPatchLayer::patch_type type, double size)
    {
        auto* ply = new CPatchLayer(sail.get(), patch, size, size, type, false, false);
        if (type != CPatchLayer::Stack)
            ply->SetNumGores(4);
        patch->GetLayerList().push_back(ply);
        return ply;
    }
};

// What a drawing left on a canvas, kind and points, in order.
std::vector<std::pair<Kind, std::vector<platform::PointD>>> Drawn(const platform::RecordingCanvas& canvas)
{
    std::vector<std::pair<Kind, std::vector<platform::PointD>>> out;
    for (const auto& p : canvas.Primitives())
        out.emplace_back(p.kind, p.points);
    return out;
}

TEST(CSailPatchPrintoutTest, PagesAreThePagePliesAndOneMoreForStackPliesWithoutSeams)
{
    PrintoutPatch t;
    t.Add(CPatchLayer::Stack, 30.0);
    t.Add(CPatchLayer::Gores, 25.0);
    t.Add(CPatchLayer::Stack, 20.0);
    CPatchLayer* secondGores = t.Add(CPatchLayer::Gores, 15.0);
    t.Add(CPatchLayer::Stack, 10.0);
    // Page 0 is shared by the five plies, then the gore plies of 25 and 15 get one each: 1 + 2 =
    // 3.
    EXPECT_EQ(t.patch->GetNumPrintoutSingle(), 3);

    const Point2i at(40, 500);
    platform::RecordingCanvas page2;
    {
        Gdiplus::Graphics g(&page2);
        // Pages count from 0, so page 2 is the last, and false tells the caller to stop. The
        // seamless stack plies take no number, which makes this the second gore ply's page.
        EXPECT_FALSE(t.patch->DrawPrintoutSingle(g, at, 0.002, false, 2, false));
    }
    platform::RecordingCanvas alone;
    {
        Gdiplus::Graphics g(&alone);
        secondGores->DrawPrintout(g, at, 0.002, false, false, true, true, true, 4, true);
    }
    ASSERT_FALSE(Drawn(alone).empty());
    EXPECT_EQ(Drawn(page2), Drawn(alone));

    platform::RecordingCanvas page1;
    platform::RecordingCanvas measured;
    {
        Gdiplus::Graphics g(&page1);
        EXPECT_TRUE(t.patch->DrawPrintoutSingle(g, at, 0.002, false, 1, false));
        EXPECT_TRUE(t.patch->DrawPrintoutSingle(g, at, 0.002, false, 0, false));
        Gdiplus::Graphics m(&measured);
        // The last argument asks for the answer without the drawing: the canvas stays empty, yet
        // the result is still that of page 0.
        EXPECT_TRUE(t.patch->DrawPrintoutSingle(m, at, 0.002, false, 0, true));
    }
    EXPECT_FALSE(Drawn(page1).empty());
    EXPECT_TRUE(Drawn(measured).empty());

    // Only stack plies without seams: the one shared page, and nothing follows it.
    PrintoutPatch seamless;
    seamless.Add(CPatchLayer::Stack, 20.0);
    EXPECT_EQ(seamless.patch->GetNumPrintoutSingle(), 1);
    platform::RecordingCanvas shared;
    {
        Gdiplus::Graphics g(&shared);
        EXPECT_FALSE(seamless.patch->DrawPrintoutSingle(g, at, 0.002, false, 0, false));
    }

    // An inactive patch has no pages.
    t.patch->SetActive(false);
    EXPECT_EQ(t.patch->GetNumPrintoutSingle(), 0);
    platform::RecordingCanvas none;
    {
        Gdiplus::Graphics g(&none);
        EXPECT_FALSE(t.patch->DrawPrintoutSingle(g, at, 0.002, false, 0, false));
        t.patch->DrawPrintout(g, at, 0.002, false);
    }
    EXPECT_TRUE(Drawn(none).empty());
}

TEST(CSailPatchPrintoutTest, BoxesWidenTheCallersBoxAndTheScaleIsTheLuff)
{
    PrintoutPatch t;
    EXPECT_DOUBLE_EQ(t.patch->getAbsFactor(), static_cast<double>(t.sail->GetLuffLength()));
    // Without a sail there is no luff to measure, and the factor falls back to 1.
    EXPECT_DOUBLE_EQ(CSailPatch(nullptr, PatchLocation::Tack).getAbsFactor(), 1.0);

    CPatchLayer* big = t.Add(CPatchLayer::Stack, 30.0);
    t.Add(CPatchLayer::Stack, 10.0);
    Point2d plyLo, plyHi;
    big->GetBoundingBox(plyLo, plyHi);
    // A caller's box far off the plies stays part of the result.
    Point2d lo(-1e7, -1e7), hi(-9e6, -9e6);
    // The box goes in and comes out: lo is already below the plies and stays, while hi rises to
    // the larger ply's upper corner, which takes in the smaller ply too.
    t.patch->GetBoundingBox(lo, hi);
    EXPECT_EQ(lo, Point2d(-1e7, -1e7));
    EXPECT_DOUBLE_EQ(hi.x, plyHi.x);
    EXPECT_DOUBLE_EQ(hi.y, plyHi.y);
}

TEST(CSailPatchPrintoutTest, OnlyStackPliesCutBySeamsDrawTheirSeams)
{
    PrintoutPatch t;
    CPatchLayer* cut = t.Add(CPatchLayer::Stack, 30.0);
    t.Add(CPatchLayer::Stack, 20.0);
    // Alignment and cloth width are set before UpdateOutline and the seams counted after it, so
    // the count is taken with both in effect.
    cut->GetStackSeams().SetAlignmentEnabled(true);
    cut->GetStackSeams().SetClothWidth(50000);
    cut->UpdateOutline(true);
    const int seams = cut->GetNumStackSeams();
    // With no seams the final comparison would hold as 0 == 0 and prove nothing.
    ASSERT_GT(seams, 0);
    platform::RecordingCanvas canvas;
    {
        Gdiplus::Graphics g(&canvas);
        t.patch->DrawStackLayerSeams(g, Point2i(0, 400), 0.002, false);
    }
    EXPECT_EQ(canvas.OfKind(Kind::Polyline).size(), static_cast<size_t>(seams));
}

} // namespace
} // namespace sailpatchprintout

namespace sailpatchprintout {
namespace {

TEST(CSailPatchPrintoutTest, LargestOutlineIsTheFirstOfTheLongestPlies)
{
    PrintoutPatch t;
    // The shorter ply stands first in the list, so drawing simply the first ply would not pass for
    // drawing the longest.
    t.Add(CPatchLayer::Stack, 20.0);
    CPatchLayer* first = t.Add(CPatchLayer::Stack, 30.0);
    t.Add(CPatchLayer::Stack, 30.0);
    const Point2i at(20, 450);
    platform::RecordingCanvas largest;
    platform::RecordingCanvas alone;
    platform::RecordingCanvas all;
    {
        Gdiplus::Graphics g(&largest);
        t.patch->DrawLargestOutline(g, at, 0.002, true);
        Gdiplus::Graphics a(&alone);
        first->Draw(a, at, 0.002, nullptr, false, true, false);
        Gdiplus::Graphics o(&all);
        t.patch->DrawOutlines(o, at, 0.002, true);
    }
    ASSERT_FALSE(Drawn(alone).empty());
    EXPECT_EQ(Drawn(largest), Drawn(alone));
    EXPECT_GT(Drawn(all).size(), Drawn(alone).size());

    // With no plies there is no largest one, and the call has to return without drawing.
    PrintoutPatch empty;
    platform::RecordingCanvas nothing;
    {
        Gdiplus::Graphics g(&nothing);
        empty.patch->DrawLargestOutline(g, at, 0.002, false);
    }
    EXPECT_TRUE(Drawn(nothing).empty());
}

} // namespace
} // namespace sailpatchprintout

namespace sailpatchprintout {
namespace {

// The pages a caller walks until DrawPrintoutSingle answers false.
int WalkedPages(CSailPatch& patch)
{
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    int page = 0;
    // Passing true at the end keeps the canvas empty, as just the answers matter. With three pages
    // they are true, true, false, so the loop stops at page 2.
    while (patch.DrawPrintoutSingle(g, Point2i(0, 0), 0.002, false, page, true))
        ++page;
    // Adding one counts the page that answered false, so the result is at least 1, even for a
    // patch without pages.
    return page + 1;
}

TEST(CSailPatchPrintoutTest, ThePageCountIsThePagesTheWalkDraws)
{
    struct Case {
        const char* name;
        std::vector<CPatchLayer::patch_type> plies;
        int pages;
    };
    // Gore plies appear twice, on the shared page and on their own, so two of them make 1 + 2 = 3
    // pages.
    const Case cases[] = {
        {"gore plies alone", {CPatchLayer::Gores, CPatchLayer::Gores}, 3},
        {"a stack ply without seams and a gore ply", {CPatchLayer::Stack, CPatchLayer::Gores}, 2},
        {"stack plies without seams alone", {CPatchLayer::Stack, CPatchLayer::Stack}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintoutPatch t;
        // Lowered before each use, so the plies are 25, then 20, and the first is the largest.
        double size = 30.0;
        for (CPatchLayer::patch_type type : c.plies)
            t.Add(type, size -= 5.0);
        EXPECT_EQ(t.patch->GetNumPrintoutSingle(), c.pages);
        EXPECT_EQ(WalkedPages(*t.patch), c.pages);
    }
    // No plies, no pages (the print walk passes such a patch by).
    PrintoutPatch empty;
    // Checked by the count alone, since WalkedPages cannot return less than 1.
    EXPECT_EQ(empty.patch->GetNumPrintoutSingle(), 0);
}

} // namespace
} // namespace sailpatchprintout
