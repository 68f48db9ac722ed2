// The multi-sail run: every sail's lattice sized and placed in the flow, the ring and
// far-line influences solved for the circulations, and the wakes relaxed towards the
// local flow a fixed number of times before the results are taken.
#include "analysis/aero/AeroMultiSail.h"

#include "analysis/core/Constants.h"
#include "analysis/aero/detail/DebugDump.h"
#include "analysis/aero/detail/DenseLU.h"
#include "platform/MessageSink.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cmath>

namespace {

// The settings an initialisation falls back to without the library's constants.
constexpr AeroConstants kInitialisationFallback{1e-5, 1e-4, 0, 1e-5, 1.225};
// The wake's length in mean chords per square root of its points, its core radius in
// leech lengths per row, and its relaxation count per wake point.
constexpr double kWakeLengthPerChord = 0.25;
constexpr double kWakeCorePerLeech = 0.25;
constexpr double kIterationsPerWakePoint = 1.4;
// How far each wake node moves in one relaxation: the first three nodes a fixed step,
// the rest of the near half a sixteenth of the wake, the far half a sixth.
constexpr int kFixedStepNodes = 3;
constexpr double kFixedStep = 0.1;
constexpr double kNearStepShare = 0.0625;
constexpr double kFarStepDivisor = 6;

// Only the x components are written, read row by row from v. The locale scope covers the whole
// table so that its numbers keep one format, and the flush puts the table on disk even if the run
// stops later.
void DumpX(FILE* f, const char* title, int rows, int cols, const std::vector<Point3d>& v)
{
    platform::CLocaleScope cLocale;
    std::fputs(title, f);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j)
            std::fprintf(f, "%.8f\t", v[static_cast<size_t>(i * cols + j)].x);
        std::fprintf(f, "\n");
    }
    std::fflush(f);
}

void DumpCell(FILE* f, AeroCell& c)
{
    platform::CLocaleScope cLocale;
    std::fputs("Verts: ", f);
    Point3d::dump(f, &c.c1);
    Point3d::dump(f, &c.c2);
    Point3d::dump(f, &c.c3);
    Point3d::dump(f, &c.c4);
    std::fprintf(f, "\nArea: %f  CPoint: ", c.area);
    Point3d::dump(f, &c.centre);
    std::fputs("\n Norm: ", f);
    Point3d::dump(f, &c.normal);
    std::fputs("\nVersus l :", f);
    for (Point3d& e : c.edge)
        Point3d::dump(f, &e);
    std::fputs("\nVersus b :", f);
    for (Point3d& e : c.unitEdge)
        Point3d::dump(f, &e);
    std::fprintf(f, "Trailing %d\n", c.trailingEdge ? 1 : 0);
    std::fputs("\n\n", f);
}

// Points come in the order of the sail's cells. FormRings and FormSystem depend on it: they pair
// row row0 + i with the normal of m_allCells[row0 + i].
std::vector<Point3d> ControlPoints(const CAeroSailData& sail)
{
    std::vector<Point3d> points;
    for (const std::unique_ptr<AeroCell>& cell : sail.GetCells())
        points.push_back(cell->centre);
    return points;
}

// Points come in wake segment order, line after line, which inddispl relies on when it works out a
// node's line and its place along it from the index.
std::vector<Point3d> WakeMidpoints(const CAeroSailData& sail)
{
    std::vector<Point3d> points;
    for (const std::unique_ptr<VortexSeg>& seg : sail.GetWakeSegs())
        points.push_back(seg->mid);
    return points;
}

// A sail's trailing-edge cells: the last of each row of cells.
int TrailingEdgeCells(const CAeroSailData& sail)
{
    const int perRow = sail.GetCellsPerRow();
    return perRow > 0 ? sail.GetNCells() / perRow : 0;
}

// The trailing-edge cells' columns among all sails' cells, in order.
void ListTrailingColumns(const std::vector<CAeroSailData*>& sails, std::vector<int>& columns)
{
    // Two sails of 6 cells in rows of 3 and 4 cells in rows of 2 give columns 2, 5, 7 and 9. The
    // list comes out ascending, and WakeVelocities needs that, as it walks the list once beside
    // the full columns.
    columns.clear();
    int col0 = 0;
    for (const CAeroSailData* sail : sails) {
        for (int m = 0; m < TrailingEdgeCells(*sail); ++m)
            columns.push_back(col0 + (m + 1) * sail->GetCellsPerRow() - 1);
        col0 += sail->GetNCells();
    }
}

