// Rig wires: names, lengths, centre of mass, edits and the archive forms of a wire and
// of a wire list, with the list's queries, takeovers and merges by unique name.
#include "rig/RigCable.h"

#include "geometry/ModelRounding.h"
#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "rig/detail/RigArchive.h"

#include <algorithm>
#include <cmath>
#include <string_view>

// Computes a wire's name, length and centre of mass, and keeps wire lists in step with one
// another. List queries hand a predicate to a few shared helpers that walk the wires in list
// order. Updates from another list mostly pair wires by unique name, where the first match wins;
// delta edits pair them by position instead. A list edit hands each wire to that wire's own
// ApplyDelta, which merges properties before it takes over the rest. Both archive forms are read
// in exactly the order they are written, with the wire's schema deciding which later fields are
// present.
IMPLEMENT_SERIAL(RigCable, CObject, VERSIONABLE_SCHEMA | 9)
IMPLEMENT_SERIAL(RigCables, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Model units per metre.
constexpr double kUnitsPerMetre = 100000.0;

// A length truncated to whole model units, in metres.
double WholeUnitsInMetres(double length) { return modelunits::truncate(length) / kUnitsPerMetre; }

// A sum of points each rounded on its own, as the integer sums are formed, kept in
// doubles so that heavy wires do not overflow.
struct RoundedSum {
    double x = 0.0, y = 0.0, z = 0.0;
    void Add(double px, double py, double pz, double factor)
    {
        // Halves go up, towards positive infinity: 5 times 0.5 is 2.5 and adds 3, while -5 times
        // 0.5 is -2.5 and adds -2.
        x += std::floor(px * factor + 0.5);
        y += std::floor(py * factor + 0.5);
        z += std::floor(pz * factor + 0.5);
    }
    void Add(const Point3i& p, double factor) { Add(p.x, p.y, p.z, factor); }
};

template <class Pred>
RigCables Select(const std::vector<RigCable>& all, Pred pred)
{
    // Counted first: a wire is a large record, and a growing list would copy those
    // taken so far again at every step.
    std::vector<RigCable> picked;
    // The predicate runs here and again in the loop below, so it must have no side effects and
    // give the same answer both times for the reservation to fit.
    picked.reserve(static_cast<size_t>(std::count_if(all.begin(), all.end(), pred)));
    for (const RigCable& c : all)
        if (pred(c))
            picked.push_back(c);
    RigCables out;
    // The vector is handed over by move, so each picked wire is copied only once on its way into
    // the result.
    out.setRigCables(std::move(picked));
    return out;
}

// The n-th (from 0) of the wires that pass, by height as HeightComparator orders them,
// ties in list order; null when there are not that many.
template <class Pred, class Less>
const RigCable* NthByHeight(const std::vector<RigCable>& all, int n, Pred pred, Less less)
{
    // Pointers are ordered instead of wires, so no large record is moved and the list itself keeps
    // its order.
    std::vector<const RigCable*> found;
    found.reserve(all.size());
    for (const RigCable& c : all)
        if (pred(c))
            found.push_back(&c);
    // This has to come before the iterator is formed, as begin() + n outside the vector is
    // undefined. It also covers an empty selection, where every n gives null.
    if (n < 0 || n >= static_cast<int>(found.size()))
        return nullptr;
    // Ties in list order: the wires' places in the list break them, as a stable sort
    // would, without the stable sort's buffer.
    const auto nth = found.begin() + n;
    // Only the n-th place is settled, which is cheaper than a full sort. With end heights 300,
    // 100, 100 in list order, n = 0 gives the second wire, n = 1 the third and n = 2 the first.
    std::nth_element(found.begin(), nth, found.end(), [&](const RigCable* a, const RigCable* b) {
        return less(*a, *b) || (!less(*b, *a) && std::less<const RigCable*>()(a, b));
    });
    return *nth;
}

// The same, copied out: only the wire found is copied.
template <class Pred, class Less>
bool NthByHeight(const std::vector<RigCable>& all, RigCable& out, int n, Pred pred, Less less)
{
    const RigCable* found = NthByHeight(all, n, pred, less);
    if (found == nullptr)
        return false;
    out = *found;
    return true;
}

template <class Pred>
bool FindFirst(const std::vector<RigCable>& all, RigCable& out, Pred pred)
{
    const auto it = std::find_if(all.begin(), all.end(), pred);
    if (it == all.end())
        return false;
    out = *it;
    return true;
}

const RigCable* Namesake(const std::vector<RigCable>& list, const CString& name)
{
    // A linear search that stops at the first match, so a later wire of the same name is never
    // reached. Callers run it once per wire, making an update cost the product of the two list
    // lengths; IsNamed keeps each step free of string building.
    const auto it = std::find_if(list.begin(), list.end(), [&](const RigCable& c) { return c.IsNamed(name); });
    return it == list.end() ? nullptr : &*it;
}

RigCable* Namesake(std::vector<RigCable>& list, const CString& name)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const RigCable& c) { return c.IsNamed(name); });
    return it == list.end() ? nullptr : &*it;
}

