// Solved rigs for the report tests: the reference sloop (two spreader pairs, a main and
// a genoa) with its boom modelled or not, and the two-mast rig with a main and a mizzen.
// Their results are set from fixed arrays made from each node's and element's place in
// the solver's order, so the reports do not move with the solver.
#pragma once

#include "RigModels.h"

#include <cmath>
#include <memory>
#include <vector>

namespace rigreportmodels {

// A sail analysis whose every node pulls to starboard (+y) and a little aft and up; the rig's
// build leaves on it the halyard load it applied.
class LoadedReportSail : public RigTestSail {
public:
    LoadedReportSail(int type, const char* name, int mount, double luffX, double tackZ, double headZ, int luffNodes)
        : RigTestSail(type, name, mount, false, true, luffX, tackZ, headZ, luffNodes)
    {
        m_finalLoads = std::make_unique<Point3d[]>(static_cast<size_t>(GetNumNodes()));
        for (int i = 0; i < GetNumNodes(); ++i)
            m_finalLoads[static_cast<size_t>(i)] = Point3d(12.0 + i, 40.0 + 2.0 * i, 5.0);
    }
};

struct SolvedReportRig {
    std::vector<std::unique_ptr<RigTestSail>> sails;
    std::unique_ptr<rigmodels::RigModel> rig;

    static std::vector<StructAnalysisFEM*> Pointers(const std::vector<std::unique_ptr<RigTestSail>>& sails)
    {
        std::vector<StructAnalysisFEM*> out;
        for (const auto& s : sails)
            out.push_back(s.get());
        return out;
    }

    // With `mainsheet`, the main boom is sheeted to the deck as the sailing reference
    // rig's is. The genoa flies `genoaSheeting` degrees off the centreline.
    SolvedReportRig(rigmodels::RigKind kind, bool fullBoom, bool mainsheet = false, double genoaSheeting = 0.0)
    {
        sails.push_back(std::make_unique<LoadedReportSail>(0, "Main", 0, 0.1, 1.5, 14.0, 7));
        if (kind == rigmodels::RigKind::TwoMast)
            sails.push_back(std::make_unique<LoadedReportSail>(0, "Mizzen", 1, 9.1, 1.5, 9.0, 5));
        else
            sails.push_back(std::make_unique<LoadedReportSail>(1, "Genoa", 0, -2.0, 1.0, 13.0, 6));
        sails.back()->SetAeroSheetingAngle(genoaSheeting);
        rig = std::make_unique<rigmodels::RigModel>(kind, Pointers(sails));
        if (mainsheet) {
            referencedesigns::RigWithMainsheet(*rig->rig);
            rig->TakeMastDataFromRig();
        }
        CBeamAnalysisNew& m = rig->model;
        m.SetIncludeFullBoom(fullBoom);
        m.SetIncludeVang(true);
        m.BuildElements(true, true, false, false, 0.5, Point3d());
        // Admissible stresses for the spars and struts; the crane keeps none.
        for (int k = 0; k < m.GetNumMasts(); ++k) {
            for (MastPanel& p : m.GetMastData(k).GetMastPanels())
                p.material.SetBreakingLoadMPa(250.0);
            for (MastPanel& p : m.GetMastData(k).GetSpreaderPanels())
                p.material.SetBreakingLoadMPa(300.0);
        }
        Solve();
    }

    // Every free node moves aft and to port with height and turns a little; every element
    // carries a thrust and end moments from its place in the solver's order.
    void Solve()
    {
        CBeamAnalysisNew& m = rig->model;
        m.getNodes().SortSupportedNodes();
        std::vector<double> state;
        for (const Node& n : m.getNodes().getNodes()) {
            const Point3d p = n.getPosition();
            const double bend = n.getIsSupported() ? 0.0 : 0.002 * p.z * (20.0 - p.z) / 20.0;
            for (double v : {p.x + bend, p.y - 0.5 * bend, p.z - 0.0001 * p.z, 0.001 * p.z, -0.0005 * p.z, 0.0})
                state.push_back(v);
        }
        const size_t elements = m.getElements().getElements().size();
        std::vector<float> ends;
        for (size_t j = 0; j < elements; ++j) {
            const float k = static_cast<float>(j % 17);
            // Every seventh element slack or in compression, the rest in tension.
            const float thrust = j % 7 == 3 ? -60.0f - k : 900.0f + 37.0f * k;
            for (float v : {thrust, 0.5f * k, 120.0f - 3.0f * k, -40.0f + k, -110.0f + 2.0f * k, 35.0f})
                ends.push_back(v);
        }
        std::vector<float> loads(6 * m.getNodes().getNodes().size(), 0.0f);
        m.SetResults(state.data(), ends.data(), loads.data(), nullptr, nullptr, 0);
    }
};

} // namespace rigreportmodels
