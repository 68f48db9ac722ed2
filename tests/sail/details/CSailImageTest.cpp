// Pictures on a sail: construction and copies, the bitmap and its texture, and the
// records with and without the embedded picture, old forms included.
#include "sail/details/CSailImage.h"

#include "platform/Archive.h"
#include "platform/GdiPlus.h"
#include "platform/ImageFile.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "geometry/Point3d.h"
#include "render/Texture2D.h"
#include "sail/CBasicSail.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/GlFixture.h"
#include "support/Handles.h"
#include "support/ScratchFolder.h"
#include "support/SurfaceTestSupport.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <list>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using testsupport::StoreWith;
using testsupport::WriteClassRecord;

// A 3 x 2 picture: opaque white, fully transparent red, opaque (10, 20, 30) and three
// opaque black pixels.
std::string WritePicture(const std::string& folder, const char* name = "logo.png")
{
    platform::RgbaImage image(3, 2);
    const std::uint8_t px[][4] = {{255, 255, 255, 255}, {255, 0, 0, 0}, {10, 20, 30, 255}};
    for (int i = 0; i < 3; ++i)
        std::memcpy(image.At(i, 0), px[i], 4);
    // Only alpha is written in the second row, so its black comes from the zero colour bytes that
    // a new image starts with.
    for (int i = 0; i < 3; ++i)
        image.At(i, 1)[3] = 255;
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(platform::SaveImageFile(path.c_str(), image));
    return path;
}

// Runs the picture's own Serialize into memory and returns the bytes, so that tests can compare
// records or splice them. The embed flag decides whether a bitmap part follows the plain record.
std::vector<BYTE> StorePicture(CSailImage& picture, bool embed)
{
    return StoreWith([&](CArchive& ar) { picture.Serialize(ar, nullptr, embed); });
}

// Reads a record back through the same Serialize. The embed flag must match the one used for
// storing, or the reader would leave or expect a bitmap part. With an empty archivePath the
// archive gets no path.
void LoadPicture(CSailImage& picture, const std::vector<BYTE>& bytes, bool embed, const std::string& archivePath = "")
{
    // The archive is declared after the memory file it reads from, so it is destroyed first and
    // never outlives it.
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    // The path must be set before Serialize, which uses its folder while it looks for a picture
    // file that is not at its stored place.
    if (!archivePath.empty())
        ar.SetFilePath(archivePath.c_str());
    picture.Serialize(ar, nullptr, embed);
}

TEST(CSailImageTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailImage picture;
    EXPECT_EQ(StorePicture(picture, false), testsupport::Golden("sail/CSailImage_default.bin"));
    // With the embed flag and no bitmap, one byte 0 more.
    std::vector<BYTE> embedded = testsupport::Golden("sail/CSailImage_default.bin");
    // The extra byte is the flag that says whether a bitmap follows; 0 ends the record there.
    embedded.push_back(0);
    EXPECT_EQ(StorePicture(picture, true), embedded);
    // The old form: the window's class record, the twelve placement fields, no angle.
    EXPECT_EQ(StoreWith([&](CArchive& ar) { picture.SerializeOld(ar); }),
              testsupport::Golden("sail/CSailImage_old_default.bin"));
}

TEST(CSailImageTest, TextureShowsThePictureAtThreeQuartersKeepingAlpha)
{
    testsupport::ScratchFolder folder;
    CSailImage picture;
    picture.SetFile(WritePicture(folder.Path()).c_str());
    // The ratio is width over height of the bitmap in pixels: 3 / 2.
    EXPECT_DOUBLE_EQ(picture.GetAspectRatio(), 1.5);
    const Texture2D* t = picture.GetTexture();
    ASSERT_NE(t, nullptr);
    // The 3-wide picture fills the corner of a texture 4 wide; the rest stays clear.
    ASSERT_EQ(t->GetWidth(), 4);
    // Four bytes a texel, colours at three quarters and cut to whole numbers: 255 gives 191.25, so
    // 191; 10 gives 7.5, so 7; 30 gives 22.5, so 22. Alpha is copied unscaled, and the transparent
    // red keeps its 191, so colour is not multiplied by alpha.
    const std::uint8_t* d = t->GetData();
    EXPECT_EQ(std::vector<int>(d, d + 16),
              (std::vector<int>{191, 191, 191, 255, 191, 0, 0, 0, 7, 15, 22, 255, 0, 0, 0, 0}));
    // The second row starts after 4 texels x 4 bytes = 16 bytes, the padded width and not the
    // picture's 3. Its first pixel is opaque black.
    EXPECT_EQ(std::vector<int>(d + 16, d + 20), (std::vector<int>{0, 0, 0, 255}));
}

