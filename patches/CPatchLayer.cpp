// A reinforcement patch ply: its construction with its outline and gores, copies,
// what it owns, its links to sail and patch, and its mirror image for the other half
// of a symmetric sail.
#include "patches/CPatchLayer.h"

#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/CWrapRadialGores.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"

namespace {

// Builds, copies, re-links and frees a patch ply, and keeps the gores it owns in step with its
// type: just Gores and NarrowGores have them. Construction, copying and SetLayerType get their
// gores from NewGores, which reads the sail, the patch and the wrap-around flag, so those are set
// first. Most edits rebuild nothing; they raise dirty flags, and the flat runs and the curve on
// the sail are remade on their next use. SymmetricReplaceLayer goes the other way: it fills those
// arrays itself and clears the flags. The sail and the patch are pointers the ply does not free.
bool HasGores(CPatchLayer::patch_type type) { return type != CPatchLayer::Stack && type != CPatchLayer::Ply; }

// A gaff topsail's head has no name of its own.
constexpr int kTopsailHead = 9;

} // namespace

// The new object belongs to the ply. Its kind is fixed here by the flag as it stands, so a later
// change of the flag does not turn existing gores into the other kind.
CRadialPatchGores* CPatchLayer::NewGores() const
{
    if (m_reefWrapAround)
        return new CWrapRadialGores(m_sail, m_parent);
    return new CRadialPatchGores(m_sail, m_parent);
}

// Copies contents and keeps this ply's gores object and its kind. When just one of the two wraps
// round, the plain assignment carries over what both kinds share.
void CPatchLayer::AssignGores(const CRadialPatchGores* source)
{
    if (m_gores == nullptr || source == nullptr)
        return;
    // The extra gores' spread goes along when both wrap round.
    auto* wrap = dynamic_cast<CWrapRadialGores*>(m_gores);
    const auto* sourceWrap = dynamic_cast<const CWrapRadialGores*>(source);
    if (wrap != nullptr && sourceWrap != nullptr)
        *wrap = *sourceWrap;
    else
        *m_gores = *source;
}

// Passes on -1.0 as the reef angle, the same value the member starts with.
CPatchLayer::CPatchLayer(CBasicSail* sail, CSailPatch* parent, double length, double width, patch_type type,
                         bool standardHeadPatch, bool reefWrapAround)
    : CPatchLayer(sail, parent, length, width, -1.0, type, standardHeadPatch, reefWrapAround)
{
}

CPatchLayer::CPatchLayer(CBasicSail* sail, CSailPatch* parent, double length, double width, double desiredReefAngle,
                         patch_type type, bool standardHeadPatch, bool reefWrapAround)
    : m_sail(sail), m_parent(parent), m_outline(new CPatchOutlineNew), m_standardHeadPatch(standardHeadPatch),
      m_length(length), m_width(width), m_desiredReefAngle(desiredReefAngle), m_layerType(type),
      m_reefWrapAround(reefWrapAround)
{
    m_outline->SetSailData(sail);
    // Made in the body, once the initialiser list has set the sail, the patch and the wrap-around
    // flag that NewGores reads.
    if (HasGores(type))
        m_gores = NewGores();
}

// The run arrays start null and the dirty flags true from their member defaults, so the copy is
// laid out on its first use. Sail and patch are shared with the source; the outline and gores are
// the copy's own.
CPatchLayer::CPatchLayer(const CPatchLayer& other)
    : CObject(), m_sail(other.m_sail), m_parent(other.m_parent),
      m_outline(other.m_outline != nullptr ? new CPatchOutlineNew(*other.m_outline) : nullptr),
      m_standardHeadPatch(other.m_standardHeadPatch), m_length(other.m_length), m_width(other.m_width),
      m_layerType(other.m_layerType), m_reefWrapAround(other.m_reefWrapAround),
      m_reefUpsideDown(other.m_reefUpsideDown)
{
    if (HasGores(m_layerType)) {
        m_gores = NewGores();
        // A copied gore ply cuts the same gores.
        AssignGores(other.m_gores);
    }
    CopySettings(other);
}

CPatchLayer& CPatchLayer::operator=(const CPatchLayer& other)
{
    // Without this test a self-assignment would delete the gores below and then read them as the
    // source.
    if (this == &other)
        return *this;
    m_sail = other.m_sail;
    m_parent = other.m_parent;
    m_width = other.m_width;
    m_length = other.m_length;
    m_standardHeadPatch = other.m_standardHeadPatch;
    // A null source outline leaves this ply's present one in place.
    CopyOutline(other.m_outline);
    m_layerType = other.m_layerType;
    m_reefWrapAround = other.m_reefWrapAround;
    m_reefUpsideDown = other.m_reefUpsideDown;
    // Replaced rather than assigned into, because the type and wrap-around flag taken over above
    // may call for the other kind of gores, or for none.
    delete m_gores;
    m_gores = HasGores(m_layerType) ? NewGores() : nullptr;
    AssignGores(other.m_gores);
    CopySettings(other);
    // The old runs belong to the former settings; the flags raised next have them made again.
    FreeDerived();
    SetOutlineDirty();
    return *this;
}

