// The design wizard's section builders: sections spread up the luff by added steps,
// their camber and draft from four values, the wizard's opened angles, the twist from
// the foot (or from the head of a gaff topsail, or from the clew section below the
// foot), the quick-section entry through them, and a symmetric spinnaker's sections
// over its shoulder.
#include "sail/CWizardHelper.h"

#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/EntryExitAngles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<double> WizardPositions(CBasicSail& sail)
{
    std::vector<double> p;
    for (CSailSection* s : sail.GetSections())
        p.push_back(s->GetPosition());
    return p;
}

} // namespace

TEST(CWizardHelperTest, HeightsAddUpStepByStepAndTheLastIsTheHead)
{
    CBasicSail sail;
    double camber[4] = {12, 12, 12, 12};
    double draft[4] = {45, 45, 45, 45};
    CWizardHelper::WizardSectionBuilder(&sail, camber, draft, 0.0, 11, 0.0);
    // Tenths added one after another, as the stored designs placed them: the fourth
    // section is at 0.30000000000000004, not 0.3.
    std::vector<double> expected;
    double h = 0.0;
    for (int i = 0; i < 11; ++i, h += 1.0 / 10)
        expected.push_back(h);
    expected.back() = 1.0;
    EXPECT_EQ(WizardPositions(sail), expected);
    EXPECT_NE(sail.GetSections()[3]->GetPosition(), 0.3);
    for (CSailSection* s : sail.GetSections()) {
        EXPECT_NEAR(s->GetCamber(), 12.0, 1e-9);
        EXPECT_NEAR(s->GetDraft(), 45.0, 1e-9);
    }
}

TEST(CWizardHelperTest, TheAnglesOpenBeyondTheArcs)
{
    CBasicSail sail;
    double camber[4] = {8, 11, 13, 10};
    double draft[4] = {48, 45, 42, 40};
    CWizardHelper::WizardSectionBuilder(&sail, camber, draft, 0.0, 4, 0.0);
    for (CSailSection* s : sail.GetSections()) {
        double entry = 0.0;
        double exit = 0.0;
        compute_entry_exit_angles(s->GetCamber() / 100, s->GetDraft() / 100, entry, exit);
        EXPECT_NEAR(s->GetEntryA(), 1.05 * entry, 1e-9) << s->GetPosition();
        EXPECT_NEAR(s->GetExitA(), 1.2 * exit, 1e-9) << s->GetPosition();
    }
}

TEST(CWizardHelperTest, TwistGrowsFromTheFootOrOnAGaffTopsailFromTheHead)
{
    struct Case {
        CBasicSail::SailType_t type;
        std::vector<double> twists;
    };
    const Case cases[] = {
        {CBasicSail::Main, {0.0, 5.0, 10.0, 15.0, 20.0}},
        {CBasicSail::GaffTopsail, {20.0, 15.0, 10.0, 5.0, 0.0}},
    };
    for (const Case& c : cases) {
        CBasicSail sail;
        sail.SetSailType(c.type);
        double camber[4] = {10, 10, 10, 10};
        double draft[4] = {45, 45, 45, 45};
        CWizardHelper::WizardSectionBuilder(&sail, camber, draft, 20.0, 5, 0.0);
        std::vector<double> twists;
        for (CSailSection* s : sail.GetSections())
            twists.push_back(s->GetTwist());
        ASSERT_EQ(twists.size(), c.twists.size());
        for (std::size_t i = 0; i < twists.size(); ++i)
            EXPECT_NEAR(twists[i], c.twists[i], 1e-12) << c.type << " section " << i;
    }
}

// The quick-section entry is the wizard with no clew below the foot.
TEST(CWizardHelperTest, QuickSectionsAreTheWizardsSections)
{
    double camber[4] = {9, 12, 13, 10};
    double draft[4] = {47, 44, 42, 41};
    for (CBasicSail::SailType_t type : {CBasicSail::Main, CBasicSail::GaffTopsail}) {
        CBasicSail quick;
        quick.SetSailType(type);
        quick.SetSectionsQuick(camber, draft, 12.0, 6);
        CBasicSail wizard;
        wizard.SetSailType(type);
        CWizardHelper::WizardSectionBuilder(&wizard, camber, draft, 12.0, 6, 0.0);
        ASSERT_EQ(quick.GetNumSections(), 6);
        ASSERT_EQ(wizard.GetNumSections(), 6);
        for (int i = 0; i < 6; ++i) {
            const CSailSection& q = *quick.GetSections()[i];
            const CSailSection& w = *wizard.GetSections()[i];
            EXPECT_EQ(q.GetPosition(), w.GetPosition());
            EXPECT_EQ(q.GetCamber(), w.GetCamber());
            EXPECT_EQ(q.GetDraft(), w.GetDraft());
            EXPECT_EQ(q.GetEntryA(), w.GetEntryA());
            EXPECT_EQ(q.GetExitA(), w.GetExitA());
            EXPECT_EQ(q.GetTwist(), w.GetTwist());
            EXPECT_EQ(q.GetGirth(), w.GetGirth());
        }
        // Each section was built, its girth the built length.
        for (CSailSection* s : quick.GetSections())
            EXPECT_EQ(s->GetGirth(), s->GetCurveLength());
    }
}

// Below the foot the sail's own section build finds the clew section, and the twist
// is shared out again from it to the head.
TEST(CWizardHelperTest, BelowTheFootTheTwistStartsAtTheClewSection)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    const std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    double camber[4] = {9, 12, 13, 10};
    double draft[4] = {47, 44, 42, 41};
    CWizardHelper::WizardSectionBuilder(sail.get(), camber, draft, 10.0, 5, -0.2);
    const CSailSection* clew = sail->GetClewSection();
    ASSERT_NE(clew, nullptr);
    const double p = clew->GetPosition();
    ASSERT_LT(p, 1.0);
    for (CSailSection* s : sail->GetSections()) {
        EXPECT_NEAR(s->GetTwist(), (s->GetPosition() - p) / (1.0 - p) * 10.0, 1e-12) << s->GetPosition();
        EXPECT_TRUE(s->IsDirty());
    }
    EXPECT_EQ(sail->GetSections().back()->GetTwist(), 10.0);
}

TEST(CWizardHelperTest, ASpinnakersSectionsFollowTheShoulderAtDraftFifty)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    double camber[3] = {18, 24, 20};
    double ellipse[3] = {0.4, 0.5, 0.45};
    CWizardHelper::WizardSpinSectionBuilder(&sail, camber, ellipse, 0.6, 6);
    ASSERT_EQ(sail.GetNumSections(), 6);
    EXPECT_EQ(sail.GetSections().back()->GetPosition(), 1.0);
    for (CSailSection* s : sail.GetSections()) {
        EXPECT_EQ(s->GetDraft(), 50.0);
        // Nothing was built: the sections wait for the operations that follow.
        EXPECT_TRUE(s->IsDirty());
    }
    const CSailSection& foot = *sail.GetSections()[0];
    const CSailSection& shoulder = *sail.GetSections()[3];
    const CSailSection& head = *sail.GetSections()[5];
    EXPECT_NEAR(foot.GetCamber(), 18.0, 1e-6);
    EXPECT_NEAR(shoulder.GetPosition(), 0.6, 1e-12);
    EXPECT_NEAR(shoulder.GetCamber(), 24.0, 1e-3);
    EXPECT_NEAR(shoulder.GetEllipse(), 0.5, 1e-3);
    EXPECT_NEAR(head.GetCamber(), 20.0, 1e-6);
    EXPECT_NEAR(head.GetEllipse(), 0.45, 1e-6);
}
