// What the fibre and the UD-tape layouts of a sail share: their kind, the mold the
// material is laid on, and the measures the user places to check the layout. The
// derived layouts recompute the measures and write them in their own archives.
#pragma once

#include "platform/Object.h"

#include <functional>
#include <vector>

class CFiberDensityMeasure;
class CFiberDensityMeasureDefined;
class CFiberDistMeasure;
class CSailMold;
class fiberSelectPoint;

class CSailLayout : public CObject {
    DECLARE_DYNAMIC(CSailLayout)

public:
    enum LayoutType : int { fibre_layout = 0, tape_layout = 1 };

    explicit CSailLayout(LayoutType t = fibre_layout) : type(t) {}
    ~CSailLayout() override;
    CSailLayout(const CSailLayout&) = delete;
    CSailLayout& operator=(const CSailLayout&) = delete;

    // Brings every measure onto the mold; new measures take it too.
    virtual void SetMold(CSailMold* m);
    virtual void UpdateMeasures() {}

    CSailMold* GetMold() const { return mold; }
    LayoutType GetType() const { return type; }

    void AddDistanceMeasure();
    void DeleteDistanceMeasure(int i);
    // i selects one measure and unselects the others, -1 unselects all, any other
    // value leaves the selection alone.
    void SetSelectedDistanceMeasure(int i);
    std::vector<CFiberDistMeasure*>::iterator DistanceMeasures_begin() { return distanceMeasures.begin(); }
    std::vector<CFiberDistMeasure*>::iterator DistanceMeasures_end() { return distanceMeasures.end(); }
    int GetNumDistanceMeasures() const { return static_cast<int>(distanceMeasures.size()); }
    CFiberDistMeasure* GetDistanceMeasureAt(int i) const;

    void AddDensityMeasure();
    void DeleteDensityMeasure(int i);
    // In the defined or the free list: i selects one measure and unselects the
    // others; an i outside the list unselects them all. The other list is untouched.
    void SetSelectedDensityMeasure(int i, bool defined);
    std::vector<CFiberDensityMeasure*>::iterator DensityMeasures_begin() { return densityMeasures.begin(); }
    std::vector<CFiberDensityMeasure*>::iterator DensityMeasures_end() { return densityMeasures.end(); }
    int GetNumDensityMeasures() const { return static_cast<int>(densityMeasures.size()); }
    CFiberDensityMeasure* GetDensityMeasureAt(int i) const;
    int GetNumDefinedDensityMeasures() const { return static_cast<int>(definedDensityMeasures.size()); }
    CFiberDensityMeasureDefined* GetDensityMeasureDefinedAt(int i) const;

    // Appends two pick points (one per end) for each shown and selected measure:
    // free density measures first, then distance measures. Defined measures are
    // placed by their definition and give none.
    void GetMeasurementSelectPoints(std::vector<fiberSelectPoint>& points) const;

protected:
    // Measures every free density measure, then builds the defined ones afresh from the
    // settings' list (up to its first empty entry) and measures them; a defined
    // measure's shown flag carries over by position.
    void RemeasureDensity(const std::function<void(CFiberDensityMeasure&)>& measure);

    LayoutType type;
    CSailMold* mold = nullptr; // not owned
    std::vector<CFiberDistMeasure*> distanceMeasures;
    std::vector<CFiberDensityMeasure*> densityMeasures;
    std::vector<CFiberDensityMeasureDefined*> definedDensityMeasures;
};
