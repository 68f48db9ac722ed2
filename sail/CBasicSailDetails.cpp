// The details a sail holds: freeing them, the reef order, the old forestay index,
// and the two parts of the record that store on their own (the material table and
// the details).
#include "sail/CBasicSail.h"

#include "exchange/CRireVavuruImport3DM.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/CUVCover.h"
#include "patches/ReefSlideData.h"
#include "platform/ObjectList.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"

#include <algorithm>

namespace {

// A stored material: three colour bytes, the alpha as float32 and (mostly) a name.
constexpr ULONGLONG kMaterialColourBytes = 3 + sizeof(float);

} // namespace

// DeleteAll leaves each list empty, not just its objects freed. The two single objects are set to
// null as well, so GetReefSlideData can make a fresh one later and SetImportData3DM does not
// delete the same object twice.
void CBasicSail::DeleteDetails()
{
    objectlist::DeleteAll(m_battens);
    objectlist::DeleteAll(m_reefPoints);
    objectlist::DeleteAll(m_draftStripes);
    objectlist::DeleteAll(m_tellTales);
    objectlist::DeleteAll(m_windows);
    objectlist::DeleteAll(m_images);
    objectlist::DeleteAll(m_vectorImages);
    objectlist::DeleteAll(m_uvCovers);
    objectlist::DeleteAll(m_retrievalPatches);
    objectlist::DeleteAll(m_spreaderPatches);
    objectlist::DeleteAll(m_stanchionPatches);
    objectlist::DeleteAll(m_trimLines);
    delete m_reefSlideData;
    m_reefSlideData = nullptr;
    delete m_import3DM;
    m_import3DM = nullptr;
}

// Made on first use, so asking for the data is enough to create it. The sail owns it, and the
// reference goes stale once DeleteDetails has run.
ReefSlideData& CBasicSail::GetReefSlideData()
{
    if (m_reefSlideData == nullptr)
        m_reefSlideData = new ReefSlideData;
    return *m_reefSlideData;
}

// The sail takes ownership of the data and frees what it held before. Passing null just drops the
// old data.
void CBasicSail::SetImportData3DM(CRireVavuruImport3DM* data)
{
    // Without this test, setting the pointer already held would delete the object and then keep
    // its dangling address.
    if (data == m_import3DM)
        return;
    delete m_import3DM;
    m_import3DM = data;
}

// Sorts in ascending order, by foot position for roller reefing and by luff position otherwise.
// The sort is stable, so reefs at equal positions keep their relative order. An index into the
// list held from before may name another reef afterwards.
void CBasicSail::UpdateReefOrder()
{
    if (m_useRollerReefing)
        std::stable_sort(m_reefPoints.begin(), m_reefPoints.end(),
                         [](const CSailReefPoint* a, const CSailReefPoint* b) { return a->GetFootPos() < b->GetFootPos(); });
    else
        std::stable_sort(m_reefPoints.begin(), m_reefPoints.end(),
                         [](const CSailReefPoint* a, const CSailReefPoint* b) { return a->GetLuffPos() < b->GetLuffPos(); });
}

void CBasicSail::CheckRigMountIndexOldVersion()
{
    // Both mount numbers count from 1, so an old mount of 3 is looked up as forestay 2 below. Zero
    // or less means there is no old mount to carry over.
    if (m_sailType != Genoa || m_oldRigMount <= 0 || m_oldRigMount == m_rigMount)
        return;
    if (m_rig != nullptr && m_rig->GetForestay(m_oldRigMount - 1) != nullptr)
        m_rigMount = m_oldRigMount;
    // Given up whether or not the forestay was found, so the old index is tried once. The rig must
    // therefore be set before this call: without one the old index is lost unused.
    m_oldRigMount = -1;
}

