// A patch in the 3D view as a stack of plies lifted off the sail, and the same plies
// to a 3D writer.
#include "patches/CSailPatch.h"

#include "geometry/Point3d.h"
#include "geometry/curves/MeshWriter.h"
#include "patches/CPatchLayer.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

namespace {

// Each ply drawing stands 1 mm further off the sail than the one before.
constexpr double kPlySpacing = 100.0;

// Colour-tracked, shiny patch cloth.
void SetPatchMaterial()
{
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat emission[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 70.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}

} // namespace

void CSailPatch::DrawGL(double lineWidth, bool drawSurface, bool drawOutline)
{
    if (!GetValidPatchLocation() || !m_active)
        return;
    const std::vector<CPatchLayer*> plies = PliesLongestFirst();
    SetPatchMaterial();
    if (plies.empty())
        return;
    const Point3d n = plies.front()->GetPatchNormal() * kPlySpacing;
    glPushMatrix();
    for (auto ply = plies.rbegin(); ply != plies.rend(); ++ply) {
        glTranslated(n.x, n.y, n.z);
        (*ply)->DrawGL(lineWidth, drawSurface, drawOutline);
    }
    for (CPatchLayer* ply : plies) {
        glTranslated(n.x, n.y, n.z);
        ply->DrawGL(lineWidth, drawSurface, drawOutline);
    }
    glPopMatrix();
    const GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr || !settings->GetDrawWindwardPatches())
        return;
    glPushMatrix();
    for (CPatchLayer* ply : plies) {
        glTranslated(-n.x, -n.y, -n.z);
        ply->DrawGL(lineWidth, drawSurface, drawOutline);
    }
    glPopMatrix();
}

void CSailPatch::DrawMesh(MeshWriter& writer)
{
    if (!GetValidPatchLocation() || !m_active)
        return;
    for (CPatchLayer* ply : PliesLongestFirst())
        ply->DrawMesh(writer);
}
