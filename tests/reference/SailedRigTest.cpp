// The reference rig under its main and genoa as the demonstration sails them: each sail's
// membrane set up as it is rigged, pushed with the force the demonstration's wind gives
// it. The rig carries the whole loads the membranes leave, turned as the sails fly, and
// it stands as a rigger would have it: the boom where the main was sheeted, the mast
// bent forward, its spars well inside what their alloy admits; and its pictures show it
// so: the mast drawn bowed the way it bows, the slack wires seen.
#include "SailedRig.h"

#include "RigReadings.h"
#include "DeformedRigView.h"
#include "DesignViews.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/struct/CStructMesh.h"
#include "geometry/GeomUtil.h"
#include "platform/GLDevice.h"
#include "platform/NumberText.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DRenderSystem.h"
#include "rig/RigCable.h"
#include "settings/MaterialLib.h"
#include "support/ArchiveBytes.h"
#include "support/GLDisplay.h"
#include "support/GlFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sailedrigtest {

// The force the lattice gives each sail at the demonstration's wind (30 degrees, 8 m/s,
// the main sheeted 8 degrees and the genoa 20), newtons, in the sail's design frame (the
// lattice's force turned back by the sheeting, as the membranes are loaded), and the
// flow over the spars.
const Point3d kSailedForce[] = {Point3d(-167.3, 1448.4, 3.9), Point3d(-167.6, 1583.4, 57.3)};
constexpr double kSailedSheeting[] = {8.0, 20.0};
constexpr double kSailedWindAngle = 30.0;
constexpr double kSailedWindSpeed = 8.0;
// Coarser than the demonstration's membranes, so that the test stays quick.
constexpr int kSailedLuffSegments = 10;
constexpr double kSailedSegmentLength = 0.25;

// The main's and the genoa's membranes rigged and solved, each pushed evenly at its nodes
// with its force; empty when the cloth library cannot be read.
std::vector<std::unique_ptr<StructAnalysisFEM>> SailedMembranes()
{
    std::vector<std::unique_ptr<StructAnalysisFEM>> out;
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> designs[] = {boat.Sail(referencedesigns::SailKind::Main),
                                             boat.Sail(referencedesigns::SailKind::Genoa)};
    // The demonstration's cloth library and the main's cloth.
    MaterialLib cloths;
    cloths.SetTypeFlag(Material::ISOTROPIC);
    cloths.AppendFromTextFile(testsupport::GoldenPath("../../examples/data/isomatlib.txt").c_str(), false);
    const Material* cloth = cloths.Find("Dacron 8.0oz");
    if (!cloth)
        return out;
    for (int k = 0; k < 2; ++k) {
        designs[k]->rebuild_surface();
        const auto push = [k](CStructMesh& mesh) {
            const int n = mesh.GetNumNodes();
            auto* loads = new Point3d[static_cast<size_t>(n)];
            for (int i = 0; i < n; ++i)
                loads[i] = kSailedForce[k] / n;
            return loads;
        };
        out.push_back(referencedesigns::RiggedSailUnder(*designs[k], k == 0 ? "Main" : "Genoa", kSailedSheeting[k],
                                                        push, *cloth, kSailedLuffSegments));
    }
    return out;
}

Point3d SailedFlow() { return referencedesigns::ApparentWindFlow(kSailedWindAngle, kSailedWindSpeed); }

// The rig sailing and solved.
struct SolvedSailedRig {
    std::unique_ptr<referencedesigns::SailedRig> rig;
    bool solved = false;
    int solverWord = -1;
};

SolvedSailedRig& SolvedSailedReferenceRig()
{
    static SolvedSailedRig solved = [] {
        SolvedSailedRig out;
        std::vector<std::unique_ptr<StructAnalysisFEM>> sails = SailedMembranes();
        if (sails.size() != 2)
            return out;
        out.rig = std::make_unique<referencedesigns::SailedRig>(std::move(sails[0]), std::move(sails[1]),
                                                                SailedFlow(), kSailedSegmentLength);
        CBeamAnalysisNew::ThreadSharedData shared;
        out.solved = out.rig->model.RunAnalysis(&shared);
        out.solverWord = shared.ReadSolverWord();
        return out;
    }();
    return solved;
}

