// The rig's weight budget: the record type and its sums, and the records of the
// model's mast, crane, struts and wires with their material names.
#include "RigModelProbe.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/rigbeam/CWeightRecord.h"
#include "rig/CableProperties.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rigweightrecordstest {

// The default length of 1 lets a test ignore lengths, yet a sum of two such records still shows
// that they add up, to 2.
CWeightRecord WeightOf(const char* material, double diameter, double mass, double vcg, double length = 1.0)
{
    CWeightRecord r("Part");
    r.SetMatName(material);
    r.SetDiameter(diameter);
    r.SetMass(mass);
    r.SetVcg(vcg);
    r.SetLength(length);
    return r;
}

// Mast 0 of the default rig with two alloy panels and one spreader panel, and elements
// laid by hand: 1 kg/m each.
struct WeightModel {
    // Declared ahead of the model, which takes its address: members are destroyed in reverse
    // order, so the rig outlives the model pointing at it.
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};

    WeightModel()
    {
        model.AddMastData(CBeamAnalysisMastData(&rig, 0));
        // Bound to the data held in the model, so the panels set below, and those a test changes
        // later through GetMastData, are the ones the records read.
        CBeamAnalysisMastData& md = model.GetMastData(0);
        std::vector<MastPanel> panels{MastPanel("Low", 50), MastPanel("High", 100)};
        panels[0].material = panels[1].material = BeamMaterial("Alloy", true);
        md.SetMastPanels(panels);
        MastPanel spreader("Sp", 0);
        spreader.material = BeamMaterial("Steel", true);
        md.SetSpreaderPanels({spreader});
        // With no diamond panel the steel spreader is the only strut panel, so nothing can
        // disagree with its name in the total over all struts.
        md.SetDiamondPanels({});
        md.SetPanelSectionMode(CBeamAnalysisMastData::MaterialAndWall);
    }
    // Returns the new element's id, which the mast tests need for the mast's key polyline; struts
    // and crane are found by type, part and mast instead.
    int Spar(BeamElem::Type type, const Point3d& a, const Point3d& b, int part = 0, int mast = 0)
    {
        Node na(a, false);
        Node nb(b, false);
        BeamElem e(type, 0.1, 0.1, model.getNodes().addNode(na), model.getNodes().addNode(nb), mast, part);
        // With area and density both 1, mass in kg equals length in metres, so expected masses can
        // be read off the end points.
        e.area = 1.0;
        e.density = 1.0;
        return model.getElements().addElement(e);
    }
};

} // namespace rigweightrecordstest

using namespace rigweightrecordstest;

TEST(RigWeightRecords, SumsWeighTheCentreAndKeepOnlyWhatBothShare)
{
    // Centre by mass: (10 * 2 + 30 * 6) / 40 = 5, and the roll moment is 40 * 5 = 200. The
    // diameters differ by 0.00005, which still counts as equal, and the first one is kept.
    const CWeightRecord sum = WeightOf("Rod", 0.01, 10, 2) + WeightOf("Rod", 0.01005, 30, 6);
    EXPECT_EQ(sum.GetName(), "");
    EXPECT_EQ(sum.GetMass(), 40.0);
    EXPECT_EQ(sum.GetLength(), 2.0);
    EXPECT_NEAR(sum.GetVcg(), 5.0, 1e-12);
    EXPECT_NEAR(sum.GetRollStaticMoment(), 200.0, 1e-9);
    EXPECT_EQ(sum.GetMatName(), "Rod");
    EXPECT_EQ(sum.GetDiameter(), 0.01);

    // Here the diameters are 0.0002 apart, too far to count as equal, so the sum takes -1 as its
    // mark for no common diameter; differing materials leave an empty name.
    const CWeightRecord mixed = WeightOf("Rod", 0.01, 1, 2) + WeightOf("Wire", 0.0102, 1, 2);
    EXPECT_EQ(mixed.GetMatName(), "");
    EXPECT_EQ(mixed.GetDiameter(), -1.0);
    // Two massless parts sit at 0, not at a division by zero.
    EXPECT_EQ((WeightOf("", 0, 0, 3) + WeightOf("", 0, 0, 4)).GetVcg(), 0.0);
}

