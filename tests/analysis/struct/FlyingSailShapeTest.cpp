// The flying sail shape: the design measured on a run's displaced mesh (lengths, tack
// height, edge curves, section shapes, twist and roach), its drawing, section table and
// archive form, on hand-built meshes and on the reference main's result.
#include "analysis/struct/CFlyingSailShape.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "examples/reference/ReferenceDesigns.h"
#include "exchange/CDXFRenderer.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/ReportedAngle.h"
#include "geometry/curves/CEditableCurve.h"
#include "molds/CM2Mesh.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "StructAeroFixtures.h"
#include "StructFemFixtures.h"
#include "StructFlyingFixtures.h"
#include "support/ArchiveBytes.h"
#include "support/FileReaders.h"
#include "support/GlFixture.h"
#include "support/RecordBytes.h"
#include "support/RecordingMeshWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using structtest::FemAnalysis;
using structtest::FemLattice;
using structtest::StructHandMesh;

// A 3 x 3 lattice of 2 m by 3 m standing on its tack at height tackZ, of the given type,
// wrapped in an analysis whose nodes moved by shift(node position).
template <class Shift>
std::unique_ptr<FemAnalysis> FssLattice(CBasicSail::SailType_t type, double tackZ, Shift&& shift)
{
    auto mesh = FemLattice(3, 3, 2.0, 3.0, 0.0);
    mesh->m_sailType = type;
    for (int i = 0; i < mesh->GetNumNodes(); ++i)
        mesh->GetNodes3d()[i].z += tackZ;
    auto a = std::make_unique<FemAnalysis>(mesh.release(), "Lattice", 0.0, 0, false);
    const Point3d* nodes = a->GetStartingMesh()->GetNodes3d();
    a->SetNodeResults([&](int i) { return shift(i, nodes[i]); }, [](int) { return Point3d(); });
    return a;
}

// One triangle: tack, clew 2 m aft, head 3 m up; every cut has two points.
std::unique_ptr<FemAnalysis> FssTriangle(double yPerX)
{
    std::vector<Point3d> nodes = {{0, 0, 0}, {2, 0, 0}, {0, 0, 3}};
    auto mesh = std::make_unique<StructHandMesh>(nodes, std::vector<std::array<int, 3>>{{{0, 1, 2}}});
    mesh->SetCorners(0, 1, 2, 2);
    mesh->GetFootNodeVec() = {0, 1};
    mesh->GetLeechNodeVec() = {1, 2};
    mesh->GetHeadNodeVec() = {2};
    mesh->GetLuffNodeVec() = {2, 0};
    auto a = std::make_unique<FemAnalysis>(mesh.release(), "Triangle", 0.0, 0, false);
    a->SetNodeResults([&](int i) { return Point3d(0, yPerX * nodes[static_cast<size_t>(i)].x, 0); },
                      [](int) { return Point3d(); });
    return a;
}

struct FssSectionValues {
    double position, camber, draft, twist, entry, exit, entryMag, exitMag, midMag;
    int roach;
};

FssSectionValues FssValues(const CSailSection& s)
{
    return {s.GetPosition(), s.GetCamber(),   s.GetDraft(),   s.GetTwist(), s.GetEntryA(),
            s.GetExitA(),    s.GetEntryMag(), s.GetExitMag(), s.GetMidMag(), s.GetRoach()};
}

} // namespace

