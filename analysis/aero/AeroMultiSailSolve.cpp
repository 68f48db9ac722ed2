// The multi-sail run: every sail's lattice sized and placed in the flow, the ring and
// far-line influences solved for the circulations, and the wakes relaxed towards the
// local flow a fixed number of times before the results are taken.
#include "analysis/aero/AeroMultiSail.h"

#include "analysis/core/Constants.h"
#include "analysis/aero/detail/DebugDump.h"
#include "analysis/aero/detail/DenseLU.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"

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

std::vector<Point3d> ControlPoints(const CAeroSailData& sail)
{
    std::vector<Point3d> points;
    for (const std::unique_ptr<AeroCell>& cell : sail.GetCells())
        points.push_back(cell->centre);
    return points;
}

std::vector<Point3d> WakeMidpoints(const CAeroSailData& sail)
{
    std::vector<Point3d> points;
    for (const std::unique_ptr<VortexSeg>& seg : sail.GetWakeSegs())
        points.push_back(seg->mid);
    return points;
}

} // namespace

void AeroMultiSail::Initalise(bool positioned)
{
    CopySettings(kInitialisationFallback);
    CloseDebugFile();
    m_nSails = GetNumSails();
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
    m_wakeCore = leech * kWakeCorePerLeech / firstRows;
    const unsigned np = first.GetWakeNPoints();
    const double wakeLength = std::sqrt(static_cast<double>(np)) * kWakeLengthPerChord * chord;
    for (CAeroSailData* sail : m_sails)
        sail->SetWakeLength(wakeLength);
    m_itn = static_cast<int>(np * kIterationsPerWakePoint);

    const Point3d heelReference = GetHeelingReferencePosition();
    for (CAeroSailData* sail : m_sails) {
        sail->Initalise(heelReference, positioned);
        m_totalCells += sail->GetNCells();
    }
    m_dt = wakeLength / (4 * np * first.GetAWS());
    for (CAeroSailData* sail : m_sails)
        for (const std::unique_ptr<AeroCell>& cell : sail->GetCells())
            m_allCells.push_back(cell.get());
    first.GetDenseNodes(&m_perRow, &m_rows);
    m_cellsPerRow = first.GetCellsPerRow();
    m_nodes = m_perRow * m_rows;
    m_strips = first.GetNStrips();
    m_cells = first.GetNCells();
    m_wakeLines = first.GetWakeNLines();
    m_wakePoints = static_cast<int>(np);
    m_wakeSegs = first.GetNWakeSegs();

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
    if (m_totalCells != static_cast<int>(m_allCells.size()) || m_wakeLines != first.GetWakeNLines())
        return RunStatus::NotInitialised;
    if (!(first.GetAWS() != 0) || !std::isfinite(m_dt))
        return RunStatus::NoApparentWind;
    return RunStatus::Solved;
}

bool AeroMultiSail::DoAnalysis()
{
    m_nSails = GetNumSails();
    m_gamma.clear();
    m_runStatus = CheckSails();
    bool solved = m_runStatus == RunStatus::Solved && Run(m_debugFile);
    if (solved)
        WarnOfWakeNearLattice();
    if (!solved) {
        if (m_runStatus == RunStatus::Solved)
            m_runStatus = RunStatus::Singular;
        m_gamma.clear();
        for (CAeroSailData* sail : m_sails)
            sail->DiscardResults();
    }
    CloseDebugFile();
    return solved;
}

AeroMultiSail::Block AeroMultiSail::InfluenceOfAll(Elements elements,
                                                   const std::vector<std::vector<Point3d>>& receivers, double core,
                                                   Halves halves)
{
    const bool real = halves != Halves::Image;
    const bool image = halves != Halves::Real;
    // The images alone are the negation of their elements' own block, zeros included.
    const bool negateAfter = halves == Halves::Image;
    const bool subtract = !negateAfter;
    Block m = assemble(receivers, [&](int p, int q, Place at) {
        const CAeroSailData& influencing = *m_sails[static_cast<size_t>(p)];
        const std::vector<Point3d>& points = receivers[static_cast<size_t>(q)];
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
    });
    if (negateAfter)
        for (Point3d& v : m.v)
            v = -v;
    return m;
}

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
        m_curCells = m_sails[static_cast<size_t>(p)]->GetNCells();
        m_curCellsPerRow = m_sails[static_cast<size_t>(p)]->GetCellsPerRow();
        for (int q = 0; q < n; ++q)
            pair(p, q, Place{&m, rowStart[static_cast<size_t>(q)], colStart[static_cast<size_t>(p)]});
    }
    return m;
}

bool AeroMultiSail::gamma(const Block& influence, std::vector<double>& circulation) const
{
    const int n = m_totalCells;
    std::vector<double> a(static_cast<size_t>(n) * static_cast<size_t>(n));
    std::vector<double> b(static_cast<size_t>(n));
    int i = 0;
    for (const CAeroSailData* sail : m_sails) {
        const std::span<const Point3d> velocity = sail->GetStripVelocities();
        const int cellsPerRow = sail->GetCellsPerRow();
        for (int k = 0; k < sail->GetNCells(); ++k, ++i) {
            const Point3d& normal = m_allCells[static_cast<size_t>(i)]->normal;
            for (int j = 0; j < n; ++j)
                a[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)] = normal.dot(influence.at(i, j));
            b[static_cast<size_t>(i)] = normal.dot(velocity[static_cast<size_t>(k / cellsPerRow)]);
        }
    }
    if (!denselu::Solve(a, b, n))
        return false;
    circulation.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        circulation[static_cast<size_t>(k)] = -b[static_cast<size_t>(k)]; // cancels the free stream's normal flow
        if (!std::isfinite(circulation[static_cast<size_t>(k)]))
            return false;
    }
    return true;
}

