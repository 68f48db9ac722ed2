// The older beam model drawn in OpenGL and written as line blocks. Elements and
// external forces that name a node outside the lists are left out.
#include "rig/beam/CBeamAnalysisModule.h"

#include "geometry/GeomUtil.h"
#include "geometry/colourRef.h"
#include "geometry/curves/MeshWriter.h"
#include "render/UiUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <memory>

namespace {

// Ids from 0 to size - 1 pass, so -1 can stand for no node and an empty list accepts nothing.
// Callers test with this before they cast an id and index with it.
template <class List>
bool InModuleDrawList(const List& list, int i)
{
    return i >= 0 && static_cast<size_t>(i) < list.size();
}

void ModuleDrawColour(const colourRef& c) { glColor4f(c.r, c.g, c.b, c.a); }

void ModuleDrawLine(const Point3d& a, const Point3d& b)
{
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
}

// Each axis is one unit long in the current matrix, so it shrinks with a fitted model: at a scale
// of 0.1 it shows 0.1 long.
void Axes()
{
    ModuleDrawLine(Point3d(-0.5, 0, 0), Point3d(0.5, 0, 0));
    ModuleDrawLine(Point3d(0, -0.5, 0), Point3d(0, 0.5, 0));
    ModuleDrawLine(Point3d(0, 0, -0.5), Point3d(0, 0, 0.5));
}

void Sphere(GLUquadric* q, const Point3d& at, double r)
{
    // The push and pop keep the translation from moving whatever is drawn next.
    glPushMatrix();
    glTranslated(at.x, at.y, at.z);
    gluSphere(q, r, 10, 10);
    glPopMatrix();
}

Point3d ModuleDrawUnits(const Point3d& metres)
{
    // The result passes through integer coordinates, so positions land on whole drawing units and
    // very small displacements can disappear.
    const Point3i p = GeomUtil::FromMeters(metres);
    return Point3d(p.x, p.y, p.z);
}

// The rotation vector gives the axis by its direction and the angle by its length; scale enlarges
// the angle only. A rotation of (0, 0, 0.01) at scale 10 turns p by 0.1 about z. A zero vector has
// no axis, so p comes back unchanged.
Point3d ModuleDrawTurned(const Point3d& p, const Point3d& rotation, double scale)
{
    const double rho = rotation.norm();
    return rho > 0.0 ? p.rotateAbout(Point3d(), rotation, rho * scale) : p;
}

// Lets a unique_ptr own the quadric. GLU allocates it, so it has to be released through GLU and
// not with delete.
struct ModuleDrawQuadricDeleter {
    void operator()(GLUquadric* q) const { gluDeleteQuadric(q); }
};

} // namespace

// Draws the undeformed model. With fitToSize the scale is multiplied onto the current matrix and
// left there, so a caller that goes on drawing has to save and restore the matrix itself.
void CBeamAnalysisModule::DrawNodesGL(bool drawLoads, bool fitToSize)
{
    if (m_nodes.empty())
        return;
    // Starting at 1.0 keeps the divisor above zero and limits the scale to 2. A highest node at z
    // = 16 gives 0.125, which brings it to height 2.
    double highest = 1.0;
    for (const MastNode& n : m_nodes)
        highest = std::max(highest, n.position.z);
    if (fitToSize)
        glScaled(2.0 / highest, 2.0 / highest, 2.0 / highest);
    std::unique_ptr<GLUquadric, ModuleDrawQuadricDeleter> quadric(gluNewQuadric());
    const GlobalSettings* settings = GetGlobalSettings();
    for (const BeamElem& e : m_elements) {
        if (!InModuleDrawList(m_nodes, e.node0Id) || !InModuleDrawList(m_nodes, e.node1Id))
            continue;
        const MastNode& a = m_nodes[static_cast<size_t>(e.node0Id)];
        const MastNode& b = m_nodes[static_cast<size_t>(e.node1Id)];
        // Loads are drawn from the element ends, so a node shared by two elements gets its arrow
        // twice and a node without an element gets none. A load of 1000 gives an arrow 5 units
        // long.
        if (drawLoads) {
            glColor3d(0.7, 0.3, 0.5);
            UiUtils::GLDrawArrow(quadric.get(), a.position, a.position + a.load * 0.005, 0.02);
            UiUtils::GLDrawArrow(quadric.get(), b.position, b.position + b.load * 0.005, 0.02);
        }
        // Tested after the loads, so attachments show their arrows but no body.
        if (e.type == BeamElem::Attachment)
            continue;
        if (e.type == BeamElem::Cable) {
            ModuleDrawColour(settings->Get3DWiresColour());
            ModuleDrawLine(a.position, b.position);
            continue;
        }
        ModuleDrawColour(settings->Get3DSparsColour());
        // Spreaders and diamonds pass their two half sections in swapped order.
        const bool turned = e.type == BeamElem::Spreader || e.type == BeamElem::Diamond;
        UiUtils::GLDrawRod(quadric.get(), a.position, b.position, turned ? e.sectionTran / 2.0 : e.sectionLong / 2.0,
                           turned ? e.sectionLong / 2.0 : e.sectionTran / 2.0, false);
    }
}

