/*
 * Drives a document through its life: adding records, handing out ids, choosing what is visible,
 * storing, loading, importing and closing. Sail designs, hulls, rigs and operating sets draw their
 * ids from one pool, and loading adds the ids it reads to that pool, so many expected ids here
 * depend on the calls before them. Ownership decides the cleanup: a loaded document deletes its
 * records unless it is marked as an import, while one filled only by Add calls leaves them to the
 * test. Design objects such as sails, hulls and rigs are freed apart from the records that refer
 * to them.
 */
#include "document/CHullRecord.h"
#include "document/COpSetRecord.h"
#include "document/CQBSailRecord.h"
#include "document/CRigRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CRvHullData.h"
#include "document/CVPPResultRecord.h"
#include "document/CquorrbaseDoc.h"
#include "document/DesignObjects.h"
#include "hull/CHullData.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

#include "support/ArchiveBytes.h"
#include "support/RecordBytes.h"
#include "support/ScratchFolder.h"

#include "platform/Archive.h"
#include "platform/CapturingHostMessageSink.h"
#include "platform/CapturingMessageSink.h"
#include "platform/HostMessages.h"
#include "platform/Profile.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using testsupport::RecordBytes;

namespace {

// A document of the schema holding one sail record "Main" with a design of id 5 and
// one operating set "Beat" of id 7; schemas above 1 store the used ids given.
RecordBytes DocOfSchema(int schema, const std::vector<int>& usedIds)
{
    RecordBytes b;
    b.Class("CquorrbaseDoc", schema);
    // One sail record holding one design. The sail record has a name and a design count but no
    // version part; version 1 and id 5 belong to the design on the next line.
    b.I32(1).Class("CQBSailRecord", 1).Str("Main").I32(1);
    b.VersionPart(1, 5).Class("CRireVavuruRecord", 1).Str("Main").U8(0).U8(0).U8(0).DataMap({});
    b.I32(0).I32(0); // hulls, rigs
    b.I32(1).VersionPart(1, 7).Class("COpSetRecord", 7).Str("Beat").F64(0).EmptyMeshRecord(1, 0);
    b.I32(0).U8(0).U8(0).I32(0).I32(0).I32(0).I32(0);
    b.I32(0).I32(0); // yachts, CFD results
    // Schema 1 ends with the CFD results; above it a count and the used ids follow, so writing
    // them for schema 1 would not match its layout.
    if (schema > 1) {
        b.I32(static_cast<int>(usedIds.size()));
        for (int id : usedIds)
            b.I32(id);
    }
    return b;
}

} // namespace

TEST(CquorrbaseDocTest, FreeIdsFollowTheHighestAndGapsAreNotReused)
{
    CquorrbaseDoc fresh;
    RecordBytes empty;
    // Seven empty counts: sails, hulls, rigs, operating sets, yachts, CFD results and used ids.
    empty.Class("CquorrbaseDoc", 3).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(fresh), empty.b);
    EXPECT_EQ(fresh.GetFreeID(), 1);
    EXPECT_EQ(fresh.GetFreeID(), 2);

    RecordBytes ids;
    ids.Class("CquorrbaseDoc", 3).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(2).I32(3).I32(7);
    CquorrbaseDoc loaded;
    testsupport::Load(loaded, ids.b);
    // The pool holds 3 and 7, so the next id is 7 + 1 = 8; the unused 1, 2 and 4 to 6 are passed
    // over.
    EXPECT_EQ(loaded.GetFreeID(), 8);
}

TEST(CquorrbaseDocTest, IdsOfLoadedRecordsJoinThePoolInEverySchema)
{
    // Schema 1 stores no pool: the records' own ids keep later ones unique.
    CquorrbaseDoc one;
    testsupport::Load(one, DocOfSchema(1, {}).b);
    EXPECT_EQ(one.GetFreeID(), 8);
    ASSERT_EQ(one.GetSailList().size(), 1u);
    EXPECT_EQ(one.GetSail(5)->GetSailName(), "Main");

    CquorrbaseDoc two;
    testsupport::Load(two, DocOfSchema(2, {2, 12}).b);
    EXPECT_EQ(two.GetFreeID(), 13);
    EXPECT_EQ(two.GetOpSet(7)->GetName(), "Beat");

    CquorrbaseDoc lowPool;
    testsupport::Load(lowPool, DocOfSchema(2, {1}).b);
    // A stored pool lower than the records does not win: the highest of 1, 5 and 7 counts, which
    // gives 8.
    EXPECT_EQ(lowPool.GetFreeID(), 8);
}

