// A leaf zone's layout in the design file, every schema from 1 to 7, and its copy
// into another zone.
#include "cutting/development/CSailZoneContents.h"

#include "platform/Archive.h"

#include <algorithm>

// VERSIONABLE_SCHEMA lets MFC hand an older schema number to Serialize instead of refusing the
// record, and 7 is the number each save writes. A new stored field needs a higher number here and
// a read guarded by that number, or older files would be read out of step.
IMPLEMENT_SERIAL(CSailZoneContents, CObject, VERSIONABLE_SCHEMA | 7)

namespace {

// The smallest stored seam: a class tag, its panel number and its two end points.
constexpr ULONGLONG kMinSeamBytes = 2 + 4 + 4 * 8;
// The smallest seam allowance record: a class tag and the ten widths of schema 1.
constexpr ULONGLONG kMinSeamDataBytes = 2 + 10 * 4;
// A panel's material and alignment.
constexpr ULONGLONG kPanelBytes = 2 * 4;

} // namespace

void CSailZoneContents::Serialize(CArchive& ar)
{
    // The class tag has to come first: on loading it is what sets the schema that GetObjectSchema
    // returns. That number is fetched once, before any seam or allowance record is read, because
    // the archive keeps only one at a time.
    ar.SerializeClass(RUNTIME_CLASS(CSailZoneContents));
    if (ar.IsStoring()) {
        // The panel loop below runs over m_materials and reads m_alignments at the same index, so
        // the two lists must match in length by the time they are written.
        update_material_alignment(0);
        // The order is the file format and has to match the load below item for item. m_vertSecond
        // stands last, away from its two neighbours, and enums go out as int.
        ar << m_topSeam << m_bottomSeam << static_cast<int>(m_style) << static_cast<int>(m_seamLocation)
           << m_numSegments << m_enforceStraight << m_trueRadial << m_vertValue[0] << m_vertValue[1] << m_vertFirst
           << m_vertThird << m_radialValue[0] << m_radialValue[1] << m_radialValue[2] << m_radialExponent
           << m_zoneAngle << static_cast<int>(m_calcType) << m_vertSecond;
        ar << static_cast<int>(m_materials.size());
        for (size_t i = 0; i < m_materials.size(); ++i)
            ar << m_materials[i] << m_alignments[i];
        // Seams are written through Serialize, not as object pointers, so the load creates each
        // one itself before reading it.
        ar << static_cast<int>(m_cuts.size());
        for (std::unique_ptr<CSailRadialCut>& seam : m_cuts)
            seam->Serialize(ar);
        // Saving writes the fields of every schema in the order they joined the format: three
        // widths (2), m_topDown (4), m_enforceStraightZoneSeam (5), the batten width (6), then the
        // custom data (7).
        ar << m_crossSeamWidth << m_radialSeamWidth << m_splitSeamWidth << m_topDown << m_enforceStraightZoneSeam
           << m_battenLeechSeamWidth << m_usePanelCustomData;
        ar << static_cast<int>(m_seamData.size());
        for (CPanelSeamData& record : m_seamData)
            record.Serialize(ar);
        return;
    }

    // Read whole before anything is taken over, so a damaged record leaves the layout
    // as it was.
    const UINT schema = ar.GetObjectSchema();
    double topSeam = 0.0, bottomSeam = 0.0;
    int style = 0, seamLocation = 0, numSegments = 0, calcType = 0;
    bool enforceStraight = false, trueRadial = false;
    double vertValue[2] = {}, vertFirst = 0.0, vertThird = 0.0, vertSecond = 0.0;
    double radialValue[3] = {}, radialExponent = 0.0, zoneAngle = 0.0;
    ar >> topSeam >> bottomSeam >> style >> seamLocation >> numSegments >> enforceStraight >> trueRadial >>
        vertValue[0] >> vertValue[1] >> vertFirst >> vertThird >> radialValue[0] >> radialValue[1] >>
        radialValue[2] >> radialExponent >> zoneAngle >> calcType >> vertSecond;

    // The count is read along with the fewest bytes one entry can occupy: 8 for a panel, 2 + 4 +
    // 32 = 38 for a seam and 2 + 40 = 42 for an allowance record.
    const int panels = platform::ReadStoredCount(ar, kPanelBytes, 4);
    std::vector<int> materials, alignments;
    for (int i = 0; i < panels; ++i) {
        int material = 0, alignment = 0;
        ar >> material >> alignment;
        // A negative material is stored as 0, so -1 becomes 0; the alignment is kept as read.
        materials.push_back(std::max(material, 0));
        alignments.push_back(alignment);
    }

    const int seams = platform::ReadStoredCount(ar, kMinSeamBytes);
    CutList cuts;
    for (int i = 0; i < seams; ++i) {
        // The local list owns the new seams, so an archive exception halfway frees them and leaves
        // m_cuts alone.
        cuts.push_back(std::make_unique<CSailRadialCut>());
        cuts.back()->Serialize(ar);
    }

    // Fields that an older schema lacks start from the zone's present values, not from zero. A
    // schema 4 record, for example, sets the widths and topDown and leaves the rest as they were.
    int crossSeamWidth = m_crossSeamWidth, radialSeamWidth = m_radialSeamWidth, splitSeamWidth = m_splitSeamWidth;
    if (schema >= 2)
        ar >> crossSeamWidth >> radialSeamWidth >> splitSeamWidth;
    bool topDown = m_topDown, enforceStraightZoneSeam = m_enforceStraightZoneSeam;
    int battenLeechSeamWidth = m_battenLeechSeamWidth;
    if (schema >= 4)
        ar >> topDown;
    if (schema >= 5)
        ar >> enforceStraightZoneSeam;
    if (schema >= 6)
        ar >> battenLeechSeamWidth;
    bool usePanelCustomData = m_usePanelCustomData;
    std::vector<CPanelSeamData> seamData = m_seamData;
    if (schema >= 7) {
        ar >> usePanelCustomData;
        // A record read into a used layout replaces its allowances rather than adding a
        // second set behind them.
        seamData.clear();
        const int records = platform::ReadStoredCount(ar, kMinSeamDataBytes);
        for (int i = 0; i < records; ++i) {
            CPanelSeamData record;
            record.Serialize(ar);
            seamData.push_back(record);
        }
    }

    // The archive has been read to its end here, so a read error can no longer leave the members
    // half replaced.
    m_topSeam = topSeam;
    m_bottomSeam = bottomSeam;
    m_style = static_cast<PanelEnums::EnumZoneStyle_t>(style);
    m_seamLocation = static_cast<PanelEnums::EnumSeamLocation_t>(seamLocation);
    m_numSegments = numSegments;
    m_enforceStraight = enforceStraight;
    m_trueRadial = trueRadial;
    m_vertValue[0] = vertValue[0];
    m_vertValue[1] = vertValue[1];
    m_vertFirst = vertFirst;
    m_vertSecond = vertSecond;
    m_vertThird = vertThird;
    for (int k = 0; k < 3; ++k)
        m_radialValue[k] = radialValue[k];
    m_radialExponent = radialExponent;
    m_zoneAngle = zoneAngle;
    m_calcType = static_cast<PanelEnums::EnumSeamCalc_t>(calcType);
    m_materials = std::move(materials);
    m_alignments = std::move(alignments);
    m_cuts = std::move(cuts);
    m_boundaryDirty = true;
    m_crossSeamWidth = crossSeamWidth;
    m_radialSeamWidth = radialSeamWidth;
    m_splitSeamWidth = splitSeamWidth;
    // Cross-cut seams of these schemas end at leech heights, not leech positions.
    if (schema <= 2)
        m_leechConverted = false;
    m_topDown = topDown;
    m_enforceStraightZoneSeam = enforceStraightZoneSeam;
    m_battenLeechSeamWidth = battenLeechSeamWidth;
    m_usePanelCustomData = usePanelCustomData;
    m_seamData = std::move(seamData);
    update_material_alignment(0);
}

