/*
 * Exercises records that hold doubles, ints or text under a three-part size, and the keyed map
 * that stores them. The record tests cover setting, merging and storing one record; the map tests
 * then use the same behaviour through keys. Archive checks build a byte stream by hand and either
 * compare it with what testsupport::Store returns or feed it to testsupport::Load, so a changed
 * field order or width shows as a difference. Damaged streams must end in a CArchiveException.
 */
#include "document/CMapRecord.h"
#include "document/CRvDataMap.h"

#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <utility>
#include <vector>

using testsupport::LittleEndianBytes;

namespace {

// Values step by one, so a value tells its own index: CountingDoubles(12, 100) gives 100 to 111. A
// negative n would become a huge size_t, so callers pass counts of zero or more.
std::vector<double> CountingDoubles(int n, double from)
{
    std::vector<double> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), from);
    return v;
}

// Order is rows, columns, components. Returning them as one vector lets a single EXPECT_EQ compare
// and print the three together.
std::vector<int> MapRecordSizes(const CMapRecord& r) { return {r.GetSize(0), r.GetSize(1), r.GetSize(2)}; }

// A stored CMapRecord with the given sizes and presence flags, values following.
LittleEndianBytes StoredMapRecordHeader(int s0, int s1, int s2)
{
    // Only the class tag and the three sizes are written here; each caller appends the presence
    // flags and values itself.
    LittleEndianBytes b;
    b.NewClass("CMapRecord", 1).I32(s0).I32(s1).I32(s2);
    return b;
}

} // namespace

TEST(CMapRecordTest, EachSetShapesItsSizesInBothOverloads)
{
    const std::vector<double> d = CountingDoubles(60, 0.5);
    // The largest case reads 2 * 5 * 3 = 30 values, so 60 leaves room for each setter.
    const std::vector<int> n(60, 7);
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer. The flag
        // picks the overload, which lets one table row test both with the same expected sizes.
        void (*set)(CMapRecord&, const double*, const int*, bool);
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {"1D scalar", [](CMapRecord& r, const double* dv, const int* iv, bool ints) {
             ints ? r.Set1DScalar(iv, 10) : r.Set1DScalar(dv, 10);
         }, {10, 1, 1}},
        {"2D scalar", [](CMapRecord& r, const double* dv, const int* iv, bool ints) {
             ints ? r.Set2DScalar(iv, 4, 5) : r.Set2DScalar(dv, 4, 5);
         }, {4, 5, 1}},
        {"1D vector", [](CMapRecord& r, const double* dv, const int* iv, bool ints) {
             ints ? r.Set1DVector(iv, 10, 3) : r.Set1DVector(dv, 10, 3);
         }, {10, 1, 3}},
        {"2D vector", [](CMapRecord& r, const double* dv, const int* iv, bool ints) {
             ints ? r.Set2DVector(iv, 2, 5, 3) : r.Set2DVector(dv, 2, 5, 3);
         }, {2, 5, 3}},
    };
    for (const Case& c : cases)
        for (bool ints : {false, true}) {
            // A new record for each pass keeps arrays of an earlier setter from hiding a missing
            // or extra one.
            CMapRecord r;
            c.set(r, d.data(), n.data(), ints);
            EXPECT_EQ(MapRecordSizes(r), c.sizes) << c.name;
            // The last value sits at the product of the sizes minus one, so it is reached only if
            // the full block is held. For the 2D vector that is index 29, where d holds 29.5.
            const int count = c.sizes[0] * c.sizes[1] * c.sizes[2];
            if (ints) {
                // ASSERT rather than EXPECT, because the next line indexes the pointer.
                ASSERT_NE(r.GetIntDataPtr(), nullptr);
                EXPECT_EQ(r.GetIntDataPtr()[count - 1], 7) << c.name;
                EXPECT_EQ(r.GetDoubleDataPtr(), nullptr);
            } else {
                ASSERT_NE(r.GetDoubleDataPtr(), nullptr);
                EXPECT_EQ(r.GetDoubleDataPtr()[count - 1], d[static_cast<size_t>(count - 1)]) << c.name;
                EXPECT_EQ(r.GetIntDataPtr(), nullptr);
            }
        }
    CMapRecord r;
    r.Set1DScalar(d.data(), 3);
    // Valid indexes are 0 to 2; one step outside on either side must give 0, not a neighbouring
    // value.
    EXPECT_EQ(r.GetSize(3), 0);
    EXPECT_EQ(r.GetSize(-1), 0);
}

