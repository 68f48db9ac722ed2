// A density measure defined relative to a sail edge (which edge, where along it, and
// from where to where across the sail), as the user keeps it in the defined density
// library "fibdens_user.txt"; the layouts stamp each definition onto their mold.
#pragma once

#include "fibres/library/CFiberDensityMeasure.h"
#include "geometry/EdgeEnum.h"
#include "platform/CString.h"

class CFiberDensityMeasureDefined : public CFiberDensityMeasure {
    DECLARE_SERIAL(CFiberDensityMeasureDefined)

public:
    // An empty definition on the foot, the user's own.
    CFiberDensityMeasureDefined() = default;
    explicit CFiberDensityMeasureDefined(CSailMold* mold) : CFiberDensityMeasure(mold) {}
    // A definition from its parts; the ends are placed by ResetMeasure.
    CFiberDensityMeasureDefined(CSailMold* mold, EdgeEnum::EdgeType edge, double edgeOffset, bool useStartFrac,
                                double start, bool useDistFrac, double end);
    // The source's definition stamped onto the mold.
    CFiberDensityMeasureDefined(CSailMold* mold, const CFiberDensityMeasureDefined* source);
    // The source's mold and definition on a line with the default ends.
    CFiberDensityMeasureDefined(const CFiberDensityMeasureDefined& other);
    // The mold and the definition; the ends stay.
    CFiberDensityMeasureDefined& operator=(const CFiberDensityMeasureDefined& other);
    ~CFiberDensityMeasureDefined() override = default;

    // The whole base record (its own class record included), then the definition.
    void Serialize(CArchive& ar) override;
    // Also places the ends from the definition.
    void ResetMeasure(int machineId) override;
    // The ends follow the definition: they are not dragged.
    void UpdateUI(fiberSelectPoint*, Point2i) override {}
    // "<edge> <offset>%(<start>;<end>)".
    CString GetName(int index) override;

    EdgeEnum::EdgeType GetEdgeType() const { return edge; }
    // Whole model units.
    int GetStartDist() const { return startDist; }
    int GetMeasDist() const { return measDist; }
    // Position along the edge, 0 to 1.
    double GetEdgeOffset() const { return edgeOffset; }
    bool GetUseStartFrac() const { return useStartFrac; }
    bool GetUseDistFrac() const { return useDistFrac; }
    // A fraction of the sail's width when the matching flag is set, else model units.
    double GetStartFrac() const { return startFrac; }
    double GetDistanceFrac() const { return distFrac; }

    bool IsUserData() const { return userData; }
    void SetUserData(bool user) { userData = user; }

    // "2 <edge>: <startDist> <measDist> <offset> <useStartFrac> <useDistFrac> <start>
    // <end>"; a version 1 line ends after the offset and leaves the rest as it was.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

private:
    static constexpr int LINE_VERSION = 2;

    void copy_definition(const CFiberDensityMeasureDefined& other);
    void reset_points();

    EdgeEnum::EdgeType edge = EdgeEnum::Foot;
    int startDist = 0;
    int measDist = 0;
    double edgeOffset = 0.0;
    double startFrac = 0.0;
    double distFrac = 0.0;
    bool useStartFrac = false;
    bool useDistFrac = false;
    bool userData = true;
};
