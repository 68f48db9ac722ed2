// The library containers: keys, ownership and copies, and the count-line text files.
#include "settings/LibraryTemplate.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A library entry of the simplest kind: its line is "<name>" or "<name>:<value>";
// a line starting with "!" is not an entry. Counts its live instances, so that a
// lost or twice-deleted entry shows.
struct TestEntry {
    static int live;

    CString name;
    int id = 0;
    bool user = false;

    TestEntry() { ++live; }
    explicit TestEntry(const CString& n) : name(n), id(sumOf(n)) { ++live; }
    // Copies the id as it stands rather than working it out from the name, so an id set by withId
    // or raised by update_id survives a library copy.
    TestEntry(const TestEntry& o) : name(o.name), id(o.id), user(o.user) { ++live; }
    ~TestEntry() { --live; }

    // Bytes count as signed: "ab" gives 97 + 98 = 195, while a byte of 0xB2 adds 178 - 256 = -78.
    static int sumOf(const CString& n)
    {
        int sum = 0;
        for (char c : n.str())
            sum += static_cast<signed char>(c);
        return sum;
    }

    bool FromStr(const CString& line)
    {
        if (line.IsEmpty() || line[0] == '!')
            return false;
        name = line;
        id = sumOf(name);
        return true;
    }
    void ToStr(CString& line) const { line = name; }
    const CString& GetName() const { return name; }
    int GetId() const { return id; }
    // Raises the id by one step a call; the id-keyed library relies on this to move an entry off a
    // taken key.
    void update_id() { ++id; }
    bool IsUserData() const { return user; }
    void SetUserData(bool u) { user = u; }
};
int TestEntry::live = 0;

// Replaces the id summed from the name, so a test can choose the key. The entry is the caller's
// until a library's Add takes it over.
TestEntry* withId(const char* name, int id)
{
    auto* e = new TestEntry(name);
    e->id = id;
    return e;
}

// Lists the names in the library's own iteration order, so comparing the result with a vector
// checks the order as well as the contents.
template <class Library>
std::vector<CString> names(const Library& lib)
{
    std::vector<CString> out;
    for (const auto& item : lib)
        out.push_back(item.second->GetName());
    return out;
}

class LibraryTemplateTest : public ::testing::Test {
protected:
    // Runs after the libraries local to the test body have gone out of scope, so a positive count
    // means an entry was never deleted and a negative one that an entry was deleted twice.
    void TearDown() override { EXPECT_EQ(TestEntry::live, 0) << "entries leaked or deleted twice"; }
    testsupport::ScratchFolder folder;
};

TEST_F(LibraryTemplateTest, TakenIdIsRaisedUntilFreeAndTheEntryKeepsIt)
{
    LibraryTemplate<TestEntry> lib;
    lib.Add(withId("a", 500));
    lib.Add(withId("b", 501));
    TestEntry* third = withId("c", 500);
    // 500 is taken and 501 is taken too, so the id goes up twice to 502, and the entry itself
    // carries the new key.
    EXPECT_TRUE(lib.Add(third));
    EXPECT_EQ(third->GetId(), 502);
    EXPECT_EQ(lib.Find(502), third);
    EXPECT_EQ(lib.Find(503), nullptr);
    EXPECT_EQ(lib.GetCount(), 3);
}

TEST_F(LibraryTemplateTest, AddingAnEntryTwiceKeepsOneCopy)
{
    LibraryTemplate<TestEntry> lib;
    TestEntry* e = withId("a", 7);
    lib.Add(e);
    // The same pointer again is no clash with itself: its id stays 7 instead of rising to 8.
    lib.Add(e);
    EXPECT_EQ(lib.GetCount(), 1);
    EXPECT_EQ(e->GetId(), 7);
}

TEST_F(LibraryTemplateTest, FindsByNameInIdOrderCaseSensitively)
{
    LibraryTemplate<TestEntry> lib;
    lib.Add(withId("Kevlar", 9));
    TestEntry* first = withId("Carbon", 3);
    lib.Add(first);
    lib.Add(withId("Carbon", 5));
    EXPECT_EQ(lib.Find(CString("Carbon")), first);
    EXPECT_EQ(lib.Find(CString("carbon")), nullptr);
}

