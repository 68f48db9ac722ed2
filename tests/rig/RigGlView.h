// The headless OpenGL view the rig drawing tests look through and what they read back.
#pragma once

#include "support/GlFixture.h"

namespace rigglview {

// A cleared black picture of the model-unit window [left, right] x [bottom, top]
// looked at along -z, depth units either side.
inline void Window(double left, double right, double bottom, double top, double depth)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The rig seen from starboard: x across the picture, z up, 25 m by 25 m.
inline void SideView()
{
    Window(-1000000.0, 1500000.0, -100000.0, 2400000.0, 5000000.0);
    glRotated(-90.0, 1.0, 0.0, 0.0);
}

inline int LitPixels(const platform::RgbaImage& image)
{
    int lit = 0;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        if (image.pixels[i] != 0 || image.pixels[i + 1] != 0 || image.pixels[i + 2] != 0)
            ++lit;
    return lit;
}

inline GLint ModelViewDepth()
{
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

} // namespace rigglview
