// A small snapshot of a design's outline (edges, panel outlines, battens, draft
// stripes) in the sail's x-z plane, so that a catalogue can draw a preview without
// the design objects.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CSailCuttingPattern;
class CSailZone;

namespace Gdiplus {
class Graphics;
}

class CRireVavuruCatalogueCachedData : public CObject {
    DECLARE_SERIAL(CRireVavuruCatalogueCachedData)

public:
    enum EntityType : int { EntityOutline = 0, EntityBatten = 1, EntityDraftStripe = 2 };

    struct Entity {
        EntityType kind = EntityOutline;
        std::vector<Point3i> points;
    };

    CRireVavuruCatalogueCachedData() = default;

    // Fills an empty cache from the sail (its surface rebuilt first when out of date)
    // and, when given, the leaf zones of the pattern.
    void Init(CBasicSail* sail, CSailCuttingPattern* pattern);
    // Edges and outlines blue, battens black, draft stripes in the settings' 3D stripe
    // colour, every pen 0.5 wide, each line split at its sharp corners.
    void Draw(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror) const;
    // min = (lowest luff x, lowest foot z), max = (highest leech x, highest luff or
    // leech z).
    void GetBoundsXZ(Point2d& min, Point2d& max) const;

    const std::vector<Point3i>& GetLuff() const { return m_luff; }
    const std::vector<Point3i>& GetLeech() const { return m_leech; }
    const std::vector<Point3i>& GetHead() const { return m_head; }
    const std::vector<Point3i>& GetFoot() const { return m_foot; }
    const std::vector<Entity>& GetEntities() const { return m_entities; }

    // Class record, the four edges, then the entities with their kinds; x and z of
    // every point as int32 (loaded points have y = 0). A damaged archive raises the
    // archive exception and changes nothing.
    void Serialize(CArchive& ar) override;

private:
    // Copies the points (not taking them) as an entity of the kind.
    void AddPoly(const Point3i* points, int count, EntityType kind);
    void AddPanelZone(CSailZone* zone);

    std::vector<Point3i> m_luff;
    std::vector<Point3i> m_leech;
    std::vector<Point3i> m_head;
    std::vector<Point3i> m_foot;
    std::vector<Entity> m_entities;
};
