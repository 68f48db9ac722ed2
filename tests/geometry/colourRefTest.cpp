// Colours: the result palette and its lookup, the byte conversions in single and
// double precision, the 16-byte profile entry, and the current OpenGL colour.
#include "geometry/Point3d.h"
#include "geometry/colourRef.h"
#include "platform/Profile.h"
#include "support/GlFixture.h"
#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

// Checks colourRef from its palette to the colour OpenGL draws with. Expected palette colours are
// written as byte values, which PaletteRule computes from the entry number and ExpectColour
// divides by 255 to compare with the stored floats. The profile tests write and read through a
// ProfileApp, whose store is in memory. The last test needs an OpenGL context and therefore has
// its own fixture.
struct ChannelBytes {
    int r, g, b;
};

// The palette's five runs, each channel a byte value of the entry number i.
ChannelBytes PaletteRule(int i)
{
    // Blue climbs in steps of 8 from 131 to 251 at entry 15; the next run then holds it at 255
    // while green rises.
    if (i < 16)
        return {0, 0, 131 + 8 * i};
    if (i < 48)
        return {0, 3 + 8 * (i - 16), 255};
    // Red rises as blue falls, so their sum stays 254: entry 64 gives 3 + 128 = 131 and 251 - 128
    // = 123.
    if (i < 80)
        return {3 + 8 * (i - 48), 255, 251 - 8 * (i - 48)};
    if (i < 112)
        return {255, 251 - 8 * (i - 80), 0};
    return {251 - 8 * (i - 112), 0, 0};
}

// Equality is exact, so the palette must hold the same single-precision quotients as these
// divisions. Alpha is expected to be 1 in each case.
void ExpectColour(const colourRef& c, ChannelBytes expected)
{
    EXPECT_EQ(c.r, expected.r / 255.0f);
    EXPECT_EQ(c.g, expected.g / 255.0f);
    EXPECT_EQ(c.b, expected.b / 255.0f);
    EXPECT_EQ(c.a, 1.0f);
}

// An application object whose profile lives in memory for the test.
class ProfileApp {
public:
    // The store is set in the constructor, before a test can read or write an entry. Each
    // ProfileApp gets a new one, so entries do not carry over between tests.
    ProfileApp() : m_app("colourRefTest") { m_app.SetProfileStore(std::make_unique<platform::MemoryProfileStore>()); }
    CWinApp* operator->() { return &m_app; }
    CWinApp* get() { return &m_app; }

private:
    CWinApp m_app;
};

} // namespace

TEST(colourRefTest, PaletteFollowsItsFiveRuns)
{
    ASSERT_EQ(colourRef::NUM_COLOURS, 128);
    for (int i = 0; i < colourRef::NUM_COLOURS; ++i) {
        SCOPED_TRACE(i);
        ExpectColour(colourRef::colour_palette[i], PaletteRule(i));
    }
    // Literal colours at the first and last entries and around the run boundaries, so that a
    // mistake in PaletteRule cannot hide the same mistake in the palette.
    const struct {
        int entry;
        ChannelBytes bytes;
    } named[] = {{0, {0, 0, 131}},     {16, {0, 3, 255}},   {47, {0, 251, 255}},
                 {48, {3, 255, 251}},  {64, {131, 255, 123}}, {79, {251, 255, 3}},
                 {80, {255, 251, 0}},  {111, {255, 3, 0}},  {112, {251, 0, 0}},
                 {127, {131, 0, 0}}};
    for (const auto& n : named) {
        SCOPED_TRACE(n.entry);
        ExpectColour(colourRef::colour_palette[n.entry], n.bytes);
    }
}

