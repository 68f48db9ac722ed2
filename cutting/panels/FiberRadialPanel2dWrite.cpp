// The radial fibre panel leaving through a cutting-file writer, drawn in the panel view
// and trimmed by its knockback and cut-out lines: the radial panel's own, with its
// paths as the cross fibre panel has them.
#include "cutting/panels/FiberRadialPanel2d.h"

#include "cutting/panels/detail/FibreOutput.h"
#include "cutting/panels/detail/FibrePieces.h"
#include "exchange/panelWriter.h"
#include "platform/Dc.h"

namespace {

bool HasFiberRadialLine(const Point2d* line, int n) { return line != nullptr && n > 0; }

} // namespace

Point2d FiberRadialPanel2d::Write(panelWriter& writer, const char* label, Point2d origin, bool endPattern, int value)
{
    // The base is handed false in place of endPattern because the fibre paths still have to follow
    // its lines into the writer; EndPattern comes after them, and only when the caller asked for
    // it.
    const Point2d r = RadialPanel2d::Write(writer, label, origin, false, value);
    fibreoutput::WritePaths(writer, paths, fibreMachine);
    if (endPattern)
        writer.EndPattern();
    return r;
}

void FiberRadialPanel2d::Draw(CDC* dc, int width, int height, Point2i origin, double scale)
{
    RadialPanel2d::Draw(dc, width, height, origin, scale);
    if (dc == nullptr || !seamsBuilt)
        return;
    // GetBoundingBox leaves these values alone when no line has a point, so starting from zero
    // gives an empty panel zero extent, which the next test turns away.
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    GetBoundingBox(min, max);
    // A panel without extent has no scale to fit it by.
    if (max.x - min.x <= 0.0 || max.y - min.y <= 0.0)
        return;
    if (!drawCutLines && !drawTriangles2d)
        return;
    fibreoutput::DrawnPanel drawn;
    for (const auto& path : paths)
        drawn.paths.push_back(path.get());
    // Both lines must hold a point, since the last one of each is read below at count - 1.
    drawn.poke = drawTriangles2d && hasPoke && HasFiberRadialLine(cuts.lines[TOP], cuts.counts[TOP]) &&
                 HasFiberRadialLine(cuts.lines[BOTTOM], cuts.counts[BOTTOM]);
    if (drawn.poke) {
        drawn.topEnd = cuts.lines[TOP][cuts.counts[TOP] - 1];
        drawn.pokePoint = pokePoint;
        drawn.bottomEnd = cuts.lines[BOTTOM][cuts.counts[BOTTOM] - 1];
    }
    std::vector<std::vector<Point2d>> allowance;
    for (int slot = 0; slot < kSlots; ++slot)
        if (HasFiberRadialLine(allowanceLines.lines[slot], allowanceLines.counts[slot]))
            allowance.emplace_back(allowanceLines.lines[slot], allowanceLines.lines[slot] + allowanceLines.counts[slot]);
    // Pointers are taken only once allowance has stopped growing, as an emplace_back could move
    // its elements. The list must also outlive the DrawPaths call.
    for (const std::vector<Point2d>& line : allowance)
        drawn.allowanceLines.push_back(&line);
    fibreoutput::DrawPaths(dc, fibreoutput::FitView(min, max, width, height, origin, scale), drawn);
}

bool FiberRadialPanel2d::TrimKnockbackCutout(int index, bool, bool)
{
    // A call without edge lines leaves the flag unset, so a later one can still trim.
    if (GetEdgeExtraLines().empty() || knockbackTrimmed)
        return false;
    // Read before the base trims, because trimming changes the cut lines this point comes from.
    Point2d r(0.0, 0.0);
    for (int slot : {LEFT, RIGHT, BOTTOM}) {
        if (HasFiberRadialLine(cuts.lines[slot], cuts.counts[slot])) {
            r = cuts.lines[slot][0];
            break;
        }
    }
    // The caller's two flags are ignored: the other chains trim the panel and the indexed one is
    // not cut into the lines.
    const bool result = Panel2d::TrimKnockbackCutout(index, true, false);
    if (result && !pathsTrimmedByTurns)
        fibrepieces::TrimPathsBehindKnockback(*this, index, r, paths);
    // Set even when nothing changed, so the trim is attempted once.
    knockbackTrimmed = true;
    return result;
}