// Shared by the copy constructor and the assignment, so a plain setting added here reaches both.
void CPatchLayer::CopySettings(const CPatchLayer& other)
{
    m_reefOffset = other.m_reefOffset;
    m_material = other.m_material;
    m_desiredReefAngle = other.m_desiredReefAngle;
    m_layerAngle = other.m_layerAngle;
    m_convertOldLengthWidth = other.m_convertOldLengthWidth;
    m_reefBaseWidth = other.m_reefBaseWidth;
    m_reefFixedPoint = other.m_reefFixedPoint;
    m_writeStraightGoreEnds = other.m_writeStraightGoreEnds;
    m_goreDivision = other.m_goreDivision;
    m_edgeIndent = other.m_edgeIndent;
    m_layerGroup = other.m_layerGroup;
    m_edgeAspectRatio = other.m_edgeAspectRatio;
    m_refitSymmetricHeadOutline = other.m_refitSymmetricHeadOutline;
    m_mirrored = other.m_mirrored;
    m_edge1Angle = other.m_edge1Angle;
    m_edge2Angle = other.m_edge2Angle;
    m_layerExportCount = other.m_layerExportCount;
}

CPatchLayer::~CPatchLayer()
{
    FreeDerived();
    delete m_gores;
    delete m_outline;
    // FreeDerived leaves the ply panels alone, so both lists are freed here.
    for (RadialPanel2d* panel : m_plyPanels)
        delete panel;
    for (RadialPanel2d* panel : m_plyPanelsDrawing)
        delete panel;
}

// Pointers and counts go back to zero together, so a second call is harmless and no count outlives
// its array. The dirty flags are left to the caller.
void CPatchLayer::FreeDerived()
{
    delete[] m_edge1Points;
    delete[] m_edge2Points;
    delete[] m_curvePoints;
    delete[] m_reefBasePoints;
    delete[] m_finalCurvePoints3d;
    m_edge1Points = m_edge2Points = m_curvePoints = m_reefBasePoints = nullptr;
    m_finalCurvePoints3d = nullptr;
    m_numEdge1Points = m_numEdge2Points = m_numCurvePoints = m_numReefBasePoints = 0;
    m_numFinalCurvePoints3d = 0;
}

// Passes the sail on to the gores and the outline, which hold their own links to it. Runs already
// built are not marked dirty here.
void CPatchLayer::SetSailData(CBasicSail* sail)
{
    m_sail = sail;
    if (m_gores != nullptr)
        m_gores->SetParentData(sail, m_parent);
    if (m_outline != nullptr)
        m_outline->SetSailData(sail);
}

void CPatchLayer::SetParent(CSailPatch* parent)
{
    m_parent = parent;
    if (m_gores != nullptr)
        m_gores->SetParentData(m_sail, parent);
}

// Unlike SetSailData, this leaves the outline's sail link as it was.
void CPatchLayer::SetParentData(CBasicSail* sail, CSailPatch* parent)
{
    m_sail = sail;
    m_parent = parent;
    if (m_gores != nullptr)
        m_gores->SetParentData(sail, parent);
}

CRadialPatchGores* CPatchLayer::GetRadialPatchGores() const { return HasGores(m_layerType) ? m_gores : nullptr; }

void CPatchLayer::CopyOutline(CPatchOutlineNew* o)
{
    if (o == nullptr)
        return;
    // Copied before the old one goes, so that a ply handed its own outline keeps it.
    auto* copy = new CPatchOutlineNew(*o);
    delete m_outline;
    m_outline = copy;
    SetOutlineDirty();
}

void CPatchLayer::CopyOutline(CPatchOutline* o)
{
    if (o == nullptr)
        return;
    // A ply made without an outline takes one rather than drop the older points.
    if (m_outline == nullptr) {
        m_outline = new CPatchOutlineNew;
        m_outline->SetSailData(m_sail);
    }
    m_outline->CopyFromLegacyOutline(o);
}

// The gores' division and widths are marked along with the outline. The extra widths belong to the
// wrap-around kind alone, hence the cast.
void CPatchLayer::MarkChanged()
{
    SetOutlineDirty();
    if (m_gores != nullptr) {
        m_gores->SetGoresDirty();
        m_gores->SetWidthsDirty();
        if (auto* wrap = dynamic_cast<CWrapRadialGores*>(m_gores))
            wrap->SetExtraWidthsDirty();
    }
}