TEST(FlyingSailShape, TwoPointCutsKeepTheShapeButTakeTwistAndSectionsOutsideTheLuffKeepAll)
{
    // The flying chord turns slightly to negative y: a twist just under 360 degrees.
    const auto a = FssTriangle(-0.01);
    auto sail = std::make_unique<CBasicSail>();
    std::vector<CSailSection*>& sections = sail->GetSections();
    ASSERT_EQ(sections.size(), 6u);
    sections[1]->SetPosition(1.2);
    sections[2]->SetPosition(-0.1);
    std::vector<FssSectionValues> before;
    for (const CSailSection* s : sections)
        before.push_back(FssValues(*s));

    CFlyingSailShape shape;
    shape.BuildShape(a.get(), sail.release(), nullptr);
    const std::vector<CSailSection*>& after = shape.GetSailData()->GetSections();
    // Positions 0, 0.6, 0.8 and 1 are measured.
    EXPECT_EQ(shape.GetDesignSectionCurves().size(), 4u);
    EXPECT_EQ(shape.GetFlyingSectionCurves().size(), 4u);
    const double underTurn = 360.0 - std::atan(0.01) * modelunits::kDegreesPerRadian;
    for (size_t i = 0; i < after.size(); ++i) {
        const FssSectionValues got = FssValues(*after[i]);
        const FssSectionValues& was = before[i];
        EXPECT_EQ(got.camber, was.camber) << i;
        EXPECT_EQ(got.draft, was.draft) << i;
        EXPECT_EQ(got.entry, was.entry) << i;
        EXPECT_EQ(got.exit, was.exit) << i;
        EXPECT_EQ(got.entryMag, was.entryMag) << i;
        EXPECT_EQ(got.midMag, was.midMag) << i;
        if (i == 1 || i == 2) {
            EXPECT_EQ(got.twist, was.twist) << i;
        } else if (i == 3 || i == 4) {
            EXPECT_NEAR(got.twist, underTurn, 1e-9) << i;
        } else if (i == 5) { // the head is one node: no chord
            EXPECT_EQ(got.twist, 0.0);
        }
        EXPECT_EQ(got.roach, 0) << i;
    }
}

TEST(FlyingSailShape, ValuesTheCutsDidNotMeasureAreLeftOutOfTheTable)
{
    // The triangle's cuts have two points: no shape anywhere, a twist where the flying
    // chord is; sections outside the luff and the one-node head measure nothing. The
    // sail still holds the design's values there; the table must not pass them off.
    const auto a = FssTriangle(-0.01);
    auto sail = std::make_unique<CBasicSail>();
    sail->GetSections()[1]->SetPosition(1.2);
    sail->GetSections()[2]->SetPosition(-0.1);
    CFlyingSailShape shape;
    shape.BuildShape(a.get(), sail.release(), nullptr);
    std::ostringstream table;
    shape.WriteSectionDataCSV(table);
    std::istringstream rows(table.str());
    std::string row;
    std::getline(rows, row);
    const bool twistMeasured[6] = {true, false, false, true, true, false};
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(shape.IsShapeMeasured(k));
        EXPECT_EQ(shape.IsTwistMeasured(k), twistMeasured[k]);
        ASSERT_TRUE(std::getline(rows, row));
        std::vector<std::string> cells;
        std::istringstream split(row);
        for (std::string cell; std::getline(split, cell, ',');)
            cells.push_back(cell);
        ASSERT_EQ(cells.size(), 8u) << row;
        // Camber, draft, entry and exit angle empty; the twist only where unmeasured.
        for (size_t c : {1u, 2u, 4u, 5u})
            EXPECT_EQ(cells[c], " ") << row;
        EXPECT_EQ(cells[3] == " ", !twistMeasured[k]) << row;
    }

    // A lattice cut through several nodes at every height measures every section.
    auto lattice = FemLattice(5, 5, 2.0, 3.0, 0.2);
    auto bellied = std::make_unique<FemAnalysis>(lattice.release(), "Lattice", 0.0, 0, false);
    bellied->SetNodeResults([](int) { return Point3d(); }, [](int) { return Point3d(); });
    CFlyingSailShape measured;
    measured.BuildShape(bellied.get(), new CBasicSail(), nullptr);
    const std::vector<CSailSection*>& sections = measured.GetSailData()->GetSections();
    for (size_t k = 0; k < sections.size(); ++k) {
        EXPECT_TRUE(measured.IsShapeMeasured(k)) << k;
        EXPECT_TRUE(measured.IsTwistMeasured(k)) << k;
    }
}

