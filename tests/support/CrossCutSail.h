// A reference sail built with its own cutting pattern, the root cut across in panels
// of 1.37 m cloth from the foot up with 20 mm seams (or left whole), and sun covers
// added to it, for
// the tests that draw or write a sail's panels and covers.
#pragma once

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "patches/CUVCover.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace testsupport {

struct CrossCutSail {
    static constexpr double kCloth = 137000.0;
    static constexpr int kSeam = 2000;

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail;
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();

    explicit CrossCutSail(referencedesigns::SailKind kind, bool cut = true) : sail(boat.Sail(kind))
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        if (!cut)
            return;
        CSailZoneContents& layout = root.GetZoneData();
        layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        layout.SetCrossSeamWidth(kSeam);
        layout.AddCrossPanels(&root, 0, kCloth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
    }
    ~CrossCutSail() { sail->SetCuttingPattern(nullptr); }
    CrossCutSail(const CrossCutSail&) = delete;
    CrossCutSail& operator=(const CrossCutSail&) = delete;

    // A cover from the luff position round the foot to the leech position (percent);
    // the sail owns it.
    CUVCover* AddCover(double luff = 20.0, double leech = 30.0)
    {
        auto* cover = new CUVCover;
        cover->SetSailData(sail.get());
        cover->GetOutline().SetEnds(EdgeEnum::Luff, luff, EdgeEnum::Leech, leech);
        sail->GetUVCovers().push_back(cover);
        return cover;
    }
};

} // namespace testsupport
