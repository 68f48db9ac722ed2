// The structural analysis object: construction, the results copy, the settings calls,
// the pre-stress and strain-correction arrays and the operations on its mesh and nodes.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Keeps one sail's structural analysis together: the mesh it owns, the run settings, the arrays
// that go into a solve and those that come out. The settings calls end in StoreSettings, which
// fills the fields and then calls InitLoadsConstraintsDisplacement. The arrays are plain heap
// blocks without a length of their own: m_numNodes, m_numElems and m_battenSegmentCount say how
// much may be read, so a count and its arrays must change together. Arrays are copied on the way
// in and out, except for loads and the mesh, whose ownership passes to the object.
// GetDisplacedNodes finally applies the difference between displaced and reference nodes to a grid
// of another layout.
IMPLEMENT_SERIAL(StructAnalysisFEM, CObject, VERSIONABLE_SCHEMA | 27)

namespace {

template <class T>
std::unique_ptr<T[]> CopyArray(const T* values, int count)
{
    // An absent source and an empty one both give null, so callers test the pointer and never meet
    // an array of length 0.
    if (values == nullptr || count <= 0)
        return nullptr;
    std::unique_ptr<T[]> out(new T[static_cast<size_t>(count)]);
    std::copy(values, values + count, out.get());
    return out;
}

template <class T>
std::unique_ptr<T[]> CopyIfPresent(const std::unique_ptr<T[]>& values, int count)
{
    // The count is not checked against the allocation; it must not exceed the length the source
    // was created with.
    return CopyArray(values.get(), count);
}

} // namespace

StructAnalysisFEM::StructAnalysisFEM()
{
    // The widest finite range, lower end first: no finite result falls outside it until a narrower
    // one is stored.
    for (Point2d& r : m_usrRanges)
        r = Point2d(-DBL_MAX, DBL_MAX);
    m_usrMaxFiberStrainGlobal = Point2d(-DBL_MAX, DBL_MAX);
}

StructAnalysisFEM::StructAnalysisFEM(CStructMesh* mesh, CString sailName, double sheetingAngle, int rigMountIndex,
                                     bool fisherman)
    : StructAnalysisFEM()
{
    // Takes ownership, so the mesh must come from new and must not be deleted by the caller. A
    // null mesh is accepted and leaves the counts and the material list at their defaults.
    m_mesh.reset(mesh);
    m_sailName = sailName;
    m_sheetingAngle = sheetingAngle;
    m_aeroSheetingAngle = sheetingAngle;
    m_rigMountIndex = rigMountIndex;
    m_fisherman = fisherman;
    if (m_mesh) {
        m_numNodes = m_mesh->GetNumNodes();
        m_numElems = m_mesh->GetNumElems();
        // One slot for each material of the mesh, to be replaced as a whole by
        // SetAnalysisSettingsOrtho.
        m_orthoMaterials.resize(static_cast<size_t>(m_mesh->GetMaterialCount()));
    }
}

