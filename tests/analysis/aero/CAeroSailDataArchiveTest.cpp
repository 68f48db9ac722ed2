#include "analysis/aero/CAeroSailData.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Bytes of the first CAeroSailData class record ("CAeroSailData" and its three words)
// and of the nested CWingMastDef one.
constexpr size_t SailArchive_SailClassBytes = 6 + 13;
constexpr size_t SailArchive_WingClassBytes = 6 + 12;

std::vector<Point3d> SailArchive_Grid(int perRow, int rows, double footRise = 0)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            nodes.emplace_back(c, 0.1 * c * c, 1 + r + footRise * c);
    return nodes;
}

// A 4 x 3 lattice with separate centres off the corners' mean, placed in the flow with
// its segmented wake and results from fixed circulations: every list of the record full.
std::unique_ptr<CAeroSailData> SailArchive_Analysed()
{
    const std::vector<Point3d> nodes = SailArchive_Grid(4, 3, 0.2);
    std::vector<Point3d> centres;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            centres.emplace_back(c + 0.3, 0.05, 1.6 + r);
    auto sail = std::make_unique<CAeroSailData>(nodes.data(), 4, 3, centres.data(), 3, 2, nullptr);
    sail->SetSailName("Main 1");
    sail->SetWindSpeed(8);
    sail->SetWindAngle(30);
    sail->SetTwisted(true);
    sail->SetBoatSpeed(3);
    sail->SetWakeNPoints(4);
    sail->SetAeroMeshType("Quad");
    sail->SetReefLuff(0.5);
    sail->SetRigDragArea(1.25);
    sail->Initalise(Point3d(0, 0.5, 0), false);
    sail->build_wakemats();
    sail->SailAnalysis(std::vector<double>{1.0, 0.8, 0.5, 0.9, 0.7, 0.4});
    return sail;
}

void SailArchive_ExpectRefused(const std::vector<BYTE>& bytes, int cause, const char* what)
{
    SCOPED_TRACE(what);
    std::unique_ptr<CAeroSailData> sail = SailArchive_Analysed();
    const std::vector<BYTE> before = testsupport::Store(*sail);
    try {
        testsupport::Load(*sail, bytes);
        ADD_FAILURE() << "read without complaint";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, cause);
    }
    EXPECT_EQ(testsupport::Store(*sail), before) << "a refused record changed the sail";
}

// A hand-laid record of a 2 x 2 main with a rising foot (one ring), of the schema:
// the lattice twice, the flow set-up, a ring and its image, no wake, one value in each
// result list, and the fields the schema adds.
std::vector<BYTE> SailArchive_OldRecord(int schema)
{
    testsupport::LittleEndianBytes r;
    r.NewClass("CAeroSailData", schema);
    const double nodes[4][3] = {{0, 0, 1}, {2, 0, 1.5}, {0, 0, 3}, {2, 0, 3.5}};
    for (int lattice = 0; lattice < 2; ++lattice) {
        r.I32(2).I32(2);
        for (const auto& p : nodes)
            r.F64(p[0]).F64(p[1]).F64(p[2]);
    }
    r.F64(12).F64(1.5).F64(4).F64(30).F64(9).F64(2.5); // sheeting, leeway, heel, wind angle, speed, boat speed
    r.U8(0).F64(6).I32(5).I32(2).F64(77).I32(0).Str("Old main"); // twisted, wake, points, mount, boom, type, name
    for (double side : {1.0, -1.0}) {
        r.I32(1);
        for (int k : {0, 1, 3, 2})
            r.F64(nodes[k][0]).F64(nodes[k][1]).F64(nodes[k][2] * side);
        r.U8(1);
    }
    r.I32(0).I32(0).I32(0).I32(0);                      // wake, image wake, trailing edge, images
    r.I32(1).F64(0).F64(7).F64(0);                      // cell force
    r.I32(1).F64(0.5);                                  // cell Cp
    r.I32(1).F64(0).F64(7).F64(0);                      // strip force
    for (double v : {0.5, 6.0, 0.25, 1.1, 0.2, 0.9, 0.7}) // Cpc, lift, drag, Clc, Cdc, Cdrive, Cheel
        r.I32(1).F64(v);
    r.F64(0.5).F64(0.9).F64(0.7).F64(1.1).F64(0.2); // Cp, CDrive, CHeel, CLift, CDrag
    if (schema >= 9) {
        r.F64(0.1).F64(0.2).F64(0.3).F64(0.4).F64(0.5); // rig
        r.F64(0.6).F64(1.1).F64(1.0).F64(1.5).F64(0.7); // total
        r.F64(0).F64(0).F64(4).F64(30).F64(0).F64(0);   // rig drag centre, force
    }
    if (schema >= 10)
        r.F64(2.5);
    if (schema >= 3)
        r.Str("Quad");
    if (schema >= 5)
        r.F64(0).F64(7).F64(0).F64(1).F64(2).F64(3);
    if (schema >= 4)
        r.U8(1).F64(1).F64(0.25).F64(2.25);
    if (schema >= 6)
        r.F64(0).F64(0.8).F64(0);
    if (schema >= 7)
        r.F64(0.1).F64(0.2).F64(0.3);
    if (schema >= 8) {
        r.NewClass("CWingMastDef", 1).U8(1).I32(1).F64(0.5).I32(300).I32(150).F64(20).F64(0.05);
        r.I32(0);
    }
    if (schema >= 11)
        r.U8(1);
    return r.b;
}

