// Measures the flying shape of a structural run into a sail design: the deformed luff,
// foot and head become the sail's lengths and edge curves, each design section takes
// the camber, draft, angles, twist and roach of its cut through the deformed mesh, and
// the battens their roach at the deformed leech.
#include "analysis/struct/CFlyingSailShape.h"

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/ReportedAngle.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/SectionSmoothing.h"
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"
#include "platform/CString.h"
#include "platform/StoredRange.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/ReportText.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cmath>
#include <ostream>

// Turns the deformed mesh of a structural run into a sail that can be drawn, exported and stored.
// The constructor prepares a fresh sail and gives it to BuildShape, which moves a copy of the
// starting mesh to the deformed nodes and measures corners, edges, sections and battens from it.
// Two flag lists, parallel to the sail's sections, record which camber shapes and twists were
// really measured, and the CSV export leaves the other cells empty. Serialize stores the mesh, the
// sail and the curves but neither the flags nor the cuts, so the query methods read empty flags as
// measured.
IMPLEMENT_SERIAL(CFlyingSailShape, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The section table's degree sign, in the code page the tables are read in.
constexpr char kDegreeSign = static_cast<char>(0xF8);

// A section whose flying chord is shorter than this share of the foot (a head board of a
// few centimetres) turns with its own free corner, not with the sail: it gives no twist.
constexpr double kShortestTwistChord = 0.1;

// Scales an edge curve to the deformed edge's length and reads each inner point's depth
// off the deformed mesh (the curve's x in model units along the straight edge).
template <class Depth>
void MeasureEdgeCurve(CEditableCurve* curve, double length, Depth&& depthAt)
{
    if (!curve)
        return;
    // Scaling comes first, so that each inner point's x is already a distance along the deformed
    // edge when its depth is looked up. The two end points are left out of the loop.
    curve->Scale(GeomUtil::FromMeters(length), false);
    for (int i = 1; i < curve->GetNumPoints() - 1; ++i) {
        const int x = modelunits::truncate(curve->GetPoint(i).x);
        curve->UpdatePointY(i, GeomUtil::FromMeters(depthAt(GeomUtil::ToMeters(x))), false, false);
    }
}

// Twist of a section from its chord: the chord laid into the x-y plane about y, then its
// angle there, in degrees in [0, 360).
double ChordTwist(const std::vector<Point3d>& curve)
{
    // With fewer than two points there is no chord and front() and back() may not be called, so
    // the twist is 0.
    if (curve.size() < 2)
        return 0.0;
    Point3d v = curve.back() - curve.front();
    v = v.rotateY(v.get_angleXZ());
    return v.get_angleXY() * modelunits::kDegreesPerRadian;
}

// Whether every coordinate of the n nodes (metres) lies within the longest length a
// design may have.
bool WithinDesignReach(const Point3d* nodes, int n)
{
    const double reach = GeomUtil::ToMeters(platform::kMaxStoredLength);
    // The comparison is negated so that a NaN coordinate, for which every comparison is false,
    // counts as out of reach.
    for (int i = 0; i < n; ++i)
        for (double v : {nodes[i].x, nodes[i].y, nodes[i].z})
            if (!(std::fabs(v) <= reach))
                return false;
    return true;
}

// The area between a cut and its chord seen from above (x-y), signed by the side of the
// chord it bellies to; 0 for a cut without an inner point.
double BellyArea(const std::vector<Point3d>& cut)
{
    double area = 0.0;
    // Sums the cross products of a triangle fan from the first point. The cut (0,0), (1,1), (2,0)
    // gives 1·0 - 1·2 = -2, so an area of -1; its mirror image through (1,-1) gives +1. Writing k
    // + 1 < size() avoids the wrap-around that size() - 1 would have on an empty cut.
    for (size_t k = 1; k + 1 < cut.size(); ++k) {
        const Point3d a = cut[k] - cut.front();
        const Point3d b = cut[k + 1] - cut.front();
        area += a.x * b.y - a.y * b.x;
    }
    return area / 2.0;
}

// Compares only the signs of the two areas: -1 and 0.5 multiply to -0.5 and give Inverted. A cut
// of zero area counts as DesignSide, while one without an inner point has no side at all.
CFlyingSailShape::CamberSide SideOf(const std::vector<Point3d>& design, const std::vector<Point3d>& flying)
{
    if (design.size() < 3 || flying.size() < 3)
        return CFlyingSailShape::CamberSide::NotMeasured;
    const double designArea = BellyArea(design);
    const double flyingArea = BellyArea(flying);
    return designArea * flyingArea < 0.0 ? CFlyingSailShape::CamberSide::Inverted
                                          : CFlyingSailShape::CamberSide::DesignSide;
}

// NotMeasured gives an empty string, which becomes an empty cell in the CSV row.
const char* SideName(CFlyingSailShape::CamberSide side)
{
    switch (side) {
    case CFlyingSailShape::CamberSide::DesignSide: return "design";
    case CFlyingSailShape::CamberSide::Inverted: return "inverted";
    default: return "";
    }
}

} // namespace

