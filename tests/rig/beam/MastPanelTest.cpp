// Spar panels: defaults, edits, result rows and the stored record of old schemas.
#include "rig/beam/MastPanel.h"

#include "rig/beam/MastPanelResults.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "../RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace mastpaneltest {

// A beam material record.
void PanelMaterial(rigfixture::Bytes& b)
{
    // The second double, 7.2e10, is the modulus that GetYoungs gives back once a panel record
    // holding this material is read. The name is the key that the tests below erase from the
    // material library.
    b.Class("BeamMaterial", 1).Double(0.33).Double(7.2e10).Double(2800).Double(0.33).Text("MastPanelTestAlloy").Bool(false).Double(0);
}

} // namespace mastpaneltest

using namespace mastpaneltest;

// The expected numbers hang together through the default area of 0.005: 3.5e8 / 0.005 gives a
// modulus of 7e10, and 13.5 / 0.005 a density of 2700. At that modulus 1.4e6 and 7e5 stand for
// area moments of 2e-5 and 1e-5. The torsional value is 7e10 / 2.6 * 3e-5, the shear modulus for a
// Poisson's ratio of 0.3 times the first default moment. A change to the default section or
// material has to change these numbers with it.
TEST(MastPanelTest, DefaultsCarryTheStiffnessesOfTheDefaultSection)
{
    const MastPanel p("Panel 2", 40.0);
    EXPECT_EQ(p.name, "Panel 2");
    EXPECT_EQ(p.topHeight.value, 40.0);
    EXPECT_DOUBLE_EQ(p.axialStiffness.value, 3.5e8);
    EXPECT_DOUBLE_EQ(p.lateralBendingStiffness.value, 1.4e6);
    EXPECT_DOUBLE_EQ(p.longitudinalBendingStiffness.value, 7e5);
    EXPECT_NEAR(p.torsionalStiffness.value, 8.076923e5, 0.1);
    EXPECT_DOUBLE_EQ(p.massPerMetre.value, 13.5);
    EXPECT_EQ(p.sectionShape, "Elip");
    // A panel without results is marked dirty and reports -1 as its stress, so -1 must not be
    // taken for a computed value.
    EXPECT_TRUE(p.GetPanelResultsDirty());
    EXPECT_EQ(p.GetPanelMaxStress(), -1.0);
}

TEST(MastPanelTest, EditsAddDeltasTakeAbsolutesAndLeaveSectionsAndResults)
{
    MastPanel target;
    // The target's own flag is set as well, which makes the flag checks below tell whether an edit
    // replaces it.
    target.wallThickness = {0.004, true};
    target.librarySection.SetName("Kept section");
    target.SetPanelMaxStress(5.0);

    MastPanel edit("Edited", 10.0);
    // SetDeltas marks the values of the edit as amounts to add. With the flags off, as in the
    // absolute panel further down, the same fields replace the target's.
    edit.SetDeltas(true);
    edit.wallThickness.value = 0.002;
    edit.areaMoments.value = Point3d(1e-6, 0, 0);
    // Overwrites the 10.0 given to the constructor, so only 5.0 reaches the target.
    edit.topHeight.value = 5.0;
    edit.material.SetYoungsGPa(200.0);
    edit.sectionShape = "Rect";
    target += edit;
    // 0.004 held plus 0.002 from the edit. The moment below works the same way: the default 3e-5
    // plus 1e-6 makes 3.1e-5.
    EXPECT_DOUBLE_EQ(target.wallThickness.value, 0.006);
    EXPECT_TRUE(target.wallThickness.isDelta);
    EXPECT_DOUBLE_EQ(target.areaMoments.value.x, 3.1e-5);
    EXPECT_DOUBLE_EQ(target.topHeight.value, 5.0);
    // The material has no delta form here: 200 GPa replaces the old modulus instead of being added
    // to it. The name and the section shape are replaced in the same way.
    EXPECT_EQ(target.material.GetYoungsGPa(), 200.0);
    EXPECT_EQ(target.name, "Edited");
    EXPECT_EQ(target.sectionShape, "Rect");
    EXPECT_EQ(target.librarySection.GetName(), "Kept section");
    // The stress set before the edit still counts as current: applying an edit does not mark the
    // results dirty.
    EXPECT_FALSE(target.GetPanelResultsDirty());

    MastPanel absolute;
    absolute.wallThickness.value = 0.002;
    target.ApplyDelta(absolute);
    // The unflagged 0.002 replaces the 0.006 left by the first edit, and the edit's cleared flag
    // comes along with it.
    EXPECT_DOUBLE_EQ(target.wallThickness.value, 0.002);
    EXPECT_FALSE(target.wallThickness.isDelta);

    // Values without flags: this panel's flags stay.
    MastPanel flagged;
    flagged.SetDeltas(true);
    flagged.SetNoDeltaChange(absolute);
    EXPECT_DOUBLE_EQ(flagged.wallThickness.value, 0.002);
    EXPECT_TRUE(flagged.wallThickness.isDelta);
    EXPECT_TRUE(flagged.X0.isDelta);
}

