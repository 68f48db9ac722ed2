// The older beam model's stored form of every schema, its tuning record and the
// record forms of its nodes, spreaders, shroud levels, extra stays and diamonds.
#include "rig/beam/CBeamAnalysisModule.h"

#include "platform/Archive.h"
#include "rig/beam/BeamArchive.h"

#include <algorithm>

// Stores and loads the whole beam model, and separately a smaller record that holds only its
// tuning. Storing writes one layout, schema 22. Loading takes the schema number from the class
// record and uses it to decide which fields the bytes hold, so the reads have to follow the writes
// field by field. The stream operators and helpers handle the nested records; of the list helpers,
// one adds to what the object holds and the other replaces it. The tuning record sets the same
// stays, shrouds and extra stays but carries a version number of its own.
IMPLEMENT_SERIAL(CBeamAnalysisModule, CObject, VERSIONABLE_SCHEMA | 22)

namespace {

// The smallest stored records: an element's class back reference, a stay's, a mast
// panel's wall, material class reference and nothing more, an external force's
// version word, a spreader's two empty lists.
constexpr ULONGLONG kMinClassRecordBytes = 2;
// Ten bytes is the panel of schemas 1 and 2, which has no area or inertias. Counting those fields
// in would refuse valid old records.
constexpr ULONGLONG kMinPanelBytes = 8 + 2;
constexpr ULONGLONG kMinExtForceBytes = 4;
constexpr ULONGLONG kMinSpreaderElemsBytes = 4 + 4;

// Reads a record list: a count, then the records, appended.
template <class T, class ReadOne>
void ReadAppended(CArchive& ar, std::vector<T>& list, ReadOne readOne)
{
    // The list is not cleared: three held entries and a stored count of 2 leave five. A zero or
    // negative count adds nothing.
    int count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
        // A value-initialised item for each record, so a field the record does not set cannot
        // carry over from the one before.
        T item{};
        readOne(item);
        list.push_back(std::move(item));
    }
}

// Reads a list that the stored count resizes: a negative count or one the archive
// cannot hold is an archive error; entries already held are read over, new ones
// start as `fresh`; the list changes only once every record is read.
template <class T, class ReadOne>
void ReadResized(CArchive& ar, std::vector<T>& list, ULONGLONG minBytesEach, const T& fresh, ReadOne readOne)
{
    // The minimum size bounds the count before anything is allocated: four panels at 10 bytes each
    // need at least 40 bytes.
    const int count = platform::ReadStoredCount(ar, minBytesEach);
    std::vector<T> read;
    for (int i = 0; i < count; ++i) {
        // With two entries held and a stored count of 3, records 0 and 1 start as copies of the
        // held ones and record 2 as `fresh`. Fields that an older schema lacks therefore keep
        // their held values.
        T item = static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : fresh;
        readOne(item);
        read.push_back(std::move(item));
    }
    // Reached only if no read threw. Held entries past the stored count are dropped here.
    list = std::move(read);
}

// The node form of schemas 17 and older, which has neither a version word nor a rotation. Both are
// filled in here, so that no field is left over from an earlier load.
void ReadOldMastNode(CArchive& ar, CBeamAnalysisModule::MastNode& n)
{
    ar >> n.position >> n.load >> n.moment >> n.supported;
    n.rotation = Point3d();
    n.version = 1;
}

// Keeps the order that ReadPanel expects. The panel is not const because the material's Serialize
// serves both directions.
void WritePanel(CArchive& ar, CBeamAnalysisModule::MastPanel& p)
{
    ar << p.wallThickness;
    p.material.Serialize(ar);
    ar << p.area << p.inertias;
}

// The schema is that of the enclosing module, since a panel stores no version itself.
void ReadPanel(CArchive& ar, CBeamAnalysisModule::MastPanel& p, UINT schema)
{
    ar >> p.wallThickness;
    p.material.LoadMaterialCheckLib(ar);
    // Schemas 1 and 2 end the panel at its material; area and inertias then stay as the caller
    // passed them in.
    if (schema > 2)
        ar >> p.area >> p.inertias;
}

} // namespace

CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::MastNode& n)
{
    // The constant is written instead of n.version, so a node that was loaded in the old form,
    // version 1, goes out as form 2 with its rotation.
    constexpr int kCurrentNodeForm = 2;
    return ar << kCurrentNodeForm << n.position << n.load << n.moment << n.supported << n.rotation;
}

CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::MastNode& n)
{
    // Expects a rotation whatever form number it reads, so it suits only records of schema 18 and
    // later. Serialize sends older ones to ReadOldMastNode.
    return ar >> n.version >> n.position >> n.load >> n.moment >> n.supported >> n.rotation;
}

CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::SpreaderNodes& n)
{
    // Diagonal end 1 comes before end 0 in the bytes, against the order of the tips. The reader
    // has to keep the same order.
    return ar << n.tip0 << n.tip1 << n.diagonalEnd1 << n.diagonalEnd0 << n.root;
}

CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::SpreaderNodes& n)
{
    return ar >> n.tip0 >> n.tip1 >> n.diagonalEnd1 >> n.diagonalEnd0 >> n.root;
}

CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::ShroudElems& e)
{
    // Leeward precedes windward in both pairs, and the reader relies on it.
    return ar << e.verticalLeeward << e.verticalWindward << e.diagonalLeeward << e.diagonalWindward;
}

CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::ShroudElems& e)
{
    return ar >> e.verticalLeeward >> e.verticalWindward >> e.diagonalLeeward >> e.diagonalWindward;
}

namespace {
// Leads each extra stay and diamond record. The readers take it off the archive without branching
// on it, so a changed layout needs a new number here and a branch there.
constexpr int kRecordVersion = 1;
} // namespace

CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::ExtraStayData& d)
{
    ar << kRecordVersion << d.upperNode << d.value << d.upperPoint << d.flag << d.lowerPoint << d.lowerNode << d.name
       << d.index;
    // SerializeIntVector also fills vectors when loading, so it takes a modifiable one; copies
    // keep the record const.
    auto nodes = d.nodes;
    auto elements = d.elements;
    SerializeIntVector(ar, nodes);
    SerializeIntVector(ar, elements);
    return ar;
}

CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::ExtraStayData& d)
{
    int version = 0;
    ar >> version >> d.upperNode >> d.value >> d.upperPoint >> d.flag >> d.lowerPoint >> d.lowerNode >> d.name >>
        d.index;
    // Emptied first, so a record that already held ids ends up with the stored ones only.
    d.nodes.clear();
    d.elements.clear();
    SerializeIntVector(ar, d.nodes);
    SerializeIntVector(ar, d.elements);
    return ar;
}

CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::DiamondData& d)
{
    ar << kRecordVersion;
    // No counts are stored for values, points and ints. Their lengths are part of the format, and
    // changing one would shift everything that follows in the record.
    for (double v : d.values)
        ar << v;
    for (const Point3d& p : d.points)
        ar << p;
    for (int i : d.ints)
        ar << i;
    ar << d.name << d.index;
    auto elements = d.elements;
    SerializeIntVector(ar, elements);
    return ar;
}

CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::DiamondData& d)
{
    int version = 0;
    ar >> version;
    for (double& v : d.values)
        ar >> v;
    for (Point3d& p : d.points)
        ar >> p;
    for (int& i : d.ints)
        ar >> i;
    ar >> d.name >> d.index;
    // The name and index overwrite what was there, but the list has to be emptied by hand.
    d.elements.clear();
    SerializeIntVector(ar, d.elements);
    return ar;
}

