// The hull drawn in OpenGL, written as named blocks through a mesh writer, and handed
// to the scene as triangle models and lines. Every output mirrors the one-sided
// surfaces in y and places each hull at its offset.
#include "hull/CHullData.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/UiUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// Tessellation (steps 1/a, 1/b) of each surface per output.
struct Tessellation {
    // Both are step counts per patch: 4 means steps of 0.25, so a larger number gives a finer
    // mesh.
    int a;
    int b;
};
constexpr Tessellation kGlDeck{6, 24};
constexpr Tessellation kGlHull{32, 32};
constexpr Tessellation kGlCoach{8, 16};
// Replaces all three shaded settings when wireframes are on, keeping the grid coarse enough to
// read.
constexpr Tessellation kGlWire{4, 4};
constexpr Tessellation kMeshDeck{6, 24};
constexpr Tessellation kMeshHull{32, 30};
constexpr Tessellation kMeshCoach{4, 12};
constexpr Tessellation kSceneDeck{12, 24};
constexpr Tessellation kSceneHull{32, 32};
constexpr Tessellation kSceneCoach{8, 16};

// The beams' tubes take the oval element of the spreaders.
constexpr OvalElement kBeamTube = 2;

// "Deck" and 1 give Deck1.
CString BlockName(const char* kind, int counter)
{
    CString name;
    name.Format("%s%d", kind, counter);
    return name;
}

} // namespace

// Must run before a loop reads the beam list, as the drawing, mesh and scene outputs all take End2
// straight from the boat.
void CHullData::SyncBeams()
{
    for (real_beam_data& beam : m_boat.beamList)
        beam.SyncEndPoints();
}

void CHullData::DrawBeamRod(const real_beam_data& beam)
{
    // The widths go in as Xwidth, Ywidth here, while DrawBeamMesh and the scene's pipes are given
    // Ywidth first.
    UiUtils::GLDrawSimpleRod(m_quadric, beam.End1, beam.End2, beam.Xwidth, beam.Ywidth, true);
}

void CHullData::DrawGL()
{
    // Each way out of this method must pop this matrix, the early return for an imported hull
    // included.
    glPushMatrix();
    float postColour[4];
    float wireColour[4];
    GetGlobalSettings()->Get3DSparsColour(postColour);
    GetGlobalSettings()->Get3DWiresColour(wireColour);
    glPolygonMode(GL_FRONT_AND_BACK, m_wireframes ? GL_LINE : GL_FILL);
    if (!m_native) {
        // Filled polygons are the state left behind on both ways out, so wireframes do not leak
        // into what is drawn next.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glPopMatrix();
        return;
    }
    BuildGeometry();
    // Lets the current GL colour drive the material; the plain glColor3f for the beams depends on
    // it under lighting.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const Tessellation deck = m_wireframes ? kGlWire : kGlDeck;
    const Tessellation side = m_wireframes ? kGlWire : kGlHull;
    const Tessellation roof = m_wireframes ? kGlWire : kGlCoach;

    const int hulls = static_cast<int>(m_hulls.size());
    for (int i = 0; i < hulls; ++i) {
        const Point3i o = GetHullOffset(i);
        // The same patches are placed at the offset's y and at its negative: an offset y of 250000
        // gives hulls at 250000 and -250000. The rail is drawn in the first pass only.
        for (int side2 = 0; side2 < 2; ++side2) {
            glPushMatrix();
            glTranslated(o.x, side2 == 0 ? o.y : -o.y, o.z);
            m_renderer.RenderSurface(m_hulls[i].deckPatches, deck.a, deck.b, m_deckRGBA);
            m_renderer.RenderSurface(m_hulls[i].hullPatches, side.a, side.b, m_hullRGBA);
            // A hull without a rail set of its own has no rail.
            if (side2 == 0 && i < GetNumStanchions())
                m_stanchions[i].DrawGL(this, m_quadric, i, postColour, wireColour);
            glPopMatrix();
        }
    }

    const bool singleCoach = m_boat.coachLayout == real_boat_data::COACH_SINGLE_BY_TYPE;
    for (int j = 0; j < static_cast<int>(m_coaches.size()); ++j) {
        const Point3i o = GetHullOffset(j);
        glPushMatrix();
        // A single roof on a catamaran belongs between the hulls, so it takes no offset. On the
        // other hull types it moves with hull 0.
        if (!(j == 0 && singleCoach && m_boat.hullType == real_boat_data::CATAMARAN))
            glTranslated(o.x, o.y, o.z);
        m_renderer.RenderSurface(m_coaches[j].roofPatches, roof.a, roof.b, m_coachRGBA);
        glPopMatrix();
        // The single roof is complete after one drawing; the roofs after it are placed a second
        // time at the negative y.
        if (j == 0 && singleCoach)
            continue;
        glPushMatrix();
        glTranslated(o.x, -o.y, o.z);
        m_renderer.RenderSurface(m_coaches[j].roofPatches, roof.a, roof.b, m_coachRGBA);
        glPopMatrix();
    }

    glColor3f(m_beamRGBA[0], m_beamRGBA[1], m_beamRGBA[2]);
    // Has to come before the loop, which holds the beams as const and reads both ends.
    SyncBeams();
    for (const real_beam_data& beam : m_boat.beamList) {
        DrawBeamRod(beam);
        if (m_boat.hullType == real_boat_data::TRIMARAN) {
            // The second scale cancels the first, since -1 times -1 is 1. Without it the next beam
            // would start out mirrored.
            glScaled(1.0, -1.0, 1.0);
            DrawBeamRod(beam);
            glScaled(1.0, -1.0, 1.0);
        }
    }
    glDisable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopMatrix();
}

