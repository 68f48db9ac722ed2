// Colour conversions, the result palette and the colour's profile entry.
#include "geometry/colourRef.h"

#include "geometry/Point3d.h"
#include "platform/Profile.h"

#include <GL/gl.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

static_assert(sizeof(colourRef) == 16, "the profile form is the four floats as they lie");
static_assert(std::endian::native == std::endian::little, "profile floats are little-endian");

namespace {

const char* const kColourSection = "ColourSettings";
constexpr UINT kProfileBytes = 16;

constexpr colourRef entry(unsigned char r, unsigned char g, unsigned char b)
{
    return colourRef(r, g, b);
}

// Only the low eight bits of the rounded value survive, as for a byte cast of an int.
unsigned char lowByte(double rounded)
{
    if (!(std::fabs(rounded) < 9.2e18))
        return 0;
    return static_cast<unsigned char>(static_cast<long long>(rounded) & 0xFF);
}

unsigned char singleByte(float c)
{
    const float product = c * 255.0f;
    return lowByte(std::floor(static_cast<double>(product) + 0.5));
}

unsigned char doubleByte(float c)
{
    return lowByte(std::floor(static_cast<double>(c) * 255.0 + 0.5));
}

} // namespace

// Constant data of the library, never computed at start-up.
constinit const colourRef colourRef::colour_palette[colourRef::NUM_COLOURS] = {
    entry(0, 0, 131), entry(0, 0, 139), entry(0, 0, 147), entry(0, 0, 155),
    entry(0, 0, 163), entry(0, 0, 171), entry(0, 0, 179), entry(0, 0, 187),
    entry(0, 0, 195), entry(0, 0, 203), entry(0, 0, 211), entry(0, 0, 219),
    entry(0, 0, 227), entry(0, 0, 235), entry(0, 0, 243), entry(0, 0, 251),
    entry(0, 3, 255), entry(0, 11, 255), entry(0, 19, 255), entry(0, 27, 255),
    entry(0, 35, 255), entry(0, 43, 255), entry(0, 51, 255), entry(0, 59, 255),
    entry(0, 67, 255), entry(0, 75, 255), entry(0, 83, 255), entry(0, 91, 255),
    entry(0, 99, 255), entry(0, 107, 255), entry(0, 115, 255), entry(0, 123, 255),
    entry(0, 131, 255), entry(0, 139, 255), entry(0, 147, 255), entry(0, 155, 255),
    entry(0, 163, 255), entry(0, 171, 255), entry(0, 179, 255), entry(0, 187, 255),
    entry(0, 195, 255), entry(0, 203, 255), entry(0, 211, 255), entry(0, 219, 255),
    entry(0, 227, 255), entry(0, 235, 255), entry(0, 243, 255), entry(0, 251, 255),
    entry(3, 255, 251), entry(11, 255, 243), entry(19, 255, 235), entry(27, 255, 227),
    entry(35, 255, 219), entry(43, 255, 211), entry(51, 255, 203), entry(59, 255, 195),
    entry(67, 255, 187), entry(75, 255, 179), entry(83, 255, 171), entry(91, 255, 163),
    entry(99, 255, 155), entry(107, 255, 147), entry(115, 255, 139), entry(123, 255, 131),
    entry(131, 255, 123), entry(139, 255, 115), entry(147, 255, 107), entry(155, 255, 99),
    entry(163, 255, 91), entry(171, 255, 83), entry(179, 255, 75), entry(187, 255, 67),
    entry(195, 255, 59), entry(203, 255, 51), entry(211, 255, 43), entry(219, 255, 35),
    entry(227, 255, 27), entry(235, 255, 19), entry(243, 255, 11), entry(251, 255, 3),
    entry(255, 251, 0), entry(255, 243, 0), entry(255, 235, 0), entry(255, 227, 0),
    entry(255, 219, 0), entry(255, 211, 0), entry(255, 203, 0), entry(255, 195, 0),
    entry(255, 187, 0), entry(255, 179, 0), entry(255, 171, 0), entry(255, 163, 0),
    entry(255, 155, 0), entry(255, 147, 0), entry(255, 139, 0), entry(255, 131, 0),
    entry(255, 123, 0), entry(255, 115, 0), entry(255, 107, 0), entry(255, 99, 0),
    entry(255, 91, 0), entry(255, 83, 0), entry(255, 75, 0), entry(255, 67, 0),
    entry(255, 59, 0), entry(255, 51, 0), entry(255, 43, 0), entry(255, 35, 0),
    entry(255, 27, 0), entry(255, 19, 0), entry(255, 11, 0), entry(255, 3, 0),
    entry(251, 0, 0), entry(243, 0, 0), entry(235, 0, 0), entry(227, 0, 0),
    entry(219, 0, 0), entry(211, 0, 0), entry(203, 0, 0), entry(195, 0, 0),
    entry(187, 0, 0), entry(179, 0, 0), entry(171, 0, 0), entry(163, 0, 0),
    entry(155, 0, 0), entry(147, 0, 0), entry(139, 0, 0), entry(131, 0, 0),
};