TEST(FlyingSailShape, ADegenerateFlyingMeshWithinReachGivesNoShapeNoSectionCanTake)
{
    // The foot blown onto the tack, a few nodes to within a hair of it: the low cuts are
    // chords of nothing, whose fit gives a camber and angles no section can take.
    auto mesh = FemLattice(3, 3, 2.0, 3.0, 0.2);
    mesh->m_sailType = CBasicSail::Main;
    mesh->GetLuffNodeVec() = {6, 3, 7, 3, 7, 3, 7, 3, 7, 3, -1};
    mesh->GetLeechNodeVec() = {2, 5, 1, 5, 1, 5, 1, 5, 1, 5, -1};
    mesh->GetFootNodeVec() = {0, 4, 1, 5, 2};
    mesh->GetHeadNodeVec() = {8, 4, 7, 3, 6};
    auto a = std::make_unique<FemAnalysis>(mesh.release(), "Degenerate", 7.5, 0, false);
    a->SetNodeResults([](int) { return Point3d(); }, [](int) { return Point3d(); });
    std::vector<Point3d> flown = {{0, 0, 1.0609978955320427e-313},
                                  {1.9762625833649862e-323, 0, 6.3659873728958169e-314},
                                  {1.4853970538733169e-313, 0, 0},
                                  {1.4853970538239103e-313, 2.9643938750474793e-323, 0},
                                  {8.4879831638610893e-314, 1.6975966330192507e-313, 2.02},
                                  {0.02, 0, 0.03},
                                  {0.02, 1.75, 1.04},
                                  {0.22, 1.5, 2.05},
                                  {0.02, 1.5, 0.06}};
    a->SetDeformedMesh(flown.data(), static_cast<int>(flown.size()));
    const std::unique_ptr<CRigData> rig = referencedesigns::MakeRig();
    CFlyingSailShape shape(a.get(), rig.get());
    ASSERT_NE(shape.GetSailData(), nullptr);

    // The foot's and the head's cuts (a camber of 2e11 % and a tangent that is no number)
    // give no shape; the cuts between them do. Every section holds what a section takes.
    const std::vector<CSailSection*>& after = shape.GetSailData()->GetSections();
    ASSERT_EQ(after.size(), 6u);
    for (size_t k = 0; k < after.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shape.IsShapeMeasured(k), k != 0 && k != 5);
        const FssSectionValues got = FssValues(*after[k]);
        for (const double percent : {got.camber, got.draft})
            EXPECT_LE(std::fabs(percent), 1000.0);
        for (const double angle : {got.entry, got.exit, got.twist})
            EXPECT_LE(std::fabs(angle), 360.0);
        for (const double factor : {got.entryMag, got.midMag, got.exitMag})
            EXPECT_LE(std::fabs(factor), 100.0);
    }
    std::ostringstream table;
    shape.WriteSectionDataCSV(table);
    EXPECT_EQ(table.str().find("nan"), std::string::npos) << table.str();
    EXPECT_NE(table.str().find("\n0.00%, , , "), std::string::npos) << table.str();
}

TEST(FlyingSailShape, DeformedLatticeGivesLengthsTackHeightEdgeCurvesAndHeadAngle)
{
    // The luff's middle node blown 0.1 m aft, the leech's 0.2 m aft; the tack 0.5 m up.
    auto shift = [](int i, const Point3d&) {
        return i == 3 ? Point3d(0.1, 0, 0) : (i == 5 ? Point3d(0.2, 0, 0) : Point3d());
    };
    const std::unique_ptr<CRigData> rig = referencedesigns::MakeRig();
    struct Case {
        CBasicSail::SailType_t type;
        int tackHeight;
    } cases[] = {
        {CBasicSail::Main, 50000 - rig->GetBoomHeight(0) - rig->GetMastBase(0)},
        {CBasicSail::GaffLow, 50000 - rig->GetBoomHeight(0) - rig->GetMastBase(0)},
        {CBasicSail::Genoa, 50000 - rig->GetForestayPin(0)},
        {CBasicSail::Spinnaker, 1234},
    };
    for (const Case& c : cases) {
        const auto a = FssLattice(c.type, 0.5, shift);
        auto sail = std::make_unique<CBasicSail>();
        sail->SetSailType(c.type);
        sail->SetTackHeight(1234);
        CFlyingSailShape shape;
        shape.BuildShape(a.get(), sail.release(), rig.get());
        CBasicSail& s = *shape.GetSailData();
        EXPECT_EQ(s.GetTackHeight(), c.tackHeight) << c.type;
        EXPECT_EQ(s.GetLuffLength(), 300000) << c.type;
        EXPECT_EQ(s.GetFootLength(), 200000) << c.type;
        EXPECT_EQ(s.GetHeadBoardWidth(), 200000) << c.type;
        // The head board angle against the luff at 97 %, which runs from the head
        // towards the luff's middle node 0.1 m aft: 90 degrees less that lean.
        const double lean = std::atan2(0.1, 1.5) * modelunits::kDegreesPerRadian;
        EXPECT_NEAR(s.GetHeadBoardAngle(), 90.0 - lean, 1e-6) << c.type;
        // The luff curve spans the luff and its middle point stands 0.1 m (10000 units)
        // aft of the straight luff.
        int n = 0;
        Point2d* luff = s.GetLuffCurveData()->GetPoints(n);
        ASSERT_EQ(n, 5);
        EXPECT_EQ(luff[4].x, 300000.0);
        EXPECT_EQ(luff[2].y, 10000.0) << c.type;
        EXPECT_EQ(luff[1].y, 5000.0) << c.type;
        // The mesh is the analysis mesh with the displaced nodes.
        ASSERT_NE(shape.GetMesh(), nullptr);
        EXPECT_DOUBLE_EQ(shape.GetMesh()->GetNodes3d()[5].x, 2.2);
    }
}

