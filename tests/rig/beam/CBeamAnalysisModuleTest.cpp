// The older beam model: construction and copies, wire and panel access, lists sized
// from a rig, its stored record of old schemas, and the tuning record.
#include "rig/beam/CBeamAnalysisModule.h"

#include "geometry/colourRef.h"
#include "rig/CRigData.h"
#include "rig/beam/BeamArchive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "../RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace moduletest {

// Reads protected members for the checks below.
class Probe : public CBeamAnalysisModule {
public:
    using CBeamAnalysisModule::m_diagonalAppliedLoad;
    using CBeamAnalysisModule::m_iterations;
    using CBeamAnalysisModule::m_luffEndNode;
    using CBeamAnalysisModule::m_mastBaseNode;
    using CBeamAnalysisModule::m_collarNode;
    using CBeamAnalysisModule::m_forestayNode;
    using CBeamAnalysisModule::m_includeSailForces;
    using CBeamAnalysisModule::m_nodes;
    using CBeamAnalysisModule::m_resultNodes;
    using CBeamAnalysisModule::m_shroudTopNode;
    using CBeamAnalysisModule::m_shrouds;
    using CBeamAnalysisModule::m_steps;
    using CBeamAnalysisModule::m_totalWeight;
    using CBeamAnalysisModule::m_extraStays;
    using CBeamAnalysisModule::m_extForces;
    using CBeamAnalysisModule::m_outhaulLoad;
};

void Material(rigfixture::Bytes& b)
{
    b.Class("BeamMaterial", 1).Double(0.3).Double(7e10).Double(2700).Double(0.3).Text("Aluminium").Bool(false).Double(0);
}

void Stay(rigfixture::Bytes& b, double diameter)
{
    b.Class("CableProperties", 7).Double(diameter).Bool(false).Double(0.01).Bool(false);
    b.Class("BeamMaterial", 1).Double(0.3).Double(2e11).Double(7800).Double(0.3).Text("ModuleTestRod").Bool(true).Double(0);
    b.Bool(false).Double(0).Bool(false).Double(0).Bool(false).Double(0).Bool(false).Bool(false).Double(0).Double(0).Bool(false);
}

void Panel(rigfixture::Bytes& b, int schema, double wall)
{
    b.Double(wall);
    Material(b);
    if (schema > 2)
        b.Double(0.004).Double(4e-5).Double(3e-5).Double(2e-5);
}

// A module record of the schema, written item by item as that schema stores it: one
// node and one result node at (1, 2, 3), `stays` stays, one mast panel, key nodes 0
// to 12 in order, shroud top 20, collar 21, luff end 22.
rigfixture::Bytes Record(int s, int stays = 2, int extForceCount = 0)
{
    rigfixture::Bytes b;
    b.Class("CBeamAnalysisModule", static_cast<WORD>(s)).Int(0).Bool(true);
    if (s > 20)
        b.Bool(true).Bool(false);
    b.Int(3).Int(7);
    for (int list = 0; list < 2; ++list) {
        b.Int(1);
        if (s > 17)
            b.Int(2);
        b.Double(1).Double(2).Double(3).Double(0).Double(0).Double(-9).Double(0).Double(0).Double(0).Bool(true);
        if (s > 17)
            b.Double(0.1).Double(0.2).Double(0.3);
    }
    b.Int(0); // elements
    b.Double(0.05).Double(0).Double(0).Double(4).Double(-1).Double(0).Double(0);
    b.Double(100).Double(200).Double(300).Double(1).Double(0).Double(2);
    if (s > 4)
        b.Double(5).Double(6).Double(7).Double(8).Double(9).Double(10);
    else
        b.Double(5).Double(7);
    b.Double(0.1);
    b.Int(stays);
    for (int i = 0; i < stays; ++i)
        Stay(b, 0.001 * (i + 5));
    b.Int(1).Class("CableProperties", 7).Int(0); // one shroud level holding no records
    if (s > 16)
        b.Int(extForceCount);
    for (int i = 0; i < 13; ++i)
        b.Int(i);
    if (s > 1)
        b.Int(20);
    if (s > 12)
        b.Int(21);
    if (s > 13)
        b.Int(22);
    b.Int(0);
    if (s > 21)
        b.Int(0);
    b.Int(0).Int(0).Int(0);
    if (s > 19)
        b.Int(0).Int(0);
    b.Int(0).Int(0).Ints({-1, -1, -1, -1});
    b.Int(1);
    Panel(b, s, 0.002);
    for (int i = 0; i < 3; ++i)
        Panel(b, s, 0.003);
    if (s > 5)
        Panel(b, s, 0.004);
    if (s > 3)
        b.Double(2.0);
    if (s > 6)
        b.Double(0.05);
    if (s > 18)
        b.Int(0);
    if (s > 7)
        b.Bool(true).Bool(false).Bool(true);
    if (s > 8)
        b.Ints({1, 1, 0});
    if (s > 9)
        b.Int(0).Double(500).Double(600);
    if (s > 10)
        b.Double(0).Double(0).Double(8);
    if (s > 11)
        b.Double(0.01).Double(0.02).Double(0.03);
    if (s > 12)
        b.Double(1).Double(1).Double(1).Double(2).Double(2).Double(2);
    if (s > 15)
        b.Double(3).Double(3).Double(3);
    return b;
}

