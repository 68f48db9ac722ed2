/*
 * Exercises a sail's mesh record and the group that holds several of them: grid corners and cells,
 * result sets, merging and the stored form. Most tests start from one small lattice, while the
 * reading tests use streams written field by field for schemas 1 to 6. Result sets and records are
 * handed over as raw pointers, after which the receiver owns them. Loading must either give a
 * consistent record or throw CArchiveException.
 */
#include "document/CQBMeshRecord.h"
#include "document/CSailMeshRecord.h"
#include "document/StructuralResults.h"
#include "exchange/AeroResults.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/HandMesh.h"
#include "support/LittleEndianBytes.h"

#include "molds/CM2Mesh.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>

using testsupport::LittleEndianBytes;

namespace {

// A 3 x 2 grid: luff at x = 0, foot at z = 0.
std::vector<Point3d> ThreeByTwoGrid()
{
    // The column index runs fastest, so a node sits at row * 3 + column; index 5 is (2, 0, 4).
    return {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 4}, {1, 0, 4}, {2, 0, 4}};
}

std::unique_ptr<CSailMeshRecord> ThreeByTwoRecord(CBasicSail::SailType_t type = CBasicSail::Genoa)
{
    // The vector is gone once this returns, so the record has to hold its own points for the later
    // corner checks.
    const std::vector<Point3d> grid = ThreeByTwoGrid();
    return std::make_unique<CSailMeshRecord>("Genoa", grid.data(), 3, 2, type);
}

// The caller owns the returned set: it either passes it to AddResults or wraps it in a unique_ptr.
// It has one node and one element, with the same value in the three arrays.
StructuralResults* SmallStructuralSet(float stress)
{
    const Point3d nodes[1] = {{1, 2, 3}};
    const float values[1] = {stress};
    return new StructuralResults(1, 1, nodes, values, values, values);
}

// The six nodes share one value, so the minimum read back identifies the set. Ownership goes to
// the caller, as above.
AeroResults* SmallAeroSet(double value)
{
    const std::vector<Point3d> grid = ThreeByTwoGrid();
    const std::vector<double> values(6, value);
    return new AeroResults(grid.data(), values.data(), 3, 2);
}

// Counts its deletions, to show who owns it.
struct CountedStructuralResults : StructuralResults {
    // The counter is held by reference and must outlive the set, because the destructor writes to
    // it.
    explicit CountedStructuralResults(int& deleted) : m_deleted(deleted) {}
    ~CountedStructuralResults() override { ++m_deleted; }
    int& m_deleted;
};

// A sail mesh record of an older schema, written field by field: a 2 x 1 grid named
// "Old" of type 1, area 7.5, sheeting 12, each part present as the schema had it.
std::vector<BYTE> OldSailMeshRecord(UINT schema, bool withMesh)
{
    return testsupport::StoreWith([&](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailMeshRecord", schema);
        // Two columns, one row, two nodes, then their coordinates. The literal types fix the
        // stored width: writing 0 instead of 0.0 would put 4 bytes where 8 belong and shift what
        // follows.
        ar << 2 << 1 << 2 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0.0;
        ar << CString("Old") << 0 << 1 << 7.5 << 12.0;
        if (schema > 5)
            ar << 3; // rig mount
        if (schema > 1) {
            // Schema 1 has no flag at all, so withMesh has no effect there; from schema 2 the flag
            // is written even when no mesh follows.
            ar << withMesh;
            if (withMesh) {
                testsupport::HandMesh mesh;
                mesh.Serialize(ar);
            }
        }
        if (schema == 3 || schema == 4) {
            // The first polyline has 2 points, hence six coordinates, and the second has none. In
            // schema 4 the result sets come next, so a reader must consume this block exactly even
            // though it keeps nothing of it.
            ar << 2 << 2 << 1.0 << 2.0 << 3.0 << 4.0 << 5.0 << 6.0 << 0; // two polylines, dropped
        }
        if (schema > 3) {
            ar << 1;
            // No record takes this set over, so the unique_ptr frees it after it has been written.
            std::unique_ptr<StructuralResults> set(SmallStructuralSet(-2.0f));
            set->Serialize(ar);
            ar << 1;
            const Point3d grid[2] = {{0, 0, 0}, {1, 0, 0}};
            const double values[2] = {0.5, -0.5};
            AeroResults aero(grid, values, 2, 1);
            aero.Serialize(ar);
        }
    });
}

} // namespace

