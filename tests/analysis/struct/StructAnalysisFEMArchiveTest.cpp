// The structural analysis's archive form: the stored bytes of a never-configured
// analysis and of one group record, round trips of a configured analysis with results,
// hand-written records of older schemas (each gate read in the order it was written),
// and damaged records, which raise the archive error and allocate nothing they cannot
// fill.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/CStructMesh.h"
#include "platform/Archive.h"
#include "settings/Material.h"
#include "support/ArchiveBytes.h"
#include "support/RecordBytes.h"

#include "StructFemFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using structtest::FemAnalysis;
using structtest::FemLattice;

// The bytes a default analysis stores, written out field by field; with emptyResults, a
// results flag over its mesh of no nodes, every array of the results empty.
testsupport::RecordBytes SfaDefaultRecord(bool emptyResults = false)
{
    // The calls follow the order in which the fields are stored, so a field added to the format
    // has to be inserted here at its own place. The optional arrays after the load source have
    // flags only when the results flag is set: an analysis without results stores one zero byte in
    // place of the whole block.
    testsupport::RecordBytes r;
    r.Class("StructAnalysisFEM", 27).Class("CM2Mesh", 17).U8(0);
    r.F64(0.0).Str("");
    if (emptyResults)
        r.U8(1).I32(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
    else
        r.U8(0);
    // Mode, solver, a setting that is not read back, and load steps, then damping and smallest
    // error. The closing zero says that no holds follow.
    r.I32(0).I32(3).I32(10).I32(0).F64(100.0).F64(1e-6).U8(0);
    r.Put<float>(0.01f).U8(0).I32(0);
    r.F64(0.0).I32(0).I32(0);
    r.Class("CFiberScrim", 1).Str("").U8(0).I32(0).I32(0);
    r.U8(0).Put<float>(10000.0f).Put<float>(10000.0f).F64(0).F64(0).F64(0);
    r.U8(0).U8(0).U8(0).U8(1);
    return r;
}

// The analysis's class record with the given schema and the 3 x 3 lattice's mesh as the
// mesh stores itself; next is set to the index the following new class takes.
testsupport::RecordBytes SfaPrefix(int schema)
{
    // The mesh part is produced by the real writer, so only the analysis's own fields are written
    // by hand in these tests. The mesh keeps its present schema whatever schema is asked for.
    auto mesh = FemLattice(3, 3, 2.0, 3.0, 0.0);
    std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(StructAnalysisFEM));
        mesh->Serialize(ar);
    });
    const WORD stored = static_cast<WORD>(schema);
    // A new class record starts with the two-byte tag 0xFFFF, followed by the two-byte schema.
    // Offset 2 is thus the schema of the outermost class, the analysis.
    std::memcpy(&bytes[2], &stored, sizeof stored);
    testsupport::RecordBytes r;
    r.b = bytes;
    // Every class record the mesh wrote takes an index, as ours will after it.
    for (size_t i = 0; i + 6 <= bytes.size(); ++i) {
        // The mesh's bytes are searched for the new-class tag 0xFFFF. Ordinary data can hold the
        // same two bytes, so the checks below have to rule out chance matches.
        if (bytes[i] != 0xFF || bytes[i + 1] != 0xFF)
            continue;
        // The name's length follows the schema, low byte first.
        const size_t length = bytes[i + 4] | (bytes[i + 5] << 8);
        if (i + 6 + length > bytes.size())
            continue;
        const std::string name(bytes.begin() + static_cast<long>(i) + 6,
                               bytes.begin() + static_cast<long>(i + 6 + length));
        // Only a name known to the class registry counts as a class record. Counting a chance
        // match would shift the index of each class written after it, and a later reference to a
        // class would point at the wrong one.
        if (CRuntimeClass::FromName(name.c_str()) != nullptr)
            r.classIndex[name] = r.nextIndex++;
    }
    return r;
}

// The 3 x 3 lattice has nine nodes and 2 x 2 squares of two triangles, eight elements. The archive
// stores most arrays without a length, so hand-written blocks must use exactly these counts.
constexpr int kSfaNodes = 9;
constexpr int kSfaElems = 8;

// Point i is (base + i, 0.5, -i), so a value read from the wrong place shows itself: with base
// 100, point 8 is (108, 0.5, -8).
void SfaPoints(testsupport::RecordBytes& r, int count, double base)
{
    for (int i = 0; i < count; ++i)
        r.F64(base + i).F64(0.5).F64(-i);
}

// Value i is base + i. The angles start at 31, so element 7 must read 38.
void SfaFloats(testsupport::RecordBytes& r, int count, float base)
{
    for (int i = 0; i < count; ++i)
        r.Put<float>(base + static_cast<float>(i));
}

// The first results block: displaced nodes from 100, von Mises from 1, stress 1 from
// 11, stress 2 from 21, angles from 31, the load source, nodal loads from 200.
void SfaResultsBlock(testsupport::RecordBytes& r, int source)
{
    // This one is the results flag. No lengths follow it: the reader takes them from the mesh, and
    // a wrong count here would shift all that comes after.
    r.U8(1);
    SfaPoints(r, kSfaNodes, 100.0);
    SfaFloats(r, kSfaElems, 1.0f);
    SfaFloats(r, kSfaElems, 11.0f);
    SfaFloats(r, kSfaElems, 21.0f);
    SfaFloats(r, kSfaElems, 31.0f);
    r.I32(source);
    SfaPoints(r, kSfaNodes, 200.0);
}

