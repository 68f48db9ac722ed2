// The viewer's project file: its layout byte for byte, older schemas, the materials
// of one file at a time, and what a foreign, cut or damaged file leaves.
#include "viewer/core/CSailglanceDoc.h"

#include "ReferenceDesigns.h"
#include "analysis/aero/AeroElasticAnalysis.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/ModelRounding.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "hull/CHullData.h"
#include "molds/CVSSailMold.h"
#include "platform/CapturingHostMessageSink.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Exceptions.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "render/library/Material3DData.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testsupport::StoreWith;

// What a hand-built project holds.
struct KldContent {
    UINT schema = 5;
    bool hull = true;
    // Materials of items 11 and 13, by name (the id follows the name).
    std::vector<const char*> libraryMaterials;
    std::vector<const char*> documentMaterials;
    bool use3DMaterials = false;
    int structuralPerSet = 0;
};

Material3DData NamedMaterial(const char* name, double specular = 0.5)
{
    Material3DData material;
    material.SetName(name);
    material.SetSpecular(specular);
    material.build_id();
    return material;
}

// A project of the reference boat written item by item as the file's layout lists
// them: hull, rig, the main without and the genoa with a fibre layout, two analysis
// sets (one aero-elastic), the 3D material flag and the materials.
std::vector<BYTE> HandBuiltKld(const KldContent& c)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    auto main = boat.Sail(referencedesigns::SailKind::Main);
    auto genoa = boat.Sail(referencedesigns::SailKind::Genoa);
    return StoreWith([&](CArchive& ar) {
        if (c.schema == 5)
            ar.SerializeClass(RUNTIME_CLASS(CSailglanceDoc));
        else
            testsupport::WriteClassRecord(ar, "CSailglanceDoc", c.schema);
        ar << c.hull;
        if (c.hull)
            boat.hull->Serialize(ar);
        boat.rig->Serialize(ar);
        ar << 2;
        for (CBasicSail* sail : {main.get(), genoa.get()}) {
            sail->SetSailglanceExport(true);
            sail->Serialize(ar);
            sail->SetSailglanceExport(false);
            CSailCuttingPattern pattern;
            pattern.SetSail(sail);
            pattern.Serialize(ar);
            const bool layout = sail == genoa.get();
            ar << layout;
            if (layout) {
                CVSSailMold mold(sail);
                CSailFiberLayout fibres;
                fibres.SetMold(&mold);
                fibres.AddNewBundle(CSailFiberBundle::tack, CSailFiberBundle::head, 0, 0, 5, 100, false);
                fibres.Serialize(ar, false, false);
            }
            ar << CString(sail == main.get() ? "Main" : "Genoa");
        }
        if (c.schema >= 2) {
            ar << 2;
            // A set of aero and structural results.
            ar << CString("Light air");
            ar << true;
            AeroMultiSail aero;
            aero.Serialize(ar);
            ar << true << c.structuralPerSet;
            for (int k = 0; k < c.structuralPerSet; ++k) {
                StructAnalysisFEM fem;
                fem.Serialize(ar);
            }
            ar << false;
            // An aero-elastic set.
            ar << CString("Coupled");
            ar << false << false << true;
            AeroElasticAnalysis coupled;
            coupled.SetDispTotal({0.25, -1.5, 3.0}, 3.0, 2);
            coupled.SetLoopSizes(4, 11, 7);
            coupled.SetFinalAeroMulti(new AeroMultiSail);
            coupled.Serialize(ar);
        }
        if (c.schema >= 3)
            ar << c.use3DMaterials;
        if (c.schema >= 4) {
            ar << static_cast<int>(c.libraryMaterials.size());
            for (const char* name : c.libraryMaterials) {
                ar << true;
                NamedMaterial(name).Serialize(ar, true);
            }
        }
        if (c.schema >= 5) {
            ar << static_cast<int>(c.documentMaterials.size());
            for (const char* name : c.documentMaterials)
                NamedMaterial(name, 0.75).Serialize(ar, true);
        }
    });
}

