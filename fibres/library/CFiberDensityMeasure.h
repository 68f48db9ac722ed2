// A measuring line on a sail mold that reports how densely the laid fibres or tapes
// cross it, per inch of line. The layouts own their measures and draw them.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <list>

class CArchive;
class CSailFiberBundle;
class CSailMold;
class fiberSelectPoint;

class CFiberDensityMeasure : public CObject {
    DECLARE_SERIAL(CFiberDensityMeasure)

public:
    // A line from (1, 0, 1) to (1, 0, 1) on no mold, shown and not selected.
    CFiberDensityMeasure() = default;
    // From mid-luff to mid-leech of the mold (the defaults without one).
    explicit CFiberDensityMeasure(CSailMold* mold);
    CFiberDensityMeasure(const CFiberDensityMeasure& other) = default;
    CFiberDensityMeasure& operator=(const CFiberDensityMeasure& other) = default;
    ~CFiberDensityMeasure() override = default;

    // The two ends; the value, the flags and the view are not stored. An end beyond a
    // stored length's reach (platform::kMaxStoredLength) raises the archive exception.
    void Serialize(CArchive& ar) override;

    // The pass a layout runs after every change: reset, one AddBundle per bundle (or
    // AddDensity per tape crossing), then finalise to a value per inch.
    virtual void ResetMeasure(int machineId);
    virtual void AddBundle(CSailFiberBundle* bundle);
    virtual void FinaliseMeasure();
    // Draws the line (and its end handles when selected), appending a pick record per
    // end to the list, which owns them. Needs a current GL context.
    virtual void DrawGL(std::list<fiberSelectPoint*>* picks, int ownIndex);
    // Moves the picked end under the mouse, on the mold's surface.
    virtual void UpdateUI(fiberSelectPoint* pick, Point2i mouse);
    // The label of the measure.
    virtual CString GetName(int index);

    CSailMold* GetMold() const { return mold; }
    void SetMold(CSailMold* m) { mold = m; }

    // Model units.
    const Point3i& GetP1() const { return P1; }
    void SetP1(const Point3i& p) { P1 = p; }
    const Point3i& GetP2() const { return P2; }
    void SetP2(const Point3i& p) { P2 = p; }

    double GetDensity() const { return density; }
    void AddDensity(double value) { density += value; }
    int GetMachineId() const { return machineId; }

    bool Show() const { return show; }
    void SetShow(bool s) { show = s; }
    bool Selected() const { return selected; }
    void SetSelected(bool s) { selected = s; }

    void SetGLMatrices(const double* modelviewIn, const double* projectionIn, const int* viewportIn);

protected:
    CSailMold* mold = nullptr; // not owned
    Point3i P1{1, 0, 1};
    Point3i P2{1, 0, 1};
    double density = 0.0;
    bool show = true;
    bool selected = false;
    int machineId = 0;
    int ownIndex = 0;
    double modelview[16] = {};
    double projection[16] = {};
    int viewport[4] = {};
};
