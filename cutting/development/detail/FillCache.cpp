/*
 * Keeps the geodesic lines of a zone's seams, so that a repaint with unchanged input copies them
 * instead of laying them again. The caller takes a digest of the surface with SurfaceKey and
 * passes it to SeamLineOf with the seam's index and ends. A changed digest or another surface
 * empties the whole store, while a changed end, count or exponent relays that one seam.
 */
#include "cutting/development/detail/FillCache.h"

#include "geometry/NewArray.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/SailSurface.h"

#include <cstring>

namespace fillcache {

namespace {

// FNV-1a over the bytes of each value.
void Mix(std::uint64_t& h, std::int64_t v)
{
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
}

} // namespace

std::uint64_t SurfaceKey(SailSurface& surface)
{
    std::uint64_t h = 14695981039346656037ull;
    // A spinnaker's lines follow the step its geodesic is switched to, which a
    // cross-cut development of the spinnaker changes between repaints.
    Mix(h, surface.GetSpin() ? 1 : 0);
    Mix(h, surface.GetHybridCross() ? 1 : 0);
    for (auto it = surface.rbegin(); it != surface.rend(); ++it) {
        const CubicBezierPatch* patch = *it;
        // The marker gives a missing patch a value of its own, so a gap in the list still changes
        // the digest.
        Mix(h, patch != nullptr ? 1 : 0);
        for (int row = 0; patch != nullptr && row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                const Point3i p = patch->GetControlPoint(row, col);
                Mix(h, p.x);
                Mix(h, p.y);
                Mix(h, p.z);
            }
    }
    return h;
}

std::vector<Point3i> SeamLineOf(CrossFill& fill, SailSurface& surface, std::uint64_t key, int k, Point3i from,
                                Point3i to, int& count, double exponent)
{
    if (fill.surface != &surface || fill.surfaceKey != key) {
        fill.seams.clear();
        fill.surface = &surface;
        fill.surfaceKey = key;
    }
    if (k < 0)
        return {};
    const size_t i = static_cast<size_t>(k);
    if (i >= fill.seams.size())
        fill.seams.resize(i + 1);
    SeamLine& kept = fill.seams[i];
    // A new slot holds an empty line, so it is laid here; a line that came back empty is tried
    // again on the next call.
    if (kept.count != count || kept.exponent != exponent || !(kept.from == from) || !(kept.to == to) ||
        kept.line.empty()) {
        // The call overwrites n with the number laid. The count asked is what gets stored, or the
        // same request would miss next time.
        int n = count;
        kept.line = newarray::Take(surface.ComputeGeodesic(from, to, n, exponent), n);
        kept.from = from;
        kept.to = to;
        kept.count = count;
        kept.exponent = exponent;
        ++fill.laid;
    }
    count = static_cast<int>(kept.line.size());
    return kept.line;
}

} // namespace fillcache