TEST(CAeroSailDataArchiveTest, ADefaultSailAndAFreshLatticeAreStoredFieldByField)
{
    CAeroSailData bare;
    EXPECT_EQ(testsupport::Store(bare), testsupport::Golden("analysis/aero/CAeroSailData_default.bin"));

    const std::vector<Point3d> nodes = SailArchive_Grid(3, 2);
    CAeroSailData fresh(nodes.data(), 3, 2, nullptr, 0, 0, nullptr);
    std::vector<BYTE> bytes = testsupport::Store(fresh);
    ASSERT_EQ(bytes.size(), SailArchive_SailClassBytes + 778 + SailArchive_WingClassBytes);
    int type = -1;
    std::memcpy(&type, bytes.data() + SailArchive_SailClassBytes + 377, sizeof type);
    EXPECT_EQ(type, 0);
    fresh.SetSailType(CBasicSail::Spinnaker);
    bytes = testsupport::Store(fresh);
    std::memcpy(&type, bytes.data() + SailArchive_SailClassBytes + 377, sizeof type);
    EXPECT_EQ(type, 2);
}

TEST(CAeroSailDataArchiveTest, AnAnalysedSailReadsBackWholeWithRecordsRebuiltFromTheirEnds)
{
    std::unique_ptr<CAeroSailData> sail = SailArchive_Analysed();
    const std::vector<BYTE> bytes = testsupport::Store(*sail);
    CAeroSailData read;
    testsupport::Load(read, bytes);
    EXPECT_EQ(testsupport::Store(read), bytes);

    EXPECT_EQ(read.GetSailName(), "Main 1");
    EXPECT_EQ(read.GetAeroMeshType(), "Quad");
    EXPECT_EQ(read.GetWakeNPoints(), 4u);
    EXPECT_EQ(read.GetCLift(), sail->GetCLift());
    EXPECT_EQ(read.GetCDrive(), sail->GetCDrive());
    EXPECT_EQ(read.GetForce(), sail->GetForce());
    EXPECT_EQ(read.GetAWA(), sail->GetAWA());
    ASSERT_EQ(read.GetStripVelocities().size(), 2u);
    EXPECT_EQ(read.GetStripVelocities()[1], sail->GetStripVelocities()[1]);
    ASSERT_EQ(read.GetCells().size(), 6u);
    ASSERT_EQ(read.GetWakeSegs().size(), 12u);
    ASSERT_EQ(read.GetTrailingEdgeSegs().size(), 3u);
    // The sail's ring kept its separate centre; the read one has its corners' mean.
    const AeroCell& built = *sail->GetCells()[0];
    const AeroCell& cell = *read.GetCells()[0];
    EXPECT_NE(built.centre, (built.c1 + built.c2 + built.c3 + built.c4) / 4);
    EXPECT_EQ(cell.centre, (cell.c1 + cell.c2 + cell.c3 + cell.c4) / 4);
    EXPECT_EQ(cell.area, built.area);
    EXPECT_EQ(cell.normal, built.normal);
    const VortexSeg& seg = *read.GetWakeSegs()[5];
    EXPECT_EQ(seg.mid, (seg.start + seg.end) * 0.5);
    EXPECT_EQ(seg.flag, sail->GetWakeSegs()[5]->flag);
}

