// The rig beam model: defaults, copy, key names, halyard locks, the buckling load, the
// stored forms of every schema (hand-built older archives) and the tuning record.
#include "rig/CRigData.h"
#include "rig/beam/BeamArchive.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "rig/beam/CBeamAnalysisModule.h"
#include "rig/beam/ExtForcePnt.h"
#include "rig/beam/MastPanel.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace beambasetest {

// The parts every fixture shares: a forestay keyed in the nodes and elements the way
// older models keyed it, a second inner stay found only by its end points, and a
// shroud that no map entry is made for. The inner stay may be given the forestay's name.
struct StayParts {
    // Ids follow the order of adding: nodes 0 to 2 and elements 0 and 1 are the forestay, nodes 3
    // and 4 and element 2 the inner stay. The tests of the rebuilt map compare against these
    // numbers.
    Nodes nodes;
    Elements elements;
    RigCables cables;

    explicit StayParts(const char* innerName = "Inner")
    {
        std::vector<int> fore;
        std::vector<int> inner;
        for (double z : {0.0, 5.0, 10.0}) {
            Node n(Point3d(1.0, 0.0, z), false);
            fore.push_back(nodes.addNode(n));
        }
        for (double z : {1.0, 6.0}) {
            Node n(Point3d(0.5, 0.0, z), false);
            inner.push_back(nodes.addNode(n));
        }
        nodes.SetKeyNodePolyline("FORESTAY", fore);
        // The key deliberately matches no cable name, so the inner stay can be paired with its
        // polyline only through its end points.
        nodes.SetKeyNodePolyline("INNER_OLD", inner);
        std::vector<int> foreElems;
        for (size_t i = 1; i < fore.size(); ++i) {
            BeamElem e(CableProperties(), fore[i - 1], fore[i]);
            foreElems.push_back(elements.addElement(e));
        }
        BeamElem e(CableProperties(), inner[0], inner[1]);
        elements.SetKeyElemPolyline("FORESTAY", foreElems);
        // The element is added inside the braces, and the id it returns becomes the polyline's one
        // entry.
        elements.SetKeyElemPolyline("INNER_OLD", {elements.addElement(e)});

        RigCable forestay(Point3i(100000, 0, 0), Point3i(100000, 0, 1000000), RigCable::ForeStay,
                          RigCable::Hull, RigCable::Mast);
        forestay.setName("Forestay");
        // In model units these ends are (0.5, 0, 1) and (0.5, 0, 6) m, the same places as the
        // inner nodes above. Moving either side alone would break the match by end points.
        RigCable innerStay(Point3i(50000, 0, 100000), Point3i(50000, 0, 600000), RigCable::InnerStay,
                           RigCable::Hull, RigCable::Mast);
        innerStay.setName(innerName);
        innerStay.SetPolyline({Point3i(50000, 0, 100000), Point3i(50000, 0, 600000)});
        RigCable shroud(Point3i(0, 50000, 0), Point3i(0, 0, 900000), RigCable::Straight, RigCable::Port,
                        RigCable::Hull, RigCable::Mast);
        shroud.setName("V1");
        // The order matters to the tests, which look the wires up by number: 0 is the forestay, 1
        // the inner stay and 2 the shroud.
        cables.addCable(forestay);
        cables.addCable(innerStay);
        cables.addCable(shroud);
    }
};

CBeamAnalysisMastData MastEntry(int index)
{
    CBeamAnalysisMastData d;
    d.SetMastIndex(index);
    // A mode different from the 1 that older schemas store for the whole model, so a test can tell
    // whether an entry kept its own mode or had it replaced.
    d.SetPanelSectionMode(CBeamAnalysisMastData::StiffnessValues);
    return d;
}

// A model of schema 16 to 28 written field by field in the stored order, with values
// that tell each field apart.
std::vector<BYTE> CurrentFormFixture(UINT schema, const char* innerName = "Inner")
{
    return testsupport::StoreWith([&](CArchive& ar) {
        StayParts parts(innerName);
        // The class record carries the schema number and must come first, because the reader
        // decides from it which of the following fields to expect.
        testsupport::WriteClassRecord(ar, "CBeamAnalysisBase", schema);
        parts.nodes.Serialize(ar);
        parts.elements.Serialize(ar);
        parts.cables.Serialize(ar);
        // The type of each literal is part of the format: true takes one byte, 7 an int and 0.25 a
        // double. Writing 7.0 for 7 would shift each field after it.
        ar << true << 7 << 3 << 0.25 << Point3d(1, 2, 3) << Point3d(-4, 0, 0) << 0.1;
        // Below schema 20 the composite and long/tran flags were held once for the model, and
        // below 19 so was the panel mode. On loading they are copied into each mast entry.
        if (schema < 20)
            ar << true << true;
        if (schema < 19)
            ar << 1;
        ar << true << false << true << 812.5 << 3400.0 << 1.5 << 2.5;
        // The buckling block holds the count, the index, a presence flag and then two doubles for
        // each count, here four.
        if (schema >= 22)
            ar << 2 << 3 << true << 0.1 << 0.2 << 0.3 << 0.4;
        ar << 4.5 << Point3d(0, 0, 6) << Point3d(1, 0, 0) << Point3d(0, 1, 0) << Point3d(0, 0, 1) << true;
        ar << 11.0 << 60.0 << 0.75 << false << true << false << true << false;
        if (schema >= 21) {
            // The number of locks comes first, followed by the records. The factor and the point
            // are written inside each record, not after the list, so their gates are repeated for
            // both.
            ar << 2;
            ar << CString("Main") << true << false;
            if (schema >= 27)
                ar << 0.8;
            if (schema >= 28)
                ar << Point3d(0, 0, 12);
            ar << CString("Jib") << false << true;
            if (schema >= 27)
                ar << 0.6;
            if (schema >= 28)
                ar << Point3d(1, 0, 9);
        }
        // Of these, 0.02 is the buckling load increment and 5000 the raw final load; the final
        // load expected by the schema test is worked out from both.
        ar << 20.0 << 1e-4 << 0.02 << true << 90.0 << 0.3 << true << 5000.0;
        ar << Point3d(1, 1, 1) << Point3d(2, 2, 2) << Point3d(3, 3, 3) << 44.0 << 55.0 << true << true;
        std::vector<CBeamAnalysisMastData> masts{MastEntry(0), MastEntry(1)};
        SerializeVector(ar, masts);
        if (schema >= 17)
            ar << Point3d(0, 0, -1);
        // The closing 2 is the inertial load type and must read back as PitchAngle.
        if (schema >= 18)
            ar << true << 2.0 << 12.0 << 5.0 << 8.0 << 4.0 << 2;
        if (schema >= 21) {
            InternalConstraints c;
            c.add(0, 1, InternalConstraints::FreeAboutX);
            c.Serialize(ar);
        }
        if (schema >= 23) {
            RigCableNodeElemData map;
            // Ids 7, 8 and 9 belong to no node or element of the stays, so a stored map cannot be
            // mistaken for one rebuilt from the polylines.
            map.AddRigCableEntry({7, 8}, {9});
            map.Serialize(ar);
        }
        if (schema >= 24)
            ar << false << false;
        if (schema >= 26)
            ar << Point3d(6, 0, 0);
    });
}

