// Fibre bundles in the fibre editor's view: the paths, every string's path, and the
// handles of a selected bundle with their pick records.
#include "fibres/CSailFiberBundle.h"
#include "geometry/ModelRounding.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/fiberSelectPoint.h"
#include "molds/CSailMold.h"
#include "render/UiUtils.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {
// Draws a bundle with fixed-function OpenGL and describes its handles as pick records. Three
// visitors walk the control points, tangents and inner points, each choosing between chains and
// the two plain outlines, and the drawing and Push methods share them so that what is seen and
// what is picked agree. Outline points are kept in mold fractions and pass through scale_data,
// whereas the distribution curves are used as they are. DrawGL stores the view's matrices on the
// way, and handle sizes, screen positions and later mouse drags depend on them.
constexpr int kSphereSlices = 10;
// With a step of 0.04, samples 0 to 25 run from 0 to exactly the curve's end at 1.
constexpr int kDistributionSamples = 26;

// The product is cut to a whole number: a factor of 1.5 gives 7.5 and so a radius of 7.
int PickRadius() { return static_cast<int>(5.0 * GetGlobalSettings()->GetSelectPointDisplayRadiusFactor()); }

// Moves the current matrix to the point and back by hand instead of pushing it, so the modelview
// matrix must be the one selected.
void Sphere(GLUquadric* quadric, const Point3d& p, double r)
{
    glTranslated(p.x, p.y, p.z);
    gluSphere(quadric, r, kSphereSlices, kSphereSlices);
    glTranslated(-p.x, -p.y, -p.z);
}

// With onSailOnly set and no flags given, no point qualifies and nothing is drawn.
void Strip(const Point3d* p, const bool* flags, int n, bool onSailOnly)
{
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < n; ++k)
        if (!onSailOnly || (flags && flags[k]))
            glVertex3d(p[k].x, p[k].y, p[k].z);
    glEnd();
}

Point3f ToF(const Point3d& p) { return Point3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)); }
} // namespace

// The index must equal the one update_multi_ui reaches after its last chain. Three chains of two
// segments give 24. The last chain counts here even where visit_control_points leaves it out, so a
// link doesn't shift the index.
int CSailFiberBundle::GetDistributionHandleIndex() const
{
    if (!multiSeg || edgePoints.empty())
        return handle_distribution;
    // Past every chain's points: 4 S C for chains of S segments each.
    int count = 0;
    for (const Chain& chain : edgePoints)
        count += 4 * static_cast<int>(chain.size());
    return count;
}

// Places the weighting handle beside the middle of the line from clew to head aft, pushed out at
// right angles in the XZ plane. Without a mold it is the origin.
Point3d CSailFiberBundle::GetWeightingHandle() const
{
    if (!mold)
        return Point3d(0.0, 0.0, 0.0);
    const Point3i A(mold->GetHeadAft());
    const Point3i B(mold->GetClew());
    const Point3i d = A - B;
    // The line's direction turned by a quarter in XZ. If both corners coincide it stays zero, and
    // the handle sits on the midpoint.
    Point3d n(-d.z, 0.0, d.x);
    if (n.norm() > 0.0)
        n = n / n.norm();
    const Point3i m = (A + B) / 2;
    double w = 0.0;
    // Only the part beyond 1 or -1 moves the handle: 1.5 gives 0.5, -1.5 gives -0.5, and values
    // between give 0. With a luffLength of 3000, a weight of 0.5 moves it by 375.
    if (interpolateWeighting >= 1.0)
        w = interpolateWeighting - 1.0;
    else if (interpolateWeighting <= -1.0)
        w = interpolateWeighting + 1.0;
    return Point3d(m) - n * (w * luffLength / 4.0);
}

// The model distance that 15 pixels span at the near plane, so in a parallel view handles keep
// their screen size at any zoom. The stored matrices must be current, which is why callers fetch
// them first.
double CSailFiberBundle::handle_size() const
{
    Point3d a, b;
    gluUnProject(10.0, 10.0, 0.0, glModelview, glProjection, glViewport, &a.x, &a.y, &a.z);
    gluUnProject(25.0, 10.0, 0.0, glModelview, glProjection, glViewport, &b.x, &b.y, &b.z);
    return (b - a).norm();
}