TEST(CAeroSailDataArchiveTest, OlderSchemasReadTheFieldsTheyHoldAndKeepDefaultsForTheRest)
{
    // Every schema from 2: each one at which a field arrives and the one before it.
    for (int schema = 2; schema <= 12; ++schema) {
        SCOPED_TRACE(schema);
        CAeroSailData read;
        const std::vector<BYTE> record = SailArchive_OldRecord(schema);
        CMemFile mem(record.data(), static_cast<UINT>(record.size()));
        CArchive ar(&mem, CArchive::load);
        read.Serialize(ar);
        EXPECT_EQ(ar.BytesLeft(), 0u);
        EXPECT_EQ(read.GetSailName(), "Old main");
        EXPECT_EQ(read.GetRigMountIndex(), 2);
        EXPECT_EQ(read.GetWakeNPoints(), 5u);
        EXPECT_EQ(read.GetCDrive(), 0.9);
        EXPECT_EQ(read.GetCHeel(), 0.7);
        EXPECT_EQ(read.GetCLift(), 1.1);
        EXPECT_EQ(read.GetCDrag(), 0.2);
        ASSERT_EQ(read.GetCells().size(), 1u);
        EXPECT_EQ(read.GetCells()[0]->centre, Point3d(1, 0, 2.25));
        // The stored 77 degrees is replaced by the foot's slope: 0.5 up over 2 along.
        EXPECT_NEAR(read.GetBoomVertAngle(), std::atan(0.25) * 180 / modelunits::kPi, 1e-12);
        EXPECT_EQ(read.GetAeroMeshType(), schema >= 3 ? "Quad" : "");
        EXPECT_EQ(read.GetCoeffResRig().CDrive, schema >= 9 ? 0.2 : 0.0);
        EXPECT_EQ(read.GetCoeffResTot().CHeel, schema >= 9 ? 1.0 : 0.0);
        EXPECT_EQ(read.GetRigDragForce().x, schema >= 9 ? 30.0 : 0.0);
        EXPECT_EQ(read.GetRigDragArea(), schema >= 10 ? 2.5 : 0.0);
        EXPECT_EQ(read.GetMoment(), schema >= 5 ? Point3d(1, 2, 3) : Point3d());
        EXPECT_EQ(read.GetHeelingReferencePosition().y, schema >= 6 ? 0.8 : 0.0);
        EXPECT_EQ(read.GetReefLeech(), schema >= 7 ? 0.2 : 0.0);
        EXPECT_EQ(read.GetWingMastOptions().GetIncludeWingMast(), schema >= 8);
        EXPECT_EQ(read.GetWingMastOptions().GetWingAngle(), schema >= 8 ? 20.0 : 10.0);
        EXPECT_EQ(read.GetHeeledReference(), schema >= 11);
        // Stored again, every record is the current schema's.
        CAeroSailData again;
        testsupport::Load(again, testsupport::Store(read));
        EXPECT_EQ(testsupport::Store(again), testsupport::Store(read));
    }
}

TEST(CAeroSailDataArchiveTest, TheStoredCellCentresAreKeptForTheNextPlacement)
{
    // Schema 4 holds the centre (1, 0.25, 2.25): placed again, the ring takes it.
    CAeroSailData read;
    testsupport::Load(read, SailArchive_OldRecord(4));
    read.Initalise(Point3d(), false);
    ASSERT_EQ(read.GetCells().size(), 1u);
    EXPECT_EQ(read.GetCells()[0]->centre, Point3d(1, 0.25, 2.25));
}