// Receiving points are taken a chunk at a time: a wake segment's direction is worked
// out once for the chunk's rows, and the chunk's blocks of velocities fit in one core's
// own cache, so the workers of a batch, side by side, do not fill the shared cache with
// them and push one another's data out.
constexpr size_t kChunkBytes = 384 << 10;
// The minimum wins over the byte limit: on a very large lattice a chunk still has four rows,
// though they overrun kChunkBytes.
constexpr size_t kMinRowsPerChunk = 4;
constexpr size_t kMaxRowsPerChunk = 64;

// Hands `chunk` each run of at most so many points of one receiving sail that a chunk's
// rows of `rowBytes` each stay within kChunkBytes: the sail, the first point's row among
// all sails' points, and the points.
template <class F>
void EachChunk(const std::vector<std::vector<Point3d>>& receivers, size_t rowBytes, F&& chunk)
{
    // With points of 24 bytes, 400 columns make 9600 bytes a row and 40 rows a chunk; 100 columns
    // would allow 163 rows and are held to 64; 10000 columns would allow one and are raised to 4.
    // An empty row counts as one byte to keep the division valid.
    const size_t rows = std::clamp(kChunkBytes / std::max<size_t>(rowBytes, 1), kMinRowsPerChunk, kMaxRowsPerChunk);
    size_t row0 = 0;
    for (size_t q = 0; q < receivers.size(); ++q) {
        const std::span<const Point3d> points = receivers[q];
        // A chunk never runs from one sail into the next, because the far lines take their
        // directions from the one receiving sail q. A sail without points gets no call but still
        // keeps its place in the numbering.
        for (size_t i = 0; i < points.size(); i += rows)
            chunk(static_cast<int>(q), row0 + i, points.subspan(i, std::min(rows, points.size() - i)));
        row0 += points.size();
    }
}

} // namespace