// Copies by an explicit list, starting from the members' default initialisers: a member not named
// here keeps its default in the copy, so a new member that should travel needs a line of its own.
StructAnalysisFEM::StructAnalysisFEM(const StructAnalysisFEM& other) : CObject()
{
    m_sheetingAngle = other.m_sheetingAngle;
    m_aeroSheetingAngle = other.m_aeroSheetingAngle;
    m_numNodes = other.m_numNodes;
    m_numElems = other.m_numElems;
    m_battenSegmentCount = other.m_battenSegmentCount;
    m_mode = other.m_mode;
    m_damping = other.m_damping;
    m_minErr = other.m_minErr;
    m_numSteps = other.m_numSteps;
    m_solver = other.m_solver;
    m_prex = other.m_prex;
    m_prey = other.m_prey;
    m_maxStress = other.m_maxStress;
    m_maxDisplacement = other.m_maxDisplacement;
    m_hasResults = other.m_hasResults;
    m_rigMountIndex = other.m_rigMountIndex;
    m_loadSource = other.m_loadSource;
    m_sailName = other.m_sailName;
    m_useLuffSag = other.m_useLuffSag;
    m_forestayTensionGiven = other.m_forestayTensionGiven;
    m_forestayTension = other.m_forestayTension;
    m_rigAnalysisHalyardLoad = other.m_rigAnalysisHalyardLoad;
    m_useMastBendDisplacement = other.m_useMastBendDisplacement;
    m_useLuffSlides = other.m_useLuffSlides;
    m_fisherman = other.m_fisherman;
    m_selectedFiberGroups = other.m_selectedFiberGroups;
    m_battensEnabled = other.m_battensEnabled;
    m_displayLuffAngle = other.m_displayLuffAngle;
    // A second mesh object is made because both analyses delete their own; sharing the pointer
    // would delete it twice.
    if (other.m_mesh)
        m_mesh = std::make_unique<CStructMesh>(*other.m_mesh);
    // The arrays follow only when the source has results; otherwise they stay null here even if
    // the source holds some, such as a pre-stress set before the run.
    if (other.m_hasResults) {
        // The counts were assigned above and give the array lengths, so those assignments must
        // stay ahead of this block. Node arrays take n entries, element arrays e, and
        // three-component element arrays 3 e: 200 elements mean 600 floats of pre-stress.
        const int n = m_numNodes;
        const int e = m_numElems;
        m_displacedNodes = CopyIfPresent(other.m_displacedNodes, n);
        m_loads = CopyIfPresent(other.m_loads, n);
        m_finalLoads = CopyIfPresent(other.m_finalLoads, n);
        m_constraints = CopyIfPresent(other.m_constraints, n);
        m_displacements = CopyIfPresent(other.m_displacements, n);
        m_vonMises = CopyIfPresent(other.m_vonMises, e);
        m_stress1 = CopyIfPresent(other.m_stress1, e);
        m_stress2 = CopyIfPresent(other.m_stress2, e);
        m_prinAngle = CopyIfPresent(other.m_prinAngle, e);
        m_wrinklingAmount = CopyIfPresent(other.m_wrinklingAmount, e);
        m_wrinklingDirection = CopyIfPresent(other.m_wrinklingDirection, e);
        m_prinStrain1 = CopyIfPresent(other.m_prinStrain1, e);
        m_prinStrain2 = CopyIfPresent(other.m_prinStrain2, e);
        m_preStress = CopyIfPresent(other.m_preStress, 3 * e);
        m_strainCorrection = CopyIfPresent(other.m_strainCorrection, 3 * e);
        m_strainComponents = CopyIfPresent(other.m_strainComponents, 3 * e);
        // Six values per batten segment, so 4 segments copy 24 floats; with no segments the result
        // is null.
        m_battenPreStress = CopyIfPresent(other.m_battenPreStress, 6 * m_battenSegmentCount);
    }
    // The copy shows the results in ranges of its own.
    for (Point2d& r : m_usrRanges)
        r = Point2d(0.0, 0.0);
    m_usrMaxFiberStrainGlobal = Point2d(0.0, 0.0);
}

// Defined here, where CStructMesh is a complete type, as the deletion through its unique_ptr
// requires.
StructAnalysisFEM::~StructAnalysisFEM() = default;

// ---- Settings

void StructAnalysisFEM::StoreSettings(Point3d* loads, int steps, float minErr, float damping, int solver, float prex,
                                      float prey, StructLoadSource source, StructAnalysisMode mode,
                                      float wrinklingFactor, bool wrinklingEnabled)
{
    // Ownership is taken before anything else, so the loads are freed even if a later step throws.
    // When they are null and there are nodes, a value-initialised array of m_numNodes entries
    // takes their place; without nodes m_loads ends up null.
    std::unique_ptr<Point3d[]> owned(loads);
    // A caller without a load case still gets the group loads: the run never meets a
    // missing array.
    if (!owned && m_numNodes > 0)
        owned.reset(new Point3d[static_cast<size_t>(m_numNodes)]());
    m_numSteps = steps;
    m_minErr = minErr;
    m_damping = damping;
    m_solver = solver;
    m_loadSource = source;
    m_mode = mode;
    m_loads = std::move(owned);
    m_prex = prex;
    m_prey = prey;
    m_wrinklingFactor = wrinklingFactor;
    m_wrinklingEnabled = wrinklingEnabled;
    // Comes last, so that whatever it reads of the settings is already the new value.
    InitLoadsConstraintsDisplacement();
}

void StructAnalysisFEM::SetAnalysisSettingsIso(Point3d* loads, int steps, float minErr, float damping, int solver,
                                               float prex, float prey, StructLoadSource source, Material material,
                                               float wrinklingFactor, bool wrinklingEnabled)
{
    // The material is stored before StoreSettings, because that call ends with the initialisation
    // and should find mode and material in agreement. The ortho and scrim variants keep the same
    // order.
    m_isoMaterial = material;
    StoreSettings(loads, steps, minErr, damping, solver, prex, prey, source, STRUCT_ISOTROPIC, wrinklingFactor,
                  wrinklingEnabled);
}

