// The sail's record: written at schema 78, read back from every schema down to 1,
// with the values that fill what an older record lacks and the conversions of the
// older layouts.
#include "sail/CBasicSail.h"

#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "patches/CLensFootPatch.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/CUVCover.h"
#include "patches/ReefSlideData.h"
#include "platform/ObjectList.h"
#include "platform/StoredRange.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"
#include "sail/details/SailSurfaceImageData.h"
#include "sail/SerializeVector.h"

#include <initializer_list>
#include <memory>

// VERSIONABLE_SCHEMA lets MFC hand an older record to Serialize instead of refusing it for its
// schema number. When a field is added to the record, this number has to go up by one and the
// field has to be read under a test for the new number, or existing records would be read out of
// step.
IMPLEMENT_SERIAL(CBasicSail, CObject, VERSIONABLE_SCHEMA | 78)

namespace {

// Picture kinds in the record.
constexpr int kRasterImage = 8;
constexpr int kVectorImage = 9;
// StoreRecord writes this as the count and then the whole of m_materialID, so the array must have
// exactly this many entries.
constexpr int kNumMaterialIds = 10;
// The least a stored name and value take: the name's length byte and a double.
constexpr ULONGLONG kNamedValueBytes = 1 + sizeof(double);

// Schemas 1 to 6 held lengths in metres.
int FromMetres(double metres) { return modelunits::roundHalfUp(metres * 100000.0); }

// The sail's stored lengths, checked before the sections read next build their shapes
// from them.
void CheckSailLengths(const CArchive& ar, std::initializer_list<int> lengths)
{
    for (int length : lengths)
        platform::CheckStoredLength(ar, length);
}

// A curve with no depth, its points at the quarters of the length: for 8000 they lie at 0, 2000,
// 4000, 6000 and 8000. The caller owns the result.
CEditableCurve* FivePointCurve(double length)
{
    Point2d pts[5] = {Point2d(0.0, 0.0), Point2d(0.25 * length, 0.0), Point2d(0.5 * length, 0.0),
                      Point2d(0.75 * length, 0.0), Point2d(length, 0.0)};
    return new CEditableCurve(pts, 5);
}

// Replaces *slot by a new curve that reads itself.
void ReadNewCurve(CArchive& ar, CEditableCurve*& slot)
{
    // The new curve is read and checked before the old one is deleted. If the archive throws, the
    // slot still holds its old curve and the half-read one is freed.
    auto curve = std::make_unique<CEditableCurve>();
    curve->Serialize(ar);
    // The sail's edges are built from the curve as the record is read.
    int n = 0;
    platform::CheckStoredPoints(ar, curve->GetPoints(n), n);
    delete slot;
    slot = curve.release();
}

void StoreColour(CArchive& ar, const colourRef& c) { ar << c.r << c.g << c.b << c.a; }

// The order of the four parts has to match StoreColour.
void LoadColour(CArchive& ar, colourRef& c) { ar >> c.r >> c.g >> c.b >> c.a; }

// The generated clew and head sections are built again by the next surface build;
// the ones the user placed are kept.
bool IsStoredSection(const CSailSection& s)
{
    // A user's own clew or head section passes both tests, because each rejects a section just
    // when its user flag is missing.
    if (s.IsClewSection() && !s.IsUserClewSection())
        return false;
    if (s.IsHeadSection() && !s.IsUserHeadSection())
        return false;
    return true;
}

} // namespace

void CBasicSail::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CBasicSail));
    if (ar.IsStoring()) {
        StoreRecord(ar);
        return;
    }
    // MFC gives out the schema once per object and then resets it, so it is read a single time
    // here and passed on as v. SerializeClass has to run first, as it is what takes the number
    // from the archive.
    const UINT v = ar.GetObjectSchema();
    if (v >= 63)
        ar >> m_sailglanceExport;
    else
        m_sailglanceExport = false;
    if (v <= 6)
        LoadRecordInMetres(ar, v);
    else
        LoadRecord(ar, v);
    // The loaders return early for several older schemas, so the work that each record needs
    // afterwards is done here and not at their ends.
    FinishLoad();
}

