// The archive form of the structural analysis (schema 27) and of its per-group loads.
// Loading reads the items an older schema holds in the order they were written;
// every stored count is checked against the bytes left before anything is allocated,
// and each array is taken over only once it is read whole.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"

#include <climits>

IMPLEMENT_SERIAL(AppliedLoadDisplacement, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The int32 that follows the solver has always been written as 10 and is never read.
constexpr int kUnusedStoredSetting = 10;
// The fewest bytes a stored Material takes: a class tag, the four doubles of its first
// schema and an empty name.
constexpr ULONGLONG kMinMaterialBytes = 2 + 4 * 8 + 1;
// Schemas below 11 hold exactly this many orthotropic materials, with no count.
constexpr int kOlderOrthoMaterialCount = 4;

void WritePoint3i(CArchive& ar, const Point3i& p) { ar << p.x << p.y << p.z; }
void ReadPoint3i(CArchive& ar, Point3i& p) { ar >> p.x >> p.y >> p.z; }

// Numbers and points move as one block each: their stored form is their memory.
template <class T>
void WriteArray(CArchive& ar, const T* values, int count)
{
    if (count > 0)
        storedvectors::WriteElements(ar, values, static_cast<size_t>(count));
}

// A whole array of count values, or the archive exception with nothing allocated.
template <class T>
std::unique_ptr<T[]> ReadArray(CArchive& ar, LONGLONG count)
{
    platform::CheckStoredCount(ar, count, sizeof(T));
    std::unique_ptr<T[]> out(new T[static_cast<size_t>(count)]());
    storedvectors::ReadElements(ar, out.get(), static_cast<size_t>(count));
    return out;
}

} // namespace

void AppliedLoadDisplacement::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(AppliedLoadDisplacement));
    if (ar.IsStoring()) {
        WritePoint3i(ar, m_constraint);
        ar << m_load << m_displacement;
        return;
    }
    (void)ar.GetObjectSchema();
    AppliedLoadDisplacement read;
    ReadPoint3i(ar, read.m_constraint);
    ar >> read.m_load >> read.m_displacement;
    CopyFromRef(read);
}

void StructAnalysisFEM::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(StructAnalysisFEM));
    if (ar.IsStoring()) {
        if (m_mesh) {
            m_mesh->Serialize(ar);
        } else {
            CStructMesh none;
            none.Serialize(ar);
        }
        ar << m_sheetingAngle << m_sailName;
        StoreResults(ar);
        ar << static_cast<int>(m_mode) << m_solver << kUnusedStoredSetting << m_numSteps;
        ar << m_damping << m_minErr;
        const bool constraints = m_constraints != nullptr;
        ar << constraints;
        if (constraints) {
            WriteArray(ar, m_constraints.get(), m_numNodes);
            if (m_mode == STRUCT_ISOTROPIC) {
                m_isoMaterial.Serialize(ar);
            } else if (m_mode == STRUCT_ORTHOTROPIC || m_mode == STRUCT_FIBER_SCRIM) {
                ar << static_cast<int>(m_orthoMaterials.size());
                for (Material& m : m_orthoMaterials)
                    m.Serialize(ar);
            }
        }
        ar << m_wrinklingFactor << m_wrinklingEnabled;
        ar << static_cast<int>(m_appliedLoads.size());
        for (auto& [group, record] : m_appliedLoads) {
            ar << group;
            record.Serialize(ar);
        }
        ar << m_aeroSheetingAngle << m_rigMountIndex << static_cast<int>(m_halyardPos);
        m_fiberScrim.Serialize(ar);
        const bool luffSag = m_useLuffSag && m_luffSagModel;
        ar << luffSag;
        if (luffSag) {
            ar << m_forestayTension << m_forestayTensionGiven;
            SerializeLuffSagModel(ar);
        }
        ar << m_prex << m_prey << m_rigAnalysisHalyardLoad << m_useMastBendDisplacement << m_useLuffSlides
           << m_fisherman << m_battensEnabled;
        return;
    }

    const UINT schema = ar.GetObjectSchema();
    auto mesh = std::make_unique<CStructMesh>();
    mesh->Serialize(ar);
    // The arrays of the mesh that was here do not belong to the new one.
    m_mesh = std::move(mesh);
    m_numNodes = m_mesh->GetNumNodes();
    m_numElems = m_mesh->GetNumElems();
    m_hasResults = false;
    m_stress1.reset();
    m_stress2.reset();
    m_vonMises.reset();
    m_prinAngle.reset();
    m_prinStrain1.reset();
    m_prinStrain2.reset();
    m_preStress.reset();
    m_strainComponents.reset();
    m_strainCorrection.reset();
    m_wrinklingAmount.reset();
    m_wrinklingDirection.reset();
    m_finalLoads.reset();
    m_displacedNodes.reset();
    m_dispNodesPrev.reset();
    m_constraints.reset();
    m_loads.reset();
    m_displacements.reset();

    ar >> m_sheetingAngle >> m_sailName;
    LoadResults(ar, schema);
    LoadSettings(ar, schema);
}

