// The vortex-lattice analysis of one sail on its own: the caller's lattice, thinned,
// as vortex rings with their water-plane images in a uniform or twisted onset flow, a
// free wake relaxed over a fixed number of solves, and the forces, coefficients and
// nodal loads that come of it. It is kept for the older aero-elastic archives, whose
// stored results it must answer for: its own physics (the segment law weighted by the
// sine of the angle at the segment's start, images added with the same sign, sail
// coefficients divided by the cell count) stay as they were, apart from the multi-sail
// analysis. Lengths in metres, stored angles in degrees, speeds in m/s.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <cstdio>
#include <span>
#include <vector>

// The lattice is addressed by node (i, j): i along a row from luff to leech, j from
// row to row from the foot to the head; node (i, j) is element i + perRow j.
class AeroAnalysisModule : public CObject {
    DECLARE_SERIAL(AeroAnalysisModule)
public:
    // A point where velocities are induced, and whether its element trails.
    class VortexControlPoint {
    public:
        virtual ~VortexControlPoint() = default;
        virtual Point3d& GetCPoint() = 0;
        virtual bool IsTrailing() const = 0;

    protected:
        VortexControlPoint() = default;
        VortexControlPoint(const VortexControlPoint&) = default;
        VortexControlPoint& operator=(const VortexControlPoint&) = default;
    };

    // One vortex ring: corners c1..c4 = nodes (i, j), (i+1, j), (i+1, j+1), (i, j+1).
    // Edge k runs from corner k to corner k + 1: 0 the foot side, 1 the downstream
    // side, 2 the head side, 3 the luff side. A zero-length edge gives non-finite
    // unit vectors.
    class AeroCell : public VortexControlPoint {
    public:
        AeroCell() = default;
        // Derives the area (the parallelogram on the two edges at c1), the control point
        // (x and y from the middle of the foot edge, z from the middle of the luff
        // edge), the unit normal (c4 - c2) x (c3 - c1) and the edges.
        AeroCell(const Point3d& c1, const Point3d& c2, const Point3d& c3, const Point3d& c4, bool trailing);
        Point3d& GetCPoint() override { return CPoint; }
        bool IsTrailing() const override { return Trailing; }
        // z negated at every corner, the flag kept, the rest derived again.
        AeroCell Image() const;

        Point3d Verts[4];
        bool Trailing = false;
        double Area = 0.0;
        Point3d CPoint;
        Point3d Norm;
        Point3d VersusB[4];
        Point3d VersusL[4];
    };

    // A straight vortex segment; its control point is its start.
    class VortexSeg : public VortexControlPoint {
    public:
        VortexSeg() = default;
        VortexSeg(const Point3d& start, const Point3d& end, bool trailing)
            : Start(start), End(end), CPoint(start), Trailing(trailing)
        {
        }
        Point3d& GetCPoint() override { return CPoint; }
        bool IsTrailing() const override { return Trailing; }
        VortexSeg Image() const;

        Point3d Start;
        Point3d End;
        Point3d CPoint;
        bool Trailing = false;
    };

    // Why the last run gave no results.
    enum class RunStatus {
        NotRun,
        Solved,
        // Fewer than 2 x 2 analysed nodes, or no cells: Initalise was not called.
        NoLattice,
        // The influence matrix could not be factored (a zero pivot) or gave strengths
        // that are not finite.
        Singular,
    };

    // No lattice; the debug log on.
    AeroAnalysisModule();
    // Copies perRow x rows nodes and thins them by `reduction` (see ReduceMesh); the
    // debug log off.
    AeroAnalysisModule(const Point3d* nodes, int nodesPerRow, int rows, int reduction);
    AeroAnalysisModule(const AeroAnalysisModule&) = delete;
    AeroAnalysisModule& operator=(const AeroAnalysisModule&) = delete;
    ~AeroAnalysisModule() override;

    // The constants (or the fallback, with the "Info" box) and the property defaults.
    void ConstructorHelper();

    // Derived counts, heel rotation (when asked: analysed and dense nodes about x by
    // -Heel), cells and images, strip flow; opens "debug_out.txt" when the log is on.
    void Initalise(bool rotateByHeel);
    // Solves, relaxes the wake and computes the results. False, with no results and
    // the reason in GetRunStatus, when the lattice is too small or the system singular.
    bool DoAnalysis();
    RunStatus GetRunStatus() const { return m_runStatus; }
    void EnableDebugDump(bool on) { m_bDebugDump = on; }

