/*
 * Exercises an operating set's record: its stored form in each schema, the visibility of its
 * results, merging, and its summary and STL exports. For the archive tests, Store turns a record
 * into bytes, RecordBytes builds the same layout by hand, and Load reads either into a fresh set.
 * The export tests write into a scratch folder and compare the file's raw bytes, since the CR LF
 * line ends are part of the format. Small helpers build the meshes and data maps that the tests
 * hand to a set.
 */
#include "document/CCFDResultRecord.h"
#include "document/CIGESRecord.h"
#include "document/COpSetRecord.h"
#include "document/CRvDataMap.h"
#include "document/CSailMeshRecord.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "rig/beam/CBeamAnalysisModule.h"

#include "support/ArchiveBytes.h"
#include "support/FileReaders.h"
#include "support/RecordBytes.h"
#include "support/ScratchFolder.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using testsupport::RecordBytes;

namespace {

// A 2 x 2 lattice of the given sail, tack at z = 1, head 4 higher.
CSailMeshRecord* OpSetMesh(const char* name, CBasicSail::SailType_t type, double area)
{
    // Foot row at z = 1 and head row at z = 5. The summary's "30,1,4" comes from this: the area
    // given, the tack's height, and 5 - 1 = 4.
    const std::vector<Point3d> grid = {{0, 0, 1}, {2, 0, 1}, {0, 0, 5}, {1, 0, 5}};
    auto* mesh = new CSailMeshRecord(name, grid.data(), 2, 2, type);
    mesh->SetTotalArea(area);
    return mesh;
}

CRvDataMap* OpSetMap(const std::map<std::string, std::vector<double>>& arrays)
{
    auto* map = new CRvDataMap();
    // Arrays in one map may differ in length. The summary test relies on that to leave a value out
    // of a later row.
    for (const auto& [key, values] : arrays)
        map->Add1DScalar(key.c_str(), values.data(), static_cast<int>(values.size()));
    return map;
}

std::string OpSetFileText(const std::string& path)
{
    // Read as binary so that CR LF reaches the comparison unchanged.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text as the file holds it: every line end CR LF.
std::string OpSetCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // The input must use bare LF: a CR already present would be kept and a second one added.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The summary of a set named "Run" holding one main of area 30, up to its last line.
const char* const kOneMainSummary = "1.0\nRun\n"
                                    "***Component\nSAIL\nMain\n1\nMAIN\nMain_0\n30,1,4\n"
                                    "***Component\nSST_COLS\n22\nAWA\nHeel\nLee\nTravel\nCamberM\nTwistM\n"
                                    "Track\nCamberG\nTWS10\nTWA\nAWS\nBS\nFX1\nFX2\nFX3\nMX3\nMX2\nMX1\n"
                                    "CE(fa)\nCE(ps)\nCE(vt)\n"
                                    "***Component\nSAILSETT\nRun\n0\n1\nMain\n"
                                    "30, 2.0, 18.0\n";

} // namespace

TEST(COpSetRecordTest, NameLosesEveryMshAndDefaultSetStoresItsEmptyItems)
{
    COpSetRecord set;
    // The ".msh" goes wherever it stands, not just at the end: "run.msh.3.msh" loses both and
    // leaves "run.3". The constructor below treats its name the same way.
    set.SetName("run.msh.3.msh");
    EXPECT_EQ(set.GetName(), "run.3");
    COpSetRecord named("upwind.msh", 4, 2);
    EXPECT_EQ(named.GetName(), "upwind");
    EXPECT_EQ(named.GetID(), 4);

    COpSetRecord empty;
    // The set and its mesh record each store a date. Both are fixed at 0 so that the bytes can be
    // compared with a constant.
    empty.SetDate(CTime(0));
    empty.GetMeshRecord().SetDate(CTime(0));
    RecordBytes expected;
    expected.VersionPart(1, 0).Class("COpSetRecord", 7).Str("").F64(0).EmptyMeshRecord(1, 0);
    // In stored order: the count of VPP maps, a flag for the IGES record, a flag for the aero map,
    // then the counts of design ids, CFD records, rig results and beam analyses.
    expected.I32(0).U8(0).U8(0).I32(0).I32(0).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(empty), expected.b);
}

