// Quick set-up of a rig from a few sail-plan figures: the main mast copied from an
// extra mast, boom and sheeting defaults from E and P, an evenly spaced spreader set
// on an elliptic outline, and a default diamond.
#include "rig/CRigData.h"

#include "geometry/ModelRounding.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/detail/BendCurves.h"
#include "rig/detail/ListAccess.h"

#include <cmath>

using modelunits::truncate;

namespace {

// Boom length and section, vang, backstay and sheet positions as fractions of E and P.
constexpr double kBoomLengthPerE = 1.04;
constexpr double kBoomSectionPerE = 0.04;
constexpr double kVangHeightPerBoom = 0.04;
constexpr double kBackstayPerBoom = 1.4;
constexpr double kSheetHullPerBoom = 0.875;
constexpr double kCranePerP = 0.02;
constexpr double kBoomBelowTopPerP = 1.02;

// Spreader section sizes as fractions of the strut length: inner (long, tran), outer.
constexpr double kInnerLong = 0.08;
constexpr double kInnerTran = 0.04;
constexpr double kOuterLong = 0.04;
constexpr double kOuterTran = 0.02;

// Diamond heights and length as fractions of the shroud height, mast height and width.
constexpr double kDiamondTop = 0.9;
constexpr double kDiamondBottom = 0.1;
constexpr double kDiamondStrut = 0.5;
constexpr double kDiamondLength = 0.4;

// The shroud base's fore-and-aft offset for a chainplate a half width out, swept by
// the angle, measured from the mast's aft face (halfSection is taken off) or centre.
int SweptBaseOffset(int halfWidth, double angle, double halfSection)
{
    return truncate(std::sin(angle) * truncate(halfWidth / std::cos(angle)) - halfSection);
}

// The strut length on the ellipse at height d above its centre: 0 where the ellipse
// has no height or the strut lies beyond it, so that no root of a negative number or
// division by zero becomes a length.
int EllipseLength(double d, double verticalSquared, double horizontalSquared)
{
    if (!(verticalSquared > 0.0))
        return 0;
    const double radicand = (1.0 - d * d / verticalSquared) * horizontalSquared;
    return radicand > 0.0 ? truncate(std::sqrt(radicand)) : 0;
}

} // namespace

void CRigData::CopyMainMastData(CMastData& source)
{
    copyPlainValues(source);
    // The runner's crane wins where it has one.
    m_craneLength = source.GetCraneLength();
    m_boomAngle = 0.0;
    m_boomAngleVert = 0.0;
    m_P = source.GetMaxP();
    m_E = source.GetMaxE();
    copyStayBases(source);

    auto linkRig = [this](CRigSpreader& copy) { copy.SetData(this); };
    listaccess::ReplaceWithCopies(source.GetSpreaders(), m_spreaders, linkRig);
    listaccess::ReplaceWithCopies(source.GetDiamonds(), m_diamonds, linkRig);
    listaccess::ReplaceWithCopies(source.GetJumpers(), m_jumpers, linkRig);
    // The main mast's forestays work through the rig, as those it adds itself do.
    listaccess::ReplaceWithCopies(source.GetForestays(), m_forestays,
                                  [this](CForeTriangle& copy) { copy.SetRig(this); });

    m_extraCheckStays = source.GetExtraCheckStays();
    replaceCurve(m_curveMax, bendcurves::Copy(source.GetMastBendDataXZ()));
    replaceCurve(m_curveLateral, bendcurves::Copy(source.GetMastBendDataYZ()));
    replaceCurve(m_curvePre, bendcurves::Copy(source.GetMastBendDataPreXZ()));

    // Every mast holds a gaff record; a mast whose gaff is not rigged (no hoist height
    // or no length) has none to give, and the main mast keeps its own.
    CRigGaff* gaff = source.GetGaffData();
    if (gaff && gaff->GetGaffExists()) {
        CRigGaff* copy = new CRigGaff(*gaff);
        delete m_gaff;
        m_gaff = copy;
    }
    SetGeomDirty();
}

