// One sail of the multi-sail vortex-lattice analysis: the lattice it was given and the
// lattice that is analysed, the flow it sails in, an optional wing mast ahead of its
// luff, its rings, trailing edge and wake with their water-plane images, and its
// forces, pressures and coefficients. Lengths in metres, stored angles in degrees,
// angles returned by the output queries in radians.
#pragma once

#include "analysis/aero/CAeroCoeffRes.h"
#include "analysis/aero/CWingMastDef.h"
#include "analysis/aero/RingList.h"
#include "analysis/aero/VortexControlPoint.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "sail/CBasicSail.h"

#include <cstdio>
#include <memory>
#include <span>
#include <vector>

class AeroResults;
class CRigData;

// A lattice is a row-major grid: rows from the foot to the head, each row from the
// luff to the leech. With a wing mast the first three nodes of each row are the
// mast's and the sail's luff is the fourth.
class CAeroSailData : public CObject {
    DECLARE_SERIAL(CAeroSailData)
public:
    // No lattice.
    CAeroSailData();
    // A doubled lattice: even nodes are the lattice, odd-odd nodes the cell centres
    // (odd sizes expected). The boom angle is left to the creator.
    CAeroSailData(const Point3d* nodes, int per_row, int rows);
    // The same, with a wing mast ahead of the luff when `wing` includes one; the boom
    // angle follows the foot.
    CAeroSailData(const Point3d* nodes, int per_row, int rows, CWingMastDef* wing);
    // A plain lattice with its cell centres given apart (null: none).
    CAeroSailData(const Point3d* nodes, int per_row, int rows, Point3d* centres, int centresPerRow, int centreRows,
                  CWingMastDef* wing);
    // The lattice, name, type, mesh type, reef and rig-drag inputs; not the flow
    // set-up, the mount, the wing mast definition (its points stay as ordinary
    // nodes) or any result.
    CAeroSailData(const CAeroSailData& other);
    CAeroSailData& operator=(const CAeroSailData&) = delete;
    ~CAeroSailData() override;

    // Writes schema 12 with every field and reads schemas 1 to 12. A list whose stored
    // count is neither 0 nor the count the positioned lattice gives it is refused (the
    // archive exception's badIndex cause), as is a lattice with one size 0 and a wake
    // of more points than a run can use; a list the sail holds that no longer fits its
    // lattice is written as absent. Loading changes nothing until the record is read whole.
    void Serialize(CArchive& ar) override;

