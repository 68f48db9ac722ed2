// The core path's plain line pass.
#include "render/QVRenderSystemGL3.h"

#include "geometry/colourRef.h"
#include "render/LineList3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DShader.h"

#include <GL/glew.h>

#include <cstdint>

namespace {

// The depth-peeling shaders read the previous layer's depth from texture unit 1.
void BindPeelDepth(unsigned program, float width, float height, GLuint depthTexture)
{
    // The fragment stage throws away a fragment whose depth is less than the previous layer's
    // depth plus this margin. With a stored depth of 0.5, a fragment at 0.50005 is dropped and one
    // at 0.5002 is kept, so the surface already peeled does not come back through rounding. The
    // program must be in use before the call, because glUniform acts on the current program.
    glUniform1f(glGetUniformLocation(program, "depth_delta"), 0.0001f);
    glUniform1i(glGetUniformLocation(program, "DepthTex"), 1);
    // The shader divides gl_FragCoord.xy by this size to find its texel in the depth texture, so
    // it has to be the size in pixels of the viewport being drawn.
    glUniform2f(glGetUniformLocation(program, "screen_size"), width, height);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    // Unit 0 is made active again so that a later glBindTexture does not replace the depth texture
    // on unit 1.
    glActiveTexture(GL_TEXTURE0);
}

// Both line passes blend over what is drawn, writing depth.
void SetLineState(int msaaSamples)
{
    if (msaaSamples >= 2)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Equal depths pass, so a line lying at exactly the depth already stored is still drawn.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDepthRange(0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Every shown entity with its node's transform, colour, depth bias and clip plane;
// bind uploads and binds its buffer (false skips it), draw issues its commands.
template <class Bind, class Draw>
void DrawLineEntities(const std::vector<QV3DLinesEntity*>& entities, const Matrix4x4<float>& pv, GLint mvp,
                      GLint colour, GLint bias, GLint plane, Bind bind, Draw draw)
{
    // Entities are drawn in the order of the vector. That order matters for those without a depth
    // test, where the later one covers the earlier.
    for (QV3DLinesEntity* entity : entities) {
        if (!entity || !entity->m_node || !entity->m_node->m_visible)
            continue;
        const QV3DSceneNode& node = *entity->m_node;
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::Lines3D, node.m_handle.m_type);
        // Set for each entity because the one before may have chosen the other way. With the test
        // off, GL does not write depth either, so such lines leave no depth behind even though the
        // depth mask is on.
        if (entity->m_style.noDepthTest)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        // A failed bind skips only this entity; the rest of the list is still drawn.
        if (!bind(entity))
            continue;
        // The world transform is applied to the vertex first, then the view and the projection.
        // The elements are stored by column, which is why the upload asks for no transposing.
        const Matrix4x4<float> full = pv * node.m_worldTransform;
        glUniformMatrix4fv(mvp, 1, GL_FALSE, &full[0]);
        glUniform3f(colour, entity->m_style.colour[0], entity->m_style.colour[1], entity->m_style.colour[2]);
        glUniform1f(bias, entity->m_style.depthBias);
        // The shader takes the dot product of the plane with the untransformed vertex, so the
        // plane is given in the node's own coordinates. The all-zero plane gives a distance of 0
        // everywhere, and since only negative distances are discarded, it clips nothing.
        if (node.m_clipPlaneEnabled)
            glUniform4f(plane, static_cast<float>(node.m_clipPlane[0]), static_cast<float>(node.m_clipPlane[1]),
                        static_cast<float>(node.m_clipPlane[2]), static_cast<float>(node.m_clipPlane[3]));
        else
            glUniform4f(plane, 0, 0, 0, 0);
        draw(entity);
    }
    // The vertex array is released first, so that later attribute or buffer calls elsewhere cannot
    // alter the layout recorded in it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}

} // namespace

// Uploads the line vertices on first use, then points attributes 0 and 1 at them. A vertex array
// must already be bound, since the attribute calls record into it. m_uploadState is 0 before the
// first try, 1 once a buffer exists and 2 after a failure.
bool QVRenderSystemGL3::BindVertexBuffer(QV3DLinesEntity* entity)
{
    if (entity && entity->m_uploadState == 0) {
        // Failure is assumed first and changed to 1 only at the end, so bad data is tried once.
        // Later calls then skip the upload and go straight to the error below.
        entity->m_uploadState = 2;
        const LineList3D* lines = entity->m_lines;
        const std::size_t count = lines ? lines->GetData().size() : 0;
        // Two vertices make a segment, so 4 vertices are accepted as two segments while 0, 1 or 5
        // leave the state at 2. A null line list counts as 0.
        if (count >= 2 && count % 2 == 0) {
            glGenBuffers(1, &entity->m_vertexBuffer);
            glBindBuffer(GL_ARRAY_BUFFER, entity->m_vertexBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(LineList3D::Vertex)),
                         lines->GetData().data(), GL_STATIC_DRAW);
            if (entity->m_vertexBuffer != 0)
                entity->m_uploadState = 1;
        }
    }
    if (!entity || entity->m_uploadState != 1 || !glIsBuffer(entity->m_vertexBuffer)) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Invalid vertex buffer.");
        return false;
    }
    // glVertexAttribPointer remembers whichever buffer is bound here at the time of the call, so
    // this bind must come before the pointers are set, also when the upload was done in an earlier
    // frame.
    glBindBuffer(GL_ARRAY_BUFFER, entity->m_vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineList3D::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // The colour follows the three position floats, hence offset 12. Its four bytes are
    // normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineList3D::Vertex),
                          reinterpret_cast<const void*>(std::uintptr_t{12}));
    return true;
}

