// One runner (running backstay) of a mast with its optional check stay, block,
// deflectors and lee twin: the settings from which the rig builds those wires.
#pragma once

#include "platform/Object.h"

#include <vector>

class CArchive;

class CRigCheckStay : public CObject {
    DECLARE_SERIAL(CRigCheckStay)

public:
    CRigCheckStay() = default;
    CRigCheckStay(const CRigCheckStay& other) = default;
    CRigCheckStay& operator=(const CRigCheckStay& other) = default;
    ~CRigCheckStay() override = default;

    void CopyFromReference(const CRigCheckStay& other) { *this = other; }

    // Schema 8; older schemas leave the groups they lack as they were, except the
    // extra deflector distances, which become one zero per extra deflector. The two
    // lists carry counts of their own; a distance list left shorter than the heights
    // is padded with zeros (square to the runner), so each deflector has its distance.
    void Serialize(CArchive& ar) override;

    // Height of the runner's upper end on the mast; 0 means no runner.
    int GetAttachHeight() const { return m_attachHeight; }
    void SetAttachHeight(int v) { m_attachHeight = v; }
    int GetChainplateMastDist() const { return m_chainplateMastDist; }
    void SetChainplateMastDist(int v) { m_chainplateMastDist = v; }
    // Distance of the chain plate from the centre plane.
    int GetChainplateWidth() const { return m_chainplateWidth; }
    void SetChainplateWidth(int v) { m_chainplateWidth = v; }
    int GetChainplateHeight() const { return m_chainplateHeight; }
    void SetChainplateHeight(int v) { m_chainplateHeight = v; }
    int GetCheckAttachHeight() const { return m_checkAttachHeight; }
    void SetCheckAttachHeight(int v) { m_checkAttachHeight = v; }
    // Distance of the runner block from the chain plate along the runner; 0: no block.
    int GetCheckAttachDist() const { return m_checkAttachDist; }
    void SetCheckAttachDist(int v) { m_checkAttachDist = v; }
    bool GetIncludeCheck() const { return m_includeCheck; }
    void SetIncludeCheck(bool v) { m_includeCheck = v; }
    int GetRunnerDeflector() const { return m_runnerDeflector; }
    void SetRunnerDeflector(int v) { m_runnerDeflector = v; }
    int GetCheckstayDeflector() const { return m_checkstayDeflector; }
    void SetCheckstayDeflector(int v) { m_checkstayDeflector = v; }
    int GetRunnerOffset() const { return m_runnerOffset; }
    void SetRunnerOffset(int v) { m_runnerOffset = v; }
    int GetRunnerDeflectorOffset() const { return m_runnerDeflectorOffset; }
    void SetRunnerDeflectorOffset(int v) { m_runnerDeflectorOffset = v; }
    int GetRunnerDeflectorFixedDistance() const { return m_runnerDeflectorFixedDistance; }
    void SetRunnerDeflectorFixedDistance(int v) { m_runnerDeflectorFixedDistance = v; }
    int GetCheckstayOffset() const { return m_checkstayOffset; }
    void SetCheckstayOffset(int v) { m_checkstayOffset = v; }
    int GetCheckstayDeflectorOffset() const { return m_checkstayDeflectorOffset; }
    void SetCheckstayDeflectorOffset(int v) { m_checkstayDeflectorOffset = v; }
    bool GetIncludeLeeRunner() const { return m_includeLeeRunner; }
    void SetIncludeLeeRunner(bool v) { m_includeLeeRunner = v; }
    int GetCraneLength() const { return m_craneLength; }
    void SetCraneLength(int v) { m_craneLength = v; }
    std::vector<int>& GetExtraDeflectors() { return m_extraDeflectors; }
    const std::vector<int>& GetExtraDeflectors() const { return m_extraDeflectors; }
    std::vector<int>& GetExtraDeflectorDistances() { return m_extraDeflectorDistances; }
    const std::vector<int>& GetExtraDeflectorDistances() const { return m_extraDeflectorDistances; }

private:
    int m_attachHeight = 0;
    int m_chainplateMastDist = 0;
    int m_chainplateWidth = 0;
    int m_chainplateHeight = 0;
    int m_checkAttachHeight = 0;
    int m_checkAttachDist = 0;
    bool m_includeCheck = false;
    int m_runnerDeflector = 0;
    int m_checkstayDeflector = 0;
    int m_runnerOffset = 0;
    int m_runnerDeflectorOffset = 0;
    int m_runnerDeflectorFixedDistance = 0;
    int m_checkstayOffset = 0;
    int m_checkstayDeflectorOffset = 0;
    bool m_includeLeeRunner = false;
    int m_craneLength = 0;
    std::vector<int> m_extraDeflectors;
    std::vector<int> m_extraDeflectorDistances;
};
