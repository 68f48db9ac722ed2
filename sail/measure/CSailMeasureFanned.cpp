// The luff and leech strips laid flat for cutting, the cosine rule they are laid with and
// the curve difference the broadseams take from two flat curves.
#include "sail/measure/CSailMeasure.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/HArray.h"
#include "geometry/CosineAngle.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/detail/PanelStrip.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kStripPoints = 11;
constexpr int kLeechStations = 11;

using Quad = std::array<Point2d, kStripPoints>;
using Distance = std::function<double(const Point3i&, const Point3i&)>;
using SlicePoints = std::function<std::vector<Point3i>(int slice)>;

Point2d Polar(double length, double angle) { return Point2d(length * std::cos(angle), length * std::sin(angle)); }

// The geodesic between two points with exactly count points; a straight line of as many
// points where the surface gives no such path. Its ends are the points given.
std::vector<Point3i> PathOf(SailSurface& surface, const Point3i& from, const Point3i& to, int count, double spacing)
{
    int n = count;
    std::unique_ptr<Point3i[]> g(surface.ComputeGeodesic(from, to, n, spacing));
    std::vector<Point3i> line;
    if (g != nullptr && n == count) {
        line.assign(g.get(), g.get() + n);
    } else {
        for (int k = 0; k < count; ++k)
            line.push_back(from + (to - from) * (static_cast<double>(k) / (count - 1)));
    }
    line.front() = from;
    line.back() = to;
    return line;
}

// The next corners of a strip laid flat quad by quad: each side turns from the heading of
// the quad's rung (luff side q to fold side f) by its angle in the quad.
double RungHeading(const Point2d& q, const Point2d& f) { return std::atan((q.x - f.x) / (q.y - f.y)); }
Point2d NextFoldCorner(const Point2d& f, double theta, double length, double alpha)
{
    return f + Polar(length, modelunits::kHalfPi - theta - alpha);
}
Point2d NextLuffCorner(const Point2d& q, double theta, double length, double beta)
{
    return q + Polar(length, beta - theta - modelunits::kHalfPi);
}

// Lays the strip between the edge and the fold line flat, slice by slice and quad by
// quad, from the six distances of each quad; the flat edge point of every station.
std::vector<Point2d> LayStrip(int stations, const SlicePoints& edge, const SlicePoints& fold, const Distance& dist,
                              bool mainsailStart)
{
    std::vector<Point2d> r(stations, Point2d(0.0, 0.0));
    Quad f{}, q{};
    for (int i = 1; i < stations; ++i) {
        const std::vector<Point3i> l = edge(i);
        const std::vector<Point3i> g = fold(i);
        for (int k = 1; k < kStripPoints; ++k) {
            const Point3i &l0 = l[k - 1], &l1 = l[k], &g0 = g[k - 1], &g1 = g[k];
            const double l0g1 = dist(l0, g1), l0g0 = dist(l0, g0), g0g1 = dist(g0, g1);
            const double l1g1 = dist(l1, g1), l0l1 = dist(l0, l1), l1g0 = dist(l1, g0);
            double alpha = 0.0, beta = 0.0, gamma = 0.0, unused1 = 0.0, unused2 = 0.0;
            CSailMeasure::cosine_rule(l0g1, l0g0, g0g1, alpha, unused1, unused2);
            CSailMeasure::cosine_rule(l1g0, l0l1, l0g0, beta, unused1, unused2);
            CSailMeasure::cosine_rule(l1g1, l0l1, l0g1, gamma, unused1, unused2);
            if (i == 1 && k == 1) {
                f[0] = Point2d(0.0, 0.0);
                f[1] = Point2d(g0g1, 0.0);
                if (mainsailStart) {
                    q[0] = Polar(l0g0, alpha);
                    q[1] = q[0] + Polar(l0l1, beta - modelunits::kHalfPi);
                } else {
                    q[0] = Point2d(0.0, 0.0);
                    q[1] = Polar(l0l1, gamma);
                }
                continue;
            }
            if (k == 1) {
                f[0] = f[kStripPoints - 1];
                q[0] = q[kStripPoints - 1];
            }
            const double theta = RungHeading(q[k - 1], f[k - 1]);
            f[k] = NextFoldCorner(f[k - 1], theta, g0g1, alpha);
            q[k] = NextLuffCorner(q[k - 1], theta, l0l1, beta);
        }
        r[i] = q[kStripPoints - 1];
        if (i == 1)
            r[0] = q[0];
    }
    return r;
}

