// Picture textures: power-of-two sides, texel writes, the border spread into the
// transparent margin, and one texture name per window.
#include "render/Texture2D.h"

#include "geometry/colourRef.h"

#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace texture2dtest {

// Checks Texture2D by reading its RGBA bytes back and by asking OpenGL which names exist and are
// bound. Texel turns a column and row into a byte offset, row by row and four bytes a texel. It
// does no range check, so x and y must lie inside the texture. The pixel tests compare its result
// with expected values, while the binding test runs on the GL fixture because it calls OpenGL
// directly.
std::vector<int> Texel(const Texture2D& t, int x, int y)
{
    const std::uint8_t* p = t.GetData() + (x + y * t.GetWidth()) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace texture2dtest

TEST(Texture2DTest, SidesRoundUpToPowersOfTwo)
{
    struct Case {
        int w, h, width, height;
    };
    // Each side rounds up by itself: 100 becomes 128 and 65 becomes 128, while 64 is already a
    // power of two and stays. Zero and negative sides become 1, so the buffer is not empty.
    for (const Case& c : {Case{100, 60, 128, 64}, Case{3, 1, 4, 1}, Case{0, -5, 1, 1}, Case{64, 65, 64, 128}}) {
        const Texture2D t(c.w, c.h);
        EXPECT_EQ(t.GetDim(), Point2i(c.width, c.height)) << c.w << " " << c.h;
        EXPECT_EQ(t.GetByteSize(), c.width * c.height * 4);
    }
    const Texture2D filled(2, 2, colourRef(1.0f, 0.5f, 0.0f));
    // 0.5 * 255 is 127.5, which rounds up to 128; the colour was given no alpha and comes out
    // opaque.
    EXPECT_EQ(texture2dtest::Texel(filled, 1, 1), (std::vector<int>{255, 128, 0, 255}));
}

TEST(Texture2DTest, PixelValuesRoundHalfUpAndStayInsideThePicture)
{
    Texture2D t(2, 2);
    colourRef c(0.5f, 1.0f, 0.0f);
    // 0.2 * 255 gives the 51 expected as the alpha byte.
    c.a = 0.2f;
    t.SetPixelValue(c, 1, 0);
    EXPECT_EQ(texture2dtest::Texel(t, 1, 0), (std::vector<int>{128, 255, 0, 51}));
    t.SetPixelValue(1, 2, 3, 4, 0, 1);
    EXPECT_EQ(texture2dtest::Texel(t, 0, 1), (std::vector<int>{1, 2, 3, 4}));
    // In a picture two texels wide, (2, 0) has the same offset as (0, 1), and (-1, 0) lies before
    // the buffer, so columns have to be checked before an offset is formed.
    t.SetPixelValue(9, 9, 9, 9, 2, 0);
    t.SetPixelValue(9, 9, 9, 9, -1, 0);
    EXPECT_EQ(texture2dtest::Texel(t, 0, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST(Texture2DTest, BorderFillSpreadsRowsThenColumns)
{
    Texture2D t(4, 4);
    t.SetPixelValue(10, 20, 30, 255, 0, 1); // only opaque texel of row 1, in column 0
    t.SetPixelValue(40, 50, 60, 128, 2, 2);
    t.FillTransparentBorder();
    // Row 1 takes its texel's colour throughout; row 2 spreads both ways from column 2.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(texture2dtest::Texel(t, x, 1), (std::vector<int>{10, 20, 30, 255})) << x;
        EXPECT_EQ(texture2dtest::Texel(t, x, 2), (std::vector<int>{40, 50, 60, 128})) << x;
    }
    // Columns then carry row 1 up and row 2 down.
    EXPECT_EQ(texture2dtest::Texel(t, 3, 0), (std::vector<int>{10, 20, 30, 255}));
    // Column 0 of row 2 was filled by the row pass, so it can serve as the source here; with
    // columns first, column 0 would have had only row 1 to copy from.
    EXPECT_EQ(texture2dtest::Texel(t, 0, 3), (std::vector<int>{40, 50, 60, 128}));

    Texture2D clear(4, 2);
    // With alpha 0 this texel is no source despite its colour, so the fill has nothing to spread
    // and must leave every byte alone.
    clear.SetPixelValue(7, 7, 7, 0, 1, 1);
    const std::vector<std::uint8_t> before(clear.GetData(), clear.GetData() + clear.GetByteSize());
    clear.FillTransparentBorder();
    EXPECT_EQ(std::vector<std::uint8_t>(clear.GetData(), clear.GetData() + clear.GetByteSize()), before);
}

class Texture2DBindTest : public GlTest {};

TEST_F(Texture2DBindTest, EachWindowGetsItsOwnNameAndAReloadANewOne)
{
    Texture2D t(2, 2, colourRef(0.0f, 1.0f, 0.0f));
    const HWND first = reinterpret_cast<HWND>(1), second = reinterpret_cast<HWND>(2);
    t.BindTexture(first, false);
    const unsigned a = t.GetTextureName(first);
    t.BindTexture(second, false);
    const unsigned b = t.GetTextureName(second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // Without a reload the first window's name is used again and becomes the bound one, which the
    // two queries below rely on.
    t.BindTexture(first, false);
    EXPECT_EQ(t.GetTextureName(first), a);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), a);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    t.BindTexture(first, true);
    EXPECT_NE(t.GetTextureName(first), 0u);
    // OpenGL may hand out a freed number again, so this also shows that the new name differs from
    // the old.
    EXPECT_FALSE(glIsTexture(a)) << "the replaced name is freed";
    EXPECT_TRUE(glIsTexture(t.GetTextureName(first)));
    // The copy carries the pixels and the names.
    const Texture2D copy(t);
    // The copy reports the same name instead of making its own, so both objects refer to one
    // OpenGL texture.
    EXPECT_EQ(copy.GetTextureName(second), b);
    EXPECT_EQ(texture2dtest::Texel(copy, 1, 1), (std::vector<int>{0, 255, 0, 255}));
}