// This must run before DoAnalysis and again after the sails change, since it fixes the cell list,
// the counts and the time step that CheckSails and the solve rely on. The order inside matters:
// wake lengths are set before the sails are initialised, and the counts and cell pointers are read
// afterwards.
void AeroMultiSail::Initalise(bool positioned)
{
    CopySettings(kInitialisationFallback);
    CloseDebugFile();
    m_nSails = GetNumSails();
    // The list holds plain pointers to cells the sails own, so it is emptied before the sails are
    // initialised again.
    m_allCells.clear();
    m_totalCells = 0;
    m_runStatus = RunStatus::NotRun;
    if (m_sails.empty())
        return;

    // The wake is sized from the lattices as they stand before this initialisation.
    double chord = 0;
    double leech = 0;
    for (CAeroSailData* sail : m_sails) {
        int nu = 0;
        int nv = 0;
        const Point3d* n = sail->GetDenseNodes(&nu, &nv);
        if (!n)
            continue;
        // Nodes are stored row by row, nu to a row, with row 0 at the foot and column 0 at the
        // luff.
        auto node = [&](int r, int col) { return n[r * nu + col]; };
        if (sail->GetSailType() == CBasicSail::GaffTopsail)
            chord += (node(nv - 1, nu - 1) - node(nv - 1, 0)).norm(); // its head is its chord
        else
            chord += (node(0, nu - 1) - node(0, 0)).norm();
        leech += (node(nv - 1, nu - 1) - node(0, nu - 1)).norm();
    }
    chord /= GetNumSails();
    leech /= GetNumSails();
    CAeroSailData& first = *m_sails.front();
    int firstPerRow = 0;
    int firstRows = 0;
    first.GetDenseNodes(&firstPerRow, &firstRows);
    // A mean leech of 15 and 25 node rows in the first sail give a core of 15 * 0.25 / 25 = 0.15.
    // WakeVelocities uses it for the wake's effect on itself; the control points see the wake with
    // m_rc.
    m_wakeCore = leech * kWakeCorePerLeech / firstRows;
    const unsigned np = first.GetWakeNPoints();
    // Sixteen points make the wake one mean chord long, four points half a chord. All the sails
    // get the same length.
    const double wakeLength = std::sqrt(static_cast<double>(np)) * kWakeLengthPerChord * chord;
    for (CAeroSailData* sail : m_sails)
        sail->SetWakeLength(wakeLength);
    // The fraction is dropped: 16 points give 22.4 and so 22. Run counts from 1 and stops below
    // this, which makes 21 relaxations.
    m_itn = static_cast<int>(np * kIterationsPerWakePoint);

    // The reference is taken once, before any sail is initialised, so that the whole set is given
    // the same one.
    const Point3d heelReference = GetHeelingReferencePosition();
    for (CAeroSailData* sail : m_sails) {
        sail->Initalise(heelReference, positioned);
        m_totalCells += sail->GetNCells();
    }
    // In this time the apparent wind covers a quarter of a wake segment: a wake of 4 with 16
    // points at speed 8 gives 4 / (4 * 16 * 8) = 0.0078, in which the wind moves 0.0625 against a
    // segment of 0.25. Without wind the step is not finite, which CheckSails catches.
    m_dt = wakeLength / (4 * np * first.GetAWS());
    // Sail after sail, each in its own cell order: this sequence numbers the rows and columns of
    // the system and the entries of m_gamma, so no other loop may order the cells differently.
    for (CAeroSailData* sail : m_sails)
        for (const std::unique_ptr<AeroCell>& cell : sail->GetCells())
            m_allCells.push_back(cell.get());
    // The first sail's counts stand for the set. The wake lines and wake points must be the same
    // on every sail, and CheckSails refuses a set where they differ; the cells may differ, so
    // addPair takes those per sail.
    first.GetDenseNodes(&m_perRow, &m_rows);
    m_cellsPerRow = first.GetCellsPerRow();
    m_nodes = m_perRow * m_rows;
    m_strips = first.GetNStrips();
    m_cells = first.GetNCells();
    m_wakeLines = first.GetWakeNLines();
    m_wakePoints = static_cast<int>(np);
    m_wakeSegs = first.GetNWakeSegs();

    // The log stays open after this call, as DoAnalysis goes on writing to it and closes it at its
    // end.
    if (m_debugDump && (m_debugFile = platform::OpenTextFile("debug_out.txt", "w")) != nullptr) {
        platform::CLocaleScope cLocale;
        for (int k = 0; k < GetNumSails(); ++k) {
            CAeroSailData& sail = *m_sails[static_cast<size_t>(k)];
            std::fprintf(m_debugFile, "Real Sail %d\n", k);
            for (const std::unique_ptr<AeroCell>& cell : sail.GetCells())
                DumpCell(m_debugFile, *cell);
            std::fprintf(m_debugFile, "Image Sail %d\n", k);
            for (const std::unique_ptr<AeroCell>& cell : sail.GetImageCells())
                DumpCell(m_debugFile, *cell);
            std::fputs("\n\n********************VINF********************\n\n", m_debugFile);
            for (const Point3d& v : sail.GetStripVelocities())
                std::fprintf(m_debugFile, "\t(%.3f, %.3f, %.3f)\n", v.x, v.y, v.z);
        }
        std::fflush(m_debugFile);
    }
}

// Solved here means only that nothing stands in the way of a run. The empty set is tested first
// because the later tests read the first sail.
AeroMultiSail::RunStatus AeroMultiSail::CheckSails() const
{
    if (m_sails.empty())
        return RunStatus::NoSails;
    const CAeroSailData& first = *m_sails.front();
    for (const CAeroSailData* sail : m_sails) {
        if (sail->GetNCells() <= 0 || static_cast<int>(sail->GetCells().size()) != sail->GetNCells())
            return RunStatus::NotInitialised;
        if (sail->GetWakeNLines() != first.GetWakeNLines() || sail->GetWakeNPoints() != first.GetWakeNPoints())
            return RunStatus::SailsDiffer;
    }
    // Catches a set whose cells or wake lines no longer match what Initalise counted, such as a
    // sail added since. The solve would otherwise index past its matrices.
    if (m_totalCells != static_cast<int>(m_allCells.size()) || m_wakeLines != first.GetWakeNLines())
        return RunStatus::NotInitialised;
    if (!(first.GetAWS() != 0) || !std::isfinite(m_dt))
        return RunStatus::NoApparentWind;
    return RunStatus::Solved;
}

