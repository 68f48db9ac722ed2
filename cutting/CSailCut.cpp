// A cut's end points and curve description, with the copy rules the layout relies on.
#include "cutting/CSailCut.h"

namespace {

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
    : m_top(other.m_top), m_bottom(other.m_bottom), m_left(other.m_left), m_right(other.m_right)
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

void CSailCut::InitCurvesDefault()
{
    m_depth = 0.0;
    m_position = 0.5;
    m_userCurved = false;
    m_userCustomCurved = false;
    ResetCustomCurve(m_customCurve);
    m_bezierCurved = false;
    m_t1 = Point2d(0.2, 0.05);
    m_t2 = Point2d(0.8, 0.05);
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
