// One 2D overlay item of a view: its triangles, where it stands (fixed on the screen
// or following a point of its node) and what texture or font it draws with.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3f.h"

#include <string>

class Model2D;
class QV3DFont;
class QV3DSceneNode;
class colourRef;

class QV3DModelEntity2D {
public:
    QV3DModelEntity2D() = default;
    ~QV3DModelEntity2D();
    // The item owns its model.
    QV3DModelEntity2D(const QV3DModelEntity2D&) = delete;
    QV3DModelEntity2D& operator=(const QV3DModelEntity2D&) = delete;

    // Replaces the model by the text's glyph quads, the baseline of the first line at
    // y = 0 and later lines above it; a code without a glyph draws nothing.
    void BuildVertexDataText(const std::string& text, QV3DFont* font, const colourRef& colour);

    Model2D* m_model = nullptr;
    // 0 not uploaded, 1 uploaded, 2 cannot be uploaded.
    unsigned m_uploadState = 0;
    QV3DSceneNode* m_node = nullptr;
    // 0: the plain white texture.
    unsigned m_texture = 0;
    QV3DFont* m_font = nullptr;
    unsigned m_vertexBuffer = 0;
    Point3f m_anchor;
    // Pixels from the viewport's lower-left corner, or from the projected anchor.
    Point2d m_offset;
    bool m_screenFixed = true;
    // Drawn only while the camera's zoom is greater.
    float m_minZoom = 0.0f;
};
