// A seam of a zone's layout: a cut in percent of the zone, with its own copy of the
// end coordinates (what the seam reads) and the number of the panel it belongs to.
#pragma once

#include "cutting/CSailCut.h"

class CSailRadialCut : public CSailCut {
public:
    CSailRadialCut() = default;
    // How the seam generators make a seam: both copies from the two end points.
    CSailRadialCut(int panel, Point2d topLeft, Point2d bottomRight);

    // The seam's own copy; its setters write the copy and the cut alike.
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

private:
    double m_copyTop = 0.0;
    double m_copyLeft = 0.0;
    double m_copyBot = 0.0;
    double m_copyRight = 0.0;
    int m_panel = -1;
};
