// The rig's wires: the whole list in its fixed order, the main mast's shrouds,
// forestay and struts, the booms' vang and sheet, and the stays between masts.
#include "rig/CRigData.h"

#include "geometry/ModelRounding.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/detail/ShroudWires.h"

#include <cmath>

namespace {

// Takes the wire by value and returns the renamed copy, so a wire can be built, named and added in
// one expression.
RigCable Named(RigCable c, const CString& name)
{
    c.setName(name);
    return c;
}

// Mast 0 gets the plain name and the others a numbered one, so mast 2 turns "Vang_M%d" into
// "Vang_M2".
CString MastName(const char* main, const char* extraForm, int mast)
{
    if (mast == 0)
        return main;
    CString s;
    s.Format(extraForm, mast);
    return s;
}

} // namespace

// Turns a stored offset into one from the mast's base reference. An offset of 450000 not measured
// from the mast, with a forestay reference of 420000, gives 30000; with the mast's centre as
// reference and a section of 20000 it becomes 20000.
int CRigData::baseReference(int offset, bool fromMast)
{
    if (!fromMast)
        offset -= GetShroudBaseForestayOffsetReference();
    if (GetUseMastCentreReference())
        offset -= GetMastSectionLongAt(0, 0) / 2;
    return offset;
}

int CRigData::GetShroudBaseOffsetFromMastBaseReference()
{
    return baseReference(m_shroudBaseOffset, m_shroudBaseOffsetFromMast);
}

int CRigData::GetDiagBaseOffsetFromMastBaseReference()
{
    return baseReference(m_diagBaseOffset, m_diagBaseOffsetFromMast);
}

int CRigData::GetFwdDiagBaseOffsetFromMastBaseReference()
{
    // The forward diagonal has no flag of its own and follows the diagonal's.
    return baseReference(m_fwdDiagBaseOffset, m_diagBaseOffsetFromMast);
}

// Gathers what the shroud builders need from the main mast. The two callbacks hold this and read
// the rig when called, so a layout must not outlive the rig, and changing the active mast changes
// the points it returns.
shroudwires::Layout CRigData::shroudLayout()
{
    shroudwires::Layout layout = shroudwires::BaseLayout(
        Point3i(GetShroudBaseOffsetFromMastBaseReference(), m_shroudBaseHalfWidth, m_shroudBaseHeight),
        Point3i(GetDiagBaseOffsetFromMastBaseReference(), m_diagBaseHalfWidth, m_diagBaseHeight), m_diagBaseOffset,
        Point3i(GetFwdDiagBaseOffsetFromMastBaseReference(), m_fwdDiagBaseHalfWidth, m_fwdDiagBaseHeight),
        m_fwdDiagBaseOffset, m_shroudHeight, m_shroudTopOffset, m_innerCaps);
    layout.inverseOffsetFromPrevious = true;
    layout.deckBaseShift = GetUseMastCentreReference() ? -(GetMastSectionLongAt(0, 0) / 2) : 0;
    layout.mastPoint = [this](int h) {
        Point3i p = GetMastPositionAtCentreline(0, h, false, m_activeMast);
        // The lookup works in heights above the mast's base, while wires use absolute heights.
        p.z += GetMastBase(0);
        return p;
    };
    layout.sectionTran = [this](int h) { return GetMastSectionTranAt(0, h); };
    return layout;
}

RigCables CRigData::rigCables_Spreaders()
{
    // The spreaders are linked to the rig before any wire is built from them, here and for the
    // caps.
    shroudwires::LinkSpreaders(this, m_spreaders);
    // A spreader of the first version had no diagonal flag of its own.
    for (CRigSpreader* s : m_spreaders)
        if (s->GetVersion() == 1)
            s->SetDiagonal(m_includeLowers);
    // Runs after the loop above, which writes the diagonal flag into the first-version spreaders
    // themselves, so the change outlasts this call.
    return shroudwires::Spreaders(shroudLayout(), m_spreaders);
}

RigCables CRigData::rigCapCables()
{
    shroudwires::LinkSpreaders(this, m_spreaders);
    return shroudwires::Caps(shroudLayout(), m_spreaders);
}