Point3i MidPoint(const RigCable& c) { return (c.getEndPoint0() + c.getEndPoint1()) / 2.0; }

// The distance from a to b, formed in double: two points' difference needs more than an
// int, whatever ints they hold.
double Span(const Point3i& a, const Point3i& b) { return ExactDifference(b, a).norm(); }

} // namespace

// ---- RigCable ----

void RigCable::CopyFromRef(const RigCable& other)
{
    if (this == &other)
        return;
    // The copy constructor and the assignment operator both rely on this list. A member added to
    // the class must be added here too, or every copy of a wire will silently lose it.
    m_name = other.m_name;
    m_properties = other.m_properties;
    m_p0 = other.m_p0;
    m_p1 = other.m_p1;
    m_type = other.m_type;
    m_position = other.m_position;
    m_index = other.m_index;
    m_externalIndex = other.m_externalIndex;
    m_partIndex = other.m_partIndex;
    m_cap = other.m_cap;
    m_enabled = other.m_enabled;
    m_polyline = other.m_polyline;
    m_attachment0 = other.m_attachment0;
    m_attachment1 = other.m_attachment1;
    m_mast0 = other.m_mast0;
    m_mast1 = other.m_mast1;
    m_userEnabled = other.m_userEnabled;
    m_customName = other.m_customName;
    m_beamDataId = other.m_beamDataId;
    m_forwardBoom = other.m_forwardBoom;
}

namespace {
// Shared by getName and IsNamed so that the two cannot disagree; any value but the two sides gives
// an empty suffix.
const char* SideSuffix(int position)
{
    if (position == RigCable::Port)
        return "-Port";
    if (position == RigCable::Starboard)
        return "-Starboard";
    return "";
}
} // namespace

// The name is formed from the current side on each call, so changing a wire's side also changes
// the name by which other lists find it.
CString RigCable::getName() const { return m_name + SideSuffix(m_position); }

bool RigCable::IsNamed(const CString& name) const
{
    const std::string_view whole(name.GetString(), static_cast<size_t>(name.GetLength()));
    const std::string_view base(m_name.GetString(), static_cast<size_t>(m_name.GetLength()));
    const std::string_view side(SideSuffix(m_position));
    // The size test goes first because substr throws when its start lies past the end. For base
    // "D1" on the port side, "D1-Port" has 7 = 2 + 5 characters, then "D1" and "-Port" are
    // compared in place. A base name "D1-Port" with no side matches the same text.
    return whole.size() == base.size() + side.size() && whole.substr(0, base.size()) == base &&
           whole.substr(base.size()) == side;
}

CString RigCable::getUserInterfaceName(bool withSide) const
{
    CString text = m_customName.IsEmpty() ? m_name : m_customName;
    // The base name decides, not the custom one: a jumper the user has renamed still shows no
    // side, and a custom name containing "Jumper" does not suppress it. The search is
    // case-sensitive.
    if (withSide && m_name.Find("Jumper") < 0) {
        if (m_position == Port)
            text += "-Port";
        else if (m_position == Starboard)
            text += "-Starboard";
    }
    return text;
}

double RigCable::GetLength() const
{
    // Once there is a polyline the end points no longer count. A polyline of a single point has no
    // segments and so gives 0.
    if (m_polyline.empty())
        return Span(m_p0, m_p1);
    double length = 0.0;
    for (size_t i = 1; i < m_polyline.size(); ++i)
        length += Span(m_polyline[i - 1], m_polyline[i]);
    return length;
}

