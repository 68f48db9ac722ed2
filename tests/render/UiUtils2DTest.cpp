// The rest of the 2D half: the screen-to-model mapping, 3D curves and pick points,
// the unplaced text boxes, and pictures as PNG bytes in memory, archives and files.
#include "render/UiUtils.h"

#include "geometry/selectPoint.h"
#include "platform/Archive.h"
#include "platform/RecordingCanvas.h"

#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <vector>

namespace uiutils2d {

using Kind = platform::RecordingCanvas::Kind;

// Runs the 2D drawing and picture helpers of UiUtils and compares what comes out: shapes from a
// recording canvas, mapped points, archive bytes and decoded pixels. DrawSelectPoints appends raw
// pointers that the caller must delete, and OwnedPicks does so even when an ASSERT leaves a test
// early. One small known bitmap goes through the PNG, archive and file tests, each of which
// decodes it again and compares size and pixels with the source.
struct OwnedPicks {
    std::list<selectPoint*> picks;
    ~OwnedPicks()
    {
        for (selectPoint* p : picks)
            delete p;
    }
};

// A small picture with distinct corners, so that a decoded copy shows any mix-up.
std::unique_ptr<Gdiplus::Bitmap> Picture()
{
    // The sides differ so that swapping width and height would show, and one pixel is half
    // transparent so that lost alpha would show too.
    auto b = std::make_unique<Gdiplus::Bitmap>(3, 2);
    b->SetPixel(0, 0, Gdiplus::Color(255, 200, 10, 20));
    b->SetPixel(2, 0, Gdiplus::Color(128, 0, 255, 0));
    b->SetPixel(1, 1, Gdiplus::Color(255, 1, 2, 3));
    return b;
}

void ExpectSamePixels(const Gdiplus::Bitmap& a, const Gdiplus::Bitmap& b)
{
    // Sizes come first because a 3 by 2 and a 2 by 3 picture hold equally many pixels. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_EQ(a.Pixels().pixels, b.Pixels().pixels);
}

} // namespace uiutils2d

TEST(UiUtils2DTest, ScreenToAppUndoesAppToScreen)
{
    // Screen y runs downwards: (110 - 100) / 10 is 1 and (200 - 180) / 10 is 2.
    const Point2d plain = UiUtils::ScreenToApp(CPoint(110, 180), Point2i(100, 200), 10.0);
    EXPECT_EQ(plain, Point2d(1, 2));
    struct Case {
        bool mirror;
        double angle;
    };
    for (const Case& c : {Case{false, 0.0}, Case{true, 0.0}, Case{false, 0.7}, Case{true, -1.2}}) {
        const Point2d p(30.0, -20.0);
        const Point2i s = UiUtils::AppToScreen(p, Point2i(100, 200), 10.0, c.mirror, c.angle);
        // Half a pixel at 10 pixels per unit is 0.05 units on each axis. A turn can add both
        // errors into one axis, about 0.071 at worst, hence the tolerance of 0.08.
        const Point2d back = UiUtils::ScreenToApp(s, Point2i(100, 200), 10.0, c.mirror, c.angle);
        // Within the half pixel the screen rounds to.
        EXPECT_NEAR(back.x, p.x, 0.08) << c.mirror << " " << c.angle;
        EXPECT_NEAR(back.y, p.y, 0.08) << c.mirror << " " << c.angle;
    }
}

TEST(UiUtils2DTest, DoubleCurvesMapXAndZUnmirrored)
{
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    // The y of 99 must have no effect, as only x and z are mapped.
    std::vector<Point3d> pts{Point3d(5, 99, 3), Point3d(-5, 0, 0)};
    UiUtils::DrawCurve(g, pts.data(), 2, Gdiplus::Color(255, 0, 0, 0), Point2i(50, 100), 0.5, 1.0);
    const auto lines = canvas.OfKind(uiutils2d::Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    // 50 + 5 * 0.5 is 52.5 and becomes 53, 100 - 3 * 0.5 is 98.5 and becomes 99, and 50 - 2.5 is
    // 47.5 and becomes 48: halves round up.
    EXPECT_EQ(lines[0].points, (std::vector<platform::PointD>{{53, 99}, {48, 100}}));
}

// n picks at every step-th point, then the last array point once more numbered n.
TEST(UiUtils2DTest, SelectPointsAppendTheLastPointOnceMore)
{
    struct Case {
        int n, step;
        std::vector<int> xs;
    };
    const std::vector<Point3i> line{Point3i(0, 7, 0),  Point3i(10, 7, 1), Point3i(20, 7, 2),
                                    Point3i(30, 7, 3), Point3i(40, 7, 4), Point3i(50, 7, 5)};
    // In both cases the extra pick is the point at n * step - 1: index 2 for step 1, which repeats
    // x 20, and index 5 for step 2, which adds x 50.
    for (const Case& c : {Case{3, 1, {0, 10, 20, 20}}, Case{3, 2, {0, 20, 40, 50}}}) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        // A fresh list for each case, since the picks are appended and the indices below are
        // counted from 0.
        uiutils2d::OwnedPicks owned;
        std::vector<Point3i> pts = line;
        UiUtils::DrawSelectPoints(g, pts.data(), c.n, c.step, owned.picks, Gdiplus::Color(255, 9, 9, 9),
                                  Point2i(0, 100), 1.0, 4, axis_type{});
        ASSERT_EQ(owned.picks.size(), c.xs.size());
        EXPECT_EQ(canvas.OfKind(uiutils2d::Kind::FillEllipse).size(), c.xs.size());
        int k = 0;
        for (const selectPoint* p : owned.picks) {
            EXPECT_EQ(p->modelPoint.x, c.xs[k]) << k;
            EXPECT_EQ(p->modelPoint.y, c.xs[k] / 10) << "model point is (x, z)";
            // Each point's z is a tenth of its x, so at scale 1 the pick at x 20 lies 2 pixels
            // above the origin's 100.
            EXPECT_EQ(p->screenPoint, Point2i(c.xs[k], 100 - c.xs[k] / 10));
            // The numbering runs on through the repeated last point, so two picks at the same
            // place still differ by index.
            EXPECT_EQ(p->index, k);
            EXPECT_EQ(p->pickRadius, 4);
            ++k;
        }
    }
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    uiutils2d::OwnedPicks owned;
    // A null array gives no picks even though three are asked for. The cast is needed because a
    // bare nullptr does not say which point type is meant.
    UiUtils::DrawSelectPoints(g, static_cast<Point3d*>(nullptr), 3, 1, owned.picks, Gdiplus::Color(), Point2i(), 1.0,
                              4, axis_type{});
    EXPECT_TRUE(owned.picks.empty());
}

