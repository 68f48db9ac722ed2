// The catalogue preview of a design: filled from the sail, drawn with GDI+, stored.
#include "document/CRireVavuruCatalogueCachedData.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "platform/Archive.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>

// Turns a live sail and its cutting pattern into plain point lists that can be drawn, measured and
// archived without them. Init copies the four edges into members of their own and gathers panel
// outlines, draft stripes and battens as tagged entities in one list. Draw picks a pen by tag, and
// the bounds come from the edges alone. Storing and loading must walk the edges in the same order,
// luff, leech, head, foot, because nothing in the archive names them.
IMPLEMENT_SERIAL(CRireVavuruCatalogueCachedData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr Gdiplus::REAL kCataloguePenWidth = 0.5f;
constexpr Gdiplus::ARGB kEdgeColour = 0xFF0000FF;
constexpr Gdiplus::ARGB kBattenColour = 0xFF000000;
// A stored point: x and z.
constexpr ULONGLONG kStoredPointBytes = 2 * sizeof(int);

// Takes over the array an operation hands out through its count argument.
template <class Make>
std::vector<Point3i> TakeArray(Make&& make)
{
    int n = 0;
    // The call sets n through its reference, so n may only be tested after this line. The array is
    // owned from here on and freed with delete[] once its points are copied; a null array or a
    // count of 0 or less gives an empty list.
    std::unique_ptr<Point3i[]> owned(make(n));
    if (!owned || n <= 0)
        return {};
    return std::vector<Point3i>(owned.get(), owned.get() + n);
}

void StorePoints(CArchive& ar, const std::vector<Point3i>& points)
{
    // The count goes first, then x and z as pairs: three points take 4 + 3 * 8 = 28 bytes, an
    // empty list just the 4 of its count.
    ar << static_cast<int>(points.size());
    for (const Point3i& p : points)
        ar << p.x << p.z;
}

std::vector<Point3i> LoadPoints(CArchive& ar)
{
    // The points are created at full length before reading, so y, which the archive lacks, keeps
    // its initial value.
    std::vector<Point3i> points(static_cast<size_t>(platform::ReadStoredCount(ar, kStoredPointBytes)));
    for (Point3i& p : points)
        ar >> p.x >> p.z;
    return points;
}

void DrawPoints(Gdiplus::Graphics& g, Gdiplus::Pen& pen, const std::vector<Point3i>& points, Point2i origin,
                double scale, bool mirror)
{
    if (points.empty())
        return;
    // The drawing routine does not change the points; its signature predates const.
    UiUtils::DrawPolyLineToScreen(g, pen, const_cast<Point3i*>(points.data()), static_cast<int>(points.size()),
                                  origin, scale, mirror, true);
}

} // namespace

void CRireVavuruCatalogueCachedData::AddPoly(const Point3i* points, int count, EntityType kind)
{
    Entity e;
    e.kind = kind;
    // Without points the entity is still added, with an empty list; DrawPoints later passes over
    // it.
    if (points != nullptr && count > 0)
        e.points.assign(points, points + count);
    m_entities.push_back(std::move(e));
}

void CRireVavuruCatalogueCachedData::AddPanelZone(CSailZone* zone)
{
    // A zone with children adds nothing itself: the recursion goes down to the leaves, and just
    // their outlines are kept. A root with two children, one of them split in two again, gives the
    // outlines of three zones.
    if (!zone->GetZoneList().empty()) {
        for (CSailZone* child : zone->GetZoneList())
            AddPanelZone(child);
        return;
    }
    for (const polyLine3i& outline : zone->GetZoneData().GetOutlines3d(zone))
        AddPoly(outline.points.data(), static_cast<int>(outline.points.size()), EntityOutline);
}

void CRireVavuruCatalogueCachedData::Init(CBasicSail* sail, CSailCuttingPattern* pattern)
{
    // Must come before the edges, stripes and battens are read, since they are taken from the
    // sail's current geometry.
    if (sail->IsGeomDirty())
        sail->rebuild_surface();
    m_luff = TakeArray([&](int& n) { return sail->GetLuffPoints(n); });
    m_leech = TakeArray([&](int& n) { return sail->GetLeechPoints(n); });
    m_foot = TakeArray([&](int& n) { return sail->GetFootPoints(n); });
    SailSurface& surface = sail->GetSurface(0.0);
    const bool highSections = sail->HasHighSections();
    m_head = TakeArray([&](int& n) {
        // The head comes from one of two curves of the surface: the head curve when the sail has
        // high sections, its top edge otherwise.
        return highSections ? surface.GetHeadCurvePoints(sail, n) : surface.GetTopEdgePoints(sail, n);
    });
    if (pattern != nullptr)
        AddPanelZone(&pattern->GetRootZone());
    // Entities are drawn in list order, so adding outlines, then stripes, then battens puts the
    // battens on top where lines cross.
    for (CSailDraftStrip* stripe : sail->GetDraftStripes()) {
        const std::vector<Point3i> points = TakeArray(
            [&](int& n) { return sail->GetCrossCutGeodesicPoints(stripe->GetLuffPos(), stripe->GetLeechPos(), n); });
        if (!points.empty())
            AddPoly(points.data(), static_cast<int>(points.size()), EntityDraftStripe);
    }
    for (CSailBatten* batten : sail->GetBattenList()) {
        const std::vector<Point3i> points = TakeArray([&](int& n) { return batten->GetPoints3d(n, -1.0, false); });
        if (!points.empty())
            AddPoly(points.data(), static_cast<int>(points.size()), EntityBatten);
    }
}

