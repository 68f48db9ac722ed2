// The photographs kept with a sail: the three records' default bytes, a photograph set
// stored and read back whole, a schema 1 photograph, the traced luff's positions and
// depths, sections fitted to traces (a straight trace flat, twist unsigned and 0 at the
// foot), sorting that moves the traces along, the printed summary, and pictures read
// by their file names' bytes.
#include "sail/details/SailSurfaceImageCurves.h"
#include "sail/details/SailSurfaceImageData.h"
#include "sail/details/SailSurfaceImageLuffCurve.h"

#include "support/ClassRecord.h"
#include "support/ScratchFolder.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SimpleSectionCurve.h"
#include "platform/GdiPlus.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace surfaceimagetest {

using testsupport::Golden;
using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;

// A fixed date, so that stored bytes and printed text compare the same on each run.
const COleDateTime kPhotoDate(2026, 12, 16, 0, 0, 0);

// The sail is made from the boat, so boat must stay declared first: members are built in this
// order and destroyed in reverse, which keeps the boat alive for as long as the sail.
struct PhotoMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
};

// A section traced as a shallow arc from (x0, y) to (x0 + 100, y + rise), depth down.
std::vector<Point2d> Arc(double x0, double y, double rise, double depth)
{
    // Nine points, with the sine zero at both ends, so the first and last lie on the chord and the
    // deepest is k = 4. Arc(0, 200, 20, 12) runs from (0, 200) through (50, 198), which is 200 +
    // 10 - 12, to (100, 220).
    std::vector<Point2d> points;
    for (int k = 0; k <= 8; ++k) {
        const double t = k / 8.0;
        points.emplace_back(x0 + 100.0 * t, y + rise * t - depth * std::sin(modelunits::kPi * t));
    }
    return points;
}

// Saves an empty w by h picture and returns its full path. A failed save marks the test as failed
// but does not stop it, so the path comes back either way.
std::string PngAt(const testsupport::ScratchFolder& folder, const std::string& name, int w, int h)
{
    const std::string path = folder / name;
    Gdiplus::Bitmap picture(w, h);
    EXPECT_EQ(picture.Save(path.c_str()), Gdiplus::Ok);
    return path;
}

} // namespace surfaceimagetest

using namespace surfaceimagetest;

TEST(SailSurfaceImageTest, DefaultRecordsMatchTheirGoldenBytes)
{
    SailSurfaceImageLuffCurve luff;
    EXPECT_EQ(Store(luff), Golden("sail/SailSurfaceImageLuffCurve_default.bin"));
    SailSurfaceImageData data;
    EXPECT_EQ(Store(data), Golden("sail/SailSurfaceImageData_default.bin"));
    SailSurfaceImageCurves curves;
    // Set before storing, so that the golden bytes do not depend on the date a new set starts
    // with.
    curves.SetDate(kPhotoDate);
    EXPECT_EQ(Store(curves), Golden("sail/SailSurfaceImageCurves_default.bin"));
}

