// The analysis mesh's archive: the absent mesh, a full round trip, hand-written
// records of the older schemas with their conversions, and damaged records.
#include "molds/CM2Mesh.h"

#include "platform/Exceptions.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"
#include "support/ArchiveBytes.h"
#include "support/HandMesh.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cm2mesh_archive_test {

using testsupport::HandMesh;
using testsupport::LittleEndianBytes;

struct CapturedBoxes : platform::MessageSink {
    std::vector<std::string> texts, captions;
    int Show(const platform::MessageBoxRequest& request) override
    {
        texts.emplace_back(static_cast<const char*>(request.text));
        captions.emplace_back(static_cast<const char*>(request.caption));
        return IDOK;
    }
};

struct BoxScope {
    std::shared_ptr<CapturedBoxes> sink = std::make_shared<CapturedBoxes>();
    std::shared_ptr<platform::MessageSink> before = platform::SetMessageSink(sink);
    ~BoxScope() { platform::SetMessageSink(before); }
};

LittleEndianBytes& Pt(LittleEndianBytes& b, double x, double y, double z) { return b.F64(x).F64(y).F64(z); }

// The rectangle of the hand mesh: class record, present byte, nodes and corners.
LittleEndianBytes Head(int schema)
{
    LittleEndianBytes b;
    b.NewClass("CM2Mesh", schema).U8(1).I32(4);
    Pt(b, 0, 0, 0);
    Pt(b, 2, 0, 0);
    Pt(b, 2, 0, 3);
    Pt(b, 0, 0, 3);
    b.I32(0).I32(1).I32(2).I32(3);
    return b;
}

// One fibre record: length, material, start, end, angle (and the group when asked).
void Fibre(LittleEndianBytes& b, int material, bool group)
{
    b.F64(1.0).I32(material);
    Pt(b, 0.5, 0, 0.1);
    Pt(b, 1.5, 0, 0.2);
    b.F64(0.25);
    if (group)
        b.I32(2);
}

// Element 0 with a ply and the given fibre materials; element 1 bare. `tail` writes
// what a schema adds after the fibre strings of each element.
void Elements(LittleEndianBytes& b, const std::vector<int>& fibreMaterials, bool group,
              const std::function<void(LittleEndianBytes&)>& tail)
{
    b.I32(2);
    b.I32(0).I32(1).I32(2).I32(1).I32(1).F64(0.5).I32(static_cast<int>(fibreMaterials.size()));
    for (int m : fibreMaterials)
        Fibre(b, m, group);
    tail(b);
    b.I32(0).I32(2).I32(3).I32(0).I32(0);
    tail(b);
}

// Node-to-element lists without an overall count, then neighbours element by element.
void Connectivity(LittleEndianBytes& b)
{
    b.I32(2).I32(0).I32(1).I32(1).I32(0).I32(2).I32(0).I32(1).I32(1).I32(1);
    b.I32(-1).I32(1).I32(-1).I32(-1).I32(-1).I32(0);
}

void Inputs(LittleEndianBytes& b) { b.F64(0.8).F64(12.0).F64(5000.0).I32(1); }

void Colour(LittleEndianBytes& b, int r, int g, int bl) { b.U8(r).U8(g).U8(bl).Put<float>(0.5f); }

const auto kNoTail = [](LittleEndianBytes&) {};

void ExpectRectangle(CM2Mesh& mesh)
{
    EXPECT_TRUE(mesh.GetIsValid());
    ASSERT_EQ(mesh.GetNumNodes(), 4);
    ASSERT_EQ(mesh.GetNumElems(), 2);
    EXPECT_EQ(mesh.GetNodes3d()[2], Point3d(2, 0, 3));
    EXPECT_EQ(mesh.GetElems()[0].plies.size(), 1u);
    EXPECT_EQ(mesh.GetElems()[0].plies[0].material, 1);
    int a = 0, b = 0, c = 0;
    mesh.GetElementNeighbours(1, a, b, c);
    EXPECT_EQ(c, 0);
    // Edge lists are walked again on loading.
    EXPECT_EQ(mesh.GetFootNodeVec(), (std::vector<int>{0, 1}));
    EXPECT_EQ(mesh.GetLuffNodeVec(), (std::vector<int>{3, 0}));
    EXPECT_EQ(mesh.GetElemNormals().size(), 2u);
    EXPECT_NE(mesh.GetVoronoiNodes(), nullptr);
}

