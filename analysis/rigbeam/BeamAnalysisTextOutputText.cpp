// The rig analysis as a formatted text report: rig dimensions, the spars' mechanical
// properties per mast, the sailing condition, bend, sag, displacements and forces of
// the main mast, and the wire, panel and spreader loads.
#include "analysis/rigbeam/BeamAnalysisTextOutput.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/rigbeam/RigReportLines.h"
#include "rig/CRigData.h"


namespace {

using namespace rigreport;

// Areas are held in square metres and printed in cm2, so 0.0025 comes out as 25.000. The area
// moments take the factor below in the same way, 0.000001 m4 becoming 100 cm4.
constexpr double kSquareMetresToCm2 = 10000.0;
constexpr double kQuarticMetresToCm4 = 100000000.0;

// The largest bend or sag, with which way it is positive after the figures: the file
// states no frame of its own, and its displacement rows are along x aft and y to
// starboard, against which these are signed.
void MaximumLine(std::ostream& out, const char* title, double value, double length, double positionPercent,
                 const char* positive)
{
    CString line;
    // The value comes in metres and is printed in centimetres, 0.125 as 12.50, with its sign kept.
    // The position is already a percentage when it arrives, so only the length ratio is worked out
    // here.
    line.Format("%s %.2f(cm)\t %.2f%%\tPosition: %.1f%%\t(%s)", title, value * 100.0, PercentOfLength(value, length),
                positionPercent, positive);
    Put(out, line);
    out << std::endl;
}

} // namespace

// Writes straight to the stream, section by section, reading everything from the analysis as it
// stands; nothing is solved here. The order of the calls is the order of the report.
void BeamAnalysisTextOutput::TextOutput(std::ostream& out)
{
    Put(out, "Rig Dimensions \n");
    // Without a rig only the dimensions are left out; the sections after them take their figures
    // from the analysis.
    if (CRigData* rig = analysis->GetRig())
        Put(out, rig->GetTextPrint());
    Put(out, "\nRig Mechanical Properties\n");
    for (int i = 0; i < analysis->GetNumMasts(); ++i)
        TextOutputMastData(out, analysis->GetMastData(i));
    out << std::endl;

    SailingCondition(out, analysis->GetIncludeWeightForces(), analysis->GetTotalWeight(), analysis->GetCenterOfMass(),
                     analysis->GetIncludeSailForces(), analysis->GetTotalMastSailForce());
    // A mast without external loads gets no heading at all, so the block may be empty for the
    // whole rig.
    for (int i = 0; i < analysis->GetNumMasts(); ++i) {
        CBeamAnalysisMastData& data = analysis->GetMastData(i);
        if (!data.GetHasExternalLoads())
            continue;
        Put(out, CBeamAnalysisBase::GetMastName(i) + "applied loads");
        out << std::endl;
        AppliedLoads(out, data.GetBoomAppliedLoad(), data.GetMastTopAppliedLoad(), data.GetDiagAppliedLoad());
    }
    out << std::endl;
    TextOutputDeformation(out);

    Put(out, "Loads \n\n");
    HeaderLine(out, {"Element", "Tuning    ", "Load (N)"});
    // The enabled cables are gathered into a local list that must live through the loop, since
    // each cable is handed on by reference.
    RigCables enabled = analysis->getRigCables().GetRigCablesEnabled(false);
    for (int i = 0; i < enabled.numberRigCables(); ++i)
        TextOutputCable(out, enabled.getRigCable(i));
    // Panels are numbered from 0 and spreaders from 1, and both start again at each mast. The rows
    // carry no mast name, so with two masts the order of the rows tells them apart: all of mast 0,
    // then all of mast 1.
    for (int m = 0; m < analysis->GetNumMasts(); ++m) {
        CBeamAnalysisMastData& data = analysis->GetMastData(m);
        CString name;
        for (size_t p = 0; p < data.GetMastPanels().size(); ++p) {
            name.Format("Panel %d", static_cast<int>(p));
            LoadLine(out, name, analysis->GetPanelTension(static_cast<int>(p), m));
        }
        // Each spreader gives two rows, W for the false side and L for the true one. Only the
        // printed number is raised by one: the row "Spreader 1 W" asks for the tension of index 0.
        for (size_t s = 0; s < data.GetSpreaderPanels().size(); ++s) {
            const int n = static_cast<int>(s);
            name.Format("Spreader %d W", n + 1);
            LoadLine(out, name, analysis->GetSpreaderTension(n, m, false));
            name.Format("Spreader %d L", n + 1);
            LoadLine(out, name, analysis->GetSpreaderTension(n, m, true));
        }
    }
}