// A model of schema 1 to 15 written field by field in the older order.
std::vector<BYTE> OlderFormFixture(UINT schema, int panelMode, bool hasResults)
{
    return testsupport::StoreWith([&](CArchive& ar) {
        StayParts parts;
        testsupport::WriteClassRecord(ar, "CBeamAnalysisBase", schema);
        parts.nodes.Serialize(ar);
        parts.elements.Serialize(ar);
        parts.cables.Serialize(ar);
        // 100, 200 and 300 are applied loads, the first of them the forestay's. The pair 0.25 and
        // (1, 2, 3) is the largest displacement and its place, which the loader moves into the
        // mast entry.
        ar << 99 << true << 7 << 3 << 0.25 << Point3d(1, 2, 3) << Point3d(-4, 0, 0) << 100.0 << 200.0 << 300.0;
        ar << Point3d(9, 9, 9) << Point3d(9, 9, 9) << Point3d(9, 9, 9);
        // Two force points are written although the loaded entry must have none: they have to be
        // read past so that the fields behind them stay in step.
        std::vector<ExtForcePnt> forces(2);
        SerializeVector(ar, forces);
        std::vector<MastPanel> mastPanels{MastPanel("Low", 50.0), MastPanel("High", 100.0)};
        SerializeVector(ar, mastPanels);
        MastPanel("Crane", 0.0).Serialize(ar);
        // Before schema 5 a single panel stood where the two lists are now, and the loader uses it
        // for the spreaders and the diamonds alike.
        if (schema >= 5) {
            std::vector<MastPanel> spreaders{MastPanel("S1", 0.0), MastPanel("S2", 0.0)};
            std::vector<MastPanel> diamonds{MastPanel("D1", 0.0)};
            SerializeVector(ar, spreaders);
            SerializeVector(ar, diamonds);
        } else {
            MastPanel("Single", 0.0).Serialize(ar);
        }
        ar << 0.1 << true << false << panelMode;
        ar << true << false << true << 812.5 << 3400.0 << 1.5 << 2.5 << 4.5;
        ar << Point3i(1, 0, 1) << Point3d(0, 0, 6) << 0.01 << 0.02 << 0.03;
        // This early flag is not the last word on stress results: from schema 14 a later field
        // replaces it, and in schema 13 and the others tested below it the panel mode has a say.
        ar << Point3d(1, 0, 0) << Point3d(0, 1, 0) << Point3d(0, 0, 1) << hasResults;
        if (schema >= 2)
            ar << 11.0 << 60.0;
        if (schema >= 3)
            ar << 0.75 << false << true << false;
        if (schema >= 4) {
            MastPanel("Gaff", 0.0).Serialize(ar);
            ar << true;
        }
        if (schema >= 5)
            ar << Point3d(7, 7, 7) << 7.0;
        if (schema >= 6)
            ar << false << 20.0 << 1e-4;
        if (schema >= 7)
            ar << true << 2.0 << 12.0 << 5.0 << 8.0 << 4.0 << 1;
        if (schema >= 8)
            ar << 0.02 << true;
        if (schema >= 9)
            ar << 90.0 << 0.3 << true;
        if (schema >= 10)
            ar << 5000.0;
        if (schema >= 11)
            ar << Point3d(1, 1, 1) << Point3d(2, 2, 2) << Point3d(3, 3, 3) << 44.0 << 55.0;
        // The 1 is the mast step's rotation type and reads back as Free, 0.05 is its angle, and
        // 0.3 the shrouds' longitudinal offset.
        if (schema >= 12)
            ar << 1 << 0.05 << 0.2 << 0.3;
        if (schema >= 13)
            ar << true;
        // False here against true in the early flag shows which of the two the loader believes.
        if (schema >= 14)
            ar << false;
    });
}

// The callback gets the open archive, so a test can go on reading behind a record. The file and
// the archive end with this call, so nothing may be read from them later.
template <class Fn>
void LoadWith(const std::vector<BYTE>& bytes, Fn&& read)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    read(ar);
}

CBeamAnalysisBase::HalyardLock Lock(const char* name, bool locked)
{
    // The last two arguments are lockedAtMast, false, and the factor, 1.0, the neutral values also
    // given for an unknown halyard.
    return CBeamAnalysisBase::HalyardLock(name, locked, false, 1.0);
}

} // namespace beambasetest