// Six numbers and then the name. The modulus varies between calls so that the tests can tell which
// material ended up in which slot.
testsupport::RecordBytes& SfaMaterial(testsupport::RecordBytes& r, const std::string& name, double youngs)
{
    r.Class("Material", 2).F64(youngs).F64(youngs / 2).F64(1e6).F64(0.3).F64(2e-4).F64(150.0).Str(name);
    return r;
}

// One group record: three integer flags, the load, then the displacement. It serves the
// golden-bytes test and the keyed group loads of the newer schemas.
testsupport::RecordBytes& SfaRecord(testsupport::RecordBytes& r, Point3i flags, Point3d load, Point3d displacement)
{
    r.Class("AppliedLoadDisplacement", 1).I32(flags.x).I32(flags.y).I32(flags.z);
    r.F64(load.x).F64(load.y).F64(load.z).F64(displacement.x).F64(displacement.y).F64(displacement.z);
    return r;
}

testsupport::RecordBytes& SfaEmptyScrim(testsupport::RecordBytes& r)
{
    r.Class("CFiberScrim", 1).Str("").U8(0).I32(0).I32(0);
    return r;
}

// Loads the bytes into a fresh analysis and checks every byte was read.
std::unique_ptr<FemAnalysis> SfaLoad(const std::vector<BYTE>& bytes)
{
    // The file reads straight from the caller's bytes, so these must stay alive until the load is
    // done. An archive error passes through to the caller, which SfaThrows relies on.
    auto analysis = std::make_unique<FemAnalysis>();
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    analysis->Serialize(ar);
    // Bytes left over mean that the reader skipped a field which the schema holds, even when all
    // the values checked later look right.
    EXPECT_EQ(ar.BytesLeft(), 0u);
    return analysis;
}

bool SfaThrows(const std::vector<BYTE>& bytes)
{
    // Only the archive's own exception counts as a refusal. Any other, such as a failed
    // allocation, escapes and fails the test, so a reader that tries to allocate a damaged count
    // does not pass.
    try {
        SfaLoad(bytes);
    } catch (const CArchiveException&) {
        return true;
    }
    return false;
}

void SfaExpectPoint(const Point3d& p, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
}

} // namespace

TEST(StructAnalysisFEMArchive, NeverConfiguredAnalysisStoresTheGoldenBytes)
{
    StructAnalysisFEM analysis;
    const std::vector<BYTE> golden = testsupport::Golden("analysis/struct/StructAnalysisFEM-default.bin");
    // The golden file is compared with the hand-written record first and the writer's output
    // second. Which of the two fails tells whether the field list here or the writer has moved
    // away from the file.
    EXPECT_EQ(golden, SfaDefaultRecord().b);
    EXPECT_EQ(testsupport::Store(analysis), golden);
}

TEST(StructAnalysisFEMArchive, GroupRecordStoresTheGoldenBytesAndReadsThemBack)
{
    AppliedLoadDisplacement record;
    // The 2 shows that a flag is stored as a whole number; reduced to yes or no it would come back
    // as 1.
    record.SetConstraint(Point3i(1, 0, 2));
    record.SetLoad(Point3d(10.0, -20.0, 300.0));
    record.SetDisplacement(Point3d(0.02, 0.0, -0.5));
    const std::vector<BYTE> golden = testsupport::Golden("analysis/struct/AppliedLoadDisplacement.bin");
    testsupport::RecordBytes hand;
    SfaRecord(hand, Point3i(1, 0, 2), Point3d(10.0, -20.0, 300.0), Point3d(0.02, 0.0, -0.5));
    EXPECT_EQ(golden, hand.b);
    EXPECT_EQ(testsupport::Store(record), golden);

    AppliedLoadDisplacement read;
    testsupport::Load(read, golden);
    EXPECT_EQ(read.GetConstraint().z, 2);
    SfaExpectPoint(read.GetLoad(), 10.0, -20.0, 300.0);
    SfaExpectPoint(read.GetDisplacement(), 0.02, 0.0, -0.5);
}

TEST(StructAnalysisFEMArchive, NeverConfiguredAnalysisKeepsItsMaterialsOutOfTheArchive)
{
    auto mesh = FemLattice(3, 3, 2.0, 3.0, 0.0);
    // The number of materials on the mesh sets the length of the analysis's material list: two
    // here, three in the target below.
    mesh->SetMaterialCount(2);
    StructAnalysisFEM analysis(mesh.release(), "Main", 4.0, 0, false);
    analysis.GetOrthoMats()[0].SetName("Stored nowhere");
    const std::vector<BYTE> bytes = testsupport::Store(analysis);

    auto other = FemLattice(3, 3, 2.0, 3.0, 0.0);
    other->SetMaterialCount(3);
    StructAnalysisFEM target(other.release(), "Other", 0.0, 0, false);
    // Loads over an analysis that already has a name and materials. The name is replaced by the
    // stored one, while the target keeps its own three unnamed materials, since a record without
    // settings holds none.
    testsupport::Load(target, bytes);
    EXPECT_FALSE(target.hasResults());
    EXPECT_EQ(target.GetConstraints(), nullptr);
    ASSERT_EQ(target.GetOrthoMats().size(), 3u);
    EXPECT_EQ(target.GetOrthoMats()[0].GetName(), "");
    EXPECT_EQ(target.GetSailName(), "Main");
    EXPECT_EQ(target.GetNumNodes(), kSfaNodes);
}