void CRigData::SetEValue(double e)
{
    SetGeomDirty();
    m_boomLength = truncate(kBoomLengthPerE * e);
    const int section = truncate(kBoomSectionPerE * e);
    m_boomSection = Point2i(section, section);
    SetGeomDirty();
    const double collar = m_mastCollarHeight;
    m_vangOffset = Point2d(e / 3, collar + kVangHeightPerBoom * (m_boomHeight - collar));
    // The pin height is halved as a whole number before it becomes an offset.
    const int halfPin = m_forestayPin / 2;
    m_backstayOffset = Point2d(kBackstayPerBoom * kBoomLengthPerE * e, halfPin);
    m_sheetBoomOffset = e;
    m_E = truncate(e);
    m_sheetHullOffset = Point3d(0.0, 0.0, kSheetHullPerBoom * (m_boomHeight - halfPin));
}

void CRigData::SetPValue(double p)
{
    SetGeomDirty();
    m_craneLength = truncate(kCranePerP * p);
    SetBoomHeight(truncate(m_mastHeight - kBoomBelowTopPerP * p));
    SetGeomDirty();
    const double collar = m_mastCollarHeight;
    m_spinPoleHeight = truncate(2 * (m_boomHeight - collar) + collar);
    m_P = truncate(p);
}

void CRigData::InitialiseSpreaders(int count, double angle, int shroudBaseHalfWidth)
{
    const int foot = GetMastSectionLongAt(0, 0);
    if (m_shroudBaseHalfWidth == 0)
        m_shroudBaseHalfWidth = shroudBaseHalfWidth;
    if (m_shroudBaseHeight == 0)
        m_shroudBaseHeight = m_forestayPin;
    if (m_shroudBaseOffset == 0)
        m_shroudBaseOffset =
            SweptBaseOffset(m_shroudBaseHalfWidth, angle, GetUseMastCentreReference() ? 0.0 : foot * 0.5);

    // The ellipse's vertical semi-axis runs from the collar to the shroud top, its
    // horizontal one from the mast's section centre to the shroud base.
    const double collar = m_mastCollarHeight;
    const double vertical = m_shroudHeight - collar;
    const double across = foot / 2 + m_shroudBaseOffset;
    const double out = m_shroudBaseHalfWidth;
    const double verticalSquared = vertical * vertical;
    const double horizontalSquared = across * across + out * out;
    if (count < 1)
        return;
    const int step = (m_shroudHeight + m_mastBase - m_shroudBaseHeight) / (count + 1);
    for (int k = 1; k <= count; ++k) {
        const int height = k * step + m_shroudBaseHeight - m_mastBase;
        const int length = EllipseLength(height - collar, verticalSquared, horizontalSquared);
        auto* spreader = new CRigSpreader(height, length, 0);
        spreader->SetData(this);
        spreader->SetOffsetAngle(angle, this);
        spreader->SetInnerDimension(Point2i(truncate(kInnerLong * length), truncate(kInnerTran * length)));
        spreader->SetOuterDimension(Point2i(truncate(kOuterLong * length), truncate(kOuterTran * length)));
        m_spreaders.push_back(spreader);
    }
}

void CRigData::InitaliseDiamond(double angle, int shroudBaseHalfWidth)
{
    auto* diamond = new CRigDiamond();
    const int section = GetMastSectionLongAt(0, truncate(kDiamondStrut * m_shroudHeight));
    m_shroudBaseHalfWidth = shroudBaseHalfWidth;
    diamond->SetTopHeightX(truncate(kDiamondTop * m_shroudHeight));
    diamond->SetBottomHeightX(truncate(kDiamondBottom * m_mastHeight));
    diamond->SetTopAttachHeightInferiorX(0);
    diamond->SetBottomAttachHeightInferiorX(0);
    diamond->SetHeight(truncate(kDiamondStrut * m_shroudHeight));
    diamond->SetLength(truncate(kDiamondLength * shroudBaseHalfWidth));
    diamond->SetOffset(truncate(-0.5 * section));
    diamond->SetIncline(0);
    diamond->SetData(this);
    m_diamonds.push_back(diamond);

    m_shroudBaseHalfWidth = shroudBaseHalfWidth;
    m_shroudBaseHeight = m_forestayPin;
    m_shroudBaseOffset = SweptBaseOffset(shroudBaseHalfWidth, angle, 0.5 * GetMastSectionLongAt(0, 0));
}