// Draws the calculated shape, and nothing if there are no results. Material settings and the fit
// scale stay in the GL state afterwards.
void CBeamAnalysisModule::DrawDisplacedNodesGL(bool drawLoads, double scale, bool fitToSize, bool markCompressedCables)
{
    if (m_resultNodes.empty())
        return;
    const GLfloat specular[] = {1, 1, 1, 1};
    const GLfloat emission[] = {0, 0, 0, 1};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 5.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    // Kept after scaling because the sphere radii further down are divided by it.
    double s = 1.0;
    if (fitToSize) {
        double highest = 1.0;
        for (const MastNode& n : m_nodes)
            highest = std::max(highest, n.position.z);
        s = 2.0 / highest;
        glScaled(s, s, s);
    }
    std::unique_ptr<GLUquadric, ModuleDrawQuadricDeleter> quadric(gluNewQuadric());
    const GlobalSettings* settings = GetGlobalSettings();
    // Exaggerates the displacement from the model position: 2.0 moving to 2.1 shows at 3.0 with
    // scale 10. A node without a result stays at its model position. The id must already be valid
    // in m_nodes, which the loop below checks first.
    auto shown = [&](int i) {
        const Point3d result = InModuleDrawList(m_resultNodes, i) ? m_resultNodes[static_cast<size_t>(i)].position
                                                        : m_nodes[static_cast<size_t>(i)].position;
        const Point3d model = m_nodes[static_cast<size_t>(i)].position;
        return scale != 1.0 ? model + (result - model) * scale : result;
    };
    for (const BeamElem& e : m_elements) {
        if (e.type == BeamElem::Attachment || !InModuleDrawList(m_nodes, e.node0Id) || !InModuleDrawList(m_nodes, e.node1Id))
            continue;
        const Point3d a = shown(e.node0Id);
        const Point3d b = shown(e.node1Id);
        if (e.type == BeamElem::Cable) {
            // A negative axial force means compression, which is marked in red if the caller asks
            // for it.
            if (markCompressedCables && e.axialForce < 0.0)
                glColor3d(1, 0, 0);
            else
                ModuleDrawColour(settings->Get3DWiresColour());
            ModuleDrawLine(a, b);
            continue;
        }
        ModuleDrawColour(settings->Get3DSparsColour());
        const bool turned = e.type == BeamElem::Spreader;
        UiUtils::GLDrawRod(quadric.get(), a, b, turned ? e.sectionTran / 2.0 : e.sectionLong / 2.0,
                           turned ? e.sectionLong / 2.0 : e.sectionTran / 2.0, false);
    }
    if (drawLoads) {
        glColor3d(0.1, 0.7, 0.2);
        // Gives model positions, not displaced ones, so the reaction arrows do not move with the
        // scale.
        auto node = [&](int i) { return m_nodes[static_cast<size_t>(i)].position; };
        if (!m_forestayNodes.empty() && InModuleDrawList(m_nodes, m_forestayNodes.front())) {
            const Point3d p = node(m_forestayNodes.front());
            UiUtils::GLDrawArrow(quadric.get(), p, p + GetLoadForestayChainPlate() * 0.005, 0.03);
        }
        UiUtils::GLDrawArrow(quadric.get(), m_backstayChainPlatePos,
                             m_backstayChainPlatePos + GetLoadBackstayChainPlate() * 0.005, 0.03);
        if (!m_shroudElems.empty()) {
            const ShroudElems& r = m_shroudElems.front();
            // The vertical wire of the lowest stored level is preferred, then its diagonal, then
            // none. Element 0 counts as no wire: a vertical of 0 and a diagonal of 7 give 7.
            const int w = r.verticalWindward >= 1 ? r.verticalWindward : (r.diagonalWindward > 0 ? r.diagonalWindward : -1);
            const int l = r.verticalLeeward >= 1 ? r.verticalLeeward : (r.diagonalLeeward >= 1 ? r.diagonalLeeward : -1);
            // Both sides must resolve to a valid element and node, otherwise neither arrow is
            // drawn. The load is placed at each wire's first node.
            if (w > 0 && l > 0 && InModuleDrawList(m_elements, w) && InModuleDrawList(m_elements, l) &&
                InModuleDrawList(m_nodes, m_elements[static_cast<size_t>(w)].node0Id) &&
                InModuleDrawList(m_nodes, m_elements[static_cast<size_t>(l)].node0Id)) {
                const Point3d pw = node(m_elements[static_cast<size_t>(w)].node0Id);
                const Point3d pl = node(m_elements[static_cast<size_t>(l)].node0Id);
                UiUtils::GLDrawArrow(quadric.get(), pw, pw + GetPortShroudBaseLoad() * 0.005, 0.03);
                UiUtils::GLDrawArrow(quadric.get(), pl, pl + GetStarboardShroudBaseLoad() * 0.005, 0.03);
            }
        }
        if (InModuleDrawList(m_nodes, m_mastBaseNode)) {
            const Point3d p = node(m_mastBaseNode);
            // Subtracted, so the arrow points against the vector that GetLoadBase returns.
            UiUtils::GLDrawArrow(quadric.get(), p, p - GetLoadBase() * 0.005, 0.03);
        }
        // Dividing by the fit scale cancels it: at s = 0.1 the radius is 0.1 in model units and
        // 0.01 after scaling.
        const double r = 0.01 / s;
        for (const ExtForcePnt& f : m_extForces) {
            if (!InModuleDrawList(m_nodes, f.nodeId))
                continue;
            const MastNode& n = m_nodes[static_cast<size_t>(f.nodeId)];
            if (f.attached)
                glColor3d(0.1, 0.7, 0.2);
            else
                glColor3d(0.7, 0.1, 0.2);
            // Node loads and external forces are drawn at full length here; only the moments use
            // the 0.005 factor.
            UiUtils::GLDrawArrow(quadric.get(), n.position, n.position + n.load, 0.02);
            auto point = [&](const Point3d& p, const Point3d& force, double moment) {
                if (f.attached)
                    glColor3d(0, 0.5, 0);
                else
                    glColor3d(0.5, 0, 0);
                UiUtils::GLDrawArrow(quadric.get(), p, p + force, 0.02);
                // A moment is shown as an arrow along z, so 200 gives one unit upwards. Zero is
                // skipped, as it would give an arrow without length.
                if (moment != 0.0) {
                    glColor3d(0, 0, 0.5);
                    UiUtils::GLDrawArrow(quadric.get(), p, p + Point3d(0, 0, 0.005 * moment), 0.02);
                }
                glColor3d(0, 0, 0);
                Sphere(quadric.get(), p, r);
            };
            point(f.point0, f.force0, f.moment0);
            point(f.point1, f.force1, f.moment1);
        }
    }
    // The centre of mass, the origin and the axes are drawn whether or not loads are asked for.
    glColor3d(0, 0, 0);
    Sphere(quadric.get(), m_centerOfMass, 0.015 / s);
    Sphere(quadric.get(), Point3d(), 0.015 / s);
    Axes();
}

