// A group of slides along one edge of a sail (luff, foot or gaff): the slides'
// positions as fractions of the edge, the older description by offsets and number,
// and one small patch per slide. Its drawing and listing come with the sail's details.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "sail/ShowSpacingsOption.h"

#include <list>
#include <vector>

class CBasicSail;
class CDC;
class CSailCuttingPattern;
class CSpreaderDetailPatch;
class MeshWriter;
class Model3D;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

class CSailSlide : public CObject {
    DECLARE_SERIAL(CSailSlide)
public:
    enum slide_location_type : int { Luff = 0, Foot = 1, Gaff = 2 };

    CSailSlide() = default;
    explicit CSailSlide(slide_location_type location) : m_location(location) {}
    ~CSailSlide() override;
    CSailSlide(const CSailSlide&) = delete;
    CSailSlide& operator=(const CSailSlide&) = delete;

    // Schema 3: the offsets and number, the positions (from schema 2) and the slide
    // patches (from schema 3, each made as a slide patch).
    void Serialize(CArchive& ar) override;

    slide_location_type GetLocation() const { return m_location; }
    void GetLocation(slide_location_type location) { m_location = location; }
    int GetFirstOffset() const { return m_firstOffset; }
    void SetFirstOffset(int v) { m_firstOffset = v; }
    int GetNumber() const { return m_number; }
    void SetNumber(int n) { m_number = n; }
    int GetLastOffset() const { return m_lastOffset; }
    void SetLastOffset(int v) { m_lastOffset = v; }
    std::vector<double> GetSlidePositions() const { return m_positions; }
    // Replaces the positions; the offsets follow from the first and last on an edge of
    // that length (kept when there are none), the number is the count of positions.
    void SetAllSlidePositions(std::vector<double> positions, int length);
    // Inserts a position in order; only 0 < p < 1 is taken. Number and offsets stay.
    void InsertPosition(double p);
    // Removes position i; other indices are ignored. Number and offsets stay.
    void DeleteSlide(int i);
    // The positions are valid; until then drawing first makes them from the offsets.
    bool GetLoadedNew() const { return m_loadedNew; }
    // One patch per position, each placed at its position on the luff edge: missing
    // ones are made disabled from the last patch's sizes (25000 by 25000, shape 1
    // without one), surplus ones deleted.
    std::vector<CSpreaderDetailPatch*>& GetSlidePatches();
    // The first and last offsets from the first and last positions on an edge of that
    // length (model units); nothing without positions.
    void SetOffsetsFromPositions(double edgeLength);
    // The same on the group's edge as the sail has it.
    void SetOffsetsFromPositions(CBasicSail* sail);
    // Evenly spaced positions from the offsets and the number; the positions are
    // valid afterwards even when the number is 0.
    void CreateSlides(CBasicSail* sail);
    // The position along the edge of the segment point nearest a model point (x, z)
    // closer than radius; false (position untouched) when no segment has one.
    bool FindInsertPointPosition(CBasicSail* sail, Point2d point, double radius, double& position) const;
    // Gaff sails' luff slides placed up to the head: those above the throat leave the
    // group and are returned as fractions of the luff above the throat; the rest are
    // placed again on the luff below it. Empty and unchanged for other groups.
    std::vector<double> RemoveSlidesAboveThroat(CBasicSail* sail);
    // The slide points on the edge (new[], the caller's); count is the number of
    // points the array holds. Null and 0 while the number is below 1.
    Point3i* GetPoints3d(int& count, CBasicSail* sail) const;
    // The listing: a heading by edge, then one numbered line per slide with its
    // distance along the edge in the user's unit. Empty while the number is 0 or less.
    CString GetSlidesText(CBasicSail* sail) const;

    // ---- Drawing and editing. Each does nothing while the number is 0 or less and
    // ---- first makes the positions when they are not yet valid.
    // A cross per slide, a little inside the sail, in the developed panels.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);
    // A black plate per slide in OpenGL.
    void DrawGL(CBasicSail* sail);
    // The plates as faces to an exporter.
    void DrawMesh(MeshWriter& writer, CBasicSail* sail);
    // The plates as quads of the scene's model.
    void GetGeom3D(CBasicSail* sail, Model3D& model);
    // Side view only: a tick and a marker per slide, its handle at the tick.
    void Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
              std::list<selectPoint*>& handles);
    // Side view only: a tick per slide, with a list the handles at the slides' edge
    // points, and the spacing labels the option asks for.
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
              std::list<selectPoint*>* handles, bool mirror, ShowSpacingsOption spacings);
    // Moves the slide of the handle's index to where the handle was dragged.
    void UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror, double angle);

private:
    // The group's edge (new[], the caller's), null for an unknown location.
    Point3i* GetSailEdgePoints3d(CBasicSail* sail, int& n) const;
    // The slide points after making the positions when they are not yet valid; empty
    // while the number is 0 or less.
    std::vector<Point3i> SlidePoints(CBasicSail* sail);

    slide_location_type m_location = Luff;
    int m_firstOffset = 0;
    int m_number = 0;
    int m_lastOffset = 0;
    std::vector<double> m_positions;
    bool m_loadedNew = false;
    std::vector<CSpreaderDetailPatch*> m_patches;
};