CFlyingSailShape::CFlyingSailShape() = default;

// Sections that could not be measured, including those whose fit BuildShape rejected, do not count
// as inverted.
bool CFlyingSailShape::HasInvertedSection() const
{
    for (CamberSide side : m_camberSides)
        if (side == CamberSide::Inverted)
            return true;
    return false;
}

// An empty list means that no flags were recorded, as in a shape read into a new object from an
// archive, and then every section counts as measured. Once flags exist, an index past their end is
// not measured.
bool CFlyingSailShape::IsShapeMeasured(size_t k) const
{
    return m_camberSides.empty() || (k < m_camberSides.size() && m_camberSides[k] != CamberSide::NotMeasured);
}

// Kept apart from the shape flag because a straight two-point cut has a chord, and so a twist, but
// no belly to fit. BuildShape sizes both lists together, so testing m_camberSides for emptiness
// serves for both.
bool CFlyingSailShape::IsTwistMeasured(size_t k) const
{
    return m_camberSides.empty() || (k < m_twistMeasured.size() && m_twistMeasured[k]);
}

// The sail type must be set before BuildShape runs, which chooses the datum of the tack height by
// it. A null analysis still yields a sail, but no mesh and no measurements.
CFlyingSailShape::CFlyingSailShape(StructAnalysisFEM* analysis, CRigData* rig)
{
    auto sail = std::make_unique<CBasicSail>();
    sail->SetRigData(rig);
    if (analysis) {
        sail->SetSailType(analysis->GetSailType());
        sail->SetSheetingAngle(analysis->GetLoadSource() == StructAnalysisFEM::AERO_OUTPUT
                                   ? analysis->GetAeroSheetingAngle()
                                   : analysis->GetSheetingAngle());
        sail->SetRigMount(analysis->GetRigMountIndex());
    }
    sail->SetUsingFinishedLengths(false);
    sail->SetClewPosByLeech(true);
    sail->SetGeomDirty(true);
    // Ownership passes to BuildShape here. It may delete the sail when the mesh lies out of reach,
    // so the raw pointer must not be used after this call.
    BuildShape(analysis, sail.release(), rig);
    m_viewDirty = true;
}

CFlyingSailShape::~CFlyingSailShape() = default;

// Takes ownership of the sail and frees the one held before; null just drops it. The test matters
// because resetting a unique_ptr to the pointer it already holds would delete the object and keep
// its address.
void CFlyingSailShape::SetSailData(CBasicSail* sail)
{
    if (sail != m_sail.get())
        m_sail.reset(sail);
}

// Follows the same ownership rule as SetSailData, with the same guard against being given the mesh
// already held.
void CFlyingSailShape::SetMesh(CM2Mesh* mesh)
{
    if (mesh != m_mesh.get())
        m_mesh.reset(mesh);
}