    // ---- Inputs.
    CBasicSail::SailType_t GetSailType() const { return m_sailType; }
    void SetSailType(CBasicSail::SailType_t type) { m_sailType = type; }
    CString GetSailName() const { return m_sailName; }
    void SetSailName(const CString& name) { m_sailName = name; }
    int GetRigMountIndex() const { return m_rigMountIndex; }
    void SetRigMountIndex(int index) { m_rigMountIndex = index; }
    double GetSheetingAngle() const { return m_sheetingAngle; }
    void SetSheetingAngle(double degrees) { m_sheetingAngle = degrees; }
    double GetHeel() const { return m_heel; }
    void SetHeel(double degrees) { m_heel = degrees; }
    double GetLeeway() const { return m_leeway; }
    void SetLeeway(double degrees) { m_leeway = degrees; }
    // Apparent when the flow is uniform, true when it is twisted.
    double GetWindAngle() const { return m_windAngle; }
    void SetWindAngle(double degrees) { m_windAngle = degrees; }
    double GetWindSpeed() const { return m_windSpeed; }
    void SetWindSpeed(double metresPerSecond) { m_windSpeed = metresPerSecond; }
    // The apparent wind the flow set-up found (degrees, m/s).
    double GetAWA() const { return m_AWA; }
    double GetAWS() const { return m_AWS; }
    double GetBoatSpeed() const { return m_boatSpeed; }
    void SetBoatSpeed(double metresPerSecond) { m_boatSpeed = metresPerSecond; }
    bool GetTwisted() const { return m_twisted; }
    void SetTwisted(bool twisted) { m_twisted = twisted; }
    bool GetHeeledReference() const { return m_heeledReference; }
    void SetHeeledReference(bool heeled) { m_heeledReference = heeled; }
    Point3d GetHoistPos() const { return m_hoistPos; }
    void SetHoistPos(const Point3d& p) { m_hoistPos = p; }
    bool GetDhow() const { return m_dhow; }
    void SetDhow(bool dhow) { m_dhow = dhow; }
    double GetWakeLength() const { return m_wakeLength; }
    void SetWakeLength(double metres) { m_wakeLength = metres; }
    unsigned GetWakeNPoints() const { return m_wakeNPoints; }
    // Fewer than two points cannot make a wake line, and more than 1000 a line cannot
    // be stored: such a count is refused and the previous one kept. True when stored.
    bool SetWakeNPoints(unsigned points);
    int GetWakeNLines() const { return m_rows; }
    CWingMastDef& GetWingMastOptions() { return m_wing; }
    int GetNWingPoints() const { return m_nWingPoints; }
    CString GetAeroMeshType() const { return m_aeroMeshType; }
    void SetAeroMeshType(const CString& type) { m_aeroMeshType = type; }
    double GetReefLuff() const { return m_reefLuff; }
    void SetReefLuff(double v) { m_reefLuff = v; }
    double GetReefLeech() const { return m_reefLeech; }
    void SetReefLeech(double v) { m_reefLeech = v; }
    double GetForestayToTack() const { return m_forestayToTack; }
    void SetForestayToTack(double v) { m_forestayToTack = v; }
    Point3d GetRigDragForce() const { return m_rigDragForce; }
    void SetRigDragForce(const Point3d& f) { m_rigDragForce = f; }
    Point3d GetRigDragCoE() const { return m_rigDragCoE; }
    void SetRigDragCoE(const Point3d& p) { m_rigDragCoE = p; }
    double GetRigDragArea() const { return m_rigDragArea; }
    void SetRigDragArea(double a) { m_rigDragArea = a; }
    Point2d GetUsrMaxPf() const { return m_usrMaxPf; }
    void SetUsrMaxPf(const Point2d& range) { m_usrMaxPf = range; }
    Point2d GetUsrMaxPressure() const { return m_usrMaxPressure; }
    void SetUsrMaxPressure(const Point2d& range) { m_usrMaxPressure = range; }
    double GetAirDensity() const { return m_airDensity; }

    // ---- Boom angles (degrees).
    void SetBoomVertAngle(double degrees) { m_boomVertAngle = degrees; }
    // A genoa's is the slope of its foot, in [0, 360); every other sail's the stored one.
    double GetBoomVertAngle() const;
    // A genoa's is the direction of its foot sheeted about its luff; every other
    // sail's the sheeting angle.
    double GetBoomHorzAngle() const;
    // The extra mast whose boom carries this headsail (its index in the rig's list of
    // extra masts), -1 when there is none or the sail is not a genoa.
    int GetBoomMountedGenoaMastIndex(CRigData& rig) const;

    // ---- Lattices (borrowed; null without one).
    Point3d* GetInputMesh(int& perRow, int& rows);
    Point3d* GetDenseNodes(int* perRow, int* rows);

    // ---- Lattice set-up.
    // Places the lattice in its sailing position (when `positioned`), heeled about x
    // through `heelReference`, and builds the cells and the strip flow; every earlier
    // lattice record and result is dropped.
    void Initalise(const Point3d& heelReference, bool positioned);
    // The oncoming flow of each strip, twisted by the settings' profile when asked.
    void build_twisted_flow();
    // One ring per cell and its image; centres of the cells or null for the corners' mean.
    void build_cell_lists(const Point3d* centres);
    // Straight trailing-edge lines from the leech along each strip's flow.
    void iwakesim(std::span<const std::unique_ptr<AeroCell>> cells);
    // The segmented wake and its images, and trailing-edge lines from its ends; nothing
    // before Initalise.
    void build_wakemats();
    // The wake moved by one displacement per segment (this sail's share, in segment
    // order); left as it is without a segmented wake or with too few displacements.
    // No node is moved through the water plane or through one of `surfaces` (the cells
    // of every sail of the analysis): it slides along them instead, 5 cm above the water
    // and a cell's chord off a sail. Nor does a node stay nearer than its chord above a
    // cell of another sail: it is moved out to that distance.
    void cwakemat(std::span<const Point3d> displacement, std::span<const AeroCell* const> surfaces = {});
    // The water-plane images of segments.
    static std::vector<std::unique_ptr<VortexSeg>> make_image(std::span<const std::unique_ptr<VortexSeg>> segments);
    // The input tack (heeled when positioned) minus the positioned tack.
    Point3d GetTackOffset() const;
    // Each cell's control point as a point of size 3 in magenta.
    void DrawDebugGL() const;

