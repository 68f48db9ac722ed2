#include "analysis/aero/AeroAnalysisModule.h"

#include "analysis/aero/AeroAnalysisModuleProbe.h"
#include "platform/Archive.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A 3 x 3 lattice with its wake laid and its results from fixed strengths: every list
// of the record filled, without a solve in between.
std::unique_ptr<AeroAnalysisModule> AeroModuleArchive_Analysed()
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(3, 3, 1, 0.1);
    a->SetWindAngle(25);
    a->SetWakeNPoints(3);
    a->SetTwisted(true);
    a->SetBoatSpeed(3.5);
    a->Initalise(false);
    AeroAnalysisModuleProbe::BuildWake(*a);
    AeroAnalysisModuleProbe::Analyse(*a, {1.0, 0.5, 0.75, 0.25});
    return a;
}

// A one-ring record of schema 1 or 2 written field by field: dense and analysed
// lattices of 2 x 2 nodes, the flow set-up, one ring and its image, no wake, and one
// value in every result list. `edit` may change it before the tail is written.
std::vector<BYTE> AeroModuleArchive_OldRecord(int schema, int cellCount = 1)
{
    testsupport::LittleEndianBytes r;
    r.NewClass("AeroAnalysisModule", schema);
    const double nodes[4][3] = {{0, 0, 1}, {1, 0, 1}, {0, 0, 2}, {1, 0, 2}};
    for (int lattice = 0; lattice < 2; ++lattice) {
        r.I32(2).I32(2);
        for (const auto& p : nodes)
            r.F64(p[0]).F64(p[1]).F64(p[2]);
    }
    r.F64(12).F64(1.5).F64(4).F64(30).F64(9); // boom, leeway, heel, wind angle, wind speed
    r.F64(6).Put<unsigned>(5);               // wake length, wake points
    if (schema >= 2)
        r.I32(3); // thinning
    for (double side : {1.0, -1.0}) {
        r.I32(cellCount);
        for (int c = 0; c < cellCount; ++c) {
            for (int k : {0, 1, 3, 2})
                r.F64(nodes[k][0]).F64(nodes[k][1]).F64(nodes[k][2] * side);
            r.U8(1);
        }
    }
    r.I32(0).I32(0).I32(0).I32(0);                      // wake, image wake, far lines, images
    r.I32(1).F64(0).F64(7).F64(0);                      // cell force
    r.I32(1).F64(0.5);                                  // cell Cp
    r.I32(1).F64(0).F64(7).F64(0);                      // strip force
    for (double v : {0.5, 6.0, 0.25, 1.1, 0.2, 0.9, 0.7}) // Cpc, lift, drag, Clc, Cdc, Cdrive, Cheel
        r.I32(1).F64(v);
    r.F64(0.5).F64(0.9).F64(0.7).F64(1.1).F64(0.2); // Cp, CDrive, CHeel, CLift, CDrag
    return r.b;
}

TEST(AeroAnalysisModuleArchiveTest, DefaultAndAnalysedObjectsAreStoredAsBefore)
{
    AeroAnalysisModule bare;
    EXPECT_EQ(testsupport::Store(bare), testsupport::Golden("analysis/aero/AeroAnalysisModule_default.bin"));
    std::unique_ptr<AeroAnalysisModule> a = AeroModuleArchive_Analysed();
    EXPECT_EQ(testsupport::Store(*a), testsupport::Golden("analysis/aero/AeroAnalysisModule_analysed.bin"));
}

TEST(AeroAnalysisModuleArchiveTest, AStoredRunReadsBackWithItsRingsWakeResultsAndStripFlow)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModuleArchive_Analysed();
    const std::vector<BYTE> bytes = testsupport::Store(*a);
    AeroAnalysisModule b;
    testsupport::Load(b, bytes);
    EXPECT_EQ(testsupport::Store(b), bytes);
    ASSERT_EQ(b.GetNCells(), 4);
    for (size_t k = 0; k < 4; ++k) {
        const AeroAnalysisModule::AeroCell& x = a->GetCells()[k];
        const AeroAnalysisModule::AeroCell& y = b.GetCells()[k];
        EXPECT_EQ(y.Area, x.Area);
        EXPECT_EQ(y.CPoint, x.CPoint);
        EXPECT_EQ(y.Norm, x.Norm);
        EXPECT_EQ(y.VersusL[2], x.VersusL[2]);
        EXPECT_EQ(y.Trailing, x.Trailing);
        EXPECT_EQ(b.GetImageCells()[k].Norm, a->GetImageCells()[k].Norm);
    }
    ASSERT_EQ(b.GetWake().size(), 9u);
    EXPECT_EQ(b.GetWake()[4].CPoint, a->GetWake()[4].Start); // a read segment's point is its start
    EXPECT_EQ(b.GetFarLines()[2].End, a->GetFarLines()[2].End);
    EXPECT_EQ(b.GetCLift(), a->GetCLift());
    EXPECT_EQ(b.GetCDrag(), a->GetCDrag());
    EXPECT_TRUE(b.GetTwisted());
    EXPECT_EQ(b.GetBoatSpeed(), 3.5);
    // The strip flow is built again from the stored set-up.
    ASSERT_EQ(b.GetStripVelocities().size(), 2u);
    EXPECT_EQ(b.GetStripVelocities()[1], a->GetStripVelocities()[1]);
    // And the nodal queries answer without a run.
    int n = 0;
    const std::unique_ptr<Point3d[]> la(a->GetFEMLoad(&n));
    const std::unique_ptr<Point3d[]> lb(b.GetFEMLoad(&n));
    ASSERT_EQ(n, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(lb[i], la[i]);
}

