// The drawing operations of the OpenGL 1 and 2 paths. The scene managers call them
// every frame; until a scene draws through them they leave the context unchanged
// and bind nothing.
#include "render/QV3DRenderSystem.h"

void QV3DRenderSystem::BindMaterial(unsigned, float&) {}
void QV3DRenderSystem::InitViewport(QV3DCADCamera&) {}
void QV3DRenderSystem::InitLighting(const std::vector<QV3DLight*>&) {}
void QV3DRenderSystem::Render(const std::vector<QV3DModelEntity*>&, const std::vector<QV3DDrawCall>&) {}
void QV3DRenderSystem::RenderOpaqueLines(const std::vector<QV3DLinesEntity*>&) {}
void QV3DRenderSystem::Render2D(const std::vector<QV3DModelEntity2D*>&, QV3DCADCamera&) {}
void QV3DRenderSystem::RenderCartesianAxis(QV3DCADCamera&) {}
void QV3DRenderSystem::RenderFullScreenQuad(int, int) {}
void QV3DRenderSystem::RenderFullScreenQuad(QV3DRenderTargetDepthPeeling*, int, int, int) {}
void QV3DRenderSystem::RenderFullScreenQuad(QV3DRenderTargetTexture*, int, int) {}
void QV3DRenderSystem::RendeExtrudedLines(const std::vector<QV3DLinesEntity*>&) {}
void QV3DRenderSystem::RenderTexturedQuad(QV3DCADCamera&, unsigned, unsigned, unsigned) {}