// Takes ownership of the sail, even when it returns early. Without a starting mesh the sail stays
// and the mesh is dropped; with missing or mismatched displaced nodes the undeformed mesh copy
// stays beside the unmeasured sail; out of reach, both are dropped.
void CFlyingSailShape::BuildShape(StructAnalysisFEM* analysis, CBasicSail* sail, CRigData* rig)
{
    SetSailData(sail);
    m_designSections.clear();
    m_flyingSections.clear();
    // One flag for each entry of GetSections(), null entries included, so both lists share the
    // section's index. They start as not measured, which is what every early return below leaves
    // behind.
    m_camberSides.assign(sail ? sail->GetSections().size() : 0, CamberSide::NotMeasured);
    m_twistMeasured.assign(m_camberSides.size(), false);
    if (!analysis || !analysis->GetStartingMesh()) {
        SetMesh(nullptr);
        return;
    }
    SetMesh(new CM2Mesh(*analysis->GetStartingMesh()));
    const Point3d* displaced = analysis->GetDeformedMeshNodes();
    // The displaced nodes replace the mesh's own one for one, so the counts must agree before they
    // are used.
    if (!displaced || !sail || analysis->GetNumNodes() != m_mesh->GetNumNodes() || m_mesh->GetNumNodes() == 0)
        return;
    // The sail measures in whole model units: a mesh farther out than any design reaches
    // (a run that diverged, or damage) gives no flying shape rather than lengths that
    // overflow.
    if (!WithinDesignReach(m_mesh->GetNodes3d(), m_mesh->GetNumNodes()) ||
        !WithinDesignReach(displaced, analysis->GetNumNodes())) {
        SetSailData(nullptr);
        SetMesh(nullptr);
        return;
    }
    // From here on the mesh's corner getters return deformed positions, so the corner measurements
    // below must stay after this call.
    m_mesh->SetNodes3d(displaced, analysis->GetNumNodes());
    const int corners[4] = {m_mesh->GetTackIndex(), m_mesh->GetClewIndex(), m_mesh->GetHeadLuffIndex(),
                            m_mesh->GetHeadLeechIndex()};
    // The corner indices are checked before the corners are read. A bad one leaves the deformed
    // mesh available for drawing, but the sail unmeasured.
    for (int c : corners)
        if (c < 0 || c >= m_mesh->GetNumNodes())
            return;
    const Point3d tack = m_mesh->GetTack();
    const Point3d clew = m_mesh->GetClew();
    const Point3d headLuff = m_mesh->GetHeadLuff();
    const Point3d headLeech = m_mesh->GetHeadLeech();

    // The head board angle is taken against the luff just below the head, where the
    // luff still runs as the sail's luff rather than into the head's rounding.
    const Point3d nearHead = analysis->GetLuffAt(97.0, true);
    const double headAngle = (nearHead - headLuff).angle_betweenXZ(headLeech - headLuff);

    // Lengths are straight 3-D distances between corners; the edges' depth goes into the curves
    // further down. A clew 3 m aft of the tack and 0.4 m above it gives a foot of about 3.027 m
    // and a clew height of 0.4 m.
    sail->SetLuffLength(GeomUtil::FromMeters((headLuff - tack).norm()), true);
    sail->SetClewPosByLeech(false);
    sail->SetClewHeight(GeomUtil::FromMeters(clew.z - tack.z));
    sail->SetFootLength(GeomUtil::FromMeters((clew - tack).norm()), true, true);
    sail->SetHeadBoardWidth(GeomUtil::FromMeters((headLeech - headLuff).norm()), true);
    sail->SetHeadBoardAngle(headAngle * modelunits::kDegreesPerRadian);
    sail->SetGeomDirty(true);

    if (rig) {
        const int mount = analysis->GetRigMountIndex();
        // The tack height is relative to the rig: a genoa's to its forestay pin, a main's or
        // gaff's to the boom above the mast base. With the tack at 2.0 m, the boom at 1.2 m and
        // the mast base at 0.5 m, it is 0.3 m. Other types keep the height they have.
        switch (sail->GetSailType()) {
        case CBasicSail::Genoa:
            sail->SetTackHeight(GeomUtil::FromMeters(tack.z) - rig->GetForestayPin(mount));
            break;
        case CBasicSail::Main:
        case CBasicSail::Gaff:
        case CBasicSail::GaffLow:
            sail->SetTackHeight(GeomUtil::FromMeters(tack.z) - rig->GetBoomHeight(mount) - rig->GetMastBase(mount));
            break;
        default: break;
        }
        sail->SetGeomDirty(true);
    }

    MeasureEdgeCurve(sail->GetLuffCurveData(), (headLuff - tack).norm(),
                     [&](double d) { return analysis->GetLuffCurveDepth(d, true); });
    if (CEditableCurve* foot = sail->GetFootCurveData()) {
        MeasureEdgeCurve(foot, (clew - tack).norm(), [&](double d) { return analysis->GetFootCurveDepth(d, true); });
        foot->SmoothCurve();
    }

    // Straight clew-to-head distance, the base on which the positions of sections and battens are
    // turned into lookup distances.
    const double leechLength = (headLeech - clew).norm();
    for (size_t index = 0; index < sail->GetSections().size(); ++index) {
        CSailSection* section = sail->GetSections()[index];
        if (!section)
            continue;
        const double p = section->GetPosition();
        // The negated form also turns away a NaN position. A skipped section keeps its values and
        // its not-measured flags.
        if (!(p >= 0.0 && p <= 1.0))
            continue;
        std::vector<Point3d> design = analysis->GetProjectedSectionCurve(p * 100.0, 18, false);
        std::vector<Point3d> flying = analysis->GetProjectedSectionCurve(p * 100.0, 18, true);
        // Skipped sections add no cut, so these two lists can be shorter than the flag lists and
        // must not be indexed by section number.
        m_designSections.push_back(design);
        m_flyingSections.push_back(flying);
        m_camberSides[index] = SideOf(design, flying);
        // With a 5 m foot the chord must be at least 0.5 m long. The flag only tells readers
        // whether to use the twist; the value is stored on the section either way.
        m_twistMeasured[index] =
            flying.size() >= 2 && (flying.back() - flying.front()).norm() >= kShortestTwistChord * (clew - tack).norm();

        // The section's present values are the fallback: when no fit is accepted, the setters
        // below write them back unchanged. Twist and roach have no such fallback and are always
        // replaced.
        double camber = section->GetCamber();
        double draft = section->GetDraft();
        double entry = section->GetEntryA();
        double exit = section->GetExitA();
        double entryMag = section->GetEntryMag();
        double exitMag = section->GetExitMag();
        double midMag = section->GetMidMag();
        const double twist = ChordTwist(flying);
        // The head takes 0 without a lookup. Elsewhere the share is turned into metres: p = 0.25
        // on a 10 m leech reads the depth at 2.5 m.
        const int roach =
            p == 1.0 ? 0 : GeomUtil::FromMeters(analysis->GetLeechCurveDepth(leechLength * p, true));
        if (m_camberSides[index] != CamberSide::NotMeasured) {
            BezierCurveD fwd;
            BezierCurveD aft;
            // The fits work on copies, so the section itself is not touched before the flying fit
            // has passed its range check.
            CSailSection designFit(*section);
            CSailSection flyingFit(*section);
            SectionSmoothing::GetSectionParams(design, fwd, aft, designFit);
            SectionSmoothing::GetSectionParams(flying, fwd, aft, flyingFit);
            if (flyingFit.ShapeWithinStoredRange()) {
                camber = flyingFit.GetCamber();
                draft = flyingFit.GetDraft();
                entry = flyingFit.GetEntryA();
                exit = flyingFit.GetExitA();
                entryMag = flyingFit.GetEntryMag();
                exitMag = flyingFit.GetExitMag();
                midMag = flyingFit.GetMidMag();
            } else {
                // A cut no section can take gives no shape: the design's stays.
                m_camberSides[index] = CamberSide::NotMeasured;
            }
        }
        section->SetCamber(camber, false);
        section->SetDraft(draft);
        section->SetEntryA(entry);
        section->SetExitA(exit);
        section->SetTwist(twist);
        section->SetEntryMag(entryMag);
        section->SetExitMag(exitMag);
        section->SetMidMag(midMag);
        section->SetRoach(roach);
    }

    // A batten's leech position is a percentage, not a share as for sections, hence the division:
    // 40 on a 10 m leech reads the depth at 4 m.
    for (CSailBatten* batten : sail->GetBattenList())
        if (batten)
            batten->SetRoach(GeomUtil::FromMeters(
                analysis->GetLeechCurveDepth(leechLength * batten->GetLeechPosition() / 100.0, true)));
    sail->SetGeomDirty(true);
}