bool RigCable::HasLength() const
{
    // The branches must mirror GetLength, or the two would disagree on whether a wire has any
    // extent.
    if (m_polyline.empty())
        return m_p1 != m_p0;
    for (size_t i = 1; i < m_polyline.size(); ++i)
        if (m_polyline[i] != m_polyline[i - 1])
            return true;
    return false;
}

Point3i RigCable::GetCentreOfMass() const
{
    const double d = m_properties.GetDiameter().value;
    // Mass per metre of wire: the area of its round section times the volume density. The diameter
    // is in metres, as GetProjectedArea also takes it.
    const double perMetre = d * d * modelunits::kFullPi * 0.25 * m_properties.GetVolumeDens();
    RoundedSum sum;
    double mass = 0.0;
    if (m_polyline.empty()) {
        // A straight wire is one piece with its mass at the mid point. A length of 250000.7 units
        // is cut to 250000 and counts as 2.5 m.
        const double m = WholeUnitsInMetres(Span(m_p0, m_p1)) * perMetre;
        sum.Add(MidPoint(*this), m);
        mass = m;
    } else {
        for (size_t i = 1; i < m_polyline.size(); ++i) {
            const Point3i& a = m_polyline[i - 1];
            const Point3i& b = m_polyline[i];
            // Widened to double before adding, since the sum of two int coordinates may not fit an
            // int. The piece's mid point is then brought to whole units: 3 and 4 give 3.5, which
            // becomes 4.
            const double mx = modelunits::roundHalfUp((static_cast<double>(a.x) + b.x) * 0.5);
            const double my = modelunits::roundHalfUp((static_cast<double>(a.y) + b.y) * 0.5);
            const double mz = modelunits::roundHalfUp((static_cast<double>(a.z) + b.z) * 0.5);
            const double m = WholeUnitsInMetres(Span(a, b)) * perMetre;
            sum.Add(mx, my, mz, m);
            mass += m;
        }
    }
    // Any one smaller coordinate makes end point 1 the lower end.
    const bool oneIsLower = m_p1.z < m_p0.z || m_p1.x < m_p0.x || m_p1.y < m_p0.y;
    const Point3i& lower = oneIsLower ? m_p1 : m_p0;
    const Point3i& upper = oneIsLower ? m_p0 : m_p1;
    // The end fittings enter as point masses at the ends, even when a polyline describes the wire
    // between them.
    const double lowerWeight = m_properties.GetLowerAttachWeight().value;
    const double upperWeight = m_properties.GetUpperAttachWeight().value;
    sum.Add(lower, lowerWeight);
    sum.Add(upper, upperWeight);
    // Fittings count towards the total, so a wire of zero length with fitted ends still gets a
    // weighted mean. Zero, negative, infinite and NaN totals all leave through the test below
    // before anything is divided by them.
    const double total = mass + lowerWeight + upperWeight;
    // A wire without mass has no weighted mean; its mid point keeps callers' sums finite.
    if (!(total > 0.0) || !std::isfinite(total))
        return MidPoint(*this);
    return Point3i(modelunits::roundHalfUp(sum.x / total), modelunits::roundHalfUp(sum.y / total),
                   modelunits::roundHalfUp(sum.z / total));
}

bool RigCable::IsEquivalent(const RigCable& o) const
{
    // Geometry, properties, attachments, the external index and the enable flags take no part, so
    // a wire that was moved, retuned or switched off still counts as equivalent.
    return m_type == o.m_type && m_index == o.m_index && m_position == o.m_position && m_mast0 == o.m_mast0 &&
           m_mast1 == o.m_mast1 && m_partIndex == o.m_partIndex && m_cap == o.m_cap;
}

