// A tack ply of the reference main cut into stack panels 0.6 m wide, for the tests of
// the stack panels' output and printing.
#pragma once

#include "ReferenceDesigns.h"
#include "geometry/Point2d.h"
#include "patches/CPatchLayer.h"
#include "patches/CPatchStackSeams.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"

#include <memory>

struct StackPlyOnTack {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CPatchLayer* ply = nullptr; // the patch's

    StackPlyOnTack()
    {
        int index = 0;
        CSailPatch* patch = sail->GetPatch(PatchLocation::Tack, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::Stack, false, false);
        patch->GetLayerList().push_back(ply);
        ply->UpdateOutline(false);
        CPatchStackSeams& seams = ply->GetStackSeams();
        seams.SetAlignmentEnabled(true);
        seams.SetClothWidth(60000);
        seams.SetSeamWidth(1000);
        int n1 = 0, n2 = 0, nc = 0;
        Point2d* e1 = ply->GetEdge1Points(n1);
        Point2d* e2 = ply->GetEdge2Points(n2);
        Point2d* c = ply->GetCurvePoints(nc);
        seams.BuildPanels(*patch, c, nc, e1, n1, e2, n2, false, false);
    }
    CPatchStackSeams& Seams() { return ply->GetStackSeams(); }
};
