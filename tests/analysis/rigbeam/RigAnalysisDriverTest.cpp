// The rig analysis driver: its settings and dialog data, the sails it finds by role, the
// names of their stays, its checks, and the luff-sag model of a headsail's stay.
#include "RigModelProbe.h"
#include "RigModels.h"
#include "RigSails.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/rigbeam/MastBeamAnalysisDlgData.h"
#include "rig/CMastData.h"
#include "rig/RigCable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

namespace rigdrivertest {

struct DriverProbe : RigModelProbe {
    using RigModelProbe::RigModelProbe;
    using CBeamAnalysisNew::GetBoomAngleData;
    void MarkOlderArchive() { lockPointsMissing = true; }
};

// One sail of each kind the look-ups tell apart, in a deliberate order.
struct SailSet {
    RigTestSail gaff{4, "Gaff", 0, false, true};
    RigTestSail main{0, "Main", 1, false, true};
    RigTestSail genoa{1, "Genoa", 0, false, true};
    RigTestSail fisherman{1, "Fisherman", 0, true, false};
    RigTestSail asym{3, "Asym", 0, false, false};
    RigTestSail topsail{9, "Topsail", 0, false, true};
    RigTestSail gaffLow{5, "GaffLow", 0, false, true};
    RigTestSail dhow{7, "Dhow", 2, false, true};

    std::vector<StructAnalysisFEM*> List()
    {
        return {&gaff, &main, &genoa, &fisherman, &asym, &topsail, &gaffLow, &dhow};
    }
};

RigCable CableOfType(RigCable::CableType type)
{
    return RigCable(Point3i(0, 0, 0), Point3i(0, 0, 1000000), type, RigCable::Hull, RigCable::Mast);
}

} // namespace rigdrivertest

using namespace rigdrivertest;

TEST(RigAnalysisDriver, SailsAreFoundByRoleInListOrder)
{
    CRigData rig;
    SailSet s;
    DriverProbe model(s.List(), &rig);
    EXPECT_EQ(model.GetNumSails(), 8);
    EXPECT_EQ(model.GetSail(-1), nullptr);
    EXPECT_EQ(model.GetSail(8), nullptr);
    EXPECT_EQ(model.GetSail(2), &s.genoa);
    // Gaff (4) and dhow (7) sails are neither mainsails nor topsails.
    EXPECT_EQ(model.GetMainsail(0), &s.main);
    EXPECT_EQ(model.GetMainsail(1), &s.gaffLow);
    EXPECT_EQ(model.GetMainsail(2), nullptr);
    EXPECT_EQ(model.GetMainsailByMastIndex(0), &s.gaffLow);
    EXPECT_EQ(model.GetMainsailByMastIndex(2), nullptr);
    EXPECT_EQ(model.GetTopsailByMastIndex(0), &s.topsail);
    EXPECT_EQ(model.GetTopsailByMastIndex(1), nullptr);
    EXPECT_EQ(model.GetHeadsail(1), &s.fisherman);
    EXPECT_EQ(model.GetSpinnaker(), &s.asym);
    EXPECT_EQ(model.GetHeadsailByForestayIndex(0, true), &s.fisherman);
    EXPECT_EQ(model.GetHeadsailByForestayIndex(0, false), &s.genoa);
    EXPECT_EQ(model.GetHeadsailByForestayIndex(0, 0, false), &s.genoa);
    EXPECT_EQ(model.GetHeadsailByForestayIndex(0, 1, false), nullptr);
    EXPECT_EQ(model.GetSailByBoomIndex(0), &s.gaffLow);
    EXPECT_EQ(model.GetSailByBoomIndex(1), &s.main);
    EXPECT_EQ(model.GetSailByBoomIndex(3), nullptr);

    EXPECT_TRUE(model.HasMainsail());
    EXPECT_TRUE(model.HasHeadsail());
    EXPECT_TRUE(model.HasSpinsail());
    EXPECT_FALSE(model.HasGaffsail()); // the first mainsail is a plain main
    EXPECT_TRUE(model.GetHasSailForces());
    EXPECT_FALSE(model.GetHasMainsailForces()); // sail forces are not included yet
    model.SetIncludeSailForces(true);
    EXPECT_TRUE(model.GetHasMainsailForces());
    EXPECT_TRUE(model.GetHasHeadsailForces());

    // A mast carrying only a gaff sail has no mainsail.
    RigTestSail onlyGaff(4, "Gaff", 0, false, true);
    DriverProbe gaffOnly(std::vector<StructAnalysisFEM*>{&onlyGaff}, &rig);
    EXPECT_EQ(gaffOnly.GetMainsailByMastIndex(0), nullptr);
    EXPECT_FALSE(gaffOnly.HasMainsail());
}

