// The rig beam analysis with its build steps opened to the tests, and a straight mast
// built on the default rig (17.2 m, base 0, a 0.2 m by 0.1 m section centred on x = 0).
#pragma once

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "rig/CRigData.h"
#include "rig/beam/CBeamAnalysisMastData.h"

#include <vector>

struct RigModelProbe : CBeamAnalysisNew {
    using CBeamAnalysisNew::CBeamAnalysisNew;
    using CBeamAnalysisBuilder::AddCableNode;
    using CBeamAnalysisBuilder::AddCablePolyline;
    using CBeamAnalysisBuilder::AddGaffAttachment;
    using CBeamAnalysisBuilder::AddMastAttachment;
    using CBeamAnalysisBuilder::AddMastStepLink;
    using CBeamAnalysisBuilder::AddSolidPolyline;
    using CBeamAnalysisBuilder::ApplyHeel;
    using CBeamAnalysisBuilder::AssignKeyNodeIndices;
    using CBeamAnalysisBuilder::FindClosestBoomNodeAtP;
    using CBeamAnalysisBuilder::FindClosestGaffNodeAtP;
    using CBeamAnalysisBuilder::FindClosestMastNodeAtZ;
    using CBeamAnalysisBuilder::FindNodeAt;
    using CBeamAnalysisBuilder::GetCorrespondingPoint;
    using CBeamAnalysisBuilder::InsertAtZ;
    using CBeamAnalysisBuilder::SubDivideNodes;
    using CBeamAnalysisBuilder::ApplyShroudLongitudinalOffset;
    using CBeamAnalysisBuilder::BuildBoom;
    using CBeamAnalysisBuilder::BuildCrane;
    using CBeamAnalysisBuilder::BuildDiamonds;
    using CBeamAnalysisBuilder::BuildGaff;
    using CBeamAnalysisBuilder::BuildJackYard;
    using CBeamAnalysisBuilder::BuildJumpers;
    using CBeamAnalysisBuilder::BuildMast;
    using CBeamAnalysisBuilder::BuildMastPoints;
    using CBeamAnalysisBuilder::BuildSpreaderNodes;
    using CBeamAnalysisBuilder::BuildSpreaders;
    using CBeamAnalysisBuilder::BuildTopsailYard;
    using CBeamAnalysisBuilder::GetMastInsertionPointHeights;
    using CBeamAnalysisBuilder::CloseBuildContext;
    using CBeamAnalysisBuilder::MastHeightAt;
    using CBeamAnalysisBuilder::MastNodeAtZ;
    using CBeamAnalysisBuilder::OpenBuildContext;
    using CBeamAnalysisBuilder::RemoveNodesFrom;
    using CBeamAnalysisBuilder::SetGaffAngles;
    using CBeamAnalysisNew::ApplyMastSailForces;
    using CBeamAnalysisNew::CalculateTotalWeights;
    using CBeamAnalysisNew::ComputeMoments;

    void SetHeelRadians(double h) { heel = h; }

    // Mast m's data from the rig and its spar as one straight polyline through the
    // heights given (metres), its foot supported; returns the node ids.
    std::vector<int> AddStraightMast(int m, const std::vector<double>& heights, double x = 0.0)
    {
        AddMastData(CBeamAnalysisMastData(GetRig(), m));
        std::vector<Point3d> points;
        std::vector<Point2d> sections;
        for (double z : heights) {
            points.emplace_back(x, 0.0, z);
            sections.emplace_back(0.2, 0.1);
        }
        AddSolidPolyline(points, sections, BeamElem::MastSegment, NotTied, false, true, m, false, GetMastNodeName(m),
                         0);
        return getNodes().GetKeyNodePolyline(GetMastNodeName(m));
    }

    // The elements of a kind, in id order.
    std::vector<BeamElem> ElementsOf(BeamElem::Type type)
    {
        std::vector<BeamElem> out;
        for (const auto& [id, e] : getElements().getElements())
            if (e.type == type)
                out.push_back(e);
        return out;
    }

    // The positions of the nodes a key polyline names, in its order.
    std::vector<Point3d> PolylinePoints(const CString& name)
    {
        std::vector<Point3d> out;
        for (int id : getNodes().GetKeyNodePolyline(name))
            out.push_back(NodeOf(id).getPosition());
        return out;
    }

    Node NodeOf(int id)
    {
        Node n;
        getNodes().getNode(id, n);
        return n;
    }
};
