/*
 * Checks that settings written through a CWinApp come back unchanged from the store behind it. The
 * parameterised tests run the same calls over a memory store and an INI file, reopening the file
 * between write and read so that values must survive on disk. The IniProfile tests look at the
 * file itself: its exact text, hand-written input, a second writer, and reads or writes that fail.
 * The rest cover the default profile path, which application is current, and batches that hold
 * writes back until they end.
 */
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "support/OwnedArray.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using testsupport::ScratchFolder;

// Each profile test runs once on the memory store and once on an INI file.
struct StoreKind {
    // Becomes the last part of the test's name, so it may hold only characters that GoogleTest
    // allows there.
    const char* name;
    bool ini;
};

// Gives each test an application with a fresh store of the kind its parameter asks for, in a
// scratch folder of its own, so no test sees another's values.
class ProfileTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { m_app.SetProfileStore(makeStore()); }

    std::unique_ptr<platform::ProfileStore> makeStore()
    {
        if (GetParam().ini)
            return std::make_unique<platform::IniProfileStore>(IniPath().c_str());
        return std::make_unique<platform::MemoryProfileStore>();
    }

    // A second application reading the same profile, as the next run of the program would.
    void Reopen()
    {
        // A new memory store would start empty, so that one stays in place; for the INI file the
        // new store has to read back what was written.
        if (GetParam().ini)
            m_app.SetProfileStore(makeStore());
    }

    // The subfolder is not made by the fixture, so the first write has to create it.
    std::string IniPath() const { return m_dir / "VeltStudio/Test.ini"; }

    // Declared before the application, and so destroyed after it: the folder is still there while
    // the application and its store go away.
    ScratchFolder m_dir;
    CWinApp m_app{"ProfileTest"};
};

TEST_P(ProfileTest, IntegersRoundTripAndAMissingKeyGivesTheDefault)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
    // minus sign would be applied to a wider literal.
    const int values[] = {0, 1, -1, 42, 2147483647, -2147483647 - 1};
    for (int v : values) {
        ASSERT_TRUE(m_app.WriteProfileInt("ApplicationSettings", "NumberingStyle", v));
        Reopen();
        EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "NumberingStyle", 7), v);
    }
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "NoSuchKey", 7), 7);
    EXPECT_EQ(m_app.GetProfileInt("NoSuchSection", "NumberingStyle", -3), -3);
}

TEST_P(ProfileTest, TextsRoundTripWhateverBytesTheyHold)
{
    // Each text would be damaged by a plain key=value line: outer blanks look like padding, line
    // breaks would end the entry, and a backslash could be taken for an escape. The text \x41 must
    // return as those four characters, not as the letter A.
    const std::string values[] = {
        "",
        "curves.txt",
        "C:\\Users\\sails\\VeltStudio\\curves.txt",
        "  leading and trailing  ",
        "\ttab\t",
        "two\r\nlines\nand\ra lone CR",
        "key=value; not a comment # nor this",
        "[not a section]",
        "\\x41 is not an escape here \\",
        "deg\xB0 sq\xB2 \x01\x7F",
        " ",
    };
    for (const std::string& v : values) {
        ASSERT_TRUE(m_app.WriteProfileString("ApplicationSettings", "CurveLibFileName", v.c_str()));
        Reopen();
        EXPECT_EQ(m_app.GetProfileString("ApplicationSettings", "CurveLibFileName", "default").str(), v);
    }
    EXPECT_EQ(m_app.GetProfileString("ApplicationSettings", "Missing", "fallback"), "fallback");
    // Without a third argument the default is the empty text.
    EXPECT_EQ(m_app.GetProfileString("ApplicationSettings", "Missing"), "");
}

TEST_P(ProfileTest, KeysAndSectionsWithOddCharactersRoundTrip)
{
    // Unescaped, these would change the meaning of a line: an equals sign ends the key early, a
    // leading semicolon or hash makes a comment, and a leading bracket opens a section. The
    // bracket in the section name would likewise close its header too soon.
    const char* keys[] = {"3DSurface", "a=b", ";semi", "#hash", "[bracket", " spaced ", "x\\y"};
    int i = 0;
    for (const char* k : keys)
        ASSERT_TRUE(m_app.WriteProfileInt("Odd]Section", k, ++i));
    Reopen();
    i = 0;
    // The counter restarts, so the keys are expected to hold 1 to 7 in the order they were
    // written; two keys that collapsed into one would show here.
    for (const char* k : keys)
        EXPECT_EQ(m_app.GetProfileInt("Odd]Section", k, -1), ++i) << k;
}