std::vector<BYTE> StoredDoc(CSailglanceDoc& doc) { return testsupport::Store(doc); }

// The document read from the bytes; archive errors propagate.
void LoadDoc(CSailglanceDoc& doc, const std::vector<BYTE>& bytes) { testsupport::Load(doc, bytes); }

} // namespace

TEST(CSailglanceDocTest, TheSmallestDocumentIsADefaultRigAndEmptyLists)
{
    CSailglanceDoc doc;
    const std::vector<BYTE> bytes = StoredDoc(doc);
    ASSERT_NE(doc.GetRig(), nullptr); // saving gave the document a rig
    const BYTE head[] = {0xFF, 0xFF, 0x05, 0x00, 0x0E, 0x00, 'C', 'S', 'a', 'i', 'l', 'g', 'l',
                         'a',  'n',  'c',  'e',  'D',  'o',  'c',  0x00};
    ASSERT_GT(bytes.size(), sizeof head);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + sizeof head), std::vector<BYTE>(head, head + sizeof head));
    // No sails and no sets, flag true, no library and no document materials.
    const BYTE tail[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - sizeof tail, bytes.end()), std::vector<BYTE>(tail, tail + sizeof tail));
    EXPECT_EQ(bytes, testsupport::Golden("viewer/default-rig.kld"));
}

TEST(CSailglanceDocTest, AProjectRoundTripsByteForByte)
{
    KldContent content;
    content.documentMaterials = {"Dacron white", "Laminate grey"};
    content.structuralPerSet = 2;
    const std::vector<BYTE> bytes = HandBuiltKld(content);

    CSailglanceDoc doc;
    LoadDoc(doc, bytes);
    ASSERT_EQ(doc.GetNumSails(), 2);
    EXPECT_EQ(doc.GetSailName(1), CString("Genoa"));
    const SailEntry* main = doc.GetSailEntry(0);
    const SailEntry* genoa = doc.GetSailEntry(1);
    EXPECT_EQ(main->layout, nullptr);
    EXPECT_EQ(main->mold, nullptr);
    ASSERT_NE(genoa->layout, nullptr);
    ASSERT_NE(genoa->mold, nullptr);
    EXPECT_EQ(genoa->layout->GetNumFibers(), 1);
    EXPECT_EQ(genoa->sail->GetCuttingPattern(), genoa->pattern);
    EXPECT_EQ(genoa->sail->GetHullData(), doc.GetHull());
    EXPECT_TRUE(doc.IsSailShown(0));
    EXPECT_FALSE(doc.GetSailRebuild(0));
    ASSERT_EQ(doc.GetNumAnalyses(), 2);
    ASSERT_NE(doc.GetStructAnalyses(0), nullptr);
    EXPECT_EQ(doc.GetStructAnalyses(0)->size(), 2u);
    EXPECT_EQ(doc.GetStructAnalyses(1), nullptr);
    // The aero-elastic set's final multi-sail result stands for its aero result.
    const AnalysisSet* coupled = doc.GetAnalysisSet(1);
    ASSERT_NE(coupled->aeroElastic, nullptr);
    EXPECT_EQ(doc.GetAeroAnalysis(1), coupled->aeroElastic->GetFinalAeroMulti());
    EXPECT_EQ(doc.GetAeroAnalysis(0), doc.GetAnalysisSet(0)->aero);
    EXPECT_EQ(coupled->aeroElastic->GetNIters(), 4);
    EXPECT_EQ(doc.GetNumMaterials3D(), 2);
    EXPECT_TRUE(doc.GetContentChanged());
    EXPECT_TRUE(doc.GetSailListChanged());
    EXPECT_TRUE(doc.IsDesignMode());
    // The flag is written back as read.
    EXPECT_FALSE(doc.GetUse3DMaterials());

    EXPECT_EQ(StoredDoc(doc), bytes);
}

