#include "analysis/mesh/mesher/MeshTools1D.h"

#include <cmath>
#include <vector>

namespace cm2::meshtools1D {
namespace {

// The most elements one spline is cut into.
constexpr double kMostElements = 1 << 20;

struct Xy {
    double x = 0.0;
    double y = 0.0;
};

Xy Lerp(const Xy& a, const Xy& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double Dist(const Xy& a, const Xy& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// One span of a centripetal Catmull-Rom spline from p1 to p2 (Barry and Goldman's
// pyramid). A missing outer neighbour at an end is extrapolated from the next three
// points (a parabola through them), or reflected from the far point when the curve has
// only two, so the end spans follow the curve's bend.
class Span {
public:
    Span(Xy p0, Xy p1, Xy p2, Xy p3, bool has0, bool has3) : m_p1(p1), m_p2(p2)
    {
        if (!has0 && has3)
            p0 = {3.0 * p1.x - 3.0 * p2.x + p3.x, 3.0 * p1.y - 3.0 * p2.y + p3.y};
        if (has0 && !has3)
            p3 = {3.0 * p2.x - 3.0 * p1.x + p0.x, 3.0 * p2.y - 3.0 * p1.y + p0.y};
        if (!has0 && !has3) {
            p0 = {2.0 * p1.x - p2.x, 2.0 * p1.y - p2.y};
            p3 = {2.0 * p2.x - p1.x, 2.0 * p2.y - p1.y};
        }
        if (Dist(p0, p1) == 0.0)
            p0 = {2.0 * p1.x - p2.x, 2.0 * p1.y - p2.y};
        if (Dist(p2, p3) == 0.0)
            p3 = {2.0 * p2.x - p1.x, 2.0 * p2.y - p1.y};
        m_p0 = p0;
        m_p3 = p3;
        m_t1 = std::sqrt(Dist(p0, p1));
        m_t2 = m_t1 + std::sqrt(Dist(p1, p2));
        m_t3 = m_t2 + std::sqrt(Dist(p2, p3));
    }

    // u in [0, 1] from p1 to p2.
    Xy At(double u) const
    {
        if (u <= 0.0)
            return m_p1;
        if (u >= 1.0)
            return m_p2;
        const double t = m_t1 + (m_t2 - m_t1) * u;
        const Xy a1 = Lerp(m_p0, m_p1, (t - 0.0) / (m_t1 - 0.0));
        const Xy a2 = Lerp(m_p1, m_p2, (t - m_t1) / (m_t2 - m_t1));
        const Xy a3 = Lerp(m_p2, m_p3, (t - m_t2) / (m_t3 - m_t2));
        const Xy b1 = Lerp(a1, a2, (t - 0.0) / (m_t2 - 0.0));
        const Xy b2 = Lerp(a2, a3, (t - m_t1) / (m_t3 - m_t1));
        return Lerp(b1, b2, (t - m_t1) / (m_t2 - m_t1));
    }

private:
    Xy m_p0, m_p1, m_p2, m_p3;
    double m_t1 = 0.0, m_t2 = 0.0, m_t3 = 0.0;
};

// A sampled span: the parameters, and at each the running count of elements (the
// integral of ds / h).
struct Samples {
    std::vector<double> u;
    std::vector<double> count;
};

Samples SampleSpan(const Span& span, double h1, double h2, unsigned maxPasses)
{
    Samples best;
    double previousLength = -1.0;
    int n = 32;
    for (unsigned pass = 0; pass < maxPasses; ++pass, n *= 2) {
        Samples s;
        s.u.reserve(static_cast<size_t>(n) + 1);
        s.count.reserve(static_cast<size_t>(n) + 1);
        std::vector<double> lengths(static_cast<size_t>(n) + 1, 0.0);
        Xy last = span.At(0.0);
        for (int i = 1; i <= n; ++i) {
            const Xy p = span.At(static_cast<double>(i) / n);
            lengths[static_cast<size_t>(i)] = lengths[static_cast<size_t>(i) - 1] + Dist(last, p);
            last = p;
        }
        const double length = lengths.back();
        double count = 0.0;
        for (int i = 0; i <= n; ++i) {
            if (i > 0) {
                // The size runs linearly with the arc length from one point's to the next's.
                const double sa = lengths[static_cast<size_t>(i) - 1], sb = lengths[static_cast<size_t>(i)];
                const double ha = length > 0.0 ? h1 + (h2 - h1) * sa / length : h1;
                const double hb = length > 0.0 ? h1 + (h2 - h1) * sb / length : h2;
                count += (sb - sa) * 0.5 * (1.0 / ha + 1.0 / hb);
            }
            s.u.push_back(static_cast<double>(i) / n);
            s.count.push_back(count);
        }
        best = std::move(s);
        if (previousLength >= 0.0 && std::fabs(length - previousLength) <= 1e-9 * length)
            break;
        previousLength = length;
    }
    return best;
}

} // namespace

int mesh_spline(dense2D<double>& pos, const dense1D<unsigned>& indices, const dense1D<float>& sizes, bool,
                dense1D<unsigned>& indicesOut, dense1D<double>& params, unsigned maxPasses)
{
    indicesOut.clear();
    params.clear();
    if (indices.size() < 2 || pos.rows() < 2)
        return -1;
    for (unsigned i : indices)
        if (i >= pos.cols() || i >= sizes.size())
            return -1;
    if (maxPasses == 0)
        maxPasses = 1;
    // The curve's points: the list without its repeated ends, and repeated points once.
    std::vector<unsigned> points;
    for (size_t k = 1; k + 1 < indices.size(); ++k) {
        const unsigned c = indices[k];
        if (!points.empty()) {
            const unsigned b = points.back();
            if (b == c || (pos(0, b) == pos(0, c) && pos(1, b) == pos(1, c)))
                continue;
        }
        points.push_back(c);
    }
    if (points.empty())
        points.push_back(indices.front());
    const unsigned first = points.front();
    const unsigned last = indices.size() > 2 ? indices[indices.size() - 2] : indices.back();
    if (points.size() == 1) {
        indicesOut.push_back(first);
        params.push_back(0.0);
        if (last != first) {
            indicesOut.push_back(last);
            params.push_back(1.0);
        }
        return 0;
    }
    auto at = [&](unsigned c) { return Xy{pos(0, c), pos(1, c)}; };
    // A size of 0 or less, or not a number, gives its span a single element.
    auto size = [&](unsigned c, double chord) {
        const double h = sizes[c];
        return h > 0.0 && std::isfinite(h) ? h : std::max(chord, 1e-300);
    };
    std::vector<Span> spans;
    std::vector<Samples> samples;
    double total = 0.0;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const bool has0 = k > 0, has3 = k + 2 < points.size();
        const Xy p1 = at(points[k]), p2 = at(points[k + 1]);
        spans.emplace_back(has0 ? at(points[k - 1]) : p1, p1, p2, has3 ? at(points[k + 2]) : p2, has0, has3);
        const double chord = Dist(p1, p2);
        samples.push_back(SampleSpan(spans.back(), size(points[k], chord), size(points[k + 1], chord), maxPasses));
        total += samples.back().count.back();
    }
    // Sizes a folded or collapsed surface can give (a few millionths of the curve, or
    // less) would ask for more nodes than memory holds: such a request is refused
    // before anything is appended, not run until memory runs out.
    if (!std::isfinite(total) || total > kMostElements)
        return -1;
    const long elements = std::max(1L, std::lround(total));
    indicesOut.push_back(first);
    params.push_back(0.0);
    size_t span = 0, sample = 1;
    double before = 0.0; // the count at the start of the current span
    for (long e = 1; e < elements; ++e) {
        const double target = total * static_cast<double>(e) / static_cast<double>(elements);
        while (span < spans.size()) {
            const Samples& s = samples[span];
            while (sample < s.u.size() && before + s.count[sample] < target)
                ++sample;
            if (sample < s.u.size())
                break;
            before += s.count.back();
            ++span;
            sample = 1;
        }
        if (span >= spans.size())
            break;
        const Samples& s = samples[span];
        const double c0 = before + s.count[sample - 1], c1 = before + s.count[sample];
        const double f = c1 > c0 ? (target - c0) / (c1 - c0) : 0.0;
        const Xy p = spans[span].At(s.u[sample - 1] + (s.u[sample] - s.u[sample - 1]) * f);
        const double column[2] = {p.x, p.y};
        pos.push_back(column, 2);
        indicesOut.push_back(static_cast<unsigned>(pos.cols() - 1));
        params.push_back(static_cast<double>(e) / static_cast<double>(elements));
    }
    indicesOut.push_back(last);
    params.push_back(1.0);
    return 0;
}

void indices_to_connectE2(const dense1D<unsigned>& indices, dense2D<unsigned>& edges)
{
    edges = dense2D<unsigned>(2, indices.size() > 1 ? indices.size() - 1 : 0);
    for (size_t k = 0; k + 1 < indices.size(); ++k) {
        edges(0, k) = indices[k];
        edges(1, k) = indices[k + 1];
    }
}

} // namespace cm2::meshtools1D