TEST(CMapRecordTest, ASetOfAnotherKindDropsTheArraysItsSizesNoLongerDescribe)
{
    // Without this the 3 stored doubles would be written as 10.
    const std::vector<double> d = CountingDoubles(3, 1);
    const std::vector<int> n(10, 2);
    CMapRecord r;
    // The doubles must go in first and be fewer than the ints: only then would a leftover array
    // disagree with the new size of 10.
    r.Set1DScalar(d.data(), 3);
    r.Set1DScalar(n.data(), 10);
    EXPECT_EQ(r.GetDoubleDataPtr(), nullptr);
    ASSERT_NE(r.GetIntDataPtr(), nullptr);
    const std::vector<BYTE> stored = testsupport::Store(r);
    // After the header come three one-byte presence flags and 10 ints of 4 bytes, 43 bytes in
    // total. A surviving double array would make the stream longer.
    EXPECT_EQ(stored.size(), StoredMapRecordHeader(10, 1, 1).b.size() + 3 + 10 * 4);
}

TEST(CMapRecordTest, MergeAppendsTheOtherRowsOnlyWhenShapeAndKindAgree)
{
    // 15 values fill 5 rows of 3 components and 12 fill 4 rows. The ranges 0 to 14 and 100 to 111
    // do not overlap, so swapped or overwritten rows would be noticed.
    const std::vector<double> a = CountingDoubles(15, 0);
    const std::vector<double> b = CountingDoubles(12, 100);
    CMapRecord mine;
    mine.Set1DVector(a.data(), 5, 3);
    CMapRecord other;
    other.Set1DVector(b.data(), 4, 3);
    mine.Merge(other);
    EXPECT_EQ(MapRecordSizes(mine), (std::vector<int>{9, 1, 3}));
    // 9 rows * 1 column * 3 components gives the 27 values compared.
    std::vector<double> joined(mine.GetDoubleDataPtr(), mine.GetDoubleDataPtr() + 27);
    std::vector<double> expected = a;
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(joined, expected);

    // Other columns or components, or other kinds of arrays: nothing changes.
    const std::vector<int> ints(12, 1);
    CMapRecord otherShape;
    // 6 rows of 2 components also make 12 values, the same total as 4 rows of 3. A merge that
    // compared only totals would wrongly accept it.
    otherShape.Set1DVector(b.data(), 6, 2);
    CMapRecord otherKind;
    otherKind.Set1DVector(ints.data(), 4, 3);
    CMapRecord text;
    text.SetText("abc", 3);
    for (const CMapRecord* o : {&otherShape, &otherKind}) {
        // The target is rebuilt for each pass, so one merge cannot influence the next check.
        CMapRecord r;
        r.Set1DVector(a.data(), 5, 3);
        r.Merge(*o);
        EXPECT_EQ(MapRecordSizes(r), (std::vector<int>{5, 1, 3}));
        EXPECT_EQ(r.GetIntDataPtr(), nullptr);
    }
    CMapRecord scalars;
    scalars.Set1DScalar(a.data(), 3);
    scalars.Merge(text);
    EXPECT_EQ(MapRecordSizes(scalars), (std::vector<int>{3, 1, 1}));
    EXPECT_EQ(scalars.GetTextDataPtr(), nullptr);

    // Rows that add up past the int range (no columns, so no values) are refused.
    CMapRecord half;
    // With zero columns the value count is 0, so the huge row count needs no memory. Merging the
    // record with itself would need 2^30 + 2^30 = 2^31 rows, one more than INT_MAX.
    half.Set2DVector(a.data(), 1 << 30, 0, 1);
    half.Merge(half);
    EXPECT_EQ(MapRecordSizes(half), (std::vector<int>{1 << 30, 0, 1}));
}

