// The OpenGL 3.3 render system's own objects and their release.
#include "render/QVRenderSystemGL3.h"

#include "render/Model2D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DShader.h"

#include <GL/glew.h>

#include <cmath>

QVRenderSystemGL3::QVRenderSystemGL3(void* context, int samples) : QV3DRenderSystem(context, samples) {}

// The quads' GL buffers are released in DestroyResources, which reads their names from these
// objects, so it has to run earlier. The lights are not owned and only forgotten.
QVRenderSystemGL3::~QVRenderSystemGL3()
{
    delete m_fullScreenQuad;
    delete m_texturedQuad;
    m_lights.clear();
}

// Needs the GL context current. Names and upload states return to 0, so a second call deletes
// nothing twice.
void QVRenderSystemGL3::DestroyResources()
{
    QV3DRenderSystem::DestroyResources();
    if (m_vbosEnabled) {
        if (m_axisLines.m_vertexBuffer != 0) {
            glDeleteBuffers(1, &m_axisLines.m_vertexBuffer);
            m_axisLines.m_vertexBuffer = 0;
            m_axisLines.m_uploadState = 0;
        }
        for (QV3DModelEntity2D* quad : {m_fullScreenQuad, m_texturedQuad})
            if (quad && quad->m_vertexBuffer != 0) {
                glDeleteBuffers(1, &quad->m_vertexBuffer);
                quad->m_vertexBuffer = 0;
                quad->m_uploadState = 0;
            }
    }
    // GLEW leaves the function pointer null when the entry point was not loaded, hence the test
    // before the call.
    for (unsigned* vao : {&m_meshVertexArray, &m_vertexArray2D, &m_linesVertexArray, &m_extrudedLinesVertexArray})
        if (*vao != 0 && glDeleteVertexArrays) {
            glDeleteVertexArrays(1, vao);
            *vao = 0;
        }
}

void QVRenderSystemGL3::ActivateShader(QV3DShader* shader, QV3DCADCamera&)
{
    if (shader && shader->m_state == 1) {
        glUseProgram(shader->m_program);
        m_activeShader = shader;
    } else {
        glUseProgram(0);
        m_activeShader = nullptr;
    }
}

void QVRenderSystemGL3::InitViewport(QV3DCADCamera& camera)
{
    glViewport(0, 0, camera.m_width, camera.m_height);
    camera.InitProjection();
    // The rotation applies first and the pan then shifts along the screen axes: (1, 0, 0) turned
    // 90 degrees about z and panned by (5, 0, -10) ends at (5, 1, -10).
    camera.m_view = Matrix4x4<float>::BuildTranslation(static_cast<float>(camera.m_pan[0]),
                                                       static_cast<float>(camera.m_pan[1]),
                                                       static_cast<float>(camera.m_pan[2])) *
                    camera.m_rotation;
    // These are copies, so a later camera change takes effect here only after another call.
    m_projection = camera.m_projection;
    m_view = camera.m_view;
    m_viewportWidth = camera.m_width;
    m_viewportHeight = camera.m_height;
}

void QVRenderSystemGL3::InitLighting(const std::vector<QV3DLight*>& lights) { m_lights = lights; }

void QVRenderSystemGL3::computeNormalMatrix(const Matrix4x4<float>& m, float normal[9], float& detSign)
{
    // Element (row r, column c) of the block is m[4c + r].
    auto at = [&m](int r, int c) { return static_cast<double>(m[4 * c + r]); };
    double cofactor[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Cyclic indices give each cofactor its sign without a separate factor.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    const double det = at(0, 0) * cofactor[0][0] + at(0, 1) * cofactor[0][1] + at(0, 2) * cofactor[0][2];
    // Worked in double, so a uniform scale of 1e-15 still has a usable determinant, about 1e-45.
    if (det == 0.0 || !std::isfinite(det)) {
        for (int i = 0; i < 9; ++i)
            normal[i] = i % 4 == 0 ? 1.0f : 0.0f;
        detSign = 1.0f;
        return;
    }
    // The cofactors over the determinant are the inverse transpose without a transposing step.
    // Scale (2, 1, 1) gives the diagonal (0.5, 1, 1); a mirror (-1, 1, 1) gives itself and sign
    // -1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            normal[3 * c + r] = static_cast<float>(cofactor[r][c] / det);
    detSign = det < 0 ? -1.0f : 1.0f;
}
