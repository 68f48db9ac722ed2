// A window of a sail, placed by one reference point: a height on the luff and an
// offset from the luff along the cross cut there, with the label written beside it in
// the panels. It stores positions only; every geometric operation takes the owning sail.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <list>

class CBasicSail;
class CDC;
class CSailCuttingPattern;
class LineList3D;
class MeshWriter;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

class CSailWindow : public CObject {
    DECLARE_SERIAL(CSailWindow)
public:
    // Carries the old-layout mark: the first use derives the absolute position and the
    // relative offset.
    CSailWindow() = default;
    // The editor's new window: the relative position and the absolute offset
    // (truncated), converted at once with the relative form as master.
    CSailWindow(CBasicSail* sail, double luffPosition, double luffOffset, const CString& character);
    // The values go to the absolute fields (truncated) or the relative ones.
    CSailWindow(bool absolute, double luffPosition, double luffOffset, const CString& character);
    CSailWindow(const CSailWindow& other) = default;

    // Schema 3, read back to schema 1; before schema 3 the missing forms are derived
    // at first use.
    void Serialize(CArchive& ar) override;

    bool GetAbsRel() const { return m_absRel; }
    void SetAbsRel(bool absolute) { m_absRel = absolute; }
    CString GetCharacter() const { return m_character; }
    void SetCharacter(CString character) { m_character = character; }
    // The absolute forms are model units; the relative ones percent (of the luff, and
    // of the cross cut's length at the window's height).
    double GetLuffPosition(bool absolute) const { return absolute ? m_luffPosAbs : m_luffPosRel; }
    void SetLuffPosition(bool absolute, double v)
    {
        if (absolute)
            m_luffPosAbs = static_cast<int>(v);
        else
            m_luffPosRel = v;
    }
    double GetLuffOffset(bool absolute) const { return absolute ? m_luffOffsetAbs : m_luffOffsetRel; }
    void SetLuffOffset(bool absolute, double v)
    {
        if (absolute)
            m_luffOffsetAbs = static_cast<int>(v);
        else
            m_luffOffsetRel = v;
    }
    bool IsOldLayout() const { return m_oldLayout; }

    // The other form from the master: the luff length one way, the full luff (with a
    // gaff sail's gaff) the other. A length of 0 leaves what it would divide as it is.
    void CalculateFromRelative(CBasicSail* sail);
    void CalculateFromAbsolute(CBasicSail* sail);

    // The reference point: along the cross cut, or for a window at or below the foot
    // line on the straight line from the luff towards the basic leech, moved onto the
    // surface.
    Point3i GetPoint3d(CBasicSail* sail);
    // An L mark and the character into the pattern's root zone.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);
    // An L of two 5000-unit arms, aft and up, in the list's segment mode.
    void GetLineSegments3D(CBasicSail* sail, LineList3D& lines);
    // The same L in black at the point along the cross cut.
    void DrawGL(CBasicSail* sail);
    void DrawMesh(MeshWriter& writer, CBasicSail* sail);
    // Side view (axis 2) only: a plus and one handle, appended to the caller's list.
    void Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>& handles);
    // The same in GDI+; the handle only with a list, the selected window's marker in
    // the select-point colour.
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>* handles, bool mirror);
    // The handle sets the height by screen height (kept when head and tack share one)
    // and the offset from the luff; the relative form becomes the master.
    void UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror, double angle);

private:
    void init_from_old(CBasicSail* sail);
    void Refresh(CBasicSail* sail);
    // The point the luff offset along the cross cut at the relative position.
    Point3i OnCrossCut(CBasicSail* sail) const;

    double m_luffPosRel = 0.0;
    int m_luffOffsetAbs = 0;
    int m_luffPosAbs = 0;
    double m_luffOffsetRel = 0.0;
    bool m_absRel = false;
    CString m_character;
    bool m_oldLayout = true;
};
