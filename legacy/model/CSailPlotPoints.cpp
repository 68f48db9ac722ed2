// The plot points of a legacy sail's details: battens with the leech through their
// ends, draft stripes, windows, the maker's mark and reefs, and the mainsail's batten
// points along its roach leech.
#include "legacy/model/CSail.h"

#include <cmath>

namespace {

constexpr char kBattenCode = 'B';
constexpr char kDraftCode = 'D';
constexpr char kWindowCode = 'W';
constexpr char kMarkCode = 'M';
constexpr char kReefCode = 'R';
constexpr WORD kLeechEndFlag = 2;
constexpr WORD kLuffEndFlag = 1;
constexpr WORD kPlainFlag = 0;
// Plotted ends sit inside the edges: a batten's leech end 0.75 forward, luff ends 0.25
// aft (a full batten's luff end gets it twice), stripe and reef leech ends 0.5.
constexpr double kBattenLeechInset = 0.75;
constexpr double kLuffInset = 0.25;
constexpr double kLeechInset = 0.5;
// The leech point of a batten end lies 0.25 aft of the plotted one.
constexpr double kLeechPointOutset = 0.25;
constexpr int kStraightLeechPoints = 6;

// Takes a zero-based index and stores it one-based, so the first batten is number 1. The position
// holds x and height; depth is not plotted.
void Plot(CPlotPnts& list, char code, int index, double x, double z, WORD flag)
{
    list.Add(new CPlotPnt(code, index + 1, {x, z}, flag));
}

} // namespace

// Rebuilds the whole list from the details. The battens come first because the stripes and reefs
// of a battened main end on the leech curve that the battens define.
void CSail::ComputePlotPoints()
{
    plotPoints.RemoveAll();
    const double leechAngle = std::atan((clewX - head.x) / (head.z - clewHeight));
    CDetails& details = base.details;
    CBattens& battens = details.battens;
    const int n = battens.GetInUse();
    // One point per batten plus the head and the clew, so batten m sits at point m + 1.
    if (n > 0)
        leechCurve.SetPointCount(n + 2);

    // The straight leech on the surface.
    CPoly3 straight;
    BuildSurfaceLine(straight, kStraightLeechPoints, ClewPoint(), head);
    ChordSpline3d straightLeech;
    straightLeech.Bind(straight);
    const ChordSpline3d& luffSpline = luff.GetSpline();
    const ChordSpline3d& leechSpline = leech.GetSpline();

    for (int m = 0; m < n; ++m) {
        CBatten& b = *battens.Get(m);
        point3d& leechEnd = b.leechEnd;
        point3d& luffEnd = b.innerEnd;
        // Battens placed from the leech start on the straight leech, counted from the clew, and
        // are carried square out to the real leech. A full batten with no leech position is placed
        // from the luff further down.
        if (b.full == 0 || b.leechPosition > 0) {
            const point3d p = straightLeech.PointAtFraction(b.leechPosition);
            leechEnd = leechSpline.PointInRotatedFrame(p, -leechAngle);
        }
        if (b.full == 0) {
            // Length and angle are laid off in plan from the true leech, before its inset. At
            // angle 0 a leech end at x = 500 and a length of 200 put the inner end at 300.
            luffEnd = {leechEnd.x - std::cos(b.angle) * b.length, 0, leechEnd.z - std::sin(b.angle) * b.length};
            // A batten too long for the sail would pass the luff, so it is cut to end just aft of
            // it.
            if (luff.PointAtHeight(luffEnd.z).x > luffEnd.x) {
                luffEnd = luffSpline.PointInRotatedFrame(leechEnd, -b.angle);
                luffEnd.x += kLuffInset;
            }
            leechEnd.x -= kBattenLeechInset;
        } else if (b.leechPosition > 0) {
            // The line to the luff must start from the leech end before that end is moved inwards.
            luffEnd = luffSpline.PointInRotatedFrame(leechEnd, -b.angle);
            leechEnd.x -= kBattenLeechInset;
            luffEnd.x += kLuffInset;
            // The luff height as a fraction of the head is filled in only when none has been set.
            if (!(b.fullValue > 0))
                b.fullValue = luffEnd.z / head.z;
        } else {
            luffEnd.z = b.fullValue * head.z;
            luffEnd.y = 0;
            // This inset moves the start of the line to the leech; the second one below moves only
            // the plotted end.
            luffEnd.x = luff.PointAtHeight(luffEnd.z).x + kLuffInset;
            leechEnd = leechSpline.PointInRotatedFrame(luffEnd, b.angle);
            leechEnd.x -= kBattenLeechInset;
            luffEnd.x += kLuffInset;
            b.fullValue = luffEnd.z / head.z;
        }
        Plot(plotPoints, kBattenCode, m, leechEnd.x, leechEnd.z, kLeechEndFlag);
        Plot(plotPoints, kBattenCode, m, luffEnd.x, luffEnd.z, b.full != 0 ? kLuffEndFlag : kPlainFlag);
        // Gives back part of the inset: a leech at 500 is plotted at 499.25 and passes its curve
        // point at 499.5.
        leechCurve.SetPoint(m + 1, {leechEnd.x + kLeechPointOutset, leechEnd.y, leechEnd.z});
    }
    if (leechCurve.GetPointCount() > 0 && n > 0) {
        // The leech curve runs from the head to the clew.
        leechCurve.SetEnds(leech.GetLastPoint(), leech.GetFirstPoint());
        // Set here because later queries of the leech curve use it to choose between the segment
        // seams and the plain points.
        leechCurve.useSeams = battens.leechSettingB;
        const int arcs = battens.leechSettingA != 0 && battens.leechSettingB != 0 ? 1 : 0;
        leechCurve.Build(battens.leechRatio, arcs, this);
    }

    const int battened = IsBattenedMain();
    // On a battened main the end is moved to the batten leech along the line to the luff point; on
    // other sails it stays on the leech.
    const auto leechPointTowards = [&](point3d l, const point3d& u) {
        return battened != 0 ? leechCurve.PointOnLine(l, u, this) : l;
    };
    const CDraftStripes& stripes = details.draftStripes;
    for (int i = 0; i < stripes.GetInUse(); ++i) {
        const double h = stripes.heights[i] * head.z;
        const point3d u = luff.PointAtHeight(h);
        const point3d l = leechPointTowards(leech.PointAtHeight(h), u);
        Plot(plotPoints, kDraftCode, i, l.x - kLeechInset, l.z, kPlainFlag);
        Plot(plotPoints, kDraftCode, i, u.x + kLuffInset, h, kLuffEndFlag);
    }
    // Position 0 is the luff and 1 the leech, so 0.25 lies a quarter of the way aft.
    const auto plotAcross = [&](char code, int i, const CBrel6SailWindow& w) {
        const double v = w.height * head.z;
        const point3d l = leech.PointAtHeight(v);
        const point3d u = luff.PointAtHeight(v);
        Plot(plotPoints, code, i, (l.x - u.x) * w.position + u.x, v, kPlainFlag);
    };
    for (int i = 0; i < details.windows.GetInUse(); ++i)
        plotAcross(kWindowCode, i, *details.windows.Get(i));
    // Each mark in use is plotted from the one makerMark record; only the index differs.
    for (int i = 0; i < details.GetMarksInUse(); ++i)
        plotAcross(kMarkCode, i, details.makerMark);
    for (int i = 0; i < details.reefs.GetInUse(); ++i) {
        const CReef& r = *details.reefs.Get(i);
        // Reef heights are used as they are, whereas stripe and window heights are fractions of
        // the head height.
        const point3d u = luff.PointAtHeight(r.luffHeight);
        const point3d l = leechPointTowards(leech.PointAtHeight(r.leechHeight), u);
        const double leechX = l.x - kLeechInset;
        const double luffX = u.x + kLuffInset;
        Plot(plotPoints, kReefCode, i, leechX, l.z, kPlainFlag);
        Plot(plotPoints, kReefCode, i, luffX, r.luffHeight, kLuffEndFlag);
        // Counts the gaps, not the points: three reef points make four gaps and lie at 0.25, 0.5
        // and 0.75 from leech to luff.
        const int c = r.reefPoints + 1;
        for (int k = 1; k < c; ++k) {
            const double f = static_cast<double>(k) / c;
            Plot(plotPoints, kReefCode, i, (luffX - leechX) * f + leechX,
                 f * (r.luffHeight - l.z) + l.z - r.pointDrop, kPlainFlag);
        }
    }
}

