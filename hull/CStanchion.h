// One stanchion of a hull's guard rail: a post standing on the deck at a fore-and-aft
// position, on the deck edge unless it has its own distance from the centre line,
// with its height, diameter and the heights of the wires it carries. Model units.
#pragma once

#include "platform/Object.h"

#include <vector>

class CHullData;
struct GLUquadric;

class CStanchion : public CObject {
    DECLARE_SERIAL(CStanchion)
public:
    CStanchion() = default;
    CStanchion(const CStanchion& o);
    CStanchion& operator=(const CStanchion& o);
    ~CStanchion() override = default;

    // Schema 1; the count of wire heights is checked against the bytes left, and the
    // post changes only once its record is read whole.
    void Serialize(CArchive& ar) override;

    int GetPositionX() const { return m_positionX; }
    void SetPositionX(int x) { m_positionX = x; }
    // 0: on the deck edge.
    int GetPositionY() const { return m_positionY; }
    void SetPositionY(int y) { m_positionY = y; }
    int GetHeight() const { return m_height; }
    void SetHeight(int h) { m_height = h; }
    int GetDiameter() const { return m_diameter; }
    void SetDiameter(int d) { m_diameter = d; }
    std::vector<int>& GetWireHeights() { return m_wireHeights; }
    const std::vector<int>& GetWireHeights() const { return m_wireHeights; }
    void SetWireHeights(const std::vector<int>& heights) { m_wireHeights = heights; }
    // Wire height i above the deck; -1 for an index outside the wires.
    int GetWireHeight(int i) const;
    // Ignored for an index outside the wires.
    void SetWireHeight(int i, int h);

    // The post on hull index hullIndex and its mirror image, in colour.
    void DrawGL(CHullData* hull, GLUquadric* q, int hullIndex, const float* colour) const;

private:
    int m_positionX = 0;
    int m_positionY = 0;
    int m_height = 0;
    int m_diameter = 0;
    std::vector<int> m_wireHeights{25000, 50000, 150000, 200000};
};