// Draws the model, a line from each node to its displaced position, and a turned cross at the mast
// nodes. The matrix is restored at the end, but colour and line width are not.
void CBeamAnalysisModule::DrawDisplacementsGL(double scale, double lineWidth, bool fitToSize)
{
    if (m_resultNodes.empty())
        return;
    glPushMatrix();
    double s = 1.0;
    if (fitToSize) {
        double highest = 1.0;
        for (const MastNode& n : m_nodes)
            highest = std::max(highest, n.position.z);
        s = 2.0 / highest;
        glScaled(s, s, s);
    }
    std::unique_ptr<GLUquadric, ModuleDrawQuadricDeleter> quadric(gluNewQuadric());
    glColor3ub(20, 50, 140);
    glLineWidth(static_cast<GLfloat>(2.0 * lineWidth));
    auto inModel = [&](const BeamElem& e) { return InModuleDrawList(m_nodes, e.node0Id) && InModuleDrawList(m_nodes, e.node1Id); };
    for (const BeamElem& e : m_elements)
        if (inModel(e))
            ModuleDrawLine(m_nodes[static_cast<size_t>(e.node0Id)].position, m_nodes[static_cast<size_t>(e.node1Id)].position);
    glColor3ub(110, 30, 40);
    // Stops at the shorter list, since a node can be joined only to a result with the same index.
    for (size_t i = 0; i < m_nodes.size() && i < m_resultNodes.size(); ++i) {
        const Point3d model = m_nodes[i].position;
        const Point3d result = m_resultNodes[i].position;
        ModuleDrawLine(model, scale != 1.0 ? model + (result - model) * scale : result);
    }
    glColor3ub(0, 0, 255);
    for (const BeamElem& e : m_elements) {
        if (e.type != BeamElem::MastSegment || !inModel(e))
            continue;
        // A segment marks its second node, and its first only at the mast base. Segments 0-1 and
        // 1-2 with base 0 mark 1, 0 and 2, so joints are not drawn twice. The -1 is dropped by the
        // range test.
        for (int node : {e.node1Id, e.node0Id == m_mastBaseNode ? e.node0Id : -1}) {
            if (!InModuleDrawList(m_resultNodes, node))
                continue;
            const Point3d rotation = m_resultNodes[static_cast<size_t>(node)].rotation;
            const Point3d p = m_nodes[static_cast<size_t>(node)].position;
            // The arms are half the section long and turn with the exaggerated rotation, while
            // their centre stays on the undeformed node.
            const Point3d u = ModuleDrawTurned(Point3d(e.sectionLong / 2.0, 0, 0), rotation, scale);
            const Point3d v = ModuleDrawTurned(Point3d(0, e.sectionTran / 2.0, 0), rotation, scale);
            ModuleDrawLine(p + u, p - u);
            ModuleDrawLine(p + v, p - v);
        }
    }
    glLineWidth(static_cast<GLfloat>(lineWidth));
    Sphere(quadric.get(), Point3d(), 0.01 / s);
    Axes();
    glPopMatrix();
}