TEST(COpSetRecordTest, CFDAndVPPVisibilityToggleAndDropPositionsNamingNothing)
{
    COpSetRecord set;
    set.AddCFD(new CCFDResultRecord("a", 1, 1));
    EXPECT_TRUE(set.GetCFDVisible(0));
    EXPECT_FALSE(set.ToggleCFDVisible(0));
    EXPECT_FALSE(set.GetCFDVisible(0));
    EXPECT_TRUE(set.ToggleCFDVisible(0));
    set.AddCFD(new CCFDResultRecord("b", 2, 1)); // position 1 becomes visible
    // Hides "b" again, so that "a" alone should remain visible.
    set.ToggleCFDVisible(1);
    // No record stands at position 5. The toggle must not leave an entry that later turns up in
    // the visible list as a null record.
    set.ToggleCFDVisible(5);
    const auto cfd = set.GetVisibleCFD();
    ASSERT_EQ(cfd.size(), 1u);
    EXPECT_EQ(cfd[0]->GetName(), "a");
    EXPECT_FALSE(set.GetCFDVisible(5));
    EXPECT_EQ(set.GetCFDName(1), "b");
    EXPECT_EQ(set.GetCFDName(2), "");
    // Positions outside the list give null, an empty name or false, so a caller can ask without
    // checking the range first.
    EXPECT_EQ(set.GetCFD(-1), nullptr);

    set.GetVPPResults().push_back(OpSetMap({{"VS", {6.5}}}));
    // A map put straight into the results starts hidden, unlike a record passed to AddCFD, so one
    // toggle shows it.
    set.ToggleVPPVisible(0);
    set.ToggleVPPVisible(3);
    const auto vpp = set.GetVisibleVPP();
    // Two positions were toggled but one map exists, so position 3 must not be counted.
    ASSERT_EQ(vpp.size(), 1u);
    EXPECT_FALSE(set.GetVPPVisible(3));
}

TEST(COpSetRecordTest, ExportSelectionStoresTheChosenCFDRecordsInItsOrder)
{
    COpSetRecord set("Run", 1, 1);
    for (const char* name : {"c0", "c1", "c2"})
        set.AddCFD(new CCFDResultRecord(name, 0, 1));
    // Positions, in the order wanted: 2 and then 0 give "c2", "c0". 9 and -1 name no record and
    // are passed over.
    set.SetExpList({2, 0, 9, -1});
    COpSetRecord back;
    testsupport::Load(back, testsupport::Store(set));
    ASSERT_EQ(back.GetNumCFD(), 2);
    EXPECT_EQ(back.GetCFDName(0), "c2");
    EXPECT_EQ(back.GetCFDName(1), "c0");
    // An empty selection means that all records are stored, not none. The set itself kept its
    // three throughout; the selection only shaped what was written.
    set.ClearExpList();
    COpSetRecord all;
    testsupport::Load(all, testsupport::Store(set));
    EXPECT_EQ(all.GetNumCFD(), 3);
}