TEST(CquorrbaseDocTest, OperatingSetsAreVersionedPerNameAndSortedStably)
{
    CquorrbaseDoc doc;
    // The version 9 given here does not last: AddOpSet numbers the set after those of the same
    // name already in the document, and with true it also replaces the id 0.
    auto* b1 = new COpSetRecord("B", 0, 9);
    auto* a1 = new COpSetRecord("A", 0, 9);
    auto* a2 = new COpSetRecord("A", 0, 9);
    doc.AddOpSet(b1, true);
    doc.AddOpSet(a1, true);
    doc.AddOpSet(a2, true);
    EXPECT_EQ(b1->GetID(), 1);
    EXPECT_EQ(a1->GetID(), 2);
    EXPECT_EQ(a2->GetID(), 3);
    EXPECT_EQ(b1->GetVersion(), 1);
    EXPECT_EQ(a1->GetVersion(), 1);
    EXPECT_EQ(a2->GetVersion(), 2);
    EXPECT_EQ(std::vector<COpSetRecord*>(doc.GetOpSetList().begin(), doc.GetOpSetList().end()),
              (std::vector<COpSetRecord*>{a1, a2, b1}));
    EXPECT_EQ(doc.GetHeadOpSet("A"), a2);
    EXPECT_EQ(doc.GetOpSet("A", 1), a1);
    EXPECT_EQ(doc.GetHeadOpSet("a"), nullptr); // names compare exactly

    // A kept id, a new version; lower-case sorts after upper-case (byte order).
    auto* kept = new COpSetRecord("A", 42, 1);
    auto* lower = new COpSetRecord("a", 0, 1);
    // A has versions 1 and 2 by now, so this set gets 3, while false lets it stay at id 42.
    doc.AddOpSet(kept, false);
    doc.AddOpSet(lower, true);
    EXPECT_EQ(kept->GetID(), 42);
    EXPECT_EQ(kept->GetVersion(), 3);
    EXPECT_EQ(doc.GetOpSetList().back(), lower);
    // This document was filled by Add calls and never loaded, so it does not delete its records;
    // without this line they would leak.
    DeleteRecords(doc);
}

TEST(CquorrbaseDocTest, DesignsGoToTheLastSailRecordOfTheirNameAndHullsAndRigsVersionPerList)
{
    CquorrbaseDoc doc;
    auto* first = new CQBSailRecord();
    first->SetSailName("Main");
    auto* second = new CQBSailRecord();
    second->SetSailName("Main");
    doc.AddSailRecord(first);
    doc.AddSailRecord(second);
    CBasicSail sail;
    // Both records are named Main and the later one receives the design; Jib has no record yet, so
    // the next call makes one.
    doc.AddSail(&sail, nullptr, nullptr, "Main");
    doc.AddSail(&sail, nullptr, nullptr, "Jib");
    EXPECT_EQ(first->size(), 0);
    ASSERT_EQ(second->size(), 1);
    EXPECT_EQ(second->GetMostRecent()->GetRireVavuru(), &sail);
    EXPECT_EQ(second->GetMostRecent()->GetMold(), nullptr);
    EXPECT_EQ(doc.GetSail("Main"), second);
    ASSERT_EQ(doc.GetSailList().size(), 3u);
    EXPECT_EQ(doc.GetSail(2)->GetSailName(), "Jib");

    CHullData hull;
    doc.AddHull(&hull);
    doc.AddHull(&hull);
    doc.AddHull(static_cast<CRvHullData*>(nullptr)); // adds nothing
    CRigData rig(false);
    doc.AddRig(&rig);
    ASSERT_EQ(doc.GetHullList().size(), 2u);
    EXPECT_EQ(doc.GetHullList().back()->GetVersion(), 2);
    EXPECT_EQ(doc.GetRigList().back()->GetVersion(), 1);
    // Two designs took ids 1 and 2 and two hulls 3 and 4; the null hull used none, so the rig gets
    // 5.
    EXPECT_EQ(doc.GetRigList().back()->GetID(), 5);
    EXPECT_EQ(doc.GetRig(5)->GetData(), &rig);
    DeleteRecords(doc);
}