// Reads a tuning record and checks that it ended where the bytes do.
void LoadTuning(CBeamAnalysisModule& m, rigfixture::Bytes bytes)
{
    constexpr int kMarker = 0x7E57;
    bytes.Int(kMarker);
    CMemFile mem(bytes.Get().data(), static_cast<UINT>(bytes.Get().size()));
    CArchive ar(&mem, CArchive::load);
    m.SerializeTuningSettings(ar);
    int marker = 0;
    ar >> marker;
    EXPECT_EQ(marker, kMarker);
}

} // namespace moduletest

using namespace moduletest;

TEST(CBeamAnalysisModuleTest, DefaultsAndCopiesCarryEveryFactorAndFlag)
{
    Probe m;
    EXPECT_FALSE(m.GetIncludeSailForces());
    EXPECT_EQ(m.GetTotalWeight(), 0.0);
    EXPECT_EQ(m.getBucklingSafetyFactor(), 1.0);
    EXPECT_EQ(m.GetGooseNeckInertiaFactor(), 1.0);
    EXPECT_FALSE(m.HasCollar()); // collar -1
    m.m_collarNode = 0;
    EXPECT_FALSE(m.HasCollar()); // collar on the mast base node, both 0
    m.m_collarNode = 3;
    EXPECT_TRUE(m.HasCollar());

    CRigData rig;
    m.SetRig(&rig);
    m.SetUseCustomElemArea(false);
    m.SetGooseNeckInertiaFactor(2.5);
    m.setBucklingSafetyFactor(3.0);
    m.SetHeel(0.2);
    m.m_extraStays.resize(2);
    const CBeamAnalysisModule copy(m);
    EXPECT_EQ(copy.GetRig(), &rig);
    EXPECT_FALSE(copy.GetUseCustomElemArea());
    EXPECT_EQ(copy.GetGooseNeckInertiaFactor(), 2.5);
    EXPECT_EQ(copy.getBucklingSafetyFactor(), 3.0);
    EXPECT_EQ(copy.GetHeel(), 0.2);
    EXPECT_EQ(copy.GetNumExtraStays(), 0);
}