TEST(CSailImageTest, MissingFileLeavesAnEmptyBitmapAndTexture)
{
    CSailImage picture;
    picture.SetFile("/nowhere/at/all.png");
    // A file that can't be read still yields a bitmap object, of width 0. Callers must therefore
    // test the size and not just the pointer, and the ratio is 0 instead of a division by a zero
    // height.
    ASSERT_NE(picture.GetImageData(), nullptr);
    EXPECT_EQ(picture.GetImageData()->GetWidth(), 0u);
    EXPECT_EQ(picture.GetAspectRatio(), 0.0);
    // Textures have power-of-two sides: the empty picture's is one clear texel.
    ASSERT_NE(picture.GetTexture(), nullptr);
    EXPECT_EQ(picture.GetTexture()->GetDim(), Point2i(1, 1));
}

TEST(CSailImageTest, ConstructorsFillTheSetTheirModeNames)
{
    // Only the address matters here: the constructor stores it and the test compares it. It points
    // at no object, so nothing in this test may call through it.
    CBasicSail* const sail = reinterpret_cast<CBasicSail*>(0x10);
    // The getters' bool picks the set: true the absolute one, false the relative one. Given a
    // sail, the constructor mixes them: the position goes to the relative set with its fraction,
    // the offset to the absolute set as a whole number, 1234.9 becoming 1234.
    const CSailImage onSail(sail, 33.5, 1234.9, "K");
    EXPECT_EQ(onSail.GetLuffPosition(false), 33.5);
    EXPECT_EQ(onSail.GetLuffOffset(true), 1234.0);
    EXPECT_EQ(onSail.GetLuffOffset(false), 0.0);
    EXPECT_EQ(onSail.GetSail(), sail);
    EXPECT_FALSE(onSail.GetAbsRel());
    // Both values go to the absolute set and are cut towards zero, so 5000.7 gives 5000 and -20.5
    // gives -20, not -21. The relative set stays at 0 until a calculation fills it.
    const CSailImage absolute(true, 5000.7, -20.5, "K");
    EXPECT_EQ(absolute.GetLuffPosition(true), 5000.0);
    EXPECT_EQ(absolute.GetLuffOffset(true), -20.0);
    EXPECT_EQ(absolute.GetLuffPosition(false), 0.0);
    // Relative values are percentages and keep their fractions.
    const CSailImage relative(false, 50.5, 10.25, "K");
    EXPECT_EQ(relative.GetLuffPosition(false), 50.5);
    EXPECT_EQ(relative.GetLuffOffset(false), 10.25);
    EXPECT_EQ(CSailImage().GetCharacter(), CString("I"));
}

TEST(CSailImageTest, CopyReloadsItsBitmapFromTheFileAndIsDirty)
{
    testsupport::ScratchFolder folder;
    CSailImage picture;
    picture.SetFile(WritePicture(folder.Path()).c_str());
    picture.SetPlacementAbsolute(1, 2, 3, 4);
    picture.SetAngle(0.5);
    picture.SetLockedAspectRatio(true);
    // The flag is cleared so that a dirty copy can't be explained by a dirty source.
    picture.SetDirty(false);
    const CSailImage copy(picture);
    EXPECT_TRUE(copy.IsDirty());
    // The lock on the aspect ratio is not copied, though placement and angle are.
    EXPECT_FALSE(copy.GetLockedAspectRatio());
    EXPECT_EQ(copy.GetWidth(true), 3.0);
    EXPECT_EQ(copy.GetAngle(), 0.5);
    ASSERT_NE(copy.GetTexture(), nullptr);
    // The two pointers differ: the copy builds a texture of its own and does not share the
    // source's.
    EXPECT_NE(copy.GetTexture(), picture.GetTexture());
    EXPECT_EQ(copy.GetTexture()->GetWidth(), 4);
}

