// One EnSight surface part: reading, corners, alignment, loads, drawing, archive form.
#include "exchange/EnsightPart.h"

#include "exchange/detail/EnsightRecords.h"
#include "exchange/detail/ForceVectorsGL.h"
#include "exchange/detail/LuffAlignment.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "render/ColourMapUtils.h"
#include "render/UiUtils.h"

#include <GL/gl.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

IMPLEMENT_SERIAL(EnsightPart, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The turn at a boundary node beyond which it counts as a corner: a quarter of a half
// turn, with the subsystem's pi.
constexpr double kCornerAngle = modelunits::kPi / 4;
// How far along the boundary the second, wider look at a corner reaches.
constexpr int kWideStep = 10;
constexpr double kCornerMarkSize = 0.1;
constexpr int kPaletteSize = 128;

// File node numbers count from 1; a number that cannot name a node becomes -1, which
// the range check after the part refuses.
int NodeIndex(std::int32_t number)
{
    return number >= 1 ? number - 1 : -1;
}

// The sum of counts read from the file; false when one is negative.
bool SumOfCounts(std::span<const std::int32_t> counts, long long& total)
{
    total = 0;
    for (std::int32_t c : counts) {
        if (c < 0)
            return false;
        total += c;
    }
    return true;
}

// Whether the bytes left hold count 4-byte values: checked before a list is sized for them.
bool Holds(std::istream& in, long long count) { return count >= 0 && count <= ensight::BytesLeft(in) / 4; }

// A block's element count, then its element ids when the file carries them.
bool ReadElementCount(std::istream& in, bool idsPresent, int& count)
{
    if (!ensight::ReadInt(in, count) || count < 0)
        return false;
    return !idsPresent || ensight::Skip(in, count);
}

double TriangleArea(const Point3d& p0, const Point3d& p1, const Point3d& p2)
{
    const Point3d ab = p1 - p0;
    const Point3d bc = p2 - p1;
    const Point3d ca = p0 - p2;
    const double a = ab.dot(ab);
    const double b = bc.dot(bc);
    const double c = ca.dot(ca);
    // Rounding can take a sliver's square a hair below zero.
    return std::sqrt(std::max(0.0, (2 * a * b + 2 * b * c + 2 * c * a - a * a - b * b - c * c) / 16));
}

// Appends the cell point and force of one element when its normal points to +y.
void AddCellLoad(const std::vector<Point3d>& nodes, std::span<const int> element, double pressure,
                 std::vector<Point3d>& points, std::vector<Point3d>& forces)
{
    if (element.size() < 3)
        return;
    const Point3d& p0 = nodes[static_cast<size_t>(element[0])];
    const Point3d& p1 = nodes[static_cast<size_t>(element[1])];
    const Point3d& p2 = nodes[static_cast<size_t>(element[2])];
    const Point3d cross = (p1 - p0).cross_prod(p2 - p0);
    const double length = cross.norm();
    if (!(length > 0.0))
        return;
    const Point3d n = cross / length;
    if (!(n.y > 0.0))
        return;
    double area = 0.0;
    Point3d sum;
    for (size_t k = 2; k < element.size(); ++k)
        area += TriangleArea(p0, nodes[static_cast<size_t>(element[k - 1])], nodes[static_cast<size_t>(element[k])]);
    for (int i : element)
        sum = sum + nodes[static_cast<size_t>(i)];
    points.push_back(sum / static_cast<double>(element.size()));
    forces.push_back(n * (-pressure * area));
}

// Whether every element of a fixed-size kind names a node below nodeCount. Without an
// early way out the loop runs without branches over millions of elements; a damaged
// part is the rare case.
template <class List>
bool FixedElementsInRange(size_t nodeCount, const List& elements)
{
    bool inRange = true;
    for (const auto& element : elements)
        for (int i : element.node)
            inRange &= i >= 0 && static_cast<size_t>(i) < nodeCount;
    return inRange;
}

bool PolygonsInRange(size_t nodeCount, const std::vector<EnsightPart::Polygon>& polygons)
{
    const auto inRange = [nodeCount](int i) { return i >= 0 && static_cast<size_t>(i) < nodeCount; };
    return std::all_of(polygons.begin(), polygons.end(), [&inRange](const EnsightPart::Polygon& p) {
        return std::all_of(p.node.begin(), p.node.end(), inRange);
    });
}

// Whether every element names a node of the nodeCount the part holds.
bool ElementsInRange(size_t nodeCount, const EnsightPart::TriangleList& triangles, const EnsightPart::QuadList& quads,
                     const std::vector<EnsightPart::Polygon>& polygons)
{
    return FixedElementsInRange(nodeCount, triangles) && FixedElementsInRange(nodeCount, quads) &&
           PolygonsInRange(nodeCount, polygons);
}

} // namespace

