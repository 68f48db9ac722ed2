// One hull of the parametric boat: five deck points and five keel points at the
// stations Bow, FwdB, Bmax, AftB and Stern, the freeboards, the stem and stern rakes
// and the family of cross-sections. Model units; x aft from the bow, y the
// half-breadth, z up from the waterline; angles in radians.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "geometry/SelectablePoint3i.h"
#include "platform/Object.h"

#include <iosfwd>
#include <vector>

namespace boatpoints {
struct HullHandles;
}
class CBoat;

class real_hull_data : public CObject {
    DECLARE_SERIAL(real_hull_data)
public:
    // The presets. The monohull, the extra hulls of other boat types, none, the
    // catamaran hull, the trimaran main hull and the trimaran float.
    enum HULLTYPE {
        HULL_MONO = 0,
        HULL_SMALL = 1,
        HULL_NONE = 2,
        HULL_CAT = 3,
        HULL_TRI_MAIN = 4,
        HULL_TRI_FLOAT = 5,
    };
    static constexpr int kNumStations = 5;

    // Hull (960000, HULL_MONO).
    real_hull_data();
    // Types 0 and 1 place their stations at fractions of length (truncated); the
    // others are absolute. HULL_NONE presets nothing: every value starts at zero.
    real_hull_data(double length, HULLTYPE type);
    // Copies every member, then the move constraints; each handle keeps radius 600.
    real_hull_data(const real_hull_data& o);
    real_hull_data& operator=(const real_hull_data& o);
    ~real_hull_data() override = default;

    // Schema 6; a record of a foreign class is read by the schema-5 rules. Loading
    // changes nothing until the record is read whole.
    void Serialize(CArchive& ar) override;

    // Moves the handle of that pick index (0 Bow, 1 FwdB, 2 Bmax, 3 AftB, 4 Stern,
    // 5-9 the keel points) in the coordinates it may move, then UpdatePoints. Other
    // indices do nothing.
    void UpdateUI(Point3i position, int index);
    void copyPointPointers(SelectablePoint3i* out[10]);
    std::vector<Point3i> GetHullSelectPointPositions() const;
    // Keel x from the stations (the stern keel raked by the stern angle over the stern
    // freeboard plus its keel z, truncated) and deck heights from the freeboards.
    void UpdatePoints();
    // Points floor(v * f + 0.5) with Bow.x back at 0, freeboards truncated, then
    // UpdatePoints.
    void ScaleData(double factor);
    void buildFromCBoat(CBoat boat);

    // The fifteen-line text block; the reader starts at the block's first line.
    void writeSelfToFile(std::ostream& out) const;
    void readFromFile(std::istream& in);

    int numSelectablePoints = 10;
    SelectablePoint3i Bmax;
    SelectablePoint3i Stern;
    SelectablePoint3i FwdB;
    SelectablePoint3i AftB;
    SelectablePoint3i Bow;
    int bowOffset = 0;
    // At the stations Bow, FwdB, Bmax, AftB, Stern.
    SelectablePoint3i keelPoints[kNumStations];
    int freeboard[kNumStations] = {};
    double sternAngle = 0.0;
    double bowAngle = 0.0;
    int sectionType = 0;
    // The chine's breadth as a fraction of the deck half-breadth, and its height as a
    // fraction of the way from deck to keel.
    Point2d chineFactors{0.8, 0.8};

    // The deck point of station i (0 Bow to 4 Stern).
    SelectablePoint3i& Deck(int i);
    const SelectablePoint3i& Deck(int i) const;

private:
    boatpoints::HullHandles Handles();
    void ApplyConstraints();
    void CopyFrom(const real_hull_data& o);
    void LoadFields(CArchive& ar, UINT schema);
};
