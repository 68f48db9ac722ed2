// The reference main built and attached to its own cutting pattern, for the benches
// that lay seams and develop panels on it.
#pragma once

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace patternedmain {

struct PatternedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();

    PatternedMain()
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
    }
};

} // namespace patternedmain
