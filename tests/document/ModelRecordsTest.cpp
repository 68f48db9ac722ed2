/*
 * Checks how hull, rig, IGES, yacht, VPP and CFD records, and the classes of an imported hull, are
 * stored, loaded, owned and drawn. Storage tests build the expected bytes by hand or load a stored
 * record and store it again, comparing the two streams. Ownership differs by class and steers the
 * cleanup: a hull or rig record leaves its object to the caller, also after a load, while an IGES
 * record deletes its data. The last tests draw meshes in a GL fixture and inspect the primitives.
 */
#include "document/CCFDResultRecord.h"
#include "document/CHullRecord.h"
#include "document/CIGESRecord.h"
#include "document/CRigRecord.h"
#include "document/CRvHullData.h"
#include "document/CTriMesh.h"
#include "document/CVPPResultRecord.h"
#include "document/CYachtRecord.h"
#include "geometry/curves/IGESData.h"
#include "hull/CHullData.h"
#include "rig/CRigData.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/GlFixture.h"
#include "support/LittleEndianBytes.h"
#include "support/ScratchFolder.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::LittleEndianBytes;

namespace {

// The base part of a default record dated 0: class 1 of the archive.
LittleEndianBytes ModelRecordBase(int version = 1, int id = 0)
{
    LittleEndianBytes b;
    b.NewClass("CVersionRecord", 1).Put<long long>(0).Str("").Str("").I32(version).I32(id);
    return b;
}

template <class T>
std::vector<BYTE> StoreDatedZero(T& record)
{
    // A new record carries the current time, so the date is set to 0 first, on the caller's own
    // record; otherwise the bytes would differ from run to run.
    record.SetDate(CTime(0));
    return testsupport::Store(record);
}

} // namespace

