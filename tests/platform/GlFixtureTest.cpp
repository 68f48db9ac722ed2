// The headless OpenGL fixture: immediate-mode drawing and GLU reach pixels that
// tests can read.
#include "support/GlFixture.h"

namespace {

bool IsRed(const std::uint8_t* p) { return p[0] > 200 && p[1] < 50 && p[2] < 50; }
bool IsBackground(const std::uint8_t* p) { return p[0] < 50 && p[1] < 50 && p[2] < 50; }

TEST_F(GlTest, ImmediateModeTriangleIsReadBackTopRowFirst)
{
    EXPECT_NE(Context().Version().find("Compatibility"), std::string::npos) << Context().Version();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y upwards from the bottom, as OpenGL counts rows.
    gluOrtho2D(0.0, Width(), 0.0, Height());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A triangle in the lower half of the buffer, apex at the middle.
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex2f(8.0f, 4.0f);
    glVertex2f(56.0f, 4.0f);
    glVertex2f(32.0f, 30.0f);
    glEnd();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const platform::RgbaImage image = ReadPixels();
    ASSERT_EQ(image.width, Width());
    ASSERT_EQ(image.height, Height());
    // Row 0 of the image is the top of the buffer: OpenGL row 10 is image row 53.
    EXPECT_TRUE(IsRed(image.At(32, Height() - 1 - 10)));
    EXPECT_TRUE(IsRed(image.At(12, Height() - 1 - 6)));
    EXPECT_TRUE(IsBackground(image.At(32, Height() - 1 - 40)));
    EXPECT_TRUE(IsBackground(image.At(4, Height() - 1 - 10)));
    EXPECT_TRUE(IsBackground(image.At(32, 10)));
}

TEST_F(GlTest, GluQuadricDrawsAFilledDisk)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.0f, 1.0f, 0.0f);
    GLUquadric* quadric = gluNewQuadric();
    ASSERT_NE(quadric, nullptr);
    gluDisk(quadric, 0.0, 0.5, 32, 1);
    gluDeleteQuadric(quadric);

    const platform::RgbaImage image = ReadPixels();
    const std::uint8_t* centre = image.At(Width() / 2, Height() / 2);
    EXPECT_GT(centre[1], 200);
    EXPECT_LT(centre[0], 50);
    EXPECT_TRUE(IsBackground(image.At(2, 2)));
    EXPECT_TRUE(IsBackground(image.At(Width() / 2, 4)));
}

} // namespace
