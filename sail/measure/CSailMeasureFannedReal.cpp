#include "sail/measure/LayoutLuffs.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/PanelEnums.h"
#include "sail/CBasicSail.h"
#include "sail/detail/MeasureLayout.h"
#include "sail/measure/CSailMeasure.h"

#include <memory>
#include <vector>

namespace {

constexpr int kLayoutPanels = 10;
// Parallel to the foot, with a gaff sail's own rule at the throat.
constexpr int kGaffThroatStyle = 7;

bool IsSpinnaker(const CBasicSail& sail)
{
    return sail.GetSailType() == CBasicSail::Spinnaker || sail.GetSailType() == CBasicSail::Asym;
}

// Lays the layout on the sail, develops it and hands its panels, bottom to top, to
// measure; the pattern and its panels are freed on return.
template <class Measure>
Point2d* FromLayout(CBasicSail& sail, int mode, Measure measure)
{
    CSailCuttingPattern pattern;
    pattern.SetSail(&sail);
    CSailZone& root = pattern.GetRootZone();
    root.DeleteAll();
    CSailZoneContents& contents = root.GetZoneData();
    contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    contents.AddCrossPanels(&root, kLayoutPanels, 0.0, false, 0.0,
                            static_cast<PanelEnums::EnumCutStyle_t>(kGaffThroatStyle), 100.0, 90.0, 0, 0,
                            PanelEnums::MATERIAL_ALIGNMENT_0);
    root.SetEnforceStraight(true);
    measurelayout::DevelopZones(pattern, sail, mode);
    int count = 0;
    const std::unique_ptr<Panel2d*[]> developed(contents.GetPanels(count));
    std::vector<CrossPanel2d*> panels;
    for (int i = 0; i < count; ++i)
        panels.push_back(dynamic_cast<CrossPanel2d*>(developed[i]));
    return measure(panels);
}

} // namespace

namespace layoutluffs {

Point2d* ComputeFannedLuffReal(CSailMeasure& measure, int& n, int mode)
{
    CBasicSail& sail = *measure.GetSail();
    if (IsSpinnaker(sail))
        return measure.ComputeFannedLuff(n);
    // With no panels the shared place answers only when it holds a luff still valid.
    if (Point2d* kept = measure.ComputeFannedLuffFromPanels({}, n))
        return kept;
    return FromLayout(sail, mode, [&](const std::vector<CrossPanel2d*>& panels) {
        return measure.ComputeFannedLuffFromPanels(panels, n);
    });
}

Point2d* ComputeBeforeLuffReal(CSailMeasure& measure, int& n, int mode)
{
    CBasicSail& sail = *measure.GetSail();
    if (IsSpinnaker(sail))
        return measure.ComputeBeforeLuff(n);
    return FromLayout(sail, mode, [&](const std::vector<CrossPanel2d*>& panels) {
        return measure.ComputeBeforeLuffFromPanels(panels, n);
    });
}

} // namespace layoutluffs
