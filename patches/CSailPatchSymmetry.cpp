// A symmetric spinnaker's patches on one side mirrored onto the other: the clew, reef
// leech and peak patches become mirror images of the tack, reef luff and throat
// patches, plies and ply pieces alike; and where on the sail a patch has its place.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "rig/ActiveMast.h"
#include "sail/CBasicSail.h"

// Plies are copied deeply, so each patch deletes only its own. m_active is not taken over: a
// caller that wants the same state sets it afterwards, as SymmetricReplacePatchLayers does.
CSailPatch& CSailPatch::operator=(const CSailPatch& other)
{
    // Without this test, assigning a patch to itself would delete the plies it is about to copy.
    if (this == &other)
        return *this;
    m_sail = other.m_sail;
    m_reefNum = other.m_reefNum;
    m_location = other.m_location;
    m_limit = other.m_limit;
    for (CPatchLayer* layer : m_layers)
        delete layer;
    m_layers.clear();
    for (CPatchLayer* layer : other.m_layers)
        m_layers.push_back(new CPatchLayer(*layer));
    // Has to follow the copying loop, since it makes this patch, not other, the parent of every
    // new ply.
    SetParentData(m_sail);
    m_stackAlignment = other.m_stackAlignment;
    m_stackAlignmentEnabled = other.m_stackAlignmentEnabled;
    m_stackClothWidth = other.m_stackClothWidth;
    m_stackSeamWidth = other.m_stackSeamWidth;
    m_stackAlignmentAngle = other.m_stackAlignmentAngle;
    m_stackSetByLayer = other.m_stackSetByLayer;
    m_stackAlignmentAngleToEdge = other.m_stackAlignmentAngleToEdge;
    m_selectedLayer = other.m_selectedLayer;
    return *this;
}

void CSailPatch::SetParentData(CBasicSail* sail)
{
    m_sail = sail;
    for (CPatchLayer* layer : m_layers)
        layer->SetParentData(sail, this);
}

bool CSailPatch::HasSymmetricEquivalent() const
{
    return m_sail != nullptr && m_sail->GetPatchHasSymmetricEquivalent(m_location);
}

bool CSailPatch::IsReplacedSymmetricPatch() const
{
    return m_sail != nullptr && m_sail->GetPatchHasSymmetricReplacement(m_location);
}

// More than a query: an invalid location also switches the patch off, and a later valid answer
// does not switch it on again. Without a sail the location counts as valid and m_active is left
// alone. With two reefs, reef numbers 0 and 1 are valid and 2 is not.
bool CSailPatch::GetValidPatchLocation()
{
    if (m_sail == nullptr)
        return true;
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    bool valid = true;
    switch (m_location) {
    case PatchLocation::Head:
        valid = type != CBasicSail::GaffLow;
        break;
    case PatchLocation::ReefLuff:
    case PatchLocation::ReefLeech:
        // Compared unsigned, so that a negative reef number is no reef either.
        valid = static_cast<unsigned>(m_reefNum) < m_sail->GetReefingPoints().size();
        break;
    case PatchLocation::Cunningham:
        valid = m_sail->HasCunningham();
        break;
    case PatchLocation::Peak:
        valid = type != CBasicSail::Gaff && type != CBasicSail::Dhow;
        break;
    default:
        break;
    }
    if (!valid)
        m_active = false;
    return valid;
}

void CSailPatch::SetOutlineExportData()
{
    if (!GetValidPatchLocation())
        return;
    for (CPatchLayer* layer : m_layers)
        layer->SetOutlineExportData();
}

// Halfway between tack and clew, cut toward zero: x values of 1000 and 5001 give 3000. Halving
// each as a double before adding keeps the sum from overflowing an int.
int CSailPatch::GetSymmetryLineX() const
{
    if (m_sail == nullptr)
        return 0;
    const Point3i tack = m_sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = m_sail->GetClew();
    return static_cast<int>(tack.x / 2.0 + clew.x / 2.0);
}

void CSailPatch::SymmetricReplacePatchLayers(CSailPatch* source)
{
    if (source == nullptr || source == this)
        return;
    // Comes before the assignment and the mirroring, which both read the source's plies. It can
    // also clear the source's m_active through the location check, and that result is what this
    // patch takes over further down.
    source->SetOutlineExportData();
    *this = *source;
    // The assignment has just copied the source's location, so the switch turns that into its
    // counterpart on the other side. Other locations stay as copied.
    switch (m_location) {
    case PatchLocation::Tack:
        m_location = PatchLocation::Clew;
        break;
    case PatchLocation::Throat:
        m_location = PatchLocation::Peak;
        break;
    case PatchLocation::ReefLuff:
        m_location = PatchLocation::ReefLeech;
        break;
    default:
        break;
    }
    m_active = source->m_active;
    // The plain copies made by the assignment give way to new ones, each mirrored from the source
    // ply it was copied from.
    for (CPatchLayer* layer : m_layers)
        delete layer;
    m_layers.clear();
    // Taken after the assignment, so the axis belongs to the source's sail, now also this patch's.
    const int x0 = GetSymmetryLineX();
    for (CPatchLayer* from : source->m_layers) {
        auto* layer = new CPatchLayer(*from);
        layer->SetParentData(m_sail, this);
        layer->SymmetricReplaceLayer(from, x0);
        m_layers.push_back(layer);
    }
}

// Plies are paired by index, so patches with different ply counts are left untouched. Only the
// pieces are mirrored here; the plies themselves stay.
void CSailPatch::SymmetricReplacePatchPanels(CSailPatch* source)
{
    if (source == nullptr || source == this || source->GetNumLayers() != GetNumLayers())
        return;
    const int x0 = GetSymmetryLineX();
    for (size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->SymmetricReplacePanels(source->m_layers[i], x0);
}