    // ---- Lattice records and counts, valid after Initalise.
    int GetCellsPerRow() const { return m_cellsPerRow; }
    int GetNStrips() const { return m_nStrips; }
    int GetNCells() const { return m_nCells; }
    int GetNWakeSegs() const { return m_nWakeSegs; }
    std::span<const std::unique_ptr<AeroCell>> GetCells() const { return m_cells; }
    std::span<const std::unique_ptr<AeroCell>> GetImageCells() const { return m_imageCells; }
    std::span<const std::unique_ptr<VortexSeg>> GetTrailingEdgeSegs() const { return m_teSegs; }
    std::span<const std::unique_ptr<VortexSeg>> GetImageTrailingEdgeSegs() const { return m_imageTeSegs; }
    std::span<const std::unique_ptr<VortexSeg>> GetWakeSegs() const { return m_wakeSegs; }
    std::span<const std::unique_ptr<VortexSeg>> GetImageWakeSegs() const { return m_imageWakeSegs; }
    // Per strip: free-stream velocity (m/s), unit flow direction, wind angle (radians).
    std::span<const Point3d> GetStripVelocities() const { return m_stripVel; }
    std::span<const Point3d> GetStripDirections() const { return m_stripDir; }
    std::span<const double> GetStripWindAngles() const { return m_stripAngle; }
    Point3d GetHeelingReferencePosition() const { return m_heelReference; }

    // ---- Results.
    // Forces, pressures and coefficients from one circulation per cell; with a debug
    // file the per-cell and per-strip values are written to it.
    void SailAnalysis(std::span<const double> gamma, FILE* debug = nullptr);
    bool checkResultValid() const { return !m_Cp.empty(); }
    // Drops the results, as an analysis does whose run failed.
    void DiscardResults() { DropResults(); }
    double GetCp() const { return m_coeffRes.Cp; }
    double GetCLift() const { return m_coeffRes.CLift; }
    double GetCDrag() const { return m_coeffRes.CDrag; }
    double GetCDrive() const { return m_coeffRes.CDrive; }
    double GetCHeel() const { return m_coeffRes.CHeel; }
    const CAeroCoeffRes& GetCoeffRes() const { return m_coeffRes; }
    const CAeroCoeffRes& GetCoeffResRig() const { return m_coeffResRig; }
    const CAeroCoeffRes& GetCoeffResTot() const { return m_coeffResTot; }
    // Borrowed: per cell (count = cells), per strip (count = strips).
    double* GetCp(int* count);
    double* GetClc(int* count);
    double* GetCdc(int* count);
    Point3d* GetFp();
    // New arrays, one point per strip: x the strip's coefficient, y the height of
    // the control point of its first cell.
    Point2d* GetCDrivecPlot(int* count) const;
    Point2d* GetCHeelcPlot(int* count) const;
    Point2d* GetLiftcPlot(int* count) const;
    Point2d* GetDragcPlot(int* count) const;
    // The cells' centre weighted by Cp, area and the across-boat part of the normal;
    // (0, 0, 0) without cells.
    Point3d GetCenterOfEffort() const;
    // Adds this sail's weighted cell centres and weights to a centre of effort being summed.
    void SumCenterOfEffort(Point3d& weightedSum, double& weight) const;
    double GetTotalArea() const;
    Point3d GetForce() const { return m_force; }
    Point3d GetMoment() const { return m_moment; }
    Point3d GetWindVel() const;
    double GetOutputAWA() const;
    double GetOutputAWAHeeled() const;
    double GetOutputTWA() const;

