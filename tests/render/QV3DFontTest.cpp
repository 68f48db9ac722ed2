// Fonts rendered through FreeType into an atlas, their ids, and text laid out as
// glyph quads.
#include "render/QV3DFont.h"

#include "geometry/colourRef.h"
#include "render/Model2D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DRenderSystem.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fonttest {

// Loads one installed font at size 18 and checks it from file to vertices: the id the render
// system gives, the glyph images, their places in the atlas and the quads laid out from them.
// SetUp gives each test a fresh render system with that font as its first, so ids start from the
// same number every time. No graphics context is made, since the tests look at pixels and vertices
// in memory. Expected positions are computed from the glyphs' own metrics, not from fixed numbers.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once and the test body is not run, so the font pointer is not
        // used while null.
        if (!std::filesystem::exists(kDejaVu))
            GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        // The log is static and shared by the whole program, so entries left by earlier tests
        // would spoil the counts below.
        QV3DErrorLog::ClearErrors();
        id = system.AddFont(CString(kDejaVu), 18);
        ASSERT_EQ(id, 1000000u);
        font = system.GetFont(id);
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override { QV3DErrorLog::ClearErrors(); }

    // The six vertices of each quad the text makes.
    std::vector<Model2D::Vertex> Layout(const std::string& text)
    {
        // The entity ends with this function; the vertices are returned as a vector of their own.
        QV3DModelEntity2D entity;
        entity.BuildVertexDataText(text, font, colourRef(1.0f, 0.5f, 0.0f));
        return entity.m_model->GetData();
    }

    QV3DRenderSystem system{nullptr, 0};
    unsigned id = 0;
    QV3DFont* font = nullptr;
};

} // namespace fonttest

using namespace fonttest;

TEST_F(FontTest, IdsCountUpFromAMillionAndAFailedFontTakesNoneButLogsItsPath)
{
    testsupport::ScratchFolder folder;
    // The cut file exists but holds just the first 2000 bytes, so a font that opens and fails to
    // load is covered beside one that is missing.
    const std::string full = testsupport::ScratchFolder::ReadBytes(kDejaVu);
    const std::string truncated = folder.WriteBytes("cut.ttf", full.substr(0, 2000));
    for (const std::string& bad : {truncated, folder / "missing.ttf"}) {
        QV3DErrorLog::ClearErrors();
        EXPECT_EQ(system.AddFont(CString(bad.c_str()), 18), 0u);
        ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
        EXPECT_EQ(QV3DErrorLog::m_errors[0], ("Application Error: Could not load font: " + bad).c_str());
    }
    // The two failures above used up no number, so this is the second id. The default stays the
    // first font added.
    EXPECT_EQ(system.AddFont(CString(kDejaVu), 12), 1000001u);
    EXPECT_EQ(system.GetDefaultFont(), 1000000u);
    EXPECT_EQ(system.GetFont(42), nullptr);
    const QV3DRenderSystem empty(nullptr, 0);
    EXPECT_EQ(empty.GetDefaultFont(), 0u);
}

TEST_F(FontTest, GlyphImagesAreWhiteCoverageInsideATransparentBorder)
{
    EXPECT_EQ(font->m_atlasWidth, 256); // 10 x 18 = 180 rounded up
    EXPECT_GT(font->m_lineHeight, 18u);
    QV3DFont::Glyph g;
    ASSERT_TRUE(font->GetGlyph('W', g));
    FT_FaceRec_* face = font->m_face;
    ASSERT_NE(face, nullptr);
    QV3DFont::Glyph fresh;
    // Rendering the same code again through the open face must give an image as wide as the stored
    // one.
    ASSERT_TRUE(font->GenerateGlyph('W', fresh));
    EXPECT_EQ(fresh.width, g.width);
    // Four bytes per pixel, rows stored one after another without padding.
    ASSERT_EQ(g.pixels.size(), static_cast<size_t>(g.width * g.height * 4));
    int covered = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const unsigned char* p = &g.pixels[static_cast<size_t>((y * g.width + x) * 4)];
            // The bitwise AND is 255 only when all three colour bytes are 255.
            EXPECT_EQ(p[0] & p[1] & p[2], 255);
            const bool border = x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1;
            if (border) {
                EXPECT_EQ(p[3], 0) << x << "," << y;
            }
            covered += p[3] == 255;
        }
    EXPECT_GT(covered, 10);
    // A 'W' bitmap fills its box to its edges: the image is two pixels wider.
    EXPECT_GT(g.width, 2);
    QV3DFont::Glyph untouched;
    untouched.code = 7;
    // Code 200 lies beyond the 128 codes loaded. A failed lookup must not write to the output, so
    // the marker 7 survives.
    EXPECT_FALSE(font->GetGlyph(200, untouched));
    EXPECT_EQ(untouched.code, 7u);
}