// Gives one piece of the forestay per part number. With no split offset only part 0 exists; with
// an offset alone there are a port and a starboard wire; with a split distance as well there are
// the upper wire and two legs, parts 0 to 2. On false, out is left as it was.
bool CRigData::rigForeStayCable(RigCable& out, int part)
{
    const int height = GetForestayHeight(0);
    if (height <= 0 || part < 0 || part > 2 || (part > 1 && m_splitForestayDistance == 0) ||
        (part > 0 && m_splitForestayOffset == 0))
        return false;
    Point3i top = GetMastPositionAtFwdFace(0, height, false, m_activeMast);
    top.z += GetMastBase(0);
    // The crane carries the top forward, which is negative x.
    top.x -= m_forestayCrane;
    const RigCable::Attachment topAttach = m_forestayCrane > 0 ? RigCable::Crane : RigCable::Mast;
    const Point3i base(-(GetMastSectionLongAt(0, 0) + GetForestayBase(0)), 0, GetForestayPin(0));
    const int o = m_splitForestayOffset;
    const Point3i port(base.x, -o, base.z);
    const Point3i starboard(base.x, o, base.z);
    if (o == 0) {
        out = Named(RigCable(base, top, RigCable::ForeStay, RigCable::Hull, topAttach), "Forestay");
    } else if (m_splitForestayDistance == 0) {
        out = part == 0 ? Named(RigCable(port, top, RigCable::ForeStay, RigCable::Hull, topAttach), "Forestay-Port")
                        : Named(RigCable(starboard, top, RigCable::ForeStay, RigCable::Hull, topAttach),
                                "Forestay-Starboard");
    } else {
        // One computed point serves as the lower end of the upper wire and the upper end of both
        // legs, so the three meet exactly.
        const Point3i j = shroudwires::Junction(top, base, m_splitForestayDistance);
        if (part == 0)
            out = Named(RigCable(j, top, RigCable::ForeStay, RigCable::Junction, topAttach), "Forestay-Upper");
        else if (part == 1)
            out = Named(RigCable(port, j, RigCable::ForeStay, RigCable::Hull, RigCable::Junction), "Forestay-Port");
        else
            out = Named(RigCable(starboard, j, RigCable::ForeStay, RigCable::Hull, RigCable::Junction),
                        "Forestay-Starboard");
    }
    return true;
}

RigCables CRigData::rigCablesMainMast()
{
    RigCables out = rigCables_Spreaders();
    out.AddCables(rigCapCables());
    RigCable stay;
    // Relies on the part numbers having no gaps: the first false ends the loop, at the latest for
    // part 3.
    for (int part = 0; rigForeStayCable(stay, part); ++part)
        out.addCable(stay);
    out.AddCables(GetRigBackStayCables(0));
    out.AddCables(rigCheckStayRunnerCables(m_mainRunner, 0));
    out.AddCables(rigExtraCheckStayCables());
    out.AddCables(rigCablesInnerForestay(0));
    for (const RigCables& strut : rigDiamondCables())
        out.AddCables(strut);
    if (CRigGaff* gaff = GetGaffData(0))
        for (const RigCable& c : gaff->GetGaffHalyards(this))
            out.addCable(c);
    // Marks all wires gathered so far as the main mast's. The fisherman wires are added
    // afterwards, so this call does not touch their mast indices.
    out.SetMastIndex(0);
    for (const RigCable& c : GetRigCablesFisherman(0))
        out.addCable(c);
    return out;
}

