// The object archive's exact bytes, and its refusals of damaged or hostile input.
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Time.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A stored node with a versionable schema and a reference to another node.
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    int value = 0;
    // The class has no destructor, so deleting a node leaves the next one alive and whoever read
    // the chain must delete each node.
    CTestNode* next = nullptr;
    UINT loadedSchema = 0;
    void Serialize(CArchive& ar) override
    {
        // This writes or reads a class record of the node's own, after the one that came with the
        // object's tag. It must come before the fields in both directions, and on loading it
        // supplies the schema taken below.
        ar.SerializeClass(RUNTIME_CLASS(CTestNode));
        if (ar.IsStoring()) {
            ar << value;
            ar.WriteObject(next);
        } else {
            // The archive hands the schema out once and then answers -1, so it is kept here before
            // the fields are read.
            loadedSchema = ar.GetObjectSchema();
            ar >> value;
            // Reading the next node runs its Serialize inside this one, so a chain recurses once
            // for each node.
            ar >> next;
        }
    }
};
// The versionable flag is what lets records of an older schema reach Serialize instead of being
// refused.
IMPLEMENT_SERIAL(CTestNode, CObject, VERSIONABLE_SCHEMA | 3)

// Not versionable: any other stored schema is refused.
class CTestPlain : public CObject {
    DECLARE_SERIAL(CTestPlain)
public:
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(CTestPlain, CObject, 2)

// A cut family whose recorded bases differ from the C++ ones.
class CTestCut : public CObject {
    DECLARE_SERIAL(CTestCut)
public:
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(CTestCut, CObject, VERSIONABLE_SCHEMA | 1)

class CTestCrossCut : public CTestCut {
    DECLARE_SERIAL(CTestCrossCut)
};
IMPLEMENT_SERIAL(CTestCrossCut, CObject, VERSIONABLE_SCHEMA | 1) // recorded as a plain object

class CTestRadialCut : public CTestCut {
    DECLARE_SERIAL(CTestRadialCut)
};
// The recorded base is the C++ one here, so a reader asking for CTestCut accepts this class,
// unlike the cross cut.
IMPLEMENT_SERIAL(CTestRadialCut, CTestCut, VERSIONABLE_SCHEMA | 1)

// Fails part-way through reading, to show a half-read object is not leaked or kept.
class CTestFailing : public CObject {
    DECLARE_SERIAL(CTestFailing)
public:
    void Serialize(CArchive& ar) override
    {
        // Storing succeeds and writes nothing; the failure comes only on loading, once the object
        // has been created.
        if (ar.IsLoading())
            throw CArchiveException(CArchiveException::genericException);
    }
};
IMPLEMENT_SERIAL(CTestFailing, CObject, VERSIONABLE_SCHEMA | 1)

struct Loader {
    explicit Loader(const Bytes& b) : mem(b.data(), static_cast<UINT>(b.size())), ar(&mem, CArchive::load) {}
    // Declared before ar, which points to it, so it is built first and destroyed last.
    CMemFile mem;
    CArchive ar;
};

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The record of a class met for the first time: the tag 0xFFFF, the schema and the name's length
// as little-endian words, then the name without a terminator. Schema 3 with "CTestNode" gives FF
// FF 03 00 09 00 and nine letters, 15 bytes. The length's high byte is fixed at 0, so a name must
// stay below 256 characters.
Bytes classRecord(WORD schema, const std::string& name)
{
    Bytes b{0xFF, 0xFF, static_cast<BYTE>(schema), static_cast<BYTE>(schema >> 8), static_cast<BYTE>(name.size()), 0};
    return concat({b, text(name)});
}

// Runs the read on a fresh archive, so its index table starts empty. A read that finishes gives
// none; an exception of another type passes through and fails the test.
int causeOf(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    Loader l(bytes);
    try {
        read(l.ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

} // namespace

TEST(ArchiveStrings, LengthPrefixTakesTheShortestForm)
{
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // One byte holds a length up to 254. From 255 the byte 0xFF announces a word, and a word of
    // 0xFFFF announces a double word. 0xFFFE as that word marks wide text, so a length of 0xFFFE
    // already needs the longest form although it would fit a word.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        std::string s(c.length, 'x');
        // The letters cycle, so a block that was lost or shifted would show in the comparison.
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<char>('a' + i % 26);
        Bytes b = testsupport::StoreWith([&](CArchive& ar) { ar << CString(s); });
        ASSERT_EQ(b.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        Loader l(b);
        CString back;
        l.ar >> back;
        EXPECT_EQ(back.str(), s) << c.length;
        // Nothing may be left over, or the next value in an archive would be read from the wrong
        // place.
        EXPECT_EQ(l.ar.BytesLeft(), 0u);
    }
}

TEST(ArchiveStrings, WindowsBytesPassThroughAndWideTextBecomesThem)
{
    CString degrees("12\xB0 and m\xB2");
    Bytes b = testsupport::StoreWith([&](CArchive& ar) { ar << degrees; });
    Loader l(b);
    CString back;
    l.ar >> back;
    EXPECT_EQ(back, degrees);

    // Wide form: 0xFF, 0xFFFE, then a length counting UTF-16 units.
    Bytes wide{0xFF, 0xFE, 0xFF, 0x04, 'a', 0, 0xB0, 0, 0xAC, 0x20, 0x3A, 0x04};
    Loader w(wide);
    // The length 4 counts units, so eight bytes follow: 0x0061, 0x00B0, 0x20AC and 0x043A, low
    // byte first.
    w.ar >> back;
    EXPECT_EQ(back, CString("a\xB0\x80?")); // euro sign to 0x80, Cyrillic has no byte

    // The last unit that is its own byte, and the first that is not.
    Bytes edge{0xFF, 0xFE, 0xFF, 0x03, 0xFF, 0x00, 0x00, 0x01, 0x7F, 0x00};
    Loader e(edge);
    e.ar >> back;
    // 0x00FF keeps its value as a byte, 0x0100 has none and turns into a question mark, and 0x007F
    // after it shows that reading goes on at the right unit.
    EXPECT_EQ(back, CString("\xFF?\x7F"));

    // The way back: byte 0x80 is written as the euro sign's unit 0x20AC, not as 0x0080.
    Bytes rewritten = testsupport::StoreWith([&](CArchive& ar) { platform::WriteWideString(ar, CString("a\xB0\x80")); });
    EXPECT_EQ(rewritten, (Bytes{0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 0xB0, 0, 0xAC, 0x20}));
}

TEST(ArchiveValues, FixedWidthLittleEndian)
{
    Bytes b = testsupport::StoreWith([](CArchive& ar) {
        // The operand's type decides how many bytes are written, so the casts matter: 1, 2, 4, 4,
        // 8, 4, 8, 1 and 1, 33 in all.
        ar << BYTE(0x12) << WORD(0x3456) << 0x789ABCDE << DWORD(0x01020304) << LONGLONG(-2) << 1.0f << 1.0 << true
           << false;
    });
    Bytes expected{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF,
                   0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x01, 0x00};
    EXPECT_EQ(b, expected);

    Bytes boolByte{0x07};
    Loader l(boolByte);
    bool v = false;
    l.ar >> v;
    EXPECT_TRUE(v) << "any non-zero byte reads as true";
}

TEST(ArchiveValues, CountsAndTimes)
{
    // A count has no wide marker to avoid, so 0xFFFE still fits the word; 0xFFFF is the escape and
    // is itself written as the escape followed by a double word.
    EXPECT_EQ(testsupport::StoreWith([](CArchive& ar) { ar.WriteCount(0xFFFE); }), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(testsupport::StoreWith([](CArchive& ar) { ar.WriteCount(0xFFFF); }), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    // Both forms back to back, two bytes and then six, so the second count is right only if the
    // first took exactly its own bytes.
    Loader l(Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
    EXPECT_EQ(l.ar.ReadCount(), 0xFFFEu);
    EXPECT_EQ(l.ar.ReadCount(), 0xFFFFu);

    COleDateTime date(2024, 3, 15, 0, 0, 0);
    Bytes b = testsupport::StoreWith([&](CArchive& ar) { ar << CTime(1700000000) << date; });
    // The time takes 8 bytes; the date takes a 4-byte status and an 8-byte value.
    ASSERT_EQ(b.size(), 8u + 4u + 8u);
    Loader t(b);
    CTime ct;
    COleDateTime od;
    t.ar >> ct >> od;
    EXPECT_EQ(ct.GetTime(), 1700000000);
    EXPECT_EQ(od.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(od.GetYear(), 2024);
    EXPECT_EQ(od.GetMonth(), 3);
    EXPECT_EQ(od.GetDay(), 15);

    // Each stored status the type knows reads back as itself; any other is a date that
    // is not valid.
    for (const auto& [stored, read] : std::vector<std::pair<int, COleDateTime::DateTimeStatus>>{
             {-1, COleDateTime::error}, {2, COleDateTime::null}, {101, COleDateTime::invalid},
             {-7, COleDateTime::invalid}}) {
        // Writing an int and a double by hand gives the layout of a stored date, so any status can
        // be put in front of the value.
        Loader d(testsupport::StoreWith([&](CArchive& ar) { ar << stored << 0.0; }));
        COleDateTime status;
        d.ar >> status;
        EXPECT_EQ(status.GetStatus(), read) << stored;
    }
}

TEST(ArchiveObjects, SecondObjectOfAClassRefersToTheClassByIndex)
{
    CTestNode a, b;
    a.value = 1;
    b.value = 2;
    // Each node is written as its class, the class again from its own Serialize, its value and a
    // null next. The first node spells the class out once and then refers to it by 0x8001; the
    // second uses that reference both times.
    Bytes bytes = testsupport::StoreWith([&](CArchive& ar) {
        ar << &a;
        ar << &b;
    });
    // class 1, object 2; the second object's class is tag 0x8001, its index 3.
    Bytes expected = concat({classRecord(3, "CTestNode"), {0x01, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
                             {0x01, 0x80}, {0x01, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}});
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveObjects, SharedReferencesAndNullsReadBackAsOneGraph)
{
    CTestNode a, b;
    a.value = 7;
    b.value = 8;
    a.next = &b;
    b.next = &a; // a cycle
    Bytes bytes = testsupport::StoreWith([&](CArchive& ar) {
        ar << &a;
        ar << &b;
        ar << static_cast<const CObject*>(nullptr);
    });
    Loader l(bytes);
    CTestNode* ra = nullptr;
    CTestNode* rb = nullptr;
    // Starts as a non-null value that is never dereferenced, so the null read from the archive can
    // be told from a pointer left untouched.
    CObject* none = reinterpret_cast<CObject*>(1);
    // Reading the first node also reads the second through next, whose own next refers back to the
    // first. That works only if a node is entered in the index table before its Serialize runs.
    // The second read then finds a reference and creates nothing.
    l.ar >> ra >> rb >> none;
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(ra->value, 7);
    EXPECT_EQ(ra->next, rb);
    EXPECT_EQ(rb->next, ra);
    EXPECT_EQ(rb->value, 8);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ra->loadedSchema, 3u);
    // Two objects were created however many references name them, so there are two deletes.
    delete ra;
    delete rb;
}

TEST(ArchiveObjects, OlderVersionableSchemaIsHandedToTheReaderOnce)
{
    // Each object's own Serialize repeats its class record as a back reference (0x8001).
    Bytes bytes = concat({classRecord(1, "CTestNode"), {0x01, 0x80, 0x05, 0, 0, 0, 0x00, 0x00},
                          {0x01, 0x80, 0x01, 0x80, 6, 0, 0, 0, 0, 0}});
    // Both nodes carry schema 1, older than the 3 the class is registered with, and have the
    // values 5 and 6 and no next.
    Loader l(bytes);
    CTestNode* first = nullptr;
    CTestNode* second = nullptr;
    l.ar >> first >> second;
    EXPECT_EQ(first->loadedSchema, 1u);
    EXPECT_EQ(second->loadedSchema, 1u) << "the stored schema sticks to later references of the class";
    EXPECT_EQ(l.ar.GetObjectSchema(), static_cast<UINT>(-1));
    delete first;
    delete second;

    // SerializeClass on its own: the schema once, then -1.
    Loader m(classRecord(2, "CTestNode"));
    // On loading, this reads a class record with no object after it.
    m.ar.SerializeClass(RUNTIME_CLASS(CTestNode));
    EXPECT_EQ(m.ar.GetObjectSchema(), 2u);
    EXPECT_EQ(m.ar.GetObjectSchema(), static_cast<UINT>(-1));
}

TEST(ArchiveObjects, DeepCopyThroughAMemoryArchive)
{
    CTestNode a, b;
    a.value = 11;
    b.value = 12;
    a.next = &b;
    CMemFile mem;
    {
        CArchive out(&mem, CArchive::store);
        // Calling Serialize directly writes no object tag for the node itself, so the bytes can be
        // read into an existing object; next still goes through the object table.
        a.Serialize(out);
    }
    // Writing left the position at the end, so it must go back before the second archive reads.
    // The inner scope has ended the storing archive by then.
    mem.SeekToBegin();
    CTestNode copy;
    {
        CArchive in(&mem, CArchive::load);
        copy.Serialize(in);
    }
    EXPECT_EQ(copy.value, 11);
    ASSERT_NE(copy.next, nullptr);
    // The copy has a next node of its own, not a pointer to the source's.
    EXPECT_NE(copy.next, &b);
    EXPECT_EQ(copy.next->value, 12);
    // The copy itself is on the stack; only the node read behind it was allocated.
    delete copy.next;
}

TEST(ArchiveObjects, RecordedBaseDecidesWhatAReaderAccepts)
{
    CTestRadialCut radial;
    CTestCrossCut cross;
    Bytes radialBytes = testsupport::StoreWith([&](CArchive& ar) { ar << &radial; });
    Bytes crossBytes = testsupport::StoreWith([&](CArchive& ar) { ar << &cross; });

    Loader r(radialBytes);
    // The requested class is a filter on the recorded base chain. The object created is still the
    // class named in the record, which the cast below confirms.
    CObject* got = r.ar.ReadObject(RUNTIME_CLASS(CTestCut));
    EXPECT_NE(dynamic_cast<CTestRadialCut*>(got), nullptr);
    delete got;

    // In C++ the cross cut derives from CTestCut, but its record names CObject as base, and the
    // record decides.
    EXPECT_EQ(causeOf(crossBytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CTestCut)); }),
              CArchiveException::badClass);
    EXPECT_TRUE(RUNTIME_CLASS(CTestRadialCut)->IsDerivedFrom(RUNTIME_CLASS(CTestCut)));
    EXPECT_FALSE(RUNTIME_CLASS(CTestCrossCut)->IsDerivedFrom(RUNTIME_CLASS(CTestCut)));
}

TEST(ArchiveErrors, DamagedOrHostileInputRaisesTheRightCause)
{
    CTestNode node;
    node.value = 3;
    // The node takes 23 bytes: 15 of class record, 2 for the class again, 4 of value and 2 for the
    // null next. Cutting off 3 ends inside the value; keeping 9 ends after the third letter of the
    // class name.
    Bytes good = testsupport::StoreWith([&](CArchive& ar) { ar << &node; });
    auto readNode = [](CArchive& ar) {
        CTestNode* n = nullptr;
        ar >> n;
        delete n;
    };
    // For input whose second object is bad: the first has been read by then and is deleted before
    // the exception goes on to causeOf.
    auto readTwoNodes = [](CArchive& ar) {
        CTestNode* first = nullptr;
        CTestNode* second = nullptr;
        try {
            ar >> first >> second;
        } catch (...) {
            delete first;
            throw;
        }
        delete first;
        delete second;
    };
    auto readString = [](CArchive& ar) {
        CString s;
        ar >> s;
    };

    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
        int cause;
    };
    // Classes and objects share one run of indices. A tag with the 0x8000 bit names a class and
    // one without it names an object, so 0x8005 asks for class 5 and 0x0009 for object 9. Index 1
    // is the class of the first node, which is why the tag 0x0001 is refused as an object.
    const Case cases[] = {
        {"truncated body", Bytes(good.begin(), good.end() - 3), readNode, CArchiveException::endOfFile},
        {"truncated class name", Bytes(good.begin(), good.begin() + 9), readNode, CArchiveException::endOfFile},
        {"empty archive", Bytes{}, readNode, CArchiveException::endOfFile},
        {"unknown class", concat({classRecord(1, "CNoSuchClass"), {0, 0, 0, 0}}), readNode,
         CArchiveException::badClass},
        {"class name too long", concat({{0xFF, 0xFF, 1, 0, 200, 0}, Bytes(200, 'A')}), readNode,
         CArchiveException::badClass},
        {"wrong schema on a plain class", classRecord(1, "CTestPlain"),
         [](CArchive& ar) { delete ar.ReadObject(nullptr); }, CArchiveException::badSchema},
        {"class off the requested chain", concat({classRecord(3, "CTestNode"), {0, 0, 0, 0, 0, 0}}),
         [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CTestPlain)); }, CArchiveException::badClass},
        {"class index never defined", Bytes{0x05, 0x80}, readNode, CArchiveException::badIndex},
        {"object index never defined", Bytes{0x09, 0x00}, readNode, CArchiveException::badIndex},
        // After one node the entries are 1 (its class) and 2 (the node): 3 is one past the last.
        {"object index equal to the entries read", concat({good, {0x03, 0x00}}), readTwoNodes,
         CArchiveException::badIndex},
        {"class index equal to the entries read", concat({good, {0x03, 0x80}}), readTwoNodes,
         CArchiveException::badIndex},
        {"object tag naming a class entry", concat({classRecord(3, "CTestNode"), {0, 0, 0, 0, 0, 0}, {0x01, 0x00}}),
         readTwoNodes, CArchiveException::badIndex},
        {"hostile string length", Bytes{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'a', 'b'}, readString,
         CArchiveException::endOfFile},
        {"hostile wide length", Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, readString,
         CArchiveException::endOfFile},
        // A doubled length of 2^63 or more wraps to a small byte count.
        {"wide length of 2^63", Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x80, 'a', 0},
         readString, CArchiveException::endOfFile},
        {"wide length of 2^63 + 1", Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0x80, 'a', 0},
         readString, CArchiveException::endOfFile},
        {"serialize fails part-way", concat({classRecord(1, "CTestFailing")}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::genericException},
    };
    // The two longest wide lengths show why the length must be checked before it is doubled: 2^63
    // units would wrap to 0 bytes and 2^63 + 1 to 2 bytes, just what is left in the input, so both
    // would seem to fit.
    for (const Case& c : cases)
        EXPECT_EQ(causeOf(c.bytes, c.read), c.cause) << c.what;
}

// Each node reads the next inside its own Serialize, so a stored chain nests as deep
// as it is long.
TEST(ArchiveErrors, NestingBeyondTheLimitIsRefusedNotOverflowed)
{
    CTestNode last;
    const Bytes one = testsupport::StoreWith([&](CArchive& ar) { ar << &last; });
    // Every later node: its class by index twice (object tag, own class record), its value.
    const Bytes link{0x01, 0x80, 0x01, 0x80, 0, 0, 0, 0};
    // Builds the stored form of a chain without making the nodes. The null next at the end of the
    // single node is cut off, so that the first tag of each link takes its place as the next
    // object, and one null closes the chain. Two nodes give 21 + 8 + 2 = 31 bytes.
    auto chain = [&](int nodes) {
        Bytes b(one.begin(), one.end() - 2);
        for (int i = 1; i < nodes; ++i)
            b.insert(b.end(), link.begin(), link.end());
        b.insert(b.end(), {0, 0});
        return b;
    };
    CTestNode first, second;
    first.next = &second;
    // The bytes built by hand must equal what the archive writes, or the depth checks below would
    // be testing some other damage.
    ASSERT_EQ(chain(2), testsupport::StoreWith([&](CArchive& ar) { ar << &first; }));

    // Deletes the chain in a loop. The length is checked only when the read succeeds; a refusal
    // leaves at the read.
    auto readChain = [](CArchive& ar) {
        CTestNode* n = nullptr;
        ar >> n;
        int length = 0;
        while (n) {
            CTestNode* next = n->next;
            delete n;
            n = next;
            ++length;
        }
        EXPECT_EQ(length, CArchive::nMaxObjectDepth);
    };
    // The limit itself is accepted and one more is refused. The chain of 200000 must end in the
    // same error, not use up the stack.
    EXPECT_EQ(causeOf(chain(CArchive::nMaxObjectDepth), readChain), CArchiveException::none);
    EXPECT_EQ(causeOf(chain(CArchive::nMaxObjectDepth + 1), readChain), CArchiveException::badIndex);
    EXPECT_EQ(causeOf(chain(200000), readChain), CArchiveException::badIndex);

    // Depth is nesting, not a count of objects: two chains of 600 side by side read.
    std::vector<CTestNode> nodes(1200);
    // The link from node 599 to node 600 is left out, which gives the chains 0 to 599 and 600 to
    // 1199.
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        if (i != 599)
            nodes[i].next = &nodes[i + 1];
    // The depth has to come back down after the first chain for the second to be read.
    Loader l(testsupport::StoreWith([&](CArchive& ar) { ar << &nodes[0] << &nodes[600]; }));
    for (int c = 0; c < 2; ++c) {
        CTestNode* n = nullptr;
        ASSERT_NO_THROW(l.ar >> n);
        for (int length = 0; n; ++length) {
            CTestNode* next = n->next;
            delete n;
            n = next;
            // The last node of a chain is reached at length 599, so a node too many stops the test
            // here.
            ASSERT_LT(length, 600);
        }
    }
}

TEST(ArchiveErrors, WrongDirectionIsRefused)
{
    CMemFile mem;
    CArchive out(&mem, CArchive::store);
    int v = 0;
    try {
        out >> v;
        // Reached only if the read raised nothing.
        FAIL();
    } catch (const CArchiveException& e) {
        // The cause names what the archive can do: one that stores is writeOnly, one that loads is
        // readOnly.
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    Loader in(Bytes{1, 2, 3, 4});
    try {
        in.ar << 5;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(ArchiveFiles, PathIsKnownAndAFailedSaveLeavesTheOldFile)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("quorr-archive-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "design.bin").string();

    CTestNode node;
    node.value = 42;
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        EXPECT_EQ(ar.m_strFileName, CString(path.c_str()));
        ar << &node;
        // The archive is closed before the file it writes to, so that what it still holds can
        // reach the file.
        ar.Close();
        f.Close();
    }
    auto size = fs::file_size(path);

    try {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString(std::string(10000, 'z'));
        ar.GetFile(); // flushed to the temporary file, not to the design
        // Neither archive nor file has been closed, so both are destroyed while the exception
        // unwinds, and that must not put the unfinished save in place of the design.
        throw std::runtime_error("disk pulled");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fs::file_size(path), size);
    // The one entry left in the folder is design.bin.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";

    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    // This changes the name the archive reports; reading goes on from the file that is open.
    ar.SetFilePath("renamed.bin");
    EXPECT_EQ(ar.GetFilePath(), CString("renamed.bin"));
    CTestNode* back = nullptr;
    ar >> back;
    EXPECT_EQ(back->value, 42);
    delete back;

    CFileException err;
    CFile missing;
    // Open reports a failure through its result and the error object passed in, where the
    // constructor throws.
    EXPECT_FALSE(missing.Open((dir / "nope.bin").string().c_str(), CFile::modeRead, &err));
    EXPECT_EQ(err.m_cause, CFileException::fileNotFound);
    fs::remove_all(dir);
}

TEST(ArchiveFiles, FileMessagesReadAsSentencesAndAFolderIsNoFile)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("quorr-messages-" + std::to_string(::getpid()));
    // A folder is given a file's extension, so the name alone cannot tell the two apart.
    fs::create_directories(dir / "folder.KLD");
    const std::string folder = (dir / "folder.KLD").string();
    const std::string missing = (dir / "missing.KLD").string();
    CFileException err;
    CFile file;
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &err));
    EXPECT_EQ(err.GetErrorMessage(), CString((missing + " was not found.").c_str()));
    EXPECT_FALSE(file.Open(folder.c_str(), CFile::modeRead, &err));
    EXPECT_EQ(err.GetErrorMessage(), CString((folder + " is a folder, not a file.").c_str()));
    try {
        // The constructor has no result to return, so the same failure arrives as an exception,
        // with accessDenied as its cause.
        CFile thrown(folder.c_str(), CFile::modeRead);
        ADD_FAILURE() << "a folder opened as a file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    const struct {
        int cause;
        const char* message;
    } others[] = {
        {CFileException::badPath, "x.KLD contains an invalid path."},
        {CFileException::accessDenied, "Access to the file was denied: x.KLD."},
        {CFileException::hardIO, "A hardware I/O error was reported while accessing x.KLD."},
        {CFileException::none, "No error occurred."},
    };
    // The exceptions are built directly, without a file. Each message names the file except the
    // one for no error.
    for (const auto& o : others)
        EXPECT_EQ(CFileException(o.cause, 0, "x.KLD").GetErrorMessage(), CString(o.message)) << o.message;
    fs::remove_all(dir);
}

