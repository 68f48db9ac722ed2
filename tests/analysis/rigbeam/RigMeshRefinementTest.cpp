// The demonstration's reference sloop solved at ever shorter spar segments: every mesh
// solves, and the answer settles as the mesh is refined.
#include "DesignViews.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/rigbeam/nlbeam/MastBeamSolver.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "examples/reference/LoadedReferenceSail.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"
#include "sail/CBasicSail.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rigmeshrefinementtest {

// The sloop as it sails: a mainsheet, its wires sized and tuned as rigged, the main and genoa
// pushed by stand-ins for their solved membranes (LoadedReferenceSail).
struct RefinedSloop {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CBasicSail> genoa = boat.Sail(referencedesigns::SailKind::Genoa);
    std::unique_ptr<referencedesigns::LoadedReferenceSail> mainFem;
    std::unique_ptr<referencedesigns::LoadedReferenceSail> genoaFem;

    RefinedSloop()
    {
        referencedesigns::RigWithMainsheet(*boat.rig);
        main->rebuild_surface();
        genoa->rebuild_surface();
        mainFem = std::make_unique<referencedesigns::LoadedReferenceSail>(*main, "Main", 1500.0, 800.0);
        genoaFem = std::make_unique<referencedesigns::LoadedReferenceSail>(*genoa, "Genoa", 1200.0, 0.0);
    }
};

struct RefinedAnswer {
    bool solved = false;
    int solverWord = 0;
    double mastheadDisplacement = 0.0;
    double forestayTension = 0.0;
    int loadSteps = 0;
    MastBeamRunFigures figures;
};

RefinedAnswer SolveRefined(RefinedSloop& sloop, double segment)
{
    CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{sloop.mainFem.get(), sloop.genoaFem.get()},
                           sloop.boat.rig.get());
    model.Init(nullptr);
    referencedesigns::GiveRigModelSparWalls(model);
    referencedesigns::RigModelWires(model);
    model.BuildElements(true, true, false, true, segment, Point3d(0, -6, 0));
    CBeamAnalysisNew::ThreadSharedData d;
    RefinedAnswer a;
    a.solved = model.RunAnalysis(&d);
    a.solverWord = d.ReadSolverWord();
    a.loadSteps = d.loadSteps;
    a.figures = MastBeamLastRunFigures();
    Node top;
    if (model.getNodes().GetKeyNode(model.GetNodeNameMastTop(0), top))
        a.mastheadDisplacement = (top.getFinalPos() - top.getPosition()).norm();
    RigCable stay;
    if (model.GetForestayCable(0, false, stay))
        a.forestayTension = model.GetCableTensionVal(stay);
    return a;
}

} // namespace rigmeshrefinementtest

using namespace rigmeshrefinementtest;

// The coarse lengths and the fine pair are separate cases, so that the test shards
// spread their cost: the fine pair costs most, under the sanitizers most of all.
TEST(RigMeshRefinement, TheSloopSolvesAtEveryCoarseSegmentLength)
{
    RefinedSloop sloop;
    for (const double segment : {0.5, 0.25, 0.1}) {
        const RefinedAnswer a = SolveRefined(sloop, segment);
        ASSERT_TRUE(a.solved) << segment << " m: solver word " << a.solverWord;
        EXPECT_GT(a.mastheadDisplacement, 0.0) << segment;
        EXPECT_GT(a.forestayTension, 0.0) << segment;
    }
}

TEST(RigMeshRefinement, TheSloopSettlesAsItsSegmentsShortenFromFiveToTwoCentimetres)
{
    RefinedSloop sloop;
    const RefinedAnswer at005 = SolveRefined(sloop, 0.05);
    const RefinedAnswer at002 = SolveRefined(sloop, 0.02);
    for (const RefinedAnswer* a : {&at005, &at002}) {
        ASSERT_TRUE(a->solved) << "solver word " << a->solverWord;
        EXPECT_GT(a->mastheadDisplacement, 0.0);
        EXPECT_GT(a->forestayTension, 0.0);
    }
    EXPECT_NEAR(at002.mastheadDisplacement, at005.mastheadDisplacement, 0.01 * at005.mastheadDisplacement);
    EXPECT_NEAR(at002.forestayTension, at005.forestayTension, 0.01 * at005.forestayTension);
}

