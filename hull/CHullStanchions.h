// The guard rail of one hull: its stanchions from bow to stern, the number of wires,
// and the bow pulpit (closed with a curved bow rail, or open) and stern pushpit built
// around the first and last posts. Built for one side and repeated mirrored in y.
#pragma once

#include "geometry/Point3i.h"
#include "hull/CStanchion.h"
#include "platform/Object.h"

#include <vector>

class CHullData;
class LineList3D;
class Model3D;
struct GLUquadric;

class CHullStanchions : public CObject {
    DECLARE_SERIAL(CHullStanchions)
public:
    // Two wires, a closed pulpit, no posts.
    CHullStanchions() = default;
    // The same; the hull is not kept.
    explicit CHullStanchions(CHullData* hull);
    CHullStanchions(const CHullStanchions& o);
    CHullStanchions& operator=(const CHullStanchions& o);
    ~CHullStanchions() override = default;

    // Schema 2: wires, posts, pulpit style (schema 1 without it). Stored posts are
    // appended to those the set holds, once the whole record is read.
    void Serialize(CArchive& ar) override;

    int GetNumWires() const { return m_numWires; }
    void SetNumWires(int n) { m_numWires = n; }
    bool GetOpenPulpit() const { return m_openPulpit; }
    void SetOpenPulpit(bool open) { m_openPulpit = open; }
    int GetNumStanchions() const { return static_cast<int>(m_stanchions.size()); }
    // Post i, or null outside the posts.
    CStanchion* GetStanchion(int i);
    // Shrinks from the end or grows with copies of the first post; an empty set grows
    // with default posts.
    void SetNumStanchions(int n);
    void SetData(CHullData* hull) { m_hull = hull; }
    CHullData* GetData() const { return m_hull; }

    // The rail of hull hullIndex: posts, pulpit, pushpit and wires, in OpenGL and as
    // tubes and lines of the scene. Both record the hull.
    void DrawGL(CHullData* hull, GLUquadric* q, int hullIndex, const float* postColour, const float* wireColour);
    void GetGeometry3D(CHullData* hull, Model3D& model, LineList3D& lines, int hullIndex);

private:
    // The curved bow rail from a to b: 41 points, bulging forward by 0.35 of the span
    // with the section angles of that camber at its ends. The caller deletes the array.
    Point3i* build_curve(Point3i a, Point3i b, int& n) const;

    CHullData* m_hull = nullptr;
    int m_numWires = 2;
    std::vector<CStanchion> m_stanchions;
    bool m_openPulpit = false;
};
