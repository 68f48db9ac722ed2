// The single-sail run: ring, far-line and free-wake influences with their water-plane
// images, the ring strengths from one dense solve per pass, and the free wake moved
// downstream with the local flow between the passes.
#include "analysis/aero/AeroAnalysisModule.h"

#include "analysis/aero/detail/DebugDump.h"
#include "analysis/aero/detail/DenseLU.h"
#include "analysis/aero/detail/VortexLaw.h"
#include "geometry/NewArray.h"
#include "platform/NumericLocale.h"

#include <algorithm>
#include <cmath>

namespace {

// The wake's first half is laid in quarter steps, the rest in half steps, so that it
// leaves the leech in the local flow.
constexpr double kNearWakeStep = 0.25;
constexpr double kFarWakeStep = 0.5;

// Flushes at the end so that a finished block has left the stdio buffer before the next stage of
// the run starts.
void DumpSegments(FILE* f, const char* title, std::span<const AeroAnalysisModule::VortexSeg> segments)
{
    std::fputs(title, f);
    for (const AeroAnalysisModule::VortexSeg& s : segments)
        aerodump::Segment(f, s.Start, s.End, s.CPoint, s.Trailing);
    std::fflush(f);
}

} // namespace

// Adds entry by entry over the flat storage, with no check that the shapes agree: a longer
// operand's surplus is ignored and a shorter one leaves the tail untouched. Callers here add
// matrices built for the same points and cells, so rows and columns line up.
AeroAnalysisModule::Matrix& AeroAnalysisModule::Matrix::operator+=(const Matrix& other)
{
    for (size_t i = 0; i < v.size() && i < other.v.size(); ++i)
        v[i] += other.v[i];
    return *this;
}

// Entry (p, q) is the velocity at point p per unit strength of ring q, so multiplying a row by the
// strengths gives the velocity there. The same routine serves sail points and wake points, and
// real or image cells; rows follow the order of points.
AeroAnalysisModule::Matrix AeroAnalysisModule::inflcsail(std::span<const Point3d> points,
                                                         std::span<const AeroCell> cells) const
{
    Matrix m(static_cast<int>(points.size()), static_cast<int>(cells.size()));
    for (int p = 0; p < m.rows; ++p)
        for (int q = 0; q < m.cols; ++q) {
            const AeroCell& cell = cells[static_cast<size_t>(q)];
            Point3d v;
            for (int k = 0; k < 4; ++k) {
                // Edge 1 runs from Verts[1] to Verts[2], the two corners that inflcinfwake and
                // inflcwake treat as the ring's shedding corners.
                if (k == 1 && cell.Trailing)
                    continue; // the downstream edge of a trailing ring is the wake's
                // The modulo closes the ring: edge 3 runs from Verts[3] back to Verts[0].
                // VersusB[k] is the stored direction of edge k, so vertex order and directions
                // must be kept in step.
                v += vortexlaw::Segment(cell.Verts[k], cell.Verts[(k + 1) % 4], cell.VersusB[k],
                                        points[static_cast<size_t>(p)], m_CoreMin, m_CoreMax,
                                        vortexlaw::Binormal::SineWeighted);
            }
            m.at(p, q) = v;
        }
    return m;
}

// Semi-infinite lines carry no strength of their own: each takes the difference between the strips
// it separates, so its influence is charged to the trailing ring of each neighbouring strip with
// opposite signs. Only those trailing columns are written. The matrix is m_nCells wide so that it
// can be added to the one from inflcsail.
AeroAnalysisModule::Matrix AeroAnalysisModule::inflcinfwake(std::span<const Point3d> points,
                                                            std::span<const VortexSeg> lines) const
{
    Matrix m(static_cast<int>(points.size()), m_nCells);
    // N strips have N + 1 bounding lines; a shorter list just leaves the strips without a second
    // line unwritten.
    const int nLines = std::min(static_cast<int>(lines.size()), m_nStrips + 1);
    std::vector<Point3d> v(static_cast<size_t>(nLines));
    for (int p = 0; p < m.rows; ++p) {
        for (int l = 0; l < nLines; ++l) {
            const Point3d& d = m_StripDirection[static_cast<size_t>(std::min(l, m_nStrips - 1))];
            v[static_cast<size_t>(l)] = vortexlaw::SemiInfinite(lines[static_cast<size_t>(l)].Start, d,
                                                                points[static_cast<size_t>(p)], m_CoreMin, m_CoreMax);
        }
        // The trailing ring of strip j sheds the lines at its two trailing corners.
        for (int j = 0; j + 1 < nLines; ++j)
            m.at(p, (j + 1) * m_nCellsPerRow - 1) = v[static_cast<size_t>(j)] - v[static_cast<size_t>(j + 1)];
    }
    return m;
}