TEST(colourRefTest, ColourRangeClampsAndNeverReachesTheLastEntry)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        // The finite values fit multiplying by 128 and truncating, then clamping to 0..126: 0.99
        // gives 126.72 and so 126, while 1.0 gives 128 and is clamped. Infinities and not-a-number
        // need handling before any conversion to an integer, which C++ leaves undefined for them.
        int entry;
    } cases[] = {{-1.0, 0}, {0.0, 0},   {0.5, 64},  {0.99, 126}, {1.0, 126},
                 {7.0, 126}, {0.0078125, 1}, {-inf, 0}, {inf, 126}, {nan, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ExpectColour(colourRef::FromColourRange(c.value), PaletteRule(c.entry));
    }
}

TEST(colourRefTest, ConstructorsAndSetters)
{
    const colourRef black;
    EXPECT_EQ(black.r, 0.0f);
    EXPECT_EQ(black.a, 1.0f);

    // The cast on the first argument selects the constructor that takes bytes; 51 / 255 then gives
    // an alpha of 0.2.
    const colourRef bytes(static_cast<unsigned char>(255), 128, 0, 51);
    EXPECT_EQ(bytes.g, 128.0f / 255.0f);
    EXPECT_EQ(bytes.a, 0.2f);
    EXPECT_EQ(colourRef(0.25, 0.5, 0.75).b, 0.75f);
    EXPECT_EQ(colourRef(0.1, 0.2, 0.3).r, static_cast<float>(0.1));

    const float v[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    colourRef c(v);
    float out[4] = {};
    c.GetFloatVec(out);
    EXPECT_EQ(std::memcmp(out, v, sizeof(v)), 0);

    c.SetColour(static_cast<unsigned char>(255), 0, 51);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.b, 0.2f);
    // Setting three channels leaves alpha alone, so it is still the 0.4 that came from v, here and
    // after the double overload.
    EXPECT_EQ(c.a, 0.4f);
    c.SetColour(0.5, 0.25, 0.125);
    EXPECT_EQ(c.g, 0.25f);
    EXPECT_EQ(c.a, 0.4f);
    c.SetAlpha(0.75f);
    EXPECT_EQ(c.GetAlphaf(), 0.75f);
    EXPECT_EQ(c.GetPoint3d(), Point3d(0.5, 0.25, 0.125));
}

TEST(colourRefTest, WindowsColourValueIsRedPlusGreenAndBlueShifted)
{
    const colourRef c(static_cast<unsigned char>(255), 128, 0);
    // Red is the low byte and green the next: 255 + 128 * 256 = 33023.
    EXPECT_EQ(c.GetRGB(), 0x000080FFu);
    EXPECT_EQ(c.GetRGB(), 33023u);
    EXPECT_EQ(c.GetGreenb(), 128);
    EXPECT_EQ(c.GetRedb(), 255);
    EXPECT_EQ(c.GetBlueb(), 0);
}

TEST(colourRefTest, SingleAndDoublePrecisionBytesDifferNearAHalfStep)
{
    // 128.5 / 255 in single precision: times 255 in single precision rounds to 128.5
    // exactly, while the double product lies just below it.
    colourRef c(128.5f / 255.0f, 0.0f, 0.0f);
    // The getter rounds the single-precision 128.5 up to 129, while GetByteVec works in double and
    // gets 128. The two paths are therefore not interchangeable.
    EXPECT_EQ(c.GetRedb(), 129);
    unsigned char bytes[4] = {};
    c.GetByteVec(bytes);
    EXPECT_EQ(bytes[0], 128);
    EXPECT_EQ(bytes[3], 255);
}

TEST(colourRefTest, BytesOutsideTheUnitRangeKeepTheLowEightBits)
{
    const colourRef c(2.0f, -1.0f, 1.5f);
    // There is no clamping: 2.0 gives 510, whose low byte is 254, -1.0 gives -255 and so 1, and
    // 1.5 gives 382.5, rounded to 383 and cut to 127.
    EXPECT_EQ(c.GetRedb(), 510 & 0xFF);
    EXPECT_EQ(c.GetGreenb(), -255 & 0xFF);
    EXPECT_EQ(c.GetBlueb(), 383 & 0xFF);
    const colourRef huge(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f);
    // None of these values fits an integer once scaled by 255, and the expected byte for each is
    // 0.
    EXPECT_EQ(huge.GetRedb(), 0);
    EXPECT_EQ(huge.GetGreenb(), 0);
    EXPECT_EQ(huge.GetBlueb(), 0);
}