TEST(CBeamAnalysisModuleTest, WireAndPanelAccessStaysInsideItsLists)
{
    CBeamAnalysisModule m;
    EXPECT_NE(m.GetCableProperties(CBeamAnalysisModule::Backstay), nullptr);
    for (int t : {2, 3, 4})
        EXPECT_EQ(m.GetCableProperties(static_cast<CBeamAnalysisModule::StayType>(t)), nullptr) << t;
    EXPECT_EQ(m.GetCableProperties(ShroudCables::Diagonal, 0), nullptr);
    EXPECT_EQ(m.GetCableProperties(0), nullptr);
    EXPECT_EQ(m.GetPanel(0), nullptr);
    m.SetPanelProp(0, CBeamAnalysisModule::MastPanel()); // nothing to set
    EXPECT_EQ(m.GetStayText(CBeamAnalysisModule::Outhaul), "Outhaul");
    EXPECT_EQ(CBeamAnalysisModule::GetStayText(static_cast<CBeamAnalysisModule::StayType>(5)), "");

    m.SetAllStayDiameter(0.011);
    EXPECT_EQ(m.GetCableProperties(CBeamAnalysisModule::Forestay)->GetDiameter().value, 0.011);
    EXPECT_EQ(m.GetBuryPanel()->area, 0.005);
    EXPECT_EQ(m.GetBuryPanel()->sectionShape, "Elip");
}

TEST(CBeamAnalysisModuleTest, ListsSizedFromTheRigCountTheCheckStayOnlyWithARunner)
{
    CRigData rig;
    rig.InitialiseSpreaders(2, 0.0, 50000);
    rig.SetFwdDiagBaseHalfWidth(30000);
    rig.SetFwdDiagBaseOffset(10000);
    rig.SetRunnerAttachHeight(1200000);
    rig.SetIncludeCheckStay(1);
    rig.SetCheckstayAttachHeight(900000);
    rig.AddForestay();
    rig.InitaliseDiamond(0.0, 50000);
    ASSERT_EQ(rig.GetNumForestays(), 1);
    ASSERT_EQ(rig.GetDiamonds().size(), 1u);

    CBeamAnalysisModule m;
    EXPECT_THROW(m.InitCables(), std::out_of_range);
    m.SetRig(&rig);
    m.InitCables();
    EXPECT_EQ(m.GetNumShrouds(), 4);
    EXPECT_EQ(m.GetNumExtraStays(), 5);
    m.InitPanels();
    EXPECT_EQ(m.GetNumMastPanels(), 5);

    rig.SetRunnerAttachHeight(0);
    CBeamAnalysisModule noRunner;
    noRunner.SetRig(&rig);
    noRunner.InitCables();
    EXPECT_EQ(noRunner.GetNumExtraStays(), 3);

    // From an older model: its wires, tuning and panels, without a forward-diagonal
    // level.
    m.GetCableProperties(ShroudCables::Vertical, 1)->SetDiameter(0.013);
    m.SetBaseTuning(0.04);
    m.GetPanel(2)->wallThickness = 0.0025;
    CBeamAnalysisModule fresh;
    fresh.SetRig(&rig);
    fresh.InitCables(&m);
    fresh.InitPanels(&m);
    EXPECT_EQ(fresh.GetNumShrouds(), 3);
    EXPECT_EQ(fresh.GetCableProperties(ShroudCables::Vertical, 1)->GetDiameter().value, 0.013);
    EXPECT_EQ(fresh.GetNumExtraStays(), 3);
    EXPECT_EQ(fresh.GetBaseTuning(), 0.04);
    EXPECT_EQ(fresh.GetPanel(2)->wallThickness, 0.0025);
}

TEST(CBeamAnalysisModuleTest, DefaultRecordMatchesItsGoldenBytesAndReadsBackWhole)
{
    CBeamAnalysisModule m;
    EXPECT_EQ(testsupport::Store(m), testsupport::Golden("rig/CBeamAnalysisModule_default.bin"));

    Probe full;
    full.SetAnalysisSettings(5, 9);
    full.m_nodes.push_back(CBeamAnalysisModule::MastNode{Point3d(1, 0, 0), Point3d(0, 0.1, 0), {}, {}, true, 1});
    full.m_outhaulLoad = Point3d(0, 0, 4);
    full.SetMastTopAppliedLoad(Point3d(1, 1, 1));
    full.SetGooseNeckInertiaFactor(3.0);
    full.m_extForces.resize(1);
    const std::vector<BYTE> bytes = testsupport::Store(full);
    // The load steps are stored before the iterations.
    rigfixture::Bytes head;
    head.Class("CBeamAnalysisModule", 22).Int(0).Bool(false).Bool(false).Bool(false).Int(9).Int(5);
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));

    Probe read;
    testsupport::Load(read, bytes);
    EXPECT_EQ(testsupport::Store(read), bytes);
    EXPECT_EQ(read.GetGooseNeckInertiaFactor(), 1.0); // not stored
    EXPECT_EQ(read.m_nodes[0].version, 2);
}

