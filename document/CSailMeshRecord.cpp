// Sail mesh records: the grid and its corners, result sets, merging and the archive
// form with its older schemas.
#include "document/CSailMeshRecord.h"

#include "document/AeroMeshRecordWriter.h"
#include "document/StructuralResults.h"
#include "exchange/AeroResults.h"
#include "geometry/NewArray.h"
#include "geometry/StoredVectors.h"
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"

// Keeps a sail's nodes in one flat array and derives corners, triangles and STL output from it by
// index. The constructor and Load both make the array's size agree with m_nu and m_nv, and the
// index arithmetic elsewhere relies on that. The structural mesh and the result sets are attached
// separately and owned by the record; m_selStruct picks the structural set to plot, and the dirty
// flag of m_structView tells the drawing code to compile that plot again. Serialize splits into
// Store, which writes the newest layout, and Load, which branches on the schema and commits at the
// end.
IMPLEMENT_SERIAL(CSailMeshRecord, CObject, VERSIONABLE_SCHEMA | 6)

namespace {

constexpr ULONGLONG kPointBytes = 3 * sizeof(double);
// The least a stored result set occupies: a class reference and its counts.
constexpr ULONGLONG kLeastStructuralSetBytes = 2 + 4 * 4 + 8 + kPointBytes + 8 + kPointBytes + 1 + 4;
constexpr ULONGLONG kLeastAeroSetBytes = 2 + 4 + 4 + 8 + 8 + 3 * 4 + 5 * 8;

// Schemas that added parts of the record.
constexpr UINT kMeshSince = 2;
constexpr UINT kResultsSince = 4;
constexpr UINT kRigMountSince = 6;

} // namespace

CSailMeshRecord::CSailMeshRecord() = default;

CSailMeshRecord::CSailMeshRecord(const CString& name, const Point3d* grid, int nu, int nv,
                                 CBasicSail::SailType_t type)
    : m_sailName(name), m_sailType(type), m_nu(nu), m_nv(nv)
{
    // A null-sized or negative dimension asks for a view of zero nodes, so nu * nv is formed only
    // when both are positive.
    const auto nodes = newarray::View(grid, (nu > 0 && nv > 0) ? nu * nv : 0);
    m_grid.assign(nodes.begin(), nodes.end());
    // Without nodes there are no cells or corners to index.
    if (m_grid.empty())
        m_nu = m_nv = 0;
}

// The display lists are released by hand; the mesh and result sets go with their unique_ptrs,
// which need the complete types included in this source.
CSailMeshRecord::~CSailMeshRecord()
{
    m_structView.Free();
    m_aeroView.Free();
}

const Point3d* CSailMeshRecord::GetPoints(int& nu, int& nv) const
{
    nu = m_nu;
    nv = m_nv;
    return m_grid.empty() ? nullptr : m_grid.data();
}

// The compiled structural plot is not marked stale here; SetStuctViewDirty or SetSelStruct does
// that.
void CSailMeshRecord::SetStructData(const CM2Mesh& mesh) { m_mesh = std::make_unique<CM2Mesh>(mesh); }

void CSailMeshRecord::AddResults(StructuralResults* results)
{
    if (results != nullptr)
        m_structResults.emplace_back(results);
}

void CSailMeshRecord::AddAeroResults(AeroResults* results)
{
    if (results != nullptr)
        m_aeroResults.emplace_back(results);
}

StructuralResults* CSailMeshRecord::GetStructuralResults(int i) const
{
    if (i < 0 || i >= GetStructResultCount())
        return nullptr;
    return m_structResults[static_cast<size_t>(i)].get();
}

AeroResults* CSailMeshRecord::GetAeroResults(int i) const
{
    if (i < 0)
        throw std::out_of_range("CSailMeshRecord::GetAeroResults");
    return m_aeroResults.at(static_cast<size_t>(i)).get();
}

// The position is not checked: GetStructuralResults returns null for a bad one, and the plot
// compiled next is then empty.
void CSailMeshRecord::SetSelStruct(int i)
{
    m_selStruct = i;
    m_structView.SetDirty(true);
}

