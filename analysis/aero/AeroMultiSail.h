// The aerodynamic analysis of sails that act on each other: every sail's vortex rings,
// trailing wake and water-plane images induce velocities at every sail's control
// points, one dense system gives every cell's circulation at once, and each wake is
// relaxed towards the local flow a fixed number of times.
#pragma once

#include "analysis/aero/CAeroSailData.h"
#include "analysis/core/Constants.h"
#include "geometry/Point3d.h"
#include "platform/Object.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// What a heeling moment includes: 0 the sails, 1 the rig drag, any other value both.
using AeroCoeffMode = int;

class AeroMultiSail : public CObject {
    DECLARE_SERIAL(AeroMultiSail)
public:
    // Why a run gave no results.
    enum class RunStatus {
        NotRun,
        Solved,
        NoSails,
        // A sail without a lattice: Initalise was not called since sails were added.
        NotInitialised,
        // A sail whose row or wake point count differs from the first sail's: the
        // influence blocks are laid out by the first sail's counts.
        SailsDiffer,
        // The first sail's apparent wind speed is zero: the wake has no time step.
        NoApparentWind,
        // The system could not be factored or solved, or gave circulations that are not finite.
        Singular,
        // Two sails' lattices pass through each other, or one's leech lies on the
        // wrong side of the sail it overlaps (GetCrossing tells where): the flow
        // between them is no flow at all, so the run is refused.
        SailsCross,
    };

    // Where two sails were found crossing: their indices and the heights (metres, the
    // lattice's z) of the lowest and highest point found, and how.
    struct Crossing {
        enum class Kind {
            // Cells of one pass through the other's.
            Through,
            // Where they overlap, the forward sail lies to leeward of the one behind it:
            // the leech of `first` lies on the other side of `second`.
            LeechToWindward,
            LeechToLeeward,
        };
        int first = -1;
        int second = -1;
        double lowest = 0.0;
        double highest = 0.0;
        Kind kind = Kind::Through;
    };

    AeroMultiSail();
    // Copies of every sail and the heel; not the centres of lateral resistance, and no debug dump.
    AeroMultiSail(const AeroMultiSail& other);
    AeroMultiSail& operator=(const AeroMultiSail&) = delete;
    ~AeroMultiSail() override;

    // Writes schema 2 and reads 1 and 2. Loading appends the sails it reads to the
    // list; a record that cannot be read whole changes nothing, and the error leaves.
    void Serialize(CArchive& ar) override;

    // Takes ownership.
    void AddSail(CAeroSailData* sail);
    int GetNumSails() const { return static_cast<int>(m_sails.size()); }
    // Null for an index outside the list.
    CAeroSailData* GetSail(int index) const;

    double GetHeel() const { return m_heel; }
    void SetHeel(double degrees) { m_heel = degrees; }
    double GetCLRLateral() const { return m_CLRLateral; }
    void SetCLRLateral(double metres) { m_CLRLateral = metres; }
    double GetCLRVertical() const { return m_CLRVertical; }
    void SetCLRVertical(double metres) { m_CLRVertical = metres; }
    // "debug_out.txt" in the working folder, written from Initalise to the end of the run.
    void EnableDebugDump(bool on) { m_debugDump = on; }

    // Reads the settings again, sizes every wake from the sails' mean chord and places
    // every sail's lattice in the flow (positioned: in its sailing position).
    void Initalise(bool positioned);
    // The buffers of a run, kept by a caller that runs analyses one after another on
    // one thread (a batch worker), so that a run reuses the memory the last one touched
    // instead of faulting fresh pages in. One workspace serves one run at a time.
    class Workspace {
    public:
        Workspace();
        ~Workspace();
        Workspace(const Workspace&) = delete;
        Workspace& operator=(const Workspace&) = delete;

    private:
        friend class AeroMultiSail;
        friend struct AeroMultiSailProbe;
        struct Buffers;
        std::unique_ptr<Buffers> m_buffers;
    };