TEST(MastPanelTest, ResultRowsNameTheirPanel)
{
    // A spreader row without a side gets the port name, just as one on the port side does. The
    // Error and Topsail Yard names leave the panel number out, and the type value 9 yields an
    // empty name rather than an error.
    const struct {
        MastPanelResults::Type type;
        MastPanelResults::Side side;
        const char* name;
    } cases[] = {
        {MastPanelResults::Error, MastPanelResults::NoSide, "Error"},
        {MastPanelResults::Panel, MastPanelResults::NoSide, "Panel 3"},
        {MastPanelResults::Spreader, MastPanelResults::Starboard, "Sp 3 starb"},
        {MastPanelResults::Spreader, MastPanelResults::NoSide, "Sp 3 port"},
        {MastPanelResults::Spreader, MastPanelResults::Port, "Sp 3 port"},
        {MastPanelResults::Diamond, MastPanelResults::Starboard, "Di 3 starb"},
        {MastPanelResults::Jumper, MastPanelResults::NoSide, "Ju 3"},
        {MastPanelResults::TopsailYard, MastPanelResults::NoSide, "Topsail Yard"},
        {static_cast<MastPanelResults::Type>(9), MastPanelResults::NoSide, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MastPanelResults(0, 3, BeamMaterial(), c.type, c.side).GetPanelName(), c.name) << c.name;
    EXPECT_EQ(MastPanelResults().material.GetName(), "Aluminium");
}

TEST(MastPanelTest, DefaultRecordMatchesItsGoldenBytesAndStoresTheAreaBeforeItsMoments)
{
    MastPanel p;
    const std::vector<BYTE> bytes = testsupport::Store(p);
    EXPECT_EQ(bytes, testsupport::Golden("rig/MastPanel_default.bin"));
    rigfixture::Bytes head;
    // Wall thickness and area each come with their flag directly behind them, then the first area
    // moment follows. Swapping area and moments would still give a record of the same length, so
    // the order is checked here value by value.
    head.Class("MastPanel", 10).Double(0).Bool(false).Double(0.005).Bool(false).Double(3e-5);
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));

    // These values differ from the defaults "Elip" and 0.2, so the panel read back shows which
    // fields went through the record.
    p.sectionShape = "Rect";
    p.compositeSectionSize = Point2d(0.3, 0.15);
    p.designSection.SetName("MastPanelTestDesign");
    MastPanel read;
    testsupport::Load(read, testsupport::Store(p));
    EXPECT_EQ(read.compositeSectionSize.x, 0.3);
    EXPECT_EQ(read.designSection.GetName(), "MastPanelTestDesign");
    EXPECT_EQ(read.sectionShape, "Elip"); // not stored
}

TEST(MastPanelTest, OldSchemasDropTheirExtraStringAndHoldPlainValues)
{
    // Schema 4: a dropped string after the name, the two laminates, nothing more.
    rigfixture::Bytes four;
    // Old records run wall thickness, area, then three moments, with no flag bytes between them.
    // Values read from them count as absolute.
    four.Class("MastPanel", 4).Double(0.003).Double(0.004).Double(1e-5).Double(2e-5).Double(3e-5);
    PanelMaterial(four);
    four.Double(55.0).Text("Panel 1").Text("dropped");
    for (int i = 0; i < 2; ++i)
        four.Class("CompositeMaterial", 2).Text("MastPanelTestLam").Int(0);
    MastPanel p4;
    rigfixture::LoadWhole(p4, four);
    EXPECT_EQ(p4.wallThickness.value, 0.003);
    EXPECT_FALSE(p4.wallThickness.isDelta);
    EXPECT_EQ(p4.area.value, 0.004);
    EXPECT_EQ(p4.areaMoments.value.z, 3e-5);
    EXPECT_EQ(p4.topHeight.value, 55.0);
    EXPECT_EQ(p4.name, "Panel 1");
    EXPECT_EQ(p4.longitudinalComposite.GetNumberPlies(), 0);
    // This schema stores no stiffnesses, and reading does not work them out from the area it did
    // store: 7e10 * 0.004 would be 2.8e8, yet the default 3.5e8 stays.
    EXPECT_DOUBLE_EQ(p4.axialStiffness.value, 3.5e8);

    // Schema 7: every value plain, the stiffnesses and wall values present, no
    // composite section size.
    rigfixture::Bytes seven;
    seven.Class("MastPanel", 7).Double(0.003).Double(0.004).Double(1e-5).Double(2e-5).Double(3e-5);
    PanelMaterial(seven);
    seven.Double(55.0).Text("Panel 1");
    for (int i = 0; i < 2; ++i)
        seven.Class("CompositeMaterial", 2).Text("MastPanelTestLam").Int(0);
    // Axial, lateral, longitudinal and torsional stiffness, then the mass per metre, which is why
    // 5 is expected for the mass.
    seven.Double(1).Double(2).Double(3).Double(4).Double(5);
    MastPanelSectionInfo section;
    section.SetName("MastPanelTestOld");
    const std::vector<BYTE> sectionBytes = testsupport::Store(section);
    MastPanel p7;
    rigfixture::Bytes tail;
    // T1, T2, T3, X0 and the stiffness modulus, in that order.
    tail.Double(0.006).Double(0.007).Double(0.008).Double(0.09).Double(6.9e10);
    std::vector<BYTE> all = seven.Get();
    // The section record is written by its own class: splice it in as it stands.
    all.insert(all.end(), sectionBytes.begin(), sectionBytes.end());
    // The library section sits between the stiffnesses and the wall values, so the order of these
    // two inserts is part of the record layout.
    all.insert(all.end(), tail.Get().begin(), tail.Get().end());
    testsupport::Load(p7, all);
    EXPECT_EQ(p7.massPerMetre.value, 5.0);
    EXPECT_EQ(p7.X0.value, 0.09);
    EXPECT_FALSE(p7.X0.isDelta);
    EXPECT_EQ(p7.stiffnessModulus.value, 6.9e10);
    EXPECT_EQ(p7.librarySection.GetName(), "MastPanelTestOld");
    EXPECT_EQ(p7.compositeSectionSize.x, 0.2);
    EXPECT_EQ(p7.material.GetYoungs(), 7.2e10);

    // The global settings outlive the test, so the names used here are erased from its libraries.
    // The last one was set in the golden record test above.
    GlobalSettings& settings = *GetGlobalSettings();
    settings.GetBeamMaterialLib().erase("MastPanelTestAlloy");
    settings.GetCompositeMaterialLib().erase("MastPanelTestLam");
    settings.GetPanelSectionLib().erase("MastPanelTestOld");
    settings.GetPanelSectionLib().erase("MastPanelTestDesign");
}