TEST(StructAnalysisFEMArchive, ConfiguredAnalysisWithResultsComesBackWhole)
{
    auto mesh = FemLattice(3, 3, 2.0, 3.0, 0.0);
    FemAnalysis analysis(mesh.release(), "Genoa", 7.5, 2, true);
    AppliedLoadDisplacement clew;
    clew.SetLoad(Point3d(0.0, 0.0, 500.0));
    clew.SetConstraint(Point3i(0, 1, 1));
    analysis.SetAppliedLoad(clew, StructAnalysisFEM::GROUP_CLEW);
    std::vector<Material> cloths(2);
    cloths[0].SetName("Warp");
    cloths[1].SetName("Fill");
    // The load array is null; the final loads checked further down come from SetNodeResults
    // instead.
    analysis.SetAnalysisSettingsOrtho(nullptr, 6, 1e-4f, 50.0f, 2, 900.0f, 800.0f, StructAnalysisFEM::STRONG_WIND,
                                      cloths, 0.05f, true);
    // The first function gives the displacements and the second the loads. Load 4 is therefore (4,
    // -4, 8), the value looked for after reading.
    analysis.SetNodeResults([](int i) { return Point3d(0.01 * i, 0.02, 0.0); },
                            [](int i) { return Point3d(i, -i, 2.0 * i); });
    const int e = analysis.GetNumElems();
    analysis.m_vonMises = FemAnalysis::ElementArray(e, 1, [](int k) { return 1000.0 + k; });
    analysis.m_stress1 = FemAnalysis::ElementArray(e, 1, [](int k) { return 900.0 + k; });
    analysis.m_stress2 = FemAnalysis::ElementArray(e, 1, [](int k) { return -5.0 + k; });
    analysis.m_prinAngle = FemAnalysis::ElementArray(e, 1, [](int k) { return 0.1 * k; });
    analysis.m_prinStrain1 = FemAnalysis::ElementArray(e, 1, [](int k) { return 0.001 * k; });
    analysis.m_prinStrain2 = FemAnalysis::ElementArray(e, 1, [](int k) { return -0.001 * k; });
    // Three values for each of the eight elements, 24 in all. The last, at index 23, is checked
    // after the round trip because it would be lost if only one value per element were stored.
    analysis.m_strainComponents = FemAnalysis::ElementArray(e, 3, [](int k) { return 0.0001 * k; });
    analysis.m_strainCorrection = FemAnalysis::ElementArray(e, 3, [](int k) { return 2.0 * k; });
    analysis.m_wrinklingAmount = FemAnalysis::ElementArray(e, 1, [](int k) { return k % 2; });
    analysis.m_wrinklingDirection = FemAnalysis::ElementArray(e, 1, [](int k) { return 0.5 * k; });
    float prestress[3 * kSfaElems];
    for (int k = 0; k < 3 * kSfaElems; ++k)
        prestress[k] = 10.0f * static_cast<float>(k);
    analysis.SetPreStress(prestress, kSfaElems);
    const float battens[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Twelve floats for two segments, six to a segment. The setter takes a pointer to non-const,
    // hence the cast.
    analysis.SetBattenPreStress(const_cast<float*>(battens), 2);
    analysis.SetHalyardPos(StructAnalysisFEM::HALYARD_NODE);
    analysis.SetAeroSheetingAngle(9.25);
    analysis.SetRigAnalysisHalyardLoad(Point3d(1.0, 2.0, 3.0));
    analysis.SetUseMastBendDisplacement(true);
    analysis.SetUseLuffSlides(true);
    analysis.SetBattensEnabled(false);
    // Asked for, but with no model to store: read back as not asked for.
    analysis.SetUseLuffSag(true);

    const std::vector<BYTE> bytes = testsupport::Store(analysis);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(bytes);
    // Storing what was read must give the same bytes again. This covers the stored fields that
    // have no check of their own below.
    EXPECT_EQ(testsupport::Store(*read), bytes);
    EXPECT_TRUE(read->hasResults());
    EXPECT_EQ(read->GetMode(), STRUCT_ORTHOTROPIC);
    EXPECT_EQ(read->GetSolver(), 2);
    EXPECT_EQ(read->GetNumSteps(), 6);
    EXPECT_EQ(read->GetDamping(), 50.0);
    EXPECT_EQ(read->GetMinErr(), static_cast<double>(1e-4f));
    EXPECT_EQ(read->GetLoadSource(), StructAnalysisFEM::STRONG_WIND);
    ASSERT_EQ(read->GetOrthoMats().size(), 2u);
    EXPECT_EQ(read->GetOrthoMats()[1].GetName(), "Fill");
    EXPECT_EQ(read->GetClewConstraint().y, 1);
    SfaExpectPoint(read->GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).GetLoad(), 0.0, 0.0, 500.0);
    SfaExpectPoint(read->GetFinalLoads()[4], 4.0, -4.0, 8.0);
    EXPECT_EQ(read->m_strainComponents[3 * kSfaElems - 1], analysis.m_strainComponents[3 * kSfaElems - 1]);
    int count = 0;
    const std::unique_ptr<float[]> batten(read->GetBattenPreStress(count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(batten[11], 12.0f);
    EXPECT_EQ(read->GetHalyardPos(), StructAnalysisFEM::HALYARD_NODE);
    EXPECT_EQ(read->GetRigMountIndex(), 2);
    EXPECT_EQ(read->GetAeroSheetingAngle(), 9.25);
    EXPECT_EQ(read->GetPrex(), 900.0f);
    EXPECT_TRUE(read->GetFisherman());
    EXPECT_TRUE(read->GetUseLuffSlides());
    EXPECT_FALSE(read->GetBattensEnabled());
    EXPECT_FALSE(read->GetUseLuffSag());
}

TEST(StructAnalysisFEMArchive, LuffSagModelIsStoredWithItsTensionAndReadIntoANewModel)
{
    FemAnalysis analysis(FemLattice(3, 3, 2.0, 3.0, 0.0).release(), "Genoa", 0.0, 0, false);
    // A model must be in place, or the request would be stored as not asked for, as the round trip
    // above shows.
    analysis.m_luffSagModel.reset(new CBeamAnalysisNew());
    analysis.SetUseLuffSag(true);
    analysis.SetLuffSagForestayTension(true);
    analysis.SetLuffSagForestayTensionVal(4200.0);
    const std::vector<BYTE> bytes = testsupport::Store(analysis);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(bytes);
    EXPECT_TRUE(read->GetUseLuffSag());
    // The target started without a model, so the reader must have created this one.
    EXPECT_NE(read->GetLuffSagModel(), nullptr);
    EXPECT_TRUE(read->GetLuffSagForestayTension());
    EXPECT_EQ(read->GetLuffSagForestayTensionVal(), 4200.0);
    EXPECT_EQ(testsupport::Store(*read), bytes);
    // Not asked for: the model stays out and so does its tension.
    analysis.SetUseLuffSag(false);
    const std::unique_ptr<FemAnalysis> without = SfaLoad(testsupport::Store(analysis));
    EXPECT_EQ(without->GetLuffSagModel(), nullptr);
    // The analysis being stored still holds 4200. The value is left out together with the model,
    // so the fresh analysis keeps its zero.
    EXPECT_EQ(without->GetLuffSagForestayTensionVal(), 0.0);
}

TEST(StructAnalysisFEMArchive, Schema3SetsTheModeSolverAndStepsItDoesNotHold)
{
    testsupport::RecordBytes r = SfaPrefix(3);
    // Sheeting angle, name and the results block are all this schema holds. The mode, solver,
    // steps, damping and smallest error checked below are therefore supplied by the reader.
    r.F64(12.5).Str("Old main");
    SfaResultsBlock(r, 1);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
    EXPECT_EQ(read->GetMode(), STRUCT_ISOTROPIC);
    EXPECT_EQ(read->GetSolver(), 3);
    EXPECT_EQ(read->GetSolverText(), "Fast");
    EXPECT_EQ(read->GetNumSteps(), 0);
    EXPECT_EQ(read->GetDamping(), 100.0);
    EXPECT_EQ(read->GetMinErr(), 1e-6);
    EXPECT_TRUE(read->hasResults());
    EXPECT_EQ(read->GetLoadSource(), StructAnalysisFEM::MEDIUM_WIND);
    EXPECT_EQ(read->GetSheetingAngle(), 12.5);
    SfaExpectPoint(read->GetDeformedMeshNodes()[8], 108.0, 0.5, -8.0);
    SfaExpectPoint(read->GetLoads()[2], 202.0, 0.5, -2.0);
    EXPECT_EQ(read->m_prinAngle[7], 38.0f);
    // The nodal loads in the results block and the final loads are separate arrays. This schema
    // has the first alone, so the second must stay null.
    EXPECT_EQ(read->GetFinalLoads(), nullptr);
}

TEST(StructAnalysisFEMArchive, Schema8OrthotropicReadsFourNamesAndFourMaterialsWithoutACount)
{
    testsupport::RecordBytes r = SfaPrefix(8);
    r.F64(0.0).Str("Ortho");
    SfaResultsBlock(r, 3);
    r.U8(1);
    // Schema 8 has the final loads, behind the flag above. Starting them at 300 keeps them apart
    // from the nodal loads, which start at 200.
    SfaPoints(r, kSfaNodes, 300.0);
    // Mode 1, solver 2, the setting never read (here 99), 4 steps.
    r.I32(1).I32(2).I32(99).I32(4);
    // These four names have to be read to reach what follows, but they are not kept: the name of
    // material 3 must come out as "Patch", from the material record, and not as "d".
    r.Str("a").Str("b").Str("c").Str("d");
    r.U8(1);
    for (int i = 0; i < kSfaNodes; ++i)
        r.I32(i % 2).I32(1).I32(0);
    // Four materials follow one another with no count before them, so the reader has to know the
    // number. The differing moduli prove the order: the third must read 3e9.
    SfaMaterial(r, "Warp", 1e9);
    SfaMaterial(r, "Fill", 2e9);
    SfaMaterial(r, "Bias", 3e9);
    SfaMaterial(r, "Patch", 4e9);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
    EXPECT_EQ(read->GetMode(), STRUCT_ORTHOTROPIC);
    EXPECT_EQ(read->GetSolver(), 2);
    EXPECT_EQ(read->GetNumSteps(), 4);
    ASSERT_EQ(read->GetOrthoMats().size(), 4u);
    EXPECT_EQ(read->GetOrthoMatName(3), "Patch");
    EXPECT_EQ(read->GetOrthoMats()[2].GetYoungs(), 3e9);
    // The holds alternate in x with the node number, so neighbouring nodes 3 and 4 read 1 and 0.
    // Reading one integer too many or too few would break the pattern.
    EXPECT_EQ(read->GetConstraints()[3].x, 1);
    EXPECT_EQ(read->GetConstraints()[4].x, 0);
    SfaExpectPoint(read->GetFinalLoads()[1], 301.0, 0.5, -1.0);
    // Wrinkling came with schema 9, the group loads with 10.
    EXPECT_EQ(read->GetWrinklingAlpha(), 0.01f);
    EXPECT_TRUE(read->GetAppliedLoads().empty());
}

TEST(StructAnalysisFEMArchive, Schema12ReadsTheOlderGroupLoads)
{
    testsupport::RecordBytes r = SfaPrefix(12);
    r.F64(0.0).Str("Older").U8(0);
    // Mode, solver, unread setting and steps, then the holds flag. Unlike schema 16, this schema
    // has no damping or smallest error between them.
    r.I32(0).I32(1).I32(10).I32(3);
    r.U8(1);
    // Holds: the luff's middle node (3) x and y, the clew (2) y and z, the head (6) all.
    const Point3i holds[kSfaNodes] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 0}, {0, 0, 0},
                                      {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}};
    for (const Point3i& h : holds)
        r.I32(h.x).I32(h.y).I32(h.z);
    // Isotropic mode stores a single material and no count.
    SfaMaterial(r, "Dacron", 5e8);
    r.Put<float>(0.01f).U8(0);
    // Four records: clew, head, clew again, tack; the int after each is never read.
    r.U8(1).F64(0).F64(0).F64(500).I32(7);
    // The position in the list, not a key, says which group a record belongs to. Both clew records
    // count: 500 + 250 = 750 in z.
    r.U8(0).F64(1).F64(2).F64(900).I32(7);
    r.U8(1).F64(0).F64(0).F64(250).I32(7);
    r.U8(0).F64(4).F64(5).F64(6).I32(7);
    r.F64(3.5);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
    EXPECT_EQ(read->GetIsoMatName(), "Dacron");
    EXPECT_EQ(read->GetAeroSheetingAngle(), 3.5);
    // Four records become six groups. The luff, foot and leech have no record here and are created
    // with the holds found on their edges.
    ASSERT_EQ(read->GetAppliedLoads().size(), 6u);
    SfaExpectPoint(read->GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).GetLoad(), 0.0, 0.0, 750.0);
    SfaExpectPoint(read->GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).GetLoad(), 1.0, 2.0, 900.0);
    SfaExpectPoint(read->GetAppliedLoad(StructAnalysisFEM::GROUP_TACK).GetLoad(), 4.0, 5.0, 6.0);
    // The holds are taken from one node for each group: 3 for the luff, 1 for the foot, 2 for the
    // clew, 6 for the head, 5 for the leech and 0 for the tack. Except for the free tack the
    // patterns all differ, so a group reading the wrong node fails.
    const std::pair<int, Point3i> expected[] = {
        {StructAnalysisFEM::GROUP_LUFF, {1, 1, 0}},  {StructAnalysisFEM::GROUP_FOOT, {0, 0, 1}},
        {StructAnalysisFEM::GROUP_CLEW, {0, 1, 1}},  {StructAnalysisFEM::GROUP_HEAD, {1, 1, 1}},
        {StructAnalysisFEM::GROUP_LEECH, {1, 0, 0}}, {StructAnalysisFEM::GROUP_TACK, {0, 0, 0}},
    };
    for (const auto& [group, flags] : expected) {
        const Point3i c = read->GetAppliedLoad(group).GetConstraint();
        EXPECT_EQ(c.x, flags.x) << group;
        EXPECT_EQ(c.y, flags.y) << group;
        EXPECT_EQ(c.z, flags.z) << group;
    }
}

