// A zone seam's two copies of its end coordinates kept in step.
#include "cutting/CSailRadialCut.h"

// In each point x is the top or bottom value and y the left or right one, so topLeft (40, 0) gives
// top 40 and left 0.
CSailRadialCut::CSailRadialCut(int panel, Point2d topLeft, Point2d bottomRight)
    : m_copyTop(topLeft.x), m_copyLeft(topLeft.y), m_copyBot(bottomRight.x), m_copyRight(bottomRight.y),
      m_panel(panel)
{
    SetTopLeft(topLeft);
    SetBottomRight(bottomRight);
}

void CSailRadialCut::SetTop(double v)
{
    m_copyTop = v;
    // The class name is needed: a plain SetTop would call this method again without end.
    CSailCut::SetTop(v);
}

void CSailRadialCut::SetBot(double v)
{
    m_copyBot = v;
    CSailCut::SetBottom(v);
}

void CSailRadialCut::SetLeft(double v)
{
    m_copyLeft = v;
    CSailCut::SetLeft(v);
}

void CSailRadialCut::SetRight(double v)
{
    m_copyRight = v;
    CSailCut::SetRight(v);
}