TEST(CSailglanceDocTest, ASecondSailRecordIsABackReferenceIntoTheFilesClassMap)
{
    const std::vector<BYTE> bytes = HandBuiltKld({});
    // The sail's class name is written once; the genoa's record refers back to it.
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t first = text.find("CBasicSail");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("CBasicSail", first + 1), std::string::npos);
    CSailglanceDoc doc;
    LoadDoc(doc, bytes);
    EXPECT_EQ(doc.GetNumSails(), 2);
}

TEST(CSailglanceDocTest, OlderSchemasReadWhatTheyHoldAndSaveAsFive)
{
    for (UINT schema : {1u, 2u, 3u, 4u, 6u}) {
        KldContent content;
        content.schema = schema;
        content.hull = schema != 3;
        content.libraryMaterials = {"Mylar"};
        content.use3DMaterials = false;
        const std::vector<BYTE> bytes = HandBuiltKld(content);
        CSailglanceDoc doc;
        LoadDoc(doc, bytes);
        EXPECT_EQ(doc.GetNumSails(), 2) << schema;
        EXPECT_EQ(doc.GetHull() != nullptr, schema != 3) << schema;
        EXPECT_EQ(doc.GetNumAnalyses(), schema >= 2 ? 2 : 0) << schema;
        // Before schema 3 the flag stays as the document had it.
        EXPECT_EQ(doc.GetUse3DMaterials(), schema < 3) << schema;
        EXPECT_EQ(doc.GetNumMaterials3D(), schema >= 4 ? 1 : 0) << schema;
        const std::vector<BYTE> stored = StoredDoc(doc);
        EXPECT_EQ(stored[2], 5) << schema;
        CSailglanceDoc again;
        LoadDoc(again, stored);
        EXPECT_EQ(StoredDoc(again), stored) << schema;
    }
}

TEST(CSailglanceDocTest, LibraryMaterialsInUseAreWrittenOnceEachInAscendingIdOrder)
{
    GlobalSettings& settings = *GetGlobalSettings();
    Material3DData* a = new Material3DData(NamedMaterial("Viewer test cloth A"));
    Material3DData* b = new Material3DData(NamedMaterial("Viewer test cloth B"));
    ASSERT_TRUE(settings.GetMaterial3DLib().Add(a));
    ASSERT_TRUE(settings.GetMaterial3DLib().Add(b));
    const int ids[] = {a->GetId(), b->GetId()};

    KldContent content;
    CSailglanceDoc doc;
    LoadDoc(doc, HandBuiltKld(content));
    CBasicSail* main = doc.GetSail(0);
    main->SetUse3DMaterials(true);
    // Both twice, and an id no library entry has.
    main->SetMaterialID(0, ids[1]);
    main->SetMaterialID(1, ids[0]);
    main->SetMaterialID(2, ids[1]);
    main->SetMaterialID(3, ids[0]);
    main->SetMaterialID(4, 123456789);
    const std::vector<BYTE> bytes = StoredDoc(doc);
    settings.GetMaterial3DLib().erase(ids[0]);
    settings.GetMaterial3DLib().erase(ids[1]);

    // Read back, the two library materials join the document's list in id order.
    CSailglanceDoc read;
    LoadDoc(read, bytes);
    ASSERT_EQ(read.GetNumMaterials3D(), 2);
    const int low = std::min(ids[0], ids[1]);
    ASSERT_NE(read.GetMaterial3D(low), nullptr);
    ASSERT_NE(read.GetMaterial3D(std::max(ids[0], ids[1])), nullptr);
    EXPECT_EQ(read.GetMaterial3D(123456789), nullptr);
    const std::string text(bytes.begin(), bytes.end());
    const std::string lowName = low == ids[0] ? "cloth A" : "cloth B";
    const std::string highName = low == ids[0] ? "cloth B" : "cloth A";
    EXPECT_LT(text.find(lowName), text.find(highName));
    EXPECT_EQ(text.find(lowName, text.find(lowName) + 1), std::string::npos);
}

