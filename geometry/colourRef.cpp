// Colour conversions, the result palette and the colour's profile Entry.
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

// The typed byte parameters select the byte constructor; plain int literals passed to colourRef
// directly would be ambiguous between its byte, float and double forms.
constexpr colourRef Entry(unsigned char r, unsigned char g, unsigned char b)
{
    return colourRef(r, g, b);
}

// Only the low eight bits of the rounded value survive, as for a byte cast of an int.
unsigned char LowByte(double rounded)
{
    // The negated test also catches a value that is not a number, and the bound lies just under
    // 2^63, so the cast to long long below stays in range.
    if (!(std::fabs(rounded) < 9.2e18))
        return 0;
    // Values wrap rather than saturate: 256 gives 0, 258 gives 2 and -1 gives 255.
    return static_cast<unsigned char>(static_cast<long long>(rounded) & 0xFF);
}

unsigned char SingleByte(float c)
{
    // The float variable rounds the product to single precision before the half is added. For c =
    // 0.5 it is 127.5, which gives 128.
    const float product = c * 255.0f;
    return LowByte(std::floor(static_cast<double>(product) + 0.5));
}

unsigned char DoubleByte(float c)
{
    // Widening c before multiplying keeps the product exact, as a 24-bit significand times an
    // 8-bit integer fits in a double.
    return LowByte(std::floor(static_cast<double>(c) * 255.0 + 0.5));
}

} // namespace

// Constant data of the library, never computed at start-up.
constinit const colourRef colourRef::colour_palette[colourRef::NUM_COLOURS] = {
    Entry(0, 0, 131), Entry(0, 0, 139), Entry(0, 0, 147), Entry(0, 0, 155),
    Entry(0, 0, 163), Entry(0, 0, 171), Entry(0, 0, 179), Entry(0, 0, 187),
    Entry(0, 0, 195), Entry(0, 0, 203), Entry(0, 0, 211), Entry(0, 0, 219),
    Entry(0, 0, 227), Entry(0, 0, 235), Entry(0, 0, 243), Entry(0, 0, 251),
    Entry(0, 3, 255), Entry(0, 11, 255), Entry(0, 19, 255), Entry(0, 27, 255),
    Entry(0, 35, 255), Entry(0, 43, 255), Entry(0, 51, 255), Entry(0, 59, 255),
    Entry(0, 67, 255), Entry(0, 75, 255), Entry(0, 83, 255), Entry(0, 91, 255),
    Entry(0, 99, 255), Entry(0, 107, 255), Entry(0, 115, 255), Entry(0, 123, 255),
    Entry(0, 131, 255), Entry(0, 139, 255), Entry(0, 147, 255), Entry(0, 155, 255),
    Entry(0, 163, 255), Entry(0, 171, 255), Entry(0, 179, 255), Entry(0, 187, 255),
    Entry(0, 195, 255), Entry(0, 203, 255), Entry(0, 211, 255), Entry(0, 219, 255),
    Entry(0, 227, 255), Entry(0, 235, 255), Entry(0, 243, 255), Entry(0, 251, 255),
    Entry(3, 255, 251), Entry(11, 255, 243), Entry(19, 255, 235), Entry(27, 255, 227),
    Entry(35, 255, 219), Entry(43, 255, 211), Entry(51, 255, 203), Entry(59, 255, 195),
    Entry(67, 255, 187), Entry(75, 255, 179), Entry(83, 255, 171), Entry(91, 255, 163),
    Entry(99, 255, 155), Entry(107, 255, 147), Entry(115, 255, 139), Entry(123, 255, 131),
    Entry(131, 255, 123), Entry(139, 255, 115), Entry(147, 255, 107), Entry(155, 255, 99),
    Entry(163, 255, 91), Entry(171, 255, 83), Entry(179, 255, 75), Entry(187, 255, 67),
    Entry(195, 255, 59), Entry(203, 255, 51), Entry(211, 255, 43), Entry(219, 255, 35),
    Entry(227, 255, 27), Entry(235, 255, 19), Entry(243, 255, 11), Entry(251, 255, 3),
    Entry(255, 251, 0), Entry(255, 243, 0), Entry(255, 235, 0), Entry(255, 227, 0),
    Entry(255, 219, 0), Entry(255, 211, 0), Entry(255, 203, 0), Entry(255, 195, 0),
    Entry(255, 187, 0), Entry(255, 179, 0), Entry(255, 171, 0), Entry(255, 163, 0),
    Entry(255, 155, 0), Entry(255, 147, 0), Entry(255, 139, 0), Entry(255, 131, 0),
    Entry(255, 123, 0), Entry(255, 115, 0), Entry(255, 107, 0), Entry(255, 99, 0),
    Entry(255, 91, 0), Entry(255, 83, 0), Entry(255, 75, 0), Entry(255, 67, 0),
    Entry(255, 59, 0), Entry(255, 51, 0), Entry(255, 43, 0), Entry(255, 35, 0),
    Entry(255, 27, 0), Entry(255, 19, 0), Entry(255, 11, 0), Entry(255, 3, 0),
    Entry(251, 0, 0), Entry(243, 0, 0), Entry(235, 0, 0), Entry(227, 0, 0),
    Entry(219, 0, 0), Entry(211, 0, 0), Entry(203, 0, 0), Entry(195, 0, 0),
    Entry(187, 0, 0), Entry(179, 0, 0), Entry(171, 0, 0), Entry(163, 0, 0),
    Entry(155, 0, 0), Entry(147, 0, 0), Entry(139, 0, 0), Entry(131, 0, 0),
};