TEST(ClassRegistry, DeclaredTableKeepsOrderAndLinkedClassesTakeOver)
{
    // The child names its base by text, and that base stands earlier in the table. CTestNode is
    // also a class of this program, to show which of the two is found.
    const platform::DeclaredClass table[] = {
        {"CTestDeclaredOnly", 4, "CObject"},
        {"CTestNode", 3, "CObject"},
        {"CTestDeclaredChild", 1, "CTestDeclaredOnly"},
    };
    platform::DeclareClasses(table, 3);
    EXPECT_EQ(CRuntimeClass::FromName("CTestNode"), RUNTIME_CLASS(CTestNode));
    CRuntimeClass* declared = CRuntimeClass::FromName("CTestDeclaredChild");
    ASSERT_NE(declared, nullptr);
    // The table gives the plain number 1, and declaring the class adds the versionable flag.
    EXPECT_EQ(declared->m_wSchema, VERSIONABLE_SCHEMA | 1);
    EXPECT_TRUE(declared->IsDerivedFrom(CRuntimeClass::FromName("CTestDeclaredOnly")));
    // A class declared by name has nothing to construct, so the result is null.
    EXPECT_EQ(declared->CreateObject(), nullptr);

    int first = -1, child = -1;
    for (int i = 0; i < platform::RegisteredClassCount(); ++i) {
        std::string n = platform::RegisteredClassName(i);
        if (n == "CTestDeclaredOnly")
            first = i;
        if (n == "CTestDeclaredChild")
            child = i;
    }
    // The order of the table is kept in the registry. A child that was not found would still be -1
    // and fail here.
    EXPECT_LT(first, child);

    // A class known only by name cannot be built from an archive.
    EXPECT_EQ(causeOf(classRecord(1, "CTestDeclaredChild"), [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::badClass);
}

TEST(MemFile, GrowsOverwritesFillsGapsAndHandsItsBytesOver)
{
    CMemFile mem;
    std::vector<BYTE> written;
    // Enough writes that the buffer moves several times.
    for (int i = 0; i < 300000; ++i) {
        // Multiplying by 7 steps through all 256 byte values before repeating, so a byte lost or
        // moved when the buffer grows would show.
        const BYTE b = static_cast<BYTE>(i * 7);
        mem.Write(&b, 1);
        written.push_back(b);
    }
    EXPECT_EQ(mem.Bytes(), written);

    const BYTE over[2] = {0xAA, 0xBB};
    // The two bytes replace those at 10 and 11, and the length stays as it was.
    mem.Seek(10, CFile::begin);
    mem.Write(over, 2);
    written[10] = 0xAA;
    written[11] = 0xBB;
    // The position is now four past the end. The one-byte write fills the gap with zeros and then
    // adds its byte, so the file grows by five.
    mem.Seek(4, CFile::end);
    mem.Write(over, 1);
    written.insert(written.end(), {0, 0, 0, 0, 0xAA});
    EXPECT_EQ(mem.GetLength(), written.size());
    EXPECT_EQ(mem.Bytes(), written);

    BYTE read[3] = {};
    mem.Seek(9, CFile::begin);
    EXPECT_EQ(mem.Read(read, 3), 3u);
    // Reading began at 9, so the second byte read is the one overwritten at 10.
    EXPECT_EQ(read[1], 0xAA);

    // The buffer now belongs to the caller, who releases it with free, and the file is left empty.
    // No length comes with the pointer, so it must be known beforehand.
    BYTE* handed = mem.Detach();
    ASSERT_NE(handed, nullptr);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), handed));
    std::free(handed);
    EXPECT_EQ(mem.GetLength(), 0u);
    EXPECT_TRUE(mem.Bytes().empty());
}