TEST(FlyingSailShape, ReferenceMainsFlyingShapeOnItsRig)
{
    FemAnalysis* main = structtest::FlyingReferenceMain();
    ASSERT_NE(main, nullptr);
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CFlyingSailShape shape(main, boat.rig.get());
    CBasicSail* sail = shape.GetSailData();
    ASSERT_NE(sail, nullptr);
    EXPECT_EQ(sail->GetSailType(), CBasicSail::Main);
    EXPECT_TRUE(shape.GetViewDirty());
    const CM2Mesh& mesh = *shape.GetMesh();
    const Point3d tack = mesh.GetTack();
    EXPECT_EQ(sail->GetLuffLength(), GeomUtil::FromMeters((mesh.GetHeadLuff() - tack).norm()));
    EXPECT_EQ(sail->GetTackHeight(),
              GeomUtil::FromMeters(tack.z) - boat.rig->GetBoomHeight(0) - boat.rig->GetMastBase(0));
    ASSERT_EQ(shape.GetFlyingSectionCurves().size(), sail->GetSections().size());
    for (size_t i = 0; i < sail->GetSections().size(); ++i) {
        const CSailSection& s = *sail->GetSections()[i];
        EXPECT_GE(s.GetTwist(), 0.0) << i;
        EXPECT_LT(s.GetTwist(), 360.0) << i;
        // Under pressure every section between the foot and the head bellies out.
        if (s.GetPosition() > 0.0 && s.GetPosition() < 1.0) {
            EXPECT_GT(shape.GetFlyingSectionCurves()[i].size(), 2u) << i;
            EXPECT_GT(s.GetCamber(), 0.5) << i;
        }
    }
    EXPECT_EQ(sail->GetSections().back()->GetRoach(), 0);
}

TEST(FlyingSailShape, ReplacedSailAndMeshAreFreedAndTheSameOneIsKept)
{
    // Under the sanitizers a leak or a double free of these fails the test program.
    CFlyingSailShape shape;
    shape.SetSailData(new CBasicSail());
    shape.SetSailData(new CBasicSail());
    CBasicSail* held = shape.GetSailData();
    shape.SetSailData(held);
    EXPECT_EQ(shape.GetSailData(), held);
    shape.SetMesh(new CM2Mesh());
    shape.SetMesh(shape.GetMesh());
    const auto a = FssTriangle(0.0);
    shape.BuildShape(a.get(), new CBasicSail(), nullptr);
    shape.BuildShape(a.get(), shape.GetSailData(), nullptr);
    EXPECT_NE(shape.GetSailData(), nullptr);
}