namespace {

// A hand-built set of the schema, stored the way that schema stored it.
RecordBytes OpSetOfSchema(int schema, const std::map<std::string, std::vector<double>>& firstVppMap)
{
    RecordBytes b;
    // The second number here, 6, is what the loaded set must report as its id.
    b.VersionPart(2, 6).Class("COpSetRecord", schema).Str("Beat").F64(31.5).EmptyMeshRecord(1, 0);
    b.I32(2).DataMap(firstVppMap).DataMap({{"VS", {7.0, 7.5}}});
    // Each schema adds its items after those of the one before, so a stream is built by passing
    // every test up to its own number and ends there. The order of these blocks is the stored
    // order.
    if (schema > 1)
        b.U8(0); // no IGES record
    if (schema > 2)
        b.U8(1).DataMap({{"awa", {25.0}}, {"ce(vt)", {3.0}}});
    if (schema > 3) {
        // Schemas 4 to 6 get the ids as 3, 9 and schema 7 as 9, 3. A reader that sorted them would
        // pass the older cases but fail for 7.
        b.I32(2).I32(schema == 7 ? 9 : 3).I32(schema == 7 ? 3 : 9); // design ids
        b.I32(1).VersionPart(1, 8).Class("CCFDResultRecord", 1).Str("cfd").U8(0);
    }
    if (schema > 4)
        b.I32(0); // rig results
    if (schema > 5)
        b.I32(0); // beam analyses
    return b;
}

} // namespace