// Draws the sail and the mesh as asked, then the design cuts in black and the flying cuts in red
// whatever the two switches say.
void CFlyingSailShape::DrawGL(HWND window, double scale, bool flag, bool drawSail, bool drawMesh)
{
    glPushMatrix();
    if (drawSail && m_sail) {
        GlobalSettings& settings = *GetGlobalSettings();
        // The colours belong to the global settings, so they are saved here and put back after the
        // draw; a return in between would leave them changed for other views.
        const colourRef section = settings.Get3DSectionColour();
        const colourRef mesh = settings.GetMeshColour();
        const colourRef verticals = settings.Get3DVerticalsColour();
        settings.Set3DSectionColour(colourRef(0.0, 1.0, 0.0));
        settings.SetMeshColour(colourRef(0.0, 1.0, 0.0));
        settings.Set3DVerticalsColour(colourRef(1.0, 0.0, 0.0));
        m_sail->ShowSections(true);
        m_sail->ShowVerticals(true);
        m_sail->ShowChords(true);
        m_sail->ShowSurface(false);
        m_sail->ShowMesh(false);
        m_sail->ShowBattens(false);
        m_sail->ShowDetails(false);
        m_sail->ShowPanels(false);
        m_sail->ShowPatches(false);
        m_sail->ShowSheetLines(false);
        m_sail->DrawGL(nullptr, window, scale, flag, false, false);
        settings.Set3DSectionColour(section);
        settings.SetMeshColour(mesh);
        settings.Set3DVerticalsColour(verticals);
    }
    if (drawMesh && m_mesh && m_mesh->GetNumNodes() > 0) {
        glScaled(100000.0, 100000.0, 100000.0);
        // BuildShape can keep a mesh whose corner indices are out of range. Such a mesh is drawn
        // without the sheeting rotation instead of reading a corner that does not exist.
        const int tackIndex = m_mesh->GetTackIndex();
        const int headIndex = m_mesh->GetHeadLuffIndex();
        if (tackIndex >= 0 && tackIndex < m_mesh->GetNumNodes() && headIndex >= 0 &&
            headIndex < m_mesh->GetNumNodes()) {
            const Point3d tack = m_mesh->GetTack();
            const Point3d axis = m_mesh->GetHeadLuff() - tack;
            // OpenGL applies these in reverse: the tack moves to the origin, the mesh turns about
            // the tack-to-head axis by the sheeting angle, and the tack moves back. The luff line
            // therefore stays in place.
            glTranslated(tack.x, tack.y, tack.z);
            glRotated(m_sail ? m_sail->GetSheetingAngle() : 0.0, axis.x, axis.y, axis.z);
            glTranslated(-tack.x, -tack.y, -tack.z);
        }
        glLineWidth(static_cast<GLfloat>(2.0 * scale));
        glColor3d(0.0, 0.2, 0.0);
        m_mesh->DrawGL(scale, false, false, false);
        // Line width is not part of the matrix stack, so glPopMatrix would not restore it.
        glLineWidth(1.0f);
    }
    auto strips = [](const std::vector<std::vector<Point3d>>& curves) {
        for (const auto& curve : curves) {
            glBegin(GL_LINE_STRIP);
            for (const Point3d& p : curve)
                glVertex3d(p.x, p.y, p.z);
            glEnd();
        }
    };
    glColor3d(0.0, 0.0, 0.0);
    strips(m_designSections);
    glColor3d(1.0, 0.0, 0.0);
    strips(m_flyingSections);
    glPopMatrix();
}