TEST(RigWeightRecords, MastRecordSumsItsElementsAndNamesItsMaterial)
{
    WeightModel w;
    const int low = w.Spar(BeamElem::MastSegment, Point3d(0, 0, 0), Point3d(0, 0, 2));  // 2 kg at 1 m
    const int high = w.Spar(BeamElem::MastSegment, Point3d(0, 0, 2), Point3d(0, 0, 8)); // 6 kg at 5 m
    // No element has the id 999; the sum has to pass over it and still give 2 + 6 = 8 kg.
    w.model.getElements().SetKeyElemPolyline(CBeamAnalysisBase::GetMastNodeName(0), {low, high, 999});
    // The results object works on the model it is given and sums anew at each call, so the panel
    // changes below show without building another one.
    BeamAnalysisResults results(&w.model);
    CWeightRecord mast = results.GetMastWeightRecord(0);
    EXPECT_EQ(mast.GetName(), "Mast");
    EXPECT_EQ(mast.GetMatName(), "Alloy");
    EXPECT_EQ(mast.GetLength(), 8.0);
    EXPECT_EQ(mast.GetMass(), 8.0);
    // (2 * 1 + 6 * 5) / 8 = 4.
    EXPECT_NEAR(mast.GetVcg(), 4.0, 1e-12);
    EXPECT_EQ(mast.GetDiameter(), 0.0);

    w.model.GetMastData(0).GetMastPanels()[1].material = BeamMaterial("Carbon", true);
    EXPECT_EQ(results.GetMastWeightRecord(0).GetMatName(), "");
    // Stiffness values carry no material, so this mode overrides the panel names: the mast's Alloy
    // and Carbon no longer clash, and the spreader's Steel is not shown either.
    w.model.GetMastData(0).SetPanelSectionMode(CBeamAnalysisMastData::StiffnessValues);
    EXPECT_EQ(results.GetMastWeightRecord(0).GetMatName(), "Custom Material");
    EXPECT_EQ(results.GetSpreaderWeightRecord(0, 0).GetMatName(), "Custom Material");

    w.model.GetMastData(0).SetPanelSectionMode(CBeamAnalysisMastData::MaterialAndWall);
    w.model.SetCompositeAnalysis(true, 0);
    w.model.SetLongTranMats(true, 0);
    // Both panels get the same pair of composites, so they agree on one name, longitudinal before
    // transverse, although their plain materials still differ.
    for (MastPanel& p : w.model.GetMastData(0).GetMastPanels()) {
        p.longitudinalComposite.SetName("UD");
        p.transverseComposite.SetName("Biax");
    }
    EXPECT_EQ(results.GetMastWeightRecord(0).GetMatName(), "UD/Biax");

    // A mast without data throws here, while the crane record for the same index comes back named
    // and with zero mass.
    EXPECT_THROW(results.GetMastWeightRecord(3), std::out_of_range);
    const CWeightRecord crane = results.GetCraneWeightRecord(3);
    EXPECT_EQ(crane.GetName(), "Crane - Mizzen 3");
    EXPECT_EQ(crane.GetMass(), 0.0);
}

TEST(RigWeightRecords, StrutRecordsByIndexAndMast)
{
    WeightModel w;
    // Port and starboard share part 0, so one record holds both: 2 kg at 6 m.
    w.Spar(BeamElem::Spreader, Point3d(0, 0, 6), Point3d(0, 1, 6), 0);
    w.Spar(BeamElem::Spreader, Point3d(0, 0, 6), Point3d(0, -1, 6), 0);
    w.Spar(BeamElem::Spreader, Point3d(0, 0, 9), Point3d(0, 2, 9), 1); // a spreader the panels lack
    w.Spar(BeamElem::Crane, Point3d(0, 0, 10), Point3d(0.5, 0, 10));
    BeamAnalysisResults results(&w.model);
    const CWeightRecord first = results.GetSpreaderWeightRecord(0, 0);
    EXPECT_EQ(first.GetName(), "Spreader 1");
    EXPECT_EQ(first.GetMatName(), "Steel");
    EXPECT_EQ(first.GetMass(), 2.0);
    EXPECT_EQ(first.GetVcg(), 6.0);
    // Part 1 does have a 2 kg element, but the panel list ends at part 0, so the record gets its
    // name and nothing else.
    const CWeightRecord missing = results.GetSpreaderWeightRecord(1, 0);
    EXPECT_EQ(missing.GetName(), "Spreader 2");
    EXPECT_EQ(missing.GetMass(), 0.0);
    EXPECT_EQ(missing.GetVcg(), 0.0);
    // Strut names count from one, while the mizzen number is the mast index itself; mast 0 adds no
    // suffix. A mast without data still yields a name.
    EXPECT_EQ(results.GetSpreaderWeightRecord(0, 1).GetName(), "Spreader 1 - Mizzen 1");
    EXPECT_EQ(results.GetDiamondWeightRecord(2, 2).GetName(), "Diamond 3 - Mizzen 2");
    // One record per spreader panel, not per part index found in the elements; an unknown mast
    // gives an empty list instead of throwing.
    ASSERT_EQ(results.GetSpreadersWeightRecord(0).size(), 1u);
    EXPECT_TRUE(results.GetSpreadersWeightRecord(4).empty());
    EXPECT_EQ(results.GetCraneWeightRecord(0).GetMass(), 0.5);

    // All struts together, whichever panel they belong to.
    const CWeightRecord all = results.GetTotalSpreadersWeightRecord();
    EXPECT_EQ(all.GetName(), "Spreaders");
    EXPECT_EQ(all.GetMatName(), "Steel");
    EXPECT_EQ(all.GetMass(), 4.0);
    // (2 * 6 + 2 * 9) / 4 = 7.5; the crane's 0.5 kg is not among the struts.
    EXPECT_NEAR(all.GetVcg(), 7.5, 1e-12);
}