// The main alone on the sailing rig's model, and the genoa alone, as built: what each
// sail puts on the rig, apart.
std::vector<std::unique_ptr<referencedesigns::SailedRig>>& EachSailAloneOnTheRig()
{
    static std::vector<std::unique_ptr<referencedesigns::SailedRig>> alone = [] {
        std::vector<std::unique_ptr<referencedesigns::SailedRig>> out;
        std::vector<std::unique_ptr<StructAnalysisFEM>> sails = SailedMembranes();
        if (sails.size() != 2)
            return out;
        out.push_back(std::make_unique<referencedesigns::SailedRig>(std::move(sails[0]), nullptr, SailedFlow(),
                                                                    kSailedSegmentLength));
        out.push_back(std::make_unique<referencedesigns::SailedRig>(nullptr, std::move(sails[1]), SailedFlow(),
                                                                    kSailedSegmentLength));
        return out;
    }();
    return alone;
}

} // namespace sailedrigtest

using namespace sailedrigtest;

TEST(SailedRig, EachSailPutsItsWholeLoadOnTheRigTurnedAsItSails)
{
    std::vector<std::unique_ptr<referencedesigns::SailedRig>>& alone = EachSailAloneOnTheRig();
    ASSERT_EQ(alone.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        referencedesigns::SailedRig& r = *alone[static_cast<size_t>(k)];
        StructAnalysisFEM& sail = k == 0 ? *r.main : *r.genoa;
        SCOPED_TRACE(sail.GetSailName().GetString());
        // The sail's force in its sailing position: turned about its luff by its sheeting.
        Point3d at = sail.GetStartingMesh()->GetTack();
        Point3d sailing = kSailedForce[k];
        sail.AdustForSheetingAngle(at, sailing);
        Point3d onRig;
        for (const Node& n : r.model.getNodes().getNodes())
            onRig += n.GetSailLoad();
        // The genoa's sheet takes its clew to the deck, off the rig.
        if (k == 1)
            onRig += referencedesigns::ReadRigLoads(sail).clew;
        EXPECT_LT((onRig - sailing).norm(), 0.005 * sailing.norm())
            << "on the rig (" << onRig.x << ", " << onRig.y << ", " << onRig.z << "), the sail's force (" << sailing.x
            << ", " << sailing.y << ", " << sailing.z << ")";
    }
}

TEST(SailedRig, TheRigCarriesWhatTheSailsMembranesLeaveOnIt)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    CBeamAnalysisNew& model = s.rig->model;
    // Each sail's luff runs free along its spar: its halyard holds it up, and the rig
    // carries that pull, down at the masthead, as the sail leaves it on itself.
    for (const StructAnalysisFEM* sail : {s.rig->main.get(), s.rig->genoa.get()}) {
        const Point3d halyard = sail->GetRigAnalysisHalyardLoad();
        const double applied = sail->GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).m_load.norm();
        ASSERT_GT(applied, 1000.0) << sail->GetSailName().GetString();
        EXPECT_NEAR(halyard.norm(), applied, 0.1 * applied) << sail->GetSailName().GetString();
        EXPECT_LT(halyard.z, 0.0) << sail->GetSailName().GetString();
    }
    // The main's leech pulls its clew, and the boom's end with it, up against the sheet
    // that holds it down.
    EXPECT_GT(model.GetClewLoad(s.rig->main.get(), true).z,
              0.5 * s.rig->main->GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).m_load.norm());
}

// Where a point (metres, the rig's frame) stands above the reference hull's deck or
// coach roof under it, metres; NaN where neither reaches under it.
static double AboveTheReferenceDeck(referencedesigns::ReferenceBoat& boat, const Point3d& p)
{
    const std::optional<int> deck = referencedesigns::DeckHeightAt(
        *boat.hull, boat.HullShift(), GeomUtil::FromMeters(p.x), GeomUtil::FromMeters(p.y));
    return deck ? p.z - GeomUtil::ToMeters(*deck) : std::nan("");
}

