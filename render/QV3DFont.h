// A TrueType font rendered through FreeType into glyph images of the character
// codes 0 to 127, packed on shelves of one texture atlas for the views' 2D text.
#pragma once

#include <map>
#include <string>
#include <vector>

struct FT_FaceRec_;

class QV3DFont {
public:
    // One rendered character: a white image with the coverage in alpha and a
    // transparent border of one pixel on every side.
    struct Glyph {
        unsigned code = 0;
        unsigned advance = 0;
        // Bitmap size plus the border on both sides.
        int width = 0;
        int height = 0;
        // Bitmap offset from the pen and height of its top above the baseline.
        int left = 0;
        int top = 0;
        // Place in the atlas, x1 = x0 + width, y1 = y0 + height (rows downwards).
        int x0 = 0, x1 = 0;
        int y0 = 0, y1 = 0;
        // RGBA, rows from the top.
        std::vector<unsigned char> pixels;
    };

    explicit QV3DFont(unsigned pixelSize);

    // The shared FreeType library, made once; false when it cannot be.
    static bool InitFreeType();
    // Opens the face (index 0) at the pixel size: line height and space advance.
    bool LoadFreeTypeData(const std::string& path);
    // Every field but the atlas place; false (glyph untouched) when FreeType fails.
    bool GenerateGlyph(unsigned code, Glyph& glyph);
    void InsertGlyph(const Glyph& glyph);
    // False and the output untouched for a code without a glyph.
    bool GetGlyph(unsigned code, Glyph& glyph) const;
    const std::map<unsigned, Glyph>& GetGlyphs() const { return m_glyphs; }
    int GetKerning(unsigned, unsigned) const { return 0; }

    // Renders the codes 0 to 127 and packs them: the atlas width is the power of two
    // at or above 10 x pixel size, glyphs a pixel apart, each new shelf a pixel
    // below the lowest glyph so far, the height the power of two at or above it.
    void BuildAtlas();

    // 0 not uploaded, 1 uploaded, 2 empty atlas.
    unsigned m_uploadState = 0;
    unsigned m_texture = 0;
    int m_atlasWidth = 0;
    int m_atlasHeight = 0;
    unsigned m_pixelSize;
    unsigned m_lineHeight = 0;
    unsigned m_spaceAdvance = 0;
    // Kept for the font's life; released with the shared library at exit.
    FT_FaceRec_* m_face = nullptr;

private:
    std::map<unsigned, Glyph> m_glyphs;
};