// Hands out each handle's position, index and kind. These indices are what UpdateUI and
// update_multi_ui decode, so the numbering has to change in both places or not at all.
void CSailFiberBundle::visit_control_points(const std::function<void(const Point3d&, int, int)>& visit)
{
    // Control points 0 and 3 of a cubic Bezier lie on the curve; 1 and 2 steer its tangents.
    auto subType = [](int k) { return k == 0 || k == 3 ? sub_end_point : sub_inner_point; };
    if (multiSeg && edgePoints.size() > 1) {
        // Each chain's points follow those of the chains before it, so chains of
        // unequal length never share an index.
        int index = 0;
        for (auto chain = edgePoints.begin(); chain != edgePoints.end(); ++chain) {
            // The chain left out is the last one, so the indices of those before it are
            // unaffected.
            if (std::next(chain) == edgePoints.end() && link[1])
                break;
            for (const BezierCurveD* seg : *chain)
                for (int k = 0; k < 4; ++k)
                    visit(scale_data(seg->GetControlPoint(k)), index++, subType(k));
        }
        return;
    }
    // The index is first + k even when inner points are left out, so with a straight outline the
    // far ends are still 3 and 7.
    auto outline = [&](const BezierCurveD& c, int first) {
        for (int k = 0; k < 4; ++k)
            if (!straightOutline || k == 0 || k == 3)
                visit(scale_data(c.GetControlPoint(k)), first + k, subType(k));
    };
    if (!leechSpecial && !luffSpecial)
        outline(edgeCurve[0], 0);
    if (!link[1])
        outline(edgeCurve[1], 4);
    if (straightOutline)
        return;
    // Three points per outline follow one another: e = 1 and k = 2 give handle_first_quarter + 5,
    // which UpdateUI splits again by dividing by 3.
    for (int e = 0; e < (link[1] ? 1 : 2); ++e)
        for (int k = 0; k < 3; ++k)
            visit(scale_data(edgeQuarterPoints[e][k]), handle_first_quarter + 3 * e + k, sub_quarter_point);
}

// Gives each curve end together with the control point next to it, 0 with 1 and 3 with 2. Callers
// turn every such pair into one line.
void CSailFiberBundle::visit_tangents(const std::function<void(const Point3d&, const Point3d&)>& visit)
{
    auto pairs = [&](const BezierCurveD& c) {
        visit(scale_data(c.GetControlPoint(0)), scale_data(c.GetControlPoint(1)));
        visit(scale_data(c.GetControlPoint(3)), scale_data(c.GetControlPoint(2)));
    };
    if (multiSeg && edgePoints.size() > 1) {
        for (auto chain = edgePoints.begin(); chain != edgePoints.end(); ++chain) {
            if (std::next(chain) == edgePoints.end() && link[1])
                break;
            for (const BezierCurveD* seg : *chain)
                pairs(*seg);
        }
        return;
    }
    if (!leechSpecial && !luffSpecial)
        pairs(edgeCurve[0]);
    if (!link[1])
        pairs(edgeCurve[1]);
}

// No index is passed, as these points only show where an unselected bundle can be shaped;
// PushControlPointsNotSelected gives them index 0.
void CSailFiberBundle::visit_inner_points(const std::function<void(const Point3d&)>& visit)
{
    auto inner = [&](const BezierCurveD& c) {
        visit(scale_data(c.GetControlPoint(1)));
        visit(scale_data(c.GetControlPoint(2)));
    };
    if (multiSeg) {
        for (const Chain& chain : edgePoints)
            for (const BezierCurveD* seg : chain)
                inner(*seg);
        return;
    }
    if (!leechSpecial && !luffSpecial)
        inner(edgeCurve[0]);
    if (!link[1])
        inner(edgeCurve[1]);
}