TEST(SailedRig, TheRigStandsOnItsHullsDeckAndTheSailsAboveIt)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    referencedesigns::ReferenceBoat& boat = s.rig->boat;
    // The deck as the hull draws it: its stem head and, at the mast, the coach roof's crown
    // over the deck's own 0.84 m.
    EXPECT_NEAR(AboveTheReferenceDeck(boat, Point3d(-4.70, 0.0, 1.00)), 0.0, 0.02);
    EXPECT_NEAR(AboveTheReferenceDeck(boat, Point3d(-0.10, 0.0, 1.386)), 0.0, 0.02);
    // The mast's foot on its step, and every fitting the model holds to the hull, the
    // chain plates, the forestay's and the backstay's feet and the traveller's car, on
    // the deck.
    Node step;
    ASSERT_TRUE(s.rig->model.getNodes().GetKeyNode(CBeamAnalysisBase::GetNodeNameMastBase(0), step));
    EXPECT_NEAR(AboveTheReferenceDeck(boat, step.getPosition()), 0.0, 0.02) << "the mast's foot";
    int fittings = 0;
    for (const Node& n : s.rig->model.getNodes().getNodes()) {
        if (!n.getIsSupported())
            continue;
        ++fittings;
        const Point3d p = n.getPosition();
        EXPECT_NEAR(AboveTheReferenceDeck(boat, p), 0.0, 0.02)
            << "node " << n.getNodeID() << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    // Both chain plates, the forestay's and the backstay's feet and the car.
    EXPECT_EQ(fittings, 5);
    // Each sail's mesh, from its tack up, stands on the deck or above it.
    for (const StructAnalysisFEM* sail : {s.rig->main.get(), s.rig->genoa.get()}) {
        double lowest = 1e9;
        for (const Point3i& node : sail->GetStartingMesh()->GetNodes3i()) {
            const double above =
                AboveTheReferenceDeck(boat, Point3d(GeomUtil::ToMeters(node.x), GeomUtil::ToMeters(node.y),
                                           GeomUtil::ToMeters(node.z)));
            if (!std::isnan(above))
                lowest = std::min(lowest, above);
        }
        EXPECT_GT(lowest, -0.02) << sail->GetSailName().GetString();
    }
    // And so does each sail's lattice as it flies sheeted, above the water plane its
    // images mirror it in.
    referencedesigns::ReferenceBoat onto = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = onto.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CBasicSail> genoa = onto.Sail(referencedesigns::SailKind::Genoa);
    CMeshCreateUtilsBase settings;
    for (int k = 0; k < 2; ++k) {
        const std::unique_ptr<CAeroSailData> lattice(settings.GetNewAeroMesh({main.get(), genoa.get()}, onto.rig.get(), k));
        ASSERT_TRUE(lattice);
        lattice->SetSheetingAngle(kSailedSheeting[k]);
        lattice->Initalise(Point3d(), true);
        int perRow = 0, rows = 0;
        const Point3d* nodes = lattice->GetDenseNodes(&perRow, &rows);
        ASSERT_TRUE(nodes);
        double lowest = 1e9, lowestAboveWater = 1e9;
        for (int i = 0; i < perRow * rows; ++i) {
            const double above = AboveTheReferenceDeck(onto, nodes[i]);
            if (!std::isnan(above))
                lowest = std::min(lowest, above);
            lowestAboveWater = std::min(lowestAboveWater, nodes[i].z);
        }
        EXPECT_GT(lowest, -0.02) << "lattice " << k;
        // The deck's lowest, aft, stands 0.80 m above the water.
        EXPECT_GT(lowestAboveWater, 0.78) << "lattice " << k;
    }
}

