// A sail answers the same whatever was asked of it before: each query that reads the
// built edges or surface builds a dirty sail first, so a fresh sail, a sail built
// beforehand and a sail changed since its last build all answer from their own shape.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "sail/CAsymQuickData.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// The points of a query that hands out a new array and its count.
template <class Ask>
std::vector<Point3i> Take(Ask ask)
{
    int n = 0;
    std::unique_ptr<Point3i[]> owned(ask(n));
    return owned ? std::vector<Point3i>(owned.get(), owned.get() + n) : std::vector<Point3i>();
}

using Query = std::function<std::vector<Point3i>(CBasicSail&)>;

struct NamedQuery {
    const char* name;
    Query ask;
    // Whether a shorter foot moves these points.
    bool followsFoot;
};

std::vector<Point3i> LeechAtHeights(CBasicSail& s)
{
    return {s.GetLeechAtZ(600000, false), s.GetLeechAtZ(900000, true)};
}

const NamedQuery kQueries[] = {
    {"foot", [](CBasicSail& s) { return Take([&](int& n) { return s.GetFootPoints(n); }); }, true},
    {"head", [](CBasicSail& s) { return Take([&](int& n) { return s.GetHeadPoints(n); }); }, false},
    {"leech", [](CBasicSail& s) { return Take([&](int& n) { return s.GetLeechPoints(n); }); }, true},
    {"luff", [](CBasicSail& s) { return Take([&](int& n) { return s.GetLuffPoints(n); }); }, false},
    {"leech stretch", [](CBasicSail& s) { return Take([&](int& n) { return s.GetLeechPoints(0.3, 200000.0, n); }); },
     true},
    {"cross cut", [](CBasicSail& s) { return Take([&](int& n) { return s.GetCrossCutPoints(50.0, 50.0, n); }); },
     true},
    {"leech at height", LeechAtHeights, true},
};

// What may have been asked before: nothing, a build, another edge.
const std::pair<const char*, std::function<void(CBasicSail&)>> kBefore[] = {
    {"nothing", [](CBasicSail&) {}},
    {"a build", [](CBasicSail& s) { s.GetSurface(0.0); }},
    {"the luff", [](CBasicSail& s) { Take([&](int& n) { return s.GetLuffPoints(n); }); }},
};

} // namespace

TEST(CBasicSailRebuildOrderTest, EdgeQueriesOfAFreshSailDoNotDependOnWhatWasAskedBefore)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Main, SailKind::GaffMain}) {
        for (const NamedQuery& q : kQueries) {
            std::vector<Point3i> first;
            for (const auto& [name, before] : kBefore) {
                SCOPED_TRACE(testing::Message() << referencedesigns::Name(kind) << ": " << q.name << " after "
                                                << name);
                std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
                before(*sail);
                const std::vector<Point3i> got = q.ask(*sail);
                ASSERT_FALSE(got.empty());
                if (first.empty())
                    first = got;
                else
                    EXPECT_EQ(got, first);
            }
        }
    }
}

// The reference main's foot measured along the built surface, asked first or after
// the luff.
TEST(CBasicSailRebuildOrderTest, TheReferenceMainsFootHasOneLength)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (bool luffFirst : {false, true}) {
        std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
        if (luffFirst)
            Take([&](int& n) { return main->GetLuffPoints(n); });
        std::vector<Point3i> foot = Take([&](int& n) { return main->GetFootPoints(n); });
        EXPECT_EQ(static_cast<int>(GeomUtil::SumLength(foot.data(), static_cast<int>(foot.size()))), 506770)
            << luffFirst;
    }
}

// A change after a build: the next edge query answers from the changed sail, as a
// sail given the change before its first build does.
TEST(CBasicSailRebuildOrderTest, EdgeQueriesAfterAChangeAnswerFromTheChangedSail)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (const NamedQuery& q : kQueries) {
        SCOPED_TRACE(q.name);
        std::unique_ptr<CBasicSail> changedLate = boat.Sail(SailKind::Main);
        const std::vector<Point3i> before = q.ask(*changedLate);
        changedLate->SetFootLength(changedLate->GetFootLength() - 30000, false, false);
        std::unique_ptr<CBasicSail> changedFirst = boat.Sail(SailKind::Main);
        changedFirst->SetFootLength(changedFirst->GetFootLength() - 30000, false, false);
        const std::vector<Point3i> want = q.ask(*changedFirst);
        EXPECT_EQ(q.ask(*changedLate), want);
        if (q.followsFoot) {
            EXPECT_NE(want, before);
        }
    }
}