// Storing runs in the first branch and returns; the rest of the method is the load path. A new
// field needs a higher schema in IMPLEMENT_SERIAL, a write in the first branch and a guarded read
// at the same position in the second.
void CBeamAnalysisModule::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CBeamAnalysisModule));
    if (ar.IsStoring()) {
        ar << m_mastIndex << m_usePreBend << m_compositeAnalysis << m_longTranMats << m_steps << m_iterations;
        for (const std::vector<MastNode>* list : {&m_nodes, &m_resultNodes}) {
            ar << static_cast<int>(list->size());
            for (const MastNode& n : *list)
                ar << n;
        }
        ar << static_cast<int>(m_elements.size());
        for (BeamElem& e : m_elements)
            e.Serialize(ar);
        ar << m_maxDisp << m_maxDispPos << m_backstayChainPlatePos;
        ar << m_forestayAppliedLoad << m_backstayAppliedLoad << m_spreaderAppliedLoad;
        ar << m_boomAppliedLoad << m_diagonalAppliedLoad << m_mastTopAppliedLoad << m_heel;
        // The number of stays is stored although it is a constant, so a build with a different
        // NUM_STAYS can still find the end of the list.
        ar << NUM_STAYS;
        for (CableProperties& s : m_stays)
            s.Serialize(ar);
        ar << static_cast<int>(m_shrouds.size());
        for (ShroudCables& level : m_shrouds)
            level.Serialize(ar);
        ar << static_cast<int>(m_extForces.size());
        for (ExtForcePnt& f : m_extForces)
            f.Serialize(ar);
        // Sixteen ids without a count, so their order is the format. The last three are read only
        // from schemas 2, 13 and 14 on, which is why they stand at the end.
        for (int n : {m_boomNode, m_reservedNode0, m_mastTopNode, m_forestayNode, m_shroudHeadNode0, m_shroudHeadNode1,
                      m_mastBaseNode, m_forestayBaseNode, m_reservedNode1, m_vangBoomNode, m_vangMastNode,
                      m_sheetDeckNode, m_sheetBoomNode, m_shroudTopNode, m_collarNode, m_luffEndNode})
            ar << n;
        ar << static_cast<int>(m_spreaderNodes.size());
        for (const SpreaderNodes& n : m_spreaderNodes)
            ar << n;
        ar << static_cast<int>(m_diamonds.size());
        for (const DiamondData& d : m_diamonds)
            ar << d;
        SerializeIntVector(ar, m_forestayNodes);
        SerializeIntVector(ar, m_mastNodes);
        ar << static_cast<int>(m_shroudElems.size());
        for (const ShroudElems& e : m_shroudElems)
            ar << e;
        ar << static_cast<int>(m_fwdDiagonalElems.size());
        for (const ShroudElems& e : m_fwdDiagonalElems)
            ar << e;
        ar << static_cast<int>(m_extraStayData.size());
        for (const ExtraStayData& d : m_extraStayData)
            ar << d;
        SerializeIntVector(ar, m_forestayElements);
        SerializeIntVector(ar, m_mastElements);
        ar << m_baseElement << m_backstayElement << m_vangElement << m_sheetElement;
        ar << static_cast<int>(m_mastPanels.size());
        for (MastPanel& p : m_mastPanels)
            WritePanel(ar, p);
        // Four single panels without a count. The bury panel comes last because schemas before 6
        // do not have it.
        for (MastPanel* p : {&m_cranePanel, &m_boomPanel, &m_spreaderPanel, &m_buryPanel})
            WritePanel(ar, *p);
        ar << m_cableInertiaFactor << m_baseTuning;
        ar << static_cast<int>(m_extraStays.size());
        for (CableProperties& s : m_extraStays)
            s.Serialize(ar);
        ar << m_includeSailForces << m_includeWeightForces << m_includeExternalForces << m_mastStepConstraints;
        ar << static_cast<int>(m_spreaderElems.size());
        for (SpreaderElems& e : m_spreaderElems) {
            SerializeIntVector(ar, e.windward);
            SerializeIntVector(ar, e.leeward);
        }
        ar << m_totalMastSailForce << m_totalWeight << m_centerOfMass;
        ar << m_dispFoot << m_dispJack << m_dispCollar << m_sheetLoad << m_vangLoad << m_outhaulLoad;
        return;
    }

    // Kept in a local because MFC lets GetObjectSchema be called only once for each object being
    // loaded.
    const UINT s = ar.GetObjectSchema();
    ar >> m_mastIndex >> m_usePreBend;
    // Each guard names the last schema without the field, so these two exist from 21 on. A skipped
    // read leaves the member at the value it had before loading.
    if (s > 20)
        ar >> m_compositeAnalysis >> m_longTranMats;
    ar >> m_steps >> m_iterations;
    // The cast to void gives both arms of the conditional the same type. Schema 17 is the last one
    // with the short node form.
    for (std::vector<MastNode>* list : {&m_nodes, &m_resultNodes})
        ReadAppended(ar, *list, [&](MastNode& n) { s > 17 ? void(ar >> n) : ReadOldMastNode(ar, n); });
    ReadAppended(ar, m_elements, [&](BeamElem& e) { e.Serialize(ar); });
    ar >> m_maxDisp >> m_maxDispPos >> m_backstayChainPlatePos;
    ar >> m_forestayAppliedLoad >> m_backstayAppliedLoad >> m_spreaderAppliedLoad >> m_boomAppliedLoad;
    if (s > 4) {
        ar >> m_diagonalAppliedLoad >> m_mastTopAppliedLoad;
    } else {
        // The diagonal load in the x-z plane only.
        double x = 0.0;
        double z = 0.0;
        ar >> x >> z;
        // A stored pair of 3 and -1 becomes (3, 0, -1). The mast top load is not in these schemas
        // and keeps its value.
        m_diagonalAppliedLoad = Point3d(x, 0.0, z);
    }
    ar >> m_heel;

    int stays = 0;
    ar >> stays;
    for (int i = 0; i < stays; ++i) {
        // Surplus stays are read into a throwaway object so that the shrouds start at the right
        // byte. If fewer are stored, the remaining stays are not touched.
        if (i < NUM_STAYS) {
            m_stays[i].Serialize(ar);
        } else {
            CableProperties dropped;
            dropped.Serialize(ar);
        }
    }
    ReadAppended(ar, m_shrouds, [&](ShroudCables& level) { level.Serialize(ar); });
    if (s > 16)
        ReadResized(ar, m_extForces, kMinExtForceBytes, ExtForcePnt(), [&](ExtForcePnt& f) { f.Serialize(ar); });

    for (int* n : {&m_boomNode, &m_reservedNode0, &m_mastTopNode, &m_forestayNode, &m_shroudHeadNode0,
                   &m_shroudHeadNode1, &m_mastBaseNode, &m_forestayBaseNode, &m_reservedNode1, &m_vangBoomNode,
                   &m_vangMastNode, &m_sheetDeckNode, &m_sheetBoomNode})
        ar >> *n;
    // Schema 1 has no shroud top node, so the forestay node stands in for it. This works only
    // because that id was read just above.
    if (s > 1)
        ar >> m_shroudTopNode;
    else
        m_shroudTopNode = m_forestayNode;
    if (s > 12)
        ar >> m_collarNode;
    if (s > 13)
        ar >> m_luffEndNode;
    ReadAppended(ar, m_spreaderNodes, [&](SpreaderNodes& n) { ar >> n; });
    if (s > 21)
        ReadAppended(ar, m_diamonds, [&](DiamondData& d) { ar >> d; });
    SerializeIntVector(ar, m_forestayNodes);
    SerializeIntVector(ar, m_mastNodes);
    {
        // Appends as ReadAppended does. The operator sets all four ids, so the starting values of
        // `e` do not matter.
        int count = 0;
        ar >> count;
        for (int i = 0; i < count; ++i) {
            ShroudElems e;
            ar >> e;
            m_shroudElems.push_back(e);
        }
    }
    if (s > 19) {
        ReadAppended(ar, m_fwdDiagonalElems, [&](ShroudElems& e) { ar >> e; });
        ReadAppended(ar, m_extraStayData, [&](ExtraStayData& d) { ar >> d; });
    }
    SerializeIntVector(ar, m_forestayElements);
    SerializeIntVector(ar, m_mastElements);
    ar >> m_baseElement >> m_backstayElement >> m_vangElement >> m_sheetElement;

    // Every panel is read into one scratch panel, reused from panel to panel.
    MastPanel scratch;
    // Assigning the scratch panel discards the entry that ReadResized prepared. For schemas 1 and
    // 2, area and inertias therefore come out at their defaults, not at the values of the panel
    // held before.
    ReadResized(ar, m_mastPanels, kMinPanelBytes, MastPanel(), [&](MastPanel& p) {
        ReadPanel(ar, scratch, s);
        p = scratch;
    });
    for (MastPanel* p : {&m_cranePanel, &m_boomPanel, &m_spreaderPanel})
        ReadPanel(ar, *p, s);
    if (s > 5)
        ReadPanel(ar, m_buryPanel, s);
    if (s > 3)
        ar >> m_cableInertiaFactor;
    if (s > 6)
        ar >> m_baseTuning;
    if (s > 18)
        ReadResized(ar, m_extraStays, kMinClassRecordBytes, CableProperties(),
                    [&](CableProperties& c) { c.Serialize(ar); });
    // From here on the guards rise with the position in the record, so an older record simply ends
    // sooner. Schema 12 passes `s > 11`, reads the three displacements and stops, since 12 > 12 is
    // false.
    if (s > 7)
        ar >> m_includeSailForces >> m_includeWeightForces >> m_includeExternalForces;
    if (s > 8)
        ar >> m_mastStepConstraints;
    // The two totals share this guard with the spreader lists: a schema holds all of them or none.
    if (s > 9) {
        ReadResized(ar, m_spreaderElems, kMinSpreaderElemsBytes, SpreaderElems(), [&](SpreaderElems& e) {
            SerializeIntVector(ar, e.windward);
            SerializeIntVector(ar, e.leeward);
        });
        ar >> m_totalMastSailForce >> m_totalWeight;
    }
    if (s > 10)
        ar >> m_centerOfMass;
    if (s > 11)
        ar >> m_dispFoot >> m_dispJack >> m_dispCollar;
    if (s > 12)
        ar >> m_sheetLoad >> m_vangLoad;
    if (s > 15)
        ar >> m_outhaulLoad;
}

