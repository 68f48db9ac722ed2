// Per-mast data: default panels from a rig, panel counts, edits, the material check,
// the library refresh and the stored record of old schemas.
#include "rig/beam/CBeamAnalysisMastData.h"

#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "rig/beam/Elements.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "../RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mastdatatest {

// A 20 m mast (model units) with the given collar, boom and shroud heights.
void Heights(CRigData& rig, int collar, int boom, int shroud)
{
    // One metre is 100000 model units. Panel tops are percentages of this height, so a collar at
    // 1000000 becomes a top of 50.0 and a boom at 300000 one of 15.0.
    rig.SetMastHeight(2000000);
    rig.SetBoomHeight(boom);
    rig.SetShroudHeight(shroud);
    rig.SetMastCollarHeight(collar);
}

// A schema-2 panel record: plain wall, area and moments, material, top and name.
void OldPanel(rigfixture::Bytes& b, const char* name)
{
    b.Class("MastPanel", 2).Double(0.002).Double(0.003).Double(1e-5).Double(1e-5).Double(1e-5);
    // The material is a nested record with its own class name and schema. It has to stand between
    // the moments and the top height, because the values are told apart by position alone.
    b.Class("BeamMaterial", 1).Double(0.3).Double(7e10).Double(2700).Double(0.3).Text("Aluminium").Bool(false).Double(0);
    b.Double(100.0).Text(name);
}

} // namespace mastdatatest

using namespace mastdatatest;

// Panel tops come from the rig's heights as percentages of the mast height. Panel names count from
// 0 in list order, while spreader names count from 1.
TEST(CBeamAnalysisMastDataTest, DefaultPanelsBreakInTheirOwnOrderAndKeepDefaultStiffnesses)
{
    CRigData bare;
    // Collar, boom and shroud heights of zero add no break, which leaves a single panel reaching
    // the mast top at 100.
    Heights(bare, 0, 0, 0);
    CBeamAnalysisMastData none(&bare, 0);
    ASSERT_EQ(none.GetNumMastPanels(), 1);
    EXPECT_EQ(none.GetMastPanels()[0].name, "Panel 0");
    EXPECT_EQ(none.GetMastPanels()[0].topHeight.value, 100.0);

    CRigData rig;
    Heights(rig, 1000000, 300000, 1600000);
    rig.InitialiseSpreaders(2, 0.0, 50000);
    rig.GetSpreader(0)->SetHeight(800000);
    // A spreader at height zero still gets its own break, unlike a zero collar, boom or shroud. It
    // is the 0.0 in the expected list.
    rig.GetSpreader(1)->SetHeight(0);
    CBeamAnalysisMastData data(&rig, 0);
    std::vector<double> tops;
    for (const MastPanel& p : data.GetMastPanels())
        tops.push_back(p.topHeight.value);
    // Collar, boom, spreaders as listed, shroud, then the top: not sorted.
    EXPECT_EQ(tops, (std::vector<double>{50.0, 15.0, 40.0, 0.0, 80.0, 100.0}));
    // The number is the position in the unsorted list, so Panel 4 is the one ending at the shroud,
    // 1600000 / 2000000 = 80.
    EXPECT_EQ(data.GetMastPanels()[4].name, "Panel 4");

    // Panel 0 runs from 0 to 10 m: the solid ellipse of the section at 5 m.
    const double a = rig.GetMastSectionLongAt(0, 500000) / 100000.0;
    // Dividing by 100000 turns model units into metres. Both lengths are full widths of the
    // section, hence the halving below.
    const double b = rig.GetMastSectionTranAt(0, 500000) / 100000.0;
    const MastPanel& first = data.GetMastPanels()[0];
    EXPECT_DOUBLE_EQ(first.area.value, 3.14159265358979 * (a / 2) * (b / 2));
    // An ellipse's second moment is pi/4 times one half-axis times the cube of the other. The
    // factor is a quarter of the shortened pi used for the area; a pi with more digits could move
    // the result beyond the few last-place units that EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(first.areaMoments.value.y, 0.7853981633974475 * (b / 2) * (a / 2) * (a / 2) * (a / 2));
    // The area was worked out from the section, but the stiffness stays at its default and does
    // not follow it.
    EXPECT_DOUBLE_EQ(first.axialStiffness.value, 3.5e8);
    EXPECT_EQ(data.GetNumSpreaders(), 2);
    EXPECT_EQ(data.GetSpreaderPanels()[1].name, "Spreader 2");
}