TEST(CSailImageTest, EmbeddedBitmapTravelsOnlyWhenBothSidesAskForIt)
{
    testsupport::ScratchFolder folder;
    CSailImage picture;
    picture.SetFile(WritePicture(folder.Path()).c_str());
    picture.SetAngle(0.25);
    const std::vector<BYTE> plain = StorePicture(picture, false);
    const std::vector<BYTE> embedded = StorePicture(picture, true);
    // After the plain record come the flag byte and a four-byte count, 5 bytes in all, and then
    // the PNG data, so the embedded form must be longer than plain + 5.
    ASSERT_GT(embedded.size(), plain.size() + 5);
    EXPECT_EQ(std::vector<BYTE>(embedded.begin(), embedded.begin() + static_cast<long>(plain.size())), plain);
    EXPECT_EQ(embedded[plain.size()], 1);

    // With the file gone, the pixels read back can only have come from the record.
    std::filesystem::remove(picture.GetFile().GetString());
    CSailImage read;
    LoadPicture(read, embedded, true);
    EXPECT_EQ(read.GetAngle(), 0.25);
    ASSERT_NE(read.GetImageData(), nullptr);
    EXPECT_EQ(read.GetImageData()->Pixels().pixels, picture.GetImageData()->Pixels().pixels);
    // The texture is made only from a file.
    EXPECT_EQ(read.GetTexture(), nullptr);
}

TEST(CSailImageTest, PngCountBelowZeroOrPastTheEndRaisesAndKeepsTheBitmap)
{
    testsupport::ScratchFolder folder;
    CSailImage picture;
    picture.SetFile(WritePicture(folder.Path()).c_str());
    const std::vector<BYTE> plain = StorePicture(picture, false);
    // The first count is negative; the second, 1073741824, is far more than the bytes left in the
    // archive. Both have to be refused before the object is changed.
    for (const int count : {-1, 1 << 30}) {
        std::vector<BYTE> bad = StorePicture(picture, true);
        // The count sits just after the flag byte, hence the + 1. A change to the record's layout
        // would make this overwrite something else.
        std::memcpy(bad.data() + plain.size() + 1, &count, sizeof count);
        CSailImage read;
        // The reader starts with a bitmap and an angle of its own, so that the checks after the
        // throw can tell kept state from state that was half read.
        read.SetFile(picture.GetFile());
        read.SetAngle(0.9);
        Gdiplus::Bitmap* before = read.GetImageData();
        EXPECT_THROW(LoadPicture(read, bad, true), CArchiveException) << count;
        EXPECT_EQ(read.GetImageData(), before);
        // Nothing of the broken record is taken.
        EXPECT_EQ(read.GetAngle(), 0.9);
    }
}

TEST(CSailImageTest, OlderSchemasReadIntoTheSameObject)
{
    // Writes the twelve placement fields in record order, absolute and relative values
    // interleaved. The literal types matter: 3000 goes out as an int and 10.0 as a double, so
    // adding or dropping a decimal point would shift all that follows.
    const auto placement = [](CArchive& ar) {
        ar << 12.5 << 3000 << CString("Q") << 40000 << 7.5 << 10.0 << 20.0 << 5000 << 6000 << true
           << CString("/nowhere/x.png") << true;
    };
    struct Case {
        UINT schema;
        double angle;
    };
    // Schema 1 ends before the angle, so the reader must leave 0.0. From schema 2 on the angle
    // follows the placement, and schema 3 alone has one more bool after it.
    for (const Case c : {Case{1, 0.0}, Case{2, 0.3}, Case{3, 0.3}, Case{4, 0.3}}) {
        CSailImage read;
        LoadPicture(read, StoreWith([&](CArchive& ar) {
                        WriteClassRecord(ar, "CSailImage", c.schema);
                        placement(ar);
                        if (c.schema >= 2)
                            ar << 0.3;
                        if (c.schema == 3)
                            ar << true;
                        ar << 77; // what follows the record
                    }),
                    false);
        EXPECT_EQ(read.GetLuffPosition(false), 12.5) << c.schema;
        EXPECT_EQ(read.GetLuffOffset(true), 3000.0);
        EXPECT_EQ(read.GetCharacter(), CString("Q"));
        EXPECT_EQ(read.GetLuffPosition(true), 40000.0);
        EXPECT_EQ(read.GetLuffOffset(false), 7.5);
        EXPECT_EQ(read.GetWidth(false), 10.0);
        EXPECT_EQ(read.GetHeight(false), 20.0);
        EXPECT_EQ(read.GetWidth(true), 5000.0);
        EXPECT_EQ(read.GetHeight(true), 6000.0);
        EXPECT_TRUE(read.GetSide());
        EXPECT_TRUE(read.GetAbsRel());
        EXPECT_EQ(read.GetAngle(), c.angle);
    }
}

