/*
 * Checks how the settings travel to and from an application's profile: which key holds which
 * setting, in what section, order and encoding, and what missing or damaged values leave behind.
 * The tests put a recording store in front of a memory or INI store, let a settings object write
 * to it, and compare keys and raw values or read them into another object. The main round trip
 * alters every key the writer produces, so a setting left out on either side shows up. Reading
 * changes only what the profile validly supplies, which is why many tests first set a value or
 * compare with the defaults.
 */
#include "settings/GlobalSettings.h"
#include "settings/LibraryEntries.h"

#include "platform/Profile.h"

#include "support/DataFolderScope.h"
#include "support/OwnedArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::DataFolderScope;

using KeyName = std::pair<std::string, std::string>; // section, key

// A profile store that keeps the order of the keys written to it, in front of the
// store that holds them.
class RecordingStore : public platform::ProfileStore {
public:
    // Takes over the inner store, which lives as long as this one.
    explicit RecordingStore(std::unique_ptr<platform::ProfileStore> inner) : m_inner(std::move(inner)) {}

    bool Read(std::string_view section, std::string_view key, std::string& value) override
    {
        return m_inner->Read(section, key, value);
    }
    bool Write(std::string_view section, std::string_view key, std::string_view value) override
    {
        KeyName name{std::string(section), std::string(key)};
        // A key written twice keeps its first place and is listed once, so positions in the list
        // can be compared as the writing order.
        if (std::find(m_written.begin(), m_written.end(), name) == m_written.end())
            m_written.push_back(name);
        return m_inner->Write(section, key, value);
    }
    // Removals are passed on but not taken out of the recorded list, which tells what was written,
    // not what is still stored.
    bool RemoveKey(std::string_view section, std::string_view key) override { return m_inner->RemoveKey(section, key); }
    bool RemoveSection(std::string_view section) override { return m_inner->RemoveSection(section); }

    const std::vector<KeyName>& Written() const { return m_written; }
    // Gives the stored text. A missing key fails the test but lets it go on with an empty string,
    // so one run reports every missing key.
    std::string Value(const KeyName& name)
    {
        std::string value;
        EXPECT_TRUE(m_inner->Read(name.first, name.second, value)) << name.second;
        return value;
    }
    platform::ProfileStore& Inner() { return *m_inner; }

private:
    std::unique_ptr<platform::ProfileStore> m_inner;
    std::vector<KeyName> m_written;
};

// A folder for INI profiles. The INI store makes every write durable, one file
// sync per key; in memory-backed storage, when there is any, a whole profile of
// several hundred keys is written in moments instead of seconds.
class IniFolder {
public:
    IniFolder()
    {
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/quorr-ini-XXXXXX"
                                                                          : m_fallback.Path() + "/ini-XXXXXX";
        // mkdtemp replaces the X's in the string itself, so the pattern must be writable and holds
        // the real folder name afterwards. If it fails, the scratch folder is used directly.
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        else
            m_path = m_fallback.Path();
    }
    ~IniFolder()
    {
        // The error code form does not throw, which matters in a destructor. The scratch folder is
        // destroyed after this body has run, because members go last.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    testsupport::ScratchFolder m_fallback;
    std::string m_path;
};

class GlobalSettingsProfileTest : public testing::Test {
protected:
    // An application whose profile is an INI file.
    RecordingStore& UseIniProfile(CWinApp& app, const std::string& name)
    {
        auto store =
            std::make_unique<RecordingStore>(std::make_unique<platform::IniProfileStore>((m_ini / name).c_str()));
        // The reference is taken before the pointer is moved away. It stays valid as long as the
        // application keeps this store, so it must not be used after another one is set.
        RecordingStore& recording = *store;
        app.SetProfileStore(std::move(store));
        return recording;
    }
    RecordingStore& UseMemoryProfile(CWinApp& app)
    {
        // The same as above without files, for tests that do not depend on the INI format.
        auto store = std::make_unique<RecordingStore>(std::make_unique<platform::MemoryProfileStore>());
        RecordingStore& recording = *store;
        app.SetProfileStore(std::move(store));
        return recording;
    }

    // Place of a key in the writing order, or -1 when it was not written; some tests use the -1 to
    // show that a key is absent.
    static int IndexOf(const std::vector<KeyName>& keys, const char* section, const char* key)
    {
        const auto it = std::find(keys.begin(), keys.end(), KeyName{section, key});
        return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
    }

