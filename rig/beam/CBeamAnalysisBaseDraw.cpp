// The rig beam model and its results drawn in OpenGL (immediate mode).
#include "rig/beam/CBeamAnalysisBase.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/colourRef.h"
#include "render/UiUtils.h"
#include "rig/CRigData.h"
#include "rig/beam/ExtForcePnt.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <memory>

namespace {

// One metre is 100000 model units, so a stored 1250000 is drawn at 12.5. Dividing by a double also
// keeps the fraction that integer division would drop in Metres.
constexpr double kBeamDrawUnitsPerMetre = 100000.0;
using modelunits::kPi;

Point3d Metres(const Point3i& p)
{
    return Point3d(p.x / kBeamDrawUnitsPerMetre, p.y / kBeamDrawUnitsPerMetre, p.z / kBeamDrawUnitsPerMetre);
}

void Colour(const colourRef& c) { glColor4f(c.r, c.g, c.b, c.a); }

// Opens and closes its own glBegin block, so it must not be called between another glBegin and
// glEnd.
void Line(const Point3d& a, const Point3d& b)
{
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
}

// Turns p about the axis through the origin along `rotation` by its length.
Point3d Turned(const Point3d& p, const Point3d& rotation, double factor = 1.0)
{
    // The length of the rotation vector is the angle in radians, and factor enlarges that angle,
    // not the point: (0, 0, 0.01) with factor 10 turns by 0.1 about z. A zero vector has no axis,
    // so the point comes back unchanged.
    const double rho = rotation.norm();
    return rho > 0.0 ? p.rotateAbout(Point3d(), rotation, rho * factor) : p;
}

// Takes z onto v; (axis, angle in radians).
void Alignment(const Point3d& v, Point3d& axis, double& angle)
{
    const Point3d z(0, 0, 1);
    // This is the cross product of z and v, which is square to both and so lies level. For v = (1,
    // 0, 0) it is (0, 1, 0) and the angle comes out as a quarter turn.
    axis = Point3d(z.y * v.z - z.z * v.y, z.z * v.x - z.x * v.z, z.x * v.y - z.y * v.x);
    const double length = v.norm();
    if (axis.norm() > 0.0) {
        axis = axis / axis.norm();
        // Rounding can push the ratio slightly beyond 1 or -1, where acos gives NaN, hence the
        // clamp. The length cannot be zero here, because a zero v has no cross product and takes
        // the other branch.
        angle = std::acos(std::max(-1.0, std::min(1.0, v.z / length)));
    } else {
        // With v along z there is no cross product to serve as axis, so x is used: no turn when v
        // points up, half a turn when it points down.
        axis = Point3d(1, 0, 0);
        angle = v.z < 0.0 ? -kPi : 0.0;
    }
}

void LitMaterial()
{
    const GLfloat specular[] = {1, 1, 1, 1};
    const GLfloat emission[] = {0, 0, 0, 1};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    // From here on the ambient and diffuse material follow glColor, which is how the plain colour
    // calls in the lit views take effect. The setting is left on for the caller.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

// Ties the quadric's release to scope, so an owner frees it on every way out. Functions that take
// a raw GLUquadric pointer only borrow it.
struct QuadricDeleter {
    void operator()(GLUquadric* q) const { gluDeleteQuadric(q); }
};
using Quadric = std::unique_ptr<GLUquadric, QuadricDeleter>;

} // namespace

double CBeamAnalysisBase::GetMastHeightMetres() const
{
    // Zero means that there is no rig. Callers that divide by the height therefore test for a
    // value above zero first.
    return rig ? rig->GetMastHeight(0) / kBeamDrawUnitsPerMetre : 0.0;
}

// Builds the rod by placing one section outline at each end and joining the two rings. Each ring
// is turned by its own end's rotation, so a bent or twisted member shows different sections at a
// and b.
void CBeamAnalysisBase::DrawRodGL(Point3d a, Point3d b, double width, double depth, double widestAt,
                                  Point3d rotationA, Point3d rotationB, bool spreaderLike)
{
    const Point3d v = b - a;
    // Written as a negated comparison so that a NaN length is rejected along with a zero one;
    // neither gives a direction to align to.
    if (!(v.norm() > 0.0))
        return;
    int n = 0;
    // Width and depth trade places for a spreader. The unique_ptr takes over the array and frees
    // it on the early return as well.
    std::unique_ptr<Point3d[]> outline(spreaderLike ? GeomUtil::GetSectionShapeOuter3d(depth, width, widestAt, n)
                                                    : GeomUtil::GetSectionShapeOuter3d(width, depth, widestAt, n));
    if (!outline || n <= 0)
        return;
    Point3d axis;
    double angle = 0.0;
    Alignment(v, axis, angle);
    // The order matters: the point is turned by the node's rotation while the section still lies
    // about the origin, then swung from z onto the rod's direction, and moved to its end last.
    // Moving first would swing it about the wrong point.
    auto ring = [&](const Point3d& p, const Point3d& rotation, const Point3d& at) {
        const Point3d turned = Turned(p, rotation);
        return (angle != 0.0 ? turned.rotateAbout(Point3d(), axis, angle) : turned) + at;
    };
    glPushMatrix();
    glBegin(GL_QUAD_STRIP);
    // Each outline point gives one vertex at a and one at b, so n points make n - 1 quads along
    // the rod.
    for (int i = 0; i < n; ++i) {
        const Point3d& p = outline[static_cast<size_t>(i)];
        const double length = p.norm();
        const Point3d normal = length > 0.0 ? p / length : p;
        const Point3d ra = ring(p, rotationA, a);
        const Point3d rb = ring(p, rotationB, b);
        glNormal3d(normal.x, normal.y, normal.z);
        glVertex3d(ra.x, ra.y, ra.z);
        glNormal3d(normal.x, normal.y, normal.z);
        glVertex3d(rb.x, rb.y, rb.z);
    }
    glEnd();
    glPopMatrix();
}

void CBeamAnalysisBase::DrawDiscGL(GLUquadric* quadric, Point3d c, double r, int axis)
{
    // The disc is r / 5 thick, centred on c: a radius of 0.1 gives h = 0.01 and faces 0.02 apart.
    const double h = r / 10.0;
    Point3d first = c;
    Point3d second = c;
    // GLU builds cylinders and discs along local z, so z has to be turned to run from first to
    // second. For PLANE_XZ it ends up along -y, which is why first starts on the +y side there,
    // while in the other two planes first is on the negative side.
    auto turn = [axis] {
        if (axis == PLANE_XZ) {
            glRotated(90.0, 1, 0, 0);
        } else if (axis == PLANE_YZ) {
            glRotated(90.0, 1, 0, 0);
            glRotated(90.0, 0, 1, 0);
        }
    };
    switch (axis) {
    case PLANE_XZ:
        first.y += h;
        second.y -= h;
        break;
    case PLANE_XY:
        first.z -= h;
        second.z += h;
        break;
    case PLANE_YZ:
        first.x -= h;
        second.x += h;
        break;
    default:
        break;
    }
    glPushMatrix();
    glTranslated(first.x, first.y, first.z);
    turn();
    // The cylinder starts at first and reaches second after 2h. It has no ends of its own, so a
    // disc closes each one.
    gluCylinder(quadric, r, r, 2.0 * h, 24, 2);
    gluDisk(quadric, 0.0, r, 24, 2);
    glPopMatrix();
    glPushMatrix();
    glTranslated(second.x, second.y, second.z);
    turn();
    gluDisk(quadric, 0.0, r, 24, 2);
    glPopMatrix();
}

void CBeamAnalysisBase::DrawAxes()
{
    Line(Point3d(0.5, 0, 0), Point3d(-0.5, 0, 0));
    Line(Point3d(0, 0.5, 0), Point3d(0, -0.5, 0));
    Line(Point3d(0, 0, 0.5), Point3d(0, 0, -0.5));
}

void CBeamAnalysisBase::DrawCentreOfMassGL(GLUquadric* quadric, double sizeDivisor)
{
    DrawCentreOfMassGL(quadric, sizeDivisor, centerOfMass);
}

void CBeamAnalysisBase::DrawCentreOfMassGL(GLUquadric* quadric, double sizeDivisor, const Point3d& at)
{
    glColor3d(0, 0, 0);
    glPushMatrix();
    glTranslated(at.x, at.y, at.z);
    // Callers pass 2 / height as the divisor, so the ball grows with the mast: a height of 20
    // gives 0.1 and a radius of 0.15.
    gluSphere(quadric, 0.015 / sizeDivisor, 10, 10);
    glPopMatrix();
}

// Draws a cross of the section's two full widths at the node's undisplaced position. Only the
// rotation is enlarged by scale, so the cross shows twist and bend but not movement.
void CBeamAnalysisBase::DrawNodeCrossSectionGL(const Node& node, const BeamElem& e, double scale)
{
    const Point3d a = Turned(Point3d(e.sectionLong / 2.0, 0, 0), node.getTheta(), scale);
    const Point3d b = Turned(Point3d(0, e.sectionTran / 2.0, 0), node.getTheta(), scale);
    const Point3d p = node.getPosition();
    glColor3ub(0, 0, 255);
    Line(p + a, p - a);
    Line(p + b, p - b);
}

// --- Forces --------------------------------------------------------------------------

void CBeamAnalysisBase::DrawReaction(GLUquadric* quadric, const Point3d& from, const Point3d& to, double newtons)
{
    UiUtils::GLDrawArrow(quadric, from, to, 0.03);
    // Every arrow also adds an entry to reactionForces, with the force itself and not the scaled
    // length. The list has to be cleared before a new round of drawing, as DrawDisplacedNodesGL
    // does, or entries pile up.
    reactionForces.emplace_back(GeomUtil::PointOnVector(from, to, 0.95), newtons);
}

void CBeamAnalysisBase::DrawLoadMastBaseGL(GLUquadric* quadric, double s)
{
    for (const CBeamAnalysisMastData& d : mastData) {
        Node base;
        const int m = d.GetMastIndex();
        // A mast whose base has no key node gets its arrow at the origin.
        const Point3d b = nodes.GetKeyNode(GetNodeNameMastBase(m), base) ? base.getPosition() : Point3d();
        const Point3d load = GetLoadBase(m);
        // The load is subtracted, so this arrow points against the base load, while the chain
        // plate arrows follow their forces. With s = 0.001, a load of 5000 gives an arrow 5 long.
        DrawReaction(quadric, b, b - load * s, load.norm());
    }
}

void CBeamAnalysisBase::DrawLoadCableChainPlatesGL(GLUquadric* quadric, double s)
{
    for (const auto& [p, f] : GetLoadCableChainPlates())
        DrawReaction(quadric, p, p + f * s, f.norm());
}

void CBeamAnalysisBase::DrawLoadForestayChainPlateGL(GLUquadric* quadric, double s)
{
    RigCable forestay;
    // Nothing is drawn without a forestay or when the lowest one carries no tension. The cable
    // must be found before its tension is asked for, and the order of the test ensures that.
    if (!LowestCable(rigCables.getRigCables(RigCable::ForeStay, RigCable::PositionUnspecified), forestay) ||
        !(GetCableTensionVal(forestay) > 0.0))
        return;
    const Point3d f = GetLoadForestayChainPlate();
    // The forestay's ends may come in either order, so the one with the smaller z is taken; at
    // equal heights it is end point 0.
    const Point3i low =
        forestay.getEndPoint1().z < forestay.getEndPoint0().z ? forestay.getEndPoint1() : forestay.getEndPoint0();
    const Point3d p = Metres(low);
    DrawReaction(quadric, p, p + f * s, f.norm());
}

void CBeamAnalysisBase::DrawLoadBackstayChainPlateGL(GLUquadric* quadric, double s)
{
    // Each backstay under tension gets its own arrow, starting at its end point 0 whatever the
    // heights of the two ends.
    for (const RigCable& c : rigCables.getRigCables(RigCable::BackStay)) {
        if (!(GetCableTensionVal(c) > 0.0))
            continue;
        const Point3d f = GetCableTension(c);
        const Point3d p = Metres(c.getEndPoint0());
        DrawReaction(quadric, p, p + f * s, f.norm());
    }
}

void CBeamAnalysisBase::DrawLoadShroudBaseGL(GLUquadric* quadric, double s)
{
    for (const CBeamAnalysisMastData& d : mastData) {
        const int m = d.GetMastIndex();
        for (RigCable::CablePosition side : {RigCable::Port, RigCable::Starboard}) {
            RigCable diagonal;
            RigCable straight;
            const bool hasDiagonal = rigCables.GetRigCableBySymmetricIndex(diagonal, RigCable::Diagonal, 0, side, m);
            const bool hasStraight = rigCables.GetRigCableBySymmetricIndex(straight, RigCable::Straight, 0, side, m);
            // One arrow per side stands for both lowest shrouds, and tension in either is enough.
            // The found flags guard the tension calls, since a cable that was not found holds no
            // usable data.
            if (!((hasDiagonal && GetCableTensionVal(diagonal) > 0.0) ||
                  (hasStraight && GetCableTensionVal(straight) > 0.0)))
                continue;
            // The straight shroud gives the position whenever it exists, even if only the diagonal
            // is loaded. Past the test above at least one was found, so the diagonal is valid when
            // the straight one is missing.
            const Point3d p = Metres(hasStraight ? straight.getEndPoint0() : diagonal.getEndPoint0());
            const Point3d f = side == RigCable::Port ? GetPortShroudBaseLoad() : GetStarboardShroudBaseLoad();
            DrawReaction(quadric, p, p + f * s, f.norm());
        }
    }
}

void CBeamAnalysisBase::DrawExternalForcePoint(GLUquadric* quadric, double sphereRadius, double s,
                                               const ExtForcePnt& force)
{
    Node n;
    // A first point exactly at the origin counts as unset, and then neither the second point nor
    // the node's own load is drawn.
    if (!nodes.getNode(force.nodeId, n) || force.point0 == Point3d())
        return;
    const Point3d p = n.getPosition();
    if (force.attached)
        glColor3d(0.1, 0.7, 0.2);
    else
        glColor3d(0.7, 0.1, 0.2);
    UiUtils::GLDrawArrow(quadric, p, p + n.getLoad() * s, 0.02);
    // Draws one point of the pair: its force, its moment if not zero, and a black ball at the
    // spot. The moment is shown as an upright arrow with the same scale as the force, upward when
    // positive.
    auto point = [&](const Point3d& at, const Point3d& f, double moment) {
        if (force.attached)
            glColor3d(0, 0.5, 0);
        else
            glColor3d(0.5, 0, 0);
        UiUtils::GLDrawArrow(quadric, at, at + f * s, 0.02);
        if (moment != 0.0) {
            glColor3d(0, 0, 0.5);
            UiUtils::GLDrawArrow(quadric, at, at + Point3d(0, 0, moment * s), 0.02);
        }
        glColor3d(0, 0, 0);
        glPushMatrix();
        glTranslated(at.x, at.y, at.z);
        gluSphere(quadric, sphereRadius, 10, 10);
        glPopMatrix();
    };
    point(force.point0, force.force0, force.moment0);
    point(force.point1, force.force1, force.moment1);
}

// --- Supports and tuning ----------------------------------------------------------------

void CBeamAnalysisBase::DrawConstraintsGL(GLUquadric* quadric, double discRadius)
{
    glColor4d(0, 0, 0, 0.6);
    for (const Node& n : nodes.getNodes())
        if (n.getIsSupported())
            DrawDiscGL(quadric, n.getPosition(), discRadius, PLANE_XY);
    for (size_t i = 0; i < mastData.size(); ++i) {
        const CBeamAnalysisMastData& d = mastData[i];
        const int m = d.GetMastIndex();
        Node base;
        // The marks are sized from the rig's mast section, so without a rig they are left out. The
        // skip comes before the matrix and attribute pushes, which keeps both stacks balanced.
        if (!rig || !nodes.GetKeyNode(GetNodeNameMastBase(m), base))
            continue;
        const double lon = rig->GetMastSectionLongAt(m, 0) / kBeamDrawUnitsPerMetre;
        const double tran = rig->GetMastSectionTranAt(m, 0) / kBeamDrawUnitsPerMetre;
        const Point3d b = base.getPosition();
        glColor4d(0, 0, 0, 1);
        glPushMatrix();
        const Point3i c = d.GetMastStepConstraints();
        // A z constraint is shown by a pair of blocks on either side of the mast in y, and a y
        // constraint by a pair fore and aft in x.
        if (c.z == 1)
            for (double side : {1.0, -1.0})
                UiUtils::GLDrawCuboid(Point3d(b.x, b.y + side * 0.6 * tran, b.z + 0.5 * lon), lon, 0.2 * tran,
                                      1.5 * lon);
        if (c.y == 1)
            for (double side : {1.0, -1.0})
                UiUtils::GLDrawCuboid(Point3d(b.x + side * (0.5 * lon + 0.1 * tran), b.y, b.z + 0.5 * lon),
                                      0.2 * tran, 1.4 * tran, 1.5 * lon);
        glColor4d(1, 0, 0, 0.7);
        // The depth test is switched off so that these marks show through the mast; the matching
        // pop brings it back for the next entry.
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_DEPTH_TEST);
        const double foot = d.GetDispFoot();
        // Only the sign of the displacement is drawn. The arrow is 1.5 section lengths long
        // whatever the amount, and zero gives none; the jack below works the same way in z.
        if (foot != 0.0)
            UiUtils::GLDrawArrow(quadric, b, b + Point3d(foot > 0.0 ? 1.5 * lon : -1.5 * lon, 0, 0), 0.2 * tran);
        const double jack = d.GetDispJack();
        if (jack != 0.0)
            UiUtils::GLDrawArrow(quadric, b, b + Point3d(0, 0, jack > 0.0 ? 1.5 * lon : -1.5 * lon), 0.2 * tran);
        Node collar;
        // The collar's key goes by the entry's place in the list.
        if (d.GetUseCollarConstraint() && nodes.GetKeyNode(GetNodeNameMastCollar(static_cast<int>(i)), collar)) {
            const Point3d cp = collar.getPosition();
            const double disp = d.GetDispCollar();
            // A collar in use but not displaced is still shown, as a short rod the size of the
            // mast section.
            if (disp != 0.0)
                UiUtils::GLDrawArrow(quadric, cp, cp + Point3d(disp > 0.0 ? 1.5 * lon : -1.5 * lon, 0, 0),
                                     0.2 * tran);
            else
                UiUtils::GLDrawRod(quadric, cp, cp + Point3d(0, 0, 0.2 * tran), lon / 2.0, tran / 2.0, false);
        }
        glPopAttrib();
        glPopMatrix();
    }
}

