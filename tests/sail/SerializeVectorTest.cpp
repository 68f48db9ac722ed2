// The sail's detail lists in the archive: the list forms byte for byte, loading that
// appends with the kind the caller gives, older records inside a list, and damaged
// lists.
#include "sail/SerializeVector.h"

#include "patches/CRetrievalDetailPatch.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/CSpreaderDetailPatch.h"
#include "platform/ObjectList.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailTrimLine.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::Golden;
using testsupport::StoreWith;
using PatchKind = CSpreaderDetailPatch::DetailPatchObjectType;

// A list that frees what it holds, as the sail's lists do.
template <class T>
struct OwnedList {
    std::vector<T*> items;
    // Runs as well when an ASSERT leaves the test early or a load throws, so patches already
    // appended are freed. A copy of the struct would free the same pointers twice; the tests
    // therefore capture it by reference.
    ~OwnedList() { objectlist::DeleteAll(items); }
};

// Opens a loading archive over the bytes and hands it to the caller's function, which picks the
// list and the SerializeVector form. Exceptions pass through to the caller, as the damaged lists
// below need. The bytes may be a temporary, since it lives until the call has returned.
template <class List>
void LoadList(const std::vector<BYTE>& bytes, List&& load)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    load(ar);
}

// The two patches of the golden spreader list: one as a genoa's leech patch is made,
// one with every field away from its default.
void FillSpreaders(std::vector<CSpreaderDetailPatch*>& list)
{
    // The patches are made with new and belong to the list afterwards; whoever holds the list must
    // free them.
    auto* leech = new CSpreaderDetailPatch(CSpreaderDetailPatch::Spreader);
    leech->SetSailEdge(2);
    leech->SetEdgePosition(0.25);
    auto* luff = new CSpreaderDetailPatch(CSpreaderDetailPatch::Stanchion);
    luff->SetPatchLength(0);
    luff->SetPatchWidth(40000);
    luff->SetEdgePosition(0.6);
    luff->SetMaterial(3);
    luff->SetPatchExcess(500);
    luff->SetReefIndex(1);
    luff->SetSpreaderIndex(1);
    luff->SetPatchShape(3);
    luff->SetEnabled(true);
    luff->SetPatchSideHeight(1200);
    // The tests that load this patch back expect an inner length of 40000, equal to the patch
    // width, and not the 10000 given here. Changing either number affects that check and the
    // golden bytes.
    luff->SetPatchInnerLength(10000);
    luff->SetPatchPositionOffset(100000);
    // Replaces the list's content without freeing it, so the list passed in has to be empty.
    list = {leech, luff};
}

TEST(SerializeVectorTest, ListFormsMatchTheirGoldenBytes)
{
    std::vector<double> hollow{0.05, -0.125, 1.0};
    const std::vector<BYTE> doubles = StoreWith([&](CArchive& ar) { SerializeVector(ar, hollow); });
    // A four-byte count and three doubles of eight bytes: 28 bytes, with nothing between or after
    // them.
    EXPECT_EQ(doubles.size(), 4u + 3u * 8u);
    EXPECT_EQ(doubles, Golden("sail/SerializeVector_doubles.bin"));

    // The second patch refers back to the class record the first one wrote.
    OwnedList<CSpreaderDetailPatch> spreaders;
    // The list is filled once and stored twice below; storing must leave the patches unchanged for
    // both results to match the same golden file.
    FillSpreaders(spreaders.items);
    EXPECT_EQ(StoreWith([&](CArchive& ar) { SerializeVector(ar, spreaders.items); }),
              Golden("sail/SerializeVector_spreaders.bin"));
    // The kind is not part of the form: the kind-taking instance stores the same bytes.
    EXPECT_EQ(StoreWith([&](CArchive& ar) { SerializeVector(ar, spreaders.items, CSpreaderDetailPatch::Slide); }),
              Golden("sail/SerializeVector_spreaders.bin"));

    // An empty list of any element type is its count alone.
    const std::vector<BYTE> zero{0, 0, 0, 0};
    std::vector<double> noValues;
    std::vector<CRetrievalDetailPatch*> noRetrieval;
    std::vector<CSailTrimLine*> noTrimLines;
    EXPECT_EQ(StoreWith([&](CArchive& ar) { SerializeVector(ar, noValues); }), zero);
    EXPECT_EQ(StoreWith([&](CArchive& ar) { SerializeVector(ar, noRetrieval); }), zero);
    EXPECT_EQ(StoreWith([&](CArchive& ar) { SerializeVector(ar, noTrimLines); }), zero);
}

