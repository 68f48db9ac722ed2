// A structural model assembled from its parts, stored as one archive the way its
// owner stores them and loaded into fresh containers; and a document's list of older
// models read back.
#include "rig/CRigData.h"
#include "rig/beam/BeamArchive.h"
#include "rig/beam/CBeamAnalysisMastData.h"
#include "rig/beam/CBeamAnalysisModule.h"
#include "rig/beam/Elements.h"
#include "rig/beam/InternalConstraints.h"
#include "rig/beam/Nodes.h"
#include "rig/beam/RigCableNodeElemData.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace beampartstest {

// One Serialize serves both storing and loading, so the order of its five calls is the layout of
// the archive. A part added here goes into both directions at once, and the place chosen for it
// decides where its bytes lie among the others.
struct Model {
    Nodes nodes;
    Elements elements;
    InternalConstraints constraints;
    RigCableNodeElemData cables;
    std::vector<CBeamAnalysisMastData> masts;

    void Serialize(CArchive& ar)
    {
        nodes.Serialize(ar);
        elements.Serialize(ar);
        constraints.Serialize(ar);
        cables.Serialize(ar);
        SerializeVector(ar, masts);
    }
};

} // namespace beampartstest

using namespace beampartstest;

TEST(BeamModelPartsTest, AssembledModelStoresAndLoadsWhole)
{
    // The rig is declared before the model because the mast data made below is given its address,
    // and locals are destroyed in reverse order.
    CRigData rig;
    rig.SetMastHeight(1500000);
    rig.InitialiseSpreaders(1, 0.0, 40000);

    Model model;
    std::vector<int> mast;
    std::vector<int> mastElements;
    for (double z : {0.0, 5.0, 10.0, 15.0}) {
        Node n(Point3d(0, 0, z), z == 0.0);
        mast.push_back(model.nodes.addNode(n));
    }
    // The ids run from foot to top, so the last entry of the polyline is the node at z = 15, which
    // the check after loading relies on.
    model.nodes.SetKeyNodePolyline("MAST", mast);
    // Starting at 1 joins each node to the one before it, so four nodes give three segments.
    for (size_t i = 1; i < mast.size(); ++i) {
        BeamElem e(BeamElem::MastSegment, 0.15, 0.09, mast[i - 1], mast[i], 0, 0);
        e.SetComputedSection(1.0);
        mastElements.push_back(model.elements.addElement(e));
    }
    model.elements.SetKeyElemPolyline("MAST", mastElements);
    Node boomEnd(Point3d(4, 0, 2), false);
    Node gooseneck(Point3d(0, 0, 2), false);
    const int boom0 = model.nodes.addNode(gooseneck);
    // This is the last node added, so its id is the highest one stored; the final check of the
    // test counts on from it.
    const int boom1 = model.nodes.addNode(boomEnd);
    BeamElem boom(BeamElem::Boom, 0.12, 0.07, boom0, boom1, 0, 0);
    model.elements.addElement(boom);
    model.constraints.add(boom0, mast[0], InternalConstraints::BoomBallJoint);
    CableProperties wire;
    BeamElem stay(wire, mast[3], boom1);
    const int stayId = model.elements.addElement(stay);
    // The cable entry ties a node path to the elements along it: two nodes, one element.
    model.cables.AddRigCableEntry({mast[3], boom1}, {stayId});
    model.masts.emplace_back(&rig, 0);

    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) { model.Serialize(ar); });
    Model read;
    testsupport::Load(read, bytes);
    // Storing the loaded model again and comparing the bytes covers whatever the archive holds,
    // without naming each field.
    EXPECT_EQ(testsupport::StoreWith([&](CArchive& ar) { read.Serialize(ar); }), bytes);

    Node top;
    ASSERT_TRUE(read.nodes.getNode(read.nodes.GetKeyNodePolyline("MAST").back(), top));
    EXPECT_EQ(top.getPosition().z, 15.0);
    const std::vector<BeamElem> sorted = read.elements.GetSortedElements();
    // Three mast segments, the boom and the stay make five; the order puts mast segments first and
    // cables last, although the boom and stay were added in that order too.
    ASSERT_EQ(sorted.size(), 5u);
    EXPECT_EQ(sorted.front().type, BeamElem::MastSegment);
    EXPECT_EQ(sorted.back().type, BeamElem::Cable);
    EXPECT_EQ(read.constraints.GetConstraints()[0].node1Id, mast[0]);
    EXPECT_EQ(read.cables.GetCableElemPolyline(1), (std::vector<int>{stayId}));
    ASSERT_EQ(read.masts.size(), 1u);
    // The panel count is compared with the model that was stored, since it is not set anywhere in
    // this test.
    EXPECT_EQ(read.masts[0].GetNumMastPanels(), model.masts[0].GetNumMastPanels());
    EXPECT_EQ(read.masts[0].GetNumSpreaders(), 1);
    // Added after loading, the next ids follow the stored ones.
    Node extra(Point3d(1, 1, 1), false);
    EXPECT_EQ(read.nodes.addNode(extra), boom1 + 1);
}

TEST(BeamModelPartsTest, ADocumentsListOfOlderModelsReadsEachIntoAPlainObject)
{
    // The document stores a count, then each model's own record without an object tag.
    CBeamAnalysisModule first;
    first.SetHeel(0.1);
    CBeamAnalysisModule second;
    second.SetBaseTuning(0.02);
    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) {
        // The literal is an int and is read back into an int, so both sides move the archive on by
        // the same number of bytes.
        ar << 2;
        first.Serialize(ar);
        second.Serialize(ar);
    });
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    int count = 0;
    ar >> count;
    std::vector<std::unique_ptr<CBeamAnalysisModule>> models;
    for (int i = 0; i < count; ++i) {
        models.push_back(std::make_unique<CBeamAnalysisModule>());
        // No length is stored with a record, so the second model starts wherever the first stopped
        // reading. Each model has a different field set, so a slip between the records would show
        // in the second one's tuning.
        models.back()->Serialize(ar);
    }
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0]->GetHeel(), 0.1);
    EXPECT_EQ(models[1]->GetBaseTuning(), 0.02);
}