// Sums the segments of each free-wake line into one velocity, then differences neighbouring lines
// into the trailing-ring columns exactly as inflcinfwake does. Segment s belongs to line s / np,
// so the list must hold np entries per line, closing marker included. DoAnalysis rejects fewer
// than 2 points per line before this division by np can be reached.
AeroAnalysisModule::Matrix AeroAnalysisModule::inflcwake(std::span<const Point3d> points,
                                                         std::span<const VortexSeg> segments, int /*n*/) const
{
    // The segment count is the wake's own, whatever the caller passes.
    Matrix m(static_cast<int>(points.size()), m_nCells);
    const int np = static_cast<int>(m_WakeNPoints);
    const int segs = std::min(m_nWakeSegs, static_cast<int>(segments.size()));
    // Integer division drops an incomplete last line.
    const int lines = segs / np;
    // Directions depend on the segment alone, so they are worked out once here rather than again
    // for each point.
    std::vector<Point3d> direction(static_cast<size_t>(segs));
    for (int s = 0; s < segs; ++s) {
        const VortexSeg& seg = segments[static_cast<size_t>(s)];
        const Point3d along = seg.End - seg.Start;
        const double length = along.norm();
        // A segment shorter than the minimum core gets a zero direction, which avoids dividing by
        // a length near zero. Closing markers get one too and are skipped in the sum below.
        direction[static_cast<size_t>(s)] = seg.Trailing || length < m_CoreMin ? Point3d() : along / length;
    }
    std::vector<Point3d> w(static_cast<size_t>(lines));
    for (int p = 0; p < m.rows; ++p) {
        for (int r = 0; r < lines; ++r) {
            Point3d sum;
            for (int k = 0; k < np; ++k) {
                const int s = r * np + k;
                const VortexSeg& seg = segments[static_cast<size_t>(s)];
                if (!seg.Trailing)
                    sum += vortexlaw::Segment(seg.Start, seg.End, direction[static_cast<size_t>(s)],
                                              points[static_cast<size_t>(p)], m_CoreMin, m_CoreMax,
                                              vortexlaw::Binormal::SineWeighted);
            }
            w[static_cast<size_t>(r)] = sum;
        }
        // Two limits apply: a strip needs both of its lines, and there may be no more strips than
        // the lattice has columns for.
        for (int j = 0; j + 1 < lines && j < m_nStrips; ++j)
            m.at(p, (j + 1) * m_nCellsPerRow - 1) = w[static_cast<size_t>(j)] - w[static_cast<size_t>(j + 1)];
    }
    return m;
}

Point3d AeroAnalysisModule::TrailingEdgeNode(int line) const
{
    // Node r is the foot-side trailing corner of strip r's trailing ring; the last is
    // the head-side corner of the last ring.
    if (line < m_nStrips)
        return m_Cells[static_cast<size_t>((line + 1) * m_nCellsPerRow - 1)].Verts[1];
    return m_Cells.back().Verts[2];
}

// Builds one straight line per trailing cell plus a closing one at the head, then mirrors them.
// The order matters: inflcinfwake matches lines to strips purely by index, so the cells must come
// strip by strip with the last cell at the head.
void AeroAnalysisModule::iwakesim(std::span<const AeroCell> cells)
{
    m_FarLines.clear();
    m_ImageFarLines.clear();
    if (cells.empty())
        return;
    for (const AeroCell& cell : cells)
        if (cell.Trailing) {
            // The number of lines already stored serves as the strip index, which holds as long as
            // each strip has a single trailing cell.
            const int strip = static_cast<int>(m_FarLines.size());
            const Point3d& d = m_StripDirection[static_cast<size_t>(std::min(strip, m_nStrips - 1))];
            // The End at m_WakeLength is for the log and GetWakeLines; the influence calculation
            // treats the line as unbounded.
            m_FarLines.emplace_back(cell.Verts[1], cell.Verts[1] + d * m_WakeLength, true);
        }
    const Point3d& top = cells.back().Verts[2];
    m_FarLines.emplace_back(top, top + m_StripDirection.back() * m_WakeLength, true);
    m_ImageFarLines = make_image(m_FarLines);
}

