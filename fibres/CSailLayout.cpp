// The layout base: its measures, their selection and their pick points.
#include "fibres/CSailLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "geometry/fiberSelectPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <utility>

// Keeps three owned lists of measures on a sail's mold: distances, free densities and densities
// defined by the settings. Small templates give the lists bounds-checked lookup, deletion,
// exclusive selection and pick points, with measures addressed by position. Distance and free
// density measures are added and deleted one at a time, while RemeasureDensity replaces the
// defined ones as a whole. The mold is borrowed: SetMold passes it to the existing measures, and
// new ones get it at construction.
IMPLEMENT_DYNAMIC(CSailLayout, CObject)

namespace {
// The handle kind every measure end carries in its pick record.
constexpr int kMeasureEndHandle = 5;
constexpr fiberSelType_t kPickDensityMeasure = static_cast<fiberSelType_t>(1);
constexpr fiberSelType_t kPickDistanceMeasure = static_cast<fiberSelType_t>(2);

template <class T>
T* At(const std::vector<T*>& list, int i)
{
    // The sign test has to come before the cast, which would turn -1 into a huge index. Callers
    // must test the result for nullptr.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

template <class T>
void Erase(std::vector<T*>& list, int i)
{
    if (i < 0 || i >= static_cast<int>(list.size()))
        return;
    // The list holds raw pointers, so erasing the slot alone would leak the object. Later measures
    // move down one: after deleting 0, the old 1 answers to 0, and pick points taken earlier carry
    // stale positions.
    delete list[static_cast<size_t>(i)];
    list.erase(list.begin() + i);
}

template <class T>
void SelectOnly(std::vector<T*>& list, int i)
{
    for (size_t k = 0; k < list.size(); ++k)
        list[k]->SetSelected(static_cast<int>(k) == i);
}

template <class T>
void AppendEnds(const std::vector<T*>& list, fiberSelType_t kind, std::vector<fiberSelectPoint>& points)
{
    for (size_t k = 0; k < list.size(); ++k) {
        const T& m = *list[k];
        if (!m.Show() || !m.Selected())
            continue;
        // The position k is the record's id, 0 or 1 tells the ends apart, and kind says which list
        // k counts in. The third measure gives id 2 twice, with index 0 and then 1.
        points.emplace_back(Point2i(0, 0), m.GetP1(), kMeasureEndHandle, 0, static_cast<int>(k), kind);
        points.emplace_back(Point2i(0, 0), m.GetP2(), kMeasureEndHandle, 1, static_cast<int>(k), kind);
    }
}
} // namespace

CSailLayout::~CSailLayout()
{
    for (CFiberDensityMeasure* m : densityMeasures)
        delete m;
    for (CFiberDensityMeasureDefined* m : definedDensityMeasures)
        delete m;
    for (CFiberDistMeasure* m : distanceMeasures)
        delete m;
}

void CSailLayout::SetMold(CSailMold* m)
{
    mold = m;
    for (CFiberDistMeasure* d : distanceMeasures)
        d->SetMold(m);
    for (CFiberDensityMeasure* d : densityMeasures)
        d->SetMold(m);
    for (CFiberDensityMeasureDefined* d : definedDensityMeasures)
        d->SetMold(m);
}

void CSailLayout::AddDistanceMeasure() { distanceMeasures.push_back(new CFiberDistMeasure(mold)); }

void CSailLayout::DeleteDistanceMeasure(int i) { Erase(distanceMeasures, i); }

void CSailLayout::SetSelectedDistanceMeasure(int i)
{
    // -1 is let through because it matches no position in SelectOnly, which then clears every
    // measure.
    if (i == -1 || (i >= 0 && i < GetNumDistanceMeasures()))
        SelectOnly(distanceMeasures, i);
}

CFiberDistMeasure* CSailLayout::GetDistanceMeasureAt(int i) const { return At(distanceMeasures, i); }

void CSailLayout::AddDensityMeasure() { densityMeasures.push_back(new CFiberDensityMeasure(mold)); }

void CSailLayout::DeleteDensityMeasure(int i) { Erase(densityMeasures, i); }

void CSailLayout::SetSelectedDensityMeasure(int i, bool defined)
{
    if (defined)
        SelectOnly(definedDensityMeasures, i);
    else
        SelectOnly(densityMeasures, i);
}

CFiberDensityMeasure* CSailLayout::GetDensityMeasureAt(int i) const { return At(densityMeasures, i); }

void CSailLayout::RemeasureDensity(const std::function<void(CFiberDensityMeasure&)>& measure)
{
    for (CFiberDensityMeasure* d : densityMeasures)
        measure(*d);
    std::vector<CFiberDensityMeasureDefined*> fresh;
    for (const auto& entry : GetGlobalSettings()->GetDensityMeasures()) {
        // An empty entry ends the list instead of being skipped: with the third one empty, two
        // defined measures are built whatever follows.
        if (!entry.second)
            break;
        auto* d = new CFiberDensityMeasureDefined(mold, entry.second);
        measure(*d);
        fresh.push_back(d);
    }
    // The shown flags follow by position: the library's order decides which carries over.
    for (size_t i = 0; i < fresh.size() && i < definedDensityMeasures.size(); ++i)
        fresh[i]->SetShow(definedDensityMeasures[i]->Show());
    // The old measures have to live until their flags are copied. Pointers obtained earlier from
    // GetDensityMeasureDefinedAt dangle from here on.
    for (CFiberDensityMeasureDefined* d : definedDensityMeasures)
        delete d;
    definedDensityMeasures = std::move(fresh);
}

CFiberDensityMeasureDefined* CSailLayout::GetDensityMeasureDefinedAt(int i) const { return At(definedDensityMeasures, i); }

void CSailLayout::GetMeasurementSelectPoints(std::vector<fiberSelectPoint>& points) const
{
    AppendEnds(densityMeasures, kPickDensityMeasure, points);
    AppendEnds(distanceMeasures, kPickDistanceMeasure, points);
}