void CRireVavuruCatalogueCachedData::Draw(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror) const
{
    // The stripe colour is read at each drawing and is not part of the cache, so a changed setting
    // shows without filling the cache again.
    const colourRef& stripeColour = GetGlobalSettings()->Get3DStripeColour();
    Gdiplus::Pen edgePen(Gdiplus::Color(kEdgeColour), kCataloguePenWidth);
    Gdiplus::Pen battenPen(Gdiplus::Color(kBattenColour), kCataloguePenWidth);
    Gdiplus::Pen stripePen(
        Gdiplus::Color(255, stripeColour.GetRedb(), stripeColour.GetGreenb(), stripeColour.GetBlueb()),
        kCataloguePenWidth);
    for (const std::vector<Point3i>* edge : {&m_luff, &m_leech, &m_head, &m_foot})
        DrawPoints(g, edgePen, *edge, origin, scale, mirror);
    for (const Entity& e : m_entities) {
        switch (e.kind) {
        case EntityOutline:
            DrawPoints(g, edgePen, e.points, origin, scale, mirror);
            break;
        case EntityBatten:
            DrawPoints(g, battenPen, e.points, origin, scale, mirror);
            break;
        case EntityDraftStripe:
            DrawPoints(g, stripePen, e.points, origin, scale, mirror);
            break;
        default:
            break; // a kind this program does not know is not drawn
        }
    }
}

void CRireVavuruCatalogueCachedData::GetBoundsXZ(Point2d& min, Point2d& max) const
{
    const auto box = [](const std::vector<Point3i>& points, Point3i& lo, Point3i& hi) {
        GeomUtil::GetPolylineBoundingBox(const_cast<Point3i*>(points.data()), static_cast<int>(points.size()), lo,
                                         hi);
    };
    Point3i luffMin, luffMax, leechMin, leechMax, footMin, footMax;
    box(m_luff, luffMin, luffMax);
    box(m_leech, leechMin, leechMax);
    box(m_foot, footMin, footMax);
    // Each limit is taken from one particular edge, not from all points. With luff x from 10 to
    // 200 and z up to 9000, leech x up to 4000 and z up to 9100, and foot z from -100, the box
    // runs from (10, -100) to (4000, 9100). The head and the entities play no part.
    min = Point2d(luffMin.x, footMin.z);
    max = Point2d(leechMax.x, std::max(luffMax.z, leechMax.z));
}

void CRireVavuruCatalogueCachedData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRireVavuruCatalogueCachedData));
    if (ar.IsStoring()) {
        for (const std::vector<Point3i>* edge : {&m_luff, &m_leech, &m_head, &m_foot})
            StorePoints(ar, *edge);
        ar << static_cast<int>(m_entities.size());
        for (const Entity& e : m_entities) {
            ar << static_cast<int>(e.kind);
            StorePoints(ar, e.points);
        }
        return;
    }
    ar.GetObjectSchema(); // every schema reads alike
    // Everything is read into locals first. An exception on the way leaves the members untouched,
    // and the moves at the end cannot throw.
    std::vector<Point3i> luff = LoadPoints(ar);
    std::vector<Point3i> leech = LoadPoints(ar);
    std::vector<Point3i> head = LoadPoints(ar);
    std::vector<Point3i> foot = LoadPoints(ar);
    // An entity is at least its kind and an empty point count.
    std::vector<Entity> entities(static_cast<size_t>(platform::ReadStoredCount(ar, 2 * sizeof(int))));
    for (Entity& e : entities) {
        int kind = 0;
        ar >> kind;
        // The number is taken over unchecked, which the enum's fixed int type allows. An unknown
        // kind, say 7, is thus kept and stored again as 7, while Draw skips it.
        e.kind = static_cast<EntityType>(kind);
        e.points = LoadPoints(ar);
    }
    m_luff = std::move(luff);
    m_leech = std::move(leech);
    m_head = std::move(head);
    m_foot = std::move(foot);
    m_entities = std::move(entities);
}