TEST(RigAnalysisDriver, StayNamesNumberMastsAndStaysAsTheRigMapsThem)
{
    CRigData rig;
    RigTestSail onForestay(1, "A", 0, false, true);
    RigTestSail inner(1, "B", 2, false, true);
    RigTestSail fisherman(1, "C", 3, true, true);
    std::vector<StructAnalysisFEM*> list = {&onForestay, &inner, &fisherman, nullptr};
    DriverProbe model(list, &rig);
    EXPECT_EQ(model.GetStayName(0), CString("Forestay"));
    // On the main mast the stay is named as the rig numbers it, not plus one.
    EXPECT_EQ(model.GetStayName(1), CString("Inner Stay 2"));
    EXPECT_EQ(model.GetStayName(2), CString("Fisherman 3"));
    // With a mizzen that carries no stays of its own, a mount past the main mast's
    // stays falls to the mast after the last (2, named 3), stay 0 (named 1).
    CRigData ketch;
    ketch.AddMast();
    RigTestSail mizzen(1, "D", ketch.GetNumForestays() + 1, false, true);
    DriverProbe onKetch(std::vector<StructAnalysisFEM*>{&mizzen}, &ketch);
    EXPECT_EQ(onKetch.GetStayName(0), CString("Mast 3 Stay 1"));
    EXPECT_EQ(model.GetStayName(3), CString("Forestay"));
    EXPECT_EQ(model.GetStayName(-1), CString("Forestay"));
    EXPECT_EQ(model.GetStayName(4), CString("Forestay"));
}

TEST(RigAnalysisDriver, SettingsAndDialogDataReachTheModel)
{
    CRigData rig;
    DriverProbe a(std::vector<StructAnalysisFEM*>{}, &rig);
    DriverProbe b(std::vector<StructAnalysisFEM*>{}, &rig);
    a.SetSettings(false, true, false, true, false, true, true, 0.5);
    b.SetSettings(false, true, true, true, false, true, true, 0.5);
    for (DriverProbe* m : {&a, &b}) {
        EXPECT_FALSE(m->GetIncludeShrouds());
        EXPECT_TRUE(m->GetIncludeSailForces());
        EXPECT_TRUE(m->GetIncludeBackStay());
        EXPECT_FALSE(m->GetIncludeForestay());
        EXPECT_TRUE(m->GetIncludeWeightForces());
        EXPECT_TRUE(m->GetIncludeGaff());
        EXPECT_EQ(m->GetSegmentLength(), 0.5);
    }

    for (RigCable::CableType type : {RigCable::Diagonal, RigCable::Straight, RigCable::ForeStay, RigCable::BackStay,
                                     RigCable::DiamondLower, RigCable::DiamondUpper, RigCable::GaffHalyard,
                                     RigCable::Vang, RigCable::Sheet, RigCable::Runner})
        a.getRigCables().addCable(CableOfType(type));
    MastBeamAnalysisDlgData d;
    d.bucklingSafetyFactor = 1.5;
    d.numSteps = 60;
    d.damping = 4.0;
    d.minErr = 1e-6;
    d.heelOn = true;
    d.heel = 10.0;
    d.heelingRefPos = Point3d(0, 0, -1);
    d.usePreBend = true;
    d.includeShrouds = false;
    d.includeGaffHalyards = true;
    d.includeVang = true;
    d.includeBoom = false; // the vang goes with the boom
    d.smoothingIter = 7;
    d.includeInertialLoads = true;
    d.halyardLocks = {CBeamAnalysisBase::HalyardLock("Main", true, false, 2.0)};
    a.ApplyDlgData(&d);
    // The dialog's degrees become the model's radians.
    EXPECT_DOUBLE_EQ(a.GetHeel(), 10.0 * 0.017453292519943278);
    EXPECT_EQ(a.GetHeelingRefPos(), Point3d(0, 0, -1));
    EXPECT_EQ(a.getBucklingSafetyFactor(), 1.5);
    EXPECT_EQ(a.GetNumSteps(), 60);
    EXPECT_EQ(a.GetDamping(), 4.0);
    EXPECT_EQ(a.GetMinErr(), 1e-6);
    EXPECT_TRUE(a.GetUsePreBend());
    EXPECT_EQ(a.GetSmoothingIter(), 7);
    EXPECT_TRUE(a.GetIncludeInertialLoads());
    EXPECT_TRUE(a.GetHalyardLockData("Main").locked);
    std::vector<bool> enabled;
    for (const RigCable& c : a.getRigCables().getRigCables())
        enabled.push_back(c.isEnabled());
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true, false, false, true, false, false, true}));

    d.heelOn = false;
    a.ApplyDlgData(&d);
    EXPECT_EQ(a.GetHeel(), 0.0);
    EXPECT_EQ(a.GetHeelingRefPos(), Point3d(0, 0, 0));
}