void RigCable::ApplyDelta(const RigCable& other)
{
    // Merged into a copy before anything else changes, because CopyFromRef below replaces both the
    // properties the deltas apply to and the geometry GetLength measures. The length goes in as
    // truncated metres: 1234567.8 units give 12.34567.
    CableProperties properties = m_properties;
    properties.ApplyDelta(other.m_properties, WholeUnitsInMetres(GetLength()));
    const int partIndex = m_partIndex;
    const CString customName = m_customName;
    const int beamDataId = m_beamDataId;
    const bool forwardBoom = m_forwardBoom;
    // Everything is taken from the edit here and the saved values are put back afterwards. A new
    // member that should survive an edit needs the same saving and restoring; otherwise the edit's
    // value wins.
    CopyFromRef(other);
    m_properties = properties;
    m_partIndex = partIndex;
    m_customName = customName;
    m_beamDataId = beamDataId;
    m_forwardBoom = forwardBoom;
}

void RigCable::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(RigCable));
    if (ar.IsStoring()) {
        // The order written here is the stored layout. A new field belongs at the end, together
        // with a higher schema number and a guarded read below. Enumerations go out as ints, so
        // renumbering one changes the meaning of existing archives.
        ar << m_name;
        m_properties.Serialize(ar);
        rigarchive::Write(ar, m_p0);
        rigarchive::Write(ar, m_p1);
        ar << static_cast<int>(m_type) << static_cast<int>(m_position) << m_index << m_externalIndex << m_cap
           << m_enabled;
        storedvectors::Write(ar, m_polyline);
        ar << static_cast<int>(m_attachment0) << static_cast<int>(m_attachment1) << m_mast0 << m_mast1
           << m_userEnabled << m_beamDataId << m_partIndex << m_customName << m_forwardBoom;
        return;
    }
    // Fetched once and kept, since MFC's GetObjectSchema clears the value as it returns it and a
    // second call would not give the schema again.
    const UINT schema = ar.GetObjectSchema();
    int type = 0;
    int position = 0;
    ar >> m_name;
    m_properties.Serialize(ar);
    rigarchive::Read(ar, m_p0);
    rigarchive::Read(ar, m_p1);
    ar >> type >> position >> m_index >> m_externalIndex >> m_cap >> m_enabled;
    m_type = static_cast<CableType>(type);
    m_position = static_cast<CablePosition>(position);
    // Each test admits the fields that arrived with the next schema. A schema 4 record is read up
    // to the mast indices; the user flag, beam data id, part index, custom name and boom flag then
    // keep what the wire already held, which is the defaults for a newly built one.
    if (schema > 1) {
        storedvectors::ReadAppend(ar, m_polyline);
    }
    if (schema > 2) {
        int a0 = 0;
        int a1 = 0;
        ar >> a0 >> a1;
        m_attachment0 = static_cast<Attachment>(a0);
        m_attachment1 = static_cast<Attachment>(a1);
    }
    if (schema > 3)
        ar >> m_mast0 >> m_mast1;
    if (schema > 4)
        ar >> m_userEnabled;
    if (schema > 5)
        ar >> m_beamDataId;
    if (schema > 6)
        ar >> m_partIndex;
    if (schema > 7)
        ar >> m_customName;
    if (schema > 8)
        ar >> m_forwardBoom;
}

// ---- RigCables ----

void RigCables::removeRigCable(int i)
{
    // An index outside the list is ignored. After a removal the later wires move down by one, so
    // indices and pointers to them no longer hold.
    if (i >= 0 && i < numberRigCables())
        m_cables.erase(m_cables.begin() + i);
}

int RigCables::numberRigCables(RigCable::CableType type) const
{
    return static_cast<int>(
        std::count_if(m_cables.begin(), m_cables.end(), [type](const RigCable& c) { return c.getCableType() == type; }));
}

int RigCables::numberRigCables_Symmetric(RigCable::CableType type) const
{
    return static_cast<int>(std::count_if(m_cables.begin(), m_cables.end(), [type](const RigCable& c) {
        return c.getCableType() == type && c.isCablePositionPort();
    }));
}

bool RigCables::containsCableType(RigCable::CableType type) const
{
    return std::any_of(m_cables.begin(), m_cables.end(), [type](const RigCable& c) { return c.getCableType() == type; });
}

std::vector<RigCable> RigCables::getRigCables(RigCable::CableType type) const
{
    // A member of a temporary can be moved from, so the selected wires are not copied a second
    // time on return.
    return Select(m_cables, [type](const RigCable& c) { return c.getCableType() == type; }).m_cables;
}