    DataFolderScope m_data;
    IniFolder m_ini;
    CWinApp m_app{"SettingsTest"};
};

// True for an empty string as well, so callers check the length first. The unsigned char parameter
// keeps bytes above 127 within the range isxdigit accepts.
bool isHex(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Accepts an optional minus sign followed by at least one digit; an empty string or a lone "-"
// counts as text.
bool isInteger(const std::string& s)
{
    if (s.empty())
        return false;
    const size_t start = s[0] == '-' ? 1 : 0;
    return start < s.size() && std::all_of(s.begin() + start, s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Another valid value of the same form: flags and small integers flip between 0
// and 1 (every unit index stays in its table), other integers count up, binary
// values change their first byte, texts grow.
std::string changed(const std::string& value)
{
    // The lengths are those of 8, 16 and 32 bytes in hex. This test comes before the integer one,
    // because a value such as sixteen zeros is all digits too and would change its form if it were
    // counted up.
    const bool binary = (value.size() == 16 || value.size() == 32 || value.size() == 64) && isHex(value);
    if (binary) {
        std::string out = value;
        // Changing one digit keeps the length, so the value still fits its type when it is read
        // back.
        out[1] = out[1] == '0' ? '1' : '0';
        return out;
    }
    if (isInteger(value)) {
        const int v = std::stoi(value);
        // 0 becomes 1, 1 becomes 0, 5 becomes 6 and -1 becomes 0.
        return std::to_string(v == 0 ? 1 : v == 1 ? 0 : v + 1);
    }
    return value + "x";
}

TEST_F(GlobalSettingsProfileTest, WriteThenReadRestoresEverySettingBitForBit)
{
    // Every key of a fresh object's profile is given another value in an INI file...
    GlobalSettings original;
    RecordingStore& first = UseMemoryProfile(m_app);
    original.WriteSettings(&m_app);
    // The list comes from the writer itself, so a newly added setting is covered without touching
    // this test.
    const std::vector<KeyName> keys = first.Written();
    std::map<KeyName, std::string> stored;
    platform::IniProfileStore ini((m_ini / "first.ini").c_str());
    for (const KeyName& key : keys) {
        // The altered value is kept, since the second file is compared with it and not with the
        // defaults.
        stored[key] = changed(first.Value(key));
        ASSERT_TRUE(ini.Write(key.first, key.second, stored[key]));
    }

    // ...read into a new object from the INI file, and written back unchanged.
    CWinApp reader("SettingsReader");
    UseIniProfile(reader, "first.ini");
    // Starts from the defaults, and every stored value differs from them, so a key the reader
    // skips would be written back with the wrong value.
    GlobalSettings restored;
    restored.ReadSettings(&reader);
    CWinApp writer("SettingsWriter");
    RecordingStore& second = UseIniProfile(writer, "second.ini");
    restored.WriteSettings(&writer);

    // Compares the order as well as the set of keys.
    EXPECT_EQ(second.Written(), keys);
    for (const KeyName& key : keys)
        EXPECT_EQ(second.Value(key), stored[key]) << key.first << "/" << key.second;

    // The keys fill the settings they are paired with, crossed names included.
    EXPECT_NE(restored.GetFiberShowPanels(), original.GetFiberShowPanels());
    EXPECT_NE(restored.GetDrawPatchMarks(), original.GetDrawPatchMarks());
    EXPECT_NE(restored.GetMastIncSpread(), original.GetMastIncSpread());
    EXPECT_NE(restored.GetPlotPanelText(), original.GetPlotPanelText());
    EXPECT_NE(restored.GetUiUnits(), original.GetUiUnits());
    EXPECT_NE(restored.Get3DShowSea(), original.Get3DShowSea());
    // The altered digit belongs to the first byte of the value, so in a colour it is red that
    // differs.
    EXPECT_NE(restored.GetSurfaceColour().r, original.GetSurfaceColour().r);
    EXPECT_NE(restored.GetCpPosition(0), original.GetCpPosition(0));
    EXPECT_NE(restored.GetMainWindowState2D().rect.left, original.GetMainWindowState2D().rect.left);
    EXPECT_NE(restored.GetDirectory(GlobalSettings::ExportPanel), original.GetDirectory(GlobalSettings::ExportPanel));

    // And a copy writes the same profile.
    GlobalSettings copy(restored);
    CWinApp copyWriter("CopyWriter");
    RecordingStore& third = UseMemoryProfile(copyWriter);
    // The copy starts from values that differ from the defaults in every key, so a member left out
    // of copying shows here.
    copy.WriteSettings(&copyWriter);
    for (const KeyName& key : keys)
        EXPECT_EQ(third.Value(key), stored[key]) << key.second;
}

TEST_F(GlobalSettingsProfileTest, SectionsHoldTheirKeysInTheirOrder)
{
    GlobalSettings settings;
    RecordingStore& store = UseMemoryProfile(m_app);
    settings.WriteSettings(&m_app);
    const std::vector<KeyName>& keys = store.Written();

    std::map<std::string, int> perSection;
    for (const KeyName& key : keys)
        ++perSection[key.first];
    EXPECT_EQ(perSection["ColourSettings"], 42);
    EXPECT_EQ(perSection["AeroDefaults"], 12);
    EXPECT_EQ(perSection["DesignDefaults"], 1);
    // A lower bound, unlike the exact counts above, so this section may grow without breaking the
    // test.
    EXPECT_GE(perSection["ApplicationSettings"], 239 + 10);

    EXPECT_EQ(IndexOf(keys, "ApplicationSettings", "PanelFlipped"), 0);
    EXPECT_LT(IndexOf(keys, "ApplicationSettings", "BattenAngleLeech"),
              IndexOf(keys, "ApplicationSettings", "LinkCamber"));
    // The sea and grid flags are written among the colours, in the application section.
    const int dist = IndexOf(keys, "ColourSettings", "FiberDIST");
    // The two flags are looked up by their distance from a colour key, which pins them inside the
    // run of colours although their section is another one.
    EXPECT_EQ(IndexOf(keys, "ApplicationSettings", "ShowSeaPlane"), dist + 1);
    EXPECT_EQ(IndexOf(keys, "ApplicationSettings", "ShowGrid"), dist + 3);
    EXPECT_EQ(IndexOf(keys, "ColourSettings", "MeshCurve"), dist + 4);
    // The flags must not appear under the colour section, and the older "Show" key is read but not
    // written.
    EXPECT_EQ(IndexOf(keys, "ColourSettings", "ShowSea"), -1);
    EXPECT_EQ(IndexOf(keys, "ApplicationSettings", "Show"), -1);
    EXPECT_LT(IndexOf(keys, "AeroDefaults", "RightingMoment"), IndexOf(keys, "DesignDefaults", "CPPOS"));
    EXPECT_LT(IndexOf(keys, "DesignDefaults", "CPPOS"), IndexOf(keys, "ApplicationSettings", "UiUnits"));
}

TEST_F(GlobalSettingsProfileTest, ValuesAreStoredInTheirEncodings)
{
    GlobalSettings settings;
    settings.SetFlipped(true);
    settings.SetNestSheetLength(1.5);
    // The byte 0xB0 lies outside ASCII and must come back unchanged.
    settings.SetDAZFileTypeString("Gerber \xB0");
    CWinApp& app = m_app;
    UseMemoryProfile(app);
    settings.WriteSettings(&app);

    EXPECT_EQ(app.GetProfileInt("ApplicationSettings", "PanelFlipped", -1), 1);
    EXPECT_EQ(app.GetProfileString("ApplicationSettings", "DAZTypeSelector"), "Gerber \xB0");

    // Fetches a binary value as bytes. GetProfileBinary allocates the buffer and leaves it to the
    // caller, so the wrapper receives the pointer and frees it after the copy.
    auto binary = [&](const char* section, const char* key) {
        testsupport::OwnedArray<BYTE> data;
        UINT size = 0;
        app.GetProfileBinary(section, key, data.Out(), &size);
        return std::vector<BYTE>(data.get(), data.get() + size);
    };
    const std::vector<BYTE> length = binary("ApplicationSettings", "NestSheetLength");
    // Stops the test on a wrong size, since the memcpy below would otherwise read past the end.
    ASSERT_EQ(length.size(), 8u);
    double v = 0;
    std::memcpy(&v, length.data(), 8);
    EXPECT_EQ(v, 1.5);

    const std::vector<BYTE> sea = binary("ColourSettings", "3DSea");
    ASSERT_EQ(sea.size(), 16u);
    float rgba[4];
    // A colour is four floats in the order red, green, blue, alpha, without conversion to bytes.
    std::memcpy(rgba, sea.data(), 16);
    EXPECT_EQ(rgba[0], 0.7f);
    EXPECT_EQ(rgba[3], 0.6f);

    const std::vector<BYTE> rect = binary("ApplicationSettings", "MainWindowRect");
    ASSERT_EQ(rect.size(), 16u);
    // Four 32-bit integers with the lowest byte first: 0x84 + 3 * 256 = 900 and 0xFC + 2 * 256 =
    // 764.
    const std::vector<BYTE> expectedRect = {0, 0, 0, 0, 0, 0, 0, 0, 0x84, 3, 0, 0, 0xFC, 2, 0, 0}; // 900, 764
    EXPECT_EQ(rect, expectedRect);

    // Four doubles in one value, 4 * 8 bytes.
    EXPECT_EQ(binary("DesignDefaults", "CPPOS").size(), 32u);
    // The border is an integer key of its own and not part of the rectangle's 16 bytes.
    EXPECT_EQ(app.GetProfileInt("ApplicationSettings", "MainWindowBorder", -1), 470);
}

TEST_F(GlobalSettingsProfileTest, AnEmptyProfileLeavesEverySettingAtItsDefault)
{
    // The profile of an untouched object serves as the expected one, so the defaults need not be
    // listed here.
    GlobalSettings fresh;
    CWinApp freshWriter("FreshWriter");
    RecordingStore& expected = UseMemoryProfile(freshWriter);
    fresh.WriteSettings(&freshWriter);

    GlobalSettings read;
    UseMemoryProfile(m_app);
    // Every key is missing, so each read has to fall back to the value the object already holds.
    read.ReadSettings(&m_app);
    CWinApp writer("Writer");
    RecordingStore& actual = UseMemoryProfile(writer);
    read.WriteSettings(&writer);
    for (const KeyName& key : expected.Written())
        EXPECT_EQ(actual.Value(key), expected.Value(key)) << key.second;
    EXPECT_EQ(read.GetAeroTwistProfile(), GlobalSettings::WIND_LOG_10M);
    // The one library that starts with an entry of its own.
    EXPECT_EQ(read.GetUDTapeMachinesLib().GetCount(), 1);
}

TEST_F(GlobalSettingsProfileTest, DamagedValuesAreIgnoredAndTheRestIsLoaded)
{
    UseMemoryProfile(m_app);
    // These are the bytes of 1.0f, a good float, but a length needs the eight bytes of a double.
    const BYTE four[4] = {0, 0, 0x80, 0x3F};
    // Three floats where a colour has four, three doubles where the positions have four, and one
    // byte less than a rectangle needs.
    const BYTE twelve[12] = {};
    const BYTE twentyFour[24] = {};
    const BYTE fifteen[15] = {};
    m_app.WriteProfileBinary("ApplicationSettings", "NestSheetLength", four, 4);
    m_app.WriteProfileBinary("ColourSettings", "3DSurface", twelve, 12);
    m_app.WriteProfileBinary("DesignDefaults", "CPPOS", twentyFour, 24);
    m_app.WriteProfileBinary("ApplicationSettings", "MainWindowRect", fifteen, 15);
    m_app.WriteProfileString("AeroDefaults", "Leeway", "not a number");
    m_app.WriteProfileString("ApplicationSettings", "BeamIterations", "many");
    // The three unit indices lie outside their tables, above or below; taking them over would
    // later index past the table's ends.
    m_app.WriteProfileInt("ApplicationSettings", "UiUnits", 7);
    m_app.WriteProfileInt("ApplicationSettings", "DXFUnits", -1);
    m_app.WriteProfileInt("ApplicationSettings", "LoadUnits", 4);
    // Good values beside them.
    m_app.WriteProfileInt("ApplicationSettings", "Broadseam", 7);
    m_app.WriteProfileInt("ApplicationSettings", "NumberingStyle", 2);
    const double width = 150000.0;
    // Stored as the raw bytes of the double, the form the settings use themselves.
    m_app.WriteProfileBinary("ApplicationSettings", "NestSheetWidth", reinterpret_cast<const BYTE*>(&width), 8);

    GlobalSettings settings;
    // Set to something other than the value given, so that keeping the current unit can be told
    // from taking 7.
    settings.SetUiUnits(GlobalSettings::UNITS_FT);
    settings.ReadSettings(&m_app);

    EXPECT_EQ(settings.GetNestSheetLength(), 2000000.0);
    EXPECT_EQ(settings.GetSurfaceColour().r, 0.8f);
    EXPECT_EQ(settings.GetCpPosition(1), 50.0);
    // A rectangle is taken as a whole or not at all: the fifteen zero bytes do not set even its
    // first three numbers.
    EXPECT_EQ(settings.GetMainWindowState2D().rect.right, 900);
    EXPECT_EQ(settings.GetAeroLeeway(), 2.0);
    EXPECT_EQ(settings.GetBeamIters(), 10);
    EXPECT_EQ(settings.GetUiUnits(), GlobalSettings::UNITS_FT); // kept, not reset to a default
    EXPECT_EQ(settings.GetDXFUnits(), GlobalSettings::UNITS_MM);
    EXPECT_EQ(settings.GetLoadOutputUnit(), GlobalSettings::LOAD_NEWTON);

    // Any number other than 0 reads as true, here 7. It is normalised when written again, as
    // checked below.
    EXPECT_TRUE(settings.GetBroadseam());
    EXPECT_EQ(settings.GetNumberingStyle(), 2);
    EXPECT_EQ(settings.GetNestSheetWidth(), 150000.0);

    settings.WriteSettings(&m_app);
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "Broadseam", -1), 1); // a flag is written as 0 or 1
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "UiUnits", -1), GlobalSettings::UNITS_FT);
}