TEST(CSailImageTest, MissingFileIsSoughtBesideTheArchiveThenByItsBareName)
{
    testsupport::ScratchFolder beside, work;
    WritePicture(beside.Path(), "beside.png");
    WritePicture(work.Path(), "bare.png");
    // Makes a record that names a file which need not exist: SetFile keeps the name even when
    // loading fails.
    const auto stored = [](const char* file) {
        CSailImage p;
        p.SetFile(file);
        return StorePicture(p, false);
    };
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The bare-name search looks in the current directory, so the test moves there. This is
    // process-wide state; it is put back before the checks.
    std::filesystem::current_path(work.Path());
    CSailImage a, b, c;
    LoadPicture(a, stored("C:\\Sails\\beside.png"), false, beside.Path() + "/design.sail");
    LoadPicture(b, stored("C:\\Sails\\bare.png"), false, beside.Path() + "/design.sail");
    LoadPicture(c, stored("C:\\Sails\\gone.png"), false, beside.Path() + "/design.sail");
    std::filesystem::current_path(cwd);
    // The three outcomes: a is found in the archive's folder and takes that path; b is not there,
    // but its bare name is found in the current directory; c is found nowhere and keeps its stored
    // name. The folder part has to be split off at backslashes.
    EXPECT_EQ(a.GetFile(), CString((beside.Path() + "/beside.png").c_str()));
    EXPECT_EQ(a.GetImageData()->GetWidth(), 3u);
    EXPECT_EQ(std::filesystem::path(b.GetFile().GetString()).filename(), "bare.png");
    EXPECT_EQ(c.GetFile(), CString("C:\\Sails\\gone.png"));
}

} // namespace

namespace {

// A main on a flat sheet, so that its cross cuts lie on a surface.
struct FlatImageMain {
    CBasicSail sail;
    // The luff length is also the height of the outline, so a percentage of the luff and a height
    // on the surface agree: 40 of 1000000 is 400000.
    explicit FlatImageMain(int luff = 1000000)
    {
        testsails::MakeSail(sail, CBasicSail::Main, luff, 400000);
        surfacetest::Outline o;
        o.width = 400000.0;
        o.height = luff;
        o.leechRake = 0.35;
        surfacetest::Build(sail.GetSurface(0.0), 4, o, surfacetest::Flat(0.0));
    }
    // Returns the cross cut at p percent of the luff. The sail hands over a new array and its
    // count through n; the unique_ptr frees it after the copy, and a null array becomes an empty
    // vector.
    std::vector<Point3i> Cut(double p)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> pts(sail.GetCrossCutPoints(p, p, n));
        return pts ? std::vector<Point3i>(pts.get(), pts.get() + n) : std::vector<Point3i>();
    }
};

TEST(CSailImageTest, RelativeToAbsoluteTruncatesAfterFormingTheFraction)
{
    struct Case {
        int luff;
        double p;
        int expected;
    };
    // 999 x 0.25 = 249.75 is cut to 249. For 57 of 100, 57 / 100 is formed first and 0.57 x 100
    // falls just below 57 in a double, giving 56; multiplying before dividing would give 57.
    for (const Case c : {Case{999, 25.0, 249}, Case{100, 57.0, 56}}) {
        CBasicSail sail;
        testsails::MakeSail(sail, CBasicSail::Main, c.luff, 400000);
        CSailImage picture(false, c.p, 0.0, "I");
        picture.CalculateFromRelative(&sail);
        EXPECT_EQ(picture.GetLuffPosition(true), c.expected) << c.luff << " " << c.p;
    }
}

