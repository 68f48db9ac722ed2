// Drawing a DXF mold: its extra lines and perimeters, the faces of the flat layout in
// their display materials, the panels' input edges and the fibre groups.
#include "output/DXFSailMold.h"

#include "output/imports/DXFFiberGroup.h"
#include "output/imports/GLUtil.h"
#include "settings/GLMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

namespace {

// The faces are drawn apart from the layout (model units), below and above it, so that
// neither hides the lines and fibres drawn in its plane.
constexpr double kFaceOffset = 250.0;

const GLMaterial* LibraryMaterial(const std::optional<int>& id)
{
    return id ? GetGlobalSettings()->GetGLMaterialLib().Find(*id) : nullptr;
}

GLMaterial FaceDefault(float r, float g, float b)
{
    GLMaterial material;
    material.SetColour(r, g, b, 0.9f);
    material.SetShininess(120.0f);
    return material;
}

} // namespace

void DXFSailMold::DrawGL(bool surface, bool fibres, bool lines)
{
    if (lines) {
        colourRef colour = GetGlobalSettings()->Get3DPanelColour();
        for (std::unique_ptr<polyLine3d>& line : m_extraLines)
            GLUtil::DrawPolyline(*line, colour);
    }
    if (surface) {
        glDepthMask(GL_FALSE);
        for (auto& [outline, material] : m_perimeters) {
            const GLMaterial* found = LibraryMaterial(material);
            (found ? *found : GLMaterial()).Bind();
            GLUtil::DrawPolygonXZ(*outline);
        }
        glDepthMask(GL_TRUE);
    }
    if (fibres)
        DrawFibersGL();
}

void DXFSailMold::DrawFibersGL()
{
    for (auto& [name, group] : m_fiberGroups)
        if (group->IsVisible())
            group->DrawGL();
}

void DXFSailMold::FillPerimeters()
{
    glDepthMask(GL_FALSE);
    for (auto& [outline, material] : m_perimeters)
        GLUtil::DrawPolygonXZ(*outline);
    glDepthMask(GL_TRUE);
}

void DXFSailMold::DrawSurfaceFrontGL()
{
    glPushMatrix();
    glTranslated(0.0, -kFaceOffset, 0.0);
    const GLMaterial* named = LibraryMaterial(m_backSurfaceMaterial);
    (named ? *named : FaceDefault(0.9f, 0.8f, 0.6f)).Bind();
    glNormal3d(0.0, 1.0, 0.0);
    FillPerimeters();
    glPopMatrix();
}

void DXFSailMold::DrawSurfaceBackGL()
{
    glPushMatrix();
    glTranslated(0.0, kFaceOffset, 0.0);
    const GLMaterial* named = LibraryMaterial(m_frontSurfaceMaterial);
    (named ? *named : FaceDefault(1.0f, 0.91f, 0.5f)).Bind();
    glNormal3d(0.0, -1.0, 0.0);
    FillPerimeters();
    glPopMatrix();
}

void DXFSailMold::DrawExtraLinesGL()
{
    colourRef colour = GetGlobalSettings()->Get3DPanelColour();
    for (std::unique_ptr<polyLine3d>& line : m_extraLines)
        GLUtil::DrawPolyline(*line, colour);
    for (auto& [outline, material] : m_perimeters)
        GLUtil::DrawPolyline(*outline, colour);
}

void DXFSailMold::DrawInputGL()
{
    static constexpr float kInputColour[4] = {0.2f, 0.1f, 0.7f, 1.0f};
    for (DAZPanel2d* panel : *getDAZPanels())
        panel->DrawInputEdgesGL(kInputColour);
    DrawFibersGL();
}