void colourRef::SetColour(unsigned char rb, unsigned char gb, unsigned char bb)
{
    // The float divisor matters: integer division would give 0 for every byte below 255. Here 255
    // gives exactly 1 and 51 gives about 0.2.
    r = rb / 255.0f;
    g = gb / 255.0f;
    b = bb / 255.0f;
}

// Nothing is clamped: components outside [0, 1] are stored as given and wrap later in the byte
// getters.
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

// A byte set through SetColour comes back unchanged, because the float error of dividing and
// multiplying by 255 is far below the half step that rounding allows.
unsigned char colourRef::GetRedb() const { return SingleByte(r); }
unsigned char colourRef::GetGreenb() const { return SingleByte(g); }
unsigned char colourRef::GetBlueb() const { return SingleByte(b); }
unsigned char colourRef::GetAlphab() const { return SingleByte(a); }

void colourRef::GetByteVec(unsigned char* out) const
{
    out[0] = DoubleByte(r);
    out[1] = DoubleByte(g);
    out[2] = DoubleByte(b);
    out[3] = DoubleByte(a);
}

COLORREF colourRef::GetRGB() const
{
    // Alpha has no place in the value. Red 255, green 128 and blue 0 give 255 + 32768 = 33023.
    return static_cast<COLORREF>(GetRedb()) + 256u * GetGreenb() + 65536u * GetBlueb();
}

Point3d colourRef::GetPoint3d() const
{
    return Point3d(r, g, b);
}

void colourRef::GLColor() const
{
    // This sets state in the current OpenGL context, so one must be current; the colour stays in
    // force for later drawing until another is set.
    glColor4f(r, g, b, a);
}

void colourRef::WriteToProfile(CWinApp* app, CString key) const
{
    if (!app)
        return;
    BYTE bytes[kProfileBytes];
    // The offsets 0, 4, 8 and 12 must match those in ReadFromProfile, or stored colours would come
    // back with swapped channels.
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
    // Takes ownership of the buffer at once, so it is freed with delete[] on each path, including
    // an entry of the wrong length.
    const std::unique_ptr<BYTE[]> bytes(raw);
    // Either all four floats are replaced or none; their values are not range-checked.
    if (found && bytes && n == kProfileBytes) {
        std::memcpy(&r, bytes.get(), sizeof(float));
        std::memcpy(&g, bytes.get() + 4, sizeof(float));
        std::memcpy(&b, bytes.get() + 8, sizeof(float));
        std::memcpy(&a, bytes.get() + 12, sizeof(float));
    }
}

colourRef colourRef::FromColourRange(double v)
{
    // fmax treats a value that is not a number as 0, so it gets the first Entry instead
    // of an index outside the table.
    const double clamped = std::fmin(std::fmax(v, 0.0), 0.99);
    // 0.5 gives entry 64, which is (131, 255, 123). The cap of 0.99 gives 126.72, cut to 126, so
    // 1.0 and positive infinity also land on entry 126.
    const int i = static_cast<int>(clamped * 128);
    return colour_palette[i];
}
