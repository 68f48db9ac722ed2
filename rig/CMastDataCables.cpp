// An extra mast's standing and running rigging as wires: shrouds and diagonals
// between its spreaders, inner cap diagonals, cap shrouds, and runners with their
// check stays and deflectors.
#include "rig/CMastData.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"
#include "rig/RunnerWires.h"

#include <utility>

using modelunits::truncate;

namespace {

using Pair = std::pair<Point3i, Point3i>; // starboard, port

Point3i mirrored(const Point3i& p) { return Point3i(p.x, -p.y, p.z); }

CString numbered(const char* letters, int n)
{
    CString s;
    s.Format("%s%d", letters, n);
    return s;
}

// A starboard and port pair of one wire (starboard first).
void addPair(RigCables& out, const CString& name, const Pair& from, const Pair& to, RigCable::CableType type, int index,
             RigCable::Attachment a0, RigCable::Attachment a1, bool cap = false)
{
    RigCable starboard(from.first, to.first, type, RigCable::Starboard, index, a0, a1);
    RigCable port(from.second, to.second, type, RigCable::Port, index, a0, a1);
    for (RigCable* c : {&starboard, &port}) {
        c->setName(name);
        c->setIsCapCable(cap);
        out.addCable(*c);
    }
}

} // namespace

Point3i CMastData::cableMastPoint(int height)
{
    Point3i p = GetMastPositionAtCentreline(height, false, m_activeMast);
    p.z += m_mastBase;
    return p;
}

RigCables CMastData::GetRigCableSpreaders()
{
    RigCables out;
    const Point3i s(m_mastOffset + m_shroudBaseOffset, m_shroudBaseHalfWidth, m_shroudBaseHeight);
    const bool hasDiagonalBase = m_diagBaseHalfWidth != 0 || m_diagBaseHeight != 0 || m_diagBaseOffset != 0;
    const Point3i g = hasDiagonalBase ? Point3i(m_mastOffset + m_diagBaseOffset, m_diagBaseHalfWidth, m_diagBaseHeight) : s;
    const Point3i f(m_mastOffset + m_fwdDiagBaseOffset, m_fwdDiagBaseHalfWidth, m_fwdDiagBaseHeight);
    // The mast end of a diagonal: beside the mast on each side at the point's height.
    auto mastEnds = [this](const Point3i& p, int dx) {
        const int half = GetMastSectionTranAt(p.z) / 2;
        return Pair(Point3i(p.x + dx, p.y + half, p.z), Point3i(p.x + dx, p.y - half, p.z));
    };
    Pair lowV(s, mirrored(s));
    Pair lowD(g, mirrored(g));
    int prev = 0;
    Pair tips;
    for (size_t k = 0; k < m_spreaders.size(); ++k) {
        CRigSpreader* spreader = m_spreaders[k];
        const int n = static_cast<int>(k) + 1;
        spreader->GetOuterEnds(tips.first, tips.second);
        Pair lower = lowV;
        RigCable::Attachment lowAttach = k == 0 ? RigCable::Hull : RigCable::Spreader;
        if (spreader->GetDeckAttachment()) {
            Point3i base = spreader->GetCustomShroudBase();
            base.x += m_mastOffset;
            if (CRigData::GetUseMastCentreReference())
                base.x -= GetMastSectionLongAt(0) / 2;
            lower = Pair(base, mirrored(base));
            lowAttach = RigCable::Hull;
        }
        addPair(out, numbered("V", n), lower, tips, RigCable::Straight, static_cast<int>(k), lowAttach,
                RigCable::Spreader);
        if (spreader->GetDiagonal()) {
            const Point2i offset = spreader->GetDiagonalOffset();
            const Pair ends = mastEnds(cableMastPoint(spreader->GetHeight() - offset.x),
                                       offset.y + spreader->GetMastOffset());
            addPair(out, numbered("D", n), lowD, ends, RigCable::Diagonal, static_cast<int>(k),
                    k == 0 ? RigCable::Hull : RigCable::Spreader, RigCable::Mast);
            if (k == 0 && m_fwdDiagBaseOffset != 0 && m_fwdDiagBaseHalfWidth != 0)
                addPair(out, numbered("FD", 1), Pair(f, mirrored(f)), ends, RigCable::ForwardDiagonal, 0,
                        RigCable::Hull, RigCable::Mast);
        }
        if (spreader->GetInverseDiagonal()) {
            const Point2i offset = spreader->GetInverseDiagonalOffset();
            const Pair ends = mastEnds(cableMastPoint(prev + offset.x), offset.y + spreader->GetMastOffset());
            addPair(out, numbered("ID", n), tips, ends, RigCable::InverseDiagonal, static_cast<int>(k),
                    RigCable::Spreader, RigCable::Mast);
        }
        lowV = tips;
        lowD = tips;
        prev = spreader->GetHeight();
    }

    // Without spreaders a cap diagonal with no base of its own starts where the one
    // before it did; the diagonal base before any.
    Pair capLower(g, mirrored(g));
    for (int i = 0; i < 3; ++i) {
        if (!m_innerCaps.Included(i))
            continue;
        const Point2i offset = m_innerCaps.Offset(i);
        const Pair ends = mastEnds(cableMastPoint(m_shroudHeight - offset.x), offset.y);
        Pair lower;
        RigCable::Attachment lowAttach = RigCable::Hull;
        if (!m_spreaders.empty()) {
            lower = tips;
            lowAttach = RigCable::Spreader;
        } else if (i == 0) {
            lower = Pair(s, mirrored(s));
        } else if (i == 1 && m_diagBaseHalfWidth != 0) {
            lower = Pair(g, mirrored(g));
        } else if (i == 2 && m_fwdDiagBaseHalfWidth != 0) {
            lower = Pair(f, mirrored(f));
        } else {
            lower = capLower;
        }
        capLower = lower;
        CString name;
        name.Format("CAPD%d", i + 1);
        addPair(out, name, lower, ends, RigCable::Diagonal, i, lowAttach, RigCable::Mast);
    }
    out.AddCables(GetRigCapCables());
    return out;
}

