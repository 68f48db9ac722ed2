// A distance measure: two points on the sail mold and the distance between them
// measured on the surface, cached until the mold or the points change.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <list>

class CArchive;
class CSailMold;
class fiberSelectPoint;

class CFiberDistMeasure : public CObject {
    DECLARE_SERIAL(CFiberDistMeasure)

public:
    // From (1, 0, 1) to (1, 0, 1), no mold.
    CFiberDistMeasure() = default;
    // From the mold's tack to its clew; needs a mold.
    explicit CFiberDistMeasure(CSailMold* mold);
    ~CFiberDistMeasure() override = default;

    // The two ends; loading leaves the distance to be measured again. An end beyond a
    // stored length's reach (platform::kMaxStoredLength) raises the archive exception.
    void Serialize(CArchive& ar) override;

    // Model units. Without a mold, the distance last measured.
    double GetDistance();
    bool IsDistanceValid() const { return distanceValid; }
    // Store the end and measure again; need the mold.
    void SetP1(Point3i p);
    void SetP2(Point3i p);
    const Point3i& GetP1() const { return P1; }
    const Point3i& GetP2() const { return P2; }
    void SetMold(CSailMold* m);
    CSailMold* GetMold() const { return mold; }
    bool Show() const { return show; }
    void SetShow(bool s) { show = s; }
    bool Selected() const { return selected; }
    void SetSelected(bool s) { selected = s; }
    void SetGLMatrices(const double* modelviewIn, const double* projectionIn, const int* viewportIn);

    void DrawGL(std::list<fiberSelectPoint*>* picks, int ownIndex);
    void UpdateUI(fiberSelectPoint* pick, Point2i mouse);

private:
    void measure();

    CSailMold* mold = nullptr; // not owned
    Point3i P1{1, 0, 1};
    Point3i P2{1, 0, 1};
    double distance = 0.0;
    bool distanceValid = false;
    bool show = true;
    bool selected = false;
    int ownIndex = 0;
    double modelview[16] = {};
    double projection[16] = {};
    int viewport[4] = {};
};
