// The edits of the 2D views: a drag on the last plot drawn, typed values with and
// without the proportional scaling of the others (never from an old 0), the roach of
// the battens counted two ways, the detail drags, a window placed by a click and the
// window link groups.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using referencedesigns::SailKind;
using ET = CSailSection::ParamType_t;

struct DesignEdits : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    platform::RecordingCanvas canvas{900, 300};
    DesignEdits()
    {
        main->AddIMSBattens(4, false);
        main->SetVRenderScale(900, 300, 1.0, CPoint(0, 0), false);
    }
    std::vector<CSailSection*>& Sections() { return main->GetSections(); }
};

// A drag to the plot's zero line sets the value 0; a drag on the ellipse plot to 45
// stores 0.45 on a symmetric spinnaker only.
TEST_F(DesignEdits, DragOnTheLastPlotDrawn)
{
    Sections()[2]->SetParam(ET::Twist, 4.0, false);
    {
        CDC dc(&canvas);
        main->DrawTwist(&dc, 900, 300, nullptr);
    }
    main->UIEditParam(ET::Twist, 2, CPoint(123, main->GetVOffset().y), false);
    EXPECT_EQ(Sections()[2]->GetTwist(), 0.0);
    EXPECT_TRUE(main->IsGeomDirty());
    const int up = static_cast<int>(main->GetPlotYScale() * 2);
    main->UIEditParam(ET::Twist, 2, CPoint(0, main->GetVOffset().y - up), false);
    EXPECT_DOUBLE_EQ(Sections()[2]->GetTwist(), up / main->GetPlotYScale());

    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    spin->SetVRenderScale(900, 300, 1.0, CPoint(0, 0), false);
    for (CBasicSail* sail : {spin.get(), main.get()}) {
        {
            CDC dc(&canvas);
            sail->DrawEllipse(&dc, 900, 300, nullptr);
        }
        const double before = sail->GetSections()[1]->GetEllipse();
        const int y = sail->GetVOffset().y - static_cast<int>(std::lround(45 * sail->GetPlotYScale()));
        sail->UIEditParam(ET::EllipseFactor, 1, CPoint(0, y), false);
        if (sail == spin.get())
            EXPECT_NEAR(sail->GetSections()[1]->GetEllipse(), 0.45, 0.01);
        else
            EXPECT_EQ(sail->GetSections()[1]->GetEllipse(), before);
    }
}

// A drag before any plot was drawn has no scale to read: nothing changes.
TEST_F(DesignEdits, DragWithoutAPlotChangesNothing)
{
    CBasicSail fresh;
    const double twist = fresh.GetSections()[1]->GetTwist();
    fresh.UIEditParam(ET::Twist, 1, CPoint(10, 10), false);
    EXPECT_EQ(fresh.GetSections()[1]->GetTwist(), twist);
}

// A typed value scales the others in proportion; from an old value of 0 they are left
// as they are instead of becoming infinite.
TEST_F(DesignEdits, TypedValuesScaleTheOthersUnlessTheOldWasZero)
{
    Sections()[1]->SetParam(ET::Draft, 40.0, false);
    Sections()[2]->SetParam(ET::Draft, 44.0, false);
    main->EditSectionParam(50.0, 1, ET::Draft, true);
    EXPECT_DOUBLE_EQ(Sections()[1]->GetDraft(), 50.0);
    EXPECT_DOUBLE_EQ(Sections()[2]->GetDraft(), 55.0);

    Sections()[1]->SetParam(ET::Camber, 0.0, false);
    const double other = Sections()[2]->GetCamber();
    main->EditSectionParam(10.0, 1, ET::Camber, true);
    EXPECT_DOUBLE_EQ(Sections()[1]->GetCamber(), 10.0);
    EXPECT_DOUBLE_EQ(Sections()[2]->GetCamber(), other);
    EXPECT_TRUE(std::isfinite(Sections()[2]->GetCamber()));

    const int n = static_cast<int>(Sections().size());
    EXPECT_THROW(main->EditSectionParam(1.0, n, ET::Draft, false), std::out_of_range);
    EXPECT_THROW(main->UIEditParam(ET::Draft, -1, CPoint(0, 0), false), std::out_of_range);

    main->EditParamScale(ET::Draft, 0.1);
    EXPECT_DOUBLE_EQ(Sections()[1]->GetDraft(), 55.0);
    main->EditParamScale(ET::Draft, -1.0);
    EXPECT_DOUBLE_EQ(main->GetParamMax(ET::Draft), 0.0);
    for (CSailSection* s : Sections())
        s->SetParam(ET::EntryAngle, -3.0, false);
    EXPECT_EQ(main->GetParamMax(ET::EntryAngle), 0.0);
}

