// The older model's text report: rig dimensions, panel properties, sailing condition,
// bend and sag, displacements, spar forces and wire and panel loads, in the line
// formats of the rig reports.
#include "analysis/rigbeam/CBeamAnalysis.h"

#include "analysis/rigbeam/RigReportLines.h"
#include "rig/CRigData.h"

#include <sstream>

// Writes the whole rig report as text, either to a stream or to a file, and both ways go through
// WriteReport. That method fixes the order of the sections and leaves the tables to the helpers,
// which fetch one panel or cable at a time and write nothing for a cable the model does not have.
// Node lookups on the way can raise for a bad index. The deformation section takes its figures
// from the displaced nodes and the forces from the elements.
void CBeamAnalysis::TextOutput(std::ostream& out)
{
    // Built whole first: a bad index in a stored model raises before anything is written.
    std::ostringstream text;
    WriteReport(text);
    out << text.str();
}

// The report is handed over as a callback, so WriteReportFile decides how the file is opened and
// its result is passed straight back.
bool CBeamAnalysis::TextOutput(const char* path)
{
    return rigreport::WriteReportFile(path, [&](std::ostream& out) { WriteReport(out); });
}

void CBeamAnalysis::WriteReport(std::ostream& out)
{
    using namespace rigreport;
    Put(out, "Rig Dimensions \n");
    if (m_rig)
        Put(out, m_rig->GetTextPrint());
    Put(out, "\nRig Mechanical Properties\n");
    // TextOutputPanel makes the same test for each row, so header and rows must be changed
    // together or the columns no longer match.
    if (GetCompositeAnalysis())
        HeaderLine(out, {"Name", "Material", "Thickness (mm)"});
    else
        HeaderLine(out, {"Name", "Young's (GPa)", "Density", "Thickness (mm)"});
    // A collar above zero height means the mast has a buried part. The same flag governs its
    // property line here and its load line further down, where it is panel -1.
    const bool collar = m_rig && m_rig->GetMastCollarHeight(0) > 0;
    if (collar)
        TextOutputPanel(out, "Bury", *GetBuryPanel());
    for (int i = 0; i < GetNumMastPanels(); ++i) {
        CString name;
        name.Format("Panel %d", i);
        TextOutputPanel(out, name, m_mastPanels[static_cast<size_t>(i)]);
    }
    TextOutputPanel(out, "Crane", *GetCranePanel());
    TextOutputPanel(out, "Boom", *GetBoomPanel());
    TextOutputPanel(out, "Spreaders", *GetSpreaderPanel());
    out << std::endl;

    SailingCondition(out, m_includeWeightForces, m_totalWeight, m_centerOfMass, m_includeSailForces,
                     m_totalMastSailForce);
    if (m_includeExternalForces)
        AppliedLoads(out, m_boomAppliedLoad, m_mastTopAppliedLoad, m_diagonalAppliedLoad);
    out << std::endl;
    TextOutputDeformation(out);

    Put(out, "Loads \n\n");
    HeaderLine(out, {"Element", "Tuning    ", "Load (N)"});
    TextOutputCable(out, Forestay);
    TextOutputCable(out, Backstay);
    // The lines run from 0 to 4n - 3 for n shrouds: two shrouds give 0 to 5, six lines, and none
    // gives an upper limit of -3, so the loop does not run. Numbers without data are dropped in
    // TextOutputShroud.
    for (int i = 0; i <= 4 * GetNumShrouds() - 3; ++i)
        TextOutputShroud(out, i);
    for (int i = 0; i < GetNumExtraStays(); ++i)
        TextOutputExtraCable(out, i);
    if (collar)
        LoadLine(out, "Bury ", GetPanelTension(-1));
    for (int i = 0; i < GetNumMastPanels(); ++i) {
        CString name;
        name.Format("Panel %d", i);
        LoadLine(out, name, GetPanelTension(i));
    }
    // Spreaders are labelled from 1 although they are indexed from 0, unlike the mast panels,
    // whose labels start at 0. The flag false gives the W line and true the L line.
    for (size_t i = 0; i < m_spreaderElems.size(); ++i) {
        const int n = static_cast<int>(i);
        CString name;
        name.Format("Spreader %d W", n + 1);
        LoadLine(out, name, GetSpreaderTension(n, false));
        name.Format("Spreader %d L", n + 1);
        LoadLine(out, name, GetSpreaderTension(n, true));
    }
}