std::vector<RigCable> RigCables::getRigCables(RigCable::CableType type, RigCable::CablePosition position) const
{
    return Select(m_cables, [&](const RigCable& c) {
               return c.getCableType() == type && c.getCablePosition() == position;
           }).m_cables;
}

std::vector<RigCable> RigCables::getRigCables_Symmetric(RigCable::CableType type) const
{
    return getRigCables(type, RigCable::Port);
}

RigCables RigCables::GetRigCablesEnabled(bool includeUserDisabled) const
{
    return Select(m_cables,
                  [&](const RigCable& c) { return c.isEnabled() && (c.GetUserEnabled() || includeUserDisabled); });
}

RigCables RigCables::GetRigCablesStandingRigging() const
{
    return Select(m_cables, [](const RigCable& c) {
        return c.isEnabled() && c.GetUserEnabled() && c.getCableType() != RigCable::Vang &&
               c.getCableType() != RigCable::Sheet;
    });
}

RigCables RigCables::GetRigCablesByMastIndex(int mast) const
{
    // A wire between masts 0 and 1 is selected for both. Asking for -1 finds the wires with at
    // least one end on no mast.
    return Select(m_cables, [mast](const RigCable& c) { return c.GetMastIndex0() == mast || c.GetMastIndex1() == mast; });
}

RigCables RigCables::GetRigCablesByMastIndexExclusive(int mast) const
{
    // Ends 0 and -1 pass for mast 0, ends 0 and 1 pass for neither mast, and a wire with no mast
    // at either end passes for every mast.
    return Select(m_cables, [mast](const RigCable& c) {
        return (c.GetMastIndex0() == mast || c.GetMastIndex0() < 0) &&
               (c.GetMastIndex1() == mast || c.GetMastIndex1() < 0);
    });
}

bool RigCables::GetRigCable(RigCable& out, RigCable::CableType type, int n, RigCable::CablePosition position) const
{
    return NthByHeight(
        m_cables, out, n, [&](const RigCable& c) { return c.getCableType() == type && c.getCablePosition() == position; },
        HeightComparator);
}

bool RigCables::GetRigCable(RigCable& out, RigCable::CableType type, int n, RigCable::CablePosition position,
                            int mast) const
{
    const RigCable* found = FindRigCable(type, n, position, mast);
    if (found == nullptr)
        return false;
    out = *found;
    return true;
}

RigCable* RigCables::FindRigCable(RigCable::CableType type, int n, RigCable::CablePosition position)
{
    // The search reads the list only; the wire it finds is ours to change.
    const RigCable* found = NthByHeight(
        m_cables, n, [&](const RigCable& c) { return c.getCableType() == type && c.getCablePosition() == position; },
        HeightComparator);
    // Dropping const is well defined because this method is non-const and the wire lies in its own
    // vector. Changing the wire's type, side or upper height through the pointer can change which
    // wire the same n finds next time.
    return const_cast<RigCable*>(found);
}

const RigCable* RigCables::FindRigCable(RigCable::CableType type, int n, RigCable::CablePosition position,
                                        int mast) const
{
    return NthByHeight(
        m_cables, n,
        [&](const RigCable& c) {
            return (c.GetMastIndex0() == mast || c.GetMastIndex1() == mast) && c.getCableType() == type &&
                   c.getCablePosition() == position;
        },
        HeightComparator);
}

bool RigCables::GetRigCableBySymmetricIndex(RigCable& out, RigCable::CableType type, int cableIndex,
                                            RigCable::CablePosition position) const
{
    return FindFirst(m_cables, out, [&](const RigCable& c) {
        return c.getCableType() == type && c.getCableIndex() == cableIndex && c.getCablePosition() == position;
    });
}

bool RigCables::GetRigCableBySymmetricIndex(RigCable& out, RigCable::CableType type, int cableIndex,
                                            RigCable::CablePosition position, int mast) const
{
    // Stricter than the other searches by mast: both ends must carry the index, so a wire with one
    // end on no mast is not found for mast 0.
    return FindFirst(m_cables, out, [&](const RigCable& c) {
        return c.getCableType() == type && c.getCableIndex() == cableIndex && c.getCablePosition() == position &&
               c.GetMastIndex0() == mast && c.GetMastIndex1() == mast;
    });
}

