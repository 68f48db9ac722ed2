// A reference sail that has already answered one cross cut, so that the tests that
// compare cross cuts start from a built sail.
#pragma once

#include "ReferenceDesigns.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace testsails {

inline std::unique_ptr<CBasicSail> BuiltReferenceSail(referencedesigns::ReferenceBoat& boat,
                                                      referencedesigns::SailKind kind)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
    int n = 0;
    const std::unique_ptr<Point3i[]> firstCut(sail->GetCrossCutPoints(50.0, 50.0, n));
    return sail;
}

} // namespace testsails