TEST(SerializeVectorTest, LoadingAppendsPatchesOfTheKindTheCallerGives)
{
    struct Case {
        bool withKind;
        PatchKind kind;
    };
    // The last case goes through the form without a kind, and its patches must come back as None.
    for (const Case c : {Case{true, CSpreaderDetailPatch::Spreader}, Case{true, CSpreaderDetailPatch::Stanchion},
                         Case{false, CSpreaderDetailPatch::None}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        OwnedList<CSpreaderDetailPatch> list;
        auto* kept = new CSpreaderDetailPatch(CSpreaderDetailPatch::Slide);
        // A patch of a third kind already in the list, to show that loading neither replaces it
        // nor gives it the kind of the loaded ones.
        list.items.push_back(kept);
        LoadList(Golden("sail/SerializeVector_spreaders.bin"), [&](CArchive& ar) {
            if (c.withKind)
                SerializeVector(ar, list.items, c.kind);
            else
                SerializeVector(ar, list.items);
        });
        // One kept patch and two loaded ones. It stops the test here if the count is off, before
        // the indexing below.
        ASSERT_EQ(list.items.size(), 3u);
        // Compares pointers: the very same object must still stand first.
        EXPECT_EQ(list.items[0], kept);
        // The golden patches were made as a spreader and a stanchion, yet both take the caller's
        // kind, because the bytes do not record it.
        EXPECT_EQ(list.items[1]->GetKind(), c.kind);
        EXPECT_EQ(list.items[2]->GetKind(), c.kind);
        EXPECT_EQ(list.items[1]->GetEdgePosition(), 0.25);
        EXPECT_EQ(list.items[2]->GetPatchPositionOffset(), 100000);
        EXPECT_EQ(list.items[2]->GetPatchInnerLength(), 40000);
        EXPECT_TRUE(list.items[2]->GetEnabled());
    }

    std::vector<double> values{7.0};
    LoadList(Golden("sail/SerializeVector_doubles.bin"), [&](CArchive& ar) { SerializeVector(ar, values); });
    // The value already present stays in front and the stored three follow in their order. Callers
    // that want a replacement have to clear the list first.
    EXPECT_EQ(values, std::vector<double>({7.0, 0.05, -0.125, 1.0}));

    // An empty stored list leaves the list as it was.
    LoadList(std::vector<BYTE>{0, 0, 0, 0}, [&](CArchive& ar) { SerializeVector(ar, values); });
    EXPECT_EQ(values.size(), 4u);
}

TEST(SerializeVectorTest, ObjectListsReadBackToTheSameBytes)
{
    OwnedList<CRetrievalDetailPatch> retrieval, retrievalRead;
    retrieval.items = {new CRetrievalDetailPatch, new CRetrievalDetailPatch};
    retrieval.items[1]->SetLuffHeightRelative(0.4);
    // A layer inside the second patch makes the record nested, so reading must end exactly at the
    // layer's end for the list to come out right.
    retrieval.items[1]->AddLayer(new CRetrievalDetailPatchLayer);
    const std::vector<BYTE> retrievalBytes = StoreWith([&](CArchive& ar) { SerializeVector(ar, retrieval.items); });
    LoadList(retrievalBytes, [&](CArchive& ar) { SerializeVector(ar, retrievalRead.items); });
    // Storing the loaded list again stands in for comparing the patches field by field.
    EXPECT_EQ(StoreWith([&](CArchive& ar) { SerializeVector(ar, retrievalRead.items); }), retrievalBytes);

    OwnedList<CSailTrimLine> lines, linesRead;
    lines.items = {new CSailTrimLine, new CSailTrimLine, new CSailTrimLine};
    // The three lines are made to differ, one plain, one with the length setting and one with an
    // angle, so that a changed order would alter the bytes.
    lines.items[2]->SetAngle(12.5);
    lines.items[1]->SetLengthSettingAbs(true);
    const std::vector<BYTE> lineBytes = StoreWith([&](CArchive& ar) { SerializeVector(ar, lines.items); });
    LoadList(lineBytes, [&](CArchive& ar) { SerializeVector(ar, linesRead.items); });
    ASSERT_EQ(linesRead.items.size(), 3u);
    EXPECT_EQ(StoreWith([&](CArchive& ar) { SerializeVector(ar, linesRead.items); }), lineBytes);
}

TEST(SerializeVectorTest, FirstSchemaPatchRecordsInAListTakeTheWidthAsInnerLength)
{
    const std::vector<BYTE> bytes = StoreWith([](CArchive& ar) {
        // The list's count, written as an int to match the four-byte form of the empty list above.
        // The class record and the fields of the one patch follow it.
        ar << 1;
        testsupport::WriteClassRecord(ar, "CSpreaderDetailPatch", 1);
        // The second value, 30000, is the width. This schema has no inner length, so the patch
        // takes the width for it, and the position offset it also lacks becomes 0.
        ar << 90000 << 30000 << 0.5 << 1 << 0 << 0 << 0 << 0 << 2 << true << 0;
    });
    OwnedList<CSpreaderDetailPatch> list;
    LoadList(bytes, [&](CArchive& ar) { SerializeVector(ar, list.items, CSpreaderDetailPatch::Stanchion); });
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0]->GetPatchInnerLength(), 30000);
    EXPECT_EQ(list.items[0]->GetPatchPositionOffset(), 0);
    EXPECT_EQ(list.items[0]->GetSailEdge(), 0);
    EXPECT_EQ(list.items[0]->GetKind(), CSpreaderDetailPatch::Stanchion);
}

