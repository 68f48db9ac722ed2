// The KLD file and the document's lists.
#include "viewer/core/CSailglanceDoc.h"

#include "analysis/aero/AeroElasticAnalysis.h"
#include "analysis/aero/AeroMultiSail.h"
#include "geometry/ModelRounding.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "fibres/CSailFiberLayout.h"
#include "hull/CHullData.h"
#include "molds/CVSSailMold.h"
#include "platform/Archive.h"
#include "platform/HostMessages.h"
#include "render/library/Material3DData.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>
#include <set>

// Reads and writes a boat's project through a CArchive and owns, by raw pointer, the objects it
// reads or is given. Serialize checks the class record, then either hands over to Store or empties
// the document and runs Load; both must walk the same fields in the same order, and the stored
// schema decides how far Load goes. Projects built in memory fill the same lists through SetBoat
// and the Add methods. Getters and setters go through one bounds check per list, and changes to
// the content or the selection are left as flags for a view to pick up.
IMPLEMENT_SERIAL(CSailglanceDoc, CDocument, VERSIONABLE_SCHEMA | 5)

namespace {

// Load caps a file's schema at this number, so it has to move together with the number in
// IMPLEMENT_SERIAL and with a new branch at the end of Load.
constexpr UINT kSchema = 5;
// The least a stored record can take: a class record's back reference.
constexpr ULONGLONG kMinRecordBytes = 2;
// A sail entry: sail and pattern records, the layout flag and an empty name.
constexpr ULONGLONG kMinSailEntryBytes = 2 * kMinRecordBytes + 2;
// An analysis set: an empty name and three absent flags.
constexpr ULONGLONG kMinAnalysisSetBytes = 4;

// Clearing the vector after the deletes leaves no dangling pointers, so a second call does
// nothing.
template <class T>
void DeleteEach(std::vector<T*>& items)
{
    for (T* item : items)
        delete item;
    items.clear();
}

void DeleteSailEntry(SailEntry* entry)
{
    // The layout works on the mold and the mold on the sail: they go first.
    delete entry->layout;
    delete entry->mold;
    delete entry->pattern;
    delete entry->sail;
    delete entry;
}

// The structural vector is itself on the heap: its analyses go first, then the vector, then the
// set.
void DeleteAnalysisSet(AnalysisSet* set)
{
    delete set->aero;
    delete set->aeroElastic;
    if (set->structural)
        DeleteEach(*set->structural);
    delete set->structural;
    delete set;
}

// A sail on the rig and the hull; without a hull the sail has none.
std::unique_ptr<CBasicSail> NewSail(CRigData& rig, CHullData* hull)
{
    if (hull)
        return std::make_unique<CBasicSail>(rig, *hull);
    // The constructor wants a hull by reference, so a local one stands in; the link is cleared
    // before that local goes out of scope.
    CHullData none;
    auto sail = std::make_unique<CBasicSail>(rig, none);
    sail->SetHullData(nullptr);
    return sail;
}

// The sail entry being read, owned until it joins the document.
struct SailEntryOwner {
    // Members are destroyed in reverse order, so when a read throws, the sail outlives the mold
    // and layout that work on it.
    std::unique_ptr<CBasicSail> sail;
    std::unique_ptr<CSailCuttingPattern> pattern;
    std::unique_ptr<CSailFiberLayout> layout;
    std::unique_ptr<CVSSailMold> mold;
};

} // namespace

CSailglanceDoc::CSailglanceDoc() = default;

CSailglanceDoc::~CSailglanceDoc()
{
    // ClearDocument leaves the 3D materials alone, so they need their own call.
    ClearDocument();
    ClearMaterials();
}

void CSailglanceDoc::ClearDocument()
{
    delete m_hull;
    m_hull = nullptr;
    delete m_rig;
    m_rig = nullptr;
    // An already empty list raises no flag here, which is why a failed read sets it by itself in
    // Serialize.
    if (!m_sails.empty())
        m_sailListChanged = true;
    for (SailEntry* entry : m_sails)
        DeleteSailEntry(entry);
    m_sails.clear();
    for (AnalysisSet* set : m_analyses)
        DeleteAnalysisSet(set);
    m_analyses.clear();
    m_contentChanged = true;
}