TEST(CSailMeshRecordTest, CornersAndCellsFollowTheGridLayout)
{
    const auto record = ThreeByTwoRecord();
    // With 3 columns and 2 rows the corners are nodes 0, 2, 3 and 5.
    EXPECT_EQ(record->GetTack(), Point3d(0, 0, 0));
    EXPECT_EQ(record->GetClew(), Point3d(2, 0, 0));
    EXPECT_EQ(record->GetHeadLuff(), Point3d(0, 0, 4));
    EXPECT_EQ(record->GetHeadLeech(), Point3d(2, 0, 4));
    EXPECT_EQ(record->GetZExtent(), 4.0);

    int cellsU = 0;
    int cellsV = 0;
    // The array comes from new[] and belongs to the caller, hence the unique_ptr to int[].
    const std::unique_ptr<int[]> cells(record->GetTriElems(cellsU, cellsV));
    ASSERT_EQ(cellsU, 2);
    ASSERT_EQ(cellsV, 1);
    // Two cells of two triangles make 12 indexes. The first cell has corners 0, 1, 3 and 4 and
    // splits into 0, 3, 1 and 1, 3, 4; the second is the same with 1 added to each index.
    EXPECT_EQ(std::vector<int>(cells.get(), cells.get() + 12), (std::vector<int>{0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}));

    // A record without nodes must answer with the origin instead of indexing an empty grid.
    const CSailMeshRecord empty;
    for (const Point3d& corner : {empty.GetTack(), empty.GetClew(), empty.GetHeadLuff(), empty.GetHeadLeech()})
        EXPECT_EQ(corner, Point3d(0, 0, 0));
}

TEST(CSailMeshRecordTest, PositionalAccessOutsideTheSets)
{
    auto record = ThreeByTwoRecord();
    record->AddAeroResults(SmallAeroSet(1.0));
    // The two getters differ outside their range: the structural one returns null, while the aero
    // one throws. Callers need a null check for the first and a valid index for the second.
    EXPECT_EQ(record->GetStructuralResults(0), nullptr);
    EXPECT_NE(record->GetAeroResults(0), nullptr);
    EXPECT_THROW(record->GetAeroResults(1), std::out_of_range);
    EXPECT_THROW(record->GetAeroResults(-1), std::out_of_range);

    CQBMeshRecord group("Set", 1, 1);
    // release gives the record to the group, so the local pointer is empty from here on.
    group.AddSailMesh(record.release());
    EXPECT_EQ(group.GetSailName(0), "Genoa");
    EXPECT_EQ(group.GetSailName(1), "");
    EXPECT_EQ(group.GetSailMeshRecord(-1), nullptr);
}

TEST(CSailMeshRecordTest, MergeResultsCopiesTheOtherSetsDeeply)
{
    auto mine = ThreeByTwoRecord();
    mine->AddResults(SmallStructuralSet(1.0f));
    mine->AddAeroResults(SmallAeroSet(1.0));
    auto other = ThreeByTwoRecord();
    other->AddResults(SmallStructuralSet(2.0f));
    other->AddResults(SmallStructuralSet(3.0f));
    other->AddAeroResults(SmallAeroSet(-4.0));
    mine->MergeResults(other.get());
    // Destroying the source before the checks makes sure the merged sets do not lean on it. The
    // counts become 1 + 2 and 1 + 1, with the new sets after the old ones.
    other.reset();
    ASSERT_EQ(mine->GetStructResultCount(), 3);
    ASSERT_EQ(mine->GetAeroResultCount(), 2);
    EXPECT_EQ(mine->GetAeroResults(1)->GetMinCP(), -4.0);
    EXPECT_EQ(mine->GetStructuralResults(2)->GetElementCount(), 1);
    EXPECT_EQ(mine->GetTotalArea(), 0.0); // nothing else taken over
}

