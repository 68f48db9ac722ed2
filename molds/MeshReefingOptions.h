// Whether, and how, a sail is meshed for analysis in a reefed state, and the heights
// and boundary lines of the reefed sail that follow from it: the reef's height at luff
// and leech, the new foot, and for roller reefing the new luff.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"

class CBasicSail;

class MeshReefingOptions : public CObject {
    DECLARE_SERIAL(MeshReefingOptions)

public:
    enum Mode : int {
        NotReefed = 0,
        ExistingReef = 1,   // one of the sail's reefs, by index
        LuffToLeech = 2,    // a reef line from a luff position to a leech position
        ParallelToFoot = 3, // from a luff position, parallel to the foot line
        Roller = 4,         // rolled to a position along the foot
    };

    MeshReefingOptions() = default;
    ~MeshReefingOptions() override = default;
    // The name is the slot's own: a copy starts without one and an assignment keeps
    // the target's.
    MeshReefingOptions(const MeshReefingOptions& o);
    MeshReefingOptions& operator=(const MeshReefingOptions& o);

    void Serialize(CArchive& ar) override;

    int mode = NotReefed;
    CString name;
    int reefIndex = -1;
    // Stored and copied; no operation here reads it.
    int spare = 0;
    // Percent: the luff position (modes 2 and 3) or the foot position (mode 4).
    double firstPos = 0.0;
    // Percent: the leech position (mode 2).
    double secondPos = 0.0;

    bool GetEnabledAndValid(CBasicSail* sail) const;
    // The reef line's luff and leech positions in percent; left as they are when the
    // mode gives none.
    void GetLuffLeechPos(CBasicSail* sail, double& luffPos, double& leechPos) const;
    double GetLuffHeight(CBasicSail* sail) const;
    double GetLeechHeight(CBasicSail* sail) const;
    // The new foot (a new array the caller deletes, count set), or null with the
    // count unchanged.
    Point3d* GetFootBoundaryPoints(CBasicSail* sail, int& n) const;
    // Roller reefing only: the new luff over the surface from the roller foot point to
    // the roller leech point moved by offset; null with the count unchanged otherwise.
    Point3d* GetLuffBoundaryPointsRollerReefing(CBasicSail* sail, int& n, Point3i offset) const;

private:
    bool HasReef(CBasicSail* sail) const;
};