// Draws the paths first and the handles over them. A selected bundle with a pick list gets full
// handles and records; otherwise drawHandles brings a dimmer look without records.
void CSailFiberBundle::DrawGL(std::list<fiberSelectPoint*>* picks, int group, int machineId, bool onSailOnly,
                              bool drawHandles)
{
    if (dirty)
        rebuild();
    // Both are kept for later: write_paths looks up the machine by this id, and pick records carry
    // groupIndex, so it has to be set before the handles are drawn.
    machine = machineId;
    groupIndex = group;
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    CFiberMachine* m = settings->GetFiberMachineLib().Find(machine);
    // Makes one row per path available before DrawGroupGL builds the strings of a row.
    if (allPaths.empty())
        allPaths.resize(paths.size());

    // Strings need both the configuration and the machine, and give way to the plain paths while
    // the bundle is selected and being edited.
    const bool strings = showAll && config && m && !selected;
    // Limited by the paths that exist, because both paths and pathFlags are indexed with i.
    const int count = std::min(handed_out_paths(), static_cast<int>(paths.size()));
    for (int i = 0; i < count; ++i) {
        const int n = GetPathCount(i);
        if (n <= 0)
            continue;
        Point3d* p = paths[static_cast<size_t>(i)].data();
        bool* f = pathFlags[static_cast<size_t>(i)].get();
        if (strings) {
            DrawGroupGL(p, n, f, i, config, m, onSailOnly);
            continue;
        }
        if (selected && picks)
            glColor3f(1.0f, 0.0f, 0.0f);
        else
            glColor4f(groupCol.r, groupCol.g, groupCol.b, 1.0f);
        Strip(p, f, n, onSailOnly);
    }

    // Fetched before handle_size and DrawSelectPoint, which project through them. mouse_to_model
    // uses the same copies when a handle is dragged afterwards.
    glGetDoublev(GL_MODELVIEW_MATRIX, glModelview);
    glGetDoublev(GL_PROJECTION_MATRIX, glProjection);
    glGetIntegerv(GL_VIEWPORT, glViewport);
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricNormals(quadric, GLU_SMOOTH);
    const double r = handle_size() * settings->GetSelectPointDisplayRadiusFactor();
    // The rows drawn above went through buildAllPaths, so the strings count as built until the
    // next change.
    if (strings && allPathsDirty)
        allPathsDirty = false;

    const bool picking = selected && picks;
    if (picking) {
        if (!straightOutline)
            DrawHandlesGL(true);
        DrawControlPoints(quadric, picks, r);
        glColor3f(0.0f, 0.75f, 0.0f);
        // The distribution is shown as two curves, both drawn with the same samples.
        for (const BezierCurveD* half : {&distCurve, &distDisplayCurve}) {
            glBegin(GL_LINE_STRIP);
            for (int s = 0; s < kDistributionSamples; ++s) {
                const Point3d q = half->Evaluate(s * 0.04);
                glVertex3d(q.x, q.y, q.z);
            }
            glEnd();
        }
        const Point3d H = distDisplayCurve.Evaluate(0.0);
        // The distribution handle sits at the start of the second curve, the same point
        // PushControlPoints reports.
        DrawSelectPoint(Point3i(H), GetDistributionHandleIndex(), picks);
        glColor3f(0.0f, 0.0f, 0.0f);
        Sphere(quadric, H, r);

        const Point3d mA = distCurve.Evaluate(0.0);
        const Point3d mB = distDisplayCurve.Evaluate(1.0);
        const Point3d C = mA + (mB - mA) / 2.0;
        const double D = (mA - mB).norm();
        glColor3f(0.4f, 0.4f, 0.4f);
        glBegin(GL_LINES);
        const Point3d a = C.translate_orthogonalXZ(mA, D);
        const Point3d b = C.translate_orthogonalXZ(mA, -D);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        glEnd();

        // The weighting handle is offered only under this condition; PushControlPoints repeats it
        // and has to stay alike.
        if (leechSpecial && !leechChain.empty()) {
            const Point3d W = GetWeightingHandle();
            DrawSelectPoint(Point3i(W), handle_weighting, picks);
            glColor3f(0.0f, 1.0f, 0.0f);
            Sphere(quadric, W, r);
            glColor3f(0.0f, 0.75f, 0.0f);
        }
    } else if (drawHandles) {
        if (!straightOutline) {
            DrawHandlesGL(false);
            // Smaller than the handles of a selected bundle, and no pick list is involved.
            DrawControlPointsNotSelected(quadric, 0.7 * r);
        }
    }
    gluDeleteQuadric(quadric);
}