    // Solves for the circulations, relaxes the wakes and gives every sail its results.
    // False, with no sail keeping results, when the sails do not fit together or the
    // system cannot be solved (RunStatus tells which).
    bool DoAnalysis();
    // The same in the buffers of `workspace`.
    bool DoAnalysis(Workspace& workspace);
    RunStatus GetRunStatus() const { return m_runStatus; }
    // The crossing the last run was refused for (first -1 when none).
    const Crossing& GetCrossing() const { return m_crossing; }
    // Why the last run gave no results, in a sentence; empty after a solved run.
    CString GetRunMessage() const;
    // The first pair of sails, as they now lie in the flow (after Initalise), whose
    // lattices cross; first -1 when none does.
    Crossing FindCrossing() const;

    // The settings this analysis copied (core radii in metres, time step in seconds).
    double GetCoreMin() const { return m_rmin; }
    double GetCoreMax() const { return m_rc; }
    double GetAirDensity() const { return m_airDensity; }
    double GetTimeStep() const { return m_dt; }
    int GetIterations() const { return m_itn; }
    double GetWakeCoreRadius() const { return m_wakeCore; }

    // ---- Results of the set.
    Point3d GetForce() const;
    double GetTotalArea() const;
    // Over all sails' cells; (0, 0, 0) when no sail has results.
    Point3d GetCenterOfEffort() const;
    Point3d GetRightingMoment() const;
    double GetHeelingMoment(AeroCoeffMode mode) const;
    // Of one sail; 0 for an index outside the list.
    double GetHeelingMoment(int sail, AeroCoeffMode mode) const;
    Point3d GetHeelingReferencePosition() const { return Point3d(0, m_CLRLateral, 0); }
    Point3d GetWindVel() const;
    // The first sail's rig drag (zero without sails); the setters set every sail's.
    Point3d GetRigDragForce() const;
    Point3d GetRigDragCoE() const;
    double GetRigDragArea() const;
    void SetRigDragForce(const Point3d& f);
    void SetRigDragCoE(const Point3d& p);
    void SetRigDragArea(double a);

    // The extremes of the sails' nodal loads (N) and signed nodal pressures (Pa) for
    // the colour scales: the largest from 0 up (never below 0); the smallest from the
    // first sail's smallest; 0 without sails.
    double GetMaxPf() const;
    double GetMinPf() const;
    double GetMaxPressure() const;
    double GetMinPressure() const;

    // The circulation of every cell of every sail from the last run, in sail order.
    std::span<const double> GetGamma() const { return m_gamma; }

private:
    friend struct AeroMultiSailProbe;

    // Induced velocities, row-major: one row per receiving point, one column per cell
    // of the influencing sail (or of all sails once assembled).
    struct Block {
        int rows = 0;
        int cols = 0;
        std::vector<Point3d> v;
        Block() = default;
        Block(int r, int c) : rows(r), cols(c), v(static_cast<size_t>(r) * static_cast<size_t>(c)) {}
        Point3d& at(int r, int c) { return v[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]; }
        const Point3d& at(int r, int c) const
        {
            return v[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
        }
        Block& operator+=(const Block& other);
    };
    // Which elements of the influencing sails one influence step evaluates, and which
    // halves: the real elements, their water-plane images, or both summed.
    enum class Elements { Rings, FarLines, Wake };
    enum class Halves { Real, Image, Both };
    // Where one pair's block lies in an assembled matrix.
    // Where an influence step adds its entries: from row row0 and column col0 of `into`.
    // The far lines and the wakes add to trailing-edge cells alone; with trailingOnly
    // their entries go to one column per trailing-edge cell, in the cells' order.
    struct Place {
        Block* into;
        int row0;
        int col0;
        bool trailingOnly = false;
    };