AeroMultiSail::Workspace::Workspace() : m_buffers(std::make_unique<Buffers>()) {}

AeroMultiSail::Workspace::~Workspace() = default;

// The buffers last for this one run. A caller with many runs can pass its own Workspace to the
// other overload and save allocating the matrices each time.
bool AeroMultiSail::DoAnalysis()
{
    Workspace workspace;
    return DoAnalysis(workspace);
}

// Checks come first, then the search for crossing sails, then the solve, and each stage is reached
// only if the one before it passed. Whatever the outcome, the status is set and the log closed. On
// failure no sail keeps results, so figures from an earlier run cannot pass for this one's.
bool AeroMultiSail::DoAnalysis(Workspace& workspace)
{
    m_nSails = GetNumSails();
    m_gamma.clear();
    m_crossing = Crossing();
    RunStatus checked = CheckSails();
    if (checked == RunStatus::Solved) {
        m_crossing = FindCrossing();
        if (m_crossing.first >= 0) {
            checked = m_runStatus = RunStatus::SailsCross;  // the message names the status
            MessageBoxA(nullptr, GetRunMessage(), "AeroMultiSail", MB_OK | MB_ICONWARNING);
        }
    }
    // Not run until the run ends: one that stops with an error (out of memory) leaves
    // no status a result writer could take for solved.
    m_runStatus = RunStatus::NotRun;
    const bool solved = checked == RunStatus::Solved && Run(m_debugFile, *workspace.m_buffers);
    // Run fails when the solver gives up or when a circulation is not finite, and both are
    // reported as Singular.
    m_runStatus = checked == RunStatus::Solved && !solved ? RunStatus::Singular : checked;
    if (solved)
        WarnOfWakeNearLattice();
    if (!solved) {
        m_gamma.clear();
        for (CAeroSailData* sail : m_sails)
            sail->DiscardResults();
    }
    CloseDebugFile();
    return solved;
}

// Builds a whole matrix, a row per receiving point and a column per cell, for the debug log. The
// solve uses InfluenceRows instead, which needs memory for one chunk at a time.
AeroMultiSail::Block AeroMultiSail::InfluenceOfAll(Elements elements,
                                                   const std::vector<std::vector<Point3d>>& receivers, double core,
                                                   Halves halves)
{
    Block m = assemble(receivers, [&](int p, int q, Place at) {
        addPair(elements, halves, core, p, q, receivers[static_cast<size_t>(q)], at);
    });
    // The images alone are the negation of their elements' own block, zeros included.
    if (halves == Halves::Image)
        for (Point3d& v : m.v)
            v = -v;
    return m;
}

void AeroMultiSail::addPair(Elements elements, Halves halves, double core, int p, int q,
                            std::span<const Point3d> points, Place at)
{
    // With Both, real elements are added and images subtracted. With Image alone they are added
    // here and InfluenceOfAll turns the sign of the finished block, so a direct call with Image
    // gets the opposite sign.
    const bool real = halves != Halves::Image;
    const bool image = halves != Halves::Real;
    // The images alone are negated afterwards, whole.
    const bool subtract = halves != Halves::Image;
    const CAeroSailData& influencing = *m_sails[static_cast<size_t>(p)];
    // inflcinfwake and inflcwake read these two members to find the trailing-edge cells, so they
    // must be set for the influencing sail before either is called. Two threads must not call this
    // on the same object.
    m_curCells = influencing.GetNCells();
    m_curCellsPerRow = influencing.GetCellsPerRow();
    // The directions are those of the receiving sail q, not of the sail that sheds the lines.
    const std::span<const Point3d> directions = m_sails[static_cast<size_t>(q)]->GetStripDirections();
    switch (elements) {
    case Elements::Rings:
        if (real)
            inflcsail(points, influencing.GetCells(), false, at);
        if (image)
            inflcsail(points, influencing.GetImageCells(), subtract, at);
        break;
    case Elements::FarLines:
        if (real)
            inflcinfwake(points, influencing.GetTrailingEdgeSegs(), directions, false, at);
        if (image)
            inflcinfwake(points, influencing.GetImageTrailingEdgeSegs(), directions, subtract, at);
        break;
    case Elements::Wake:
        if (real)
            inflcwake(points, influencing.GetWakeSegs(), false, core, at);
        if (image)
            inflcwake(points, influencing.GetImageWakeSegs(), subtract, core, at);
        break;
    }
}

