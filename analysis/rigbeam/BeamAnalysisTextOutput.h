// The reports of a solved rig beam analysis: a comma-separated table a spreadsheet
// opens (per mast the bend, sag, step and collar figures, spar stresses, deformation and
// internal forces; the standing and running rigging; the sail loads on masts and stays;
// the node and element lists) and a formatted text report. Lines end "\n" on a caller's
// stream; the path forms write the file with CR LF, replacing it only when whole.
// Numbers in the "C" locale; stresses in MPa.
#pragma once

#include "platform/CString.h"
#include "rig/RigCable.h"
#include "rig/beam/CBeamAnalysisMastData.h"

#include <ostream>

class CBeamAnalysisNew;
class MastPanel;
class StructAnalysisFEM;

class BeamAnalysisTextOutput {
public:
    // The analysis is not owned and must outlive the report.
    explicit BeamAnalysisTextOutput(CBeamAnalysisNew* analysis) : analysis(analysis) {}

    // --- CSV ---------------------------------------------------------------------------
    void TextOutputCSV(std::ostream& out);
    bool TextOutputCSV(const char* path);
    void TextOutputMastDataCSV(std::ostream& out, CBeamAnalysisMastData data);
    void TextOutputDeformationCSV(std::ostream& out, int mast);
    void TextOutputCableCSV(std::ostream& out, RigCable& cable);
    void TextOutputRunningRiggingCSV(std::ostream& out);
    void TextOutputMastSailLoadsCSV(std::ostream& out, StructAnalysisFEM* sail);
    void TextOutputForestayLoadsCSV(std::ostream& out, StructAnalysisFEM* sail);
    void TextOutputNodeCoordinates(std::ostream& out);

    // --- Text ----------------------------------------------------------------------------
    void TextOutput(std::ostream& out);
    bool TextOutput(const char* path);
    void TextOutputMastData(std::ostream& out, CBeamAnalysisMastData data);
    void TextOutputPanel(std::ostream& out, const CString& name, MastPanel& panel,
                         CBeamAnalysisMastData::PanelMode mode, bool composite, bool longTranMats);
    void TextOutputDeformation(std::ostream& out);
    void TextOutputCable(std::ostream& out, RigCable& cable);
    // The cable the rig's list finds with that type, index and side; nothing when none.
    void TextOutputCable(std::ostream& out, RigCable::CableType type, int index, RigCable::CablePosition position);

private:
    // The vang's or sheet's line of one mainsail: its cable's tension when the cable is
    // there and switched on, else the mast data's stored load.
    void RunningRiggingCableLine(std::ostream& out, const CString& sail, const char* what, RigCable::CableType type,
                                 int mastPosition, const Point3d& fallback);

    CBeamAnalysisNew* analysis;
};
