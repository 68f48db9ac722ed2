// Per-mast data: construction, copies, edits and the stored form of every schema.
#include "rig/beam/CBeamAnalysisMastData.h"

#include "platform/Archive.h"
#include "rig/beam/BeamArchive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

// Builds, copies, edits and stores the structural data of one mast. The rig constructors start
// from the default constructor or from a copy of earlier data, and then call FitToRig. ApplyDelta
// merges an edit panel by panel when the list sizes agree and otherwise takes over the edit's
// panels and loads whole. Serialize reads older schemas by testing the stored number before each
// later group of fields, so the order of its calls is the file format.
IMPLEMENT_SERIAL(CBeamAnalysisMastData, CObject, VERSIONABLE_SCHEMA | 12)

CBeamAnalysisMastData::CBeamAnalysisMastData()
    : cranePanel("Crane", 0.0),
      gaffPanel("Gaff", 0.0),
      boomPanel("Boom", 0.0),
      jackyardPanel("Jackyard", 0.0),
      topsailYardPanel("Topsail Yard", 0.0)
{
    // Without global settings the mode keeps its member default, MaterialAndWall.
    if (GlobalSettings* settings = GetGlobalSettings())
        panelSectionMode = static_cast<PanelMode>(settings->GetBeamPanelSectionMode());
}

// The delegated default constructor runs first, so the section mode from the settings is already
// in place when the default panels are made.
CBeamAnalysisMastData::CBeamAnalysisMastData(CRigData* rig, int m) : CBeamAnalysisMastData()
{
    mastIndex = m;
    mastPanels = GetDefaultPanels(rig);
    FitToRig(rig, m);
    sheetTravellerOffset = 0;
}

// Starts from a full copy and does not call GetDefaultPanels itself, unlike the constructor above.
// The copied mast index belongs to the earlier data and has to be overwritten.
CBeamAnalysisMastData::CBeamAnalysisMastData(CRigData* rig, int m, const CBeamAnalysisMastData& previous)
    : CBeamAnalysisMastData(previous)
{
    mastIndex = m;
    FitToRig(rig, m);
}

CBeamAnalysisMastData::CBeamAnalysisMastData(const CBeamAnalysisMastData& other) : CObject() { CopyFromRef(other); }

CBeamAnalysisMastData& CBeamAnalysisMastData::operator=(const CBeamAnalysisMastData& other)
{
    CopyFromRef(other);
    return *this;
}

// The copy constructor and the assignment both rest on this handwritten list. A member added to
// the class but not here would silently take its default in a copy and keep its old value in an
// assignment.
void CBeamAnalysisMastData::CopyFromRef(const CBeamAnalysisMastData& other)
{
    if (this == &other)
        return;
    extForces = other.extForces;
    mastPanels = other.mastPanels;
    spreaderPanels = other.spreaderPanels;
    diamondPanels = other.diamondPanels;
    jumperPanels = other.jumperPanels;
    cranePanel = other.cranePanel;
    gaffPanel = other.gaffPanel;
    boomPanel = other.boomPanel;
    jackyardPanel = other.jackyardPanel;
    topsailYardPanel = other.topsailYardPanel;
    mastIndex = other.mastIndex;
    panelsAreDelta = other.panelsAreDelta;
    useCollarConstraint = other.useCollarConstraint;
    footIsForce = other.footIsForce;
    jackIsForce = other.jackIsForce;
    mastStepConstraints = other.mastStepConstraints;
    zRotationType = other.zRotationType;
    zRotationAngle = other.zRotationAngle;
    mastStepOffset = other.mastStepOffset;
    shroudLongitudinalOffset = other.shroudLongitudinalOffset;
    dispFoot = other.dispFoot;
    dispJack = other.dispJack;
    dispCollar = other.dispCollar;
    maxDisp = other.maxDisp;
    maxDispPos = other.maxDispPos;
    boomAppliedLoad = other.boomAppliedLoad;
    diagonalAppliedLoad = other.diagonalAppliedLoad;
    mastTopAppliedLoad = other.mastTopAppliedLoad;
    mastCustomAppliedLoad = other.mastCustomAppliedLoad;
    mastCustomAppliedLoadHeight = other.mastCustomAppliedLoadHeight;
    sheetLoad = other.sheetLoad;
    vengLoad = other.vengLoad;
    outhaulLoad = other.outhaulLoad;
    panelSectionMode = other.panelSectionMode;
    compositeBeam = other.compositeBeam;
    longTranMats = other.longTranMats;
    spreaderForces = other.spreaderForces;
    sheetTravellerOffset = other.sheetTravellerOffset;
    rigUseSectionLib = other.rigUseSectionLib;
}