bool EnsightPart::ReadPart(std::istream& in, bool nodeIdsPresent, bool elementIdsPresent)
{
    m_triangleSpan = NodeSpan();
    m_quadSpan = NodeSpan();
    m_nodeIdsPresent = nodeIdsPresent;
    m_elementIdsPresent = elementIdsPresent;
    int number = 0;
    if (!ensight::ReadInt(in, number))
        return false;
    m_partNumber = number;
    const std::string name = ensight::ReadRecord(in);
    if (!in)
        return false;
    m_name = name.c_str();
    for (;;) {
        const std::string key = ensight::ReadRecord(in);
        if (!in)
            break; // the file ends with this part
        bool read = false;
        if (key == "coordinates")
            read = ReadNodes(in);
        else if (key == "tria3")
            read = ReadElemsTri(in);
        else if (key == "quad4")
            read = ReadElemsQuad(in);
        else if (key == "tetra4")
            read = ReadElemsTet4(in);
        else if (key == "pyramid5")
            read = ReadElemsPyramid5(in);
        else if (key == "penta6")
            read = ReadElemsPenta6(in);
        else if (key == "hexa8")
            read = ReadElemsHexa8(in);
        else if (key == "nsided")
            read = ReadElemsNSided(in);
        else if (key == "nfaced")
            read = ReadElemsNFaced(in);
        else {
            ensight::UnreadRecord(in);
            break;
        }
        if (!read)
            return false;
    }
    return ElementNodesInRange();
}

bool EnsightPart::ReadNodes(std::istream& in)
{
    int n = 0;
    if (!ReadElementCount(in, m_nodeIdsPresent, n))
        return false;
    if (!Holds(in, 3LL * n))
        return false;
    // x, then y (whose sign changes), then z, each a block of n floats: taken whole, so
    // that each node is written once, where it lies.
    const auto take = [this, n](const float* x) {
        const float* y = x + n;
        const float* z = y + n;
        m_nodes.clear();
        m_nodes.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            m_nodes.emplace_back(x[i], -static_cast<double>(y[i]), z[i]);
    };
    const long long bytes = 12LL * n;
    if (const char* held = ensight::Held(in, bytes)) {
        take(reinterpret_cast<const float*>(held));
        ensight::Consume(in, bytes);
        return true;
    }
    std::optional<platform::LargeBuffer<float>> xyz;
    if (!ensight::ReadFloats(in, 3LL * n, xyz))
        return false;
    take(xyz->data());
    return true;
}