using namespace beambasetest;

TEST(CBeamAnalysisBaseTest, DefaultModelHoldsItsSettingsAndStoresItsGoldenRecord)
{
    CBeamAnalysisBase m;
    EXPECT_TRUE(m.GetIncludeForestay() && m.GetIncludeBackStay() && m.GetIncludeShrouds());
    EXPECT_FALSE(m.GetIncludeGaff() || m.GetUsePreBend() || m.GetIncludeInertialLoads());
    EXPECT_TRUE(m.GetFreeSpreaderRotation() && m.GetIncludeVang() && m.GetIncludeFullBoom());
    EXPECT_EQ(m.GetNumSteps(), 100);
    EXPECT_EQ(m.GetNumIters(), 10);
    EXPECT_EQ(m.GetDamping(), 10.0);
    EXPECT_EQ(m.GetMinErr(), 1e-5);
    EXPECT_EQ(m.GetSmoothingIter(), 25);
    EXPECT_EQ(m.GetInertialLoA(), 1.0);
    EXPECT_EQ(m.GetBucklingLoadIncrement(), 0.01);
    EXPECT_EQ(m.GetCableInertiaFactor(), 1.0);
    EXPECT_EQ(m.getBucklingSafetyFactor(), 1.0);
    // No member is left without a value.
    EXPECT_FALSE(m.GetIncludeSailForces() || m.GetIncludeWeightForces() || m.GetIncludeExternalForces());
    EXPECT_EQ(m.GetTotalWeight(), 0.0);
    EXPECT_EQ(m.GetTotalMastSailForce(), 0.0);
    ASSERT_EQ(m.GetSpiTable().size(), 11u);
    EXPECT_EQ(m.GetSpiTable()[1].awa, 41.0);
    EXPECT_EQ(m.GetSpiTable()[1].cl, 1.114);
    EXPECT_EQ(m.GetSpiTable()[10].cd, 0.936);
    EXPECT_EQ(m.GetRig(), nullptr);

    // The stored bytes are compared with a kept file, so a changed default, type or field order
    // shows up here even when store and load still agree with each other.
    EXPECT_EQ(testsupport::Store(m), testsupport::Golden("rig/CBeamAnalysisBase_default.bin"));
    CBeamAnalysisBase read;
    // Loading the bytes and storing them again must give the same bytes; a field written but not
    // read back would come out different.
    EXPECT_EQ(testsupport::StoredAgain(read, testsupport::Store(m)), testsupport::Store(m));
}

TEST(CBeamAnalysisBaseTest, TuningRecordStoresItsGoldenBytesAndCarriesTuningOnly)
{
    CBeamAnalysisBase empty;
    EXPECT_EQ(testsupport::StoreWith([&](CArchive& ar) { empty.SerializeTuningSettings(ar); }),
              testsupport::Golden("rig/CBeamAnalysisBase_tuning_default.bin"));

    StayParts parts;
    CBeamAnalysisBase source;
    // Source and target start from the same three wires, because the record carries tuning for
    // existing cables and not the cables themselves.
    source.getRigCables() = parts.cables;
    source.getRigCables().getRigCable(0).getCableProperties().SetTuningLength(0.04);
    // The custom name is set to be lost: it is not part of tuning, so the target's name must stay
    // empty.
    source.getRigCables().getRigCable(0).SetCustomName("Tuned");
    source.SetBaseTuning(0.015);
    const std::vector<BYTE> record =
        testsupport::StoreWith([&](CArchive& ar) { source.SerializeTuningSettings(ar); });

    CBeamAnalysisBase target;
    target.getRigCables() = parts.cables;
    LoadWith(record, [&](CArchive& ar) { target.SerializeTuningSettings(ar); });
    EXPECT_EQ(target.GetBaseTuning(), 0.015);
    EXPECT_EQ(target.getRigCables().getRigCable(0).getCableProperties().GetTuningLength().value, 0.04);
    EXPECT_TRUE(target.getRigCables().getRigCable(0).GetCustomName().IsEmpty());
    EXPECT_EQ(target.getRigCables().numberRigCables(), 3);
}

TEST(CBeamAnalysisBaseTest, OlderModulesTuningRecordIsReadThroughAndLeavesTheModelAlone)
{
    CBeamAnalysisModule older;
    older.SetBaseTuning(0.5);
    std::vector<BYTE> record = testsupport::StoreWith([&](CArchive& ar) {
        older.SerializeTuningSettings(ar);
        // A marker behind the record. It reads back as 12345 only if the model consumed exactly
        // the older module's bytes, neither more nor fewer.
        ar << 12345;
    });

    StayParts parts;
    CBeamAnalysisBase model;
    model.getRigCables() = parts.cables;
    model.SetBaseTuning(0.25);
    // Comparing the whole stored form before and after covers each stored setting at once,
    // including the base tuning of 0.25 that the record's 0.5 must not replace.
    const std::vector<BYTE> before = testsupport::Store(model);
    int after = 0;
    LoadWith(record, [&](CArchive& ar) {
        model.SerializeTuningSettings(ar);
        ar >> after;
    });
    EXPECT_EQ(after, 12345);
    EXPECT_EQ(testsupport::Store(model), before);
}

