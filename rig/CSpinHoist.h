// A further spinnaker hoist of the rig: a halyard point on the main mast with the
// pole or bowsprit that goes with it. The main hoist lives in the rig itself.
#pragma once

#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "platform/Object.h"

class CArchive;
class CRigData;

class CSpinHoist : public CObject {
    DECLARE_SERIAL(CSpinHoist)

public:
    CSpinHoist() = default;
    // The stored fields and the name; no rig link, the default pole angle.
    CSpinHoist(const CSpinHoist& other);
    CSpinHoist& operator=(const CSpinHoist&) = delete;
    ~CSpinHoist() override = default;

    // Schema 4; an older schema leaves what it lacks as it was.
    void Serialize(CArchive& ar) override;

    void SetRig(CRigData* rig) { m_rig = rig; }
    CRigData* GetRig() const { return m_rig; }
    int GetSpinPoleLength() const { return m_spinPoleLength; }
    void SetSpinPoleLength(int v) { m_spinPoleLength = v; }
    int GetSpinPoleHeight() const { return m_spinPoleHeight; }
    void SetSpinPoleHeight(int v) { m_spinPoleHeight = v; }
    int GetSpinHoist() const { return m_spinHoist; }
    void SetSpinHoist(int v) { m_spinHoist = v; }
    bool GetSpinIsBowsprit() const { return m_spinIsBowsprit; }
    void SetSpinIsBowsprit(bool v) { m_spinIsBowsprit = v; }
    bool GetSpinHasPole() const { return m_spinHasPole; }
    void SetSpinHasPole(bool v) { m_spinHasPole = v; }
    // Radians; a transient copy of the rig's pole angle.
    void SetPoleAngle(double a) { m_poleAngle = a; }
    CString GetName() const { return m_name; }
    void SetName(const CString& v) { m_name = v; }
    int GetSpinHoistToPoleTip() const { return m_spinHoistToPoleTip; }
    void SetSpinHoistToPoleTip(int v) { m_spinHoistToPoleTip = v; }
    int GetSpinBobstayHeight() const { return m_spinBobstayHeight; }
    void SetSpinBobstayHeight(int v) { m_spinBobstayHeight = v; }
    int GetSpinBobstayOffset() const { return m_spinBobstayOffset; }
    void SetSpinBobstayOffset(int v) { m_spinBobstayOffset = v; }

    // The geometry reads the rig through its link; an unlinked hoist answers
    // (0, 0, 0) and 0 and draws nothing.
    Point3i GetSpinPoleEndPoint(bool inCentrePlane);
    Point3i GetSpinPoleStartPoint();
    Point3i GetSpinMastPoint();
    double GetSpinLuffAngle();
    // The pole tube and, for a bowsprit, its bobstay.
    void DrawGL(const colourRef& poleColour, float* bobstayColour);

private:
    CRigData* m_rig = nullptr;
    int m_spinPoleLength = 0;
    int m_spinPoleHeight = 0;
    int m_spinHoist = 0;
    bool m_spinIsBowsprit = false;
    bool m_spinHasPole = false;
    // pi / 4 of the stored design's pi.
    double m_poleAngle = 0.7853981633974475;
    CString m_name;
    int m_spinHoistToPoleTip = 0;
    int m_spinBobstayHeight = 0;
    int m_spinBobstayOffset = 0;
};
