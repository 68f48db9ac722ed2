// 3D display materials: their library line, single-precision numbers and rejected
// lines.
#include "render/library/Material3DData.h"

#include "platform/Archive.h"
#include "platform/GdiPlus.h"

#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A material is stored in two ways, as one line of text through ToStr and FromStr and as an
// archive record through Serialize, and both are checked by writing, reading back and feeding in
// damaged input. The text holds version, name, quoted picture path and three numbers; the record
// can also carry the picture itself. The two readers fail differently: a cut record leaves the
// object as it was, while a bad line may already have replaced the name and path.
TEST(Material3DDataTest, WritesItsLineAndReadsItBack)
{
    Material3DData teak;
    teak.SetName("Teak deck");
    teak.SetImagePath("C:\\Textures\\teak 2.png");
    CString line;
    teak.ToStr(line);
    // The first colon ends the name and the quotes enclose the path, so spaces in either, and the
    // colon after the drive letter, do no harm. Numbers are written with four decimals.
    EXPECT_STREQ(line, "Ver1 Teak deck: \"C:\\Textures\\teak 2.png\" 1.0000 100.0000 100000.0000");

    Material3DData read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Teak deck");
    EXPECT_EQ(read.GetImagePath(), "C:\\Textures\\teak 2.png");
    EXPECT_EQ(read.GetShininess(), 100.0);
    EXPECT_EQ(read.GetTileScaling(), 100000.0);
    // Reading a line also builds the id, the plain sum of the name's characters, here 828. Names
    // made of the same letters in another order therefore share an id.
    EXPECT_EQ(read.GetId(), 'T' + 'e' + 'a' + 'k' + ' ' + 'd' + 'e' + 'c' + 'k');
    EXPECT_FALSE(read.IsUserData());
}

TEST(Material3DDataTest, NumbersAreReadInSinglePrecision)
{
    Material3DData m;
    ASSERT_TRUE(m.FromStr("Ver1 Sail: \"\" 0.1000 33.3000 12345.6789"));
    // The nearest float to 0.1 is about 0.1000000015, so a comparison with the double 0.1 would
    // fail.
    EXPECT_EQ(m.GetSpecular(), static_cast<double>(0.1f));
    EXPECT_EQ(m.GetShininess(), static_cast<double>(33.3f));
    EXPECT_EQ(m.GetTileScaling(), static_cast<double>(12345.6789f));
    EXPECT_EQ(m.GetImagePath(), "");
}

TEST(Material3DDataTest, RejectsOtherVersionsLinesWithoutNameAndShortLines)
{
    // In turn: a wrong version, an empty name, no colon after the name, only two numbers, and no
    // version at all.
    for (const char* line : {"Ver2 A: \"p\" 1 2 3", "Ver1 : \"p\" 1 2 3", "Ver1 A \"p\" 1 2 3", "Ver1 A: \"p\" 1 2",
                             "A: \"p\" 1 2 3"}) {
        Material3DData m;
        EXPECT_FALSE(m.FromStr(line)) << line;
        EXPECT_EQ(m.GetSpecular(), 1.0) << line;
    }
}

namespace material3ddata {

std::vector<BYTE> StoreMaterial(Material3DData& m, bool withImage)
{
    return testsupport::StoreWith([&](CArchive& ar) { m.Serialize(ar, withImage); });
}

// Reads one record into the given material. The false passed for the picture does not decide what
// is read, since a record stored with a picture brings it back even so. The file is declared
// before the archive, so the archive is destroyed first, while its file still exists.
void LoadMaterial(Material3DData& m, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    m.Serialize(ar, false);
}

} // namespace material3ddata

TEST(Material3DDataTest, DefaultRecordsMatchTheirGoldenBytes)
{
    Material3DData fresh;
    // The comparison is byte for byte with a stored file, so any change to the order or width of
    // the fields fails here even if writing and reading still agree with each other.
    EXPECT_EQ(material3ddata::StoreMaterial(fresh, false), testsupport::Golden("render/Material3DData_default.bin"));
    // Asked for its picture without one to read: the flag, then the empty picture byte.
    EXPECT_EQ(material3ddata::StoreMaterial(fresh, true),
              testsupport::Golden("render/Material3DData_default_withImage.bin"));
}