TEST(CAeroSailDataArchiveTest, CountsTheLatticeCannotHoldAreRefusedAndChangeNothing)
{
    // Byte offsets of the hand-laid record (class record included).
    constexpr size_t latticeSizes = SailArchive_SailClassBytes;                  // input nodes per row
    constexpr size_t positionedSizes = latticeSizes + 8 + 4 * 24;                // positioned nodes per row
    constexpr size_t wakePoints = positionedSizes + 8 + 4 * 24 + 6 * 8 + 1 + 8;  // item 16
    constexpr size_t cellCount = wakePoints + 4 + 4 + 8 + 4 + 1 + 8;             // item 21, after the name
    constexpr size_t wakeCount = cellCount + 2 * (4 + 97);                       // item 23
    auto patched = [](size_t at, int value, int schema = 11) {
        std::vector<BYTE> bytes = SailArchive_OldRecord(schema);
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    std::vector<BYTE> cut = SailArchive_OldRecord(11);
    cut.resize(cut.size() - 30);
    std::vector<BYTE> wingPoints = SailArchive_OldRecord(11);
    std::memcpy(wingPoints.data() + wingPoints.size() - 5, "\x03\x00\x00\x00", 4); // three wing points on a 2-wide lattice

    SailArchive_ExpectRefused(patched(latticeSizes, -2), CArchiveException::badIndex, "negative size");
    SailArchive_ExpectRefused(patched(positionedSizes + 4, 0), CArchiveException::badIndex, "rows 0, columns 2");
    SailArchive_ExpectRefused(patched(latticeSizes + 4, 1 << 20), CArchiveException::endOfFile, "rows past the end");
    SailArchive_ExpectRefused(patched(cellCount, 2), CArchiveException::badIndex, "two rings on one cell");
    SailArchive_ExpectRefused(patched(wakeCount, 3), CArchiveException::badIndex, "a wake of the wrong length");
    SailArchive_ExpectRefused(patched(wakePoints, 1 << 30), CArchiveException::badIndex, "wake points without end");
    SailArchive_ExpectRefused(patched(wakePoints, -1), CArchiveException::badIndex, "negative wake points");
    SailArchive_ExpectRefused(cut, CArchiveException::endOfFile, "cut short");
    SailArchive_ExpectRefused(wingPoints, CArchiveException::badIndex, "wing points past the lattice");
}

TEST(CAeroSailDataArchiveTest, AListThatNoLongerFitsItsLatticeIsStoredAsAbsent)
{
    // The wake was laid for 4 points a line; with 6 the reader would refuse its count.
    std::unique_ptr<CAeroSailData> sail = SailArchive_Analysed();
    sail->SetWakeNPoints(6);
    CAeroSailData read;
    testsupport::Load(read, testsupport::Store(*sail));
    EXPECT_TRUE(read.GetWakeSegs().empty());
    EXPECT_TRUE(read.GetImageWakeSegs().empty());
    EXPECT_EQ(read.GetCells().size(), 6u);
    EXPECT_EQ(read.GetTrailingEdgeSegs().size(), 3u);
}

// A loaded sail keeps its rings as stored records until they are first asked for. The
// first ask may come from several solver threads at once: every one must see the same
// whole list, built once, and the built rings must store back as the records they came from.
TEST(CAeroSailDataArchiveTest, RingsLoadedUnbuiltAreBuiltOnceForEveryThreadThatAsksAndStoreBackTheSame)
{
    // Large enough that a second build would overlap the first.
    const std::vector<Point3d> nodes = SailArchive_Grid(40, 40, 0.2);
    CAeroSailData sail(nodes.data(), 40, 40, nullptr, 0, 0, nullptr);
    sail.SetWindSpeed(8);
    sail.Initalise(Point3d(), false);
    const std::vector<BYTE> bytes = testsupport::Store(sail);
    CAeroSailData read;
    testsupport::Load(read, bytes);

    constexpr int kAskers = 8;
    std::vector<const AeroCell*> firstRing(kAskers, nullptr);
    std::vector<const AeroCell*> lastImage(kAskers, nullptr);
    std::vector<double> areas(kAskers, 0.0);
    std::latch start(kAskers);
    {
        std::vector<std::jthread> askers;
        for (int t = 0; t < kAskers; ++t)
            askers.emplace_back([&, t] {
                start.arrive_and_wait();
                // Half the threads ask for the images first.
                const auto images = t % 2 ? read.GetImageCells() : std::span<const std::unique_ptr<AeroCell>>();
                const auto cells = read.GetCells();
                lastImage[t] = (t % 2 ? images : read.GetImageCells()).back().get();
                firstRing[t] = cells[0].get();
                for (const std::unique_ptr<AeroCell>& cell : cells)
                    areas[t] += cell->area;
            });
    }
    for (int t = 1; t < kAskers; ++t) {
        EXPECT_EQ(firstRing[t], firstRing[0]);
        EXPECT_EQ(lastImage[t], lastImage[0]);
        EXPECT_EQ(areas[t], areas[0]);
    }
    EXPECT_EQ(read.GetTotalArea(), sail.GetTotalArea());
    EXPECT_EQ(read.GetImageCells().back()->normal, sail.GetImageCells().back()->normal);
    EXPECT_EQ(testsupport::Store(read), bytes);
}

} // namespace
