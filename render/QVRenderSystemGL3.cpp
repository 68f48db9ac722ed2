// The OpenGL 3.3 render system's own objects and their release.
#include "render/QVRenderSystemGL3.h"

#include "render/Model2D.h"
#include "render/QV3DModelEntity2D.h"

#include <GL/glew.h>

QVRenderSystemGL3::QVRenderSystemGL3(void* context, int samples) : QV3DRenderSystem(context, samples) {}

QVRenderSystemGL3::~QVRenderSystemGL3()
{
    delete m_fullScreenQuad;
    delete m_texturedQuad;
    m_lights.clear();
}

void QVRenderSystemGL3::DestroyResources()
{
    QV3DRenderSystem::DestroyResources();
    if (m_vbosEnabled) {
        for (QV3DModelEntity2D* quad : {m_fullScreenQuad, m_texturedQuad})
            if (quad && quad->m_vertexBuffer != 0) {
                glDeleteBuffers(1, &quad->m_vertexBuffer);
                quad->m_vertexBuffer = 0;
                quad->m_uploadState = 0;
            }
    }
    for (unsigned* vao : {&m_meshVertexArray, &m_vertexArray2D, &m_linesVertexArray, &m_extrudedLinesVertexArray})
        if (*vao != 0 && glDeleteVertexArrays) {
            glDeleteVertexArrays(1, vao);
            *vao = 0;
        }
}
