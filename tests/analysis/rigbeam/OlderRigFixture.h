// A small older rig model laid out by hand the way the older builder laid its models
// out: a 10 m mast of five segments bent aft and to windward, a forestay of three
// segments to the fourth mast node, a backstay, one shroud level, one spreader and three
// mast panels, with results (displaced nodes, element end results) and totals set.
#pragma once

#include "analysis/rigbeam/CBeamAnalysis.h"

namespace olderrigfixture {

// Fills the analysis object's own containers by hand, so code that reads a finished model can be
// tested without building or solving one. The using declarations make the chosen base members
// public for the tests. Fill lays down nodes first, then elements that refer to them by index,
// then tuning, panels and totals. It appends to the containers and writes some node numbers as
// literals, so it must run once, on a newly constructed object.
class OlderRigModel : public CBeamAnalysis {
public:
    using CBeamAnalysis::CBeamAnalysis;
    using CBeamAnalysisModule::m_backstayChainPlatePos;
    using CBeamAnalysisModule::m_boomNode;
    using CBeamAnalysisModule::m_elements;
    using CBeamAnalysisModule::m_forestayNodes;
    using CBeamAnalysisModule::m_includeExternalForces;
    using CBeamAnalysisModule::m_luffEndNode;
    using CBeamAnalysisModule::m_mastBaseNode;
    using CBeamAnalysisModule::m_mastNodes;
    using CBeamAnalysisModule::m_mastTopNode;
    using CBeamAnalysisModule::m_nodes;
    using CBeamAnalysisModule::m_resultNodes;
    using CBeamAnalysisModule::m_shroudTopNode;
    using CBeamAnalysisModule::m_usePreBend;

    // Pushes one record to each list so that a single index finds a node both before and after
    // loading. The result holds the displaced position itself, not the offset.
    int AddNode(const Point3d& at, const Point3d& moved, const Point3d& rotation = Point3d())
    {
        MastNode n;
        n.position = at;
        m_nodes.push_back(n);
        MastNode r;
        r.position = moved;
        r.rotation = rotation;
        m_resultNodes.push_back(r);
        return static_cast<int>(m_nodes.size()) - 1;
    }
    // The thrust is stored with its sign unchanged: Fill gives mast segments and spreaders
    // negative values and taut cables positive ones. End moments left out are zero.
    int AddElement(BeamElem::Type type, int a, int b, double thrust, const Point3d& end0 = Point3d(),
                   const Point3d& end1 = Point3d())
    {
        BeamElem e(type, 0.1, 0.08, a, b, 0, 0);
        e.axialForce = thrust;
        e.endMoment0 = end0;
        e.endMoment1 = end1;
        m_elements.push_back(e);
        return static_cast<int>(m_elements.size()) - 1;
    }