// The record has no field names: the order and the type of each value written here are the format.
// LoadRecord must read the same sequence when v is 78, so a change in one needs its counterpart in
// the other. Counts go ahead of lists, and a flag goes ahead of each object that may be absent.
void CBasicSail::StoreRecord(CArchive& ar)
{
    ar << m_sailglanceExport << m_foot << m_leech << m_luff << m_gaff << m_diagonal << m_gaffTwist
       << static_cast<int>(m_sailType) << m_clewHeight << m_luffPerp << m_sheetingAngle << m_sheetingPosition
       << m_headBoardWidth << m_headBoardHeight << m_headBoardAngle << m_diagIncHeadBoard << m_tackHeight
       << m_clewByLeech << m_headByLeech << m_throatAngle << m_footParallel << m_enforceGirth << m_tackAngle
       << m_useTackAngle;
    // An invalid date is stored as -1 three times. Read back, these are no possible date, so
    // SetDate leaves the loaded date invalid as well.
    const bool validDate = m_date.GetStatus() == COleDateTime::valid;
    ar << (validDate ? m_date.GetDay() : -1) << (validDate ? m_date.GetMonth() : -1)
       << (validDate ? m_date.GetYear() : -1);
    ar << m_boat << m_client << m_comments << m_jobNumber;
    ar << m_finishedLuff << m_finishedFoot << m_finishedLeech << m_finishedGaff << m_finishedDiagonal << m_finishedLP
       << m_usingFinishedLengths << m_autoConverge << m_spinLeechPerp;

    std::vector<CSailSection*> stored;
    for (CSailSection* s : m_sections)
        if (IsStoredSection(*s))
            stored.push_back(s);
    objectlist::Store(ar, stored);
    m_footCurveSection.Serialize(ar);
    objectlist::Store(ar, m_battens);
    // The count written is the size of the hollow list. The segment count is not stored, since the
    // loader sets it from this number.
    ar << m_leechStyle << static_cast<int>(m_leechHollow.size());
    for (double h : m_leechHollow)
        ar << h;
    m_luffCurveData->Serialize(ar);
    m_lateralLuffCurveData->Serialize(ar);
    m_gaffCurveData->Serialize(ar);
    m_footCurveData->Serialize(ar);
    objectlist::Store(ar, m_patches);

    SerializeDetailLists(ar);
    ar << static_cast<int>(m_windowLinks.size());
    for (const SailWindowLinkGroup& g : m_windowLinks) {
        ar << g.m_material << g.m_value << g.m_ply << static_cast<int>(g.m_windows.size());
        for (int w : g.m_windows)
            ar << w;
    }
    ar << static_cast<int>(m_images.size());
    for (CSailImage* image : m_images) {
        // The kind goes ahead of the picture because the loader must know which class to create
        // before the picture can read itself.
        ar << (dynamic_cast<CSailImageVector*>(image) != nullptr ? kVectorImage : kRasterImage);
        image->Serialize(ar, this, m_sailglanceExport);
    }
    ar << m_markSpreaders;
    m_luffSlides.Serialize(ar);
    m_footSlides.Serialize(ar);
    m_spinQuickData.Serialize(ar);
    m_asymQuickData.Serialize(ar);

    // The two section arrays interleave entry by entry.
    for (int i = 0; i < 4; ++i)
        ar << m_sectionsQuickA[i] << m_sectionsQuickB[i];
    ar << m_sectionsQuickC << m_sectionsQuickN;
    ar << m_luffQuickDepth << m_leechQuickDepth << m_footQuickDepth << m_headQuickDepth;
    ar << m_luffQuickPos << m_leechQuickPos << m_footQuickPos << m_headQuickPos;
    ar << m_luffOffsetQuickDepth << m_girthQuick << m_luffOffsetQuickPos << m_girthQuickPos;
    ar << m_rigMount << m_isFisherman;
    ar << kNumMaterials;
    for (int i = 0; i < kNumMaterials; ++i) {
        // The colour parts are written as bytes and the alpha as it stands, unlike StoreColour,
        // which writes the four members directly. The loader reads these entries in the same
        // narrower form.
        const colourRef& c = m_materialColour[i];
        ar << c.GetRedb() << c.GetGreenb() << c.GetBlueb() << c.a << m_materialName[i];
    }
    ar << kNumCustomMeasureBars;
    for (int i = 0; i < kNumCustomMeasureBars; ++i)
        ar << m_customMeasureBarName[i] << m_customMeasureBarValue[i];
    for (int i = 0; i < 3; ++i)
        ar << m_measure.GetStandardGirthLimits()[i];
    ar << m_measure.GetTopGirthLimit();
    for (int i = 0; i < 3; ++i)
        ar << m_measure.GetSameHGirthLimits()[i];
    const auto& custom = m_measure.GetCustomMeasList();
    ar << static_cast<int>(custom.size());
    for (const auto& entry : custom)
        ar << entry.name << entry.setValue;
    objectlist::Store(ar, m_uvCovers);
    ar << m_roachInnerEnd << m_spinPoleAngle;
    // This object has no presence flag, so the pointer must be set whenever a sail is stored or
    // loaded. The same holds for the split clew curve and the surface image data on storing.
    m_lensFootPatch->Serialize(ar);
    ar << m_battensUseAngle << m_measuredGirth << m_girthLoc << m_useAutoTopBatten;

    ar << m_luffRope << m_setback << m_autoBattenDirection << m_predictionLuffOffsetFrac << m_predictionLuffOffsetMode
       << m_markMeasurements << m_markReefedSpreaders;
    m_gaffSlides.Serialize(ar);
    ar << m_useForeAftMaxHandleLength << m_splitClewEnabled << m_splitClewClewHeight << m_splitClewFootLength
       << m_splitClewBoomOffset;
    m_splitClewCurve->Serialize(ar);
    m_corvinData.Serialize(ar);
    ar << m_finishedHeadBoardWidth << m_useRollerReefing << m_gaffSpreadSection << m_materialsUseLibrary;
    m_surfaceImageData->Serialize(ar);
    ar << m_codeZero << m_quickRoachValue << m_use3DMaterials << kNumMaterialIds;
    for (int id : m_materialID)
        ar << id;
    StoreColour(ar, m_draftStripeColour);
    ar << m_draftStripeWidth << m_splitClewSectionEnabled << m_splitClewSectionLowerLeech << m_splitClewBattenValues[0]
       << m_splitClewBattenValues[1];
    // The lower-leech batten is placed afresh from the stored working lengths.
    m_splitClewBattenRebuild = true;
    // The flag tells the loader whether an import record follows. Without it the next colour would
    // be read as the start of one.
    ar << m_headParallelSection << (m_import3DM != nullptr);
    if (m_import3DM != nullptr)
        m_import3DM->Serialize(ar);
    StoreColour(ar, m_rasterBackground);
    ar << m_rasterBackgroundEnabled << m_cunninghamHeightAbs << (m_reefSlideData != nullptr);
    if (m_reefSlideData != nullptr)
        m_reefSlideData->Serialize(ar);
    ar << m_detailPatchesUseAbs;
    // SerializeVector is given the list in both directions. The loader empties each list before
    // making the same call.
    SerializeVector(ar, m_retrievalPatches);
    SerializeVector(ar, m_spreaderPatches);
    SerializeVector(ar, m_stanchionPatches);
    SerializeVector(ar, m_trimLines);
    StoreColour(ar, m_trimStripeColour);
    ar << m_trimStripeWidth << m_luffType;
    SerializeVector(ar, m_luffHollow);
}