// Checks everything it needs before changing any draw state, then sets the state, binds the shared
// vertex array and hands the list to DrawLineEntities. It does not call glUseProgram, so the
// active shader's program must already be current.
void QVRenderSystemGL3::RenderOpaqueLines(const std::vector<QV3DLinesEntity*>& entities)
{
    if (!m_activeShader) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "No active shader in GL3");
        return;
    }
    const unsigned p = m_activeShader->m_program;
    const GLint mvp = glGetUniformLocation(p, "modelViewProjectionMat");
    const GLint colour = glGetUniformLocation(p, "entityCol");
    const GLint bias = glGetUniformLocation(p, "depth_bias");
    const GLint plane = glGetUniformLocation(p, "clip_plane0");
    // A location is -1 when the program has no such active uniform. Giving up here means the pass
    // draws nothing with a shader that does not fit it.
    if (mvp < 0 || colour < 0 || bias < 0 || plane < 0) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Shader uniform not found.");
        return;
    }
    if (m_activeShader->m_type == LinesDepthPeel)
        BindPeelDepth(p, static_cast<float>(m_viewportWidth), static_cast<float>(m_viewportHeight),
                      m_depthPeelDepthTexture);
    SetLineState(m_msaaSamples);
    // Created on first use and kept. RenderCartesianAxis uses the same array, which works because
    // BindVertexBuffer sets the attribute pointers again for each entity.
    if (m_linesVertexArray == 0)
        glGenVertexArrays(1, &m_linesVertexArray);
    glBindVertexArray(m_linesVertexArray);
    DrawLineEntities(
        entities, m_projection * m_view, mvp, colour, bias, plane,
        [this](QV3DLinesEntity* e) { return BindVertexBuffer(e); }, [this](QV3DLinesEntity* e) { DoRenderCommands(e); });
}

// The ribbon counterpart of the plain bind. Both use the same m_uploadState and m_vertexBuffer, so
// an entity keeps the layout it was first uploaded with; moving it to the other line pass needs
// the state back at 0 first.
bool QVRenderSystemGL3::BindVertexBufferExt(QV3DLinesEntity* entity)
{
    if (entity && entity->m_uploadState == 0) {
        entity->m_uploadState = 2;
        LineList3D* lines = entity->m_lines;
        const std::size_t count = lines ? lines->GetData().size() : 0;
        // The extended records are built only when the plain vertices form whole segments and no
        // records exist yet, so a list that already has them is not expanded twice.
        if (count >= 2 && count % 2 == 0 && lines->GetDataExt().empty())
            lines->BuildExtData();
        const std::size_t records = lines ? lines->GetDataExt().size() : 0;
        // The records must come in threes to make whole triangles: 6 pass, 4 do not.
        if (records >= 2 && records % 3 == 0) {
            glGenBuffers(1, &entity->m_vertexBuffer);
            glBindBuffer(GL_ARRAY_BUFFER, entity->m_vertexBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(records * sizeof(LineList3D::VertexExt)),
                         lines->GetDataExt().data(), GL_STATIC_DRAW);
            if (entity->m_vertexBuffer != 0)
                entity->m_uploadState = 1;
        }
    }
    if (!entity || entity->m_uploadState != 1 || !glIsBuffer(entity->m_vertexBuffer)) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Invalid vertex buffer.");
        return false;
    }
    const auto offset = [](std::uintptr_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glBindBuffer(GL_ARRAY_BUFFER, entity->m_vertexBuffer);
    glEnableVertexAttribArray(0);
    // Position takes bytes 0 to 11, the reference vector with its side in w takes 12 to 27, and
    // the colour starts at 28. Locations 0, 1 and 2 must agree with kExtrudedVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineList3D::VertexExt), offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineList3D::VertexExt), offset(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineList3D::VertexExt), offset(28));
    return true;
}