// The pointers lead into the vectors themselves, so they hold only until one of the lists is
// resized or replaced.
std::vector<MastPanel*> CBeamAnalysisMastData::AllPanels()
{
    std::vector<MastPanel*> all;
    for (std::vector<MastPanel>* list : {&mastPanels, &spreaderPanels, &diamondPanels, &jumperPanels})
        for (MastPanel& p : *list)
            all.push_back(&p);
    for (MastPanel* p : {&cranePanel, &gaffPanel, &boomPanel, &jackyardPanel, &topsailYardPanel})
        all.push_back(p);
    return all;
}

namespace {

// Growing from 2 to 4 keeps panels 1 and 2 and adds two copies of panel 1; shrinking drops panels
// from the end. Every panel is renamed, including those kept. A negative count acts as 0, and once
// a list is empty its values are gone, so growing it again starts from a default MastPanel.
void Resize(std::vector<MastPanel>& list, int n, const char* format)
{
    const MastPanel model = list.empty() ? MastPanel() : list.front();
    list.resize(static_cast<size_t>(n > 0 ? n : 0), model);
    for (size_t i = 0; i < list.size(); ++i)
        list[i].name.Format(format, static_cast<int>(i) + 1);
}

} // namespace

void CBeamAnalysisMastData::SetNumSpreaders(int n) { Resize(spreaderPanels, n, "Spreader %d"); }

void CBeamAnalysisMastData::SetNumDiamonds(int n) { Resize(diamondPanels, n, "Diamond %d"); }

void CBeamAnalysisMastData::SetNumJumpers(int n) { Resize(jumperPanels, n, "Jumper %d"); }

