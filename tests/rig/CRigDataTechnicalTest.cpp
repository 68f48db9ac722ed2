// The rig's technical drawings: the GDI+ views on the recording canvas, the DXF views
// in a recorded drawing, the silhouette and the mast outlines they are drawn from.
#include "rig/CRigData.h"

#include "exchange/DXFRender2D.h"
#include "support/DxfDrawing.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "rig/CMastData.h"
#include "rig/CRigSpreader.h"
#include "rig/CRigTrack.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/Points.h"

#include "RigTestPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using platform::PointD;

// A rig with a mizzen 8 m aft and a spreader set on each mast.
void TwoMasts(CRigData& rig)
{
    // The new mast goes by two indices. Calls that take a mast number, such as GetMastHeight, use
    // 0 for the rig's own mast and 1 for this one, while GetMastData counts extra masts only, so
    // there it is 0.
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastOffset(800000);
    mizzen->SetMastHeight(1200000);
    rigpoints::AddSpreader(rig, 700000, 60000);
    rigpoints::AddSpreader(*mizzen, 500000, 40000);
}

// Gives the device point expected for model coordinates a (across) and b (up). Device y grows
// downwards, so b is subtracted. The product is rounded half up before the origin is applied: with
// s = 0.5, a = 3 gives floor(2.0) = 2 and a = -3 gives floor(-1.0) = -1, so halves do not round
// symmetrically about zero.
PointD Device(Point2i o, double s, double a, double b)
{
    return PointD{o.x + std::floor(s * a + 0.5), o.y - std::floor(s * b + 0.5)};
}

// Sets one settings switch for a test and puts the one found back.
template <bool (GlobalSettings::*Get)() const, void (GlobalSettings::*Set)(bool)>
class SwitchScope {
public:
    // The old value is read in the initialiser list, before the body overwrites it.
    explicit SwitchScope(bool on) : m_settings(GetGlobalSettings()), m_old((m_settings->*Get)())
    {
        (m_settings->*Set)(on);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so the
    // global settings do not carry one test's switch into the next.
    ~SwitchScope() { (m_settings->*Set)(m_old); }

private:
    // Must stay declared before m_old: members are initialised in declaration order, and m_old is
    // read through this pointer.
    GlobalSettings* m_settings;
    bool m_old;
};
using SheetSwitchScope = SwitchScope<&GlobalSettings::GetRigTechnicalViewSheet, &GlobalSettings::SetRigTechnicalViewSheet>;
using TrackSwitchScope =
    SwitchScope<&GlobalSettings::GetRigTechnicalViewTracks, &GlobalSettings::SetRigTechnicalViewTracks>;

// The primitives one view of one mast draws.
size_t Primitives(CRigData& rig, int mast, PlaneAxis axis)
{
    // A fresh canvas for each call makes the result the count of this one drawing, so two calls
    // can be compared directly.
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    rig.DrawRigTechnical(g, Point2i(0, 600), 0.0003, mast, MAST_MAX_BEND, axis);
    return canvas.Primitives().size();
}

} // namespace

TEST(CRigDataTechnicalTest, EveryDrawingLeavesTheBendStateItFound)
{
    CRigData rig;
    TwoMasts(rig);
    // Pre-bend is neither the first nor the last state the inner loop asks for, so a drawing that
    // left its own state behind would show at the first check.
    rig.SetActiveMast(MAST_PRE_BEND);
    for (int mast : {0, 1})
        for (ActiveMast s : {MAST_MAX_BEND, MAST_PRE_BEND, MAST_MID_BEND}) {
            platform::RecordingCanvas canvas;
            Gdiplus::Graphics g(&canvas);
            for (int axis : {0, 1, 2, 3}) {
                // The canvas is shared by the four axes. Without the reset the primitives of axis
                // 0 would still be there at axis 3, which has to be empty.
                canvas.Reset();
                rig.DrawRigTechnical(g, Point2i(100, 400), 0.0002, mast, s, static_cast<PlaneAxis>(axis));
                EXPECT_EQ(rig.GetActiveMast(), MAST_PRE_BEND) << mast << " " << s << " " << axis;
                // A view other than the three draws nothing.
                EXPECT_EQ(canvas.Primitives().empty(), axis == 3) << axis;
            }
            // Only the bend state is checked after this call; what the silhouette draws has its
            // own test further down.
            rig.DrawRigXZ(g, Point2i(100, 400), 0.0002, mast, s, false);
            const testsupport::DxfEntities dxf = testsupport::DrawToDxf([&](DXFRender2D& d) {
                rig.DrawRigTechnicalXZ(d, mast, s);
                rig.DrawRigTechnicalYZ(d, mast, s);
            });
            EXPECT_EQ(rig.GetActiveMast(), MAST_PRE_BEND) << mast << " " << s;
            EXPECT_TRUE(dxf.complete);
            EXPECT_FALSE(dxf.polylines.empty());
        }
}

