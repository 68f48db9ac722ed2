// A row of tell-tales across a sail: its height on the luff, the distance to the first
// streamer, their spacing, number and length, each held absolute and relative. The row
// stores positions only; every geometric operation takes the owning sail.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/Object.h"

#include <list>
#include <vector>

class CBasicSail;
class CDC;
class CrossPanel2d;
class CSailCuttingPattern;
class MeshWriter;
class RadialPanel2d;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

class CSailTellTale : public CObject {
    DECLARE_SERIAL(CSailTellTale)
public:
    CSailTellTale() = default;
    // The relative position, the absolute distance and spacing and the number; with
    // the relative form as master the first use replaces the distance and spacing.
    CSailTellTale(double position, int distance, int spacing, int number)
        : m_positionRel(position), m_distance(distance), m_spacing(spacing), m_number(number)
    {
    }

    // Schema 3, read back to schema 1 (absolute distance and spacing only; the
    // relative values are derived at first use).
    void Serialize(CArchive& ar) override;

    // A number of 0 or less is a row without tell-tales; the number is stored as given.
    int GetNumber() const { return m_number; }
    void SetNumber(int n) { m_number = n; }
    bool GetAbsRel() const { return m_absRel; }
    void SetAbsRel(bool absolute) { m_absRel = absolute; }
    // The absolute forms are model units; the relative ones percent (the position of
    // the luff length, the others of the cross cut's length at that height).
    double GetPosition(bool absolute) const { return absolute ? m_positionAbs : m_positionRel; }
    void SetPosition(bool absolute, double v) { (absolute ? m_positionAbs : m_positionRel) = v; }
    double GetDistance(bool absolute) const { return absolute ? m_distance : m_distanceRel; }
    void SetDistance(bool absolute, double v)
    {
        if (absolute)
            m_distance = static_cast<int>(v);
        else
            m_distanceRel = v;
    }
    double GetSpacing(bool absolute) const { return absolute ? m_spacing : m_spacingRel; }
    void SetSpacing(bool absolute, double v)
    {
        if (absolute)
            m_spacing = static_cast<int>(v);
        else
            m_spacingRel = v;
    }
    int GetLength(bool absolute) const { return absolute ? m_length : static_cast<int>(m_lengthRel); }
    void SetLength(bool absolute, double v)
    {
        if (absolute)
            m_length = static_cast<int>(v);
        else
            m_lengthRel = v;
    }
    // Read from the first schema (or dragged) and not yet converted.
    bool IsOldLayout() const { return m_oldLayout; }

    // The other form from the master. A luff or cross cut of no length leaves the
    // values it would divide by as they are.
    void CalculateFromRelative(CBasicSail* sail);
    // Truncates the cross cut's length before dividing by it.
    void CalculateFromAbsolute(CBasicSail* sail);

    // The attachment points along the cross cut, (0, 0, 0) for those beyond the leech;
    // count = number, at most a thousand (0 and null for a row without tell-tales).
    // New[], the caller's.
    Point3i* GetPoints3D(int& count, CBasicSail* sail);

    // A cross and a "T/T" text per attachment point into the pattern's root zone.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);
    // The older cross-cut layout's panels, in inches, from the stored absolute distance
    // and spacing without a refresh: a "T/T" text a quarter inch left of and below each
    // tell-tale in a panel that holds the whole cut, else a cross per tell-tale in the
    // luff panel and its neighbour. A luff point in no panel is reported in an error
    // box; a missing leech panel draws nothing.
    void DrawToPanels(CrossPanel2d** panels, int count, CBasicSail* sail);
    // The radial layout is not marked.
    void DrawToPanels(RadialPanel2d** panels, int count, CBasicSail* sail);
    // Each streamer as a green and a red line from its attachment point.
    void DrawGL(CBasicSail* sail);
    // Appends each streamer's green line to first and its red line to second; the
    // vectors are not cleared.
    void GetLineSegments3D(CBasicSail* sail, std::vector<Point3f>& first, std::vector<Point3f>& second);
    // Two lines per tell-tale, 5000 units aft and 500 to each side.
    void DrawMesh(MeshWriter& writer, CBasicSail* sail);
    // Side view (axis 2) only: a plus per tell-tale and the handles 0 (luff point of
    // the row), 1 (first tell-tale) and 2 (last tell-tale), appended to the caller's
    // list; a row without tell-tales gets handle 0 only.
    void Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>& handles);
    // The same in GDI+; handles and their markers only with a list, the selected
    // row's in the select-point colour.
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>* handles, bool mirror);
    // Handle 0 sets the height by screen height (kept when head and tack share one),
    // 1 the distance, 2 the spacing (kept for a row of fewer than two); the relative
    // values follow from the absolute ones.
    void UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror, double angle);

private:
    // The printed panel sheet marks the tell-tales at the same points.
    friend class CSailRender;
    // The tell-tales laid out: number, bounded to 0 .. a thousand.
    int Count() const;
    void init_from_old(CBasicSail* sail);
    Point3i* build_points(int& count, CBasicSail* sail);
    // init_from_old, then the other form from the master.
    void Refresh(CBasicSail* sail);
    // The tell-tales that lie on the cross cut, in order: the point, the segment that
    // holds it, the distance back from that segment's end and the last cut point passed.
    struct Attachment {
        int k = 0;
        Point3i point;
        Point3i from;
        Point3i to;
        double back = 0.0;
        Point3i passed;
    };
    std::vector<Attachment> Attachments(CBasicSail* sail) const;

    double m_positionRel = 0.0;
    int m_distance = 0;
    int m_spacing = 0;
    int m_number = 0;
    int m_length = 0;
    double m_positionAbs = 0.0;
    double m_distanceRel = 0.0;
    double m_spacingRel = 0.0;
    double m_lengthRel = 0.0;
    bool m_absRel = false;
    bool m_oldLayout = false;
};