// Reads schemas 7 to 78. Each test on v names the first schema that holds the field, and a field
// that is missing either keeps the value the sail already has or gets a stated substitute. Schemas
// 7 to 15 and 72 end early. Several steps use values read before them, such as the type, the
// lengths and the battens, so the steps cannot be moved freely.
void CBasicSail::LoadRecord(CArchive& ar, UINT v)
{
    ar >> m_foot >> m_leech >> m_luff;
    if (v >= 13)
        ar >> m_gaff >> m_diagonal;
    if (v >= 14)
        ar >> m_gaffTwist;
    int type = 0;
    ar >> type;
    m_sailType = static_cast<SailType_t>(type);
    ar >> m_clewHeight >> m_luffPerp >> m_sheetingAngle;
    if (v >= 11)
        ar >> m_sheetingPosition;
    ar >> m_headBoardWidth >> m_headBoardHeight;
    if (v >= 24)
        ar >> m_headBoardAngle;
    else
        m_headBoardAngle = 0.0;
    ar >> m_diagIncHeadBoard;
    if (v >= 26) {
        ar >> m_tackHeight;
        // Genoas of these schemas kept their tack on the forestay's own height.
        if (v <= 34 && m_sailType == Genoa)
            m_tackHeight = -1.0;
    }
    if (v >= 16)
        ar >> m_clewByLeech >> m_headByLeech >> m_throatAngle;
    if (v >= 17)
        ar >> m_footParallel;
    if (v >= 27)
        ar >> m_enforceGirth;
    if (v >= 33)
        ar >> m_tackAngle >> m_useTackAngle;
    if (v >= 16) {
        int day = 0, month = 0, year = 0;
        ar >> day >> month >> year;
        // The record holds day, month, year, while SetDate takes year, month, day.
        m_date.SetDate(year, month, day);
        ar >> m_boat >> m_client >> m_comments;
    }
    if (v >= 30)
        ar >> m_jobNumber;
    if (v >= 19)
        ar >> m_finishedLuff >> m_finishedFoot >> m_finishedLeech >> m_finishedGaff >> m_finishedDiagonal >>
            m_finishedLP >> m_usingFinishedLengths >> m_autoConverge;
    // Schema 19 has no such flag but means it as set; anything older means it as cleared.
    if (v >= 20)
        ar >> m_spinLeechPerp;
    else
        m_spinLeechPerp = v == 19;
    // This has to wait until the finished lengths have been read, and still come ahead of the
    // curves built from m_luff and m_foot below.
    CheckSailLengths(ar, {m_foot, m_leech, m_luff, m_gaff, m_diagonal, m_clewHeight, m_luffPerp, m_headBoardWidth,
                          m_headBoardHeight, m_finishedLuff, m_finishedFoot, m_finishedLeech, m_finishedGaff,
                          m_finishedDiagonal, m_finishedLP});

    DeleteSections();
    // The factory ties each new section to this sail before the section reads itself. The battens
    // are made in the same way.
    objectlist::Load(ar, m_sections, [this] { return new CSailSection(*this); });
    m_footCurveSection.Serialize(ar);
    objectlist::DeleteAll(m_battens);
    objectlist::Load(ar, m_battens, [this] { return new CSailBatten(*this); });
    ar >> m_leechStyle;
    if (v >= 10) {
        // The values go into a local list and are moved over when complete, so a read that throws
        // leaves the sail's hollows as they were. Count and list are then set together and stay
        // equal.
        const int n = platform::ReadStoredCount(ar, sizeof(double));
        std::vector<double> hollow(static_cast<size_t>(n));
        for (double& h : hollow)
            ar >> h;
        m_leechHollow = std::move(hollow);
        m_numLeechSegments = n;
    } else {
        double hollow = 0.0;
        ar >> hollow;
        // Older records hold one hollow for the whole leech. It is given to each segment, one more
        // than there are battens: 3 battens make 4 segments. The battens must therefore be loaded
        // first.
        m_numLeechSegments = static_cast<int>(m_battens.size()) + 1;
        m_leechHollow.assign(static_cast<size_t>(m_numLeechSegments), hollow);
    }
    ReadNewCurve(ar, m_luffCurveData);
    delete m_lateralLuffCurveData;
    // The curve starts out straight along the luff just read. From schema 46 the stored curve is
    // read into it; for older records it stays straight.
    m_lateralLuffCurveData = FivePointCurve(m_luff);
    if (v >= 46)
        m_lateralLuffCurveData->Serialize(ar);
    if (v >= 13)
        ReadNewCurve(ar, m_gaffCurveData);
    if (v >= 15) {
        ReadNewCurve(ar, m_footCurveData);
    } else {
        // Before schema 15 the foot's shape was held by the foot section alone, so the curve is
        // made from that section and the foot length, both read above.
        delete m_footCurveData;
        m_footCurveData = new CEditableCurve(&m_footCurveSection, m_foot);
    }
    // The camber is cleared after the foot curve has been dealt with, so that an older record's
    // curve is still made from the section as it was stored.
    m_footCurveSection.SetCamber(0.0, m_enforceGirth);
    if (v >= 8) {
        objectlist::DeleteAll(m_patches);
        objectlist::Load(ar, m_patches, [this] {
            auto* patch = new CSailPatch;
            // The patch knows its sail before it is handed to the list loader.
            patch->SetSailData(this);
            return patch;
        });
    }
    // Records of schemas 7 and 8 end here, so reading on would run into whatever follows the sail
    // in the archive.
    if (v < 9)
        return;

    SerializeDetailLists(ar);
    if (v >= 30) {
        // Window count at the least; from schema 71 the material and value, from 76
        // the ply flag too.
        const ULONGLONG groupBytes = sizeof(int) + (v >= 71 ? 2 * sizeof(int) : 0) + (v >= 76 ? 1 : 0);
        const int groups = platform::ReadStoredCount(ar, groupBytes);
        std::vector<SailWindowLinkGroup> links(static_cast<size_t>(groups));
        for (SailWindowLinkGroup& g : links) {
            if (v >= 71)
                ar >> g.m_material >> g.m_value;
            if (v >= 76)
                ar >> g.m_ply;
            objectlist::LoadValues(ar, g.m_windows);
        }
        m_windowLinks = std::move(links);
    }
    if (v >= 36) {
        // Schema 36 holds raster pictures without a kind, schema 37 adds the kind, and schema 38
        // changes the picture's own layout, which is why SerializeOld serves the two before it.
        objectlist::DeleteAll(m_images);
        // A picture's kind (from schema 37) and its record's class reference.
        const int count = platform::ReadStoredCount(ar, (v >= 37 ? sizeof(int) : 0) + objectlist::kMinRecordBytes);
        for (int i = 0; i < count; ++i) {
            int kind = kRasterImage;
            if (v >= 37)
                ar >> kind;
            // The picture is held here until it has been read, so an exception while reading frees
            // it and the list receives only finished pictures.
            std::unique_ptr<CSailImage> image;
            if (kind == kVectorImage)
                image = std::make_unique<CSailImageVector>();
            else
                image = std::make_unique<CSailImage>();
            if (v >= 38)
                image->Serialize(ar, this, m_sailglanceExport);
            else
                image->SerializeOld(ar);
            image->SetSail(this);
            m_images.push_back(image.release());
        }
    }
    if (v >= 32)
        ar >> m_markSpreaders;
    m_luffSlides.Serialize(ar);
    m_footSlides.Serialize(ar);
    if (v >= 12)
        m_spinQuickData.Serialize(ar);
    if (v >= 18)
        m_asymQuickData.Serialize(ar);
    // Schemas 9 to 15 end with the quick data.
    if (v < 16)
        return;

    for (int i = 0; i < 4; ++i)
        ar >> m_sectionsQuickA[i] >> m_sectionsQuickB[i];
    ar >> m_sectionsQuickC >> m_sectionsQuickN;
    ar >> m_luffQuickDepth >> m_leechQuickDepth >> m_footQuickDepth >> m_headQuickDepth;
    ar >> m_luffQuickPos >> m_leechQuickPos >> m_footQuickPos >> m_headQuickPos;
    if (v >= 19)
        ar >> m_luffOffsetQuickDepth >> m_girthQuick >> m_luffOffsetQuickPos >> m_girthQuickPos;
    if (v >= 21)
        ar >> m_rigMount >> m_isFisherman;
    if (v >= 22) {
        // Three colour bytes and the alpha, and from schema 31 a name.
        const ULONGLONG entryBytes = 3 + sizeof(float) + (v >= 31 ? 1 : 0);
        // Schemas 22 to 26 write no count and hold exactly 4 materials. A longer list still has to
        // be read to its end, because the fields after it start there.
        const int count = v >= 27 ? platform::ReadStoredCount(ar, entryBytes) : 4;
        for (int i = 0; i < count; ++i) {
            BYTE r = 0, g = 0, b = 0;
            float alpha = 0.0f;
            CString name;
            ar >> r >> g >> b >> alpha;
            if (v >= 31)
                ar >> name;
            // A slot beyond the sail's ten is read and dropped.
            if (i >= kNumMaterials)
                continue;
            m_materialColour[i] = colourRef(r, g, b);
            m_materialColour[i].SetAlpha(alpha);
            if (v >= 31)
                m_materialName[i] = name;
        }
    }
    if (v >= 23) {
        // Schemas 23 to 33 hold a single bar without a count. The index is passed with each pair,
        // so the entries keep their stored places.
        const int count = v >= 34 ? platform::ReadStoredCount(ar, kNamedValueBytes) : 1;
        for (int i = 0; i < count; ++i) {
            CString name;
            double value = 0.0;
            ar >> name >> value;
            SetCustomMeasureBarData(i, name, value);
        }
    }
    if (v >= 34) {
        for (int i = 0; i < 3; ++i)
            ar >> m_measure.GetStandardGirthLimits()[i];
        ar >> m_measure.GetTopGirthLimit();
        for (int i = 0; i < 3; ++i)
            ar >> m_measure.GetSameHGirthLimits()[i];
    }
    if (v >= 23) {
        // Schema 23 holds exactly 3 measures and no count. The list is first replaced by that many
        // blank entries, which are then filled in place, so nothing of the sail's former list
        // remains.
        const int count = v >= 24 ? platform::ReadStoredCount(ar, kNamedValueBytes) : 3;
        auto& custom = m_measure.GetCustomMeasList();
        custom.assign(static_cast<size_t>(count), {});
        for (auto& entry : custom)
            ar >> entry.name >> entry.setValue;
        m_measure.SetCustomValid();
    }
    if (v >= 25) {
        objectlist::DeleteAll(m_uvCovers);
        objectlist::Load(ar, m_uvCovers, [] { return new CUVCover; });
        // The covers get their sail once the whole list is loaded, unlike the patches, which get
        // it when they are created.
        for (CUVCover* cover : m_uvCovers)
            cover->SetSailData(this);
    }
    if (v >= 28)
        ar >> m_roachInnerEnd;
    else
        m_roachInnerEnd = false;
    if (v >= 29)
        ar >> m_spinPoleAngle;
    if (v >= 39)
        m_lensFootPatch->Serialize(ar);
    if (v >= 40)
        ar >> m_battensUseAngle;
    if (v >= 41)
        ar >> m_measuredGirth >> m_girthLoc;
    if (v >= 42)
        ar >> m_useAutoTopBatten;

    // Both run once the reefs and patches are loaded, in the middle of the record. They must not
    // depend on the fields below, which still hold their values from before the load.
    UpdateReefOrder();
    CleanPatchList();

    if (v >= 43)
        ar >> m_luffRope >> m_setback;
    if (v >= 44)
        ar >> m_autoBattenDirection;
    if (v >= 45)
        ar >> m_predictionLuffOffsetFrac >> m_predictionLuffOffsetMode;
    if (v >= 47)
        ar >> m_markMeasurements;
    if (v >= 48)
        ar >> m_markReefedSpreaders;
    if (v >= 49)
        m_gaffSlides.Serialize(ar);
    if (v >= 50)
        ar >> m_useForeAftMaxHandleLength;
    if (v >= 51) {
        ar >> m_splitClewEnabled >> m_splitClewClewHeight >> m_splitClewFootLength >> m_splitClewBoomOffset;
        m_splitClewCurve->Serialize(ar);
    }
    if (v >= 52)
        m_corvinData.Serialize(ar);
    // Older records knew one head board width, so the finished width is taken from the working
    // one, which was read near the start.
    if (v >= 53)
        ar >> m_finishedHeadBoardWidth;
    else
        m_finishedHeadBoardWidth = m_headBoardWidth;
    if (v >= 54)
        ar >> m_useRollerReefing;
    if (v >= 55)
        ar >> m_gaffSpreadSection;
    if (v >= 56)
        ar >> m_materialsUseLibrary;
    if (v >= 57) {
        // The data is read into a holder of its own and passed on when complete, so a failed read
        // frees it and leaves the sail's present data in place.
        auto data = std::make_unique<SailSurfaceImageData>();
        data->Serialize(ar);
        SetSurfaceImageData(data.release());
    }
    if (v >= 58)
        ar >> m_codeZero;
    if (v == 59) {
        // This schema holds one value here in place of the fields that follow.
        int unused = 0;
        ar >> unused;
    } else {
        // Schema 60 passes this block without reading a value: its first field came with schema
        // 61.
        if (v >= 61)
            ar >> m_quickRoachValue;
        if (v >= 62) {
            ar >> m_use3DMaterials;
            const int count = platform::ReadStoredCount(ar, sizeof(int));
            for (int i = 0; i < count; ++i) {
                int id = 0;
                ar >> id;
                // Ids beyond the tenth are read and dropped, which keeps the archive in step. A
                // shorter list leaves the remaining ids as they were.
                if (i < kNumMaterialIds)
                    m_materialID[i] = id;
            }
        }
        if (v >= 64) {
            LoadColour(ar, m_draftStripeColour);
            ar >> m_draftStripeWidth;
        }
        if (v >= 65)
            ar >> m_splitClewSectionEnabled >> m_splitClewSectionLowerLeech >> m_splitClewBattenValues[0] >>
                m_splitClewBattenValues[1];
    }
    if (v >= 66) {
        ar >> m_headParallelSection;
    } else if (m_sailType == GaffTopsail) {
        // A topsail's lengths once meant other edges: the finished leech was the
        // head and the finished foot the leech.
        const int storedFinishedLeech = m_finishedLeech;
        // The finished leech is copied first because it is overwritten here before its last use. A
        // record with finished leech 1500 and finished foot 6000 becomes a head of 1500, working
        // and finished, a leech of 6000, working and finished, and a working foot of the fixed
        // value 500. The finished foot keeps its 6000.
        m_headParallelSection = true;
        m_clewByLeech = true;
        m_finishedHeadBoardWidth = storedFinishedLeech;
        m_finishedLeech = m_finishedFoot;
        m_foot = 500;
        m_leech = m_finishedFoot;
        m_headBoardWidth = storedFinishedLeech;
    }
    if (v >= 67) {
        bool present = false;
        ar >> present;
        // When the flag is false nothing is read, and import data the sail already holds stays
        // with it.
        if (present) {
            auto import = std::make_unique<CRireVavuruImport3DM>();
            import->Serialize(ar);
            SetImportData3DM(import.release());
        }
    }
    if (v >= 68) {
        LoadColour(ar, m_rasterBackground);
        ar >> m_rasterBackgroundEnabled;
    }
    if (v >= 69)
        ar >> m_cunninghamHeightAbs;
    if (v >= 70) {
        bool present = false;
        ar >> present;
        if (present) {
            auto data = std::make_unique<ReefSlideData>();
            data->Serialize(ar);
            // The old data is deleted after the new has been read, so the member does not point at
            // freed memory if reading throws.
            delete m_reefSlideData;
            m_reefSlideData = data.release();
        }
    }
    if (v == 72) {
        // This schema ends with one more flag that nothing reads.
        bool unused = false;
        ar >> unused;
        return;
    }
    if (v >= 74) {
        ar >> m_detailPatchesUseAbs;
        // These lists hold pointers, so their objects are deleted before the new ones are read.
        // Without this a sail loaded over existing contents would keep its old patches or leak
        // them.
        objectlist::DeleteAll(m_retrievalPatches);
        SerializeVector(ar, m_retrievalPatches);
    }
    if (v >= 75) {
        objectlist::DeleteAll(m_spreaderPatches);
        // The kind is given on loading just so that the new patches of each list are created as
        // spreader or stanchion patches. Storing needs no such argument, as the objects exist.
        SerializeVector(ar, m_spreaderPatches, CSpreaderDetailPatch::Spreader);
        objectlist::DeleteAll(m_stanchionPatches);
        SerializeVector(ar, m_stanchionPatches, CSpreaderDetailPatch::Stanchion);
    }
    if (v >= 77) {
        objectlist::DeleteAll(m_trimLines);
        SerializeVector(ar, m_trimLines);
        LoadColour(ar, m_trimStripeColour);
        ar >> m_trimStripeWidth;
    }
    if (v >= 78) {
        ar >> m_luffType;
        // The entries are plain values with nothing to delete, so emptying the list is enough.
        m_luffHollow.clear();
        SerializeVector(ar, m_luffHollow);
    }
    // Records older than schema 69 also hand their rig mount to m_oldRigMount. The value is the
    // one read above, or the sail's earlier one where the schema had none.
    if (v < 69)
        m_oldRigMount = m_rigMount;
}

