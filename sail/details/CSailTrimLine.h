// A trim line of a sail: a wedge-shaped stripe from a point on the luff across the
// sail, its position and length each held as a fraction or a length. Its edges on the
// surface and its drawing come with the sail's details.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/Object.h"

#include <list>

class CBasicSail;
class CSailCuttingPattern;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

class CSailTrimLine : public CObject {
    DECLARE_SERIAL(CSailTrimLine)
public:
    CSailTrimLine() = default;

    // Schema 1: the seven fields in their order.
    void Serialize(CArchive& ar) override;

    void SetLuffPositionRelative(double f) { m_luffPosRel = f; }
    void SetLuffPositionAbs(double v) { m_luffPosAbs = v; }
    void SetLuffPositionSettingAbs(bool on) { m_luffPosSettingAbs = on; }
    void SetLengthRelative(double f) { m_lengthRel = f; }
    void SetLengthAbs(double v) { m_lengthAbs = v; }
    void SetLengthSettingAbs(bool on) { m_lengthSettingAbs = on; }
    // Radians between the two edges.
    double GetAngle() const { return m_angle; }
    void SetAngle(double a) { m_angle = a; }
    // The stored luff position that counts, absolute or relative, unconverted.
    double GetSortParam() const { return m_luffPosSettingAbs ? m_luffPosAbs : m_luffPosRel; }

    // The luff position as a length along the luff (absolute) or as its fraction f.
    double GetLuffPosition(CBasicSail& sail, bool absolute) const;
    // The length in model units (absolute) or as a fraction of the sail's width at f.
    // On a sail without width there the stored fraction is given back.
    double GetLength(CBasicSail& sail, bool absolute) const;
    // The length of the cross cut at f (0 when there is none).
    double GetLocalSailWidth(CBasicSail& sail) const;
    // The stripe's upper and lower edges on the surface from the luff (new[], the
    // caller's); null when the surface has no line there.
    Point3i* GetPointsTop(CBasicSail& sail, int& count) const;
    Point3i* GetPointsBot(CBasicSail& sail, int& count) const;

    // Side view only: both edges in the sail's stripe colour; with a list, the handle
    // at the luff end of the upper edge.
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>* handles, bool mirror) const;
    // Both edges as detail lines in the developed panels.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail) const;
    // The luff position from the handle's screen height between the tack and the
    // head, unclamped; kept when the two share a screen height.
    void UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror, double angle);

private:
    // The 3D scene lays both edges as ribbons on the sail.
    friend class QV3DSceneManagerRireVavuru;

    // The edge leaving the luff point at that angle (radians) from square to the luff.
    Point3i* GetPoints(CBasicSail& sail, double edgeAngle, int& count) const;
    // The luff fraction f that counts.
    double LuffFraction(CBasicSail& sail) const;

    double m_luffPosRel = 0.0;
    double m_luffPosAbs = 0.0;
    bool m_luffPosSettingAbs = false;
    double m_lengthRel = 0.0;
    double m_lengthAbs = 0.0;
    bool m_lengthSettingAbs = false;
    double m_angle = 0.0;
};