    // ---- Positions and lattice queries.
    Point3d GetTack() const;
    Point3d GetClew() const;
    Point3d GetHeadLuff() const;
    Point3d GetHeadLeech() const;
    double GetZRef() const;
    double GetZExtent() const;
    // Without sailOnly the positioned nodes, borrowed; with it a new array of the
    // sail's own nodes, moved by GetTackOffset.
    Point3d* GetPoints(int* perRow, int* rows, bool sailOnly);
    // New arrays; null without cells.
    Point3d* GetControlPoints(int* perRow, int* rows, bool sailOnly) const;
    Point3d* GetLuffPoints(int* count) const;
    // Pairs (start, end): every wake segment, then per line its last segment's end and
    // the end of its trailing-edge line.
    Point3d* GetWakeLines(int* count) const;

    // ---- Nodal loads and pressures on the positioned mesh (row-major, nu x nv nodes).
    // The mesh is split into two triangles per cell; each triangle carries its share
    // (by area) of its cell's value and hands the part normal to itself, reversed, a
    // third to each corner. New arrays; null and count 0 without cell forces.
    Point3d* GetFEMLoad(int* count) const;
    // Cell force over cell area (Pa), one per cell; with sailOnly and a wing mast only
    // the sail's cells. Null (count 0) without cell forces.
    Point3d* GetPressure(int* count, bool sailOnly) const;
    Point3d* GetPressureExpanded(int* count) const;
    // |p| per node, negative where p points to +y; an empty array without cell forces.
    double* GetPressureExpandedScalar(int* count) const;
    // |load| over the node's quarter-cell area and the top strip's dynamic pressure,
    // negative where the load points to +y; an empty array without results.
    double* GetCpFull(int* count) const;
    // Along the node row ceil(nv h) (the top row for h = 1): (x, Cp) per node. Null
    // and count 0 above the top row, for a negative h, or without results.
    Point2d* GetCpPlot(double heightFraction, int* count) const;
    // Extremes over the nodes, from the first node's value; 0 without cell forces.
    void GetMinMaxPf(double& min, double& max) const;
    double GetMaxPf() const;
    double GetMinPf() const;
    void GetMinMaxPressure(double& min, double& max) const;
    double GetMaxPressure() const;
    double GetMinPressure() const;
    // The positioned lattice as a text file of nodes, triangles and quadrilaterals; a
    // file that cannot be made is left unwritten.
    void WriteMesh(const char* path) const;
    // Two triangles of 0-based node indices per cell, cell by cell along each strip.
    Point3i* GetTriElems(int* cellsPerRow, int* strips) const;
    // A new record of the nodal loads and pressures, wake and coefficients; null
    // without results.
    AeroResults* GetResults() const;
    // Every cell force becomes the part along the cell's normal of the load p z_max in
    // the direction angle (degrees) from x, its sign kept.
    void DoConstLoad(double load, double angleDegrees);
    // True when `other` has results for every cell of this sail; otherwise `message`
    // says why.
    bool CanImport(const CAeroSailData& other, CString& message) const;
    // This sail's cell forces become copies of other's; nothing happens unless
    // CanImport would agree.
    void ImportAeroPressure(const CAeroSailData& other);

    // Sums every cell's values into the sail's strip dynamic pressures.
    void CalculateResultValues(std::span<const double> stripQ);
    CAeroCoeffRes CalculateCoeffResultValues(std::span<const double> stripQ, const Point3d& force, double area) const;

private:
    void ConstructorHelper();
    // The record counts a positioned lattice gives; 0 for a mesh without a cell.
    struct LatticeCounts {
        int cellsPerRow = 0;
        int strips = 0;
        int cells = 0;
        int wakeSegs = 0;
        int teSegs = 0;
    };
    static LatticeCounts CountsOf(int perRow, int rows, unsigned wakePoints);
    void SetDerivedCounts();
    void Store(CArchive& ar);
    void Load(CArchive& ar, UINT schema);
    // Takes every stored field and lattice record of a sail just read.
    void AdoptStored(CAeroSailData& read);
    void CalcBoomAngle();
    // The slope of the input foot for the sails with a boom; unchanged for a foot with no x extent.
    void BoomAngleFromFoot();
    // The three wing points of every row of the input mesh, and the cell centres of a
    // lattice with a wing mast (wing cells the mean of their corners).
    void PlaceWingPoints(std::vector<Point3d>& nodes, int perRow, int rows) const;
    void SetInputMesh(std::vector<Point3d> nodes, int perRow, int rows);
    void SetHeelingReferencePosition(const Point3d& p) { m_heelReference = p; }
    void DropLattice();
    void DropResults();
    // The positioned nodes and, without a wing mast, the positioned cell centres.
    std::vector<Point3d> PlaceNodes();
    void PlaceNodesWithWing();
    Point3d WakeLineStart(int line) const;
    Point3d WakeLineDirection(int line) const;
    void BuildTrailingEdgeFromWake();
    Point2d* StripPlot(const std::vector<double>& values, int* count) const;
    // Per node: the share of every cell value normal to the mesh (see GetFEMLoad).
    std::vector<Point3d> SpreadToNodes(std::span<const Point3d> cellValues) const;
    std::vector<double> NodalPressures() const;
    std::vector<double> NodalPf() const;

