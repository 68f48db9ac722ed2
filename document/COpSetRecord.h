// One analysed sailing condition of a design: its sails as analysis meshes with their
// result sets, the aerodynamic summary, VPP maps, CFD results, rig results, an
// optional IGES surface record and the ids of the design versions it was made from.
// Besides storing itself it merges another run, keeps the user's display choices and
// writes the aerodynamic summary text and STL files of its sails.
#pragma once

#include "document/CQBMeshRecord.h"
#include "document/CVersionRecord.h"
#include "document/StructuralResults.h"
#include "exchange/AeroResults.h"

#include <memory>
#include <set>
#include <vector>

class CBeamAnalysisBase;
class CBeamAnalysisModule;
class CCFDResultRecord;
class CIGESRecord;
class CRvDataMap;

class COpSetRecord : public CVersionRecord {
    DECLARE_SERIAL(COpSetRecord)

public:
    // The least a schema-1 set occupies: the base part, the class reference, an empty
    // name, the area, an empty mesh record and the VPP count.
    static constexpr ULONGLONG kLeastStoredBytes =
        CVersionRecord::kLeastStoredBytes + 2 + 1 + 8 + (CVersionRecord::kLeastStoredBytes + 2 + 1 + 4) + 4;

    // The rig plot the host shows; its values are the host's.
    enum PlotType : int { RigPlotNone = 0 };

    COpSetRecord();
    COpSetRecord(const CString& name, int id, int version);
    COpSetRecord(const COpSetRecord&) = delete;
    COpSetRecord& operator=(const COpSetRecord&) = delete;
    // Deletes the IGES record, the sail meshes, the aero data, the VPP maps, the CFD
    // results and the rig results; never the beam analyses.
    ~COpSetRecord() override;

    CString GetName() const { return m_name; }
    // Every ".msh" in the name is dropped.
    void SetName(const CString& name);
    double GetArea() const { return m_area; }
    void SetArea(double area) { m_area = area; }
    CIGESRecord* GetIGS() const { return m_iges.get(); }
    // Takes ownership, deleting the record held.
    void SetIGS(CIGESRecord* record);
    const std::vector<int>& GetRireVavurus() const { return m_designIds; }
    void AddRireVavuru(int id) { m_designIds.push_back(id); }

    CQBMeshRecord& GetMeshRecord() { return m_meshes; }
    int GetNumSails() const { return m_meshes.GetNumSails(); }
    // Null out of range.
    CSailMeshRecord* GetSailMeshRecord(int i) const { return m_meshes.GetSailMeshRecord(i); }

    CRvDataMap* GetVLMData() const { return m_aeroData.get(); }
    // Takes ownership, deleting the map held.
    void SetVLMData(CRvDataMap* map);
    int GetSelectedBatch() const { return m_selectedBatch; }
    void SetSelectedBatch(int batch) { m_selectedBatch = batch; }
    AeroResults::PlotType GetAeroPlot() const { return m_aeroPlot; }
    // Marks every sail mesh's aero view dirty.
    void SetAeroPlot(AeroResults::PlotType type);
    StructuralResults::PlotType GetStructPlot() const { return m_structPlot; }
    // Marks every sail mesh's structural view dirty.
    void SetStructPlot(StructuralResults::PlotType type);
    PlotType GetRigPlot() const { return m_rigPlot; }
    void SetRigPlot(PlotType type) { m_rigPlot = type; }

    // The set owns the maps; callers that change the vector call ResultsModified.
    std::vector<CRvDataMap*>& GetVPPResults() { return m_vpp; }
    // The maps holding a non-empty "awa" array, counted once until ResultsModified.
    int GetNumVPPRecords();
    bool HasVPPData();
    void ResultsModified() { m_vppCountValid = false; }
    bool GetVPPVisible(int position) const { return m_vppVisible.count(position) != 0; }
    // True when the position became visible, false when it was hidden.
    bool ToggleVPPVisible(int position);
    // The maps at the visible positions, ascending; positions naming no map are
    // dropped from the set.
    std::vector<CRvDataMap*> GetVisibleVPP();

