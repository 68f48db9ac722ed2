// A zone seam's two copies of its end coordinates kept in step, and its record.
#include "cutting/zones/CSailRadialCut.h"

#include "cutting/zones/detail/CutOrder.h"
#include "platform/Archive.h"

// Keeps a zone seam's four end coordinates twice, in the base cut and in the m_copy fields, and
// stores or loads them with the seam's panel and curve. The setters here write both sets, while a
// change through the base cut's setters leaves the copies behind until storing refreshes them.
// VERSIONABLE_SCHEMA lets records of older schemas reach Serialize, which passes the schema on to
// the curve items.
IMPLEMENT_SERIAL(CSailRadialCut, CSailCut, VERSIONABLE_SCHEMA | 3)

namespace {

// Seam ends are percent of the zone's edges.
bool IsPercent(double v) { return v >= 0.0 && v <= 100.0; }

} // namespace

// Each point holds a top or bottom coordinate in x and a left or right one in y, while the base
// takes top, bottom, left, right: (10, 20) and (30, 40) become 10, 30, 20, 40.
CSailRadialCut::CSailRadialCut(int panel, Point2d topLeft, Point2d bottomRight)
    : CSailCut(topLeft.x, bottomRight.x, topLeft.y, bottomRight.y),
      m_copyTop(topLeft.x),
      m_copyLeft(topLeft.y),
      m_copyBot(bottomRight.x),
      m_copyRight(bottomRight.y),
      m_panel(panel)
{
}

CSailRadialCut::CSailRadialCut(double top, double bottom, double left, double right)
    : CSailCut(top, bottom, left, right),
      m_copyTop(top),
      m_copyLeft(left),
      m_copyBot(bottom),
      m_copyRight(right),
      m_panel(0)
{
}

// Takes base ends and copies each from their own counterpart, so a difference between them carries
// over. The panel number starts at 0 here; only assignment carries it across.
CSailRadialCut::CSailRadialCut(const CSailRadialCut& other)
    : CSailCut(other.CSailCut::GetTop(), other.CSailCut::GetBottom(), other.CSailCut::GetLeft(),
               other.CSailCut::GetRight()),
      m_copyTop(other.m_copyTop),
      m_copyLeft(other.m_copyLeft),
      m_copyBot(other.m_copyBot),
      m_copyRight(other.m_copyRight),
      m_panel(0)
{
    SetUserCurved(other.IsUserCurved());
    SetDepth(other.GetDepth());
    SetPosition(other.GetPosition());
    SetT1(other.GetT1());
    SetT2(other.GetT2());
    SetUserCustomCurved(other.IsUserCustomCurved());
    GetCustomCurve() = other.GetCustomCurve();
}

CSailRadialCut& CSailRadialCut::operator=(const CSailRadialCut& other)
{
    CSailCut::operator=(other);
    m_copyTop = other.m_copyTop;
    m_copyLeft = other.m_copyLeft;
    m_copyBot = other.m_copyBot;
    m_copyRight = other.m_copyRight;
    m_panel = other.m_panel;
    return *this;
}

void CSailRadialCut::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailRadialCut));
    if (ar.IsStoring()) {
        // The cut's own setters may have moved its ends past the copy.
        m_copyTop = CSailCut::GetTop();
        m_copyBot = CSailCut::GetBottom();
        m_copyLeft = CSailCut::GetLeft();
        m_copyRight = CSailCut::GetRight();
        ar << m_panel << Point2d(m_copyTop, m_copyLeft) << Point2d(m_copyBot, m_copyRight);
        StoreCurveItems(ar);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Read into a copy, so that a record cut short changes nothing.
    CSailRadialCut read;
    // Starting from the present state means that whatever LoadCurveItems does not set keeps its
    // current value.
    read = *this;
    Point2d topLeft;
    Point2d bottomRight;
    // Must match the stored order: panel, then top with left, then bottom with right.
    ar >> read.m_panel >> topLeft >> bottomRight;
    // The setters fill the base ends and the copies together, so the two agree after loading.
    read.SetTop(topLeft.x);
    read.SetLeft(topLeft.y);
    read.SetBot(bottomRight.x);
    read.SetRight(bottomRight.y);
    read.LoadCurveItems(ar, schema);
    *this = read;
}

void CSailRadialCut::SetTop(double v)
{
    m_copyTop = v;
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

// Compares the copies, not the base ends.
bool CSailRadialCut::gt_vert(const CSailRadialCut& other) const
{
    return cutorder::SecondEndAbove(m_copyBot, m_copyRight, other.m_copyBot, other.m_copyLeft);
}

// Both sets of ends must lie within 0 to 100, which also rejects NaN. A seam whose base ends are
// all 0 is invalid, yet 0, 100, 0, 0 passes.
bool CSailRadialCut::IsValid() const
{
    const double top = CSailCut::GetTop();
    const double bottom = CSailCut::GetBottom();
    const double left = CSailCut::GetLeft();
    const double right = CSailCut::GetRight();
    for (const double v : {top, bottom, left, right, m_copyTop, m_copyLeft, m_copyBot, m_copyRight})
        if (!IsPercent(v))
            return false;
    return top != 0.0 || bottom != 0.0 || left != 0.0 || right != 0.0;
}