TEST(CRigDataTechnicalTest, AMastIndexThatNamesNoMastDrawsNothing)
{
    CRigData rig;
    TwoMasts(rig);
    // Differs from the max bend requested below, so the last check of the loop would notice a call
    // that switched the state and then left early for the bad index.
    rig.SetActiveMast(MAST_MID_BEND);
    // With the main mast at 0 and the mizzen at 1, 2 is the first index past the end; -1 and 7 lie
    // further out on either side.
    for (int mast : {-1, 2, 7}) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        for (int axis : {0, 1, 2})
            rig.DrawRigTechnical(g, Point2i(0, 0), 0.001, mast, MAST_MAX_BEND, static_cast<PlaneAxis>(axis));
        rig.DrawRigXZ(g, Point2i(0, 0), 0.001, mast, MAST_MAX_BEND, true);
        const testsupport::DxfEntities dxf = testsupport::DrawToDxf([&](DXFRender2D& d) {
            rig.DrawRigTechnicalXZ(d, mast, MAST_MAX_BEND);
            rig.DrawRigTechnicalYZ(d, mast, MAST_MAX_BEND);
        });
        // The canvas is not reset inside the loop over axes, so this one check covers the three
        // views and the silhouette together.
        EXPECT_TRUE(canvas.Primitives().empty()) << mast;
        EXPECT_TRUE(dxf.complete);
        EXPECT_TRUE(dxf.lines.empty() && dxf.polylines.empty()) << mast;
        EXPECT_TRUE(rig.GetMastOutlinePointsXZ(mast, MAST_MAX_BEND, true).empty());
        EXPECT_TRUE(rig.GetMastOutlinePointsYZ(mast, MAST_MAX_BEND, false).empty());
        EXPECT_EQ(rig.GetActiveMast(), MAST_MID_BEND);
    }
}

TEST(CRigDataTechnicalTest, AStraightSideOutlineRunsUpTheForwardFaceAndDownTheMastLine)
{
    CRigData rig;
    TwoMasts(rig);
    CMastData* mizzen = rig.GetMastData(0);
    // A base other than zero shows that the outline is lifted by it: the heights run from 20000 to
    // 1220000, not from 0 to 1200000.
    mizzen->SetMastBase(20000);
    const std::vector<Point2d> outline = rig.GetMastOutlinePointsXZ(1, MAST_MAX_BEND, true);
    // Fifty heights, each used twice: points 0 to 49 climb the forward face and 50 to 99 come down
    // the mast line, so i and 99 - i lie at the same height.
    ASSERT_EQ(outline.size(), 100u);
    for (size_t i = 0; i < 50; ++i) {
        // The step is truncated to a whole unit before the base is added. For i = 1, 1200000 / 49
        // is 24489.8, which becomes 24489 and then 44489.
        const double z = std::trunc(1200000.0 * static_cast<double>(i) / 49) + 20000;
        // The section is looked up at the height with the base included. Its depth is taken off x
        // because forward is towards smaller x here.
        const int depth = rig.GetMastSectionLongAtZRef(1, static_cast<int>(z));
        EXPECT_EQ(outline[i], Point2d(800000 - depth, z)) << i;
        EXPECT_EQ(outline[99 - i], Point2d(800000, z)) << i;
    }

    // The front outline: a band of the section's width about the mast line.
    const std::vector<Point2d> front = rig.GetMastOutlinePointsYZ(0, MAST_MAX_BEND, false);
    // Filled in by the next call, whose returned points are not needed. Each mast point gives one
    // outline point per side, hence twice the count.
    int count = 0;
    rig.GetMastPointsFromBase(0, MAST_MAX_BEND, count);
    ASSERT_EQ(front.size(), 2u * static_cast<size_t>(count));
    // Integer halving, so an odd width loses its half unit on both sides and the band stays
    // symmetric about y = 0.
    const int half = rig.GetMastSectionTranAtZRef(0, 0) / 2;
    // The outline starts and ends at the foot, on opposite sides: up the negative y side first,
    // then down the positive one.
    EXPECT_EQ(front.front(), Point2d(-half, 0));
    EXPECT_EQ(front.back(), Point2d(half, 0));
}