TEST(RigAnalysisDriver, AnOlderModelTakesEachSailsHalyardLoad)
{
    CRigData rig;
    RigTestSail main(0, "Main", 0, false, true);
    main.SetRigAnalysisHalyardLoad(Point3d(0, 0, 900));
    DriverProbe model;
    model.SetHalyardLock({CBeamAnalysisBase::HalyardLock("Main", true, true, 1.0)});
    model.SetProjectData({&main}, &rig);
    EXPECT_EQ(model.GetHalyardLockData("Main").point, Point3d(0, 0, 0));
    EXPECT_EQ(model.GetRig(), &rig);
    EXPECT_EQ(model.GetSail(0), &main);
    model.MarkOlderArchive();
    model.SetProjectData({&main}, &rig);
    const CBeamAnalysisBase::HalyardLock lock = model.GetHalyardLockData("Main");
    EXPECT_EQ(lock.point, Point3d(0, 0, 900));
    EXPECT_TRUE(lock.lockedAtMast);
}

TEST(RigAnalysisDriver, ChecksAppendTheirLinesAndNeverClear)
{
    CRigData rig;
    // A main whose head is above the 8 m mast, and a genoa whose head is above its stay.
    RigTestSail main(0, "Main", 0, false, true, 0.5, 1.0, 9.0);
    RigTestSail genoa(1, "Genoa", 0, false, false, -3.0, 0.0, 9.0);
    RigTestSail lowGenoa(1, "Low", 0, false, false, -3.0, 0.0, 7.0);
    DriverProbe model(std::vector<StructAnalysisFEM*>{&main, &genoa, &lowGenoa}, &rig);
    model.AddStraightMast(0, {0.0, 4.0, 8.0});
    RigCable stay(Point3i(-400000, 0, 0), Point3i(0, 0, 800000), RigCable::ForeStay, RigCable::Hull, RigCable::Mast);
    model.getRigCables().addCable(stay);
    RigCable& listed = model.getRigCables().getRigCable(0);
    model.AddCablePolyline(listed, {Point3d(-4, 0, 0), Point3d(-2, 0, 4), Point3d(0, 0, 8)}, "FORESTAY");
    ASSERT_GT(listed.GetBeamDataID(), 0);

    CString messages = "Earlier. \n";
    EXPECT_FALSE(model.CheckForSailErrors(messages)); // sail forces off
    EXPECT_EQ(messages, CString("Earlier. \n"));
    model.SetIncludeSailForces(true);
    EXPECT_TRUE(model.CheckForSailErrors(messages));
    EXPECT_EQ(messages, CString("Earlier. \nMain head position is above the mast. \n"
                                "Genoa head position is above the forestay. \n"));

    // A stay whose cable material the library lacks.
    CableProperties props;
    props.SetMaterial(BeamMaterial("Unobtainium", true));
    RigCable shroud = CableOfType(RigCable::Diagonal);
    shroud.setCableProperties(props);
    DriverProbe bare(std::vector<StructAnalysisFEM*>{}, &rig);
    bare.getRigCables().addCable(shroud);
    CString materials = "Kept\n";
    EXPECT_TRUE(bare.CheckForMaterialErrors(materials));
    EXPECT_EQ(materials, CString("Kept\nCable material not found: Unobtainium\n"));
}