void StructAnalysisFEM::StoreResults(CArchive& ar) const
{
    ar << m_hasResults;
    if (!m_hasResults)
        return;
    const int n = m_numNodes;
    const int e = m_numElems;
    // A results flag promises every array of the first block.
    auto points = [&](const std::unique_ptr<Point3d[]>& a) {
        if (a)
            WriteArray(ar, a.get(), n);
        else
            for (int i = 0; i < n; ++i)
                ar << Point3d();
    };
    auto floats = [&](const std::unique_ptr<float[]>& a, int count) {
        if (a)
            WriteArray(ar, a.get(), count);
        else
            for (int i = 0; i < count; ++i)
                ar << 0.0f;
    };
    points(m_displacedNodes);
    floats(m_vonMises, e);
    floats(m_stress1, e);
    floats(m_stress2, e);
    floats(m_prinAngle, e);
    ar << static_cast<int>(m_loadSource);
    points(m_loads);
    const bool strains = m_prinStrain1 && m_prinStrain2;
    ar << strains;
    if (strains) {
        WriteArray(ar, m_prinStrain1.get(), e);
        WriteArray(ar, m_prinStrain2.get(), e);
    }
    ar << (m_finalLoads != nullptr);
    if (m_finalLoads)
        WriteArray(ar, m_finalLoads.get(), n);
    ar << (m_preStress != nullptr);
    if (m_preStress)
        WriteArray(ar, m_preStress.get(), 3 * e);
    const bool battens = m_battenPreStress && m_battenSegmentCount > 0;
    ar << battens;
    if (battens) {
        ar << m_battenSegmentCount;
        WriteArray(ar, m_battenPreStress.get(), 6 * m_battenSegmentCount);
    }
    const bool wrinkles = m_strainCorrection && m_wrinklingAmount && m_wrinklingDirection;
    ar << wrinkles;
    if (wrinkles) {
        WriteArray(ar, m_strainCorrection.get(), 3 * e);
        WriteArray(ar, m_wrinklingAmount.get(), e);
        WriteArray(ar, m_wrinklingDirection.get(), e);
    }
    ar << (m_strainComponents != nullptr);
    if (m_strainComponents)
        WriteArray(ar, m_strainComponents.get(), 3 * e);
}