TEST(CquorrbaseDocTest, VisibilityTogglesLookupsAndTheInitialSet)
{
    CquorrbaseDoc doc;
    EXPECT_TRUE(doc.ToggleSailVisible(4));
    EXPECT_FALSE(doc.ToggleSailVisible(4));
    EXPECT_FALSE(doc.GetSailVisible(4));

    auto* set = new COpSetRecord("Run", 0, 1);
    doc.AddOpSet(set, true);
    doc.ToggleOpSetVisible(set->GetID());
    // No set has id 99. The id is kept all the same and shows up as a null entry in
    // GetVisibleOpSets, so callers have to expect nulls there.
    doc.ToggleOpSetVisible(99);
    EXPECT_EQ(doc.GetVisibleOpSets(), (std::vector<COpSetRecord*>{set, nullptr}));
    doc.SetVLMOpSetVisible(set->GetID());
    EXPECT_EQ(doc.GetVisibleVLMOpSets(), std::vector<COpSetRecord*>{set});
    // Here one id replaces the last, and an id without a record gives an empty list instead of a
    // null entry.
    doc.SetVLMOpSetVisible(50);
    EXPECT_TRUE(doc.GetVisibleVLMOpSets().empty());

    // No hulls or rigs: the visible ids stay.
    doc.SetHullVisible(77);
    doc.SetRigVisible(78);
    CBasicSail sail;
    doc.AddSail(&sail, nullptr, nullptr, "Main");
    doc.AddSail(&sail, nullptr, nullptr, "Main");
    doc.ToggleSailVisible(1);
    doc.InitVisibleSet();
    EXPECT_TRUE(doc.GetHullVisible(77));
    EXPECT_TRUE(doc.GetRigVisible(78));
    EXPECT_EQ(doc.GetVisibleHull(), nullptr);
    ASSERT_EQ(doc.GetVisibleSails().size(), 1u);
    // The set Run took id 1, so the Main designs are 2 and 3: the newest design is shown, and the
    // 1 toggled above belongs to no design and does not appear.
    EXPECT_EQ(doc.GetVisibleSails()[0]->GetID(), 3);

    CRigData rig(false);
    doc.AddRig(&rig);
    doc.InitVisibleSet();
    EXPECT_EQ(doc.GetVisibleRig(), doc.GetRigList().back());
    DeleteRecords(doc);
}

TEST(CquorrbaseDocTest, StoresEveryListAndLoadingAppendsWithoutSorting)
{
    CquorrbaseDoc doc;
    auto* z = new COpSetRecord("Z", 0, 1);
    doc.AddOpSet(z, true);
    CHullData hull;
    doc.AddHull(&hull);

    const std::vector<BYTE> stored = testsupport::Store(doc);
    CquorrbaseDoc target;
    auto* a = new COpSetRecord("A", 0, 1);
    target.AddOpSet(a, true);
    testsupport::Load(target, stored);
    ASSERT_EQ(target.GetOpSetList().size(), 2u);
    EXPECT_EQ(target.GetOpSetList().front(), a);
    EXPECT_EQ(target.GetOpSetList().back()->GetName(), "Z");
    ASSERT_EQ(target.GetHullList().size(), 1u);
    // Z was stored with id 1 and the hull with 2, so the highest id after loading is 2 and 3 is
    // next.
    EXPECT_EQ(target.GetFreeID(), 3);
    DeleteDesignObjects(target);
    // The target counts as loaded and deletes what its lists hold, so this record leaves the list
    // before it is deleted by hand; otherwise it would be deleted twice.
    target.GetOpSetList().remove(a);
    delete a;
    DeleteRecords(doc);
}