TEST(COpSetRecordTest, EveryStoredSchemaReadsItsItems)
{
    struct Case {
        int schema;
        std::map<std::string, std::vector<double>> firstMap;
        bool aeroFromVpp;
        int vppMaps;
        std::vector<int> ids;
    };
    // In schemas 1 and 2 a first VPP map holding "awa" is the set's aero data: it is taken over as
    // such and neither of the two stored maps stays in the VPP results. With "tws" instead, both
    // stay and there is no aero data. In the later schemas listed, the aero map is stored on its
    // own and "awa" in a VPP map changes nothing.
    const Case cases[] = {
        {1, {{"awa", {20.0, 30.0}}}, true, 0, {}},
        {2, {{"awa", {20.0, 30.0}}}, true, 0, {}},
        {2, {{"tws", {8.0}}}, false, 2, {}},
        {4, {{"awa", {20.0}}}, false, 2, {3, 9}},
        {6, {{"awa", {20.0}}}, false, 2, {3, 9}},
        {7, {{"awa", {20.0}}}, false, 2, {9, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        COpSetRecord set;
        testsupport::Load(set, OpSetOfSchema(c.schema, c.firstMap).b);
        EXPECT_EQ(set.GetName(), "Beat");
        EXPECT_EQ(set.GetArea(), 31.5);
        EXPECT_EQ(set.GetID(), 6);
        EXPECT_EQ(static_cast<int>(set.GetVPPResults().size()), c.vppMaps);
        EXPECT_EQ(set.GetRireVavurus(), c.ids);
        EXPECT_EQ(set.GetNumCFD(), c.schema > 3 ? 1 : 0);
        if (c.aeroFromVpp) {
            ASSERT_NE(set.GetVLMData(), nullptr);
            int rows = 0, columns = 0, components = 0;
            ASSERT_NE(set.GetVLMData()->GetDoubleData("awa", rows, columns, components), nullptr);
            // Two rows, for the 20 and 30 of the first VPP map, show that this is the map that was
            // taken over.
            EXPECT_EQ(rows, 2);
        } else {
            // Without that takeover, aero data exists just where the stream holds its own map,
            // from schema 3 on.
            EXPECT_EQ(set.GetVLMData() != nullptr, c.schema > 2);
        }
        EXPECT_EQ(set.HasAeroData(), set.GetVLMData() != nullptr);
    }
}

TEST(COpSetRecordTest, CountsBeyondTheBytesLeftAreRefused)
{
    RecordBytes b;
    // A sound schema 7 stream as far as the design ids, so that reading reaches their count before
    // anything can fail.
    b.VersionPart(1, 1).Class("COpSetRecord", 7).Str("x").F64(0).EmptyMeshRecord(1, 0).I32(0).U8(0).U8(0);
    // Forty million ids are announced and no byte follows. The count has to be held against what
    // is left in the archive, not trusted as a size to allocate.
    b.I32(40000000);
    COpSetRecord set;
    try {
        testsupport::Load(set, b.b);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The refused count must leave the list empty, not already enlarged.
    EXPECT_TRUE(set.GetRireVavurus().empty());
}

TEST(COpSetRecordTest, VPPCountIsCachedUntilResultsModified)
{
    COpSetRecord set;
    set.GetVPPResults().push_back(OpSetMap({{"awa", {1.0}}}));
    // This first call works out the count and keeps it.
    EXPECT_EQ(set.GetNumVPPRecords(), 1);
    // The map goes in through the returned reference, which the set does not notice, so the count
    // stays at 1.
    set.GetVPPResults().push_back(OpSetMap({{"awa", {2.0}}}));
    EXPECT_EQ(set.GetNumVPPRecords(), 1);
    EXPECT_TRUE(set.HasVPPData());
    // Drops the kept count. Code that changes the results directly has to call this before relying
    // on the number again.
    set.ResultsModified();
    EXPECT_EQ(set.GetNumVPPRecords(), 2);

    COpSetRecord fresh;
    fresh.GetVPPResults().push_back(OpSetMap({{"VS", {1.0}}}));
    EXPECT_TRUE(fresh.HasVPPData()); // no cache yet: looks for "VS"
    // A map with "VS" alone counts as no records, and that 0 is now kept.
    EXPECT_EQ(fresh.GetNumVPPRecords(), 0);
    // The answer now follows the kept count of 0, not the search for "VS", so it changes from true
    // to false although the results did not.
    EXPECT_FALSE(fresh.HasVPPData());
}

TEST(COpSetRecordTest, MergeMovesOrMergesSailMeshesAndCopiesMapsAndRigResults)
{
    COpSetRecord other;
    other.SetVLMData(OpSetMap({{"awa", {20.0}}}));
    other.GetMeshRecord().AddSailMesh(OpSetMesh("Main", CBasicSail::Main, 30));
    other.GetMeshRecord().AddSailMesh(OpSetMesh("Jib", CBasicSail::Genoa, 20));
    other.GetVPPResults().push_back(OpSetMap({{"VS", {6.0}}}));
    other.AddResults(new CBeamAnalysisModule());

    COpSetRecord empty;
    // The receiving set has no sails, so both meshes move over and the other set is left with
    // none.
    empty.MergeDataMap(&other);
    EXPECT_EQ(empty.GetNumSails(), 2);
    EXPECT_EQ(other.GetNumSails(), 0);
    EXPECT_TRUE(empty.HasAeroData());
    ASSERT_EQ(empty.GetVPPResults().size(), 1u);
    // Different pointers: the map is a copy, as are the rig results below, so the two sets do not
    // share an object.
    EXPECT_NE(empty.GetVPPResults()[0], other.GetVPPResults()[0]);
    EXPECT_EQ(empty.GetRigResultCount(), 1);
    EXPECT_NE(empty.GetRigResults(0), other.GetRigResults(0));

    // A different number of sails: only the maps and rig results come over.
    COpSetRecord oneSail;
    oneSail.GetMeshRecord().AddSailMesh(OpSetMesh("Main", CBasicSail::Main, 30));
    // This merge must change nothing. The next one, after oneSail gets aero data, adds its map.
    empty.MergeDataMap(&oneSail); // no aero data in oneSail: nothing of its sails
    oneSail.SetVLMData(OpSetMap({{"awa", {21.0}}}));
    empty.MergeDataMap(&oneSail);
    EXPECT_EQ(empty.GetNumSails(), 2);
    EXPECT_EQ(oneSail.GetNumSails(), 1);
    int rows = 0, columns = 0, components = 0;
    empty.GetVLMData()->GetDoubleData("awa", rows, columns, components);
    // One row came from the first merge (20) and one from oneSail (21): the aero maps are joined
    // even where the sails are not.
    EXPECT_EQ(rows, 2);
}

TEST(COpSetRecordTest, BeamAnalysesAreStoredButNeverDeleted)
{
    // The test owns the analysis and the set only holds its address. The inner scope ends the
    // set's life first, so a set that deleted it would leave this pointer dangling.
    auto analysis = std::make_unique<CBeamAnalysisBase>();
    {
        COpSetRecord set;
        set.AddResults(analysis.get());
        COpSetRecord back;
        testsupport::Load(back, testsupport::Store(set));
        ASSERT_EQ(back.GetBeamAnalyses().size(), 1u);
        // The loaded set does not delete the analysis it read either, so the test takes it over to
        // free it.
        std::unique_ptr<CBeamAnalysisBase> loaded(back.GetBeamAnalyses()[0]);
        EXPECT_NE(loaded.get(), analysis.get());
    }
    EXPECT_NO_THROW(testsupport::Store(*analysis)); // still alive
}

TEST(COpSetRecordTest, SummaryTextOfOneMainWithAndWithoutRows)
{
    testsupport::ScratchFolder folder;
    COpSetRecord set("Run", 1, 1);
    set.GetMeshRecord().AddSailMesh(OpSetMesh("Main", CBasicSail::Main, 30));
    set.ExportTFA((folder / "plain.tfa").c_str());
    EXPECT_EQ(OpSetFileText(folder / "plain.tfa"), OpSetCrLf(kOneMainSummary));

    // Aero data without "ce(vt)" has no rows.
    set.SetVLMData(OpSetMap({{"awa", {20.0}}}));
    // The file must equal the one of a set without any aero data.
    set.ExportTFA((folder / "norows.tfa").c_str());
    EXPECT_EQ(OpSetFileText(folder / "norows.tfa"), OpSetCrLf(kOneMainSummary));

    // Two rows; "bs" holds one value only and "mx1" none: "0" for what they lack.
    set.SetVLMData(OpSetMap({{"awa", {20.5, 25}},
                             {"heel", {10, 12}},
                             {"leeway", {3, 2.5}},
                             {"travel", {0.1, 0.2}},
                             {"track", {1, 2}},
                             {"aws", {14, 15}},
                             {"bs", {6.25}},
                             {"fx1", {100, 110}},
                             {"fx2", {200, 210}},
                             {"fx3", {300, 310}},
                             {"mx2", {5, 6}},
                             {"mx3", {7, 8}},
                             {"ce(fa)", {0.5, 0.6}},
                             {"ce(ps)", {0.7, 0.8}},
                             {"ce(vt)", {0.123456789, 4}}}));
    set.ExportTFA((folder / "rows.tfa").c_str());
    // Each row begins with its line break, so the file ends without one. "bs" gives 6.25 in the
    // first row and 0 in the second, the absent "mx1" gives 0 in both, and 0.123456789 is written
    // with six significant digits as 0.123457.
    const std::string rows = std::string(kOneMainSummary) +
                             "\n20.5,10,3,0,0.1,0,0,1,0,0,0,14,6.25,100,200,300,0,5,7,0.5,0.7,0.123457"
                             "\n25,12,2.5,0,0.2,0,0,2,0,0,0,15,0,110,210,310,0,6,8,0.6,0.8,4";
    EXPECT_EQ(OpSetFileText(folder / "rows.tfa"), OpSetCrLf(rows));

    // A folder that does not exist: nothing is written, nothing thrown.
    EXPECT_NO_THROW(set.ExportTFA((folder / "no/such/folder/x.tfa").c_str()));
}

TEST(COpSetRecordTest, SummaryNamesEachSailTypeAndSumsTheAreas)
{
    testsupport::ScratchFolder folder;
    COpSetRecord set("Reach", 1, 1);
    set.GetMeshRecord().AddSailMesh(OpSetMesh("Jib", CBasicSail::Genoa, 20));
    set.GetMeshRecord().AddSailMesh(OpSetMesh("Kite", CBasicSail::Spinnaker, 80));
    set.GetMeshRecord().AddSailMesh(OpSetMesh("A2", CBasicSail::Asym, 90));
    set.GetMeshRecord().AddSailMesh(OpSetMesh("Top", CBasicSail::GaffTopsail, 5));
    set.ExportTFA((folder / "s.tfa").c_str());
    const std::string text = OpSetFileText(folder / "s.tfa");
    // A genoa is written as HEAD and keeps its own name with "_0". The two spinnaker types share
    // SPIN and get the fixed names Spin_0 and ASpin_0 whatever the sail is called.
    EXPECT_NE(text.find("Jib\r\n1\r\nHEAD\r\nJib_0\r\n20,1,4\r\n"), std::string::npos);
    EXPECT_NE(text.find("Kite\r\n1\r\nSPIN\r\nSpin_0\r\n"), std::string::npos);
    EXPECT_NE(text.find("A2\r\n1\r\nSPIN\r\nASpin_0\r\n"), std::string::npos);
    // A gaff topsail has no type or name line, so its numbers follow the "1" directly.
    EXPECT_NE(text.find("Top\r\n1\r\n5,1,4\r\n"), std::string::npos);
    // The total runs over every sail, including the one without a type: 20 + 80 + 90 + 5 = 195.
    EXPECT_NE(text.find("\r\n195, 2.0, 18.0\r\n"), std::string::npos);
}

TEST(COpSetRecordTest, STLFilesAreThePathForOneMeshAndNamedPerSailOtherwise)
{
    testsupport::ScratchFolder folder;
    COpSetRecord one("Run", 1, 1);
    one.GetMeshRecord().AddSailMesh(OpSetMesh("Main", CBasicSail::Main, 30));
    // A single mesh goes to exactly the path given, without the sail's name.
    one.ExportSTL((folder / "single.stl").c_str(), false, 0.0);
    EXPECT_TRUE(testsupport::AdmeshAccepts(folder / "single.stl"));

    COpSetRecord two("Run", 1, 1);
    two.GetMeshRecord().AddSailMesh(OpSetMesh("M", CBasicSail::Main, 30));
    // A sail name never leads the file elsewhere: separators and control bytes go.
    two.GetMeshRecord().AddSailMesh(OpSetMesh("J/..\\x\t", CBasicSail::Genoa, 20));
    // With two meshes, the sail's name goes between the path's stem and its extension: "P.stl"
    // becomes "P-M.stl". The second name loses its slash, backslash and tab but keeps its dots,
    // giving "J..x".
    two.ExportSTL((folder / "P.stl").c_str(), false, 0.0);
    EXPECT_TRUE(testsupport::AdmeshAccepts(folder / "P-M.stl"));
    EXPECT_TRUE(testsupport::AdmeshAccepts(folder / "P-J..x.stl"));
    EXPECT_FALSE(std::filesystem::exists(folder / "P.stl"));
}

TEST(COpSetRecordTest, PlotTypesMarkEverySailMeshViewDirty)
{
    COpSetRecord set;
    set.GetMeshRecord().AddSailMesh(OpSetMesh("Main", CBasicSail::Main, 30));
    CSailMeshRecord* mesh = set.GetSailMeshRecord(0);
    // Both flags are cleared first, so that a flag found set later can only come from the plot
    // call.
    mesh->GetStructViewList().SetDirty(false);
    mesh->GetAeroViewList().SetDirty(false);
    // Choosing a structural plot must mark the structural views alone; the aero views wait for
    // their own call.
    set.SetStructPlot(StructuralResults::Wrinkles);
    EXPECT_TRUE(mesh->GetStructViewList().GetDirty());
    EXPECT_FALSE(mesh->GetAeroViewList().GetDirty());
    set.SetAeroPlot(AeroResults::Wake);
    EXPECT_TRUE(mesh->GetAeroViewList().GetDirty());
    EXPECT_EQ(set.GetStructPlot(), StructuralResults::Wrinkles);
    // Choosing a plot type does not make the set report data it does not hold.
    EXPECT_FALSE(set.HasStructData());
    EXPECT_FALSE(set.HasRigData());
}