// The collar constraint flag, panelsAreDelta, the maximum displacement and its position, the
// spreader forces, the sheet traveller offset and the section library flag are not touched and
// keep this data set's values.
void CBeamAnalysisMastData::ApplyDelta(const CBeamAnalysisMastData& edit)
{
    const CBeamAnalysisMastData other(edit); // the edit may be this data set
    // Only the list sizes are compared. Equal sizes are what allow the loops below to index both
    // sides with one counter.
    const bool sameShape = extForces.size() == other.extForces.size() &&
                           mastPanels.size() == other.mastPanels.size() &&
                           spreaderPanels.size() == other.spreaderPanels.size() &&
                           diamondPanels.size() == other.diamondPanels.size() &&
                           jumperPanels.size() == other.jumperPanels.size();
    // This array and the next are paired by index, as are the two load arrays, so an entry added
    // to one must go at the same place in its partner.
    Delta<double>* const scalars[] = {&zRotationAngle, &mastStepOffset, &shroudLongitudinalOffset,
                                      &dispFoot,       &dispJack,       &dispCollar};
    const Delta<double>* const otherScalars[] = {&other.zRotationAngle, &other.mastStepOffset,
                                                 &other.shroudLongitudinalOffset, &other.dispFoot,
                                                 &other.dispJack, &other.dispCollar};
    Delta<Point3d>* const loads[] = {&boomAppliedLoad, &diagonalAppliedLoad, &mastTopAppliedLoad,
                                     &mastCustomAppliedLoad, &sheetLoad, &vengLoad, &outhaulLoad};
    const Delta<Point3d>* const otherLoads[] = {&other.boomAppliedLoad, &other.diagonalAppliedLoad,
                                                &other.mastTopAppliedLoad, &other.mastCustomAppliedLoad,
                                                &other.sheetLoad, &other.vengLoad, &other.outhaulLoad};
    if (sameShape) {
        for (size_t i = 0; i < extForces.size(); ++i)
            extForces[i].CopyFromRef(other.extForces[i]);
        // The flag read is this data set's own, not the edit's. When it is off, the panels are
        // replaced whole further down even though the shapes agree.
        if (panelsAreDelta) {
            auto applyList = [](std::vector<MastPanel>& mine, const std::vector<MastPanel>& theirs) {
                for (size_t i = 0; i < mine.size(); ++i)
                    mine[i].ApplyDelta(theirs[i]);
            };
            applyList(mastPanels, other.mastPanels);
            applyList(spreaderPanels, other.spreaderPanels);
            applyList(diamondPanels, other.diamondPanels);
            applyList(jumperPanels, other.jumperPanels);
            cranePanel.ApplyDelta(other.cranePanel);
            gaffPanel.ApplyDelta(other.gaffPanel);
            boomPanel.ApplyDelta(other.boomPanel);
            jackyardPanel.ApplyDelta(other.jackyardPanel);
            topsailYardPanel.ApplyDelta(other.topsailYardPanel);
        }
    } else {
        extForces = other.extForces;
    }
    // Covers both remaining cases, so the panels are either merged above or replaced here, never
    // both.
    if (!sameShape || !panelsAreDelta) {
        mastPanels = other.mastPanels;
        spreaderPanels = other.spreaderPanels;
        diamondPanels = other.diamondPanels;
        jumperPanels = other.jumperPanels;
        cranePanel = other.cranePanel;
        gaffPanel = other.gaffPanel;
        boomPanel = other.boomPanel;
        jackyardPanel = other.jackyardPanel;
        topsailYardPanel = other.topsailYardPanel;
    }
    // Indices, constraints, types and flags have no delta form and are replaced whatever the
    // shape.
    mastIndex = other.mastIndex;
    mastStepConstraints = other.mastStepConstraints;
    zRotationType = other.zRotationType;
    // With equal shapes, a delta edit of 0.02 on an offset of 0.10 gives 0.12; with different
    // shapes the offset simply becomes 0.02. The void casts give both branches of the conditional
    // the same type.
    for (size_t i = 0; i < std::size(scalars); ++i)
        sameShape ? scalars[i]->Apply(*otherScalars[i]) : void(*scalars[i] = *otherScalars[i]);
    footIsForce = other.footIsForce;
    jackIsForce = other.jackIsForce;
    for (size_t i = 0; i < std::size(loads); ++i)
        sameShape ? loads[i]->Apply(*otherLoads[i]) : void(*loads[i] = *otherLoads[i]);
    if (sameShape)
        mastCustomAppliedLoadHeight.Apply(other.mastCustomAppliedLoadHeight);
    else
        mastCustomAppliedLoadHeight = other.mastCustomAppliedLoadHeight;
    panelSectionMode = other.panelSectionMode;
    compositeBeam = other.compositeBeam;
    longTranMats = other.longTranMats;
}

// Changes flags only and leaves the values alone. It does not set panelsAreDelta, which ApplyDelta
// consults before it merges panels, so that has to be set separately.
void CBeamAnalysisMastData::InitAllToDelta(bool flag)
{
    for (Delta<double>* d : {&zRotationAngle, &mastStepOffset, &shroudLongitudinalOffset, &dispFoot, &dispJack,
                             &dispCollar, &mastCustomAppliedLoadHeight})
        d->isDelta = flag;
    for (Delta<Point3d>* d : {&boomAppliedLoad, &diagonalAppliedLoad, &mastTopAppliedLoad, &mastCustomAppliedLoad,
                              &sheetLoad, &vengLoad, &outhaulLoad})
        d->isDelta = flag;
    for (MastPanel* p : AllPanels())
        p->SetDeltas(flag);
}

// Walks the lists directly because AllPanels would also take in the crane, jackyard and topsail
// yard panels, which are not marked here.
void CBeamAnalysisMastData::SetResultsDirty()
{
    for (std::vector<MastPanel>* list : {&mastPanels, &spreaderPanels, &diamondPanels, &jumperPanels})
        for (MastPanel& p : *list)
            p.SetPanelResultsDirty(true);
    gaffPanel.SetPanelResultsDirty(true);
    boomPanel.SetPanelResultsDirty(true);
}