TEST_F(GlobalSettingsProfileTest, BinaryValuesLongerThanTheirTypeAreIgnored)
{
    // Each value starts with the bytes of a good value and carries one byte more.
    UseMemoryProfile(m_app);
    // Returns the bytes of a valid value with one more behind them, so a reader that accepts "at
    // least this long" would take the value.
    auto longer = [](const void* good, size_t size) {
        std::vector<BYTE> bytes(static_cast<const BYTE*>(good), static_cast<const BYTE*>(good) + size);
        bytes.push_back(0x55);
        return bytes;
    };
    // All the numbers differ from the defaults expected below, so even a partly copied value would
    // be noticed.
    const double length = 5.0;
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const double cp[4] = {1, 2, 3, 4};
    const int rect[4] = {1, 2, 3, 4};
    const std::vector<BYTE> values[] = {longer(&length, sizeof length), longer(colour, sizeof colour),
                                        longer(cp, sizeof cp), longer(rect, sizeof rect)};
    m_app.WriteProfileBinary("ApplicationSettings", "NestSheetLength", values[0].data(),
                             static_cast<UINT>(values[0].size()));
    m_app.WriteProfileBinary("ColourSettings", "3DSurface", values[1].data(), static_cast<UINT>(values[1].size()));
    m_app.WriteProfileBinary("DesignDefaults", "CPPOS", values[2].data(), static_cast<UINT>(values[2].size()));
    m_app.WriteProfileBinary("ApplicationSettings", "MainWindowRect", values[3].data(),
                             static_cast<UINT>(values[3].size()));

    GlobalSettings settings;
    settings.ReadSettings(&m_app);
    EXPECT_EQ(settings.GetNestSheetLength(), 2000000.0);
    EXPECT_EQ(settings.GetSurfaceColour().r, 0.8f);
    EXPECT_EQ(settings.GetCpPosition(0), 25.0);
    EXPECT_EQ(settings.GetCpPosition(3), 80.0);
    EXPECT_EQ(settings.GetMainWindowState2D().rect.right, 900);
}