namespace {

// The smallest and largest of count raw node numbers, taken sixteen at a time in four
// independent vector lanes held in registers: a block of millions is then bounded at
// about the speed of reading it.
void TakeRawSpan(const std::int32_t* v, long long count, std::int32_t& lo, std::int32_t& hi)
{
    using Lanes = std::int32_t __attribute__((vector_size(16)));
    constexpr long long kStep = 16;
    const auto load = [](const std::int32_t* at) {
        Lanes x;
        std::memcpy(&x, at, sizeof x);
        return x;
    };
    const auto lower = [](Lanes a, Lanes b) { return a < b ? a : b; };
    const auto higher = [](Lanes a, Lanes b) { return a > b ? a : b; };
    Lanes l0 = Lanes{lo, lo, lo, lo};
    Lanes l1 = l0;
    Lanes l2 = l0;
    Lanes l3 = l0;
    Lanes h0 = Lanes{hi, hi, hi, hi};
    Lanes h1 = h0;
    Lanes h2 = h0;
    Lanes h3 = h0;
    long long k = 0;
    for (; k + kStep <= count; k += kStep) {
        const Lanes x0 = load(v + k);
        const Lanes x1 = load(v + k + 4);
        const Lanes x2 = load(v + k + 8);
        const Lanes x3 = load(v + k + 12);
        l0 = lower(l0, x0);
        l1 = lower(l1, x1);
        l2 = lower(l2, x2);
        l3 = lower(l3, x3);
        h0 = higher(h0, x0);
        h1 = higher(h1, x1);
        h2 = higher(h2, x2);
        h3 = higher(h3, x3);
    }
    const Lanes l = lower(lower(l0, l1), lower(l2, l3));
    const Lanes h = higher(higher(h0, h1), higher(h2, h3));
    for (int j = 0; j < 4; ++j) {
        lo = std::min(lo, l[j]);
        hi = std::max(hi, h[j]);
    }
    for (; k < count; ++k) {
        lo = std::min(lo, v[k]);
        hi = std::max(hi, v[k]);
    }
}

// Lists larger than this are written past the caches: they would only push out what
// the reader still uses, and each of their lines would first be fetched to be overwritten.
constexpr long long kStreamedBytes = 8LL << 20;

// Writes count triangles from their raw node numbers (three each) to out, their
// pressures zero and their padding cleared. With stream, pairs of triangles aligned on
// 16 bytes go straight to memory.
void WriteTriangles(const std::int32_t* v, long long count, EnsightPart::Triangle* out, bool stream)
{
    using Triangle = EnsightPart::Triangle;
    const auto plain = [&v, &out] {
        *out++ = Triangle{{NodeIndex(v[0]), NodeIndex(v[1]), NodeIndex(v[2])}, 0.0};
        v += 3;
    };
    long long i = 0;
#if defined(__SSE2__)
    static_assert(sizeof(Triangle) == 24 && offsetof(Triangle, pressure) == 16);
    if (stream) {
        if (reinterpret_cast<std::uintptr_t>(out) % 16 != 0 && i < count) {
            plain();
            ++i;
        }
        if (reinterpret_cast<std::uintptr_t>(out) % 16 == 0) {
            // NodeIndex on four lanes: the number less one, -1 for any below 1.
            const __m128i one = _mm_set1_epi32(1);
            const auto indices = [&one](__m128i n) {
                return _mm_sub_epi32(_mm_and_si128(n, _mm_cmpgt_epi32(n, _mm_setzero_si128())), one);
            };
            const __m128i firstThree = _mm_setr_epi32(-1, -1, -1, 0);
            const __m128i upperTwo = _mm_setr_epi32(0, 0, -1, -1);
            for (; i + 2 <= count; i += 2, v += 6, out += 2) {
                // a0 a1 a2 b0 and a2 b0 b1 b2 give the 48 bytes of the pair:
                // [a0 a1 a2 pad] [0 0 b0 b1] [b2 pad 0 0] as 32-bit words.
                const __m128i a = indices(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)));
                const __m128i b = indices(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 2)));
                auto* words = reinterpret_cast<__m128i*>(out);
                _mm_stream_si128(words, _mm_and_si128(a, firstThree));
                _mm_stream_si128(words + 1, _mm_and_si128(_mm_slli_si128(b, 4), upperTwo));
                _mm_stream_si128(words + 2, _mm_srli_si128(b, 12));
            }
            _mm_sfence();
        }
    }
#else
    (void)stream;
#endif
    for (; i < count; ++i)
        plain();
}

