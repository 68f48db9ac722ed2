// The bare reference for the render system's benches: a mesh's positions, normals and
// faces in one vertex and one index buffer, drawn in one call. On a core context by a
// program that only transforms and shades by the normal; on an OpenGL 2 context by the
// fixed pipeline with vertex and normal arrays.
#pragma once

#include "render/Model3D.h"

#include <GL/glew.h>

#include <vector>

namespace benchsupport {

class PlainGLDraw {
public:
    // The buffers are made and filled by Upload; the context must be current.
    explicit PlainGLDraw(bool core) : m_core(core)
    {
        if (m_core) {
            const char* vertexText = "#version 330 core\n"
                                     "layout(location = 0) in vec3 position; layout(location = 1) in vec3 normal;\n"
                                     "uniform mat4 transform; out float shade;\n"
                                     "void main() { gl_Position = transform * vec4(position, 1.0);"
                                     " shade = 0.5 + 0.5 * abs(normalize(normal).z); }\n";
            const char* fragmentText = "#version 330 core\nin float shade; out vec4 colour;\n"
                                       "void main() { colour = vec4(vec3(shade), 1.0); }\n";
            m_program = glCreateProgram();
            m_shaders[0] = Compile(GL_VERTEX_SHADER, vertexText);
            m_shaders[1] = Compile(GL_FRAGMENT_SHADER, fragmentText);
            glAttachShader(m_program, m_shaders[0]);
            glAttachShader(m_program, m_shaders[1]);
            glLinkProgram(m_program);
            glGenVertexArrays(1, &m_vao);
            glBindVertexArray(m_vao);
        }
        glGenBuffers(2, m_buffers);
    }
    ~PlainGLDraw()
    {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDeleteBuffers(2, m_buffers);
        if (m_core) {
            glUseProgram(0);
            glBindVertexArray(0);
            glDeleteVertexArrays(1, &m_vao);
            glDeleteProgram(m_program);
            glDeleteShader(m_shaders[0]);
            glDeleteShader(m_shaders[1]);
        } else {
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
        }
    }
    PlainGLDraw(const PlainGLDraw&) = delete;
    PlainGLDraw& operator=(const PlainGLDraw&) = delete;

    // Appends a model's positions, normals and faces to the arrays Upload sends.
    void Add(const Model3D& model)
    {
        const auto base = static_cast<GLuint>(m_vertices.size() / 6);
        for (const ModelVertex& v : model.Vertices())
            m_vertices.insert(m_vertices.end(),
                              {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z});
        for (const ModelFace& f : model.Faces())
            m_indices.insert(m_indices.end(), {base + f.a, base + f.b, base + f.c});
    }
    // Sends the arrays to the buffers and sets the drawing state up.
    void Upload(const float transform[16])
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)), m_vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(GLuint)),
                     m_indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(6 * sizeof(float));
        const auto* normals = reinterpret_cast<const void*>(3 * sizeof(float));
        if (m_core) {
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, normals);
            glUseProgram(m_program);
            glUniformMatrix4fv(glGetUniformLocation(m_program, "transform"), 1, GL_FALSE, transform);
        } else {
            glUseProgram(0);
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, stride, nullptr);
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, stride, normals);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(transform);
        }
    }
    // Clears and draws every face once, then waits for the frame.
    void Draw(int width, int height)
    {
        glViewport(0, 0, width, height);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.85f, 0.92f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, nullptr);
        glFinish();
    }
    std::size_t Triangles() const { return m_indices.size() / 3; }

private:
    static GLuint Compile(GLenum type, const char* text)
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    }

    bool m_core;
    GLuint m_program = 0;
    GLuint m_shaders[2] = {0, 0};
    GLuint m_vao = 0;
    GLuint m_buffers[2] = {0, 0};
    std::vector<float> m_vertices;
    std::vector<GLuint> m_indices;
};

} // namespace benchsupport
