/*
 * Builds small EnSight Gold binary files in memory and checks what EnsightImporter makes of them:
 * parts with nodes and elements, their pressures, alignment, loads, archive form and drawing.
 * EnsBytes chains records and numbers into a file image, which goes in through a string stream or
 * a scratch file. Geometry has to be read before pressures, since a pressure file carries no
 * counts and its values find their part by number. TransferPart then hands a part over to the
 * test, which may align, move, store or draw it. Files number nodes from 1 and hold y with the
 * opposite sign; a part counts from 0.
 */
#include "exchange/EnsightImporter.h"

#include "geometry/MyMatrix.h"
#include "geometry/colourRef.h"
#include "platform/Archive.h"
#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"
#include "support/LittleEndianBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An EnSight Gold C-binary file being built: 80-byte records, int32 and float32 values.
struct EnsBytes {
    std::string b;

    EnsBytes& Rec(const std::string& text)
    {
        // The record starts as 80 NULs: shorter text is padded, longer text is cut, and text of
        // exactly 80 bytes leaves no NUL at its end.
        std::string record(80, '\0');
        std::memcpy(record.data(), text.data(), std::min<size_t>(text.size(), 80));
        b += record;
        return *this;
    }
    EnsBytes& Int(std::int32_t v)
    {
        // The bytes go in as they lie in memory, so the file has the host's byte order.
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    EnsBytes& Flt(float v)
    {
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    EnsBytes& Ints(std::initializer_list<std::int32_t> values)
    {
        for (std::int32_t v : values)
            Int(v);
        return *this;
    }
    // The usual head of a geometry file, ids off.
    EnsBytes& Header()
    {
        // A format record, two description records and the two id records. With ids off, no id
        // arrays stand before the coordinates or the element nodes.
        return Rec("C Binary").Rec("run 12").Rec("surface").Rec("node id off").Rec("element id off");
    }
    // A "coordinates" block of the points, as the file holds them (y as written).
    EnsBytes& Coordinates(const std::vector<Point3d>& points)
    {
        Rec("coordinates").Int(static_cast<std::int32_t>(points.size()));
        // The format keeps each axis together: all x, then all y, then all z.
        for (int axis = 0; axis < 3; ++axis)
            for (const Point3d& p : points)
                Flt(static_cast<float>(axis == 0 ? p.x : axis == 1 ? p.y : p.z));
        return *this;
    }
};

std::unique_ptr<EnsightImporter> EnsImport(const EnsBytes& file, bool* sound = nullptr)
{
    auto importer = std::make_unique<EnsightImporter>();
    std::istringstream in(file.b);
    // The importer comes back even when the read fails, so that a test can look at the parts that
    // were kept.
    const bool read = importer->ReadGeometry(in);
    if (sound != nullptr)
        *sound = read;
    return importer;
}

// A grid of nx x nz nodes in the x-z plane, one unit apart, with its cells split into two
// triangles each (node numbers from 1).
std::vector<std::int32_t> EnsGridTriangles(int nx, int nz)
{
    std::vector<std::int32_t> numbers;
    for (int j = 0; j + 1 < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            // The cell's lowest node number. With nx = 3, i = 1 and j = 0 it is 2, and the cell
            // gives 2, 5, 3 and 3, 5, 6. Both triangles wind the same way, with their normals
            // towards +y.
            const int b = i + nx * j + 1;
            numbers.insert(numbers.end(), {b, b + nx, b + 1, b + 1, b + nx, b + nx + 1});
        }
    return numbers;
}

std::vector<Point3d> EnsGridNodes(int nx, int nz)
{
    // x runs fastest, so node i of row j has index i + nx * j, the numbering EnsGridTriangles
    // counts on.
    std::vector<Point3d> nodes;
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
            nodes.emplace_back(i, 0, j);
    return nodes;
}

} // namespace

TEST(EnsightImporterTest, ReadsNodesAndEveryElementKind)
{
    const std::vector<Point3d> nodes = {{1, 2, 3}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0},
                                        {7, 0, 0}, {8, 0, 0}, {9, 0, 0}, {10, 0, 0}};
    struct Case {
        const char* keyword;
        int nodesEach;
        std::array<int, 4> quad; // the quad entry's nodes, from 0
    };
    // One solid element leaves a single quad entry, not one for each face: the hexahedron keeps
    // its last four nodes, the pyramid its first three and the fifth.
    for (const Case c : {Case{"quad4", 4, {0, 1, 2, 3}}, Case{"tetra4", 4, {0, 1, 2, 3}},
                         Case{"pyramid5", 5, {0, 1, 2, 4}}, Case{"penta6", 6, {4, 5, 2, 3}},
                         Case{"hexa8", 8, {4, 5, 6, 7}}}) {
        EnsBytes file;
        // This optional record brings six floats, which have to be passed over for the part record
        // to be found.
        file.Header().Rec("extents");
        for (int i = 0; i < 6; ++i)
            file.Flt(0.0f);
        file.Rec("part").Int(7).Rec("mast and sail").Coordinates(nodes);
        file.Rec(c.keyword).Int(1);
        // Numbering the nodes 1, 2, 3 and so on makes the quad entry show which places of the
        // element were kept: 5, 6, 7, 8 of a hexahedron come back as 4, 5, 6, 7.
        for (int k = 1; k <= c.nodesEach; ++k)
            file.Int(k);
        // A second block shows that the element before it was read at its full length; one number
        // too few or too many would shift this record.
        file.Rec("tria3").Int(1).Ints({3, 2, 1});
        bool sound = false;
        const auto importer = EnsImport(file, &sound);
        EXPECT_TRUE(sound) << c.keyword;
        ASSERT_EQ(importer->GetPartCount(), 1) << c.keyword;
        const EnsightPart& part = *importer->GetPart(0);
        EXPECT_EQ(part.GetPartNumber(), 7);
        EXPECT_EQ(part.GetPartName(), "mast and sail");
        ASSERT_EQ(part.GetNodes().size(), nodes.size());
        EXPECT_EQ(part.GetNodes()[0], Point3d(1, -2, 3)); // y changes sign
        ASSERT_EQ(part.GetQuads().size(), 1u) << c.keyword;
        EXPECT_EQ(part.GetQuads()[0].node, c.quad) << c.keyword;
        ASSERT_EQ(part.GetTriangles().size(), 1u);
        EXPECT_EQ(part.GetTriangles()[0].node, (std::array<int, 3>{2, 1, 0}));
    }
}