// The node-index span of the raw numbers lo..hi that a block read (none read: an empty span).
template <class Span>
Span SpanOfNumbers(std::int32_t lo, std::int32_t hi)
{
    if (lo > hi)
        return Span{true, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    return Span{true, NodeIndex(lo), NodeIndex(hi)};
}

} // namespace

bool EnsightPart::ReadElemsTri(std::istream& in)
{
    int n = 0;
    if (!ReadElementCount(in, m_elementIdsPresent, n) || !Holds(in, 3LL * n))
        return false;
    // Each triangle is written once, whole; a block cut short damages the part, which
    // is then not used. A list of millions is filled a buffer at a time through a plain
    // pointer: a call or a size check per triangle would cost more than the copy.
    m_triangles.clear();
    m_triangles.reserve(static_cast<size_t>(n));
    const bool stream = static_cast<long long>(sizeof(Triangle)) * n >= kStreamedBytes;
    std::int32_t lo = std::numeric_limits<std::int32_t>::max();
    std::int32_t hi = std::numeric_limits<std::int32_t>::min();
    const bool whole = ensight::ReadGroups<std::int32_t>(in, n, 3, [&](const std::int32_t* v, long long count) {
        TakeRawSpan(v, 3 * count, lo, hi);
        const size_t start = m_triangles.size();
        m_triangles.resize(start + static_cast<size_t>(count));
        WriteTriangles(v, count, m_triangles.data() + start, stream);
    });
    m_triangleSpan = SpanOfNumbers<NodeSpan>(lo, hi);
    return whole;
}

