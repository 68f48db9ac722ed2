// Reading a record into a patch piece that was already laid out on its sail: whatever
// the piece had built from its old values must be built again on its next use.
#include "patches/BattenPatchPanel.h"
#include "patches/CPatchLayer.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/DetailPatchShape.h"

#include "cutting/panels/CrossPanel2d.h"
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace patchreadback {

// Checks that reading a record marks derived geometry as out of date. Each test sets up a piece,
// builds its geometry on the reference main sail until its dirty or stale flag is clear, stores
// it, reads the bytes back into the same object and expects the flag to be set. The values do not
// change in this round trip, so the flag has to come from the read itself. The check that the flag
// is clear beforehand matters: a flag still set from construction would let the test pass for
// nothing.
struct LaidOnMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);

    // Returns the batten at the back of the sail's list, since the local one ends with this call.
    CSailBatten& AddBatten()
    {
        CSailBatten batten(*sail, true, 50.0, 80000, 90.0, 3000);
        sail->AddBatten(&batten);
        return *sail->GetBattenList().back();
    }
};

// Stores the piece and reads the bytes straight back into it.
template <class T>
void ReadOwnRecord(T& piece)
{
    // Store runs first, as an argument of Load, so the record is complete before the piece is
    // overwritten.
    testsupport::Load(piece, testsupport::Store(piece));
}

} // namespace patchreadback

using namespace patchreadback;

TEST_F(LaidOnMain, APlyReadsItsOwnRecordAndIsLaidOutAgain)
{
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::Clew, 0, index);
    auto* ply = new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::Ply, true, false);
    patch->GetLayerList().push_back(ply);
    ply->UpdateOutline(true);
    ASSERT_FALSE(ply->IsOutlineDirty());
    const std::vector<BYTE> record =
        testsupport::StoreWith([&](CArchive& ar) { ply->Serialize(ar, true); });
    // Serialize takes a second argument here, so the archive is set up by hand instead of through
    // ReadOwnRecord. In this order of declaration the archive is destroyed first, then the file it
    // reads, then the bytes.
    CMemFile mem(record.data(), static_cast<UINT>(record.size()));
    CArchive ar(&mem, CArchive::load);
    ply->Serialize(ar, true);
    EXPECT_TRUE(ply->IsOutlineDirty());
    EXPECT_TRUE(ply->IsCurve3dDirty());
}

TEST_F(LaidOnMain, BattenPocketPiecesReadTheirOwnRecordsAndAreRebuilt)
{
    CSailBatten& batten = AddBatten();
    BattenPatchPanel& pocket = batten.ExtraPatches();
    pocket.SetEnabledBand(true);
    pocket.SetBandWidth(8000);
    DetailPatchShape& leech = pocket.GetPatchLeech();
    leech.SetEnabled(true);
    leech.SetPatchWidth(20000);
    leech.SetPatchHeight(10000);
    // The band and its drawing have separate stale flags, so both panels are built.
    ASSERT_NE(pocket.GetBandCrossPanel(*sail, batten), nullptr);
    ASSERT_NE(pocket.GetBandCrossPanelDrawing(*sail, batten), nullptr);
    leech.Rebuild(*sail, batten, 1);
    ASSERT_FALSE(pocket.IsBandPanelStale());
    ASSERT_FALSE(pocket.IsDrawingBandPanelStale());
    ASSERT_FALSE(leech.IsDirty());

    // The end patch alone, then the whole pocket with both end patches inside it.
    ReadOwnRecord(leech);
    EXPECT_TRUE(leech.IsDirty());
    // Clears the flag left by the previous read, so that only reading the whole pocket can set it
    // again.
    leech.Rebuild(*sail, batten, 1);
    ReadOwnRecord(pocket);
    EXPECT_TRUE(pocket.IsBandPanelStale());
    EXPECT_TRUE(pocket.IsDrawingBandPanelStale());
    EXPECT_TRUE(pocket.GetPatchLeech().IsDirty());
    EXPECT_TRUE(pocket.GetPatchInner().IsDirty());
}

TEST_F(LaidOnMain, AReefBandReadsItsOwnRecordAndIsRebuilt)
{
    CSailReefPoint reefPoint(20.0, 25.0, 3, 0, 0);
    CReefPatchPanel reef;
    reef.SetBandEnabled(true);
    reef.SetBandWidth(6000.0);
    // Called to build the band, which clears the dirty flag; the reef point is passed in and need
    // not be in the sail's list.
    ASSERT_NE(reef.GetBandCrossPanelDrawing(*sail, reefPoint), nullptr);
    ASSERT_FALSE(reef.IsDirty());
    ReadOwnRecord(reef);
    EXPECT_TRUE(reef.IsDirty());
}

TEST_F(LaidOnMain, ARetrievalLayerReadsItsOwnRecordAndIsRebuilt)
{
    CRetrievalDetailPatch patch;
    patch.SetLuffHeightRelative(0.5);
    patch.SetLuffDistanceRelative(0.5);
    patch.AddLayers(1, 20000, 20000, SimplePatchOval);
    CRetrievalDetailPatchLayer& layer = *patch.GetLayer(0);
    int n = 0;
    // The outline itself is not examined: asking for it is what brings the layer up to date.
    std::unique_ptr<Point2d[]> outline(layer.GetOutline2d(*sail, patch, n));
    ASSERT_FALSE(layer.IsDirty());
    ReadOwnRecord(layer);
    EXPECT_TRUE(layer.IsDirty());
}
