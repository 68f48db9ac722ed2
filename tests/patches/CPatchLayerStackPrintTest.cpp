// A stack ply with seams on the single-layer patch sheet: its seams drawn and numbered,
// no label in the middle of the outline, and the corner label counting the pieces by
// the alignment mode.
#include "patches/CPatchLayer.h"

#include "StackPlyOnTack.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace patchlayerstackprint {
namespace {

using StackPrintKind = platform::RecordingCanvas::Kind;

std::vector<std::string> PrintedTexts(CPatchLayer& ply, bool stackSeams)
{
    platform::RecordingCanvas canvas;
    {
        Gdiplus::Graphics g(&canvas);
        ply.DrawPrintout(g, Point2i(0, 800), 0.001, false, false, true, stackSeams, true, 1, true);
    }
    std::vector<std::string> texts;
    for (const auto& t : canvas.OfKind(StackPrintKind::Text))
        texts.push_back(t.text);
    return texts;
}

TEST(CPatchLayerStackPrintTest, SeamedStackGetsNoMiddleLabelAndItsCornerLabelCountsByAlignment)
{
    StackPlyOnTack t;
    // Narrower cloth: three pieces across the tack ply.
    t.Seams().SetClothWidth(40000);
    int n1 = 0, n2 = 0, nc = 0;
    Point2d* e1 = t.ply->GetEdge1Points(n1);
    Point2d* e2 = t.ply->GetEdge2Points(n2);
    Point2d* curve = t.ply->GetCurvePoints(nc);
    t.Seams().BuildPanels(*t.ply->GetParent(), curve, nc, e1, n1, e2, n2, false, false);
    const int seams = t.Seams().GetNumSeams();
    ASSERT_GE(seams, 2);
    const std::string pos = t.ply->GetParent()->GetPositionLabel();
    struct Case {
        int angleMode;
        std::string corner;
        int firstSeam;
    };
    for (const Case& c : {Case{1, pos + "1/" + std::to_string(seams + 1), 1}, Case{0, pos + "1/1", 2}}) {
        SCOPED_TRACE(c.angleMode);
        t.Seams().SetAlignmentAngle(c.angleMode);
        const std::vector<std::string> texts = PrintedTexts(*t.ply, true);
        // One label a seam, numbered on from the first piece, then the corner's.
        ASSERT_EQ(texts.size(), static_cast<size_t>(seams + 1));
        for (int k = 0; k < seams; ++k)
            EXPECT_EQ(texts[k], pos + "1/" + std::to_string(c.firstSeam + k)) << k;
        EXPECT_EQ(texts.back(), c.corner);
    }
    // Without the seams the sheet labels the outline's middle as a one-piece ply.
    const std::vector<std::string> plain = PrintedTexts(*t.ply, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0], pos + "1");
}

} // namespace
} // namespace patchlayerstackprint