bool RigCables::GetInnerStay(RigCable& out, int cableIndex, int mast) const
{
    // Neither the side nor the second mast index is compared; of several matching stays the first
    // in the list is taken.
    return FindFirst(m_cables, out, [&](const RigCable& c) {
        return c.getCableType() == RigCable::InnerStay && c.getCableIndex() == cableIndex && c.GetMastIndex0() == mast;
    });
}

bool RigCables::GetRigCableByMastIndex(RigCable& out, RigCable::CableType type, int mast) const
{
    return FindFirst(m_cables, out, [&](const RigCable& c) {
        return c.getCableType() == type && (c.GetMastIndex0() == mast || c.GetMastIndex1() == mast);
    });
}

bool RigCables::getRigCableWithExternalIndex(int i, RigCable& out) const
{
    // New wires carry -1 here, so a search for -1 returns the first wire that was never given an
    // external index.
    return FindFirst(m_cables, out, [i](const RigCable& c) { return c.getExternalIndex() == i; });
}

bool RigCables::GetRigCable(RigCable& out, const CString& name) const
{
    return FindFirst(m_cables, out, [&](const RigCable& c) { return c.getName() == name; });
}

bool RigCables::GetRigCableEquivalent(const RigCable& cable, RigCable& out) const
{
    return GetRigCable(out, cable.getName());
}

bool RigCables::SetRigCable(const RigCable& cable)
{
    // The whole record is replaced, including custom name, user flag and indices. The unique name
    // stays the same, as it is what found the target.
    RigCable* target = Namesake(m_cables, cable.getName());
    if (!target)
        return false;
    *target = cable;
    return true;
}

void RigCables::SetRigCablesEnabled(bool flag, RigCable::CableType type)
{
    for (RigCable& c : m_cables)
        if (c.getCableType() == type)
            c.setIsEnabled(flag);
}

void RigCables::SetMastIndex(int mast)
{
    for (RigCable& c : m_cables) {
        c.SetMastIndex0(mast);
        c.SetMastIndex1(mast);
    }
}

void RigCables::SetUnassignedMastIndices(int mast)
{
    for (RigCable& c : m_cables) {
        if (c.GetMastIndex0() == -1 && c.GetMastIndex1() == -1) {
            c.SetMastIndex0(mast);
            c.SetMastIndex1(mast);
        }
    }
}

void RigCables::SetCablesPosition(RigCable::CablePosition position)
{
    // The side is part of the unique name, so a port and a starboard wire with one base name
    // become namesakes after this, and searches by name then reach only the first.
    for (RigCable& c : m_cables)
        c.setCablePosition(position);
}

void RigCables::AppendToCableNames(const CString& suffix)
{
    // The suffix joins the base name and so lands before the side: "D1" on the port side with "-2"
    // becomes "D1-2-Port".
    for (RigCable& c : m_cables)
        c.setName(c.getNonUniqueName() + suffix);
}

void RigCables::InitAllToDelta(bool flag)
{
    for (RigCable& c : m_cables)
        c.InitAllToDelta(flag);
}

void RigCables::SetDelta(bool flag)
{
    for (RigCable& c : m_cables)
        c.SetDelta(flag);
}

namespace {
// Walks the other list and updates this list's first namesake of each wire.
template <class Fn>
void ForEachNamesakeHere(std::vector<RigCable>& here, const std::vector<RigCable>& other, Fn fn)
{
    // With duplicate names the last source wins and only the first target changes: two wires "A"
    // there and two here leave the first one here holding the second one's values, and the second
    // one here untouched.
    for (const RigCable& from : other)
        if (RigCable* to = Namesake(here, from.getName()))
            fn(*to, from);
}

// Walks this list and gives each wire the first namesake in the other list.
template <class Fn>
void ForEachNamesakeThere(std::vector<RigCable>& here, const std::vector<RigCable>& other, Fn fn)
{
    // With duplicates every target is served, each from the first source of that name. The
    // function passed in must leave the name and side alone, as they are what pairs the wires.
    for (RigCable& to : here)
        if (const RigCable* from = Namesake(other, to.getName()))
            fn(to, *from);
}
} // namespace