void CBasicSail::SerializePanelMaterials(CArchive& ar)
{
    constexpr int kTableVersion = 1;
    if (ar.IsStoring()) {
        ar << kTableVersion << kNumMaterials;
        for (const colourRef& c : m_materialColour)
            ar << c.GetRedb() << c.GetGreenb() << c.GetBlueb() << c.a;
        // The names follow as a block after all the colours, so loading needs two loops over the
        // same count.
        for (const CString& name : m_materialName)
            ar << name;
        return;
    }
    int version = 0;
    ar >> version;
    // A colour and the shortest name (its length byte) for every entry.
    const int count = platform::ReadStoredCount(ar, kMaterialColourBytes + 1);
    for (int i = 0; i < count; ++i) {
        BYTE r = 0, g = 0, b = 0;
        float alpha = 0.0f;
        ar >> r >> g >> b >> alpha;
        // Entries past the table's end are still read, then dropped, because skipping the read
        // would shift everything after them in the archive. A shorter stored table leaves the
        // remaining materials as they were.
        if (i < kNumMaterials) {
            m_materialColour[i] = colourRef(r, g, b);
            m_materialColour[i].SetAlpha(alpha);
        }
    }
    for (int i = 0; i < count; ++i) {
        CString name;
        ar >> name;
        if (i < kNumMaterials)
            m_materialName[i] = name;
    }
}

// Loading must read in exactly the order of storing. Each list is emptied before it is loaded, so
// reading into a sail that already has details replaces them instead of adding to them.
void CBasicSail::SerializeDetailLists(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_hasCunningham << m_cunninghamHeight;
        objectlist::Store(ar, m_reefPoints);
        objectlist::Store(ar, m_draftStripes);
        objectlist::Store(ar, m_tellTales);
        objectlist::Store(ar, m_windows);
        return;
    }
    ar >> m_hasCunningham >> m_cunninghamHeight;
    objectlist::DeleteAll(m_reefPoints);
    objectlist::Load(ar, m_reefPoints, [] { return new CSailReefPoint; });
    objectlist::DeleteAll(m_draftStripes);
    objectlist::Load(ar, m_draftStripes, [] { return new CSailDraftStrip; });
    objectlist::DeleteAll(m_tellTales);
    objectlist::Load(ar, m_tellTales, [] { return new CSailTellTale; });
    objectlist::DeleteAll(m_windows);
    objectlist::Load(ar, m_windows, [] { return new CSailWindow; });
}

// Storing writes every part and ignores the version, while loading uses it to tell which parts the
// record holds: pictures from 2, vector pictures from 3, gaff slides from 4. Version 3, for
// example, reads both picture lists and the luff and foot slides, but no gaff slides.
void CBasicSail::SerializeDetails(CArchive& ar, int version, bool offsetsFromPositions)
{
    SerializeDetailLists(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_images.size());
        for (CSailImage* image : m_images)
            image->Serialize(ar, this, false);
        ar << static_cast<int>(m_vectorImages.size());
        for (CSailImageVector* image : m_vectorImages)
            image->Serialize(ar, this, false);
        m_luffSlides.Serialize(ar);
        m_footSlides.Serialize(ar);
        m_gaffSlides.Serialize(ar);
        return;
    }
    // Emptied whatever the version, so an old version leaves no pictures.
    objectlist::DeleteAll(m_images);
    objectlist::DeleteAll(m_vectorImages);
    if (version > 1) {
        const int count = platform::ReadStoredCount(ar, objectlist::kMinRecordBytes);
        for (int i = 0; i < count; ++i) {
            // The unique_ptr frees the picture if Serialize throws halfway through. The list takes
            // over ownership once the picture has been read whole.
            auto image = std::make_unique<CSailImage>();
            image->Serialize(ar, this, false);
            m_images.push_back(image.release());
        }
    }
    if (version > 2) {
        const int count = platform::ReadStoredCount(ar, objectlist::kMinRecordBytes);
        for (int i = 0; i < count; ++i) {
            auto image = std::make_unique<CSailImageVector>();
            image->Serialize(ar, this, false);
            m_vectorImages.push_back(image.release());
        }
    }
    m_luffSlides.Serialize(ar);
    m_footSlides.Serialize(ar);
    if (version > 3)
        m_gaffSlides.Serialize(ar);
    // The positions are fractions of each group's edge as the sail has it (a foot
    // round makes the foot edge longer than the designed foot): the offsets are
    // measured on that edge.
    if (offsetsFromPositions) {
        // The sail is passed in to measure its edges, so its shape must already be loaded when
        // this flag is set.
        m_luffSlides.SetOffsetsFromPositions(this);
        m_footSlides.SetOffsetsFromPositions(this);
        if (version > 3)
            m_gaffSlides.SetOffsetsFromPositions(this);
    }
}
