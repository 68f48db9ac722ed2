// The triangle mesh of one sail as the structural analysis sees it: the mesh builder's
// mesh with, per element, a plane-stress stiffness (D matrix) for each material model, a
// thickness and a surface density, the sail's weight; the nodal loads taken from the
// aerodynamic lattice, values carried between nodes, elements and points, constraint
// flags, edge points and section curves of the (deformed) sail. Everything is in SI units:
// metres, newtons, pascals. It stores and reports itself as a plain CM2Mesh, so its own
// members are rebuilt, never read.
#pragma once

#include "analysis/mesh/CMMeshBuilder.h"
#include "analysis/mesh/mesher/DenseArrays.h"
#include "analysis/struct/StructAnalysisMode.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <memory>
#include <span>
#include <vector>

class CFiberScrim;
class Material;
class MeshLoadTransfer;

class CStructMesh : public CMMeshBuilder {
public:
    // A D matrix: rows and columns (x, y, xy) of the element's local frame, stored row by
    // row, relating the strains (ex, ey, gxy) to the membrane stresses.
    using DMatrix = cm2::matrix_fixed<double, 3, 3>;

    // The fibre segments, or tape pieces, of one element that lie in one direction.
    struct fibGroup {
        // Summed lengths (metres) of a fibre group, summed areas (m^2) of a tape group.
        double total = 0.0;
        // Index into the mesh's fibre materials, shared by every member.
        int material = 0;
        // Each member's angle to the element's local x axis, in the order they joined.
        std::vector<double> angles;
    };

    CStructMesh();
    // The mesh of the other one; the weight table and the load transfer are built
    // afresh, bound to this mesh.
    CStructMesh(const CStructMesh& o);
    CStructMesh& operator=(const CStructMesh&) = delete;
    ~CStructMesh() override;

    // ---- Element stiffness. Each returns a new array (delete[]) of one D matrix per
    // ---- element, in element order.

    // Orthotropic panels: per element, the sum of its plies' layers turned to the ply
    // angle. Null unless the mesh has panel materials and the list holds exactly one
    // material per mesh material. A ply whose index is outside the list adds nothing;
    // an element without plies gets zero.
    DMatrix* GetOrthoMaterialDMatricesAndAngles(const std::vector<Material>& materials);
    // The scrim alone, its fibres turned by (fibre angle - the clew-tack direction's
    // angle), nothing divided by a thickness. A scrim fibre or sheet material missing
    // from the libraries shows a box once per name and adds nothing.
    DMatrix* GetOrthoMaterialDMatricesAndAngles(const CFiberScrim& scrim);
    // Fibres in a film matrix, by the rule of mixtures per fibre direction; an element
    // without fibres gets the film's own stiffness. A fibre angle that is not a number
    // becomes 0 in the mesh.
    DMatrix* GetFiberMaterialDMatrices();
    // Fibres (as bare fibre layers) and the scrim, divided by the element's fibre
    // thickness plus the scrim's thickness.
    DMatrix* GetFiberOrthoMaterialDMatrices(const CFiberScrim& scrim);
    // UD tape. Method 1 mixes each tape direction with the film as the fibres do; methods
    // 2 and 3 add each direction's layer to an isotropic film, by thickness (2) or by
    // area fraction (3).
    DMatrix* GetTapeMaterialDMatricesMethod1();
    DMatrix* GetTapeMaterialDMatricesMethod2();
    DMatrix* GetTapeMaterialDMatricesMethod3();

    // ---- Thickness, mass and weight. materials is the caller's list with its length:
    // ---- the isotropic model reads its first entry, the orthotropic one the entry of
    // ---- each ply's material number; the other models read none. A mode outside the
    // ---- list, an empty list where one is read, or a ply whose material number lies
    // ---- outside the list gives null (and a weight of 0), before any entry is read.

    // A new array (delete[]) of one thickness per element, metres.
    float* GetElementThickness(std::span<const Material> materials, StructAnalysisMode mode);
    // A new array (delete[]) of one surface density per element, kg/m^2. The scrim of the
    // fibre-and-scrim model adds nothing.
    double* GetElementSurfaceDensity(std::span<const Material> materials, StructAnalysisMode mode);
    // Newtons, with g = 9.81.
    double GetSailWeight(std::span<const Material> materials, StructAnalysisMode mode);