void CFlyingSailShape::DrawDXF(MeshWriter& writer)
{
    if (!m_sail)
        return;
    // The display switches stay set on the sail after a draw, so each one is set again here;
    // unlike DrawGL, the export turns the surface and the mesh on.
    m_sail->ShowSurface(true);
    m_sail->ShowSections(true);
    m_sail->ShowVerticals(true);
    m_sail->ShowChords(true);
    m_sail->ShowMesh(true);
    m_sail->ShowBattens(false);
    m_sail->ShowDetails(false);
    m_sail->ShowPanels(false);
    m_sail->ShowPatches(false);
    m_sail->ShowSheetLines(false);
    m_sail->DrawMesh(writer);
}

void CFlyingSailShape::DrawDXFMesh(MeshWriter& writer)
{
    // Without a sail there is no sheeting angle to apply, and the mesh is written at 0.
    if (m_mesh)
        m_mesh->DrawMesh(writer, m_sail ? m_sail->GetSheetingAngle() : 0.0);
}

// Writes one row for each non-null section. Position and roach are always filled; the other cells
// depend on the measured flags.
void CFlyingSailShape::WriteSectionDataCSV(std::ostream& out)
{
    if (!m_sail)
        return;
    const GlobalSettings& settings = *GetGlobalSettings();
    out << "Position, Camber, Draft, Twist, Entry Angle, Exit Angle, Roach, Camber Side \n";
    const std::vector<CSailSection*>& sections = m_sail->GetSections();
    for (size_t k = 0; k < sections.size(); ++k) {
        const CSailSection* section = sections[k];
        if (!section)
            continue;
        // A value that was not measured is an empty cell, not the design's value.
        const bool shape = IsShapeMeasured(k);
        // The unit is added together with the value, so an unmeasured cell stays entirely empty
        // and does not show a lone % or degree sign.
        auto cell = [](bool measured, double value, const char* unit) {
            CString text;
            if (measured)
                text.Format("%.3f%s", value, unit);
            return text;
        };
        const char degree[2] = {kDegreeSign, '\0'};
        CString line;
        // The strings returned by cell are temporaries that live until the end of this statement,
        // so their GetString pointers are valid only inside this call. A position of 0.25 prints
        // as 25.00%.
        line.Format("%.2f%%, %s, %s, %s, %s, %s, %.3f%s, %s \n", section->GetPosition() * 100.0,
                    cell(shape, section->GetCamber(), "%").GetString(),
                    cell(shape, section->GetDraft(), "%").GetString(),
                    cell(IsTwistMeasured(k), modelunits::halfTurnDegrees(section->GetTwist()), degree).GetString(),
                    cell(shape, section->GetEntryA(), degree).GetString(),
                    cell(shape, section->GetExitA(), degree).GetString(), settings.ToUiUnits(section->GetRoach()),
                    settings.GetUiUnitStr().GetString(),
                    SideName(k < m_camberSides.size() ? m_camberSides[k] : CamberSide::NotMeasured));
        out << reporttext::ReportFileText(line);
    }
}

