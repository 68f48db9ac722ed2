// The 3DM model reader on files a real writer made: named queries and counts, unit
// scale, the layer table and its reload rules, display geometry and materials, the
// archive's path fallback; and a damaged file that changes nothing.
#include "exchange/Filehandler_3dm.h"

#include "exchange/Filehandler3dmSource.h"
#include "geometry/Point3f.h"
#include "geometry/colourRef.h"
#include "platform/Archive.h"
#include "platform/CapturingMessageSink.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace filehandler3dmfiletest {

CString SailFile(int version)
{
    return CString(testsupport::GoldenPath("exchange/3dm/sail_v" + std::to_string(version) + ".3dm").c_str());
}

class Filehandler3dmFileVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(Filehandler3dmFileVersionTest, NamedPolylinesLayersAndCounts)
{
    Filehandler_3dm file;
    ASSERT_TRUE(file.Load(SailFile(GetParam())));
    EXPECT_TRUE(file.IsInitialised());
    EXPECT_EQ(file.GetFilePath(), SailFile(GetParam()));

    // Layers in the order objects first name them; one without objects is left out.
    ASSERT_EQ(file.GetLayers(), 3);
    EXPECT_EQ(file.GetLayerName(0), "Hidden");
    EXPECT_EQ(file.GetLayerName(1), "Sail");
    EXPECT_EQ(file.GetLayerName(2), "Hull");
    EXPECT_EQ(file.GetLayerName(3), "");

    // Millimetres count as metres; the hidden Luff and the NURBS one are passed over.
    int n = -1;
    std::unique_ptr<Point3d[]> luff(file.GetLuffCurve(n));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(luff[2], Point3d(0.2, 10, 0)) << "file (X, Y, Z) as (X, Z, Y)";