RigCables CMastData::GetRigCapCables()
{
    RigCables out;
    if (m_shroudBaseHalfWidth == 0)
        return out;
    const int n = static_cast<int>(m_spreaders.size()) + 1;
    const Point3i p = cableMastPoint(m_shroudHeight);
    const int half = GetMastSectionTranAt(m_shroudHeight) / 2;
    const Pair ends(Point3i(p.x + m_shroudTopOffset, p.y + half, p.z), Point3i(p.x + m_shroudTopOffset, p.y - half, p.z));
    Pair lower;
    RigCable::Attachment lowAttach = RigCable::Hull;
    if (!m_spreaders.empty()) {
        m_spreaders.back()->GetOuterEnds(lower.first, lower.second);
        lowAttach = RigCable::Spreader;
    } else {
        const Point3i s(m_mastOffset + m_shroudBaseOffset, m_shroudBaseHalfWidth, m_shroudBaseHeight);
        lower = Pair(s, mirrored(s));
    }
    CString name;
    name.Format("D%d-Cap", n);
    addPair(out, name, lower, ends, RigCable::Diagonal, n, lowAttach, RigCable::Mast, true);
    return out;
}

RigCables CMastData::GetRigCableRunners(CRigCheckStay stay, int number, bool starboardTack)
{
    RunnerMast mast;
    mast.tubePoint = [this](int h) {
        Point3i p = GetMastPositionAt(h, false, m_activeMast);
        p.z += m_mastBase;
        return p;
    };
    mast.sectionLong = [this](int h) { return static_cast<double>(GetMastSectionLongAt(h)); };
    mast.sectionTran = [this](int h) { return static_cast<double>(GetMastSectionTranAt(h)); };
    mast.chainplateOffset = m_mastOffset;
    return BuildRunnerWires(stay, number, starboardTack, mast);
}

RigCables CMastData::GetRigCables(CRigData& rig, int mastIndex)
{
    RigCables out = GetRigCableSpreaders();
    const bool starboard = rig.GetShowStarboardTack();
    out.AddCables(GetRigCableRunners(m_mainRunner, 0, starboard));
    for (size_t i = 0; i < m_extraCheckStays.size(); ++i)
        out.AddCables(GetRigCableRunners(m_extraCheckStays[i], static_cast<int>(i) + 1, starboard));
    out.SetUnassignedMastIndices(mastIndex);
    CString suffix;
    suffix.Format("_M%d", mastIndex);
    out.AppendToCableNames(suffix);
    return out;
}