TEST(CquorrbaseDocTest, ADocumentDeletesWhatItLoadedUnlessMarkedAsImport)
{
    CquorrbaseDoc source;
    CBasicSail sail;
    source.AddSail(&sail, nullptr, nullptr, "Main");
    source.AddOpSet(new COpSetRecord("Run", 0, 1), true);
    const std::vector<BYTE> stored = testsupport::Store(source);
    DeleteRecords(source);

    // Loaded and destroyed: its records go (the sanitize build reports any leak).
    {
        CquorrbaseDoc loaded;
        testsupport::Load(loaded, stored);
        DeleteDesignObjects(loaded);
    }
    // Marked as an import: its records stay alive for whoever took them.
    COpSetRecord* survivor = nullptr;
    std::unique_ptr<CQBSailRecord> sailRecord;
    {
        CquorrbaseDoc imported;
        testsupport::Load(imported, stored);
        DeleteDesignObjects(imported);
        // Set before the document is destroyed, as its destructor would otherwise delete the two
        // records taken below.
        imported.SetImport(true);
        survivor = imported.GetOpSetList().front();
        sailRecord.reset(imported.GetSailList().front());
    }
    EXPECT_EQ(survivor->GetName(), "Run");
    delete survivor;
}

// A loaded document owns every record of its lists, also those its Add operations
// make after the load: the sanitize build reports a leak of any of them.
TEST(CquorrbaseDocTest, ALoadedDocumentDeletesTheRecordsAddedAfterTheLoad)
{
    CquorrbaseDoc source;
    CBasicSail sail;
    source.AddSail(&sail, nullptr, nullptr, "Main");
    const std::vector<BYTE> stored = testsupport::Store(source);
    DeleteRecords(source);

    CBasicSail jib;
    CHullData hull;
    CRigData rig;
    {
        CquorrbaseDoc loaded;
        testsupport::Load(loaded, stored);
        // Has to run before the Add calls: after them the lists also refer to jib, hull and rig,
        // which live on the stack and must not be deleted.
        DeleteDesignObjects(loaded);
        loaded.AddSail(&jib, nullptr, nullptr, "Jib");
        loaded.AddSail(&jib, nullptr, nullptr, "Main");
        loaded.AddHull(&hull);
        loaded.AddRig(&rig);
        loaded.AddOpSet(new COpSetRecord("Beat", 0, 1), true);
        EXPECT_EQ(loaded.GetSailList().size(), 2u);
    }
}

TEST(CquorrbaseDocTest, TheVPPListIsNeitherStoredNorDeleted)
{
    CVPPResultRecord vpp;
    CquorrbaseDoc empty;
    const std::vector<BYTE> without = testsupport::Store(empty);
    {
        CquorrbaseDoc doc;
        testsupport::Load(doc, without); // a loaded document, which deletes what it owns
        doc.GetVPPList().push_back(&vpp);
        EXPECT_EQ(testsupport::Store(doc), without);
    }
    vpp.SetName("kept"); // still alive: the sanitize build reports a use after free otherwise
    EXPECT_EQ(vpp.GetName(), "kept");
}

TEST(CquorrbaseDocTest, OperatingSetsTakenOverByAnImportAreDeletedOnce)
{
    CquorrbaseDoc source;
    source.AddOpSet(new COpSetRecord("Run", 0, 1), true);
    source.AddOpSet(new COpSetRecord("Beat", 0, 1), true);
    const std::vector<BYTE> stored = testsupport::Store(source);
    DeleteRecords(source);

    auto target = std::make_unique<CquorrbaseDoc>();
    target->GetFreeID();
    {
        CquorrbaseDoc loaded;
        testsupport::Load(loaded, stored);
        target->ImportRv6VPPData(&loaded);
        // Shared now; the loaded document no longer deletes them (no SetImport).
    }
    ASSERT_EQ(target->GetOpSetList().size(), 2u);
    EXPECT_EQ(target->GetOpSetList().front()->GetName(), "Beat");
    EXPECT_EQ(target->GetOpSetList().front()->GetID(), 2); // a fresh id of this document
    // Only a target that owns them deletes them: the sanitize build checks it is once.
    target.reset();
}