TEST(FlyingSailShape, SectionTableWritesAUtf8DegreeSignAfterEachAngle)
{
    CFlyingSailShape shape;
    std::ostringstream empty;
    shape.WriteSectionDataCSV(empty);
    EXPECT_EQ(empty.str(), "");

    shape.SetSailData(new CBasicSail());
    std::ostringstream out;
    shape.WriteSectionDataCSV(out);
    const std::string unit = GetGlobalSettings()->GetUiUnitStr().GetString();
    std::istringstream lines(out.str());
    std::string header, foot, second;
    std::getline(lines, header);
    std::getline(lines, foot);
    std::getline(lines, second);
    EXPECT_EQ(header, "Position, Camber, Draft, Twist, Entry Angle, Exit Angle, Roach, Camber Side ");
    EXPECT_EQ(foot, "0.00%, 6.900%, 40.500%, 0.000°, 24.700°, -13.050°, 0.000" + unit + ",  ");
    EXPECT_EQ(second, "20.00%, 6.900%, 40.500%, 3.000°, 24.700°, -13.840°, 0.000" + unit + ",  ");

    // Twists print in (-180, 180]; the sections keep what they hold.
    struct Case {
        double stored;
        const char* shown;
    };
    for (const Case& c : {Case{354.38, "-5.620"}, Case{180.0, "180.000"}, Case{540.0, "180.000"},
                          Case{-180.0, "180.000"}, Case{-190.0, "170.000"}, Case{15.0, "15.000"}}) {
        shape.GetSailData()->GetSections()[1]->SetTwist(c.stored);
        std::ostringstream table;
        shape.WriteSectionDataCSV(table);
        std::istringstream rows(table.str());
        std::string line;
        std::getline(rows, line);
        std::getline(rows, line);
        std::getline(rows, line);
        EXPECT_EQ(line.substr(0, line.find("°")), std::string("20.00%, 6.900%, 40.500%, ") + c.shown) << c.stored;
        EXPECT_EQ(shape.GetSailData()->GetSections()[1]->GetTwist(), c.stored);
    }
}

TEST(FlyingSailShape, EachSectionSaysWhetherItsCamberLiesOnTheDesignsSide)
{
    // A 5 x 5 lattice bellied 0.2 m to +y inside its edges, blown by each case's factor
    // of its own belly: kept, deepened, flattened to nothing, or through to the other side.
    struct Case {
        double factor;
        CFlyingSailShape::CamberSide side;
    };
    for (const Case& c : {Case{0.0, CFlyingSailShape::CamberSide::DesignSide},
                          Case{0.5, CFlyingSailShape::CamberSide::DesignSide},
                          Case{-1.0, CFlyingSailShape::CamberSide::DesignSide},
                          Case{-2.0, CFlyingSailShape::CamberSide::Inverted}}) {
        auto mesh = FemLattice(5, 5, 2.0, 3.0, 0.2);
        auto a = std::make_unique<FemAnalysis>(mesh.release(), "Lattice", 0.0, 0, false);
        const Point3d* nodes = a->GetStartingMesh()->GetNodes3d();
        a->SetNodeResults([&](int i) { return Point3d(0, c.factor * nodes[i].y, 0); },
                          [](int) { return Point3d(); });
        auto sail = std::make_unique<CBasicSail>();
        sail->GetSections()[2]->SetPosition(1.2);
        CFlyingSailShape shape;
        shape.BuildShape(a.get(), sail.release(), nullptr);
        const std::vector<CFlyingSailShape::CamberSide>& sides = shape.GetCamberSides();
        ASSERT_EQ(sides.size(), shape.GetSailData()->GetSections().size());
        // The foot and the head are edges: their cuts have no belly to compare; the
        // section beyond the head is not measured.
        EXPECT_EQ(sides[2], CFlyingSailShape::CamberSide::NotMeasured) << c.factor;
        for (size_t k : {1u, 3u, 4u})
            EXPECT_EQ(sides[k], c.side) << c.factor << " section " << k;
        EXPECT_EQ(shape.HasInvertedSection(), c.side == CFlyingSailShape::CamberSide::Inverted) << c.factor;
        std::ostringstream table;
        shape.WriteSectionDataCSV(table);
        const std::string expected = c.side == CFlyingSailShape::CamberSide::Inverted ? ", inverted \n" : ", design \n";
        EXPECT_NE(table.str().find(expected), std::string::npos) << table.str();
    }
}