    // ---- Properties (angles in degrees).
    double GetBoomAngle() const { return m_BoomAngle; }
    void SetBoomAngle(double v) { m_BoomAngle = v; }
    double GetHeel() const { return m_Heel; }
    void SetHeel(double v) { m_Heel = v; }
    double GetLeeway() const { return m_Leeway; }
    void SetLeeway(double v) { m_Leeway = v; }
    // Apparent for uniform flow, true for twisted flow.
    double GetWindAngle() const { return m_WindAngle; }
    void SetWindAngle(double v) { m_WindAngle = v; }
    // Apparent for uniform flow, the profile's scale for twisted flow.
    double GetWindSpeed() const { return m_WindSpeed; }
    void SetWindSpeed(double v) { m_WindSpeed = v; }
    double GetBoatSpeed() const { return m_BoatSpeed; }
    void SetBoatSpeed(double v) { m_BoatSpeed = v; }
    bool GetTwisted() const { return m_Twisted; }
    void SetTwisted(bool v) { m_Twisted = v; }
    double GetWakeLength() const { return m_WakeLength; }
    void SetWakeLength(double v) { m_WakeLength = v; }
    unsigned GetWakeNPoints() const { return m_WakeNPoints; }
    // A wake line needs two points, and more than 1000 a line cannot be stored: such a
    // count is refused (false) and the previous one kept.
    bool SetWakeNPoints(unsigned points);
    double GetUsrMaxPf() const { return m_UsrMaxPf; }
    void SetUsrMaxPf(double v) { m_UsrMaxPf = v; }
    int GetReduction() const { return m_Reduction; }

    // ---- Lattice (borrowed unless said otherwise).
    Point3d* GetPoints(int* perRow, int* rows);
    const Point3d* GetDenseNodes(int* perRow, int* rows) const;
    // New arrays: every cell's control point; the first cell's of each strip.
    Point3d* GetControlPoints(int* cellsPerRow, int* strips) const;
    Point3d* GetLuffPoints(int* count) const;
    // A new array of pairs: every free-wake segment's start and end, then per line the
    // end of its last segment and the end of its far line.
    Point3d* GetWakeLines(int* count) const;
    int GetCellsPerRow() const { return m_nCellsPerRow; }
    int GetNStrips() const { return m_nStrips; }
    int GetNCells() const { return m_nCells; }
    std::span<const AeroCell> GetCells() const { return m_Cells; }
    std::span<const AeroCell> GetImageCells() const { return m_ImageCells; }
    std::span<const VortexSeg> GetWake() const { return m_Wake; }
    std::span<const VortexSeg> GetImageWake() const { return m_ImageWake; }
    std::span<const VortexSeg> GetFarLines() const { return m_FarLines; }
    std::span<const VortexSeg> GetImageFarLines() const { return m_ImageFarLines; }
    std::span<const Point3d> GetStripVelocities() const { return m_StripVelocity; }
    std::span<const Point3d> GetStripDirections() const { return m_StripDirection; }
    // Radians from the x axis.
    std::span<const double> GetStripWindAngles() const { return m_StripWindAngle; }
    double GetCoreMin() const { return m_CoreMin; }
    double GetCoreMax() const { return m_CoreMax; }
    double GetAirDensity() const { return m_AirDensity; }
    double GetTimeStep() const { return m_TimeStep; }
    int GetIterations() const { return m_nIterations; }

    // ---- Results.
    // Every cell force becomes its normal times |V . normal|, V the load times the
    // highest dense node's z in the direction angleDegrees from x.
    void DoConstLoad(double magnitude, double angleDegrees);
    // New array of one load per dense node (N); null and count 0 without cell forces.
    Point3d* GetFEMLoad(int* count) const;
    // New array of |load| over the last strip's dynamic pressure and the total area,
    // per dense node; an empty array without cell forces.
    double* GetCpFull(int* count) const;
    // (x, Cp) along dense row ceil(rows h) (the top row for h = 1); null and count 0
    // above it, for a negative h, or without cell forces.
    Point2d* GetCpPlot(double heightFraction, int* count) const;
    // Borrowed: per strip (count = strips), per cell.
    double* GetClc(int* count);
    double* GetCdc(int* count);
    double* GetCp(int* count);
    Point3d* GetFp() { return m_Fp.empty() ? nullptr : m_Fp.data(); }
    // New arrays of one (coefficient, height of the strip's first control point) per strip.
    Point2d* GetCDrivecPlot(int* count) const;
    Point2d* GetCHeelcPlot(int* count) const;
    Point2d* GetLiftcPlot(int* count) const;
    Point2d* GetDragcPlot(int* count) const;
    double GetCp() const { return m_Cp; }
    double GetCLift() const { return m_CLift; }
    double GetCDrag() const { return m_CDrag; }
    double GetCDrive() const { return m_CDrive; }
    double GetCHeel() const { return m_CHeel; }

    // Writes schema 3; reads 1 to 3. A damaged record raises the archive exception
    // and leaves the object as it was.
    void Serialize(CArchive& ar) override;

    // Roughness height (m) of a wind profile for a wind speed.
    static double find_twist_z0(double x);

private:
    friend struct AeroAnalysisModuleProbe;

    // A bare object for reading into: the built-in defaults, no constants looked up.
    struct Bare {};
    explicit AeroAnalysisModule(Bare) {}

    // Lattices of this many dense rows or fewer are analysed whole, unthinned.
    static constexpr int kRowsAnalysedWhole = 16;