TEST_F(FontTest, AtlasPacksGlyphsAPixelApartOnShelvesAPixelBelowTheLowestSoFar)
{
    const auto& glyphs = font->GetGlyphs();
    ASSERT_EQ(glyphs.size(), 128u);
    // These variables replay the packing: penX is the next free column, shelf the top of the
    // current row, and lowest one past the deepest glyph so far.
    int penX = 0, shelf = 0, lowest = 0, maxY1 = 0, shelves = 1;
    for (const auto& [code, g] : glyphs) {
        // A glyph that ends exactly at the atlas width still fits.
        if (penX + g.width > font->m_atlasWidth) {
            // lowest is not reset for a new shelf, so a shelf starts below every glyph placed
            // before it, not just below those of the last shelf.
            shelf = lowest;
            penX = 0;
            ++shelves;
        }
        EXPECT_EQ(g.x0, penX) << code;
        EXPECT_EQ(g.y0, shelf) << code;
        EXPECT_EQ(g.x1, g.x0 + g.width);
        EXPECT_EQ(g.y1, g.y0 + g.height);
        // x1 is exclusive: a glyph 10 wide at column 0 has x1 = 10, column 10 stays empty and the
        // next starts at 11.
        penX = g.x1 + 1;
        lowest = std::max(lowest, g.y1 + 1);
        maxY1 = std::max(maxY1, g.y1);
    }
    EXPECT_GT(shelves, 2);
    EXPECT_GE(font->m_atlasHeight, maxY1);
    // Half the height would be too small. With maxY1 at 150, a height of 256 passes and 512 fails.
    EXPECT_LT(font->m_atlasHeight / 2, maxY1);
}

TEST_F(FontTest, TextQuadsFollowThePenLinesRiseAndBlanksDrawNothing)
{
    QV3DFont::Glyph a, b, c;
    ASSERT_TRUE(font->GetGlyph('a', a) && font->GetGlyph('b', b) && font->GetGlyph('c', c));
    const auto v = Layout("ab\nc");
    // Three letters give 3 * 6 vertices; the newline adds none. Corner 2 of each quad is therefore
    // at 2, 8 and 14.
    ASSERT_EQ(v.size(), 18u);
    // Vertex 2 of a quad is its (x0, y0) corner: the pen plus the bitmap's offsets.
    EXPECT_EQ(v[2].x, float(a.left));
    EXPECT_EQ(v[2].y, float(a.top));
    EXPECT_EQ(v[8].x, float(a.advance + b.left));
    EXPECT_EQ(v[14].x, float(c.left));
    // A newline takes the pen back to x = 0 and adds one line height to y.
    EXPECT_EQ(v[14].y, float(font->m_lineHeight + c.top));
    EXPECT_EQ(v[0].y, float(a.top - a.height));
    EXPECT_FLOAT_EQ(v[2].u, a.x0 / 256.0f);
    EXPECT_EQ(v[0].r, 255);
    // The 0.5 passed by Layout is 127.5 of 255 and is rounded up.
    EXPECT_EQ(v[0].g, 128);
    EXPECT_EQ(v[0].a, 255);

    const auto tabs = Layout("\ta\vb");
    ASSERT_EQ(tabs.size(), 12u);
    // A tab moves the pen by four space advances, a vertical tab by four line heights.
    EXPECT_EQ(tabs[2].x, float(4 * font->m_spaceAdvance + a.left));
    EXPECT_EQ(tabs[8].y, float(4 * font->m_lineHeight + b.top));

    QV3DModelEntity2D blank;
    blank.BuildVertexDataText(" \t ", font, colourRef());
    // Text of blanks still gets a model, but one without anything to draw, so callers check
    // CheckValid and not just the pointer.
    ASSERT_NE(blank.m_model, nullptr);
    EXPECT_FALSE(blank.m_model->CheckValid());
}

// The literal is split after \xB0 because a hex escape takes in every hex digit that follows, so
// the 2 would become part of it.
TEST_F(FontTest, ACodeWithoutAGlyphDrawsNothingAndLeavesThePen)
{
    // The degree sign of a spreader label, a negative signed character.
    const auto withDegree = Layout("1\xB0"
                                   "2");
    const auto plain = Layout("12");
    ASSERT_EQ(withDegree.size(), plain.size());
    // Equal x shows the pen did not move for the unknown code, and equal u that the same glyph
    // images are used.
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(withDegree[i].x, plain[i].x);
        EXPECT_EQ(withDegree[i].u, plain[i].u);
    }
}