void CSailZoneContents::Copy(CSailZoneContents& other)
{
    // Copying onto itself would append to m_cuts while the loop below walks that same vector,
    // which invalidates its iterators.
    if (&other == this)
        return;
    m_style = other.m_style;
    m_seamLocation = other.m_seamLocation;
    m_numSegments = other.m_numSegments;
    m_enforceStraight = other.m_enforceStraight;
    m_trueRadial = other.m_trueRadial;
    m_vertValue[0] = other.m_vertValue[0];
    m_vertValue[1] = other.m_vertValue[1];
    m_vertFirst = other.m_vertFirst;
    m_vertThird = other.m_vertThird;
    for (int k = 0; k < 3; ++k)
        m_radialValue[k] = other.m_radialValue[k];
    m_radialExponent = other.m_radialExponent;
    m_zoneAngle = other.m_zoneAngle;
    m_calcType = other.m_calcType;
    m_vertSecond = other.m_vertSecond;
    // Each seam is duplicated, so both zones own their own. They go behind the seams already held,
    // while the material lists are replaced, so the target has to be empty of seams for panels and
    // cloth to agree.
    for (const std::unique_ptr<CSailRadialCut>& seam : other.m_cuts)
        m_cuts.push_back(std::make_unique<CSailRadialCut>(*seam));
    m_crossSeamWidth = other.m_crossSeamWidth;
    m_radialSeamWidth = other.m_radialSeamWidth;
    m_splitSeamWidth = other.m_splitSeamWidth;
    m_enforceStraightZoneSeam = other.m_enforceStraightZoneSeam;
    m_usePanelCustomData = other.m_usePanelCustomData;
    m_seamData = other.m_seamData;
    // The copied panels keep their cloth: a copy into an emptied zone gives the same
    // materials and alignments panel for panel.
    m_materials = other.m_materials;
    m_alignments = other.m_alignments;
    update_material_alignment(0);
}
