// The line objects of a vector picture: the artwork as read, in its own plane (model x
// and z of the file), laid out into the picture's rectangle on demand.
#pragma once

#include "geometry/curves/CNURBSCurve.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

#include <memory>
#include <vector>

struct SailImageSegment {
    int first = 0;
    int second = 0;
    int colour = 0;
};

// The lists one layout appends to.
struct SailImageLayout {
    std::vector<Point2d> points;
    std::vector<int> colours;
    std::vector<SailImageSegment> segments;
};

class CSailImageLineBase {
public:
    static constexpr int kOpaqueBlack = static_cast<int>(0xFF000000u);
    // The most points one arc or curve lays out: their sweep and length come from the
    // file and can be far larger than the box that sets their scale.
    static constexpr int kMaxLinePoints = 100000;

    virtual ~CSailImageLineBase() = default;
    // Lays the line out into the rectangle from o to t with points about step apart.
    virtual void AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const = 0;
    virtual void ExtendBounds(Point2d& minimum, Point2d& maximum) const = 0;
    virtual std::unique_ptr<CSailImageLineBase> Clone() const = 0;

    // The artwork box of the owning picture.
    void setBB(const Point2d* minimum, const Point2d* maximum) { m_min = minimum; m_max = maximum; }

    int colour = kOpaqueBlack;

protected:
    // The factor per axis from the artwork box to the rectangle; 0 on an axis where
    // the box has no extent, so that a degenerate box never divides by zero.
    Point2d Scale(Point2d o, Point2d t) const;
    Point2d Map(Point2d q, Point2d scale, Point2d o) const;
    // Appends the colour and returns its index.
    static int AppendColour(SailImageLayout& layout, int colour);
    // Appends the points with a segment between each two that follow each other.
    static void AppendChain(SailImageLayout& layout, const std::vector<Point2d>& points, int colourIndex);

    const Point2d* m_min = nullptr;
    const Point2d* m_max = nullptr;
};

class CSailImagePolyline : public CSailImageLineBase {
public:
    void AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const override;
    void ExtendBounds(Point2d& minimum, Point2d& maximum) const override;
    std::unique_ptr<CSailImageLineBase> Clone() const override { return std::make_unique<CSailImagePolyline>(*this); }

    std::vector<Point2d> vertices;
};

class CSailImageArc : public CSailImageLineBase {
public:
    void AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const override;
    void ExtendBounds(Point2d& minimum, Point2d& maximum) const override;
    std::unique_ptr<CSailImageLineBase> Clone() const override { return std::make_unique<CSailImageArc>(*this); }

    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    // Radians.
    double start = 0.0;
    double end = 0.0;
    bool mirrored = false;

private:
    Point2d At(double angle) const;
};

// One cubic Bezier segment of the artwork; its plane is the control points' x and z.
class CSailImageBezierLine : public CSailImageLineBase {
public:
    // Sampled with the step as the longest chord.
    void AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const override;
    void ExtendBounds(Point2d& minimum, Point2d& maximum) const override;
    std::unique_ptr<CSailImageLineBase> Clone() const override { return std::make_unique<CSailImageBezierLine>(*this); }

    Point3d controlPoints[4];
};

// A NURBS curve of the artwork; its plane is the curve's x and z.
class CSailImageNURBLine : public CSailImageLineBase {
public:
    // Evaluated at evenly spaced parameters, about one point per step of its control
    // polygon's length; a curve of length 0 lays out its colour only.
    void AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const override;
    // By the box of its control points divided by their weights.
    void ExtendBounds(Point2d& minimum, Point2d& maximum) const override;
    std::unique_ptr<CSailImageLineBase> Clone() const override { return std::make_unique<CSailImageNURBLine>(*this); }

    CNURBSCurve curve;
};