// The fold station: p moved aft (or along offset) and onto the surface.
Point3i OnSurface(SailSurface& surface, Point3i p, bool& found)
{
    found = surface.GetOffset(p);
    return p;
}

} // namespace

double CosineRuleAngle(double a, double b, double c)
{
    if (a < 0.0 || b < 0.0 || c < 0.0)
        return 0.0;
    return modelunits::angleOfCosine((b * b + c * c - a * a) / (2.0 * b * c));
}

void CSailMeasure::cosine_rule(double a, double b, double c, double& A, double& B, double& C)
{
    if (a < b + c && b < a + c && c < a + b) {
        A = CosineRuleAngle(a, b, c);
        B = CosineRuleAngle(b, c, a);
        C = modelunits::kPi - A - B;
    } else if (a > b + c) {
        A = modelunits::kPi;
        B = C = 0.0;
    } else if (b > a + c) {
        B = modelunits::kPi;
        A = C = 0.0;
    } else {
        C = modelunits::kPi;
        A = B = 0.0;
    }
}

namespace {

// count edge points at even integer steps from zmin, the last at zmax or, at and above
// the corner's height, the corner itself.
std::vector<Point3i> EdgeStations(const std::function<Point3i(int z)>& at, const Point3i& corner, int zmin, int zmax,
                                  int count)
{
    count = std::max(count, 2);
    const int step = (zmax - zmin) / (count - 1);
    std::vector<Point3i> pts;
    for (int i = 0; i < count; ++i)
        pts.push_back(at(zmin + i * step));
    pts.back() = zmax < corner.z ? at(zmax) : corner;
    return pts;
}

} // namespace

std::vector<Point3i> CSailMeasure::GetLuffPoints(int zmin, int zmax, int count)
{
    return EdgeStations([this](int z) { return m_sail->GetLuffSurfaceZ(z, true); }, m_sail->GetHead(true, MAST_MAX_BEND),
                        zmin, zmax, count);
}

std::vector<Point3i> CSailMeasure::GetLeechPoints(int zmin, int zmax, int count)
{
    return EdgeStations([this](int z) { return m_sail->GetLeechAtZ(z, true); }, m_sail->GetHeadAft(), zmin, zmax,
                        count);
}

namespace {

// The fanned luff's settings, a genoa's kept apart: slices + 1 stations and where the fold
// line lies aft of the luff.
struct FoldSetting {
    int stations = 2;
    double position = 5.0;
    bool relative = true;
    // Model units aft of the luff: a percentage of the foot's fore-and-aft extent, or as
    // given.
    double Distance(const Point3i& tack, const Point3i& clew) const
    {
        return relative ? position * (clew.x - tack.x) / 100.0 : position;
    }
};

FoldSetting ReadFoldSetting(CBasicSail::SailType_t type)
{
    const bool genoa = type == CBasicSail::Genoa;
    GlobalSettings* settings = GetGlobalSettings();
    FoldSetting fold;
    settings->GetFannedLuffFoldPosition(fold.position, fold.relative, genoa);
    // A profile may store no slices: one slice still lays the strip.
    fold.stations = std::max(settings->GetNumFannedLuffSlices(genoa), 1) + 1;
    return fold;
}

} // namespace