TEST(colourRefTest, ProfileEntryIsSixteenBytesOfFloatsInColourSettings)
{
    ProfileApp app;
    const float v[4] = {0.8f, 217.0f / 255.0f, 250.0f / 255.0f, 0.7f};
    colourRef(v).WriteToProfile(app.get(), "VertBack");

    testsupport::OwnedArray<BYTE> stored(nullptr);
    UINT n = 0;
    ASSERT_TRUE(app->GetProfileBinary("ColourSettings", "VertBack", stored.Out(), &n));
    ASSERT_EQ(n, 16u);
    EXPECT_EQ(std::memcmp(stored.get(), v, 16), 0);
    // Little-endian 0.8f is CD CC 4C 3F.
    EXPECT_EQ(stored[0], 0xCD);
    EXPECT_EQ(stored[3], 0x3F);

    // Starts as opaque black, so a read that did nothing would fail the comparison below.
    colourRef back;
    back.ReadFromProfile(app.get(), "VertBack");
    float out[4] = {};
    back.GetFloatVec(out);
    EXPECT_EQ(std::memcmp(out, v, 16), 0);
}

TEST(colourRefTest, MissingOrWronglySizedProfileEntryKeepsTheColour)
{
    ProfileApp app;
    // Twelve bytes have room for three floats but not for alpha. The entry must be refused whole,
    // not applied to the first three channels.
    const BYTE twelve[12] = {0, 0, 128, 63, 0, 0, 128, 63, 0, 0, 128, 63};
    app->WriteProfileBinary("ColourSettings", "Short", twelve, 12);
    const BYTE twenty[20] = {};
    app->WriteProfileBinary("ColourSettings", "Long", twenty, 20);
    app->WriteProfileString("ColourSettings", "Text", "red");
    // The size is right here, so only the section name keeps this entry from being found.
    const BYTE sixteen[16] = {};
    app->WriteProfileBinary("OtherSection", "Elsewhere", sixteen, 16);

    for (const char* key : {"Short", "Long", "Text", "Missing", "Elsewhere"}) {
        SCOPED_TRACE(key);
        // A fresh colour for each key, with three different channels, so that even a partial read
        // would show.
        colourRef c(0.25, 0.5, 0.75);
        c.ReadFromProfile(app.get(), key);
        EXPECT_EQ(c.r, 0.25f);
        EXPECT_EQ(c.g, 0.5f);
        EXPECT_EQ(c.b, 0.75f);
        EXPECT_EQ(c.a, 1.0f);
    }
    colourRef c;
    // Without an application object both calls must return without effect, and the colour keeps
    // its alpha of 1.
    c.ReadFromProfile(nullptr, "Short");
    c.WriteToProfile(nullptr, "Short");
    EXPECT_EQ(c.a, 1.0f);
}

// A separate fixture class, because GoogleTest does not allow TEST and TEST_F to share one suite
// name.
class colourRefGlTest : public GlTest {};

TEST_F(colourRefGlTest, SetsTheCurrentColourWithAlpha)
{
    const float v[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    colourRef(v).GLColor();
    float current[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_EQ(std::memcmp(current, v, sizeof(v)), 0);

    // And it colours what is drawn.
    colourRef(static_cast<unsigned char>(255), 128, 0).GLColor();
    glClearColor(0, 0, 0, 1);
    // Cleared to black first, so that the red and green read back can only come from the quad.
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    unsigned char pixel[4] = {};
    glReadPixels(Width() / 2, Height() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    // 128 may come back one step off after the trip through float and the framebuffer's own
    // rounding; 0 and 255 are the ends of the range and must be exact.
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
}
