// One photograph of a sail kept with its design: the picture, when and in which wind
// it was taken, notes, and the shape traced on it, either sections across the sail
// (each turned into a design section with camber, draft, twist, entry and exit) or the
// luff with its depths. The design editor draws and edits them.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/curves/SimpleSectionCurve.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "sail/details/SailSurfaceImageLuffCurve.h"

#include <vector>

class CBasicSail;
class CSailSection;
namespace Gdiplus {
class Bitmap;
}

class SailSurfaceImageCurves : public CObject {
    DECLARE_SERIAL(SailSurfaceImageCurves)
public:
    // Any value but Sections is a photograph with a traced luff.
    enum ImageType : int { Sections = 0, Luff = 1 };

    explicit SailSurfaceImageCurves(ImageType type = Sections);
    // Takes the picture over.
    SailSurfaceImageCurves(CBasicSail* sail, Gdiplus::Bitmap* image, const CString& location, ImageType type);
    ~SailSurfaceImageCurves() override;
    SailSurfaceImageCurves(const SailSurfaceImageCurves&) = delete;
    SailSurfaceImageCurves& operator=(const SailSurfaceImageCurves&) = delete;

    // Schema 2: location, view scale and offset, AWS, AWA, date, notes, trim notes, the
    // curves, the sections, then the image type and the luff curve (schema 1 stops
    // after the sections). The picture, the sail and the update flag are not stored: a
    // loaded set needs an update.
    void Serialize(CArchive& ar) override;

    ImageType GetImageType() const { return m_type; }
    COleDateTime GetDate() const { return m_date; }
    void SetDate(const COleDateTime& date) { m_date = date; }
    CString GetNotes() const { return m_notes; }
    void SetNotes(const CString& notes) { m_notes = notes; }
    double GetAwa() const { return m_awa; }
    void SetAwa(double awa) { m_awa = awa; }
    double GetAws() const { return m_aws; }
    void SetAws(double aws) { m_aws = aws; }
    CString GetTrimNotes() const { return m_trimNotes; }
    void SetTrimNotes(const CString& notes) { m_trimNotes = notes; }
    CString GetSailImageLocation() const { return m_location; }
    void SetSailImageLocation(const CString& location) { m_location = location; }
    Gdiplus::Bitmap* GetImageData() const { return m_image; }
    std::vector<SimpleSectionCurve>& GetCurves() { return m_curves; }
    std::vector<CSailSection*>& GetSections() { return m_sections; }
    SailSurfaceImageLuffCurve& GetLuffCurve() { return m_luffCurve; }
    // The sections keep their own sail until the next update.
    void SetSailData(CBasicSail* sail) { m_sail = sail; }
    CBasicSail* GetSailData() const { return m_sail; }
    double GetViewScale() const { return m_viewScale; }
    void SetViewScale(double scale) { m_viewScale = scale; }
    Point2d GetViewOffset() const { return m_viewOffset; }
    void SetViewOffset(Point2d offset) { m_viewOffset = offset; }
    bool GetNeedsUpdate() const { return m_needsUpdate; }

    // Reads the picture at path (its bytes as the file system takes them); keeps it and
    // the path only when it has both a width and a height, else changes nothing.
    bool LoadImageA(const CString& path);

    // A traced section and the design section the sail gives at position; the sail
    // must be set.
    void AddCSectionCurve(const std::vector<Point2d>& points, double position);
    void DeleteCurve(int i);
    void UpdateSectionPoint(Point2d p, int curve, int point);
    // Section i's position and camber; 0 out of range.
    double GetSectionHeight(int i) const;
    double GetSectionCamber(int i) const;
    // The first selected curve, -1 when none.
    int GetViewSelectedSection() const;
    void SetViewSelectedSection(int s);

    // Section i's parameters fitted to its trace (a straight trace gives a flat section
    // turned by the trace's angle), then every section's twist.
    void UpdateSectionData(int i);
    // Each section's twist: the unsigned angle of its trace's chord to the foot
    // trace's chord (to the picture's x axis without a foot section), under the sail
    // type's twist rules.
    void UpdateSectionTwist();
    void UpdateAllSections();
    // Ascending positions, equal ones in their order; the curves move along.
    void SortSections();
    bool GetSectionsNeedSorting() const;
    // The printed summary: picture name, date, notes, wind, then the table of the luff
    // depths or of the sections' parameters.
    CString GetPrintInfo() const;

private:
    ImageType m_type = Sections;
    COleDateTime m_date;
    CString m_notes;
    double m_awa = 0.0;
    double m_aws = 0.0;
    CString m_trimNotes;
    CString m_location;
    Gdiplus::Bitmap* m_image = nullptr;
    std::vector<SimpleSectionCurve> m_curves;
    std::vector<CSailSection*> m_sections;
    CBasicSail* m_sail = nullptr;
    SailSurfaceImageLuffCurve m_luffCurve;
    double m_viewScale = 1.0;
    Point2d m_viewOffset;
    bool m_needsUpdate = true;
};
