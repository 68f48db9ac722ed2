// The demonstration's lines for a solved rig.
#include "RigReadings.h"

#include "geometry/ModelRounding.h"
#include "platform/NumberText.h"
#include "rig/beam/CBeamAnalysisBase.h"

#include <cmath>

namespace referencedesigns {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

// The sag or bend in millimetres to 0.1 mm, with the side it bows to in words.
std::string SagWithSide(double metres, const char* positive, const char* negative)
{
    const double mm = metres * kMillimetresPerMetre;
    // Below the last printed digit the spar or stay is straight, whatever the sign.
    if (std::fabs(mm) < 0.05)
        return "0.0 mm (none)";
    return platform::FixedText(mm, 1) + " mm (" + (mm > 0.0 ? positive : negative) + ")";
}

// A spar's angle in plan (off the x axis towards +y) and its rise above level, degrees.
double SwingOf(const Point3d& along) { return std::atan2(along.y, along.x) * modelunits::kDegreesPerRadian; }
double LiftOf(const Point3d& along)
{
    return std::atan2(along.z, std::hypot(along.x, along.y)) * modelunits::kDegreesPerRadian;
}

// The angle to one decimal with the side it lies on in words.
std::string AngleWithSide(double degrees, const char* positive, const char* negative)
{
    return platform::FixedText(std::fabs(degrees), 1) + " degrees " + (degrees < 0.0 ? negative : positive);
}

} // namespace

std::string MastBendLine(bool sideways, double metres, double height, double percent)
{
    return std::string("largest ") + (sideways ? "sideways" : "fore-and-aft") + " mast bend " +
           (sideways ? SagWithSide(metres, "to port", "to starboard") : SagWithSide(metres, "forward", "aft")) +
           " at " + platform::FixedText(height, 2) + " m (" + platform::FixedText(percent, 0) + " %)";
}

BoomEnd BoomEndOf(CBeamAnalysisBase& model, int mast)
{
    BoomEnd out;
    const std::vector<int> boom = model.getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetBoomSparNodeName(mast));
    Node start;
    Node end;
    if (boom.size() < 2 || !model.getNodes().getNode(boom.front(), start) ||
        !model.getNodes().getNode(boom.back(), end))
        return out;
    out.found = true;
    out.end = end.getFinalPos();
    const Point3d built = end.getPosition() - start.getPosition();
    const Point3d ended = end.getFinalPos() - start.getFinalPos();
    out.builtSwing = SwingOf(built);
    out.swing = SwingOf(ended);
    out.builtLift = LiftOf(built);
    out.lift = LiftOf(ended);
    return out;
}

std::string BoomEndLine(const BoomEnd& boom)
{
    if (!boom.found)
        return "no boom";
    return "the boom ends at (" + platform::FixedText(boom.end.x, 3) + ", " + platform::FixedText(boom.end.y, 3) +
           ", " + platform::FixedText(boom.end.z, 3) + ") m, swung " +
           AngleWithSide(boom.swing, "to starboard", "to port") + " (built at " +
           platform::FixedText(boom.builtSwing, 1) + "), " + AngleWithSide(boom.lift, "above level", "below level") +
           " (built at " + platform::FixedText(boom.builtLift, 1) + ")";
}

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
