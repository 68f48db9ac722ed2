// Stand-ins for the sail queries until the structural analysis object lands: no sail is
// found and nothing is built from one.
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "rig/CRigData.h"

// Answers the sail lookups with null and the sail-force questions with false, and leaves the
// forestay and luff-sag build steps empty. Two members still do work: SetProjectData stores the
// sail list and the rig, and GetBoomAngleData sizes its result from mastData.
StructAnalysisFEM* CBeamAnalysisBuilder::GetSail(int) const { return nullptr; }
StructAnalysisFEM* CBeamAnalysisBuilder::GetMainsail(int) const { return nullptr; }
StructAnalysisFEM* CBeamAnalysisBuilder::GetHeadsail(int) const { return nullptr; }
StructAnalysisFEM* CBeamAnalysisBuilder::GetSpinnaker() const { return nullptr; }
StructAnalysisFEM* CBeamAnalysisBuilder::GetMainsailByMastIndex(int) const { return nullptr; }
StructAnalysisFEM* CBeamAnalysisBuilder::GetTopsailByMastIndex(int) const { return nullptr; }
StructAnalysisFEM* CBeamAnalysisBuilder::GetHeadsailByForestayIndex(int, bool) const { return nullptr; }
StructAnalysisFEM* CBeamAnalysisBuilder::GetHeadsailByForestayIndex(int, int, bool) const { return nullptr; }
StructAnalysisFEM* CBeamAnalysisBuilder::GetSailByBoomIndex(int) const { return nullptr; }
// The height is not written: after false the caller's variable still holds what it had before.
bool CBeamAnalysisBuilder::MainsailHeadHeight(int, double&) const { return false; }
void CBeamAnalysisBuilder::BuildFullForestay(RigCable&, StructAnalysisFEM*, const CString&, bool) {}
void CBeamAnalysisNew::SetProjectData(std::vector<StructAnalysisFEM*> s, CRigData* r)
{
    // The list arrives by value, so it is moved on here rather than copied a second time.
    sails = std::move(s);
    rig = r;
}
CString CBeamAnalysisNew::GetStayName(int) const { return "Forestay"; }
// The message string is left as the caller passed it.
bool CBeamAnalysisNew::CheckForSailErrors(CString&) { return false; }
// One value-initialised pair per mastData entry, so two masts give two pairs and an index valid
// for mastData is valid here; no masts give an empty vector.
std::vector<BoomAnglePair> CBeamAnalysisNew::GetBoomAngleData() { return std::vector<BoomAnglePair>(mastData.size()); }
bool CBeamAnalysisNew::GetHasSailForces() const { return false; }
bool CBeamAnalysisNew::HasGaffsail() const { return false; }
bool CBeamAnalysisNew::GetHasMainsailForces() const { return false; }
bool CBeamAnalysisNew::GetHasHeadsailForces() const { return false; }
void CBeamAnalysisNew::BuildLuffSagElements(CableProperties, bool, double) {}
