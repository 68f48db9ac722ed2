// An extra mast written to a mesh writer.
#include "rig/CMastData.h"

#include "geometry/curves/MeshWriter.h"
#include "geometry/curves/CEditableCurve.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"

#include <memory>

// Writes the mast and boom through the rig, then the gaff, and gathers crane, spreaders, diamonds
// and jumpers in one named block that has to be closed under the same name. The mast curve itself
// takes one of three forms, chosen by the writer's polyface mode: faces, a polyline or an oval
// pipe.
void CMastData::DrawMesh(MeshWriter& w, CRigData* rig, int n)
{
    if (rig == nullptr)
        return;
    Point3i top = GetMastTop();
    rig->DrawMastCurveMesh(w, n, top);
    rig->DrawBoomMesh(w, n);
    if (m_gaff)
        m_gaff->DrawMesh(w, rig);
    CString name;
    name.Format("Mizzen%d-rigging", n);
    w.StartBlock(name, "rig", Point3d(0, 0, 0), Point3d(0, 0, 0));
    if (GetHasMizzenStay())
        w.WriteLine(Point3d(top.x, top.y, top.z), Point3d(top.x + GetCraneLength(), top.y, top.z));
    for (CRigSpreader* s : m_spreaders)
        s->DrawMesh(w, this);
    for (CRigDiamond* d : m_diamonds)
        d->DrawMesh(w, this);
    for (CRigDiamond* d : m_jumpers)
        d->DrawMesh(w, this);
    w.EndBlock(name);
}

void CMastData::DrawMastCurveMesh(MeshWriter& w, Point3i* points, int count)
{
    if (count < 1 || points == nullptr)
        return;
    const int mode = w.GetPolyfaceMode();
    if (mode == MeshWriter::Faces) {
        std::vector<Point2d> sections;
        for (int k = 0; k < count; ++k)
            sections.emplace_back(GetMastSectionLongAt(points[k].z), GetMastSectionTranAt(points[k].z));
        CRigData::DrawMastCurvePolyFaceMesh(w, points, sections.data(), count, m_mastBase, m_mastOffset);
        return;
    }
    if (mode == MeshWriter::Lines) {
        w.WritePolyLine("mast", points, count);
        return;
    }
    int segments = 0;
    std::unique_ptr<Point3i[]> control(
        CRigData::GetMastCurveControlPoints(segments, GetMastAngle(), m_curveMax, true, m_boomHeight));
    if (!control)
        return;
    // Cubic segments share their end points, so 2 segments have 3 * 2 + 1 = 7 control points. The
    // four rails lie one after another in the array: point 3 of rail 2 is at 2 * 7 + 3 = 17.
    const int k = 3 * segments + 1;
    std::vector<Point3d> rails(static_cast<size_t>(4 * k));
    for (int j = 0; j < k; ++j) {
        const Point3d p(control[j].x + m_mastOffset, control[j].y, control[j].z + m_mastBase);
        const int l = GetMastSectionLongAt(control[j].z);
        const int t = GetMastSectionTranAt(control[j].z);
        // The rails run round the section from the tube point: with x 1000, l 200 and t 100 they
        // are at x 1000, 900, 800 and 900, the second and fourth 50 to either side.
        const Point3d rows[4] = {p, Point3d(p.x - l / 2, p.y - t / 2, p.z), Point3d(p.x - l, p.y, p.z),
                                 Point3d(p.x - l / 2, p.y + t / 2, p.z)};
        for (int row = 0; row < 4; ++row)
            rails[static_cast<size_t>(row * k + j)] = rows[row];
    }
    w.WriteOvalPipe("Mast Shell", rails.data(), segments, Point3d(0, 1, 0), Point3d(1, 0, 0));
}