TEST(RigAnalysisDriver, ASailWithoutItsCornersOrBeyondReachIsLeftOutAndNamed)
{
    using Damage = void (*)(StructAnalysisFEM&);
    struct Case {
        const char* what;
        int type;
        Damage damage;
        const char* line;
    } cases[] = {
        {"clew outside the nodes", 0,
         [](StructAnalysisFEM& sail) {
             static_cast<structtest::StructHandMesh&>(*sail.GetStartingMesh()).SetCorners(0, 99, 6, 6);
         },
         "Damaged has no mesh with its corners: left out of the rig model. \n"},
        // 30 km up, past where a wire's points in whole units still differ within an int.
        {"luff node beyond reach", 1,
         [](StructAnalysisFEM& sail) { sail.GetStartingMesh()->GetNodes3d()[2].z = 30000.0; },
         "Damaged has a node beyond the rig's reach: left out of the rig model. \n"},
        {"node not a number", 1,
         [](StructAnalysisFEM& sail) { sail.GetStartingMesh()->GetNodes3d()[1].x = std::nan(""); },
         "Damaged has a node beyond the rig's reach: left out of the rig model. \n"},
        // The mesh within reach, its deformed node or the last step's 30 km up: the model
        // lays the sail where it flew.
        {"deformed node beyond reach", 0,
         [](StructAnalysisFEM& sail) {
             CStructMesh& mesh = *sail.GetStartingMesh();
             std::vector<Point3d> flown(mesh.GetNodes3d(), mesh.GetNodes3d() + mesh.GetNumNodes());
             flown[3].z = 30000.0;
             sail.SetDeformedMesh(flown.data(), mesh.GetNumNodes());
         },
         "Damaged has a node beyond the rig's reach: left out of the rig model. \n"},
        // Below the first mast or stay the rig can look nowhere.
        {"mount below the first", 1, [](StructAnalysisFEM& sail) { sail.SetRigMountIndex(INT_MIN); },
         "Damaged has no mast or stay to be mounted on: left out of the rig model. \n"},
        {"last step's node beyond reach", 1,
         [](StructAnalysisFEM& sail) {
             CStructMesh& mesh = *sail.GetStartingMesh();
             std::vector<Point3d> flown(mesh.GetNodes3d(), mesh.GetNodes3d() + mesh.GetNumNodes());
             sail.SetDeformedMesh(flown.data(), mesh.GetNumNodes());
             flown[3].z = 30000.0;
             sail.SetDispNodesPrev(flown.data());
         },
         "Damaged has a node beyond the rig's reach: left out of the rig model. \n"},
    };
    for (const Case& c : cases) {
        RigTestSail damaged(c.type, "Damaged", 0, false, true, c.type == 0 ? 0.1 : -2.0, 1.5, 13.0, 7);
        c.damage(damaged);
        RigTestSail sound(1 - c.type, "Sound", 0, false, true, c.type == 0 ? -2.0 : 0.1, 1.5, 13.0, 7);
        rigmodels::RigModel r(rigmodels::RigKind::Reference, {&damaged, &sound});
        CBeamAnalysisNew& model = r.model;
        EXPECT_EQ(model.GetSail(0), nullptr) << c.what;
        EXPECT_EQ(model.GetSail(1), &sound) << c.what;
        CString messages;
        EXPECT_TRUE(model.CheckForBuildErrors(messages)) << c.what;
        EXPECT_EQ(messages, CString(c.line)) << c.what;
        // Built with the sound sail alone; the line stays and keeps the model from the
        // solver.
        model.BuildElements(true, true, false, false, 0.5, Point3d());
        EXPECT_EQ(model.GetStructs(), (std::vector<StructAnalysisFEM*>{nullptr, &sound})) << c.what;
        CString built;
        model.CheckForBuildErrors(built);
        EXPECT_GE(built.Find(c.line), 0) << c.what << built.GetString();
        CBeamAnalysisNew::ThreadSharedData shared;
        EXPECT_FALSE(model.RunAnalysis(&shared)) << c.what;
        EXPECT_EQ(shared.ReadSolverWord(), kMastBeamBadInput) << c.what;
        // Taken again, and copied, the same way.
        DriverProbe later;
        later.SetProjectData({&sound, &damaged}, r.rig.get());
        EXPECT_EQ(later.GetSail(1), nullptr) << c.what;
        const CBeamAnalysisNew copy(later);
        CString copied;
        EXPECT_TRUE(copy.CheckForBuildErrors(copied)) << c.what;
        EXPECT_EQ(copied, CString(c.line)) << c.what;
    }
}