TEST_P(ProfileTest, BinaryValuesRoundTripExactly)
{
    // A colour (four floats), a rectangle (four ints) and every byte value.
    const float colour[4] = {0.985f, 0.985f, 1.0f, 0.7f};
    // Stored as raw bytes, four floats of 4 bytes giving the 16 checked below, so the colour
    // returns bit for bit without passing through decimal text.
    ASSERT_TRUE(m_app.WriteProfileBinary("ColourSettings", "3DBackground", reinterpret_cast<const BYTE*>(colour),
                                         sizeof colour));
    std::vector<BYTE> all(256);
    for (int b = 0; b < 256; ++b)
        all[static_cast<size_t>(b)] = static_cast<BYTE>(b);
    ASSERT_TRUE(m_app.WriteProfileBinary("ApplicationSettings", "AllBytes", all.data(), 256));
    // An empty value is still a value: it reads back as true with size 0, unlike a missing key,
    // which gives false.
    ASSERT_TRUE(m_app.WriteProfileBinary("ApplicationSettings", "Empty", nullptr, 0));
    Reopen();

    testsupport::OwnedArray<BYTE> data;
    UINT size = 0;
    // As in MFC, the call allocates the array and the caller must free it, which is why an owning
    // holder receives it.
    ASSERT_TRUE(m_app.GetProfileBinary("ColourSettings", "3DBackground", data.Out(), &size));
    ASSERT_EQ(size, 16u);
    EXPECT_EQ(std::memcmp(data.get(), colour, 16), 0);

    ASSERT_TRUE(m_app.GetProfileBinary("ApplicationSettings", "AllBytes", data.Out(), &size));
    EXPECT_EQ(std::vector<BYTE>(data.get(), data.get() + size), all);

    ASSERT_TRUE(m_app.GetProfileBinary("ApplicationSettings", "Empty", data.Out(), &size));
    EXPECT_EQ(size, 0u);

    // Starts as a non-null pointer, and the size as 99, so the checks fail if a missing key leaves
    // either output untouched.
    BYTE* missing = reinterpret_cast<BYTE*>(&size); // must be cleared
    size = 99;
    EXPECT_FALSE(m_app.GetProfileBinary("ColourSettings", "Missing", &missing, &size));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_P(ProfileTest, ValuesThatDoNotParseGiveTheDefault)
{
    m_app.WriteProfileString("S", "Text", "twelve");
    // Larger than 2147483647, the most an int holds; the default is returned rather than a clamped
    // or wrapped number.
    m_app.WriteProfileString("S", "Huge", "99999999999");
    // Binary values take two hex digits a byte, so three digits cannot be a whole number of bytes.
    m_app.WriteProfileString("S", "OddHex", "ABC");
    m_app.WriteProfileString("S", "NotHex", "zz");
    EXPECT_EQ(m_app.GetProfileInt("S", "Text", 5), 5);
    EXPECT_EQ(m_app.GetProfileInt("S", "Huge", 5), 5);
    BYTE* data = nullptr;
    UINT size = 0;
    EXPECT_FALSE(m_app.GetProfileBinary("S", "OddHex", &data, &size));
    EXPECT_FALSE(m_app.GetProfileBinary("S", "NotHex", &data, &size));
    // Still null after both refusals, so there is nothing to free.
    EXPECT_EQ(data, nullptr);
    // An integer key read as text gives its decimal form.
    m_app.WriteProfileInt("S", "N", -12);
    EXPECT_EQ(m_app.GetProfileString("S", "N"), "-12");
}

TEST_P(ProfileTest, NamesIgnoreCaseAndRemovalWorks)
{
    m_app.WriteProfileInt("ApplicationSettings", "ShowGrid", 1);
    EXPECT_EQ(m_app.GetProfileInt("applicationsettings", "SHOWGRID", 0), 1);
    // Must change the existing entry, not add a second one that differs in case; the next read, in
    // yet another case, sees the 0.
    m_app.WriteProfileInt("APPLICATIONSETTINGS", "showgrid", 0);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "ShowGrid", 5), 0);

    m_app.WriteProfileInt("ApplicationSettings", "ShowSea", 1);
    // A null value removes just that key, and ShowSea surviving proves it. A null key, further
    // down, removes the whole section.
    EXPECT_TRUE(m_app.WriteProfileString("ApplicationSettings", "ShowGrid", nullptr));
    Reopen();
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "ShowGrid", 5), 5);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "ShowSea", 5), 1);
    EXPECT_TRUE(m_app.WriteProfileString("ApplicationSettings", nullptr, nullptr));
    Reopen();
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "ShowSea", 5), 5);
}