TEST(CBeamAnalysisModuleTest, OldSchemasReadTheirOwnLayout)
{
    const struct {
        int schema;
    } schemas[] = {{1}, {2}, {4}, {12}, {17}, {22}};
    for (const auto& c : schemas) {
        const int s = c.schema;
        SCOPED_TRACE(s);
        Probe m;
        rigfixture::LoadWhole(m, Record(s));
        EXPECT_EQ(m.m_steps, 3);
        EXPECT_EQ(m.m_iterations, 7);
        ASSERT_EQ(m.m_nodes.size(), 1u);
        EXPECT_EQ(m.m_nodes[0].load.z, -9.0);
        EXPECT_TRUE(m.m_resultNodes[0].supported);
        EXPECT_EQ(m.m_nodes[0].version, s > 17 ? 2 : 1);
        EXPECT_EQ(m.m_nodes[0].rotation.z, s > 17 ? 0.3 : 0.0);
        EXPECT_EQ(m.GetDiagAppliedLoad().x, 5.0);
        EXPECT_EQ(m.GetDiagAppliedLoad().y, s > 4 ? 6.0 : 0.0);
        EXPECT_EQ(m.GetMastTopAppliedLoad().norm(), s > 4 ? std::sqrt(64.0 + 81 + 100) : 0.0);
        EXPECT_EQ(m.GetCableProperties(CBeamAnalysisModule::Backstay)->GetDiameter().value, 0.006);
        EXPECT_EQ(m.GetNumShrouds(), 1);
        EXPECT_EQ(m.m_mastBaseNode, 6);
        EXPECT_EQ(m.m_shroudTopNode, s > 1 ? 20 : 3);
        EXPECT_EQ(m.m_collarNode, s > 12 ? 21 : -1);
        EXPECT_EQ(m.m_luffEndNode, s > 13 ? 22 : -1);
        EXPECT_EQ(m.HasCollar(), s > 12);
        ASSERT_EQ(m.GetNumMastPanels(), 1);
        EXPECT_EQ(m.GetPanel(0)->wallThickness, 0.002);
        EXPECT_EQ(m.GetPanel(0)->area, s > 2 ? 0.004 : 0.005);
        EXPECT_EQ(m.GetCranePanel()->inertias.x, s > 2 ? 4e-5 : 3e-5);
        EXPECT_EQ(m.GetBuryPanel()->wallThickness, s > 5 ? 0.004 : 0.0);
        EXPECT_EQ(m.GetCableInertiaFactor(), s > 3 ? 2.0 : 1.0);
        EXPECT_EQ(m.GetIncludeSailForces(), s > 7);
        EXPECT_EQ(m.GetTotalWeight(), s > 9 ? 600.0 : 0.0);
        EXPECT_EQ(m.GetDispCollar(), s > 11 ? 0.03 : 0.0);
        EXPECT_EQ(m.m_outhaulLoad.z, s > 15 ? 3.0 : 0.0);
        EXPECT_EQ(m.GetCompositeAnalysis(), s > 20);
    }

    // Written again, nodes of the old form carry the current one.
    Probe old;
    testsupport::Load(old, Record(17).Get());
    Probe again;
    testsupport::Load(again, testsupport::Store(old));
    EXPECT_EQ(again.m_nodes[0].version, 2);
    EXPECT_EQ(again.m_nodes[0].rotation.norm(), 0.0);
    GetGlobalSettings()->GetBeamMaterialLib().erase("ModuleTestRod");
}