TEST(SailSurfaceImageTest, APhotographSetIsStoredAndReadBackWhole)
{
    PhotoMain m;
    SailSurfaceImageData data;
    data.SetSailData(m.sail.get());
    // AddCurveData keeps this very object and not a copy: everything set through photo below is
    // expected in the record that data stores.
    auto* photo = new SailSurfaceImageCurves(SailSurfaceImageCurves::Sections);
    data.AddCurveData(photo);
    // Null is ignored, which is why the count below is 2 and not 3.
    data.AddCurveData(nullptr);
    photo->SetDate(kPhotoDate);
    photo->SetNotes(CString("upwind, 12 kn"));
    photo->SetTrimNotes(CString("traveller up"));
    photo->SetAwa(28.5);
    photo->SetAws(12.25);
    photo->SetSailImageLocation(CString("/photos/main.png"));
    photo->SetViewScale(0.5);
    photo->SetViewOffset(Point2d(3.0, -4.0));
    photo->AddCSectionCurve(Arc(0.0, 0.0, 0.0, 10.0), 0.0);
    photo->AddCSectionCurve(Arc(0.0, 200.0, 20.0, 12.0), 0.5);
    auto* luff = new SailSurfaceImageCurves(SailSurfaceImageCurves::Luff);
    data.AddCurveData(luff);
    luff->SetDate(kPhotoDate);
    // The middle point lies 6 off the chord from (0, 0) to (0, 100). Three positions fall at 0, 50
    // and 100 per cent, so the middle one should measure about 6 deep after loading; the check
    // asks only for more than 5.
    luff->GetLuffCurve().SetImagePoints({Point2d(0, 0), Point2d(6, 50), Point2d(0, 100)});
    luff->GetLuffCurve().SetNumLuffPoints(3);
    ASSERT_EQ(data.GetNumImages(), 2);
    // The photograph was made without a sail and received this one from data when it was added.
    EXPECT_EQ(photo->GetSailData(), m.sail.get());

    const std::vector<BYTE> bytes = Store(data);
    SailSurfaceImageData back;
    Load(back, bytes);
    ASSERT_EQ(back.GetNumImages(), 2);
    // Storing the loaded set again must give the same bytes, which covers the stored fields that
    // are not compared one by one below.
    EXPECT_EQ(Store(back), bytes);
    SailSurfaceImageCurves& read = *back.GetCurveDataSets()[0];
    EXPECT_EQ(read.GetImageType(), SailSurfaceImageCurves::Sections);
    EXPECT_TRUE(read.GetNeedsUpdate());
    EXPECT_EQ(read.GetSections().size(), 2u);
    EXPECT_EQ(read.GetSectionHeight(1), 0.5);
    EXPECT_EQ(back.GetCurveDataSets()[1]->GetImageType(), SailSurfaceImageCurves::Luff);
    // The depths are not stored: they are measured again from the trace.
    EXPECT_GT(back.GetCurveDataSets()[1]->GetLuffCurve().GetLuffPointData(1).depth, 5.0f);

    // Giving the sail to a loaded set hands it on to the photographs already in it.
    back.SetSailData(m.sail.get());
    EXPECT_EQ(read.GetSailData(), m.sail.get());
    // Index 5 is past the end and changes nothing. Deleting index 0 removes the photograph that
    // read refers to, so read must not be used from here on.
    back.DeleteCurveData(5);
    back.DeleteCurveData(0);
    ASSERT_EQ(back.GetNumImages(), 1);
    EXPECT_EQ(back.GetCurveDataSets()[0]->GetImageType(), SailSurfaceImageCurves::Luff);
}

TEST(SailSurfaceImageTest, ASchemaOnePhotographHasSectionsAndAnEmptyLuff)
{
    CSailSection section;
    SimpleSectionCurve curve(std::vector<Point2d>{Point2d(1, 2), Point2d(5, 6)});
    // The old layout is written by hand, so the order of the values matters: the wind speed, 7.5,
    // comes before the angle, 31. Each list is preceded by its count, and the record holds neither
    // an image type nor a luff.
    const std::vector<BYTE> record = StoreWith([&](CArchive& ar) {
        WriteClassRecord(ar, "SailSurfaceImageCurves", 1);
        ar << CString("/photos/old.jpg") << 2.0 << Point2d(1.0, 1.0) << 7.5 << 31.0;
        ar << kPhotoDate << CString("n") << CString("t");
        ar << 1;
        curve.Serialize(ar);
        ar << 1;
        section.Serialize(ar);
    });
    // Made as Luff, which is not the default type, so that a load that wrongly reset the type
    // would show.
    SailSurfaceImageCurves photo(SailSurfaceImageCurves::Luff);
    Load(photo, record);
    EXPECT_EQ(photo.GetImageType(), SailSurfaceImageCurves::Luff) << "a schema 1 set keeps the type it was made with";
    EXPECT_EQ(std::string(photo.GetSailImageLocation().GetString()), "/photos/old.jpg");
    EXPECT_EQ(photo.GetViewScale(), 2.0);
    EXPECT_EQ(photo.GetAws(), 7.5);
    EXPECT_EQ(photo.GetAwa(), 31.0);
    EXPECT_EQ(photo.GetDate().GetDay(), 16);
    ASSERT_EQ(photo.GetCurves().size(), 1u);
    EXPECT_EQ(photo.GetCurves()[0].GetPoints().size(), 2u);
    EXPECT_EQ(photo.GetSections().size(), 1u);
    EXPECT_EQ(photo.GetLuffCurve().GetNumPoints(), 0);
    EXPECT_EQ(photo.GetLuffCurve().GetNumLuffPoints(), 0);

    // The same record read into a default set: its type stays Sections, the one it was constructed
    // with.
    SailSurfaceImageCurves fresh;
    Load(fresh, record);
    EXPECT_EQ(fresh.GetImageType(), SailSurfaceImageCurves::Sections);
}

