// The render system of a view that received an OpenGL 3.3 core context: the same
// resources and calling protocol, drawn with vertex arrays and GLSL 3.30 programs.
#pragma once

#include "render/QV3DLinesEntity.h"
#include "render/QV3DRenderSystem.h"

#include <vector>

class QVRenderSystemGL3 : public QV3DRenderSystem {
public:
    QVRenderSystemGL3(void* context, int samples);
    ~QVRenderSystemGL3() override;

    // The 3.30 programs of types 1 to 7; null, and nothing made, for any other type.
    QV3DShader* CreateShader(ShaderType type) override;
    // Uses a linked program and records it; anything else leaves no program in use.
    void ActivateShader(QV3DShader* shader, QV3DCADCamera& camera) override;
    void InitViewport(QV3DCADCamera& camera) override;
    // Keeps a copy of the list; the scene manager owns the lights.
    void InitLighting(const std::vector<QV3DLight*>& lights) override;
    // Sets the active program's material uniforms; nothing without all of them.
    void BindMaterial(unsigned materialId, float& alpha) override;
    // The mesh pass; the render queue's depth-write and blend state stay in force.
    void Render(const std::vector<QV3DModelEntity*>& entities, const std::vector<QV3DDrawCall>& drawCalls) override;
    // Plain lines, always opaque, coloured by vertex times the entity colour.
    void RenderOpaqueLines(const std::vector<QV3DLinesEntity*>& entities) override;
    void Render2D(const std::vector<QV3DModelEntity2D*>& entities, QV3DCADCamera& camera) override;
    // Red, green and blue unit arrows at the world origin, over everything.
    void RenderCartesianAxis(QV3DCADCamera& camera) override;
    // Screen-aligned ribbons 1.5 x width x line width scale pixels wide.
    void RendeExtrudedLines(const std::vector<QV3DLinesEntity*>& entities) override;
    // The ribbon records of the entity's list, made on first use; they share the
    // entity's buffer and upload state with its plain lines.
    bool BindVertexBufferExt(QV3DLinesEntity* entity);
    void RenderFullScreenQuad(QV3DRenderTargetDepthPeeling* target, int width, int height, int layer) override;
    // Texture targets are composed by the scene managers on this path; nothing here.
    void RenderFullScreenQuad(QV3DRenderTargetTexture*, int, int) override {}
    // Draws the image at its own size with its lower-left corner at (x, y) pixels.
    void RenderTexturedQuad(QV3DCADCamera& camera, unsigned textureId, unsigned x, unsigned y) override;
    // Ambient, up direction, water height and the first two lights, from the lights'
    // stored position and direction.
    void setLightingUniforms();

    // The inverse transpose of the upper-left 3x3 block, column-major, and the sign
    // of its determinant. A block scaled to nothing has no inverse: the identity and
    // sign 1 then, so that shading stays finite.
    static void computeNormalMatrix(const Matrix4x4<float>& m, float normal[9], float& detSign);

protected:
    void DestroyResources() override;
    bool BindVertexBuffer(QV3DModelResource* resource) override;
    bool BindVertexBuffer(QV3DLinesEntity* entity) override;
    bool BindVertexBuffer(QV3DModelEntity2D* entity) override;
    void RenderFullScreenQuad(int width, int height) override;

private:
    // The active program's "colourTexture" and "projectionModelViewMat", or false
    // after reporting them missing.
    bool Find2DUniforms(int& texture, int& projection);
    // Screen state of the 2D passes with the 2D vertex array bound.
    void Begin2D(int width, int height);
    void Draw2DItem(QV3DModelEntity2D* item, int projection, const Matrix4x4<float>& transform);

    // The scene's lights (not owned); only the first two are used.
    std::vector<QV3DLight*> m_lights;
    unsigned m_meshVertexArray = 0;
    unsigned m_vertexArray2D = 0;
    unsigned m_linesVertexArray = 0;
    unsigned m_extrudedLinesVertexArray = 0;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    int m_fullScreenQuadSize[2] = {0, 0};
    QV3DModelEntity2D* m_fullScreenQuad = nullptr;
    // The coordinate axis: no node, the default style, its list made on first use.
    QV3DLinesEntity m_axisLines;
    QV3DModelEntity2D* m_texturedQuad = nullptr;
    // Texture width and height and position x and y the textured quad was built for.
    int m_texturedQuadKey[4] = {0, 0, 0, 0};
};