namespace {

// The tuning of one wire: shortening, load value, tuned by load.
struct Tuning {
    // The defaults matter for a shroud level whose third wire is not in the record.
    double length = 0.0;
    double load = 0.0;
    bool useLoad = false;
};

void WriteTuning(CArchive& ar, const CableProperties& c)
{
    // Two doubles and a one-byte bool make 17 bytes, the size SerializeTuningSettings uses to
    // check its counts.
    ar << c.GetTuningLength().value << c.GetTuningLoad().value << c.TuningUseLoad();
}

Tuning ReadTuning(CArchive& ar)
{
    Tuning t;
    ar >> t.length >> t.load >> t.useLoad;
    return t;
}

// Only the load's value is set; its delta flag stays.
void SetTuning(CableProperties& c, const Tuning& t)
{
    c.SetTuningLength(t.length);
    c.SetTuningLoad(t.load);
    c.SetTuningUseLoad(t.useLoad);
}

// The three tunings of a shroud level a record holds, read whole.
struct LevelTuning {
    Tuning loc[3];
};

} // namespace

// Has no class record, only a version word. Version 1 holds shortenings, version 2 adds the base
// tuning, version 3 holds whole tunings for two wires a level, and later ones for three.
void CBeamAnalysisModule::SerializeTuningSettings(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << TUNING_FILE_VER << NUM_STAYS;
        for (const CableProperties& s : m_stays)
            WriteTuning(ar, s);
        ar << static_cast<int>(m_shrouds.size());
        for (ShroudCables& level : m_shrouds)
            for (ShroudCables::Loc l : {ShroudCables::Diagonal, ShroudCables::Vertical, ShroudCables::FwdDiagonal})
                WriteTuning(ar, *level.GetCableProperties(l));
        ar << m_baseTuning << static_cast<int>(m_extraStays.size());
        for (const CableProperties& s : m_extraStays)
            WriteTuning(ar, s);
        return;
    }

    int version = 0;
    ar >> version;
    int stays = 0;
    ar >> stays;
    if (version < 3) {
        // Shortenings only. Stays and levels past those the object holds are read
        // and dropped, so that what follows comes from its own bytes.
        for (int i = 0; i < stays; ++i) {
            double length = 0.0;
            ar >> length;
            if (i < NUM_STAYS)
                m_stays[i].SetTuningLength(length);
        }
        int levels = 0;
        ar >> levels;
        for (int i = 0; i < levels; ++i) {
            double diagonal = 0.0;
            double vertical = 0.0;
            ar >> diagonal >> vertical;
            // This form never changes the number of levels; it only sets the lengths of those
            // already present.
            if (i < GetNumShrouds()) {
                m_shrouds[static_cast<size_t>(i)].GetCableProperties(ShroudCables::Diagonal)->SetTuningLength(diagonal);
                m_shrouds[static_cast<size_t>(i)].GetCableProperties(ShroudCables::Vertical)->SetTuningLength(vertical);
            }
        }
        // Version 1 ends at the levels, and the base tuning then stays as it was.
        if (version > 1)
            ar >> m_baseTuning;
        return;
    }

    for (int i = 0; i < stays; ++i) {
        const Tuning t = ReadTuning(ar);
        if (i < NUM_STAYS)
            SetTuning(m_stays[i], t);
    }
    // Version 3 lacks the forward diagonal. A level thus takes at least 34 bytes there and 51 in
    // later versions, which bounds the stored count.
    const int locations = version > 3 ? 3 : 2;
    const ULONGLONG tuningBytes = 8 + 8 + 1;
    const int levels = platform::ReadStoredCount(ar, locations * tuningBytes);
    std::vector<LevelTuning> levelTunings;
    for (int i = 0; i < levels; ++i) {
        LevelTuning lt;
        for (int l = 0; l < locations; ++l)
            lt.loc[l] = ReadTuning(ar);
        levelTunings.push_back(lt);
    }
    double baseTuning = 0.0;
    ar >> baseTuning;
    const int extras = platform::ReadStoredCount(ar, tuningBytes);
    std::vector<Tuning> extraTunings;
    for (int i = 0; i < extras; ++i)
        extraTunings.push_back(ReadTuning(ar));

    // Nothing is read after this point, so a record that breaks off leaves shrouds, base tuning
    // and extra stays unchanged. Resizing drops surplus levels and adds default ones.
    m_shrouds.resize(levelTunings.size());
    // The index is cast to a Loc, so the enum values have to follow the stored order: diagonal,
    // vertical, forward diagonal. With version 3 the forward diagonal's tuning is not touched.
    for (size_t i = 0; i < levelTunings.size(); ++i)
        for (int l = 0; l < locations; ++l)
            SetTuning(*m_shrouds[i].GetCableProperties(static_cast<ShroudCables::Loc>(l)), levelTunings[i].loc[l]);
    m_baseTuning = baseTuning;
    m_extraStays.resize(extraTunings.size());
    for (size_t i = 0; i < extraTunings.size(); ++i)
        SetTuning(m_extraStays[i], extraTunings[i]);
}