void AeroMultiSail::InfluenceRows(Elements elements, int q, std::span<const Point3d> points, double core,
                                  Block& rows)
{
    // The far lines and the wakes reach the trailing-edge cells alone: their rows hold
    // those columns only, a row's other columns would be zeros written and read for nothing.
    const bool trailingOnly = elements != Elements::Rings;
    auto columns = [&](const CAeroSailData& sail) {
        return trailingOnly ? TrailingEdgeCells(sail) : sail.GetNCells();
    };
    rows.rows = static_cast<int>(points.size());
    rows.cols = 0;
    for (const CAeroSailData* sail : m_sails)
        rows.cols += columns(*sail);
    // The influence functions add to what is already there, so the reused block has to be zeroed
    // for every chunk.
    rows.v.assign(static_cast<size_t>(rows.rows) * static_cast<size_t>(rows.cols), Point3d());
    int col0 = 0;
    for (int p = 0; p < GetNumSails(); ++p) {
        // Each sail's columns follow those of the sail before. For the sails with 2 trailing cells
        // each, the packed rows have 4 columns, with the second sail starting at 2, while the ring
        // rows count all its cells.
        addPair(elements, Halves::Both, core, p, q, points, Place{&rows, 0, col0, trailingOnly});
        col0 += columns(*m_sails[static_cast<size_t>(p)]);
    }
}

// Rows go by receiving sail q and columns by influencing sail p. With 6 and 4 cells and the
// control points as receivers, the pair p = 0, q = 1 starts at row 6, column 0. There must be one
// receiver list per sail, even if it is empty.
AeroMultiSail::Block AeroMultiSail::assemble(const std::vector<std::vector<Point3d>>& receivers,
                                             const std::function<void(int p, int q, Place at)>& pair)
{
    const int n = GetNumSails();
    std::vector<int> rowStart(static_cast<size_t>(n) + 1, 0);
    std::vector<int> colStart(static_cast<size_t>(n) + 1, 0);
    for (size_t s = 0; s < static_cast<size_t>(n); ++s) {
        rowStart[s + 1] = rowStart[s] + static_cast<int>(receivers[s].size());
        colStart[s + 1] = colStart[s] + m_sails[s]->GetNCells();
    }
    Block m(rowStart.back(), colStart.back());
    for (int p = 0; p < n; ++p) {
        for (int q = 0; q < n; ++q)
            pair(p, q, Place{&m, rowStart[static_cast<size_t>(q)], colStart[static_cast<size_t>(p)]});
    }
    return m;
}

// Called once per run: the cells do not move while the wake relaxes, so FormSystem can start from
// these values at every pass.
void AeroMultiSail::FormRings(const std::vector<std::vector<Point3d>>& controlPoints, Workspace::Buffers& w)
{
    const size_t n = static_cast<size_t>(m_totalCells);
    // The far lines and the wakes add to the trailing-edge cells' columns alone (they
    // carry the last ring of each row's vorticity away).
    ListTrailingColumns(m_sails, w.trailing);
    const size_t nt = w.trailing.size();
    // The rings hold normal velocities column by column, as the solver gets them, so row 3 of
    // column 7 among 10 cells is at 73. The trailing columns are also kept as full vectors, row by
    // row, because FormSystem must add the wake and far lines to them before taking the normal
    // part.
    w.rings.resize(n * n);
    w.ringsAtTrailing.resize(n * nt);
    EachChunk(controlPoints, n * sizeof(Point3d), [&](int q, size_t row0, std::span<const Point3d> points) {
        InfluenceRows(Elements::Rings, q, points, m_rc, w.near);
        for (size_t j = 0; j < n; ++j) {
            double* column = &w.rings[j * n + row0];
            for (size_t i = 0; i < points.size(); ++i)
                column[i] = m_allCells[row0 + i]->normal.dot(w.near.at(static_cast<int>(i), static_cast<int>(j)));
        }
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t t = 0; t < nt; ++t)
                w.ringsAtTrailing[(row0 + i) * nt + t] = w.near.at(static_cast<int>(i), w.trailing[t]);
    });
}