void CSailglanceDoc::DeleteContents()
{
    ClearDocument();
    // No analysis set is left that could show a result, so design mode is the only mode that fits.
    m_designMode = true;
}

void CSailglanceDoc::SetBoat(CHullData* hull, CRigData* rig)
{
    // This also removes sails and analysis sets, so a project is built boat first; sails added
    // before this call are lost. The hull and rig passed in must not be the ones the document
    // already holds, since those are deleted here.
    ClearDocument();
    m_hull = hull;
    m_rig = rig ? rig : new CRigData(false);
}

void CSailglanceDoc::AddSail(CBasicSail* sail, CSailCuttingPattern* pattern, const char* name)
{
    if (!sail)
        return;
    // The sail is linked to a rig by reference below, so one must exist even if SetBoat was never
    // called.
    if (!m_rig)
        m_rig = new CRigData(false);
    auto entry = std::make_unique<SailEntry>();
    entry->sail = sail;
    entry->pattern = pattern ? pattern : new CSailCuttingPattern;
    entry->name = name ? name : "";
    sail->SetRigData(*m_rig);
    sail->SetHullData(m_hull);
    // Sail and pattern refer to each other, and both links are set before the entry joins the
    // list.
    entry->pattern->SetSail(sail);
    sail->SetCuttingPattern(entry->pattern);
    m_sails.push_back(entry.release());
    m_sailListChanged = true;
    m_contentChanged = true;
}

void CSailglanceDoc::AddMaterial3D(Material3DData* material)
{
    // Ownership is taken before the id is checked, so a duplicate is deleted on return and the
    // caller must not use its pointer afterwards.
    std::unique_ptr<Material3DData> owned(material);
    if (owned && !GetMaterial3D(owned->GetId()))
        m_materials3D.push_back(owned.release());
}

void CSailglanceDoc::AddAnalysisSet(const char* name, AeroMultiSail* aero, std::vector<StructAnalysisFEM*>* structural)
{
    // Both show flags start false, so adding a set does not take the document out of design mode.
    auto set = std::make_unique<AnalysisSet>();
    set->name = name ? name : "";
    set->aero = aero;
    set->structural = structural;
    m_analyses.push_back(set.release());
    m_contentChanged = true;
}

void CSailglanceDoc::ClearMaterials() { DeleteEach(m_materials3D); }

BOOL CSailglanceDoc::OnOpenDocument(const char* path)
{
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    // Posted only after the base class reports success, so a failed open sends no message from
    // here.
    platform::PostToMainWindow(WM_DESIGN_CHANGED, 0, 0);
    return TRUE;
}

BOOL CSailglanceDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    platform::PostToMainWindow(WM_DESIGN_CHANGED, 0, 0);
    return TRUE;
}

void CSailglanceDoc::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailglanceDoc));
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    // Only a record of this class gets this far: another file leaves the document as it was.
    ClearDocument();
    // Each file brings its own materials; those of a file read before would shadow
    // its ids and be written with it.
    ClearMaterials();
    // Load puts objects into the document as it goes, so a throw midway leaves it partly filled;
    // the handler empties it and passes the exception on.
    try {
        Load(ar);
    } catch (...) {
        // Nothing half-read stays: the view finds an empty document and rebuilds.
        ClearDocument();
        ClearMaterials();
        // ClearDocument sets this only when it had sails to delete, and a read can fail in the
        // hull or rig, before the first sail.
        m_sailListChanged = true;
        throw;
    }
}

