// One coach roof of the parametric boat, at the stations Fwd, FwdMid, Mast and Aft:
// a base point on the deck, a main point at the roof edge and a ridge point on the
// centre line per station, with the heights and widths that tie them together.
#pragma once

#include "geometry/Point3i.h"
#include "geometry/SelectablePoint3i.h"
#include "hull/real_hull_data.h"
#include "platform/Object.h"

#include <iosfwd>
#include <vector>

namespace boatpoints {
struct CoachHandles;
}
class CBoat;

class real_coach_data : public CObject {
    DECLARE_SERIAL(real_coach_data)
public:
    static constexpr int kNumStations = 4;

    // Coach (980000, HULL_MONO).
    real_coach_data();
    // Presets of types 0, 1, 2 and 4; type 3 (and any other) presets nothing and
    // every value starts at zero.
    real_coach_data(double length, real_hull_data::HULLTYPE type);
    real_coach_data(const real_coach_data& o);
    real_coach_data& operator=(const real_coach_data& o);
    ~real_coach_data() override = default;

    // Schema 5; a foreign class record is read by the schema-5 rules.
    void Serialize(CArchive& ar) override;

    // Pick order: 0-3 the base points, 4-7 the main points, 8-11 the ridge points,
    // each Fwd, FwdMid, Mast, Aft.
    void UpdateUI(Point3i position, int index);
    void copyPointPointers(SelectablePoint3i* out[12]);
    std::vector<Point3i> GetSelectPointPositions() const;
    // The arrays from the points.
    void UpdatePoints();
    // The points from the arrays (no x changes).
    void UpdateCoachPointsFromArrays();
    void ScaleData(double factor);
    void buildFromCBoat(CBoat boat);

    // The ten-line text block; the reader starts at the end of the line before it.
    void writeSelfToFile(std::ostream& out) const;
    void readFromFile(std::istream& in);

    // Station i (0 Fwd, 1 FwdMid, 2 Mast, 3 Aft).
    SelectablePoint3i& Base(int i);
    SelectablePoint3i& Main(int i);
    SelectablePoint3i& Ridge(int i);
    const SelectablePoint3i& Base(int i) const;
    const SelectablePoint3i& Main(int i) const;
    const SelectablePoint3i& Ridge(int i) const;

    int numSelectablePoints = 12;
    SelectablePoint3i cFwdBase;
    SelectablePoint3i cFwd;
    SelectablePoint3i cAftBase;
    SelectablePoint3i cAft;
    SelectablePoint3i cMast;
    SelectablePoint3i cFwdMid;
    SelectablePoint3i cMastBase;
    SelectablePoint3i cFwdMidBase;
    SelectablePoint3i cFwdRidge;
    SelectablePoint3i cFwdMidRidge;
    SelectablePoint3i cMastRidge;
    SelectablePoint3i cAftRidge;
    // Copied, archived and converted, never interpreted.
    int reserved = 0;
    // Per station: main z - base z, main y, ridge z - base z.
    int mainHeights[kNumStations] = {};
    int mainWidths[kNumStations] = {};
    int ridgeHeights[kNumStations] = {};

private:
    boatpoints::CoachHandles Handles();
    void ApplyConstraints();
    void CopyFrom(const real_coach_data& o);
    void LoadFields(CArchive& ar, UINT schema);
};
