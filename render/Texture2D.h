// An RGBA picture in memory with power-of-two sides, bound as an OpenGL texture in
// any number of windows, each window (and so each context) with its own texture name:
// the sail pictures and the older views' water.
#pragma once

#include "geometry/Point2i.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <cstdint>
#include <map>
#include <vector>

class colourRef;

class Texture2D {
public:
    // Each side rounded up to the smallest power of two not below it (1 for sizes up
    // to 1). Texels start transparent black, so the part past a picture written into
    // the corner is defined.
    Texture2D(int width, int height);
    // The same, every texel the fill colour's bytes.
    Texture2D(int width, int height, const colourRef& fill);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    Point2i GetDim() const { return Point2i(m_width, m_height); }
    // width * height * 4 bytes, red, green, blue, alpha; texel (x, y) at (x + y width) * 4.
    std::uint8_t* GetData() { return m_pixels.data(); }
    const std::uint8_t* GetData() const { return m_pixels.data(); }
    int GetByteSize() const { return static_cast<int>(m_pixels.size()); }

    // floor(c * 255 + 0.5) of each channel at (x, y), unclamped; a texel outside the
    // picture is not written.
    void SetPixelValue(const colourRef& colour, int x, int y);
    void SetPixelValue(unsigned char r, unsigned char g, unsigned char b, unsigned char a, int x, int y);

    // Spreads the picture's edge into its transparent border: along each row the texels
    // before the first and after the last opaque one take its colour, then the same
    // along each column. Rows and columns without an opaque texel stay as they are.
    void FillTransparentBorder();

    // Binds the texture in the window's current OpenGL context: its name there when it
    // has one and reload is false; otherwise a new name with linear filtering and
    // repeat wrapping and the texels uploaded (a reload first frees the window's old
    // name). Names cannot be freed on destruction: each belongs to a context this
    // picture does not hold.
    void BindTexture(HWND window, bool reload);
    // The window's texture name, 0 when it has none.
    unsigned int GetTextureName(HWND window) const;

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

private:
    std::vector<std::uint8_t> m_pixels;
    int m_width;
    int m_height;
    CString m_name;
    std::map<HWND, unsigned int> m_windowTextures;
};