TEST(StructAnalysisFEMArchive, MaterialNamesAreReadUpToSchema10AndNotFrom11)
{
    // Schemas 9 to 11 in both modes: names (one isotropic, four orthotropic) up to 10,
    // holds, the materials (a count from 11), wrinkling, and the older group loads
    // from 10; SfaLoad checks that every byte was read.
    for (int schema : {9, 10, 11}) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "schema " << schema << " mode " << mode);
            const bool ortho = mode == 1;
            testsupport::RecordBytes r = SfaPrefix(schema);
            r.F64(0.0).Str("Named").U8(0);
            // The 99 is the setting that is not read; it must be stepped over without affecting
            // the solver or the 4 steps after it.
            r.I32(mode).I32(2).I32(99).I32(4);
            if (schema <= 10)
                for (int i = 0; i < (ortho ? 4 : 1); ++i)
                    r.Str("name");
            r.U8(1);
            for (int i = 0; i < kSfaNodes; ++i)
                r.I32(i % 2).I32(1).I32(0);
            if (ortho) {
                // The material count appears from schema 11. Before that the reader has to assume
                // four, as with schema 8.
                if (schema >= 11)
                    r.I32(4);
                SfaMaterial(r, "Warp", 1e9);
                SfaMaterial(r, "Fill", 2e9);
                SfaMaterial(r, "Bias", 3e9);
                SfaMaterial(r, "Patch", 4e9);
            } else {
                SfaMaterial(r, "Dacron", 5e8);
            }
            r.Put<float>(0.05f).U8(1);
            // The record ends with these loads or, for schema 9, before them. The aerodynamic
            // sheeting angle that closes the schema 12 record is absent up to 11, and writing it
            // here would leave bytes unread.
            if (schema >= 10) {
                r.U8(1).F64(0).F64(0).F64(500).I32(7);
                r.U8(0).F64(1).F64(2).F64(900).I32(7);
                r.U8(1).F64(0).F64(0).F64(250).I32(7);
                r.U8(0).F64(4).F64(5).F64(6).I32(7);
            }
            const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
            EXPECT_EQ(read->GetMode(), ortho ? STRUCT_ORTHOTROPIC : STRUCT_ISOTROPIC);
            EXPECT_EQ(read->GetSolver(), 2);
            EXPECT_EQ(read->GetNumSteps(), 4);
            EXPECT_EQ(read->GetConstraints()[3].x, 1);
            EXPECT_EQ(read->GetConstraints()[4].y, 1);
            if (ortho) {
                ASSERT_EQ(read->GetOrthoMats().size(), 4u);
                EXPECT_EQ(read->GetOrthoMatName(0), "Warp");
                EXPECT_EQ(read->GetOrthoMats()[3].GetYoungs(), 4e9);
            } else {
                EXPECT_EQ(read->GetIsoMatName(), "Dacron");
                EXPECT_EQ(read->GetIsoMaterial().GetYoungs(), 5e8);
            }
            EXPECT_EQ(read->GetWrinklingAlpha(), 0.05f);
            EXPECT_TRUE(read->GetWrinklingEnabled());
            if (schema >= 10) {
                ASSERT_EQ(read->GetAppliedLoads().size(), 6u);
                SfaExpectPoint(read->GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).GetLoad(), 0.0, 0.0, 750.0);
            } else {
                EXPECT_TRUE(read->GetAppliedLoads().empty());
            }
        }
    }
}