TEST(CMapRecordTest, StoresSizesThenEachPresentArray)
{
    // -1 sets every bit and 65536 sets only one in the third byte, so a wrong width or byte order
    // changes the stream.
    const int values[2] = {-1, 65536};
    CMapRecord r;
    r.Set1DScalar(values, 2);
    LittleEndianBytes expected = StoredMapRecordHeader(2, 1, 1);
    // Each flag stands directly before its own array: no doubles, then ints present with two
    // values, then no text. Grouping the flags at the front would break the format.
    expected.U8(0).U8(1).I32(-1).I32(65536).U8(0);
    EXPECT_EQ(testsupport::Store(r), expected.b);

    CMapRecord empty;
    LittleEndianBytes none = StoredMapRecordHeader(0, 0, 0);
    none.U8(0).U8(0).U8(0);
    EXPECT_EQ(testsupport::Store(empty), none.b);
}

TEST(CMapRecordTest, RefusesStoredSizesThatCannotDescribeTheBytesLeft)
{
    struct Case {
        int s0, s1, s2;
    };
    // Negative, beyond the int range as a product, and more values than bytes left.
    for (const Case c : {Case{-1, 1, 1}, Case{2, -3, -1}, Case{65536, 65536, 2}, Case{INT_MAX, INT_MAX, INT_MAX},
                         Case{1000, 1, 1}}) {
        // The stream flags doubles as present but carries just one, with 10 bytes left after that
        // flag; 1000 rows would need 8000. The sizes 2, -3, -1 multiply to a positive 6, so each
        // must be checked by itself. 65536 * 65536 * 2 is 2^33, which would wrap to 0 in 32 bits.
        LittleEndianBytes b = StoredMapRecordHeader(c.s0, c.s1, c.s2);
        b.U8(1).F64(1.0).U8(0).U8(0);
        CMapRecord r;
        EXPECT_THROW(testsupport::Load(r, b.b), CArchiveException) << c.s0 << " " << c.s1 << " " << c.s2;
        // The refusal must come before an array is attached, or the record would keep sizes and
        // data that disagree.
        EXPECT_EQ(r.GetDoubleDataPtr(), nullptr);
    }
}

