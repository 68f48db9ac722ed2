// Whole rigs turned into their beam and cable models, with and without their sails'
// analyses: the reference sloop, a gaff rig with its yards and a two-mast rig with
// runners and check stays; and the reference model drawn from abeam.
#include "RigModels.h"

#include "DesignViews.h"
#include "analysis/struct/CStructMesh.h"
#include "support/GlFixture.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rigwholemodeltest {

using rigmodels::RigKind;
using rigmodels::RigModel;

// No element names a node the model does not hold.
void ExpectElementsOnNodes(RigModelProbe& model)
{
    for (const auto& [id, e] : model.getElements().getElements()) {
        EXPECT_TRUE(model.getNodes().isNode(e.node0Id)) << "element " << id;
        EXPECT_TRUE(model.getNodes().isNode(e.node1Id)) << "element " << id;
    }
}

// Every standing wire of the model's list is in the model: a straight one by its
// element, a chain by its entry.
void ExpectStandingWiresBuilt(RigModelProbe& model)
{
    const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
    for (const RigCable& c : standing.getRigCables()) {
        if (!(c.GetLength() > 0.0))
            continue;
        BeamElem e;
        const bool straight = model.getElements().getElement(c.getExternalIndex(), e) && e.type == BeamElem::Cable;
        const bool chain = !model.getRigCableNodeElemData().GetCableElemPolyline(c.GetBeamDataID()).empty();
        EXPECT_TRUE(straight || chain) << c.getName().GetString();
    }
}

constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 240;

class RigModelPicture : public GlTest {
protected:
    RigModelPicture() : GlTest(kPictureWidth, kPictureHeight) {}
};

} // namespace rigwholemodeltest

using namespace rigwholemodeltest;

TEST(RigWholeModel, TheReferenceSloopWithoutSails)
{
    RigModel r(RigKind::Reference);
    r.Build(0.25, false);
    EXPECT_EQ(r.BuildErrors(), "");
    ExpectElementsOnNodes(r.model);
    ExpectStandingWiresBuilt(r.model);
    std::map<BeamElem::Type, int> counts = r.CountByType();
    // 15 m of mast at 0.25 m.
    EXPECT_GE(counts[BeamElem::MastSegment], 60);
    EXPECT_EQ(counts[BeamElem::Boom], 0);
    for (const char* side : {"SPREADER0_P", "SPREADER0_S", "SPREADER1_P", "SPREADER1_S"})
        EXPECT_FALSE(r.model.getNodes().GetKeyNodePolyline(side).empty()) << side;
    // Key nodes of the mast's fittings.
    for (const char* key : {"MAST_BASE", "MAST_TOP", "MAST_STEP", "BOOM", "SPIN_POLE", "LUFF_END"})
        EXPECT_GE(r.model.getNodes().GetKeyNodeID(key), 0) << key;
    // Building again starts from an empty model.
    const size_t nodes = r.model.getNodes().getNodes().size();
    r.Build(0.25, false);
    EXPECT_EQ(r.model.getNodes().getNodes().size(), nodes);
}

TEST(RigWholeModel, TheReferenceSloopWithItsSailsAnalyses)
{
    RigTestSail main(0, "Main", 0, false, true, 0.1, 1.5, 14.0, 7);
    // The genoa's tack above the stem head (1 m up), so that its lowest luff node is
    // not the forestay's foot.
    RigTestSail genoa(1, "Genoa", 0, false, true, -2.0, 1.5, 13.0, 6);
    RigModel r(RigKind::Reference, {&main, &genoa});
    r.Build(0.5, true);
    EXPECT_EQ(r.BuildErrors(), "");
    ExpectElementsOnNodes(r.model);
    ExpectStandingWiresBuilt(r.model);
    EXPECT_GT(r.CountByType()[BeamElem::Boom], 0);
    // The mast has a node at each of the main's luff nodes.
    const std::vector<Point3d> mast = r.model.PolylinePoints("MAST");
    for (int i = 0; i < 7; ++i) {
        const double z = 1.5 + (14.0 - 1.5) * i / 6;
        EXPECT_TRUE(std::any_of(mast.begin(), mast.end(), [&](const Point3d& p) { return std::fabs(p.z - z) < 0.01; }))
            << z;
    }
    // The forestay runs through nodes level with the genoa's luff nodes.
    RigCable forestay;
    ASSERT_TRUE(r.model.getRigCables().GetRigCable(forestay, RigCable::ForeStay, 0, RigCable::PositionUnspecified));
    const std::vector<int> stay = r.model.getRigCableNodeElemData().GetCableNodePolyline(forestay.GetBeamDataID());
    EXPECT_EQ(stay.size(), 1u + 6u + 1u);
}

