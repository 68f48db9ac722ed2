// One forestay (headsail stay) of a mast with the fore triangle it spans: where it
// meets the mast, where it is tacked down, and its length.
#pragma once

#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/ActiveMast.h"

class CArchive;
class CMastData;
class CRigData;

class CForeTriangle : public CObject {
    DECLARE_SERIAL(CForeTriangle)

public:
    CForeTriangle() = default;
    // Every stored field and the name; no links.
    CForeTriangle(const CForeTriangle& other);
    CForeTriangle& operator=(const CForeTriangle&) = delete;
    ~CForeTriangle() override = default;

    // Schema 7; an older schema leaves what it lacks as it was.
    void Serialize(CArchive& ar) override;

    // A stay of the main mast links the rig, a stay of an extra mast its mast.
    void SetRig(CRigData* rig) { m_rig = rig; }
    void SetData(CMastData* mast) { m_mast = mast; }

    int GetForestayBase() const { return m_forestayBase; }
    void SetForestayBase(int v) { m_forestayBase = v; }
    int GetForestayHeight() const { return m_forestayHeight; }
    void SetForestayHeight(int v) { m_forestayHeight = v; }
    int GetForestayPin() const { return m_forestayPin; }
    void SetForestayPin(int v) { m_forestayPin = v; }
    int GetTackPin() const { return m_tackPin; }
    void SetTackPin(int v) { m_tackPin = v; }
    int GetForestayDeflector() const { return m_forestayDeflector; }
    void SetForestayDeflector(int v) { m_forestayDeflector = v; }
    int GetSplitDistance() const { return m_splitDistance; }
    void SetSplitDistance(int v) { m_splitDistance = v; }
    int GetSplitOffset() const { return m_splitOffset; }
    void SetSplitOffset(int v) { m_splitOffset = v; }
    int GetLLMax() const { return m_LLMax; }
    void SetLLMax(int v) { m_LLMax = v; }
    int GetForwardMastAttachment() const { return m_forwardMastAttachment; }
    void SetForwardMastAttachment(int v) { m_forwardMastAttachment = v; }
    bool GetForwardBoomAttachment() const { return m_forwardBoomAttachment; }
    void SetForwardBoomAttachment(bool v) { m_forwardBoomAttachment = v; }
    CString GetName() const { return m_name; }
    void SetName(const CString& v) { m_name = v; }
    int GetStoredLength() const { return m_forestayLength; }

    // Recomputes the length from the rig link, then the mast link (the mast's result
    // stands when both are set); without links the stored value.
    int GetForestayLength();
    // For each link (rig first, then mast) the height that gives the length on an
    // unbent mast, then GetForestayLength. Lengths the stay cannot have
    // (L <= rake + base) leave the height as it is.
    void SetForestayLength(int length);

    // mastIndex is the rig-wide index of the mast that carries the stay.
    void GetForestayEndPoints(ActiveMast am, CRigData& rig, int mastIndex, Point3i& tack, Point3i& head);
    double GetForestayAngle(ActiveMast am, CRigData& rig, int mastIndex);
    Point3i GetForestayPositionAt(int distance, ActiveMast am, CRigData& rig, int mastIndex);
    Point3i GetForestayPositionAtZ(int height, ActiveMast am, CRigData& rig, int mastIndex);
    // One line per link from head to tack in the current colour; stores its length.
    void DrawGL();

private:
    CRigData* m_rig = nullptr;
    CMastData* m_mast = nullptr;
    int m_forestayLength = 1720000;
    int m_forestayBase = 300000;
    // floor(sqrt(1720000^2 - 300000^2) + 0.5)
    int m_forestayHeight = 1693635;
    int m_forestayPin = 0;
    int m_tackPin = 0;
    int m_forestayDeflector = 0;
    int m_splitDistance = 0;
    int m_splitOffset = 0;
    int m_LLMax = 0;
    CString m_name;
    int m_forwardMastAttachment = 0;
    bool m_forwardBoomAttachment = false;
};