    // Induced velocities of unit strength: one row per receiving point, one column per
    // influencing element.
    struct Matrix {
        int rows = 0;
        int cols = 0;
        std::vector<Point3d> v;
        Matrix() = default;
        Matrix(int r, int c) : rows(r), cols(c), v(static_cast<size_t>(r) * static_cast<size_t>(c)) {}
        Point3d& at(int r, int c)
        {
            return v[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
        }
        const Point3d& at(int r, int c) const
        {
            return v[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
        }
        Matrix& operator+=(const Matrix& other);
    };

    // Keeps every factor-th row and column of the dense lattice; lattices of 16 rows or
    // fewer are kept whole, and a factor below 1 counts as 1.
    void ReduceMesh(int factor);
    void SetDerivedCounts();
    void build_cell_lists();
    void build_twisted_flow();
    void DropResults();
    void CloseDebugFile();

    // ---- The run.
    bool DoAnalysis(FILE* log);
    Matrix inflcsail(std::span<const Point3d> points, std::span<const AeroCell> cells) const;
    Matrix inflcinfwake(std::span<const Point3d> points, std::span<const VortexSeg> lines) const;
    Matrix inflcwake(std::span<const Point3d> points, std::span<const VortexSeg> segments, int n) const;
    void iwakesim(std::span<const AeroCell> cells);
    void build_wakemats(std::span<const AeroCell> cells);
    // The strengths, or false when the system cannot be solved.
    bool gamma(std::span<const AeroCell> cells, int n, const Matrix& a, std::vector<double>& strengths) const;
    std::vector<Point3d> inddispl(const Matrix& a, std::span<const double> strengths, double dt) const;
    std::vector<VortexSeg> cwakemat(std::span<const VortexSeg> wake, std::span<const AeroCell> cells,
                                    std::span<const Point3d> d) const;
    static std::vector<VortexSeg> make_image(std::span<const VortexSeg> segments);
    // The trailing-edge node of wake line r and the strip whose flow it leaves in.
    Point3d TrailingEdgeNode(int line) const;
    std::vector<Point3d> CellControlPoints() const;
    std::vector<Point3d> WakeControlPoints() const;

    // ---- The results.
    void SailAnalysis(std::span<const double> strengths, FILE* log);
    void CalculateResultValues();
    static double calc_total_area(std::span<const AeroCell> cells, int a, int b);
    static std::vector<Point3i> MakeFEM(int perRow, int rows, int* outPerRow, int* outRows);
    static double TriArea(const Point3d* nodes, Point3i triangle);
    // The dense lattice as a text file (thinned quadrilaterals); no file, no output.
    void WriteMesh(const char* path) const;
    Point2d* StripPlot(const std::vector<double>& values, int* count) const;
    std::vector<Point3d> NodalLoads() const;

    std::vector<Point3d> m_DenseNodes;
    int m_nDensePerRow = 0;
    int m_nDenseRows = 0;
    int m_Reduction = 1;
    std::vector<Point3d> m_Nodes;
    int m_nPerRow = 0;
    int m_nRows = 0;
    double m_BoomAngle = 10.3;
    double m_Heel = 0.0;
    double m_Leeway = 0.0;
    double m_WindAngle = 35.0;
    double m_WindSpeed = 20.0;
    double m_BoatSpeed = 5.0;
    bool m_Twisted = false;
    double m_WakeLength = 10.0;
    unsigned m_WakeNPoints = 11;
    bool m_bDebugDump = false;
    FILE* m_DebugFile = nullptr;
    // Derived from the lattice and the wake point count (0 before Initalise or a read).
    int m_nCellsPerRow = 0;
    int m_nStrips = 0;
    int m_nCells = 0;
    int m_nTrailingLines = 0;
    int m_nWakeSegs = 0;
    int m_nNodes = 0;
    double m_SheetHeading = 0.0;
    double m_FlowAngle = 0.0; // radians, of the last strip
    Point3d m_FlowDirection;
    Point3d m_FlowVelocity;
    std::vector<Point3d> m_StripVelocity;
    std::vector<Point3d> m_StripDirection;
    std::vector<double> m_StripWindAngle;
    std::vector<AeroCell> m_Cells;
    std::vector<AeroCell> m_ImageCells;
    std::vector<VortexSeg> m_FarLines;
    std::vector<VortexSeg> m_ImageFarLines;
    std::vector<VortexSeg> m_Wake;
    std::vector<VortexSeg> m_ImageWake;
    std::vector<double> m_CellCp;
    std::vector<Point3d> m_Fp;
    std::vector<Point3d> m_Fpc;
    std::vector<double> m_Cpc;
    std::vector<double> m_Liftc;
    std::vector<double> m_IndDragc;
    std::vector<double> m_Clc;
    std::vector<double> m_Cdc;
    std::vector<double> m_Cdrivec;
    std::vector<double> m_Cheelc;
    double m_Cp = 0.0;
    double m_CDrive = 0.0;
    double m_CHeel = 0.0;
    double m_CLift = 0.0;
    double m_CDrag = 0.0;
    double m_CoreMin = 0.001;
    double m_CoreMax = 0.1;
    double m_AirDensity = 1.229;
    double m_TimeStep = 1e-5;
    int m_nIterations = 5;
    double m_UsrMaxPf = 0.0;
    RunStatus m_runStatus = RunStatus::NotRun;
};