// Mended: each file brings its own materials, and one material serves each id (the
// first read); before, a second file's materials were shadowed by the first's ids
// and every save wrote both files' lists.
TEST(CSailglanceDocTest, ASecondFileReplacesTheMaterialsAndOneMaterialServesEachId)
{
    KldContent first;
    first.documentMaterials = {"Dacron white"};
    KldContent second;
    second.libraryMaterials = {"Laminate grey"};
    second.documentMaterials = {"Laminate grey", "Mylar"};
    CSailglanceDoc doc;
    LoadDoc(doc, HandBuiltKld(first));
    ASSERT_EQ(doc.GetNumMaterials3D(), 1);
    LoadDoc(doc, HandBuiltKld(second));
    EXPECT_EQ(doc.GetNumMaterials3D(), 2);
    EXPECT_EQ(doc.GetMaterial3D(NamedMaterial("Dacron white").GetId()), nullptr);
    // The library's copy came first: it serves the id, the document's duplicate is dropped.
    const Material3DData* grey = doc.GetMaterial3D(NamedMaterial("Laminate grey").GetId());
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetSpecular(), 0.5);
    CSailglanceDoc again;
    LoadDoc(again, StoredDoc(doc));
    EXPECT_EQ(again.GetNumMaterials3D(), 2);
}

TEST(CSailglanceDocTest, AForeignFirstRecordFailsBeforeAnythingIsCleared)
{
    CSailglanceDoc doc;
    LoadDoc(doc, HandBuiltKld({}));
    doc.SetContentChanged(false);
    const std::vector<BYTE> foreign = StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CquorrbaseDoc", 3);
        ar << false;
    });
    try {
        LoadDoc(doc, foreign);
        FAIL() << "a foreign document was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    EXPECT_EQ(doc.GetNumSails(), 2);
    EXPECT_FALSE(doc.GetContentChanged());
}

// Mended: a read that fails part-way leaves the document empty, marked for the view
// to rebuild, instead of half a boat whose sails the view still names.
TEST(CSailglanceDocTest, AFileCutAnywhereLeavesAnEmptyDocumentMarkedChanged)
{
    KldContent content;
    content.documentMaterials = {"Dacron white"};
    const std::vector<BYTE> bytes = HandBuiltKld(content);
    for (std::size_t cut : {std::size_t{21}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 9, bytes.size() - 1}) {
        CSailglanceDoc doc;
        LoadDoc(doc, HandBuiltKld({}));
        doc.SetSailListChanged(false);
        const std::vector<BYTE> cutBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(LoadDoc(doc, cutBytes), CArchiveException) << cut;
        EXPECT_EQ(doc.GetNumSails(), 0) << cut;
        EXPECT_EQ(doc.GetNumAnalyses(), 0) << cut;
        EXPECT_EQ(doc.GetRig(), nullptr) << cut;
        EXPECT_EQ(doc.GetNumMaterials3D(), 0) << cut;
        EXPECT_TRUE(doc.GetSailListChanged()) << cut;
    }
}

// Mended: a stored count below zero or larger than the bytes left is refused before
// anything is allocated for it.
TEST(CSailglanceDocTest, CountsTheBytesLeftCannotHoldAreRefused)
{
    CSailglanceDoc doc;
    const std::vector<BYTE> smallest = StoredDoc(doc);
    // The counts of the smallest document sit at fixed places from its end.
    const struct {
        std::size_t fromEnd;
        int count;
    } cases[] = {{17, -1}, {17, 1 << 30}, {13, 1000}, {8, -5}, {4, 0x7FFFFFFF}};
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = smallest;
        std::memcpy(&bytes[bytes.size() - c.fromEnd], &c.count, 4);
        CSailglanceDoc read;
        EXPECT_THROW(LoadDoc(read, bytes), CArchiveException) << c.fromEnd << " " << c.count;
        EXPECT_EQ(read.GetRig(), nullptr);
    }
}