TEST(CRigDataTechnicalTest, TheSideViewMapsModelPointsToDevicePixels)
{
    CRigData rig;
    const Point2i origin(50, 700);
    const double s = 0.00037;
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    rig.DrawRigTechnical(g, origin, s, 0, MAST_MAX_BEND, PLANE_XZ);
    ASSERT_FALSE(canvas.Primitives().empty());
    // The mast outline has to be the first primitive and the boom's top line the second; the
    // checks below pick them by position.
    const auto& first = canvas.Primitives().front();
    EXPECT_EQ(first.kind, Kind::Polyline);
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(first.pen.width, 1.0);
    // The same call the drawing relies on, with the last argument false, so the points can be
    // compared one for one after mapping.
    const std::vector<Point2d> outline = rig.GetMastOutlinePointsXZ(0, MAST_MAX_BEND, false);
    ASSERT_EQ(first.points.size(), outline.size());
    for (size_t i = 0; i < outline.size(); ++i)
        EXPECT_EQ(first.points[i], Device(origin, s, outline[i].x, outline[i].y)) << i;
    // The boom's top line follows the outline.
    const Point3i p1 = rig.GetMastPositionAt(0, rig.GetBoomHeight(0), false, MAST_MAX_BEND);
    // Both ends use p1.z, so the line is level whatever the bend; it starts on the mast at boom
    // height and runs aft by the boom's length.
    const auto& boomTop = canvas.Primitives()[1];
    EXPECT_EQ(boomTop.points, (std::vector<PointD>{Device(origin, s, p1.x, p1.z),
                                                   Device(origin, s, p1.x + rig.GetBoomLength(0), p1.z)}));
}

TEST(CRigDataTechnicalTest, SheetAndGuyPointsAreDiscsOnlyWhenNoCoordinateIsZero)
{
    SheetSwitchScope on(true);
    CRigData rig;
    // All three sheet coordinates are non-zero, which is what makes this point count as set.
    rig.SetSpinDist(200000);
    rig.SetSpinOffset(150000);
    rig.SetSpinHeightWater(100000);
    // The guy point on the centre line is not set.
    rig.SetGuyDist(300000);
    // One zero is enough to suppress the guy disc although its distance and height are set, so
    // exactly one disc is expected.
    rig.SetGuyOffset(0);
    rig.SetGuyHeightWater(100000);
    const Point2i origin(10, 600);
    const double s = 0.0011;
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    rig.DrawRigTechnical(g, origin, s, 0, MAST_MAX_BEND, PLANE_XZ);
    const auto discs = canvas.OfKind(Kind::FillEllipse);
    ASSERT_EQ(discs.size(), 1u);
    const Point3i q = rig.GetSpinSheetPoint();
    // The diameter is a scaled 10000 units plus a fixed 5, so the disc stays visible at small
    // scales: here about 11 + 5.
    const int d = static_cast<int>(s * 10000 + 5.0);
    const PointD at = Device(origin, s, q.x, q.z);
    // The rectangle is given by its top left corner, so half the diameter, in integer division, is
    // taken off the mapped centre.
    EXPECT_EQ(discs[0].rect, (platform::RectD{at.x - d / 2, at.y - d / 2, static_cast<double>(d),
                                              static_cast<double>(d)}));
    EXPECT_EQ(discs[0].brush.colour, (platform::Rgba{0, 0, 0, 255}));

    // Only the main mast's side view shows them.
    platform::RecordingCanvas mizzen;
    Gdiplus::Graphics gm(&mizzen);
    // Added only after the first drawing. The sheet point is still set and the switch still on, so
    // the empty result comes from the mast index alone.
    rig.AddMast()->SetMastOffset(800000);
    rig.DrawRigTechnical(gm, origin, s, 1, MAST_MAX_BEND, PLANE_XZ);
    EXPECT_TRUE(mizzen.OfKind(Kind::FillEllipse).empty());
}