TEST(CBeamAnalysisModuleTest, AThirdStayIsReadAndDroppedAndNegativeCountsAreRefused)
{
    Probe m;
    rigfixture::LoadWhole(m, Record(22, 3));
    EXPECT_EQ(m.GetCableProperties(CBeamAnalysisModule::Backstay)->GetDiameter().value, 0.006);
    EXPECT_EQ(m.GetNumShrouds(), 1);

    // A stored count that resizes a list must not be negative.
    Probe broken;
    try {
        testsupport::Load(broken, Record(22, 2, -1).Get());
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    // Nor beyond what the archive holds: the end of the file, before any allocation.
    Probe huge;
    try {
        testsupport::Load(huge, Record(22, 2, 0x7FFFFFFF).Get());
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    GetGlobalSettings()->GetBeamMaterialLib().erase("ModuleTestRod");
}

// A model that holds one material name with two sets of values (the library entry was
// changed between two panels' choices) is read as the design resolves every stored
// material: by name, against the library. The first record of a name the library lacks
// joins it, and every later one of that name takes the library's values, so the model
// changes on its first store after reading, and only then.
TEST(CBeamAnalysisModuleTest, OneMaterialNameWithTwoSetsOfValuesTakesTheFirstReadEverywhere)
{
    std::vector<BYTE> bytes = Record(22).Get();
    const std::string name = "Aluminium";
    const std::string renamed = "TestAlloy"; // a name no library holds, of the same length
    int seen = 0;
    for (size_t at = 0; at + name.size() <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], name.data(), name.size()) != 0)
            continue;
        std::memcpy(&bytes[at], renamed.data(), renamed.size());
        // Every panel after the first holds a heavier alloy: density, then Poisson's
        // ratio and the name's length byte come before the name.
        const double density = seen++ == 0 ? 2700.0 : 2710.0;
        std::memcpy(&bytes[at - 1 - 8 - 8], &density, sizeof density);
    }
    ASSERT_EQ(seen, 5);
    LibraryTemplateStr<BeamMaterial>& library = GetGlobalSettings()->GetBeamMaterialLib();
    ASSERT_EQ(library.Find(renamed.c_str()), nullptr);

    Probe read;
    testsupport::Load(read, bytes);
    ASSERT_NE(library.Find(renamed.c_str()), nullptr);
    EXPECT_EQ(library.Find(renamed.c_str())->GetDensity(), 2700.0);
    for (CBeamAnalysisModule::MastPanel* panel : {read.GetPanel(0), read.GetCranePanel(), read.GetBuryPanel()})
        EXPECT_EQ(panel->material.GetDensity(), 2700.0);
    const std::vector<BYTE> stored = testsupport::Store(read);
    EXPECT_NE(stored, bytes);
    Probe again;
    testsupport::Load(again, stored);
    EXPECT_EQ(testsupport::Store(again), stored);

    library.erase(renamed.c_str());
    library.erase("ModuleTestRod");
}

// A refused model changes no library: the materials it read before its damage leave
// the library again, so a sound model read after it stores what it stores alone (the
// fuzzer met a damaged model holding 0.6006 and then a sound one holding 0.6).
TEST(CBeamAnalysisModuleTest, ARefusedModelLeavesNoMaterialInTheLibrary)
{
    const std::string name = "Aluminium";
    const std::string renamed = "TestAlloy"; // a name no library holds, of the same length
    std::vector<size_t> names;
    auto withPoisson = [&](double poisson) {
        std::vector<BYTE> bytes = Record(22).Get();
        names.clear();
        for (size_t at = 0; at + name.size() <= bytes.size(); ++at) {
            if (std::memcmp(&bytes[at], name.data(), name.size()) != 0)
                continue;
            std::memcpy(&bytes[at], renamed.data(), renamed.size());
            // Poisson's ratio and the name's length byte come before the name.
            std::memcpy(&bytes[at - 1 - 8], &poisson, sizeof poisson);
            names.push_back(at);
        }
        return bytes;
    };
    LibraryTemplateStr<BeamMaterial>& library = GetGlobalSettings()->GetBeamMaterialLib();
    const std::vector<BYTE> sound = withPoisson(0.6);
    std::vector<BYTE> alone;
    {
        Probe read;
        testsupport::Load(read, sound);
        alone = testsupport::Store(read);
    }
    library.erase(renamed.c_str());
    library.erase("ModuleTestRod");

    // The damaged model ends in its second material, after the first was read whole.
    std::vector<BYTE> damaged = withPoisson(0.6006);
    ASSERT_GE(names.size(), 2u);
    damaged.resize(names[1]);
    Probe refused;
    EXPECT_THROW(testsupport::Load(refused, damaged), CArchiveException);
    EXPECT_EQ(library.Find(renamed.c_str()), nullptr);
    Probe read;
    testsupport::Load(read, sound);
    EXPECT_EQ(testsupport::Store(read), alone);
    EXPECT_EQ(library.Find(renamed.c_str())->GetPoisson(), 0.6);

    library.erase(renamed.c_str());
    library.erase("ModuleTestRod");
}

