// Our 3DM file reader on files a real writer made (versions 5 to 8): units, layers,
// materials, named objects of each kind, deflated buffers, the meshes breps and
// extrusions cache, attributes of many items, compared with what the writer's own
// reader found in the same files; and damaged files (cut short, a bad CRC, counts and
// sizes larger than the file) that give no model.
#include "exchange/3dm/File3dm.h"

#include "platform/TextEncoding.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <zlib.h>

namespace file3dmtest {

std::string Fixture(const std::string& name) { return testsupport::GoldenPath("exchange/3dm/" + name); }

std::vector<std::byte> FixtureBytes(const std::string& name)
{
    const std::vector<BYTE> b = testsupport::Golden("exchange/3dm/" + name);
    std::vector<std::byte> out(b.size());
    std::memcpy(out.data(), b.data(), b.size());
    return out;
}

// Where the UTF-16 text first occurs in the bytes.
size_t FindText(const std::vector<std::byte>& bytes, const std::string& text)
{
    std::vector<std::byte> wide;
    for (char c : text) {
        wide.push_back(static_cast<std::byte>(c));
        wide.push_back(std::byte{0});
    }
    const auto at = std::search(bytes.begin(), bytes.end(), wide.begin(), wide.end());
    return at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin());
}

class File3dmVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(File3dmVersionTest, ReadsUnitsLayersMaterialsAndObjects)
{
    const std::optional<file3dm::Model> m = file3dm::ReadFile(Fixture("sail_v" + std::to_string(GetParam()) + ".3dm").c_str());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->version, GetParam() * 10);
    EXPECT_EQ(m->unitSystem, 2) << "millimetres";
    EXPECT_DOUBLE_EQ(m->metresPerUnit, 0.001);

    ASSERT_EQ(m->layers.size(), 4u);
    EXPECT_EQ(m->layers[1].name, "Hidden");
    EXPECT_TRUE(m->layers[1].hidden);
    EXPECT_FALSE(m->layers[0].hidden);

    ASSERT_EQ(m->materials.size(), 2u);
    const file3dm::Material& red = m->materials[0];
    EXPECT_EQ(red.ambient, (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(red.diffuse, (std::array<std::uint8_t, 3>{200, 10, 20}));
    EXPECT_EQ(red.specular, (std::array<std::uint8_t, 3>{128, 64, 0}));
    EXPECT_EQ(red.shine, 51.0);

    ASSERT_EQ(m->objects.size(), 18u);
    const file3dm::Object& luff = m->objects[2];
    EXPECT_EQ(luff.name, "Luff");
    EXPECT_EQ(luff.kind, file3dm::Kind::Polyline);
    ASSERT_EQ(luff.vertices.size(), 3u);
    EXPECT_EQ(luff.vertices[2], Point3d(0.2, 0, 10));
    EXPECT_EQ(m->objects[1].kind, file3dm::Kind::Curve) << "the NURBS Luff in front of it";
    EXPECT_EQ(m->objects[1].curves.at(0).PointAt(m->objects[1].curves[0].End()), Point3d(0, 0, 3));
    EXPECT_EQ(m->objects[10].name, "Pocket 12");
    EXPECT_EQ(m->objects[10].kind, file3dm::Kind::Curve) << "a line";
    EXPECT_EQ(m->objects[11].kind, file3dm::Kind::PolyCurve);
    EXPECT_EQ(m->objects[11].curves.size(), 2u);
    EXPECT_EQ(m->objects[13].name, "Fiber - Yarn_A1_B_layout2");

    const file3dm::Object& mesh = m->objects[14];
    EXPECT_EQ(mesh.materialSource, file3dm::MaterialSource::Object);
    EXPECT_EQ(m->MaterialOf(mesh), &m->materials[0]);
    ASSERT_EQ(mesh.meshes.size(), 1u);
    EXPECT_EQ(mesh.meshes[0].vertices.size(), 6u);
    EXPECT_EQ(mesh.meshes[0].normals.size(), 6u);
    ASSERT_EQ(mesh.meshes[0].texture.size(), 6u);
    EXPECT_FLOAT_EQ(mesh.meshes[0].texture[2].x, 0.5f);
    EXPECT_EQ(mesh.meshes[0].faces[2], (std::array<int, 4>{0, 4, 5, 5})) << "a triangle repeats its third";

    const file3dm::Object& deck = m->objects[15];
    ASSERT_EQ(deck.surfaces.size(), 1u);
    EXPECT_EQ(deck.surfaces[0].PointAt(1, 1), Point3d(1, 1, 1));
    EXPECT_EQ(deck.surfaces[0].PointAt(0.5, 0.5), Point3d(0.5, 0.5, 0.25)) << "bilinear";
}

INSTANTIATE_TEST_SUITE_P(Versions, File3dmVersionTest, ::testing::Values(5, 6, 7, 8));

// The writer's report of a file (make3dm_meshes.mjs): a line an object, "object <name>
// layer <index> material <source> <index>", then a line for each mesh it draws,
// "<what> <vertices> <faces> | x y z , ... | a b c d , ...". Ours in the same form
// from the vertex count on.
std::vector<std::string> File3dmReportLines(const std::string& name)
{
    std::ifstream in(Fixture(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> File3dmOurLines(const file3dm::Model& m)
{
    std::vector<std::string> lines;
    for (const file3dm::Object& o : m.objects) {
        lines.push_back("object " + o.name + " layer " + std::to_string(o.layer) + " material " +
                        std::to_string(static_cast<int>(o.materialSource)) + " " + std::to_string(o.materialIndex));
        for (const file3dm::Mesh& mesh : o.meshes) {
            std::ostringstream line;
            line.precision(9);
            line << mesh.vertices.size() << " " << mesh.faces.size() << " |";
            for (size_t i = 0; i < mesh.vertices.size(); ++i) {
                const Point3f& v = mesh.vertices[i];
                line << (i ? " , " : " ") << v.x << " " << v.y << " " << v.z;
            }
            line << " |";
            for (size_t i = 0; i < mesh.faces.size(); ++i) {
                const std::array<int, 4>& f = mesh.faces[i];
                line << (i ? " , " : " ") << f[0] << " " << f[1] << " " << f[2] << " " << f[3];
            }
            lines.push_back(line.str());
        }
    }
    return lines;
}

std::vector<std::string> File3dmTokens(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

// The report's line and ours agree: names exactly, numbers to single precision. A mesh
// line of the report starts with what the mesh is ("mesh", "face 2", "render").
void File3dmExpectSameLine(const std::string& theirs, const std::string& ours)
{
    std::vector<std::string> a = File3dmTokens(theirs);
    const std::vector<std::string> b = File3dmTokens(ours);
    if (theirs.rfind("object ", 0) != 0) {
        const auto bar = std::find(a.begin(), a.end(), "|");
        ASSERT_GE(bar - a.begin(), 2) << theirs;
        a.erase(a.begin(), bar - 2);
    }
    ASSERT_EQ(a.size(), b.size()) << theirs << "\n" << ours;
    for (size_t i = 0; i < a.size(); ++i) {
        char* end = nullptr;
        const double x = std::strtod(a[i].c_str(), &end);
        if (*end == '\0' && !a[i].empty())
            EXPECT_NEAR(std::strtod(b[i].c_str(), nullptr), x, 1e-6 * (1.0 + std::abs(x))) << theirs;
        else
            EXPECT_EQ(a[i], b[i]) << theirs;
    }
}

class File3dmWriterReportTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(File3dmWriterReportTest, ReadsWhatTheWritersReaderFinds)
{
    const std::optional<file3dm::Model> m = file3dm::ReadFile(Fixture(GetParam().first).c_str());
    ASSERT_TRUE(m);
    const std::vector<std::string> theirs = File3dmReportLines(GetParam().second);
    const std::vector<std::string> ours = File3dmOurLines(*m);
    ASSERT_FALSE(theirs.empty());
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < theirs.size(); ++i)
        File3dmExpectSameLine(theirs[i], ours[i]);
}

// Breps with meshes cached on some faces, extrusions with and without a render mesh
// (version 5 keeps it as user data), meshes of double points; attributes with every
// item in front of the material source. The double-only file is the version 8 one with
// its last mesh stored without single-precision points (the writer's reader refuses
// it): its double points give the same mesh.
INSTANTIATE_TEST_SUITE_P(Files, File3dmWriterReportTest,
                         ::testing::Values(std::pair{"meshes_v5.3dm", "meshes_v5.txt"},
                                           std::pair{"meshes_v6.3dm", "meshes_v6.txt"},
                                           std::pair{"meshes_v8.3dm", "meshes_v8.txt"},
                                           std::pair{"double_only_v8.3dm", "meshes_v8.txt"},
                                           std::pair{"attributes_v5.3dm", "attributes_v5.txt"},
                                           std::pair{"attributes_v8.3dm", "attributes_v8.txt"}));

// A plane surface, a surface of revolution (a rational profile turned through four
// arcs) and a sum surface (a rational arc running backwards plus a rational path, off
// the origin) come through as NURBS forms, in versions 5 and 8: the same domain and the
// points the writer's own NURBS form gives (<name>.txt, from make3dm_surfaces.mjs) at
// the corners and inside.
TEST(File3dmTest, PlaneRevolutionAndSumSurfacesComeThroughAsTheWritersNurbsForms)
{
    struct Case {
        const char* file;
        const char* object;
    };
    for (const Case c : {Case{"plane_surface", "Plane"}, Case{"rev_surface", "Revolution"},
                         Case{"sum_surface", "Sum"}}) {
        SCOPED_TRACE(c.file);
        std::ifstream expected(Fixture(std::string(c.file) + ".txt"));
        std::string word;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        ASSERT_TRUE(expected >> word >> u0 >> u1 >> v0 >> v1);
        struct At {
            double u, v;
            Point3d p;
        };
        std::vector<At> points;
        for (At a; expected >> word >> a.u >> a.v >> a.p.x >> a.p.y >> a.p.z;)
            points.push_back(a);
        ASSERT_EQ(points.size(), 6u);
        for (const int version : {5, 8}) {
            SCOPED_TRACE(version);
            const std::optional<file3dm::Model> m =
                file3dm::ReadFile(Fixture(std::string(c.file) + "_v" + std::to_string(version) + ".3dm").c_str());
            ASSERT_TRUE(m);
            ASSERT_EQ(m->objects.size(), 1u);
            const file3dm::Object& object = m->objects[0];
            EXPECT_EQ(object.name, c.object);
            EXPECT_EQ(object.kind, file3dm::Kind::Surface);
            ASSERT_EQ(object.surfaces.size(), 1u);
            const file3dm::NurbsSurface& f = object.surfaces[0];
            EXPECT_EQ(f.Start(0), u0);
            EXPECT_EQ(f.End(0), u1);
            EXPECT_EQ(f.Start(1), v0);
            EXPECT_EQ(f.End(1), v1);
            for (const At& a : points) {
                const Point3d p = f.PointAt(a.u, a.v);
                EXPECT_NEAR(p.x, a.p.x, 1e-9) << a.u << " " << a.v;
                EXPECT_NEAR(p.y, a.p.y, 1e-9) << a.u << " " << a.v;
                EXPECT_NEAR(p.z, a.p.z, 1e-9) << a.u << " " << a.v;
            }
        }
    }
}

// A sum surface's NURBS form has as many control points as its curves' counts
// multiplied, so a small file can ask for a huge one: past a million points the surface
// is kept (its name and kind) but not drawn. This one's curves have 1100 points each.
TEST(File3dmTest, ASumSurfaceTooLargeToDrawLoadsWithoutItsForm)
{
    const std::optional<file3dm::Model> m = file3dm::ReadFile(Fixture("sum_surface_large_v8.3dm").c_str());
    ASSERT_TRUE(m);
    ASSERT_EQ(m->objects.size(), 1u);
    EXPECT_EQ(m->objects[0].name, "Large");
    EXPECT_EQ(m->objects[0].kind, file3dm::Kind::Surface);
    EXPECT_TRUE(m->objects[0].surfaces.empty());
}

TEST(File3dmTest, ObjectKindsOfCachedMeshes)
{
    const std::optional<file3dm::Model> m = file3dm::ReadFile(Fixture("meshes_v8.3dm").c_str());
    ASSERT_TRUE(m);
    ASSERT_EQ(m->objects.size(), 5u);
    EXPECT_EQ(m->objects[0].kind, file3dm::Kind::Brep);
    EXPECT_EQ(m->objects[1].kind, file3dm::Kind::Extrusion);
    EXPECT_EQ(m->objects[2].kind, file3dm::Kind::Extrusion);
    EXPECT_TRUE(m->objects[2].meshes.empty()) << "no render mesh cached";
    EXPECT_EQ(m->objects[3].kind, file3dm::Kind::Mesh);
}

TEST(File3dmTest, CustomUnitsAndDeflatedBuffers)
{
    const std::optional<file3dm::Model> custom = file3dm::ReadFile(Fixture("custom_mm_v8.3dm").c_str());
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->unitSystem, file3dm::kCustomUnits);
    EXPECT_DOUBLE_EQ(custom->metresPerUnit, 0.001);

    // The demo's hull: 27 points, more than the writer stores without deflating.
    const std::optional<file3dm::Model> demo =
        file3dm::ReadFile(testsupport::GoldenPath("../../examples/data/imported_sail.3dm").c_str());
    ASSERT_TRUE(demo);
    const file3dm::Object& hull = demo->objects.back();
    ASSERT_EQ(hull.meshes.size(), 1u);
    ASSERT_EQ(hull.meshes[0].vertices.size(), 27u);
    EXPECT_FLOAT_EQ(hull.meshes[0].vertices[0].z, 0.8f);
    EXPECT_FLOAT_EQ(hull.meshes[0].vertices[26].x, 10.0f);
    EXPECT_EQ(hull.meshes[0].faces.size(), 16u);
}

TEST(File3dmTest, NamesKeepTheLowByteOfEachCharacter)
{
    // "Lé", U+0141, the closing zero, then what follows it.
    const unsigned char text[] = {'L', 0, 0xE9, 0, 0x41, 0x01, 0, 0, 'x', 0};
    EXPECT_EQ(platform::Utf16LowBytes(text, 5), "L\xE9" "A");
    EXPECT_EQ(platform::Utf16LowBytes(text, 2), "L\xE9");
}

TEST(File3dmTest, FilesItCannotReadGiveNoModel)
{
    EXPECT_FALSE(file3dm::ReadFile("/no/such/file.3dm"));
    const std::vector<std::byte> good = FixtureBytes("sail_v8.3dm");
    ASSERT_TRUE(file3dm::Read(good));

    std::vector<std::byte> v4 = good;
    v4[31] = std::byte{'4'};
    v4[30] = std::byte{' '};
    EXPECT_FALSE(file3dm::Read(v4)) << "version 4";
    std::vector<std::byte> other = good;
    other[0] = std::byte{'X'};
    EXPECT_FALSE(file3dm::Read(other));
    EXPECT_FALSE(file3dm::Read(std::span(good).first(20)));

    // Cut short anywhere: a chunk runs past the end, or the end-of-file chunk is missing.
    for (size_t cut = 32; cut < good.size(); cut += 61)
        EXPECT_FALSE(file3dm::Read(std::span(good).first(cut))) << cut;

    // The same within the meshes of breps and extrusions, in both of their forms.
    for (const char* name : {"meshes_v5.3dm", "meshes_v8.3dm"}) {
        const std::vector<std::byte> meshes = FixtureBytes(name);
        ASSERT_TRUE(file3dm::Read(meshes));
        for (size_t cut = 32; cut < meshes.size(); cut += 97)
            EXPECT_FALSE(file3dm::Read(std::span(meshes).first(cut))) << name << " " << cut;
    }

    // A point of the first brep face's mesh moved: its buffer's CRC no longer agrees.
    std::vector<std::byte> moved = FixtureBytes("meshes_v8.3dm");
    const float corner[3] = {0.0f, 0.0f, 10.0f};
    const auto* cb = reinterpret_cast<const std::byte*>(corner);
    const auto point = std::search(moved.begin(), moved.end(), cb, cb + sizeof corner);
    ASSERT_NE(point, moved.end());
    const float higher = 10.5f;
    std::memcpy(&*(point + 8), &higher, 4);
    EXPECT_FALSE(file3dm::Read(moved));

    // A letter of a name changed: the attributes' CRC no longer agrees.
    std::vector<std::byte> renamed = good;
    renamed[FindText(renamed, "Leech")] = std::byte{'B'};
    EXPECT_FALSE(file3dm::Read(renamed));
}

TEST(File3dmTest, CountsAndSizesAreCheckedBeforeAnythingIsAllocated)
{
    // The Luff polyline's point count (just after its record's version byte), made huge.
    std::vector<std::byte> bytes = FixtureBytes("sail_v8.3dm");
    static constexpr std::uint8_t kPolyline[16] = {0xe6, 0xd4, 0xd7, 0x4e, 0x47, 0xe9, 0xd3, 0x11,
                                                   0xbf, 0xe5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};
    const auto* id = reinterpret_cast<const std::byte*>(kPolyline);
    const auto at = std::search(bytes.begin(), bytes.end(), id, id + 16);
    ASSERT_NE(at, bytes.end());
    // Identifier, its CRC, the data chunk's header, the version byte.
    const size_t count = static_cast<size_t>(at - bytes.begin()) + 16 + 4 + 12 + 1;
    ASSERT_EQ(bytes[count], std::byte{2});
    for (std::int32_t huge : {0x7fffffff, -1, 0x0aaaaaab}) {
        std::vector<std::byte> damaged = bytes;
        std::memcpy(damaged.data() + count, &huge, 4);
        EXPECT_FALSE(file3dm::Read(damaged)) << huge;
    }

    // A deflated buffer that claims 4 GiB, and one that claims one byte more than it holds.
    std::vector<std::byte> demo = FixtureBytes("../../../../examples/data/imported_sail.3dm");
    ASSERT_TRUE(file3dm::Read(demo));
    const std::uint32_t points = 27 * 12;
    const std::byte* size = reinterpret_cast<const std::byte*>(&points);
    // The size, its CRC, then method 1 (deflated).
    auto buffer = demo.begin();
    do
        buffer = std::search(buffer + 1, demo.end(), size, size + 4);
    while (buffer != demo.end() && (demo.end() - buffer < 9 || buffer[8] != std::byte{1}));
    ASSERT_NE(buffer, demo.end());
    for (std::uint32_t claimed : {0xffffffffu, points + 1}) {
        std::vector<std::byte> damaged = demo;
        std::memcpy(damaged.data() + (buffer - demo.begin()), &claimed, 4);
        EXPECT_FALSE(file3dm::Read(damaged)) << claimed;
    }
}

} // namespace file3dmtest