TEST(CRigDataTechnicalTest, PlanSectionsFromTheLibraryRoundTheOtherWayFromTheEllipses)
{
    GlobalSettings* settings = GetGlobalSettings();
    auto* entry = new MastPanelSectionInfo("RigTechnicalTestSection", true);
    // The library belongs to the global settings and outlives this rig, so the entry is erased by
    // name before the second half.
    settings->GetPanelSectionLib().Add(entry);
    CRigData rig;
    rig.SetRigUseSectionLib(true);
    rig.SetMastSectionLibName("RigTechnicalTestSection");
    const Point2i origin(300, 300);
    // At half scale an odd x lands on a half pixel, where the two roundings differ.
    const double s = 0.5;
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    rig.DrawRigTechnical(g, origin, s, 0, MAST_MAX_BEND, PLANE_XY);
    std::vector<Point3f> outline;
    // Pushed at the origin, the ring holds offsets only; the loop below adds the mast point to get
    // the model position.
    CRigData::PushSectionPoints(Point3i(0, 0, 0), Point3d(0, 0, 1), "RigTechnicalTestSection", outline, 0, false,
                                true);
    int count = 0;
    Point3i* pts = rig.GetMastPointsFromBase(0, MAST_MAX_BEND, count);
    const auto rings = canvas.OfKind(Kind::Polyline);
    // At least, not exactly: other polylines may be drawn as well, so the mast's rings are found
    // by counting from the end.
    ASSERT_GE(rings.size(), static_cast<size_t>(count));
    // The mast's rings come last, after the spreader and wire lines.
    const auto& top = rings[rings.size() - 1];
    // The points run from the base up, so the last one is the masthead and belongs to the last
    // ring.
    const Point3i m = pts[count - 1];
    ASSERT_EQ(top.points.size(), outline.size());
    bool halfPixel = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        // Coordinates are rounded to whole model units first and scaled afterwards, so at half
        // scale a product is either whole or exactly a half.
        const double x = std::floor(m.x + outline[i].x + 0.5);
        const double y = std::floor(m.y + outline[i].y + 0.5);
        halfPixel = halfPixel || std::fmod(std::fabs(x), 2.0) == 1.0;
        // In plan, model y runs across the sheet and model x up it. The vertical offset is
        // floor(0.5 - s * x), not -floor(s * x + 0.5): for x = 3 the first gives -1 and the second
        // -2.
        EXPECT_EQ(top.points[i], (PointD{origin.x + std::floor(s * y + 0.5), origin.y + std::floor(0.5 - s * x)}))
            << i;
    }
    // Without an odd x both roundings would agree and the loop above would prove nothing about
    // which one is used.
    EXPECT_TRUE(halfPixel);
    // The white fills keep two device units of the outline.
    const auto fills = canvas.OfKind(Kind::Polygon);
    ASSERT_EQ(fills.size(), static_cast<size_t>(count));
    EXPECT_EQ(fills[0].brush.colour, (platform::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(fills[0].fillRule, platform::FillRule::Alternate);
    settings->GetPanelSectionLib().erase("RigTechnicalTestSection");

    // Without the library: ellipses, their white insides, and the masthead again.
    CRigData plain;
    platform::RecordingCanvas ellipses;
    Gdiplus::Graphics ge(&ellipses);
    const double s2 = 0.01;
    plain.DrawRigTechnical(ge, origin, s2, 0, MAST_MAX_BEND, PLANE_XY);
    int n = 0;
    Point3i* mast = plain.GetMastPointsFromBase(0, MAST_MAX_BEND, n);
    const auto strokes = ellipses.OfKind(Kind::StrokeEllipse);
    const auto whites = ellipses.OfKind(Kind::FillEllipse);
    // One ellipse for each mast point, plus the masthead drawn a second time at the end.
    ASSERT_EQ(strokes.size(), static_cast<size_t>(n + 1));
    ASSERT_EQ(whites.size(), static_cast<size_t>(n));
    const Point3i head = mast[n - 1];
    // The width across the sheet comes from the transverse size and the height from the
    // longitudinal one, matching the turned axes of the plan.
    const int w = static_cast<int>(std::floor(s2 * plain.GetMastSectionTranAt(0, head.z) + 0.5));
    const int h = static_cast<int>(std::floor(s2 * plain.GetMastSectionLongAt(0, head.z) + 0.5));
    // Centred on the mast point across the sheet, but not up and down: the point is the top edge
    // and the box hangs towards smaller x, as the side outline puts the section forward of the
    // mast line.
    const platform::RectD box{origin.x - w / 2 + std::floor(s2 * head.y + 0.5),
                              origin.y - std::floor(s2 * head.x + 0.5), static_cast<double>(w),
                              static_cast<double>(h)};
    EXPECT_EQ(strokes.back().rect, box);
    // The masthead's place in the regular run, which must match the repeat after it.
    EXPECT_EQ(strokes[static_cast<size_t>(n - 1)].rect, box);
    // Inset by 2 on each side, hence 4 less in width and height.
    EXPECT_EQ(whites.back().rect, (platform::RectD{box.x + 2, box.y + 2, box.width - 4, box.height - 4}));
    EXPECT_EQ(strokes.back().pen.width, 2.0);
}

TEST(CRigDataTechnicalTest, TheMainBoomsLengthGatesTheVangOfEveryMast)
{
    CRigData rig;
    TwoMasts(rig);
    CMastData* mizzen = rig.GetMastData(0);
    // Longer than the main boom, so the first two offsets fit on the mizzen's own boom and are
    // still refused.
    mizzen->SetBoomLength(800000);
    mizzen->SetBoomHeight(60000);
    const struct {
        double offset;
        bool drawn;
    } cases[] = {{600000.0, false}, {540000.0, false}, {300000.0, true}};
    // The main boom is 540000 long by default. 600000 lies beyond it, 540000 shows that an offset
    // equal to the length is refused too, and 300000 is inside.
    for (const auto& c : cases) {
        mizzen->SetVengOffset(Point2d(c.offset, 50000.0));
        const testsupport::DxfEntities dxf =
            testsupport::DrawToDxf([&](DXFRender2D& d) { rig.DrawRigTechnicalXZ(d, 1, MAST_MAX_BEND); });
        const Point3i a = rig.GetVangPos(1);
        const Point3i b = rig.GetVangBoomPos(false, 1);
        EXPECT_EQ(dxf.HasLine(Point2d(a.x, a.z), Point2d(b.x, b.z)), c.drawn) << c.offset;
    }
}

TEST(CRigDataTechnicalTest, DxfWiresComeOutByMidPointYKeepingTheListOrderOfTies)
{
    CRigData rig;
    rigpoints::AddSpreader(rig, 700000, 60000);
    const testsupport::DxfEntities dxf =
        testsupport::DrawToDxf([&](DXFRender2D& d) { rig.DrawRigTechnicalYZ(d, 0, MAST_MAX_BEND); });
    const std::vector<RigCable> wires = rig.rigCables(false, nullptr).GetRigCablesByMastIndexExclusive(0).getRigCables();
    std::vector<size_t> order(wires.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties are broken by list index, which gives the result of a stable sort; std::sort alone may
    // leave equal wires in any order.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (RigCables::MidPointComparatorY(wires[a], wires[b]))
            return true;
        return !RigCables::MidPointComparatorY(wires[b], wires[a]) && a < b;
    });
    // The wires are the first lines of the drawing; others may follow, so only the first
    // wires.size() entries are compared.
    ASSERT_GE(dxf.lines.size(), wires.size());
    bool tie = false;
    for (size_t k = 0; k < order.size(); ++k) {
        const RigCable& c = wires[order[k]];
        const testsupport::DxfEntities::Line& l = dxf.lines[k];
        EXPECT_NEAR((l.a - Point2d(c.getEndPoint0().y, c.getEndPoint0().z)).norm(), 0.0, 0.01) << k;
        EXPECT_NEAR((l.b - Point2d(c.getEndPoint1().y, c.getEndPoint1().z)).norm(), 0.0, 0.01) << k;
        // In sorted order, a predecessor that does not compare less than this wire is equal to it.
        tie = tie || (k > 0 && !RigCables::MidPointComparatorY(wires[order[k - 1]], c) && order[k - 1] < order[k]);
    }
    // Makes sure the rig has at least one pair of equal wires, as otherwise the tie rule would go
    // untested.
    EXPECT_TRUE(tie);
    // The outline closes on its first point; the angle marks follow the struts.
    ASSERT_EQ(dxf.polylines.size() - dxf.texts.size(), 1u);
    EXPECT_EQ(dxf.polylines[0].front(), dxf.polylines[0].back());
    EXPECT_EQ(dxf.texts.size(), rig.GetSpreaderAngles(0).size());
    ASSERT_FALSE(dxf.texts.empty());
    // Half a percent of the mast height, cut to a whole number: 1720000 gives 8600.
    EXPECT_NEAR(dxf.texts[0].height, static_cast<int>(rig.GetMastHeight(0) * 0.005), 0.01);
}

