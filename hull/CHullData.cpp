// The hull object: construction and copies, the boat with its undo history, the
// imported hull, colours, placement queries and the rebuild of the surfaces.
#include "hull/CHullData.h"

#include "exchange/Filehandler_3dm.h"
#include "platform/Archive.h"

#include <GL/glu.h>

#include <algorithm>

// Keeps the parametric boat as the source and the hull and coach surfaces as a cache derived from
// it. The other drawing and output methods call BuildGeometry first, which returns at once unless
// the geometry flag is set and clears that flag after a rebuild. Surfaces and parameters are
// matched by index: hull surface i comes from hull i, and coach surface j needs hull surface j
// built before it, since its base heights are read off that deck. SetBoat and Undo change the boat
// without raising a flag, so their callers must call SetDirty before the surfaces follow.
IMPLEMENT_SERIAL(CHullData, CObject, VERSIONABLE_SCHEMA | 6)

namespace {
// Room kept for the surfaces, so that rebuilding in place never moves them.
constexpr size_t kReservedHullSurfaces = 1200;
constexpr size_t kReservedCoachSurfaces = 132;
// A hull finds its rail set by its own index, so two sets serve hulls 0 and 1.
constexpr int kDefaultStanchionSets = 2;
// The stern an imported hull reports: 10 m along x.
constexpr int kImportedSternX = 1000000;

// Both arrays must hold at least four floats; nothing checks it.
void CopyColour(float* to, const float* from)
{
    std::copy(from, from + 4, to);
}
} // namespace

CHullData::CHullData()
    : m_quadric(gluNewQuadric()),
      m_import(std::make_unique<Filehandler_3dm>()),
      m_boat(real_boat_data::MONOHULL, 250000, real_boat_data::COACH_PER_HULL),
      m_stanchions(kDefaultStanchionSets)
{
    // Erase and clear keep a vector's capacity, so this one reservation lasts for the life of the
    // object.
    m_hulls.reserve(kReservedHullSurfaces);
    m_coaches.reserve(kReservedCoachSurfaces);
}

CHullData::~CHullData()
{
    for (HullGeometry& h : m_hulls)
        h.cleanup();
    for (CoachGeometry& c : m_coaches)
        c.cleanup();
    // gluNewQuadric gives null when memory runs out, hence the test.
    if (m_quadric != nullptr)
        gluDeleteQuadric(m_quadric);
}

void CHullData::DeepCopy(const CHullData& other)
{
    m_boat = other.m_boat;
    m_native = other.m_native;
    CopyColour(m_hullRGBA, other.m_hullRGBA);
    CopyColour(m_deckRGBA, other.m_deckRGBA);
    CopyColour(m_coachRGBA, other.m_coachRGBA);
    CopyColour(m_beamRGBA, other.m_beamRGBA);
    m_stanchions = other.m_stanchions;
    // Copies into the handler already held, so the two objects never share one and a pointer from
    // GetExternalHull stays good.
    m_import->DeepCopy(*other.m_import);
    SetDirty();
}

void CHullData::SetBoat(const real_boat_data& boat)
{
    m_boat = boat;
    // An imported hull stays in m_import but is no longer handed out, because GetExternalHull goes
    // by this flag.
    m_native = true;
}

void CHullData::setBoat(const real_boat_data& boat)
{
    // The snapshot must come before the assignment, or Undo would give back the new boat.
    PushChange();
    m_boat = boat;
    // A boat with fewer hulls or coach roofs than built surfaces: the surplus goes and
    // the next query builds again.
    const size_t hulls = m_boat.hullList.size();
    const size_t coaches = m_boat.coachList.size();
    if (m_hulls.size() > hulls || m_coaches.size() > coaches) {
        // The min keeps the iterator in range when only the coaches shrank: one hull surface and
        // two hulls give begin + 1, which is the end, and nothing is erased.
        m_hulls.erase(m_hulls.begin() + std::min(hulls, m_hulls.size()), m_hulls.end());
        m_coaches.erase(m_coaches.begin() + std::min(coaches, m_coaches.size()), m_coaches.end());
        SetDirty();
    }
    // Before the first BuildGeometry both vectors are empty and these loops do nothing.
    for (size_t i = 0; i < m_hulls.size(); ++i) {
        m_hulls[i].cleanup();
        m_hulls[i].build(m_boat.hullList[i]);
    }
    for (size_t j = 0; j < m_coaches.size(); ++j) {
        m_coaches[j].cleanup();
        m_coaches[j].build(m_boat.coachList[j]);
    }
}

void CHullData::resetCoaches(real_boat_data::COACH_LAYOUT layout)
{
    m_boat.rebuildCoaches(layout);
    m_hulls.clear();
    m_coaches.clear();
    // Without the flag BuildGeometry would return at once and leave both vectors empty.
    m_geomDirty = true;
    BuildGeometry();
}