TEST(CRvDataMapTest, AddsEveryKindAndLooksThemUp)
{
    const std::vector<double> d = CountingDoubles(30, 1);
    const int n[4] = {1, 2, 3, 4};
    CRvDataMap map;
    map.Add1DVector("forces", d.data(), 10, 3);
    map.Add2DScalar("counts", n, 2, 2);
    map.AddText("label", "Genoa 1", 7);

    // Starting at -1 shows whether a lookup really writes its output arguments.
    int rows = -1, columns = -1, components = -1;
    const double* forces = map.GetDoubleData("forces", rows, columns, components);
    ASSERT_NE(forces, nullptr);
    EXPECT_EQ(std::vector<int>({rows, columns, components}), (std::vector<int>{10, 1, 3}));
    EXPECT_EQ(forces[29], 30.0);

    // An integer record reports its sizes but no doubles.
    EXPECT_EQ(map.GetDoubleData("counts", rows, columns, components), nullptr);
    EXPECT_EQ(std::vector<int>({rows, columns, components}), (std::vector<int>{2, 2, 1}));
    ASSERT_NE(map.GetIntData("counts", rows, columns, components), nullptr);

    int length = -1;
    const char* label = map.GetTextData("label", length);
    ASSERT_EQ(length, 7);
    // The length is passed explicitly, so the check does not depend on a terminating zero.
    EXPECT_EQ(std::string(label, 7), "Genoa 1");

    EXPECT_EQ(map.GetIntData("absent", rows, columns, components), nullptr);
    // The previous lookup left 2, 2 and 1 here, so a miss has to reset the sizes rather than leave
    // them alone.
    EXPECT_EQ(rows + columns + components, 0);
    EXPECT_EQ(map.GetTextData("absent", length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(CRvDataMapTest, AddingUnderAnExistingKeyReplacesTheRecord)
{
    // The two arrays differ in both kind and length. Had the second add merged or kept the old
    // record, the double lookup below would still find data.
    const double first[2] = {1, 2};
    const int second[3] = {5, 6, 7};
    CRvDataMap map;
    map.Add1DScalar("k", first, 2);
    map.Add1DScalar("k", second, 3);
    EXPECT_EQ(map.GetCount(), 1);
    int rows = 0, columns = 0, components = 0;
    EXPECT_EQ(map.GetDoubleData("k", rows, columns, components), nullptr);
    EXPECT_EQ(map.GetIntData("k", rows, columns, components)[2], 7);
}

TEST(CRvDataMapTest, MergeCopiesNewKeysAndAppendsRowsUnderSharedOnes)
{
    const double a[2] = {1, 2};
    const double b[1] = {3};
    CRvDataMap mine;
    mine.Add1DScalar("b", a, 2);
    mine.Add1DScalar("shared", a, 2);
    CRvDataMap other;
    other.Add1DScalar("a", b, 1);
    other.Add1DScalar("shared", b, 1);
    mine.Merge(other);

    int rows = 0, columns = 0, components = 0;
    const double* shared = mine.GetDoubleData("shared", rows, columns, components);
    ASSERT_EQ(rows, 3);
    EXPECT_EQ(std::vector<double>(shared, shared + 3), (std::vector<double>{1, 2, 3}));
    // The keys a, b and shared make 3; a shared key must not be counted twice.
    EXPECT_EQ(mine.GetCount(), 3);
    // The other map is unchanged and its later changes do not reach the copy.
    EXPECT_EQ(other.GetRecord("shared")->GetSize(0), 1);
    const double later[1] = {99};
    // This replaces the record in the other map. The merged map must still read 3, which it would
    // not if both pointed at one record.
    other.Add1DScalar("a", later, 1);
    EXPECT_EQ(mine.GetDoubleData("a", rows, columns, components)[0], 3.0);
}

// Keys of either map before, between and after the other's, and a map merged into
// itself: every key ends with its own rows followed by the other's.
TEST(CRvDataMapTest, MergeInterleavesKeysInOrderAndDoublesAMapMergedIntoItself)
{
    // A missing key gives an empty vector, which matches none of the expected lists, so it fails
    // the comparison instead of reading through null. Counting rows alone is enough because
    // scalars have one column and one component.
    const auto rowsOf = [](const CRvDataMap& map, const char* key) {
        int rows = 0, columns = 0, components = 0;
        const double* v = map.GetDoubleData(key, rows, columns, components);
        return v != nullptr ? std::vector<double>(v, v + rows) : std::vector<double>{};
    };
    const double one[1] = {1};
    const double two[1] = {2};
    CRvDataMap mine;
    for (const char* key : {"b", "d", "f"})
        mine.Add1DScalar(key, one, 1);
    CRvDataMap other;
    for (const char* key : {"a", "b", "c", "f", "g"})
        other.Add1DScalar(key, two, 1);
    mine.Merge(other);
    EXPECT_EQ(mine.GetCount(), 6);
    const std::vector<std::pair<const char*, std::vector<double>>> expected = {
        {"a", {2}}, {"b", {1, 2}}, {"c", {2}}, {"d", {1}}, {"f", {1, 2}}, {"g", {2}}};
    for (const auto& [key, values] : expected)
        EXPECT_EQ(rowsOf(mine, key), values) << key;

    // Source and target are the same records here, so the rows to append must be fixed before the
    // target grows. Key b goes from {1, 2} to {1, 2, 1, 2}, and no key is added.
    mine.Merge(mine);
    EXPECT_EQ(mine.GetCount(), 6);
    EXPECT_EQ(rowsOf(mine, "b"), (std::vector<double>{1, 2, 1, 2}));
    EXPECT_EQ(rowsOf(mine, "g"), (std::vector<double>{2, 2}));
}

TEST(CRvDataMapTest, CopiesAreDeep)
{
    const double a[1] = {4};
    CRvDataMap original;
    original.Add1DScalar("x", a, 1);
    const CRvDataMap copy(original);
    // Writing through the original's own pointer would show up as 5 in the copy if the two shared
    // an array.
    original.GetRecord("x")->GetDoubleDataPtr()[0] = 5;
    int rows = 0, columns = 0, components = 0;
    EXPECT_EQ(copy.GetDoubleData("x", rows, columns, components)[0], 4.0);
}

TEST(CRvDataMapTest, ArchivesKeysInByteOrderAndReadsThemBack)
{
    CRvDataMap empty;
    LittleEndianBytes none;
    none.NewClass("CRvDataMap", 1).I32(0);
    EXPECT_EQ(testsupport::Store(empty), none.b);

    const int one[1] = {1};
    const int two[1] = {2};
    CRvDataMap map;
    // Added as a, then B, but stored the other way round: B is byte 0x42 and a is 0x61. An order
    // that ignored case would put a first.
    map.Add1DScalar("a", one, 1);
    map.Add1DScalar("B", two, 1);
    LittleEndianBytes expected;
    expected.NewClass("CRvDataMap", 1).I32(2);
    expected.Str("B").NewClass("CMapRecord", 1).I32(1).I32(1).I32(1).U8(0).U8(1).I32(2).U8(0);
    // The record class is spelled out once, and the second record only refers back to it as number
    // 2, after CRvDataMap and CMapRecord.
    expected.Str("a").ClassRef(2).I32(1).I32(1).I32(1).U8(0).U8(1).I32(1).U8(0);
    EXPECT_EQ(testsupport::Store(map), expected.b);

    CRvDataMap loaded;
    testsupport::Load(loaded, expected.b);
    EXPECT_EQ(testsupport::Store(loaded), expected.b);
}

TEST(CRvDataMapTest, KeyStoredTwiceKeepsTheLaterRecord)
{
    LittleEndianBytes stored;
    stored.NewClass("CRvDataMap", 1).I32(2);
    stored.Str("k").NewClass("CMapRecord", 1).I32(1).I32(1).I32(1).U8(0).U8(1).I32(1).U8(0);
    // The stored count is 2 but the loaded map ends with 1 entry, so the two counts need not agree
    // after reading.
    stored.Str("k").ClassRef(2).I32(1).I32(1).I32(1).U8(0).U8(1).I32(9).U8(0);
    CRvDataMap loaded;
    testsupport::Load(loaded, stored.b);
    int rows = 0, columns = 0, components = 0;
    EXPECT_EQ(loaded.GetCount(), 1);
    EXPECT_EQ(loaded.GetIntData("k", rows, columns, components)[0], 9);
}

TEST(CRvDataMapTest, RefusesAnEntryCountTheBytesLeftCannotHold)
{
    LittleEndianBytes stored;
    // A million entries are announced and nothing follows, so the count has to be weighed against
    // the remaining bytes before it is used.
    stored.NewClass("CRvDataMap", 1).I32(1000000);
    CRvDataMap loaded;
    EXPECT_THROW(testsupport::Load(loaded, stored.b), CArchiveException);
    LittleEndianBytes negative;
    negative.NewClass("CRvDataMap", 1).I32(-1);
    EXPECT_THROW(testsupport::Load(loaded, negative.b), CArchiveException);
    EXPECT_EQ(loaded.GetCount(), 0);
}