TEST(CBeamAnalysisMastDataTest, RigConstructorsNeedARigAndAnExistingMast)
{
    CRigData rig;
    EXPECT_THROW(CBeamAnalysisMastData(nullptr, 0), std::out_of_range);
    // Index 0 is accepted in the test above, so 1 is the first index past the end of a rig with
    // one mast.
    EXPECT_THROW(CBeamAnalysisMastData(&rig, 1), std::out_of_range);
    CBeamAnalysisMastData data;
    EXPECT_THROW(data.GetDefaultPanels(nullptr), std::out_of_range);
    // Handing over existing data does not bypass the index check.
    EXPECT_THROW(CBeamAnalysisMastData(&rig, 2, data), std::out_of_range);
}

TEST(CBeamAnalysisMastDataTest, ResizingCopiesTheFirstPanelAndRenumbers)
{
    CBeamAnalysisMastData data;
    // The list is empty here, so there is no first panel to copy and the new ones take the default
    // area of 0.005.
    data.SetNumSpreaders(3);
    ASSERT_EQ(data.GetNumSpreaders(), 3);
    EXPECT_EQ(data.GetSpreaderPanels()[2].name, "Spreader 3");
    EXPECT_EQ(data.GetSpreaderPanels()[2].area.value, 0.005);

    CBeamAnalysisMastData one;
    one.SetNumDiamonds(1);
    one.GetDiamondPanels()[0].area.value = 0.001;
    // Growing from one to three copies the edited first panel, so 0.001 shows up in the last one
    // instead of the default 0.005.
    one.SetNumDiamonds(3);
    EXPECT_EQ(one.GetDiamondPanels()[2].area.value, 0.001);
    EXPECT_EQ(one.GetDiamondPanels()[0].name, "Diamond 1");
    one.SetNumDiamonds(0);
    EXPECT_EQ(one.GetNumDiamonds(), 0);
}

// ApplyDelta first compares panel counts. Equal counts let delta fields add to the target; a
// differing count makes the target take the edit's values whole.
TEST(CBeamAnalysisMastDataTest, EditsOfTheSameShapeApplyDeltasAndOthersReplaceEverything)
{
    CBeamAnalysisMastData base;
    base.SetNumSpreaders(1);
    base.SetMastStepOffset(0.1);
    base.GetSpreaderPanels()[0].wallThickness.value = 0.004;

    CBeamAnalysisMastData edit;
    edit.SetNumSpreaders(1);
    // The spreader exists before this call so that its fields are flagged too. Setting a value
    // afterwards leaves the flag on, which is why 0.05 is later added and not assigned.
    edit.InitAllToDelta(true);
    edit.SetMastStepOffset(0.05);
    edit.GetSpreaderPanels()[0].wallThickness.value = 0.002;

    // Same shape, panels not as deltas: the panels are taken as they are, the mast's
    // own deltas are applied.
    CBeamAnalysisMastData plain = base;
    // The offset adds up to 0.1 + 0.05 = 0.15, while the wall becomes the edit's 0.002 and not
    // 0.006, and brings its delta flag along.
    plain.ApplyDelta(edit);
    EXPECT_DOUBLE_EQ(plain.GetMastStepOffset(), 0.15);
    EXPECT_DOUBLE_EQ(plain.GetSpreaderPanels()[0].wallThickness.value, 0.002);
    EXPECT_TRUE(plain.GetSpreaderPanels()[0].wallThickness.isDelta);

    CBeamAnalysisMastData asDelta = base;
    // The switch is read from the target, not from the edit. With it on, the wall becomes 0.004 +
    // 0.002 = 0.006 and remains a plain value.
    asDelta.SetPanelsAreDelta(true);
    EXPECT_TRUE(asDelta.GetPanelsAreDelta());
    asDelta.ApplyDelta(edit);
    EXPECT_DOUBLE_EQ(asDelta.GetSpreaderPanels()[0].wallThickness.value, 0.006);
    EXPECT_FALSE(asDelta.GetSpreaderPanels()[0].wallThickness.isDelta);

    // One more spreader: everything taken whole, flags included.
    CBeamAnalysisMastData bigger = edit;
    bigger.SetNumSpreaders(2);
    CBeamAnalysisMastData replaced = base;
    // Even with this switch on, the differing spreader count wins: the offset ends at 0.05, not
    // 0.15.
    replaced.SetPanelsAreDelta(true);
    replaced.ApplyDelta(bigger);
    EXPECT_DOUBLE_EQ(replaced.GetMastStepOffset(), 0.05);
    EXPECT_EQ(replaced.GetNumSpreaders(), 2);
    EXPECT_DOUBLE_EQ(replaced.GetSpreaderPanels()[0].wallThickness.value, 0.002);
}