void CHullData::PushChange()
{
    m_undo.push_front(m_boat);
    // With a depth of 20, the 21st snapshot pushes the oldest off the back.
    while (static_cast<int>(m_undo.size()) > m_undoDepth)
        m_undo.pop_back();
}

void CHullData::Undo()
{
    if (m_undo.empty())
        return;
    // The current boat is overwritten, not stored, so an undo cannot be undone.
    m_boat = m_undo.front();
    m_undo.pop_front();
}

bool CHullData::SetImport(const CString& path)
{
    if (!m_import->Load(path))
        return false;
    m_native = false;
    return true;
}

Filehandler_3dm* CHullData::GetExternalHull()
{
    return m_native ? nullptr : m_import.get();
}

// Colours do not shape the patches, so only the view is marked. Writing through GetHullRGBA marks
// nothing.
void CHullData::SetHullRGBA(const float* rgba)
{
    CopyColour(m_hullRGBA, rgba);
    m_viewDirty = true;
}

void CHullData::SetDeckRGBA(const float* rgba)
{
    CopyColour(m_deckRGBA, rgba);
    m_viewDirty = true;
}

void CHullData::SetCoachRGBA(const float* rgba)
{
    CopyColour(m_coachRGBA, rgba);
    m_viewDirty = true;
}

void CHullData::SetBeamRGBA(const float* rgba)
{
    CopyColour(m_beamRGBA, rgba);
    m_viewDirty = true;
}

Point3i CHullData::GetHullOffset(int n) const
{
    // The bound is the offset list, not the hull list, so a hull without an offset sits at the
    // origin.
    if (n < 0 || n >= static_cast<int>(m_boat.offsetList.size()))
        return Point3i(0, 0, 0);
    return m_boat.offsetList[n];
}

int CHullData::GetBowOffest() const
{
    return m_boat.hullList.empty() ? 0 : m_boat.hullList[0].bowOffset;
}

SelectablePoint3i CHullData::GetStern() const
{
    SelectablePoint3i stern;
    if (!m_native) {
        stern.point = Point3i(kImportedSternX, 0, 0);
        return stern;
    }
    if (!m_boat.hullList.empty())
        stern = m_boat.hullList[0].Stern;
    return stern;
}

Point3i CHullData::GetDeckEdgeAtXDistance(int hull, int x, int y)
{
    Point3i result(x, y, 0);
    if (m_hulls.empty())
        BuildGeometry();
    if (hull < 0 || hull >= static_cast<int>(m_hulls.size()))
        return result;
    m_hulls[hull].getDeckHeight(x, result.z);
    // A non-zero y is kept, which lets a rail post stand inboard of the deck edge.
    if (y == 0)
        m_hulls[hull].getDeckWidth(x, result.y);
    return result;
}

void CHullData::BuildGeometry()
{
    if (!m_geomDirty)
        return;
    const size_t hulls = m_boat.hullList.size();
    if (m_hulls.size() > hulls)
        m_hulls.erase(m_hulls.begin() + hulls, m_hulls.end());
    for (size_t i = 0; i < hulls; ++i) {
        if (i >= m_hulls.size())
            m_hulls.emplace_back();
        // Works on the boat's own hull, so the points it changes remain in m_boat, and must
        // precede the build that reads them.
        m_boat.hullList[i].UpdatePoints();
        m_hulls[i].cleanup();
        m_hulls[i].build(m_boat.hullList[i]);
    }
    // Coach roof j stands on hull j: a roof without a hull gets no surface.
    const size_t coaches = std::min(m_boat.coachList.size(), hulls);
    if (m_coaches.size() > coaches)
        m_coaches.erase(m_coaches.begin() + coaches, m_coaches.end());
    for (size_t j = 0; j < coaches; ++j) {
        if (j >= m_coaches.size())
            m_coaches.emplace_back();
        BuildCoach(static_cast<int>(j));
    }
    // The view flag stays set until the view clears it through SetViewValid.
    m_geomDirty = false;
}

void CHullData::BuildCoach(int j)
{
    real_coach_data& coach = m_boat.coachList[j];
    coach.UpdatePoints();
    // All base heights are fetched before the next loop, which stacks the main and ridge heights
    // on them. A base at z 120000 with main height 50000 and ridge height 60000 gives main z
    // 170000 and ridge z 180000.
    for (int k = 0; k < real_coach_data::kNumStations; ++k)
        m_hulls[j].getDeckHeight(coach.Base(k).point.x, coach.Base(k).point.z);
    for (int k = 0; k < real_coach_data::kNumStations; ++k) {
        const int baseZ = coach.Base(k).point.z;
        coach.Main(k).point.y = coach.mainWidths[k];
        coach.Main(k).point.z = baseZ + coach.mainHeights[k];
        coach.Ridge(k).point = Point3i(coach.Main(k).point.x, 0, baseZ + coach.ridgeHeights[k]);
    }
    m_coaches[j].cleanup();
    m_coaches[j].build(coach);
}