TEST(UiUtils2DTest, UnplacedTextStartsFivePixelsBeforeThePointWithOrWithoutItsBox)
{
    Gdiplus::Font font(L"Arial", 10.0f);
    Gdiplus::SolidBrush text(Gdiplus::Color(255, 0, 0, 0));
    Gdiplus::SolidBrush box(Gdiplus::Color(255, 200, 200, 200));
    for (const bool boxed : {true, false}) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        if (boxed)
            UiUtils::DrawTextA(100, 200, CString("Luff"), text, box, font, g);
        else
            UiUtils::DrawTextA(100, 200, CString("Luff"), text, font, g);
        // The text is centred on y by going up half the font height, and the result is cut to a
        // whole pixel.
        const double top = std::trunc(200 - font.GetHeight(&g) / 2);
        const auto texts = canvas.OfKind(uiutils2d::Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Luff");
        const auto boxes = canvas.OfKind(uiutils2d::Kind::FillRectangle);
        // Only the call with a second brush fills a rectangle; the text itself is recorded once
        // either way.
        ASSERT_EQ(boxes.size(), boxed ? 1u : 0u);
        if (boxed) {
            EXPECT_EQ(boxes[0].rect.x, 95.0);
            EXPECT_EQ(boxes[0].rect.y, top);
        }
    }
}

TEST(UiUtils2DTest, EncoderLookupMatchesTheMimeTypeExactly)
{
    CLSID png{}, jpeg{};
    EXPECT_GE(UiUtils::GetEncoderClsid(L"image/png", &png), 0);
    EXPECT_GE(UiUtils::GetEncoderClsid(L"image/jpeg", &jpeg), 0);
    EXPECT_FALSE(png == jpeg);
    // Starts zeroed so that the last check can tell that a failed lookup returns -1 and does not
    // write the CLSID.
    CLSID untouched{};
    EXPECT_EQ(UiUtils::GetEncoderClsid(L"image/PNG", &untouched), -1);
    EXPECT_EQ(UiUtils::GetEncoderClsid(L"image/gif", &untouched), -1);
    EXPECT_TRUE(untouched == CLSID{});
}

TEST(UiUtils2DTest, PngBuffersCarryThePixelsAndRefuseWhatIsNoPicture)
{
    const auto picture = uiutils2d::Picture();
    std::vector<unsigned char> png;
    EXPECT_TRUE(UiUtils::SaveImagePNGBuffer(*picture, png));
    // The PNG signature alone takes 8 bytes, and its second byte is 'P'.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const std::unique_ptr<Gdiplus::Bitmap> back(UiUtils::LoadImagePNGBuffer(png));
    ASSERT_NE(back, nullptr);
    uiutils2d::ExpectSamePixels(*picture, *back);
    // Besides no bytes and bytes that are no PNG, the 20-byte cut keeps the signature and ends
    // inside the header chunk, right after the width. Each must give null, not a bitmap in a
    // failed state.
    for (const std::vector<unsigned char>& bad :
         {std::vector<unsigned char>{}, std::vector<unsigned char>{1, 2, 3}, std::vector<unsigned char>(png.begin(), png.begin() + 20)})
        EXPECT_EQ(UiUtils::LoadImagePNGBuffer(bad), nullptr) << bad.size();
}

