// Fibre pieces of a meshed sail: the reference main with a small fibre layout on its
// own surface (a plain bundle, one linked to it, a leech-to-leech one and one whose head
// configuration is missing).
#include "analysis/mesh/CMMeshBuilder.h"

#include "examples/reference/ReferenceDesigns.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/ModelRounding.h"
#include "molds/CVSSailMold.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/FiberGroups.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Stands for a head configuration id that the fixture never registers. The bundle given this id is
// the one the mesh reports as "NONE" and counts in its warning.
constexpr int kSailFibreMissingHead = 987654;

// The constructor meshes nothing. It builds the surface, mold, library entries and bundles in
// dependency order, then hands the layout to the sail, and Build can run after that. Members are
// destroyed in reverse order, so the layout goes before the mold and sail it is tied to.
struct SailFibreLayout {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CVSSailMold> mold;
    CSailFiberLayout layout;
    FiberMaterial* yarn = new FiberMaterial(CString("MeshYarn"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;

    explicit SailFibreLayout(bool link)
    {
        // The surface is rebuilt before the mold is constructed from this sail.
        sail->rebuild_surface();
        mold = std::make_unique<CVSSailMold>(sail.get());
        GetGlobalSettings()->GetFiberMaterialLib().Add(yarn);
        head->SetName("MeshHead");
        head->SetNumStrings(2);
        // One material per string, so two entries for the two strings. Both are the same yarn,
        // which is why the mesh should list a single material and give each string piece index 0.
        head->SetMaterials({yarn->GetId(), yarn->GetId()});
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        layout.SetMold(mold.get());
        // Groups 0 and 1 have the same shape, the second 0.4 higher: the first edge runs from
        // (0.05, 0.2) to (0.9, 0.3) for i = 0 and from (0.05, 0.6) to (0.9, 0.7) for i = 1.
        for (int i = 0; i < 2; ++i)
            Bundle(0.05, 0.2 + 0.4 * i, 0.9, 0.3 + 0.4 * i, head->GetId());
        // Both bundles must already be in the layout, because the link is made by their positions
        // in it.
        if (link)
            layout.GetFiberAt(1)->SetLink(layout.GetFiberAt(0), 0, true);
        // This becomes group 2. Both ends are on the leech, so unlike the free-ended bundles it is
        // given no edge curves.
        auto* leech = new CSailFiberBundle(CSailFiberBundle::leech, CSailFiberBundle::leech, 0, 0, mold.get(), false);
        leech->SetNumPaths(4);
        leech->SetHeadConfig(head->GetId());
        layout.AddNewBundle(leech);
        // Added last, so it is group 3, the index the tests use for the bundle without strings.
        Bundle(0.1, 0.5, 0.6, 0.55, kSailFibreMissingHead);
        sail->SetFiberLayout(&layout);
    }
    void Bundle(double x0, double z0, double x1, double z1, int headId)
    {
        auto* bundle = new CSailFiberBundle(CSailFiberBundle::free_end, CSailFiberBundle::free_end, 0, 0, mold.get(),
                                            false);
        bundle->SetEdgeCurve(0, testsupport::StraightOutline(x0, z0, x1, z1));
        // The second edge lies 0.1 higher and stops 0.1 short in x: for the first bundle it runs
        // from (0.05, 0.3) to (0.8, 0.4).
        bundle->SetEdgeCurve(1, testsupport::StraightOutline(x0, z0 + 0.1, x1 - 0.1, z1 + 0.1));
        bundle->SetNumPaths(6);
        bundle->SetHeadConfig(headId);
        layout.AddNewBundle(bundle);
    }
    ~SailFibreLayout()
    {
        // The sail outlives the layout member, so it must let go of the pointer before the layout
        // is destroyed.
        sail->SetFiberLayout(nullptr);
        // The libraries are global, so entries left behind would carry over into later tests.
        GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
        GetGlobalSettings()->GetFiberMaterialLib().erase(yarn->GetId());
    }
    void Build(CMMeshBuilder& b, bool fibres, bool tapes)
    {
        b.BuildMesh(sail.get(), 30, false, true, 0.01, 1.0, fibres, false, false, false, false, nullptr, 0, 0.0, 1,
                    MeshReefingOptions(), 1.0, false, 0.3, tapes);
    }
};

// Pieces per group: path pieces and string pieces.
std::map<int, std::pair<int, int>> SailFibrePieces(const CMMeshBuilder& b)
{
    // A group gets a key only when some element holds a piece of it. An empty map therefore means
    // no pieces at all, and at() throws for a group that laid none.
    std::map<int, std::pair<int, int>> count;
    for (int e = 0; e < b.GetNumElems(); ++e) {
        for (const CM2Mesh::fibSegment& s : b.GetElems()[e].fibrePaths)
            ++count[s.group].first;
        for (const CM2Mesh::fibSegment& s : b.GetElems()[e].fibreStrings)
            ++count[s.group].second;
    }
    return count;
}

TEST(SailFibreMesh, BundlesGiveElementsTheirPiecesAndTheMissingHeadIsCounted)
{
    platform::CapturingMessageSink sink;
    SailFibreLayout f(true);
    CMMeshBuilder b;
    // Tapes are asked for too, but the sail has only a fibre layout, so GetHasTape must stay
    // false.
    f.Build(b, true, true);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_TRUE(b.GetHasFibers());
    EXPECT_FALSE(b.GetHasTape());
    const std::vector<CString> groups = b.GetFiberGroups();
    const std::vector<CString> configs = b.GetFiberGroupConfigs();
    ASSERT_EQ(groups.size(), 4u);
    ASSERT_EQ(configs.size(), 4u);
    EXPECT_EQ(configs[0], CString("MeshHead"));
    EXPECT_EQ(configs[3], CString("NONE"));
    ASSERT_EQ(b.GetNumFiberMaterials(), 1);
    EXPECT_EQ(b.GetFiberMaterial(0)->GetName(), CString("MeshYarn"));

    const auto pieces = SailFibrePieces(b);
    for (int g = 0; g < 3; ++g) {
        EXPECT_GT(pieces.at(g).first, 0) << g;
        EXPECT_GT(pieces.at(g).second, pieces.at(g).first) << g; // two strings a path
    }
    // The bundle without a configuration lays its paths but no strings.
    EXPECT_GT(pieces.at(3).first, 0);
    EXPECT_EQ(pieces.at(3).second, 0);
    for (int e = 0; e < b.GetNumElems(); ++e)
        for (const CM2Mesh::fibSegment& s : b.GetElems()[e].fibreStrings) {
            ASSERT_EQ(s.material, 0);
            ASSERT_GT(s.length, 0.0);
            ASSERT_LE(std::fabs(s.angle), modelunits::kFullPi);
        }
    const auto boxes = sink.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, CString("Warning"));
    EXPECT_EQ(boxes[0].text, CString("1 fiber groups with unspecified configuration"));

    // Unlinked, the second bundle also lays its first path.
    platform::CapturingMessageSink quiet;
    SailFibreLayout free(false);
    CMMeshBuilder c;
    free.Build(c, true, false);
    const auto unlinked = SailFibrePieces(c);
    EXPECT_GT(unlinked.at(1).first, pieces.at(1).first);
    // Group 0 is the bundle linked to, so dropping the link must leave both its counts unchanged.
    EXPECT_EQ(unlinked.at(0), pieces.at(0));
}

TEST(SailFibreMesh, NoFibresAskedLeavesElementsBare)
{
    SailFibreLayout f(false);
    CMMeshBuilder b;
    // The layout is still attached to the sail here, so only the fibres flag keeps the elements
    // bare.
    f.Build(b, false, false);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_FALSE(b.GetHasFibers());
    EXPECT_TRUE(SailFibrePieces(b).empty());
    EXPECT_TRUE(b.GetFiberGroups().empty());
}

} // namespace