TEST(CSailImageTest, SetsFollowEachOtherAgainstTheLuffAndTheCrossCut)
{
    FlatImageMain m;
    const std::vector<Point3i> cut = m.Cut(40.0);
    ASSERT_GE(cut.size(), 2u);
    // This is the length that offset and width percentages refer to; position and height refer to
    // the luff. The cast is there because SumLength takes a non-const pointer.
    const double c = GeomUtil::SumLength(const_cast<Point3i*>(cut.data()), static_cast<int>(cut.size()));
    CSailImage picture;
    picture.SetPlacementRelative(40.0, 25.0, 10.0, 5.0);
    // False computes the absolute set from the relative one: position 40% and height 5% of 1000000
    // give 400000 and 50000, while offset and width are cut to whole numbers from 25% and 10% of
    // the cut at 40%.
    picture.Calculate(false, &m.sail);
    EXPECT_EQ(picture.GetLuffPosition(true), 400000.0);
    EXPECT_EQ(picture.GetLuffOffset(true), static_cast<int>(25.0 * c / 100.0));
    EXPECT_EQ(picture.GetWidth(true), static_cast<int>(10.0 * c / 100.0));
    EXPECT_EQ(picture.GetHeight(true), 50000.0);
    EXPECT_FALSE(picture.GetAbsRel());

    picture.SetPlacementAbsolute(400000, 20000, 30000, 10000);
    // True goes the other way, and the flag read by GetAbsRel follows the argument. Height 10000
    // of 1000000 is 1.0%.
    picture.Calculate(true, &m.sail);
    EXPECT_TRUE(picture.GetAbsRel());
    EXPECT_DOUBLE_EQ(picture.GetLuffPosition(false), 40.0);
    EXPECT_DOUBLE_EQ(picture.GetLuffOffset(false), 20000 / c * 100.0);
    EXPECT_DOUBLE_EQ(picture.GetWidth(false), 30000 / c * 100.0);
    EXPECT_DOUBLE_EQ(picture.GetHeight(false), 1.0);

    // Width and height: the other set follows, the other dimension stays.
    picture.SetSail(&m.sail);
    picture.SetWidth(true, 40000.0);
    EXPECT_DOUBLE_EQ(picture.GetWidth(false), 40000 / c * 100.0);
    EXPECT_EQ(picture.GetHeight(true), 10000.0);
    EXPECT_DOUBLE_EQ(picture.GetDisplayAspectRatio(&m.sail), 4.0);
    // The width is kept and the height derived from it: 40000 / 2.0 = 20000, which is 2% of the
    // luff. Before that the ratio was 40000 / 10000 = 4.
    picture.SetAspectRatioFromWidth(2.0, &m.sail);
    EXPECT_EQ(picture.GetHeight(true), 20000.0);
    EXPECT_DOUBLE_EQ(picture.GetHeight(false), 2.0);
}

TEST(CSailImageTest, PointAtAnOffsetWalksTheCutAndRunsOnPastItsEnd)
{
    FlatImageMain m;
    const std::vector<Point3i> cut = m.Cut(50.0);
    ASSERT_GE(cut.size(), 2u);
    // Zero and negative offsets both give the first point of the cut; nothing is extended ahead of
    // the luff end.
    EXPECT_EQ(CSailImage::GetPoint3d(&m.sail, 50.0, 0.0), cut.front());
    EXPECT_EQ(CSailImage::GetPoint3d(&m.sail, 50.0, -5.0), cut.front());
    const double first = (Point3d(cut[1]) - Point3d(cut[0])).norm();
    EXPECT_EQ(CSailImage::GetPoint3d(&m.sail, 50.0, first / 2), GeomUtil::PointOnVectorLen(cut[0], cut[1], first / 2));
    const double total = GeomUtil::SumLength(const_cast<Point3i*>(cut.data()), static_cast<int>(cut.size()));
    const size_t k = cut.size() - 1;
    // The offset overruns the cut by 1000. The expected point lies on the line of the last
    // segment, with the overrun passed as a negative length.
    EXPECT_EQ(CSailImage::GetPoint3d(&m.sail, 50.0, total + 1000.0),
              GeomUtil::PointOnVectorLen(cut[k - 1], cut[k], -1000.0));
}

