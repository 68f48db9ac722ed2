// The rig beam model's stored form of every schema and its tuning record.
#include "rig/beam/CBeamAnalysisBase.h"

#include "platform/Archive.h"
#include "rig/beam/BeamArchive.h"
#include "rig/beam/CBeamAnalysisModule.h"
#include "rig/beam/ExtForcePnt.h"
#include "rig/beam/MastPanel.h"

// Stores and loads the model as a flat run of fields with no tags, in which only position and the
// schema number tell what comes next. From schema 16 on, Serialize walks one field order in both
// directions; older archives go to LoadVersion1To15, which gathers their model-wide mast values
// into a single mast record. Both loading routes finish with ApplyDefaultLocked. Below schema 23
// RebuildCableMap derives the cable map from the nodes, elements and cables, so those must be
// loaded first. The tuning settings are a separate, smaller record with a version number of their
// own.
IMPLEMENT_SERIAL(CBeamAnalysisBase, CObject, VERSIONABLE_SCHEMA | 28)

const int CBeamAnalysisBase::TUNING_FILE_VER = 5;

namespace {

// Cable polylines hold integer points in these units while node positions are in metres, so 250000
// stands for 2.5 m.
constexpr double kModelUnitsPerMetre = 100000.0;

void SerializePoint(CArchive& ar, Point3d& p)
{
    if (ar.IsStoring())
        ar << p;
    else
        ar >> p;
}

} // namespace

// Only ever turns locks on: with the default clear, each record keeps its own flag. It has to run
// after both the default and the halyard records are loaded, or the records read later would
// overwrite its work.
void CBeamAnalysisBase::ApplyDefaultLocked()
{
    if (!defaultLocked)
        return;
    for (HalyardLock& l : halyardLocks)
        l.locked = true;
}