TEST(SailSurfaceImageTest, LuffPositionsAndTheirDepths)
{
    SailSurfaceImageLuffCurve luff;
    luff.SetNumLuffPoints(1);
    EXPECT_EQ(luff.GetNumLuffPoints(), 0) << "one position would divide by zero: nothing changes";
    luff.SetNumLuffPoints(5);
    ASSERT_EQ(luff.GetNumLuffPoints(), 5);
    // Positions are per cent of the luff, spread evenly with both ends included: five of them lie
    // 100 / (5 - 1) = 25 apart.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(luff.GetLuffPointData(i).position, 25.0f * static_cast<float>(i));
    // Zero is refused like one, and the five positions stay.
    luff.SetNumLuffPoints(0);
    EXPECT_EQ(luff.GetNumLuffPoints(), 5);

    // A luff bowed 10 units off a straight 100-unit chord.
    std::vector<Point2d> trace;
    for (int k = 0; k <= 10; ++k)
        trace.emplace_back(10.0 * std::sin(modelunits::kPi * k / 10.0), 10.0 * k);
    // The positions were set before there was a trace; setting the trace measures their depths.
    luff.SetImagePoints(trace);
    const SailSurfaceImageLuffCurve::LuffSectionData middle = luff.GetLuffPointData(2);
    EXPECT_NEAR(middle.depth, 10.0, 0.05);
    EXPECT_NEAR(middle.point.y, 50.0, 0.05);
    EXPECT_EQ(luff.GetLuffPointData(0).depth, 0.0f);
    EXPECT_EQ(luff.GetLuffPointData(4).point.y, 100.0);
    // An index past the last position gives a zeroed entry.
    EXPECT_EQ(luff.GetLuffPointData(9).position, 0.0f);

    // An inner position must lie strictly between the ends, so 0 and 100 are both refused.
    for (double bad : {0.0, 100.0})
        luff.SetLuffPointPos(1, bad);
    // The first and last positions are fixed at 0 and 100 per cent, so these two calls change
    // nothing.
    luff.SetLuffPointPos(0, 40.0);
    luff.SetLuffPointPos(4, 40.0);
    EXPECT_EQ(luff.GetLuffPointData(1).position, 25.0f);
    EXPECT_EQ(luff.GetLuffPointData(0).position, 0.0f);
    EXPECT_EQ(luff.GetLuffPointData(4).position, 100.0f);
    // An accepted move measures the depth again at once: at 10 per cent the bow is 10 sin(18
    // degrees), about 3.09.
    luff.SetLuffPointPos(1, 10.0);
    EXPECT_NEAR(luff.GetLuffPointData(1).depth, 10.0 * std::sin(modelunits::kPi * 0.1), 0.1);

    // The end points of the trace cannot be deleted, so indices 0 and 10 leave all 11 points; the
    // inner point 5 can go.
    luff.DeletePoint(0);
    luff.DeletePoint(10);
    EXPECT_EQ(luff.GetNumPoints(), 11);
    luff.DeletePoint(5);
    EXPECT_EQ(luff.GetNumPoints(), 10);
    // With the old point 5 gone, points 4 and 5 stand at y = 40 and 60. The new point is halfway
    // between them, well within 5 of the trace, and is inserted; the one at x = 500 is too far off
    // and is refused.
    EXPECT_TRUE(luff.AddPoint(Point2d(luff.GetImagePoint(4).x * 0.5 + luff.GetImagePoint(5).x * 0.5, 50.0), 5.0));
    EXPECT_EQ(luff.GetNumPoints(), 11);
    EXPECT_FALSE(luff.AddPoint(Point2d(500.0, 50.0), 5.0));
    int n = 0;
    // The caller owns the returned array. The trace's y comes back as z, so the samples run from z
    // = 0 to z = 100.
    std::unique_ptr<Point3d[]> sampled(luff.GetCurvePoints(n));
    ASSERT_NE(sampled, nullptr);
    EXPECT_EQ(sampled[0].z, 0.0);
    EXPECT_EQ(sampled[static_cast<size_t>(n - 1)].z, 100.0);
    SailSurfaceImageLuffCurve empty;
    EXPECT_EQ(std::unique_ptr<Point3d[]>(empty.GetCurvePoints(n)), nullptr);
}