TEST(FlyingSailShape, TheReferenceMainUnderItsOwnAeroLoadsFliesOnTheDesignsSide)
{
    // The main's lattice pressures mapped onto its mesh keep the lattice's force and
    // blow it to leeward, into its design camber.
    const structtest::AeroLoadedMain& m = structtest::ReferenceMainUnderAeroLoads();
    ASSERT_NE(m.solved, nullptr);
    Point3d applied;
    for (const Point3d& load : m.loads)
        applied += load;
    EXPECT_NEAR(applied.norm(), m.aeroForce.norm(), 1e-9 * m.aeroForce.norm());
    CFlyingSailShape shape(m.solved.get(), m.boat.rig.get());
    const std::vector<CSailSection*>& sections = shape.GetSailData()->GetSections();
    ASSERT_EQ(shape.GetCamberSides().size(), sections.size());
    for (size_t k = 0; k < sections.size(); ++k) {
        if (sections[k]->GetPosition() > 0.0 && sections[k]->GetPosition() < 1.0) {
            EXPECT_EQ(shape.GetCamberSides()[k], CFlyingSailShape::CamberSide::DesignSide) << k;
            // Twisted off to leeward, as a sail under load is: a few degrees to tens.
            EXPECT_GT(modelunits::halfTurnDegrees(sections[k]->GetTwist()), 0.0) << k;
        }
    }
    EXPECT_FALSE(shape.HasInvertedSection());
}

TEST(FlyingSailShape, TheReferenceMainUnderAWindwardPressureIsReportedInsideOut)
{
    // The fixture presses the main along its elements' area vectors, to windward of
    // its design camber: every inner section blows through.
    FemAnalysis* main = structtest::FlyingReferenceMain();
    ASSERT_NE(main, nullptr);
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CFlyingSailShape shape(main, boat.rig.get());
    const std::vector<CSailSection*>& sections = shape.GetSailData()->GetSections();
    ASSERT_EQ(shape.GetCamberSides().size(), sections.size());
    for (size_t k = 0; k < sections.size(); ++k) {
        if (sections[k]->GetPosition() > 0.0 && sections[k]->GetPosition() < 1.0) {
            EXPECT_EQ(shape.GetCamberSides()[k], CFlyingSailShape::CamberSide::Inverted) << k;
        }
    }
    EXPECT_TRUE(shape.HasInvertedSection());
}

TEST(FlyingSailShape, DxfDrawingSetsTheSailsSwitchesAndWritesTheMeshBlock)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CFlyingSailShape shape;
    testsupport::RecordingMeshWriter none;
    shape.DrawDXF(none);
    shape.DrawDXFMesh(none);
    EXPECT_TRUE(none.meshes.empty());

    shape.SetSailData(boat.Sail(referencedesigns::SailKind::Main).release());
    shape.SetMesh(new CM2Mesh(*FemLattice(3, 3, 2.0, 3.0, 0.0)));
    testsupport::RecordingMeshWriter sailWriter;
    shape.DrawDXF(sailWriter);
    EXPECT_TRUE(shape.GetSailData()->getShowSurface());
    EXPECT_TRUE(shape.GetSailData()->getShowMesh());
    EXPECT_FALSE(shape.GetSailData()->getShowBattens());
    EXPECT_FALSE(sailWriter.blocks.empty());
    testsupport::RecordingMeshWriter meshWriter;
    shape.DrawDXFMesh(meshWriter);
    ASSERT_EQ(meshWriter.meshes.size(), 1u);
    EXPECT_EQ(meshWriter.meshes[0].block, "mesh");
    EXPECT_EQ(meshWriter.meshes[0].faces.size(), 8u);
}

TEST(FlyingSailShape, DxfFileOfTheFlyingMainOpensInEzdxf)
{
    FemAnalysis* main = structtest::FlyingReferenceMain();
    ASSERT_NE(main, nullptr);
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CFlyingSailShape shape;
    shape.BuildShape(main, boat.Sail(referencedesigns::SailKind::Main).release(), boat.rig.get());
    const testsupport::ScratchFolder folder;
    const std::string path = folder / "flying.dxf";
    {
        CDXFRenderer writer(path.c_str());
        writer.StartDocument();
        shape.DrawDXF(writer);
        shape.DrawDXFMesh(writer);
        writer.EndDocument();
    }
    EXPECT_TRUE(testsupport::EzdxfAccepts(path));
}

class FlyingSailShapeGl : public GlTest {};