// The order of the calls is the stored format. A new field needs a higher schema number and a gate
// on it, because an ungated read would shift every later field of the archives already stored.
void CBeamAnalysisBase::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CBeamAnalysisBase));
    // Storing keeps this value, so every "at least" gate below is open and every "less than" gate
    // is closed. It must equal the number given to IMPLEMENT_SERIAL, or archives would be labelled
    // with one layout and written in another.
    UINT schema = 28;
    if (ar.IsLoading()) {
        schema = ar.GetObjectSchema();
        elements.clear();
        nodes.clear();
        rigCables.clear();
        // The tube is not part of the archive, so the wires just loaded cannot be matched to one.
        cablesTube = kCablesTubeUnknown;
        reactionForces.clear();
        mastData.clear();
        // These schemas order their fields differently from the start, so they get a reader of
        // their own and nothing below runs for them.
        if (schema <= 15) {
            LoadVersion1To15(ar, schema);
            ApplyDefaultLocked();
            return;
        }
    }
    ArchiveHelper h(ar);
    auto point = [&](Point3d& p) { SerializePoint(ar, p); };

    nodes.Serialize(ar);
    elements.Serialize(ar);
    rigCables.Serialize(ar);
    h.SerializeBool(usePreBend);
    h.SerializeInt(numSteps);
    h.SerializeInt(numIters);
    h.SerializeDouble(maxDisp);
    point(maxDispPos);
    point(backstayChainPlatePos);
    h.SerializeDouble(heel);

    // Model-wide before the masts had their own.
    bool oldComposite = false;
    bool oldLongTran = false;
    int oldPanelMode = 0;
    // Held in locals because the masts they belong to are only read further down. Schema 18
    // carries the two flags and the panel mode, schema 19 the two flags alone.
    if (schema < 20) {
        h.SerializeBool(oldComposite);
        h.SerializeBool(oldLongTran);
    }
    if (schema < 19)
        h.SerializeInt(oldPanelMode);

    h.SerializeBool(includeSailForces);
    h.SerializeBool(includeWeightForces);
    h.SerializeBool(includeExternalForces);
    h.SerializeDouble(totalWeight);
    h.SerializeDouble(totalMastSailForce);
    h.SerializeDouble(cableInertiaFactor);
    h.SerializeDouble(bucklingSafetyFactor);

    if (schema >= 22) {
        if (ar.IsStoring()) {
            // The reader derives the number of doubles from this count, not from the vector: a
            // count of 3 makes it read 6. The vector must therefore hold exactly twice the count,
            // or every field after it is misread.
            ar << bucklingResultCount << bucklingResultsIndex << bucklingResults.has_value();
            if (bucklingResults)
                for (double v : *bucklingResults)
                    ar << v;
        } else {
            int n = 0;
            ar >> n;
            // A negative count would turn into an enormous size when cast to size_t for the
            // reserve.
            if (n < 0)
                throw CArchiveException(CArchiveException::badIndex);
            int index = 0;
            bool present = false;
            ar >> index >> present;
            // Filled aside and moved in only after the last double has arrived, so an exception
            // part way leaves the previous count, index and results agreeing with each other.
            std::optional<std::vector<double>> read;
            if (present) {
                // Doubled in 64 bits, since a count above 1073741823 would overflow a 32-bit int.
                // The check comes before the reserve so that the count is tested before memory is
                // taken for it.
                platform::CheckStoredCount(ar, 2 * static_cast<LONGLONG>(n), sizeof(double));
                read.emplace();
                read->reserve(2 * static_cast<size_t>(n));
                for (LONGLONG i = 0; i < 2 * static_cast<LONGLONG>(n); ++i) {
                    double v = 0.0;
                    ar >> v;
                    read->push_back(v);
                }
            }
            bucklingResultCount = n;
            bucklingResultsIndex = index;
            bucklingResults = std::move(read);
        }
    }

    h.SerializeDouble(baseTuning);
    point(centerOfMass);
    point(sheetLoad);
    point(vangLoad);
    point(outhaulLoad);
    h.SerializeBool(hasResults);
    h.SerializeDouble(spinHalyardAWS);
    h.SerializeDouble(spinHalyardArea);
    h.SerializeDouble(segmentLength);
    h.SerializeBool(includeForestay);
    h.SerializeBool(includeBackstay);
    h.SerializeBool(includeShrouds);
    h.SerializeBool(includeGaff);
    h.SerializeBool(defaultLocked);

    if (schema >= 21) {
        if (ar.IsStoring()) {
            ar << static_cast<int>(halyardLocks.size());
            for (HalyardLock& l : halyardLocks)
                ar << l.halyardName << l.locked << l.lockedAtMast << l.factor << l.point;
        } else {
            // A name's length byte and the two flags at least.
            const int count = platform::ReadStoredCount(ar, 1 + 1 + 1);
            std::vector<HalyardLock> read;
            for (int i = 0; i < count; ++i) {
                HalyardLock l;
                ar >> l.halyardName >> l.locked >> l.lockedAtMast;
                // Records of schemas 21 to 26 keep the default factor of 1.0.
                if (schema >= 27)
                    ar >> l.factor;
                if (schema >= 28)
                    ar >> l.point;
                read.push_back(std::move(l));
            }
            halyardLocks = std::move(read);
            // Schemas 21 to 27 have records without their points; the flag tells those default
            // points from stored ones.
            lockPointsMissing = schema < 28;
        }
    }

    h.SerializeDouble(damping);
    h.SerializeDouble(minErr);
    h.SerializeDouble(bucklingLoadIncrement);
    h.SerializeBool(isBucklingAnalysis);
    h.SerializeDouble(spinAWA);
    h.SerializeDouble(spinPoleAngle);
    h.SerializeBool(spinIncludePole);
    h.SerializeDouble(finalBucklingLoad);
    point(spinHalyardLoad);
    point(spinTackLoad);
    point(spinPoleLoad);
    h.SerializeDouble(spinSheetLoad);
    h.SerializeDouble(spinGuyLoad);
    h.SerializeBool(defaultLockedAtMast);
    h.SerializeBool(hasStressResults);

    // The masts must be in place before the loops below, which copy the older model-wide settings
    // onto each of them.
    SerializeVector(ar, mastData);
    if (schema >= 17)
        point(heelingRefPos);
    if (schema >= 18) {
        h.SerializeBool(includeInertialLoads);
        h.SerializeDouble(inertialSternAcc);
        h.SerializeDouble(inertialLoA);
        h.SerializeDouble(inertialPitchAcc);
        h.SerializeDouble(inertialPitchAngle);
        h.SerializeDouble(inertialPitchPeriod);
        h.SerializeEnum(inertialLoadType);
    }
    if (schema < 19)
        for (CBeamAnalysisMastData& d : mastData)
            d.SetPanelSectionMode(static_cast<CBeamAnalysisMastData::PanelMode>(oldPanelMode));
    if (schema < 20)
        for (CBeamAnalysisMastData& d : mastData) {
            d.SetCompositeBeam(oldComposite);
            d.SetLongTranMats(oldLongTran);
        }
    if (schema >= 21)
        constraints.Serialize(ar);
    if (schema >= 23)
        cableMap.Serialize(ar);
    else
        RebuildCableMap();
    if (schema >= 24) {
        h.SerializeBool(includeVang);
        h.SerializeBool(includeFullBoom);
    }
    if (schema >= 26)
        point(windVel);
    ApplyDefaultLocked();
}

