// A simple fixed-function OpenGL material (main colour, specular colour and
// shininess) with a name and an id, so that it can live in an id-keyed library.
#pragma once

#include "geometry/colourRef.h"
#include "platform/CString.h"

class GLMaterial {
public:
    // A light blue, partly transparent material with a dull white highlight.
    GLMaterial() = default;
    GLMaterial(const colourRef& colour, const colourRef& specular, float shininess);
    GLMaterial(const GLMaterial&) = default;
    GLMaterial& operator=(const GLMaterial&) = default;

    void SetColour(float r, float g, float b, float a);
    void SetShininess(float shininess) { m_shininess = shininess; }

    // Makes the material current on the caller's OpenGL context: the current colour
    // drives the ambient and diffuse terms of both faces.
    void Bind() const;

    // "<name>: <r> <g> <b> <a> <shininess> <sr> <sg> <sb> <sa>", colours in bytes.
    // Reading takes what the line holds and leaves the rest; only a line holding a
    // NUL byte is refused, with nothing taken.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    const CString& GetName() const { return m_name; }
    int GetId() const { return m_id; }
    bool IsUserData() const { return m_userData; }
    void SetUserData(bool user) { m_userData = user; }
    void update_id() { ++m_id; }

    const float* GetColour() const { return m_colour; }
    const float* GetSpecular() const { return m_specular; }
    float GetShininess() const { return m_shininess; }

private:
    void build_id();

    float m_colour[4] = {0.8f, 0.8f, 1.0f, 0.7f};
    float m_shininess = 2.0f;
    float m_specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    CString m_name;
    int m_id = 0;
    bool m_userData = false;
};