TEST_P(ProfileTest, WritesFromSeveralThreadsAreAllKept)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 20; ++i) {
                const std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
                // Values differ across threads and rounds, for example K2_5 holds 205, so a value
                // stored under the wrong key shows as well as a lost one. With the INI store, a
                // write based on an outdated copy of the file would drop another thread's key.
                m_app.WriteProfileInt("Threads", key.c_str(), t * 100 + i);
            }
        });
    for (auto& th : threads)
        th.join();
    Reopen();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 20; ++i) {
            const std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(m_app.GetProfileInt("Threads", key.c_str(), -1), t * 100 + i);
        }
}

// Runs each TEST_P above once per store, with the store's name at the end of the test name.
INSTANTIATE_TEST_SUITE_P(Stores, ProfileTest, testing::Values(StoreKind{"Memory", false}, StoreKind{"Ini", true}),
                         [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

TEST(IniProfile, FileIsPlainIniWithCrLfAndHexBinaries)
{
    ScratchFolder dir;
    const std::string path = dir / "app.ini";
    // The application takes ownership through the unique_ptr, so this pointer must not be deleted
    // here.
    platform::IniProfileStore* store = new platform::IniProfileStore(path.c_str());
    CWinApp app("IniText");
    app.SetProfileStore(std::unique_ptr<platform::ProfileStore>(store));
    app.WriteProfileInt("ApplicationSettings", "Units", 2);
    app.WriteProfileString("ApplicationSettings", "Name", " two\nlines\\");
    const BYTE bytes[] = {0x00, 0xAB, 0x10};
    app.WriteProfileBinary("ColourSettings", "3DMesh", bytes, 3);
    // The leading blank is written as \x20, since it would otherwise pass for padding, the line
    // break as \n, and the backslash is doubled. Bytes become two upper-case hex digits each, 00
    // AB 10 giving 00AB10, and a blank line parts the sections.
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "[ApplicationSettings]\r\n"
                                              "Units=2\r\n"
                                              "Name=\\x20two\\nlines\\\\\r\n"
                                              "\r\n"
                                              "[ColourSettings]\r\n"
                                              "3DMesh=00AB10\r\n");
}

TEST(IniProfile, ReadsHandWrittenFilesAndKeepsTheirComments)
{
    ScratchFolder dir;
    // Holds what a person might type: bare line feeds, blanks around names and values, lower-case
    // hex, a repeated key, a line without an equals sign, and a section repeated in another case.
    const std::string path = dir.WriteBytes("hand.ini", "; written by hand\n"
                                                        "[ApplicationSettings]\n"
                                                        "  Units = 3  \n"
                                                        "# a comment\n"
                                                        "Units=4\n"
                                                        "Binary = 0aff\n"
                                                        "not a key line\n"
                                                        "[applicationsettings]\n"
                                                        "Late=1\n");
    CWinApp app("Hand");
    app.SetProfileStore(std::make_unique<platform::IniProfileStore>(path.c_str()));
    EXPECT_EQ(app.GetProfileInt("ApplicationSettings", "Units", 0), 3); // the first of two
    EXPECT_EQ(app.GetProfileInt("ApplicationSettings", "Late", 0), 1);  // a repeated section is one
    testsupport::OwnedArray<BYTE> data;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary("ApplicationSettings", "Binary", data.Out(), &size));
    EXPECT_EQ(std::vector<BYTE>(data.get(), data.get() + size), (std::vector<BYTE>{0x0A, 0xFF}));

    // Writing must carry over the lines it does not understand. They come back with CR LF endings,
    // although the file was written with bare line feeds.
    app.WriteProfileInt("ApplicationSettings", "Units", 5);
    const std::string text = ScratchFolder::ReadBytes(path);
    EXPECT_NE(text.find("; written by hand\r\n"), std::string::npos);
    EXPECT_NE(text.find("# a comment\r\n"), std::string::npos);
    EXPECT_NE(text.find("not a key line\r\n"), std::string::npos);
    EXPECT_NE(text.find("Units=5\r\n"), std::string::npos);
}

TEST(IniProfile, AnotherWritersChangesAreSeen)
{
    ScratchFolder dir;
    const std::string path = dir / "shared.ini";
    CWinApp first("First"), second("Second");
    first.SetProfileStore(std::make_unique<platform::IniProfileStore>(path.c_str()));
    second.SetProfileStore(std::make_unique<platform::IniProfileStore>(path.c_str()));
    // The second store was created before this write, so finding A shows that it does not rely on
    // what the file held at the start.
    first.WriteProfileInt("S", "A", 1);
    EXPECT_EQ(second.GetProfileInt("S", "A", 0), 1);
    second.WriteProfileInt("S", "B", 2);
    // The first application last wrote the file before B existed, so it has to take in the current
    // contents before adding C.
    first.WriteProfileInt("S", "C", 3); // must not drop B
    EXPECT_EQ(second.GetProfileInt("S", "B", 0), 2);
    EXPECT_EQ(second.GetProfileInt("S", "C", 0), 3);
}