    // ---- Values between the mesh and other grids. Every array returned is new and the
    // ---- caller's (delete[]).

    // Nodal loads from a regular lattice of rows x columns points (point (i, j) at
    // i + j * rows, i along the chord, j up the sail) and a vector per point: each
    // component interpolated at every node (bicubic inside, bilinear in the cells that
    // touch the lattice's border), times the node's tributary area when the mesh has its
    // node-to-element lists. A node beyond the lattice takes the nearest border cell;
    // a node that no cell holds is reported once per call and takes cell (0, 0).
    Point3d* GetLoadsFromAeroMeshData(const Point3d* values, const Point3d* points, int rows, int columns);
    // Fills the 16 x 16 table that turns a cell's corner values, side-scaled first
    // derivatives and cross derivatives into its 16 bicubic coefficients.
    void initalise_bicubic();
    const cm2::dense2D<double>& GetBicubicWeights() const { return m_bicubicWeights; }

    // Each node takes the mean of the values of its elements; a node no element uses
    // takes 0.
    double* GetInterpolatedNodeValuesFromElemValues(const double* values) const;
    // Linear in the element's x-z triangle, extrapolating outside it.
    double GetInterpolatedFromValuesOnNodesWithBarycentricInterpolation(const Point2d& p, const double* values,
                                                                        int elem) const;
    // Inverse-square x-z distance over the listed nodes, each also weighted by its share
    // of the weights; a listed node at p gives its own value. The third argument is not
    // used.
    double GetInterpolatedFromValuesOnNodesWithNearestNeighbour(const Point2d& p, const double* values, int,
                                                                const int* nodes, int count,
                                                                const double* weights) const;
    // The distinct nodes, ascending, of every element sharing a node with elem (its own
    // included); count receives how many.
    int* GetNodesConnectedToElement(int elem, int& count) const;
    // Per node, its share of the areas of its elements as their Voronoi nodes divide
    // them; null without Voronoi nodes.
    double* GetVoronoiElemAreas() const;

    // One flag triple per node, 1 fixed and 0 free in x, y, z. spec holds six triples:
    // luff, foot, clew, head, leech, tack (whose z alone is read; its x and y come from
    // the luff). The head node at the luff takes whichever of luff and head fixes a
    // direction; a gaff topsail's head corners are fixed.
    Point3i* GenerateConstraints(const Point3i* spec);
    // Fifteen flags, three per edge: luff, foot, clew, head, leech. The tack is fixed.
    Point3i* GenerateConstraints(const bool* spec);
    // Whether a membrane force from the node along the direction stays in the sail: a
    // point a short step along it lies in one of the node's elements.
    bool GetMembraneForceValid(int node, Point3d direction) const;
    // Forwards to the mesh's load transfer (its cells are built once, at the first call).
    Point3d* LoadTransfer(const Point3d* loads, const Point3d* positions, int n);

    // ---- The sail's shape on the mesh (its nodes as they stand, metres).

    // The largest distance of a node from the plane of the head (luff), tack and clew.
    double GetMaxDeflection() const;
    // The points at a percentage (0 - 100) of the luff's length from the tack and of the
    // leech's length from the clew.
    Point3d GetLuffAt(double percentage);
    Point3d GetLeechAt(double percentage);
    // The point with its depth from the first element whose x-z triangle holds it;
    // unchanged when none does.
    Point3d ProjectPointOnSurface(Point3d p) const;
    // The section across the sail at a percentage of its luff and leech: points along the
    // chord, each moved in y by the depth of a curve fitted to the surface's depths.
    std::vector<Point3d> BuildSectionCurve(double percentage);

    // The mesh; with showTransfer the load transfer's cells and the dual graph of the
    // Voronoi nodes; a failed mesh also shows its mesher input with the crossings and
    // stray nodes that broke it.
    void DrawGL(double lineWidth, bool scaleToFit, bool drawPlies, bool showTransfer) const;

protected:
    // ---- The lattice interpolation's steps. A grid is rows x columns, (i, j) at
    // ---- i + j * rows, like the lattice.

