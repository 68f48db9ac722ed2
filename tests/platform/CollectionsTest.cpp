// The framework collections: growth, range checks, and their archive forms byte for
// byte, the hash maps' bucket order included, with damaged counts refused before
// anything is allocated.
#include "platform/Maps.h"
#include "platform/ObArray.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using CollectionBytes = std::vector<BYTE>;

// An element large enough that no memory holds 2^31 of them.
struct CollectionBlock {
    // Sixteen doubles make 128 bytes an element, so a count of 0x7FFFFFFF would ask for nearly 256
    // GiB.
    double values[16];
};

// The serialisable element of the object collections. Its class name and its schema number 1 are
// both written to the archive, so changing either one changes the bytes that CObArrayTest spells
// out.
class CCollectionItem : public CObject {
    DECLARE_SERIAL(CCollectionItem)
public:
    int value = 0;
    // The record body is the four bytes of value and nothing else, and loading must read exactly
    // what storing wrote, or the next tag in the archive would be read from the wrong place.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};
IMPLEMENT_SERIAL(CCollectionItem, CObject, 1)

template <class T>
void LoadCollection(T& collection, const CollectionBytes& bytes)
{
    testsupport::Load(collection, bytes);
}

CollectionBytes CollectionLe32(DWORD v)
{
    // Each cast keeps the low eight bits of the shifted value, so the lowest byte comes first
    // whatever the host's order: 0x80000000 gives 00 00 00 80.
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

// A map record of keys in the given order, each with the value key + 0.5.
CollectionBytes CollectionMapBytes(std::initializer_list<int> order)
{
    // The count is a WORD whose high byte is fixed at zero, so this helper only serves lists of up
    // to 255 keys.
    CollectionBytes bytes{static_cast<BYTE>(order.size()), 0x00};
    for (int key : order) {
        const CollectionBytes k = CollectionLe32(static_cast<DWORD>(key));
        bytes.insert(bytes.end(), k.begin(), k.end());
        const double v = key + 0.5;
        // Unlike the key, the double is copied in the host's own byte order, as raw memory.
        const BYTE* b = reinterpret_cast<const BYTE*>(&v);
        bytes.insert(bytes.end(), b, b + 8);
    }
    return bytes;
}

} // namespace

TEST(CArrayTest, GrowsByTheFrameworkRule)
{
    CArray<int> a;
    std::vector<int> capacities;
    // The capacity changes only when the array is full. Adding to an empty array gives 1; at size
    // 1 the step 1/8 = 0 is raised to 4, giving 5, and later full sizes go 5 to 9 and 9 to 13.
    for (int i = 0; i < 10; ++i) {
        a.Add(i);
        capacities.push_back(a.GetAllocSize());
    }
    // First exactly one, then steps of size/8 clamped to at least 4.
    EXPECT_EQ(capacities, (std::vector<int>{1, 5, 5, 5, 5, 9, 9, 9, 9, 13}));

    CArray<int> big;
    // Sizing an empty array allocates exactly what is asked, so the next Add finds it full and
    // grows it by 8000/8 = 1000.
    big.SetSize(8000);
    big.Add(1);
    EXPECT_EQ(big.GetAllocSize(), 9000);
    big.SetSize(20000);
    // 20000/8 would be 2500, but the step is capped at 1024.
    big.Add(1);
    EXPECT_EQ(big.GetAllocSize(), 20000 + 1024);

    CArray<int> stepped;
    // An explicit step of 10 replaces the computed one, so even the first element allocates ten
    // places instead of one.
    stepped.SetSize(0, 10);
    stepped.Add(7);
    EXPECT_EQ(stepped.GetAllocSize(), 10);
    EXPECT_EQ(stepped.GetSize(), 1);
}

TEST(CArrayTest, InsertsAndRemovesInPlace)
{
    CArray<int> a;
    a.Add(1);
    a.Add(2);
    // Three nines go in at index 1 and push the 2 to index 4, leaving five elements.
    a.InsertAt(1, 9, 3);
    // With five elements, index 7 leaves 5 and 6 to be filled with zeros, and the size becomes 8.
    a.InsertAt(7, 5); // beyond the end: grows with zeros between
    std::vector<int> got(a.GetData(), a.GetData() + a.GetSize());
    EXPECT_EQ(got, (std::vector<int>{1, 9, 9, 9, 2, 0, 0, 5}));
    a.RemoveAt(1, 3);
    got.assign(a.GetData(), a.GetData() + a.GetSize());
    EXPECT_EQ(got, (std::vector<int>{1, 2, 0, 0, 5}));
    a.SetSize(7);
    EXPECT_EQ(a[6], 0); // new elements are value-initialised
}

TEST(CArrayTest, EveryIndexOrSizeOutOfRangeRaisesInvalidArgument)
{
    CArray<int> a;
    a.SetSize(3);
    const CArray<int>& c = a;
    // The index equal to the size is already out of range; the last valid one here is 2.
    EXPECT_THROW(c.GetAt(3), CInvalidArgException);
    EXPECT_THROW(c.GetAt(-1), CInvalidArgException);
    EXPECT_THROW(a.SetAt(5, 1), CInvalidArgException);
    EXPECT_THROW(a.SetSize(-1), CInvalidArgException);
    // The start index 2 is valid, but two elements from there would end at 4, past the size of 3.
    EXPECT_THROW(a.RemoveAt(2, 2), CInvalidArgException);
    EXPECT_THROW(a.InsertAt(-1, 0), CInvalidArgException);
    // An insertion of zero elements is refused as well, even at a valid index.
    EXPECT_THROW(a.InsertAt(1, 0, 0), CInvalidArgException);
    EXPECT_THROW(a.SetAtGrow(-1, 0), CInvalidArgException);
    // None of the refused calls changed the array.
    EXPECT_EQ(a.GetSize(), 3);
}

TEST(CArrayTest, StoresTheCountFormThenRawElements)
{
    CArray<int> a;
    a.Add(0x01020304);
    a.Add(-1);
    // A WORD count of 2 comes first, then each int as it lies in memory, low byte first; -1 is
    // four FF bytes.
    EXPECT_EQ(testsupport::Store(a), (CollectionBytes{0x02, 0x00, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));

    // 0xFFFF elements and more take the escape and a DWORD.
    CArray<BYTE> wide;
    // 0xFFFF is the smallest count that cannot be written as a plain WORD, because that value
    // marks the escape. The header is then 2 + 4 = 6 bytes.
    wide.SetSize(0xFFFF);
    const CollectionBytes stored = testsupport::Store(wide);
    ASSERT_EQ(stored.size(), 6u + 0xFFFF);
    EXPECT_EQ(CollectionBytes(stored.begin(), stored.begin() + 6), (CollectionBytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));

    CArray<BYTE> back;
    LoadCollection(back, stored);
    EXPECT_EQ(back.GetSize(), 0xFFFF);
}

TEST(CArrayTest, RefusesDamagedCountsBeforeAllocatingAndKeepsItsElements)
{
    struct Case {
        const char* name;
        CollectionBytes bytes;
        int cause;
    };
    // The escape is followed by 0x80000000, one more than the largest int.
    CollectionBytes negative{0xFF, 0xFF};
    for (BYTE b : CollectionLe32(0x80000000u))
        negative.push_back(b);
    // 0x7FFFFFFF is still a valid int, so only a comparison with the bytes left in the archive can
    // refuse it.
    CollectionBytes huge{0xFF, 0xFF};
    for (BYTE b : CollectionLe32(0x7FFFFFFFu))
        huge.push_back(b);
    CollectionBytes shortOne{0x01, 0x00};
    // The count promises one block of 128 bytes, and 127 follow.
    shortOne.resize(2 + sizeof(CollectionBlock) - 1, 0x01);
    const Case cases[] = {
        {"beyond the int range", negative, CArchiveException::badIndex},
        // Made before the check, these elements would not fit in any memory.
        {"more than the bytes left", huge, CArchiveException::endOfFile},
        {"one byte short", shortOne, CArchiveException::endOfFile},
        {"no count", {0x02}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CArray<CollectionBlock> a;
        // This element is the witness: if a refused load had resized or cleared the array first,
        // the size of 1 or the value 42 would be gone afterwards.
        a.Add({{42}});
        try {
            LoadCollection(a, c.bytes);
            ADD_FAILURE() << c.name << " was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name;
        }
        ASSERT_EQ(a.GetSize(), 1) << c.name;
        EXPECT_EQ(a[0].values[0], 42) << c.name;
    }
}

TEST(CObArrayTest, StoresClassRecordsNullsAndBackReferences)
{
    CCollectionItem first;
    first.value = 5;
    CCollectionItem second;
    second.value = 6;
    CObArray a;
    a.Add(&first);
    a.Add(nullptr);
    a.Add(&first);
    a.Add(&second);
    // A count of 4, then the first object's new-class tag FFFF, the schema 1 and the name's length
    // of 15, with the 15 letters appended next.
    CollectionBytes expected{0x04, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0F, 0x00};
    for (char ch : std::string("CCollectionItem"))
        expected.push_back(static_cast<BYTE>(ch));
    // Classes and objects share one numbering in the order they are first written: the class is 1
    // and first is 2. A later object of a known class carries 0x8000 plus the class number, here
    // 0x8001.
    const CollectionBytes tail{
        0x05, 0x00, 0x00, 0x00, // first's value
        0x00, 0x00, // null
        0x02, 0x00, // back reference to first (the class record is 1)
        0x01, 0x80, // the class again, by reference
        0x06, 0x00, 0x00, 0x00,
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    const CollectionBytes stored = testsupport::Store(a);
    EXPECT_EQ(stored, expected);

    CObArray back;
    LoadCollection(back, stored);
    ASSERT_EQ(back.GetSize(), 4);
    EXPECT_EQ(back[1], nullptr);
    // The back reference must yield the very same object, not an equal copy.
    EXPECT_EQ(back[0], back[2]);
    EXPECT_EQ(static_cast<CCollectionItem*>(back[3])->value, 6);
    // The array does not delete the objects it points to, so the test does. Element 2 is the same
    // object as element 0 and must not be deleted again, and element 1 is null.
    delete back[0];
    delete back[3];
}

TEST(CObArrayTest, RefusesACountBeyondTheBytesLeft)
{
    CObArray a;
    try {
        // Sixteen elements are announced, but the two bytes left hold no more than a single null
        // tag.
        LoadCollection(a, {0x10, 0x00, 0x00, 0x00});
        ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(CTypedPtrArrayTest, HandsOutTypedElements)
{
    CCollectionItem item;
    CTypedPtrArray<CObArray, CCollectionItem*> a;
    a.Add(&item);
    // This compiles without a cast only because the wrapper returns the derived pointer type.
    CCollectionItem* got = a[0];
    EXPECT_EQ(got, &item);
    EXPECT_THROW(a.GetAt(1), CInvalidArgException);
}

TEST(CMapTest, StoresInBucketOrderNewestFirstInABucket)
{
    // The framework's integer hash puts 17 and 0 in bucket 0, 2 in bucket 5 and 1 and
    // 18 in bucket 11 of 17.
    EXPECT_EQ(platform::HashIntegerKey(1) % 17, 11u);
    EXPECT_EQ(platform::HashIntegerKey(17) % 17, 0u);
    EXPECT_EQ(platform::HashIntegerKey(-1), 2147466840u);
    CMap<int, int, double, double> map;
    // The subscript inserts a missing key at the head of its bucket. Bucket 0 receives 17 and then
    // 0, so it reads 0, 17; bucket 11 receives 1 and then 18, so it reads 18, 1.
    for (int key : {1, 2, 17, 18, 0})
        map[key] = key + 0.5;
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    const CollectionBytes stored = testsupport::Store(map);
    EXPECT_EQ(stored, CollectionMapBytes({0, 17, 2, 18, 1}));

    CMap<int, int, double, double> back;
    LoadCollection(back, stored);
    EXPECT_EQ(back.GetCount(), 5);
    double v = 0;
    EXPECT_TRUE(back.Lookup(18, v));
    EXPECT_EQ(v, 18.5);
    // Read back in stored order, each association to its bucket's head: a bucket's
    // order turns over with every pass.
    EXPECT_EQ(testsupport::Store(back), CollectionMapBytes({17, 0, 2, 1, 18}));
    // In the map read back, 17 is at the head of bucket 0 with 0 behind it, so the removal has to
    // relink the bucket for 0 to stay reachable.
    EXPECT_TRUE(back.RemoveKey(17));
    EXPECT_FALSE(back.Lookup(17, v));
    EXPECT_TRUE(back.Lookup(0, v));
}

TEST(CMapTest, RefusesACountBeyondTheBytesLeft)
{
    CMap<int, int, double, double> map;
    // Two associations announced, one stored.
    CollectionBytes bytes{0x02, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    // An association takes 4 + 8 = 12 bytes, so the second one is wholly absent. The count of 0
    // below shows that not even the complete first one was inserted.
    EXPECT_THROW(LoadCollection(map, bytes), CArchiveException);
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(CMapWordToObTest, StoresWordKeysAndObjectsInBucketOrder)
{
    // The word map hashes key >> 4: 1 and 272 share bucket 0, 16 and 17 bucket 1.
    CCollectionItem a;
    a.value = 1;
    CMapWordToOb map;
    map.SetAt(16, &a);
    map.SetAt(1, nullptr);
    // 272 >> 4 is 17, which wraps to bucket 0 of 17. Being newer than key 1, it comes before it in
    // the walk.
    map.SetAt(272, &a);
    map.SetAt(17, nullptr);
    std::vector<WORD> order;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        WORD key = 0;
        CObject* value = nullptr;
        // The call hands out the association at pos and moves pos on; pos becomes null after the
        // last one, which ends the loop.
        map.GetNextAssoc(pos, key, value);
        order.push_back(key);
    }
    EXPECT_EQ(order, (std::vector<WORD>{272, 1, 17, 16}));

    const CollectionBytes stored = testsupport::Store(map);
    ASSERT_GE(stored.size(), 6u);
    // The count 4, then key 272 (0x0110) as 10 01, then the new-class tag: key 272 is the first in
    // bucket order, so the object's full record stands there and key 16 gets the reference.
    EXPECT_EQ(CollectionBytes(stored.begin(), stored.begin() + 6), (CollectionBytes{0x04, 0x00, 0x10, 0x01, 0xFF, 0xFF}));
    CMapWordToOb back;
    LoadCollection(back, stored);
    CObject* at16 = nullptr;
    CObject* at272 = nullptr;
    ASSERT_TRUE(back.Lookup(16, at16));
    ASSERT_TRUE(back.Lookup(272, at272));
    EXPECT_EQ(at16, at272); // one object, the second a back reference
    EXPECT_EQ(back.GetCount(), 4);
    // Both keys share this object and the other two values are null, so one delete releases
    // everything that was loaded.
    delete at16;

    CTypedPtrMap<CMapWordToOb, WORD, CCollectionItem*> typed;
    typed.SetAt(3, &a);
    CCollectionItem* found = nullptr;
    // The typed Lookup fills a derived pointer directly, with no CObject* in between.
    EXPECT_TRUE(typed.Lookup(3, found));
    EXPECT_EQ(found, &a);
}

TEST(CMapWordToObTest, RefusesACountBeyondTheBytesLeft)
{
    CMapWordToOb map;
    // Three associations are announced, but the bytes hold only key 1 with a null object.
    EXPECT_THROW(LoadCollection(map, {0x03, 0x00, 0x01, 0x00, 0x00, 0x00}), CArchiveException);
}