// Builds the strings of one path, then draws each as a line or, if diameters are shown, as a row
// of rods.
void CSailFiberBundle::DrawGroupGL(Point3d* path, int n, bool* flags, int row, CFiberHeadConfig* config,
                                   CFiberMachine* m, bool onSailOnly)
{
    buildAllPaths(path, n, flags, row, config, m);
    numStrings = config->GetNumStrings();
    GlobalSettings* settings = GetGlobalSettings();
    colourRef colour = config->GetColour();
    double diameter = 0.0;
    GLUquadric* quadric = nullptr;
    for (int j = 0; j < numStrings; ++j) {
        // Strings beyond the configuration's material list look up id 0. A material that is found
        // overrides the configuration's colour.
        const int id = static_cast<size_t>(j) < config->GetMaterials().size() ? config->GetMaterials()[static_cast<size_t>(j)] : 0;
        if (const FiberMaterial* material = settings->GetFiberMaterialLib().Find(id)) {
            colour = material->GetColour();
            const double density = material->GetDensity();
            // Denier is grams per 9000 m, so dividing by 9000000 gives grams per millimetre.
            // Divided by density this is the area of a round section, and twice the root of area
            // over pi its diameter: four times the denier doubles the thickness. A density of 0
            // gives 0 instead of a division by it.
            diameter = density > 0.0
                           ? 2.0 * std::sqrt(material->GetDenier() / 9000000.0 / (density * modelunits::kFullPi)) *
                                 100000.0
                           : 0.0;
        }
        const Point3d* p = GetStringPath(row, j);
        const bool* f = GetStringPathFlags(row, j);
        if (!p)
            continue;
        glColor4f(colour.r, colour.g, colour.b, colour.a);
        if (!settings->GetFiberShowDiameter()) {
            Strip(p, f, n, onSailOnly);
            continue;
        }
        // Created at the first rod, so drawing plain lines never needs one; hence the test before
        // it is deleted.
        if (!quadric)
            quadric = gluNewQuadric();
        // A rod joins point k - 1 to k, so n points give n - 1 rods. With onSailOnly both ends
        // must lie on the sail, which leaves a gap wherever the path runs off it.
        for (int k = 1; k < n; ++k)
            if (!onSailOnly || (f[k - 1] && f[k]))
                UiUtils::GLDrawSimpleRod(quadric, p[k - 1], p[k], diameter, diameter, false);
    }
    if (quadric)
        gluDeleteQuadric(quadric);
}

void CSailFiberBundle::DrawHandlesGL(bool selectedLook)
{
    glColor3f(0.0f, selectedLook ? 0.75f : 0.35f, 0.0f);
    glBegin(GL_LINES);
    // The visitor runs between glBegin and glEnd, so the callback may issue nothing but vertices
    // and their attributes.
    visit_tangents([](const Point3d& a, const Point3d& b) {
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
    });
    glEnd();
}

// Colours tell the kinds apart: black for curve ends, blue for inner points, grey for quarter
// points.
void CSailFiberBundle::DrawControlPoints(GLUquadric* quadric, std::list<fiberSelectPoint*>* picks, double r)
{
    visit_control_points([&](const Point3d& p, int index, int subType) {
        DrawSelectPoint(Point3i(p), index, picks);
        if (subType == sub_end_point)
            glColor3f(0.0f, 0.0f, 0.0f);
        else if (subType == sub_inner_point)
            glColor3f(0.0f, 0.0f, 1.0f);
        else
            glColor3f(0.5f, 0.5f, 0.5f);
        Sphere(quadric, p, r);
        glColor3f(0.0f, 0.75f, 0.0f);
    });
}

void CSailFiberBundle::DrawControlPointsNotSelected(GLUquadric* quadric, double r)
{
    glColor3f(0.0f, 0.0f, 0.5f);
    visit_inner_points([&](const Point3d& p) { Sphere(quadric, p, r); });
}

// Projects the point to window coordinates, whose y runs upward from the bottom in OpenGL. The
// record is made with new and left to whoever holds the list.
void CSailFiberBundle::DrawSelectPoint(Point3i p, int index, std::list<fiberSelectPoint*>* picks)
{
    if (!picks)
        return;
    Point3d w;
    gluProject(p.x, p.y, p.z, glModelview, glProjection, glViewport, &w.x, &w.y, &w.z);
    const Point2i screen(modelunits::roundHalfUp(w.x), modelunits::roundHalfUp(w.y));
    picks->push_back(new fiberSelectPoint(screen, p, PickRadius(), index, groupIndex, fiberSelType_t{}));
}