void CPatchLayer::SetLayerType(patch_type type)
{
    m_layerType = type;
    if (!HasGores(type)) {
        delete m_gores;
        m_gores = nullptr;
        return;
    }
    // Gores already there are kept, so going from type 0 to 2 does not reset their number to the
    // starting one. A plain stack ply turned into type 2 starts with 8 gores, whose inner width
    // then becomes 5.
    if (m_gores == nullptr) {
        m_gores = NewGores();
        m_gores->SetNumGores(m_reefWrapAround ? kNewWrapAroundGores : kNewGores);
    }
    m_gores->UpdateGores(type);
    // The two gore types differ only in how narrow the gores start at the corner.
    const double innerWidth = type == Gores ? kGoreInnerWidth : kNarrowGoreInnerWidth;
    for (CRadialPatchGores::RadialGore& gore : *m_gores->GetRadialGoreList())
        gore.innerWidth = innerWidth;
    m_gores->SetGoresDirty();
}

// Compared as a number, so that the topsail's head, which has no named location, can be asked for
// too.
bool CPatchLayer::IsAt(int location) const
{
    return m_parent != nullptr && static_cast<int>(m_parent->GetLocation()) == location;
}

bool CPatchLayer::IsSymmetricHeadPatch() const
{
    return m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker && IsAt(PatchLocation::Head);
}

bool CPatchLayer::GetIsAStandardHeadPatch() const { return m_standardHeadPatch && IsAt(PatchLocation::Head); }

bool CPatchLayer::GetHasPatchBoard() const
{
    return GetIsAStandardHeadPatch() || IsAt(kTopsailHead);
}

// Keeps the absolute size while changing what the percentage refers to. With a luff of 10000 and
// an edge 2 of 5000, a length of 10 percent becomes 20, which is 1000 units either way. A second
// call would scale the size again, so a ply may be converted just once.
void CPatchLayer::ConvertOldLengthWidth()
{
    if (m_sail == nullptr)
        return;
    const double luff = m_sail->GetLuffLength();
    // A size measured against an edge of no length stays as it was stored.
    const double edge2 = GetSailEdge2Length();
    const double edge1 = GetSailEdge1Length();
    if (edge2 > 0.0)
        m_length = m_length * luff / edge2;
    if (edge1 > 0.0)
        m_width = luff * m_width / edge1;
}

// Reading clears the flag for good away from a reef: moving the patch back to one does not bring
// it back.
bool CPatchLayer::GetReefUpsideDown()
{
    if (!IsAt(PatchLocation::ReefLuff) && !IsAt(PatchLocation::ReefLeech))
        m_reefUpsideDown = false;
    return m_reefUpsideDown;
}

// IsAt is false without a patch, so the parent has to be set before the flag can be turned on
// here.
void CPatchLayer::SetReefWrapAround(bool on)
{
    m_reefWrapAround = on && (IsAt(PatchLocation::ReefLuff) || IsAt(PatchLocation::ReefLeech));
}

// The angle is stored at any location, but just the two reef places have the ply laid out again.
void CPatchLayer::SetDesiredReefAngle(double angle)
{
    m_desiredReefAngle = angle;
    if (IsAt(PatchLocation::ReefLuff) || IsAt(PatchLocation::ReefLeech))
        MarkChanged();
}

double CPatchLayer::GetDesiredReefAngle() const
{
    return m_reefWrapAround && m_parent != nullptr ? m_parent->GetReefAngleDefault() : m_desiredReefAngle;
}

void CPatchLayer::SymmetricReplaceLayer(CPatchLayer* other, int x0)
{
    if (other == nullptr || other == this)
        return;
    // The other half's flat ply and gores as they now stand.
    other->DevelopPatches(true);
    FreeDerived();
    // Mirrors a copy, so the other ply's points stay as they are. Without a copy the count becomes
    // 0, to agree with the null pointer.
    const auto mirrored = [x0](Point2d* pts, int n, int& count) {
        count = n;
        Point2d* copy = GeomUtil::CopyPoints(pts, n);
        GeomUtil::MirrorPointsX(copy, copy != nullptr ? n : 0, x0);
        if (copy == nullptr)
            count = 0;
        return copy;
    };
    m_edge1Points = mirrored(other->m_edge1Points, other->m_numEdge1Points, m_numEdge1Points);
    m_edge2Points = mirrored(other->m_edge2Points, other->m_numEdge2Points, m_numEdge2Points);
    m_curvePoints = mirrored(other->m_curvePoints, other->m_numCurvePoints, m_numCurvePoints);
    // This call returns a new array, which the ply can own and mirror in place.
    m_finalCurvePoints3d = other->GetAdjustedFinalCurvePointsFor3D(m_numFinalCurvePoints3d);
    if (m_finalCurvePoints3d == nullptr)
        m_numFinalCurvePoints3d = 0;
    GeomUtil::MirrorPointsX(m_finalCurvePoints3d, m_numFinalCurvePoints3d, x0);
    if (m_gores != nullptr && other->m_gores != nullptr)
        m_gores->SymmetricReplace(other->m_gores, x0);
    // With the flags down, the next use takes the mirrored arrays as they are. Left up, they would
    // have the runs rebuilt from this ply's own outline and sizes, which were not replaced, and
    // the image would be lost.
    m_outlineDirty = false;
    m_curve3dDirty = false;
    m_mirrored = true;
}
