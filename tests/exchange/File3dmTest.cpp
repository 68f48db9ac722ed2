// Our 3DM file reader on files a real writer made (versions 5 to 8): units, layers,
// materials, named objects of each kind, deflated buffers; and damaged files (cut
// short, a bad CRC, counts and sizes larger than the file) that give no model.
#include "exchange/3dm/File3dm.h"

#include "platform/TextEncoding.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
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