TEST(CSailMeshRecordTest, DeletesItsMeshAndResultSets)
{
    // Declared outside the inner block, so it is still alive when the record's destructor deletes
    // the sets.
    int deleted = 0;
    {
        auto record = ThreeByTwoRecord();
        record->AddResults(new CountedStructuralResults(deleted));
        record->AddResults(new CountedStructuralResults(deleted));
        record->SetStructData(testsupport::HandMesh());
    }
    EXPECT_EQ(deleted, 2);
}

TEST(CSailMeshRecordTest, DefaultRecordStoresAsItsSchemaSixForm)
{
    CSailMeshRecord empty;
    LittleEndianBytes expected;
    // Three zero grid numbers come first; after the two doubles follow the rig mount, a one-byte
    // mesh flag and two empty set counts.
    expected.NewClass("CSailMeshRecord", 6).I32(0).I32(0).I32(0).Str("").I32(0).I32(0).F64(0).F64(0);
    expected.I32(0).U8(0).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(empty), expected.b);
}

TEST(CSailMeshRecordTest, ReadsEachOlderSchemaWithTheFieldsItHad)
{
    struct Case {
        UINT schema;
        bool mesh;
        int rigMount;
        int resultSets;
    };
    // Expected values follow the schema: a mesh is possible from 2, result sets from 4 and a rig
    // mount only in 6. Fields a schema lacked must read as 0 or null.
    for (const Case c : {Case{1, false, 0, 0}, Case{2, true, 0, 0}, Case{3, false, 0, 0}, Case{4, true, 0, 1},
                         Case{5, false, 0, 1}, Case{6, true, 3, 1}}) {
        CSailMeshRecord loaded;
        testsupport::Load(loaded, OldSailMeshRecord(c.schema, c.mesh));
        EXPECT_EQ(loaded.GetSailName(), "Old") << c.schema;
        EXPECT_EQ(loaded.GetSailType(), CBasicSail::Genoa);
        EXPECT_EQ(loaded.GetTotalArea(), 7.5);
        EXPECT_EQ(loaded.GetSheetingAngle(), 12.0);
        EXPECT_EQ(loaded.GetClew(), Point3d(1, 0, 0));
        EXPECT_EQ(loaded.GetRigMount(), c.rigMount) << c.schema;
        EXPECT_EQ(loaded.GetStructData() != nullptr, c.mesh) << c.schema;
        EXPECT_EQ(loaded.GetStructResultCount(), c.resultSets) << c.schema;
        EXPECT_EQ(loaded.GetAeroResultCount(), c.resultSets) << c.schema;
    }
}

TEST(CSailMeshRecordTest, StoresSchemaSixAsItReadsIt)
{
    const std::vector<BYTE> stored = OldSailMeshRecord(6, true);
    CSailMeshRecord loaded;
    testsupport::Load(loaded, stored);
    ASSERT_NE(loaded.GetStructData(), nullptr);
    EXPECT_EQ(loaded.GetStructData()->GetNumElems(), 2);
    EXPECT_EQ(testsupport::Store(loaded), stored);

    // An older record is written again in the current form, keeping what it held.
    CSailMeshRecord older;
    // Schema 4 carries polylines that are dropped and lacks a rig mount, so its bytes cannot match
    // after storing. The test compares the surviving result set instead.
    testsupport::Load(older, OldSailMeshRecord(4, false));
    CSailMeshRecord again;
    testsupport::Load(again, testsupport::Store(older));
    EXPECT_EQ(again.GetStructResultCount(), 1);
    EXPECT_EQ(again.GetStructuralResults(0)->GetNodeCount(), 1);
}

