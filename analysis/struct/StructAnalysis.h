// The grid membrane solver of the aero-elastic loop: a sail given as a structured grid
// of nodes (nc along the foot, nr up the luff), split into membrane triangles, loaded by
// nodal forces and its own weight and solved for its displacements by Newton's method
// in equal load steps. It keeps its grid, material, boundary conditions, displacements
// and element stresses, answers per-node and per-element queries, and is stored in
// archives as "StructAnalysis" (schema 1).
//
// Node (k, i) has index k + i nc: row 0 is the foot (node 0 the tack, nc - 1 the clew),
// k = 0 the luff, k = nc - 1 the leech, row nr - 1 the head. Degree of freedom 3n + d
// is the d-th displacement (x, y, z) of node n. Units are SI (metres, newtons, pascals).
#pragma once

#include "analysis/struct/BandMatrix.h"
#include "analysis/struct/MembraneTriangle.h"
#include "analysis/struct/NewtonRaphson.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

class Material;

class StructAnalysis : public NewtonRaphson, public CObject {
    DECLARE_SERIAL(StructAnalysis)

public:
    enum StructLoadSourceType : int { LIGHT_WIND = 0, MEDIUM_WIND = 1, STRONG_WIND = 2, AERO_OUTPUT = 3 };
    // The boundary flags, three directions (x, y, z) for each group in this order.
    enum BoundaryGroup { LUFF = 0, FOOT = 1, CLEW = 2, HEAD = 3, LEECH = 4 };
    static constexpr int kFlagCount = 15;

    // Empty, for reading from an archive.
    StructAnalysis();
    // Copies the nodes (nc x nr), the 15 flags and the material (a default material
    // when null); takes ownership of loads (array new, one per node, may be null).
    // Seeds the run-time random generator with the time.
    StructAnalysis(const Point3d* nodes, int nc, int nr, const bool* flags, Point3d* loads, const Material* material);
    StructAnalysis(const StructAnalysis&) = delete;
    StructAnalysis& operator=(const StructAnalysis&) = delete;
    ~StructAnalysis() override;

    // Recomputes the counts from nc and nr and reseeds the random generator.
    void Init();
    void Serialize(CArchive& ar) override;

    // Solves in `steps` equal load steps, each marked on standard output before Newton's
    // lines of it ("Load step j of n: p % of the load"). The pre-stresses (sigma_x, sigma_y, tau_xy
    // per element, 3 per element) are SIGMA0, or a random fraction of each component
    // whose constant flag is clear, when not given. True when every step solved; false
    // when a solve was abandoned (the solver's lines are on standard error), when steps
    // is below 1 or when the grid has no elements: the results of the last successful
    // run are then kept as they were. A step whose largest nodal residual force is above
    // a thousandth of its largest nodal load has no equilibrium and abandons the run
    // ("No equilibrium in load step j of n: largest nodal residual ... N (allowed ... N) at
    // node (k, i)").
    bool RunAnalysis(int steps);
    bool RunAnalysis(int steps, const double* preStresses);
    // Why the last run was abandoned (the solver's error line); empty after a run that
    // solved and before any run.
    const CString& GetRunMessage() const { return m_runMessage; }

    // The residual, the elements' internal forces at u less lambda F (u itself on a held
    // degree of freedom), and its Jacobian, the tangent of those forces, 1-based
    // (NewtonRaphson).
    void vecfunc(int n, double* x, double* f) override;
    void fdjac(int n, double* x, double* fvec, double** df) override;
    // A node's degrees of freedom meet only those of the nodes of its elements, a row of
    // the grid and one node away: the Jacobian is a band of this half-width on each side
    // of the diagonal, found from the elements (0 without any).
    int GetBandWidth() const { return m_bandWidth; }

protected:
    // During a run the residual is the gradient of the grid's potential: the elements'
    // strain energy less the work of the step's loads (and of what remains of the
    // pre-stress's imbalance), with u^2/2 on each held degree of freedom.
    bool hasPotential() const override;
    double potential(double* x) override;
    // Newton's steps factorise the tangent as the band it is.
    bool jacobianBand(int n, int* lower, int* upper) const override;
    void fdjacBand(int n, double* x, double* fvec, BandMatrix& df) override;

public:

    // Results: new arrays the caller frees (delete[]), with their length through the
    // int pointer; null and a length of 0 before a run or a reading from an archive.
    double* GetDisplacementTotal(int* count) const;
    double* GetDisplacementX(int* count) const;
    double* GetDisplacementY(int* count) const;
    double* GetDisplacementZ(int* count) const;
    // Per node: the mean of its elements' von Mises stress.
    double* GetVonMises(int* count) const;
    // Per node: a third of the principal stress of each of its elements, summed.
    double* GetStress1Principle(int* count) const;
    double* GetStress2Principle(int* count) const;
    // sigma_x, sigma_y, tau_xy of each element in its local frame.
    double* GetStress(int* count) const;
    // Undeformed position plus displacement of every node.
    Point3d* GetDisplacedNodes(int* nc, int* nr) const;
    // The node triples of the wrinkled elements (3 count ints) and, through values, a new
    // array of their (sigma1, sigma2, principal angle in degrees); an element with a
    // stress component exactly 0 counts as wrinkled with the values (0, 0, 0).
    int* GetWrinkles(Point3d** values, int* count) const;