void CSailglanceDoc::Load(CArchive& ar)
{
    // Each later schema adds a block at the end: 2 the analysis sets, 3 the 3D materials switch, 4
    // the library materials, 5 the document's own. A file marked 7 is read as 5.
    UINT schema = ar.GetObjectSchema();
    if (schema > kSchema)
        schema = kSchema;

    bool hullPresent = false;
    ar >> hullPresent;
    if (hullPresent) {
        // Held by a smart pointer until it is fully read, so a throw inside Serialize frees it and
        // m_hull stays null.
        auto hull = std::make_unique<CHullData>();
        hull->Serialize(ar);
        m_hull = hull.release();
    }
    {
        // The rig has no presence flag because Store always writes one. It must be read before the
        // sails, which are constructed on it.
        auto rig = std::make_unique<CRigData>(false);
        rig->Serialize(ar);
        m_rig = rig.release();
    }

    // The smallest possible entry goes along with the count: two records of 2 bytes, one flag and
    // one empty name make 6.
    const int sailCount = platform::ReadStoredCount(ar, kMinSailEntryBytes);
    for (int i = 0; i < sailCount; ++i) {
        SailEntryOwner owner;
        owner.sail = NewSail(*m_rig, m_hull);
        // Store writes the sail with this flag on, so the flag is on for the read as well.
        owner.sail->SetSailglanceExport(true);
        owner.sail->Serialize(ar);
        owner.pattern = std::make_unique<CSailCuttingPattern>();
        owner.pattern->Serialize(ar);
        bool layoutPresent = false;
        ar >> layoutPresent;
        if (layoutPresent) {
            owner.layout = std::make_unique<CSailFiberLayout>();
            // The mold is not in the file. It is built anew on the sail, which is therefore read
            // first, and the layout is given its mold before it reads itself.
            owner.mold = std::make_unique<CVSSailMold>(owner.sail.get());
            owner.layout->SetMold(owner.mold.get());
            owner.layout->Serialize(ar, false, false);
            owner.sail->SetFiberLayout(owner.layout.get());
        }
        auto entry = std::make_unique<SailEntry>();
        ar >> entry->name;
        // Visibility is not stored; every sail of an opened file starts out shown.
        entry->shown = true;
        // From here on ownership passes from the reader to the entry by plain pointer assignments,
        // so nothing can throw with an object owned twice or not at all.
        entry->sail = owner.sail.release();
        entry->pattern = owner.pattern.release();
        entry->layout = owner.layout.release();
        entry->mold = owner.mold.release();
        m_sails.push_back(entry.release());
        SailEntry* added = m_sails.back();
        added->pattern->SetSail(added->sail);
        added->sail->SetCuttingPattern(added->pattern);
    }

    if (schema >= 2) {
        const int setCount = platform::ReadStoredCount(ar, kMinAnalysisSetBytes);
        for (int j = 0; j < setCount; ++j) {
            // The set joins the document while still empty, and each part is stored in it before
            // being read. A throw then leaves nothing loose: the handler in Serialize deletes it
            // all through ClearDocument.
            m_analyses.push_back(new AnalysisSet);
            AnalysisSet* set = m_analyses.back();
            ar >> set->name;
            bool present = false;
            ar >> present;
            if (present) {
                set->aero = new AeroMultiSail;
                set->aero->Serialize(ar);
            }
            ar >> present;
            if (present) {
                const int count = platform::ReadStoredCount(ar, kMinRecordBytes);
                // A present flag with a count of 0 gives an empty vector, not null, and Store
                // writes that difference back.
                set->structural = new std::vector<StructAnalysisFEM*>;
                set->structural->reserve(static_cast<std::size_t>(count));
                for (int k = 0; k < count; ++k) {
                    set->structural->push_back(new StructAnalysisFEM);
                    set->structural->back()->Serialize(ar);
                }
            }
            ar >> present;
            if (present) {
                set->aeroElastic = new AeroElasticAnalysis;
                set->aeroElastic->Serialize(ar);
            }
            // What is shown is not stored either; with all flags off, the design mode set below is
            // consistent.
            set->showAero = set->showStruct = false;
        }
    }

    m_designMode = true;
    if (schema >= 3)
        ar >> m_use3DMaterials;
    if (schema >= 4) {
        // An entry may be just its presence flag, so its least size is 1 byte, not that of a
        // record.
        const int libraryCount = platform::ReadStoredCount(ar, 1);
        for (int i = 0; i < libraryCount; ++i) {
            bool present = false;
            ar >> present;
            if (present)
                ReadMaterial(ar);
        }
    }
    // These come after the library materials, so when both blocks hold the same id, the library's
    // copy is kept and this one is dropped by ReadMaterial.
    if (schema >= 5) {
        const int documentCount = platform::ReadStoredCount(ar, kMinRecordBytes);
        for (int i = 0; i < documentCount; ++i)
            ReadMaterial(ar);
    }
    m_contentChanged = true;
    m_sailListChanged = true;
}