// The index is long long so that the corner products below are formed without int overflow, and so
// that the -1 an empty grid produces arrives here as a negative and yields the origin.
Point3d CSailMeshRecord::Node(long long index) const
{
    if (index < 0 || index >= static_cast<long long>(m_grid.size()))
        return Point3d(0, 0, 0);
    return m_grid[static_cast<size_t>(index)];
}

// The corners follow from rows of m_nu nodes running luff to leech. With nu = 3 and nv = 4 the
// tack is node 0, the clew 2, the luff end of the head 9 and the leech end 11.
Point3d CSailMeshRecord::GetTack() const { return Node(0); }
Point3d CSailMeshRecord::GetClew() const { return Node(static_cast<long long>(m_nu) - 1); }
Point3d CSailMeshRecord::GetHeadLuff() const { return Node((static_cast<long long>(m_nv) - 1) * m_nu); }
Point3d CSailMeshRecord::GetHeadLeech() const { return Node(static_cast<long long>(m_nu) * m_nv - 1); }

int* CSailMeshRecord::GetTriElems(int& cellsU, int& cellsV) const
{
    // A grid with a single row or column gives a zero count and no triples. An empty grid gives -1
    // for both, so test each count rather than their product.
    cellsU = m_nu - 1;
    cellsV = m_nv - 1;
    std::vector<int> triples;
    if (cellsU > 0 && cellsV > 0) {
        triples.reserve(static_cast<size_t>(cellsU) * static_cast<size_t>(cellsV) * 6);
        for (int j = 0; j < cellsV; ++j)
            for (int i = 0; i < cellsU; ++i) {
                // b is the cell's node nearest the tack. With nu = 3, cell (1, 0) has b = 1 and
                // yields (1, 4, 2) and (2, 4, 5); both triples run in the same rotational sense,
                // which keeps the facets facing one way.
                const int b = i + j * m_nu;
                triples.insert(triples.end(), {b, b + m_nu, b + 1, b + 1, b + m_nu, b + m_nu + 1});
            }
    }
    return newarray::Copy(triples);
}

void CSailMeshRecord::WriteSTL(const CString& file, bool splitEdge, double edgeWidth) const
{
    WriteSTL(file, splitEdge, edgeWidth, m_sheetingAngle, Point3d(0, 0, 0), Point3d(0, 0, 0));
}

void CSailMeshRecord::WriteSTL(const CString& file, bool splitEdge, double edgeWidth, double sheeting,
                               const Point3d& tackTarget, const Point3d& headTarget) const
{
    AeroMeshRecordWriter writer(*this, Point3d(0, 0, 0), m_sailName, sheeting);
    // The spinnaker flag and the targets are set before WriteMesh, which produces the output;
    // symmetric and asymmetric spinnakers are treated alike.
    writer.SetSpin(m_sailType == CBasicSail::Spinnaker || m_sailType == CBasicSail::Asym);
    writer.SetTransformData(tackTarget, headTarget);
    writer.WriteMesh(file, splitEdge, edgeWidth);
}

void CSailMeshRecord::MergeResults(const CSailMeshRecord* other)
{
    // Merging a record into itself would append to the vectors being iterated and invalidate the
    // loops' iterators.
    if (other == nullptr || other == this)
        return;
    for (const auto& set : other->m_structResults)
        m_structResults.push_back(std::make_unique<StructuralResults>(*set));
    for (const auto& set : other->m_aeroResults)
        m_aeroResults.push_back(std::make_unique<AeroResults>(*set));
}

void CSailMeshRecord::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailMeshRecord));
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar, ar.GetObjectSchema());
}