TEST(IniProfile, AFileThatCannotBeReadIsNeverOverwritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    ScratchFolder dir;
    const std::string path = dir.WriteBytes("locked.ini", "[S]\r\nA=1\r\n");
    ::chmod(path.c_str(), 0);
    CWinApp app("Locked");
    app.SetProfileStore(std::make_unique<platform::IniProfileStore>(path.c_str()));
    // An unreadable file reads like one without the key, giving the default.
    EXPECT_EQ(app.GetProfileInt("S", "A", 9), 9);
    // Refused, because the store could not learn what the file holds; writing B alone would have
    // wiped out A. Permission is restored before the final check so that the test itself can read
    // the file.
    EXPECT_FALSE(app.WriteProfileInt("S", "B", 2));
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ScratchFolder::ReadBytes(path), "[S]\r\nA=1\r\n");
}

TEST(IniProfile, AFailedWriteLeavesTheFileAndReportsFalse)
{
    ScratchFolder dir;
    // The profile's folder is a file: nothing can be written there.
    dir.WriteBytes("blocked", "x");
    CWinApp app("Blocked");
    app.SetProfileStore(std::make_unique<platform::IniProfileStore>((dir / "blocked/app.ini").c_str()));
    EXPECT_FALSE(app.WriteProfileInt("S", "A", 1));
    // The refused value is not kept in memory either: the default 7 comes back, not the 1 that
    // could not be saved.
    EXPECT_EQ(app.GetProfileInt("S", "A", 7), 7);
}

TEST(Application, DefaultProfileLiesInTheUsersConfigFolder)
{
    ScratchFolder dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the text that getenv returned. Afterwards the old
    // pointer is only tested for null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(platform::DefaultProfilePath("Sailglance"), (dir / "VeltStudio/Sailglance.ini").c_str());
    {
        // No store is set on this application, so the write goes to the default path in the
        // redirected folder. The application is gone before the file is read.
        CWinApp app("Sailglance");
        app.WriteProfileInt("ApplicationSettings", "Units", 1);
    }
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ScratchFolder::ReadBytes(dir / "VeltStudio/Sailglance.ini"), "[ApplicationSettings]\r\nUnits=1\r\n");
}

TEST(Application, TheLastConstructedIsCurrentAndABuiltInOneStandsInForNone)
{
    // Taken while no test application exists, so that the end of the test can check that the very
    // same object is current again.
    CWinApp* builtIn = AfxGetApp();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    {
        CWinApp host("Sailglance");
        EXPECT_EQ(AfxGetApp(), &host);
        EXPECT_STREQ(AfxGetAppName(), "Sailglance");
        CWnd frame(reinterpret_cast<HWND>(0x1001));
        host.m_pMainWnd = &frame;
        EXPECT_EQ(AfxGetMainWnd(), &frame);
        // The frame is declared after the application and so destroyed first; clearing the pointer
        // keeps the application from holding a dead window.
        host.m_pMainWnd = nullptr;
    }
    EXPECT_EQ(AfxGetApp(), builtIn);
    // The built-in application keeps its profile in memory.
    builtIn->WriteProfileInt("S", "K", 4);
    EXPECT_EQ(builtIn->GetProfileInt("S", "K", 0), 4);
    // The built-in application outlives this test, so its section is removed to keep the value
    // from reaching other tests.
    builtIn->WriteProfileString("S", nullptr, nullptr);
}

} // namespace

TEST(ProfileBatch, WritesReachTheFileOnceAtTheEndOfTheBatch)
{
    ScratchFolder dir;
    const std::string path = dir / "batched.ini";
    CWinApp app("BatchTest");
    app.SetProfileStore(std::make_unique<platform::IniProfileStore>(path.c_str()));
    {
        // Holds the application's writes until the closing brace, where both should reach the file
        // together.
        platform::ProfileWriteBatch batch(&app);
        app.WriteProfileInt("S", "A", 1);
        app.WriteProfileString("S", "B", "two");
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before the batch ends";
        EXPECT_EQ(app.GetProfileInt("S", "A", 0), 1) << "held writes are read back";
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    // A separate store has none of the application's held writes, so the value it finds must come
    // from the file.
    platform::IniProfileStore reread(path.c_str());
    std::string value;
    ASSERT_TRUE(reread.Read("S", "B", value));
    EXPECT_EQ(value, "two");
}