TEST_F(LibraryTemplateTest, CopiesOwnTheirEntries)
{
    LibraryTemplate<TestEntry> ids;
    ids.Add(withId("a", 1));
    ids.Add(withId("b", 1)); // stored under 2
    LibraryTemplateStr<TestEntry> byName;
    byName.Add(new TestEntry("x"));
    LibraryMap<TestEntry> map;
    map.Add(new TestEntry("m"));
    {
        LibraryTemplate<TestEntry> idsCopy(ids);
        LibraryTemplateStr<TestEntry> byNameCopy;
        byNameCopy = byName;
        LibraryMap<TestEntry> mapCopy = map;
        ASSERT_EQ(idsCopy.GetCount(), 2);
        EXPECT_NE(idsCopy.Find(2), ids.Find(2));
        EXPECT_EQ(idsCopy.Find(2)->GetId(), 2);
        EXPECT_NE(byNameCopy.Find("x"), byName.Find("x"));
        EXPECT_NE(mapCopy.Find(1), map.Find(1));
        idsCopy.Find(1)->name = "changed";
        EXPECT_EQ(ids.Find(1)->name, "a");
        ids = idsCopy; // the old entries go, copies of the copy come
        EXPECT_EQ(ids.Find(1)->name, "changed");
    }
    EXPECT_EQ(ids.GetCount(), 2);
    // Two entries in ids, one in byName and one in map; the copies and the replaced entries of ids
    // are gone.
    EXPECT_EQ(TestEntry::live, 4);
}

TEST_F(LibraryTemplateTest, NameKeyedLibraryOrdersByteWiseAndLaterEntryWins)
{
    LibraryTemplateStr<TestEntry> lib;
    lib.Add(new TestEntry("\xB2 section")); // a Windows-1252 byte sorts after ASCII
    lib.Add(new TestEntry("b"));
    lib.Add(new TestEntry("B"));
    TestEntry* earlier = new TestEntry("a");
    lib.Add(earlier);
    TestEntry* later = new TestEntry("a");
    later->user = true;
    lib.Add(later);
    // As unsigned bytes the order is B 66, a 97, b 98, 0xB2 178; compared as signed char, 0xB2
    // would be -78 and come first.
    EXPECT_EQ(names(lib), (std::vector<CString>{"B", "a", "b", "\xB2 section"}));
    EXPECT_EQ(lib.Find("a"), later);
    // The displaced entry stays valid for whoever found it before.
    EXPECT_EQ(earlier->GetName(), "a");
    // Both entries named "a" have to be released by the library in the end, the displaced one
    // included, or TearDown finds one left.
    lib.clear();
    EXPECT_EQ(lib.GetCount(), 0);
}

TEST_F(LibraryTemplateTest, NextFreeKeyFillsTheFirstGapAboveTheSmallestKey)
{
    struct Case {
        std::vector<int> keys;
        int expected;
    };
    // The search starts at the smallest key, not at 1: {2, 3} gives 4, while {1, 3, 4, 7} gives 2.
    // With no keys the answer is 1.
    const Case cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{1, 2, 4}, 3}, {{2, 3}, 4}, {{5}, 6}, {{1, 3, 4, 7}, 2}};
    for (const Case& c : cases) {
        LibraryMap<TestEntry> map;
        // Entries land at 1, 2, 3...; erase the keys the case does not hold.
        const int top = c.keys.empty() ? 0 : c.keys.back();
        // The keys are listed in ascending order, so the last is the highest. For {2, 3} this loop
        // adds 1 to 3 and the next one erases 1.
        for (int k = 1; k <= top; ++k)
            map.Add(new TestEntry("e"));
        for (int k = 1; k <= top; ++k)
            if (std::find(c.keys.begin(), c.keys.end(), k) == c.keys.end())
                map.erase(k);
        EXPECT_EQ(map.NextFreeKey(), c.expected) << "keys " << ::testing::PrintToString(c.keys);
    }
}

