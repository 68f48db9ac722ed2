// The points' OpenGL emitters: model units reach OpenGL unchanged, and a triangle of
// emitted points fills the pixels it should.
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include "support/GlFixture.h"
#include "support/Points.h"

#include <vector>

namespace {

class PointGlTest : public GlTest {
protected:
    // Window coordinates of the vertices emitted by draw, through feedback mode, with
    // the projection mapping [0, span] in x and y onto the whole buffer.
    template <class Draw>
    std::vector<GLfloat> feedback(double span, Draw draw)
    {
        glViewport(0, 0, Width(), Height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, span, 0.0, span, -span, span);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<GLfloat> buffer(64, -1.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glBegin(GL_POINTS);
        draw();
        glEnd();
        const GLint count = glRenderMode(GL_RENDER);
        buffer.resize(count > 0 ? static_cast<size_t>(count) : 0);
        return buffer;
    }
};

TEST_F(PointGlTest, IntegerPointsReachOpenGLInModelUnits)
{
    // 64 pixels span 6.4 million model units (64 m): 100000 units to the pixel.
    const std::vector<GLfloat> out = feedback(6400000.0, [] {
        Point3i(1000000, 3000000, 0).GLVertex();
        Point3i(2500000, 500000, 0).GLVertex();
    });
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], static_cast<GLfloat>(GL_POINT_TOKEN));
    EXPECT_NEAR(out[1], 10.0, 1e-3);
    EXPECT_NEAR(out[2], 30.0, 1e-3);
    EXPECT_EQ(out[4], static_cast<GLfloat>(GL_POINT_TOKEN));
    EXPECT_NEAR(out[5], 25.0, 1e-3);
    EXPECT_NEAR(out[6], 5.0, 1e-3);
}

TEST_F(PointGlTest, DoublePointsReachOpenGLUnchanged)
{
    const std::vector<GLfloat> out = feedback(64.0, [] { Point3d(12.25, 40.5, 0.0).GLVertex(); });
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NEAR(out[1], 12.25, 1e-4);
    EXPECT_NEAR(out[2], 40.5, 1e-4);
}

TEST_F(PointGlTest, EmittedTriangleFillsItsPixels)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 6400000.0, 0.0, 6400000.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    Point3i(400000, 400000, 0).GLVertex();
    Point3d(6000000.0, 400000.0, 0.0).GLVertex();
    Point3i(400000, 6000000, 0).GLVertex();
    glEnd();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const platform::RgbaImage image = ReadPixels();
    // Image rows run from the top: OpenGL row r is image row Height() - 1 - r.
    EXPECT_GT(image.At(10, Height() - 1 - 10)[0], 200);
    EXPECT_LT(image.At(50, Height() - 1 - 50)[0], 50);
    EXPECT_LT(image.At(2, Height() - 1 - 2)[0], 50);
}

} // namespace
