// The RGBA colour of the whole system (drawing, material and layer colours, the colour
// settings), four floats from 0 to 1, with the 128-entry palette that colours
// analysis results by value.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

class CWinApp;
class Point3d;

class colourRef {
public:
    static constexpr int NUM_COLOURS = 128;
    // Dark blue through blue, cyan, green-yellow, yellow and orange to dark red; every
    // component a whole number of 255ths, every entry opaque.
    static const colourRef colour_palette[NUM_COLOURS];

    // r, g, b, a in this order: these 16 bytes are also the colour's profile form.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Opaque black.
    constexpr colourRef() = default;
    // Each byte divided by 255 in single precision.
    constexpr colourRef(unsigned char rb, unsigned char gb, unsigned char bb, unsigned char ab)
        : r(rb / 255.0f), g(gb / 255.0f), b(bb / 255.0f), a(ab / 255.0f)
    {
    }
    constexpr colourRef(unsigned char rb, unsigned char gb, unsigned char bb)
        : r(rb / 255.0f), g(gb / 255.0f), b(bb / 255.0f), a(1.0f)
    {
    }
    constexpr colourRef(float rf, float gf, float bf) : r(rf), g(gf), b(bf), a(1.0f) {}
    constexpr colourRef(double rd, double gd, double bd)
        : r(static_cast<float>(rd)), g(static_cast<float>(gd)), b(static_cast<float>(bd)), a(1.0f)
    {
    }
    // The four floats v[0..3].
    explicit colourRef(const float* v) : r(v[0]), g(v[1]), b(v[2]), a(v[3]) {}

    // Replace r, g, b as the constructors do; alpha is kept.
    void SetColour(unsigned char rb, unsigned char gb, unsigned char bb);
    void SetColour(float rf, float gf, float bf);
    void SetColour(double rd, double gd, double bd);
    void SetAlpha(float alpha) { a = alpha; }

    float GetRedf() const { return r; }
    float GetGreenf() const { return g; }
    float GetBluef() const { return b; }
    float GetAlphaf() const { return a; }
    void GetFloatVec(float* out) const;

    // floor(c * 255 + 0.5), the product in single precision; components outside [0, 1]
    // give the low eight bits of the rounded value.
    unsigned char GetRedb() const;
    unsigned char GetGreenb() const;
    unsigned char GetBlueb() const;
    unsigned char GetAlphab() const;
    // The four bytes with the product formed in double, which can differ by one from
    // the single getters for a component near a half step.
    void GetByteVec(unsigned char* out) const;
    // The Windows colour value: red + 256 * green + 65536 * blue.
    COLORREF GetRGB() const;
    Point3d GetPoint3d() const;

    // The current OpenGL colour.
    void GLColor() const;

    // Binary entry of 16 bytes in section "ColourSettings".
    void WriteToProfile(CWinApp* app, CString key) const;
    // Takes the entry only when it exists and is exactly 16 bytes long; otherwise the
    // colour is kept.
    void ReadFromProfile(CWinApp* app, CString key);

    // The palette entry for a value meant to lie in [0, 1]; entry 127 is never given.
    static colourRef FromColourRange(double v);
};