void CBasicSail::LoadRecordInMetres(CArchive& ar, UINT v)
{
    // Reads schemas 1 to 6. Lengths arrive as doubles in metres and are turned into whole units of
    // a hundredth of a millimetre, so 12.5 becomes 1250000. The sheeting angle is an angle and is
    // taken over unchanged.
    double foot = 0.0, leech = 0.0, luff = 0.0, clewHeight = 0.0, luffPerp = 0.0;
    ar >> foot >> leech >> luff;
    m_foot = FromMetres(foot);
    m_leech = FromMetres(leech);
    m_luff = FromMetres(luff);
    int type = 0;
    ar >> type >> clewHeight >> luffPerp;
    m_sailType = static_cast<SailType_t>(type);
    m_clewHeight = FromMetres(clewHeight);
    m_luffPerp = FromMetres(luffPerp);
    if (v >= 4)
        ar >> m_sheetingAngle;
    double headBoardWidth = 0.0, headBoardHeight = 0.0;
    ar >> headBoardWidth >> headBoardHeight >> m_diagIncHeadBoard;
    m_headBoardWidth = FromMetres(headBoardWidth);
    m_headBoardHeight = FromMetres(headBoardHeight);
    // The conversion to whole units comes first, so these checks see the same kind of number as
    // they do for the later schemas.
    CheckSailLengths(ar, {m_foot, m_leech, m_luff, m_clewHeight, m_luffPerp, m_headBoardWidth, m_headBoardHeight});

    DeleteSections();
    objectlist::Load(ar, m_sections, [this] { return new CSailSection(*this); });
    if (v >= 4)
        m_footCurveSection.Serialize(ar);
    objectlist::DeleteAll(m_battens);
    objectlist::Load(ar, m_battens, [this] { return new CSailBatten(*this); });
    if (v >= 3)
        ar >> m_leechStyle;
    if (v >= 5) {
        // A spinnaker's battens of these schemas ran from luff to foot; the others
        // each end a leech segment.
        if (m_sailType == Spinnaker || m_sailType == Asym)
            for (CSailBatten* batten : m_battens)
                batten->SetLuffFootFlag(true);
        // Battens that run from luff to foot end no segment, so they are left out of the count.
        // With 4 ordinary battens there are 4 segments, one fewer than LoadRecord would make; a
        // spinnaker, whose battens have just been flagged, gets 0 and an empty hollow list. The
        // stored hollow is read in either case to keep the archive in step.
        int segments = 0;
        for (const CSailBatten* batten : m_battens)
            if (!batten->GetIsLuffFootBatten())
                ++segments;
        double hollow = 0.0;
        ar >> hollow;
        m_numLeechSegments = segments;
        m_leechHollow.assign(static_cast<size_t>(segments), hollow);
    }
    if (v >= 6) {
        ReadNewCurve(ar, m_luffCurveData);
        // The stored curve is brought to the luff length in today's units, so m_luff must already
        // be converted when this runs.
        m_luffCurveData->Scale(m_luff, false);
    } else {
        delete m_luffCurveData;
        m_luffCurveData = FivePointCurve(m_luff);
    }
    // These schemas hold no lateral curve, so the sail gets a straight one of the luff's length in
    // place of any it had.
    delete m_lateralLuffCurveData;
    m_lateralLuffCurveData = FivePointCurve(m_luff);
}

void CBasicSail::FinishLoad()
{
    // The quick data is read by value and does not carry its owner, so the link to this sail is
    // set again after each load. Marking geometry and view as dirty makes the next use build the
    // surface from the loaded values, including the generated sections that were not stored. For a
    // genoa the head board is taken out of the diagonal whatever the record says.
    m_spinQuickData.SetSailData(this);
    m_asymQuickData.SetSailData(this);
    m_geomDirty = true;
    m_viewDirty = true;
    if (m_sailType == Genoa)
        m_diagIncHeadBoard = false;
}
