// The main mast's spreader sets, diamonds and jumpers, the rig's wires and its cranes,
// drawn in the current OpenGL context or written to a mesh writer: the pieces the
// rig's 3D view and its export put together.
#include "rig/CRigData.h"

#include "geometry/curves/MeshWriter.h"
#include "render/UiUtils.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Hull and junction ends stand on the boat, not on a mast: no mast turns them.
bool OnBoat(RigCable::Attachment a) { return a == RigCable::Hull || a == RigCable::Junction; }

// An end of a wire as the 3D view draws it. The view turns the main mast's rig as a
// whole, so a main-mast end stays while a boat end is turned with the rig; an end
// on an extra mast is turned with the rig and back by its own mast, in the order
// the caller asks (the rod and line views differ here).
Point3i PlacedForView(CRigData& rig, Point3i p, int mast, RigCable::Attachment a, bool ownMastFirst)
{
    if (mast == 0) {
        if (OnBoat(a))
            rig.GetRotationRealLocation(p);
        return p;
    }
    CMastData* own = OnBoat(a) ? nullptr : rig.GetMastData(mast - 1);
    if (ownMastFirst && own)
        own->GetRotationBackwardsLocation(p);
    rig.GetRotationRealLocation(p);
    if (!ownMastFirst && own)
        own->GetRotationBackwardsLocation(p);
    return p;
}

// Both placed ends of every enabled wire of the list, in list order.
template <class Draw>
void ForEachPlacedWire(CRigData& rig, RigCables& cables, bool ownMastFirst, Draw draw)
{
    for (const RigCable& c : cables.getRigCables())
        if (c.isEnabled())
            draw(PlacedForView(rig, c.getEndPoint0(), c.GetMastIndex0(), c.GetAttachment0(), ownMastFirst),
                 PlacedForView(rig, c.getEndPoint1(), c.GetMastIndex1(), c.GetAttachment1(), ownMastFirst));
}

// An end of a wire as the export writes it: a mast-borne end is turned back by its
// own mast's rotation, the writer applying the rig's.
Point3i PlacedForExport(CRigData& rig, Point3i p, int mast, RigCable::Attachment a)
{
    if (OnBoat(a))
        return p;
    if (mast == 0)
        rig.GetRotationBackwardsLocation(p);
    else if (CMastData* own = rig.GetMastData(mast - 1))
        own->GetRotationBackwardsLocation(p);
    return p;
}

// The main masthead carries a backstay crane: for the backstay, or for the fisherman
// stay to the mast behind it.
bool HasBackstayCrane(const CRigData& rig)
{
    return rig.GetNumMasts() == 0 ? rig.GetHasBackstay() : (rig.GetHasBackstay(0) || rig.GetHasFishermanStay());
}

} // namespace

void CRigData::DrawSpreaders(colourRef& colour)
{
    for (CRigSpreader* s : m_spreaders)
        if (s->GetHeight() != 0)
            s->DrawGL(this, colour);
}

void CRigData::DrawSpreaders(MeshWriter& w)
{
    for (CRigSpreader* s : m_spreaders)
        if (s->GetHeight() != 0)
            s->DrawMesh(w, this);
}

void CRigData::drawDiamonds(colourRef& colour, colourRef&)
{
    for (const std::vector<CRigDiamond*>* list : {&m_diamonds, &m_jumpers})
        for (CRigDiamond* d : *list)
            d->DrawGL(this, colour);
}

void CRigData::drawDiamonds(MeshWriter& w)
{
    for (const std::vector<CRigDiamond*>* list : {&m_diamonds, &m_jumpers})
        for (CRigDiamond* d : *list)
            d->DrawMesh(w, this);
}

void CRigData::DrawCables(RigCables& cables, colourRef& colour)
{
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    GLUquadric* quadric = gluNewQuadric();
    glEnable(GL_POLYGON_SMOOTH);
    ForEachPlacedWire(*this, cables, false, [&](const Point3i& a, const Point3i& b) {
        UiUtils::GLDrawSimpleRod(quadric, Point3d(a), Point3d(b), m_cableDrawRadius, m_cableDrawRadius, false);
    });
    glDisable(GL_POLYGON_SMOOTH);
    gluDeleteQuadric(quadric);
}

void CRigData::DrawCablesSimple(RigCables& cables, colourRef& colour, float lineWidth)
{
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glLineWidth(lineWidth);
    glBegin(GL_LINES);
    ForEachPlacedWire(*this, cables, true, [](const Point3i& a, const Point3i& b) {
        glVertex3i(a.x, a.y, a.z);
        glVertex3i(b.x, b.y, b.z);
    });
    glEnd();
}

void CRigData::DrawCables(MeshWriter& w, RigCables& cables)
{
    for (const RigCable& c : cables.getRigCables()) {
        if (!c.isEnabled())
            continue;
        const Point3i a = PlacedForExport(*this, c.getEndPoint0(), c.GetMastIndex0(), c.GetAttachment0());
        const Point3i b = PlacedForExport(*this, c.getEndPoint1(), c.GetMastIndex1(), c.GetAttachment1());
        w.WriteLine(c.getName(), Point3d(a), Point3d(b));
    }
}

void CRigData::DrawCrane(const colourRef& colour)
{
    float rgba[4];
    colour.GetFloatVec(rgba);
    const int runnerCrane = m_mainRunner.GetCraneLength();
    int count = 0;
    Point3i* points = GetMastPointsFromBase(0, m_activeMast, count);
    if ((HasBackstayCrane(*this) || runnerCrane > 0) && count > 0) {
        const Point3i t = points[count - 1];
        const int z = t.z + m_mastBase;
        const int xEnd = t.x + (runnerCrane > 0 ? runnerCrane : m_craneLength);
        glColor4fv(rgba);
        glBegin(GL_LINES);
        glVertex3i(xEnd, t.y, z);
        glVertex3i(t.x, t.y, z);
        glEnd();
    }
    RigCable forestay;
    if (rigForeStayCable(forestay, 0)) {
        const Point3i u = forestay.getEndPoint1();
        glColor4fv(rgba);
        glBegin(GL_LINES);
        glVertex3i(u.x, u.y, u.z);
        glVertex3i(u.x + m_forestayCrane, u.y, u.z);
        glEnd();
    }
}

void CRigData::DrawCrane(MeshWriter& w)
{
    // The runner's crane is left out of the export.
    if (!HasBackstayCrane(*this))
        return;
    int count = 0;
    Point3i* points = GetMastPointsFromBase(0, m_activeMast, count);
    if (count < 1)
        return;
    const Point3i t = points[count - 1];
    const int z = t.z + m_mastBase;
    Point3i a(t.x + m_craneLength, t.y, z);
    Point3i b(t.x, t.y, z);
    GetRotationBackwardsLocation(a);
    GetRotationBackwardsLocation(b);
    w.WriteLine("Crane", Point3d(b), Point3d(a));
}