TEST_F(FlyingSailShapeGl, DrawingTheSailPutsTheSettingsColoursBackAndLeavesItsSwitches)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CFlyingSailShape shape;
    shape.SetSailData(boat.Sail(referencedesigns::SailKind::Main).release());
    shape.SetMesh(new CM2Mesh(*FemLattice(3, 3, 2.0, 3.0, 0.0)));
    GlobalSettings& settings = *GetGlobalSettings();
    const colourRef section = settings.Get3DSectionColour();
    const colourRef mesh = settings.GetMeshColour();
    const colourRef verticals = settings.Get3DVerticalsColour();
    shape.GetSailData()->ShowSurface(true);
    shape.DrawGL(nullptr, 1.0, false, true, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const auto& [got, want] : {std::pair{settings.Get3DSectionColour(), section},
                                    std::pair{settings.GetMeshColour(), mesh},
                                    std::pair{settings.Get3DVerticalsColour(), verticals}}) {
        EXPECT_EQ(got.r, want.r);
        EXPECT_EQ(got.g, want.g);
        EXPECT_EQ(got.b, want.b);
    }
    EXPECT_FALSE(shape.GetSailData()->getShowSurface());
    EXPECT_FALSE(shape.GetSailData()->getShowMesh());
}

TEST(FlyingSailShape, ArchiveRoundTripAppendsCurvesAndAZeroByteKeepsTheMember)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CFlyingSailShape shape;
    shape.SetSailData(boat.Sail(referencedesigns::SailKind::Main).release());
    shape.SetMesh(new CM2Mesh(*FemLattice(3, 3, 2.0, 3.0, 0.1)));
    BezierCurveD curve;
    curve.MakeStraightLine(Point3d(0, 0, 0), Point3d(3, 0, 0));
    shape.SetCurves({curve, curve});
    const std::vector<BYTE> stored = testsupport::Store(shape);

    CFlyingSailShape read;
    read.SetCurves({curve});
    read.SetViewDirty(false);
    testsupport::Load(read, stored);
    ASSERT_NE(read.GetMesh(), nullptr);
    ASSERT_NE(read.GetSailData(), nullptr);
    EXPECT_EQ(read.GetMesh()->GetNumNodes(), 9);
    EXPECT_EQ(read.GetSailData()->GetLuffLength(), shape.GetSailData()->GetLuffLength());
    EXPECT_EQ(read.GetCurves().size(), 3u);
    EXPECT_TRUE(read.GetViewDirty());

    // Stored without mesh or sail: reading it over a shape keeps what that one holds.
    CFlyingSailShape bare;
    const std::vector<BYTE> bareBytes = testsupport::Store(bare);
    CM2Mesh* mesh = read.GetMesh();
    CBasicSail* sail = read.GetSailData();
    testsupport::Load(read, bareBytes);
    EXPECT_EQ(read.GetMesh(), mesh);
    EXPECT_EQ(read.GetSailData(), sail);
    EXPECT_EQ(read.GetCurves().size(), 3u);
}

TEST(FlyingSailShape, StoredShapeMatchesTheGoldenBytes)
{
    CFlyingSailShape shape;
    BezierCurveD curve;
    const Point3d ctrl[4] = {{0, 0, 0}, {1, 0.5, 0}, {2, 0.5, 0}, {3, 0, 0.25}};
    curve.SetControlPoints(ctrl);
    shape.SetCurves({curve});
    testsupport::RecordBytes hand;
    hand.Class("CFlyingSailShape", 1).U8(0).U8(0).I32(1);
    for (const Point3d& p : ctrl)
        hand.F64(p.x).F64(p.y).F64(p.z);
    const std::vector<BYTE> golden = testsupport::Golden("analysis/struct/CFlyingSailShape.bin");
    EXPECT_EQ(golden, hand.b);
    EXPECT_EQ(testsupport::Store(shape), golden);

    CFlyingSailShape read;
    testsupport::Load(read, golden);
    ASSERT_EQ(read.GetCurves().size(), 1u);
    EXPECT_EQ(read.GetCurves()[0].GetControlPoint(3).z, 0.25);
    EXPECT_EQ(read.GetMesh(), nullptr);

    // A curve count beyond what the bytes hold is refused before anything is made.
    std::vector<BYTE> damaged = golden;
    damaged[damaged.size() - 4 * 3 * 8 - 4] = 0x7F;
    CFlyingSailShape refused;
    EXPECT_THROW(testsupport::Load(refused, damaged), CArchiveException);
}