    // One component at every node: a new array (delete[]).
    double* interpolate_nodes(const cm2::dense2D<double>& u, const cm2::dense2D<double>& v,
                              const cm2::dense2D<double>& y, const cm2::dense2D<double>& y1,
                              const cm2::dense2D<double>& y2, const cm2::dense2D<double>& y12,
                              const Point3d* points, int rows, int columns);
    // Central differences at interior points along the lattice's own arc lengths u and v;
    // border entries are left alone. A difference over no distance gives 0.
    static void get_derivatives(const cm2::dense2D<double>& u, const cm2::dense2D<double>& v,
                                const cm2::dense2D<double>& y, cm2::dense2D<double>& y1, cm2::dense2D<double>& y2,
                                cm2::dense2D<double>& y12);
    // c(k, l), the coefficient of r^k s^l in cell (i, j).
    void get_bicubic_coefficients(const cm2::dense2D<double>& u, const cm2::dense2D<double>& v,
                                  const cm2::dense2D<double>& y, const cm2::dense2D<double>& y1,
                                  const cm2::dense2D<double>& y2, const cm2::dense2D<double>& y12, int i, int j,
                                  cm2::matrix_fixed<double, 4, 4>& out) const;
    // The first cell (i outer, j inner) whose bottom and left edges (and inside) hold p,
    // the border cells reaching beyond the lattice; false with i = j = 0 when none does.
    static bool find_quadrangle(const Point3d& p, const Point3d* points, int rows, int columns, int& i, int& j);
    // Local coordinates of p in the cell of corners a = (i, j), b = (i+1, j),
    // c = (i, j+1), d = (i+1, j+1): t along the first index, u along the second, each
    // limited to [0, 1]; 0 where the cell has no extent to measure in.
    static void get_tutv(const Point3d& p, const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d,
                         double& t, double& u);

    // ---- The material models' working steps.

    // The layer Q turned by angle (radians, from the element's local x axis towards its
    // y axis); reads Q's 11, 12, 22 and 66 entries only.
    static void GetRotatedDMatrix(const DMatrix& q, DMatrix& out, double angle);
    // Whether a fibre segment joins the group: same material, and within the builder's
    // grouping angle of every member.
    bool fiberGroupCompare(fibGroup& group, CM2Mesh::fibSegment& segment);
    static double get_average(const double* values, int count);
    // An element's fibre segments (their angles that are not numbers set to 0 in the
    // mesh first) or tape pieces gathered by direction, each joining the first group it
    // fits.
    std::vector<fibGroup> GroupFibres(int elem);
    // The same into a caller's list, whose entries keep their storage from element to
    // element; the count of groups filled.
    size_t GroupFibresInto(int elem, std::vector<fibGroup>& groups);
    std::vector<fibGroup> GroupTapes(int elem) const;

    static double get_default_fiber_youngs();
    static double get_default_fiber_poisson();
    static double get_default_fiber_shear();
    static double get_default_fiber_radius();
    // Not read by any computation.
    static double get_default_fiber_denier();
    static void get_matrix_defaults(double& youngs, double& shear, double& poisson, double& thickness);

private:
    // A node's lattice cell and its local coordinates there.
    struct LatticeSpot {
        int i = 0;
        int j = 0;
        double r = 0.0;
        double s = 0.0;
    };
    // Every node's spot; lost is set when some node lies in no cell (it takes cell
    // (0, 0)).
    std::vector<LatticeSpot> LocateNodes(const Point3d* points, int rows, int columns, bool& lost) const;
    void EvaluateAtNodes(const std::vector<LatticeSpot>& spots, const cm2::dense2D<double>& u,
                         const cm2::dense2D<double>& v, const cm2::dense2D<double>& y,
                         const cm2::dense2D<double>& y1, const cm2::dense2D<double>& y2,
                         const cm2::dense2D<double>& y12, int rows, int columns, double* out) const;

    // The tape methods 2 and 3: the isotropic film plus each tape direction's layer,
    // weighted by thickness (its share of the element's volume) and divided by the summed
    // thickness, or weighted by area fraction.
    DMatrix* TapeLayerSums(bool byThickness);
    // The scrim's reference direction, clew - tack.
    Point3d ClewTackDirection() const;
    double ElementArea(int elem) const;
    bool HasNodeElemLists() const;
    // Whether the model's reading of materials stays within the list.
    bool ReadsWithin(std::span<const Material> materials, StructAnalysisMode mode) const;

    cm2::dense2D<double> m_bicubicWeights;
    std::unique_ptr<MeshLoadTransfer> m_loadTransfer;
};
