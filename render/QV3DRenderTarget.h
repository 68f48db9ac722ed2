// Offscreen targets of the render system: the layers of depth peeling and a single
// texture target, each with an optional multisampled framebuffer resolved into it.
#pragma once

#include <vector>

class QV3DRenderTargetDepthPeeling {
public:
    QV3DRenderTargetDepthPeeling(unsigned width, unsigned height, unsigned layers)
        : m_width(width), m_height(height), m_layers(layers)
    {
    }

    bool IsValid(unsigned width, unsigned height, unsigned layers) const
    {
        return width == m_width && height == m_height && layers == m_layers;
    }

    // 0 when not multisampled.
    unsigned m_msFramebuffer = 0;
    unsigned m_msColourBuffer = 0;
    unsigned m_msDepthBuffer = 0;
    std::vector<unsigned> m_framebuffers;
    std::vector<unsigned> m_colourTextures;
    // Layer i writes depth texture i mod 2 and reads the other one.
    unsigned m_depthTextures[2] = {0, 0};
    unsigned m_width;
    unsigned m_height;
    // 2 to 7.
    unsigned m_layers;
};

class QV3DRenderTargetTexture {
public:
    QV3DRenderTargetTexture(int width, int height, bool depthAsTexture)
        : m_width(width), m_height(height), m_depthAsTexture(depthAsTexture)
    {
    }

    // 0 not made, 1 complete, 2 failed.
    int m_state = 0;
    unsigned m_framebuffer = 0;
    unsigned m_colourTexture = 0;
    // A texture or a renderbuffer, by m_depthAsTexture.
    unsigned m_depth = 0;
    unsigned m_msFramebuffer = 0;
    unsigned m_msColourBuffer = 0;
    unsigned m_msDepthBuffer = 0;
    int m_width;
    int m_height;
    bool m_depthAsTexture;
};
