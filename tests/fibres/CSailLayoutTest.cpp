// The layout base: measures on the layout's mold, their selection rules and the pick
// points of the shown and selected ones.
#include "fibres/CSailLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "geometry/fiberSelectPoint.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <vector>

namespace sailLayout_test {

using testsupport::TestMold;

// The derived layouts rebuild the defined measures; this one adds them by hand.
class LayoutWithDefined : public CSailLayout {
public:
    // The new measures take the mold the layout holds at the time of the call, which is null in
    // the tests that never set one.
    void AddDefined(int n)
    {
        for (int i = 0; i < n; ++i)
            definedDensityMeasures.push_back(new CFiberDensityMeasureDefined(mold));
    }
};

// Distances on the surface are twice the straight ones.
class StretchedMold : public TestMold {
public:
    // Same dimensions as the plain mold in the remeasuring test, so the doubled distance is the
    // only difference a measure can notice.
    StretchedMold() : TestMold(100000.0, 200000.0, 20000.0) {}
    // The qualified call reaches the straight distance; an unqualified one would call this
    // override again without end.
    double GetGeoDistance(Point3i a, Point3i b) override { return 2.0 * TestMold::GetGeoDistance(a, b); }
};

// Collects the flags in list order, so one comparison shows both that the right measure is
// selected and that no other one is.
std::vector<bool> DistanceSelection(CSailLayout& layout)
{
    std::vector<bool> s;
    for (auto it = layout.DistanceMeasures_begin(); it != layout.DistanceMeasures_end(); ++it)
        s.push_back((*it)->Selected());
    return s;
}

TEST(CSailLayoutTest, KindMoldAndMeasureLists)
{
    TestMold mold(100000.0, 200000.0, 20000.0);
    CSailLayout layout;
    EXPECT_EQ(layout.GetType(), CSailLayout::fibre_layout);
    EXPECT_EQ(CSailLayout(CSailLayout::tape_layout).GetType(), CSailLayout::tape_layout);
    EXPECT_EQ(layout.GetMold(), nullptr);
    layout.SetMold(&mold);
    layout.AddDistanceMeasure();
    layout.AddDistanceMeasure();
    layout.AddDensityMeasure();
    EXPECT_EQ(layout.GetNumDistanceMeasures(), 2);
    EXPECT_EQ(layout.GetNumDensityMeasures(), 1);
    EXPECT_EQ(layout.GetDensityMeasureAt(0)->GetMold(), &mold);
    // With two measures the valid indices are 0 and 1, so 2 is the first one past the end. The
    // getters answer null for it and for a negative index.
    EXPECT_EQ(layout.GetDistanceMeasureAt(2), nullptr);
    EXPECT_EQ(layout.GetDistanceMeasureAt(-1), nullptr);
    EXPECT_EQ(layout.GetDensityMeasureDefinedAt(0), nullptr);

    // Held so that the deletion below can be checked by identity: the survivor must be this same
    // object moved down to index 0.
    CFiberDistMeasure* second = layout.GetDistanceMeasureAt(1);
    // The bad indices are one below the start and one past the end. The density list holds a
    // single measure, so its end is 1 where the distance list's is 2.
    for (int bad : {-1, 2}) {
        layout.DeleteDistanceMeasure(bad);
        layout.DeleteDensityMeasure(bad == 2 ? 1 : bad);
    }
    EXPECT_EQ(layout.GetNumDistanceMeasures(), 2);
    EXPECT_EQ(layout.GetNumDensityMeasures(), 1);
    layout.DeleteDistanceMeasure(0);
    EXPECT_EQ(layout.GetDistanceMeasureAt(0), second);
    layout.DeleteDensityMeasure(0);
    EXPECT_EQ(layout.GetNumDensityMeasures(), 0);
}

TEST(CSailLayoutTest, ANewMoldRemeasuresTheDistances)
{
    TestMold plain(100000.0, 200000.0, 20000.0);
    StretchedMold stretched;
    LayoutWithDefined layout;
    layout.SetMold(&plain);
    layout.AddDistanceMeasure();
    layout.AddDensityMeasure();
    layout.AddDefined(1);
    CFiberDistMeasure* d = layout.GetDistanceMeasureAt(0);
    // The points differ by 3000 in x and 4000 in z, so the plain mold gives sqrt(3000² + 4000²) =
    // 5000.
    d->SetP1(Point3i(0, 0, 1000));
    d->SetP2(Point3i(3000, 0, 5000));
    EXPECT_DOUBLE_EQ(d->GetDistance(), 5000.0);
    // The end points are not set again, so 10000 can only come from SetMold making the measure
    // recompute its stored distance on the new mold.
    layout.SetMold(&stretched);
    EXPECT_DOUBLE_EQ(d->GetDistance(), 10000.0);
    EXPECT_EQ(layout.GetDensityMeasureAt(0)->GetMold(), &stretched);
    EXPECT_EQ(layout.GetDensityMeasureDefinedAt(0)->GetMold(), &stretched);
}

TEST(CSailLayoutTest, SelectionRules)
{
    // No mold is set: selection has to work on the lists alone.
    LayoutWithDefined layout;
    for (int i = 0; i < 3; ++i) {
        layout.AddDistanceMeasure();
        layout.AddDensityMeasure();
    }
    layout.AddDefined(2);
    layout.SetSelectedDistanceMeasure(1);
    EXPECT_EQ(DistanceSelection(layout), (std::vector<bool>{false, true, false}));
    // -2 and the count leave the selection; -1 clears it.
    layout.SetSelectedDistanceMeasure(-2);
    layout.SetSelectedDistanceMeasure(3);
    EXPECT_EQ(DistanceSelection(layout), (std::vector<bool>{false, true, false}));
    layout.SetSelectedDistanceMeasure(-1);
    EXPECT_EQ(DistanceSelection(layout), (std::vector<bool>{false, false, false}));

    // The flag picks the list, false for the free measures and true for the defined ones. The
    // second call must not clear the first, as each list keeps its own selection.
    layout.SetSelectedDensityMeasure(2, false);
    layout.SetSelectedDensityMeasure(0, true);
    EXPECT_TRUE(layout.GetDensityMeasureAt(2)->Selected());
    EXPECT_TRUE(layout.GetDensityMeasureDefinedAt(0)->Selected());
    // Out of the free list: every free measure unselected, the defined ones kept.
    layout.SetSelectedDensityMeasure(3, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(layout.GetDensityMeasureAt(i)->Selected()) << i;
    EXPECT_TRUE(layout.GetDensityMeasureDefinedAt(0)->Selected());
    EXPECT_FALSE(layout.GetDensityMeasureDefinedAt(1)->Selected());
}

TEST(CSailLayoutTest, PickPointsOfShownSelectedMeasures)
{
    LayoutWithDefined layout;
    for (int i = 0; i < 4; ++i) {
        layout.AddDistanceMeasure();
        layout.AddDensityMeasure();
    }
    layout.AddDefined(1);
    // Index 3 matches neither end number (0 or 1) nor either kind (1 or 2), so swapped fields in a
    // pick point would show up.
    CFiberDensityMeasure* density = layout.GetDensityMeasureAt(3);
    density->SetP1(Point3i(1, 2, 3));
    density->SetP2(Point3i(4, 5, 6));
    density->SetShow(true);
    density->SetSelected(true);
    // Selected but hidden: nothing.
    layout.GetDensityMeasureAt(1)->SetShow(false);
    layout.GetDensityMeasureAt(1)->SetSelected(true);
    // Its points are never set, so the expected values below are read back from the measure
    // itself.
    CFiberDistMeasure* distance = layout.GetDistanceMeasureAt(0);
    distance->SetShow(true);
    distance->SetSelected(true);
    // A defined measure adds no pick points even when shown and selected.
    layout.GetDensityMeasureDefinedAt(0)->SetShow(true);
    layout.GetDensityMeasureDefinedAt(0)->SetSelected(true);

    std::vector<fiberSelectPoint> picks(1); // appended to, never cleared
    layout.GetMeasurementSelectPoints(picks);
    // One entry already there, two ends of the density measure and two of the distance measure
    // make 5. The hidden measure or the defined one would each raise it by 2.
    ASSERT_EQ(picks.size(), 5u);
    // Here end is 0 for P1 and 1 for P2, index is the measure's place in its own list, and kind is
    // 1 for density and 2 for distance.
    struct Want {
        Point3i model;
        int end, index, kind;
    };
    // The order matters: density measures come before distance measures, and P1 before P2.
    const Want want[] = {{Point3i(1, 2, 3), 0, 3, 1}, {Point3i(4, 5, 6), 1, 3, 1},
                         {distance->GetP1(), 0, 0, 2}, {distance->GetP2(), 1, 0, 2}};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Skips the entry that was in the vector before the call.
        const fiberSelectPoint& p = picks[k + 1];
        EXPECT_EQ(p.screenPoint, Point2i(0, 0));
        EXPECT_EQ(p.modelPoint, want[k].model);
        EXPECT_EQ(p.pickRadius, 5);
        EXPECT_EQ(p.index, want[k].end);
        EXPECT_EQ(p.ownerId, want[k].index);
        EXPECT_EQ(static_cast<int>(p.selType), want[k].kind);
        EXPECT_TRUE(p.enabled);
    }
}

} // namespace sailLayout_test