TEST(RigWeightRecords, AllSpreadersKeepANameSetBeforeALaterMismatch)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    // No elements are laid, so the total's name can come from the panels alone: Steel from the
    // first mast data, then Titanium from the second.
    for (const char* material : {"Steel", "Titanium"}) {
        CBeamAnalysisMastData md(&rig, 0);
        MastPanel p("Sp", 0);
        p.material = BeamMaterial(material, true);
        md.SetSpreaderPanels({p});
        md.SetDiamondPanels({});
        md.SetPanelSectionMode(CBeamAnalysisMastData::MaterialAndWall);
        model.AddMastData(md);
    }
    BeamAnalysisResults results(&model);
    // Unlike adding two records, where a mismatch clears the material, the name found first stays.
    EXPECT_EQ(results.GetTotalSpreadersWeightRecord().GetMatName(), "Steel");
}

TEST(RigWeightRecords, TheWholeRigWithoutStrutsAndWithAWire)
{
    WeightModel w;
    w.model.GetMastData(0).SetSpreaderPanels({});
    const int spar = w.Spar(BeamElem::MastSegment, Point3d(0, 0, 0), Point3d(0, 0, 10));
    w.model.getElements().SetKeyElemPolyline(CBeamAnalysisBase::GetMastNodeName(0), {spar});
    BeamAnalysisResults results(&w.model);
    const CWeightRecord none = results.GetTotalSpreadersWeightRecord();
    EXPECT_EQ(none.GetName(), "Spreaders");
    EXPECT_EQ(none.GetMatName(), "");
    EXPECT_EQ(none.GetMass(), 0.0);

    // Wire ends are integers with 100000 to the metre, so this wire is 10 m long, while Spar takes
    // metres.
    RigCable wire(Point3i(0, 0, 0), Point3i(0, 0, 1000000), RigCable::ForeStay, RigCable::Hull, RigCable::Mast);
    CableProperties props;
    props.SetDiameter(0.01);
    props.SetLowerAttachWeight(0.5);
    wire.setCableProperties(props);
    w.model.getRigCables().addCable(wire);
    const std::vector<CWeightRecord> wires = results.GetCablesWeightRecord();
    ASSERT_EQ(wires.size(), 1u);
    EXPECT_EQ(wires[0].GetDiameter(), 0.01);
    // The attachment weight is added once, on top of linear density times length.
    EXPECT_NEAR(wires[0].GetMass(), props.GetLinearDens() * 10.0 + 0.5, 1e-9);
    EXPECT_NEAR(wires[0].GetLength(), 10.0, 1e-12);

    // Mast and wire share neither material nor diameter, so the total keeps only the sums: 10 kg
    // of spar plus the wire.
    const CWeightRecord total = results.GetTotalWeightRecord();
    EXPECT_EQ(total.GetName(), "");
    EXPECT_EQ(total.GetMatName(), "");
    EXPECT_EQ(total.GetDiameter(), -1.0);
    EXPECT_NEAR(total.GetMass(), 10.0 + wires[0].GetMass(), 1e-9);
}