// Lays the starting wake straight along the strip directions. Each line fills np consecutive
// entries, np - 1 real segments and one closing marker, and the rest of the run relies on that
// stride to find line r at index r * np.
void AeroAnalysisModule::build_wakemats(std::span<const AeroCell> cells)
{
    m_Wake.clear();
    m_ImageWake.clear();
    if (cells.empty())
        return;
    const int np = static_cast<int>(m_WakeNPoints);
    const double d = m_WakeLength / m_WakeNPoints;
    m_Wake.reserve(static_cast<size_t>(m_nWakeSegs));
    for (int r = 0; r < m_nTrailingLines; ++r) {
        const Point3d& dir = m_StripDirection[static_cast<size_t>(std::min(r, m_nStrips - 1))];
        Point3d at = TrailingEdgeNode(r);
        for (int k = 0; k < np - 1; ++k) {
            // For np = 8 the unit d is an eighth of m_WakeLength: segments 0 to 3 are 0.25 d long
            // and 4 to 6 are 0.5 d, so the line spans 2.5 d, or 0.3125 of m_WakeLength.
            const Point3d end = at + dir * (d * (k < np / 2 ? kNearWakeStep : kFarWakeStep));
            m_Wake.emplace_back(at, end, false);
            at = end;
        }
        // Zero-length marker at the last node. It adds no influence, yet its control point still
        // takes a row in the wake matrices, which keeps segment and displacement indices equal.
        m_Wake.emplace_back(at, at, true);
    }
    m_ImageWake = make_image(m_Wake);
}

// Solves for the strengths that cancel the flow through the sail: at each control point the
// induced velocity plus the strip's onset velocity must have no component along the normal.
// Returns false with strengths untouched if the solve fails or yields a value that is not finite.
bool AeroAnalysisModule::gamma(std::span<const AeroCell> cells, int n, const Matrix& a,
                               std::vector<double>& strengths) const
{
    std::vector<double> m(static_cast<size_t>(n) * static_cast<size_t>(n));
    std::vector<double> b(static_cast<size_t>(n));
    for (int f = 0; f < n; ++f) {
        const Point3d& normal = cells[static_cast<size_t>(f)].Norm;
        // Row f is the equation of cell f and column g the ring acting on it; with n = 3, f = 1
        // and g = 2 the entry lands at 2 * 3 + 1 = 7.
        for (int g = 0; g < n; ++g)
            m[static_cast<size_t>(g) * static_cast<size_t>(n) + static_cast<size_t>(f)] = a.at(f, g).dot(normal); // column-major
        b[static_cast<size_t>(f)] = m_StripVelocity[static_cast<size_t>(f / m_nCellsPerRow)].dot(normal);
    }
    // A zero pivot leaves the factors unusable: the run stops rather than solve on.
    if (!denselu::Solve(m, b, n))
        return false;
    std::vector<double> x(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // The system was solved with the onset term on the right unnegated, so the sign is turned
        // here. Solve leaves its answer in b.
        x[static_cast<size_t>(k)] = -b[static_cast<size_t>(k)];
        if (!std::isfinite(x[static_cast<size_t>(k)]))
            return false;
    }
    strengths = std::move(x);
    return true;
}