TEST(CRigDataTechnicalTest, TheSilhouetteFillsTheOutlineInTheSparColourWithBoomAndSpreaderMarks)
{
    CRigData rig;
    rigpoints::AddSpreader(rig, 700000, 60000);
    const colourRef spars = GetGlobalSettings()->Get3DSparsColour();
    const platform::Rgba colour{spars.GetRedb(), spars.GetGreenb(), spars.GetBlueb(), 255};
    const Point2i origin(20, 500);
    const double s = 0.0003;
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    rig.DrawRigXZ(g, origin, s, 0, MAST_MAX_BEND, true);
    const auto& prims = canvas.Primitives();
    // Exactly the filled mast, the boom and one spreader mark, in that order.
    ASSERT_EQ(prims.size(), 3u);
    EXPECT_EQ(prims[0].kind, Kind::Polygon);
    EXPECT_EQ(prims[0].fillRule, platform::FillRule::Winding);
    EXPECT_EQ(prims[0].brush.colour, colour);
    // The 100 points of the straight outline: 50 up and 50 down.
    EXPECT_EQ(prims[0].points.size(), 100u);
    const Point3i boom = rig.GetBoomPosition(0, rig.GetActiveMast());
    const int w = static_cast<int>(std::floor(s * rig.GetMastSectionLongAt(0, boom.z) + 0.5));
    // The boom is one thick stroke. Moving its centre line down by half the pen width puts its
    // upper edge at boom height.
    const double y = origin.y - std::floor(s * boom.z + 0.5) + w / 2;
    EXPECT_EQ(prims[1].pen.width, static_cast<double>(w));
    EXPECT_EQ(prims[1].points, (std::vector<PointD>{{origin.x + std::floor(s * boom.x + 0.5), y},
                                                    {origin.x + std::floor(s * (boom.x + 540000) + 0.5), y}}));
    const Point3i p = rig.GetMastPositionAt(0, 700000, false, MAST_MAX_BEND);
    const int depth = rig.GetMastSectionLongAt(0, p.z);
    const double markY = origin.y - std::floor(s * p.z + 0.5);
    EXPECT_EQ(prims[2].pen.width, 5.0);
    // The mark spans the section from forward face to mast line and sticks out 8 device units on
    // each side, whatever the scale.
    EXPECT_EQ(prims[2].points, (std::vector<PointD>{{origin.x + std::floor(s * (p.x - depth) + 0.5) - 8, markY},
                                                    {origin.x + std::floor(s * p.x + 0.5) + 8, markY}}));
}

