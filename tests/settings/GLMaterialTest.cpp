// OpenGL materials: the one-line text form and binding on a context.
#include "settings/GLMaterial.h"

#include "support/GlFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(GLMaterialTest, TextRoundTripKeepsColoursToTheNearest255thAndTheShininess)
{
    GLMaterial m;
    CString line;
    m.ToStr(line);
    // The order is name, colour with alpha, shininess, specular with alpha. A default material has
    // an empty name, so its line starts with the colon.
    EXPECT_EQ(line, ": 204 204 255 178 2 255 255 255 255");

    GLMaterial named(colourRef(0.1f, 0.5f, 0.9f), colourRef(1.0f, 1.0f, 1.0f), 12.5f);
    // FromStr replaces the name, both colours and the shininess, so the constructor's values are
    // gone before the line is written again.
    ASSERT_TRUE(named.FromStr("Shiny blue: 26 128 230 255 12.5 255 255 255 255"));
    named.ToStr(line);
    GLMaterial back;
    ASSERT_TRUE(back.FromStr(line));
    EXPECT_EQ(back.GetName(), "Shiny blue");
    EXPECT_EQ(back.GetShininess(), 12.5f);
    EXPECT_FLOAT_EQ(back.GetColour()[1], 128 / 255.0f);
    EXPECT_EQ(back.GetId(), named.GetId());
}

TEST(GLMaterialTest, ColourBytesKeepTheirLowBitsButAlphasAreTakenWhole)
{
    GLMaterial m;
    // 300 is 256 + 44: colour parts come back as 44, while the two alphas stay 300 / 255, above 1.
    ASSERT_TRUE(m.FromStr("Over: 300 0 0 300 1 300 0 0 300"));
    EXPECT_FLOAT_EQ(m.GetColour()[0], 44 / 255.0f);
    EXPECT_FLOAT_EQ(m.GetColour()[3], 300 / 255.0f);
    EXPECT_FLOAT_EQ(m.GetSpecular()[0], 44 / 255.0f);
    EXPECT_FLOAT_EQ(m.GetSpecular()[3], 300 / 255.0f);
}

TEST(GLMaterialTest, NumbersALineLacksKeepTheirValues)
{
    GLMaterial m;
    // A short line is accepted. Three numbers replace red, green and blue, and the default alpha
    // 0.7 and shininess 2 remain.
    EXPECT_TRUE(m.FromStr("Short: 0 0 0"));
    EXPECT_EQ(m.GetName(), "Short");
    EXPECT_EQ(m.GetColour()[0], 0.0f);
    EXPECT_EQ(m.GetColour()[3], 0.7f);
    EXPECT_EQ(m.GetShininess(), 2.0f);
}

// Binding needs a current OpenGL context, which the base fixture supplies; the text tests above do
// without one.
class GLMaterialBindTest : public GlTest {};

TEST_F(GLMaterialBindTest, BindsTheColourAsRoundedBytesAndTheSpecularTerms)
{
    GLMaterial().Bind();
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // 0.7f lies just below 0.7, so its byte is 178, not 179.
    EXPECT_FLOAT_EQ(colour[0], 204 / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 255 / 255.0f);
    EXPECT_FLOAT_EQ(colour[3], 178 / 255.0f);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    GLfloat shininess = 0.0f;
    // Shininess is read from the front face and the specular colour from the back, so the terms
    // must reach both faces.
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 2.0f);
    GLfloat specular[4] = {};
    glGetMaterialfv(GL_BACK, GL_SPECULAR, specular);
    EXPECT_EQ(specular[1], 1.0f);
}

} // namespace