TEST(CSailImageTest, DisplayRatioFallsBackToTheBitmapWithoutAHeight)
{
    testsupport::ScratchFolder folder;
    FlatImageMain m;
    // This constructor leaves width and height at 0, so no placed ratio can be formed and the
    // bitmap's 3 / 2 is used.
    CSailImage picture(true, 300000.0, 1000.0, "I");
    picture.SetFile(WritePicture(folder.Path()).c_str());
    EXPECT_DOUBLE_EQ(picture.GetDisplayAspectRatio(&m.sail), 1.5);
}

} // namespace

namespace {

using Kind = platform::RecordingCanvas::Kind;

struct PlacedPicture {
    FlatImageMain m;
    CSailImage picture{true, 400000.0, 100000.0, "I"};
    Point3i centre;
    PlacedPicture()
    {
        picture.SetPlacementAbsolute(400000, 100000, 20000, 10000);
        // GetPoint3d wants the position in percent, so the absolute 400000 on a luff of 1000000 is
        // given as 40.0. Both must change together.
        centre = CSailImage::GetPoint3d(&m.sail, 40.0, 100000.0);
    }
};

TEST(CSailImageTest, MeshOutputIsTwoLinesFromTheCentre)
{
    struct Recorder : MeshWriter {
        std::vector<std::pair<Point3d, Point3d>> lines;
        // Polylines are dropped, so the count checked below is of WriteLine calls alone.
        void WritePolyLine(Point3i*, int) override {}
        void WriteLine(Point3d a, Point3d b) override { lines.emplace_back(a, b); }
    } writer;
    PlacedPicture p;
    p.picture.DrawMesh(writer, &p.m.sail);
    ASSERT_EQ(writer.lines.size(), 2u);
    const Point3d c(p.centre);
    EXPECT_EQ(writer.lines[0].first, c);
    EXPECT_EQ(writer.lines[0].second, c + Point3d(5000, 0, 0));
    EXPECT_EQ(writer.lines[1].second, c + Point3d(0, 0, 5000));
}

TEST(CSailImageTest, SideViewDrawsCrossOutlineBitmapAndHandlesOtherViewsNothing)
{
    testsupport::ScratchFolder folder;
    PlacedPicture p;
    p.picture.SetFile(WritePicture(folder.Path()).c_str());
    const Point2i origin(500, 1200);
    const double scale = 0.001;
    // Model to screen, rounded to the nearest pixel. Screen y grows downwards, so z is subtracted:
    // 10000 at scale 0.001 lies 10 pixels above the origin, at 1190. Mirroring changes the sign of
    // x only.
    const auto screen = [&](double x, double z, bool mirror) {
        return platform::PointD{std::floor(origin.x + x * (mirror ? -scale : scale) + 0.5),
                                std::floor(origin.y - z * scale + 0.5)};
    };
    {
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        std::list<selectPoint*> handles;
        p.picture.Draw(&dc, ViewAxisType_t{2}, origin, scale, &p.m.sail, 4, handles);
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 2u);
        // 0xFF0000 is a COLORREF: blue.
        EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 0, 255, 255}));
        const platform::PointD c = screen(p.centre.x, p.centre.z, false);
        EXPECT_EQ(lines[0].points, (std::vector<platform::PointD>{{c.x, c.y - 5}, {c.x, c.y + 5}}));
        ASSERT_EQ(handles.size(), 1u);
        EXPECT_EQ(handles.front()->objectType, object_type{5});
        EXPECT_EQ(handles.front()->axis, axis_type{1});
        EXPECT_EQ(handles.front()->pickRadius, 5);
        // Draw allocates the handles and leaves them to the caller, so each block frees its own
        // list.
        testsupport::FreeHandles(handles);
    }
    for (const bool mirror : {false, true}) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> handles;
        p.picture.Draw(g, ViewAxisType_t{2}, origin, scale, &p.m.sail, 4, &handles, true, true, mirror);
        const auto images = canvas.OfKind(Kind::Image);
        ASSERT_EQ(images.size(), 1u);
        const double sx = mirror ? -scale : scale;
        // Drawn at left origin.x + int((cx - width) sx), 2 width sx wide: a mirrored
        // view draws it with a negative width. The canvas moves it by half a pixel to
        // pixel edges.
        const int left = origin.x + static_cast<int>((p.centre.x - 20000) * sx);
        EXPECT_EQ(images[0].rect.x + 0.5, left);
        EXPECT_EQ(images[0].rect.width, mirror ? -40.0 : 40.0);
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 6u); // the cross and the four sides
        // The outline starts at the upper left corner. Width and height are measured from the
        // centre, so the picture spans 40000 by 20000 in all.
        EXPECT_EQ(lines[2].points[0], screen(p.centre.x - 20000, p.centre.z + 10000, mirror));
        EXPECT_EQ(lines[2].points[1], screen(p.centre.x + 20000, p.centre.z + 10000, mirror));
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(handles.back()->subIndex, 1);
        EXPECT_EQ(handles.back()->objectType, object_type{8});
        // Only x is compared, which is why the z passed to screen can be 0.
        EXPECT_EQ(handles.back()->screenPoint.x, screen(p.centre.x + 20000, 0, mirror).x);
        testsupport::FreeHandles(handles);
    }
    // Other views draw nothing and add no handles.
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    CDC dc(&canvas);
    std::list<selectPoint*> handles;
    p.picture.Draw(g, ViewAxisType_t{1}, origin, scale, &p.m.sail, 4, &handles, true, true, false);
    p.picture.Draw(&dc, ViewAxisType_t{1}, origin, scale, &p.m.sail, 4, handles);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(handles.empty());
}