TEST_F(GlobalSettingsProfileTest, TheVersionFallsBackToTheOlderShowKey)
{
    // The two keys as stored and the version that must result.
    struct Case {
        int halyonVersion; // -1: missing
        int show;          // -1: missing
        int expected;
    };
    // Only the older key gives 5; with both present the newer one wins with 2; with neither the
    // version is 0.
    for (const Case& c : {Case{-1, 5, 5}, Case{2, 5, 2}, Case{-1, -1, 0}}) {
        CWinApp app("VersionTest");
        // A new store for each case, or the keys of the case before would still be there.
        UseMemoryProfile(app);
        if (c.halyonVersion >= 0)
            app.WriteProfileInt("ApplicationSettings", "HalyonVersion", c.halyonVersion);
        if (c.show >= 0)
            app.WriteProfileInt("ApplicationSettings", "Show", c.show);
        GlobalSettings settings;
        settings.ReadSettings(&app);
        EXPECT_EQ(settings.GetHalyonVersion(), c.expected);

        settings.WriteSettings(&app);
        // The version found through the older key is stored under the newer name, so the fallback
        // is needed once per profile.
        EXPECT_EQ(app.GetProfileInt("ApplicationSettings", "HalyonVersion", -1), c.expected);
        // With the key missing the call returns its default of -1, which equals the case's own
        // mark for missing.
        EXPECT_EQ(app.GetProfileInt("ApplicationSettings", "Show", -1), c.show); // never written
    }
}

