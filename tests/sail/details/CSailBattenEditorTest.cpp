// A batten in the 2D design editor on the reference main: drawn only in the side view
// with its three handles, and what dragging the roach and leech handles changes.
#include "sail/details/CSailBatten.h"

#include "ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

namespace {

using referencedesigns::SailKind;
using Kind = platform::RecordingCanvas::Kind;

// The editor's transform: 1 pixel per 0.5 m, origin at (100, 400).
constexpr double kScale = 1.0 / 5000;
const Point2i kEditorOrigin(100, 400);

Point2i Screen(const Point3i& p)
{
    return Point2i(modelunits::roundHalfUp(p.x * kScale + kEditorOrigin.x), modelunits::roundHalfUp(kEditorOrigin.y - p.z * kScale));
}

struct BattenEditor : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    std::list<selectPoint*> handles;
    BattenEditor()
    {
        main->SetVOffset(kEditorOrigin);
        main->SetVRenderScale(kScale);
    }
    ~BattenEditor() override
    {
        for (selectPoint* p : handles)
            delete p;
    }
    selectPoint Handle(int index, int number)
    {
        return selectPoint(Point2i(0, 0), Point2d(0, 0), 3, number, axis_type{}, static_cast<object_type>(1), index);
    }
};

TEST_F(BattenEditor, OnlyTheSideViewShowsTheBattenAndItsHandles)
{
    CSailBatten b(*main, false, 50.0, 100000, 90.0, 3000);
    b.SetNumber(2);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    b.Draw(&dc, static_cast<ViewAxisType_t>(1), 640, 480, handles);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(handles.empty());

    b.Draw(&dc, static_cast<ViewAxisType_t>(2), 640, 480, handles);
    ASSERT_EQ(handles.size(), 3u);
    int i = 0;
    for (const selectPoint* h : handles) {
        EXPECT_EQ(h->subIndex, i);
        EXPECT_EQ(h->index, 2);
        EXPECT_EQ(static_cast<int>(h->objectType), 1);
        EXPECT_EQ(static_cast<int>(h->axis), i == 0 ? 0 : 1);
        ++i;
    }
    EXPECT_EQ(handles.front()->screenPoint, Screen(b.GetInnerEndPoint()));
    EXPECT_EQ(handles.back()->screenPoint, Screen(b.GetLeechPoint()));
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.colour, platform::Rgba(0, 0, 255, 255));
    // Three handle markers and the red outer end.
    EXPECT_EQ(canvas.OfKind(Kind::FillEllipse).size(), 4u);

    canvas.Reset();
    b.SetSelected(true);
    b.Draw(&dc, static_cast<ViewAxisType_t>(2), 640, 480, handles);
    EXPECT_EQ(canvas.OfKind(Kind::Polyline)[0].pen.colour, platform::Rgba(255, 0, 0, 255));
}

// The GDI+ view draws the line alone without a list; an intermediate batten has no
// roach handle there, though its marker is drawn.
TEST_F(BattenEditor, GdiPlusViewAddsHandlesOnlyWithAList)
{
    CSailBatten b(*main, false, 50.0, 100000, 90.0, 3000);
    b.SetIsIntermediateBatten(true);
    platform::RecordingCanvas canvas;
    {
        Gdiplus::Graphics g(&canvas);
        b.Draw(g, static_cast<ViewAxisType_t>(2), 640, 480, nullptr, false);
    }
    ASSERT_EQ(canvas.Primitives().size(), 1u);
    EXPECT_EQ(canvas.Primitives()[0].pen.colour, platform::Rgba(0, 0, 255, 255));
    EXPECT_EQ(canvas.Primitives()[0].points.back(), platform::PointD(Screen(b.GetOuterEndPoint()).x,
                                                                      Screen(b.GetOuterEndPoint()).y));
    canvas.Reset();
    {
        Gdiplus::Graphics g(&canvas);
        b.Draw(g, static_cast<ViewAxisType_t>(2), 640, 480, &handles, false);
    }
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles.front()->subIndex, 0);
    EXPECT_EQ(handles.back()->subIndex, 2);
    EXPECT_EQ(canvas.OfKind(Kind::FillEllipse).size(), 4u);
}

// With sections parallel to the foot a fifth, red marker shows where the batten's
// section line meets the straight luff.
TEST_F(BattenEditor, FootParallelSailMarksTheSectionAtTheLuff)
{
    main->SetFootParallel(true);
    CSailBatten b(*main, false, 50.0, 100000, 90.0, 3000);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    b.Draw(&dc, static_cast<ViewAxisType_t>(2), 640, 480, handles);
    const auto markers = canvas.OfKind(Kind::FillEllipse);
    ASSERT_EQ(markers.size(), 5u);
    const Point3i O = main->GetOrigin(MAST_MAX_BEND);
    const Point3i H = main->GetHead(true, MAST_MAX_BEND);
    const auto& r = markers.back().rect;
    const double cx = r.x + r.width / 2;
    const double cy = r.y + r.height / 2;
    // On the straight luff line in the picture, between tack and head.
    const Point2i sO = Screen(O);
    const Point2i sH = Screen(H);
    const double t = (cy - sO.y) / (sH.y - sO.y);
    EXPECT_GT(t, 0.2);
    EXPECT_LT(t, 0.8);
    EXPECT_NEAR(cx, sO.x + t * (sH.x - sO.x), 1.5);
}

TEST_F(BattenEditor, RoachHandleDraggedToTheLuffSideGivesANegativeRoach)
{
    CSailBatten b(*main, false, 50.0, 100000, 90.0, 3000);
    const Point2i onLeech = Screen(b.GetLeechPoint());
    selectPoint roach = Handle(1, 0);
    b.SetDirty(false);
    b.UpdateUI(&roach, Point2i(onLeech.x - 10, onLeech.y), false, 0);
    EXPECT_LT(b.GetRoach(), 0);
    EXPECT_TRUE(b.IsDirty());
    b.UpdateUI(&roach, Point2i(onLeech.x + 10, onLeech.y), false, 0);
    EXPECT_GT(b.GetRoach(), 0);
    // Ten pixels at 5000 units a pixel, square to a leech leaning some 20 degrees, to
    // the pixel the leech point was rounded to.
    const Point3i lean = main->GetHeadAft() - main->GetClew();
    const double square = 10 * std::fabs(lean.z) / lean.norm() * 5000;
    EXPECT_NEAR(b.GetRoach(), square, 5000);
}

TEST_F(BattenEditor, LeechHandleBelowTheClewMakesAFootBattenAndBackAgain)
{
    CSailBatten b(*main, false, 50.0, 100000, 90.0, 3000);
    selectPoint leech = Handle(2, 0);
    const Point2i clew = Screen(main->GetClew());
    b.UpdateUI(&leech, Point2i(clew.x - 20, clew.y + 20), false, 0);
    EXPECT_TRUE(b.GetIsLuffFootBatten());
    EXPECT_EQ(b.GetLeechPosition(), 0.0);
    EXPECT_GT(b.GetFootPosition(), 0.0);
    EXPECT_LT(b.GetFootPosition(), 100.0);

    // Aft of the clew the foot batten turns back into a leech batten.
    const Point2i halfway = Screen(main->GetClew() + (main->GetHeadAft() - main->GetClew()) / 2);
    b.UpdateUI(&leech, Point2i(clew.x + 20, halfway.y), false, 0);
    EXPECT_FALSE(b.GetIsLuffFootBatten());
    EXPECT_EQ(b.GetFootPosition(), 100.0);
    EXPECT_NEAR(b.GetLeechPosition(), 50.0, 1.0);
}

} // namespace
