// Whole built rig models, node for node and element for element, against stored text:
// every node, element, tie constraint, key name and wire chain of the reference sloop,
// the two-mast rig and the gaff rig at a coarse and a fine segment length. A rig
// changed between two builds of one model gives the changed model.
#include "RigModels.h"
#include "RigReportGolden.h"

#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace rigwholemodelgoldentest {

using rigmodels::RigKind;
using rigmodels::RigModel;

void AppendLine(std::string& out, const char* format, auto... values)
{
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

void AppendIds(std::string& out, const std::vector<int>& ids)
{
    for (int id : ids)
        AppendLine(out, " %d", id);
    out += '\n';
}

// Positions and sections to the last bit: a model built another way that rounds one
// value differently shows here.
std::string DumpWholeModel(RigModelProbe& model)
{
    std::string out;
    for (const Node& n : model.getNodes().getNodes()) {
        const Point3d p = n.getPosition();
        AppendLine(out, "node %d %.17g %.17g %.17g %d\n", n.getNodeID(), p.x, p.y, p.z, n.getIsSupported() ? 1 : 0);
    }
    for (const auto& [id, e] : model.getElements().getElements())
        AppendLine(out, "element %d type %d nodes %d %d mast %d part %d section %.17g %.17g %.17g kind %d preload %.17g %d "
                        "weights %.17g %.17g material %.17g %.17g %.17g\n",
                   id, static_cast<int>(e.type), e.node0Id, e.node1Id, e.mastIndex, e.partIndex, e.sectionLong,
                   e.sectionTran, e.maxWidthPosition, e.solverKind, e.preload, e.preloadIsLoad ? 1 : 0, e.node0Weight,
                   e.node1Weight, e.density, e.youngs, e.wallThickness);
    for (const InternalConstraints::Constraint& c : model.getConstraints().GetConstraints())
        AppendLine(out, "constraint %d %d %d\n", c.node0Id, c.node1Id, static_cast<int>(c.type));
    for (const auto& [name, id] : model.getNodes().GetKeyNodeIds())
        AppendLine(out, "key node %s %d\n", static_cast<const char*>(name), id);
    for (const auto& [name, ids] : model.getNodes().GetKeyNodePolylines()) {
        AppendLine(out, "node polyline %s:", static_cast<const char*>(name));
        AppendIds(out, ids);
    }
    for (const auto& [name, id] : model.getElements().GetKeyElemIds())
        AppendLine(out, "key element %s %d\n", static_cast<const char*>(name), id);
    for (const auto& [name, ids] : model.getElements().GetKeyElemPolylines()) {
        AppendLine(out, "element polyline %s:", static_cast<const char*>(name));
        AppendIds(out, ids);
    }
    for (int entry = 1; !model.getRigCableNodeElemData().GetCableNodePolyline(entry).empty(); ++entry) {
        AppendLine(out, "wire chain %d nodes:", entry);
        AppendIds(out, model.getRigCableNodeElemData().GetCableNodePolyline(entry));
        AppendLine(out, "wire chain %d elements:", entry);
        AppendIds(out, model.getRigCableNodeElemData().GetCableElemPolyline(entry));
    }
    for (const RigCable& c : model.getRigCables().getRigCables())
        AppendLine(out, "wire %s element %d chain %d\n", static_cast<const char*>(c.getName()), c.getExternalIndex(),
                   c.GetBeamDataID());
    CString errors;
    model.CheckForBuildErrors(errors);
    AppendLine(out, "errors %s\n", static_cast<const char*>(errors));
    return out;
}

TEST(RigWholeModelGolden, BuiltModelsMatchTheStoredOnesNodeForNodeAndElementForElement)
{
    struct Case {
        RigKind kind;
        double L;
        const char* golden;
    };
    const Case cases[] = {
        {RigKind::Reference, 1.0, "whole-model/sloop-1m.txt"},
        {RigKind::Reference, 0.1, "whole-model/sloop-0.1m.txt"},
        {RigKind::TwoMast, 1.0, "whole-model/two-mast-1m.txt"},
        {RigKind::TwoMast, 0.1, "whole-model/two-mast-0.1m.txt"},
        {RigKind::Gaff, 0.5, "whole-model/gaff-0.5m.txt"},
    };
    for (const Case& c : cases) {
        RigModel r(c.kind);
        r.Build(c.L, false);
        const std::string first = DumpWholeModel(r.model);
        EXPECT_TRUE(rigreportgolden::MatchesRigReportGolden(first, c.golden));
        // A second build of the same model starts from nothing it kept.
        r.Build(c.L, false);
        EXPECT_EQ(DumpWholeModel(r.model), first) << c.golden;
    }
}

TEST(RigWholeModelGolden, ARigChangedBetweenBuildsGivesTheChangedModel)
{
    // Each change moves what the build takes from the rig: the mast's line and height,
    // its sections, and where a spreader meets it.
    struct Change {
        const char* what;
        void (*apply)(CRigData&);
    };
    const Change changes[] = {
        {"taller mast", [](CRigData& rig) { rig.SetMastHeight(rig.GetMastHeight(0) + 50000); }},
        {"raked mast", [](CRigData& rig) { rig.SetMastAngle(0.05, 0); }},
        {"lower spreader",
         [](CRigData& rig) {
             CRigSpreader& s = *rig.GetSpreaders().front();
             s.SetHeight(s.GetHeight() - 30000);
         }},
    };
    for (const Change& change : changes) {
        for (const RigKind kind : {RigKind::Reference, RigKind::TwoMast}) {
            RigModel reused(kind);
            reused.Build(1.0, false);
            const std::string before = DumpWholeModel(reused.model);
            change.apply(*reused.rig);
            reused.TakeMastDataFromRig();
            reused.Build(1.0, false);

            RigModel fresh(kind);
            change.apply(*fresh.rig);
            fresh.TakeMastDataFromRig();
            fresh.Build(1.0, false);
            const std::string changed = DumpWholeModel(fresh.model);
            EXPECT_NE(changed, before) << change.what;
            EXPECT_EQ(DumpWholeModel(reused.model), changed) << change.what;
        }
    }
}

} // namespace rigwholemodelgoldentest