    CBasicSail::SailType_t m_sailType = CBasicSail::Main;
    CString m_sailName;
    int m_rigMountIndex = 0;
    double m_boomVertAngle = 0.0;
    std::vector<Point3d> m_inputMesh;
    int m_inputPerRow = 0;
    int m_inputRows = 0;
    std::vector<Point3d> m_nodes; // positioned
    int m_perRow = 0;
    int m_rows = 0;
    CWingMastDef m_wing;
    int m_nWingPoints = 0;
    double m_sheetingAngle = 10.3;
    double m_heel = 0.0;
    double m_leeway = 0.0;
    double m_windAngle = 0.0;
    double m_windSpeed = 0.0;
    double m_AWA = 0.0;
    double m_AWS = 0.0;
    double m_boatSpeed = 0.0;
    bool m_twisted = false;
    bool m_heeledReference = false;
    Point3d m_hoistPos;
    bool m_dhow = false;
    int m_twistProfile = 0;
    int m_nNodes = 0;
    Point3d m_flowDir; // of the last strip
    Point3d m_flowVel;
    double m_flowAngle = 0.0; // radians, of the last strip
    int m_nWakeLines = 0;
    int m_nWakeSegs = 0;
    int m_nTESegs = 0;
    std::vector<Point3d> m_stripVel;
    std::vector<Point3d> m_stripDir;
    std::vector<double> m_stripAngle;
    int m_cellsPerRow = 0;
    int m_nStrips = 0;
    int m_nCells = 0;
    double m_wakeLength = 10.0;
    unsigned m_wakeNPoints = 11;
    RingList m_cells;
    RingList m_imageCells;
    std::vector<std::unique_ptr<VortexSeg>> m_teSegs;
    std::vector<std::unique_ptr<VortexSeg>> m_imageTeSegs;
    std::vector<std::unique_ptr<VortexSeg>> m_wakeSegs;
    std::vector<std::unique_ptr<VortexSeg>> m_imageWakeSegs;
    std::vector<double> m_Cp;
    std::vector<Point3d> m_Fp;
    std::vector<Point3d> m_Fpc;
    std::vector<double> m_Cpc;
    Point3d m_force;
    Point3d m_moment;
    std::vector<double> m_Liftc;
    std::vector<double> m_Ind_Dragc;
    std::vector<double> m_Clc;
    std::vector<double> m_Cdc;
    std::vector<double> m_Cdrivec;
    std::vector<double> m_Cheelc;
    CAeroCoeffRes m_coeffRes;
    CAeroCoeffRes m_coeffResRig;
    CAeroCoeffRes m_coeffResTot;
    Point3d m_rigDragForce;
    Point3d m_rigDragCoE;
    double m_rigDragArea = 0.0;
    double m_airDensity = 1.225;
    Point2d m_usrMaxPf;
    Point2d m_usrMaxPressure;
    CString m_aeroMeshType;
    std::vector<Point3d> m_cellCentres; // empty: none
    Point3d m_heelReference;
    bool m_positioned = false;
    double m_reefLuff = 0.0;
    double m_reefLeech = 0.0;
    double m_forestayToTack = 0.0;
};
