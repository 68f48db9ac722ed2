// A patch ply drawn in the editor (its runs, free edge, head board edge and pick
// points) and printed (its pieces, red outline and label by the options).
#include "patches/CPatchLayer.h"

#include "GorePlyOnSail.h"
#include "ReferenceDesigns.h"
#include "geometry/selectPoint.h"
#include "patches/CPatchOutlineNew.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

namespace {

using referencedesigns::SailKind;
using PlyDrawKind = platform::RecordingCanvas::Kind;

struct PlyDrawn {
    platform::RecordingCanvas canvas;
    size_t Lines() const { return canvas.OfKind(PlyDrawKind::Polyline).size(); }
};

class CPatchLayerDrawTest : public ::testing::Test {
protected:
    CPatchLayer* AddDrawPly(CBasicSail& sail, PatchLocation::Type location, CPatchLayer::patch_type type)
    {
        int index = 0;
        CSailPatch* patch = sail.GetPatch(location, 0, index);
        auto* ply = new CPatchLayer(&sail, patch, 20.0, 20.0, type, false, false);
        patch->GetLayerList().push_back(ply);
        ply->UpdateOutline(false);
        return ply;
    }
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CPatchLayerDrawTest, EditorDrawsRunsFreeEdgeAndRefillsThePickPoints)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddDrawPly(*sail, PatchLocation::Tack, CPatchLayer::Stack);
    int n1 = 0, n2 = 0, nc = 0;
    ply->GetEdge1Points(n1);
    ply->GetEdge2Points(n2);
    ply->GetCurvePoints(nc);
    std::list<selectPoint*> picks{new selectPoint, new selectPoint};
    PlyDrawn stack;
    {
        Gdiplus::Graphics g(&stack.canvas);
        ply->Draw(g, Point2i(10, 500), 0.001, &picks, true, false, false);
    }
    // One line a segment: both runs, the outline and the corner-to-corner edge.
    EXPECT_EQ(stack.Lines(), static_cast<size_t>((n1 - 1) + (n2 - 1) + (nc - 1) + 1));
    int straight = 0;
    std::unique_ptr<Point2d[]> pts(ply->GetOutline()->GetPolylineStraight(straight));
    // A pick a straight point and one more for its end, the old picks gone.
    ASSERT_EQ(picks.size(), static_cast<size_t>(straight + 1));
    EXPECT_EQ(picks.back()->index, straight);
    for (selectPoint* p : picks)
        delete p;

    // A ply of pieces with straight ends has no free edge.
    CPatchLayer* pieces = AddDrawPly(*sail, PatchLocation::Clew, CPatchLayer::Ply);
    pieces->SetWriteStraightGoreEnds(true);
    pieces->GetEdge1Points(n1);
    pieces->GetEdge2Points(n2);
    PlyDrawn drawn;
    {
        Gdiplus::Graphics g(&drawn.canvas);
        pieces->Draw(g, Point2i(10, 500), 0.001, nullptr, true, false, true);
    }
    EXPECT_EQ(drawn.Lines(), static_cast<size_t>((n1 - 1) + (n2 - 1) + 1));
    EXPECT_EQ(drawn.canvas.OfKind(PlyDrawKind::Polyline).front().pen.width, 2.0);
}

TEST_F(CPatchLayerDrawTest, PrintedGorePlyShowsItsGoresOnlyAndAOnePieceItsLabel)
{
    GorePlyOnSail on(boat, SailKind::Main, PatchLocation::Tack, 3);
    PlyDrawn layer, gores;
    {
        Gdiplus::Graphics g(&layer.canvas);
        on.ply->DrawPrintout(g, Point2i(0, 800), 0.001, false, false, false, false, false, 1, false);
        Gdiplus::Graphics h(&gores.canvas);
        on.Gores()->DrawPrintout(h, Point2i(0, 800), 0.001, false, false, L"T", 1);
    }
    EXPECT_GT(gores.Lines(), 0u);
    EXPECT_EQ(layer.Lines(), gores.Lines());
    EXPECT_TRUE(layer.canvas.OfKind(PlyDrawKind::Text).empty());

    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddDrawPly(*sail, PatchLocation::Clew, CPatchLayer::Stack);
    PlyDrawn sheet;
    {
        Gdiplus::Graphics g(&sheet.canvas);
        ply->DrawPrintout(g, Point2i(0, 800), 0.001, false, false, true, true, true, 2, true);
    }
    // The outline, both runs; the label at the middle of the outline, then the corner's.
    EXPECT_EQ(sheet.Lines() > 0, true);
    const auto texts = sheet.canvas.OfKind(PlyDrawKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    const std::string pos = ply->GetParent()->GetPositionLabel();
    EXPECT_EQ(texts[0].text, pos + "2");
    EXPECT_EQ(texts[1].text, pos + "2/1");
    EXPECT_EQ(texts[0].font.family, "Ariel");
}

} // namespace