TEST(CSailMeshRecordTest, RefusesCountsThatDoNotDescribeTheRecord)
{
    // Six grid nodes stored for a 2 x 2 grid: the corners would read outside it.
    LittleEndianBytes wrongGrid;
    // The 18 coordinates for six nodes are really there, so running out of bytes is not what
    // causes the refusal; 2 * 2 = 4 against 6 is.
    wrongGrid.NewClass("CSailMeshRecord", 6).I32(2).I32(2).I32(6);
    for (int i = 0; i < 18; ++i)
        wrongGrid.F64(i);
    wrongGrid.Str("x").I32(0).I32(0).F64(0).F64(0).I32(0).U8(0).I32(0).I32(0);

    LittleEndianBytes negativeDims;
    // -1 * 0 equals the stored node count of 0, so comparing the product alone would let this
    // through.
    negativeDims.NewClass("CSailMeshRecord", 6).I32(-1).I32(0).I32(0).Str("").I32(0).I32(0).F64(0).F64(0);
    negativeDims.I32(0).U8(0).I32(0).I32(0);

    // Schema 3 ends with the polyline block, so after the first point count only 8 bytes remain.
    const auto withBlock = [](int polylines, int points) {
        LittleEndianBytes b;
        b.NewClass("CSailMeshRecord", 3).I32(0).I32(0).I32(0).Str("").I32(0).I32(0).F64(0).F64(0).U8(0);
        b.I32(polylines).I32(points).I32(0).I32(0);
        return b;
    };
    LittleEndianBytes hugeSets;
    hugeSets.NewClass("CSailMeshRecord", 6).I32(0).I32(0).I32(0).Str("").I32(0).I32(0).F64(0).F64(0);
    // 100000 structural sets are announced with just the 4 bytes of the aero count behind them.
    hugeSets.I32(0).U8(0).I32(100000).I32(0);

    // No nodes, yet rows (or columns) to walk: drawing would step through every one.
    const auto emptyGrid = [](int nu, int nv) {
        LittleEndianBytes b;
        b.NewClass("CSailMeshRecord", 6).I32(nu).I32(nv).I32(0).Str("").I32(0).I32(0).F64(0).F64(0);
        b.I32(0).U8(0).I32(0).I32(0);
        return b;
    };
    LittleEndianBytes manyRows = emptyGrid(INT_MAX, 0), manyColumns = emptyGrid(0, 3);
    CSailMeshRecord empty;
    // The same bytes with 0 by 0 must load, which shows that the refusals below come from the grid
    // numbers alone.
    testsupport::Load(empty, emptyGrid(0, 0).b);
    int nu = -1, nv = -1;
    EXPECT_EQ(empty.GetPoints(nu, nv), nullptr);
    EXPECT_EQ(nu + nv, 0);

    for (const LittleEndianBytes* bad : {&wrongGrid, &negativeDims, &hugeSets, &manyRows, &manyColumns}) {
        CSailMeshRecord loaded;
        EXPECT_THROW(testsupport::Load(loaded, bad->b), CArchiveException);
        EXPECT_EQ(loaded.GetClew(), Point3d(0, 0, 0)); // nothing taken over
    }
    // A million points would need 24 bytes each, far beyond the 8 that follow; the other two pairs
    // are negative counts.
    for (const auto& [polylines, points] : {std::pair{-1, 0}, std::pair{1, -5}, std::pair{1, 1000000}}) {
        CSailMeshRecord loaded;
        EXPECT_THROW(testsupport::Load(loaded, withBlock(polylines, points).b), CArchiveException)
            << polylines << " " << points;
    }
}

TEST(CSailMeshRecordTest, OperatingSetGroupStoresItsSailMeshRecords)
{
    CQBMeshRecord group("Beat", 3, 1);
    // A fixed, nonzero date makes its stored bytes part of the comparison at the end.
    group.SetDate(CTime(1000));
    group.AddSailMesh(ThreeByTwoRecord().release());
    // A default record beside a filled one checks that an empty grid also survives inside a group.
    group.AddSailMesh(new CSailMeshRecord());
    const std::vector<BYTE> stored = testsupport::Store(group);
    CQBMeshRecord loaded;
    testsupport::Load(loaded, stored);
    ASSERT_EQ(loaded.GetNumSails(), 2);
    EXPECT_EQ(loaded.GetSailName(0), "Genoa");
    EXPECT_EQ(loaded.GetSailMeshes()[0]->GetHeadLeech(), Point3d(2, 0, 4));
    EXPECT_EQ(testsupport::Store(loaded), stored);

    LittleEndianBytes tooMany;
    // The base class fields precede the group's own. The group then claims 1000 sails and the
    // stream ends.
    tooMany.NewClass("CVersionRecord", 1).Put<long long>(0).Str("").Str("").I32(1).I32(1);
    tooMany.NewClass("CQBMeshRecord", 1).Str("n").I32(1000);
    CQBMeshRecord refused;
    EXPECT_THROW(testsupport::Load(refused, tooMany.b), CArchiveException);
}