void CHullData::DrawMesh(MeshWriter& w, double shift)
{
    if (!m_native)
        return;
    BuildGeometry();
    // The writer's offset outlives the block that set it, so each call sets its own and the code
    // below puts it back to zero when done.
    auto block = [&w](const CString& name, Point3d offset, auto&& faces) {
        w.SetOffset(offset);
        w.StartBlock(name, name, Point3d(0, 0, 0), Point3d(0, 0, 0));
        faces();
        w.EndBlock(name);
    };
    const int type = m_boat.hullType;
    // A hull and its deck share one number, and it rises per placement, not per hull. A trimaran
    // with two hulls gives Deck1 and Hull1 for hull 0, then numbers 2 and 3 for the two sides of
    // hull 1.
    int counter = 1;
    for (int i = 0; i < static_cast<int>(m_hulls.size()); ++i) {
        const Point3i o = GetHullOffset(i);
        // The hulls' fore-and-aft offset is the shift truncated; the beams' is not.
        const double x = modelunits::truncate(o.x + shift);
        // A catamaran's hulls are each written on both sides; of a trimaran's, only hull 1 is.
        const bool mirrored = type == real_boat_data::CATAMARAN || (type == real_boat_data::TRIMARAN && i == 1);
        for (int pass = 0; pass < (mirrored ? 2 : 1); ++pass) {
            const Point3d at(x, pass == 0 ? o.y : -o.y, o.z);
            block(BlockName("Deck", counter), at,
                  [&] { m_renderer.RenderSurface(w, m_hulls[i].deckPatches, kMeshDeck.a, kMeshDeck.b, m_deckRGBA); });
            block(BlockName("Hull", counter), at,
                  [&] { m_renderer.RenderSurface(w, m_hulls[i].hullPatches, kMeshHull.a, kMeshHull.b, m_hullRGBA); });
            ++counter;
        }
    }

    // Roofs are counted apart from hulls, so CoachRoof2 need not stand on Hull2.
    int c = 1;
    const bool singleCoach = m_boat.coachLayout == real_boat_data::COACH_SINGLE_BY_TYPE;
    for (int j = 0; j < static_cast<int>(m_coaches.size()); ++j) {
        const Point3i o = GetHullOffset(j);
        const double x = modelunits::truncate(o.x + shift);
        // The single catamaran roof takes the shift alone, as it goes without an offset in DrawGL.
        const Point3d at = j == 0 && singleCoach && type == real_boat_data::CATAMARAN
                               ? Point3d(modelunits::truncate(shift), 0, 0)
                               : Point3d(x, o.y, o.z);
        auto roof = [&] {
            m_renderer.RenderSurface(w, m_coaches[j].roofPatches, kMeshCoach.a, kMeshCoach.b, m_coachRGBA);
        };
        block(BlockName("CoachRoof", c++), at, roof);
        w.SetOffset(Point3d(0, 0, 0));
        // A catamaran repeats its roofs only with one coach per hull. A trimaran repeats roof 1
        // whatever the layout.
        const bool again = (type == real_boat_data::CATAMARAN && m_boat.coachLayout == real_boat_data::COACH_PER_HULL) ||
                           (type == real_boat_data::TRIMARAN && j == 1);
        if (again) {
            block(BlockName("CoachRoof", c++), Point3d(x, -o.y, o.z), roof);
            w.SetOffset(Point3d(0, 0, 0));
        }
    }

    int b = 1;
    SyncBeams();
    for (const real_beam_data& beam : m_boat.beamList) {
        // Beam ends are used as they stand, with no hull offset added, and the shift keeps its
        // fraction.
        const Point3d shiftOnly(shift, 0, 0);
        block(BlockName("Beam", b++), shiftOnly,
              [&] { DrawBeamMesh(w, beam.End1, beam.End2, beam.Ywidth, beam.Xwidth); });
        // The mirrored beam is a block of its own, so a trimaran's first beam takes Beam1 and
        // Beam2 and its second Beam3 and Beam4.
        if (type == real_boat_data::TRIMARAN) {
            const Point3d e1(beam.End1.x, -beam.End1.y, beam.End1.z);
            const Point3d e2(beam.End2.x, -beam.End2.y, beam.End2.z);
            block(BlockName("Beam", b++), shiftOnly, [&] { DrawBeamMesh(w, e1, e2, beam.Ywidth, beam.Xwidth); });
        }
    }
    w.SetOffset(Point3d(0, 0, 0));
}