Point2d* CSailMeasure::ComputeFannedLuff(int& n)
{
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    const FoldSetting fold = ReadFoldSetting(type);
    n = fold.stations;
    if (m_fannedLuffValid && static_cast<int>(m_fannedLuff.size()) == n)
        return m_fannedLuff.data();

    const bool spinnaker = type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
    SailSurface& surface = m_sail->GetSurface(spinnaker ? modelunits::kHalfPi : 0.0);
    const Point3i T = m_sail->GetOrigin(MAST_MAX_BEND);
    const Point3i C = m_sail->GetClewSurface();
    const Point3i H = m_sail->GetHead(true, MAST_MAX_BEND);
    const double D = fold.Distance(T, C);
    const Point3i aft(modelunits::truncate(D), 0, 0);
    const int dz = (H.z - T.z) / (n - 1);

    std::vector<Point3i>& L = m_fannedLuffEdge;
    std::vector<Point3i>& G = m_fannedLuffFold;
    L.assign(n, T);
    G.assign(n, T);
    bool found = false;
    if (type == CBasicSail::Main)
        G[0] = OnSurface(surface, T + aft, found);
    for (int i = 1; i < n; ++i) {
        L[i] = m_sail->GetLuffSurfaceZ(i * dz, false);
        G[i] = OnSurface(surface, L[i] + aft, found);
    }
    L[n - 1] = H;
    G[n - 1] = OnSurface(surface, H + aft, found);
    if (!found)
        G[n - 1] = m_sail->GetHeadAft();

    const auto geoDistance = [&surface](const Point3i& a, const Point3i& b) {
        int count = 0;
        return surface.ComputeGeoDistance(a, b, count);
    };
    std::vector<Point2d> r = LayStrip(
        n,
        [&](int i) {
            std::vector<Point3i> l = GetLuffPoints(L[i - 1].z, L[i].z, kStripPoints);
            l.front() = L[i - 1];
            l.back() = L[i];
            return l;
        },
        [&](int i) { return PathOf(surface, G[i - 1], G[i], kStripPoints, 1.0); }, geoDistance, type == CBasicSail::Main);

    const Point2d origin = r[0];
    for (Point2d& p : r)
        p = p - origin;
    const double dx = r[n - 1].x - r[0].x;
    const double phi = dx == 0.0 ? 0.0 : std::atan((r[n - 1].y - r[0].y) / dx);
    for (Point2d& p : r)
        p = p.rotate(-phi);
    m_fannedLuff = std::move(r);
    m_fannedLuffValid = true;
    return m_fannedLuff.data();
}

Point2d* CSailMeasure::ComputeFannedLeech(int& n)
{
    n = kLeechStations;
    if (m_fannedLeechValid)
        return m_fannedLeech.data();

    const CBasicSail::SailType_t type = m_sail->GetSailType();
    SailSurface& surface = m_sail->GetSurface(0.0);
    const Point3i T = m_sail->GetOrigin(MAST_MAX_BEND);
    const Point3i C = m_sail->GetClewSurface();
    const Point3i HA = m_sail->GetHeadAftSurface();
    const int dz = (HA.z - C.z) / (n - 1);
    const int reach = (C.x - T.x) / 20;
    Point3d towardsTack(T.x - C.x, T.y - C.y, T.z - C.z);
    const double len = towardsTack.norm();
    const Point3d offset = len > 0.0 ? towardsTack * (reach / len) : Point3d(0.0, 0.0, 0.0);
    const auto shifted = [&offset](const Point3i& p) {
        return Point3i(modelunits::roundHalfUp(p.x + offset.x), modelunits::roundHalfUp(p.y + offset.y),
                       modelunits::roundHalfUp(p.z + offset.z));
    };

    std::vector<Point3i>& E = m_fannedLeechEdge;
    std::vector<Point3i>& G = m_fannedLeechFold;
    E.assign(n, C);
    G.assign(n, C);
    bool found = false;
    for (int i = 1; i < n; ++i) {
        E[i] = m_sail->GetLeechAtZ(C.z + i * dz, true);
        G[i] = OnSurface(surface, shifted(E[i]), found);
    }
    E[n - 1] = HA;
    G[n - 1] = m_sail->GetHead(true, MAST_MAX_BEND);
    if (type == CBasicSail::GaffLow) {
        int count = 0;
        Point3i* head = GetHeadPoints(count);
        const double length = count > 1 ? GeomUtil::SumLength(head, count) : 0.0;
        if (length > offset.norm())
            G[n - 1] = GeomUtil::PointOnPolyLine(head, count, length - offset.norm());
    }

    const auto straight = [](const Point3i& a, const Point3i& b) { return (b - a).norm(); };
    std::vector<Point2d> r = LayStrip(
        n, [&](int i) { return GetLeechPoints(E[i - 1].z, E[i].z, kStripPoints); },
        [&](int i) { return PathOf(surface, G[i - 1], G[i], kStripPoints, 1.0); }, straight, false);

    const double phi = r[n - 1].x == 0.0 ? 0.0 : std::atan(r[n - 1].y / r[n - 1].x);
    for (Point2d& p : r)
        p = p.rotate(-phi);
    m_fannedLeech = std::move(r);
    m_fannedLeechValid = true;
    return m_fannedLeech.data();
}

namespace {

// The angle of a curve's chord, turned half a circle when it runs towards -x.
double ChordAngle(const Point2d* p, int n)
{
    const double dx = p[n - 1].x - p[0].x;
    const double dy = p[n - 1].y - p[0].y;
    double angle = dx == 0.0 ? 0.0 : std::atan(dy / dx);
    if (p[0].x > p[n - 1].x)
        angle += modelunits::kPi;
    return angle;
}

} // namespace