void AeroMultiSail::FormSystem(const std::vector<std::vector<Point3d>>& controlPoints, bool withWake,
                               Workspace::Buffers& w)
{
    const size_t n = static_cast<size_t>(m_totalCells);
    const size_t nt = w.trailing.size();
    // Works on a copy, so the ring values outlast the trailing columns overwritten below and
    // whatever the solve does to the matrix.
    w.system.assign(w.rings.begin(), w.rings.end());
    EachChunk(controlPoints, 2 * nt * sizeof(Point3d), [&](int q, size_t row0, std::span<const Point3d> points) {
        if (withWake)
            InfluenceRows(Elements::Wake, q, points, m_rc, w.wake);
        InfluenceRows(Elements::FarLines, q, points, m_rc, w.far);
        for (size_t t = 0; t < nt; ++t) {
            // Column t of the packed rows belongs to cell w.trailing[t], so that is the column
            // replaced. All other columns keep their ring values.
            double* column = &w.system[static_cast<size_t>(w.trailing[t]) * n + row0];
            for (size_t i = 0; i < points.size(); ++i) {
                // Summed as the velocities are: rings, then wake, then far lines.
                Point3d v = w.ringsAtTrailing[(row0 + i) * nt + t];
                if (withWake)
                    v += w.wake.at(static_cast<int>(i), static_cast<int>(t));
                v += w.far.at(static_cast<int>(i), static_cast<int>(t));
                column[i] = m_allCells[row0 + i]->normal.dot(v);
            }
        }
    });
}

// Sets up the free stream's normal flow at each control point and solves for the ring strengths
// that cancel it. It needs w.system freshly formed for the present wake. On failure the
// circulations may be partly written and must not be used.
bool AeroMultiSail::gamma(Workspace::Buffers& w, std::vector<double>& circulation) const
{
    const int n = m_totalCells;
    w.rhs.resize(static_cast<size_t>(n));
    int i = 0;
    for (const CAeroSailData* sail : m_sails) {
        const std::span<const Point3d> velocity = sail->GetStripVelocities();
        const int cellsPerRow = sail->GetCellsPerRow();
        // Each cell takes the velocity of its own strip: with 3 cells per row, cells 3 to 5 use
        // strip 1. The running index i goes on across the sails to match m_allCells.
        for (int k = 0; k < sail->GetNCells(); ++k, ++i)
            w.rhs[static_cast<size_t>(i)] =
                m_allCells[static_cast<size_t>(i)]->normal.dot(velocity[static_cast<size_t>(k / cellsPerRow)]);
    }
    if (!denselu::Solve(w.system, w.rhs, n))
        return false;
    circulation.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        circulation[static_cast<size_t>(k)] = -w.rhs[static_cast<size_t>(k)]; // cancels the free stream's normal flow
        // A nearly singular matrix can get through the solver and still give infinities or NaNs,
        // which would spread into the wake positions.
        if (!std::isfinite(circulation[static_cast<size_t>(k)]))
            return false;
    }
    return true;
}