// A drag on an asymmetric's girth plot rewrites its sections: a cross cut after the
// drag is the same whether or not the sail was built before it.
TEST(CBasicSailRebuildOrderTest, AnAsymmetricsQuickDragMarksItsSurfaceStale)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::vector<Point3i> cuts[2];
    for (bool builtFirst : {false, true}) {
        std::unique_ptr<CBasicSail> asym = boat.Sail(SailKind::Asym);
        if (builtFirst)
            asym->GetSurface(0.0);
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        asym->SetVZoom(1.0);
        asym->SetVOffset(Point2i(50, 600));
        asym->DrawQuickGirth(&dc, 500, 840, nullptr);
        const int maxGirth = asym->GetAsymQuickData().GetMaxGirth();
        asym->UIEditParam(CAsymQuickData::kEditGirth, 3, Point2i(250, 300));
        ASSERT_NE(asym->GetAsymQuickData().GetMaxGirth(), maxGirth);
        EXPECT_TRUE(asym->IsGeomDirty());
        cuts[builtFirst] = Take([&](int& n) { return asym->GetCrossCutPoints(50.0, 50.0, n); });
    }
    EXPECT_EQ(cuts[true], cuts[false]);
}

// A spinnaker's or asymmetric's luff point after a change of luff length: asked at once
// it is the point the sail gives after an explicit build, for a sail built before the
// change and for one never built.
TEST(CBasicSailRebuildOrderTest, ASpinnakersLuffPointAfterAChangeIsTheRebuiltLuffs)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Asym, SailKind::Spinnaker}) {
        for (bool builtFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << referencedesigns::Name(kind) << (builtFirst ? ", built" : ", fresh"));
            std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
            if (builtFirst)
                sail->GetSurface(0.0);
            const Point3i before = sail->GetLuffAt(0.5, 0);
            sail->SetLuffLength(sail->GetLuffLength() - 100000, false);
            const Point3i asked = sail->GetLuffAt(0.5, 0);
            sail->GetSurface(0.0);
            EXPECT_EQ(asked, sail->GetLuffAt(0.5, 0));
            EXPECT_NE(asked, before);
        }
    }
}


// A section added below the foot of a sail built without one: the next query builds the
// sail with it, so the foot still runs from the tack to the clew, as on a sail given the
// section before its first build, and about as long as the foot without the section.
TEST(CBasicSailRebuildOrderTest, ASectionAddedBelowTheFootKeepsTheFootFromTackToClew)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> plain = boat.Sail(SailKind::Main);
    std::vector<Point3i> plainFoot = Take([&](int& n) { return plain->GetFootPoints(n); });
    ASSERT_GE(plainFoot.size(), 3u);
    const double plainLength = GeomUtil::SumLength(plainFoot.data(), static_cast<int>(plainFoot.size()));
    std::vector<Point3i> feet[2];
    for (bool builtFirst : {false, true}) {
        SCOPED_TRACE(builtFirst ? "built before" : "fresh");
        std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
        if (builtFirst)
            main->GetSurface(0.0);
        main->InsertSection(new CSailSection(*main, 10.0, 40.0, 0.0, 10.0, 5.0, -0.1, 0));
        ASSERT_TRUE(main->HasNegSections());
        std::vector<Point3i>& foot = feet[builtFirst];
        foot = Take([&](int& n) { return main->GetFootPoints(n); });
        ASSERT_GE(foot.size(), 3u);
        EXPECT_EQ(foot.front(), main->GetOrigin(MAST_MAX_BEND));
        EXPECT_EQ(foot.back(), main->GetClew());
        EXPECT_EQ(foot.back(), plainFoot.back());
        // The middle of the foot lies between its ends, not on either.
        const Point3i& middle = foot[foot.size() / 2];
        EXPECT_GT(middle.x, foot.front().x + 100000);
        EXPECT_LT(middle.x, foot.back().x - 100000);
        // Within a millimetre of the foot without the section.
        EXPECT_NEAR(GeomUtil::SumLength(foot.data(), static_cast<int>(foot.size())), plainLength, 100.0);
    }
    EXPECT_EQ(feet[true], feet[false]);
}