TEST(CBeamAnalysisMastDataTest, MaterialCheckNamesEachMissingMaterialOnce)
{
    // These libraries are shared by the whole process, so the names added here must be erased at
    // the end or later tests would find them.
    GlobalSettings& settings = *GetGlobalSettings();
    settings.GetBeamMaterialLib().Add(new BeamMaterial("MastDataTestKnown", true));

    CBeamAnalysisMastData data;
    data.SetPanelSectionMode(CBeamAnalysisMastData::MaterialAndWall);
    data.SetNumSpreaders(2);
    for (MastPanel& p : data.GetSpreaderPanels())
        p.material = BeamMaterial("MastDataTestKnown", true);
    data.GetSpreaderPanels()[1].material = BeamMaterial("MastDataTestMissing", true);
    data.GetCranePanel().material = BeamMaterial("MastDataTestCrane", true);
    data.SetCompositeBeam(true);
    // With composite beams on, the laminate name is looked up as well. Spreader 0 therefore gives
    // a message although its plain material is known.
    data.GetSpreaderPanels()[0].longitudinalComposite.SetName("MastDataTestLaminate");

    CString messages;
    Elements noCrane;
    // The crane panel's material is missing too, but without a crane element in the list it is not
    // reported.
    EXPECT_TRUE(data.CheckForMaterialErrors(messages, noCrane));
    EXPECT_EQ(messages, "Panel composite material not found: MastDataTestLaminate\n"
                        "Panel material not found: MastDataTestMissing\n");

    Elements withCrane;
    BeamElem crane(BeamElem::Crane, 0.1, 0.1, 0, 1, 0, 0);
    withCrane.addElement(crane);
    // Emptied so that the comparison sees the lines of this call alone.
    messages.Empty();
    data.CheckForMaterialErrors(messages, withCrane);
    EXPECT_EQ(messages, "Panel composite material not found: MastDataTestLaminate\n"
                        "Panel material not found: MastDataTestMissing\n"
                        "Panel material not found: MastDataTestCrane\n");

    // Library sections: the missing section, or the section whose material is missing.
    CBeamAnalysisMastData library;
    library.SetPanelSectionMode(CBeamAnalysisMastData::LibrarySection);
    library.SetNumJumpers(2);
    library.GetJumperPanels()[0].librarySection.SetName("MastDataTestNoSection");
    auto* section = new MastPanelSectionInfo(CString("MastDataTestSection"), true);
    section->SetMaterialName("MastDataTestNoMaterial");
    settings.GetPanelSectionLib().Add(section);
    library.GetJumperPanels()[1].librarySection.SetName("MastDataTestSection");
    messages.Empty();
    EXPECT_TRUE(library.CheckForMaterialErrors(messages, noCrane));
    // Both messages print the section's name. The second one does not mention
    // MastDataTestNoMaterial, the name that actually failed the lookup.
    EXPECT_EQ(messages, "Panel section material not found: MastDataTestNoSection\n"
                        "Panel material not found: MastDataTestSection\n");

    settings.GetBeamMaterialLib().erase("MastDataTestKnown");
    settings.GetPanelSectionLib().erase("MastDataTestSection");
}