bool BeamAnalysisTextOutput::TextOutput(const char* path)
{
    // The lambda's argument is a stream, so the call inside it picks the stream overload and does
    // not come back here. The result is that of the file writer.
    return rigreport::WriteReportFile(path, [&](std::ostream& out) { TextOutput(out); });
}

void BeamAnalysisTextOutput::TextOutputMastData(std::ostream& out, CBeamAnalysisMastData data)
{
    Put(out, CBeamAnalysisBase::GetMastName(data.GetMastIndex()));
    out << std::endl;
    // These three settings are read once and passed to every panel row, so that the rows have the
    // same columns as the header chosen here. A new mode needs a case both in this switch and in
    // the one in TextOutputPanel.
    const CBeamAnalysisMastData::PanelMode mode = data.GetPanelSectionMode();
    const bool composite = data.GetCompositeBeam();
    const bool longTran = data.GetLongTranMats();
    // A composite beam takes precedence: its header and rows ignore the section mode altogether.
    if (composite) {
        HeaderLine(out, {"Name", "Material", "Thickness (mm)"});
    } else {
        switch (mode) {
        case CBeamAnalysisMastData::MaterialAndWall:
            HeaderLine(out, {"Name", "Young's (GPa)", "Density", "Thickness (mm)"});
            break;
        case CBeamAnalysisMastData::LibrarySection:
            HeaderLine(out, {"Name", "Section"});
            break;
        case CBeamAnalysisMastData::SectionValues:
            HeaderLine(out, {"Name", "Young's(GPa)", "Density", "Area(cm2)", "I long(cm4)", "I lat(cm4)",
                             "I twist(cm4)"});
            break;
        case CBeamAnalysisMastData::StiffnessValues:
            HeaderLine(out,
                       {"Name", "EA(N)", "EI long(Nm2)", "EI lat(Nm2)", "GJ twist(Nm2)", "Density(kg/m)"});
            break;
        default:
            break;
        }
    }
    out << std::endl;
    for (MastPanel& p : data.GetMastPanels())
        TextOutputPanel(out, p.name, p, mode, composite, longTran);
    // The crane is a single panel and is listed under a fixed name, between the mast panels and
    // the spreaders.
    TextOutputPanel(out, "Crane", data.GetCranePanel(), mode, composite, longTran);
    for (MastPanel& p : data.GetSpreaderPanels())
        TextOutputPanel(out, p.name, p, mode, composite, longTran);
    for (MastPanel& p : data.GetDiamondPanels())
        TextOutputPanel(out, p.name, p, mode, composite, longTran);
}

void BeamAnalysisTextOutput::TextOutputPanel(std::ostream& out, const CString& name, MastPanel& panel,
                                             CBeamAnalysisMastData::PanelMode mode, bool composite,
                                             bool longTranMats)
{
    // The composite and the material-and-wall rows are written whole by their helpers, so both
    // return before the shared output at the end. The transverse laminate is passed only when the
    // mast has separate materials for the two directions; otherwise the helper gets null.
    if (composite) {
        CompositePanelLine(out, name, panel.longitudinalComposite,
                           longTranMats ? &panel.transverseComposite : nullptr);
        return;
    }
    CString line;
    switch (mode) {
    case CBeamAnalysisMastData::MaterialAndWall:
        BeamPanelLine(out, name, panel.material.GetYoungsGPa(), panel.material.GetDensity(),
                      panel.wallThickness.value);
        return;
    case CBeamAnalysisMastData::LibrarySection:
        // Format takes variable arguments, which do not convert a CString, hence the casts. Names
        // are right-aligned in 12 characters; a longer one is not cut but pushes its row to the
        // right.
        line.Format("\t%12s %s \n\n", static_cast<const char*>(name),
                    static_cast<const char*>(panel.librarySection.GetName()));
        break;
    // The braces give the local moments their own scope; without them the later case labels would
    // jump past an initialisation, which does not compile.
    case CBeamAnalysisMastData::SectionValues: {
        // Area moments are held torsion, lateral, longitudinal.
        const Point3d I = panel.areaMoments.value * kQuarticMetresToCm4;
        // The moments are printed in reverse of their stored order to match the header's long,
        // lat, twist. Stored as (2e-6, 1e-6, 3e-6), they print as 300.000, 100.000 and 200.000.
        line.Format("\t%12s %12.3f %12.3f %12.3f %12.3f %12.3f %12.3f \n\n", static_cast<const char*>(name),
                    panel.material.GetYoungsGPa(), panel.material.GetDensity(), panel.area.value * kSquareMetresToCm2,
                    I.z, I.y, I.x);
        break;
    }
    case CBeamAnalysisMastData::StiffnessValues:
        // Stiffnesses and mass per metre are printed as held, with no conversion, in the order of
        // the header's columns.
        line.Format("\t%12s %12.3f %12.3f %12.3f %12.3f %12.3f \n\n", static_cast<const char*>(name),
                    panel.axialStiffness.value, panel.longitudinalBendingStiffness.value,
                    panel.lateralBendingStiffness.value, panel.torsionalStiffness.value, panel.massPerMetre.value);
        break;
    // An unlisted mode leaves the text empty, so the panel gets a line end and no figures.
    default:
        break;
    }
    Put(out, line);
    out << std::endl;
}