TEST(RigAnalysisDriver, CopiesTakeTheModelOrItsElements)
{
    CRigData rig;
    DriverProbe source(std::vector<StructAnalysisFEM*>{}, &rig);
    source.AddStraightMast(0, {0.0, 5.0, 10.0});
    source.getRigCables().addCable(CableOfType(RigCable::ForeStay));
    DriverProbe whole;
    whole.InitElements(&source);
    EXPECT_EQ(whole.getNodes().getNodes().size(), 3u);
    EXPECT_EQ(whole.getElements().getElements().size(), 2u);
    EXPECT_EQ(whole.getRigCables().numberRigCables(), 1);
    DriverProbe elementsOnly;
    elementsOnly.CopyElements(&source);
    EXPECT_TRUE(elementsOnly.getNodes().getNodes().empty());
    EXPECT_EQ(elementsOnly.getElements().getElements().size(), 2u);
    EXPECT_FALSE(elementsOnly.GetHasResults());
    elementsOnly.ForceDraw();
    EXPECT_TRUE(elementsOnly.GetHasResults());
}

TEST(RigAnalysisDriver, TheLuffSagModelIsTheStayThroughTheLuffNodes)
{
    CRigData rig;
    RigTestSail genoa(1, "Genoa", 0, false, true, -3.0, 0.5, 8.5, 5);
    CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{&genoa}, &rig);
    CableProperties props;
    model.BuildLuffSagElements(props, false, 1500.0);

    const std::vector<Node>& nodes = model.getNodes().getNodes();
    ASSERT_EQ(nodes.size(), 5u);
    // From the tack up to the head, its ends held.
    EXPECT_EQ(nodes.front().getPosition(), Point3d(-3.0, 0, 0.5));
    EXPECT_EQ(nodes.back().getPosition(), Point3d(-3.0, 0, 8.5));
    EXPECT_TRUE(nodes.front().getIsSupported());
    EXPECT_TRUE(nodes.back().getIsSupported());
    EXPECT_FALSE(nodes[2].getIsSupported());
    ASSERT_EQ(model.getElements().getElements().size(), 4u);
    for (const auto& [id, e] : model.getElements().getElements()) {
        EXPECT_EQ(e.type, BeamElem::Cable);
        EXPECT_TRUE(e.preloadIsLoad);
        EXPECT_EQ(e.preload, 1500.0);
    }
    EXPECT_FALSE(model.GetIncludeSailForces());
    EXPECT_FALSE(model.GetIncludeShrouds());
    EXPECT_TRUE(model.GetIncludeForestay());
    for (const Node& n : nodes)
        EXPECT_EQ(n.GetWeightLoad(), Point3d(0, 0, 0));

    // Its sag, read back after a solution that bows the middle of the stay.
    RigCable stay;
    ASSERT_TRUE(model.GetForestayCable(0, false, stay));
    // The solution comes in the solver's node order: supported nodes last.
    model.getNodes().SortSupportedNodes();
    std::vector<double> state;
    for (const Node& n : nodes) {
        const Point3d p = n.getPosition();
        const bool middle = std::fabs(p.z - 4.5) < 1e-9;
        for (double v : {p.x + (middle ? 0.2 : 0.0), middle ? 0.1 : 0.0, p.z, 0.0, 0.0, 0.0})
            state.push_back(v);
    }
    std::vector<float> ends(6 * 4, 0.0f);
    std::vector<float> loads(6 * 5, 0.0f);
    model.SetResults(state.data(), ends.data(), loads.data(), nullptr, nullptr, 0);
    BeamAnalysisResults results(&model);
    double percent = -1;
    double position = -1;
    EXPECT_NEAR(results.GetMaxForestaySagLat(percent, position, 0, false), -0.1, 1e-12);
    EXPECT_NEAR(position, 4.0, 1e-12);
    EXPECT_NEAR(percent, 50.0, 1e-9);
    EXPECT_NEAR(results.GetMaxForestaySagLong(percent, position, 0, false), -0.2, 1e-12);
    // No such stay: 0, the references untouched.
    percent = position = -7;
    EXPECT_EQ(results.GetMaxForestaySagLat(percent, position, 3, true), 0.0);
    EXPECT_EQ(percent, -7);
    EXPECT_EQ(position, -7);
}

