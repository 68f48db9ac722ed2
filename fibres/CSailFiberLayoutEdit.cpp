// The fibre editor's edits of a layout through its pick points: dragging and moving
// bundle handles and measure ends, and adding or removing edge points and guide paths.
#include "fibres/CSailFiberLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "geometry/fiberSelectPoint.h"

namespace {
// The item kinds of a pick point.
constexpr int kBundleItem = 0;
constexpr int kDensityItem = 1;
constexpr int kDistanceItem = 2;

// Gives null for an index outside the list: with three items, 0 to 2 are found, while -1 and 3
// give null. The sign is tested before the cast to size_t, which would turn -1 into a huge index.
template <class T>
T* ItemAt(const std::vector<T*>& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}
} // namespace

CSailFiberBundle* CSailFiberLayout::picked_bundle(const fiberSelectPoint* pick) const
{
    // The kind is tested before ownerId is used, because each kind indexes its own list: a density
    // pick with ownerId 2 would otherwise return bundle 2.
    if (!pick || static_cast<int>(pick->selType) != kBundleItem)
        return nullptr;
    return ItemAt(bundles, pick->ownerId);
}

void CSailFiberLayout::UpdateFiber(fiberSelectPoint* pick, Point2i screen)
{
    if (!pick)
        return;
    switch (static_cast<int>(pick->selType)) {
    case kBundleItem:
        if (CSailFiberBundle* b = picked_bundle(pick))
            b->UpdateUI(pick, screen);
        break;
    case kDensityItem:
        if (CFiberDensityMeasure* d = ItemAt(densityMeasures, pick->ownerId)) {
            d->UpdateUI(pick, screen);
            // Its value follows the new position.
            d->ResetMeasure(system);
            // The measure is reset, given every bundle, hidden ones included, and then finalised;
            // the reset comes first so that the previous position's result isn't carried into the
            // new one.
            for (CSailFiberBundle* b : bundles)
                d->AddBundle(b);
            d->FinaliseMeasure();
        }
        break;
    case kDistanceItem:
        // A distance measure takes nothing from the bundles here, so moving its end is enough.
        if (CFiberDistMeasure* d = ItemAt(distanceMeasures, pick->ownerId))
            d->UpdateUI(pick, screen);
        break;
    default:
        break;
    }
}

void CSailFiberLayout::MoveFiber(fiberSelectPoint* pick, Point2i screen)
{
    if (CSailFiberBundle* b = picked_bundle(pick))
        b->UpdateUIMove(pick, screen);
}

void CSailFiberLayout::AddEdgePoint(fiberSelectPoint* pick)
{
    if (CSailFiberBundle* b = picked_bundle(pick)) {
        b->AddEdgePoint();
        // The check runs after the bundle has changed, so that neighbours are compared with its
        // new edge points. ownerId is a valid index here, since picked_bundle has just found a
        // bundle with it.
        CheckEdgepointLinksConsistency(pick->ownerId);
    }
}

void CSailFiberLayout::DeleteEdgePoint(fiberSelectPoint* pick)
{
    if (CSailFiberBundle* b = picked_bundle(pick)) {
        b->DeleteEdgePoint();
        CheckEdgepointLinksConsistency(pick->ownerId);
    }
}

void CSailFiberLayout::AddMidPath(fiberSelectPoint* pick)
{
    if (CSailFiberBundle* b = picked_bundle(pick))
        b->AddMidPath();
}

void CSailFiberLayout::DeleteMidPath(fiberSelectPoint* pick)
{
    // Unlike adding, deleting passes the pick on to the bundle.
    if (CSailFiberBundle* b = picked_bundle(pick))
        b->DeleteMidPath(pick);
}