TEST(MastPanelTest, SchemaEightHoldsEveryValueWithItsFlag)
{
    // Schema 8: the first to store a flag beside each value; still no composite section size.
    rigfixture::Bytes eight;
    eight.Class("MastPanel", 8).Double(0.003).Bool(true).Double(0.004).Bool(false);
    // The three moments share a single flag, stored after the third.
    eight.Double(1e-5).Double(2e-5).Double(3e-5).Bool(true);
    PanelMaterial(eight);
    eight.Double(55.0).Bool(true).Text("Panel 8");
    for (int i = 0; i < 2; ++i)
        eight.Class("CompositeMaterial", 2).Text("MastPanelTestLam").Int(0);
    // Mixed flags, unlike those of the wall values below, so a flag read for the wrong field shows
    // up as a mismatch.
    const bool stiffnessFlags[] = {false, true, false, true, true};
    for (int i = 0; i < 5; ++i)
        eight.Double(1.0 + i).Bool(stiffnessFlags[i]);
    MastPanelSectionInfo section;
    section.SetName("MastPanelTestEight");
    const std::vector<BYTE> sectionBytes = testsupport::Store(section);
    rigfixture::Bytes tail;
    const bool wallFlags[] = {true, false, true, false, true};
    const double wallValues[] = {0.006, 0.007, 0.008, 0.09, 6.9e10};
    for (int i = 0; i < 5; ++i)
        tail.Double(wallValues[i]).Bool(wallFlags[i]);
    std::vector<BYTE> all = eight.Get();
    all.insert(all.end(), sectionBytes.begin(), sectionBytes.end());
    all.insert(all.end(), tail.Get().begin(), tail.Get().end());

    MastPanel p;
    testsupport::Load(p, all);
    EXPECT_EQ(p.wallThickness.value, 0.003);
    EXPECT_TRUE(p.wallThickness.isDelta);
    EXPECT_EQ(p.area.value, 0.004);
    EXPECT_FALSE(p.area.isDelta);
    EXPECT_EQ(p.areaMoments.value, Point3d(1e-5, 2e-5, 3e-5));
    EXPECT_TRUE(p.areaMoments.isDelta);
    EXPECT_EQ(p.topHeight.value, 55.0);
    EXPECT_TRUE(p.topHeight.isDelta);
    EXPECT_EQ(p.name, "Panel 8");
    // The pointers follow the order in which the record was written, so index i picks the same
    // field here as in the loop that wrote it. The same holds for the wall values below.
    const Delta<double>* stiffnesses[] = {&p.axialStiffness, &p.lateralBendingStiffness,
                                          &p.longitudinalBendingStiffness, &p.torsionalStiffness, &p.massPerMetre};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stiffnesses[i]->value, 1.0 + i) << i;
        EXPECT_EQ(stiffnesses[i]->isDelta, stiffnessFlags[i]) << i;
    }
    EXPECT_EQ(p.librarySection.GetName(), "MastPanelTestEight");
    const Delta<double>* walls[] = {&p.T1, &p.T2, &p.T3, &p.X0, &p.stiffnessModulus};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(walls[i]->value, wallValues[i]) << i;
        EXPECT_EQ(walls[i]->isDelta, wallFlags[i]) << i;
    }
    EXPECT_EQ(p.compositeSectionSize.x, 0.2); // not in this schema: the default stays

    GlobalSettings& settings = *GetGlobalSettings();
    settings.GetBeamMaterialLib().erase("MastPanelTestAlloy");
    settings.GetCompositeMaterialLib().erase("MastPanelTestLam");
    settings.GetPanelSectionLib().erase("MastPanelTestEight");
}