TEST(AeroAnalysisModuleArchiveTest, OlderSchemasLackBoatSpeedTwistAndThinning)
{
    struct Case {
        int schema;
        int reduction;
    };
    for (const Case c : {Case{1, 1}, Case{2, 3}}) {
        SCOPED_TRACE(c.schema);
        AeroAnalysisModule a;
        a.SetBoatSpeed(9);
        a.SetTwisted(true);
        testsupport::Load(a, AeroModuleArchive_OldRecord(c.schema));
        EXPECT_EQ(a.GetBoatSpeed(), 5.0);
        EXPECT_FALSE(a.GetTwisted());
        EXPECT_EQ(a.GetReduction(), c.reduction);
        EXPECT_EQ(a.GetWindAngle(), 30);
        EXPECT_EQ(a.GetHeel(), 4);
        EXPECT_EQ(a.GetWakeNPoints(), 5u);
        ASSERT_EQ(a.GetNCells(), 1);
        EXPECT_EQ(a.GetCells()[0].Area, 1);
        EXPECT_TRUE(a.GetCells()[0].Trailing);
        EXPECT_EQ(a.GetImageCells()[0].Norm, Point3d(0, -1, 0));
        EXPECT_EQ(a.GetCLift(), 1.1);
        EXPECT_EQ(a.GetCDrive(), 0.9);
        int strips = 0;
        EXPECT_EQ(a.GetClc(&strips)[0], 1.1);
        // Uniform flow: the wind angle less boom and leeway.
        const double flow = (30 - 13.5) * 0.017453292519943278;
        EXPECT_EQ(a.GetStripDirections()[0], Point3d(std::cos(flow), std::sin(flow), 0));
        int n = 0;
        const std::unique_ptr<Point3d[]> loads(a.GetFEMLoad(&n));
        EXPECT_EQ(n, 4);
    }
}

TEST(AeroAnalysisModuleArchiveTest, AnEmptyObjectStoresNoListsAndReadsBackWithItsStripFlow)
{
    std::unique_ptr<AeroAnalysisModule> a = AeroModule_Lattice(3, 4);
    a->SetWindSpeed(7);
    AeroAnalysisModule b;
    testsupport::Load(b, testsupport::Store(*a));
    EXPECT_EQ(b.GetNCells(), 6); // derived from the lattice on reading
    EXPECT_TRUE(b.GetCells().empty());
    ASSERT_EQ(b.GetStripVelocities().size(), 3u);
    EXPECT_NEAR(b.GetStripVelocities()[0].norm(), 7, 1e-12);
    int n = -1;
    EXPECT_EQ(b.GetFEMLoad(&n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(AeroAnalysisModuleArchiveTest, DamagedCountsRaiseTheArchiveErrorAndChangeNothing)
{
    using Edit = std::function<void(std::vector<BYTE>&)>;
    const size_t afterClass = 2 + 2 + 2 + std::string("AeroAnalysisModule").size();
    auto putInt = [](std::vector<BYTE>& b, size_t at, int v) { std::memcpy(&b[at], &v, sizeof v); };
    // Where the schema-2 record holds its first cell count.
    const size_t cellsAt = afterClass + 2 * (8 + 4 * 24) + 5 * 8 + 8 + 4 + 4;
    struct Case {
        const char* what;
        Edit edit;
    };
    const Case cases[] = {
        {"negative lattice size", [&](std::vector<BYTE>& b) { putInt(b, afterClass, -2); }},
        {"lattice larger than the archive", [&](std::vector<BYTE>& b) { putInt(b, afterClass, 100000); }},
        {"cell count not the lattice's", [&](std::vector<BYTE>& b) { putInt(b, cellsAt, 2); }},
        {"negative cell count", [&](std::vector<BYTE>& b) { putInt(b, cellsAt, -1); }},
        {"short archive", [&](std::vector<BYTE>& b) { b.resize(b.size() - 9); }},
        // With the wake lists empty nothing else bounds it: a run would lay a wake this long.
        {"wake points without end", [&](std::vector<BYTE>& b) { putInt(b, cellsAt - 8, 1 << 30); }},
    };
    const std::vector<BYTE> valid = AeroModuleArchive_OldRecord(2);
    {
        AeroAnalysisModule check;
        ASSERT_NO_THROW(testsupport::Load(check, valid));
        ASSERT_EQ(check.GetNCells(), 1);
    }
    // A record with a cell count neither 0 nor the lattice's, as written.
    const std::vector<BYTE> twoCells = AeroModuleArchive_OldRecord(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = valid;
        c.edit(bytes);
        std::unique_ptr<AeroAnalysisModule> a = AeroModuleArchive_Analysed();
        const std::vector<BYTE> before = testsupport::Store(*a);
        EXPECT_THROW(testsupport::Load(*a, bytes), CArchiveException);
        EXPECT_EQ(testsupport::Store(*a), before);
    }
    AeroAnalysisModule a;
    EXPECT_THROW(testsupport::Load(a, twoCells), CArchiveException);
}

} // namespace