// Covers mast 0 and its forestay only.
void BeamAnalysisTextOutput::TextOutputDeformation(std::ostream& out)
{
    BeamAnalysisResults results(analysis);
    double latPercent = 0.0;
    double longPercent = 0.0;
    // Every call below overwrites this distance and the report never prints it; only the
    // percentages are shown.
    double position = 0.0;
    const double lat = results.GetMaxMastBendLat(latPercent, position, 0);
    const double lon = results.GetMaxMastBendLong(longPercent, position, 0);
    const double mastLength = analysis->GetMastLength();
    Put(out, "Deformation \n\n");
    MaximumLine(out, "Lateral Bending      \t\t", lat, mastLength, latPercent, kSidewaysPositive);
    MaximumLine(out, "Longitudinal Bending \t\t", lon, mastLength, longPercent, kForeAndAftPositive);
    RigCable forestay;
    // The cable fetched here serves only to tell whether there is a forestay; the sags are asked
    // for by mast index.
    if (analysis->GetForestayCable(0, false, forestay)) {
        const double stayLength = analysis->GetForestayLength();
        // A stay of no sag leaves the positions as they are: they start again at 0.
        latPercent = longPercent = 0.0;
        const double sagLat = results.GetMaxForestaySagLat(latPercent, position, 0, false);
        const double sagLong = results.GetMaxForestaySagLong(longPercent, position, 0, false);
        MaximumLine(out, "Forestay Lateral Sag\t  \t", sagLat, stayLength, latPercent, kSidewaysPositive);
        MaximumLine(out, "Forestay Longitudinal Sag\t", sagLong, stayLength, longPercent,
                    kForeAndAftPositive);
    }
    DisplacementHeader(out);
    Nodes& nodes = analysis->getNodes();
    for (int id : nodes.GetKeyNodePolyline("MAST")) {
        Node n;
        if (!nodes.getNode(id, n))
            continue;
        // The row is placed at the node's undeformed height, and the displacement is final minus
        // original position: a node going from x = 0.10 to x = 0.15 shows 0.05 along x.
        DisplacementRow(out, n.getPosition().z, n.getFinalPos() - n.getPosition(), n.getTheta());
    }
    ForceHeader(out);
    Elements& elements = analysis->getElements();
    // Here z is the length run along the mast's elements from 0, not a node height as in the table
    // above. Elements of 1.5 m and 2.0 m start at 0 and 1.5, and the next at 3.5, so the
    // polyline's order matters.
    double z = 0.0;
    for (int id : elements.GetKeyElemPolyline("MAST")) {
        BeamElem e;
        if (!elements.getElement(id, e))
            continue;
        const double length = analysis->GetElementLength(e);
        ForceRows(out, z, EndResultsOf(e, length));
        // Advanced only after the rows are written, because they take the distance at the
        // element's start.
        z += length;
    }
    out << std::endl;
}

void BeamAnalysisTextOutput::TextOutputCable(std::ostream& out, RigCable& cable)
{
    CableLine(out, cable.getName(), cable.getCableProperties(), analysis->GetCableTensionVal(cable));
}

void BeamAnalysisTextOutput::TextOutputCable(std::ostream& out, RigCable::CableType type, int index,
                                             RigCable::CablePosition position)
{
    RigCable cable;
    // A cable that is not found writes nothing, and the caller is not told.
    if (analysis->getRigCables().GetRigCable(cable, type, index, position))
        TextOutputCable(out, cable);
}
