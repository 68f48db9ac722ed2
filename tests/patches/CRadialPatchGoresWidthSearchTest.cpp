// The search for the gores' common width on a tack ply of the reference main: the
// first estimate narrowed for long or short plies, the retries at three quarters of
// the width while no trial fits, and the widths marked solved whatever came of it.
#include "patches/CRadialPatchGores.h"

#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Gores whose search is reached from the test; failing makes every trial fail.
class WidthSearchedGores : public CRadialPatchGores {
public:
    using CRadialPatchGores::CRadialPatchGores;
    using CRadialPatchGores::CalculateWidthsIterative;
    using CRadialPatchGores::estimate_width;
    bool failing = false;
    std::vector<double> tried;

protected:
    void ComputeLastGoreWidth(Point2d* curve, int n, double& width, bool& ok) override
    {
        tried.push_back(GetRadialGoreList()->front().width);
        if (failing) {
            ok = false;
            return;
        }
        CRadialPatchGores::ComputeLastGoreWidth(curve, n, width, ok);
    }
};

struct CRadialPatchGoresWidthSearchTest : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailPatch* patch = nullptr;
    CPatchLayer* ply = nullptr;
    std::unique_ptr<WidthSearchedGores> gores;

    CRadialPatchGoresWidthSearchTest()
    {
        int index = 0;
        patch = sail->GetPatch(PatchLocation::Tack, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 25.0, 25.0, CPatchLayer::Gores, true, false);
        patch->GetLayerList().push_back(ply);
        gores = std::make_unique<WidthSearchedGores>(sail.get(), patch);
        gores->SetNumGores(6);
        gores->UpdateGores(CPatchLayer::Gores);
        gores->SetLayerData(ply);
    }
    void Search()
    {
        int n = 0;
        Point2d* curve = gores->GetCurvePoints(n);
        gores->CalculateWidthsIterative(curve, n);
    }
};

TEST_F(CRadialPatchGoresWidthSearchTest, FirstEstimateIsNarrowedForLongOrShortPlies)
{
    const double even = gores->estimate_width(10.0, 10.0);
    ASSERT_GT(even, 0.0);
    struct Case {
        double length;
        double width;
        bool narrowed;
    };
    for (const Case c : {Case{40.0, 10.0, false}, Case{40.1, 10.0, true}, Case{2.5, 10.0, false},
                         Case{2.4, 10.0, true}}) {
        SCOPED_TRACE(c.length);
        EXPECT_DOUBLE_EQ(gores->estimate_width(c.length, c.width), c.narrowed ? even * 0.3 : even);
    }
}

TEST_F(CRadialPatchGoresWidthSearchTest, WhileNoTrialFitsTheWidthShrinksFiveTimesAndIsThenTaken)
{
    gores->failing = true;
    Search();
    ASSERT_EQ(gores->tried.size(), 6u);
    for (size_t i = 1; i < gores->tried.size(); ++i)
        EXPECT_DOUBLE_EQ(gores->tried[i], gores->tried[i - 1] * 0.75);
    EXPECT_EQ(gores->GetRadialGoreList()->back().width, gores->tried.back());
    EXPECT_FALSE(gores->IsWidthsDirty());

    // Solved widths are not searched again until marked.
    gores->tried.clear();
    Search();
    EXPECT_TRUE(gores->tried.empty());
}

TEST_F(CRadialPatchGoresWidthSearchTest, SolvedWidthMakesTheLastGoreAsWideAsTheOthers)
{
    Search();
    EXPECT_FALSE(gores->IsWidthsDirty());
    ASSERT_GE(gores->tried.size(), 2u);
    EXPECT_LE(gores->tried.size(), 1u + 14u);
    // One more trial at the solved width: the last gore comes out within the tolerance.
    const double w = gores->GetRadialGoreList()->front().width;
    gores->failing = false;
    gores->SetGoresDirty();
    gores->DevelopGores();
    const double luff = sail->GetLuffLength();
    EXPECT_NEAR(gores->GetDevelopedGores().back()->GetOuterWidth() / (luff / 100.0), w, 0.05);
}

} // namespace