// Writes three blocks: the model, the displacement lines and the deformed shape. Each block is
// closed before the next is started.
void CBeamAnalysisModule::DrawDisplacements(MeshWriter& writer, double scale)
{
    if (m_resultNodes.empty())
        return;
    const Point3d origin;
    // Stricter than the test in DrawDisplacementsGL: the result list must hold both nodes too,
    // because the last block indexes it without another check.
    auto inModel = [&](const BeamElem& e) {
        return InModuleDrawList(m_nodes, e.node0Id) && InModuleDrawList(m_nodes, e.node1Id) && InModuleDrawList(m_resultNodes, e.node0Id) &&
               InModuleDrawList(m_resultNodes, e.node1Id);
    };
    writer.StartBlock("Beam1", "Beam1", origin, origin);
    for (const BeamElem& e : m_elements)
        if (inModel(e))
            writer.WriteLine(ModuleDrawUnits(m_nodes[static_cast<size_t>(e.node0Id)].position),
                             ModuleDrawUnits(m_nodes[static_cast<size_t>(e.node1Id)].position));
    writer.EndBlock("Beam1");
    writer.StartBlock("Defs", "Defs", origin, origin);
    for (size_t i = 0; i < m_nodes.size() && i < m_resultNodes.size(); ++i) {
        const Point3d model = m_nodes[i].position;
        const Point3d result = m_resultNodes[i].position;
        writer.WriteLine(ModuleDrawUnits(model), ModuleDrawUnits(scale != 1.0 ? model + (result - model) * scale : result));
    }
    writer.EndBlock("Defs");
    writer.StartBlock("Final", "Final", origin, origin);
    for (const BeamElem& e : m_elements) {
        if (!inModel(e))
            continue;
        // The deformed shape uses the results as they are. Here scale affects only the turn of the
        // crosses, not the positions.
        writer.WriteLine(ModuleDrawUnits(m_resultNodes[static_cast<size_t>(e.node0Id)].position),
                         ModuleDrawUnits(m_resultNodes[static_cast<size_t>(e.node1Id)].position));
        if (e.type != BeamElem::MastSegment)
            continue;
        for (int node : {e.node1Id, e.node0Id == m_mastBaseNode ? e.node0Id : -1}) {
            // Only the placeholder has to be filtered out, since inModel has already checked both
            // real ids.
            if (node < 0)
                continue;
            const MastNode& r = m_resultNodes[static_cast<size_t>(node)];
            const Point3d p = ModuleDrawUnits(r.position);
            // Node and arms are converted separately and then added, so opposite arms have the
            // same length after conversion to whole units.
            const Point3d u = ModuleDrawUnits(ModuleDrawTurned(Point3d(e.sectionLong / 2.0, 0, 0), r.rotation, scale));
            const Point3d v = ModuleDrawUnits(ModuleDrawTurned(Point3d(0, e.sectionTran / 2.0, 0), r.rotation, scale));
            writer.WriteLine(p, p + u);
            writer.WriteLine(p, p - u);
            writer.WriteLine(p, p + v);
            writer.WriteLine(p, p - v);
        }
    }
    writer.EndBlock("Final");
}