bool EnsightPart::ReadElemsAsQuads(std::istream& in, int nodes, std::array<int, 4> taken)
{
    int n = 0;
    if (!ReadElementCount(in, m_elementIdsPresent, n) || !Holds(in, static_cast<long long>(nodes) * n))
        return false;
    m_quads.clear();
    m_quads.reserve(static_cast<size_t>(n));
    NodeSpan span{true, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    const bool whole = ensight::ReadGroups<std::int32_t>(in, n, nodes, [&](const std::int32_t* v, long long count) {
        for (long long e = 0; e < count; ++e, v += nodes) {
            Quad q;
            for (int k = 0; k < 4; ++k) {
                q.node[static_cast<size_t>(k)] = NodeIndex(v[taken[static_cast<size_t>(k)]]);
                span.Take(q.node[static_cast<size_t>(k)]);
            }
            m_quads.push_back(q);
        }
    });
    m_quadSpan = span;
    return whole;
}

bool EnsightPart::ReadElemsQuad(std::istream& in) { return ReadElemsAsQuads(in, 4, {0, 1, 2, 3}); }

bool EnsightPart::ReadElemsTet4(std::istream& in) { return ReadElemsAsQuads(in, 4, {0, 1, 2, 3}); }

bool EnsightPart::ReadElemsPyramid5(std::istream& in) { return ReadElemsAsQuads(in, 5, {0, 1, 2, 4}); }

bool EnsightPart::ReadElemsPenta6(std::istream& in) { return ReadElemsAsQuads(in, 6, {4, 5, 2, 3}); }

bool EnsightPart::ReadElemsHexa8(std::istream& in) { return ReadElemsAsQuads(in, 8, {4, 5, 6, 7}); }

bool EnsightPart::ReadElemsNSided(std::istream& in)
{
    int n = 0;
    std::unique_ptr<std::int32_t[]> counts;
    if (!ReadElementCount(in, m_elementIdsPresent, n) || !ensight::ReadInts(in, n, counts))
        return false;
    const std::span<const std::int32_t> sizes(counts.get(), static_cast<size_t>(n));
    long long total = 0;
    std::unique_ptr<std::int32_t[]> numbers;
    if (!SumOfCounts(sizes, total) || !ensight::ReadInts(in, total, numbers))
        return false;
    size_t next = 0;
    for (std::int32_t c : sizes) {
        Polygon polygon;
        polygon.node.reserve(static_cast<size_t>(c));
        for (std::int32_t k = 0; k < c; ++k)
            polygon.node.push_back(NodeIndex(numbers[next++]));
        m_polygons.push_back(std::move(polygon));
    }
    return true;
}

// Polyhedra have no surface of their own for a sail's loads: the block is read past
// (faces per element, nodes per face, then the node numbers) and its elements dropped.
bool EnsightPart::ReadElemsNFaced(std::istream& in)
{
    int n = 0;
    std::unique_ptr<std::int32_t[]> faces;
    if (!ReadElementCount(in, m_elementIdsPresent, n) || !ensight::ReadInts(in, n, faces))
        return false;
    long long faceCount = 0;
    std::unique_ptr<std::int32_t[]> nodesPerFace;
    if (!SumOfCounts({faces.get(), static_cast<size_t>(n)}, faceCount) ||
        !ensight::ReadInts(in, faceCount, nodesPerFace))
        return false;
    long long nodeCount = 0;
    return SumOfCounts({nodesPerFace.get(), static_cast<size_t>(faceCount)}, nodeCount) &&
           ensight::Skip(in, nodeCount);
}

bool EnsightPart::ElementNodesInRange() const
{
    // A list this reading filled is judged by the span of what it read.
    const auto inRange = [this](const NodeSpan& span, const auto& elements) {
        if (!span.read)
            return FixedElementsInRange(m_nodes.size(), elements);
        return elements.empty() || (span.lo >= 0 && static_cast<size_t>(span.hi) < m_nodes.size());
    };
    return inRange(m_triangleSpan, m_triangles) && inRange(m_quadSpan, m_quads) &&
           PolygonsInRange(m_nodes.size(), m_polygons);
}

void EnsightPart::ReadPressure(std::istream& in)
{
    for (;;) {
        const std::string key = ensight::ReadRecord(in);
        if (!in)
            return;
        const auto readInto = [&in](auto& elements) {
            return ensight::ReadEach<float>(in, static_cast<long long>(elements.size()),
                                            [&elements](size_t i, float v) { elements[i].pressure = v; });
        };
        if (key == "tria3") {
            if (!readInto(m_triangles))
                return;
        } else if (key == "quad4") {
            if (!readInto(m_quads))
                return;
        } else if (key == "nsided") {
            if (!readInto(m_polygons))
                return;
        } else {
            ensight::UnreadRecord(in);
            return;
        }
    }
}

double EnsightPart::GetMaxPressure() const
{
    double m = 0.0;
    for (const Triangle& t : m_triangles)
        m = std::max(m, t.pressure);
    for (const Quad& q : m_quads)
        m = std::max(m, q.pressure);
    for (const Polygon& p : m_polygons)
        m = std::max(m, p.pressure);
    return m;
}

double EnsightPart::GetMinPressure() const
{
    double m = DBL_MAX;
    for (const Triangle& t : m_triangles)
        m = std::min(m, t.pressure);
    for (const Quad& q : m_quads)
        m = std::min(m, q.pressure);
    for (const Polygon& p : m_polygons)
        m = std::min(m, p.pressure);
    return m;
}

std::vector<EnsightPart::NodeElemCount> EnsightPart::GetNodeElemCount() const
{
    std::vector<NodeElemCount> counts(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i)
        counts[i] = {static_cast<int>(i), 0, m_nodes[i]};
    for (const Quad& q : m_quads)
        for (int i : q.node)
            ++counts[static_cast<size_t>(i)].count;
    for (const Triangle& t : m_triangles)
        for (int i : t.node)
            ++counts[static_cast<size_t>(i)].count;
    for (const Polygon& p : m_polygons)
        for (int i : p.node)
            ++counts[static_cast<size_t>(i)].count;
    std::stable_sort(counts.begin(), counts.end(),
                     [](const NodeElemCount& a, const NodeElemCount& b) { return a.count < b.count; });
    return counts;
}

void EnsightPart::FindCorners()
{
    std::vector<NodeElemCount> chain;
    for (const NodeElemCount& c : GetNodeElemCount()) {
        const bool boundary =
            !m_quads.empty() ? c.count == 2 : (!m_triangles.empty() && c.count >= 1 && c.count <= 3);
        if (boundary)
            chain.push_back(c);
    }
    // Nearest neighbour after nearest neighbour: the boundary as one walk round.
    for (size_t k = 0; k + 2 <= chain.size(); ++k) {
        size_t nearest = k + 1;
        double best = (chain[k + 1].pos - chain[k].pos).norm();
        for (size_t j = k + 2; j < chain.size(); ++j) {
            const double d = (chain[j].pos - chain[k].pos).norm();
            if (d < best) {
                best = d;
                nearest = j;
            }
        }
        std::swap(chain[k + 1], chain[nearest]);
    }
    FindTackCorner(chain, kCornerAngle);
    FindClewCorner(chain, kCornerAngle);
    FindHeadLuffCorner(chain, kCornerAngle);
}

namespace {

// The chain entries that turn by more than angle both next door and ten steps away.
std::vector<const EnsightPart::NodeElemCount*> CornerCandidates(const std::vector<EnsightPart::NodeElemCount>& chain,
                                                                double angle)
{
    std::vector<const EnsightPart::NodeElemCount*> candidates;
    const int n = static_cast<int>(chain.size());
    const auto at = [&](int i) -> const Point3d& { return chain[static_cast<size_t>(((i % n) + n) % n)].pos; };
    for (int i = 0; i < n; ++i) {
        const Point3d& cur = at(i);
        const double a1 = (at(i + 1) - cur).angle_betweenXZ(cur - at(i - 1));
        const double a2 = (at(i + kWideStep) - cur).angle_betweenXZ(cur - at(i - kWideStep));
        if (std::fabs(a1) > angle && std::fabs(a2) > angle)
            candidates.push_back(&chain[static_cast<size_t>(i)]);
    }
    return candidates;
}

// The candidate nearest in (x, z) to the corner of their bounding box the picker names.
template <class Pick>
void NearestCandidate(const std::vector<const EnsightPart::NodeElemCount*>& candidates, Pick pick, int& corner)
{
    if (candidates.empty())
        return;
    double minX = candidates[0]->pos.x;
    double maxX = minX;
    double minZ = candidates[0]->pos.z;
    double maxZ = minZ;
    for (const auto* c : candidates) {
        minX = std::min(minX, c->pos.x);
        maxX = std::max(maxX, c->pos.x);
        minZ = std::min(minZ, c->pos.z);
        maxZ = std::max(maxZ, c->pos.z);
    }
    const Point2d reference = pick(minX, maxX, minZ, maxZ);
    const auto* best = candidates[0];
    double bestDistance = (Point2d(best->pos.x, best->pos.z) - reference).norm();
    for (const auto* c : candidates) {
        const double d = (Point2d(c->pos.x, c->pos.z) - reference).norm();
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    corner = best->node;
}

} // namespace

void EnsightPart::FindTackCorner(const std::vector<NodeElemCount>& chain, double angle)
{
    NearestCandidate(
        CornerCandidates(chain, angle), [](double minX, double, double minZ, double) { return Point2d(minX, minZ); },
        m_tack);
}

void EnsightPart::FindClewCorner(const std::vector<NodeElemCount>& chain, double angle)
{
    NearestCandidate(
        CornerCandidates(chain, angle), [](double, double maxX, double minZ, double) { return Point2d(maxX, minZ); },
        m_clew);
}

void EnsightPart::FindHeadLuffCorner(const std::vector<NodeElemCount>& chain, double angle)
{
    NearestCandidate(
        CornerCandidates(chain, angle), [](double minX, double, double, double maxZ) { return Point2d(minX, maxZ); },
        m_head);
}

void EnsightPart::AlignNodes(const Point3d& tackTarget, const Point3d& headTarget, double, double)
{
    FindCorners();
    if (m_tack < 0 || m_clew < 0 || m_head < 0)
        return;
    // A tack on the head node gives no luff to turn by.
    if (m_tack == m_head)
        return;
    UndoHeelRotation();
    UndoSheetRotation();
    AlignLuffAngle(tackTarget, headTarget);
    Translate(tackTarget - m_nodes[static_cast<size_t>(m_tack)]);
}

void EnsightPart::UndoHeelRotation()
{
    Transform(luffalignment::UndoHeel(m_nodes[static_cast<size_t>(m_tack)], m_nodes[static_cast<size_t>(m_head)]));
}

void EnsightPart::UndoSheetRotation()
{
    Transform(luffalignment::UndoSheet(m_nodes[static_cast<size_t>(m_tack)], m_nodes[static_cast<size_t>(m_head)],
                                       m_nodes[static_cast<size_t>(m_clew)]));
}

void EnsightPart::AlignLuffAngle(const Point3d& tackTarget, const Point3d& headTarget)
{
    Transform(luffalignment::AlignLuff(m_nodes[static_cast<size_t>(m_tack)], m_nodes[static_cast<size_t>(m_head)],
                                       tackTarget, headTarget));
}

void EnsightPart::Transform(const MyMatrix& m)
{
    if (!luffalignment::IsPointTransform(m))
        return;
    for (Point3d& p : m_nodes)
        p = luffalignment::Apply(m, p);
}

void EnsightPart::Translate(const Point3d& t)
{
    for (Point3d& p : m_nodes)
        p = p + t;
}

void EnsightPart::GenerateCellCPAndForces()
{
    for (const Triangle& t : m_triangles)
        AddCellLoad(m_nodes, t.node, t.pressure, m_cellPoints, m_forces);
    for (const Quad& q : m_quads)
        AddCellLoad(m_nodes, q.node, q.pressure, m_cellPoints, m_forces);
    for (const Polygon& p : m_polygons)
        AddCellLoad(m_nodes, p.node, p.pressure, m_cellPoints, m_forces);
}

bool EnsightPart::GetValid() const
{
    return !m_nodes.empty() && !m_triangles.empty() && m_tack != -1 && m_clew != -1 && m_head != -1;
}

void EnsightPart::DrawGL() const
{
    const auto mark = [this](int node, GLubyte r, GLubyte g) {
        if (node < 0 || static_cast<size_t>(node) >= m_nodes.size())
            return;
        glColor4ub(r, g, 0, 255);
        UiUtils::GLDrawCuboid(m_nodes[static_cast<size_t>(node)], kCornerMarkSize, kCornerMarkSize, kCornerMarkSize);
    };
    mark(m_tack, 0, 0);
    mark(m_clew, 255, 0);
    mark(m_head, 0, 255);

    const double lo = std::min(0.0, GetMinPressure());
    const double hi = GetMaxPressure();
    // A stored part may carry a range too small (subnormal) or too wide (overflowing) for a
    // finite scale; such a part draws in one colour, as an empty range does.
    double scale = hi > lo ? kPaletteSize / (hi - lo) : 0.0;
    if (!std::isfinite(scale))
        scale = 0.0;
    const auto colour = [&](double pressure) {
        // Half up and saturated, so a product that is not a number takes the first colour.
        const int k =
            pressure < lo ? 0 : std::clamp(modelunits::roundHalfUp((pressure - lo) * scale), 0, kPaletteSize - 1);
        const colourRef c = ColourMapUtils::GetPaletteCol(k);
        glColor4f(c.r, c.g, c.b, 1.0f);
    };
    const auto vertex = [this](int i) {
        const Point3d& p = m_nodes[static_cast<size_t>(i)];
        glVertex3d(p.x, p.y, p.z);
    };
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_TRIANGLES);
    for (const Triangle& t : m_triangles) {
        colour(t.pressure);
        for (int i : t.node)
            vertex(i);
    }
    glEnd();
    glBegin(GL_QUADS);
    for (const Quad& q : m_quads) {
        colour(q.pressure);
        for (int i : q.node)
            vertex(i);
    }
    glEnd();
    for (const Polygon& p : m_polygons) {
        glBegin(GL_POLYGON);
        colour(p.pressure);
        for (int i : p.node)
            vertex(i);
        glEnd();
    }
}

void EnsightPart::DrawForceVectorsGL() const { forcevectors::DrawGL(m_cellPoints, m_forces, 0, 0, 0); }

void EnsightPart::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(EnsightPart));
    if (ar.IsStoring()) {
        storedvectors::Write(ar, m_nodes);
        ar << static_cast<int>(m_triangles.size());
        for (const Triangle& t : m_triangles)
            ar << t.node[0] << t.node[1] << t.node[2] << t.pressure;
        ar << static_cast<int>(m_quads.size());
        for (const Quad& q : m_quads)
            ar << q.node[0] << q.node[1] << q.node[2] << q.node[3] << q.pressure;
        ar << static_cast<int>(m_polygons.size());
        for (const Polygon& p : m_polygons) {
            ar << static_cast<int>(p.node.size());
            for (int i : p.node)
                ar << i;
            ar << p.pressure;
        }
        storedvectors::Write(ar, m_cellPoints);
        storedvectors::Write(ar, m_forces);
        ar << m_name << m_partNumber << m_tack << m_clew << m_head;
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    constexpr ULONGLONG kTriangleBytes = 3 * 4 + 8;
    constexpr ULONGLONG kQuadBytes = 4 * 4 + 8;
    constexpr ULONGLONG kPolygonLeastBytes = 4 + 8;
    std::vector<Point3d> nodes = m_nodes;
    storedvectors::ReadAppend(ar, nodes);
    TriangleList triangles(static_cast<size_t>(platform::ReadStoredCount(ar, kTriangleBytes)));
    for (Triangle& t : triangles)
        ar >> t.node[0] >> t.node[1] >> t.node[2] >> t.pressure;
    QuadList quads(static_cast<size_t>(platform::ReadStoredCount(ar, kQuadBytes)));
    for (Quad& q : quads)
        ar >> q.node[0] >> q.node[1] >> q.node[2] >> q.node[3] >> q.pressure;
    std::vector<Polygon> polygons(static_cast<size_t>(platform::ReadStoredCount(ar, kPolygonLeastBytes)));
    for (Polygon& p : polygons) {
        p.node.resize(static_cast<size_t>(platform::ReadStoredCount(ar, sizeof(int), sizeof(double))));
        for (int& i : p.node)
            ar >> i;
        ar >> p.pressure;
    }
    std::vector<Point3d> cellPoints = m_cellPoints;
    std::vector<Point3d> forces = m_forces;
    storedvectors::ReadAppend(ar, cellPoints);
    storedvectors::ReadAppend(ar, forces);
    CString name;
    int partNumber = 0;
    int tack = 0;
    int clew = 0;
    int head = 0;
    ar >> name >> partNumber >> tack >> clew >> head;

    // Every node number the part will index must name a node it holds.
    bool sound = ElementsInRange(nodes.size(), triangles, quads, polygons);
    for (int corner : {tack, clew, head})
        sound = sound && (corner == -1 || (corner >= 0 && static_cast<size_t>(corner) < nodes.size()));
    if (!sound)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);

    m_nodes = std::move(nodes);
    m_triangles.insert(m_triangles.end(), triangles.begin(), triangles.end());
    m_quads.insert(m_quads.end(), quads.begin(), quads.end());
    m_polygons.insert(m_polygons.end(), std::make_move_iterator(polygons.begin()),
                      std::make_move_iterator(polygons.end()));
    m_cellPoints = std::move(cellPoints);
    m_forces = std::move(forces);
    m_name = name;
    m_partNumber = partNumber;
    m_tack = tack;
    m_clew = clew;
    m_head = head;
}