TEST(SailSurfaceImageTest, TracedSectionsBecomeSectionParameters)
{
    PhotoMain m;
    SailSurfaceImageCurves photo(m.sail.get(), nullptr, CString(), SailSurfaceImageCurves::Sections);
    photo.UpdateAllSections();
    EXPECT_FALSE(photo.GetNeedsUpdate()) << "no curves: only the flag clears";

    // The foot traced tilted by 5 degrees; a straight trace at 30 % turned 20 degrees
    // the other way from it; a curved trace at 60 % turned 10 degrees.
    const double tilt = 5.0 * modelunits::kPi / 180.0;
    // Each arc point is turned about the origin, which is also the arc's first point, so the
    // foot's chord rises at exactly 5 degrees.
    std::vector<Point2d> foot;
    for (const Point2d& p : Arc(0.0, 0.0, 0.0, 8.0))
        foot.emplace_back(p.x * std::cos(tilt) - p.y * std::sin(tilt), p.x * std::sin(tilt) + p.y * std::cos(tilt));
    photo.AddCSectionCurve(foot, 0.0);
    // The foot's chord stands at +5 degrees, so a chord at -15 is 20 degrees away from it.
    const double back = -15.0 * modelunits::kPi / 180.0;
    photo.AddCSectionCurve({Point2d(0.0, 300.0), Point2d(100.0 * std::cos(back), 300.0 + 100.0 * std::sin(back))}, 0.3);
    // A rise of 100 tan(15 degrees) over a run of 100 puts the chord at +15, 10 degrees from the
    // foot's.
    photo.AddCSectionCurve(Arc(0.0, 600.0, 100.0 * std::tan(15.0 * modelunits::kPi / 180.0), 10.0), 0.6);
    photo.UpdateAllSections();
    EXPECT_FALSE(photo.GetNeedsUpdate());

    const std::vector<CSailSection*>& sections = photo.GetSections();
    EXPECT_EQ(sections[0]->GetTwist(), 0.0) << "the foot of a sail without sections below it";
    EXPECT_EQ(sections[1]->GetCamber(), 0.0);
    EXPECT_EQ(sections[1]->GetDraft(), 50.0);
    EXPECT_EQ(sections[1]->GetEntryA(), 0.0);
    EXPECT_EQ(sections[1]->GetExitA(), 0.0);
    EXPECT_NEAR(sections[1]->GetTwist(), 20.0, 1e-9) << "unsigned, measured from the foot's chord";
    EXPECT_NEAR(sections[2]->GetTwist(), 10.0, 1e-6);
    // The arc is 10 deep on a chord about 103.5 long, a little over 9 per cent when measured
    // square to the chord; the bounds leave room for the fit.
    EXPECT_GT(sections[2]->GetCamber(), 5.0);
    EXPECT_LT(sections[2]->GetCamber(), 20.0);
    // A straight trace still gets both Bezier halves. They meet at the middle of the chord, and
    // the first half's control points are spaced evenly along it, the second one a third of the
    // way to the join.
    const SimpleSectionCurve& straight = photo.GetCurves()[1];
    const Point3d mid = straight.GetBezierCurve1().GetControlPoint(3);
    EXPECT_NEAR(mid.x, 50.0 * std::cos(back), 1e-9);
    EXPECT_EQ(straight.GetBezierCurve2().GetControlPoint(0).x, mid.x);
    EXPECT_NEAR(straight.GetBezierCurve1().GetControlPoint(1).x, mid.x / 3.0, 1e-9);
}

TEST(SailSurfaceImageTest, SortingKeepsEqualPositionsInOrderAndMovesTheCurves)
{
    PhotoMain m;
    SailSurfaceImageCurves photo(m.sail.get(), nullptr, CString(), SailSurfaceImageCurves::Sections);
    const double positions[] = {0.6, 0.2, 0.6, 0.0};
    // The x of each trace is the number k it was added with, so a trace can be recognised after
    // sorting.
    for (int k = 0; k < 4; ++k)
        photo.AddCSectionCurve({Point2d(k, 0.0), Point2d(k, 1.0)}, positions[k]);
    EXPECT_TRUE(photo.GetSectionsNeedSorting());
    photo.SortSections();
    EXPECT_FALSE(photo.GetSectionsNeedSorting());
    // The expected order is 0.0 (k = 3), 0.2 (k = 1), then the two at 0.6 in the order they were
    // added, k = 0 before k = 2.
    const double expectedTrace[] = {3.0, 1.0, 0.0, 2.0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(photo.GetCurves()[static_cast<size_t>(k)].GetPoints()[0].x, expectedTrace[k]) << k;
        EXPECT_EQ(photo.GetSectionHeight(k), positions[static_cast<int>(expectedTrace[k])]);
    }
    // Indices outside the list read as 0 on either side.
    EXPECT_EQ(photo.GetSectionHeight(7), 0.0);
    EXPECT_EQ(photo.GetSectionCamber(-1), 0.0);

    EXPECT_EQ(photo.GetViewSelectedSection(), -1);
    photo.SetViewSelectedSection(2);
    EXPECT_EQ(photo.GetViewSelectedSection(), 2);
    // The arguments are the new place, the section and the point within its trace. Each trace has
    // only points 0 and 1, so the second call, for point 5, does nothing.
    photo.UpdateSectionPoint(Point2d(9.0, 9.0), 2, 1);
    photo.UpdateSectionPoint(Point2d(9.0, 9.0), 2, 5);
    EXPECT_EQ(photo.GetCurves()[2].GetPoints()[1].x, 9.0);
    EXPECT_TRUE(photo.GetCurves()[2].GetSelected());
    // Four curves have indices 0 to 3, so 4 is ignored. Deleting 0 removes the trace and its
    // section together, keeping the two lists the same length.
    photo.DeleteCurve(4);
    photo.DeleteCurve(0);
    EXPECT_EQ(photo.GetCurves().size(), 3u);
    EXPECT_EQ(photo.GetSections().size(), 3u);
}

