// Billboards and the standard lights of the immediate-mode 3D views.
#include "render/GLUtils.h"

#include "geometry/quaternion.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// A zero vector comes back unchanged, as dividing by its length would fill it with NaN.
Point3d Unit(const Point3d& p) { return p.norm() > 0.0 ? p / p.norm() : p; }

// The window point (x, y) at depth 0 in model coordinates of the current matrices.
Point3d UnprojectNear(double x, double y)
{
    // Reads the matrices in force at the call, so the view must be set up before a camera or
    // billboard method is used, and outside glBegin and glEnd, where OpenGL does not allow these
    // queries.
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble px = 0.0, py = 0.0, pz = 0.0;
    gluUnProject(x, y, 0.0, model, projection, viewport, &px, &py, &pz);
    return Point3d(px, py, pz);
}

void ViewportSize(double& width, double& height)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Elements 2 and 3 are the width and height. The corner in 0 and 1 is not used, so window
    // points built from these sizes count on a viewport that starts at (0, 0).
    width = viewport[2];
    height = viewport[3];
}

// Takes its vectors by value because CreateBillboardMatrix wants non-const references, to which
// results such as a cross product cannot bind.
void MultiplyBillboard(Point3d right, Point3d up, Point3d look, Point3d position)
{
    float matrix[16];
    GLUtils::CreateBillboardMatrix(matrix, right, up, look, position);
    glMultMatrixf(matrix);
}

void SetLight(GLenum light, const GLfloat* position, const GLfloat* diffuse, const GLfloat* specular)
{
    // OpenGL transforms the position by the modelview matrix current at this call and stores the
    // result, so the matrix must be in place before SetLight.
    glLightfv(light, GL_POSITION, position);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_SPECULAR, specular);
    // Attenuation acts on positional lights only. The three lights set up below have 0 as their
    // fourth position component, which makes them directional, so these factors do not dim them.
    glLightf(light, GL_CONSTANT_ATTENUATION, 1.01f);
    glLightf(light, GL_LINEAR_ATTENUATION, 0.4f);
    glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
    glEnable(light);
}

} // namespace

// Gives the middle of the near plane, not the eye itself; in a perspective view the eye lies
// behind it.
Point3d GLUtils::GetCameraPosition()
{
    double w = 0.0, h = 0.0;
    ViewportSize(w, h);
    return UnprojectNear(w / 2, h / 2);
}

Point3d GLUtils::GetCameraUpVector()
{
    double w = 0.0, h = 0.0;
    ViewportSize(w, h);
    // Window y grows upwards in OpenGL, so h is the top edge and the difference points up the
    // screen.
    return Unit(UnprojectNear(w / 2, h) - UnprojectNear(w / 2, h / 2));
}

void GLUtils::BillboardPoint(Point3d& position)
{
    const Point3d look = Unit(GetCameraPosition() - position);
    const Point3d up = GetCameraUpVector();
    const Point3d right = up.cross_prod(look);
    // up is worked out again from look and right, because the camera's up is not square to look
    // when the point lies off the middle of the view.
    MultiplyBillboard(right, look.cross_prod(right), look, position);
}

void GLUtils::BillboardAxisZ(Point3d& position)
{
    const Point3d camera = GetCameraPosition();
    // Dropping z keeps the billboard upright, so that it turns about the vertical only. A camera
    // along +x gives look (1, 0, 0) and right (0, 1, 0).
    const Point3d look = Unit(Point3d(camera.x - position.x, camera.y - position.y, 0.0));
    MultiplyBillboard(Point3d(-look.y, look.x, 0.0), Point3d(0.0, 0.0, 1.0), look, position);
}

void GLUtils::CreateBillboardMatrix(float matrix[16], Point3d& right, Point3d& up, Point3d& look, Point3d& position)
{
    const Point3d* columns[4] = {&right, &up, &look, &position};
    // Column by column, as glMultMatrixf reads it: the three axes end in 0 and the position in 1,
    // which makes elements 12 to 14 the translation.
    for (int c = 0; c < 4; ++c) {
        matrix[4 * c] = static_cast<float>(columns[c]->x);
        matrix[4 * c + 1] = static_cast<float>(columns[c]->y);
        matrix[4 * c + 2] = static_cast<float>(columns[c]->z);
        matrix[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

void GLUtils::SetupStandardLightingFor3DView(unitquaternion& rotation, Point2d pan)
{
    const GLfloat ambient[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    const GLfloat fixedPosition[4] = {0.0f, 0.0f, 10.0f, 0.0f};
    const GLfloat fixedDiffuse[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    const GLfloat fixedSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat leftPosition[4] = {-3.0f, 1.0f, 4.0f, 0.0f};
    const GLfloat rightPosition[4] = {-3.0f, -1.0f, 4.0f, 0.0f};
    const GLfloat warmDiffuse[4] = {0.7f, 0.55f, 0.45f, 1.0f};
    const GLfloat noSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // glPushMatrix and the light positions work on the selected stack. The modelview stack is
    // still selected on return.
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Lights back faces too, with their normals reversed, so open surfaces are shaded from both
    // sides.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    // Light 0 is placed under the viewer's matrix, so it stays with the eye.
    SetLight(GL_LIGHT0, fixedPosition, fixedDiffuse, fixedSpecular);
    glPushMatrix();
    glTranslated(pan.x, pan.y, 0.0);
    // Lights 1 and 2 turn with the model through this matrix. Being directional, they take only
    // its rotation; the translation does not affect them.
    glMultMatrixd(rotation.GetRotationMatrix().data());
    SetLight(GL_LIGHT1, leftPosition, warmDiffuse, noSpecular);
    SetLight(GL_LIGHT2, rightPosition, warmDiffuse, noSpecular);
    // Brings back the viewer's matrix for the caller; the lights keep the positions already
    // transformed.
    glPopMatrix();
}