void StructAnalysisFEM::SetAnalysisSettingsOrtho(Point3d* loads, int steps, float minErr, float damping, int solver,
                                                 float prex, float prey, StructLoadSource source,
                                                 std::vector<Material>& materials, float wrinklingFactor,
                                                 bool wrinklingEnabled)
{
    // Copies the whole list, so its length replaces the one the constructor took from the mesh;
    // the caller's vector is only read.
    m_orthoMaterials = materials;
    StoreSettings(loads, steps, minErr, damping, solver, prex, prey, source, STRUCT_ORTHOTROPIC, wrinklingFactor,
                  wrinklingEnabled);
}

void StructAnalysisFEM::SetAnalysisSettingsFib(Point3d* loads, int steps, float minErr, float damping, int solver,
                                               float prex, float prey, StructLoadSource source, float wrinklingFactor,
                                               bool wrinklingEnabled)
{
    StoreSettings(loads, steps, minErr, damping, solver, prex, prey, source, STRUCT_FIBER, wrinklingFactor,
                  wrinklingEnabled);
}

void StructAnalysisFEM::SetAnalysisSettingsFibAndOrtho(Point3d* loads, int steps, float minErr, float damping,
                                                       int solver, float prex, float prey, StructLoadSource source,
                                                       CFiberScrim scrim, float wrinklingFactor,
                                                       bool wrinklingEnabled)
{
    m_fiberScrim = scrim;
    StoreSettings(loads, steps, minErr, damping, solver, prex, prey, source, STRUCT_FIBER_SCRIM, wrinklingFactor,
                  wrinklingEnabled);
}

void StructAnalysisFEM::SetAnalysisSettingsTape(Point3d* loads, int steps, float minErr, float damping, int solver,
                                                float prex, float prey, StructLoadSource source,
                                                float wrinklingFactor, bool wrinklingEnabled)
{
    StoreSettings(loads, steps, minErr, damping, solver, prex, prey, source, STRUCT_UD_TAPE, wrinklingFactor,
                  wrinklingEnabled);
}

void StructAnalysisFEM::SetAnalysisSettings(Point3d* loads, StructAnalysisFEM& other)
{
    // The loads belong to this call from here on, whatever the mode. Each handled case passes them
    // on with release(); in the default case they are deleted when owned goes out of scope, so the
    // caller must not use the pointer afterwards.
    std::unique_ptr<Point3d[]> owned(loads);
    // These options are not parameters of the settings calls and are therefore copied directly,
    // before the switch, so that they are in place when StoreSettings runs its initialisation.
    m_forestayTensionGiven = other.m_forestayTensionGiven;
    m_forestayTension = other.m_forestayTension;
    m_useLuffSag = other.m_useLuffSag;
    m_halyardPos = other.m_halyardPos;
    // The other analysis's error and damping reach the settings call as floats, as they
    // always have.
    const auto minErr = static_cast<float>(other.m_minErr);
    const auto damping = static_cast<float>(other.m_damping);
    // The mode of the other analysis picks the setter, and that setter stores the same mode here,
    // together with the material data that mode needs.
    switch (other.m_mode) {
    case STRUCT_ISOTROPIC:
        SetAnalysisSettingsIso(owned.release(), other.m_numSteps, minErr, damping, other.m_solver, other.m_prex,
                               other.m_prey, other.m_loadSource, other.m_isoMaterial, other.m_wrinklingFactor,
                               other.m_wrinklingEnabled);
        break;
    case STRUCT_ORTHOTROPIC:
        SetAnalysisSettingsOrtho(owned.release(), other.m_numSteps, minErr, damping, other.m_solver, other.m_prex,
                                 other.m_prey, other.m_loadSource, other.m_orthoMaterials, other.m_wrinklingFactor,
                                 other.m_wrinklingEnabled);
        break;
    case STRUCT_FIBER:
        SetAnalysisSettingsFib(owned.release(), other.m_numSteps, minErr, damping, other.m_solver, other.m_prex,
                               other.m_prey, other.m_loadSource, other.m_wrinklingFactor, other.m_wrinklingEnabled);
        break;
    case STRUCT_FIBER_SCRIM:
        SetAnalysisSettingsFibAndOrtho(owned.release(), other.m_numSteps, minErr, damping, other.m_solver,
                                       other.m_prex, other.m_prey, other.m_loadSource, other.m_fiberScrim,
                                       other.m_wrinklingFactor, other.m_wrinklingEnabled);
        break;
    case STRUCT_UD_TAPE:
        SetAnalysisSettingsTape(owned.release(), other.m_numSteps, minErr, damping, other.m_solver, other.m_prex,
                                other.m_prey, other.m_loadSource, other.m_wrinklingFactor, other.m_wrinklingEnabled);
        break;
    default:
        // Only the copied options change; the loads handed over are not taken.
        break;
    }
}

