// A test fixture with a current headless OpenGL context, so that immediate-mode
// drawing code runs in tests and its pixels can be checked.
#pragma once

#include "platform/HeadlessGL.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Each test gets a fresh context of the fixture's size, current on the test's
// thread. Where no context can be made the test is skipped with the reason, unless
// QUORR_REQUIRE_GL is set in the environment, which turns that into a failure.
class GlTest : public ::testing::Test {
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
    platform::RgbaImage ReadPixels() { return m_context->ReadPixels(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    std::unique_ptr<platform::HeadlessGLContext> m_context;
};