// The typed roach counts the leech battens, the dragged roach the whole batten list;
// index 0 (the plot's start point) changes nothing but still marks the geometry.
TEST_F(DesignEdits, RoachIndicesCountBattensTwoWays)
{
    std::vector<CSailBatten*>& battens = main->GetBattenList();
    ASSERT_GE(battens.size(), 3u);
    battens[0]->SetIsLuffFootBatten(true);
    const std::vector<CSailBatten*> leech = main->GetLeechBattens();
    ASSERT_EQ(leech.front(), battens[1]);
    main->EditSectionParam(12345.0, 1, ET::Roach, false);
    EXPECT_EQ(battens[1]->GetRoach(), 12345);

    {
        CDC dc(&canvas);
        main->DrawRoach(&dc, 900, 300, nullptr);
    }
    const int r0 = battens[0]->GetRoach();
    main->rebuild_surface();
    main->UIEditParam(ET::Roach, 0, CPoint(0, 0), false);
    EXPECT_EQ(battens[0]->GetRoach(), r0);
    EXPECT_TRUE(main->IsGeomDirty());
    main->UIEditParam(ET::Roach, 1, CPoint(0, main->GetVOffset().y), false);
    EXPECT_EQ(battens[0]->GetRoach(), 0) << "index 1 is the first batten of the whole list";

    // Scaling from a batten whose old roach was 0 leaves the others.
    main->EditSectionParam(0.0, 1, ET::Roach, false);
    const int other = battens[2]->GetRoach();
    main->EditSectionParam(20000.0, 1, ET::Roach, true);
    EXPECT_EQ(battens[1]->GetRoach(), 20000);
    EXPECT_EQ(battens[2]->GetRoach(), other);
    // From a roach of 20000 to 10000 every other batten halves.
    main->EditSectionParam(10000.0, 1, ET::Roach, true);
    EXPECT_EQ(battens[2]->GetRoach(), other / 2);
}

// Kinds 0 and 1 are an internal error; a reef drag marks every patch outline, even
// with an index that names no reef; a Cunningham drag at the tack's height sets 0.
TEST_F(DesignEdits, DetailDrags)
{
    platform::CapturingMessageSink sink;
    selectPoint wrong(Point2i(0, 0), Point2d(0, 0), 5, 0, axis_type{0}, object_type{1}, 0);
    main->UIUpdateDetail(&wrong, false, 0.0);
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_EQ(sink.Last().text, "Internal Error, wrong selection point for details");
    EXPECT_EQ(sink.Last().caption, "ERROR");

    main->InitDefaultPatches();
    std::vector<CPatchLayer*> layers;
    for (CSailPatch* p : main->GetPatchList()) {
        auto* ply = new CPatchLayer(main.get(), p, 20.0, 20.0, CPatchLayer::Stack, false, false);
        p->GetLayerList().push_back(ply);
        layers.push_back(ply);
    }
    ASSERT_FALSE(layers.empty());
    for (CPatchLayer* l : layers) {
        Point2d lo;
        Point2d hi;
        l->GetBoundingBox(lo, hi);
        ASSERT_FALSE(l->IsOutlineDirty());
    }
    selectPoint reef(Point2i(10, 10), Point2d(0, 0), 5, 77, axis_type{0}, object_type{2}, 0);
    main->UIUpdateDetail(&reef, false, 0.0);
    for (CPatchLayer* l : layers)
        EXPECT_TRUE(l->IsOutlineDirty());

    main->SetVRenderScale(900, 700, 1.0, CPoint(0, 0), false);
    const double s = main->GetVRenderScale();
    const int ty = main->GetVOffset().y - modelunits::roundHalfUp(main->GetOrigin(MAST_MAX_BEND).z * s);
    selectPoint cunningham(Point2i(60, ty), Point2d(0, 0), 5, 0, axis_type{0}, object_type{3}, 0);
    main->SetCunninghamHeight(20.0);
    main->UIUpdateDetail(&cunningham, false, 0.0);
    EXPECT_NEAR(main->GetCunninghamHeight(), 0.0, 1e-9);
    selectPoint other(Point2i(10, 10), Point2d(0, 0), 5, 0, axis_type{0}, object_type{11}, 0);
    main->UIUpdateDetail(&other, false, 0.0);
    EXPECT_EQ(sink.Count(), 1);
}

