// A seam of a zone's layout: a cut in percent of the zone, with its own copy of the
// end coordinates (what the seam reads) and the number of the panel it belongs to.
#pragma once

#include "cutting/zones/CSailCut.h"

class CSailRadialCut : public CSailCut {
    DECLARE_SERIAL(CSailRadialCut)
public:
    // Copy coordinates 0, panel -1.
    CSailRadialCut() = default;
    // How the seam generators make a seam: both copies from the two end points.
    CSailRadialCut(int panel, Point2d topLeft, Point2d bottomRight);
    // Both copies from the four coordinates; panel 0.
    CSailRadialCut(double top, double bottom, double left, double right);
    // The end points in both copies, the depth curve with the two handles and the custom
    // curve; the panel becomes 0 and the Bezier form and depth function start anew.
    CSailRadialCut(const CSailRadialCut& other);
    // Everything, the panel included.
    CSailRadialCut& operator=(const CSailRadialCut& other);
    ~CSailRadialCut() override = default;

    // Schema 3, read back to schema 1: the panel, the end points from the seam's copy
    // (brought into line with the cut's first), the depth curve with the two handles,
    // the custom curve. No record of the cut itself, no Bezier form, no depth function.
    // A record that fails part way leaves the seam as it was.
    void Serialize(CArchive& ar) override;

    // The seam's own copy; its setters write the copy and the cut alike, while the
    // cut's SetTopLeft and SetBottomRight write only the cut's.
    double GetTop() const { return m_copyTop; }
    double GetBot() const { return m_copyBot; }
    double GetLeft() const { return m_copyLeft; }
    double GetRight() const { return m_copyRight; }
    void SetTop(double v);
    void SetBot(double v);
    void SetLeft(double v);
    void SetRight(double v);
    int GetPanel() const { return m_panel; }
    void SetPanel(int p) { m_panel = p; }

    // The cut's order, on the seam's copy of its end points.
    bool gt_vert(const CSailRadialCut& other) const;
    // Every end coordinate, of the cut and of the copy, within 0 to 100, and the cut's
    // four not all 0.
    bool IsValid() const;

private:
    double m_copyTop = 0.0;
    double m_copyLeft = 0.0;
    double m_copyBot = 0.0;
    double m_copyRight = 0.0;
    int m_panel = -1;
};