// ---- Pre-stress, strain correction, batten pre-stress

namespace {

// A copy of an array of three values per element, count the element count; null with a
// count of 0 when it is absent.
float* CopyElementTriples(const std::unique_ptr<float[]>& values, int elements, int& count)
{
    // The count is in elements, not floats: 100 elements give count = 100 and an array of 300
    // floats, which the caller must free with delete[].
    count = values ? elements : 0;
    return values ? CopyArray(values.get(), 3 * elements).release() : nullptr;
}

} // namespace

float* StructAnalysisFEM::GetPreStress(int& count) { return CopyElementTriples(m_preStress, m_numElems, count); }

// The getter and the copy constructor read 3 m_numElems floats, whatever count was passed, so
// count has to match the element count of the mesh. Null values or a count of 0 remove the stored
// array.
void StructAnalysisFEM::SetPreStress(float* values, int count)
{
    m_preStress = CopyArray(values, 3 * count);
    // Brings the cached count in line with the present mesh, which SetMesh may have replaced
    // without touching it.
    if (m_mesh)
        m_numElems = m_mesh->GetNumElems();
}

float* StructAnalysisFEM::GetStrainCorrection(int& count)
{
    return CopyElementTriples(m_strainCorrection, m_numElems, count);
}

void StructAnalysisFEM::SetStrainCorrection(float* values, int count)
{
    // Same contract as SetPreStress: three floats per element, with count equal to the mesh's
    // element count.
    m_strainCorrection = CopyArray(values, 3 * count);
    if (m_mesh)
        m_numElems = m_mesh->GetNumElems();
}

float* StructAnalysisFEM::GetBattenPreStress(int& count)
{
    // The segment count is reported even when null is returned for a missing array, so callers
    // must test the pointer and not the count.
    count = m_battenSegmentCount;
    if (m_battenSegmentCount <= 0 || !m_battenPreStress)
        return nullptr;
    return CopyArray(m_battenPreStress.get(), 6 * m_battenSegmentCount).release();
}

// The count is stored as given, also when values is null and the array is dropped.
void StructAnalysisFEM::SetBattenPreStress(float* values, int count)
{
    m_battenSegmentCount = count;
    m_battenPreStress = CopyArray(values, 6 * count);
}

// ---- Mesh and nodes

void StructAnalysisFEM::SetMesh(CStructMesh* mesh) { m_mesh.reset(mesh); }

// Needs a mesh, as the pointer is not tested; GetBoomAngleHorz calls it only after HasCorners has
// succeeded.
CBasicSail::SailType_t StructAnalysisFEM::GetSailType() const { return m_mesh->GetSailType(); }

void StructAnalysisFEM::SetDeformedMesh(Point3d* nodes, int count)
{
    // The node count now follows the deformed nodes and not the mesh. SetDispNodesPrev copies as
    // many nodes as this says, so when the count changes it has to be called after this method.
    m_numNodes = count;
    m_displacedNodes = CopyArray(nodes, count);
}

// The array must hold at least m_numNodes points. Null drops the earlier nodes, and
// GetDisplacedNodes then measures displacements from the mesh's own nodes again.
void StructAnalysisFEM::SetDispNodesPrev(Point3d* nodes) { m_dispNodesPrev = CopyArray(nodes, m_numNodes); }

// The guard for code that uses the corners: true means that a mesh exists and that its four corner
// indices lie within its node array.
bool StructAnalysisFEM::HasCorners() const
{
    if (!m_mesh)
        return false;
    const int n = m_mesh->GetNumNodes();
    for (int corner : {m_mesh->GetTackIndex(), m_mesh->GetClewIndex(), m_mesh->GetHeadLuffIndex(),
                       m_mesh->GetHeadLeechIndex()})
        if (corner < 0 || corner >= n)
            return false;
    return true;
}

