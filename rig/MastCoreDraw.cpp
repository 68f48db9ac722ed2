// The OpenGL drawing both kinds of mast make alike: the start of a mast's drawing
// (material, its turned frame and the mast itself) and its forestay deflectors.
#include "rig/MastCore.h"

#include "rig/CForeTriangle.h"
#include "rig/SparDrawing.h"

#include <GL/gl.h>

// Draws what every mast drawing starts with, then the mast itself, and separately its deflectors.
// beginMastDrawing returns the points it drew, with their number in count, and leaves its matrix
// pushed, so whatever is drawn next shares the mast's turned frame until a matching glPopMatrix.
Point3i* MastCore::beginMastDrawing(bool turn, const colourRef& spars, int& count)
{
    glspars::SetMaterial();
    const float noEmission[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, noEmission);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glPushMatrix();
    if (turn) {
        Point3i foot;
        Point3i top;
        GetMastRotationAxis(foot, top);
        // OpenGL applies these to a vertex last to first: the foot goes to the origin, the turn is
        // made there, and the foot goes back, so the foot stays put.
        glTranslated(foot.x, foot.y, foot.z);
        glRotated(m_rotationAngle, top.x - foot.x, top.y - foot.y, top.z - foot.z);
        glTranslated(-foot.x, -foot.y, -foot.z);
    }
    Point3i* points = GetActiveMastPointsFromBase(count);
    DrawMastCurveGL(points, count, spars);
    return points;
}

void MastCore::drawDeflector(int height, int length, int offset, const Point3i& target, const colourRef& spars,
                             const colourRef& wires, bool colourMaterial)
{
    if (length < 1)
        return;
    const Point3i a = mastLineAt(height);
    // The section's length is taken off x to get from the mast line to the opposite face. With
    // height 100000 and length 20000, the lower end is read at 80000.
    const Point3i head(a.x + offset - sectionLongAt(height), a.y, a.z + m_mastBase);
    const Point3i b = mastLineAt(height - length);
    glspars::Deflector(head, b, b.z + m_mastBase, sectionLongAt(height - length), sectionTranAt(height - length),
                       length, target, spars, wires, colourMaterial);
}

void MastCore::drawStayDeflectors(int xOffset, const colourRef& spars, const colourRef& wires)
{
    for (CForeTriangle* f : m_forestays)
        DrawDeflectorGL(f->GetForestayHeight(), f->GetForestayDeflector(), 0,
                        Point3i(xOffset - (sectionLongAt(0) + f->GetForestayBase()), 0, f->GetForestayPin()), spars,
                        wires);
}
