// A texture of the render system: its CPU copy in RGBA bytes and, once uploaded,
// its OpenGL name.
#pragma once

#include "geometry/Point2d.h"

#include <vector>

class QV3DTextureResource {
public:
    // With both sizes positive the stored size is the image size or, when asked,
    // the next powers of two, filled with the byte given.
    QV3DTextureResource(int width, int height, bool powerOfTwo, unsigned char fill);

    // Both stored sizes non-zero and pixels present.
    bool ValidData() const;
    void SetPixelValue(unsigned char r, unsigned char g, unsigned char b, unsigned char a, int x, int y);
    Point2d GetTexCoordByPixel(double x, double y) const;
    Point2d GetTexCoordByFraction(double fx, double fy) const;

    unsigned m_id = 0;
    // 0 not uploaded, 1 uploaded, 2 cannot be uploaded.
    unsigned m_uploadState = 0;
    // Row-major from row 0, texture width x texture height x 4 bytes.
    std::vector<unsigned char> m_pixels;
    unsigned m_textureName = 0;
    int m_width = 0;
    int m_height = 0;
    unsigned m_textureWidth = 0;
    unsigned m_textureHeight = 0;
    bool m_mipmaps = false;
};