TEST(CM2MeshArchiveTest, AbsentMeshIsOneByte)
{
    CM2Mesh mesh;
    LittleEndianBytes expected;
    expected.NewClass("CM2Mesh", 17).U8(0);
    EXPECT_EQ(testsupport::Store(mesh), expected.b);

    // Reading one into a built mesh leaves it invalid, the archive after the byte.
    HandMesh read;
    expected.I32(77);
    CMemFile mem(expected.b.data(), static_cast<UINT>(expected.b.size()));
    CArchive ar(&mem, CArchive::load);
    read.Serialize(ar);
    EXPECT_FALSE(read.GetIsValid());
    int next = 0;
    ar >> next;
    EXPECT_EQ(next, 77);
}

TEST(CM2MeshArchiveTest, BuiltMeshRoundTrip)
{
    HandMesh source;
    const FiberMaterial aramid("Aramid", 1e11, 1e9, 0.3, 1400, 1500);
    source.AddFiberMaterial(&aramid);
    source.AddFiberGroup("Bundle", "Head");
    tapeSegment tape;
    tape.corners[3] = Point3d(1, 2, 3);
    tape.area = 0.5;
    tape.material = 0;
    tape.angle = 0.3;
    tape.tapeMaterialEntry = 9;
    source.Elems()[0].tapes.push_back(tape);
    source.SetMinHorizontalSegments(4);
    source.SetUseCosineDistribution(true);
    const std::vector<BYTE> bytes = testsupport::Store(source);

    CM2Mesh read;
    testsupport::Load(read, bytes);
    ExpectRectangle(read);
    const CM2Mesh::MeshElem& e0 = read.GetElems()[0];
    ASSERT_EQ(e0.tapes.size(), 1u);
    EXPECT_EQ(e0.tapes[0].corners[3], Point3d(1, 2, 3));
    EXPECT_EQ(e0.tapes[0].angle, 0.3);
    EXPECT_EQ(e0.tapes[0].tapeMaterialEntry, 0);
    ASSERT_EQ(e0.fibreStrings.size(), 1u);
    EXPECT_EQ(e0.fibreStrings[0].end, Point3d(1.5, 0, 0.2));
    EXPECT_EQ(read.GetElems()[1].fibrePaths.size(), 1u);
    int count = 0;
    EXPECT_EQ(read.GetElemsConnectedToNode(0, count)[1], 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(read.GetCunningHamIndex(), 3);
    EXPECT_EQ(read.GetHalyardIndex(), 3);
    ASSERT_EQ(read.GetMaterialCount(), 5);
    EXPECT_NEAR(read.GetMaterialColour(1).g, 128.0 / 255.0, 1.0 / 255.0);
    EXPECT_EQ(read.GetFiberMaterial(0)->GetName(), CString("Aramid"));
    EXPECT_EQ(read.GetMeshBattens().size(), 2u);
    EXPECT_EQ(read.GetFixedPoints().FindPointsIndex("HalyardPoint"), 3);
    EXPECT_EQ(read.GetFiberGroupConfigs(), (std::vector<CString>{"Head"}));
    // Settings of a meshing run are not stored.
    EXPECT_EQ(read.GetMinHorizontalSegments(), 1);
    EXPECT_FALSE(read.GetUseCosineDistribution());
    EXPECT_EQ(read.GetReefingOptions().mode, MeshReefingOptions::NotReefed);
    // Storing what was read gives the same bytes.
    EXPECT_EQ(testsupport::Store(read), bytes);
}

TEST(CM2MeshArchiveTest, LoadingAppendsToTheListsItFinds)
{
    HandMesh source;
    const std::vector<BYTE> bytes = testsupport::Store(source);
    HandMesh read; // already holds battens, fixed points and edge lists
    testsupport::Load(read, bytes);
    EXPECT_TRUE(read.GetIsValid());
    EXPECT_EQ(read.GetMeshBattens().size(), 4u);
    EXPECT_EQ(read.GetFixedPoints().GetPoints().size(), 4u);
    EXPECT_EQ(read.GetFootNodeVec(), (std::vector<int>{0, 1, 0, 1}));
    // The colour list is resized to the stored count, not appended to.
    EXPECT_EQ(read.GetMaterialCount(), 5);
    EXPECT_EQ(read.GetNumNodes(), 4);
}

TEST(CM2MeshArchiveTest, DerivedDataOfALoadedMeshIsThatOfItsLoadedNodes)
{
    HandMesh source;
    source.Elems()[1].plies = {{0.1, 0}, {0.2, 1}, {0.3, 2}}; // more than an element holds in itself
    const std::vector<BYTE> bytes = testsupport::Store(source);
    const std::vector<Point3d> normals = source.GetElemNormals();
    const std::vector<Point3d> voronoi(source.GetVoronoiNodes(), source.GetVoronoiNodes() + 2);
    // Nodes changed before normals or Voronoi nodes are first asked for: they are still
    // those of the nodes as loaded, as when a load built them at once.
    const std::vector<std::function<void(CM2Mesh&)>> changes = {
        [](CM2Mesh& m) { m.TranslateMesh(Point3d(1, 2, 3)); },
        [](CM2Mesh& m) {
            const Point3d moved[4] = {{0, 0, 0}, {2, 1, 0}, {2, 0, 3}, {0, 0, 9}};
            m.SetNodes3d(moved, 4);
        },
        [](CM2Mesh& m) { m.GetNodes3d()[2] = Point3d(5, 5, 5); },
        [](CM2Mesh& m) { m.GetElems()[0].nodes[2] = 3; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        CM2Mesh read;
        testsupport::Load(read, bytes);
        changes[i](read);
        EXPECT_EQ(read.GetElemNormals(), normals) << i;
        ASSERT_NE(read.GetVoronoiNodes(), nullptr);
        EXPECT_EQ(std::vector<Point3d>(read.GetVoronoiNodes(), read.GetVoronoiNodes() + 2), voronoi) << i;
    }
    CM2Mesh read;
    testsupport::Load(read, bytes);
    ASSERT_EQ(read.GetElems()[1].plies.size(), 3u);
    EXPECT_EQ(read.GetElems()[1].plies[2].material, 2);
    EXPECT_EQ(read.GetElems()[1].plies[2].angle, 0.3);
    EXPECT_EQ(testsupport::Store(read), bytes);
}

class LoadedNodeListsMesh : public CM2Mesh {
public:
    using CM2Mesh::m_nodeElems;
};

// A loaded mesh keeps its node-to-element lists as read until its derived data is
// built: every reader sees the stored lists before, after and in a copy.
TEST(CM2MeshArchiveTest, NodeListsOfALoadedMeshAreTheStoredOnesBeforeAndAfterDerivedData)
{
    HandMesh source;
    source.m_nodeElems[1] = {0}; // a node no element uses
    const std::vector<BYTE> bytes = testsupport::Store(source);
    const auto listsOf = [](const CM2Mesh& m) {
        std::vector<std::vector<int>> lists;
        for (int i = 0; i < m.GetNumNodes(); ++i) {
            int count = -1;
            const int* around = m.GetElemsConnectedToNode(i, count);
            lists.push_back(around != nullptr ? std::vector<int>(around, around + count) : std::vector<int>{});
        }
        return lists;
    };
    const std::vector<std::vector<int>> expected = {{0, 1}, {}, {0, 1}, {1}};
    ASSERT_EQ(listsOf(source), expected);

    LoadedNodeListsMesh read;
    testsupport::Load(read, bytes);
    EXPECT_EQ(listsOf(read), expected);
    EXPECT_EQ(testsupport::Store(read), bytes);
    const CM2Mesh copy(read);
    EXPECT_EQ(listsOf(copy), expected);
    EXPECT_EQ(testsupport::Store(const_cast<CM2Mesh&>(copy)), bytes);
    // Once derived data is built the lists are the members the builder fills.
    read.GetElemNormals();
    EXPECT_EQ(read.m_nodeElems, source.m_nodeElems);
    EXPECT_EQ(listsOf(read), expected);
    read.TranslateMesh(Point3d(1, 0, 0));
    EXPECT_EQ(testsupport::Store(read).size(), bytes.size());
}

TEST(CM2MeshArchiveTest, FirstSchemasSkipLegacyListsAndHoldNoColours)
{
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        LittleEndianBytes b = Head(schema);
        b.I32(1).I32(5).I32(6);                                   // legacy pairs
        b.I32(1).I32(1).I32(7).I32(8).I32(1).I32(1).I32(9).I32(9); // legacy nested list
        b.U8(0).U8(1);
        Elements(b, {}, false, kNoTail);
        Connectivity(b);
        if (schema == 2)
            Inputs(b);
        CM2Mesh read;
        testsupport::Load(read, b.b);
        ExpectRectangle(read);
        EXPECT_EQ(read.GetCunningHamIndex(), -1);
        EXPECT_EQ(read.GetHalyardIndex(), 3);
        EXPECT_EQ(read.GetMaterialCount(), 0);
        EXPECT_TRUE(read.GetHasMaterials());
        EXPECT_EQ(read.GetInputLuffSeg(), schema == 2 ? 12 : 15);
    }
}

TEST(CM2MeshArchiveTest, SchemasFourAndFiveReadFourColoursAndLibraryMaterials)
{
    auto* known = new FiberMaterial("MeshArchiveKnownYarn", 1e11, 1e9, 0.3, 1400, 1500);
    GetGlobalSettings()->GetFiberMaterialLib().Add(known);
    const int knownId = known->GetId();
    int missingId = knownId + 1;
    while (GetGlobalSettings()->GetFiberMaterialLib().Find(missingId) != nullptr)
        ++missingId;

    for (int schema : {4, 5}) {
        SCOPED_TRACE(schema);
        LittleEndianBytes b = Head(schema);
        if (schema == 5)
            b.I32(3); // Cunningham
        b.I32(0);     // legacy pairs
        b.U8(1).U8(1);
        Elements(b, schema == 5 ? std::vector<int>{knownId, missingId, knownId} : std::vector<int>{}, false, kNoTail);
        Connectivity(b);
        Inputs(b);
        Colour(b, 255, 0, 0);
        Colour(b, 0, 255, 0);
        Colour(b, 0, 0, 255);
        Colour(b, 51, 51, 51);
        BoxScope boxes;
        CM2Mesh read;
        testsupport::Load(read, b.b);
        ExpectRectangle(read);
        ASSERT_EQ(read.GetMaterialCount(), 4);
        EXPECT_FLOAT_EQ(read.GetMaterialColour(3).r, 0.2f);
        EXPECT_FLOAT_EQ(read.GetMaterialColour(3).a, 0.5f);
        if (schema == 4) {
            EXPECT_TRUE(boxes.sink->texts.empty());
            continue;
        }
        const CM2Mesh::MeshElem::Fibres& pieces = read.GetElems()[0].fibreStrings;
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[0].material, 0);
        EXPECT_EQ(pieces[1].material, -1);
        EXPECT_EQ(pieces[2].material, 0);
        EXPECT_EQ(read.GetNumFiberMaterials(), 1);
        EXPECT_EQ(read.GetCunningHamIndex(), 3);
        ASSERT_EQ(boxes.sink->texts.size(), 1u);
        EXPECT_EQ(boxes.sink->texts[0], "Fiber materials missing from library used to create mesh file.");
        EXPECT_EQ(boxes.sink->captions[0], "Error");
    }
    GetGlobalSettings()->GetFiberMaterialLib().erase(knownId);
}