// The boom rolls on its gooseneck against nothing but the small offsets of its sheet and
// vang ties: a near-mechanism whose Newton turn is huge. Only that roll may be shortened;
// the rest of the rig must still take its whole correction, so every load step converges
// in a few iterations without a cut-back.
TEST(RigMeshRefinement, ASoftBoomRollDoesNotHoldBackTheRestOfTheRig)
{
    RefinedSloop sloop;
    const RefinedAnswer a = SolveRefined(sloop, 0.25);
    ASSERT_TRUE(a.solved) << "solver word " << a.solverWord;
    EXPECT_EQ(a.figures.loadSteps, a.loadSteps);
    EXPECT_LE(a.figures.iterations, 6 * a.loadSteps);
}

// Nodes within the node tolerance merge: a segment shorter than twice it would build
// another model than the one asked for, so the build says so and the solve refuses. A
// length that is no number is refused as such.
TEST(RigMeshRefinement, ASegmentShorterThanTwiceTheNodeToleranceIsRefused)
{
    RefinedSloop sloop;
    struct Case {
        double segment;
        const char* named;
        const char* why;
    } cases[] = {{0.005, "Segment length 0.005 m", "is shorter than 0.02 m, twice the node tolerance of 0.01 m"},
                 {0.0199, "Segment length 0.0199 m", "is shorter than 0.02 m, twice the node tolerance of 0.01 m"},
                 {0.0, "Segment length 0 m", "is shorter than 0.02 m, twice the node tolerance of 0.01 m"},
                 {-0.25, "Segment length -0.25 m", "is shorter than 0.02 m, twice the node tolerance of 0.01 m"},
                 {std::nan(""), "Segment length nan m", "is not a number: give one of at least 0.02 m"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{sloop.mainFem.get(), sloop.genoaFem.get()},
                               sloop.boat.rig.get());
        model.Init(nullptr);
        model.BuildElements(true, true, false, true, c.segment, Point3d(0, -6, 0));
        CString errors;
        ASSERT_TRUE(model.CheckForBuildErrors(errors));
        const std::string text = errors.GetString();
        EXPECT_NE(text.find(std::string(c.named) + " " + c.why), std::string::npos) << text;
        EXPECT_TRUE(model.getElements().getElements().empty());
        CBeamAnalysisNew::ThreadSharedData d;
        EXPECT_FALSE(model.RunAnalysis(&d));
        EXPECT_EQ(d.ReadSolverWord(), kMastBeamBadInput);
    }
    // Twice the tolerance itself builds: the refinement test above solves at 0.02 m.
}

namespace rigmeshrefinementtest {

class SailingSloopFromAbeam : public GlTest {
protected:
    SailingSloopFromAbeam() : GlTest(160, 240) {}
};

} // namespace rigmeshrefinementtest

// The sloop as the demonstration sails it, drawn from abeam with its spars' bend
// three-hundredfold (its stiff spars bend little): the picture is framed on where it is
// drawn, so the boom bent down by the sheet stays inside it (the frame it once had, 6 m
// forward of the mast foot to 7 m aft, let it run off), at one scale both ways.
TEST_F(SailingSloopFromAbeam, DrawnThreeHundredfoldItStaysInsideThePicture)
{
    RefinedSloop sloop;
    CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{sloop.mainFem.get(), sloop.genoaFem.get()},
                           sloop.boat.rig.get());
    model.Init(nullptr);
    model.SetUsePreBend(false);
    referencedesigns::GiveRigModelSparWalls(model);
    referencedesigns::RigModelWires(model);
    model.BuildElements(true, true, false, true, 0.5, Point3d(0, 0, 0));
    CBeamAnalysisNew::ThreadSharedData d;
    ASSERT_TRUE(model.RunAnalysis(&d)) << d.ReadSolverWord();
    const referencedesigns::AbeamBox shown = referencedesigns::RigExtentFromAbeam(model, 300.0);
    // That frame's heights were from the mast's foot, which stands on the deck.
    const double foot = GeomUtil::ToMeters(sloop.boat.rig->GetMastBase(0));
    EXPECT_TRUE(shown.left < -6.0 || shown.right > 7.0 || shown.bottom < foot - 1.0 || shown.top > foot + 18.5)
        << shown.left << " " << shown.bottom << " " << shown.right << " " << shown.top << " foot " << foot;

    const double pixelsPerMetre = referencedesigns::DrawSolvedRigModelFromAbeam(model, 300.0);
    const CRect drawn = resultpicture::DrawnPart(ReadPixels());
    EXPECT_GT(drawn.left, 0);
    EXPECT_GT(drawn.top, 0);
    EXPECT_LT(drawn.right, 160);
    EXPECT_LT(drawn.bottom, 240);
    // The box with at most half a metre round it, at the scale reported.
    EXPECT_NEAR(drawn.Height(), (shown.top - shown.bottom) * pixelsPerMetre, pixelsPerMetre + 3);
}