void CSailMeasure::flatten(Point2d*& a, int& na, Point2d*& b, int& nb)
{
    if (a == nullptr || b == nullptr || na < 3 || nb < 3)
        return;
    const double chordA = (a[na - 1] - a[0]).norm();
    const double chordB = (b[nb - 1] - b[0]).norm();
    // Scaling to a chord of no length has no answer: the curves stay as given.
    if (chordA == 0.0)
        return;
    const double scale = chordB / chordA;
    const double angleA = ChordAngle(a, na);
    const double angleB = ChordAngle(b, nb);

    const std::unique_ptr<double, decltype(&std::free)> data(GeomUtil::AllocHArray(na, 2), &std::free);
    const std::unique_ptr<double, decltype(&std::free)> at(GeomUtil::AllocHArray(nb, 1), &std::free);
    if (data == nullptr || at == nullptr)
        return;
    for (int i = 0; i < na; ++i) {
        const Point2d p = (a[i] - a[0]).rotate(-angleA) * scale;
        HArray::At(data.get(), i + 1, 1) = p.x;
        HArray::At(data.get(), i + 1, 2) = p.y;
    }
    std::vector<Point2d> tb(nb);
    for (int i = 0; i < nb; ++i) {
        tb[i] = (b[i] - b[0]).rotate(-angleB);
        HArray::Value(at.get(), i) = tb[i].x;
    }
    const std::unique_ptr<double, decltype(&std::free)> fit(GeomUtil::SmoothSpline(data.get(), nullptr, 0.0, at.get(), 0),
                                                            &std::free);
    if (fit == nullptr || HArray::Rows(fit.get()) != nb)
        return;

    auto* nextB = new Point2d[nb];
    for (int i = 0; i < nb; ++i) {
        const Point2d p(HArray::At(fit.get(), i + 1, 1), tb[i].y - HArray::At(fit.get(), i + 1, 2));
        nextB[i] = p.rotate(angleB) + b[0];
    }
    auto* nextA = new Point2d[2]{a[0], a[na - 1]};
    delete[] a;
    delete[] b;
    a = nextA;
    na = 2;
    b = nextB;
}

