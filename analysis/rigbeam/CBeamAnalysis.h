// The analysis of the older rig beam model that older designs hold: the mainsail and
// headsail analyses whose loads act on the rig, a rebuild of the model's load flags, the
// boom's sheet, vang and outhaul loads, the mast's bend and the forestay's sag as curves
// and maxima, and the text report. The older model is not solved here: its results are
// those stored with it. Metres, newtons, radians.
#pragma once

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "rig/beam/CBeamAnalysisModule.h"

#include <ostream>
#include <vector>

class CRigData;
class StructAnalysisFEM;

class CBeamAnalysis : public CBeamAnalysisModule {
public:
    using ThreadSharedData = CBeamAnalysisNew::ThreadSharedData;

    CBeamAnalysis();
    // Neither the sail analyses nor the rig are owned; all must outlive the analysis.
    CBeamAnalysis(StructAnalysisFEM* mainsail, StructAnalysisFEM* headsail, CRigData* rig);
    // The model part, and the source's sail analyses: a copy analyses as its source does.
    CBeamAnalysis(const CBeamAnalysis& other);
    CBeamAnalysis& operator=(const CBeamAnalysis&) = delete;
    ~CBeamAnalysis() override;

    void SetProjectData(StructAnalysisFEM* mainsail, StructAnalysisFEM* headsail, CRigData* rig);
    bool HasMainsail() const { return m_mainsail != nullptr; }
    bool HasHeadsail() const { return m_headsail != nullptr; }
    // Either sail analysis holds results.
    bool GetHasSailForces() const;

    // Re-derives the load flags, empties the model and runs the builder steps the flags
    // select (boom; shroud height check; sail forces; heel; unused; forestay; shrouds;
    // weight forces; the number is unused). Nothing without a rig. A model that holds
    // nodes, elements or results (one read from a document) is refused with a message
    // and kept whole: nothing here could rebuild it, as no step derives the key nodes
    // from the rig.
    void BuildElems(bool boom, bool checkShrouds, bool sailForces, bool heel, bool unused, bool forestay,
                    bool shrouds, bool weightForces, double unusedValue);
    // The older model is never solved in this system.
    void RunAnalysis(ThreadSharedData*) {}

    // --- Results -------------------------------------------------------------------------
    // The loads the mainsail puts into the boom's fittings (N). Without a mainsail
    // analysis holding final loads nothing is written. A gooseneck, mast-base or mast-top
    // key node outside the node list throws std::out_of_range before anything is written.
    void GetCableLoads(Point3d& sheet, Point3d& vang, Point3d& gooseneck, Point3d& outhaul);
    // The mainsail's final load at its clew node; zero without one.
    Point3d GetClewLoad();

    // Sag curves: a new array of two new arrays of n points (the longitudinal curve,
    // then the lateral), the caller frees all three; null when there is no curve. x runs
    // along the chord (metres, or percent of it when `metres` is false), y is the signed
    // offset from it (m). A node index outside the node or displaced-node list throws
    // std::out_of_range.
    Point2d** GetMastSag(int& n, bool metres);
    Point2d** GetMastSagLuff(int& n, bool metres);
    Point2d** GetForestaySag(int& n, bool metres);
    Point2d** GetForestaySagLuff(int& n, bool metres);
    // The longitudinal curve alone, a new array the caller frees; null when none.
    Point2d* GetLongitudinalMastSagLuff(int& n, bool metres);
    Point2d* GetLongitudinalForestaySagLuff(int& n, bool metres);
    // The largest offset from the chord (m, unsigned) and where it lies (m along the
    // chord, and percent of it); 0 with both positions 0 when there is none.
    double GetMaxMastBendLong(double& positionPercent, double& position);
    double GetMaxMastBendLat(double& positionPercent, double& position);
    double GetMaxForestaySagLong(double& positionPercent, double& position);
    double GetMaxForestaySagLat(double& positionPercent, double& position);

    // --- Text report -----------------------------------------------------------------------
    // The whole report, written to the stream only once it is complete. The path form
    // writes the file with CR LF line ends and replaces it only when whole; false when it
    // could not be written.
    void TextOutput(std::ostream& out);
    bool TextOutput(const char* path);
    void TextOutputPanel(std::ostream& out, const CString& name, MastPanel& panel);
    void TextOutputDeformation(std::ostream& out);
    void TextOutputCable(std::ostream& out, StayType type);
    void TextOutputShroud(std::ostream& out, int line);
    void TextOutputExtraCable(std::ostream& out, int n);

private:
    struct SagCurves {
        std::vector<Point2d> longitudinal;
        std::vector<Point2d> lateral;
    };
    struct SagMaximum {
        double value = 0.0;
        double position = 0.0;
        double percent = 0.0;
    };
    enum class Offset { Longitudinal, Lateral };

    // The curves over the run of node indices; forestay curves carry the reverse signs.
    SagCurves SagOf(const std::vector<int>& run, bool forestay, bool metres) const;
    SagMaximum MaxOffsetOf(const std::vector<int>& run, Offset which) const;
    static Point2d** PairOf(SagCurves&& curves, int n);
    std::vector<int> MastLuffRun() const;
    // Null when there is no headsail curve.
    std::vector<int> ForestayLuffRun() const;
    // Checked positions: the older model's indices come from documents.
    const Point3d& NodePosition(int i) const;
    const MastNode& DisplacedNode(int i) const;
    bool HoldsStoredModel() const;
    // Whether a key node the rig places (any but the mast base, which a fresh model
    // holds at 0) indexes a node: the model was laid out from a rig.
    bool HasRigKeyNodes() const;
    void ResetModel();
    void BoomStep();
    void MastForceStep();
    void WriteReport(std::ostream& out);
    void MaxLine(std::ostream& out, const char* format, const SagMaximum& m, double length);

    StructAnalysisFEM* m_mainsail = nullptr;
    StructAnalysisFEM* m_headsail = nullptr;
};
