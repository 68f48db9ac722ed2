// A spinnaker with its parasail detail on and a zone tree whose top-level zone 1 is the
// opening: each top-level zone holds one leaf, so the opening is zone 1's leaf.
#pragma once

#include "cutting/zones/CSailZone.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"

namespace parasailopening {

struct OpeningTree {
    CBasicSail sail;
    CSailZone root;

    OpeningTree(int zones, int leechPanels)
    {
        sail.SetSailType(CBasicSail::Spinnaker);
        sail.SetCorvinFeaturesEnabled(true);
        CCorvinParasailDetail& detail = sail.GetCorvinData();
        detail.SetEnabled(true);
        detail.SetOpeningZone(1);
        detail.SetNumLeechPanels(leechPanels);
        root.SetRoot();
        for (int i = 0; i < zones; ++i) {
            root.AddZone(new CSailZone);
            root.GetSubZone(i)->SetZoneNum(i);
            root.GetSubZone(i)->AddZone(new CSailZone);
        }
        root.SetSail(&sail);
    }
    CCorvinParasailDetail& Detail() { return sail.GetCorvinData(); }
    // Top-level zone i's leaf.
    CSailZone* Leaf(int i) { return root.GetSubZone(i)->GetSubZone(0); }
};

} // namespace parasailopening
