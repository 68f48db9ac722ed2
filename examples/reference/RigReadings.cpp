// The demonstration's lines for a solved rig.
#include "RigReadings.h"

#include "platform/NumberText.h"
#include "rig/beam/CBeamAnalysisBase.h"

#include <cmath>

namespace referencedesigns {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

// The sag in millimetres to 0.1 mm, with the side it bows to in words.
std::string SagWithSide(double metres, const char* positive, const char* negative)
{
    const double mm = metres * kMillimetresPerMetre;
    // Below the last printed digit the stay is straight, whatever the sign.
    if (std::fabs(mm) < 0.05)
        return "0.0 mm (none)";
    return platform::FixedText(mm, 1) + " mm (" + (mm > 0.0 ? positive : negative) + ")";
}

} // namespace

std::string ForestaySagLine(double sideways, double sidewaysPercent, double foreAndAft, double foreAndAftPercent)
{
    return "forestay sag sideways " + SagWithSide(sideways, "to port", "to starboard") + " at " +
           platform::FixedText(sidewaysPercent, 0) + " % of its length, fore-and-aft " +
           SagWithSide(foreAndAft, "forward", "aft") + " at " + platform::FixedText(foreAndAftPercent, 0) +
           " %; signed as in the rig report: sideways + to port, fore-and-aft + forward";
}

MastStepLoad MastStepLoadOf(CBeamAnalysisBase& model, int mast)
{
    MastStepLoad out;
    // The step node is held in x, y and z: after a solve its final load is the hold's
    // reaction on the mast, which the step takes turned round.
    Node step;
    if (model.getNodes().GetKeyNode(CBeamAnalysisBase::GetNodeNameMastStep(mast), step))
        out.onStep = Point3d() - step.getFinalLoad();
    const std::vector<int> panels =
        model.getElements().GetKeyElemPolyline(CBeamAnalysisBase::GetMastNodeName(mast));
    if (!panels.empty())
        out.compression = -model.GetElementTension(panels.front());
    return out;
}

std::string MastStepLine(const MastStepLoad& load)
{
    return "mast step load (" + platform::FixedText(load.onStep.x, 0) + ", " + platform::FixedText(load.onStep.y, 0) +
           ", " + platform::FixedText(load.onStep.z, 0) +
           ") N on the step (x aft, y to starboard, z up), of which " +
           platform::FixedText(load.compression, 0) + " N compression down the mast";
}

} // namespace referencedesigns
