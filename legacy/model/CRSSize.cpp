// The legacy rig values, sail sizes and their records, and the rig-rigging sync.
#include "legacy/model/CRSSize.h"

#include "platform/Archive.h"

// Moves the dimensions of a sail and its rig through an archive, in an order set by the sail type
// and the format flag, and keeps them in step with the rigging. Storing starts in
// CRSSize::SerializeWithKind, which first copies the rigging into the rig values and then hands
// the archive to the rig and the design sizes. Reading leaves the rigging untouched, so
// SyncRigging has to carry the values back afterwards. The format flag must be set before either
// direction, since it decides which fields the record has.
IMPLEMENT_SERIAL(CMainRig, CObject, 1)
IMPLEMENT_SERIAL(CRig, CMainRig, 1)
IMPLEMENT_SERIAL(CSailSize, CObject, 1)
IMPLEMENT_SERIAL(CRSSize, CObject, 1)

namespace {

// The numeric order matters: tests such as k < kSizeSpinnaker pick out the headsail and the
// mainsail together.
constexpr int kSizeHeadsail = 0;
constexpr int kSizeMainsail = 1;
constexpr int kSizeSpinnaker = 2;
constexpr int kSizeAsymmetric = 3;
// A CABez section curve in the asymmetric's record.
constexpr WORD kAsymmetricCurve = 1;
// A design leech shorter than this is not given.
constexpr double kLeastDesignLeech = 0.1;

using legacyunits::IsSet;

// Stores or loads one double of a record.
void Field(CArchive& ar, double& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

bool IsHeadOrMain(int type) { return type == kSizeHeadsail || type == kSizeMainsail; }

} // namespace

void CMainRig::Serialize(CArchive& ar)
{
    Field(ar, mastRake);
    Field(ar, rakeAngle);
    Field(ar, sheetingAngle);
}

// A mainsail's three leading values are filled by CopyRiggingToRig but don't reach the archive,
// and reading leaves them as they were.
void CRig::SerializeWithKind(CArchive& ar, int sailType)
{
    if (sailType == kSizeHeadsail || sailType == kSizeAsymmetric) {
        Field(ar, forestayHeight);
        Field(ar, secondValue);
        Field(ar, forestayBase);
    }
    CMainRig::Serialize(ar);
}

// One sequence serves both directions, so moving a field here makes records already stored
// unreadable. The LP ratio has two places: fourth for a headsail, after the foot round depth for
// types 2 and 3.
void CSailSize::SerializeWithKind(CArchive& ar, int k)
{
    const bool storing = ar.IsStoring();
    Field(ar, luffLength);
    Field(ar, leechLength);
    Field(ar, footLength);
    // On reading, the 0 is final for a mainsail but only temporary for types 2 and 3, whose ratio
    // comes further down.
    if (k == kSizeHeadsail)
        Field(ar, lpRatio);
    else if (!storing)
        lpRatio = 0;
    Field(ar, clewHeight);
    if (k == kSizeAsymmetric)
        Field(ar, asymClewHeight);
    Field(ar, headWidth);
    Field(ar, leechRoundDepth);
    Field(ar, leechRoundPosition);
    // A mainsail's depth isn't part of this record; CMainSail::SerializeSail keeps it behind the
    // base record and sets it again after this 0.
    if (k != kSizeMainsail)
        Field(ar, footRoundDepth);
    else if (!storing)
        footRoundDepth = 0;
    if (k == kSizeSpinnaker || k == kSizeAsymmetric)
        Field(ar, lpRatio);
    // Types 0 and 1 have the offsets in both formats, types 2 and 3 only in the new one, so an old
    // spinnaker record ends with the LP ratio.
    if (k < kSizeSpinnaker || newFormat != 0) {
        if (storing) {
            ar << static_cast<WORD>(leechOffsetsGiven);
        } else {
            WORD given = 0;
            ar >> given;
            leechOffsetsGiven = given;
        }
        for (double& offset : leechOffsets)
            Field(ar, offset);
    }
    if ((k != kSizeSpinnaker && k != kSizeAsymmetric) || newFormat == 0)
        return;
    if (storing) {
        const CBezSect none;
        const CBezSect& curve = sectionCurve ? *sectionCurve : none;
        if (k == kSizeAsymmetric)
            ar << static_cast<WORD>(dynamic_cast<const CABez*>(&curve) != nullptr ? kAsymmetricCurve : 0);
        for (const point2d& p : curve.controlPoints)
            ar << p;
        return;
    }
    // Stays 0 for a spinnaker, whose record has no kind WORD, so a newly made curve is then a
    // plain CBezSect.
    WORD curveKind = 0;
    if (k == kSizeAsymmetric)
        ar >> curveKind;
    // The points go to a local array first, so an exception halfway through leaves the present
    // curve unchanged.
    point2d points[CBezSect::kControlPoints];
    for (point2d& p : points)
        ar >> p;
    if (!sectionCurve) {
        if (curveKind == kAsymmetricCurve)
            sectionCurve = std::make_unique<CABez>();
        else
            sectionCurve = std::make_unique<CBezSect>();
    }
    std::copy(points, points + CBezSect::kControlPoints, sectionCurve->controlPoints);
}

// For types 2 and 3 this is more than a query: UpdateFromCurve may overwrite the foot length and
// clew height on the way.
bool CSailSize::IsComplete(int sailType)
{
    const bool outline = IsSet(luffLength) && IsSet(headWidth) && IsSet(leechRoundDepth) && IsSet(leechRoundPosition);
    if (sailType == kSizeHeadsail) {
        if (!outline)
            return false;
        // Either of two pairs will do: leech and foot lengths, or LP ratio and clew height. A
        // headsail without a foot length can therefore still be complete.
        if (IsSet(leechLength) && IsSet(footLength))
            return true;
        if (!IsSet(lpRatio))
            return false;
        return IsSet(clewHeight);
    }
    if (sailType == kSizeMainsail) {
        if (!outline || !IsSet(footLength))
            return false;
        if (IsSet(leechLength))
            return true;
        return IsSet(clewHeight);
    }
    return UpdateFromCurve(sailType) && sectionCurve && sectionCurve->IsValid();
}

bool CSailSize::UpdateFromCurve(int sailType)
{
    // The first control point's y is a fraction of the leech: y 0.25 on a leech of 400 gives a
    // clew height of 100.
    if (sectionCurve && sectionCurve->IsValid() && sailType != kSizeAsymmetric)
        clewHeight = sectionCurve->controlPoints[0].y * leechLength;
    // An asymmetric with a CABez keeps its own foot length; with a plain curve it takes the foot
    // from the curve, as a spinnaker does.
    const bool usable = sectionCurve && sectionCurve->IsValid() &&
                        (sailType != kSizeAsymmetric || dynamic_cast<const CABez*>(sectionCurve.get()) == nullptr);
    if (usable)
        footLength = sectionCurve->GetTop().x;
    return IsSet(leechLength) && footLength > legacyunits::kNotSet && IsSet(clewHeight);
}

// The copy constructor and assignment both come through here, so a field added to the class must
// be added here too or copies will lack it.
void CSailSize::Copy(const CSailSize& other)
{
    if (&other == this)
        return;
    leechLength = other.leechLength;
    footLength = other.footLength;
    clewHeight = other.clewHeight;
    // The curve's class has to survive the copy, since the asymmetric's record and UpdateFromCurve
    // both test for CABez. Copying through CBezSect alone would slice it.
    if (!other.sectionCurve)
        sectionCurve.reset();
    else if (const auto* asym = dynamic_cast<const CABez*>(other.sectionCurve.get()))
        sectionCurve = std::make_unique<CABez>(*asym);
    else
        sectionCurve = std::make_unique<CBezSect>(*other.sectionCurve);
    newFormat = other.newFormat;
    footRoundPosition = other.footRoundPosition;
    asymClewHeight = other.asymClewHeight;
    leechRoundPosition = other.leechRoundPosition;
    leechRoundDepth = other.leechRoundDepth;
    lpRatio = other.lpRatio;
    footRoundDepth = other.footRoundDepth;
    luffLength = other.luffLength;
    headWidth = other.headWidth;
    leechOffsetsGiven = other.leechOffsetsGiven;
    std::copy(other.leechOffsets, other.leechOffsets + kLeechOffsets, leechOffsets);
}

void CRSSize::SerializeWithKind(CArchive& ar, int sailType)
{
    // Must come before both records: for a spinnaker this also writes into the design sizes, which
    // are stored next.
    if (ar.IsStoring())
        CopyRiggingToRig(sailType);
    if (sailType < kSizeSpinnaker || (sailType == kSizeAsymmetric && newFormat != 0))
        rig.SerializeWithKind(ar, sailType);
    // The design sizes test their own newFormat, so the two flags have to agree; SetNewFormat sets
    // both.
    design.SerializeWithKind(ar, sailType);
    if (sailType < kSizeSpinnaker && newFormat != 0) {
        if (ar.IsStoring()) {
            ar << static_cast<WORD>(clewMode);
        } else {
            WORD mode = 0;
            ar >> mode;
            clewMode = mode;
        }
    }
}

// The answer is stored, so the first call on an undecided mode settles it and later calls ignore
// the flag. With the flag set, a leech of 0.05 is below 0.1 and gives 1.
int CRSSize::IsClewByHeight(int flag)
{
    if (clewMode == 0 || clewMode == 1)
        return clewMode == 1 ? 1 : 0;
    int byHeight = 0;
    if (flag != 0 && design.leechLength < kLeastDesignLeech)
        byHeight = 1;
    else if (IsSet(design.lpRatio) && IsSet(rigging.foretriangle[5]) && design.lpRatio > 0 &&
             rigging.foretriangle[5] > 0)
        byHeight = 1;
    clewMode = byHeight;
    return byHeight;
}

// Unlike IsClewByHeight, this leaves the mode at 2 when the sizes support neither choice. A
// headsail with ratio 1.5 and base 120 gets 1; with ratio 0 but positive leech and foot lengths it
// gets 0.
void CRSSize::DecideClewMode(int isMainsail)
{
    if (clewMode == 0 || clewMode == 1)
        return;
    const bool byHeight =
        isMainsail != 0 ? design.clewHeight != 0 : design.lpRatio > 0 && rigging.foretriangle[5] > 0;
    if (byHeight)
        clewMode = 1;
    else if (design.leechLength > 0 && design.footLength > 0)
        clewMode = 0;
}

void CRSSize::CopyRiggingToRig(int sailType)
{
    const double* fore = rigging.foretriangle;
    if (sailType == kSizeHeadsail || sailType == kSizeAsymmetric) {
        rig.forestayHeight = fore[3];
        rig.secondValue = fore[4];
        rig.forestayBase = fore[5];
    } else if (sailType == kSizeMainsail) {
        rig.forestayHeight = rigging.mast[0];
        rig.secondValue = rigging.mast[1];
        rig.forestayBase = rigging.mast[3];
    } else {
        // A spinnaker stores no rig record, so its forestay height and base travel in two design
        // fields, from which SyncRigging takes them back.
        rig.forestayHeight = 0;
        rig.secondValue = 0;
        rig.forestayBase = 0;
        rig.sheetingAngle = 0;
        design.leechRoundPosition = fore[3];
        design.footRoundDepth = fore[5];
    }
    rig.rakeAngle = rigging.GetRakeAngle();
    rig.mastRake = rigging.mast[3];
}

void CRSSize::SyncRigging(int fill, int sailType)
{
    double* fore = rigging.foretriangle;
    const bool headOrMain = IsHeadOrMain(sailType);
    if (fill != 0) {
        // In fill mode 0 means empty. A height the rigging already has is kept, and for an
        // asymmetric it is passed on to the rig as well.
        if (fore[3] == 0)
            fore[3] = headOrMain ? rig.forestayHeight : design.leechRoundPosition;
        else if (sailType == kSizeAsymmetric)
            rig.forestayHeight = fore[3];
        if (fore[4] == 0 && sailType != kSizeAsymmetric)
            fore[4] = rig.secondValue;
        if (fore[5] == 0 && sailType != kSizeAsymmetric)
            fore[5] = headOrMain ? rig.forestayBase : design.footRoundDepth;
        // SetMastRake recomputes the rake angle, so the test below then sees the new angle and
        // takes the rig's only if that is 0.
        if (rigging.mast[3] == 0)
            rigging.SetMastRake(rig.mastRake);
        if (rigging.rakeAngle == 0)
            rigging.rakeAngle = rig.rakeAngle;
        return;
    }
    if (sailType == kSizeAsymmetric)
        rig.forestayHeight = fore[3];
    else
        fore[3] = headOrMain ? rig.forestayHeight : design.leechRoundPosition;
    fore[4] = rig.secondValue;
    if (sailType != kSizeAsymmetric)
        fore[5] = headOrMain ? rig.forestayBase : design.footRoundDepth;
    // Belongs between its neighbours: ComputeMast reads the foretriangle values set above and
    // overwrites the rake angle, which the next line then replaces with the rig's.
    rigging.SetMastRake(rig.mastRake);
    rigging.rakeAngle = rig.rakeAngle;
}