// The slope of the tack-clew line in the x-z plane, with y left out. A clew 4 m aft of the tack
// and 0.4 m higher gives atan(0.1), about 5.7 degrees.
double StructAnalysisFEM::GetBoomAngleVert() const
{
    if (!HasCorners())
        return 0.0;
    const Point3d tack = m_mesh->GetTack();
    const Point3d clew = m_mesh->GetClew();
    // Avoids the division by zero; a clew exactly above or below the tack is reported as 0 too.
    if (clew.x - tack.x == 0.0)
        return 0.0;
    return std::atan((clew.z - tack.z) / (clew.x - tack.x)) * modelunits::kDegreesPerRadian;
}

double StructAnalysisFEM::GetBoomAngleHorz()
{
    // The angle is worked out from the corners only for a genoa; other sails, and a mesh without
    // usable corners, give the stored sheeting angle.
    if (!HasCorners() || GetSailType() != CBasicSail::Genoa)
        return m_sheetingAngle;
    // A local copy is adjusted, so the mesh keeps its clew; none merely fills the second argument
    // and is not used afterwards.
    Point3d clew = m_mesh->GetClew();
    Point3d none;
    AdustForSheetingAngle(clew, none);
    return (clew - m_mesh->GetTack()).get_angleXY() * modelunits::kDegreesPerRadian;
}

// Pre-stress, strain correction, loads and constraints stay. With the flag cleared, a copy of this
// object takes none of the arrays, and GetDisplacedNodes returns its grid unmoved because the
// displaced nodes are gone.
void StructAnalysisFEM::ClearResultData()
{
    m_vonMises.reset();
    m_stress1.reset();
    m_stress2.reset();
    m_prinAngle.reset();
    m_displacedNodes.reset();
    m_finalLoads.reset();
    m_hasResults = false;
}

// ---- Moving another grid by the displacements

namespace {

// The first consecutive pair of the list whose coordinates (key) bracket v, the lower
// key inclusive: low and high are its nodes by key, t the weight of high at v. The
// list runs with the key ascending, or descending. False when the list is too short or
// no pair brackets v.
template <class Key>
bool Bracket(const std::vector<int>& list, bool descending, const Point3d* nodes, int count, double v, Key key,
             int& low, int& high, double& t)
{
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        int p = list[i];
        int q = list[i + 1];
        // A pair with a node outside the array is passed over and the search goes on, so one bad
        // index does not lose the whole edge.
        if (p < 0 || q < 0 || p >= count || q >= count)
            continue;
        if (descending)
            std::swap(p, q);
        const double kp = key(nodes[p]);
        const double kq = key(nodes[q]);
        // The half-open test gives a value on an inner node to a single pair and ensures kq > kp,
        // so the division below is never by zero, even with repeated keys. For descending keys 10,
        // 8, 5 and v = 6, the second pair is swapped to 5 and 8 and t = 1/3. The highest key
        // itself is not bracketed.
        if (kp <= v && v < kq) {
            low = p;
            high = q;
            t = (v - kp) / (kq - kp);
            return true;
        }
    }
    return false;
}

} // namespace

