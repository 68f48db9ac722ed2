// The panel layout of a legacy sail: the seam curve from the clew to the head whose
// slope gives the panel seams' angle at any height, the zone manager with the seam
// curve settings, and the older generation's layout record, read and never written.
// The four kinds differ in the older record they read and in the spinnaker's seams.
#pragma once

#include "legacy/curves/Splines3d.h"
#include "legacy/model/CZoneManager.h"

#include <memory>

class CSail;

class CPanels : public CObject {
    DECLARE_SERIAL(CPanels)

public:
    CPanels() = default;
    CPanels(const CPanels&) = delete;
    CPanels& operator=(const CPanels&) = delete;

    // The CPsa record; then the zone manager's record in the current format, or on
    // reading the older CPsms record, whose curve values become the three settings.
    // Writing the older format writes the CPsa record alone.
    void Serialize(CArchive& ar) override;

    // The seam's angle from the vertical at height h, radians (needs the seam curve).
    virtual double GetSeamAngle(double h);
    // The ten knots from the clew to the top point (the head moved by the current
    // setting's offset), bowed by its depth at its draft position; the depth (at least
    // 1e-5 in magnitude, else +1e-5) and the draft (25..75 %) are guarded in the
    // setting itself. Nothing without a sail.
    virtual void BuildSeamCurve();
    // Makes the older record of this kind when there is none.
    virtual void CreateOldRecord();
    // The sail's leech point at h, the seam angle there and the seam's luff end.
    virtual void GetSeamEnds(double h, double* angle, point3d* leechPoint, point3d* luffPoint);

    void SetSail(CSail* owner);
    void SetNewFormat(int flag);
    // After a design is opened or made: sets status 15 for a complete sail of a design
    // file, taking the layout type from the older record when there are no zones, and
    // builds the seam curve of an older design.
    void Update();

    int newFormat = 1;
    CStaticSplinePoly3 seamCurve;
    CZoneManager zoneManager;
    CSail* sail = nullptr; // not owned
    std::unique_ptr<CPsms> oldRecord;

protected:
    void CreateOldRecordOfKind(int kind);
};

class CMainPanels : public CPanels {
    DECLARE_SERIAL(CMainPanels)

public:
    void CreateOldRecord() override { CreateOldRecordOfKind(1); }
};

class CSpinPanels : public CPanels {
    DECLARE_SERIAL(CSpinPanels)

public:
    void CreateOldRecord() override { CreateOldRecordOfKind(2); }
    // A spinnaker's seams run level: 0.
    double GetSeamAngle(double) override { return 0; }
    // The leech point at the height given in leechPoint's own z (h is not used), the
    // angle 0 and the luff end mirrored in x.
    void GetSeamEnds(double h, double* angle, point3d* leechPoint, point3d* luffPoint) override;
};

class CASpinPanels : public CPanels {
    DECLARE_SERIAL(CASpinPanels)

public:
    void CreateOldRecord() override { CreateOldRecordOfKind(3); }
};