TEST(SerializeVectorTest, DamagedListsRaiseTheArchiveExceptionKeepingWhatWasRead)
{
    // Cut inside the second patch: the first stays appended.
    std::vector<BYTE> cut = Golden("sail/SerializeVector_spreaders.bin");
    // Ten bytes fewer end the data within the second patch, after the first is complete.
    cut.resize(cut.size() - 10);
    // Declared outside the throwing call, so that what was read before the exception can be looked
    // at and is freed afterwards.
    OwnedList<CSpreaderDetailPatch> list;
    EXPECT_THROW(
        LoadList(cut, [&](CArchive& ar) { SerializeVector(ar, list.items, CSpreaderDetailPatch::Spreader); }),
        CArchiveException);
    // Patches are appended one at a time: the complete one stays, and the half-read one must not
    // appear in the list.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0]->GetEdgePosition(), 0.25);

    // A count the bytes left cannot hold is refused before anything is made.
    std::vector<double> values{1.0};
    // The count says 2, which needs 16 bytes, but only 8 follow, holding the double 1.0. That one
    // value could be read, so the unchanged list shows that the count is checked first.
    EXPECT_THROW(LoadList(std::vector<BYTE>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
                          [&](CArchive& ar) { SerializeVector(ar, values); }),
                 CArchiveException);
    EXPECT_EQ(values, std::vector<double>({1.0}));
    OwnedList<CSailTrimLine> lines;
    EXPECT_THROW(
        LoadList(std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0x7F}, [&](CArchive& ar) { SerializeVector(ar, lines.items); }),
        CArchiveException);
    EXPECT_TRUE(lines.items.empty());
}

TEST(SerializeVectorTest, SailReadsItsSpreaderAndStanchionPatchesBackWithTheirKinds)
{
    CBasicSail sail, read;
    FillSpreaders(sail.GetSpreaderPatches());
    sail.GetStanchionPatches().push_back(new CSpreaderDetailPatch(CSpreaderDetailPatch::Stanchion));
    sail.GetStanchionPatches()[0]->SetSailEdge(0);
    sail.SetLuffHollow({0.1, 0.2});
    // The target starts with a patch and a hollow value of its own. SerializeVector by itself
    // would append to them, so the sail has to empty its lists before loading.
    read.GetSpreaderPatches().push_back(new CSpreaderDetailPatch(CSpreaderDetailPatch::Spreader));
    read.SetLuffHollow({9.0});
    const std::vector<BYTE> stored = testsupport::Store(sail);
    testsupport::Load(read, stored);
    // Loading replaces the sail's own lists, the luff hollow values among them.
    EXPECT_EQ(testsupport::Store(read), stored);
    ASSERT_EQ(read.GetNumSpreaderPatches(), 2);
    ASSERT_EQ(read.GetNumStanchionPatches(), 1);
    EXPECT_EQ(read.GetSpreaderPatches()[0]->GetKind(), CSpreaderDetailPatch::Spreader);
    // This patch was made as a stanchion but lies in the spreader list. On loading, the list it
    // comes from decides the kind, so it returns as a spreader.
    EXPECT_EQ(read.GetSpreaderPatches()[1]->GetKind(), CSpreaderDetailPatch::Spreader);
    EXPECT_EQ(read.GetSpreaderPatches()[1]->GetReefIndex(), 1);
    EXPECT_EQ(read.GetStanchionPatches()[0]->GetKind(), CSpreaderDetailPatch::Stanchion);
    EXPECT_EQ(read.GetStanchionPatches()[0]->GetSailEdge(), 0);
}

} // namespace
