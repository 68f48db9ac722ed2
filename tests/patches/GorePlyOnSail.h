// A developed gore ply on a reference sail's patch, with the first points of the
// patch's two 3D edge runs, for the tests of gores on the sail and their drawings.
#pragma once

#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <memory>

struct GorePlyOnSail {
    std::unique_ptr<CBasicSail> sail;
    CSailPatch* patch = nullptr;
    CPatchLayer* ply = nullptr; // the patch's
    Point3i start1;
    Point3i start2;

    GorePlyOnSail(referencedesigns::ReferenceBoat& boat, referencedesigns::SailKind kind, PatchLocation::Type location,
                  int gores, bool lastExtra = false)
        : sail(boat.Sail(kind))
    {
        if (location == PatchLocation::ReefLuff || location == PatchLocation::ReefLeech) {
            // A reef point a fifth of the way up the luff: the reference main has none.
            auto* reef = new CSailReefPoint(20.0, 25.0, 3, 0, 0);
            reef->SetFootPos(40.0);
            sail->GetReefingPoints().push_back(reef);
        }
        int index = 0;
        patch = sail->GetPatch(location, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::Gores, false, false);
        patch->GetLayerList().push_back(ply);
        Gores()->SetNumGores(gores);
        Gores()->SetLastExtraGoresEnabled(lastExtra);
        ply->DevelopPatches(true);
        int n1 = 0, n2 = 0;
        std::unique_ptr<Point3i[]> e1(patch->GetEdge1Points3d(ply, n1));
        std::unique_ptr<Point3i[]> e2(patch->GetEdge2Points3d(ply, n2));
        start1 = e1[0];
        start2 = e2[0];
    }

    CRadialPatchGores* Gores() const { return ply->GetRadialPatchGores(); }
};