// Turns the influence matrix into one displacement per wake segment: induced velocity plus onset
// velocity, times dt. Row s must be the control point of segment s, and strengths must hold at
// least a.cols values.
std::vector<Point3d> AeroAnalysisModule::inddispl(const Matrix& a, std::span<const double> strengths, double dt) const
{
    const int np = static_cast<int>(m_WakeNPoints);
    std::vector<Point3d> d(static_cast<size_t>(a.rows));
    for (int s = 0; s < a.rows; ++s) {
        Point3d v;
        for (int c = 0; c < a.cols; ++c)
            v += a.at(s, c) * strengths[static_cast<size_t>(c)];
        // The strip below the line's trailing-edge node, where the wake's own
        // construction takes the one above.
        const int line = s / np;
        const int strip = std::min(std::max(line - 1, 0), m_nStrips - 1);
        d[static_cast<size_t>(s)] = (v + m_StripVelocity[static_cast<size_t>(strip)]) * dt;
    }
    return d;
}

// Rebuilds the wake from the old nodes and their displacements without touching m_Wake. The result
// keeps the layout of np entries per line, so it can be installed in place of the old wake. Stops
// at the first line for which wake or d is too short.
std::vector<AeroAnalysisModule::VortexSeg> AeroAnalysisModule::cwakemat(std::span<const VortexSeg> wake,
                                                                        std::span<const AeroCell> cells,
                                                                        std::span<const Point3d> d) const
{
    std::vector<VortexSeg> moved;
    if (cells.empty())
        return moved;
    const int np = static_cast<int>(m_WakeNPoints);
    moved.reserve(wake.size());
    for (int r = 0; r < m_nTrailingLines; ++r) {
        const size_t first = static_cast<size_t>(r) * static_cast<size_t>(np);
        if (first + static_cast<size_t>(np) > wake.size() || first + static_cast<size_t>(np) > d.size())
            break;
        // Every node moves one place downstream; the last node is dropped.
        Point3d at = TrailingEdgeNode(r);
        for (int k = 0; k + 1 < np; ++k) {
            // Old node k, once displaced, becomes node k + 1: the old trailing-edge node ends the
            // first segment, and the line starts again from the sail itself.
            const Point3d end = wake[first + static_cast<size_t>(k)].Start + d[first + static_cast<size_t>(k)];
            moved.emplace_back(at, end, false);
            at = end;
        }
        moved.emplace_back(at, at, true);
    }
    return moved;
}

// Keeps the order and count of its input, so an index means the same line and segment in the real
// list and in its image.
std::vector<AeroAnalysisModule::VortexSeg> AeroAnalysisModule::make_image(std::span<const VortexSeg> segments)
{
    std::vector<VortexSeg> images;
    images.reserve(segments.size());
    for (const VortexSeg& s : segments)
        images.push_back(s.Image());
    return images;
}

// The order of these points fixes the rows of the wake matrices, and through them the entries of
// the displacement list that cwakemat reads by segment index.
std::vector<Point3d> AeroAnalysisModule::WakeControlPoints() const
{
    std::vector<Point3d> points;
    points.reserve(m_Wake.size());
    for (const VortexSeg& s : m_Wake)
        points.push_back(s.CPoint);
    return points;
}

bool AeroAnalysisModule::DoAnalysis()
{
    // The result is held back so that the debug file is closed after a failed run as well as a
    // solved one.
    const bool solved = DoAnalysis(m_DebugFile);
    CloseDebugFile();
    return solved;
}