TEST_F(GlobalSettingsProfileTest, ValuesWithoutAKeyKeepTheirValueOnReading)
{
    GlobalSettings settings;
    GlobalSettings::WindowState curve = settings.GetCurveEditorState();
    // The state is changed in a copy and set back as a whole, so the other members keep their
    // defaults.
    curve.borderWidth = 33;
    settings.SetCurveEditorState(curve);
    GlobalSettings::patch_edit_options patch = settings.GetPatchEditOptions();
    patch.reserved5 = true;
    patch.reserved7 = true;
    settings.SetPatchEditOptions(patch);

    UseMemoryProfile(m_app);
    GlobalSettings other;
    // The sign that the profile was really read: if nothing were loaded, the values below would be
    // kept for the wrong reason.
    other.SetFlipped(true);
    other.WriteSettings(&m_app);
    // The profile now holds all of the other object's keys, and still the three values set above
    // have to survive.
    settings.ReadSettings(&m_app);

    EXPECT_TRUE(settings.GetFlipped());
    EXPECT_EQ(settings.GetCurveEditorState().borderWidth, 33);
    EXPECT_TRUE(settings.GetPatchEditOptions().reserved5);
    EXPECT_TRUE(settings.GetPatchEditOptions().reserved7);
}

TEST_F(GlobalSettingsProfileTest, CrossedKeyNamesFillTheirPairedSettings)
{
    UseMemoryProfile(m_app);
    // The key named after battens switches the panels off, and the battens stay on. Renaming it to
    // match would lose the setting in existing profiles.
    m_app.WriteProfileInt("ApplicationSettings", "FiberShowBatt", 0);
    // In the same way this key fills the patch marks, while the full outline keeps its default of
    // true.
    m_app.WriteProfileInt("ApplicationSettings", "PatchOutlineFull", 1);
    GlobalSettings settings;
    settings.ReadSettings(&m_app);
    EXPECT_FALSE(settings.GetFiberShowPanels());
    EXPECT_TRUE(settings.GetFiberShowBattens());
    EXPECT_TRUE(settings.GetDrawPatchMarks());
    EXPECT_TRUE(settings.GetPatchOutlineFull());
}