void colourRef::SetColour(unsigned char rb, unsigned char gb, unsigned char bb)
{
    r = rb / 255.0f;
    g = gb / 255.0f;
    b = bb / 255.0f;
}

void colourRef::SetColour(float rf, float gf, float bf)
{
    r = rf;
    g = gf;
    b = bf;
}

void colourRef::SetColour(double rd, double gd, double bd)
{
    r = static_cast<float>(rd);
    g = static_cast<float>(gd);
    b = static_cast<float>(bd);
}

void colourRef::GetFloatVec(float* out) const
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

unsigned char colourRef::GetRedb() const { return singleByte(r); }
unsigned char colourRef::GetGreenb() const { return singleByte(g); }
unsigned char colourRef::GetBlueb() const { return singleByte(b); }
unsigned char colourRef::GetAlphab() const { return singleByte(a); }

void colourRef::GetByteVec(unsigned char* out) const
{
    out[0] = doubleByte(r);
    out[1] = doubleByte(g);
    out[2] = doubleByte(b);
    out[3] = doubleByte(a);
}

COLORREF colourRef::GetRGB() const
{
    return static_cast<COLORREF>(GetRedb()) + 256u * GetGreenb() + 65536u * GetBlueb();
}

Point3d colourRef::GetPoint3d() const
{
    return Point3d(r, g, b);
}

void colourRef::GLColor() const
{
    glColor4f(r, g, b, a);
}

void colourRef::WriteToProfile(CWinApp* app, CString key) const
{
    if (!app)
        return;
    BYTE bytes[kProfileBytes];
    std::memcpy(bytes, &r, sizeof(float));
    std::memcpy(bytes + 4, &g, sizeof(float));
    std::memcpy(bytes + 8, &b, sizeof(float));
    std::memcpy(bytes + 12, &a, sizeof(float));
    app->WriteProfileBinary(kColourSection, key, bytes, kProfileBytes);
}

void colourRef::ReadFromProfile(CWinApp* app, CString key)
{
    if (!app)
        return;
    BYTE* raw = nullptr;
    UINT n = 0;
    const bool found = app->GetProfileBinary(kColourSection, key, &raw, &n);
    const std::unique_ptr<BYTE[]> bytes(raw);
    if (found && bytes && n == kProfileBytes) {
        std::memcpy(&r, bytes.get(), sizeof(float));
        std::memcpy(&g, bytes.get() + 4, sizeof(float));
        std::memcpy(&b, bytes.get() + 8, sizeof(float));
        std::memcpy(&a, bytes.get() + 12, sizeof(float));
    }
}

colourRef colourRef::FromColourRange(double v)
{
    // fmax treats a value that is not a number as 0, so it gets the first entry instead
    // of an index outside the table.
    const double clamped = std::fmin(std::fmax(v, 0.0), 0.99);
    const int i = static_cast<int>(clamped * 128);
    return colour_palette[i];
}