TEST(CBeamAnalysisModuleTest, TuningRecordRoundTripsAndOldVersionsSetOnlyTheirShortenings)
{
    Probe m;
    m.m_shrouds.resize(2);
    m.m_extraStays.resize(1);
    m.GetCableProperties(CBeamAnalysisModule::Forestay)->SetTuningLength(0.02);
    m.GetCableProperties(CBeamAnalysisModule::Backstay)->SetTuningUseLoad(true);
    m.GetCableProperties(CBeamAnalysisModule::Backstay)->SetTuningLoad(9000.0);
    m.GetCableProperties(ShroudCables::FwdDiagonal, 1)->SetTuningLength(0.007);
    m.GetCableProperties(ShroudCables::Fourth, 1)->SetTuningLength(0.5);
    m.GetCableProperties(0)->SetTuningLoad(300.0);
    m.SetBaseTuning(0.015);
    const std::vector<BYTE> bytes =
        testsupport::StoreWith([&](CArchive& ar) { m.SerializeTuningSettings(ar); });

    Probe read;
    CableProperties flagged;
    flagged.SetDelta(true);
    read.SetAllStays(flagged);
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&mem, CArchive::load);
        read.SerializeTuningSettings(ar);
    }
    EXPECT_EQ(read.GetNumShrouds(), 2);
    EXPECT_EQ(read.GetCableProperties(CBeamAnalysisModule::Forestay)->GetTuningLength().value, 0.02);
    EXPECT_TRUE(read.GetCableProperties(CBeamAnalysisModule::Backstay)->TuningUseLoad());
    EXPECT_EQ(read.GetCableProperties(CBeamAnalysisModule::Backstay)->GetTuningLoad().value, 9000.0);
    EXPECT_TRUE(read.GetCableProperties(CBeamAnalysisModule::Backstay)->GetTuningLoad().isDelta);
    EXPECT_EQ(read.GetCableProperties(ShroudCables::FwdDiagonal, 1)->GetTuningLength().value, 0.007);
    EXPECT_EQ(read.GetCableProperties(ShroudCables::Fourth, 1)->GetTuningLength().value, 0.0);
    EXPECT_EQ(read.GetCableProperties(0)->GetTuningLoad().value, 300.0);
    EXPECT_EQ(read.GetBaseTuning(), 0.015);

    // Versions 1 and 2: shortenings of the stays and of locations 0 and 1 of the
    // levels both have; version 2 adds the base tuning. Surplus stays and levels are
    // read and dropped, so the base tuning comes from its own bytes.
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        rigfixture::Bytes old;
        old.Int(version).Int(3).Double(0.1).Double(0.2).Double(0.3);
        old.Int(3).Double(0.11).Double(0.12).Double(0.21).Double(0.22).Double(0.31).Double(0.32);
        if (version > 1)
            old.Double(0.9);
        Probe target;
        target.m_shrouds.resize(2);
        target.SetBaseTuning(0.5);
        target.GetCableProperties(CBeamAnalysisModule::Backstay)->SetTuningLoad(77.0);
        LoadTuning(target, old);
        EXPECT_EQ(target.GetCableProperties(CBeamAnalysisModule::Backstay)->GetTuningLength().value, 0.2);
        EXPECT_EQ(target.GetCableProperties(CBeamAnalysisModule::Backstay)->GetTuningLoad().value, 77.0);
        EXPECT_EQ(target.GetCableProperties(ShroudCables::Vertical, 1)->GetTuningLength().value, 0.22);
        EXPECT_EQ(target.GetNumShrouds(), 2);
        EXPECT_EQ(target.GetBaseTuning(), version > 1 ? 0.9 : 0.5);
    }

    // Version 3: three stays (the third dropped), two locations a level, the levels and
    // extra stays resized to the record.
    rigfixture::Bytes three;
    three.Int(3).Int(3);
    for (int i = 0; i < 3; ++i)
        three.Double(0.01 * (i + 1)).Double(100.0 * (i + 1)).Bool(i == 2);
    three.Int(1).Double(0.004).Double(40).Bool(false).Double(0.005).Double(50).Bool(true);
    three.Double(0.06).Int(0);
    Probe v3;
    v3.m_extraStays.resize(4);
    v3.m_shrouds.resize(3);
    LoadTuning(v3, three);
    EXPECT_EQ(v3.GetCableProperties(CBeamAnalysisModule::Backstay)->GetTuningLoad().value, 200.0);
    EXPECT_FALSE(v3.GetCableProperties(CBeamAnalysisModule::Backstay)->TuningUseLoad());
    EXPECT_EQ(v3.GetNumShrouds(), 1);
    EXPECT_TRUE(v3.GetCableProperties(ShroudCables::Vertical, 0)->TuningUseLoad());
    EXPECT_EQ(v3.GetBaseTuning(), 0.06);
    EXPECT_EQ(v3.GetNumExtraStays(), 0);
}

