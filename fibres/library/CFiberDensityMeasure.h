// A measuring line on a sail mold that reports how densely the laid fibres or tapes
// cross it, per inch of line. The layouts own their measures and draw them.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Object.h"

class CSailMold;

class CFiberDensityMeasure : public CObject {
public:
    // A line from (1, 0, 1) to (1, 0, 1) on no mold, shown and not selected.
    CFiberDensityMeasure() = default;
    CFiberDensityMeasure(const CFiberDensityMeasure& other) = default;
    CFiberDensityMeasure& operator=(const CFiberDensityMeasure& other) = default;
    ~CFiberDensityMeasure() override = default;

    CSailMold* GetMold() const { return mold; }
    void SetMold(CSailMold* m) { mold = m; }

    // Model units.
    const Point3i& GetP1() const { return P1; }
    void SetP1(const Point3i& p) { P1 = p; }
    const Point3i& GetP2() const { return P2; }
    void SetP2(const Point3i& p) { P2 = p; }

    double GetDensity() const { return density; }
    void AddDensity(double value) { density += value; }

    bool Show() const { return show; }
    void SetShow(bool s) { show = s; }
    bool Selected() const { return selected; }
    void SetSelected(bool s) { selected = s; }

protected:
    CSailMold* mold = nullptr; // not owned
    Point3i P1{1, 0, 1};
    Point3i P2{1, 0, 1};
    double density = 0.0;
    bool show = true;
    bool selected = false;
};