void StructAnalysisFEM::LoadResults(CArchive& ar, UINT schema)
{
    bool results = false;
    ar >> results;
    if (!results)
        return;
    const LONGLONG n = m_numNodes;
    const LONGLONG e = m_numElems;
    m_displacedNodes = ReadArray<Point3d>(ar, n);
    m_vonMises = ReadArray<float>(ar, e);
    m_stress1 = ReadArray<float>(ar, e);
    m_stress2 = ReadArray<float>(ar, e);
    m_prinAngle = ReadArray<float>(ar, e);
    int source = 0;
    ar >> source;
    m_loadSource = static_cast<StructLoadSource>(source);
    m_loads = ReadArray<Point3d>(ar, n);
    bool flag = false;
    if (schema >= 17) {
        ar >> flag;
        if (flag) {
            auto strain1 = ReadArray<float>(ar, e);
            m_prinStrain2 = ReadArray<float>(ar, e);
            m_prinStrain1 = std::move(strain1);
        }
    }
    if (schema >= 5) {
        m_finalLoads.reset();
        ar >> flag;
        if (flag)
            m_finalLoads = ReadArray<Point3d>(ar, n);
    }
    if (schema >= 13) {
        ar >> flag;
        if (flag)
            m_preStress = ReadArray<float>(ar, 3 * e);
        ar >> flag;
        if (flag) {
            const int segments = platform::ReadStoredCount(ar, 6 * sizeof(float));
            m_battenPreStress = ReadArray<float>(ar, 6LL * segments);
            m_battenSegmentCount = segments;
        }
    }
    if (schema >= 21) {
        ar >> flag;
        if (flag) {
            auto correction = ReadArray<float>(ar, 3 * e);
            auto amount = ReadArray<float>(ar, e);
            m_wrinklingDirection = ReadArray<float>(ar, e);
            m_strainCorrection = std::move(correction);
            m_wrinklingAmount = std::move(amount);
        }
    }
    if (schema >= 26) {
        ar >> flag;
        if (flag)
            m_strainComponents = ReadArray<float>(ar, 3 * e);
    }
    // Results stand on the mesh's corners, where every pull and reaction is read: over a
    // mesh without them (no nodes, or a corner outside its nodes) they are read past and
    // not kept.
    if (!HasCorners()) {
        ClearResultData();
        return;
    }
    m_hasResults = true;
}

void StructAnalysisFEM::LoadSettings(CArchive& ar, UINT schema)
{
    if (schema >= 4) {
        int mode = 0;
        int unused = 0;
        ar >> mode >> m_solver >> unused >> m_numSteps;
        m_mode = static_cast<StructAnalysisMode>(mode);
    } else {
        m_mode = STRUCT_ISOTROPIC;
        m_solver = 3;
        m_numSteps = 0;
    }
    if (schema >= 15)
        ar >> m_damping >> m_minErr;
    if (schema >= 6 && schema <= 10) {
        // Material names these schemas kept beside the materials; nothing reads them.
        const int names = m_mode == STRUCT_ISOTROPIC ? 1 : (m_mode == STRUCT_ORTHOTROPIC ? 4 : 0);
        CString discarded;
        for (int i = 0; i < names; ++i)
            ar >> discarded;
    }
    if (schema >= 7) {
        bool constraints = false;
        ar >> constraints;
        if (constraints) {
            m_constraints = ReadArray<Point3i>(ar, m_numNodes);
            if (m_mode == STRUCT_ISOTROPIC) {
                Material material;
                material.Serialize(ar);
                m_isoMaterial = material;
            } else if (m_mode == STRUCT_ORTHOTROPIC || m_mode == STRUCT_FIBER_SCRIM) {
                const int count = schema >= 11 ? platform::ReadStoredCount(ar, kMinMaterialBytes)
                                               : kOlderOrthoMaterialCount;
                platform::CheckStoredCount(ar, count, kMinMaterialBytes);
                std::vector<Material> materials(static_cast<size_t>(count));
                for (Material& m : materials)
                    m.Serialize(ar);
                m_orthoMaterials = std::move(materials);
            }
        }
    }
    if (schema >= 9)
        ar >> m_wrinklingFactor >> m_wrinklingEnabled;
    if (schema >= 18) {
        // A group, then the record's class tag, three flags and six doubles at least.
        const int count = platform::ReadStoredCount(ar, 4 + 2 + 12 + 48);
        std::map<int, AppliedLoadDisplacement> loads;
        for (int i = 0; i < count; ++i) {
            int group = 0;
            ar >> group;
            AppliedLoadDisplacement record;
            record.Serialize(ar);
            loads[group] = record;
        }
        for (auto& [group, record] : loads)
            m_appliedLoads[group] = record;
    } else if (schema >= 10) {
        LoadOlderAppliedLoads(ar);
    }
    if (schema >= 12)
        ar >> m_aeroSheetingAngle;
    if (schema >= 14) {
        // The mast or stay the sail is mounted on, counted from 0: a rig has none below,
        // and the rig's look-ups step one either side of the index.
        ar >> m_rigMountIndex;
        platform::CheckStoredRange(ar, m_rigMountIndex, 0, INT_MAX);
    }
    if (schema >= 15) {
        int halyard = 0;
        ar >> halyard;
        m_halyardPos = static_cast<HalyardPos>(halyard);
    }
    if (schema >= 16) {
        CFiberScrim scrim;
        scrim.LoadMaterialCheckLib(ar);
        m_fiberScrim = scrim;
    }
    if (schema >= 19) {
        bool luffSag = false;
        ar >> luffSag;
        m_useLuffSag = luffSag;
        if (luffSag) {
            ar >> m_forestayTension >> m_forestayTensionGiven;
            SerializeLuffSagModel(ar);
        }
    }
    if (schema >= 20)
        ar >> m_prex >> m_prey;
    if (schema >= 22)
        ar >> m_rigAnalysisHalyardLoad;
    if (schema >= 23)
        ar >> m_useMastBendDisplacement;
    if (schema >= 24)
        ar >> m_useLuffSlides;
    if (schema >= 25)
        ar >> m_fisherman;
    if (schema >= 27)
        ar >> m_battensEnabled;
}