TEST_F(GlobalSettingsProfileTest, ANewCurveLibraryPathReachesTheProfileWithTheWholeSection)
{
    RecordingStore& store = UseMemoryProfile(m_app);
    GlobalSettings settings;
    settings.SetFlipped(true);
    // Takes the path of a file and remembers its folder, so "C:\Sails\main.dxf" is stored as
    // "C:\Sails".
    settings.SetDirectory(GlobalSettings::ExportPanel, "C:\\Sails\\main.dxf");
    // Writes to the profile at once, without a call to WriteSettings. The other values of the
    // application section go along, as the flag and the folder below show.
    settings.SetCurveLibraryFileName("/loft/curves2.txt", &m_app);

    EXPECT_EQ(m_app.GetProfileString("ApplicationSettings", "CurveLibFileName"), "/loft/curves2.txt");
    EXPECT_EQ(m_app.GetProfileInt("ApplicationSettings", "PanelFlipped", -1), 1);
    EXPECT_EQ(m_app.GetProfileString("ApplicationSettings", "PanelDirectory"), "C:\\Sails");
    EXPECT_EQ(IndexOf(store.Written(), "ColourSettings", "3DSurface"), -1); // only the one section

    // The stored path replaces the one a reader held before.
    GlobalSettings reader;
    // The reader starts with a default path, which the one in the profile has to replace.
    reader.ReadSettings(&m_app);
    EXPECT_EQ(reader.GetCurveLibFileName(), "/loft/curves2.txt");
}

} // namespace