TEST(CSailglanceDocTest, AStructuralVectorOfNoneReadsBackEmptyNotAbsent)
{
    CSailglanceDoc doc;
    LoadDoc(doc, HandBuiltKld({}));
    ASSERT_NE(doc.GetStructAnalyses(0), nullptr);
    EXPECT_TRUE(doc.GetStructAnalyses(0)->empty());
}

TEST(CSailglanceDocTest, AccessorsIgnoreIndexesOutsideTheListsAndShowFlagsExcludeEachOther)
{
    CSailglanceDoc doc;
    LoadDoc(doc, HandBuiltKld({}));
    EXPECT_EQ(doc.GetSail(2), nullptr);
    EXPECT_EQ(doc.GetSailName(-1), CString());
    EXPECT_FALSE(doc.IsSailShown(5));
    doc.SetSailShown(5, false);
    doc.SetSailRebuild(-1, true);
    EXPECT_EQ(doc.GetAeroAnalysis(9), nullptr);
    EXPECT_EQ(doc.GetAnalysisName(2), CString());

    doc.SetSailShown(1, false);
    EXPECT_FALSE(doc.IsSailShown(1));
    doc.SetAllSailsRebuild();
    EXPECT_TRUE(doc.GetSailRebuild(0) && doc.GetSailRebuild(1));

    doc.SetAnalysisSelectionChanged(false);
    doc.ShowAeroResult(0, true);
    EXPECT_TRUE(doc.GetAnalysisSelectionChanged());
    doc.ShowStructResult(0, true);
    EXPECT_TRUE(doc.IsStructResultShown(0));
    EXPECT_FALSE(doc.IsAeroResultShown(0));
    doc.UpdateResultMode();
    EXPECT_FALSE(doc.IsDesignMode());
    doc.ShowStructResult(0, false);
    doc.UpdateResultMode();
    EXPECT_TRUE(doc.IsDesignMode());

    doc.SetPoleAngle(90.0);
    EXPECT_EQ(doc.GetRig()->GetSpinPoleAngle(), 90.0 * modelunits::kDegree);
    doc.SetSheetingAngle(0, 12.5);
    EXPECT_EQ(doc.GetSail(0)->GetSheetingAngle(), 12.5);

    // Clearing keeps the materials, the heel and the flags.
    doc.SetHeelAngle(15.0);
    doc.ClearDocument();
    EXPECT_EQ(doc.GetNumSails(), 0);
    EXPECT_EQ(doc.GetHull(), nullptr);
    EXPECT_EQ(doc.GetHeelAngle(), 15.0);
}

TEST(CSailglanceDocTest, OpeningAFilePostsDesignChangedAndSavingReplacesOnlyWhole)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder / "boat.KLD";
    const std::vector<BYTE> bytes = HandBuiltKld({});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));

    CWinApp app("SailglanceTest");
    CWnd mainWnd(platform::NewWindowHandle());
    app.m_pMainWnd = &mainWnd;
    platform::CapturingHostMessageSink host;
    CSailglanceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    platform::DispatchPostedMessages();
    ASSERT_EQ(host.Posted().size(), 1u);
    EXPECT_EQ(host.Posted()[0].message, WM_DESIGN_CHANGED);
    EXPECT_EQ(host.Posted()[0].hWnd, mainWnd.m_hWnd);
    EXPECT_EQ(host.Posted()[0].wParam, 0u);

    // A file that fails posts nothing.
    platform::CapturingMessageSink boxes;
    const std::string cut = folder / "cut.KLD";
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 40);
    EXPECT_FALSE(doc.OnOpenDocument(cut.c_str()));
    platform::DispatchPostedMessages();
    EXPECT_EQ(host.Posted().size(), 1u);
    EXPECT_EQ(boxes.Count(), 1);

    // Saving over the file writes it whole.
    CSailglanceDoc other;
    ASSERT_TRUE(other.OnOpenDocument(path.c_str()));
    ASSERT_TRUE(other.OnSaveDocument(path.c_str()));
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::vector<BYTE>(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), bytes);
    app.m_pMainWnd = nullptr;
}