void RigCables::CopyCableIndices(const RigCables& other)
{
    ForEachNamesakeHere(m_cables, other.m_cables, [](RigCable& to, const RigCable& from) {
        // This sets the external index; the index counting within the kind stays as it was.
        to.setIndex(from.getExternalIndex());
    });
}

void RigCables::CopyCableProperties(const RigCables& other)
{
    ForEachNamesakeHere(m_cables, other.m_cables, [](RigCable& to, const RigCable& from) {
        to.setCableProperties(from.getCableProperties());
        to.SetUserEnabled(from.GetUserEnabled());
        to.SetCustomName(from.GetCustomName());
    });
}

void RigCables::CopyCableEnabledFlags(const RigCables& other)
{
    ForEachNamesakeHere(m_cables, other.m_cables, [](RigCable& to, const RigCable& from) {
        to.setIsEnabled(from.isEnabled());
        to.SetUserEnabled(from.GetUserEnabled());
    });
}

void RigCables::CopyCableTuning(const RigCables& other)
{
    ForEachNamesakeHere(m_cables, other.m_cables, [](RigCable& to, const RigCable& from) {
        CableProperties& p = to.getCableProperties();
        const CableProperties& f = from.getCableProperties();
        // Plain values are passed on, and length, mode and load travel together so that the mode
        // never refers to a load from the other list.
        p.SetTuningLength(f.GetTuningLength().value);
        p.SetTuningUseLoad(f.TuningUseLoad());
        p.SetTuningLoad(f.GetTuningLoad().value);
    });
}

void RigCables::CopyMaterials(const RigCables& other)
{
    ForEachNamesakeThere(m_cables, other.m_cables, [](RigCable& to, const RigCable& from) {
        to.getCableProperties().SetMaterial(from.getCableProperties().GetMaterial());
    });
}

void RigCables::CopyCustomNames(const RigCables& other)
{
    ForEachNamesakeThere(m_cables, other.m_cables, [](RigCable& to, const RigCable& from) {
        to.SetCustomName(from.GetCustomName());
    });
}

bool RigCables::CheckDiffMaterials(const RigCables& other) const
{
    // Stops at the first difference. Wires without a namesake are skipped, so two lists with no
    // names in common report none, and only the material's name is compared, not its values.
    for (const RigCable& c : m_cables) {
        const RigCable* namesake = Namesake(other.m_cables, c.getName());
        if (namesake && namesake->getCableProperties().GetMaterialName() != c.getCableProperties().GetMaterialName())
            return true;
    }
    return false;
}

void RigCables::RenameInnerStays(const RigCables& other)
{
    for (const RigCable& from : other.m_cables) {
        if (from.getCableType() != RigCable::InnerStay)
            continue;
        // The index alone pairs the stays, whatever their side or mast, so one source can rename
        // several. If two sources share an index, the later one's name stays.
        for (RigCable& c : m_cables)
            if (c.getCableType() == RigCable::InnerStay && c.getCableIndex() == from.getCableIndex())
                c.setName(from.getName());
    }
}

void RigCables::ApplyDelta(const RigCables& deltas)
{
    // Pairing is by position with no check of names, so both lists must be in the same order. Each
    // wire also takes the name and geometry of the edit in its place.
    if (deltas.m_cables.size() != m_cables.size())
        return;
    for (size_t i = 0; i < m_cables.size(); ++i)
        m_cables[i].ApplyDelta(deltas.m_cables[i]);
}

void RigCables::CopyPreservingDeltas(const RigCables& other)
{
    if (this == &other)
        return;
    // A copy is needed because the next line overwrites the wires whose delta flags are put back
    // at the end.
    const std::vector<RigCable> old = m_cables;
    m_cables = other.m_cables;
    if (old.size() != m_cables.size())
        return;
    for (size_t i = 0; i < m_cables.size(); ++i)
        m_cables[i].getCableProperties().CopyDeltaStatus(old[i].getCableProperties());
}