namespace {

constexpr int kChordPoints = 41;
constexpr double kChordSpacing = 1.4;
constexpr int kBandStations = 11;
// The spinnaker's luff and centre line: stations at tenths, chords of 21 points.
constexpr int kSpinStations = 11;
constexpr int kSpinChordPoints = 21;
constexpr double kSpinChordSpacing = 1.0;

// The band between two chords laid flat: the flat ends of every station's chord, the
// first station's lower chord starting at the origin along x.
struct FlatChordEnds {
    std::vector<Point2d> first; // the chords' first points (the luff stations)
    std::vector<Point2d> last; // their last points
};

using BandSurface = std::function<SailSurface&(int band)>;
using SurfaceDistance = std::function<double(SailSurface&, const Point3i&, const Point3i&)>;

// Lays the bands between consecutive chords from[j]-to[j] flat, each quad by the strip's
// rules with the lower chord on the fold side, each later band turned onto the flat upper
// chord of the band below it.
FlatChordEnds LayBands(const std::vector<Point3i>& from, const std::vector<Point3i>& to, int chordPoints,
                       double spacing, const BandSurface& surfaceOf, const SurfaceDistance& distance)
{
    const int n = static_cast<int>(from.size());
    FlatChordEnds ends{std::vector<Point2d>(n, Point2d(0.0, 0.0)), std::vector<Point2d>(n, Point2d(0.0, 0.0))};
    Point2d prevFirst, prevLast; // the previous band's flat upper chord
    for (int j = 1; j < n; ++j) {
        SailSurface& surface = surfaceOf(j);
        const std::vector<Point3i> J = PathOf(surface, from[j - 1], to[j - 1], chordPoints, spacing);
        const std::vector<Point3i> K = PathOf(surface, from[j], to[j], chordPoints, spacing);
        const auto dist = [&surface, &distance](const Point3i& a, const Point3i& b) { return distance(surface, a, b); };
        std::vector<Point2d> f(chordPoints), q(chordPoints);
        for (int k = 1; k < chordPoints; ++k) {
            const Point3i &g0 = J[k - 1], &g1 = J[k], &l0 = K[k - 1], &l1 = K[k];
            const double l0g1 = dist(l0, g1), l0g0 = dist(l0, g0), g0g1 = dist(g0, g1);
            const double l0l1 = dist(l0, l1), l1g0 = dist(l1, g0);
            double alpha = 0.0, beta = 0.0, unused1 = 0.0, unused2 = 0.0;
            CSailMeasure::cosine_rule(l0g1, l0g0, g0g1, alpha, unused1, unused2);
            CSailMeasure::cosine_rule(l1g0, l0l1, l0g0, beta, unused1, unused2);
            if (k == 1) {
                if (j == 1) {
                    f[0] = Point2d(0.0, 0.0);
                    f[1] = Point2d(g0g1, 0.0);
                    q[0] = Polar(l0g0, alpha);
                } else {
                    const double dx = prevLast.x - prevFirst.x;
                    const double psi = dx == 0.0 ? 0.0 : std::atan((prevLast.y - prevFirst.y) / dx);
                    f[0] = prevFirst;
                    f[1] = f[0] + Polar(g0g1, psi);
                    q[0] = f[0] + Polar(l0g0, psi + alpha);
                }
                q[1] = NextLuffCorner(q[0], RungHeading(q[0], f[0]), l0l1, beta);
                continue;
            }
            const double theta = RungHeading(q[k - 1], f[k - 1]);
            f[k] = NextFoldCorner(f[k - 1], theta, g0g1, alpha);
            q[k] = NextLuffCorner(q[k - 1], theta, l0l1, beta);
        }
        Point2d first = q.front(), last = q.back();
        if (j > 1) {
            // The band turns clockwise about its luff corner until its lower chord lies
            // on the band below's upper chord.
            const double turn = modelunits::angleOfCosine((f.back() - f.front()).scalar_prod_angle(prevLast - f.front()));
            first = first.rotate_about(-turn, f.front());
            last = last.rotate_about(-turn, f.front());
        } else {
            ends.last[0] = f.back();
        }
        prevFirst = first;
        prevLast = last;
        ends.first[j] = first;
        ends.last[j] = last;
    }
    return ends;
}

} // namespace

Point2d* CSailMeasure::ComputeBeforeLuff(int& n)
{
    if (n == 0)
        n = kBandStations;
    // One station has no band to lay.
    n = std::max(n, 2);
    if (m_beforeLuffValid && static_cast<int>(m_beforeLuff.size()) == n)
        return m_beforeLuff.data();

    const CBasicSail::SailType_t type = m_sail->GetSailType();
    SailSurface& main = m_sail->GetSurface(0.0);
    std::vector<Point3i> L(n, m_sail->GetOrigin(MAST_MAX_BEND));
    std::vector<Point3i> E(n, m_sail->GetClewSurface());
    for (int i = 1; i < n; ++i) {
        // Stations past the head would leave the sail: the head is the last of them.
        const double t = std::min(i / 10.0, 1.0);
        L[i] = m_sail->GetLuffSurface(t, t);
        E[i] = m_sail->GetLeechAtZ(m_sail->GetSimpleLeechAt(t, 0).z, true);
    }
    L[n - 1] = m_sail->GetHead(true, MAST_MAX_BEND);
    E[n - 1] = m_sail->GetHeadAft();

    const BandSurface surfaceOf = [&](int j) -> SailSurface& {
        if (type != CBasicSail::Asym)
            return main;
        const double dx = E[j].x - L[j].x;
        return m_sail->GetSurface(dx > 0.0 ? std::atan((E[j].y - L[j].y) / dx) : 0.0);
    };
    const SurfaceDistance overSurface = [](SailSurface& surface, const Point3i& a, const Point3i& b) {
        int samples = 6;
        return surface.ComputeSurfaceDistance(a, b, samples);
    };
    std::vector<Point2d> r = LayBands(L, E, kChordPoints, kChordSpacing, surfaceOf, overSurface).first;

    panelstrip::TurnLastOntoX(r);
    m_beforeLuff = std::move(r);
    m_beforeLuffValid = true;
    return m_beforeLuff.data();
}

