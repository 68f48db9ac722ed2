// Runner sets turned into wires.
#include "rig/RunnerWires.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigCheckStay.h"

#include <vector>

using modelunits::truncate;

namespace {

Point3i Mirrored(const Point3i& p) { return Point3i(p.x, -p.y, p.z); }

// extraForm must hold exactly one %d, which takes the set number; mainName is used as it stands.
CString SetName(int number, const char* mainName, const char* extraForm)
{
    CString s;
    if (number > 0)
        s.Format(extraForm, number);
    else
        s = mainName;
    return s;
}

// k counts from 1 and appears only when the set has more than one deflector. Number 2, count 3, k
// 2 on the lee side gives "Extra Runner 2 Deflector 2-Lee".
CString DeflectorName(int number, int count, int k, bool lee)
{
    CString s;
    if (number == 0 && count == 1)
        s = "Runner Deflector";
    else if (number == 0)
        s.Format("Runner Deflector %d", k);
    else if (count == 1)
        s.Format("Extra Runner %d Deflector", number);
    else
        s.Format("Extra Runner %d Deflector %d", number, k);
    if (lee)
        s += "-Lee";
    return s;
}

} // namespace

RigCables BuildRunnerWires(const CRigCheckStay& stay, int number, bool starboardTack, const RunnerMast& mast)
{
    RigCables out;
    if (stay.GetAttachHeight() == 0)
        return out;
    // Twins wait here until the windward wires are all in, which keeps the two groups apart in the
    // result.
    std::vector<RigCable> lee;
    // Takes the wire by value: the windward copy is stored first, then the same object is mirrored
    // and renamed as its twin. Twins so need no geometry of their own.
    auto add = [&](RigCable c, const CString& windward, const CString& leeName) {
        c.setName(windward);
        out.addCable(c);
        if (stay.GetIncludeLeeRunner()) {
            c.setEndPoint0(Mirrored(c.getEndPoint0()));
            c.setEndPoint1(Mirrored(c.getEndPoint1()));
            c.setName(leeName);
            lee.push_back(c);
        }
    };

    const int attach = stay.GetAttachHeight();
    const bool crane = mast.mainMastRules && mast.craneTip;
    Point3i upper = crane ? mast.craneTipPoint : mast.tubePoint(attach);
    const RigCable::Attachment upperAttach = crane ? RigCable::Crane : RigCable::Mast;
    Point3i plate(mast.chainplateOffset + stay.GetChainplateMastDist(), -stay.GetChainplateWidth(),
                  stay.GetChainplateHeight());
    // The plate starts on the negative y side. It changes sides only for a single runner on
    // starboard tack; with a lee runner both sides get wires anyway.
    if (!stay.GetIncludeLeeRunner() && starboardTack)
        plate.y = stay.GetChainplateWidth();

    const int d = stay.GetCheckAttachDist();
    const bool block = stay.GetIncludeCheck() && d != 0;
    // Captures upper by reference, so the result depends on when it is called: before or after
    // upper is moved to the mast surface.
    auto blockPoint = [&] { return plate + (upper - plate).normal() * static_cast<double>(d); };
    Point3i lower = plate;
    // An extra mast lays its block off toward the unplaced mast point.
    if (block && !mast.mainMastRules)
        lower = blockPoint();
    // Only the sign matters below. Without a block, lower is still the plate here, so both mast
    // types then use the plate's side.
    const int side = mast.mainMastRules ? plate.y : lower.y;

    // On the chain plate's side of the mast surface, the section taken at sectionHeight.
    auto onSurface = [&](Point3i p, int sectionHeight, int offset) {
        // A centreline plate leaves the point untouched: neither the half section nor the offset
        // is applied.
        if (side == 0)
            return p;
        // The offset is added after truncation. With x 1000, a section 300 long and offset 20, the
        // result is 1000 - 150 + 20 = 870.
        p.x = truncate(p.x - mast.sectionLong(sectionHeight) * 0.5) + offset;
        const double half = mast.sectionTran(sectionHeight) * 0.5;
        p.y = truncate(side > 0 ? p.y + half : p.y - half);
        return p;
    };
    if (!crane)
        upper = onSurface(upper, attach, stay.GetRunnerOffset());
    // Must follow the placing of upper, since the main mast's block lies on the line to the final
    // upper end.
    if (block && mast.mainMastRules)
        lower = blockPoint();
    const RigCable::Attachment lowerAttach = block ? RigCable::Junction : RigCable::Hull;

    add(RigCable(upper, lower, RigCable::Runner, upperAttach, lowerAttach), SetName(number, "Runner", "Extra Runner %d"),
        SetName(number, "Runner-Lee", "Extra Runner %d-Lee"));
    if (block)
        add(RigCable(lower, plate, RigCable::RunnerLower, RigCable::Junction, RigCable::Hull),
            SetName(number, "Runner - lower", "Extra Runner %d - lower"),
            SetName(number, "Runner - lower-lee", "Extra Runner %d - lower-lee"));

    // A main deflector height of 0 switches off the extra deflectors as well.
    if (stay.GetRunnerDeflector() != 0) {
        const std::vector<int>& extraHeights = stay.GetExtraDeflectors();
        const std::vector<int>& extraDistances = stay.GetExtraDeflectorDistances();
        const int count = static_cast<int>(extraHeights.size()) + 1;
        for (int k = 0; k < count; ++k) {
            // k 0 is the main deflector, so extra deflector k sits at index k - 1.
            const int height = k == 0 ? stay.GetRunnerDeflector() : extraHeights[static_cast<size_t>(k - 1)];
            // A distance list shorter than the heights (never written so, but possible
            // in a hand-made archive) means square to the runner.
            int distance = 0;
            if (mast.mainMastRules)
                distance = k == 0 ? stay.GetRunnerDeflectorFixedDistance()
                                  : (static_cast<size_t>(k - 1) < extraDistances.size()
                                         ? extraDistances[static_cast<size_t>(k - 1)]
                                         : 0);
            // The point is taken at the deflector's own height, but the section size at the
            // runner's attach height.
            const Point3i q = onSurface(mast.tubePoint(height), attach, stay.GetRunnerDeflectorOffset());
            Point3i x;
            // With no fixed distance, x is where the runner meets the plane through q that has the
            // runner's direction as its normal, so the deflector stands square to it.
            if (distance != 0)
                // Measured from the chain plate, block or not.
                x = plate.translate_toward(upper, distance);
            else if (!GeomUtil::LinePlaneIntersect(upper, lower, q, upper - lower, x))
                continue; // the foot falls off the runner: no wire, no twin, numbers kept
            add(RigCable(q, x, RigCable::Deflector, RigCable::Mast, RigCable::Junction),
                DeflectorName(number, count, k + 1, false), DeflectorName(number, count, k + 1, true));
        }
    }

    if (stay.GetIncludeCheck()) {
        const int checkHeight = stay.GetCheckAttachHeight();
        const Point3i top = onSurface(mast.tubePoint(checkHeight), checkHeight, stay.GetCheckstayOffset());
        // With a block the check stay shares the runner's junction; otherwise it goes down to the
        // chain plate, and lowerAttach matches either case.
        const Point3i end = block ? lower : plate;
        add(RigCable(top, end, RigCable::CheckStay, RigCable::Mast, lowerAttach),
            SetName(number, "Checkstay", "Extra Checkstay %d"), SetName(number, "Checkstay-Lee", "Extra Checkstay %d-Lee"));
        if (stay.GetCheckstayDeflector() != 0) {
            const Point3i q =
                onSurface(mast.tubePoint(stay.GetCheckstayDeflector()), attach, stay.GetCheckstayDeflectorOffset());
            Point3i x;
            // Again the foot square to the stay; when there is none, the deflector is left out.
            if (GeomUtil::LinePlaneIntersect(top, end, q, top - end, x))
                add(RigCable(q, x, RigCable::Deflector, RigCable::Mast, RigCable::Junction),
                    SetName(number, "Checkstay Deflector", "Extra Checkstay Deflector %d"),
                    SetName(number, "Checkstay Deflector-Lee", "Extra Checkstay Deflector %d-Lee"));
        }
    }
    for (const RigCable& twin : lee)
        out.addCable(twin);
    return out;
}