// The base version must run first, as it sets the batten ends and builds the leech curve that are
// measured here.
void CMainSail::ComputePlotPoints()
{
    CSail::ComputePlotPoints();
    if (IsBattenedMain() == 0)
        return;
    CBattens& battens = base.details.battens;
    for (int m = 0; m < battens.GetInUse(); ++m) {
        CBatten& b = *battens.Get(m);
        if (b.full == 0)
            continue;
        CSeam3D scratch;
        // Replaces a full batten's length by the relaxed distance over the surface, from the
        // batten leech to the inner end.
        b.length = scratch.GeodesicLength(this, 1, 0, leechCurve.PointOnLine(b.leechEnd, b.innerEnd, this), b.innerEnd);
    }
    const int inner = leechCurve.GetInnerCount();
    // The array holds plain pointers it owns, so the surplus points are deleted before SetSize
    // drops their slots.
    for (int i = inner + 1; i < battenPlotPoints.GetSize(); ++i)
        delete battenPlotPoints.GetAt(i);
    battenPlotPoints.SetSize(inner + 1);
    // Slots follow the leech curve's numbering, so slot 0, the head's place, is not filled.
    for (int i = 1; i <= inner; ++i) {
        const point3d p = leechCurve.GetPoint(i);
        SetPlotPoint(i, kBattenCode, {p.x, p.z});
        battenPlotPoints.GetAt(i)->word1 = 0;
    }
}

// An existing point only gets the new position and keeps its code and index; an empty or missing
// slot gets a new object, which the array then owns.
void CMainSail::SetPlotPoint(int index, char code, const point2d& position)
{
    if (index < battenPlotPoints.GetSize() && battenPlotPoints.GetAt(index) != nullptr) {
        battenPlotPoints.GetAt(index)->position = position;
        return;
    }
    battenPlotPoints.SetAtGrow(index, new CPlotPnt(code, index + 1, position, kLeechEndFlag));
}
