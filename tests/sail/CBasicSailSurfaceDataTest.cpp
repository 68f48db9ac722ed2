// A sail's design taken from another sail.
#include "sail/CBasicSail.h"

#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A source whose sections off the foot carry their own roach, luff roach and luff
// twist depth, one of them a camber of its own.
void ShapeSource(CBasicSail& source)
{
    int k = 0;
    for (CSailSection* s : source.GetSections()) {
        ++k;
        s->SetRoach(20000 + 1000 * k);
        s->SetLuffRoach(5000 + 100 * k);
        s->SetLuffTwistDepth(30000 + 500 * k);
    }
    source.GetSections()[2]->SetCamber(17.0, false);
}

} // namespace

TEST(CBasicSailSurfaceDataTest, CopiedSectionsBelongToTheCopyAndKeepTheSourcesShape)
{
    struct Case {
        CBasicSail::SailType_t type;
        bool takesLuffTwistDepth;
    };
    for (const Case& c : {Case{CBasicSail::Main, false}, Case{CBasicSail::Asym, true},
                          Case{CBasicSail::Spinnaker, true}}) {
        CBasicSail source;
        source.SetSailType(c.type);
        ShapeSource(source);
        source.SetFootParallel(true);
        source.SetSpinLeechPerp(false);
        source.SetEnforceGirth(false);

        CBasicSail sail;
        sail.SetSailType(c.type);
        // A luff that still closes the sail's triangle with its leech and foot: the
        // copied roaches are built at once on this sail's widths.
        sail.SetLuffLength(1500000, false);
        // A different count is replaced whole.
        delete sail.GetSections().back();
        sail.GetSections().pop_back();
        sail.CopySurfaceData(&source);

        ASSERT_EQ(sail.GetNumSections(), source.GetNumSections()) << c.type;
        for (int i = 0; i < sail.GetNumSections(); ++i) {
            CSailSection& got = *sail.GetSections()[i];
            CSailSection& from = *source.GetSections()[i];
            EXPECT_NE(&got, &from);
            EXPECT_EQ(got.GetSail(), &sail);
            EXPECT_EQ(got.GetPosition(), from.GetPosition());
            EXPECT_EQ(got.GetCamber(), from.GetCamber());
            // Read back from the curves over the source's luff at the section's height.
            EXPECT_NEAR(got.GetRoach(), from.GetRoach(), 1.0) << c.type << " section " << i;
            if (c.takesLuffTwistDepth) {
                EXPECT_NEAR(got.GetLuffTwistDepth(), from.GetLuffTwistDepth(), 1.0) << c.type << " section " << i;
            }
        }
        EXPECT_EQ(sail.GetSections()[2]->GetCamber(), 17.0);
        EXPECT_TRUE(sail.GetFootParallel());
        // Only spinnakers take the spinnaker flags.
        const bool spin = c.type != CBasicSail::Main;
        EXPECT_EQ(sail.GetSpinLeechPerp(), !spin) << c.type;
        EXPECT_EQ(sail.GetEnforceGirth(), !spin) << c.type;
        EXPECT_TRUE(sail.IsGeomDirty());
    }
}

TEST(CBasicSailSurfaceDataTest, ASpinnakerTakesTheSourcesQuickDesignToItsOwnFoot)
{
    CBasicSail source;
    source.SetSailType(CBasicSail::Spinnaker);
    CSpinQuickData& from = source.GetSpinQuickData();
    from.SetLuffLength(1500000);
    from.SetFootLength(500000);
    from.SetMaxGirth(800000);
    from.SetFootGirth(480000);
    from.SetMaxGirthPos(55.0);
    from.SetCamberMax(22.0);

    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    sail.SetLuffLength(1200000, false);
    sail.SetFootLength(600000, false, false);
    sail.CopySurfaceData(&source);

    const CSpinQuickData& got = sail.GetSpinQuickData();
    EXPECT_EQ(got.GetLuffLength(), 1200000);
    EXPECT_EQ(got.GetFootLength(), 600000);
    EXPECT_NEAR(got.GetHeadAngle(), 2.0 * std::asin(300000.0 / 1200000.0) * 180.0 / 3.14159265358979, 1e-9);
    EXPECT_EQ(got.GetMaxGirth(), 960000);
    EXPECT_EQ(got.GetFootGirth(), 576000);
    EXPECT_EQ(got.GetMaxGirthPos(), 55.0);
    EXPECT_EQ(got.GetCamberMax(), 22.0);
    EXPECT_FALSE(got.GetKeepHandles());
}

TEST(CBasicSailSurfaceDataTest, ASourceWithOneSectionLeavesTheCopyItsOwnRoach)
{
    CBasicSail source;
    source.SetSailType(CBasicSail::Asym);
    while (source.GetNumSections() > 2) {
        delete source.GetSections().front();
        source.GetSections().erase(source.GetSections().begin());
    }
    delete source.GetSections().back();
    source.GetSections().pop_back();
    CSailSection& only = *source.GetSections()[0];
    ASSERT_GT(only.GetPosition(), 0.0);
    only.SetRoach(12000);
    only.SetLuffRoach(3000);

    CBasicSail sail;
    sail.SetSailType(CBasicSail::Asym);
    sail.CopySurfaceData(&source);
    ASSERT_EQ(sail.GetNumSections(), 1);
    EXPECT_EQ(sail.GetSections()[0]->GetRoach(), only.GetRoach());
    EXPECT_EQ(sail.GetSections()[0]->GetLuffRoach(), only.GetLuffRoach());
}

// A main whose leech is longer than its luff and foot together still takes a design
// with roaches and a parallel foot: its sections are built on widths inside the sail.
TEST(CBasicSailSurfaceDataTest, ASailWhoseEdgesCannotCloseATriangleBuildsTheCopiedSections)
{
    CBasicSail source;
    ShapeSource(source);
    source.SetFootParallel(true);
    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    sail.SetFootLength(539400, false, false);
    sail.SetLeechLength(1634710, false);
    sail.CopySurfaceData(&source);
    for (CSailSection* s : sail.GetSections()) {
        EXPECT_GT(s->GetGirth(), 0) << s->GetPosition();
        EXPECT_LT(s->GetGirth(), sail.GetLeechLength()) << s->GetPosition();
    }
}