Point3d* StructAnalysisFEM::GetDisplacedNodes(Point3d* grid, int perRow, int rows, bool mapEdges, double angleX,
                                              double angleLuff)
{
    // Becomes 0 for a null grid or a size below 1, which makes the range copied in the next line
    // empty.
    const int total = grid != nullptr && perRow > 0 && rows > 0 ? perRow * rows : 0;
    std::vector<Point3d> out(grid, grid + total);
    // Without results the caller still gets a new array, holding the grid as it came. HasCorners
    // also vouches for the mesh pointer and corner indices used below.
    if (!HasCorners() || !m_displacedNodes || total == 0)
        return newarray::Copy(out);
    // The number of nodes that have both a displaced and a reference position. With earlier nodes
    // stored, the displacement is the change since those; otherwise it is the change from the
    // mesh.
    const int n = m_dispNodesPrev ? m_numNodes : MeasuredNodes();
    const Point3d* reference = m_dispNodesPrev ? m_dispNodesPrev.get() : m_mesh->GetNodes3d();
    // The element interpolation reads every node of the mesh: nodes beyond the result
    // stay still.
    const size_t slots = static_cast<size_t>(std::max(n, m_mesh->GetNumNodes()));
    // One array per component, since the element interpolation takes a single value per node;
    // entries start at 0.
    std::vector<double> dx(slots);
    std::vector<double> dy(slots);
    std::vector<double> dz(slots);
    for (int i = 0; i < n; ++i) {
        const Point3d d = m_displacedNodes[i] - reference[i];
        dx[static_cast<size_t>(i)] = d.x;
        dy[static_cast<size_t>(i)] = d.y;
        dz[static_cast<size_t>(i)] = d.z;
    }
    // Checks the index because the corner and edge nodes come from the mesh, which may have more
    // nodes than the result.
    auto disp = [&](int node) {
        return node >= 0 && node < n ? Point3d(dx[static_cast<size_t>(node)], dy[static_cast<size_t>(node)],
                                               dz[static_cast<size_t>(node)])
                                     : Point3d();
    };
    // The axis of the luff rotation, fixed once so that turning each point back below uses the
    // same line as turning it in.
    const Point3d tack = reference[m_mesh->GetTackIndex()];
    const Point3d head = reference[m_mesh->GetHeadLuffIndex()];
    const Point3d* nodes = m_mesh->GetNodes3d();
    auto byX = [](const Point3d& p) { return p.x; };
    auto byZ = [](const Point3d& p) { return p.z; };
    for (int k = 0; k < total; ++k) {
        // Brings the grid point into the position of the mesh, where edges and elements can be
        // searched; moved collects the displacement on top of it.
        const Point3d p = grid[k].rotateX(angleX).rotateAbout(tack, head, -angleLuff);
        Point3d moved = p;
        // The grid runs row by row from the foot. With perRow = 5 and rows = 4, point 13 is row 2,
        // column 3, and the corners are 0 (tack), 4 (clew), 15 (head at the luff) and 19 (head at
        // the leech).
        const int row = k / perRow;
        const int column = k % perRow;
        bool mapped = false;
        // Edge points take their displacement from the mesh's edge nodes, so they follow the edge
        // even where they lie slightly outside every element. Corners go first and use their node
        // directly, as Bracket leaves out the top end of an edge.
        if (mapEdges) {
            int a = 0;
            int b = 0;
            // The weight of node b: at t = 0.25 a point gets a quarter of b's displacement and
            // three quarters of a's.
            double t = 0.0;
            if (k == 0) {
                moved += disp(m_mesh->GetTackIndex());
                mapped = true;
            } else if (k == perRow - 1) {
                moved += disp(m_mesh->GetClewIndex());
                mapped = true;
            } else if (k == total - 1) {
                moved += disp(m_mesh->GetHeadLeechIndex());
                mapped = true;
            } else if (k == total - perRow) {
                moved += disp(m_mesh->GetHeadLuffIndex());
                mapped = true;
            } else if ((row == 0 && Bracket(m_mesh->GetFootNodeVec(), false, nodes, n, p.x, byX, a, b, t)) ||
                       (column == 0 && Bracket(m_mesh->GetLuffNodeVec(), true, nodes, n, p.z, byZ, a, b, t)) ||
                       (column == perRow - 1 &&
                        Bracket(m_mesh->GetLeechNodeVec(), false, nodes, n, p.z, byZ, a, b, t)) ||
                       (row == rows - 1 && Bracket(m_mesh->GetHeadNodeVec(), true, nodes, n, p.x, byX, a, b, t))) {
                // The foot and leech run up their coordinate, the luff and head down it.
                moved += disp(b) * t + disp(a) * (1.0 - t);
                mapped = true;
            }
        }
        // Takes the inner points, all points when mapEdges is off, and edge points that no node
        // pair brackets.
        if (!mapped) {
            // The search is made in the x-z projection, so y has no part in choosing the element.
            const Point2d at(p.x, p.z);
            for (int e = 0; e < m_mesh->GetNumElems(); ++e) {
                if (m_mesh->PointInElem2dSI(at, e)) {
                    moved += Point3d(m_mesh->GetInterpolatedFromValuesOnNodes(at, dx.data(), e),
                                     m_mesh->GetInterpolatedFromValuesOnNodes(at, dy.data(), e),
                                     m_mesh->GetInterpolatedFromValuesOnNodes(at, dz.data(), e));
                    // The first element found is the only one used; a point on a side shared by
                    // two elements would otherwise be moved twice. A point in no element keeps its
                    // place.
                    break;
                }
            }
        }
        // Undoes the two rotations with opposite angles and in reverse order, luff first and then
        // x; in the other order an unmoved point would not return to where it started.
        out[static_cast<size_t>(k)] = moved.rotateAbout(tack, head, angleLuff).rotateX(-angleX);
    }
    return newarray::Copy(out);
}