// Lists the main mast's wires, then in analysis mode the booms' vangs and sheets, then each
// further mast with the stays that join it to the one ahead. When boomAngles is given it is
// indexed by mast number, the main mast included, so it needs GetNumMasts() + 1 entries.
RigCables CRigData::rigCables(bool analysisMode, const BoomAnglePair* boomAngles)
{
    // The mode is kept in the rig after the call, not only for its duration.
    m_cablesInAnalysisMode = analysisMode;
    RigCables out = rigCablesMainMast();
    if (analysisMode) {
        for (int i = 0; i <= GetNumMasts(); ++i) {
            if (GetBoomHeight(i) <= 0 || GetBoomLength(i) <= 0)
                continue;
            const Point2d vo = GetVengOffset(i);
            const Point3i vang = GetVangPos(i);
            Point3i a, b;
            if (boomAngles)
                GetBoomEndPoints(i, BoomLower, boomAngles[i].boomAngle, boomAngles[i].boomVertAngle, true, a, b);
            else
                GetBoomEndPoints(i, BoomLower, true, a, b);
            const Point3d d = Point3d(b) - Point3d(a);
            const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // A boom of no length leaves its fittings at its forward end.
            const Point3d u = len > 0.0 ? Point3d(d.x / len, d.y / len, d.z / len) : Point3d(0, 0, 0);
            // Rounds a point at distance s along the boom's lower face. From a.x = 10000 on a boom
            // pointing straight aft, 300000 gives 310000.
            auto alongBoom = [&](double s) {
                return Point3i(modelunits::roundHalfUp(a.x + u.x * s), modelunits::roundHalfUp(a.y + u.y * s),
                               modelunits::roundHalfUp(a.z + u.z * s));
            };
            // A vang needs a positive distance along the boom, while the sheet below is added for
            // every boom that gets this far.
            if (vo.x > 0) {
                RigCable c(vang, alongBoom(vo.x), RigCable::Vang, RigCable::Mast, RigCable::Boom);
                c.SetMastIndex0(i);
                c.SetMastIndex1(i);
                out.addCable(Named(c, MastName("Vang", "Vang_M%d", i)));
            }
            RigCable sheet(GetSheetHullPos(i), alongBoom(GetSheetBoomOffset(i)), RigCable::Sheet, RigCable::Hull,
                           RigCable::Boom);
            sheet.SetMastIndex0(i);
            sheet.SetMastIndex1(i);
            out.addCable(Named(sheet, MastName("Sheet", "Sheet_M%d", i)));
        }
    }
    if (!m_multiMast || GetNumMasts() == 0)
        return out;
    Point3i forwardTop = mainMastTop();
    for (int s = 1; s <= GetNumMasts(); ++s) {
        const int f = s - 1;
        // Masts are numbered from 1 here, with 0 for the main mast, but GetMastData counts the
        // extra masts from 0.
        CMastData* mast = GetMastData(s - 1);
        out.AddCables(mast->GetRigCables(*this, s));
        for (const RigCable& c : GetRigCablesFisherman(s))
            out.addCable(c);
        Point3i from = forwardTop;
        // The crane belongs to the mast ahead, where the stay starts, and shifts that end aft.
        from.x += GetCraneLength(f);
        Point3i top = mast->GetMastPositionAt(mast->GetMastHeight(), true, mast->GetActiveMast());
        top.z += mast->GetMastBase();
        auto betweenMasts = [&](const Point3i& to, const char* form) {
            RigCable c(from, to, RigCable::CheckStay, RigCable::Mast, RigCable::Mast);
            // The two ends lie on different masts, so each index is set on its own.
            c.SetMastIndex0(f);
            c.SetMastIndex1(s);
            CString name;
            name.Format(form, s);
            out.addCable(Named(c, name));
        };
        // The backstay flag of the mast ahead decides whether a stay runs from its top to this
        // mast.
        if (GetHasBackstay(f)) {
            const Point3i aftFace(top.x - mast->GetMastSectionLongAt(mast->GetMastHeight()), top.y, top.z);
            betweenMasts(aftFace, "Mizzen stay %d");
        }
        for (CRigDiamond* jumper : mast->GetJumpers()) {
            if (!jumper->GetJumperTriStay())
                continue;
            // The jumper must be linked to its mast before its outer ends are asked for.
            jumper->SetData(mast);
            Point3i tip, other;
            jumper->GetOuterEnds(tip, other);
            betweenMasts(tip, "Triatic stay %d");
        }
        // This mast's top becomes the start for the next one, so the masts must be visited in
        // order. It is stored without the crane, which is added at the start of each round.
        forwardTop = top;
    }
    return out;
}

RigCables CRigData::rigCables(ActiveMast activeMast, bool analysisMode)
{
    // The wire builders read the active mast from the rig, so it is switched for the call and then
    // put back.
    const ActiveMast previous = m_activeMast;
    SetActiveMast(activeMast);
    RigCables out = rigCables(analysisMode, nullptr);
    SetActiveMast(previous);
    return out;
}

Point3i CRigData::mainMastTop()
{
    int count = 0;
    // The bend line's own points: the rig keeps them.
    const Point3i* points = GetMastPointsFromBase(0, m_activeMast, count);
    // An empty bend line gives the top the rig's other queries start from.
    Point3i top = count > 0 && points ? points[static_cast<size_t>(count - 1)]
                                      : Point3i(GetMastRake(0), 0, GetMastHeight(0));
    top.z += GetMastBase(0);
    return top;
}

std::vector<RigCables> CRigData::rigDiamondCables() { return shroudwires::StrutWires(this, m_diamonds, m_jumpers); }