// Sheet, veng and outhaul loads do not count. Any entry in the external force list does, even one
// whose force is zero.
bool CBeamAnalysisMastData::GetHasExternalLoads() const
{
    for (const Delta<Point3d>* d : {&boomAppliedLoad, &mastTopAppliedLoad, &diagonalAppliedLoad, &mastCustomAppliedLoad})
        if (d->value.norm() > 0.0)
            return true;
    return !extForces.empty();
}

// The collar constraint flag, panelsAreDelta, the spreader forces and the section library flag are
// not part of the stored form, so loading leaves them as they were.
void CBeamAnalysisMastData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CBeamAnalysisMastData));
    // Storing uses this literal, so every group below is written. It must be raised together with
    // the number in IMPLEMENT_SERIAL.
    UINT s = 12;
    if (ar.IsLoading()) {
        s = ar.GetObjectSchema();
        // Emptied up front because an older schema may lack a list: without this, jumper panels
        // already held would survive the reading of a schema 7 archive. Other fields an old schema
        // lacks keep their present values.
        mastPanels.clear();
        spreaderPanels.clear();
        diamondPanels.clear();
        jumperPanels.clear();
        extForces.clear();
    }
    // Before schema 6 the loads, offsets and displacements are stored plain.
    auto delta = [&](auto& d) {
        if (ar.IsStoring())
            ar << d;
        else if (s < 6)
            ReadPlainDelta(ar, d);
        else
            ar >> d;
    };
    ArchiveHelper h(ar);
    h.SerializeInt(mastIndex);
    SerializeVector(ar, mastPanels);
    SerializeVector(ar, spreaderPanels);
    SerializeVector(ar, diamondPanels);
    if (s > 7)
        SerializeVector(ar, jumperPanels);
    // The gaff comes before the crane here, the reverse of the order elsewhere; swapping the two
    // would misread existing archives.
    gaffPanel.Serialize(ar);
    cranePanel.Serialize(ar);
    SerializeVector(ar, extForces);
    delta(boomAppliedLoad);
    delta(diagonalAppliedLoad);
    delta(mastTopAppliedLoad);
    delta(mastCustomAppliedLoadHeight);
    delta(mastCustomAppliedLoad);
    h.SerializeDouble(maxDisp);
    ar.IsStoring() ? void(ar << maxDispPos) : void(ar >> maxDispPos);
    // Each test names the last schema without the group. A schema 5 archive, for example, has no
    // jumper panels, reads its deltas plain, skips the foot and jack flags and ends after
    // longTranMats.
    if (s > 1) {
        delta(vengLoad);
        delta(sheetLoad);
        delta(outhaulLoad);
    }
    if (s > 2) {
        ar.IsStoring() ? void(ar << mastStepConstraints) : void(ar >> mastStepConstraints);
        delta(zRotationAngle);
        delta(mastStepOffset);
        delta(shroudLongitudinalOffset);
        h.SerializeEnum(zRotationType);
        delta(dispFoot);
        delta(dispJack);
        delta(dispCollar);
        // These flags came later than the group around them, so archives of schema 3 to 6 hold the
        // displacements without them.
        if (s > 6) {
            h.SerializeBool(footIsForce);
            h.SerializeBool(jackIsForce);
        }
    }
    if (s > 3)
        h.SerializeEnum(panelSectionMode);
    if (s > 4) {
        h.SerializeBool(compositeBeam);
        h.SerializeBool(longTranMats);
    }
    if (s > 8)
        h.SerializeInt(sheetTravellerOffset);
    if (s > 9)
        boomPanel.Serialize(ar);
    // No test here tells schema 11 from 12. A further field would belong after these, behind a
    // raised schema number and a test of its own.
    if (s > 10) {
        jackyardPanel.Serialize(ar);
        topsailYardPanel.Serialize(ar);
    }
}