TEST(CquorrbaseDocTest, DesignImportTakesTheFirstRigTheImportedHullFirstAndEveryDesign)
{
    CquorrbaseDoc other;
    CHullData hull;
    CRvHullData rvHull;
    CRigData rig(false);
    CBasicSail main1, main2, jib;
    other.AddHull(&hull);
    // Gives the hull record an imported hull beside the parametric one, so the import has to
    // choose: it takes the imported hull and leaves the other pointer null.
    other.GetHullList().front()->SetData(&rvHull);
    other.AddRig(&rig);
    other.AddSail(&main1, nullptr, nullptr, "Main");
    other.AddSail(&main2, nullptr, nullptr, "Main");
    other.AddSail(&jib, nullptr, nullptr, "Jib");

    CquorrbaseDoc doc;
    doc.GetFreeID();
    doc.ImportVeltStudioDesignData(&other);
    ASSERT_EQ(doc.GetRigList().size(), 1u);
    EXPECT_EQ(doc.GetRigList().front()->GetData(), &rig);
    ASSERT_EQ(doc.GetHullList().size(), 1u);
    EXPECT_EQ(doc.GetHullList().front()->GetRvHullData(), &rvHull);
    EXPECT_EQ(doc.GetHullList().front()->GetHullData(), nullptr);
    ASSERT_EQ(doc.GetSailList().size(), 2u);
    EXPECT_EQ(doc.GetSail("Main")->size(), 2);
    EXPECT_EQ(doc.GetSail("Main")->GetMostRecent()->GetRireVavuru(), &main2);
    // Id 1 was spent above; the rig, the hull and the two Main designs take four more, up to 5,
    // which leaves 6 for Jib's design.
    EXPECT_EQ(doc.GetSail("Jib")->GetMostRecent()->GetID(), 6);

    CquorrbaseDoc rv;
    rv.ImportRv6DesignData(&other);
    ASSERT_EQ(rv.GetHullList().size(), 1u);
    EXPECT_EQ(rv.GetHullList().front()->GetRvHullData(), &rvHull);
    EXPECT_EQ(rv.GetRigList().size(), 1u);
    // The imports made new records that share the same hull, rig and sails, so each document has
    // its own records to delete and none goes twice.
    DeleteRecords(rv);
    DeleteRecords(doc);
    DeleteRecords(other);
}

TEST(CquorrbaseDocTest, ClosingSendsTheClosingMessageToTheMainWindowFirst)
{
    platform::CapturingHostMessageSink host;
    CWinApp app("Quorr");
    CWnd frame(platform::NewWindowHandle());
    app.m_pMainWnd = &frame;
    CquorrbaseDoc doc;
    doc.OnCloseDocument();
    const auto sent = host.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, 0x800Du);
    EXPECT_EQ(sent[0].wParam, 0u);
    EXPECT_EQ(sent[0].lParam, 0);
    EXPECT_EQ(sent[0].hWnd, frame.m_hWnd);
    // Sent and not posted: a sent message is handled before the call returns, so the window has
    // dealt with it before closing goes on.
    EXPECT_TRUE(host.Posted().empty());
}

TEST(CquorrbaseDocTest, OpensWhatItSavedAndReportsADamagedFile)
{
    testsupport::ScratchFolder folder;
    CquorrbaseDoc doc;
    doc.AddOpSet(new COpSetRecord("Run", 0, 1), true);
    ASSERT_TRUE(doc.OnSaveDocument((folder / "a.qdoc").c_str()));
    EXPECT_EQ(doc.GetPathName(), (folder / "a.qdoc").c_str());

    CquorrbaseDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument((folder / "a.qdoc").c_str()));
    ASSERT_EQ(opened.GetOpSetList().size(), 1u);
    EXPECT_EQ(opened.GetOpSetList().front()->GetName(), "Run");

    std::vector<BYTE> cut = testsupport::Store(doc);
    // The used ids end the stream, four bytes each, so a cut of six bytes makes the load run out
    // at the end, after the lists were read.
    cut.resize(cut.size() - 6);
    std::ofstream(folder / "cut.qdoc", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    // Catches message boxes so that they can be counted; Count adds up over the test, one for each
    // failed open or save.
    platform::CapturingMessageSink boxes;
    CquorrbaseDoc damaged;
    EXPECT_FALSE(damaged.OnOpenDocument((folder / "cut.qdoc").c_str()));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(damaged.OnOpenDocument((folder / "missing.qdoc").c_str()));
    EXPECT_EQ(boxes.Count(), 2);
    // A document that cannot be written leaves nothing behind and says so.
    EXPECT_FALSE(doc.OnSaveDocument((folder / "no/such/x.qdoc").c_str()));
    EXPECT_EQ(boxes.Count(), 3);
    DeleteRecords(doc);
}