    // The whole fixture; `onChord` leaves every mast node on the line of its ends.
    void Fill(bool onChord = false)
    {
        // Offsets by mast node. Both ends are zero, so the bend lies between them and peaks at
        // node 2 with 0.05 aft and 0.03 to the negative side.
        const double aft[6] = {0.0, 0.02, 0.05, 0.04, 0.01, 0.0};
        const double side[6] = {0.0, -0.01, -0.03, -0.02, 0.0, 0.0};
        for (int k = 0; k < 6; ++k) {
            const double z = 2.0 * k;
            const Point3d moved = onChord ? Point3d(0.0, 0.0, z) : Point3d(aft[k], side[k], z);
            // The mast nodes must be added first: the literals 0 to 5 used below depend on it.
            // Rotations are set even with onChord, which straightens positions only; node 4 gets
            // (0.004, -0.008, 0.002) either way.
            m_mastNodes.push_back(AddNode(Point3d(0.0, 0.0, z), moved, Point3d(0.001 * k, -0.002 * k, 0.0005 * k)));
        }
        m_mastBaseNode = 0;
        m_boomNode = 1;
        // The mast top, the luff end and the shroud top share node 5, while the forestay ends one
        // node lower.
        m_mastTopNode = 5;
        m_luffEndNode = 5;
        m_shroudTopNode = 5;
        // The forestay from the stemhead to mast node 4, sagging to leeward and aft.
        const int f0 = AddNode(Point3d(-3.0, 0.0, 2.0), Point3d(-3.0, 0.0, 2.0));
        const int f1 = AddNode(Point3d(-2.0, 0.0, 4.0), Point3d(-1.93, 0.05, 4.0));
        const int f2 = AddNode(Point3d(-1.0, 0.0, 6.0), Point3d(-0.95, 0.03, 6.0));
        // The last entry is the existing mast node at z = 8. The undisplaced points rise 2 for
        // each 1 in x, so all four lie on one straight line.
        m_forestayNodes = {f0, f1, f2, 4};
        m_backstayChainPlatePos = Point3d(4.0, 0.0, 0.5);
        // The same point is given twice because a chain plate does not move; the two shroud plates
        // below do likewise.
        const int chainPlate = AddNode(m_backstayChainPlatePos, m_backstayChainPlatePos);
        const int portPlate = AddNode(Point3d(0.0, -1.0, 0.5), Point3d(0.0, -1.0, 0.5));
        const int starboardPlate = AddNode(Point3d(0.0, 1.0, 0.5), Point3d(0.0, 1.0, 0.5));
        // Both tips go 0.04 aft with mast node 3, but shift sideways by -0.02 and -0.01, so the
        // two sides can be told apart.
        const int tipPort = AddNode(Point3d(0.0, -0.8, 6.0), Point3d(0.04, -0.82, 6.0));
        const int tipStarboard = AddNode(Point3d(0.0, 0.8, 6.0), Point3d(0.04, 0.79, 6.0));

        // Elements 0 to 4. Each segment has its own numbers: the top one gets a thrust of -2400
        // and end moments (6, 44, -48) and (0, -31, 9).
        for (int k = 0; k < 5; ++k)
            m_mastElements.push_back(AddElement(BeamElem::MastSegment, k, k + 1, -2000.0 - 100.0 * k,
                                                Point3d(1.5 * k, 40.0 + k, -12.0 * k), Point3d(0.0, -35.0 + k, 9.0)));
        m_backstayElement = AddElement(BeamElem::Cable, 5, chainPlate, 900.0);
        // Braced entries are evaluated left to right, so these become elements 6, 7 and 8 in order
        // from the stemhead up.
        m_forestayElements = {AddElement(BeamElem::Cable, f0, f1, 1200.0), AddElement(BeamElem::Cable, f1, f2, 1250.0),
                              AddElement(BeamElem::Cable, f2, 4, 1300.0)};
        ShroudElems level;
        level.diagonalLeeward = AddElement(BeamElem::Cable, 3, portPlate, 800.0);
        // A negative force in a cable, next to one at 800, gives readers of the results both signs
        // to handle.
        level.diagonalWindward = AddElement(BeamElem::Cable, 3, starboardPlate, -15.0);
        m_shroudElems.push_back(level);
        SpreaderElems spreader;
        spreader.windward.push_back(AddElement(BeamElem::Spreader, 3, tipPort, -300.0));
        spreader.leeward.push_back(AddElement(BeamElem::Spreader, 3, tipStarboard, -310.0));
        m_spreaderElems.push_back(spreader);
        SpreaderNodes spreaderNodes;
        spreaderNodes.tip0 = tipPort;
        spreaderNodes.tip1 = tipStarboard;
        spreaderNodes.root = 3;
        m_spreaderNodes.push_back(spreaderNodes);

        // The forestay is tuned by load, the backstay and the shroud diagonal by length, so both
        // ways of tuning occur in one model.
        m_stays[Forestay].SetTuningUseLoad(true);
        m_stays[Forestay].SetTuningLoad(1500.0);
        m_stays[Backstay].SetTuningLength(0.012);
        // The single shroud entry matches the one level pushed above, and must exist before it is
        // indexed.
        m_shrouds.resize(1);
        m_shrouds[0].GetCableProperties(ShroudCables::Diagonal)->SetTuningLength(0.005);

        m_mastPanels.resize(3);
        for (int i = 0; i < 3; ++i) {
            // Stiffness and wall differ by panel, 70, 71 and 72 GPa with 0.003, 0.0035 and 0.004,
            // so a mixed-up panel index changes the result.
            m_mastPanels[static_cast<size_t>(i)].material.SetYoungsGPa(70.0 + i);
            m_mastPanels[static_cast<size_t>(i)].material.SetDensity(2700.0);
            m_mastPanels[static_cast<size_t>(i)].wallThickness = 0.003 + 0.0005 * i;
        }
        m_cranePanel.material.SetYoungsGPa(200.0);
        m_cranePanel.material.SetDensity(7800.0);
        m_cranePanel.wallThickness = 0.004;
        m_boomPanel.wallThickness = 0.0025;
        m_spreaderPanel.wallThickness = 0.002;

        m_includeSailForces = true;
        m_includeWeightForces = true;
        m_includeExternalForces = true;
        m_boomAppliedLoad = Point3d(0.0, 30.0, -40.0);
        // These totals are set directly and not summed from the nodes, panels or loads above, so
        // changing those leaves them as they are.
        m_totalWeight = 612.5;
        m_totalMastSailForce = 4321.0;
        m_centerOfMass = Point3d(0.125, 0.0, 4.75);
    }
};

} // namespace olderrigfixture