// A click at the head's screen height places a window at luff position 100, without
// marking the geometry.
TEST_F(DesignEdits, WindowPlacedByAClick)
{
    main->SetVRenderScale(900, 700, 1.0, CPoint(0, 0), false);
    main->rebuild_surface();
    const double s = main->GetVRenderScale();
    const Point3i head = main->GetHead(false, MAST_MAX_BEND);
    const int hy = main->GetVOffset().y - static_cast<int>(std::floor(head.z * s + 0.5));
    main->AddWindowUI(Point2i(main->GetVOffset().x + 100, hy), false);
    ASSERT_EQ(main->GetWindows().size(), 1u);
    EXPECT_DOUBLE_EQ(main->GetWindows()[0]->GetLuffPosition(false), 100.0);
    EXPECT_FALSE(main->IsGeomDirty());
}

// Groups: an empty one adds nothing; deleting a window removes the groups holding it
// and renumbers the rest; the dimensions skip indices that name no window.
TEST_F(DesignEdits, WindowLinkGroups)
{
    for (double p : {20.0, 40.0, 60.0, 80.0})
        main->GetWindows().push_back(new CSailWindow(main.get(), p, 30000.0 + p * 1000, CString("W")));
    main->StartWindowGroup();
    main->EndWindowGroup();
    EXPECT_TRUE(main->GetWindowLinks().empty());
    for (const std::vector<int>& g : {std::vector<int>{0, 1}, std::vector<int>{2, 3}, std::vector<int>{0, 9, 3, 2}}) {
        main->StartWindowGroup();
        for (int w : g)
            main->AddWindowToLinkGroup(w);
        main->SetViewDirty(false);
        main->EndWindowGroup();
        EXPECT_TRUE(main->IsViewDirty());
    }
    int width = -1;
    int height = -1;
    double area = -1.0;
    main->GetWindowDims(2, width, height, area);
    const Point3i a = main->GetWindows()[0]->GetPoint3d(main.get());
    const Point3i d = main->GetWindows()[3]->GetPoint3d(main.get());
    EXPECT_EQ(height, std::abs(d.z - a.z));
    EXPECT_GT(area, 0.0);
    width = height = -1;
    area = -1.0;
    main->GetWindowDims(5, width, height, area);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(area, -1.0);

    main->StartWindowGroup();
    main->AddWindowToLinkGroup(3);
    main->DeleteWindow(1);
    ASSERT_EQ(main->GetWindowLinks().size(), 2u);
    EXPECT_EQ(main->GetWindowLinks()[0].m_windows, (std::vector<int>{1, 2}));
    EXPECT_EQ(main->GetWindowLinks()[1].m_windows, (std::vector<int>{0, 8, 2, 1}));
    EXPECT_EQ(main->GetWindows().size(), 3u);
    main->EndWindowGroup();
    EXPECT_EQ(main->GetWindowLinks().back().m_windows, (std::vector<int>{2}));
    main->DeleteWindowLink(7);
    main->DeleteWindowLink(0);
    EXPECT_EQ(main->GetWindowLinks().size(), 2u);
}

} // namespace