TEST(SailedRig, TheBoomStaysWhereTheMainWasSheeted)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved) << s.solverWord;
    const referencedesigns::BoomEnd boom = referencedesigns::BoomEndOf(s.rig->model, 0);
    ASSERT_TRUE(boom.found);
    EXPECT_NEAR(boom.builtSwing, s.rig->main->GetSheetingAngle(), 0.1);
    // The sheet holds the boom within 2 degrees of the sheeting the main's loads were made
    // at, swung neither in to the centreline nor lifted by the leech.
    EXPECT_NEAR(boom.swing, s.rig->main->GetSheetingAngle(), 2.0);
    EXPECT_NEAR(boom.lift, boom.builtLift, 2.0);
}

TEST(SailedRig, TheMastBendsForwardUnderItsSailsNotAft)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved) << s.solverWord;
    CBeamAnalysisNew& model = s.rig->model;
    // No point of the mast lies aft of the straight line from its foot to its top (x aft)
    // by more than 0.5 % of its height: the mast does not invert.
    const std::vector<int> mast = model.getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(0));
    ASSERT_GE(mast.size(), 3u);
    Node foot;
    Node top;
    ASSERT_TRUE(model.getNodes().getNode(mast.front(), foot));
    ASSERT_TRUE(model.getNodes().getNode(mast.back(), top));
    const Point3d f = foot.getFinalPos();
    const Point3d t = top.getFinalPos();
    double mostAft = 0.0;
    for (int id : mast) {
        Node n;
        ASSERT_TRUE(model.getNodes().getNode(id, n));
        const Point3d p = n.getFinalPos();
        const double along = (p.z - f.z) / (t.z - f.z);
        mostAft = std::max(mostAft, p.x - (f.x + along * (t.x - f.x)));
    }
    EXPECT_LT(mostAft, 0.005 * model.GetMastLength());
}

TEST(SailedRig, NoSparPanelCarriesHalfOfWhatItsAlloyAdmits)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved) << s.solverWord;
    CBeamAnalysisNew& model = s.rig->model;
    // A factor of 2 on the alloy's admissible stress at the demonstration's wind, for
    // gusts and the sea.
    std::vector<MastPanelResults> rows;
    for (MastPanelResults::Type type : {MastPanelResults::Panel, MastPanelResults::Crane, MastPanelResults::Spreader,
                                        MastPanelResults::Diamond, MastPanelResults::Jumper})
        model.GetPanelResults(0, type, rows);
    ASSERT_FALSE(rows.empty());
    int panels = 0;
    for (const MastPanelResults& row : rows) {
        SCOPED_TRACE(row.GetPanelName().GetString());
        const double admissible = row.material.GetBreakingLoad();
        ASSERT_GT(admissible, 0.0);
        EXPECT_LT(std::fabs(row.maxStress), 0.5 * admissible);
        panels += row.type == MastPanelResults::Panel;
    }
    EXPECT_EQ(panels, static_cast<int>(model.GetMastData(0).GetMastPanels().size()));
}

TEST(SailedRig, TheReferenceRigStandsUnderItsSails)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved) << s.solverWord;
    CBeamAnalysisNew& model = s.rig->model;
    // The masthead moves sideways less than 1.5 % of the mast's height.
    Node top;
    ASSERT_TRUE(model.getNodes().GetKeyNode(model.GetNodeNameMastTop(0), top));
    EXPECT_LT(std::abs(top.getFinalPos().y - top.getPosition().y), 0.015 * model.GetMastLength());
    // The windward (port) cap shroud's lowest panel carries the most, and no wire is above
    // its working load; the windward wires and the stays all pull.
    const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
    CString most;
    double mostTension = 0.0;
    for (const RigCable& wire : standing.getRigCables()) {
        const double tension = model.GetCableTensionVal(wire);
        if (!wire.isCablePositionStarboard()) {
            EXPECT_GT(tension, 0.0) << wire.getName().GetString();
        }
        EXPECT_LT(tension, referencedesigns::WireWorkingLoad(wire.getCableProperties())) << wire.getName().GetString();
        if (tension > mostTension) {
            mostTension = tension;
            most = wire.getName();
        }
    }
    EXPECT_EQ(most, CString("V1-Port"));
}


