// The sail written through a 3D geometry writer, placed on its rig by the writer's
// transform: the elements its display flags choose, each in a named block, and its
// sheet lines, the spinnaker's in rig coordinates.
#include "sail/CBasicSail.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/NewArray.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "patches/CSailPatch.h"
#include "render/scene/CSailRender.h"
#include "rig/CRigData.h"
#include "sail/detail/SheetLead.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailWindow.h"

#include <cmath>
#include <functional>
#include <vector>

using modelunits::kPi;

namespace {

// One block of a kind of element, on the kind's layer, with no base or insertion
// point. Named after the kind alone, or after the sail and the kind when the file holds
// several sails: a block name stands once in a file, while one layer a kind keeps every
// sail's surfaces (or sections...) switched together.
class SailBlocks {
public:
    SailBlocks(MeshWriter& w, const CString& sailName) : m_w(w), m_sailName(sailName) {}
    void operator()(const char* kind, const std::function<void()>& contents)
    {
        const Point3d zero(0.0, 0.0, 0.0);
        const CString name = m_sailName.IsEmpty() ? CString(kind) : m_sailName + "_" + kind;
        m_w.StartBlock(name, kind, zero, zero);
        contents();
        m_w.EndBlock(name);
    }

private:
    MeshWriter& m_w;
    CString m_sailName;
};

void Line(MeshWriter& w, const Point3i& a, const Point3i& b) { w.WriteLine(Point3d(a), Point3d(b)); }

// A spinnaker's sheet, halyard and tack line in rig coordinates: the sail's clew and
// head turned by the stored sheeting angle and onto the rig's spinnaker luff (an
// asymmetric also stood up from its own luff angle) and set on its tack. The halyard
// point is the mast's own, not turned with the rig.
void WriteSpinnakerLines(MeshWriter& w, CBasicSail& sail, CRigData& rig)
{
    const int m = sail.GetRigMount();
    const Point3i sheet = rig.GetSpinSheetPoint();
    const Point3i mast = rig.GetSpinMastPoint(m);
    const Point3i pole = rig.GetSpinPoleEndPoint(m, false);
    const Point3i C = sail.GetClewSurface();
    const Point3i G = sail.GetHead(false, MAST_MAX_BEND);
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const double sigma = -kPi * sail.GetSheetingAngle() / 180.0;
    const double lambda = rig.GetSpinLuffAngle(m);
    Point3i T = pole;
    Point3i C1;
    Point3i G1;
    if (sail.GetSailType() == CBasicSail::Asym) {
        const double a = std::atan(static_cast<double>(G.z - O.z) / (G.x - O.x));
        T = pole + Point3d(0.0, 0.0, 1.0).rotateY(lambda) * sail.GetTackHeight();
        C1 = C.rotateY(a - kPi / 2).rotateZ(sigma).rotateY(lambda);
        G1 = G.rotateY(a - kPi / 2).rotateZ(sigma).rotateY(lambda);
    } else {
        C1 = C.rotateZ(sigma);
        G1 = G.rotateZ(sigma).rotateY(lambda);
    }
    if (sheet != Point3i())
        Line(w, C1 + T, sheet);
    Line(w, G1 + T, mast);
    if (T != pole)
        Line(w, T, pole);
}

} // namespace

void CBasicSail::DrawMesh(MeshWriter& w, const CString& sailName)
{
    SailBlocks block(w, sailName);
    if (m_geomDirty)
        rebuild_surface();
    // The exported sail is the whole sail on its rig tack: no setback, no reef.
    Point3i clew;
    Point3i tack;
    w.SetTransform(GetSailAlignmentGL(true, clew, tack, true));

    if (m_showSurface || m_showMesh)
        block("surface", [&] { m_surface.Render(w, m_showSurface, m_showMesh); });
    if (m_showSections)
        block("sections", [&] {
            for (CSailSection* s : m_sections) {
                s->DrawMesh(w);
                if (m_showChords)
                    s->DrawChordMesh(w);
            }
        });
    if (m_showVerticals)
        block("verticals", [&] {
            m_luffCurve->DrawMesh(w);
            m_maxCurve->DrawMesh(w);
            m_leechCurve->DrawMesh(w);
        });
    if (m_showPanels && m_cuttingPattern != nullptr)
        block("panels", [&] { CSailRender(m_cuttingPattern).DrawSailMesh(w); });
    if (m_showSeams && m_cuttingPattern != nullptr)
        block("seams", [&] { m_cuttingPattern->GetRootZone().DrawMesh(w); });
    if (m_showBattens)
        block("battens", [&] {
            for (CSailBatten* batten : m_battens)
                batten->DrawMesh(w);
        });
    if (m_showDetails) {
        block("details", [&] { DrawDetailsMesh(w); });
        if (IsCorvinCustomDetailEnabled())
            block("line_attach", [&] { m_corvinData.DrawMesh(w, this); });
    }
    if (m_showPatches)
        block("patches", [&] {
            for (CSailPatch* patch : m_patches)
                patch->DrawMesh(w);
            CSailRender(m_cuttingPattern).DrawUVCoversMesh(w, this);
        });
    block("sheets", [&] {
        if ((m_sailType == Genoa || m_sailType == Asym) && m_showSheetLines) {
            // Only the lead's extension below the clew, in sail coordinates.
            const Point3i C = GetClewSurface();
            const Point3i luff = GetLuffAt(m_sheetingPosition, 0);
            int n = 0;
            const std::vector<Point3i> path = newarray::Take(GetSurface(0.0).GetSurfacePoints(luff, C, n), n);
            Point3i end;
            if (sheetlead::DeckEnd(path, C, m_foot, end))
                Line(w, C, end);
        }
        // What follows is written in rig coordinates.
        w.SetOffset(Point3d(0.0, 0.0, 0.0));
        w.SetAxisRotation(Point3d(0.0, 0.0, 0.0));
        w.SetRotation(Point3d(0.0, 0.0, 0.0), Point3d(0.0, 0.0, 0.0), 0.0);
        w.ClearTransform();
        if ((m_sailType == Spinnaker || m_sailType == Asym) && m_rig != nullptr && m_showSheetLines)
            WriteSpinnakerLines(w, *this, *m_rig);
    });
    w.ClearTransform();
}

void CBasicSail::DrawDetailsMesh(MeshWriter& w)
{
    for (CSailReefPoint* reef : m_reefPoints)
        reef->DrawMesh(w, this);
    for (CSailDraftStrip* stripe : m_draftStripes)
        stripe->DrawMesh(w, this);
    for (CSailTellTale* tale : m_tellTales)
        tale->DrawMesh(w, this);
    for (CSailWindow* window : m_windows)
        window->DrawMesh(w, this);
    for (CSailImage* picture : m_images)
        picture->DrawMesh(w, this);
    for (CSailImageVector* picture : m_vectorImages)
        picture->DrawMesh(w, this);
    m_luffSlides.DrawMesh(w, this);
    m_footSlides.DrawMesh(w, this);
    if (m_sailType == Gaff)
        m_gaffSlides.DrawMesh(w, this);
    if (m_hasCunningham)
        DrawCunninghamMesh(w, m_cunninghamHeight);
}

void CBasicSail::DrawCunninghamMesh(MeshWriter& w, double percent)
{
    int n = 0;
    const std::vector<Point3i> cut = newarray::Take(
        GetCrossCutPoints(percent, percent, GetLuffAt(percent / 100.0, 0), GetLeechAt(percent / 100.0, 0), n), n);
    for (size_t i = 1; i < cut.size() && i < 3; ++i)
        Line(w, cut[i - 1], cut[i]);
}