TEST(CBeamAnalysisMastDataTest, LibraryRefreshTakesSectionsAndMaterialsByName)
{
    GlobalSettings& settings = *GetGlobalSettings();
    auto* steel = new BeamMaterial("MastDataTestSteel", true);
    steel->SetYoungsGPa(200.0);
    settings.GetBeamMaterialLib().Add(steel);
    auto* section = new MastPanelSectionInfo(CString("MastDataTestTube"), true);
    // The refresh follows two names: the panel's section, then that section's material, which
    // supplies the 200 GPa expected below.
    section->SetMaterialName("MastDataTestSteel");
    section->SetArea(0.0123);
    section->SetX0(0.07);
    settings.GetPanelSectionLib().Add(section);

    CBeamAnalysisMastData library;
    library.SetPanelSectionMode(CBeamAnalysisMastData::LibrarySection);
    library.GetBoomPanel().librarySection.SetName("MastDataTestTube");
    // Set beforehand to show that the refresh overwrites the value and leaves the delta flag
    // alone.
    library.GetBoomPanel().area.isDelta = true;
    library.AssignLibrarySectionProperties();
    EXPECT_EQ(library.GetBoomPanel().area.value, 0.0123);
    EXPECT_TRUE(library.GetBoomPanel().area.isDelta);
    EXPECT_EQ(library.GetBoomPanel().X0.value, 0.07);
    EXPECT_EQ(library.GetBoomPanel().material.GetYoungsGPa(), 200.0);

    CBeamAnalysisMastData byName;
    // In this mode the material is still refreshed by name, but the section values belong to the
    // panel, so the area stays at 0.005.
    byName.SetPanelSectionMode(CBeamAnalysisMastData::SectionValues);
    byName.GetGaffPanel().material = BeamMaterial("MastDataTestSteel", true);
    byName.AssignLibrarySectionProperties();
    EXPECT_EQ(byName.GetGaffPanel().material.GetYoungsGPa(), 200.0);
    EXPECT_EQ(byName.GetGaffPanel().area.value, 0.005);

    settings.GetBeamMaterialLib().erase("MastDataTestSteel");
    settings.GetPanelSectionLib().erase("MastDataTestTube");
}

TEST(CBeamAnalysisMastDataTest, ResultsFlagsOfListsGaffAndBoomOnly)
{
    CBeamAnalysisMastData data;
    // The jumper has to exist before the loop below takes its address.
    data.SetNumJumpers(1);
    for (MastPanel* p : {&data.GetCranePanel(), &data.GetGaffPanel(), &data.GetJackyardPanel(),
                         &data.GetJumperPanels()[0], &data.GetTopsailYardPanel()})
        p->SetPanelMaxStress(1.0);
    // Each panel was given a stress first, so a dirty flag seen after this call comes from the
    // call itself.
    data.SetResultsDirty();
    EXPECT_TRUE(data.GetGaffPanel().GetPanelResultsDirty());
    EXPECT_TRUE(data.GetJumperPanels()[0].GetPanelResultsDirty());
    EXPECT_FALSE(data.GetCranePanel().GetPanelResultsDirty());
    EXPECT_FALSE(data.GetJackyardPanel().GetPanelResultsDirty());
    EXPECT_FALSE(data.GetTopsailYardPanel().GetPanelResultsDirty());

    EXPECT_FALSE(data.GetHasExternalLoads());
    // One non-zero component is enough to count as an external load.
    data.SetMastCustomAppliedLoad(Point3d(0, 0, -1));
    EXPECT_TRUE(data.GetHasExternalLoads());
}

TEST(CBeamAnalysisMastDataTest, DefaultRecordMatchesItsGoldenBytesAndReadsBack)
{
    CBeamAnalysisMastData data;
    // The comparison is byte for byte, so a change to the order, width or default of a stored
    // field breaks it.
    EXPECT_EQ(testsupport::Store(data), testsupport::Golden("rig/CBeamAnalysisMastData_default.bin"));

    data.SetNumJumpers(1);
    data.SetVengLoad(Point3d(1, 2, 3));
    data.SetFootIsForce(true);
    data.SetSheetTravellerOffset(7);
    data.SetMastStepConstraints(Point3i(1, 0, 1));
    data.InitAllToDelta(true);
    CBeamAnalysisMastData read;
    read.SetNumSpreaders(4); // reading empties the lists first
    testsupport::Load(read, testsupport::Store(data));
    // Storing both objects compares every written field at once; a member left out of the record
    // would not show up here.
    EXPECT_EQ(testsupport::Store(read), testsupport::Store(data));
    EXPECT_EQ(read.GetNumSpreaders(), 0);
}