TEST(Material3DDataTest, RecordsRoundTripWithTheirPictureAndASecondOneRefersBack)
{
    testsupport::ScratchFolder folder;
    Gdiplus::Bitmap picture(2, 3);
    // The one coloured pixel sits in the far corner of a picture that is not square, so a flipped
    // or transposed copy would be noticed.
    picture.SetPixel(1, 2, Gdiplus::Color(255, 9, 80, 200));
    const std::string path = folder / "teak.png";
    ASSERT_EQ(picture.Save(path.c_str()), Gdiplus::Ok);

    Material3DData teak;
    // The picture must already be saved under this path, because the record takes its pixels from
    // that file when it is stored.
    ASSERT_TRUE(teak.FromStr(CString("Ver1 Teak\xe9: \"") + path.c_str() + "\" 0.5 20 3000"));
    teak.SetUserData(true);
    // The id sums the name's bytes as signed values: 0xE9 counts -23.
    EXPECT_EQ(teak.GetId(), 'T' + 'e' + 'a' + 'k' - 23);
    Material3DData plain;
    plain.SetName("Plain");
    plain.build_id();
    // Both records go through one archive, which writes the class description once and lets the
    // second record refer to it.
    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) {
        teak.Serialize(ar, true);
        plain.Serialize(ar, false);
    });

    Material3DData readTeak, readPlain;
    {
        // One archive has to read both records, in the order written, because the second one's
        // class reference is resolved from what this archive has already read.
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        readTeak.Serialize(ar, false);
        readPlain.Serialize(ar, false);
    }
    EXPECT_EQ(readTeak.GetName(), teak.GetName());
    EXPECT_EQ(readTeak.GetImagePath(), CString(path.c_str()));
    EXPECT_EQ(readTeak.GetSpecular(), 0.5);
    EXPECT_EQ(readTeak.GetTileScaling(), 3000.0);
    EXPECT_TRUE(readTeak.IsUserData());
    EXPECT_EQ(readTeak.GetId(), teak.GetId());
    ASSERT_NE(readTeak.GetArchivedImage(), nullptr);
    EXPECT_EQ(readTeak.GetArchivedImage()->Pixels().pixels, picture.Pixels().pixels);
    EXPECT_EQ(readPlain.GetName(), "Plain");
    EXPECT_EQ(readPlain.GetArchivedImage(), nullptr);

    // The second record opens with the back reference to the first one's class.
    const std::vector<BYTE> plainAlone = material3ddata::StoreMaterial(plain, false);
    std::vector<BYTE> referred{0x01, 0x80};
    // The first 20 bytes of a record on its own are the class description: a two-byte tag, two
    // bytes of schema, two of name length and the 14 letters of the class name. In the second
    // record the two-byte reference replaces them.
    referred.insert(referred.end(), plainAlone.begin() + 20, plainAlone.end());
    // Stepping back from the end below is valid only if the stream is at least this long.
    ASSERT_GT(bytes.size(), referred.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - static_cast<long>(referred.size()), bytes.end()), referred);

    // Copies own their own picture.
    Material3DData copy(readTeak);
    ASSERT_NE(copy.GetArchivedImage(), nullptr);
    EXPECT_NE(copy.GetArchivedImage(), readTeak.GetArchivedImage());
    // Assigning from a material without a picture must also drop the picture held so far.
    copy = readPlain;
    EXPECT_EQ(copy.GetArchivedImage(), nullptr);
}

TEST(Material3DDataTest, CutRecordsRaiseTheArchiveExceptionAndChangeNothing)
{
    Material3DData named;
    named.SetName("Sailcloth");
    const std::vector<BYTE> whole = material3ddata::StoreMaterial(named, false);
    // The cuts fall inside the 20-byte class description, shortly after it, and just before the
    // last byte. The last one shows that nothing may be assigned until the whole record has been
    // read.
    for (const size_t keep : {size_t{3}, size_t{24}, whole.size() - 1}) {
        Material3DData m;
        m.SetName("Kept");
        EXPECT_THROW(material3ddata::LoadMaterial(m, std::vector<BYTE>(whole.begin(), whole.begin() + keep)),
                     CArchiveException)
            << keep;
        EXPECT_EQ(m.GetName(), "Kept") << keep;
    }
    // A schema the class never wrote.
    std::vector<BYTE> later = whole;
    // Byte 2 is the low byte of the schema, right after the two-byte class tag.
    later[2] = 2;
    Material3DData m;
    EXPECT_THROW(material3ddata::LoadMaterial(m, later), CArchiveException);
}

TEST(Material3DDataTest, LineReadingReplacesNameAndPathBeforeItChecksTheNumbers)
{
    Material3DData m;
    m.SetName("Old");
    m.SetImagePath("old.png");
    // The line has only two numbers, so it is rejected, but by then the name and path have been
    // taken over. A caller that needs the old values has to read into a separate object.
    EXPECT_FALSE(m.FromStr("Ver1 New: \"new.png\" 1 2"));
    EXPECT_EQ(m.GetName(), "New");
    EXPECT_EQ(m.GetImagePath(), "new.png");
    // A wrong version changes nothing.
    EXPECT_FALSE(m.FromStr("Ver2 Other: \"other.png\" 1 2 3"));
    EXPECT_EQ(m.GetName(), "New");
}