TEST(StructAnalysisFEMArchive, OlderGroupLoadsOfAMeshWithoutEdgesLeaveThoseGroupsFree)
{
    // An absent mesh has no edge lists: the groups read from them take no holds
    // instead of reading outside the lists.
    testsupport::RecordBytes r;
    // The zero after the mesh's class record says that there is no mesh data, so the analysis has
    // no nodes, no elements and no edge lists.
    r.Class("StructAnalysisFEM", 12).Class("CM2Mesh", 17).U8(0);
    r.F64(0.0).Str("").U8(0);
    r.I32(0).I32(3).I32(10).I32(0);
    // The holds flag is set, but with no nodes there are no holds to follow; the material comes
    // next.
    r.U8(1);
    SfaMaterial(r, "Dacron", 5e8);
    r.Put<float>(0.01f).U8(0);
    for (int i = 0; i < 4; ++i)
        r.U8(1).F64(0).F64(0).F64(100).I32(0);
    r.F64(0.0);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
    // All six groups are still created, and the two clew records still add up to 200. Only the
    // holds that would have come from the mesh are missing.
    ASSERT_EQ(read->GetAppliedLoads().size(), 6u);
    EXPECT_EQ(read->GetAppliedLoad(StructAnalysisFEM::GROUP_LUFF).GetConstraint().x, 0);
    SfaExpectPoint(read->GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).GetLoad(), 0.0, 0.0, 200.0);
}