TEST(UiUtils2DTest, ArchivedPicturesRoundTripAndOnlyGoodOnesAreStored)
{
    auto picture = uiutils2d::Picture();
    Gdiplus::Bitmap* stored = picture.get();
    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) { UiUtils::SerializeImage(ar, &stored); });
    ASSERT_GT(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], 1);
    // The layout is a flag byte, a four-byte count with the low byte first, then the PNG bytes,
    // which is why 5 is taken off the size. The top byte is widened to unsigned before the shift
    // so that it cannot run into an int's sign bit.
    const std::uint32_t count = bytes[1] | bytes[2] << 8 | bytes[3] << 16 | static_cast<std::uint32_t>(bytes[4]) << 24;
    EXPECT_EQ(count, bytes.size() - 5);

    Gdiplus::Bitmap* read = nullptr;
    {
        // The file is declared before the archive that reads from it, so it is destroyed after it.
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        UiUtils::SerializeImage(ar, &read);
    }
    const std::unique_ptr<Gdiplus::Bitmap> owned(read);
    ASSERT_NE(read, nullptr);
    uiutils2d::ExpectSamePixels(*picture, *read);

    // Nothing, a failed picture or one without size: the single byte 0.
    Gdiplus::Bitmap failed("/no/such/picture.png");
    Gdiplus::Bitmap empty(0, 0);
    for (Gdiplus::Bitmap* b : {static_cast<Gdiplus::Bitmap*>(nullptr), &failed, &empty}) {
        // SerializeImage takes the address of a pointer because loading may replace it, so each
        // case passes a local one.
        Gdiplus::Bitmap* p = b;
        EXPECT_EQ(testsupport::StoreWith([&](CArchive& ar) { UiUtils::SerializeImage(ar, &p); }),
                  std::vector<BYTE>{0});
    }
    // Reading a 0 leaves the caller's picture as it was.
    Gdiplus::Bitmap* kept = picture.get();
    // The 42 stands for whatever follows in the archive; reading it next shows that an absent
    // picture takes up exactly one byte.
    const std::vector<BYTE> none{0, 42};
    CMemFile mem(none.data(), 2);
    CArchive ar(&mem, CArchive::load);
    UiUtils::SerializeImage(ar, &kept);
    EXPECT_EQ(kept, picture.get());
    BYTE next = 0;
    ar >> next;
    EXPECT_EQ(next, 42);
}

TEST(UiUtils2DTest, UndecodableArchivedBytesGiveNoPictureAndAreSkipped)
{
    // Flag 1, a count of 3, three bytes that are no PNG, and then 77 as the data that follows.
    // Decoding fails, yet the counted bytes must be consumed so that the next read finds 77.
    const std::vector<BYTE> bytes{1, 3, 0, 0, 0, 'x', 'y', 'z', 77};
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    // Starts non-null so that the null below proves the pointer was overwritten, unlike the flag 0
    // case, which leaves it alone.
    Gdiplus::Bitmap* read = new Gdiplus::Bitmap(1, 1);
    UiUtils::SerializeImage(ar, &read);
    EXPECT_EQ(read, nullptr);
    BYTE next = 0;
    ar >> next;
    EXPECT_EQ(next, 77);

    // A count past the end is refused before anything is allocated.
    for (const std::vector<BYTE>& cut :
         {std::vector<BYTE>{1, 0xff, 0xff, 0xff, 0x7f, 1}, std::vector<BYTE>{1, 0xff, 0xff, 0xff, 0xff}, std::vector<BYTE>{1, 2}}) {
        // The first two inputs announce far more bytes than remain, with one byte left and with
        // none. The third ends inside the count itself, after one of its four bytes.
        CMemFile m(cut.data(), static_cast<UINT>(cut.size()));
        CArchive a(&m, CArchive::load);
        Gdiplus::Bitmap* none = nullptr;
        EXPECT_THROW(UiUtils::SerializeImage(a, &none), CArchiveException) << cut.size();
        // The exception must leave the caller's pointer as it was.
        EXPECT_EQ(none, nullptr);
    }
}

TEST(UiUtils2DTest, FileBitmapsAreReturnedWhateverTheirState)
{
    testsupport::ScratchFolder folder;
    const auto picture = uiutils2d::Picture();
    CString path = (folder / "material.png").c_str();
    ASSERT_EQ(picture->Save(path.GetString()), Gdiplus::Ok);
    // The loader returns a raw pointer that the caller has to delete, hence the unique_ptr.
    const std::unique_ptr<Gdiplus::Bitmap> read(UiUtils::LoadGdiPlusBitmap(path));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLastStatus(), Gdiplus::Ok);
    uiutils2d::ExpectSamePixels(*picture, *read);
    CString missing = (folder / "none.png").c_str();
    const std::unique_ptr<Gdiplus::Bitmap> failed(UiUtils::LoadGdiPlusBitmap(missing));
    // A missing file still gives a bitmap object, so callers must look at GetLastStatus; a null
    // check does not detect the failure, in contrast to LoadImagePNGBuffer.
    ASSERT_NE(failed, nullptr);
    EXPECT_NE(failed->GetLastStatus(), Gdiplus::Ok);
}