TEST(ModelRecordsTest, DefaultRecordsStoreTheirBasePartThenTheirOwnFields)
{
    CHullRecord hull;
    CRigRecord rig;
    CIGESRecord iges;
    CYachtRecord yacht;
    CVPPResultRecord vpp;
    CCFDResultRecord cfd;
    struct Case {
        const char* name;
        std::vector<BYTE> stored;
        LittleEndianBytes expected;
    };
    // In the hull record the first flag stands for the parametric hull and the second for the
    // imported one; both are 0 while nothing is set. A yacht record adds no field of its own after
    // its class record.
    const Case cases[] = {
        {"hull", StoreDatedZero(hull), ModelRecordBase().NewClass("CHullRecord", 1).U8(0).U8(0)},
        {"rig", StoreDatedZero(rig), ModelRecordBase().NewClass("CRigRecord", 1).U8(0)},
        {"iges", StoreDatedZero(iges), ModelRecordBase().NewClass("CIGESRecord", 1).Str("").U8(0)},
        {"yacht", StoreDatedZero(yacht), ModelRecordBase().NewClass("CYachtRecord", 1)},
        {"vpp", StoreDatedZero(vpp), ModelRecordBase().NewClass("CVPPResultRecord", 1).Str("").NewClass("CRvDataMap", 1).I32(0)},
        {"cfd", StoreDatedZero(cfd), ModelRecordBase().NewClass("CCFDResultRecord", 1).Str("").U8(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.stored, c.expected.b) << c.name;

    // The imported hull's classes on their own.
    CRvHullData rv;
    LittleEndianBytes rvBytes;
    rvBytes.NewClass("CRvHullData", 1).Str("").I32(0);
    EXPECT_EQ(testsupport::Store(rv), rvBytes.b);
    CRvHullComponent component;
    LittleEndianBytes componentBytes;
    // The two 32s are the tessellation in u and v and the last value is the colour, a field that
    // schema 1 does not have.
    componentBytes.NewClass("CRvHullComponent", 2).Str("").U8(0).I32(0).I32(32).I32(32).I32(0x787878);
    EXPECT_EQ(testsupport::Store(component), componentBytes.b);
    CTriMesh mesh;
    LittleEndianBytes meshBytes;
    meshBytes.NewClass("CTriMesh", 1).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(mesh), meshBytes.b);
}

TEST(ModelRecordsTest, HullRecordWithOnlyAnImportedHullLoadsWithoutAParametricHull)
{
    CRvHullData imported;
    imported.SetName("Rv hull");
    CHullRecord record(nullptr, 4, 2);
    record.SetData(&imported);
    record.SetDate(CTime(0));
    const std::vector<BYTE> stored = testsupport::Store(record);
    LittleEndianBytes expected = ModelRecordBase(2, 4);
    // Flag 0 writes nothing more for the parametric hull, while flag 1 is followed at once by the
    // imported hull's own class record and fields.
    expected.NewClass("CHullRecord", 1).U8(0).U8(1).NewClass("CRvHullData", 1).Str("Rv hull").I32(0);
    EXPECT_EQ(stored, expected.b);

    CHullRecord loaded;
    testsupport::Load(loaded, stored);
    EXPECT_EQ(loaded.GetHullData(), nullptr);
    ASSERT_NE(loaded.GetRvHullData(), nullptr);
    EXPECT_EQ(loaded.GetRvHullData()->GetName(), "Rv hull");
    // The record never deletes what it refers to: the loaded hull is the caller's.
    std::unique_ptr<CRvHullData> owned(loaded.GetRvHullData());
}

TEST(ModelRecordsTest, DeletingHullAndRigRecordsLeavesHullAndRigAliveButIGESDataGoes)
{
    auto hull = std::make_unique<CHullData>();
    auto rig = std::make_unique<CRigData>(false);
    delete new CHullRecord(hull.get(), 1, 1);
    delete new CRigRecord(rig.get(), 2, 1);
    // Still usable (the sanitize build would report a use after free).
    EXPECT_NO_THROW(testsupport::Store(*hull));
    EXPECT_NO_THROW(testsupport::Store(*rig));

    // The IGES record owns its data; the sanitize build reports a leak otherwise.
    auto* iges = new CIGESRecord(new IGESData());
    EXPECT_EQ(iges->GetNumSurfaces(), 0);
    delete iges;
}

TEST(ModelRecordsTest, HullAndRigRecordsKeepTheirObjectsThroughTheArchive)
{
    auto hull = std::make_unique<CHullData>();
    auto rig = std::make_unique<CRigData>(false);
    CHullRecord hullRecord(hull.get(), 3, 1);
    CRigRecord rigRecord(rig.get(), 5, 2);
    CHullRecord hullBack;
    CRigRecord rigBack;
    // StoredAgain loads the bytes into the empty record and stores that one; equal streams also
    // cover fields the test does not read one by one.
    EXPECT_EQ(testsupport::StoredAgain(hullBack, testsupport::Store(hullRecord)), testsupport::Store(hullRecord));
    EXPECT_EQ(testsupport::StoredAgain(rigBack, testsupport::Store(rigRecord)), testsupport::Store(rigRecord));
    ASSERT_NE(hullBack.GetHullData(), nullptr);
    ASSERT_NE(rigBack.GetData(), nullptr);
    EXPECT_NE(rigBack.GetData(), rig.get());
    std::unique_ptr<CHullData> loadedHull(hullBack.GetHullData());
    std::unique_ptr<CRigData> loadedRig(rigBack.GetData());
}

TEST(ModelRecordsTest, IGESRecordReadsAFileAndKeepsEmptyDataForAMissingOne)
{
    testsupport::ScratchFolder folder;
    CIGESRecord record("hull", 1, 1);
    // A file that cannot be read leaves a data object without surfaces instead of a null pointer,
    // and the same record can read another file afterwards.
    record.ReadFromFile((folder / "missing.igs").c_str());
    ASSERT_NE(record.GetData(), nullptr);
    EXPECT_EQ(record.GetNumSurfaces(), 0);

    record.ReadFromFile(testsupport::GoldenPath("document/panel.igs").c_str());
    EXPECT_GT(record.GetNumSurfaces(), 0);
    CIGESRecord back;
    EXPECT_EQ(testsupport::StoredAgain(back, testsupport::Store(record)), testsupport::Store(record));
    EXPECT_EQ(back.GetNumSurfaces(), record.GetNumSurfaces());
    EXPECT_EQ(back.GetName(), "hull");
}

TEST(ModelRecordsTest, ComponentOfSchemaOneLoadsTheGreyAndEveryLoadResetsTheAlpha)
{
    LittleEndianBytes schema1;
    schema1.NewClass("CRvHullComponent", 1).Str("keel").U8(0).I32(0).I32(8).I32(16);
    CRvHullComponent old;
    // Sets another colour first, to show that loading schema 1, whose bytes end before the colour,
    // writes the grey 0x787878 itself and does not keep the old value.
    old.SetColor(0x0000FF);
    testsupport::Load(old, schema1.b);
    EXPECT_EQ(old.GetColor(), 0x787878);
    EXPECT_STREQ(old.GetName(), "keel");
    EXPECT_EQ(old.GetTessellationU(), 8);
    EXPECT_EQ(old.GetTessellationV(), 16);
    EXPECT_FLOAT_EQ(old.GetAlpha(), 0.95f);

    LittleEndianBytes schema2;
    schema2.NewClass("CRvHullComponent", 2).Str("rudder").U8(0).I32(0).I32(4).I32(5).I32(0x102030);
    CRvHullComponent current;
    testsupport::Load(current, schema2.b);
    EXPECT_EQ(current.GetColor(), 0x102030);
    EXPECT_FLOAT_EQ(current.GetAlpha(), 0.95f);
    EXPECT_EQ(testsupport::Store(current), schema2.b);
}

TEST(ModelRecordsTest, TriMeshNormalsAreUnitCrossProductsClearedByNewData)
{
    const Point3d nodes[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}};
    // The order of the nodes gives the side: for {0, 3, 1} the edges are (0, 0, 2) and (1, 0, 0),
    // their cross product is (0, 2, 0), and scaled to length 1 it is (0, 1, 0).
    const Point3i triangles[] = {{0, 1, 2}, {0, 3, 1}};
    CTriMesh mesh;
    mesh.SetData(nodes, 4, triangles, 2);
    EXPECT_TRUE(mesh.GetNormals().empty());
    mesh.ComputeNormals();
    ASSERT_EQ(mesh.GetNormals().size(), 2u);
    EXPECT_EQ(mesh.GetNormals()[0], Point3d(0, 0, 1));
    EXPECT_EQ(mesh.GetNormals()[1], Point3d(0, 1, 0));

    // New data makes the old normals wrong, so SetData empties them and ComputeNormals has to be
    // called again.
    mesh.SetData(nodes, 3, triangles, 1);
    EXPECT_TRUE(mesh.GetNormals().empty());

    // The float form counts nodes and triangles as the point form does.
    const float floats[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int indices[] = {0, 2, 1};
    // The counts are 3 nodes and 1 triangle, not the 9 floats and 3 indices in the arrays. The
    // order 0, 2, 1 turns the normal to (0, 0, -1).
    mesh.SetData(floats, 3, indices, 1);
    EXPECT_EQ(mesh.GetNodes().size(), 3u);
    ASSERT_EQ(mesh.GetTriangles().size(), 1u);
    mesh.ComputeNormals();
    EXPECT_EQ(mesh.GetNormals()[0], Point3d(0, 0, -1));
}

TEST(ModelRecordsTest, TriMeshRefusesTrianglesNamingMissingNodesAndChecksCounts)
{
    LittleEndianBytes good;
    good.NewClass("CTriMesh", 1).I32(3).F64(0).F64(0).F64(0).F64(1).F64(0).F64(0).F64(0).F64(1).F64(0);
    good.I32(1).I32(0).I32(1).I32(2);
    CTriMesh mesh;
    testsupport::Load(mesh, good.b);
    ASSERT_EQ(mesh.GetTriangles().size(), 1u);

    struct Case {
        const char* name;
        LittleEndianBytes bytes;
        int cause;
    };
    Case cases[] = {
        {"index past the nodes", LittleEndianBytes{}, CArchiveException::badIndex},
        {"negative index", LittleEndianBytes{}, CArchiveException::badIndex},
        {"node count past the bytes", LittleEndianBytes{}, CArchiveException::endOfFile},
    };
    // One node means that 0 is the only index allowed; the triangle (0, 0, 1) goes one past it.
    cases[0].bytes.NewClass("CTriMesh", 1).I32(1).F64(0).F64(0).F64(0).I32(1).I32(0).I32(0).I32(1);
    cases[1].bytes.NewClass("CTriMesh", 1).I32(1).F64(0).F64(0).F64(0).I32(1).I32(0).I32(-1).I32(0);
    // Claims 1000000 nodes of 24 bytes each with four bytes left, so the count is refused as an
    // early end of file.
    cases[2].bytes.NewClass("CTriMesh", 1).I32(1000000).I32(0);
    for (const Case& c : cases) {
        CTriMesh target;
        try {
            testsupport::Load(target, c.bytes.b);
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name;
        }
        // Also holds for the first two cases, whose single node was read without trouble: a failed
        // load leaves no nodes behind.
        EXPECT_TRUE(target.GetNodes().empty()) << c.name;
    }
}

TEST(ModelRecordsTest, ForestayOffsetIgnoresItsArgument)
{
    CRvHullData hull;
    hull.SetForestayOffset(1.25);
    EXPECT_EQ(hull.GetForestayOffset(0.0), 1.25);
    EXPECT_EQ(hull.GetForestayOffset(99.0), 1.25);
    EXPECT_TRUE(hull.GetViewDirty());
}

using ModelRecordsDrawTest = GlTest;

TEST_F(ModelRecordsDrawTest, TriMeshDrawsOneTriangleEachSkippingThoseNamingMissingNodes)
{
    const Point3d nodes[] = {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}};
    // Node 7 does not exist. SetData accepts the triangle, where loading would raise badIndex, and
    // drawing skips it, so two of three are drawn.
    const Point3i triangles[] = {{0, 1, 2}, {0, 1, 7}, {2, 1, 0}};
    CTriMesh mesh;
    mesh.SetData(nodes, 3, triangles, 3);
    const auto drawn = DrawnPrimitives([&] { mesh.DrawGL(); }, 1.0);
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& p : drawn)
        EXPECT_EQ(p.vertices.size(), 3u);
    // DrawGL computed the normals itself, as nothing called ComputeNormals, and the skipped
    // triangle has one too, which keeps normals and triangles on the same index.
    EXPECT_EQ(mesh.GetNormals().size(), 3u);
}

TEST_F(ModelRecordsDrawTest, ImportedHullDrawsItsMeshesAndClearsViewDirty)
{
    const Point3d nodes[] = {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}};
    const Point3i triangle[] = {{0, 1, 2}};
    // The component takes the mesh and the hull takes the component, so neither is deleted here.
    auto* mesh = new CTriMesh();
    mesh->SetData(nodes, 3, triangle, 1);
    auto* component = new CRvHullComponent();
    component->SetTriMesh(mesh);
    CRvHullData hull;
    hull.AddComponent(component);
    const auto drawn = DrawnPrimitives([&] { hull.DrawGL(); }, 1.0);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_FALSE(hull.GetViewDirty());
}
