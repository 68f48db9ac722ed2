// A zone of the reference main laid with fibres, from development to output: its
// cross-cut and radial panels developed as fibre panels, their seams built, a fibre
// path laid across them, written to a cutting file and to the X7MP archive, and drawn.
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/zones/CSailRadialCut.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "support/ArchiveBytes.h"
#include "support/RecordingPanelWriter.h"

#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::RecordingPanelWriter;
using Kind = platform::RecordingCanvas::Kind;

// Sets up one zone ready to be developed, in the style the test passes in. It adds no cuts and
// develops nothing, so a test first adds its cuts, then develops, builds the seams and lays the
// fibres before it calls WriteAndDraw.
struct FibreZone : zonebands::PatternedSail {
    // Both references point into the sail built by the base class. Members are initialised in the
    // order they are declared, so zone must stay ahead of c, which is taken from it.
    CSailZone& zone;
    CSailZoneContents& c;
    explicit FibreZone(PanelEnums::EnumZoneStyle_t style)
        : PatternedSail(SailKind::Main, {0.0, 0.3, 0.7, 1.0}), zone(Zone(1)), c(zone.GetZoneData())
    {
        c.SetStyle(style);
        c.SetSail(sail.get());
        c.SetPanelBorders(&zone);
        c.get_boundary(&zone);
        c.SetParentZone(&zone);
        // All three seam kinds get the same width, so the setup serves the cross-cut and the
        // radial style alike.
        c.SetCrossSeamWidth(1500);
        c.SetRadialSeamWidth(1500);
        c.SetSplitSeamWidth(1500);
    }
    // Straight across the zone at half its height, luff to leech.
    std::vector<Point3i> Across()
    {
        const Point3i luff = sail->GetLuffSurface(0.5, 0.5);
        const Point3i leech = sail->GetLeechSurface(0.5, 0.5);
        std::vector<Point3i> path;
        // Forty equal steps give 41 points, both ends included: i = 10 lies at 0.75 of luff plus
        // 0.25 of leech. The points follow the straight chord between the two edges, not the curve
        // of the sail.
        for (int i = 0; i <= 40; ++i)
            path.push_back(Point3i(Point3d(luff) * (1.0 - i / 40.0) + Point3d(leech) * (i / 40.0)));
        return path;
    }
};

// Each panel's fibre groups as the writer saw them, and what the archive and the canvas
// took.
struct Output {
    size_t patterns = 0;
    size_t fibreLines = 0;
    size_t x7mpBytes = 0;
    size_t marks = 0;
};

Output WriteAndDraw(FibreZone& z)
{
    Output out;
    RecordingPanelWriter writer;
    int counter = 0;
    z.c.WritePanels(writer, &z.zone, -1, Point2d(0, 0), counter);
    out.patterns = writer.Of("StartPattern").size();
    out.fibreLines = writer.Of("WritePolyLineFiber").size();
    // The archive pass starts from the same count as the cutting file pass, whatever that one left
    // behind.
    counter = 0;
    out.x7mpBytes = testsupport::StoreWith([&](CArchive& ar) {
                        z.c.WritePanelsX7MP(ar, &z.zone, Point2d(0, 0), counter);
                    }).size();
    for (const std::unique_ptr<Panel2d>& panel : z.c.GetPanelSet()) {
        // A fresh canvas for each panel keeps the sum from counting an earlier panel's marks
        // again.
        platform::RecordingCanvas canvas(1200, 400);
        CDC dc(&canvas);
        panel->SetDrawOption(true, false, false);
        panel->Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
        // Only stroked ellipses count, so a panel drawn with nothing but lines adds zero.
        out.marks += canvas.OfKind(Kind::StrokeEllipse).size();
    }
    return out;
}

TEST(FibreZoneRoad, CrossCutFibrePanelsDevelopSeamWriteBothFilesAndDraw)
{
    FibreZone z(PanelEnums::ZONE_CROSS_CUT);
    z.c.AddCrossCut(45.0, 45.0);
    z.c.AddCrossCut(55.0, 55.0);
    z.c.DevelopFiberPanels(&z.pattern, &z.zone, 0);
    ASSERT_EQ(z.c.GetNumDevPanels(), 3);
    z.c.BuildSeams();
    std::vector<Point3i> path = z.Across();
    size_t laid = 0;
    for (const std::unique_ptr<Panel2d>& panel : z.c.GetPanelSet()) {
        auto* fibre = dynamic_cast<FiberPanel2d*>(panel.get());
        ASSERT_NE(fibre, nullptr);
        // Every panel is offered the whole path, and laid sums what each one kept.
        fibre->AddFiberPath(path.data(), static_cast<int>(path.size()), 1, 0);
        laid += fibre->GetPaths().size();
    }
    // Without this, the later match of fibre lines to laid would also pass as 0 == 0.
    ASSERT_GE(laid, 1u);

    const Output out = WriteAndDraw(z);
    EXPECT_EQ(out.patterns, 3u);
    EXPECT_EQ(out.fibreLines, laid);
    EXPECT_GT(out.x7mpBytes, 0u);
    EXPECT_GT(out.marks, 0u);
}

TEST(FibreZoneRoad, RadialFibrePanelsDevelopSeamWriteTheCuttingFileOnlyAndDraw)
{
    FibreZone z(PanelEnums::ZONE_RADIAL_AFT);
    z.c.AddCut(CSailRadialCut(40.0, 40.0, 0.0, 0.0));
    z.c.AddCut(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
    z.c.DevelopFiberPanels(&z.pattern, &z.zone, 0);
    // Two cuts divide the zone into three panels.
    ASSERT_EQ(z.c.GetNumDevPanels(), 3);
    z.c.BuildSeams();
    std::vector<Point3i> path = z.Across();
    size_t laid = 0;
    for (const std::unique_ptr<Panel2d>& panel : z.c.GetPanelSet()) {
        auto* fibre = dynamic_cast<FiberRadialPanel2d*>(panel.get());
        ASSERT_NE(fibre, nullptr);
        fibre->AddFiberPath(path.data(), static_cast<int>(path.size()), 1, 0);
        laid += fibre->GetPaths().size();
    }
    ASSERT_GE(laid, 1u);

    const Output out = WriteAndDraw(z);
    EXPECT_EQ(out.patterns, 3u);
    EXPECT_EQ(out.fibreLines, laid);
    // Radial fibre panels keep no X7MP record.
    EXPECT_EQ(out.x7mpBytes, 0u);
    // The panels do draw their marks, so the empty archive above does not come from empty panels.
    EXPECT_GT(out.marks, 0u);
}

} // namespace