    std::vector<CCFDResultRecord*>& GetCFDList() { return m_cfd; }
    // Null out of range.
    CCFDResultRecord* GetCFD(int i) const;
    // "" out of range.
    CString GetCFDName(int i) const;
    int GetNumCFD() const { return static_cast<int>(m_cfd.size()); }
    // Takes ownership, appends and shows the new position.
    void AddCFD(CCFDResultRecord* record);
    bool GetCFDVisible(int position) const { return m_cfdVisible.count(position) != 0; }
    bool ToggleCFDVisible(int position);
    // The records at the visible positions, ascending; positions beyond the list are
    // dropped from the set.
    std::vector<CCFDResultRecord*> GetVisibleCFD();
    // The CFD records the next store writes: these positions in this order (positions
    // outside the list skipped); empty writes all.
    void SetExpList(const std::vector<int>& positions) { m_exportList = positions; }
    void ClearExpList() { m_exportList.clear(); }

    // Rig results are owned; beam analyses are stored but stay their adder's.
    void AddResults(CBeamAnalysisModule* results);
    void AddResults(CBeamAnalysisBase* analysis);
    // Null out of range.
    CBeamAnalysisModule* GetRigResults(int i) const;
    int GetRigResultCount() const { return static_cast<int>(m_rigResults.size()); }
    const std::vector<CBeamAnalysisBase*>& GetBeamAnalyses() const { return m_beamAnalyses; }
    // Forgets the beam analyses (their owner frees them).
    void ClearBeamAnalyses() { m_beamAnalyses.clear(); }
    int GetSelRig() const { return m_selRig; }
    void SetSelRig(int i) { m_selRig = i; }

    bool HasAeroData() const;
    bool HasStructData() const;
    bool HasRigData() const { return !m_rigResults.empty(); }

    // Takes in another run of the same condition: its aero data merged, its sail
    // meshes moved here (none here) or merged pairwise (as many here), copies of its
    // VPP maps and rig results appended.
    void MergeDataMap(COpSetRecord* other);
    // The aerodynamic summary text; a file that cannot be created or completed is told
    // in the writers' box and nothing is written.
    void ExportTFA(const CString& path) const;
    // Each sail mesh as STL: the path itself for one mesh, else the path without
    // ".stl", "-", the sail name (path separators and control characters dropped)
    // and ".stl".
    void ExportSTL(const CString& path, bool splitEdge, double edgeWidth) const;

    // Schema 7; schemas 1 to 6 read. Beam analyses read are the host's to free.
    void Serialize(CArchive& ar) override;

    // The double array under the key and how many values it holds (0 and null when
    // absent or of another kind).
    static const double* DoubleArray(const CRvDataMap& map, const char* key, long long& count);

private:
    void Store(CArchive& ar);
    void Load(CArchive& ar, UINT schema);

    CString m_name;
    double m_area = 0.0;
    std::unique_ptr<CIGESRecord> m_iges;
    std::vector<int> m_designIds;
    CQBMeshRecord m_meshes;
    std::unique_ptr<CRvDataMap> m_aeroData;
    int m_selectedBatch = 0;
    AeroResults::PlotType m_aeroPlot = AeroResults::PressureForce;
    std::vector<CRvDataMap*> m_vpp;
    int m_vppCount = 0;
    bool m_vppCountValid = false;
    std::set<int> m_vppVisible;
    std::vector<CCFDResultRecord*> m_cfd;
    std::set<int> m_cfdVisible;
    std::vector<int> m_exportList;
    StructuralResults::PlotType m_structPlot = StructuralResults::Mesh;
    std::vector<CBeamAnalysisModule*> m_rigResults;
    int m_selRig = 0;
    std::vector<CBeamAnalysisBase*> m_beamAnalyses;
    PlotType m_rigPlot = RigPlotNone;
};