TEST(StructAnalysisFEMArchive, Schema16ReadsPreStressBattensAndTheScrim)
{
    testsupport::RecordBytes r = SfaPrefix(16);
    r.F64(0.0).Str("Sixteen");
    SfaResultsBlock(r, 0);
    // No final loads. The pre-stress and batten blocks that follow have a flag each; strain and
    // wrinkling flags do not exist in this schema and must not be read.
    r.U8(0);
    r.U8(1);
    // Three floats for each of eight elements, so the last is 500 + 23 = 523.
    SfaFloats(r, 3 * kSfaElems, 500.0f);
    // The batten block carries its own count, since its length does not follow from the number of
    // nodes or elements. Two segments take 12 floats, 40 to 51.
    r.U8(1).I32(2);
    SfaFloats(r, 12, 40.0f);
    // Damping and smallest error are present here, after the steps, so 25 and 1e-3 must replace
    // the reader's defaults of 100 and 1e-6.
    r.I32(2).I32(1).I32(10).I32(8).F64(25.0).F64(1e-3);
    r.U8(0).Put<float>(0.03f).U8(0);
    // The older group loads, all empty.
    for (int i = 0; i < 4; ++i)
        r.U8(0).F64(0).F64(0).F64(0).I32(0);
    r.F64(2.0).I32(1).I32(1);
    r.Class("CFiberScrim", 1).Str("Scrim X").U8(1).I32(1).Str("Kevlar").I32(0);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
    EXPECT_EQ(read->GetMode(), STRUCT_FIBER);
    EXPECT_EQ(read->GetDamping(), 25.0);
    EXPECT_EQ(read->GetMinErr(), 1e-3);
    EXPECT_EQ(read->GetRigMountIndex(), 1);
    EXPECT_EQ(read->GetHalyardPos(), StructAnalysisFEM::HALYARD_HEAD_LUFF);
    EXPECT_EQ(read->GetFiberScrim().GetName(), "Scrim X");
    int count = 0;
    const std::unique_ptr<float[]> prestress(read->GetPreStress(count));
    ASSERT_EQ(count, kSfaElems);
    EXPECT_EQ(prestress[23], 523.0f);
    const std::unique_ptr<float[]> battens(read->GetBattenPreStress(count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(battens[11], 51.0f);
    EXPECT_FALSE(read->GetHasStrainData());
}

TEST(StructAnalysisFEMArchive, Schema19ReadsStrainsAndTheKeyedGroupLoads)
{
    testsupport::RecordBytes r = SfaPrefix(19);
    r.F64(0.0).Str("Nineteen");
    SfaResultsBlock(r, 3);
    // The strain flag stands before the final loads flag, not at the end of the block. The second
    // strain starts at -0.5, so element 7 reads 6.5.
    r.U8(1);
    SfaFloats(r, kSfaElems, 0.5f);
    SfaFloats(r, kSfaElems, -0.5f);
    // No final loads, no pre-stress and no battens.
    r.U8(0).U8(0).U8(0);
    r.I32(0).I32(3).I32(10).I32(1).F64(100.0).F64(1e-6);
    r.U8(0).Put<float>(0.01f).U8(0);
    // Group loads are now counted and keyed, so their order no longer matters and absent groups
    // take no room. Key 3 is where the halyard load of 1200 is read from, and key 5 is the tack.
    // The analysis must end up with these two groups and not with all six.
    r.I32(2);
    r.I32(3);
    SfaRecord(r, Point3i(0, 0, 1), Point3d(0, 0, 1200), Point3d());
    r.I32(5);
    SfaRecord(r, Point3i(1, 1, 1), Point3d(), Point3d(0.01, 0, 0));
    r.F64(0.0).I32(0).I32(2);
    SfaEmptyScrim(r);
    r.U8(0);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
    EXPECT_TRUE(read->GetHasStrainData());
    int n = 0;
    const std::unique_ptr<double[]> strain2(read->GetPrinStrain2(n));
    EXPECT_EQ(strain2[7], 6.5);
    EXPECT_EQ(read->GetHalyardLoad(), 1200.0);
    SfaExpectPoint(read->GetAppliedLoad(StructAnalysisFEM::GROUP_TACK).GetDisplacement(), 0.01, 0.0, 0.0);
    EXPECT_EQ(read->GetAppliedLoads().size(), 2u);
    EXPECT_FALSE(read->GetUseLuffSag());
    // The pre-stress defaults are not in this schema, so the analysis keeps its own 10000.
    EXPECT_EQ(read->GetPrex(), 10000.0f);
}

TEST(StructAnalysisFEMArchive, Schema22ReadsWrinklesPreStressDefaultsAndTheRigHalyardLoad)
{
    testsupport::RecordBytes r = SfaPrefix(22);
    r.F64(0.0).Str("TwentyTwo");
    SfaResultsBlock(r, 3);
    // Strains, final loads, pre-stress and battens are all absent. The flag after them opens the
    // wrinkling block.
    r.U8(0).U8(0).U8(0).U8(0);
    r.U8(1);
    // The block starts with three values per element, then has one amount and one direction each.
    // Element 2 must therefore pair 60 + 2 with 70 + 2.
    SfaFloats(r, 3 * kSfaElems, 0.0f);
    SfaFloats(r, kSfaElems, 60.0f);
    SfaFloats(r, kSfaElems, 70.0f);
    r.I32(4).I32(3).I32(10).I32(1).F64(100.0).F64(1e-6);
    r.U8(0).Put<float>(0.01f).U8(1);
    r.I32(0);
    r.F64(0.0).I32(0).I32(0);
    SfaEmptyScrim(r);
    // After the luff-sag flag come the two pre-stress defaults and the rig's halyard load. The
    // mast-bend flag is not stored yet, so it must stay off.
    r.U8(0).Put<float>(1500.0f).Put<float>(2500.0f).F64(10).F64(-20).F64(3000);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
    EXPECT_EQ(read->GetMode(), STRUCT_UD_TAPE);
    EXPECT_EQ(read->GetPrey(), 2500.0f);
    SfaExpectPoint(read->GetRigAnalysisHalyardLoad(), 10.0, -20.0, 3000.0);
    int n = 0;
    const std::unique_ptr<Point2d[]> wrinkles(read->GetWrinkleData(n));
    ASSERT_EQ(n, kSfaElems);
    EXPECT_EQ(wrinkles[2].x, 62.0);
    EXPECT_EQ(wrinkles[2].y, 72.0);
    EXPECT_FALSE(read->GetUseMastBendDisplacement());
}

TEST(StructAnalysisFEMArchive, Schema27ReadsStrainComponentsAndTheLastFlags)
{
    testsupport::RecordBytes r = SfaPrefix(27);
    r.F64(0.0).Str("Current");
    SfaResultsBlock(r, 4);
    // Five absent blocks, wrinkling being the fifth; the sixth flag opens the strain components,
    // three to an element, whose last value is 0.25 + 23.
    r.U8(0).U8(0).U8(0).U8(0).U8(0);
    r.U8(1);
    SfaFloats(r, 3 * kSfaElems, 0.25f);
    r.I32(2).I32(3).I32(10).I32(1).F64(100.0).F64(1e-6);
    r.U8(0).Put<float>(0.01f).U8(0);
    r.I32(0);
    r.F64(0.0).I32(0).I32(0);
    SfaEmptyScrim(r);
    r.U8(0).Put<float>(1.0f).Put<float>(2.0f).F64(0).F64(0).F64(0);
    // Mast bend, luff slides, fisherman and battens, in that order. Each is the opposite of what a
    // default analysis stores, so a flag that is not read shows up.
    r.U8(1).U8(1).U8(1).U8(0);
    const std::unique_ptr<FemAnalysis> read = SfaLoad(r.b);
    EXPECT_EQ(read->GetLoadSourceText(), "VTK");
    EXPECT_TRUE(read->GetHasNonPrincipalStrainData());
    EXPECT_EQ(read->m_strainComponents[23], 23.25f);
    EXPECT_TRUE(read->GetUseMastBendDisplacement());
    EXPECT_TRUE(read->GetUseLuffSlides());
    EXPECT_TRUE(read->GetFisherman());
    EXPECT_FALSE(read->GetBattensEnabled());
}

TEST(StructAnalysisFEMArchive, DamagedRecordsRaiseTheArchiveErrorBeforeAllocating)
{
    // A huge material count, a huge batten count, a huge group count: each refused
    // against the bytes left.
    testsupport::RecordBytes materials = SfaPrefix(27);
    materials.F64(0.0).Str("").U8(0).I32(1).I32(3).I32(10).I32(0).F64(100.0).F64(1e-6).U8(1);
    for (int i = 0; i < kSfaNodes; ++i)
        materials.I32(0).I32(0).I32(0);
    // The holds above have to be complete, or the record would fail before this count is reached
    // and the test would prove nothing about it.
    materials.I32(0x7FFFFFFF);
    EXPECT_TRUE(SfaThrows(materials.b));

    testsupport::RecordBytes battens = SfaPrefix(27);
    battens.F64(0.0).Str("");
    SfaResultsBlock(battens, 3);
    // The first three zeros skip strains, final loads and pre-stress. At six floats to a segment
    // this count asks for 6442450944 floats, a number that does not fit in 32 bits, so a size
    // worked out in that width could wrap round to something that looks possible.
    battens.U8(0).U8(0).U8(0).U8(1).I32(0x40000000);
    EXPECT_TRUE(SfaThrows(battens.b));

    testsupport::RecordBytes negative = SfaPrefix(27);
    negative.F64(0.0).Str("");
    SfaResultsBlock(negative, 3);
    // A negative count has to be refused as well; a comparison against the upper limit alone would
    // let it through.
    negative.U8(0).U8(0).U8(0).U8(1).I32(-2);
    EXPECT_TRUE(SfaThrows(negative.b));

    testsupport::RecordBytes groups = SfaPrefix(27);
    groups.F64(0.0).Str("").U8(0).I32(0).I32(3).I32(10).I32(0).F64(100.0).F64(1e-6).U8(0);
    groups.Put<float>(0.01f).U8(0).I32(50000000);
    EXPECT_TRUE(SfaThrows(groups.b));

    // Every cut of a whole record fails cleanly.
    auto mesh = FemLattice(3, 3, 2.0, 3.0, 0.0);
    FemAnalysis full(mesh.release(), "Cut", 0.0, 0, false);
    full.SetAnalysisSettingsFib(nullptr, 1, 1e-6f, 100.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, 0.01f,
                                false);
    full.SetNodeResults([](int) { return Point3d(); }, [](int) { return Point3d(1, 1, 1); });
    const std::vector<BYTE> whole = testsupport::Store(full);
    // The cuts run from the empty record to just short of the whole. A step of 7 shares no factor
    // with the 4 and 8 byte fields, so the cuts fall inside fields as well as between them.
    for (size_t cut = 0; cut < whole.size(); cut += 7)
        EXPECT_TRUE(SfaThrows(std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<long>(cut)))) << cut;
}

TEST(StructAnalysisFEMArchive, AMountBelowTheFirstMastOrStayIsRefused)
{
    // The rig's look-ups step one either side of the index, which no mount below 0 can
    // take; any mount from 0 up reads back as it was stored.
    for (const int mount : {INT_MIN, -1, 0, 3, INT_MAX}) {
        // Storing accepts any mount; the refusal belongs to the reader. That is how records with a
        // negative mount can be made here with the real writer.
        FemAnalysis stored(FemLattice(3, 3, 2.0, 3.0, 0.0).release(), "Mounted", 0.0, mount, false);
        const std::vector<BYTE> bytes = testsupport::Store(stored);
        if (mount < 0) {
            EXPECT_TRUE(SfaThrows(bytes)) << mount;
            continue;
        }
        EXPECT_EQ(SfaLoad(bytes)->GetRigMountIndex(), mount);
    }
}

TEST(StructAnalysisFEMArchive, ResultsOverAMeshWithoutNodesAreReadPastAndNotKept)
{
    // The mesh's reader refuses corners outside its nodes, but a mesh of no nodes has
    // no corners to read: a results flag over it is no result. What follows still reads,
    // and the analysis stores as the never-configured one.
    const std::unique_ptr<FemAnalysis> read = SfaLoad(SfaDefaultRecord(true).b);
    EXPECT_FALSE(read->hasResults());
    EXPECT_EQ(read->GetDeformedMeshNodes(), nullptr);
    // The results flag, the load source and the six flags after it shrink to the single zero byte
    // of an analysis without results; the rest of the record is unchanged.
    EXPECT_EQ(testsupport::Store(*read), SfaDefaultRecord().b);
}