// Solves once with sail and far lines, then m_nIterations - 1 more times with the free wake
// included. With m_nIterations = 3 there are 3 solves and 3 wake moves, of which 2 are installed;
// a value of 1 or less still gives the first solve. A null log skips the dumps and changes no
// result.
bool AeroAnalysisModule::DoAnalysis(FILE* log)
{
    // Old results and wakes go before the input check, so a rejected run cannot leave those of an
    // earlier one behind.
    DropResults();
    m_FarLines.clear();
    m_ImageFarLines.clear();
    m_Wake.clear();
    m_ImageWake.clear();
    // Later steps index cells and strip velocities without bounds checks and divide by the points
    // per line. Two points is the least that gives a line one real segment besides its marker.
    if (m_nCells < 1 || m_Cells.size() != static_cast<size_t>(m_nCells) ||
        m_StripVelocity.size() != static_cast<size_t>(m_nStrips) || m_WakeNPoints < 2) {
        m_runStatus = RunStatus::NoLattice;
        return false;
    }
    const int n = m_nCells;
    const std::vector<Point3d> sailPoints = CellControlPoints();

    // 1-3: rings and far lines on the sail, the first strengths.
    const Matrix real = inflcsail(sailPoints, m_Cells);
    const Matrix image = inflcsail(sailPoints, m_ImageCells);
    // Sail on sail, images included. The lattice does not move during the run, so ass is computed
    // once and reused in each later pass.
    Matrix ass = real;
    ass += image; // the images add with the same sign, as the stored runs had them
    if (log) {
        aerodump::Matrix(log, "ASS Sail (%d,%d)\n", real.rows, real.cols, real.v);
        aerodump::Matrix(log, "ASS Image(%d,%d)\n", image.rows, image.cols, image.v);
        aerodump::Matrix(log, "ASS (%d,%d)\n", ass.rows, ass.cols, ass.v);
    }
    iwakesim(m_Cells);
    if (log) {
        DumpSegments(log, "Real Wake\n", m_FarLines);
        DumpSegments(log, "Image Wake\n", m_ImageFarLines);
    }
    const Matrix farReal = inflcinfwake(sailPoints, m_FarLines);
    const Matrix farImage = inflcinfwake(sailPoints, m_ImageFarLines);
    Matrix aw = farReal;
    aw += farImage;
    // The first system has no free-wake term because that wake is laid only after this solve.
    Matrix system = ass;
    system += aw;
    if (log) {
        aerodump::Matrix(log, "ASS Real Wake (%d,%d)\n", farReal.rows, farReal.cols, farReal.v);
        aerodump::Matrix(log, "ASS Image Wake (%d,%d)\n", farImage.rows, farImage.cols, farImage.v);
        aerodump::Matrix(log, "ASS Wake(%d,%d)\n", aw.rows, aw.cols, aw.v);
        aerodump::Matrix(log, "Ai Total(%d,%d)\n", system.rows, system.cols, system.v);
    }
    std::vector<double> strengths;
    // A singular pass discards the wakes too, including those of earlier passes that solved;
    // SailAnalysis is not reached, so no results are made from older strengths.
    auto fail = [&] {
        m_FarLines.clear();
        m_ImageFarLines.clear();
        m_Wake.clear();
        m_ImageWake.clear();
        m_runStatus = RunStatus::Singular;
        return false;
    };
    if (!gamma(m_Cells, n, system, strengths))
        return fail();
    if (log)
        aerodump::Gamma(log, strengths);

    // 4-6: the straight free wake, its influence on itself and its displacement.
    build_wakemats(m_Cells);
    if (log) {
        DumpSegments(log, "Real Wake\n", m_Wake);
        DumpSegments(log, "Image Wake\n", m_ImageWake);
    }
    // Velocity influence of the whole system on the wake's own control points. It reads m_Wake and
    // m_ImageWake at the time of the call, so a moved wake must be installed before the next call.
    auto onWake = [&](bool first) {
        const std::vector<Point3d> wakePoints = WakeControlPoints();
        const Matrix wwReal = inflcwake(wakePoints, m_Wake, m_nWakeSegs);
        const Matrix wwImage = inflcwake(wakePoints, m_ImageWake, m_nWakeSegs);
        // ww and wfar feed the log alone; the returned total is summed from the separate parts.
        Matrix ww = wwReal;
        ww += wwImage;
        const Matrix farReal = inflcinfwake(wakePoints, m_FarLines);
        const Matrix farImage = inflcinfwake(wakePoints, m_ImageFarLines);
        Matrix wfar = farReal;
        wfar += farImage;
        Matrix ws = inflcsail(wakePoints, m_Cells);
        ws += inflcsail(wakePoints, m_ImageCells);
        // Summed one term after the other, in the order the stored runs took.
        Matrix total = ws;
        total += farReal;
        total += farImage;
        total += wwReal;
        total += wwImage;
        if (log && first) {
            aerodump::Matrix(log, "Aww real(%d,%d)\n", wwReal.rows, wwReal.cols, wwReal.v);
            aerodump::Matrix(log, "Aww Image(%d,%d)\n", wwImage.rows, wwImage.cols, wwImage.v);
            aerodump::Matrix(log, "Awwi(%d,%d)\n", ww.rows, ww.cols, ww.v);
            aerodump::Matrix(log, "Awiwi(%d,%d)\n", wfar.rows, wfar.cols, wfar.v);
            aerodump::Matrix(log, "Awsi(%d,%d)\n", ws.rows, ws.cols, ws.v);
        }
        if (log)
            aerodump::Matrix(log, "Awti(%d,%d)\n", total.rows, total.cols, total.v);
        return total;
    };
    // Works with the current strengths and writes to the caller's lists, leaving m_Wake as the
    // wake those strengths were solved with.
    auto moveWake = [&](bool first, std::vector<VortexSeg>& moved, std::vector<VortexSeg>& movedImage) {
        const std::vector<Point3d> d = inddispl(onWake(first), strengths, m_TimeStep);
        if (log)
            aerodump::Displacement(log, d);
        moved = cwakemat(m_Wake, m_Cells, d);
        movedImage = make_image(moved);
        if (log && first) {
            DumpSegments(log, "Real Wake(Wp)\n", moved);
            DumpSegments(log, "Image Wake(Wp_Image)\n", movedImage);
        }
    };
    std::vector<VortexSeg> moved;
    std::vector<VortexSeg> movedImage;
    moveWake(true, moved, movedImage);

    // 7: each further pass solves with the wake moved by the last.
    for (int pass = 1; pass < m_nIterations; ++pass) {
        // Installing must come before the matrices below, which read the members. The moved-from
        // lists are assigned afresh by moveWake at the end of the pass.
        m_Wake = std::move(moved);
        m_ImageWake = std::move(movedImage);
        if (log)
            aerodump::Iteration(log, pass);
        const Matrix wakeReal = inflcwake(sailPoints, m_Wake, m_nWakeSegs);
        const Matrix wakeImage = inflcwake(sailPoints, m_ImageWake, m_nWakeSegs);
        // The far lines have stayed where iwakesim put them; only the free wake differs from pass
        // to pass.
        const Matrix farReal = inflcinfwake(sailPoints, m_FarLines);
        const Matrix farImage = inflcinfwake(sailPoints, m_ImageFarLines);
        Matrix aws = wakeReal;
        aws += wakeImage;
        Matrix awis = farReal;
        awis += farImage;
        Matrix ai = ass;
        ai += wakeReal;
        ai += wakeImage;
        ai += farReal;
        ai += farImage;
        if (log) {
            aerodump::Matrix(log, "Aws(%d,%d)\n", aws.rows, aws.cols, aws.v);
            aerodump::Matrix(log, "Awis(%d,%d)\n", awis.rows, awis.cols, awis.v);
            aerodump::Matrix(log, "Ai(%d,%d)\n", ai.rows, ai.cols, ai.v);
        }
        if (!gamma(m_Cells, n, ai, strengths))
            return fail();
        if (log)
            aerodump::Gamma(log, strengths);
        moveWake(false, moved, movedImage);
    }

    // 8: the results of the last strengths; the last moved wake is never installed.
    SailAnalysis(strengths, log);
    m_runStatus = RunStatus::Solved;
    return true;
}

// Returns points in pairs, two per drawn line: first the free-wake segments, markers included,
// then one joint per line from the free wake's end to the far line's end. With 6 lines of 8 points
// that is 96 + 12 = 108 points. The count must not be null, as it is dereferenced.
Point3d* AeroAnalysisModule::GetWakeLines(int* count) const
{
    std::vector<Point3d> pairs;
    for (const VortexSeg& s : m_Wake) {
        pairs.push_back(s.Start);
        pairs.push_back(s.End);
    }
    // A wake of no points per line has no last segment to join a far line to.
    const size_t np = m_WakeNPoints;
    // The bounds also cover a module whose wakes were cleared by a failed run: no joint is added
    // without both a far line and a complete free-wake line.
    for (size_t r = 0; np > 0 && r < static_cast<size_t>(std::max(m_nTrailingLines, 0)) && r < m_FarLines.size() &&
                       (r + 1) * np <= m_Wake.size();
         ++r) {
        pairs.push_back(m_Wake[(r + 1) * np - 1].End);
        pairs.push_back(m_FarLines[r].End);
    }
    return newarray::Copy(pairs, *count);
}
