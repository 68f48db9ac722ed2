// The seam edge re-shaping: both edges laid along their chords, the reference edge
// scaled to the other's chord length and read through a spline at the other edge's
// stations, and the difference handed out whole or in halves.
#include "cutting/detail/SeamEdgeReshape.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/HArray.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace seamedgereshape {

namespace {

// The half of the edge difference each edge takes when doubling.
constexpr double kHalf = 0.5;

// The vertical frame works on (y, x): its angles are atan(dx / dy) and its rotations
// run the other way, which swapping the coordinates gives with the same code.
Point2d ToFrame(const Point2d& p, Frame frame) { return frame == Frame::alongX ? p : Point2d(p.y, p.x); }
Point2d FromFrame(const Point2d& p, Frame frame) { return ToFrame(p, frame); }

// The chord's angle in the frame; a chord without extent across gives 0.
double ChordAngle(const Point2d& chord) { return chord.x == 0.0 ? 0.0 : std::atan(chord.y / chord.x); }

bool Finite(const Point2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

std::optional<Edges> Reshape(std::span<const Point2d> reference, std::span<const Point2d> other,
                             const Settings& settings)
{
    const size_t n = reference.size();
    const size_t m = other.size();
    if (n < 2 || m < 2)
        return std::nullopt;
    const Frame frame = settings.frame;
    std::vector<Point2d> p(n);
    std::vector<Point2d> q(m);
    for (size_t i = 0; i < n; ++i)
        p[i] = ToFrame(reference[i], frame);
    for (size_t j = 0; j < m; ++j)
        q[j] = ToFrame(other[j], frame);
    const Point2d pFirst = p.front();
    const Point2d pLast = p.back();

    // The half turn looks at the sail panel's own x in either frame.
    const bool turned = settings.halfTurn && reference.front().x > reference.back().x;
    if (turned)
        for (Point2d& point : p)
            point = pFirst + point.rotate(modelunits::kPi);

    const Point2d start = p.front();
    const Point2d pChord = p.back() - start;
    const Point2d qChord = q.back() - q.front();
    const double pLength = pChord.norm();
    const double qLength = qChord.norm();
    // A chord of no length would scale the reference by infinity or onto one point.
    if (pLength == 0.0 || qLength == 0.0)
        return std::nullopt;
    const double alpha = ChordAngle(pChord);
    const double scale = qLength / pLength;
    double beta = ChordAngle(qChord);
    if ((settings.mode == Mode::halves || settings.quadrantTurn) && frame == Frame::alongX && beta < 0.0 &&
        qChord.x < 0.0)
        beta += modelunits::kPi;
    // The arctangent keeps a chord's line but not its sense: two sides of a vertical
    // seam laid against each other must run the same way, or the reference is read at
    // stations it never reaches and the difference is no seam's shape. A corner panel
    // of a vertical zone may develop its side across the frame, along x, where either
    // sense can come out. (Seams along x keep their own quadrant rules above.)
    if (frame == Frame::alongY && pChord.rotate(-alpha).x * qChord.rotate(-beta).x < 0.0)
        beta += modelunits::kPi;

    const HArrayOwner table(HArray::Alloc(static_cast<long long>(n), 2));
    const HArrayOwner at(HArray::Alloc(static_cast<long long>(m), 1));
    if (table == nullptr || at == nullptr)
        return std::nullopt;
    for (size_t i = 0; i < n; ++i) {
        const Point2d laid = (p[i] - start).rotate(-alpha) * scale;
        HArray::At(table.get(), static_cast<int>(i + 1), 1) = laid.x;
        HArray::At(table.get(), static_cast<int>(i + 1), 2) = laid.y;
    }
    const Point2d qStart = q.front();
    std::vector<Point2d> laidOther(m);
    for (size_t j = 0; j < m; ++j) {
        laidOther[j] = (q[j] - qStart).rotate(-beta);
        HArray::Value(at.get(), static_cast<long long>(j)) = laidOther[j].x;
    }
    const HArrayOwner spline(GeomUtil::SmoothSpline(table.get(), nullptr, 0.0, at.get(), 0));
    if (spline == nullptr || HArray::Rows(spline.get()) < static_cast<int>(m))
        return std::nullopt;

    Edges out;
    out.other.reserve(m);
    if (settings.mode == Mode::halves)
        out.reference.reserve(m);
    for (size_t j = 0; j < m; ++j) {
        const double x = laidOther[j].x;
        const double difference = laidOther[j].y - HArray::At(spline.get(), static_cast<int>(j + 1), 2);
        if (settings.mode == Mode::flatten) {
            out.other.push_back(Point2d(x, difference).rotate(beta) + qStart);
            continue;
        }
        out.other.push_back(Point2d(x, kHalf * difference).rotate(beta) + qStart);
        Point2d r = Point2d(x, -kHalf * difference).rotate(alpha) + start;
        if (turned)
            r = pFirst + r.rotate(modelunits::kPi);
        out.reference.push_back(r);
    }
    if (settings.mode == Mode::flatten)
        out.reference = {pFirst, pLast};
    else if (!turned && settings.keepReferenceEnd)
        out.reference.back() = pLast;

    for (Point2d& point : out.other)
        point = FromFrame(point, frame);
    for (Point2d& point : out.reference)
        point = FromFrame(point, frame);
    for (const Point2d& point : out.other)
        if (!Finite(point))
            return std::nullopt;
    for (const Point2d& point : out.reference)
        if (!Finite(point))
            return std::nullopt;
    return out;
}

bool ReshapePanels(Panel2d* referencePanel, int referenceEdge, Panel2d* otherPanel, int otherEdge,
                   const Settings& settings)
{
    if (referencePanel == nullptr || otherPanel == nullptr || referencePanel->GetType() != Panel2d::radial ||
        otherPanel->GetType() != Panel2d::radial)
        return false;
    const std::span<Point2d> p = CutLine(referencePanel, referenceEdge);
    const std::span<Point2d> q = CutLine(otherPanel, otherEdge);
    if (p.empty() || q.empty())
        return false;
    const std::optional<Edges> out = Reshape(p, q, settings);
    if (!out)
        return false;
    ReplaceCutLine(referencePanel, referenceEdge, out->reference);
    ReplaceCutLine(otherPanel, otherEdge, out->other);
    return true;
}

std::span<Point2d> CutLine(Panel2d* panel, int edge)
{
    if (panel == nullptr || (panel->GetType() != Panel2d::radial && panel->GetType() != Panel2d::cross))
        return {};
    int n = 0;
    Point2d* line = panel->GetCutPoints(edge, n);
    if (line == nullptr || n <= 0)
        return {};
    return std::span<Point2d>(line, static_cast<size_t>(n));
}

bool ReplaceCutLine(Panel2d* panel, int edge, const std::vector<Point2d>& line)
{
    if (panel == nullptr)
        return false;
    int count = 0;
    if (panel->GetType() == Panel2d::radial) {
        Point2d* copy = newarray::Copy(line, count);
        static_cast<RadialPanel2d*>(panel)->SetCut(edge, copy, count);
        return true;
    }
    if (panel->GetType() == Panel2d::cross) {
        Point2d* copy = newarray::Copy(line, count);
        static_cast<CrossPanel2d*>(panel)->SetCut(edge, copy, count);
        return true;
    }
    return false;
}

namespace {

// A seam line's two ends on the sail.
struct Ends {
    Point3d first;
    Point3d last;
};

// The count by reference, so that it is read after the getter that fills it, whatever
// order a call's arguments are evaluated in: EndsOf(panel->GetExtra3d(n), n).
std::optional<Ends> EndsOf(const Point3i* line, const int& n)
{
    if (line == nullptr || n < 2)
        return std::nullopt;
    return Ends{Point3d(line[0]), Point3d(line[n - 1])};
}

// How far apart two lines' ends lie, whichever way each runs.
double Apart(const Ends& x, const Ends& y)
{
    return std::min((x.first - y.first).norm() + (x.last - y.last).norm(),
                    (x.first - y.last).norm() + (x.last - y.first).norm());
}

} // namespace

SharedSides SharedSeam(Panel2d* a, int aEdge, Panel2d* b, bool aFixed)
{
    constexpr int kLeftEdge = 1;
    const SharedSides given{aEdge, kLeftEdge};
    if (a == nullptr || b == nullptr || a->GetType() != Panel2d::radial || b->GetType() != Panel2d::radial)
        return given;
    auto* first = static_cast<RadialPanel2d*>(a);
    auto* second = static_cast<RadialPanel2d*>(b);
    // With added parts on both its sides a's fourth line may hold either, and its right
    // line the added right part: left as given.
    if (!first->IsExtraRight() && first->GetnRightExtra() > 0)
        return given;
    // Each candidate line's ends on the sail.
    std::vector<std::pair<int, Ends>> mine, theirs;
    int n = 0;
    {
        const std::unique_ptr<Point3i[]> right(first->GetRight3d(n));
        if (const std::optional<Ends> e = EndsOf(right.get(), n))
            mine.emplace_back(RadialPanel2d::RIGHT, *e);
    }
    if (first->GetnRightExtra() > 0 && first->IsExtraRight()) {
        // The panel's own points.
        if (const std::optional<Ends> e = EndsOf(first->GetExtra3d(n), n))
            mine.emplace_back(RadialPanel2d::EXTRA, *e);
    }
    {
        const std::unique_ptr<Point3i[]> left(second->GetLeft3d(n));
        if (const std::optional<Ends> e = EndsOf(left.get(), n))
            theirs.emplace_back(kLeftEdge, *e);
    }
    if (!second->IsExtraRight()) {
        if (const std::optional<Ends> e = EndsOf(second->GetExtra3d(n), n))
            theirs.emplace_back(RadialPanel2d::EXTRA, *e);
    }
    const auto apart = [&](const SharedSides& sides) -> std::optional<double> {
        const auto x = std::find_if(mine.begin(), mine.end(), [&](const auto& c) { return c.first == sides.a; });
        const auto y = std::find_if(theirs.begin(), theirs.end(), [&](const auto& c) { return c.first == sides.b; });
        if (x == mine.end() || y == theirs.end())
            return std::nullopt;
        return Apart(x->second, y->second);
    };
    // The given pair wins a tie; one that cannot be measured (a's fourth line that is
    // its added left part) wins nothing.
    const std::optional<double> asGiven = apart(given);
    SharedSides best = given;
    double closest = asGiven ? *asGiven : std::numeric_limits<double>::infinity();
    for (const auto& x : mine)
        for (const auto& y : theirs) {
            if (aFixed && x.first != aEdge)
                continue;
            const double d = Apart(x.second, y.second);
            if (d < closest) {
                closest = d;
                best = SharedSides{x.first, y.first};
            }
        }
    return best;
}

int SeamSideOnLine(Panel2d* a, int aEdge, const Point3i* line, int n)
{
    const std::optional<Ends> seam = EndsOf(line, n);
    if (!seam || a == nullptr || a->GetType() != Panel2d::radial)
        return aEdge;
    auto* panel = static_cast<RadialPanel2d*>(a);
    // Only an added part on the right side can hold the seam.
    if (panel->GetnRightExtra() <= 0 || !panel->IsExtraRight())
        return aEdge;
    int count = 0;
    const std::unique_ptr<Point3i[]> right(panel->GetRight3d(count));
    const std::optional<Ends> rightEnds = EndsOf(right.get(), count);
    // The panel's own points.
    const std::optional<Ends> addedEnds = EndsOf(panel->GetExtra3d(count), count);
    if (!rightEnds || !addedEnds)
        return aEdge;
    const double toRight = Apart(*rightEnds, *seam);
    const double toAdded = Apart(*addedEnds, *seam);
    if (toRight == toAdded)
        return aEdge;
    return toRight < toAdded ? RadialPanel2d::RIGHT : RadialPanel2d::EXTRA;
}

bool DoubleVerticalSeam(Panel2d* a, Panel2d* b, const Settings& settings)
{
    constexpr int kTopEdge = 2;
    if (a == nullptr || a->GetType() != Panel2d::radial)
        return false;
    auto* first = static_cast<RadialPanel2d*>(a);
    const int right = first->GetnRightExtra() > 0 ? RadialPanel2d::EXTRA : RadialPanel2d::RIGHT;
    const SharedSides sides = SharedSeam(a, right, b);
    if (!ReshapePanels(a, sides.a, b, sides.b, settings))
        return false;
    // The top corner lies at the end of the side's last part; a seam found in its first
    // part ends short of it, on the leech.
    const std::span<Point2d> top = CutLine(a, kTopEdge);
    const std::span<Point2d> edge = CutLine(a, sides.a);
    if (sides.a == right && !top.empty() && !edge.empty())
        top.back() = edge.back();
    return true;
}

} // namespace seamedgereshape