void CBeamAnalysisBase::DrawTuningGL(GLUquadric* quadric)
{
    glPushAttrib(GL_ENABLE_BIT);
    glLineWidth(1.0f);
    glLineStipple(3, 0xAAAA);
    // Stippling is switched on inside the saved enable state, so the pop at the end returns it to
    // what the caller had.
    glEnable(GL_LINE_STIPPLE);
    glPushMatrix();
    const RigCables enabled = rigCables.GetRigCablesEnabled(false);
    for (const RigCable& c : enabled.getRigCables()) {
        const double length = std::trunc(c.GetLength()) / kBeamDrawUnitsPerMetre;
        const CableProperties& p = c.getCableProperties();
        // The tuning comes either from a load, converted to a length through the cable's own
        // length, or directly as a length. Zero means untuned, and the cable gets no mark.
        const double t = p.TuningUseLoad() ? p.GetTuningLengthFromLoad(length) : p.GetTuningLength().value;
        if (t == 0.0)
            continue;
        // The mark scales with the cable: a length of 14 gives a circle of radius 1 with arrows
        // just as long.
        const double r = length / 14.0;
        const Point3d p0 = Metres(c.getEndPoint0());
        const Point3d p1 = Metres(c.getEndPoint1());
        const Point3d mid = (p0 + p1) * 0.5;
        auto unit = [](const Point3d& v) { return v.norm() > 0.0 ? v / v.norm() : v; };
        // Subtracting the unit vector that runs from p0 to the middle steps back towards p0, so a
        // and b lie on the cable at r either side of the middle. A zero-length cable leaves both
        // at the middle instead of dividing by zero.
        const Point3d a = mid - unit(mid - p0) * r;
        const Point3d b = mid - unit(mid - p1) * r;
        const double radius = 2.0 * p.GetDiameter().value;
        glColor4d(1, 0, 0, 0.7);
        // Shortened: the marks point in to the middle.
        if (t > 0.0) {
            UiUtils::GLDrawArrow(quadric, a, mid, radius);
            UiUtils::GLDrawArrow(quadric, b, mid, radius);
        } else {
            UiUtils::GLDrawArrow(quadric, mid, a, radius);
            UiUtils::GLDrawArrow(quadric, mid, b, radius);
        }
        glColor4d(1, 0, 0, 1);
        glBegin(GL_LINE_LOOP);
        // The circle lies in the xz plane at the middle's y. Step 23 is a full turn and lands on
        // step 0, so the closing segment of the loop has practically no length.
        for (int i = 0; i <= 23; ++i) {
            const float angle = 2.0f * static_cast<float>(kPi) * static_cast<float>(i) / 23.0f;
            glVertex3f(static_cast<float>(mid.x + r * std::sin(angle)), static_cast<float>(mid.y),
                       static_cast<float>(mid.z + r * std::cos(angle)));
        }
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
}

// --- Whole-model views -------------------------------------------------------------------

void CBeamAnalysisBase::DrawNodesDebug(bool scaled)
{
    if (nodes.getNodes().empty())
        return;
    const double height = GetMastHeightMetres();
    // Brings the mast to a height of 2: a 20 metre mast is scaled by 0.1. No matrix is pushed
    // here, so the scale stays on the caller's matrix after the return.
    if (scaled && height > 0.0)
        glScaled(2.0 / height, 2.0 / height, 2.0 / height);
    Quadric quadric(gluNewQuadric());
    gluQuadricDrawStyle(quadric.get(), GLU_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const colourRef& spars = GetGlobalSettings()->Get3DSparsColour();
    Node a;
    Node b;
    for (const auto& [id, e] : elements.getElements()) {
        (void)id;
        if (!nodes.getNode(e.node0Id, a) || !nodes.getNode(e.node1Id, b))
            continue;
        // The colours sort elements by how they are solved: attachments red, kind 0 black or
        // nearly the same red when preloaded, kind 1 green, and the rest in the spar colour.
        if (e.type == BeamElem::Attachment)
            glColor3ub(255, 0, 0);
        else if (e.solverKind == 0) {
            if (e.GetPreLoad(GetElementLength(e)) > 0.0)
                glColor3ub(250, 0, 0);
            else
                glColor3ub(0, 0, 0);
        } else if (e.solverKind == 1)
            glColor3ub(0, 255, 0);
        else
            Colour(spars);
        // The radius of a circle with the element's area, so the rod shows stiffness data and not
        // the real section: an area of 0.01 gives about 0.056, drawn 0.113 wide.
        const double rho = std::sqrt(e.area / kPi);
        DrawRodGL(a.getPosition(), b.getPosition(), 2.0 * rho, 2.0 * rho, 0.5, a.getTheta(), b.getTheta(),
                  e.IsSpreaderSection());
    }
    // Line mode is global OpenGL state and would otherwise carry over into whatever is drawn next.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(10.0f);
    glBegin(GL_POINTS);
    for (const Node& n : nodes.getNodes()) {
        if (n.getIsSupported())
            glColor3ub(255, 0, 0);
        else
            glColor3ub(0, 255, 0);
        const Point3d p = n.getPosition();
        glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
    glColor3d(0.7, 0.3, 0.5);
    // The factor is fixed, unlike in the other views: a load of 200 gives a line of length 1.
    for (const Node& n : nodes.getNodes())
        Line(n.getPosition(), n.getPosition() + n.getLoad() * 0.005);
}

void CBeamAnalysisBase::DrawNodesGL(bool showLoads, bool scaled)
{
    if (nodes.getNodes().empty())
        return;
    const double height = GetMastHeightMetres();
    if (scaled && height > 0.0)
        glScaled(2.0 / height, 2.0 / height, 2.0 / height);
    LitMaterial();
    // The scale above is applied before this push, so it outlives the pop at the end, while the
    // heel does not.
    PushHeeledGL();
    Quadric quadric(gluNewQuadric());
    if (showLoads) {
        // The largest total load at a node sets the scale, and that load would draw as long as the
        // mast. The arrows show the parts of the load separately, so where parts cancel each other
        // one of them can be longer than that.
        double most = 0.0;
        for (const Node& n : nodes.getNodes())
            most = std::max(most, n.getLoad().norm());
        // No load at all gives no scale and no arrows.
        if (most > 0.0) {
            const double s = GetMastLength() / most;
            for (const Node& n : nodes.getNodes()) {
                const Point3d p = n.getPosition();
                glColor3d(0.3, 0.3, 0.8);
                UiUtils::GLDrawArrow(quadric.get(), p, p + n.GetSailLoad() * s, 0.02);
                glColor3d(0.3, 0.3, 0.3);
                UiUtils::GLDrawArrow(quadric.get(), p, p + n.GetExternalLoad() * s, 0.02);
                glColor3d(0.9, 0.4, 0.3);
                UiUtils::GLDrawArrow(quadric.get(), p, p + n.GetWeightLoad() * s, 0.02);
                // Drag arrows of 0.02 or less are left out.
                if ((n.GetDragLoad() * s).norm() > 0.02) {
                    glColor3ub(114, 53, 3);
                    UiUtils::GLDrawArrow(quadric.get(), p, p + n.GetDragLoad() * s, 0.005);
                }
            }
        }
    }
    gluQuadricDrawStyle(quadric.get(), GLU_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const GlobalSettings* settings = GetGlobalSettings();
    Node a;
    Node b;
    for (const auto& [id, e] : elements.getElements()) {
        (void)id;
        if (e.type == BeamElem::Attachment || !nodes.getNode(e.node0Id, a) || !nodes.getNode(e.node1Id, b))
            continue;
        if (e.type == BeamElem::Cable) {
            Colour(settings->Get3DWiresColour());
            Line(a.getPosition(), b.getPosition());
        } else {
            Colour(settings->Get3DSparsColour());
            // Zero rotations are passed because this view shows the model before loading, whatever
            // results the nodes hold.
            DrawRodGL(a.getPosition(), b.getPosition(), e.sectionLong, e.sectionTran, e.maxWidthPosition, Point3d(),
                      Point3d(), e.IsSpreaderSection());
        }
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gluQuadricDrawStyle(quadric.get(), GLU_FILL);
    // The discs scale with the mast: a height of 24 gives a radius of 0.2.
    DrawConstraintsGL(quadric.get(), height / 120.0);
    DrawTuningGL(quadric.get());
    quadric.reset();
    glPopMatrix();
}

// Leaves one matrix pushed, so every caller must end with glPopMatrix and make its early returns
// before the call.
void CBeamAnalysisBase::PushHeeledGL() const
{
    glPushMatrix();
    glTranslated(heelingRefPos.x, heelingRefPos.y, heelingRefPos.z);
    // OpenGL applies the last call first: the reference point goes to the origin, the model turns
    // about x, and then it moves back. The heel is in radians and glRotated wants degrees, so 0.1
    // becomes about -5.73.
    glRotated(-heel * 180.0 / kPi, 1, 0, 0);
    glTranslated(-heelingRefPos.x, -heelingRefPos.y, -heelingRefPos.z);
}

// The shared element loop of the result views. The caller's place function decides where each node
// is drawn, while section rotations come straight from the nodes, so enlarging the positions does
// not enlarge the rotations.
void CBeamAnalysisBase::DrawElementsAtGL(const std::function<Point3d(const Node&)>& place, bool showCompression)
{
    const GlobalSettings* settings = GetGlobalSettings();
    Node a;
    Node b;
    for (const auto& [id, e] : elements.getElements()) {
        (void)id;
        if (e.type == BeamElem::Attachment || !nodes.getNode(e.node0Id, a) || !nodes.getNode(e.node1Id, b))
            continue;
        const Point3d pa = place(a);
        const Point3d pb = place(b);
        // Buckling at either end comes first and hides the other colours, including the red of a
        // cable in compression.
        if (a.GetBuckled() || b.GetBuckled())
            glColor3ub(255, 62, 150);
        else if (e.type == BeamElem::Cable) {
            if (e.axialForce < 0.0 && showCompression)
                glColor3d(1, 0, 0);
            else
                Colour(settings->Get3DWiresColour());
        } else
            Colour(settings->Get3DSparsColour());
        if (e.type == BeamElem::Cable)
            Line(pa, pb);
        else
            DrawRodGL(pa, pb, e.sectionLong, e.sectionTran, e.maxWidthPosition, a.getTheta(), b.getTheta(),
                      e.IsSpreaderSection());
    }
}

void CBeamAnalysisBase::DrawDisplacedNodesGL(bool showLoads, double scale, bool showCompression)
{
    if (!hasResults)
        return;
    LitMaterial();
    PushHeeledGL();
    Quadric quadric(gluNewQuadric());
    const int mode = bucklingResultsIndex;
    DrawElementsAtGL(
        [&](const Node& n) {
            // The mode shape is added before scaling, so both it and the deflection are enlarged
            // from the undisplaced position. With 0 as position, 0.02 as final position, 0.01 from
            // the mode and scale 10, the node is drawn at 0.3. An index below 1 adds no mode.
            Point3d p = n.getFinalPos();
            if (mode >= 1)
                p += n.GetBucklingVec(mode);
            if (scale != 1.0)
                p = n.getPosition() + (p - n.getPosition()) * scale;
            return p;
        },
        showCompression);
    const double height = GetMastHeightMetres();
    if (showLoads) {
        glColor4d(0.1, 0.7, 0.2, 0.7);
        const double most = GetMaxSupportForce();
        // Cleared even when there turns out to be no force, so that entries from an earlier
        // drawing do not linger.
        reactionForces.clear();
        // No force at all gives no scale and no arrows.
        if (most > 0.0) {
            // The largest support force is drawn as long as the mast, and the external force
            // points share the same scale.
            const double s = GetMastLength() / most;
            glPushAttrib(GL_ENABLE_BIT);
            // Chain plate arrows show through the hull of the model; the external forces after the
            // pop are hidden by what lies in front of them.
            glDisable(GL_DEPTH_TEST);
            DrawLoadCableChainPlatesGL(quadric.get(), s);
            glPopAttrib();
            for (const CBeamAnalysisMastData& d : mastData)
                for (const ExtForcePnt& f : d.GetExtForces())
                    DrawExternalForcePoint(quadric.get(), 0.005 * height, s, f);
        }
        glColor3d(0.1, 0.7, 0.2);
    }
    if (height > 0.0)
        DrawCentreOfMassGL(quadric.get(), 2.0 / height);
    DrawAxes();
    quadric.reset();
    glPopMatrix();
}

// Like the displaced view, but the caller supplies both the node positions and the centre of mass.
// It draws no loads and never marks compression, and reactionForces is left as it was.
void CBeamAnalysisBase::DrawPlacedNodesGL(const std::function<Point3d(const Node&)>& place,
                                          const Point3d& centreOfMass)
{
    if (!hasResults)
        return;
    LitMaterial();
    PushHeeledGL();
    DrawElementsAtGL(place, false);
    // Without a height there is no size for the ball, so it is skipped and no quadric is made; the
    // axes are still drawn.
    if (const double height = GetMastHeightMetres(); height > 0.0) {
        Quadric quadric(gluNewQuadric());
        DrawCentreOfMassGL(quadric.get(), 2.0 / height, centreOfMass);
    }
    DrawAxes();
    glPopMatrix();
}

void CBeamAnalysisBase::DrawDisplacementsGL(double scale, double lineWidth)
{
    if (!hasResults)
        return;
    Quadric quadric(gluNewQuadric());
    PushHeeledGL();
    glColor3ub(20, 50, 140);
    glLineWidth(static_cast<GLfloat>(2.0 * lineWidth));
    Node a;
    Node b;
    // The undisplaced model goes first as plain lines, attachments included, at twice the line
    // width so that the thinner marks stand out against it.
    for (const auto& [id, e] : elements.getElements()) {
        (void)id;
        if (nodes.getNode(e.node0Id, a) && nodes.getNode(e.node1Id, b))
            Line(a.getPosition(), b.getPosition());
    }
    glColor3ub(0, 0, 255);
    const int baseId = nodes.GetKeyNodeID("MAST_BASE");
    for (const auto& [id, e] : elements.getElements()) {
        (void)id;
        if (e.type != BeamElem::MastSegment || !nodes.getNode(e.node0Id, a) || !nodes.getNode(e.node1Id, b))
            continue;
        // Each mast segment draws only its second node, so a node shared by two segments in a row
        // is not drawn twice. The mast base is the first node of its segment and would be missed,
        // hence the extra test below.
        DrawNodeCrossSectionGL(b, e, scale);
        if (a.getNodeID() == baseId)
            DrawNodeCrossSectionGL(a, e, scale);
    }
    glColor3ub(110, 30, 40);
    // Each line runs from the undisplaced node along its displacement times scale, so its far end
    // marks the enlarged position: 0.02 at scale 10 gives a line of 0.2.
    for (const Node& n : nodes.getNodes())
        Line(n.getPosition(), n.getPosition() + n.getDisplacement() * scale);
    glLineWidth(static_cast<GLfloat>(lineWidth));
    DrawAxes();
    glPopMatrix();
}