TEST(CSailImageTest, SizeDragIsTakenInThePicturesOwnAxesAndUnmirrored)
{
    PlacedPicture p;
    const Point2i origin(500, 1200);
    // One pixel a model unit, so that the screen point holds the dragged point exactly.
    const double scale = 1.0;
    struct Case {
        double angle;
        bool mirror;
        int width, height;
    };
    // The dragged point lies 30000 aft of and 12000 above the centre.
    for (const Case c : {Case{0.0, false, 30000, 12000}, Case{0.0, true, 30000, 12000},
                         Case{modelunits::kHalfPi, false, -12000, 30000}}) {
        p.picture.SetAngle(c.angle);
        const double sx = c.mirror ? -scale : scale;
        selectPoint handle(Point2i(static_cast<int>(std::floor(origin.x + (p.centre.x + 30000) * sx + 0.5)),
                                   static_cast<int>(std::floor(origin.y - (p.centre.z + 12000) * scale + 0.5))),
                           Point2d(0, 0), 5, 0, axis_type{1}, object_type{8}, 1);
        // The previous case changed the size, so placement and dirty flag are reset before each
        // drag.
        p.picture.SetPlacementAbsolute(400000, 100000, 20000, 10000);
        p.picture.SetDirty(false);
        p.picture.UpdateUI(&handle, origin, scale, &p.m.sail, c.mirror, 0.0);
        EXPECT_NEAR(p.picture.GetWidth(true), c.width, 1.0) << c.angle << " " << c.mirror;
        EXPECT_NEAR(p.picture.GetHeight(true), c.height, 1.0);
        EXPECT_TRUE(p.picture.IsDirty());
    }
}

TEST(CSailImageTest, MoveDragPlacesTheCentreByScreenHeight)
{
    PlacedPicture p;
    const Point2i origin(500, 1200);
    const double scale = 0.001;
    const int yt = origin.y - static_cast<int>(std::floor(p.m.sail.GetOrigin(MAST_MAX_BEND).z * scale + 0.5));
    const int yh = origin.y - static_cast<int>(std::floor(p.m.sail.GetHead(false, MAST_MAX_BEND).z * scale + 0.5));
    // The handle is put a quarter of the way from the origin's screen height to the head's. Its
    // last argument, 0, makes this a move; the size drag uses 1.
    selectPoint handle(Point2i(600, yt + (yh - yt) / 4), Point2d(0, 0), 5, 0, axis_type{1}, object_type{8}, 0);
    p.picture.UpdateUI(&handle, origin, scale, &p.m.sail, false, 0.0);
    // The same integer division as in the handle's point is repeated, so the expected share fits
    // the pixel really used. With yh - yt = -1000 the quarter is -250 and q is 25.
    const double q = static_cast<double>((yh - yt) / 4) / (yh - yt) * 100.0;
    EXPECT_EQ(p.picture.GetLuffPosition(true), static_cast<int>(p.m.sail.GetLuffLength() * q / 100.0));
    // The relative position is worked back from the truncated absolute one, so it can differ
    // slightly from q.
    EXPECT_DOUBLE_EQ(p.picture.GetLuffPosition(false), p.picture.GetLuffPosition(true) / p.m.sail.GetLuffLength() * 100.0);
}

} // namespace