// The apparent wind from port, as the lattice analyses take it, blows over the spars aft
// and to starboard, and the spars' drag on the built rig points the same way: the rig's
// x runs aft (the forestay's deck end lies forward of the mast's step) and its y to
// starboard (where the starboard shrouds meet the deck).
TEST(SailedRig, TheWindFromPortDragsTheSparsAftAndToStarboard)
{
    struct Case {
        double angle;
        Point3d flow;
    };
    const double half = 0.5 * kSailedWindSpeed;
    const Case cases[] = {
        {0.0, Point3d(kSailedWindSpeed, 0.0, 0.0)},
        {30.0, Point3d(half * std::sqrt(3.0), half, 0.0)},
        {90.0, Point3d(0.0, kSailedWindSpeed, 0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Point3d flow = referencedesigns::ApparentWindFlow(c.angle, kSailedWindSpeed);
        EXPECT_NEAR(flow.x, c.flow.x, 1e-12);
        EXPECT_NEAR(flow.y, c.flow.y, 1e-12);
        EXPECT_EQ(flow.z, 0.0);
    }

    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    CBeamAnalysisNew& model = s.rig->model;
    Point3d step;
    ASSERT_TRUE(model.getNodes().GetKeyNodePosition(model.GetNodeNameMastStep(0), step));
    RigCable stay;
    ASSERT_TRUE(model.GetForestayCable(0, false, stay));
    const Point3d stayEnds[] = {GeomUtil::ToMeters(stay.getEndPoint0()), GeomUtil::ToMeters(stay.getEndPoint1())};
    const Point3d& stayTack = stayEnds[0].z < stayEnds[1].z ? stayEnds[0] : stayEnds[1];
    EXPECT_LT(stayTack.x, step.x - 1.0);
    int starboardWires = 0;
    const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
    for (const RigCable& wire : standing.getRigCables()) {
        if (!wire.isCablePositionStarboard())
            continue;
        const Point3i a = wire.getEndPoint0();
        const Point3i b = wire.getEndPoint1();
        EXPECT_GT((a.z < b.z ? a : b).y, 0) << wire.getName().GetString();
        ++starboardWires;
    }
    EXPECT_GT(starboardWires, 0);

    // The drag lies along the rig's wind, 30 degrees off the bow: the dynamic pressure on
    // each spar's and wire's area.
    static_assert(kSailedWindAngle == 30.0);
    Point3d centre;
    Point3d drag;
    model.GetTotalDragForce(centre, drag);
    ASSERT_GT(drag.norm(), 10.0);
    const Point3d along = drag / drag.norm();
    EXPECT_NEAR(along.x, 0.5 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(along.y, 0.5, 1e-9);
    EXPECT_NEAR(along.z, 0.0, 1e-9);
}

namespace sailedrigtest {

// The solved rig's pictures as a rigger reads them: the solved one from abeam with its
// spars' bend magnified, and the analysis display's deformed view.
class SailedRigFromAbeam : public GlTest {
protected:
    SailedRigFromAbeam() : GlTest(400, 600) {}
};

// The mast's largest offset forward (-x) of the straight line from its first to its last
// point, fore and aft: positive forward, negative where it bows aft.
double MostForwardOfChord(const std::vector<Point3d>& mast)
{
    const Point3d f = mast.front(), t = mast.back();
    double most = -1e9;
    for (const Point3d& p : mast) {
        const double along = (p.z - f.z) / (t.z - f.z);
        most = std::max(most, f.x + along * (t.x - f.x) - p.x);
    }
    return most;
}

} // namespace sailedrigtest

// Built pre-bent 100 mm forward and pushed back part of the way by its sails, the mast
// still bows forward of its foot-top line: the picture draws that bow magnified, forward,
// and the mast as built beside it bowed further forward, in its own key colour; the
// centre of mass keeps its place against the drawn mast.
TEST_F(SailedRigFromAbeam, TheMastIsDrawnBowedTheWayItBowsBesideTheMastAsBuilt)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved) << s.solverWord;
    CBeamAnalysisNew& model = s.rig->model;
    ASSERT_TRUE(model.GetUsePreBend());
    constexpr double kScale = 10.0;
    const referencedesigns::BentRig bent = referencedesigns::BendFromAbeam(model, kScale);
    ASSERT_FALSE(bent.masts.empty());
    const std::vector<int> ids = model.getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(0));
    std::vector<Point3d> solved, built;
    for (int id : ids) {
        Node n;
        ASSERT_TRUE(model.getNodes().getNode(id, n));
        solved.push_back(n.getFinalPos());
        built.push_back(n.getPosition());
    }
    ASSERT_EQ(bent.masts[0].size(), solved.size());
    // The drawing is the solved bow, magnified: forward as the mast stands.
    EXPECT_GT(MostForwardOfChord(solved), 0.0);
    EXPECT_NEAR(MostForwardOfChord(bent.masts[0]), kScale * MostForwardOfChord(solved), 1e-6);
    EXPECT_NEAR(MostForwardOfChord(bent.builtMasts[0]), kScale * MostForwardOfChord(built), 1e-6);
    EXPECT_GT(MostForwardOfChord(bent.builtMasts[0]), MostForwardOfChord(bent.masts[0]) + 0.2)
        << "the pre-bend the sails took out shows";
    // Foot and top stay where they were solved.
    EXPECT_LT((bent.masts[0].front() - solved.front()).norm(), 1e-9);
    EXPECT_LT((bent.masts[0].back() - solved.back()).norm(), 1e-9);
    // The centre of mass lies against the drawn mast at its height as it lies against
    // the mast as built.
    const auto xAt = [](const std::vector<Point3d>& mast, const std::vector<Point3d>& heights, double z) {
        for (size_t i = 1; i < mast.size(); ++i)
            if ((z - heights[i - 1].z) * (z - heights[i].z) <= 0.0) {
                const double t = (z - heights[i - 1].z) / (heights[i].z - heights[i - 1].z);
                return mast[i - 1].x + t * (mast[i].x - mast[i - 1].x);
            }
        return mast.back().x;
    };
    const Point3d centre = model.GetCenterOfMass();
    EXPECT_NEAR(bent.centreOfMass.x - xAt(bent.masts[0], built, centre.z), centre.x - xAt(built, built, centre.z),
                1e-6);

    // On the picture: the spars' pixels at the mast's mid-height lie left (forward) of
    // the line between its foot's and its top's, and the mast as built is drawn in the
    // colour its key names.
    const double pixelsPerMetre = referencedesigns::DrawSolvedRigModelFromAbeam(model, kScale);
    ASSERT_GT(pixelsPerMetre, 0.0);
    const platform::RgbaImage picture = ReadPixels();
    const resultpicture::Labels labels = referencedesigns::RigFromAbeamLabels("", pixelsPerMetre, &model);
    const auto named = std::find_if(labels.key.begin(), labels.key.end(), [](const resultpicture::KeyEntry& e) {
        return e.colour == referencedesigns::kBuiltMastColour;
    });
    ASSERT_NE(named, labels.key.end()) << "the key names the mast as built";
    EXPECT_EQ(named->name, "the mast as built, pre-bent forward, its bend drawn the same way")
        << "named for what it is: the rig model's picture shows it straight";
    const auto spar = [](const std::uint8_t* p) { return p[2] > p[0] + 40 && p[2] > p[1] + 40 && p[0] < 90; };
    const auto builtColour = [](const std::uint8_t* p) {
        return p[0] == GetRValue(referencedesigns::kBuiltMastColour) &&
               p[1] == GetGValue(referencedesigns::kBuiltMastColour) &&
               p[2] == GetBValue(referencedesigns::kBuiltMastColour);
    };
    // The spar pixels' middle along each row (the mast is the widest spar run in a row
    // above the boom); -1 for a row without any.
    std::vector<double> middle(static_cast<size_t>(picture.height), -1.0);
    int builtPixels = 0;
    for (int y = 0; y < picture.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.At(x, y);
            builtPixels += builtColour(p);
            if (spar(p)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first >= 0 && last - first < 30)
            middle[static_cast<size_t>(y)] = (first + last) / 2.0;
    }
    EXPECT_GT(builtPixels, 100) << "the mast as built is drawn";
    const auto row = [&](const Point3d& p) {
        const referencedesigns::AbeamBox box = referencedesigns::RigExtentFromAbeam(model, kScale);
        return static_cast<int>(std::lround(picture.height / 2.0 - (p.z - (box.bottom + box.top) / 2.0) * pixelsPerMetre));
    };
    const int top = row(solved.back()) + 3, foot = row(solved.front()) - 3;
    const int mid = (top + foot) / 2;
    ASSERT_GE(middle[static_cast<size_t>(top)], 0.0);
    ASSERT_GE(middle[static_cast<size_t>(foot)], 0.0);
    ASSERT_GE(middle[static_cast<size_t>(mid)], 0.0);
    const double chord = middle[static_cast<size_t>(top)] +
                         (middle[static_cast<size_t>(foot)] - middle[static_cast<size_t>(top)]) * (mid - top) / (foot - top);
    EXPECT_LT(middle[static_cast<size_t>(mid)], chord - 2.0)
        << "drawn at " << middle[static_cast<size_t>(mid)] << ", its foot-top line at " << chord;
}