    // The five settings from the library's constants, or the fallback without them.
    void CopySettings(const AeroConstants& fallback);
    RunStatus CheckSails() const;
    // After a run: one warning box when a sail's wake passes a control point of another
    // sail nearer than the chord of that point's cell.
    void WarnOfWakeNearLattice() const;
    bool Run(FILE* debug, Workspace::Buffers& w);
    void CloseDebugFile();
    // One block per ordered pair (influencing p outer, receiving q inner), written in
    // place into one matrix: columns by p, rows by q.
    Block InfluenceOfAll(Elements elements, const std::vector<std::vector<Point3d>>& receivers, double core,
                         Halves halves = Halves::Both);
    // Lays the pairs' blocks out: a matrix of the receivers' rows by all sails' cells,
    // and each pair's place in it, handed to `pair` (influencing p, receiving q).
    Block assemble(const std::vector<std::vector<Point3d>>& receivers,
                   const std::function<void(int p, int q, Place at)>& pair);
    // What influencing sail p's elements induce at points of receiving sail q, added into place.
    void addPair(Elements elements, Halves halves, double core, int p, int q, std::span<const Point3d> points,
                 Place at);
    // The rows of a few points of receiving sail q against all sails' elements (both
    // halves), into `rows`, which is sized and cleared here.
    void InfluenceRows(Elements elements, int q, std::span<const Point3d> points, double core, Block& rows);
    // The rings' part of the system, kept for every solve of the run.
    void FormRings(const std::vector<std::vector<Point3d>>& controlPoints, Workspace::Buffers& w);
    // The system of one solve: the rings' part, and the far lines' and (withWake) the
    // wakes' as they now lie.
    void FormSystem(const std::vector<std::vector<Point3d>>& controlPoints, bool withWake, Workspace::Buffers& w);
    // The circulations from the formed system (left factored), or false when it cannot be solved.
    bool gamma(Workspace::Buffers& w, std::vector<double>& circulation) const;
    // The velocity every wake segment's midpoint is carried with, induced by all sails'
    // rings, far lines and wakes at these circulations.
    std::vector<Point3d> WakeVelocities(std::span<const double> circulation, Workspace::Buffers& w);
    std::vector<Point3d> inddispl(std::span<const Point3d> induced) const;

    // The influence routines: receiving points against one sail's elements, added into
    // place; the image elements' block is the negation, so it is subtracted.
    void inflcsail(std::span<const Point3d> points, std::span<const std::unique_ptr<AeroCell>> cells, bool image,
                   Place at) const;
    void inflcinfwake(std::span<const Point3d> points, std::span<const std::unique_ptr<VortexSeg>> lines,
                      std::span<const Point3d> stripDirections, bool image, Place at) const;
    void inflcwake(std::span<const Point3d> points, std::span<const std::unique_ptr<VortexSeg>> segments, bool image,
                   double core, Place at) const;

    std::vector<CAeroSailData*> m_sails;
    int m_nSails = 0;
    std::vector<AeroCell*> m_allCells;
    int m_totalCells = 0;
    double m_heel = 0.0;
    bool m_debugDump = false;
    FILE* m_debugFile = nullptr;
    // Counts of the first sail, by which every influence block is laid out.
    int m_perRow = 0;
    int m_rows = 0;
    int m_cellsPerRow = 0;
    int m_nodes = 0;
    int m_strips = 0;
    int m_cells = 0;
    int m_wakeLines = 0;
    int m_wakePoints = 0;
    int m_wakeSegs = 0;
    double m_CLRLateral = 0.0;
    double m_CLRVertical = 0.0;
    double m_rmin = 0.0;
    double m_rc = 0.0;
    double m_airDensity = 0.0;
    double m_dt = 0.0;
    int m_itn = 0;
    double m_wakeCore = 0.0;
    // The influencing sail of the current influence call.
    int m_curCells = 0;
    int m_curCellsPerRow = 0;
    RunStatus m_runStatus = RunStatus::NotRun;
    Crossing m_crossing;
    std::vector<double> m_gamma;
};

// The buffers of one run. The rings never move: their part of the system is kept,
// dotted with the normals, for every solve, and their velocities only in the columns
// the far lines and the wakes add to. Every other influence is formed a chunk of
// receiving points at a time, used and dropped, so that no block is held whole.
struct AeroMultiSail::Workspace::Buffers {
    // Column-major, n x n, as LAPACK takes them; the system holds the factors after a solve.
    std::vector<double> rings;
    std::vector<double> system;
    std::vector<double> rhs;
    // The trailing-edge cells' columns, and the rings' velocities in them (row-major,
    // n x trailing columns).
    std::vector<int> trailing;
    std::vector<Point3d> ringsAtTrailing;
    // One chunk's rows.
    Block near;
    Block far;
    Block wake;
};