TEST(SailSurfaceImageTest, PrintedSummaryOfSectionsAndOfALuff)
{
    PhotoMain m;
    // Only the name after the last separator is printed, for backslashes here and for slashes in
    // the luff's path below.
    SailSurfaceImageCurves photo(m.sail.get(), nullptr, CString("C:\\photos\\main 1.png"), SailSurfaceImageCurves::Sections);
    photo.SetDate(kPhotoDate);
    // The per cent sign must come out unchanged, so notes may not be used as a format string.
    photo.SetNotes(CString("50% reef"));
    photo.SetAwa(30.0);
    photo.SetAws(12.5);
    photo.AddCSectionCurve({Point2d(0, 0), Point2d(1, 0)}, 0.25);
    // The expected row is built from the section's own values: this test checks the layout, not
    // the fitting.
    const CSailSection& s = *photo.GetSections()[0];
    char row[200];
    std::snprintf(row, sizeof row, "%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\n", s.GetPosition(), s.GetCamber(), s.GetDraft(),
                  s.GetTwist(), s.GetEntryA(), s.GetExitA());
    // Without trim notes the Trim heading is left out, while Notes is printed even when empty, as
    // the luff below shows. The degree sign is the single byte B0, not UTF-8.
    EXPECT_EQ(std::string(photo.GetPrintInfo().GetString()),
              "main 1.png\n\nDate:\t16/12/2026\n\nNotes:\n\n50% reef\n\nAWA:\t30.00\tAWS:\t12.50\n\n"
              "Position(%)\tCamber(%)\tDraft(%)\tTwist(\xB0)\tEntry(\xB0)\tExit(\xB0)\n\n" +
                  std::string(row));

    SailSurfaceImageCurves luff(m.sail.get(), nullptr, CString("/photos/luff.jpg"), SailSurfaceImageCurves::Luff);
    luff.SetDate(COleDateTime());
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // The parts of an invalid date read as -1, and they are printed that way.
    luff.SetDate(invalid);
    luff.SetTrimNotes(CString("cunningham on"));
    // Two positions are just the ends, and without a trace their depths are 0.
    luff.GetLuffCurve().SetNumLuffPoints(2);
    EXPECT_EQ(std::string(luff.GetPrintInfo().GetString()),
              "luff.jpg\n\nDate:\t-1/-1/-1\n\nNotes:\n\n\n\nTrim:\n\ncunningham on\n\nAWA:\t0.00\tAWS:\t0.00\n\n"
              "Position(%)\tDepth(%)\n\n0.00\t0.00\n100.00\t0.00\n");
}

TEST(SailSurfaceImageTest, PicturesAreReadByTheirFileNamesBytes)
{
    testsupport::ScratchFolder folder;
    SailSurfaceImageCurves photo;
    // A name with a non-ASCII letter: its UTF-8 bytes reach the file system as they are.
    const std::string named = PngAt(folder, "Gro\xC3\x9Fsegel.png", 8, 6);
    ASSERT_TRUE(photo.LoadImageA(CString(named.c_str())));
    ASSERT_NE(photo.GetImageData(), nullptr);
    EXPECT_EQ(photo.GetImageData()->GetWidth(), 8u);
    // A successful load also records the location, byte for byte as it was given.
    EXPECT_EQ(std::string(photo.GetSailImageLocation().GetString()), named);

    // A failed load must leave the earlier picture, the same object, and its location in place.
    Gdiplus::Bitmap* kept = photo.GetImageData();
    EXPECT_FALSE(photo.LoadImageA(CString((folder / "missing.png").c_str())));
    EXPECT_EQ(photo.GetImageData(), kept);
    EXPECT_EQ(std::string(photo.GetSailImageLocation().GetString()), named);
}