// Shows the eight outline points as snap targets, whether or not the bundle is linked. The
// matrices are stored before the list is tested, so a call without one still refreshes them.
void CSailFiberBundle::DrawSnapControlPoints(std::list<fiberSelectPoint*>* picks)
{
    if (dirty)
        rebuild();
    glGetDoublev(GL_MODELVIEW_MATRIX, glModelview);
    glGetDoublev(GL_PROJECTION_MATRIX, glProjection);
    glGetIntegerv(GL_VIEWPORT, glViewport);
    if (!picks)
        return;
    const double r = handle_size();
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricNormals(quadric, GLU_SMOOTH);
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 4; ++k) {
            const Point3d p = scale_data(edgeCurve[e].GetControlPoint(k));
            DrawSelectPoint(Point3i(p), 4 * e + k, picks);
            glColor3f(0.0f, 1.0f, 0.0f);
            Sphere(quadric, p, r);
        }
    gluDeleteQuadric(quadric);
}

// Unlike DrawSelectPoint this needs no view: the screen position stays at 0, 0 and the kind of
// handle goes into data.
void CSailFiberBundle::PushSelectPoint(Point3i p, int index, std::vector<fiberSelectPoint>& out, int subType,
                                       bool valid)
{
    fiberSelectPoint pick(Point2i(0, 0), p, PickRadius(), index, groupIndex, fiberSelType_t{});
    pick.data = subType;
    pick.enabled = valid;
    out.push_back(pick);
}

// Reports the same handles and indices as DrawGL gives a selected bundle, but without drawing.
void CSailFiberBundle::PushControlPoints(std::vector<fiberSelectPoint>& out)
{
    visit_control_points(
        [&](const Point3d& p, int index, int subType) { PushSelectPoint(Point3i(p), index, out, subType, true); });
    PushSelectPoint(Point3i(distDisplayCurve.Evaluate(0.0)), GetDistributionHandleIndex(), out, sub_distribution,
                    true);
    if (leechSpecial && !leechChain.empty())
        PushSelectPoint(Point3i(GetWeightingHandle()), handle_weighting, out, sub_weighting, true);
}

void CSailFiberBundle::PushControlPointsNotSelected(std::vector<fiberSelectPoint>& out)
{
    visit_inner_points([&](const Point3d& p) { PushSelectPoint(Point3i(p), 0, out, sub_not_selected, true); });
}

// The points of a selected bundle are listed but disabled, so it doesn't snap to itself.
void CSailFiberBundle::PushSnapControlPoints(std::vector<fiberSelectPoint>& out)
{
    if (dirty)
        rebuild();
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 4; ++k)
            PushSelectPoint(Point3i(scale_data(edgeCurve[e].GetControlPoint(k))), 4 * e + k, out, sub_snap,
                            !selected);
}

// The result is a flat list in which two points in a row form one line.
void CSailFiberBundle::GetHandlePoints3D(std::vector<Point3f>& out)
{
    visit_tangents([&](const Point3d& a, const Point3d& b) {
        out.push_back(ToF(a));
        out.push_back(ToF(b));
    });
}

// Returns lines as point pairs: each curve gives 25 pieces and so 50 points, 100 in all. The axis
// is a single line crossing the middle of the distribution.
void CSailFiberBundle::GeDistroPoints3D(std::vector<Point3f>& curve, std::vector<Point3f>& axis)
{
    for (const BezierCurveD* half : {&distCurve, &distDisplayCurve}) {
        Point3d prev = half->Evaluate(0.0);
        for (int s = 1; s < kDistributionSamples; ++s) {
            const Point3d q = half->Evaluate(s * 0.04);
            curve.push_back(ToF(prev));
            curve.push_back(ToF(q));
            prev = q;
        }
    }
    const Point3d a = distCurve.GetControlPoint(0);
    const Point3d b = distDisplayCurve.GetControlPoint(3);
    const Point3d C = (a + b) / 2.0;
    const double D = (a - b).norm();
    // For ends (0,0,0) and (100,0,0) the middle is (50,0,0), D is 100 and u is (-1,0,0), so across
    // is (0,0,1) and the axis runs from z = 100 to z = -100. If the ends coincide, D and u are
    // zero and both axis points fall on the middle.
    Point3d u(a.x - C.x, 0.0, a.z - C.z);
    if (u.norm() > 0.0)
        u = u / u.norm();
    const Point3d across(u.z, 0.0, -u.x);
    axis.push_back(ToF(Point3d(C.x + D * across.x, C.y, C.z + D * across.z)));
    axis.push_back(ToF(Point3d(C.x - D * across.x, C.y, C.z - D * across.z)));
}