TEST(CBeamAnalysisModuleTest, RecordFormsMatchTheirGoldenBytesAndReadBack)
{
    auto store = [](const auto& record) { return testsupport::StoreWith([&](CArchive& ar) { ar << record; }); };
    EXPECT_EQ(store(CBeamAnalysisModule::MastNode()), testsupport::Golden("rig/MastNode_default.bin"));
    EXPECT_EQ(store(CBeamAnalysisModule::ExtraStayData()), testsupport::Golden("rig/ExtraStayData_default.bin"));
    EXPECT_EQ(store(CBeamAnalysisModule::DiamondData()), testsupport::Golden("rig/DiamondData_default.bin"));

    CBeamAnalysisModule::ExtraStayData stay;
    stay.name = "Runner";
    stay.flag = true;
    stay.nodes = {4, 5};
    stay.elements = {9};
    stay.lowerPoint = Point3d(0, 0, -1);
    const std::vector<BYTE> bytes = store(stay);
    CBeamAnalysisModule::ExtraStayData read;
    read.nodes = {1, 1, 1}; // emptied before reading
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    ar >> read;
    EXPECT_EQ(store(read), bytes);
    EXPECT_EQ(read.nodes.size(), 2u);
}

TEST(CBeamAnalysisModuleTest, IntegerPointsAndColoursKeepTheirStoredBits)
{
    const std::vector<BYTE> bytes = testsupport::StoreWith([](CArchive& ar) { ar << Point3i(-1, 2, 300000); });
    rigfixture::Bytes expected;
    expected.Ints({-1, 2, 300000});
    EXPECT_EQ(bytes, expected.Get());

    // Four words taken bit for bit, a NaN's payload included.
    const unsigned int words[4] = {0x3F800000u, 0x7FC01234u, 0x00000001u, 0x3F000000u};
    rigfixture::Bytes colour;
    for (unsigned int w : words)
        colour.Int(static_cast<int>(w));
    colourRef c;
    CMemFile mem(colour.Get().data(), static_cast<UINT>(colour.Get().size()));
    CArchive ar(&mem, CArchive::load);
    ar >> c;
    const float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
    for (int i = 0; i < 4; ++i) {
        unsigned int bits = 0;
        std::memcpy(&bits, parts[i], 4);
        EXPECT_EQ(bits, words[i]) << i;
    }
}
