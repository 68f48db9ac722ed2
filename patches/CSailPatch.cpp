// The reinforcement patch's record.
#include "patches/CSailPatch.h"

#include "geometry/ModelRounding.h"
#include "patches/CPatchLayer.h"
#include "patches/CPatchOutline.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailRadialPatch.h"
#include "patches/CSailStackPatch.h"
#include "platform/Archive.h"

#include <memory>

// The class keeps its plies as owned raw pointers and carries its stack seam settings to them.
// Schema 15 is what Serialize writes, while its loading branch also takes the older layouts. A new
// stored field needs a higher number here and a test of its own there, as the angle to the edge
// has with schema > 14.
IMPLEMENT_SERIAL(CSailPatch, CObject, VERSIONABLE_SCHEMA | 15)

namespace {

// Alignment 3 follows a corner's edges and only tack to Cunningham patches have them.
constexpr int kEdgeAlignment = 3;
// Plies have records of their own from schema 4, with their class record from
// schema 6; before, the patch held an older stack record and radial record.
constexpr UINT kPliesSchema = 4;
constexpr UINT kPliesWithoutClassSchema = 5;
// A ply is made at this size before it reads its own.
constexpr double kReadPlySize = 10.0;
// The least a stored ply takes: its two sizes and head flag.
constexpr ULONGLONG kLeastPlyBytes = 2 * sizeof(double) + 1;

} // namespace

CSailPatch::~CSailPatch()
{
    for (CPatchLayer* layer : m_layers)
        delete layer;
}

CPatchLayer* CSailPatch::GetLayer(int i) const
{
    // The selected index starts at -1, and such an index gives null here.
    return i >= 0 && i < GetNumLayers() ? m_layers[static_cast<size_t>(i)] : nullptr;
}

// The three flags act independently. The gore flags reach only plies that have radial gores; the
// others are passed over after their outline is marked.
void CSailPatch::SetDirty(bool outline, bool gores, bool goreWidths)
{
    for (CPatchLayer* layer : m_layers) {
        if (outline)
            layer->SetOutlineDirty();
        CRadialPatchGores* radial = layer->GetRadialPatchGores();
        if (radial == nullptr)
            continue;
        if (gores)
            radial->SetGoresDirty();
        if (goreWidths)
            radial->SetWidthsDirty();
    }
}

void CSailPatch::SetOutlineDirty()
{
    for (CPatchLayer* layer : m_layers)
        layer->SetOutlineDirty();
}

void CSailPatch::SetMaxMaterials(int limit, CPatchLayer::patch_material m)
{
    for (CPatchLayer* layer : m_layers)
        layer->SetMaxMaterials(limit, m);
}

// Storing writes one fixed order, and loading must consume the same order field by field. A value
// skipped or added on one side shifts everything read after it.
void CSailPatch::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailPatch));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_location) << m_active << m_reefNum << GetNumLayers();
        // The true asks for a class record before each ply, which loading expects for every schema
        // above 5.
        for (CPatchLayer* layer : m_layers)
            layer->Serialize(ar, true);
        ar << m_limit << m_stackAlignmentEnabled << m_stackAlignment << m_stackClothWidth << m_stackSeamWidth
           << m_stackAlignmentAngle << m_stackSetByLayer << m_stackAlignmentAngleToEdge;
        return;
    }
    // Kept in a local because in MFC the schema can be asked for only once per class record, and
    // the plies' records pass through the same archive.
    const UINT schema = ar.GetObjectSchema();
    int location = 0;
    ar >> location >> m_active;
    m_location = static_cast<PatchLocation::Type>(location);
    // A schema 1 record has no reef number, so the member keeps the value it had.
    if (schema > 1)
        ar >> m_reefNum;
    // Schemas 3 and 4 hold a double here that no member takes. It is still read so that the plies
    // begin at the right byte.
    if (schema == 3 || schema == 4) {
        double unused = 0.0;
        ar >> unused;
    }
    // Without this, loading into a patch that already has plies would append to them.
    ClearLayers();
    if (schema < kPliesSchema) {
        ReadLegacyPlies(ar);
    } else {
        ReadPlies(ar, schema > kPliesWithoutClassSchema);
    }
    // From here each field is read only where the schema holds it, and a member whose field is
    // absent keeps its present value.
    if (schema > 6)
        ar >> m_limit;
    if (schema > 7)
        ar >> m_stackAlignmentEnabled >> m_stackAlignment >> m_stackClothWidth >> m_stackSeamWidth;
    if (schema > 8)
        ar >> m_stackAlignmentAngle;
    // Schemas 10 and 12 end with an int that no member takes. Schemas 9, 11 and 13 have nothing
    // more, 14 adds the set-by-layer flag and 15 the angle to the edge as well.
    if (schema == 10 || schema == 12) {
        int unused = 0;
        ar >> unused;
    } else {
        if (schema > 13)
            ar >> m_stackSetByLayer;
        if (schema > 14)
            ar >> m_stackAlignmentAngleToEdge;
    }
    CheckStackSeamsConsistency();
    // Unless the set-by-layer flag is on, the patch's settings now replace those the plies' own
    // records brought.
    UpdateStackAlignmentLayers();
}