TEST(CBeamAnalysisBaseTest, PopulatedModelStoresAndReadsBackWhole)
{
    StayParts parts;
    CBeamAnalysisBase m;
    m.getNodes() = parts.nodes;
    m.getElements() = parts.elements;
    m.getRigCables() = parts.cables;
    m.getConstraints().add(0, 1, InternalConstraints::FreeAboutX);
    // The first entry gets id 1, which is why the check further down asks for polyline 1; 0 stands
    // for a cable without an entry.
    m.getRigCableNodeElemData().AddRigCableEntry({0, 1, 2}, {0, 1});
    m.AddMastData(MastEntry(0));
    m.AddMastData(MastEntry(1));
    m.SetHalyardLock({Lock("Main", false), Lock("Jib", true)});
    // A count of 1 goes with two values, since the results are held as two numbers for each count.
    m.SetBucklingResults(1, {0.5, 0.25});
    m.SetBucklingResultsIndex(2);
    m.SetHeelingRefPos(Point3d(0, 0, 2));
    m.SetIncludeVang(false);
    m.SetInertialLoadType(CBeamAnalysisBase::PitchAngle);

    const std::vector<BYTE> stored = testsupport::Store(m);
    CBeamAnalysisBase read;
    EXPECT_EQ(testsupport::StoredAgain(read, stored), stored);
    EXPECT_EQ(read.GetNumMasts(), 2);
    EXPECT_EQ(read.GetHalyardLock().size(), 2u);
    // The points are stored from schema 28 on, so a model written in today's form never reports
    // them missing.
    EXPECT_FALSE(read.GetLockPointsMissing());
    ASSERT_TRUE(read.GetBucklingResults().has_value());
    EXPECT_EQ(*read.GetBucklingResults(), (std::vector<double>{0.5, 0.25}));
    EXPECT_EQ(read.getRigCableNodeElemData().GetCableNodePolyline(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(read.getConstraints().GetConstraints().size(), 1u);
    EXPECT_FALSE(read.GetIncludeVang());
}

TEST(CBeamAnalysisBaseTest, SchemaGatesOfTheCurrentForm)
{
    struct Case {
        UINT schema;
        int panelMode;  // expected in every mast entry
        bool flags;     // composite and long/tran copied into every entry
        size_t locks;
        bool buckling;
        bool pointsMissing;
        double factor;  // of the first lock
    };
    const CBeamAnalysisMastData::PanelMode kept = CBeamAnalysisMastData::StiffnessValues;
    // The rows sit on both sides of the changes: panel mode at 19, the flags at 20, the lock
    // factor at 27 and the points at 28. Schemas 18 to 20 hold no locks at all, so they have no
    // points to miss.
    for (const Case& c : {Case{18, 1, true, 0, false, false, 1.0}, Case{19, kept, true, 0, false, false, 1.0},
                          Case{20, kept, false, 0, false, false, 1.0}, Case{22, kept, false, 2, true, true, 1.0},
                          Case{26, kept, false, 2, true, true, 1.0}, Case{27, kept, false, 2, true, true, 0.8},
                          Case{28, kept, false, 2, true, false, 0.8}}) {
        SCOPED_TRACE(c.schema);
        CBeamAnalysisBase m;
        testsupport::Load(m, CurrentFormFixture(c.schema));
        EXPECT_TRUE(m.GetUsePreBend());
        EXPECT_EQ(m.GetNumSteps(), 7);
        EXPECT_EQ(m.GetTotalWeight(), 812.5);
        EXPECT_EQ(m.GetSegmentLength(), 0.75);
        // Index 3 picks r[2] = 0.3 when the block was stored.
        EXPECT_DOUBLE_EQ(m.GetBucklingLoadFinal(), c.buckling ? (5000.0 - 0.02) + 0.02 / 0.7 : 5000.0);
        EXPECT_TRUE(m.GetHasStressResults());
        ASSERT_EQ(m.GetNumMasts(), 2);
        // Both entries are checked because an older model's single value has to reach every mast,
        // not just the first.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(m.GetMastData(i).GetPanelSectionMode(), c.panelMode);
            EXPECT_EQ(m.GetMastData(i).GetCompositeBeam(), c.flags);
            EXPECT_EQ(m.GetMastData(i).GetLongTranMats(), c.flags);
        }
        EXPECT_EQ(m.GetHeelingRefPos(), Point3d(0, 0, -1));
        EXPECT_TRUE(m.GetIncludeInertialLoads());
        EXPECT_EQ(m.GetInertialLoadType(), CBeamAnalysisBase::PitchAngle);
        EXPECT_EQ(m.GetHalyardLock().size(), c.locks);
        // The lock count also tells whether ties are expected, since both were added to the format
        // at schema 21.
        EXPECT_EQ(m.getConstraints().GetConstraints().size(), c.locks == 0 ? 0u : 1u);
        EXPECT_EQ(m.GetBucklingResults().has_value(), c.buckling);
        EXPECT_EQ(m.GetLockPointsMissing(), c.pointsMissing);
        if (c.locks) {
            EXPECT_EQ(m.GetHalyardLock()[0].halyardName, "Main");
            EXPECT_EQ(m.GetHalyardLock()[0].factor, c.factor);
            // Below schema 28 the point stays at the origin, which by itself looks like a real
            // position; GetLockPointsMissing is what tells the two apart.
            EXPECT_EQ(m.GetHalyardLock()[0].point, c.schema >= 28 ? Point3d(0, 0, 12) : Point3d());
        }
        EXPECT_EQ(m.GetIncludeVang(), c.schema < 24);
        EXPECT_EQ(m.GetWindVel(), c.schema >= 26 ? Point3d(6, 0, 0) : Point3d());

        // Stored again in the current form, it reads back to the same bytes.
        CBeamAnalysisBase again;
        EXPECT_EQ(testsupport::StoredAgain(again, testsupport::Store(m)), testsupport::Store(m));
    }
}

TEST(CBeamAnalysisBaseTest, OlderSchemasRebuildTheCableMapFromTheStayPolylines)
{
    for (UINT schema : {18u, 22u}) {
        SCOPED_TRACE(schema);
        CBeamAnalysisBase m;
        testsupport::Load(m, CurrentFormFixture(schema));
        const RigCables& cables = m.getRigCables();
        // The forestay by its own upper-cased name, the inner stay by its end points;
        // the shroud is no stay.
        EXPECT_EQ(cables.getRigCable(0).GetBeamDataID(), 1);
        EXPECT_EQ(cables.getRigCable(1).GetBeamDataID(), 2);
        EXPECT_EQ(cables.getRigCable(2).GetBeamDataID(), 0);
        EXPECT_EQ(m.getRigCableNodeElemData().GetCableNodePolyline(1), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(m.getRigCableNodeElemData().GetCableElemPolyline(1), (std::vector<int>{0, 1}));
        EXPECT_EQ(m.getRigCableNodeElemData().GetCableNodePolyline(2), (std::vector<int>{3, 4}));
        // Once a polyline has moved into the map its key is removed, so the same stay is not held
        // in two places.
        EXPECT_FALSE(m.getNodes().GetHasKeyNodePolyline("FORESTAY"));
        EXPECT_FALSE(m.getNodes().GetHasKeyNodePolyline("INNER_OLD"));
        EXPECT_TRUE(m.getElements().GetKeyElemPolyline("FORESTAY").empty());
    }
    // From schema 23 the map is stored and the key polylines stay.
    CBeamAnalysisBase m;
    testsupport::Load(m, CurrentFormFixture(23));
    EXPECT_EQ(m.getRigCableNodeElemData().GetCableNodePolyline(1), (std::vector<int>{7, 8}));
    EXPECT_TRUE(m.getNodes().GetHasKeyNodePolyline("FORESTAY"));
    // With a stored map the loader leaves the cables alone: the forestay keeps id 0, because the
    // fixture wrote none, even though the map has an entry 1.
    EXPECT_EQ(m.getRigCables().getRigCable(0).GetBeamDataID(), 0);
}

TEST(CBeamAnalysisBaseTest, TwoStaysOfOneNameEachKeepTheirOwnRebuiltMapEntry)
{
    // The inner stay carries the forestay's name: each stay's entry is written to the
    // stay itself, not to the first wire of that name.
    CBeamAnalysisBase m;
    // Schema 22 is the last without a stored map, so this load has to rebuild it.
    testsupport::Load(m, CurrentFormFixture(22, "Forestay"));
    const RigCables& cables = m.getRigCables();
    // This settles the precondition: with different names the rest of the test would pass without
    // trying the case it is meant for.
    ASSERT_EQ(cables.getRigCable(1).getName(), cables.getRigCable(0).getName());
    EXPECT_EQ(cables.getRigCable(0).GetBeamDataID(), 1);
    EXPECT_EQ(cables.getRigCable(1).GetBeamDataID(), 2);
    EXPECT_EQ(cables.getRigCable(0).getCableType(), RigCable::ForeStay);
    EXPECT_EQ(cables.getRigCable(1).getCableType(), RigCable::InnerStay);
    EXPECT_EQ(m.getRigCableNodeElemData().GetCableNodePolyline(2), (std::vector<int>{3, 4}));
}

TEST(CBeamAnalysisBaseTest, OlderFormGivesOneMainMastEntry)
{
    CBeamAnalysisBase m;
    testsupport::Load(m, OlderFormFixture(15, 1, true));
    ASSERT_EQ(m.GetNumMasts(), 1);
    CBeamAnalysisMastData& d = m.GetMastData(0);
    EXPECT_EQ(d.GetMastIndex(), 0);
    ASSERT_EQ(d.GetNumMastPanels(), 2);
    EXPECT_EQ(d.GetMastPanels()[1].name, "High");
    ASSERT_EQ(d.GetNumSpreaders(), 2);
    EXPECT_EQ(d.GetSpreaderPanels()[1].name, "S2");
    ASSERT_EQ(d.GetNumDiamonds(), 1);
    EXPECT_EQ(d.GetCranePanel().name, "Crane");
    EXPECT_EQ(d.GetGaffPanel().name, "Gaff");
    // The force points in the older record are dropped, not moved to the mast entry.
    EXPECT_TRUE(d.GetExtForces().empty());
    EXPECT_EQ(d.GetMastStepConstraints(), Point3i(1, 0, 1));
    EXPECT_EQ(d.GetZrotationType(), CBeamAnalysisMastData::Free);
    EXPECT_EQ(d.GetShroudLongitudinalOffset(), 0.3);
    EXPECT_EQ(d.GetDispCollar(), 0.03);
    EXPECT_EQ(d.GetMaxDisp(), 0.25);
    EXPECT_EQ(d.GetMaxDispPos(), Point3d(1, 2, 3));
    EXPECT_EQ(d.GetPanelSectionMode(), CBeamAnalysisMastData::LibrarySection);
    // The composite flag is true and the long/tran flag false in the fixture, so swapping the two
    // while reading would be noticed.
    EXPECT_TRUE(d.GetCompositeBeam());
    EXPECT_FALSE(d.GetLongTranMats());
    EXPECT_EQ(m.GetForestayAppliedLoad(), 100.0);
    EXPECT_EQ(m.GetBaseTuning(), 4.5);
    EXPECT_TRUE(m.GetDefaultLockedAtMast());
    // The fixture's early flag says true, but from schema 14 the later stored false takes its
    // place.
    EXPECT_FALSE(m.GetHasStressResults());
    EXPECT_EQ(m.GetSpinGuyLoad(), 55.0);
    EXPECT_EQ(m.GetInertialLoadType(), CBeamAnalysisBase::PitchAcceleration);

    // Below schema 14 stress results follow the panel mode; below 5 one panel serves
    // both lists; below 12 the mast step values stay zero.
    struct Case {
        UINT schema;
        int mode;
        bool stress;
    };
    for (const Case& c : {Case{13, 0, true}, Case{13, 1, false}, Case{4, 0, true}}) {
        // The trace joins both numbers: 131 is schema 13 with panel mode 1.
        SCOPED_TRACE(c.schema * 10 + c.mode);
        CBeamAnalysisBase old;
        testsupport::Load(old, OlderFormFixture(c.schema, c.mode, true));
        EXPECT_EQ(old.GetHasStressResults(), c.stress);
        EXPECT_EQ(old.GetMastData(0).GetZrotationAngle(), c.schema >= 12 ? 0.05 : 0.0);
        if (c.schema == 4) {
            EXPECT_EQ(old.GetMastData(0).GetSpreaderPanels()[0].name, "Single");
            EXPECT_EQ(old.GetMastData(0).GetDiamondPanels()[0].name, "Single");
            EXPECT_EQ(old.GetMastData(0).GetGaffPanel().name, "Gaff");
            // Schema 4 ends before the damping is stored, so the constructor's 10 must remain.
            EXPECT_EQ(old.GetDamping(), 10.0);
        }
    }
}

TEST(CBeamAnalysisBaseTest, DamagedBucklingBlockIsAnArchiveError)
{
    CBeamAnalysisBase m;
    m.SetBucklingResults(2, {1, 2, 3, 4});
    // An index of four equal bytes is easy to find in the stored data and reads the same in either
    // byte order.
    m.SetBucklingResultsIndex(0x7A7A7A7A);
    const std::vector<BYTE> good = testsupport::Store(m);
    // The block: count 2, the marked index, the presence byte.
    const BYTE head[] = {2, 0, 0, 0, 0x7A, 0x7A, 0x7A, 0x7A, 1};
    const auto found = std::search(good.begin(), good.end(), std::begin(head), std::end(head));
    ASSERT_NE(found, good.end());
    const size_t at = static_cast<size_t>(found - good.begin());
    // A negative count, and two that overflow when doubled: 0x40000000 times 2 is 2^31, one more
    // than an int can hold. Each must end in an archive exception and not in a huge allocation or
    // an accepted block.
    for (int n : {-1, std::numeric_limits<int>::max(), 0x40000000}) {
        SCOPED_TRACE(n);
        std::vector<BYTE> bad = good;
        // Copying bytes overwrites just the four of the count, with no demand on how that position
        // is aligned.
        std::memcpy(&bad[at], &n, sizeof n);
        CBeamAnalysisBase read;
        EXPECT_THROW(testsupport::Load(read, bad), CArchiveException);
    }
    // Cut short inside the doubles.
    std::vector<BYTE> shortBytes(good.begin(), good.begin() + static_cast<long>(at) + 9 + 16);
    // The cut falls 9 + 16 bytes into the block: count, index and presence byte take 9, and 16
    // more hold two of the four doubles.
    CBeamAnalysisBase read;
    EXPECT_THROW(testsupport::Load(read, shortBytes), CArchiveException);
}

TEST(CBeamAnalysisBaseTest, AbsentBucklingResultsWriteNoDoubles)
{
    CBeamAnalysisBase absent;
    absent.SetBucklingResultsIndex(3);
    CBeamAnalysisBase present;
    present.SetBucklingResultsIndex(3);
    present.SetBucklingResults(1, {0.5, 0.5});
    // The presence byte is written in both models, so the difference is just the two doubles of 8
    // bytes each.
    EXPECT_EQ(testsupport::Store(present).size(), testsupport::Store(absent).size() + 16);
    CBeamAnalysisBase read;
    testsupport::Load(read, testsupport::Store(absent));
    EXPECT_FALSE(read.GetBucklingResults().has_value());
    EXPECT_EQ(read.GetBucklingResultsIndex(), 3);
}

TEST(CBeamAnalysisBaseTest, DefaultLockedFlagLocksEveryRecordOnWriteAndRead)
{
    CBeamAnalysisBase m;
    m.SetHalyardLock({Lock("Main", false), Lock("Jib", false)});
    m.SetDefaultLocked(true);
    // Storing also changes the model being stored: its own records come out locked, as the loop
    // after this checks.
    const std::vector<BYTE> stored = testsupport::Store(m);
    for (const auto& l : m.GetHalyardLock())
        EXPECT_TRUE(l.locked);

    CBeamAnalysisBase read;
    testsupport::Load(read, stored);
    EXPECT_TRUE(read.GetHalyardLock()[0].locked && read.GetHalyardLock()[1].locked);
}

TEST(CBeamAnalysisBaseTest, CopyKeepsTheModelItsSettingsAndResults)
{
    StayParts parts;
    // The model keeps a pointer to the rig, so the rig is declared before it and outlives it and
    // the copy.
    CRigData rig;
    CBeamAnalysisBase m;
    m.SetRig(&rig);
    m.getNodes() = parts.nodes;
    m.getConstraints().add(0, 1, InternalConstraints::FreeAboutX);
    m.getRigCableNodeElemData().AddRigCableEntry({0}, {0});
    m.SetFreeSpreaderRotation(false);
    m.SetInertialLoA(12.0);
    m.SetInertialLoadType(CBeamAnalysisBase::PitchAcceleration);
    m.SetIncludeInertialLoads(true);
    m.SetBucklingResults(2, {1, 2, 3, 4});
    m.SetHalyardLock({Lock("Main", true)});
    m.SetDamping(3.0);
    m.getElements().AddKeyElemID("BOOM", 0);
    m.getElements().SetKeyElemPolyline("MAST", {0});

    CBeamAnalysisBase copy(m);
    // Without the key element names its reports would give no mast or spreader loads.
    EXPECT_EQ(copy.getElements().GetKeyElemIds(), m.getElements().GetKeyElemIds());
    EXPECT_EQ(copy.getElements().GetKeyElemPolylines(), m.getElements().GetKeyElemPolylines());
    // The copy shares the same rig; it does not get one of its own.
    EXPECT_EQ(copy.GetRig(), &rig);
    EXPECT_FALSE(copy.GetFreeSpreaderRotation());
    EXPECT_EQ(copy.GetInertialLoA(), 12.0);
    EXPECT_EQ(copy.GetInertialLoadType(), CBeamAnalysisBase::PitchAcceleration);
    EXPECT_TRUE(copy.GetIncludeInertialLoads());
    EXPECT_EQ(copy.GetDamping(), 3.0);
    EXPECT_EQ(copy.GetBucklingResultCount(), 2);
    ASSERT_TRUE(copy.GetBucklingResults().has_value());
    EXPECT_EQ(*copy.GetBucklingResults(), *m.GetBucklingResults());
    // Without its ties a copy solved again would let its spars part; without the cable
    // map its reports would lose the loads each stay takes.
    ASSERT_EQ(copy.getConstraints().GetConstraints().size(), 1u);
    EXPECT_EQ(copy.getConstraints().GetConstraints()[0].node1Id, 1);
    EXPECT_EQ(copy.getRigCableNodeElemData().GetCableNodePolyline(1), std::vector<int>{0});
    EXPECT_EQ(copy.getNodes().getNodes().size(), 5u);
    EXPECT_EQ(copy.GetHalyardLock().size(), 1u);

    // A copy of a stored model, its wind included, stores as its source does.
    CBeamAnalysisBase read;
    testsupport::Load(read, CurrentFormFixture(28));
    ASSERT_EQ(read.GetWindVel(), Point3d(6, 0, 0));
    CBeamAnalysisBase readCopy(read);
    EXPECT_EQ(readCopy.GetWindVel(), read.GetWindVel());
    // Comparing stored bytes covers the fields not checked one by one. A new stored member
    // forgotten in the copy constructor would differ here once the fixture gives it a value other
    // than its default.
    EXPECT_EQ(testsupport::Store(readCopy), testsupport::Store(read));
}

TEST(CBeamAnalysisBaseTest, KeyNames)
{
    using B = CBeamAnalysisBase;
    // The mast top and "MAST" names treat an index of zero or less as the main mast. The spreader
    // names add the suffix for anything but zero, so -1 gives "_M-1". Their first argument is the
    // mast and the second the spreader.
    const std::pair<CString, const char*> cases[] = {
        {B::GetNodeNameMastTop(0), "MAST_TOP"},
        {B::GetNodeNameMastTop(-1), "MAST_TOP"},
        {B::GetNodeNameMastTop(2), "MAST_TOP_M2"},
        {B::GetNodeNameMastVang(0), "VENG"},
        {B::GetNodeNameMastGaffLow(1), "GAFF_LOWER_M1"},
        {B::GetNodeNameMastSpinHoist(0), "SPIN_HOIST"},
        {B::GetNodeNameMastSpinPole(0), "SPIN_POLE"},
        {B::GetMastNodeName(0), "MAST"},
        {B::GetMastNodeName(1), "MIZZEN_1"},
        {B::GetMastNodeName(-3), "MAST"},
        {B::GetBoomSparNodeName(3), "BOOM_SPAR_3"},
        {B::GetMastName(0), "Main Mast"},
        {B::GetMastName(2), "Mizzen 2"},
        {B::GetNodeNameSpreaderPort(0, 1), "SPREADER1_P"},
        {B::GetNodeNameSpreaderPort(2, 0), "SPREADER0_P_M2"},
        {B::GetNodeNameSpreaderPort(-1, 0), "SPREADER0_P_M-1"},
        {B::GetNodeNameDiamondStarboard(1, 2), "DIAMOND2_S_M1"},
        {B::GetNodeNameJumper(0, 0), "JUMPER0_P"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

TEST(CBeamAnalysisBaseTest, HalyardLockLookUpsNeverAddRecords)
{
    CBeamAnalysisBase m;
    m.SetDefaultLocked(true);
    m.SetHalyardLock({Lock("Main", false)});

    // Names are compared with their case, so "main" does not find "Main". The answer is a record
    // made up on the spot, locked because the model's default is, and the list stays at one.
    const CBeamAnalysisBase::HalyardLock unknown = m.GetHalyardLockData("main");
    EXPECT_EQ(unknown.halyardName, "main");
    EXPECT_TRUE(unknown.locked);
    EXPECT_FALSE(unknown.lockedAtMast);
    EXPECT_EQ(unknown.factor, 1.0);
    EXPECT_EQ(m.GetHalyardLock().size(), 1u);

    // Setting an unknown name is ignored without an error; SetHalyardLock is what puts new records
    // in.
    m.SetHalyardLockData(CBeamAnalysisBase::HalyardLock("Jib", true, true, 2.0));
    EXPECT_EQ(m.GetHalyardLock().size(), 1u);
    CBeamAnalysisBase::HalyardLock changed("Main", true, true, 0.5);
    changed.point = Point3d(1, 2, 3);
    m.SetHalyardLockData(changed);
    const CBeamAnalysisBase::HalyardLock got = m.GetHalyardLockData("Main");
    EXPECT_TRUE(got.locked && got.lockedAtMast);
    EXPECT_EQ(got.factor, 0.5);
    EXPECT_EQ(got.point, Point3d(1, 2, 3));
}

TEST(CBeamAnalysisBaseTest, MastListQueries)
{
    CBeamAnalysisBase m;
    m.AddMastData(MastEntry(0));
    CBeamAnalysisMastData composite = MastEntry(1);
    composite.SetCompositeBeam(true);
    m.AddMastData(composite);
    EXPECT_THROW(m.GetMastData(2), std::out_of_range);
    EXPECT_THROW(m.GetMastData(-1), std::out_of_range);
    EXPECT_FALSE(m.GetHasStressResults(0));
    // The flag is held once for the model, but the answer is given per mast: entry 1 stays false
    // because it is composite, and indices outside the list give false instead of throwing.
    m.SetHasStressResults(true);
    EXPECT_TRUE(m.GetHasStressResults(0));
    for (int bad : {-1, 1, 2})
        EXPECT_FALSE(m.GetHasStressResults(bad)) << bad;
    EXPECT_EQ(m.GetBoomAngleData().size(), 2u);
}

TEST(CBeamAnalysisBaseTest, FinalBucklingLoad)
{
    // Index 2 picks r[1] = 0.5, so the load is (1000 - 10) + 10 / (1 - 0.5) = 1010. Index 6
    // returns r[5] = 6 itself. Index 0, an index past the stored values and absent results all
    // fall back to the raw 1000.
    struct Case {
        int index;
        int n;
        bool present;
        double want;
    };
    // F = 1000, d = 10; r = {0.1, 0.5, ...}.
    for (const Case& c : {Case{0, 4, true, 1000.0}, Case{9, 4, true, 1000.0}, Case{2, 4, false, 1000.0},
                          Case{2, 4, true, 1000.0 + 10.0}, Case{6, 4, true, 6.0},
                          // Past the 2n values the solver supplied.
                          Case{3, 1, true, 1000.0}, Case{8, 3, true, 1000.0}}) {
        SCOPED_TRACE(c.index * 100 + c.n);
        CBeamAnalysisBase m;
        m.SetBucklingLoadFinalRaw(1000.0);
        m.SetBucklingLoadIncrement(10.0);
        m.SetBucklingResultsIndex(c.index);
        if (c.present) {
            std::vector<double> r{0.1, 0.5, 3, 4, 5, 6, 7, 8};
            // With n = 1 two values remain, so index 3 has nothing to pick although the full list
            // would have offered one.
            r.resize(2 * static_cast<size_t>(c.n));
            m.SetBucklingResults(c.n, r);
        }
        EXPECT_DOUBLE_EQ(m.GetBucklingLoadFinal(), c.want);
    }
}

TEST(CBeamAnalysisBaseTest, InitialisationFromAnotherModelOrNone)
{
    CBeamAnalysisBase blank;
    CBeamAnalysisBase untouched;
    untouched.InitExternals(nullptr);
    EXPECT_EQ(testsupport::Store(untouched), testsupport::Store(blank));

    CBeamAnalysisBase solver;
    solver.SetNstep(5);
    solver.SetDamping(2.0);
    solver.setBucklingSafetyFactor(3.0);
    // With no model to copy from, the steps and damping already set are kept, but the buckling
    // safety factor still goes back to 1.
    solver.InitSettings(nullptr);
    EXPECT_EQ(solver.GetNumSteps(), 5);
    EXPECT_EQ(solver.GetDamping(), 2.0);
    EXPECT_EQ(solver.getBucklingSafetyFactor(), 1.0);

    CBeamAnalysisBase other;
    other.SetNstep(33);
    other.SetSmoothingIter(4);
    other.SetHalyardLock({Lock("Main", true)});
    other.SetDefaultLockedAtMast(true);
    other.getConstraints().add(1, 2, InternalConstraints::FreeAboutX);
    other.SetSpinAWA(120.0);
    other.SetInertialPitchPeriod(3.5);
    other.SetForestayAppliedLoad(400.0);
    other.SetHeel(0.3);
    CBeamAnalysisBase m;
    // The two calls divide the work between settings and externals; the checks below need both to
    // have run.
    m.InitSettings(&other);
    m.InitExternals(&other);
    EXPECT_EQ(m.GetNumSteps(), 33);
    EXPECT_EQ(m.GetSmoothingIter(), 4);
    EXPECT_EQ(m.GetHalyardLock().size(), 1u);
    EXPECT_TRUE(m.GetDefaultLockedAtMast());
    EXPECT_EQ(m.getConstraints().GetConstraints().size(), 1u);
    EXPECT_EQ(m.GetSpinAWA(), 120.0);
    EXPECT_EQ(m.GetInertialPitchPeriod(), 3.5);
    EXPECT_EQ(m.GetForestayAppliedLoad(), 400.0);
    // The heel is the solve's own.
    EXPECT_EQ(m.GetHeel(), 0.0);
}

TEST(CBeamAnalysisBaseTest, InitOnARigMakesOneEntryPerMastAndKeepsCableProperties)
{
    CRigData rig;
    rig.SetMastHeight(1500000);
    rig.InitialiseSpreaders(1, 0.0, 40000);
    CBeamAnalysisBase first;
    first.SetRig(&rig);
    first.Init(nullptr);
    // The rig's own count leaves out the main mast, which takes the one extra entry.
    ASSERT_EQ(first.GetNumMasts(), 1 + rig.GetNumMasts());
    // Without this stop the next line would ask for cable 0 of an empty list.
    ASSERT_GT(first.getRigCables().numberRigCables(), 0);
    first.getRigCables().getRigCable(0).SetCustomName("Kept");

    CBeamAnalysisBase second;
    second.SetRig(&rig);
    second.Init(&first);
    EXPECT_EQ(second.GetNumMasts(), first.GetNumMasts());
    // The second model builds its cables from the rig, which knows nothing of the custom name, so
    // "Kept" can only have come over from the first model.
    EXPECT_EQ(second.getRigCables().getRigCable(0).GetCustomName(), "Kept");

    // Without another model the cables' own properties survive the rebuild.
    first.InitCables(nullptr, false);
    EXPECT_EQ(first.getRigCables().getRigCable(0).GetCustomName(), "Kept");
}