// Moves each stay's key polylines into the cable map and gives the cable the id of its new entry.
// The upper-cased name is tried first, then the end points. A stay for which either the node list
// or the element list is not found gets no entry, and its key polylines stay where they are.
void CBeamAnalysisBase::RebuildCableMap()
{
    for (int i = 0; i < rigCables.numberRigCables(); ++i) {
        // The wire's own entry: two wires may share a name, and each keeps its own map entry.
        RigCable& cable = rigCables.getRigCable(i);
        const RigCable::CableType type = cable.getCableType();
        if (type != RigCable::ForeStay && type != RigCable::InnerStay && type != RigCable::FishermanStay)
            continue;
        CString key = cable.getName();
        key.MakeUpper();
        std::vector<int> elemIds = elements.GetKeyElemPolyline(key);
        if (elemIds.empty()) {
            // Older models keyed some stays by another name: find them by their ends.
            const std::vector<Point3i>& polyline = cable.GetPolyline();
            if (!polyline.empty()) {
                const Point3i& a = polyline.front();
                const Point3i& b = polyline.back();
                // The divisor is a double, so fractions of a metre survive the integer
                // coordinates: 123456 becomes 1.23456.
                const Point3d start(a.x / kModelUnitsPerMetre, a.y / kModelUnitsPerMetre, a.z / kModelUnitsPerMetre);
                const Point3d end(b.x / kModelUnitsPerMetre, b.y / kModelUnitsPerMetre, b.z / kModelUnitsPerMetre);
                CString found;
                if (nodes.GetNodePolylineByEndPoints(start, end, found)) {
                    // From here the found key replaces the name, so the node lookup and both
                    // erasures below use the same key as the elements.
                    key = found;
                    elemIds = elements.GetKeyElemPolyline(key);
                }
            }
        }
        const std::vector<int> nodeIds = nodes.GetKeyNodePolyline(key);
        if (!nodeIds.empty() && !elemIds.empty()) {
            // The lists were copied out above, so erasing the keys loses nothing; it leaves the
            // map entry as the one holder of this polyline.
            nodes.EraseKeyNodePolyline(key);
            elements.EraseKeyElemPolyline(key);
            cable.SetBeamDataID(cableMap.AddRigCableEntry(nodeIds, elemIds));
        }
    }
}