void RigCables::UpdatePreservingAll(const RigCables& other, bool keepValuesOfNewWires)
{
    if (this == &other)
        return;
    // Built aside because the current list is searched for namesakes until the last wire is done.
    // The fresh list sets the order and the count; a current wire that nothing in it matches is
    // dropped.
    std::vector<RigCable> result;
    result.reserve(other.m_cables.size());
    for (const RigCable& p : other.m_cables) {
        RigCable wire = p;
        const RigCable* kept = Namesake(m_cables, p.getName());
        // Lets an inner stay keep its settings after its name has changed. A fresh stay with index
        // 2 on mast 0 takes them from a current stay with index 2, no side and both mast indices
        // 0.
        if (!kept && p.getCableType() == RigCable::InnerStay) {
            const auto it = std::find_if(m_cables.begin(), m_cables.end(), [&](const RigCable& c) {
                return c.getCableType() == RigCable::InnerStay && c.getCableIndex() == p.getCableIndex() &&
                       c.isCablePositionUnspecified() && c.GetMastIndex0() == p.GetMastIndex0() &&
                       c.GetMastIndex1() == p.GetMastIndex0();
            });
            if (it != m_cables.end())
                kept = &*it;
        }
        if (kept) {
            // Only the properties and the custom name are carried over; geometry, indices and even
            // the user-enabled flag come from the fresh list.
            wire.setCableProperties(kept->getCableProperties());
            wire.SetCustomName(kept->GetCustomName());
        } else {
            wire.getCableProperties().InitAllToDelta(!keepValuesOfNewWires);
        }
        result.push_back(wire);
    }
    m_cables = std::move(result);
}

double RigCables::GetProjectedArea() const
{
    double area = 0.0;
    for (const RigCable& c : m_cables) {
        if (!c.isEnabled())
            continue;
        // A diameter of 0.008 m is 800 units, so a wire 200000 units long adds 160000000. The
        // product is formed in double, as GetLength returns one. Wires the user has switched off
        // still count.
        const int width = modelunits::roundHalfUp(c.getCableProperties().GetDiameter().value * kUnitsPerMetre);
        area += width * c.GetLength();
    }
    return area;
}

void RigCables::GetBoundingBox(Point3i& min, Point3i& max) const
{
    // The box is widened from what the caller passes in, so it must be set beforehand; an empty
    // list leaves it as it was. Disabled wires widen it too.
    for (const RigCable& c : m_cables) {
        for (const Point3i& p : {c.getEndPoint0(), c.getEndPoint1()}) {
            min = Point3i(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max = Point3i(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
    }
}

bool RigCables::HeightComparator(const RigCable& a, const RigCable& b)
{
    // Height means the z of end point 1 alone. The comparison has to stay strict, as the standard
    // ordering algorithms require, with equal heights counting as neither before nor after.
    return a.getEndPoint1().z < b.getEndPoint1().z;
}

bool RigCables::MidPointComparatorX(const RigCable& a, const RigCable& b) { return MidPoint(a).x < MidPoint(b).x; }
bool RigCables::MidPointComparatorY(const RigCable& a, const RigCable& b) { return MidPoint(a).y < MidPoint(b).y; }
bool RigCables::MidPointComparatorZ(const RigCable& a, const RigCable& b) { return MidPoint(a).z < MidPoint(b).z; }

void RigCables::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(RigCables));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_cables.size());
        // Each wire writes its own class tag and schema, so the wire's layout can grow without a
        // new schema for the list.
        for (RigCable& c : m_cables)
            c.Serialize(ar);
        return;
    }
    ar.GetObjectSchema();
    // The smallest wire record: a class tag and the fixed fields; read whole before
    // the list changes.
    constexpr ULONGLONG kMinWireBytes = 2 + 4 + 2 + 24 + 16 + 2;
    // The minimum comes to 50 bytes. Fields added by later wire schemas are left out of it,
    // because records from older archives do not hold them.
    const int count = platform::ReadStoredCount(ar, kMinWireBytes);
    // The wires start with their default values, which is what fields absent from an older record
    // keep.
    std::vector<RigCable> read(static_cast<size_t>(count));
    for (RigCable& c : read)
        c.Serialize(ar);
    // Loading three wires into a list of two leaves five, so a caller who wants only the stored
    // ones clears the list first.
    m_cables.insert(m_cables.end(), read.begin(), read.end());
}