    EXPECT_EQ(file.GetCountOfBattens(), 13) << "Pocket 12 is a line: counted, not listed";
    EXPECT_EQ(file.GetPointsOnBattens().size(), 2u);
    EXPECT_EQ(file.GetCountOfMouldCurves(), 2);
    EXPECT_EQ(file.GetPointsOnMouldCurve(1).size(), 3u);
    EXPECT_TRUE(file.GetPointsOnMouldCurve(2).empty());
    EXPECT_EQ(file.GetCountOfPatches(), 1) << "a name of the prefix alone";
    EXPECT_EQ(file.GetCountOfFibers(), 1) << "no number after the prefix reads as 0";
    EXPECT_TRUE(file.GetPointsOnReefs().empty()) << "a polycurve gives no points";
    const std::map<int, FiberPathData> fibres = file.GetPointsOnFibers();
    ASSERT_EQ(fibres.size(), 1u);
    EXPECT_EQ(fibres.begin()->first, 2 * 1000000 + 6 * 1000 + 2);
    EXPECT_EQ(file.GetLengthOfLongestMouldCurve(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Versions, Filehandler3dmFileVersionTest, ::testing::Values(5, 6, 7, 8));

TEST(Filehandler3dmFileTest, CustomUnitsScaleTheirPoints)
{
    for (const auto& [name, z] : {std::pair{"custom_mm_v8.3dm", 1.0}, std::pair{"custom_units_v8.3dm", 1000.0}}) {
        Filehandler_3dm file;
        ASSERT_TRUE(file.Load(CString(testsupport::GoldenPath(std::string("exchange/3dm/") + name).c_str())));
        std::vector<Point3d> luff;
        ASSERT_TRUE(file.GetObjectPoints("Luff", luff));
        EXPECT_NEAR(luff[1].y, z, 1e-12) << name;
    }
}

TEST(Filehandler3dmFileTest, ReloadKeepsPlacementAndLayerFlagsByPath)
{
    Filehandler_3dm file;
    file.SetScale(2.0);
    file.SetOffset(Point3i(1, 2, 3));
    file.SetRot(30.0);
    ASSERT_TRUE(file.Load(SailFile(8)));
    EXPECT_EQ(file.GetScale(), 1.0) << "a new path resets scale and offset";
    EXPECT_EQ(file.GetOffset(), Point3i());
    EXPECT_EQ(file.GetRot(), 30.0);

    file.SetScale(2.0);
    file.SetLayerActive(1, false);
    file.ToggleLayerActive(2);
    file.SetLayerActive(3, false); // the count: nothing
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.GetScale(), 2.0);
    EXPECT_TRUE(file.GetLayerActive(0));
    EXPECT_FALSE(file.GetLayerActive("Sail"));
    EXPECT_FALSE(file.GetLayerActive(2));
    EXPECT_FALSE(file.GetLayerActive(3));
    EXPECT_FALSE(file.GetLayerActive("Unused"));

    // Another file: layers new to it start active, known ones keep their flags.
    ASSERT_TRUE(file.Load(SailFile(5)));
    EXPECT_FALSE(file.GetLayerActive("Sail"));

    // A damaged file changes nothing.
    const std::string damaged = ::testing::TempDir() + "damaged.3dm";
    std::vector<BYTE> bytes = testsupport::Golden("exchange/3dm/sail_v8.3dm");
    bytes.resize(bytes.size() - 10);
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    file.SetScale(3.0);
    EXPECT_FALSE(file.Load(CString(damaged.c_str())));
    EXPECT_EQ(file.GetFilePath(), SailFile(5));
    EXPECT_EQ(file.GetScale(), 3.0);
    EXPECT_EQ(file.GetLayers(), 3);
}

TEST(Filehandler3dmFileTest, AFileOlderThanVersionFiveIsRefusedWithItsVersionNamed)
{
    platform::CapturingMessageSink sink;
    Filehandler_3dm file;
    ASSERT_TRUE(file.Load(SailFile(8)));
    // A sound file whose header names an older version; and one of no 3DM at all.
    const struct {
        char version;
        const char* says;
    } cases[] = {{'4', "version 4; only versions 5 to 8"}, {'2', "version 2; only versions 5 to 8"}};
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = testsupport::Golden("exchange/3dm/sail_v8.3dm");
        bytes[30] = ' ';
        bytes[31] = static_cast<BYTE>(c.version);
        const std::string older = ::testing::TempDir() + "older.3dm";
        std::ofstream(older, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const int before = sink.Count();
        EXPECT_FALSE(file.Load(CString(older.c_str())));
        ASSERT_EQ(sink.Count(), before + 1) << c.version;
        EXPECT_NE(std::string(sink.Last().text).find(c.says), std::string::npos) << sink.Last().text;
        EXPECT_EQ(file.GetFilePath(), SailFile(8)) << "the loaded model stays";
    }
    const std::string text = ::testing::TempDir() + "text.3dm";
    std::ofstream(text) << "not a model";
    const int before = sink.Count();
    EXPECT_FALSE(file.Load(CString(text.c_str())));
    EXPECT_EQ(sink.Count(), before) << "only an older version is named";
}

TEST(Filehandler3dmFileTest, CurvesOfActiveLayersAreDrawnHiddenOrNot)
{
    Filehandler_3dm file;
    ASSERT_TRUE(file.Load(SailFile(7)));
    std::vector<std::vector<Point3f>> lines;
    std::vector<colourRef> colours;
    file.GetGeometry3D(lines, colours);
    // Every curve object: three Luffs, three edges, two sections, three pockets, the
    // reef, the patch, the fibre, and an arc with the writer's NURBS form of it.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0].size(), 62u);
    EXPECT_FLOAT_EQ(lines[0][61].z, 10.0f) << "the hidden Luff, raw";
    EXPECT_FLOAT_EQ(lines[1][61].z, 3.0f) << "the NURBS Luff's end";
    EXPECT_FLOAT_EQ(lines[1][1].x, static_cast<float>(3 * (1.0 / 31) * (30.0 / 31) * (30.0 / 31)));
    EXPECT_EQ(lines[11].size(), 124u) << "the reef's two segments in one list";
    EXPECT_FLOAT_EQ(lines[11][123].z, 1.5f);
    ASSERT_EQ(lines[14].size(), 62u);
    for (size_t i = 0; i < 62; ++i) {
        EXPECT_NEAR(lines[14][i].x, lines[15][i].x, 1e-6) << i;
        EXPECT_NEAR(lines[14][i].y, lines[15][i].y, 1e-6) << i;
    }

    file.SetLayerActive(0, false);
    lines.clear();
    file.GetGeometry3D(lines, colours);
    EXPECT_EQ(lines.size(), 15u);
}

TEST(Filehandler3dmFileTest, MeshesAndSurfacesWithTheirMaterials)
{
    Filehandler_3dm file;
    ASSERT_TRUE(file.Load(SailFile(6)));
    Model3D model;
    std::vector<ModelMaterial> materials;
    file.GetGeometry3D(model, materials);
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_FLOAT_EQ(materials[0].m_ambient[0], 1.0f);
    EXPECT_FLOAT_EQ(materials[0].m_diffuse[0], 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(materials[0].m_specular, 128.0f / 255.0f) << "the specular red alone";
    EXPECT_FLOAT_EQ(materials[0].m_shininess, 25.0f) << "trunc(51 / 255 x 128)";
    EXPECT_FLOAT_EQ(materials[1].m_specular, 0.0f) << "no shine, no specular";
    EXPECT_FLOAT_EQ(materials[1].m_shininess, 1.0f);

    // Two quads and a triangle: five triangles; the square's equal diagonals split it
    // into (0, 1, 2) and (0, 2, 3). Then the 32 x 32 grid and its back.
    const std::vector<ModelVertex>& v = model.Vertices();
    ASSERT_GE(v.size(), 15u + 2 * 32 * 32);
    EXPECT_EQ(Point3d(v[3].position), Point3d(0, 0, 0));
    EXPECT_EQ(Point3d(v[4].position), Point3d(2, 2, 0));
    EXPECT_EQ(Point3d(v[5].position), Point3d(0, 2, 0));
    EXPECT_FLOAT_EQ(v[0].normal.z, 1.0f) << "one normal a vertex: the mesh's";
    EXPECT_FLOAT_EQ(v[4].texture.x, 0.5f) << "and one texture point a vertex";
    EXPECT_FLOAT_EQ(v[4].texture.y, 0.5f);
    EXPECT_EQ(Point3d(v[15 + 32 * 31 + 31].position), Point3d(1, 1, 1)) << "grid index 32 l + j";
}

TEST(Filehandler3dmFileTest, BrepFaceAndExtrusionMeshesAreDrawn)
{
    // A box caching meshes on three faces: one sub-mesh; an extrusion's render mesh (a
    // quad and a triangle, not its analysis quad); none for an extrusion without one;
    // a mesh of double points and one stored with them alone.
    Filehandler_3dm file;
    ASSERT_TRUE(file.Load(CString(testsupport::GoldenPath("exchange/3dm/double_only_v8.3dm").c_str())));
    Model3D model;
    std::vector<ModelMaterial> materials;
    file.GetGeometry3D(model, materials);
    EXPECT_EQ(materials.size(), 4u);
    const std::vector<ModelVertex>& v = model.Vertices();
    ASSERT_EQ(v.size(), 3u * (6 + 3 + 1 + 1));
    EXPECT_FLOAT_EQ(v[0].position.z, 10.0f);
    EXPECT_FLOAT_EQ(v[17].position.z, 15.0f);
    EXPECT_FLOAT_EQ(v[18].position.z, 7.0f) << "the render mesh";
    EXPECT_FLOAT_EQ(v[32].position.x, 1.1f);
}

TEST(Filehandler3dmFileTest, QuadsSplitAlongTheShorterDiagonal)
{
    // (P1, P3) shorter than (P0, P2): (1, 2, 3) and (1, 3, 0).
    Filehandler_3dm file;
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    Filehandler3dmObject kite;
    kite.polyline = false;
    kite.meshes.push_back({{{0, 0, 0}, {1, -0.5f, 0}, {3, 0, 0}, {1, 0.5f, 0}}, {}, {}, {{0, 1, 2, 3}}});
    source->Add(kite);
    file.SetObjectSource(std::move(source));
    Model3D model;
    std::vector<ModelMaterial> materials;
    file.GetGeometry3D(model, materials);
    ASSERT_EQ(model.Vertices().size(), 6u);
    EXPECT_EQ(Point3d(model.Vertices()[0].position), Point3d(1, -0.5, 0));
    EXPECT_EQ(Point3d(model.Vertices()[5].position), Point3d(0, 0, 0));
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_FLOAT_EQ(materials[0].m_shininess, ModelMaterial().m_shininess) << "no material: the default";
}

TEST(Filehandler3dmFileTest, ArchiveFindsTheModelBesideItAndReloads)
{
    // Stored with a path of another machine; the archive lies in the fixtures' folder.
    Filehandler_3dm stored;
    ASSERT_TRUE(stored.Load(SailFile(8)));
    stored.SetScale(2.5);
    stored.SetLayerActive(1, false);
    std::vector<BYTE> bytes = testsupport::Store(stored);
    // Hidden on and Sail off, as stored under the schema (schema 1 has no names).
    const auto restore = [](Filehandler_3dm& into, WORD schema, const CString& path) {
        CMemFile mem;
        {
            CArchive ar(&mem, CArchive::store);
            const char* name = "Filehandler_3dm";
            ar << WORD{0xFFFF} << schema << static_cast<WORD>(std::strlen(name));
            ar.Write(name, static_cast<UINT>(std::strlen(name)));
            ar << 2.5 << 0 << 0 << 0 << 0.0 << path << 2;
            ar << true;
            if (schema >= 2)
                ar << CString("Hidden");
            ar << false;
            if (schema >= 2)
                ar << CString("Sail");
            ar.Close();
        }
        const std::vector<BYTE> record = mem.Bytes();
        CMemFile in(record.data(), static_cast<UINT>(record.size()));
        CArchive ar(&in, CArchive::load);
        ar.SetFilePath(testsupport::GoldenPath("exchange/3dm/project.qsd").c_str());
        into.Serialize(ar);
    };
    Filehandler_3dm moved;
    restore(moved, 2, CString("C:\\Sails\\sail_v8.3dm"));
    EXPECT_TRUE(moved.IsInitialised());
    EXPECT_EQ(std::filesystem::path(moved.GetFilePath().GetString()).filename(), "sail_v8.3dm");
    EXPECT_EQ(moved.GetScale(), 2.5) << "the archived scale stays";
    EXPECT_FALSE(moved.GetLayerActive("Sail")) << "flags kept by name";
    EXPECT_TRUE(moved.GetLayerActive("Hull"));

    // Schema 1 flags belong to no name: the reload starts every layer active.
    Filehandler_3dm old;
    restore(old, 1, SailFile(8));
    EXPECT_TRUE(old.IsInitialised());
    EXPECT_TRUE(old.GetLayerActive("Sail"));

    Filehandler_3dm restored;
    testsupport::Load(restored, bytes);
    EXPECT_TRUE(restored.IsInitialised());
    EXPECT_FALSE(restored.GetLayerActive(1));
    EXPECT_EQ(testsupport::Store(restored), bytes);
}

} // namespace filehandler3dmfiletest