namespace sailedrigtest {

constexpr int kDeformedWidth = 320, kDeformedHeight = 480;

// The deformed view of the solved rig, fivefold, as the demonstration draws it, bottom
// row first; false without a display (the test then skipped) or a context.
bool RenderDeformedView(CBeamAnalysisNew& model, CRigData& rig, platform::RgbaImage& upward)
{
    platform::GLDevice device(kDeformedWidth, kDeformedHeight);
    if (!testsupport::HasDisplayOrSkip(device))
        return false;
    std::unique_ptr<QV3DRenderSystem> system(QV3DRenderSystem::GenerateContext(&device));
    if (!system || !system->MakeCurrentContext(&device)) {
        ADD_FAILURE() << "no OpenGL context";
        return false;
    }
    upward = platform::RgbaImage(kDeformedWidth, kDeformedHeight);
    {
        QV3DCADCamera camera;
        camera.m_width = kDeformedWidth;
        camera.m_height = kDeformedHeight;
        QV3DSceneManagerMesh scene(system.get());
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.InitStandardLighting();
        EXPECT_GT(referencedesigns::ShowDeformedRigFromLeeward(scene, camera, model, rig, 5.0, 0), 0.0);
        scene.ProcessSceneGraph();
        scene.Render(camera, 3, -1);
        scene.RenderOverlays(camera);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kDeformedWidth, kDeformedHeight, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
        scene.ClearAll();
    }
    system->DestroyContext(&device);
    return true;
}

bool NearColour(const std::uint8_t* p, COLORREF c)
{
    constexpr int kTolerance = 3;
    return std::abs(p[0] - GetRValue(c)) <= kTolerance && std::abs(p[1] - GetGValue(c)) <= kTolerance &&
           std::abs(p[2] - GetBValue(c)) <= kTolerance;
}

} // namespace sailedrigtest

