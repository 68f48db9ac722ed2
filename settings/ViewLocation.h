// A named 3D view orientation of the user's saved views ("3dViewLib.txt"), keyed by
// its id in the view library; also stored in documents.
#pragma once

#include "geometry/quaternion.h"
#include "platform/CString.h"
#include "platform/Object.h"

class CViewLocation : public CObject {
    DECLARE_SERIAL(CViewLocation)

public:
    CViewLocation() = default;
    CViewLocation(const CViewLocation&) = default;
    CViewLocation& operator=(const CViewLocation&) = default;
    ~CViewLocation() override = default;

    const CString& GetName() const { return m_name; }
    // Also gives the view the id of its new name.
    void SetName(const CString& name);
    const unitquaternion& GetQuad() const { return m_orientation; }
    void SetQuad(const unitquaternion& q) { m_orientation = q; }

    bool IsUserData() const { return m_userData; }
    void SetUserData(bool user) { m_userData = user; }
    int GetId() const { return m_id; }
    void update_id() { ++m_id; }
    int GetVersion() const { return m_version; }

    // "Ver1 <name>:<x> <y> <z> <w>", the orientation's vector part before its scalar.
    // The four numbers are taken in single precision and scaled to unit length; a
    // line without the "Ver" head is read as the version last read or written. Four
    // zeros are no orientation: such a line is refused, as is one holding a NUL byte.
    bool FromStr(const CString& line);
    void ToStr(CString& line);

    // The name and the orientation; reading scales the orientation to unit length,
    // and four zeros read as no rotation.
    void Serialize(CArchive& ar) override;

private:
    void build_id();
    // Sets the orientation from (a, b, c) as its vector part and d as its scalar,
    // scaled to unit length; false, orientation unchanged, when there is no length.
    bool build_from_p4d(double a, double b, double c, double d);

    CString m_name = "New Machine"; // the default of new fibre machines, kept for views
    unitquaternion m_orientation;
    bool m_userData = true;
    int m_id = 0;
    int m_version = 1;
};