// Values this model no longer keeps must still be read, in their place, to reach the ones after
// them. Fields newer than the archive's schema are skipped and the members keep what they had. The
// mast's values wait in locals until the end, where they become mast 0; the caller has emptied the
// mast list, so it is the only one.
void CBeamAnalysisBase::LoadVersion1To15(CArchive& ar, UINT schema)
{
    nodes.Serialize(ar);
    elements.Serialize(ar);
    rigCables.Serialize(ar);

    int ignoredInt = 0;
    ar >> ignoredInt >> usePreBend >> numSteps >> numIters >> maxDisp >> maxDispPos >> backstayChainPlatePos;
    ar >> forestayAppliedLoad >> backstayAppliedLoad >> spreaderAppliedLoad;
    Point3d ignoredPoint;
    ar >> ignoredPoint >> ignoredPoint >> ignoredPoint;
    // The model-wide external forces of these schemas have no place in the mast data.
    std::vector<ExtForcePnt> droppedForces;
    SerializeVector(ar, droppedForces);

    std::vector<MastPanel> mastPanels;
    SerializeVector(ar, mastPanels);
    MastPanel cranePanel;
    cranePanel.Serialize(ar);
    std::vector<MastPanel> spreaderPanels;
    std::vector<MastPanel> diamondPanels;
    if (schema >= 5) {
        SerializeVector(ar, spreaderPanels);
        SerializeVector(ar, diamondPanels);
    } else {
        // Below schema 5 one panel served spreaders and diamonds alike, so each list starts with
        // its own copy of it.
        MastPanel single;
        single.Serialize(ar);
        spreaderPanels.push_back(single);
        diamondPanels.push_back(single);
    }

    bool composite = false;
    bool longTran = false;
    int panelMode = 0;
    ar >> heel >> composite >> longTran >> panelMode;
    ar >> includeSailForces >> includeWeightForces >> includeExternalForces;
    ar >> totalWeight >> totalMastSailForce >> cableInertiaFactor >> bucklingSafetyFactor >> baseTuning;

    Point3i stepConstraints;
    double dispFoot = 0.0;
    double dispJack = 0.0;
    double dispCollar = 0.0;
    ar >> stepConstraints >> centerOfMass >> dispFoot >> dispJack >> dispCollar;
    ar >> sheetLoad >> vangLoad >> outhaulLoad >> hasResults;
    if (schema >= 2)
        ar >> spinHalyardAWS >> spinHalyardArea;
    if (schema >= 3)
        ar >> segmentLength >> includeForestay >> includeBackstay >> includeShrouds;
    // Declared outside the gate because the mast takes a gaff panel in every case; schemas 1 to 3
    // give it a default one.
    MastPanel gaffPanel;
    if (schema >= 4) {
        gaffPanel.Serialize(ar);
        ar >> includeGaff;
    }
    if (schema >= 5) {
        double ignoredDouble = 0.0;
        ar >> ignoredPoint >> ignoredDouble;
    }
    if (schema >= 6)
        ar >> defaultLocked >> damping >> minErr;
    if (schema >= 7) {
        int type = 0;
        ar >> includeInertialLoads >> inertialSternAcc >> inertialLoA >> inertialPitchAcc >> inertialPitchAngle >>
            inertialPitchPeriod >> type;
        inertialLoadType = static_cast<InertialLoadType_t>(type);
    }
    if (schema >= 8)
        ar >> bucklingLoadIncrement >> isBucklingAnalysis;
    if (schema >= 9)
        ar >> spinAWA >> spinPoleAngle >> spinIncludePole;
    if (schema >= 10)
        ar >> finalBucklingLoad;
    if (schema >= 11)
        ar >> spinHalyardLoad >> spinTackLoad >> spinPoleLoad >> spinSheetLoad >> spinGuyLoad;
    // Below schema 12 these zeros are what the mast receives.
    int zType = 0;
    double zAngle = 0.0;
    double stepOffset = 0.0;
    double shroudOffset = 0.0;
    if (schema >= 12)
        ar >> zType >> zAngle >> stepOffset >> shroudOffset;
    if (schema >= 13)
        ar >> defaultLockedAtMast;
    // Below schema 14 the flag is inferred: results with panel mode 0 count as having stress
    // results, while results with mode 1 do not.
    if (schema >= 14)
        ar >> hasStressResults;
    else
        hasStressResults = panelMode == 0 && hasResults;

    CBeamAnalysisMastData mast;
    mast.SetMastIndex(0);
    mast.SetMastPanels(std::move(mastPanels));
    mast.SetSpreaderPanels(std::move(spreaderPanels));
    mast.SetDiamondPanels(std::move(diamondPanels));
    mast.SetCranePanel(cranePanel);
    mast.SetGaffPanel(gaffPanel);
    mast.SetMastStepConstraints(stepConstraints);
    mast.SetZrotationType(static_cast<CBeamAnalysisMastData::ZRotationType>(zType));
    mast.SetZrotationAngle(zAngle);
    mast.SetMastStepOffset(stepOffset);
    mast.SetShroudLongitudinalOffset(shroudOffset);
    mast.SetDispFoot(dispFoot);
    mast.SetDispJack(dispJack);
    mast.SetDispCollar(dispCollar);
    // The model's largest displacement and its position are given to the mast as well, since with
    // a single mast the two are the same.
    mast.SetMaxDisp(maxDisp);
    mast.SetMaxDispPos(maxDispPos);
    mast.SetPanelSectionMode(static_cast<CBeamAnalysisMastData::PanelMode>(panelMode));
    mast.SetCompositeBeam(composite);
    mast.SetLongTranMats(longTran);
    mastData.push_back(std::move(mast));
}

// Storing writes the version, the cables and the base tuning, in that order; loading picks the
// layout by the version alone, independently of the model's schema.
void CBeamAnalysisBase::SerializeTuningSettings(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << TUNING_FILE_VER;
        rigCables.Serialize(ar);
        ar << baseTuning;
        return;
    }
    int version = 0;
    ar >> version;
    if (version > 4) {
        // The whole record is read before the model is touched, so a failed read changes neither
        // cables nor base tuning. The stored cables only serve as the source for CopyCableTuning;
        // they do not replace the model's list.
        RigCables tuned;
        tuned.Serialize(ar);
        double tuning = 0.0;
        ar >> tuning;
        rigCables.CopyCableTuning(tuned);
        baseTuning = tuning;
        return;
    }
    // An older module's record: read to its end so the archive stays in step, then
    // dropped, as this model has no place for its stays and shroud levels.
    CBeamAnalysisModule older;
    older.LoadTuningSettings(ar, version);
}
