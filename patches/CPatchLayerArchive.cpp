// A ply's stored record inside its patch's: its sizes, outline, kind, material, gores,
// reef and layout settings and stack seams, read back to the oldest plies of all.
#include "patches/CPatchLayer.h"

#include "patches/CPatchOutline.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CRadialPatchGores.h"
#include "platform/Archive.h"

#include <memory>

IMPLEMENT_SERIAL(CPatchLayer, CObject, VERSIONABLE_SCHEMA | 16)

namespace {

// The schemas from which each field is stored as it is now.
constexpr int kReefAngleSchema = 2;
constexpr int kOutlineSchema = 3; // the present outline; before it the older one
constexpr int kWrapAroundByteSchema = 3;
constexpr int kGoreDivisionSchema = 4;
constexpr int kStraightEndsByteSchema = 4;
constexpr int kFlagsAsIntSchema = 5;
constexpr int kReefOffsetSchema = 7;
constexpr int kEdgeIndentSchema = 10;
constexpr int kLayerGroupSchema = 11;
constexpr int kAspectRatioSchema = 12;
constexpr int kStackSeamsSchema = 14;
constexpr int kExportCountSchema = 15;
constexpr int kUpsideDownSchema = 16;

bool ArchiveHasGores(CPatchLayer::patch_type type) { return type != CPatchLayer::Stack && type != CPatchLayer::Ply; }

// A flag that older schemas stored as one byte and later ones as an int32.
bool ReadFlag(CArchive& ar, bool asInt)
{
    if (asInt) {
        int v = 0;
        ar >> v;
        return v != 0;
    }
    bool v = false;
    ar >> v;
    return v;
}

} // namespace

void CPatchLayer::Serialize(CArchive& ar, bool withClassRecord)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CPatchLayer));
        ar << m_width << m_length << m_standardHeadPatch;
        if (m_outline != nullptr) {
            m_outline->Serialize(ar);
        } else {
            // A ply made to be read has no outline yet; its record still needs one.
            CPatchOutlineNew empty;
            empty.Serialize(ar);
        }
        ar << static_cast<int>(m_material) << static_cast<int>(m_layerType) << static_cast<int>(m_reefWrapAround);
        if (ArchiveHasGores(m_layerType)) {
            // A reader makes gores for every gore type, so they are always written there.
            if (m_gores != nullptr) {
                m_gores->Serialize(ar, true);
            } else {
                CRadialPatchGores none(m_sail, m_parent);
                none.Serialize(ar, true);
            }
        }
        if (m_reefWrapAround)
            ar << m_reefFixedPoint << m_reefBaseWidth;
        ar << m_desiredReefAngle << static_cast<int>(m_writeStraightGoreEnds) << m_goreDivision << m_reefOffset
           << m_edgeIndent << m_layerGroup;
        m_edgeAspectRatio = CalculateEdgeAspectRatio();
        ar << m_edgeAspectRatio;
        m_stackSeams.Serialize(ar);
        ar << m_layerExportCount << m_reefUpsideDown;
        return;
    }

    // Without the class record every gate reads the oldest form.
    int schema = -1;
    if (withClassRecord) {
        UINT stored = 0;
        ar.ReadClass(RUNTIME_CLASS(CPatchLayer), &stored);
        schema = static_cast<int>(stored);
    }
    // Everything is read whole before the ply changes, so that a damaged record
    // leaves the ply as it was.
    double width = 0.0, length = 0.0;
    bool standardHead = false;
    ar >> width >> length >> standardHead;

    auto outline = std::make_unique<CPatchOutlineNew>();
    outline->SetSailData(m_sail);
    if (schema >= kOutlineSchema) {
        outline->Serialize(ar);
    } else {
        CPatchOutline legacy;
        legacy.Serialize(ar);
        outline->CopyFromLegacyOutline(&legacy);
    }

    int material = 0, type = 0;
    ar >> material >> type;
    bool wrapAround = false;
    if (schema >= kWrapAroundByteSchema)
        wrapAround = ReadFlag(ar, schema >= kFlagsAsIntSchema);

    const auto layerType = static_cast<patch_type>(type);
    std::unique_ptr<CRadialPatchGores> gores;
    if (ArchiveHasGores(layerType)) {
        // The kind of gores follows the wrap-around flag as read.
        const bool wasWrapAround = m_reefWrapAround;
        m_reefWrapAround = wrapAround;
        gores.reset(NewGores());
        m_reefWrapAround = wasWrapAround;
        gores->Serialize(ar, withClassRecord);
    }

    int fixedPoint = m_reefFixedPoint;
    double baseWidth = m_reefBaseWidth;
    if (wrapAround)
        ar >> fixedPoint >> baseWidth;
    double reefAngle = m_desiredReefAngle;
    if (schema >= kReefAngleSchema)
        ar >> reefAngle;
    bool straightEnds = m_writeStraightGoreEnds;
    if (schema >= kStraightEndsByteSchema)
        straightEnds = ReadFlag(ar, schema >= kFlagsAsIntSchema);
    int division = m_goreDivision, offset = m_reefOffset, indent = m_edgeIndent, group = m_layerGroup;
    if (schema >= kGoreDivisionSchema)
        ar >> division;
    if (schema >= kReefOffsetSchema)
        ar >> offset;
    if (schema >= kEdgeIndentSchema)
        ar >> indent;
    if (schema >= kLayerGroupSchema)
        ar >> group;
    double aspectRatio = m_edgeAspectRatio;
    if (schema >= kAspectRatioSchema)
        ar >> aspectRatio;
    CPatchStackSeams stackSeams;
    const bool hasStackSeams = schema >= kStackSeamsSchema;
    if (hasStackSeams)
        stackSeams.Serialize(ar);
    int exportCount = m_layerExportCount;
    if (schema >= kExportCountSchema)
        ar >> exportCount;
    bool upsideDown = m_reefUpsideDown;
    if (schema >= kUpsideDownSchema)
        ar >> upsideDown;

    m_width = width;
    m_length = length;
    m_standardHeadPatch = standardHead;
    delete m_outline;
    m_outline = outline.release();
    m_material = static_cast<patch_material>(material);
    m_layerType = layerType;
    m_reefWrapAround = wrapAround;
    delete m_gores;
    m_gores = gores.release();
    m_reefFixedPoint = fixedPoint;
    m_reefBaseWidth = baseWidth;
    m_desiredReefAngle = reefAngle;
    // Sizes of schemas 1 and 2 are percent of the luff, converted at the next layout.
    m_convertOldLengthWidth = schema < kOutlineSchema;
    m_writeStraightGoreEnds = straightEnds;
    m_goreDivision = division;
    m_reefOffset = offset;
    m_edgeIndent = indent;
    m_layerGroup = group;
    m_edgeAspectRatio = aspectRatio;
    // Head outlines before the aspect ratio was stored are fitted once more.
    m_refitSymmetricHeadOutline = schema <= kAspectRatioSchema;
    if (hasStackSeams) {
        m_stackSeams.CopySettings(stackSeams);
        m_stackSeams.SetAlignmentAngleToEdge(stackSeams.GetAlignmentAngleToEdge());
    }
    m_layerExportCount = exportCount;
    m_reefUpsideDown = upsideDown;
    FreeDerived();
    SetOutlineDirty();
}