// Gives what all rings, far lines and wakes induce at the wake segments' midpoints, without the
// free stream, which inddispl adds. Nothing is kept as a matrix: every chunk is multiplied by the
// circulations straight away.
std::vector<Point3d> AeroMultiSail::WakeVelocities(std::span<const double> circulation, Workspace::Buffers& w)
{
    std::vector<std::vector<Point3d>> midpoints;
    size_t count = 0;
    for (const CAeroSailData* sail : m_sails) {
        midpoints.push_back(WakeMidpoints(*sail));
        count += midpoints.back().size();
    }
    std::vector<Point3d> induced(count);
    ListTrailingColumns(m_sails, w.trailing);
    // A row here is three blocks wide: rings over all cells, then far lines and wake over the
    // trailing-edge cells only.
    const size_t rowBytes = (static_cast<size_t>(m_totalCells) + 2 * w.trailing.size()) * sizeof(Point3d);
    EachChunk(midpoints, rowBytes, [&](int q, size_t row0, std::span<const Point3d> points) {
        InfluenceRows(Elements::Rings, q, points, m_rc, w.near);
        InfluenceRows(Elements::FarLines, q, points, m_rc, w.far);
        InfluenceRows(Elements::Wake, q, points, m_wakeCore, w.wake);
        for (int i = 0; i < w.near.rows; ++i) {
            Point3d v;
            size_t t = 0;
            for (int j = 0; j < w.near.cols; ++j) {
                Point3d total = w.near.at(i, j);
                // As w.trailing ascends, one counter is enough to match packed column t with full
                // column j.
                if (t < w.trailing.size() && w.trailing[t] == j) {
                    // Summed as the velocities are: wake, then far lines, then rings. The
                    // other cells' wake and far-line parts are zeros, which change no sum.
                    total = w.wake.at(i, static_cast<int>(t));
                    total += w.far.at(i, static_cast<int>(t));
                    total += w.near.at(i, j);
                    ++t;
                }
                v += total * circulation[static_cast<size_t>(j)];
            }
            induced[row0 + static_cast<size_t>(i)] = v;
        }
    });
    return induced;
}

// Turns velocities into moves of set length: the local flow gives the direction, and the node's
// place along its line gives the distance. The induced velocities must come in the order of
// WakeMidpoints.
std::vector<Point3d> AeroMultiSail::inddispl(std::span<const Point3d> induced) const
{
    std::vector<Point3d> d(induced.size());
    for (size_t i = 0; i < induced.size(); ++i)
        d[i] = induced[i] * m_dt;
    size_t i = 0;
    for (const CAeroSailData* sail : m_sails) {
        const int np = static_cast<int>(sail->GetWakeNPoints());
        const double length = sail->GetWakeLength();
        const std::span<const Point3d> velocity = sail->GetStripVelocities();
        for (int s = 0; s < sail->GetNWakeSegs(); ++s, ++i) {
            const int k = s % np;
            const int strip = std::min(s / np, sail->GetNStrips() - 1);
            // With 16 points and a wake length of 3, nodes 0 to 2 move 0.1, nodes 3 to 7 move 3 /
            // 16 = 0.1875 and nodes 8 to 15 move 3 / 6 = 0.5.
            const double step =
                k < kFixedStepNodes ? kFixedStep : (k < np / 2 ? length * kNearStepShare : length / kFarStepDivisor);
            const Point3d total = d[i] + velocity[static_cast<size_t>(strip)] * m_dt;
            // Both parts of total carry m_dt, so it cancels in the scaling and the move is exactly
            // step long, however fast the flow.
            d[i] = total * step / total.norm();
        }
    }
    return d;
}

