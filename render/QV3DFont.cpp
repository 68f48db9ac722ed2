// FreeType faces rendered into glyph images and packed into the font atlas.
#include "render/QV3DFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <mutex>

namespace {

// Image border round each glyph bitmap, pixels per side.
constexpr int kBorder = 1;
// Codes a font renders: the ASCII set.
constexpr unsigned kGlyphCount = 128;
// The atlas is at least this many glyph heights wide.
constexpr unsigned kAtlasWidthInGlyphs = 10;

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    ~FreeTypeLibrary()
    {
        if (library)
            FT_Done_FreeType(library);
    }
};

// Created on first use and shared by all fonts, so FreeType is started once and shut down at
// program exit.
FreeTypeLibrary& Shared()
{
    static FreeTypeLibrary shared;
    return shared;
}

// FreeType wants calls that open or close faces on one library to be serialised, which is why
// those calls hold this lock.
std::mutex& SharedLock()
{
    static std::mutex lock;
    return lock;
}

// 480 gives 512; anything up to 1 gives 1. n must not exceed 2^30, or the shift would overflow
// int.
int PowerOfTwoAtLeast(long n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

} // namespace

QV3DFont::QV3DFont(unsigned pixelSize) : m_pixelSize(pixelSize) {}

bool QV3DFont::InitFreeType()
{
    std::lock_guard<std::mutex> hold(SharedLock());
    FreeTypeLibrary& shared = Shared();
    if (!shared.library && FT_Init_FreeType(&shared.library) != 0)
        shared.library = nullptr;
    return shared.library != nullptr;
}

// InitFreeType takes the shared lock itself, and std::mutex cannot be locked twice by one thread,
// so the lock is only taken after that call. The members are set only once the face has opened and
// accepted the size.
bool QV3DFont::LoadFreeTypeData(const std::string& path)
{
    if (!InitFreeType())
        return false;
    FT_Face face = nullptr;
    {
        std::lock_guard<std::mutex> hold(SharedLock());
        if (FT_New_Face(Shared().library, path.c_str(), 0, &face) != 0)
            return false;
    }
    if (FT_Set_Pixel_Sizes(face, 0, m_pixelSize) != 0) {
        std::lock_guard<std::mutex> hold(SharedLock());
        FT_Done_Face(face);
        return false;
    }
    m_face = face;
    // FreeType gives these metrics in 1/64 pixel: 1216 means 19 pixels.
    m_lineHeight = static_cast<unsigned>(face->size->metrics.height / 64);
    if (FT_Load_Char(face, ' ', FT_LOAD_RENDER) == 0)
        m_spaceAdvance = static_cast<unsigned>(face->glyph->advance.x / 64);
    return true;
}

bool QV3DFont::GenerateGlyph(unsigned code, Glyph& glyph)
{
    if (!m_face || FT_Load_Char(m_face, code, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph = Glyph();
    glyph.code = code;
    glyph.advance = static_cast<unsigned>(slot->advance.x / 64);
    glyph.width = static_cast<int>(bitmap.width) + 2 * kBorder;
    glyph.height = static_cast<int>(bitmap.rows) + 2 * kBorder;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // All pixels start white, then alpha is cleared; the glyph's coverage goes into alpha alone.
    // Blending at the edges therefore brings in no dark fringe.
    glyph.pixels.assign(static_cast<std::size_t>(glyph.width) * glyph.height * 4, 255);
    for (std::size_t i = 3; i < glyph.pixels.size(); i += 4)
        glyph.pixels[i] = 0;
    // A monochrome bitmap holds bits, not coverage: it stays transparent.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO || !bitmap.buffer)
        return true;
    for (unsigned i = 0; i < bitmap.rows; ++i) {
        const unsigned char* row = bitmap.buffer + static_cast<long>(i) * bitmap.pitch;
        for (unsigned j = 0; j < bitmap.width; ++j) {
            // Byte position of the alpha value, shifted by the border. For a bitmap 8 wide the
            // image is 10 wide, and its first pixel lands at (1 * 10 + 1) * 4 + 3 = 47.
            const std::size_t at = ((i + kBorder) * static_cast<std::size_t>(glyph.width) + j + kBorder) * 4 + 3;
            glyph.pixels[at] = row[j];
        }
    }
    return true;
}

void QV3DFont::InsertGlyph(const Glyph& glyph) { m_glyphs[glyph.code] = glyph; }

bool QV3DFont::GetGlyph(unsigned code, Glyph& glyph) const
{
    const auto it = m_glyphs.find(code);
    if (it == m_glyphs.end())
        return false;
    glyph = it->second;
    return true;
}

// Packs the glyphs left to right on shelves, one pixel apart. A glyph that would pass the right
// edge starts a new shelf below the lowest one so far. At pixel size 48 the atlas is 512 wide.
void QV3DFont::BuildAtlas()
{
    std::vector<Glyph> glyphs;
    for (unsigned code = 0; code < kGlyphCount; ++code) {
        Glyph g;
        if (GenerateGlyph(code, g))
            glyphs.push_back(std::move(g));
    }
    m_atlasWidth = PowerOfTwoAtLeast(static_cast<long>(kAtlasWidthInGlyphs) * m_pixelSize);
    int penX = 0, shelfTop = 0, nextShelfTop = 0;
    for (Glyph& g : glyphs) {
        if (penX + g.width > m_atlasWidth) {
            shelfTop = nextShelfTop;
            penX = 0;
        }
        g.x0 = penX;
        g.y0 = shelfTop;
        g.x1 = g.x0 + g.width;
        g.y1 = g.y0 + g.height;
        penX = g.x1 + 1;
        nextShelfTop = std::max(nextShelfTop, g.y1 + 1);
    }
    int lowest = 0;
    for (const Glyph& g : glyphs)
        lowest = std::max(lowest, g.y1);
    // The height is known only after all glyphs are placed. y1 lies one past the last row, so the
    // largest y1 is the height needed.
    m_atlasHeight = PowerOfTwoAtLeast(lowest);
    // Stored last, so that the copies in m_glyphs carry their atlas positions.
    for (const Glyph& g : glyphs)
        InsertGlyph(g);
}