// The order here must match Load field by field. A change of layout needs a higher schema number
// in IMPLEMENT_SERIAL and a branch in Load, or archives already written would be misread.
void CSailMeshRecord::Store(CArchive& ar) const
{
    ar << m_nu << m_nv;
    storedvectors::Write(ar, m_grid);
    ar << m_sailName << m_reserved << static_cast<int>(m_sailType) << m_totalArea << m_sheetingAngle << m_rigMount;
    ar << (m_mesh != nullptr);
    if (m_mesh != nullptr)
        m_mesh->Serialize(ar);
    ar << GetStructResultCount();
    for (const auto& set : m_structResults)
        set->Serialize(ar);
    ar << GetAeroResultCount();
    for (const auto& set : m_aeroResults)
        set->Serialize(ar);
}

void CSailMeshRecord::Load(CArchive& ar, UINT schema)
{
    int nu = 0;
    int nv = 0;
    ar >> nu >> nv;
    // The corners and the cells index the grid by nu and nv: they must describe it. A
    // grid of no rows has no columns either (as a record made without nodes holds), or
    // drawing it would walk rows that are not there.
    const int count = platform::ReadStoredCount(ar, kPointBytes);
    // The product is taken in long long: 65536 x 65536 would wrap to 0 in a 32-bit int and pass
    // for an empty grid. The sign tests are needed too, since -2 x -3 would match a count of 6.
    if (nu < 0 || nv < 0 || static_cast<long long>(nu) * nv != count || (nu == 0) != (nv == 0))
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    std::vector<Point3d> grid;
    storedvectors::AppendElements(ar, grid, static_cast<size_t>(count));
    CString name;
    int reserved = 0;
    int type = 0;
    double area = 0.0;
    double sheeting = 0.0;
    // Starts from the current value, so an archive older than schema 6 leaves the rig mount
    // unchanged.
    int rigMount = m_rigMount;
    ar >> name >> reserved >> type >> area >> sheeting;
    if (schema >= kRigMountSince)
        ar >> rigMount;
    std::unique_ptr<CM2Mesh> mesh;
    if (schema >= kMeshSince) {
        bool present = false;
        ar >> present;
        if (present) {
            mesh = std::make_unique<CM2Mesh>();
            mesh->Serialize(ar);
        }
    }
    // Schema 4 holds both these polylines and the result sets, so they must be consumed here for
    // the next count to be read from the right place.
    if (schema == 3 || schema == 4) {
        // Polylines of a feature since dropped: read past them.
        const int polylines = platform::ReadStoredCount(ar, sizeof(int));
        for (int i = 0; i < polylines; ++i) {
            const int points = platform::ReadStoredCount(ar, kPointBytes);
            for (int k = 0; k < points; ++k) {
                Point3d discarded;
                ar >> discarded;
            }
        }
    }
    std::vector<std::unique_ptr<StructuralResults>> structural;
    std::vector<std::unique_ptr<AeroResults>> aero;
    if (schema >= kResultsSince) {
        const int nStruct = platform::ReadStoredCount(ar, kLeastStructuralSetBytes);
        for (int i = 0; i < nStruct; ++i) {
            structural.push_back(std::make_unique<StructuralResults>());
            structural.back()->Serialize(ar);
        }
        const int nAero = platform::ReadStoredCount(ar, kLeastAeroSetBytes);
        for (int i = 0; i < nAero; ++i) {
            aero.push_back(std::make_unique<AeroResults>());
            aero.back()->Serialize(ar);
        }
    }
    // Everything has been read by now, so an exception above leaves the record untouched.
    m_nu = nu;
    m_nv = nv;
    m_grid = std::move(grid);
    m_sailName = name;
    m_reserved = reserved;
    m_sailType = static_cast<CBasicSail::SailType_t>(type);
    m_totalArea = area;
    m_sheetingAngle = sheeting;
    m_rigMount = rigMount;
    // An archive without a mesh keeps the one already held, and the loaded result sets are added
    // after those present rather than replacing them.
    if (mesh != nullptr)
        m_mesh = std::move(mesh);
    for (auto& set : structural)
        m_structResults.push_back(std::move(set));
    for (auto& set : aero)
        m_aeroResults.push_back(std::move(set));
    m_structView.SetDirty(true);
}