void QVRenderSystemGL3::RendeExtrudedLines(const std::vector<QV3DLinesEntity*>& entities)
{
    if (!m_activeShader) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "No active shader in GL3");
        return;
    }
    const unsigned p = m_activeShader->m_program;
    const GLint mvp = glGetUniformLocation(p, "modelViewProjectionMat");
    const GLint colour = glGetUniformLocation(p, "entityCol");
    const GLint bias = glGetUniformLocation(p, "depth_bias");
    const GLint plane = glGetUniformLocation(p, "clip_plane0");
    const GLint width = glGetUniformLocation(p, "line_width");
    const GLint aspect = glGetUniformLocation(p, "aspect_ratio");
    if (mvp < 0 || colour < 0 || bias < 0 || plane < 0 || width < 0 || aspect < 0) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Shader uniform not found.");
        return;
    }
    // A height of 0, as with a collapsed window, becomes 1 so that neither the aspect ratio nor
    // the line width below divides by zero.
    const float height = m_viewportHeight > 0 ? static_cast<float>(m_viewportHeight) : 1.0f;
    glUniform1f(aspect, static_cast<float>(m_viewportWidth) / height);
    if (m_activeShader->m_type == ExtrudedLinesDepthPeel)
        BindPeelDepth(p, static_cast<float>(m_viewportWidth), height, m_depthPeelDepthTexture);
    // The ribbons are triangles whose winding on screen depends on the direction of the segment,
    // so culling would make some of them vanish.
    glDisable(GL_CULL_FACE);
    // A wireframe material in the mesh pass leaves the polygon mode at GL_LINE, which would turn
    // the ribbons into outlines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SetLineState(m_msaaSamples);
    if (m_extrudedLinesVertexArray == 0)
        glGenVertexArrays(1, &m_extrudedLinesVertexArray);
    glBindVertexArray(m_extrudedLinesVertexArray);
    // The width is set per entity just before its draw. For example, a width of 2 at scale 1 and
    // height 600 gives 2 * 0.75 * 2 / 600 = 0.005; as 600 pixels span 2 units, that is 1.5 pixels
    // to a side.
    DrawLineEntities(
        entities, m_projection * m_view, mvp, colour, bias, plane,
        [this](QV3DLinesEntity* e) { return BindVertexBufferExt(e); },
        [&](QV3DLinesEntity* e) {
            // A half-width in normalised device units.
            glUniform1f(width, e->m_style.width * m_lineWidthScale * 0.75f * 2.0f / height);
            DoRenderCommandsExt(e);
        });
}

void QVRenderSystemGL3::RenderCartesianAxis(QV3DCADCamera&)
{
    if (!m_activeShader)
        return;
    // The arrows are built on the first call and reused afterwards, so changing their shape needs
    // m_axisLines to be uploaded again as well.
    if (!m_axisLines.m_lines) {
        auto* lines = new LineList3D;
        struct Arrow {
            float colour[3];
            float tip[3], stroke1[3], stroke2[3];
        };
        const Arrow arrows[] = {
            {{1, 0, 0}, {1, 0, 0}, {0.9f, 0.1f, 0}, {0.9f, -0.1f, 0}},
            {{0, 1, 0}, {0, 1, 0}, {0.1f, 0.9f, 0}, {-0.1f, 0.9f, 0}},
            {{0, 0, 1}, {0, 0, 1}, {0, 0.1f, 0.9f}, {0, -0.1f, 0.9f}},
        };
        // 18 vertices are 3 arrows of 3 segments with 2 ends each.
        lines->Begin(LineList3D::Lines, 18);
        for (const Arrow& a : arrows) {
            lines->Color(colourRef(a.colour[0], a.colour[1], a.colour[2]));
            // The null pointer stands for the shaft, drawn from the origin to the tip. The two
            // other passes draw the strokes of the arrowhead, each from the tip back to its end
            // point.
            for (const float* p : {static_cast<const float*>(nullptr), a.stroke1, a.stroke2}) {
                if (p)
                    lines->Vertex3(a.tip[0], a.tip[1], a.tip[2]);
                else
                    lines->Vertex3(0.0f, 0.0f, 0.0f);
                const float* end = p ? p : a.tip;
                lines->Vertex3(end[0], end[1], end[2]);
            }
        }
        m_axisLines.m_lines = lines;
        m_axisLines.m_style.colour[0] = m_axisLines.m_style.colour[1] = m_axisLines.m_style.colour[2] = 1.0f;
        m_axisLines.m_style.colour[3] = 1.0f;
        m_axisLines.m_style.noDepthTest = true;
    }
    const unsigned p = m_activeShader->m_program;
    const GLint mvp = glGetUniformLocation(p, "modelViewProjectionMat");
    const GLint colour = glGetUniformLocation(p, "entityCol");
    const GLint bias = glGetUniformLocation(p, "depth_bias");
    const GLint plane = glGetUniformLocation(p, "clip_plane0");
    if (mvp < 0 || colour < 0 || bias < 0 || plane < 0) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Shader uniform not found.");
        return;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The axes show through the geometry drawn before them. With the test off they write no depth,
    // so the depth mask need not be set.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (m_linesVertexArray == 0)
        glGenVertexArrays(1, &m_linesVertexArray);
    glBindVertexArray(m_linesVertexArray);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::Lines3D, 0);
    if (BindVertexBuffer(&m_axisLines)) {
        // No world transform is applied, so the axes start at the world origin and are one world
        // unit long.
        const Matrix4x4<float> pv = m_projection * m_view;
        glUniformMatrix4fv(mvp, 1, GL_FALSE, &pv[0]);
        // White leaves the arrows' own vertex colours unchanged, because the shader multiplies the
        // two.
        glUniform3f(colour, 1, 1, 1);
        glUniform1f(bias, 0);
        glUniform4f(plane, 0, 0, 0, 0);
        DoRenderCommands(&m_axisLines);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}