// The deformed view names "slack wires" in its key: its sails leave the leeward lower
// shrouds slack, and seen from that side they stand in front of the mast and of the
// windward wires, so that their red shows.
TEST(SailedRigDeformedView, TheSlackWiresItsKeyNamesAreSeen)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved) << s.solverWord;
    CBeamAnalysisNew& model = s.rig->model;
    const std::vector<resultpicture::KeyEntry> key = QV3DSceneManagerMesh::DeformedRigKey(model, true);
    const auto slack = std::find_if(key.begin(), key.end(),
                                    [](const resultpicture::KeyEntry& e) { return e.name == "slack wires"; });
    ASSERT_NE(slack, key.end());
    EXPECT_TRUE(referencedesigns::LeewardIsStarboard(model)) << "the wind from port";

    platform::RgbaImage upward;
    if (!RenderDeformedView(model, *s.rig->boat.rig, upward))
        return;
    int red = 0;
    for (int y = 0; y < kDeformedHeight; ++y)
        for (int x = 0; x < kDeformedWidth; ++x) {
            const std::uint8_t* p = upward.At(x, y);
            red += p[0] > 200 && p[1] < 60 && p[2] < 60;
        }
    EXPECT_GT(red, 40) << "slack wires' pixels seen";
}

// The view reads as one mast with the solved one: the mast as built, pre-bent, stands
// beside the deformed mast in its own colour and in the key, forward of it (the movement
// drawn fivefold takes the mast aft of its build); each colour of a line in the key
// stands for one thing, the corner's axes, whose red would be the slack wires', turned
// off; and the loads go by a round step.
TEST(SailedRigDeformedView, ShowsTheMastAsBuiltAndKeysOneThingByOneColour)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved) << s.solverWord;
    CBeamAnalysisNew& model = s.rig->model;
    ASSERT_TRUE(model.GetUsePreBend());
    const resultpicture::Labels labels = referencedesigns::DeformedRigLabels("", model, 10.0);
    ASSERT_GE(labels.key.size(), 2u);
    EXPECT_EQ(labels.key[0].name, "spars");
    EXPECT_EQ(labels.key[1].name, "the mast as built, pre-bent forward");
    EXPECT_EQ(labels.key[1].colour, referencedesigns::kBuiltMastColour);
    // Black is the wires' and the cross's at the origin, told apart by where the key
    // puts the cross; every other colour of a line names one thing.
    for (size_t i = 0; i < labels.key.size(); ++i)
        for (size_t j = i + 1; j < labels.key.size(); ++j)
            if (labels.key[i].line && labels.key[j].line && labels.key[i].colour != RGB(0, 0, 0)) {
                EXPECT_NE(labels.key[i].colour, labels.key[j].colour)
                    << labels.key[i].name << " and " << labels.key[j].name;
            }
    const std::string loads = "loads on the chain plates, 1 m per ";
    const auto plates = std::find_if(labels.key.begin(), labels.key.end(), [&](const resultpicture::KeyEntry& e) {
        return e.name.rfind(loads, 0) == 0;
    });
    ASSERT_NE(plates, labels.key.end());
    const double newtons = std::stod(plates->name.substr(loads.size()));
    EXPECT_DOUBLE_EQ(platform::RoundStep(newtons), newtons) << plates->name;

    platform::RgbaImage upward;
    if (!RenderDeformedView(model, *s.rig->boat.rig, upward))
        return;
    // Seen from starboard the bow is to the right: at each row the mast as built is
    // drawn, its pixels lie right of the deformed spar's, by a few pixels at least
    // somewhere up the mast.
    const auto spar = [](const std::uint8_t* p) { return p[2] > p[0] + 40 && p[2] > p[1] + 40 && p[0] < 90; };
    int builtPixels = 0, forwardRows = 0, aftRows = 0;
    for (int y = 0; y < kDeformedHeight; ++y) {
        double built = 0.0, deformed = 0.0;
        int nBuilt = 0, nDeformed = 0;
        for (int x = 0; x < kDeformedWidth; ++x) {
            const std::uint8_t* p = upward.At(x, y);
            if (NearColour(p, referencedesigns::kBuiltMastColour)) {
                built += x;
                ++nBuilt;
            } else if (spar(p) && std::abs(x - kDeformedWidth / 2) < kDeformedWidth / 8) {
                deformed += x;
                ++nDeformed;
            }
        }
        builtPixels += nBuilt;
        if (nBuilt > 0 && nDeformed > 0) {
            const double ahead = built / nBuilt - deformed / nDeformed;
            forwardRows += ahead > 3.0;
            aftRows += ahead < -3.0;
        }
    }
    EXPECT_GT(builtPixels, 100) << "the mast as built is drawn";
    EXPECT_GT(forwardRows, 50);
    EXPECT_EQ(aftRows, 0);
    // No corner axes: none of their pure red, green or blue in the lower-left sixth.
    int corner = 0;
    for (int y = 0; y < kDeformedHeight / 6; ++y)
        for (int x = 0; x < kDeformedWidth / 6; ++x)
            for (const COLORREF c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)})
                corner += NearColour(upward.At(x, y), c);
    EXPECT_EQ(corner, 0) << "the corner's axes drawn";
}
