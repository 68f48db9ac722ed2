// A test fixture with a current headless OpenGL context, so that immediate-mode
// drawing code runs in tests and its pixels can be checked.
#pragma once

#include "platform/HeadlessGL.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Each test gets a fresh context of the fixture's size, current on the test's
// thread. Where no context can be made the test is skipped with the reason, unless
// QUORR_REQUIRE_GL is set in the environment, which turns that into a failure.
class GlTest : public ::testing::Test {
public:
    using Rgb = std::array<float, 3>;

protected:
    explicit GlTest(int width = 64, int height = 64) : m_width(width), m_height(height) {}

    void SetUp() override
    {
        m_context = std::make_unique<platform::HeadlessGLContext>(m_width, m_height);
        if (!m_context->IsValid()) {
            if (std::getenv("QUORR_REQUIRE_GL"))
                FAIL() << "No headless OpenGL context: " << m_context->Error();
            GTEST_SKIP() << "No headless OpenGL context: " << m_context->Error();
        }
    }

    void TearDown() override { m_context.reset(); }

    platform::HeadlessGLContext& Context() { return *m_context; }

    // One line segment draw made: both vertices in window coordinates with their
    // colours, x, y, z, r, g, b, a each.
    using Segment = std::array<GLfloat, 14>;

    // The line segments draw makes, recorded (not rasterised) in an orthographic view of
    // +-extent on every axis, in drawing order.
    std::vector<Segment> DrawnLines(const std::function<void()>& draw, double extent = 1e7)
    {
        std::vector<GLfloat> buffer;
        const GLint count = CaptureFeedback(draw, extent, buffer);
        std::vector<Segment> segments;
        constexpr int kVertexFloats = 7; // x, y, z, r, g, b, a
        for (GLint i = 0; i < count; i += 1 + 2 * kVertexFloats) {
            EXPECT_TRUE(buffer[i] == GL_LINE_TOKEN || buffer[i] == GL_LINE_RESET_TOKEN) << "not a line";
            Segment s;
            std::copy(&buffer[i + 1], &buffer[i + 1] + s.size(), s.begin());
            segments.push_back(s);
        }
        return segments;
    }

    // The line segments draw makes, counted by the RGB colour of their first vertex.
    std::map<Rgb, int> DrawnLineSegments(const std::function<void()>& draw, double extent = 1e7)
    {
        std::map<Rgb, int> segments;
        for (const Segment& s : DrawnLines(draw, extent))
            ++segments[Rgb{s[3], s[4], s[5]}];
        return segments;
    }
    // One point, line or polygon draw made: its feedback token and its vertices in
    // window coordinates with their colours (x, y, z, r, g, b, a each).
    struct Primitive {
        GLfloat token = 0;
        std::vector<std::array<GLfloat, 7>> vertices;
    };

    // Every point, line and polygon draw makes, recorded (not rasterised) in the same
    // orthographic view as DrawnLines, in drawing order.
    std::vector<Primitive> DrawnPrimitives(const std::function<void()>& draw, double extent = 1e7)
    {
        std::vector<GLfloat> buffer;
        const GLint count = CaptureFeedback(draw, extent, buffer);
        std::vector<Primitive> found;
        constexpr int kVertexFloats = 7;
        for (GLint i = 0; i < count;) {
            Primitive p;
            p.token = buffer[i++];
            int n = 0;
            if (p.token == GL_POINT_TOKEN || p.token == GL_BITMAP_TOKEN || p.token == GL_DRAW_PIXEL_TOKEN ||
                p.token == GL_COPY_PIXEL_TOKEN)
                n = 1;
            else if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
                n = 2;
            else if (p.token == GL_POLYGON_TOKEN)
                n = static_cast<int>(buffer[i++]);
            else if (p.token == GL_PASS_THROUGH_TOKEN) {
                ++i;
                continue;
            }
            for (int v = 0; v < n; ++v, i += kVertexFloats) {
                std::array<GLfloat, 7> vertex;
                std::copy(&buffer[i], &buffer[i] + kVertexFloats, vertex.begin());
                p.vertices.push_back(vertex);
            }
            found.push_back(std::move(p));
        }
        return found;
    }

    // The primitives draw makes, counted by the RGB colour of their first vertex.
    std::map<Rgb, int> DrawnPrimitivesByColour(const std::function<void()>& draw, double extent = 1e7)
    {
        std::map<Rgb, int> counted;
        for (const Primitive& p : DrawnPrimitives(draw, extent))
            if (!p.vertices.empty())
                ++counted[Rgb{p.vertices[0][3], p.vertices[0][4], p.vertices[0][5]}];
        return counted;
    }

    platform::RgbaImage ReadPixels() { return m_context->ReadPixels(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // What draw feeds back in an orthographic view of +-extent on every axis: the buffer
    // and how far it was filled (negative, with a failure, where it overflowed).
    static GLint CaptureFeedback(const std::function<void()>& draw, double extent, std::vector<GLfloat>& buffer)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-extent, extent, -extent, extent, -extent, extent);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        buffer.assign(1 << 22, 0.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint count = glRenderMode(GL_RENDER);
        EXPECT_GE(count, 0) << "feedback buffer too small";
        return count;
    }

    int m_width;
    int m_height;
    std::unique_ptr<platform::HeadlessGLContext> m_context;
};
