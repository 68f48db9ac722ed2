// A named design curve of the user's curve library (a mold shape, a roach, a luff
// roach or offset, a girth curve, or a luff, head or foot curve), kept so that it can
// be applied to other designs: one curve, or several curves of equal point count.
#pragma once

#include "geometry/Point2d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class CSavedCurve : public CObject {
    DECLARE_SERIAL(CSavedCurve)

public:
    enum curvetype_t { MOLD = 0, ROACH = 1, LUFF_ROACH = 2, LUFF_OFFSET = 3, GIRTH = 4, LUFF = 5, HEAD = 6, FOOT = 7 };

    CSavedCurve() = default;
    // Copies the curve and its points; the copy's id is that of its name and its
    // version the current one.
    CSavedCurve(const CSavedCurve& other);
    CSavedCurve& operator=(const CSavedCurve& other);
    ~CSavedCurve() override = default;

    // "Mold", "Roach", "Luff Roach", "Luff Offset", "Girth", "Luff", "Head", "Foot";
    // any other value gives an empty text. A name outside the list gives MOLD.
    static CString TypeToStr(curvetype_t type);
    static curvetype_t TypeFromStr(const CString& name);

    const CString& GetName() const { return m_name; }
    // Also gives the curve the id of its new name.
    void SetName(const CString& name);
    const CString& GetComments() const { return m_comments; }
    void SetComment(const CString& comments) { m_comments = comments; }
    curvetype_t GetType() const { return m_type; }
    void SetType(curvetype_t type) { m_type = type; }
    // The kind of sail the curve was made for (a CBasicSail::SailType_t value).
    int GetSailType() const { return m_sailType; }
    void SetSailType(int sailType) { m_sailType = sailType; }

    // The points, curve after curve; `points` is the count of each curve.
    const Point2d* GetData(int& points) const;
    const Point2d* GetData(int& points, int& curves) const;
    // Keeps a copy of points x curves points in place of those held before.
    void SetData(const Point2d* data, int points, int curves);

    bool IsUserData() const { return m_userData; }
    void SetUserData(bool user) { m_userData = user; }
    int GetId() const { return m_id; }
    void update_id() { ++m_id; }
    int GetVersion() const { return m_version; }

    // "Ver2 <name>: <comments>: <type> <sail type> <points> <curves>" and " x y" for
    // every point; a line break in the comments is written as "@" and read back as
    // CR LF. Lines of versions 1 and 2 are read; a line without the "Ver" head is
    // read as the version last read or written. A line that is not a whole curve (a
    // kind outside the list, counts its points cannot fill, a NUL byte) is refused
    // and changes nothing but that remembered version.
    bool FromStr(const CString& line);
    void ToStr(CString& line);

    // The archive holds the name only.
    void Serialize(CArchive& ar) override;

    // Reduces a digitised curve to five points: its ends, its middle turning point
    // and the points halfway to it on either side, each where the digitised line
    // reaches that x. The curve count is kept; curves after the first are zero.
    void FitCurveToPoints(const Point2d* points, int count);

private:
    void build_id();
    // The x of the middle one of the points where a smooth curve through the points
    // turns toward or away from their chord; half the last x when it has no two.
    static double find_turning_point(const Point2d* points, int count);

    CString m_name;
    CString m_comments;
    curvetype_t m_type = MOLD;
    int m_sailType = 0;
    int m_curveCount = 1;
    int m_pointCount = 0;
    std::vector<Point2d> m_points; // m_curveCount x m_pointCount, curve after curve
    bool m_userData = false;
    int m_id = 0;
    int m_version = 2;
};