void StructAnalysisFEM::LoadOlderAppliedLoads(CArchive& ar)
{
    // Each group's holds as the constraint array gives them at a node of the group; an
    // edge with no nodes, or a node outside the array, leaves its group free.
    auto holdsAt = [&](int node) {
        AppliedLoadDisplacement record;
        if (m_constraints && node >= 0 && node < m_numNodes)
            record.m_constraint = m_constraints[node];
        return record;
    };
    auto middleOf = [](const std::vector<int>& list) { return list.empty() ? -1 : list[list.size() / 2]; };
    AppliedLoadDisplacement luff;
    AppliedLoadDisplacement leech;
    AppliedLoadDisplacement foot;
    AppliedLoadDisplacement clew;
    AppliedLoadDisplacement head;
    AppliedLoadDisplacement tack;
    if (m_constraints) {
        luff = holdsAt(middleOf(m_mesh->GetLuffNodeVec()));
        leech = holdsAt(middleOf(m_mesh->GetLeechNodeVec()));
        foot = holdsAt(middleOf(m_mesh->GetFootNodeVec()));
        clew = holdsAt(m_mesh->GetClewIndex());
        head = holdsAt(m_mesh->GetHeadLuffIndex());
    } else {
        luff.m_constraint = Point3i(1, 1, 0);
    }
    for (int i = 0; i < 4; ++i) {
        bool set = false;
        Point3d load;
        int unused = 0;
        ar >> set >> load >> unused;
        if (i == 0 || i == 2) {
            if (set)
                clew.m_load += load;
        } else if (i == 1) {
            head.m_load = load;
        } else {
            tack.m_load = load;
        }
    }
    m_appliedLoads[GROUP_CLEW] = clew;
    m_appliedLoads[GROUP_TACK] = tack;
    m_appliedLoads[GROUP_LEECH] = leech;
    m_appliedLoads[GROUP_LUFF] = luff;
    m_appliedLoads[GROUP_HEAD] = head;
    m_appliedLoads[GROUP_FOOT] = foot;
}