// Both branches must keep the same order: a presence flag and the mesh, a presence flag and the
// sail, then the curve count and four control points of three doubles for each curve.
void CFlyingSailShape::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CFlyingSailShape));
    if (ar.IsStoring()) {
        ar << static_cast<bool>(m_mesh != nullptr);
        if (m_mesh)
            m_mesh->Serialize(ar);
        ar << static_cast<bool>(m_sail != nullptr);
        if (m_sail)
            m_sail->Serialize(ar);
        ar << static_cast<int>(m_curves.size());
        for (const BezierCurveD& curve : m_curves)
            for (int k = 0; k < 4; ++k) {
                const Point3d& p = curve.GetControlPoint(k);
                ar << p.x << p.y << p.z;
            }
    } else {
        (void)ar.GetObjectSchema();
        bool present = false;
        ar >> present;
        if (present) {
            // Read whole before it replaces the member: a damaged archive leaves the
            // shape as it was.
            auto mesh = std::make_unique<CM2Mesh>();
            mesh->Serialize(ar);
            m_mesh = std::move(mesh);
        }
        ar >> present;
        if (present) {
            auto sail = std::make_unique<CBasicSail>();
            sail->Serialize(ar);
            m_sail = std::move(sail);
        }
        // Passes the stored size of one curve along with the read: 4 points of 3 doubles of 8
        // bytes, 96 bytes.
        const int count = platform::ReadStoredCount(ar, 4 * 3 * sizeof(double));
        // The curves read are appended to those already held, so the reservation counts both.
        m_curves.reserve(m_curves.size() + static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            Point3d ctrl[4];
            for (Point3d& p : ctrl)
                ar >> p.x >> p.y >> p.z;
            BezierCurveD curve;
            curve.SetControlPoints(ctrl);
            m_curves.push_back(curve);
        }
    }
    m_viewDirty = true;
}