void CSailPatch::ReadPlies(CArchive& ar, bool withClassRecord)
{
    // With 8-byte doubles the least ply size is 2 * 8 + 1 = 17 bytes.
    const int plies = platform::ReadStoredCount(ar, kLeastPlyBytes);
    for (int i = 0; i < plies; ++i) {
        // The unique_ptr owns the ply until it has been read whole. If the record raises, the
        // half-read ply is freed and those before it stay in the list.
        auto layer = std::make_unique<CPatchLayer>(m_sail, this, kReadPlySize, kReadPlySize, CPatchLayer::Stack,
                                                   true, false);
        layer->Serialize(ar, withClassRecord);
        m_layers.push_back(layer.release());
    }
}

// Turns each outline of the two older records into a ply: stack outlines first, then radial ones.
// Both records are read before any ply is made, because the radial one follows the stack one in
// the archive even when it holds no gores.
void CSailPatch::ReadLegacyPlies(CArchive& ar)
{
    CSailStackPatch stack(m_sail);
    stack.Serialize(ar);
    CSailRadialPatch radial(m_sail);
    radial.Serialize(ar);
    // A null outline leaves the ply the one it was made with, but the style is set either way.
    const auto takeOutline = [](CPatchLayer& layer, CPatchOutline* outline, int style) {
        if (outline != nullptr)
            layer.CopyOutline(outline);
        layer.SetOutlineStyleSpline(style == CPatchOutline::Spline);
    };
    const std::vector<CPatchOutline*>& stackOutlines = stack.GetOutlines();
    for (size_t i = 0; i < stackOutlines.size(); ++i) {
        const int ply = static_cast<int>(i);
        auto layer = std::make_unique<CPatchLayer>(m_sail, this, stack.GetLength(ply), stack.GetWidth(ply),
                                                   CPatchLayer::Stack, true, false);
        takeOutline(*layer, stackOutlines[i], stack.GetOutlineStyle());
        m_layers.push_back(layer.release());
    }
    const std::vector<CSailRadialPatch::RadialGore*>& gores = radial.GetGores();
    // A radial record without gores made no plies.
    if (gores.empty())
        return;
    for (CPatchOutline* outline : radial.GetOutlines()) {
        // The last gore's size becomes the ply's length and the first gore's its width, so the
        // test for empty gores must come before this loop.
        auto layer = std::make_unique<CPatchLayer>(m_sail, this, gores.back()->size, gores.front()->size,
                                                   CPatchLayer::Gores, true, false);
        takeOutline(*layer, outline, radial.GetOutlineStyle());
        CRadialPatchGores* radialGores = layer->GetRadialPatchGores();
        // Every ply takes the same gores, and they must be copies because the radial record goes
        // when this method returns.
        radialGores->CopyRadialGores(gores);
        radialGores->SetFirstExtraGoresEnabled(radial.GetFirstExtraGoresEnabled());
        radialGores->SetLastExtraGoresEnabled(radial.GetLastExtraGoresEnabled());
        m_layers.push_back(layer.release());
    }
}

void CSailPatch::ClearLayers()
{
    for (CPatchLayer* layer : m_layers)
        delete layer;
    // The deleted pointers must leave the list, or the destructor would delete them again.
    m_layers.clear();
}

void CSailPatch::CheckStackSeamsConsistency()
{
    // The comparison relies on the order of the location values: whatever stands between Tack and
    // Cunningham counts as a corner with edges.
    const bool cornerWithEdges = m_location >= PatchLocation::Tack && m_location <= PatchLocation::Cunningham;
    if (cornerWithEdges)
        return;
    if (m_stackAlignment == kEdgeAlignment)
        m_stackAlignment = 0;
    // The plies are checked separately from the patch, since with set-by-layer on their alignment
    // can differ from it.
    for (CPatchLayer* layer : m_layers)
        if (layer->GetStackSeams().GetAlignment() == kEdgeAlignment)
            layer->GetStackSeams().SetAlignment(0);
}

void CSailPatch::UpdateStackAlignmentLayers()
{
    // With this flag on, each ply keeps its own seam settings, and pushing the patch's values
    // would overwrite them.
    if (m_stackSetByLayer)
        return;
    for (CPatchLayer* layer : m_layers) {
        CPatchStackSeams& seams = layer->GetStackSeams();
        seams.SetAlignment(m_stackAlignment);
        seams.SetAlignmentAngle(m_stackAlignmentAngle);
        seams.SetAlignmentAngleToEdge(m_stackAlignmentAngleToEdge);
        // The patch keeps its widths in doubles, the seams in whole model units,
        // truncated; a stored width past the int range (a damaged file) saturates.
        seams.SetClothWidth(modelunits::saturateToInt(m_stackClothWidth));
        seams.SetSeamWidth(modelunits::saturateToInt(m_stackSeamWidth));
        seams.SetAlignmentEnabled(m_stackAlignmentEnabled);
    }
}