TEST(CRigDataTechnicalTest, TracksShowInTheMainSideViewAndInEveryFrontViewWhenSwitchedOn)
{
    CRigData rig;
    TwoMasts(rig);
    const PlaneAxis axes[3] = {PLANE_XZ, PLANE_XY, PLANE_YZ};
    // Counted before a track exists, so these are the figures without tracks whichever way the
    // switch stands.
    size_t without[2][3];
    for (int mast : {0, 1})
        for (int a = 0; a < 3; ++a)
            without[mast][a] = Primitives(rig, mast, axes[a]);
    rig.GetTracks().push_back(new CRigTrack(200000, 100000, 80000, 500000, 100000, 90000));
    {
        // Kept in its own block so that the old setting is back before the next scope reads it.
        TrackSwitchScope off(false);
        for (int mast : {0, 1})
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(Primitives(rig, mast, axes[a]), without[mast][a]) << mast << " " << a;
    }
    TrackSwitchScope on(true);
    // Rows are masts and columns follow axes: side, plan, front. The plan shows no tracks, and the
    // mizzen's side view leaves them to the main mast's.
    const bool shown[2][3] = {{true, false, true}, {false, false, true}};
    for (int mast : {0, 1})
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(Primitives(rig, mast, axes[a]) > without[mast][a], shown[mast][a]) << mast << " " << a;
}