TEST(RigWholeModel, AGaffRigWithItsTopsailYardAndJackyard)
{
    for (bool withSails : {false, true}) {
        RigTestSail topsail(9, "Topsail", 0, false, true, 0.3, 12.0, 15.5, 5);
        RigModel r(RigKind::Gaff, {&topsail});
        r.Build(0.5, withSails);
        EXPECT_EQ(r.BuildErrors(), "") << withSails;
        ExpectElementsOnNodes(r.model);
        std::map<BeamElem::Type, int> counts = r.CountByType();
        EXPECT_GT(counts[BeamElem::Gaff], 0) << withSails;
        EXPECT_GT(counts[BeamElem::TopsailYard], 0) << withSails;
        EXPECT_GT(counts[BeamElem::JackYard], 0) << withSails;
        // Both gaff parts hang on the mast node at the hoist.
        const int hoist = r.model.getNodes().GetNodeOnKeyNodePolylineAtZRef(
            r.model.MastHeightAt(0, r.rig->GetGaffData(0)->GetMastHoistHeight()), "MAST");
        EXPECT_GE(hoist, 0);
        EXPECT_FALSE(r.model.getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetNodeNameMastGaffLow(0)).empty());
    }
}

TEST(RigWholeModel, ATwoMastRigWithRunnersAndCheckStays)
{
    RigTestSail main(0, "Main", 0, false, true, 0.1, 1.5, 14.0);
    RigTestSail mizzen(0, "Mizzen", 1, false, true, 9.1, 1.5, 9.0);
    for (bool withSails : {false, true}) {
        RigModel r(RigKind::TwoMast, {&main, &mizzen});
        r.Build(0.5, withSails);
        EXPECT_EQ(r.BuildErrors(), "") << withSails;
        ExpectElementsOnNodes(r.model);
        ExpectStandingWiresBuilt(r.model);
        EXPECT_GE(r.model.PolylinePoints(CBeamAnalysisBase::GetMastNodeName(1)).size(), 10u);
        // The runner runs over its block and its deflector's junction.
        RigCable runner;
        ASSERT_TRUE(r.model.getRigCables().GetRigCable(runner, RigCable::Runner, 0, RigCable::PositionUnspecified));
        EXPECT_EQ(r.model.getRigCableNodeElemData().GetCableNodePolyline(runner.GetBeamDataID()).size(), 3u);
        RigCable check;
        ASSERT_TRUE(r.model.getRigCables().GetRigCable(check, RigCable::CheckStay, 0, RigCable::PositionUnspecified));
        EXPECT_GE(r.model.getRigCableNodeElemData().GetCableNodePolyline(check.GetBeamDataID()).size(), 2u);
        EXPECT_EQ(r.CountByType()[BeamElem::Boom] > 0, withSails);
    }
}

TEST_F(RigModelPicture, TheReferenceModelSeenFromAbeam)
{
    RigModel r(RigKind::Reference);
    r.Build(0.25, false);
    referencedesigns::DrawRigModelFromAbeam(r.model);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(ReadPixels(), "analysis/rigbeam/rig-model.png"));
}