void CHullData::DrawBeamMesh(MeshWriter& w, Point3d a, Point3d b, double w1, double w2)
{
    int n = 0;
    // With null passed for the buffer the oval comes back as a new array with its point count in
    // n; the unique_ptr frees it.
    std::unique_ptr<Point3d[]> section(GeomUtil::compute_oval(w1, w2, nullptr, n));
    // Across the beam in plan: w1 fore and aft, w2 vertical.
    const double angle = a.y != b.y ? std::atan((a.x - b.x) / (a.y - b.y)) : 0.0;
    // Turns the section square to the beam in plan. For ends at (0, 0) and (100, 100) the angle is
    // 45 degrees and the section's x axis becomes (0.71, -0.71). Ends at equal y take angle 0,
    // which avoids a division by zero.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    std::vector<Point3d> ring(n);
    for (int k = 0; k < n; ++k) {
        // The oval is drawn flat: its x becomes fore and aft and its y becomes height.
        const Point3d turned(section[k].x, 0.0, section[k].y);
        ring[k] = Point3d(turned.x * c + turned.y * s, -turned.x * s + turned.y * c, turned.z);
    }
    // n ring points give n - 1 quads, each running the whole length of the beam. The ends are left
    // open.
    for (int k = 0; k + 1 < n; ++k)
        w.WriteFace(ring[k] + a, ring[k] + b, ring[k + 1] + a, ring[k + 1] + b);
}

namespace {
void PushPatches(Model3D& model, const std::vector<CubicBezierPatch*>& patches, Tessellation t)
{
    for (CubicBezierPatch* p : patches)
        model.PushSurface(p, t.a, t.b, true, true, Point3i(0, 0, 0));
}
} // namespace

void CHullData::GetHullGeometry(Model3D& model, int n)
{
    BuildGeometry();
    // An index without a surface adds nothing to the model, and the same holds for decks and
    // roofs. The test follows BuildGeometry because the count may change there.
    if (n >= 0 && n < static_cast<int>(m_hulls.size()))
        PushPatches(model, m_hulls[n].hullPatches, kSceneHull);
}

void CHullData::GetDeckGeometry(Model3D& model, int n)
{
    BuildGeometry();
    if (n >= 0 && n < static_cast<int>(m_hulls.size()))
        PushPatches(model, m_hulls[n].deckPatches, kSceneDeck);
}

void CHullData::GetCoachGeometry(Model3D& model, int n)
{
    BuildGeometry();
    if (n >= 0 && n < static_cast<int>(m_coaches.size()))
        PushPatches(model, m_coaches[n].roofPatches, kSceneCoach);
}

void CHullData::GetBeamGeometry(Model3D& model)
{
    BuildGeometry();
    SyncBeams();
    for (const real_beam_data& beam : m_boat.beamList) {
        Point3i path[2] = {Point3i(beam.End1), Point3i(beam.End2)};
        // The pipe gets twice the stored widths, whereas DrawBeamMesh is handed them undoubled.
        const Point2d size(2.0 * beam.Ywidth, 2.0 * beam.Xwidth);
        Point2d sizes[2] = {size, size};
        model.PushOvalPipe(path, sizes, 2, kBeamTube);
        if (m_boat.hullType == real_boat_data::TRIMARAN) {
            // The path is local to this pass, so flipping it leaves the beam in the boat alone.
            path[0].y = -path[0].y;
            path[1].y = -path[1].y;
            model.PushOvalPipe(path, sizes, 2, kBeamTube);
        }
    }
}

void CHullData::GetStanchionGeometry(Model3D& model, LineList3D& lines, int n)
{
    BuildGeometry();
    // A hull without a rail set of its own has no rail.
    if (n < 0 || n >= static_cast<int>(m_hulls.size()) || n >= GetNumStanchions())
        return;
    // The set gets the hull object and the index, because it looks up deck heights through
    // GetDeckEdgeAtXDistance as it builds.
    m_stanchions[n].GetGeometry3D(this, model, lines, n);
}

Point3i* CHullData::GetDeckMesh(int& /*nu*/, int& /*nv*/)
{
    BuildGeometry();
    if (m_hulls.empty())
        return nullptr;
    return m_renderer.RenderSurface(m_hulls[0].deckPatches, 0, 0);
}