bool AeroMultiSail::Run(FILE* debug, Workspace::Buffers& w)
{
    std::vector<std::vector<Point3d>> controlPoints;
    for (const CAeroSailData* sail : m_sails)
        controlPoints.push_back(ControlPoints(*sail));

    // Must come before any FormSystem, which reads the rings and the list of trailing columns made
    // here.
    FormRings(controlPoints, w);
    // The debug log's matrices are formed whole, apart from the solve's.
    Block rings;
    if (debug) {
        rings = InfluenceOfAll(Elements::Rings, controlPoints, m_rc);
        // The two halves apart, as the sum hides a fault in either.
        const Block real = InfluenceOfAll(Elements::Rings, controlPoints, m_rc, Halves::Real);
        const Block image = InfluenceOfAll(Elements::Rings, controlPoints, m_rc, Halves::Image);
        aerodump::Matrix(debug, "ASS Sail (%d,%d)\n", real.rows, real.cols, real.v);
        aerodump::Matrix(debug, "ASS Image(%d,%d)\n", image.rows, image.cols, image.v);
        aerodump::Matrix(debug, "ASS (%d,%d)\n", rings.rows, rings.cols, rings.v);
    }
    for (CAeroSailData* sail : m_sails)
        sail->iwakesim(sail->GetCells());
    // The first solve leaves the wakes out and takes the far lines only; its circulations serve to
    // work out the first displacement.
    FormSystem(controlPoints, false, w);
    std::vector<double> circulation;
    if (!gamma(w, circulation))
        return false;
    if (debug)
        aerodump::Gamma(debug, circulation);

    for (CAeroSailData* sail : m_sails)
        sail->build_wakemats();
    auto dumpWakePointInfluence = [&] {
        std::vector<std::vector<Point3d>> midpoints;
        for (const CAeroSailData* sail : m_sails)
            midpoints.push_back(WakeMidpoints(*sail));
        const Block onWakeRings = InfluenceOfAll(Elements::Rings, midpoints, m_rc);
        const Block onWakeFar = InfluenceOfAll(Elements::FarLines, midpoints, m_rc);
        const Block onWakeWake = InfluenceOfAll(Elements::Wake, midpoints, m_wakeCore);
        Block total = onWakeWake;
        total += onWakeFar;
        total += onWakeRings;
        aerodump::Matrix(debug, "awsi  (%d,%d)\n", onWakeRings.rows, onWakeRings.cols, onWakeRings.v);
        aerodump::Matrix(debug, "awiwi  (%d,%d)\n", onWakeFar.rows, onWakeFar.cols, onWakeFar.v);
        aerodump::Matrix(debug, "awwi  (%d,%d)\n", onWakeWake.rows, onWakeWake.cols, onWakeWake.v);
        aerodump::Matrix(debug, "AWTI  (%d,%d)\n", total.rows, total.cols, total.v);
    };
    std::vector<Point3d> displacement = inddispl(WakeVelocities(circulation, w));
    if (debug)
        aerodump::Displacement(debug, displacement);

    // Every pass moves the wakes, forms the system again around them and solves it. The
    // circulations and the wake shape therefore always belong together when the loop ends, even if
    // it never runs.
    for (int iteration = 1; iteration < m_itn; ++iteration) {
        if (debug)
            aerodump::Iteration(debug, iteration);
        size_t first = 0;
        for (CAeroSailData* sail : m_sails) {
            const size_t count = static_cast<size_t>(sail->GetNWakeSegs());
            // Each sail gets its own slice of the displacements, cut in the same sail order in
            // which WakeVelocities joined them.
            sail->cwakemat(std::span<const Point3d>(displacement).subspan(first, count), m_allCells);
            first += count;
        }
        FormSystem(controlPoints, true, w);
        if (debug) {
            const Block wake = InfluenceOfAll(Elements::Wake, controlPoints, m_rc);
            DumpX(debug, "\n_aws total (1,0,0)\n", wake.rows, wake.cols, wake.v);
            const Block far = InfluenceOfAll(Elements::FarLines, controlPoints, m_rc);
            DumpX(debug, "_awis total (1,0,0)\n", far.rows, far.cols, far.v);
            Block system = rings;
            system += wake;
            system += far;
            DumpX(debug, "Ai total (1,0,0)\n", system.rows, system.cols, system.v);
        }
        if (!gamma(w, circulation))
            return false;
        if (debug) {
            aerodump::Gamma(debug, circulation);
            dumpWakePointInfluence();
        }
        // The displacement worked out in the last pass is not applied, as moving the wakes again
        // would call for another solve.
        displacement = inddispl(WakeVelocities(circulation, w));
        if (debug)
            aerodump::Displacement(debug, displacement);
    }

    // Stored only once every solve has succeeded, and before the sails are analysed, as the slices
    // handed to them point into this member.
    m_gamma = circulation;
    size_t first = 0;
    for (CAeroSailData* sail : m_sails) {
        const size_t count = static_cast<size_t>(sail->GetNCells());
        sail->SailAnalysis(std::span<const double>(m_gamma).subspan(first, count), debug);
        first += count;
    }
    return true;
}
