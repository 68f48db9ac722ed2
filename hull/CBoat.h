// The single-hull boat of older hull archives: one hull and one coach roof in one
// object. It lives only while such an archive is read and is converted into the boat.
#pragma once

#include "geometry/SelectablePoint3i.h"
#include "platform/Object.h"

#include <string>

namespace boatpoints {
struct HullHandles;
struct CoachHandles;
}
class CBoat : public CObject {
    DECLARE_SERIAL(CBoat)
public:
    CBoat();
    CBoat(const CBoat& o);
    CBoat& operator=(const CBoat& o);
    ~CBoat() override = default;

    // Schema 5; a class record of any other class stops the load with the archive's
    // bad-class exception.
    void Serialize(CArchive& ar) override;

    // The ridge points from the arrays, then the 22 handles: the hull's five deck
    // points, the coach's twelve in its pick order, the five keel points.
    void copyPointPointers(SelectablePoint3i* out[22]);
    // Keel x from the stations, then the coach arrays from the coach points.
    void UpdatePoints();
    void UpdateCoachPointsFromArrays();

    // The single-hull text file; false when the file cannot be opened or written.
    bool writeSelfToFile(const std::string& path) const;
    bool readFromFile(const std::string& path);

    int numSelectablePoints = 22;
    SelectablePoint3i Bmax;
    SelectablePoint3i Stern;
    SelectablePoint3i FwdB;
    SelectablePoint3i AftB;
    SelectablePoint3i Bow;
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
    int bowOffset = 0;
    SelectablePoint3i keelPoints[5];
    int freeboard[5] = {};
    int mainHeights[4] = {};
    int mainWidths[4] = {};
    int ridgeHeights[4] = {};
    double sternAngle = 0.0;
    double bowAngle = 0.0;
    int sectionType = 0;

private:
    boatpoints::HullHandles Hull();
    boatpoints::CoachHandles Coach();
    void ApplyConstraints();
    void CopyFrom(const CBoat& o);
};