TEST(RigAnalysisDriver, AHeadsailMovedOffEveryStayOnceTakenFindsNone)
{
    CRigData rig;
    rig.AddMast();
    RigTestSail genoa(1, "Genoa", 0, false, true, -3.0, 0.5, 8.5, 5);
    DriverProbe model(std::vector<StructAnalysisFEM*>{&genoa}, &rig);
    model.Init(nullptr);
    ASSERT_EQ(model.GetNumMasts(), 2);
    // Moved by its host after the model took it: no boom carries it and the luff-sag
    // model finds no stay to lay it on.
    for (const int mount : {INT_MIN, INT_MAX}) {
        genoa.SetRigMountIndex(mount);
        for (const BoomAnglePair& pair : model.GetBoomAngleData())
            EXPECT_EQ(pair.boomAngle, 0.0) << mount;
        model.BuildLuffSagElements(CableProperties(), false, 1500.0);
        EXPECT_TRUE(model.getNodes().getNodes().empty()) << mount;
    }
}

TEST(RigAnalysisDriver, TheLuffSagStayKeepsItsOwnResultsBesideAWireOfItsName)
{
    CRigData rig;
    RigTestSail genoa(1, "Genoa", 0, false, true, -3.0, 0.5, 8.5, 5);
    CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{&genoa}, &rig);
    // The model already holds the rig's forestay, as one that took its wires from the
    // rig does: the stay through the luff is appended beside a wire of its own name.
    RigCable namesake;
    ASSERT_TRUE(rig.rigCables(true, nullptr).GetRigCable(namesake, RigCable::ForeStay, 0,
                                                         RigCable::PositionUnspecified));
    const std::vector<Point3i> ownPolyline = {namesake.getEndPoint0(), namesake.getEndPoint1()};
    namesake.SetPolyline(ownPolyline);
    namesake.SetBeamDataID(0);
    model.getRigCables().addCable(namesake);

    // Built twice, as a rebuilt luff-sag model is: each build's stay is the last wire.
    for (int build = 1; build <= 2; ++build) {
        SCOPED_TRACE(build);
        model.BuildLuffSagElements(CableProperties(), false, 1500.0 * build);
        const RigCables& wires = model.getRigCables();
        ASSERT_EQ(wires.numberRigCables(), 1 + build);
        const RigCable& first = wires.getRigCable(0);
        const RigCable& stay = wires.getRigCable(wires.numberRigCables() - 1);
        ASSERT_EQ(stay.getName(), first.getName());
        // The wire that was not built keeps what it held.
        EXPECT_EQ(first.GetBeamDataID(), 0);
        EXPECT_EQ(first.GetPolyline(), ownPolyline);
        EXPECT_EQ(first.getCableProperties().GetTuningLoad().value, namesake.getCableProperties().GetTuningLoad().value);
        // The stay built holds the map entry of this build, through the five luff nodes.
        ASSERT_EQ(stay.GetBeamDataID(), build);
        EXPECT_EQ(stay.GetPolyline().size(), 5u);
        const std::vector<int> ids = model.getRigCableNodeElemData().GetCableNodePolyline(stay.GetBeamDataID());
        ASSERT_EQ(ids.size(), 5u);
        Node top;
        ASSERT_TRUE(model.getNodes().getNode(ids.back(), top));
        EXPECT_EQ(top.getPosition(), Point3d(-3.0, 0, 8.5));
        EXPECT_EQ(stay.getCableProperties().GetTuningLoad().value, 1500.0 * build);
    }
}