TEST(CBeamAnalysisMastDataTest, SchemaFiveHoldsPlainValuesInItsOwnOrder)
{
    rigfixture::Bytes b;
    // The mast index comes first. No rig is involved in reading, so index 1 is accepted as it
    // stands. The final 1 announces the single spreader panel that follows.
    b.Class("CBeamAnalysisMastData", 5).Int(1).Int(0).Int(1);
    OldPanel(b, "Old spreader");
    b.Int(0);
    OldPanel(b, "Old gaff"); // the gaff before the crane
    OldPanel(b, "Old crane");
    b.Int(0);
    // Boom, diagonal, top loads, the custom height, then the custom load.
    b.Double(1).Double(0).Double(0).Double(0).Double(2).Double(0).Double(0).Double(0).Double(3);
    b.Double(12.5).Double(0).Double(4).Double(0);
    b.Double(0.3).Double(1).Double(1).Double(1);
    // Vang, then sheet, then outhaul.
    b.Double(5).Double(0).Double(0).Double(6).Double(0).Double(0).Double(7).Double(0).Double(0);
    // The constraints 1, 1, 0 give the y of 1 checked below, 0.01 is the mast step offset, and the
    // closing 0.003 is the collar displacement.
    b.Ints({1, 1, 0}).Double(0.2).Double(0.01).Double(0.02).Int(1).Double(0.001).Double(0.002).Double(0.003);
    b.Int(2).Bool(true).Bool(false);

    CBeamAnalysisMastData data;
    rigfixture::LoadWhole(data, b);
    EXPECT_EQ(data.GetMastIndex(), 1);
    EXPECT_EQ(data.GetSpreaderPanels()[0].name, "Old spreader");
    EXPECT_EQ(data.GetGaffPanel().name, "Old gaff");
    EXPECT_EQ(data.GetCranePanel().name, "Old crane");
    EXPECT_EQ(data.GetMastCustomAppliedLoadHeight(), 12.5);
    EXPECT_EQ(data.GetMastCustomAppliedLoad().y, 4.0);
    EXPECT_EQ(data.GetVengLoad().x, 5.0);
    EXPECT_EQ(data.GetSheetLoad().x, 6.0);
    EXPECT_EQ(data.GetMastStepConstraints().y, 1);
    EXPECT_EQ(data.GetDispCollar(), 0.003);
    EXPECT_EQ(data.GetZrotationType(), CBeamAnalysisMastData::Free);
    EXPECT_EQ(data.GetPanelSectionMode(), CBeamAnalysisMastData::SectionValues);
    EXPECT_TRUE(data.GetCompositeBeam());
    EXPECT_EQ(data.GetNumJumpers(), 0);
    // The record holds just a spreader, a gaff and a crane panel, so the boom and the topsail yard
    // show their built-in names.
    EXPECT_EQ(data.GetBoomPanel().name, "Boom");
    EXPECT_EQ(data.GetTopsailYardPanel().name, "Topsail Yard");
    EXPECT_EQ(data.GetSheetTravellerOffset(), 0);
    EXPECT_FALSE(data.GetFootIsForce());
    // Read over a data set in delta form, the values come in plain: applied, they
    // replace rather than add.
    CBeamAnalysisMastData flags;
    flags.InitAllToDelta(true);
    rigfixture::LoadWhole(flags, b);
    // Copying data gives the target the same panel counts as flags. With other counts everything
    // would be replaced anyway, and the check would say nothing about the delta flags.
    CBeamAnalysisMastData target = data;
    target.SetMastStepOffset(1.0);
    target.ApplyDelta(flags);
    // Had the offset kept its delta flag through the load, this would be 1.0 + 0.01 = 1.01.
    EXPECT_EQ(target.GetMastStepOffset(), 0.01);
}
