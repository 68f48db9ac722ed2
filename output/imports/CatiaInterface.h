// The named points of STEP files (their CARTESIAN_POINT entities), kept by name, and a
// rig's main dimensions set from a fixed set of them: mast base, forestays, shroud and
// diagonal bases, backstay and runner; the hull scaled to the forestay-backstay span.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <map>
#include <string>

class CArchive;
class CHullData;
class CRigData;

class CatiaInterface : public CObject {
    DECLARE_SERIAL(CatiaInterface)

public:
    CatiaInterface() = default;
    // The points belong to the object that read them: a copy starts empty.
    CatiaInterface(const CatiaInterface&) : CObject() {}
    CatiaInterface& operator=(const CatiaInterface&) = delete;
    ~CatiaInterface() override = default;

    // Adds the file's points under their upper-case names, replacing points of the
    // same name; a line whose name or three numbers cannot be read whole is skipped.
    // Always false (the callers take the points through GetPoint).
    bool LoadFile(CString fileName);
    // The point of the name in any letter case; false and p unchanged when absent.
    bool GetPoint(CString name, Point3d& p);
    int GetNumPoints() const { return static_cast<int>(m_points.size()); }
    // Millimetre points relative to "MastRefPoint" into the rig's model units,
    // truncated; the hull is scaled only when both stay pins exist and its stern's x is
    // not 0.
    void InitRig(CRigData* rig, CHullData* hull);
    // The class record only: the points are not stored.
    void Serialize(CArchive& ar) override;

private:
    bool isCatesianPoint(const std::string& line, CString& name, Point3d& p);

    std::map<std::string, Point3d> m_points;
};