std::vector<Point3d> AeroMultiSail::inddispl(const Block& wakeInfluence, std::span<const double> circulation) const
{
    std::vector<Point3d> d(static_cast<size_t>(wakeInfluence.rows));
    for (int i = 0; i < wakeInfluence.rows; ++i) {
        Point3d v;
        for (int j = 0; j < wakeInfluence.cols; ++j)
            v += wakeInfluence.at(i, j) * circulation[static_cast<size_t>(j)];
        d[static_cast<size_t>(i)] = v * m_dt;
    }
    size_t i = 0;
    for (const CAeroSailData* sail : m_sails) {
        const int np = static_cast<int>(sail->GetWakeNPoints());
        const double length = sail->GetWakeLength();
        const std::span<const Point3d> velocity = sail->GetStripVelocities();
        for (int s = 0; s < sail->GetNWakeSegs(); ++s, ++i) {
            const int k = s % np;
            const int strip = std::min(s / np, sail->GetNStrips() - 1);
            const double step =
                k < kFixedStepNodes ? kFixedStep : (k < np / 2 ? length * kNearStepShare : length / kFarStepDivisor);
            const Point3d total = d[i] + velocity[static_cast<size_t>(strip)] * m_dt;
            d[i] = total * step / total.norm();
        }
    }
    return d;
}

bool AeroMultiSail::Run(FILE* debug)
{
    std::vector<std::vector<Point3d>> controlPoints;
    for (const CAeroSailData* sail : m_sails)
        controlPoints.push_back(ControlPoints(*sail));

    Block rings = InfluenceOfAll(Elements::Rings, controlPoints, m_rc);
    if (debug) {
        // The two halves apart, as the sum hides a fault in either.
        const Block real = InfluenceOfAll(Elements::Rings, controlPoints, m_rc, Halves::Real);
        const Block image = InfluenceOfAll(Elements::Rings, controlPoints, m_rc, Halves::Image);
        aerodump::Matrix(debug, "ASS Sail (%d,%d)\n", real.rows, real.cols, real.v);
        aerodump::Matrix(debug, "ASS Image(%d,%d)\n", image.rows, image.cols, image.v);
        aerodump::Matrix(debug, "ASS (%d,%d)\n", rings.rows, rings.cols, rings.v);
    }
    for (CAeroSailData* sail : m_sails)
        sail->iwakesim(sail->GetCells());
    Block system = rings;
    system += InfluenceOfAll(Elements::FarLines, controlPoints, m_rc);
    std::vector<double> circulation;
    if (!gamma(system, circulation))
        return false;
    if (debug)
        aerodump::Gamma(debug, circulation);

    for (CAeroSailData* sail : m_sails)
        sail->build_wakemats();
    auto wakePointInfluence = [&](bool dump) {
        std::vector<std::vector<Point3d>> midpoints;
        for (const CAeroSailData* sail : m_sails)
            midpoints.push_back(WakeMidpoints(*sail));
        const Block onWakeRings = InfluenceOfAll(Elements::Rings, midpoints, m_rc);
        const Block onWakeFar = InfluenceOfAll(Elements::FarLines, midpoints, m_rc);
        const Block onWakeWake = InfluenceOfAll(Elements::Wake, midpoints, m_wakeCore);
        Block total = onWakeWake;
        total += onWakeFar;
        total += onWakeRings;
        if (dump) {
            aerodump::Matrix(debug, "awsi  (%d,%d)\n", onWakeRings.rows, onWakeRings.cols, onWakeRings.v);
            aerodump::Matrix(debug, "awiwi  (%d,%d)\n", onWakeFar.rows, onWakeFar.cols, onWakeFar.v);
            aerodump::Matrix(debug, "awwi  (%d,%d)\n", onWakeWake.rows, onWakeWake.cols, onWakeWake.v);
            aerodump::Matrix(debug, "AWTI  (%d,%d)\n", total.rows, total.cols, total.v);
        }
        return total;
    };
    std::vector<Point3d> displacement = inddispl(wakePointInfluence(false), circulation);
    if (debug)
        aerodump::Displacement(debug, displacement);

    for (int iteration = 1; iteration < m_itn; ++iteration) {
        if (debug)
            aerodump::Iteration(debug, iteration);
        size_t first = 0;
        for (CAeroSailData* sail : m_sails) {
            const size_t count = static_cast<size_t>(sail->GetNWakeSegs());
            sail->cwakemat(std::span<const Point3d>(displacement).subspan(first, count), m_allCells);
            first += count;
        }
        const Block wake = InfluenceOfAll(Elements::Wake, controlPoints, m_rc);
        if (debug)
            DumpX(debug, "\n_aws total (1,0,0)\n", wake.rows, wake.cols, wake.v);
        const Block far = InfluenceOfAll(Elements::FarLines, controlPoints, m_rc);
        if (debug)
            DumpX(debug, "_awis total (1,0,0)\n", far.rows, far.cols, far.v);
        system = rings;
        system += wake;
        system += far;
        if (debug)
            DumpX(debug, "Ai total (1,0,0)\n", system.rows, system.cols, system.v);
        if (!gamma(system, circulation))
            return false;
        if (debug)
            aerodump::Gamma(debug, circulation);
        displacement = inddispl(wakePointInfluence(debug != nullptr), circulation);
        if (debug)
            aerodump::Displacement(debug, displacement);
    }

    m_gamma = circulation;
    size_t first = 0;
    for (CAeroSailData* sail : m_sails) {
        const size_t count = static_cast<size_t>(sail->GetNCells());
        sail->SailAnalysis(std::span<const double>(m_gamma).subspan(first, count), debug);
        first += count;
    }
    return true;
}