namespace {

// The developed edges of the panels given, a gaff sail's top panel left out when there
// are two or more: its top edge is the gaff, not a seam across the luff.
std::vector<panelstrip::Edges> DevelopedEdges(const std::vector<CrossPanel2d*>& panels, CBasicSail::SailType_t type)
{
    std::size_t count = panels.size();
    if (type == CBasicSail::Gaff && count >= 2)
        --count;
    std::vector<panelstrip::Edges> edges;
    for (std::size_t i = 0; i < count; ++i) {
        if (panels[i] == nullptr)
            continue;
        int nb = 0, nt = 0;
        panelstrip::Edges e;
        e.bottom = newarray::Take(panels[i]->Get2dBottomPoints(nb), nb);
        e.top = newarray::Take(panels[i]->Get2dTopPoints(nt), nt);
        edges.push_back(std::move(e));
    }
    return edges;
}

// The chained luff laid from the origin along x and resampled to n points; empty when no
// panel could be chained.
std::vector<Point2d> LuffFromPanels(const std::vector<panelstrip::Edges>& edges, double length, int n)
{
    std::vector<Point2d> luff = panelstrip::ChainLuff(edges, length);
    if (luff.empty())
        return luff;
    panelstrip::TurnLastOntoX(luff);
    GeomUtil::Interpolate(luff, n);
    return luff;
}

} // namespace

Point2d* CSailMeasure::ComputeFannedLuffFromPanels(const std::vector<CrossPanel2d*>& panels, int& n)
{
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    const FoldSetting fold = ReadFoldSetting(type);
    n = fold.stations;
    if (m_fannedLuffValid && static_cast<int>(m_fannedLuff.size()) == n)
        return m_fannedLuff.data();
    const double D = fold.Distance(m_sail->GetOrigin(MAST_MAX_BEND), m_sail->GetClewSurface());
    std::vector<Point2d> luff = LuffFromPanels(DevelopedEdges(panels, type), D, n);
    if (static_cast<int>(luff.size()) != n) {
        n = 0;
        return nullptr;
    }
    m_fannedLuff = std::move(luff);
    // No strip was laid: stations of an earlier strip would draw fold lines of a sail
    // that is gone.
    m_fannedLuffEdge.clear();
    m_fannedLuffFold.clear();
    m_fannedLuffValid = true;
    return m_fannedLuff.data();
}

Point2d* CSailMeasure::ComputeBeforeLuffFromPanels(const std::vector<CrossPanel2d*>& panels, int& n)
{
    if (n == 0)
        n = kBandStations;
    n = std::max(n, 2);
    std::vector<Point2d> luff = LuffFromPanels(DevelopedEdges(panels, m_sail->GetSailType()), 0.0, n);
    if (static_cast<int>(luff.size()) != n) {
        n = 0;
        return nullptr;
    }
    m_beforeLuff = std::move(luff);
    // The place now holds the panels' luff: the surface form must lay its own again.
    m_beforeLuffValid = false;
    return m_beforeLuff.data();
}

void CSailMeasure::compute_spin_flattened()
{
    SailSurface& main = m_sail->GetSurface(0.0);
    std::vector<Point3i> L(kSpinStations), M(kSpinStations);
    for (int i = 1; i < kSpinStations - 1; ++i) {
        const double t = i / 10.0;
        L[i] = m_sail->GetLuffSurface(t, t);
        M[i] = m_sail->GetMidlineAt(t);
    }
    L.front() = m_sail->GetOrigin(MAST_MAX_BEND);
    L.back() = m_sail->GetHead(true, MAST_MAX_BEND);
    M.front() = m_sail->GetMidFootPoint();
    M.back() = m_sail->GetMidHeadPoint();

    const SurfaceDistance straight = [](SailSurface&, const Point3i& a, const Point3i& b) { return (b - a).norm(); };
    FlatChordEnds flat = LayBands(
        L, M, kSpinChordPoints, kSpinChordSpacing, [&main](int) -> SailSurface& { return main; }, straight);
    m_spinFlattenedLuff = std::move(flat.first);
    m_spinFlattenedMid = std::move(flat.last);
    m_spinFlattenedValid = true;
}

Point2d* CSailMeasure::GetSpinFlattenedLuff(int& n)
{
    if (!m_spinFlattenedValid)
        compute_spin_flattened();
    n = static_cast<int>(m_spinFlattenedLuff.size());
    return m_spinFlattenedLuff.data();
}

Point2d* CSailMeasure::GetSpinFlattenedMid(int& n)
{
    if (!m_spinFlattenedValid)
        compute_spin_flattened();
    n = static_cast<int>(m_spinFlattenedMid.size());
    return m_spinFlattenedMid.data();
}