namespace {

// A 3 x 3 grid over x and z from 0 to 200 (node (row i, column j) at j x 3 + i), the
// picture a plain green square; the view shows x across and z up, 0 to 200 each.
class PictureGridGlTest : public GlTest {
protected:
    // Declared before the picture, so the folder is destroyed after it.
    testsupport::ScratchFolder folder;
    CSailImage picture;
    std::vector<Point3i> grid;

    void SetUp() override
    {
        GlTest::SetUp();
        // A skip in the base SetUp does not end this function, and the GL calls below need the
        // context.
        if (IsSkipped())
            return;
        platform::RgbaImage green(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                green.At(x, y)[1] = 255;
                green.At(x, y)[3] = 255;
            }
        const std::string path = folder.Path() + "/green.png";
        ASSERT_TRUE(platform::SaveImageFile(path.c_str(), green));
        picture.SetFile(path.c_str());
        // The column runs in the outer loop, which gives the order draw_image expects: index 7 is
        // column 2, row 1, at (200, 0, 100).
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                grid.emplace_back(100 * j, 0, 100 * i);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 200.0, 0.0, 200.0, -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The turn maps model z to the view's y and model y to its depth, so the flat grid fills
        // the 200 x 200 projection.
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    }
    // The cells' centres, (row, column) of the cell: drawn green or left black.
    std::vector<int> Cells()
    {
        const platform::RgbaImage image = ReadPixels();
        std::vector<int> out;
        for (const int i : {0, 1})
            for (const int j : {0, 1}) {
                // Samples at one and three quarters of each side. Image rows run from the top
                // while grid rows rise with z, so the row is flipped.
                const std::uint8_t* p = image.At(Width() / 4 + j * Width() / 2, Height() - 1 - (Height() / 4 + i * Height() / 2));
                // The green limit of 150 leaves room below the expected 191. A colour that is
                // neither green nor black gives -1 and matches no expectation.
                out.push_back(p[1] > 150 && p[0] < 30 && p[2] < 30 ? 1 : (p[1] < 30 ? 0 : -1));
            }
        return out;
    }
};

TEST_F(PictureGridGlTest, WholeGridShowsThePictureAtThreeQuarters)
{
    picture.draw_image(nullptr, grid.data(), 3, 3, false);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Cells(), (std::vector<int>{1, 1, 1, 1}));
    const platform::RgbaImage image = ReadPixels();
    // The middle pixel lies on the node shared by all four cells, so a seam between them would
    // show here.
    EXPECT_NEAR(image.At(Width() / 2, Height() / 2)[1], 191, 2);
}

TEST_F(PictureGridGlTest, CellsWithAMissingCornerAreNotDrawn)
{
    // INT_MAX in the coordinates marks a node that is not there. Only the cell at row 0, column 0
    // uses node 0, so the other three are still drawn.
    grid[0] = Point3i(INT_MAX, INT_MAX, INT_MAX); // row 0, column 0
    picture.draw_image(nullptr, grid.data(), 3, 3, false);
    EXPECT_EQ(Cells(), (std::vector<int>{0, 1, 1, 1}));
    // Without this clear the green of the first drawing would remain and hide that nothing is
    // drawn the second time.
    glClear(GL_COLOR_BUFFER_BIT);
    grid[4] = Point3i(INT_MAX, INT_MAX, INT_MAX); // the middle node: every cell
    picture.draw_image(nullptr, grid.data(), 3, 3, false);
    EXPECT_EQ(Cells(), (std::vector<int>{0, 0, 0, 0}));
}

} // namespace
