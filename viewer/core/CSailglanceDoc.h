// The viewer's project document, the ".KLD" file: one boat's hull and rig, its sails
// with their cutting patterns and fibre layouts, its analysis sets and the 3D display
// materials, with the display choices of the sail bar and the change flags the 3D
// view acts on when it next draws. The document owns everything it holds.
#pragma once

#include "platform/CString.h"
#include "platform/Document.h"

#include <vector>

class AeroElasticAnalysis;
class AeroMultiSail;
class CBasicSail;
class CHullData;
class CRigData;
class CSailCuttingPattern;
class CSailFiberLayout;
class CVSSailMold;
class Material3DData;
class StructAnalysisFEM;

// One sail of the document.
struct SailEntry {
    CBasicSail* sail = nullptr;
    CSailCuttingPattern* pattern = nullptr;
    // Present together or not at all; the mold is built on the sail's surface.
    CSailFiberLayout* layout = nullptr;
    CVSSailMold* mold = nullptr;
    CString name;
    bool shown = true;
    bool rebuild = false;
};

// One set of analysis results; at most one of the two show flags is set.
struct AnalysisSet {
    AeroMultiSail* aero = nullptr;
    // No vector at all when the set holds no structural results.
    std::vector<StructAnalysisFEM*>* structural = nullptr;
    AeroElasticAnalysis* aeroElastic = nullptr;
    CString name;
    bool showAero = false;
    bool showStruct = false;
};

class CSailglanceDoc : public CDocument {
    DECLARE_SERIAL(CSailglanceDoc)
public:
    CSailglanceDoc();
    ~CSailglanceDoc() override;

    // Reads schemas 1 to 5 (a later one as 5) and writes schema 5. Reading empties the
    // document first, the 3D materials included; a first record of another class fails
    // before anything changes, and a read that fails later leaves the document empty
    // with the sail list marked changed. Storing a document without a rig gives it an
    // empty one first.
    void Serialize(CArchive& ar) override;
    // Reads the file; on success posts WM_DESIGN_CHANGED to the main window.
    BOOL OnOpenDocument(const char* path) override;
    // Empties the document and, as an open does, posts WM_DESIGN_CHANGED to the main
    // window: the sail bar lets go of the rows of the sails that went.
    BOOL OnNewDocument() override;

    // Deletes the hull, rig, sails and analysis sets and marks the content changed,
    // and the sail list changed when sails went (a view must drop what it held of
    // them); the 3D materials, the heel and the other flags stay.
    void ClearDocument();
    // A new document is an empty one.
    void DeleteContents() override;

    // A project made in memory, as a design program exports one; the document takes
    // what it is given. The boat replaces the hull (null for none) and the rig; a sail
    // is set on the document's rig and hull and gets an empty pattern when none is given.
    void SetBoat(CHullData* hull, CRigData* rig);
    void AddSail(CBasicSail* sail, CSailCuttingPattern* pattern, const char* name);
    // A 3D material of the project; one of an id already held is dropped.
    void AddMaterial3D(Material3DData* material);
    // Either part may be null.
    void AddAnalysisSet(const char* name, AeroMultiSail* aero, std::vector<StructAnalysisFEM*>* structural);

    CHullData* GetHull() const { return m_hull; }
    CRigData* GetRig() const { return m_rig; }

    // Sails and sets count from 0 in file order; an index outside the list gives
    // null, false or an empty name, and a setter does nothing.
    int GetNumSails() const { return static_cast<int>(m_sails.size()); }
    CBasicSail* GetSail(int i) const;
    CString GetSailName(int i) const;
    bool IsSailShown(int i) const;
    void SetSailShown(int i, bool shown);
    bool GetSailRebuild(int i) const;
    void SetSailRebuild(int i, bool rebuild);
    void SetAllSailsRebuild();
    // Degrees, as the sail keeps them.
    void SetSheetingAngle(int i, double angle);
    void SetPoleAngle(double degrees);
    void SetHeelAngle(double degrees) { m_heelAngle = degrees; }
    double GetHeelAngle() const { return m_heelAngle; }
    const SailEntry* GetSailEntry(int i) const;

    int GetNumAnalyses() const { return static_cast<int>(m_analyses.size()); }
    CString GetAnalysisName(int j) const;
    // The aero-elastic analysis's final result when the set has one, else its own.
    AeroMultiSail* GetAeroAnalysis(int j) const;
    std::vector<StructAnalysisFEM*>* GetStructAnalyses(int j) const;
    const AnalysisSet* GetAnalysisSet(int j) const;
    bool IsAeroResultShown(int j) const;
    bool IsStructResultShown(int j) const;
    void ShowAeroResult(int j, bool show) { ShowResult(j, true, show); }
    void ShowStructResult(int j, bool show) { ShowResult(j, false, show); }
    // Design mode unless some set shows a result; the caller redraws the views.
    void UpdateResultMode();
    bool IsDesignMode() const { return m_designMode; }

    // The material of that id, or null.
    Material3DData* GetMaterial3D(int id) const;
    int GetNumMaterials3D() const { return static_cast<int>(m_materials3D.size()); }
    bool GetUse3DMaterials() const { return m_use3DMaterials; }

    bool GetContentChanged() const { return m_contentChanged; }
    void SetContentChanged(bool on) { m_contentChanged = on; }
    bool GetAnalysisSelectionChanged() const { return m_analysisSelectionChanged; }
    void SetAnalysisSelectionChanged(bool on) { m_analysisSelectionChanged = on; }
    bool GetSailListChanged() const { return m_sailListChanged; }
    void SetSailListChanged(bool on) { m_sailListChanged = on; }
    bool GetRigChanged() const { return m_rigChanged; }
    void SetRigChanged(bool on) { m_rigChanged = on; }

private:
    void Load(CArchive& ar);
    void Store(CArchive& ar);
    void ReadMaterial(CArchive& ar);
    void ClearMaterials();
    void ShowResult(int j, bool aero, bool show);

    CHullData* m_hull = nullptr;
    CRigData* m_rig = nullptr;
    bool m_use3DMaterials = true;
    std::vector<SailEntry*> m_sails;
    std::vector<AnalysisSet*> m_analyses;
    bool m_designMode = true;
    double m_heelAngle = 0.0;
    bool m_contentChanged = false;
    bool m_analysisSelectionChanged = true;
    bool m_sailListChanged = true;
    bool m_rigChanged = false;
    std::vector<Material3DData*> m_materials3D;
};