TEST_F(LibraryTemplateTest, ReadsAtMostTheCountedLinesDroppingUnparsableOnes)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<CString> entries;
    };
    const Case cases[] = {
        {"count above the lines", "5\r\nab\r\ncd\r\n", {"ab", "cd"}},
        {"bad line counts", "5\nab\n!bad\ncd\nef\n", {"ab", "cd", "ef"}},
        {"surplus lines unread", "2\nab\ncd\nef\n", {"ab", "cd"}},
        {"count swallows blank lines and leading blanks", "2\n\n\n   ab\ncd\n", {"ab", "cd"}},
        {"last line without line end", "2\nab\ncd", {"ab", "cd"}},
        {"no count", "ab\ncd\n", {}},
        {"negative count", "-3\nab\n", {}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        LibraryTemplateStr<TestEntry> lib;
        const std::string path = folder.WriteBytes("lib.txt", c.bytes);
        // True says that the file was opened, not that it gave entries: the cases with no count or
        // an empty file return true as well.
        EXPECT_TRUE(lib.AppendFromTextFile(path.c_str(), true)) << c.name;
        EXPECT_EQ(names(lib), c.entries) << c.name;
        for (const auto& item : lib)
            EXPECT_TRUE(item.second->IsUserData()) << c.name;
    }
}

TEST_F(LibraryTemplateTest, MissingFileLeavesTheLibraryUnchanged)
{
    LibraryTemplate<TestEntry> lib;
    lib.Add(withId("a", 1));
    EXPECT_FALSE(lib.AppendFromTextFile((folder / "none.txt").c_str(), false));
    EXPECT_EQ(lib.GetCount(), 1);
}

TEST_F(LibraryTemplateTest, WritesTheCountAndTheLinesOfOneOwnerWithCrLf)
{
    LibraryTemplate<TestEntry> lib;
    lib.Add(withId("factory", 1));
    TestEntry* mine = withId("mine", 2);
    mine->user = true;
    lib.Add(mine);
    TestEntry* also = withId("also mine", 3);
    also->user = true;
    lib.Add(also);
    const std::string path = folder / "lib_user.txt";
    // The flag picks the owner: only the two user entries are written, so the count line says 2
    // although the library holds 3.
    ASSERT_TRUE(lib.WriteToTextFile(path.c_str(), true));
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), "2\r\nmine\r\nalso mine\r\n");

    LibraryTemplate<TestEntry> back;
    back.AppendFromTextFile(path.c_str(), true);
    EXPECT_EQ(names(back).size(), 2u);
}

TEST_F(LibraryTemplateTest, EmptyLibraryOrUnwritablePathLeavesFilesAlone)
{
    const std::string path = folder.WriteBytes("lib_user.txt", "1\nold\n");
    LibraryTemplate<TestEntry> empty;
    // An empty library returns false without touching the file, so the old contents stay.
    EXPECT_FALSE(empty.WriteToTextFile(path.c_str(), true));
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), "1\nold\n");

    LibraryTemplate<TestEntry> lib;
    lib.Add(withId("a", 1));
    EXPECT_FALSE(lib.WriteToTextFile((folder / "no/such/folder/lib.txt").c_str(), false));
}

// Entries without a user flag of their own go whole to the "_user" file.
struct FlaglessEntry {
    // There is no id and no user flag here, so this also shows that the name-keyed library builds
    // for an entry type without them.
    CString name;
    bool FromStr(const CString& line)
    {
        name = line;
        return true;
    }
    void ToStr(CString& line) const { line = name; }
    const CString& GetName() const { return name; }
};

TEST_F(LibraryTemplateTest, EntriesWithoutUserFlagAreAllTheUsers)
{
    LibraryTemplateStr<FlaglessEntry> lib;
    const std::string in = folder.WriteBytes("complib_user.txt", "2\nply a\nply b\n");
    lib.AppendFromTextFile(in.c_str(), false);
    ASSERT_EQ(lib.GetCount(), 2);
    const std::string userFile = folder / "user.txt";
    const std::string factoryFile = folder / "factory.txt";
    ASSERT_TRUE(lib.WriteToTextFile(userFile.c_str(), true));
    ASSERT_TRUE(lib.WriteToTextFile(factoryFile.c_str(), false));
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(userFile), "2\r\nply a\r\nply b\r\n");
    // Nothing belongs to the factory, yet the library is not empty, so the file is written with a
    // count of zero.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(factoryFile), "0\r\n");
}

} // namespace