void CSailglanceDoc::ReadMaterial(CArchive& ar)
{
    // A duplicate must still be read in full to move the archive on to the next record; the smart
    // pointer then deletes it.
    auto material = std::make_unique<Material3DData>();
    material->Serialize(ar, true);
    // One material per id: the first read serves every look-up, so a second one
    // would only be written back unseen.
    if (!GetMaterial3D(material->GetId()))
        m_materials3D.push_back(material.release());
}

void CSailglanceDoc::Store(CArchive& ar)
{
    // The file always holds a rig.
    if (!m_rig)
        m_rig = new CRigData(false);
    ar << (m_hull != nullptr);
    if (m_hull)
        m_hull->Serialize(ar);
    m_rig->Serialize(ar);

    ar << static_cast<int>(m_sails.size());
    for (SailEntry* entry : m_sails) {
        // The export flag is on only while the sail writes itself and goes back off for its later
        // use in the program.
        entry->sail->SetSailglanceExport(true);
        entry->sail->Serialize(ar);
        entry->sail->SetSailglanceExport(false);
        entry->pattern->Serialize(ar);
        // The layout's presence also stands for the mold, which Load rebuilds.
        ar << (entry->layout != nullptr);
        if (entry->layout)
            entry->layout->Serialize(ar, false, false);
        ar << entry->name;
    }

    ar << static_cast<int>(m_analyses.size());
    for (AnalysisSet* set : m_analyses) {
        ar << set->name;
        ar << (set->aero != nullptr);
        if (set->aero)
            set->aero->Serialize(ar);
        ar << (set->structural != nullptr);
        if (set->structural) {
            ar << static_cast<int>(set->structural->size());
            for (StructAnalysisFEM* analysis : *set->structural)
                analysis->Serialize(ar);
        }
        ar << (set->aeroElastic != nullptr);
        if (set->aeroElastic)
            set->aeroElastic->Serialize(ar);
    }

    ar << m_use3DMaterials;

    // The library materials the sails use, each id once, in ascending order.
    GlobalSettings* settings = GetGlobalSettings();
    // The count is written ahead of the materials, so the ids are gathered first. Sails using 3, 7
    // and 7, 2 give a count of 3 and the materials 2, 3 and 7.
    std::set<int> used;
    if (settings) {
        for (SailEntry* entry : m_sails) {
            if (!entry->sail->GetUse3DMaterials())
                continue;
            for (int slot = 0; slot < CBasicSail::kNumMaterials; ++slot) {
                const int id = entry->sail->GetMaterialID(slot);
                // Ids the library does not know are left out here; a material held by the document
                // itself is written in the last block.
                if (settings->GetMaterial3DLib().Find(id))
                    used.insert(id);
            }
        }
    }
    ar << static_cast<int>(used.size());
    // Without settings the set is empty and the count 0, so the loop body never touches the null
    // pointer.
    for (int id : used) {
        Material3DData* material = settings->GetMaterial3DLib().Find(id);
        ar << (material != nullptr);
        if (material)
            material->Serialize(ar, true);
    }

    ar << static_cast<int>(m_materials3D.size());
    for (Material3DData* material : m_materials3D)
        material->Serialize(ar, true);
}

// The bounds check for all access to a sail by index. It returns a const entry, so setters use it
// as a test and then index m_sails for writing.
const SailEntry* CSailglanceDoc::GetSailEntry(int i) const
{
    return i >= 0 && i < GetNumSails() ? m_sails[static_cast<std::size_t>(i)] : nullptr;
}

CBasicSail* CSailglanceDoc::GetSail(int i) const
{
    const SailEntry* entry = GetSailEntry(i);
    return entry ? entry->sail : nullptr;
}