TEST(CM2MeshArchiveTest, LegacyBattensFromSegmentTables)
{
    struct Case {
        int schema;
        bool legacyPairs, sections, moduli;
    };
    const Case cases[] = {{7, true, false, false}, {9, true, true, true}, {10, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        LittleEndianBytes b = Head(c.schema);
        b.I32(-1); // no Cunningham
        if (c.legacyPairs)
            b.I32(0);
        b.I32(2).I32(2).I32(0).I32(1).I32(1).I32(2).I32(1).I32(3).I32(2); // two tables
        b.U8(0).U8(0);
        Elements(b, {}, false, kNoTail);
        Connectivity(b);
        Inputs(b);
        b.I32(1);
        Colour(b, 10, 20, 30);
        b.I32(0); // fibre materials
        if (c.sections)
            b.I32(2).F64(0.05).F64(0.006).F64(0.03).F64(0.004);
        if (c.moduli)
            b.I32(2).F64(2e9).F64(3e9);
        CM2Mesh read;
        testsupport::Load(read, b.b);
        ExpectRectangle(read);
        EXPECT_EQ(read.GetHalyardIndex(), 3);
        std::vector<MeshBatten>& battens = read.GetMeshBattens();
        ASSERT_EQ(battens.size(), 2u);
        const RectArray<int> first = battens[0].GetBattenSegments();
        EXPECT_EQ(first.rows, 2);
        EXPECT_EQ(first.data, (std::vector<int>{0, 1, 1, 2}));
        EXPECT_EQ(battens[1].GetBattenSegments().data, (std::vector<int>{3, 2}));
        if (c.sections) {
            EXPECT_EQ(battens[1].GetWidth(), 0.03);
            EXPECT_EQ(battens[1].GetOuterThickness(), 0.004);
            EXPECT_EQ(battens[0].GetYoungs(), 2e9);
        } else {
            EXPECT_EQ(battens[0].GetWidth(), 0.04);
            EXPECT_EQ(battens[0].GetYoungs(), 1e9);
        }
    }
}

// The rectangle as schema 12 to 16 stored it: a Cunningham, halyard and batten, and
// what each schema adds (fixed points, fibre paths and groups, head configurations,
// the batten ratio).
LittleEndianBytes LaterSchemaRecord(int schema)
{
    LittleEndianBytes b = Head(schema);
    b.I32(2); // Cunningham
    b.U8(1).U8(1);
    Elements(b, {}, schema > 13, [&](LittleEndianBytes& e) {
        if (schema > 13) {
            e.I32(1);
            Fibre(e, 0, true);
        }
    });
    Connectivity(b);
    Inputs(b);
    b.I32(0); // colours
    b.I32(0); // fibre materials
    b.I32(1); // halyard
    b.I32(1).NewClass("MeshBatten", 2).F64(1e9).F64(0.01).F64(0.04).F64(0.0).I32(1).I32(2).I32(2).I32(1).I32(2);
    b.F64(0.04).F64(0.01).F64(0.0);
    if (schema > 12) {
        b.NewClass("MeshFixedPoints", 1).I32(1).NewClass("MeshFixedPoint", 1);
        Pt(b, 0, 0, 3).Str("HalyardPoint").I32(3).I32(3);
    }
    if (schema > 13)
        b.I32(1).Str("Bundle");
    if (schema > 15)
        b.I32(1).Str("Head config");
    if (schema > 14)
        b.F64(0.4).F64(0.02);
    return b;
}

TEST(CM2MeshArchiveTest, LaterSchemasAddBattensPointsGroupsAndPaths)
{
    for (int schema : {12, 14, 16}) {
        SCOPED_TRACE(schema);
        const LittleEndianBytes b = LaterSchemaRecord(schema);
        CM2Mesh read;
        testsupport::Load(read, b.b);
        ExpectRectangle(read);
        EXPECT_EQ(read.GetHalyardIndex(), 1);
        EXPECT_EQ(read.GetCunningHamIndex(), 2);
        EXPECT_EQ(read.GetMeshBattens().size(), 1u);
        EXPECT_EQ(read.GetElems()[0].fibrePaths.size(), schema > 13 ? 1u : 0u);
        if (schema > 13) {
            EXPECT_EQ(read.GetElems()[0].fibrePaths[0].group, 2);
        }
        EXPECT_EQ(read.GetFiberGroups().size(), schema > 13 ? 1u : 0u);
        EXPECT_EQ(read.GetFiberGroupConfigs().size(), schema > 15 ? 1u : 0u);
        EXPECT_EQ(read.GetBattenRatio(), schema > 14 ? 0.4 : 0.0);
        EXPECT_EQ(read.GetFixedPoints().FindPointsIndex("HalyardPoint"), schema > 12 ? 3 : -1);
    }
}

// A mesh of an older schema keeps its element records as read until they are asked for;
// stored again untouched it writes them in the current schema all the same, the record
// it would write had its elements been made, and that record reads back whole.
TEST(CM2MeshArchiveTest, AnOlderMeshStoredAgainUntouchedReadsBackWhole)
{
    for (int schema : {12, 14, 16}) {
        SCOPED_TRACE(schema);
        const std::vector<BYTE> stored = LaterSchemaRecord(schema).b;
        CM2Mesh touched;
        testsupport::Load(touched, stored);
        ASSERT_NE(std::as_const(touched).GetElems(), nullptr);
        const std::vector<BYTE> want = testsupport::Store(touched);

        CM2Mesh untouched;
        testsupport::Load(untouched, stored);
        const std::vector<BYTE> got = testsupport::Store(untouched);
        EXPECT_TRUE(got == want) << got.size() << " bytes against " << want.size();
        CM2Mesh again;
        testsupport::Load(again, got);
        ExpectRectangle(again);
        EXPECT_EQ(again.GetElems()[0].fibrePaths.size(), schema > 13 ? 1u : 0u);
        EXPECT_EQ(again.GetMeshBattens().size(), 1u);
        EXPECT_EQ(again.GetBattenRatio(), schema > 14 ? 0.4 : 0.0);
    }
}

TEST(CM2MeshArchiveTest, CurrentSchemaHandRecordReadsAndWritesBack)
{
    LittleEndianBytes b = Head(17);
    b.I32(3); // Cunningham
    b.U8(1).U8(1);
    Elements(b, {0}, true, [](LittleEndianBytes& e) {
        e.I32(1);
        Fibre(e, 0, true); // a path piece
        e.I32(1);          // a tape piece: corners, area, material, angle
        Pt(e, 0, 0, 0);
        Pt(e, 1, 0, 0);
        Pt(e, 1, 0, 1);
        Pt(e, 0, 0, 1);
        e.F64(0.5).I32(0).F64(0.3);
    });
    Connectivity(b);
    Inputs(b);
    b.I32(1);
    Colour(b, 10, 20, 30);
    b.I32(0); // fibre materials
    b.I32(2); // halyard
    b.I32(1).NewClass("MeshBatten", 2).F64(1e9).F64(0.01).F64(0.04).F64(0.0).I32(1).I32(2).I32(2).I32(1).I32(2);
    b.F64(0.04).F64(0.01).F64(0.0);
    b.NewClass("MeshFixedPoints", 1).I32(0);
    b.I32(1).Str("Bundle").I32(1).Str("Head config");
    b.F64(0.4).F64(0.02).U8(1);

    CM2Mesh read;
    testsupport::Load(read, b.b);
    ExpectRectangle(read);
    EXPECT_TRUE(read.GetHasTape());
    EXPECT_EQ(read.GetHalyardIndex(), 2);
    ASSERT_EQ(read.GetElems()[1].tapes.size(), 1u);
    EXPECT_EQ(read.GetElems()[1].tapes[0].corners[2], Point3d(1, 0, 1));
    EXPECT_EQ(read.GetElems()[1].tapes[0].area, 0.5);
    EXPECT_EQ(read.GetElems()[0].fibrePaths[0].group, 2);
    EXPECT_EQ(read.GetHalyardOffset(), 0.02);
    EXPECT_EQ(testsupport::Store(read), b.b);
}

// Plain elements are written in blocks and elements with pieces one value at a time:
// either order of the two writes the record as it was read.
TEST(CM2MeshArchiveTest, PlainElementsAndElementsWithPiecesWriteBackInEitherOrder)
{
    const auto plain = [](LittleEndianBytes& e, int a, int b, int c) {
        e.I32(a).I32(b).I32(c).I32(2).I32(1).F64(0.5).I32(0).F64(-0.25).I32(0).I32(0).I32(0);
    };
    const auto taped = [](LittleEndianBytes& e, int a, int b, int c) {
        e.I32(a).I32(b).I32(c).I32(0).I32(0).I32(0).I32(1);
        Pt(e, 0, 0, 0);
        Pt(e, 1, 0, 0);
        Pt(e, 1, 0, 1);
        Pt(e, 0, 0, 1);
        e.F64(0.5).I32(0).F64(0.3);
    };
    for (bool plainFirst : {true, false}) {
        LittleEndianBytes b = Head(17);
        b.I32(3).U8(1).U8(1).I32(2);
        (plainFirst ? plain : taped)(b, 0, 1, 2);
        (plainFirst ? taped : plain)(b, 0, 2, 3);
        Connectivity(b);
        Inputs(b);
        b.I32(1);
        Colour(b, 10, 20, 30);
        b.I32(0).I32(2).I32(0);
        b.NewClass("MeshFixedPoints", 1).I32(0);
        b.I32(0).I32(0).F64(0.4).F64(0.02).U8(1);

        CM2Mesh read;
        testsupport::Load(read, b.b);
        ASSERT_EQ(read.GetElems()[plainFirst ? 1 : 0].tapes.size(), 1u);
        EXPECT_EQ(read.GetElems()[plainFirst ? 0 : 1].plies.size(), 2u);
        EXPECT_EQ(testsupport::Store(read), b.b) << plainFirst;
    }
}

TEST(CM2MeshArchiveTest, DamagedRecordsThrowAndLeaveTheMeshInvalid)
{
    const std::vector<BYTE> good = testsupport::Store(*std::make_unique<HandMesh>());
    struct Case {
        const char* what;
        std::function<void(HandMesh&)> damage;
    };
    const Case cases[] = {
        {"element node beyond the nodes", [](HandMesh& m) { m.Elems()[1].nodes[2] = 4; }},
        {"negative element node", [](HandMesh& m) { m.Elems()[0].nodes[0] = -1; }},
        {"node list names no element", [](HandMesh& m) { m.m_nodeElems[1] = {1, 2}; }},
        {"neighbour beyond the elements", [](HandMesh& m) { m.m_neighbours(0, 0) = 2; }},
        {"neighbour below -1", [](HandMesh& m) { m.m_neighbours(0, 0) = -2; }},
        {"batten beyond the nodes", [](HandMesh& m) {
             RectArray<int> segs(1, 2);
             segs.data = {0, 9};
             m.GetMeshBattens()[1].SetBattenSegments(segs);
         }},
        {"fixed point beyond the nodes", [](HandMesh& m) { m.AddFixed(12); }},
        {"negative node list count", [](HandMesh& m) { m.m_nodeElems[3] = {-1}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandMesh damaged;
        c.damage(damaged);
        const std::vector<BYTE> bytes = testsupport::Store(damaged);
        HandMesh read;
        EXPECT_THROW(testsupport::Load(read, bytes), CArchiveException);
        EXPECT_FALSE(read.GetIsValid());
    }
    // Corners and Cunningham, and truncations of a good record.
    for (int field : {0, 1, 2, 3, 4}) {
        std::vector<BYTE> bytes = good;
        const size_t at = 6 + 7 + 1 + 4 + 4 * 24 + 4 * static_cast<size_t>(field);
        bytes[at] = 9;
        CM2Mesh read;
        EXPECT_THROW(testsupport::Load(read, bytes), CArchiveException) << "corner field " << field;
    }
    for (size_t cut = 14; cut < good.size(); cut += 7) {
        const std::vector<BYTE> shortBytes(good.begin(), good.begin() + static_cast<long>(cut));
        CM2Mesh read;
        EXPECT_THROW(testsupport::Load(read, shortBytes), CArchiveException) << "cut at " << cut;
        EXPECT_FALSE(read.GetIsValid());
    }
}

} // namespace cm2mesh_archive_test

namespace cm2mesh_archive_test {

// A file that never lends its bytes: the archive reads it through its small read-ahead,
// as it reads a file on disk.
class UnlentFile : public CMemFile {
public:
    UnlentFile(const BYTE* bytes, UINT size) : CMemFile(bytes, size) {}
    bool LendRest(const BYTE*&, size_t&) override { return false; }
};

// The hand mesh grown to tens of thousands of elements of every stored shape (plies
// from none to three, fibre strings, paths and tapes here and there), so that the
// element records straddle every boundary of the blocks the archive hands out.
std::vector<BYTE> MixedElementsMesh(int elements, int plainFirst)
{
    HandMesh mesh;
    const CM2Mesh::MeshElem withPieces[2] = {mesh.Elems()[0], mesh.Elems()[1]};
    mesh.Elems().clear();
    for (int i = 0; i < elements; ++i) {
        CM2Mesh::MeshElem e;
        const CM2Mesh::MeshElem& like = withPieces[i % 2];
        std::copy(std::begin(like.nodes), std::end(like.nodes), e.nodes);
        for (int k = 0; k < (i < plainFirst ? 1 : i % 4); ++k)
            e.plies.push_back({0.1 * k + i, k});
        if (i >= plainFirst) {
            if (i % 11 == 0)
                e.fibreStrings = withPieces[0].fibreStrings;
            if (i % 13 == 0)
                e.fibrePaths = withPieces[1].fibrePaths;
            if (i % 17 == 0)
                e.tapes = withPieces[1].tapes;
        }
        mesh.Elems().push_back(e);
    }
    mesh.m_neighbours = RectArray<int>(elements, 3);
    for (int i = 0; i < elements; ++i)
        for (int k = 0; k < 3; ++k)
            mesh.m_neighbours(i, k) = (i + k) % 3 == 0 ? -1 : (i * 7 + k) % elements;
    mesh.m_nodeElems[3] = {3, 1, elements - 1, elements / 2};
    return testsupport::StoreWith([&](CArchive& ar) {
        mesh.Serialize(ar);
        mesh.Serialize(ar);
        ar << 12345;
    });
}

// Large meshes read from a file that lends its bytes and from one read through the
// read-ahead come out the same, store back the bytes they came from, and leave the
// archive right after their own record; cut short anywhere, they fail as damaged.
TEST(CM2MeshArchiveTest, LargeMeshesReadTheSameWhereverTheArchiveBlocksEnd)
{
    for (int plainFirst : {0, 1, 2, 3, 5, 8}) {
        SCOPED_TRACE(plainFirst);
        const std::vector<BYTE> bytes = MixedElementsMesh(40000, plainFirst);
        std::vector<BYTE> stored[2];
        for (bool lent : {true, false}) {
            std::unique_ptr<CMemFile> file = lent ? std::make_unique<CMemFile>(bytes.data(), static_cast<UINT>(bytes.size()))
                                                  : std::make_unique<UnlentFile>(bytes.data(), static_cast<UINT>(bytes.size()));
            CArchive ar(file.get(), CArchive::load);
            CM2Mesh first, second;
            first.Serialize(ar);
            second.Serialize(ar);
            int sentinel = 0;
            ar >> sentinel;
            EXPECT_EQ(sentinel, 12345) << lent;
            ASSERT_EQ(first.GetNumElems(), 40000);
            EXPECT_EQ(first.GetElems()[39999].plies.size(), 3u);
            stored[lent ? 0 : 1] = testsupport::StoreWith([&](CArchive& out) {
                first.Serialize(out);
                second.Serialize(out);
                out << 12345;
            });
        }
        EXPECT_TRUE(stored[0] == bytes);
        EXPECT_TRUE(stored[1] == bytes);
    }
    const std::vector<BYTE> bytes = MixedElementsMesh(40000, 0);
    const size_t oneMesh = (bytes.size() - sizeof(int)) / 2;
    for (size_t cut = 1000; cut < oneMesh; cut += 99991) {
        UnlentFile file(bytes.data(), static_cast<UINT>(cut));
        CArchive ar(&file, CArchive::load);
        CM2Mesh read;
        EXPECT_THROW(read.Serialize(ar), CArchiveException) << "cut at " << cut;
        EXPECT_FALSE(read.GetIsValid());
    }
}

} // namespace cm2mesh_archive_test