void CBeamAnalysis::TextOutputPanel(std::ostream& out, const CString& name, MastPanel& panel)
{
    // In composite mode the transverse laminate is passed only when separate longitudinal and
    // transverse materials are in use; a null pointer stands for its absence.
    if (GetCompositeAnalysis())
        rigreport::CompositePanelLine(out, name, panel.longitudinalComposite,
                                      GetLongTranMats() ? &panel.transverseComposite : nullptr);
    else
        rigreport::BeamPanelLine(out, name, panel.material.GetYoungsGPa(), panel.material.GetDensity(),
                                 panel.wallThickness);
}

// The format must hold exactly two floating-point conversions: first the offset as a percentage of
// the length, then the place where it occurs.
void CBeamAnalysis::MaxLine(std::ostream& out, const char* format, const SagMaximum& m, double length)
{
    CString line;
    line.Format(format, rigreport::PercentOfLength(m.value, length), m.percent);
    rigreport::Put(out, line);
    out << std::endl;
}

void CBeamAnalysis::TextOutputDeformation(std::ostream& out)
{
    using namespace rigreport;
    Put(out, "Deformation \n\n");
    const double mastLength = GetMastLength();
    MaxLine(out, "Lateral Bending      \t\t %.2f%% \t %.1f%%", MaxOffsetOf(m_mastNodes, Offset::Lateral), mastLength);
    MaxLine(out, "Longitudinal Bending \t\t %.2f%% \t %.1f%%", MaxOffsetOf(m_mastNodes, Offset::Longitudinal),
            mastLength);
    // Sag is reported only with both a headsail and a forestay. The node list is copied because
    // MaxOffsetOf takes a vector.
    if (m_headsail && HasForestay()) {
        const std::vector<int> stay(m_forestayNodes.begin(), m_forestayNodes.end());
        const double stayLength = GetForestayLength();
        MaxLine(out, "Forestay Lateral Sag      \t %.2f%% \t %.1f%%", MaxOffsetOf(stay, Offset::Lateral), stayLength);
        MaxLine(out, "Forestay Longitudinal Sag \t %.2f%% \t %.1f%%", MaxOffsetOf(stay, Offset::Longitudinal),
                stayLength);
    }
    DisplacementHeader(out);
    // A model stored without results has no displacements to list.
    if (!m_resultNodes.empty())
        for (int i : m_mastNodes) {
            const Point3d& at = NodePosition(i);
            const MastNode& moved = DisplacedNode(i);
            DisplacementRow(out, at.z, moved.position - at, moved.rotation);
        }
    ForceHeader(out);
    // Running distance along the mast, summed over the undeformed segment lengths in stored order:
    // segments of 1.5 and 2.0 start at 0 and 1.5, and a third would start at 3.5. Segments must
    // therefore be stored from the base up.
    double z = 0.0;
    for (const BeamElem& e : m_elements) {
        if (e.type != BeamElem::MastSegment)
            continue;
        const double length = (NodePosition(e.node1Id) - NodePosition(e.node0Id)).norm();
        ForceRows(out, z, EndResultsOf(e, length));
        z += length;
    }
    out << std::endl;
}

// A stay is listed only when its tension is valid and it has properties; otherwise no line
// appears.
void CBeamAnalysis::TextOutputCable(std::ostream& out, StayType type)
{
    bool valid = false;
    const double tension = GetCableTension(type, valid);
    const CableProperties* props = GetCableProperties(type);
    if (valid && props)
        rigreport::CableLine(out, GetStayText(type), *props, tension);
}

// GetShroudData fills name and tension along with its result, so they are used only when it
// returns properties.
void CBeamAnalysis::TextOutputShroud(std::ostream& out, int line)
{
    CString name;
    double tension = 0.0;
    if (const CableProperties* props = GetShroudData(line, name, tension))
        rigreport::CableLine(out, name, *props, tension);
}

// Works as TextOutputShroud does, for the stays added beyond the standard ones.
void CBeamAnalysis::TextOutputExtraCable(std::ostream& out, int n)
{
    CString name;
    double tension = 0.0;
    if (const CableProperties* props = GetExtraStayData(n, name, tension))
        rigreport::CableLine(out, name, *props, tension);
}