CString CSailglanceDoc::GetSailName(int i) const
{
    const SailEntry* entry = GetSailEntry(i);
    return entry ? entry->name : CString();
}

bool CSailglanceDoc::IsSailShown(int i) const
{
    const SailEntry* entry = GetSailEntry(i);
    return entry && entry->shown;
}

void CSailglanceDoc::SetSailShown(int i, bool shown)
{
    if (GetSailEntry(i))
        m_sails[static_cast<std::size_t>(i)]->shown = shown;
}

bool CSailglanceDoc::GetSailRebuild(int i) const
{
    const SailEntry* entry = GetSailEntry(i);
    return entry && entry->rebuild;
}

void CSailglanceDoc::SetSailRebuild(int i, bool rebuild)
{
    if (GetSailEntry(i))
        m_sails[static_cast<std::size_t>(i)]->rebuild = rebuild;
}

void CSailglanceDoc::SetAllSailsRebuild()
{
    for (SailEntry* entry : m_sails)
        entry->rebuild = true;
}

void CSailglanceDoc::SetSheetingAngle(int i, double angle)
{
    if (CBasicSail* sail = GetSail(i))
        sail->SetSheetingAngle(angle);
}

void CSailglanceDoc::SetPoleAngle(double degrees)
{
    // The rig takes the angle scaled by kDegree, while the sail's sheeting angle above is passed
    // on in degrees unchanged.
    if (m_rig)
        m_rig->SetSpinPoleAngle(degrees * modelunits::kDegree);
}

const AnalysisSet* CSailglanceDoc::GetAnalysisSet(int j) const
{
    return j >= 0 && j < GetNumAnalyses() ? m_analyses[static_cast<std::size_t>(j)] : nullptr;
}

CString CSailglanceDoc::GetAnalysisName(int j) const
{
    const AnalysisSet* set = GetAnalysisSet(j);
    return set ? set->name : CString();
}

AeroMultiSail* CSailglanceDoc::GetAeroAnalysis(int j) const
{
    const AnalysisSet* set = GetAnalysisSet(j);
    if (!set)
        return nullptr;
    // An aero-elastic analysis takes precedence: its final result is returned as it is, without
    // falling back on the set's own aero result.
    if (set->aeroElastic)
        return set->aeroElastic->GetFinalAeroMulti();
    return set->aero;
}

std::vector<StructAnalysisFEM*>* CSailglanceDoc::GetStructAnalyses(int j) const
{
    const AnalysisSet* set = GetAnalysisSet(j);
    return set ? set->structural : nullptr;
}

bool CSailglanceDoc::IsAeroResultShown(int j) const
{
    const AnalysisSet* set = GetAnalysisSet(j);
    return set && set->showAero;
}

bool CSailglanceDoc::IsStructResultShown(int j) const
{
    const AnalysisSet* set = GetAnalysisSet(j);
    return set && set->showStruct;
}

// For the set j, aero with show gives flags 1 and 0, structural with show gives 0 and 1, and
// hiding either gives 0 and 0. Other sets keep their flags. The mode is not recomputed here;
// UpdateResultMode has to follow.
void CSailglanceDoc::ShowResult(int j, bool aero, bool show)
{
    if (!GetAnalysisSet(j))
        return;
    AnalysisSet* set = m_analyses[static_cast<std::size_t>(j)];
    // Showing or hiding one result hides the other.
    set->showAero = aero && show;
    set->showStruct = !aero && show;
    m_analysisSelectionChanged = true;
}

void CSailglanceDoc::UpdateResultMode()
{
    // Worked out afresh from the flags of every set, so several ShowResult calls can be followed
    // by a single call of this.
    m_designMode = true;
    for (const AnalysisSet* set : m_analyses)
        if (set->showAero || set->showStruct)
            m_designMode = false;
}

Material3DData* CSailglanceDoc::GetMaterial3D(int id) const
{
    for (Material3DData* material : m_materials3D)
        if (material->GetId() == id)
            return material;
    return nullptr;
}