TEST(EnsightImporterTest, LaterQuadBlocksReplacePolygonBlocksAppendAndPolyhedraArePassed)
{
    EnsBytes file;
    file.Header().Rec("part").Int(1).Rec("hull").Coordinates(EnsGridNodes(3, 3));
    // Both cells are dropped when the next hexa8 block arrives. The one quad left comes from that
    // block's last four numbers, 2, 3, 4, 5, which are 1, 2, 3, 4 counted from 0.
    file.Rec("hexa8").Int(2).Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2});
    file.Rec("hexa8").Int(1).Ints({1, 1, 1, 1, 2, 3, 4, 5});
    // Polygon blocks add up instead: this one and the two further down give three.
    file.Rec("nsided").Int(1).Int(3).Ints({1, 2, 3});
    // One polyhedron of two faces (three and four nodes), in the standard's layout.
    file.Rec("nfaced").Int(1).Int(2).Ints({3, 4}).Ints({1, 2, 3, 4, 5, 6, 7});
    // The sizes of the whole block come first, then the nodes: 1, 2, 5, 4 for the polygon of four
    // and 7, 8, 9 for the one of three.
    file.Rec("nsided").Int(2).Ints({4, 3}).Ints({1, 2, 5, 4, 7, 8, 9});
    // The next part follows the polyhedra.
    file.Rec("part").Int(2).Rec("sail").Coordinates(EnsGridNodes(2, 2)).Rec("tria3").Int(1).Ints({1, 2, 3});
    bool sound = false;
    const auto importer = EnsImport(file, &sound);
    EXPECT_TRUE(sound);
    ASSERT_EQ(importer->GetPartCount(), 2);
    const EnsightPart& hull = *importer->GetPart(0);
    ASSERT_EQ(hull.GetQuads().size(), 1u);
    EXPECT_EQ(hull.GetQuads()[0].node, (std::array<int, 4>{1, 2, 3, 4}));
    ASSERT_EQ(hull.GetPolygons().size(), 3u);
    EXPECT_EQ(hull.GetPolygons()[1].node, (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(hull.GetPolygons()[2].node, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(importer->GetPartNames(), (std::vector<CString>{"hull", "sail"}));
}

TEST(EnsightImporterTest, OnlyAPartRecordOrAWordPartAfterTheFirstCharacterStartsAPart)
{
    EnsBytes file;
    file.Header().Rec("part of the run, described"); // "part" with text after it: a description
    // Blanks around the word do not matter, unlike the text after it in the record above.
    file.Rec("   part   ").Int(3).Rec("sail").Coordinates(EnsGridNodes(2, 2)).Rec("tria3").Int(1).Ints({1, 2, 3});
    const auto importer = EnsImport(file);
    ASSERT_EQ(importer->GetPartCount(), 1);
    EXPECT_EQ(importer->GetPart(0)->GetPartNumber(), 3);

    // A name record without its NUL runs the whole 80 bytes, trailing blanks dropped.
    EnsBytes full;
    // 70 + 9 + 1 = 80 characters fill the record. The last one is not a blank, so the blanks
    // before it must stay in the name.
    full.Header().Rec("part").Int(1).Rec(std::string(70, 'n') + "         x");
    const auto named = EnsImport(full);
    ASSERT_EQ(named->GetPartCount(), 1);
    EXPECT_EQ(named->GetPart(0)->GetPartName(), CString((std::string(70, 'n') + "         x").c_str()));
}

TEST(EnsightImporterTest, ADamagedPartIsNotAddedAndTheImportSaysSo)
{
    // A sound part comes first in each file, so a case shows both that the damage is reported and
    // that the earlier part survives it.
    const auto withSecond = [](const EnsBytes& second) {
        EnsBytes file;
        file.Header().Rec("part").Int(1).Rec("good").Coordinates(EnsGridNodes(2, 2)).Rec("tria3").Int(1).Ints({1, 2, 3});
        file.b += second.b;
        return file;
    };
    struct Case {
        const char* what;
        EnsBytes second;
    };
    std::vector<Case> cases;
    cases.push_back({"node past the list",
                     EnsBytes().Rec("part").Int(2).Rec("bad").Coordinates(EnsGridNodes(2, 2)).Rec("tria3").Int(1).Ints(
                         {1, 2, 5})});
    cases.push_back({"node number 0",
                     EnsBytes().Rec("part").Int(2).Rec("bad").Coordinates(EnsGridNodes(2, 2)).Rec("quad4").Int(1).Ints(
                         {0, 1, 2, 3})});
    cases.push_back({"quad node past the list",
                     EnsBytes().Rec("part").Int(2).Rec("bad").Coordinates(EnsGridNodes(2, 2)).Rec("quad4").Int(1).Ints(
                         {1, 2, 3, 5})});
    // Node 4 exists when the triangle is read, but the second coordinates block leaves only three
    // nodes. The numbers must therefore hold against the part's final list, not just the list at
    // the time of reading.
    cases.push_back({"fewer nodes after the elements",
                     EnsBytes()
                         .Rec("part")
                         .Int(2)
                         .Rec("bad")
                         .Coordinates(EnsGridNodes(2, 2))
                         .Rec("tria3")
                         .Int(1)
                         .Ints({1, 2, 4})
                         .Coordinates(EnsGridNodes(1, 3))});
    // 2^30 triangles would need 12 GiB of node numbers; a count the file cannot back has to be
    // refused.
    cases.push_back({"count beyond the file",
                     EnsBytes().Rec("part").Int(2).Rec("bad").Coordinates(EnsGridNodes(2, 2)).Rec("tria3").Int(
                         1 << 30)});
    cases.push_back({"negative count", EnsBytes().Rec("part").Int(2).Rec("bad").Rec("coordinates").Int(-4)});
    cases.push_back({"cut short", EnsBytes().Rec("part").Int(2).Rec("bad").Rec("coordinates").Int(4).Flt(1)});
    // Two sizes of 2^31 - 1 add up to more than an int32 holds, so a 32-bit total could wrap and
    // hide that the nodes are not there.
    cases.push_back({"polygon sizes past the file", EnsBytes()
                                                        .Rec("part")
                                                        .Int(2)
                                                        .Rec("bad")
                                                        .Coordinates(EnsGridNodes(2, 2))
                                                        .Rec("nsided")
                                                        .Int(2)
                                                        .Ints({0x7fffffff, 0x7fffffff})});
    for (const Case& c : cases) {
        bool sound = true;
        const auto importer = EnsImport(withSecond(c.second), &sound);
        EXPECT_FALSE(sound) << c.what;
        EXPECT_EQ(importer->GetPartNames(), (std::vector<CString>{"good"})) << c.what;
    }

    const testsupport::ScratchFolder folder;
    EnsightImporter missing;
    EXPECT_FALSE(missing.Import((folder / "none.geo").c_str()));
    EXPECT_EQ(missing.GetPartCount(), 0);
}

// A part of some 700k triangles, larger than the caches: read from memory (where the
// blocks are taken as they lie) and from a file (through the stream's buffer), it gives
// the same nodes and triangles, numbered as written; one number 0 in its last triangle
// damages it.
TEST(EnsightImporterTest, ALargePartReadsAlikeFromMemoryAndFromAFile)
{
    constexpr int kSide = 600;
    // 599 x 599 cells of two triangles make 717602 triangles over 360000 nodes.
    const std::vector<std::int32_t> numbers = EnsGridTriangles(kSide, kSide);
    const auto fileWith = [&numbers](std::int32_t last) {
        EnsBytes file;
        file.Header().Rec("part").Int(1).Rec("sail").Coordinates(EnsGridNodes(kSide, kSide));
        file.Rec("tria3").Int(static_cast<std::int32_t>(numbers.size() / 3));
        // All numbers but the last go in as one raw copy. The caller picks the last one, which
        // decides whether the file is sound or damaged.
        file.b.append(reinterpret_cast<const char*>(numbers.data()), (numbers.size() - 1) * 4);
        file.Int(last);
        return file;
    };
    const EnsBytes file = fileWith(numbers.back());
    const auto fromMemory = EnsImport(file);
    const testsupport::ScratchFolder folder;
    const std::string path = folder / "large.geo";
    // The temporary stream closes at the end of this statement, so the whole file is written out
    // before Import opens it.
    std::ofstream(path, std::ios::binary) << file.b;
    EnsightImporter fromFile;
    ASSERT_TRUE(fromFile.Import(path.c_str()));
    for (const EnsightImporter* importer : std::initializer_list<const EnsightImporter*>{fromMemory.get(), &fromFile}) {
        ASSERT_EQ(importer->GetPartCount(), 1);
        const EnsightPart& part = *importer->GetPart(0);
        ASSERT_EQ(part.GetNodes().size(), static_cast<size_t>(kSide * kSide));
        EXPECT_EQ(part.GetNodes().back(), Point3d(kSide - 1, 0, kSide - 1));
        const EnsightPart::TriangleList& triangles = part.GetTriangles();
        ASSERT_EQ(triangles.size(), numbers.size() / 3);
        // Differences are counted and checked once, as an EXPECT for each of some two million
        // numbers would be slow and could flood the output.
        size_t wrong = 0;
        for (size_t t = 0; t < triangles.size(); ++t)
            for (size_t k = 0; k < 3; ++k)
                wrong += triangles[t].node[k] != numbers[3 * t + k] - 1 || triangles[t].pressure != 0.0;
        EXPECT_EQ(wrong, 0u);
    }

    bool sound = true;
    // The bad number is the very last one, met after all the rest has been read, and still the
    // whole part is dropped.
    EXPECT_EQ(EnsImport(fileWith(0), &sound)->GetPartCount(), 0);
    EXPECT_FALSE(sound);
}

TEST(EnsightImporterTest, PressuresGoToThePartOfTheirNumberAndExtremesIncludeZero)
{
    const testsupport::ScratchFolder folder;
    EnsBytes geometry;
    geometry.Header().Rec("part").Int(4).Rec("sail").Coordinates(EnsGridNodes(3, 2));
    geometry.Rec("tria3").Int(2).Ints({1, 2, 4, 2, 5, 4}).Rec("quad4").Int(1).Ints({2, 3, 6, 5});
    geometry.Rec("nsided").Int(1).Int(3).Ints({3, 6, 5});
    EnsBytes pressure;
    // After a description record come part numbers and element keywords, each keyword followed by
    // bare floats. How many floats belong to a block follows from the element counts of the
    // geometry.
    pressure.Rec("Cp").Rec("part").Int(4).Rec("tria3").Flt(-1.5f).Flt(-3).Rec("quad4").Flt(-0.25f);
    // Part 9 is not in the geometry. Its 99 would show up in the maximum below if it reached the
    // wrong part.
    pressure.Rec("nsided").Flt(-2).Rec("part").Int(9).Rec("tria3").Flt(99).Flt(99);
    EnsightImporter importer;
    ASSERT_TRUE(importer.Import(folder.WriteBytes("run.geo", geometry.b).c_str()));
    importer.ImportPressureData(folder.WriteBytes("run.Cp", pressure.b).c_str());
    const EnsightPart& part = *importer.GetPart(0);
    EXPECT_EQ(part.GetTriangles()[0].pressure, -1.5);
    EXPECT_EQ(part.GetTriangles()[1].pressure, -3.0);
    EXPECT_EQ(part.GetQuads()[0].pressure, -0.25);
    EXPECT_EQ(part.GetPolygons()[0].pressure, -2.0);
    // All four pressures are negative, yet the maximum is 0, because the range takes in zero.
    EXPECT_EQ(part.GetMaxPressure(), 0.0);
    EXPECT_EQ(part.GetMinPressure(), -3.0);
    EXPECT_EQ(EnsightPart().GetMinPressure(), DBL_MAX);

    // Handed over once: the slot stays, empty, and its name is no longer listed.
    const std::unique_ptr<EnsightPart> taken(importer.TransferPart(0));
    // The test now owns the very object that part refers to, so the reference stays good while
    // taken lives.
    EXPECT_EQ(taken.get(), &part);
    EXPECT_EQ(importer.TransferPart(0), nullptr);
    EXPECT_EQ(importer.TransferPart(1), nullptr);
    EXPECT_TRUE(importer.GetPartNames().empty());
}

TEST(EnsightImporterTest, PressuresOfAPartNoSlotHoldsDoNotHideTheNextPartsPressures)
{
    const testsupport::ScratchFolder folder;
    EnsBytes geometry;
    geometry.Header().Rec("part").Int(4).Rec("main").Coordinates(EnsGridNodes(3, 2));
    geometry.Rec("tria3").Int(3).Ints({1, 2, 4, 2, 5, 4, 2, 3, 5});
    geometry.Rec("part").Int(5).Rec("jib").Coordinates(EnsGridNodes(2, 2)).Rec("tria3").Int(1).Ints({1, 2, 4});
    // Part 4's three values and part 9's seven (in no geometry) fill no whole record; a
    // bar block of part 5 is a kind no part keeps.
    EnsBytes pressure;
    // Three floats are 12 bytes and the seven below 28, so the next part record cannot be found by
    // stepping through the file in records of 80 bytes.
    pressure.Rec("Cp").Rec("part").Int(4).Rec("tria3").Flt(1).Flt(2).Flt(3);
    pressure.Rec("part").Int(9).Rec("tria3");
    for (int k = 0; k < 7; ++k)
        pressure.Flt(50);
    pressure.Rec("part").Int(5).Rec("bar2").Flt(7).Flt(7).Flt(7).Rec("part").Int(5).Rec("tria3").Flt(-4);
    EnsightImporter importer;
    ASSERT_TRUE(importer.Import(folder.WriteBytes("two.geo", geometry.b).c_str()));
    // Handing part 4 over before the pressures are read empties its slot, and with the part goes
    // the count of values its block holds.
    const std::unique_ptr<EnsightPart> handedOver(importer.TransferPart(0));
    importer.ImportPressureData(folder.WriteBytes("two.Cp", pressure.b).c_str());
    // The -4 arrives only if the reader gets past part 4's values, part 9's and the bar block. The
    // part handed over is out of the importer's reach and keeps its 0.
    EXPECT_EQ(importer.GetPart(1)->GetTriangles()[0].pressure, -4.0);
    EXPECT_EQ(handedOver->GetTriangles()[0].pressure, 0.0);
}

TEST(EnsightImporterTest, AlignmentFindsTheCornersAndPutsTheLuffOnTheTarget)
{
    // A 12 x 12 sail heeled by 20 degrees and sheeted by 15 in the file.
    std::vector<Point3d> nodes = EnsGridNodes(12, 12);
    for (Point3d& p : nodes)
        p = p.rotateZ(15 * modelunits::kDegree).rotateX(20 * modelunits::kDegree) + Point3d(3, 1, 2);
    // The reader flips y, so writing the mirrored value gives the part the nodes as computed
    // above, to float precision.
    std::vector<Point3d> written = nodes;
    for (Point3d& p : written)
        p.y = -p.y; // the file's y
    EnsBytes file;
    file.Header().Rec("part").Int(1).Rec("main").Coordinates(written).Rec("tria3").Int(2 * 11 * 11);
    for (std::int32_t n : EnsGridTriangles(12, 12))
        file.Int(n);
    const auto importer = EnsImport(file);
    std::unique_ptr<EnsightPart> part(importer->TransferPart(0));
    ASSERT_TRUE(part);
    EXPECT_FALSE(part->GetValid());
    // The targets lie sqrt(2 * 2 + 20 * 20) = 20.1 apart while the luff is 11 long. The alignment
    // turns and moves the sail without stretching it, so only the tack meets its target.
    const Point3d tackTarget(10, 0, 5);
    const Point3d headTarget(12, 0, 25);
    part->AlignNodes(tackTarget, headTarget, 0.0, 0.0);
    // In the 12 x 12 grid node 0 starts the bottom row, node 11 ends it, and node 11 * 12 = 132
    // starts the top row.
    EXPECT_EQ(part->GetTack(), 0);
    EXPECT_EQ(part->GetClew(), 11);
    EXPECT_EQ(part->GetHeadLuff(), 11 * 12);
    EXPECT_TRUE(part->GetValid());
    const Point3d t = part->GetNodes()[0];
    const Point3d h = part->GetNodes()[11 * 12];
    const Point3d c = part->GetNodes()[11];
    EXPECT_NEAR((t - tackTarget).norm(), 0.0, 1e-9);
    // The luff runs towards the head target and the sail stands in one plane of y.
    EXPECT_NEAR((h - t).angle_betweenXZ(headTarget - tackTarget), 0.0, 1e-9);
    EXPECT_NEAR(h.y, t.y, 1e-9);
    EXPECT_NEAR(c.y, t.y, 1e-9);
    // The length gets the wider tolerance of 1e-5 because the coordinates went through 32-bit
    // floats in the file.
    EXPECT_NEAR((h - t).norm(), 11.0, 1e-5);

    // Quads only: corners among the nodes of two quads, but never valid.
    EnsBytes quads;
    quads.Header().Rec("part").Int(1).Rec("q").Coordinates(EnsGridNodes(12, 12)).Rec("quad4").Int(11 * 11);
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) {
            // The numbers go round the cell, with b + 12 one row up: the first cell is 1, 2, 14,
            // 13.
            const int b = i + 12 * j + 1;
            quads.Ints({b, b + 1, b + 13, b + 12});
        }
    const auto quadImporter = EnsImport(quads);
    std::unique_ptr<EnsightPart> quadPart(quadImporter->TransferPart(0));
    ASSERT_TRUE(quadPart);
    quadPart->AlignNodes(Point3d(), Point3d(0, 0, 1), 0, 0);
    EXPECT_NE(quadPart->GetTack(), -1);
    EXPECT_FALSE(quadPart->GetValid());
}

TEST(EnsightImporterTest, LoadsGoToElementsFacingPositiveY)
{
    EnsBytes file;
    file.Header().Rec("part").Int(1).Rec("s");
    file.Coordinates({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    file.Rec("quad4").Int(1).Ints({1, 2, 3, 4});
    file.Rec("tria3").Int(2).Ints({1, 2, 3, 1, 3, 2}); // the first faces +y, the second -y
    EnsBytes pressure;
    // The triangles' values stand before the quad's although the geometry has the blocks the other
    // way round: the keyword decides where they go, not the order.
    pressure.Rec("p").Rec("part").Int(1).Rec("tria3").Flt(4).Flt(4).Rec("quad4").Flt(2);
    EnsightImporter importer;
    std::istringstream geometry(file.b);
    ASSERT_TRUE(importer.ReadGeometry(geometry));
    std::istringstream values(pressure.b);
    importer.ReadPressureData(values);
    const std::unique_ptr<EnsightPart> part(importer.TransferPart(0));
    ASSERT_TRUE(part);
    part->GenerateCellCPAndForces();
    const std::vector<Point3d> points = part->GetCellCP();
    const std::vector<Point3d> forces = part->GetForceVectors();
    // Three elements give two entries, as the triangle facing -y gets none.
    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(forces.size(), 2u);
    // Triangles first: area 1/2 under pressure 4; then the quad, area 1 under pressure 2.
    EXPECT_NEAR((points[0] - Point3d(1.0 / 3, 0, 2.0 / 3)).norm(), 0.0, 1e-12);
    // The force is pressure times area, against the normal: 4 * 1/2 = 2 towards -y. The quad's 2 *
    // 1 gives the same.
    EXPECT_NEAR((forces[0] - Point3d(0, -2, 0)).norm(), 0.0, 1e-12);
    EXPECT_NEAR((points[1] - Point3d(0.5, 0, 0.5)).norm(), 0.0, 1e-12);
    EXPECT_NEAR((forces[1] - Point3d(0, -2, 0)).norm(), 0.0, 1e-12);
}

TEST(EnsightImporterTest, TransformTakesThreeOrFourSquareMatrices)
{
    EnsBytes file;
    file.Header().Rec("part").Int(1).Rec("s").Coordinates({{1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    file.Rec("tria3").Int(1).Ints({1, 2, 3});
    const auto importer = EnsImport(file);
    std::unique_ptr<EnsightPart> part(importer->TransferPart(0));
    ASSERT_TRUE(part);
    part->Transform(Point3d::rotateZMat(modelunits::kPi / 2));
    const Point3d turned = Point3d(1, 0, 0).rotateZ(modelunits::kPi / 2);
    EXPECT_NEAR((part->GetNodes()[0] - turned).norm(), 0.0, 1e-12);
    MyMatrix move(4, 4);
    for (int i = 0; i < 4; ++i)
        move(i, i) = 1.0;
    // In the 4 x 4 form the shift stands in the last column.
    move(0, 3) = 10;
    move(2, 3) = -1;
    part->Transform(move);
    // The shift acts on the nodes as the rotation before it left them, so transforms add up.
    EXPECT_NEAR((part->GetNodes()[0] - (turned + Point3d(10, 0, -1))).norm(), 0.0, 1e-12);
    const std::vector<Point3d> before = part->GetNodes();
    // Matrices of other sizes are ignored; the exact comparison shows that no node was touched.
    part->Transform(MyMatrix(2, 3));
    part->Transform(MyMatrix());
    EXPECT_EQ(part->GetNodes(), before);
    part->Translate(Point3d(1, 2, 3));
    EXPECT_EQ(part->GetNodes()[1], before[1] + Point3d(1, 2, 3));
}

TEST(EnsightImporterTest, ArchiveFormIsByteExactAndLoadingAppends)
{
    EnsBytes file;
    file.Header().Rec("part").Int(5).Rec("jib").Coordinates({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    file.Rec("tria3").Int(1).Ints({1, 3, 2}).Rec("nsided").Int(1).Int(3).Ints({1, 2, 3});
    const auto importer = EnsImport(file);
    std::unique_ptr<EnsightPart> part(importer->TransferPart(0));
    ASSERT_TRUE(part);
    testsupport::LittleEndianBytes expected;
    expected.NewClass("EnsightPart", 1).I32(3);
    // Negating y = 0 gives -0.0, which equals 0.0 as a number but differs in its sign bit, so the
    // byte comparison needs it spelled out.
    for (double v : {0.0, -0.0, 0.0, 1.0, -0.0, 0.0, 0.0, -0.0, 1.0}) // y changed sign
        expected.F64(v);
    // Nodes are stored counted from 0, so the file's 1, 3, 2 is 0, 2, 1 here, followed by the
    // pressure.
    expected.I32(1).I32(0).I32(2).I32(1).F64(0); // one triangle
    expected.I32(0);                             // no quads
    // A polygon also stores its own node count, 3, ahead of its nodes.
    expected.I32(1).I32(3).I32(0).I32(1).I32(2).F64(0);
    expected.I32(0).I32(0).Str("jib").I32(5).I32(-1).I32(-1).I32(-1);
    const std::vector<BYTE> bytes = testsupport::Store(*part);
    EXPECT_EQ(bytes, expected.b);

    EnsightPart loaded;
    testsupport::Load(loaded, bytes);
    // Storing the loaded part again compares all stored fields in one go.
    EXPECT_EQ(testsupport::Store(loaded), bytes);
    testsupport::Load(loaded, bytes);
    // The second load adds its 3 nodes and 1 triangle to those of the first.
    EXPECT_EQ(loaded.GetNodes().size(), 6u);
    EXPECT_EQ(loaded.GetTriangles().size(), 2u);

    // A stored triangle naming a node the part lacks is refused whole.
    testsupport::LittleEndianBytes bad;
    // With one node, 0 is the only valid number, and the triangle 0, 0, 1 names a second node.
    bad.NewClass("EnsightPart", 1).I32(1).F64(0).F64(0).F64(0).I32(1).I32(0).I32(0).I32(1).F64(0);
    bad.I32(0).I32(0).I32(0).I32(0).Str("x").I32(1).I32(-1).I32(-1).I32(-1);
    EnsightPart refused;
    EXPECT_THROW(testsupport::Load(refused, bad.b), CArchiveException);
    // The node stands before the triangle in the bytes, yet the refused load leaves none of it in
    // the part.
    EXPECT_TRUE(refused.GetNodes().empty());
}

using EnsightDrawTest = GlTest;

TEST_F(EnsightDrawTest, ElementsTakeThePaletteOverTheirPressureRangeAndForcesAreLines)
{
    EnsBytes file;
    file.Header().Rec("part").Int(1).Rec("s").Coordinates({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    file.Rec("tria3").Int(2).Ints({1, 2, 3, 1, 3, 4});
    EnsBytes pressure;
    pressure.Rec("p").Rec("part").Int(1).Rec("tria3").Flt(-1).Flt(3);
    EnsightImporter importer;
    std::istringstream geometry(file.b);
    ASSERT_TRUE(importer.ReadGeometry(geometry));
    std::istringstream values(pressure.b);
    importer.ReadPressureData(values);
    // The part lies in the x-z plane. Turning by -90 degrees about x takes z to y, so it is seen
    // face on instead of edge on.
    const auto faceXZ = [] { glRotated(-90.0, 1.0, 0.0, 0.0); };
    const std::map<Rgb, int> colours = DrawnPrimitivesByColour([&] { faceXZ(); importer.DrawGL(); }, 10.0);
    // The lowest pressure takes the palette's first colour, the highest its last.
    const auto palette = [](int k) {
        const colourRef c = colourRef::colour_palette[k];
        return Rgb{c.r, c.g, c.b};
    };
    // The pressures -1 and 3 are the two ends of the range, so two triangles give exactly two
    // colours, palette entries 0 and 127.
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours.count(palette(0)), 1u);
    EXPECT_EQ(colours.count(palette(127)), 1u);

    const std::unique_ptr<EnsightPart> part(importer.TransferPart(0));
    // The loads are worked out before drawing, as one line is expected for each centre found here.
    part->GenerateCellCPAndForces();
    int lines = 0;
    for (const Primitive& p : DrawnPrimitives([&] { faceXZ(); part->DrawForceVectorsGL(); }, 10.0))
        lines += p.token == GL_LINE_TOKEN;
    EXPECT_EQ(static_cast<size_t>(lines), part->GetCellCP().size());
}

// A stored part may hold a pressure range no finite colour scale spans: too small to
// divide by (subnormal) or wider than a double. It draws in one colour, and no colour
// index is ever converted from a number that is not finite.
TEST_F(EnsightDrawTest, StoredPartsWhoseRangeHasNoFiniteScaleDrawInOneColour)
{
    const double kHuge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        double low;
        double high;
    };
    // 1 / 6.5e-319 is beyond the largest double, and so is the difference between -kHuge and
    // kHuge: either way the scale is not finite.
    for (const Case& c : {Case{"subnormal", 0.0, 6.5e-319}, Case{"overflowing", -kHuge, kHuge}}) {
        SCOPED_TRACE(c.name);
        // The part is built from archive bytes because a pressure file holds 32-bit floats, which
        // can carry neither of these ranges.
        testsupport::LittleEndianBytes stored;
        stored.NewClass("EnsightPart", 1).I32(4);
        for (const Point3d& p : {Point3d(0, 0, 0), Point3d(0, 0, 1), Point3d(1, 0, 1), Point3d(1, 0, 0)})
            stored.F64(p.x).F64(p.y).F64(p.z);
        // One triangle has the low end and the other the high end, so a usable scale would give
        // two colours instead of the single first palette entry expected below.
        stored.I32(2).I32(0).I32(1).I32(2).F64(c.low).I32(0).I32(2).I32(3).F64(c.high);
        stored.I32(0).I32(0).I32(0).I32(0).Str("s").I32(1).I32(-1).I32(-1).I32(-1);
        EnsightPart part;
        testsupport::Load(part, stored.b);
        ASSERT_EQ(part.GetTriangles().size(), 2u);
        const auto faceXZ = [] { glRotated(-90.0, 1.0, 0.0, 0.0); };
        const std::map<Rgb, int> colours = DrawnPrimitivesByColour([&] { faceXZ(); part.DrawGL(); }, 10.0);
        ASSERT_EQ(colours.size(), 1u);
        const colourRef first = colourRef::colour_palette[0];
        EXPECT_EQ(colours.begin()->first, (Rgb{first.r, first.g, first.b}));
    }
}
