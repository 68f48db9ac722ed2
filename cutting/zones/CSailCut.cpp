// A cut's end points and curve description, with the copy rules the layout relies on,
// its record and the order of cuts down a zone.
#include "cutting/zones/CSailCut.h"

#include "cutting/zones/detail/CutOrder.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CSailCut, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

// The Bezier handles of a new cut. Records of schemas 2 and 3 hold handles that are
// read past: such a cut loads with these.
const Point2d kDefaultT1(0.2, 0.05);
const Point2d kDefaultT2(0.8, 0.05);

// The custom curve of a new cut: flat along the cut.
void ResetCustomCurve(CEditableCurve& curve)
{
    Point2d flat[3] = {Point2d(0.0, 0.0), Point2d(0.5, 0.0), Point2d(1.0, 0.0)};
    curve.SetPoints(flat, 3, false);
}

} // namespace

CSailCut::CSailCut()
{
    InitCurvesDefault();
}

CSailCut::CSailCut(double top, double bottom, double left, double right)
    : m_top(top), m_bottom(bottom), m_left(left), m_right(right)
{
    InitCurvesDefault();
}

CSailCut::CSailCut(const CSailCut& other)
    : CObject(), m_top(other.m_top), m_bottom(other.m_bottom), m_left(other.m_left), m_right(other.m_right)
{
    // A copied cut keeps its Bezier form and depth function but starts with a plain
    // depth curve and custom curve, as stored layouts were made with.
    InitCurvesDefault();
    CopyBezierAndDepthFunction(other);
}

CSailCut& CSailCut::operator=(const CSailCut& other)
{
    if (this == &other)
        return *this;
    m_top = other.m_top;
    m_bottom = other.m_bottom;
    m_left = other.m_left;
    m_right = other.m_right;
    CopyCurveData(other);
    return *this;
}

void CSailCut::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailCut));
    if (ar.IsStoring()) {
        ar << m_top << m_bottom << m_left << m_right;
        StoreCurveItems(ar);
        ar << m_bezierCurved;
        ar << m_bezierMidHandle << m_bezierMid;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Read into a copy, so that a record cut short changes nothing.
    CSailCut read;
    read = *this;
    ar >> read.m_top >> read.m_bottom >> read.m_left >> read.m_right;
    read.LoadCurveItems(ar, schema);
    if (schema > 1 && schema < 4) {
        read.m_t1 = kDefaultT1;
        read.m_t2 = kDefaultT2;
    }
    if (schema > 3)
        ar >> read.m_bezierCurved;
    if (schema > 4)
        ar >> read.m_bezierMidHandle >> read.m_bezierMid;
    *this = read;
}

void CSailCut::StoreCurveItems(CArchive& ar)
{
    ar << m_userCurved << m_depth << m_position << m_t1 << m_t2;
    ar << m_userCustomCurved;
    m_customCurve.Serialize(ar);
}

void CSailCut::LoadCurveItems(CArchive& ar, UINT schema)
{
    if (schema > 1)
        ar >> m_userCurved >> m_depth >> m_position >> m_t1 >> m_t2;
    if (schema > 2) {
        ar >> m_userCustomCurved;
        m_customCurve.Serialize(ar);
    }
}

void CSailCut::InitCurvesDefault()
{
    m_depth = 0.0;
    m_position = 0.5;
    m_userCurved = false;
    m_userCustomCurved = false;
    ResetCustomCurve(m_customCurve);
    m_bezierCurved = false;
    m_t1 = kDefaultT1;
    m_t2 = kDefaultT2;
    m_bezierMid = Point2d(0.5, 0.05);
    m_bezierMidHandle = 0.15;
    m_usesDepthFunction = false;
}

void CSailCut::CopyCurveData(const CSailCut& other)
{
    m_userCurved = other.m_userCurved;
    m_depth = other.m_depth;
    m_position = other.m_position;
    m_userCustomCurved = other.m_userCustomCurved;
    m_customCurve = other.m_customCurve;
    CopyBezierAndDepthFunction(other);
}

void CSailCut::CopyBezierAndDepthFunction(const CSailCut& other)
{
    m_bezierCurved = other.m_bezierCurved;
    m_t1 = other.m_t1;
    m_t2 = other.m_t2;
    m_bezierMid = other.m_bezierMid;
    m_bezierMidHandle = other.m_bezierMidHandle;
    m_usesDepthFunction = other.m_usesDepthFunction;
    m_depthFunction = other.m_depthFunction;
}

double CSailCut::GetDepthFromDepthFunctionAtT(double t) const
{
    for (size_t i = 1; i < m_depthFunction.size(); ++i) {
        const Point2d& a = m_depthFunction[i - 1];
        const Point2d& b = m_depthFunction[i];
        if (a.x <= t && t < b.x) {
            const double u = (t - a.x) / (b.x - a.x);
            return (1.0 - u) * a.y + u * b.y;
        }
    }
    return 0.0;
}

bool CSailCut::gt_vert(const CSailCut& other) const
{
    return cutorder::SecondEndAbove(m_bottom, m_right, other.m_bottom, other.m_left);
}