    // The node array itself (not a copy).
    const Point3d* GetPoints(int* nc, int* nr) const;
    double GetMaxDisplacement() const;
    // The undeformed position of the node with the largest displacement (the first on ties).
    Point3d GetMaxDisplacementPosition() const;
    double GetMaxStress() const;
    Point3d GetMaxStressPosition() const;
    // "Light Wind", "Medium Wind", "Strong Wind", "Aero Output"; empty for other values.
    CString GetLoadSourceStr() const;
    void SetLoadSource(StructLoadSourceType source) { m_loadSource = source; }
    const Material* GetMaterial() const { return m_material.get(); }
    const bool* GetBoundaryCond() const { return m_flags; }

    // Display limits of the result colour scales; the largest double until set.
    void SetUsrMaxDispX(double v) { m_usrMaxDispX = v; }
    double GetUsrMaxDispX() const { return m_usrMaxDispX; }
    void SetUsrMaxDispY(double v) { m_usrMaxDispY = v; }
    double GetUsrMaxDispY() const { return m_usrMaxDispY; }
    void SetUsrMaxDispZ(double v) { m_usrMaxDispZ = v; }
    double GetUsrMaxDispZ() const { return m_usrMaxDispZ; }
    void SetUsrMaxVonm(double v) { m_usrMaxVonm = v; }
    double GetUsrMaxVonm() const { return m_usrMaxVonm; }
    void SetUsrMaxStress1(double v) { m_usrMaxStress1 = v; }
    double GetUsrMaxStress1() const { return m_usrMaxStress1; }
    void SetUsrMaxStress2(double v) { m_usrMaxStress2 = v; }
    double GetUsrMaxStress2() const { return m_usrMaxStress2; }

    // The constrained degrees of freedom (the tack's three first; a node in two groups
    // may appear twice) and the load vector (weight and nodal loads, 3N).
    const std::vector<int>& GetConstrainedDofs() const { return m_cdof; }
    const std::vector<double>& GetLoadVector() const { return m_loadVector; }
    int GetNumElements() const { return m_T; }
    const MembraneTriangle& GetElement(int e) const { return m_elements[e]; }

private:
    void GetConstants();
    void build_elements();
    void build_cdof();
    void build_load_forces();
    // The load on degree of freedom i (0-based) at this step: its share of the applied
    // loads and, during a run, what remains of the pre-stress's imbalance to take up.
    double StepLoad(int i) const;
    // Load step `step` of `steps`; abandons the run when the step ends out of equilibrium.
    void do_non_linear(int step, int steps);
    // The elements' internal forces at the displacements u (0-based) into
    // m_internalForces and, when asked, their tangent, constrained, into k (a band of
    // m_bandWidth each side).
    void evaluate(const double* u, BandMatrix* k = nullptr);
    void apply_constraints(BandMatrix& k) const;
    bool HasResults() const;
    template <class Fn>
    double* NodeValues(int* count, Fn value) const;
    std::vector<double> NodeVonMises() const;
    std::vector<double> NodePrincipal(bool major) const;
    // The node index of the largest value, the first on ties; -1 when there is none.
    static int FirstLargest(const std::vector<double>& values);
    int MaxDisplacementNode() const;

    std::vector<Point3d> m_nodes;
    int m_nc = 0;
    int m_nr = 0;
    std::unique_ptr<Material> m_material;
    bool m_flags[kFlagCount] = {};
    std::unique_ptr<Point3d[]> m_loads;
    int m_N = 0;
    int m_ncm1 = 0;
    int m_nrm1 = 0;
    int m_T = 0;
    int m_ndof = 0;
    std::vector<double> m_displacements;
    std::vector<double> m_stresses;
    std::vector<MembraneTriangle> m_elements;
    std::vector<int> m_cdof;
    std::vector<double> m_loadVector;
    // The pre-stresses of the run, the same in every load step.
    std::vector<double> m_stepStresses;
    double m_lambda = 0.0;
    StructLoadSourceType m_loadSource = LIGHT_WIND;
    double m_g = 9.81;
    Point3d m_U0{0.0, 0.01, 0.0};
    Point3d m_SIGMA0{0.0, 0.01, 0.0};
    bool m_sigma0Const[3] = {true, true, true};
    double m_ALFA = 500.0;
    double m_usrMaxDispX;
    double m_usrMaxDispY;
    double m_usrMaxDispZ;
    double m_usrMaxVonm;
    double m_usrMaxStress1;
    double m_usrMaxStress2;
    int m_bandWidth = 0;
    // The internal forces of all degrees of freedom, kept between evaluations.
    std::vector<double> m_internalForces;
    // The run's pre-stress's internal forces on the undeformed grid, nil where held.
    std::vector<double> m_preStressForces;
    CString m_runMessage;
};
