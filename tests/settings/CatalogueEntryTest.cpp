// The design catalogue: the detail text of a design and the folder file.
#include "settings/CatalogueEntry.h"

#include "geometry/curves/SailSurface.h"
#include "settings/GlobalSettings.h"
#include "support/ScratchFolder.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The detail text prints its lengths in the global UI unit, so each test runs with that unit set
// to metres. The settings object is shared by the whole process, which is why the unit found at
// the start is put back afterwards.
class CatalogueEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GetGlobalSettings(), nullptr);
        // Read the old unit before setting the new one, or TearDown would restore metres instead
        // of what was there.
        m_units = GetGlobalSettings()->GetUiUnits();
        GetGlobalSettings()->SetUiUnits(GlobalSettings::UNITS_M);
    }
    void TearDown() override { GetGlobalSettings()->SetUiUnits(m_units); }

    // Formats a length through the same conversion as the settings, so the expected texts pin the
    // layout and the choice of value, not the number format.
    static CString metres(double modelUnits) { return GetGlobalSettings()->ToUiUnitStr(modelUnits); }

    // A design with every detail the text shows except a job number and a luff rope; tests add
    // those two when they need them.
    static CDesignCatalogueData mainsail()
    {
        CDesignCatalogueData d;
        d.m_filePath = "/designs/main.sdf";
        d.m_boat = "Swan 50%";
        d.m_client = "Ms Smith";
        d.m_comments = "Light air";
        d.m_initialDesignDate = COleDateTime(2021, 3, 14, 0, 0, 0);
        d.m_luff = 1800000;
        d.m_foot = 600000;
        d.m_leech = 1900000;
        d.m_head = 20000;
        return d;
    }

    GlobalSettings::UiUnits_t m_units = GlobalSettings::UNITS_M;
    testsupport::ScratchFolder m_folder;
};

TEST_F(CatalogueEntryTest, DetailTextListsTheDesignWithItsFinishedLengths)
{
    // The percent sign in the boat name comes out doubled, and the date is day/month/year without
    // leading zeros. With no job number and no luff rope, neither of their lines appears, not even
    // as an empty label.
    const CString expected = CString("File Path: /designs/main.sdf\r\n\r\n") +
                             "Initial Design Date: 14/3/2021\r\n\r\n" + "Boat:\tSwan 50%%\r\n\r\n" +
                             "Client:\tMs Smith\r\n\r\n" + "Comments: \r\n Light air\r\n\r\n" +
                             "Finished Lengths\r\n\r\n" + "Luff length:\t" + metres(1800000) + "\r\n" +
                             "Leech length:\t" + metres(1900000) + "\r\n" + "Foot length:\t" + metres(600000) +
                             "\r\n" + "Head length:\t" + metres(20000) + "\r\n";
    EXPECT_EQ(mainsail().GetDetailText(), expected);
}

TEST_F(CatalogueEntryTest, OptionalLinesFollowTheJobLeechAndLuffRope)
{
    CDesignCatalogueData d = mainsail();
    d.m_jobNumber = "J-100";
    // A leech of zero drops the whole leech line rather than printing a zero length.
    d.m_leech = 0; // a symmetric spinnaker
    // The rope is added to foot and head: 600000 + 5000 gives 605000 and 20000 + 5000 gives 25000.
    // The label changes as well, so the plain "Foot length" line must be gone.
    d.m_luffRope = 5000;
    // An invalid date is still printed, with -1 for day, month and year.
    d.m_initialDesignDate.SetStatus(COleDateTime::invalid);
    const CString text = d.GetDetailText();
    EXPECT_NE(text.Find("Job No: J-100\r\n\r\n"), -1);
    EXPECT_EQ(text.Find("Leech"), -1);
    EXPECT_NE(text.Find("Initial Design Date: -1/-1/-1\r\n"), -1);
    EXPECT_NE(text.Find(CString("Foot - inc rope:\t") + metres(605000) + "\r\n"), -1);
    EXPECT_NE(text.Find(CString("Head - inc rope:\t") + metres(25000) + "\r\n"), -1);
    EXPECT_EQ(text.Find("Foot length"), -1);
}

TEST_F(CatalogueEntryTest, FolderFileRoundTripsAndLoadingAppends)
{
    CDesignCatalogueFolderData folders;
    folders.SetFolders({"/sails/2023", "C:\\Designs\\Old"});
    const std::string path = m_folder / "design_folders.txt";
    ASSERT_TRUE(folders.Store(path.c_str()));
    // The layout is a version line, the number of folders, then one folder per line, each line
    // ended by CR LF. Backslashes are stored as they are.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), "Ver1\r\n2\r\n/sails/2023\r\nC:\\Designs\\Old\r\n");

    CDesignCatalogueFolderData back;
    ASSERT_TRUE(back.Load(path.c_str()));
    // Load appends to the list and does not clear it, so the second call doubles the two folders
    // to four. Callers that want only the file's folders need a fresh object.
    ASSERT_TRUE(back.Load(path.c_str()));
    EXPECT_EQ(back.GetFolders(),
              (std::vector<CString>{"/sails/2023", "C:\\Designs\\Old", "/sails/2023", "C:\\Designs\\Old"}));
}

TEST_F(CatalogueEntryTest, FolderFileEdgeCases)
{
    // The count promises three folders but two follow; the lines end in a bare LF, which the
    // reader accepts too.
    const std::string path = m_folder.WriteBytes("design_folders.txt", "Ver1\n3\n/a\n/b\n");
    CDesignCatalogueFolderData empty;
    // Storing an empty list reports false and leaves the old file byte for byte, so clearing the
    // list does not clear the file.
    EXPECT_FALSE(empty.Store(path.c_str()));
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), "Ver1\n3\n/a\n/b\n");

    CDesignCatalogueFolderData short_;
    ASSERT_TRUE(short_.Load(path.c_str()));
    EXPECT_EQ(short_.GetFolders(), (std::vector<CString>{"/a", "/b"}));

    // An unknown version number does not stop the folders from being read; the result of Load is
    // left unchecked here.
    const std::string later = m_folder.WriteBytes("later.txt", "Ver9\n1\n/c\n");
    CDesignCatalogueFolderData any;
    any.Load(later.c_str());
    EXPECT_EQ(any.GetFolders(), std::vector<CString>{"/c"});

    // The folder stands where the count belongs, so no folder is read, yet Load still succeeds. A
    // file that does not exist is what makes it return false.
    const std::string noCount = m_folder.WriteBytes("nocount.txt", "Ver1\n/c\n");
    CDesignCatalogueFolderData none;
    EXPECT_TRUE(none.Load(noCount.c_str()));
    EXPECT_TRUE(none.GetFolders().empty());
    EXPECT_FALSE(none.Load((m_folder / "missing.txt").c_str()));
}

} // namespace

TEST(CatalogueEntryInitTest, TakesTheSailsNamesAndItsLengthsMeasuredOnTheSurface)
{
    constexpr int kW = 300000;
    constexpr int kH = 600000;
    // One sail type with the two ways in which its lengths may differ from the plain surface
    // measurements.
    struct Case {
        CBasicSail::SailType_t type;
        bool leech;        // a symmetric spinnaker has none
        bool measuredHead; // others show the headboard width
    };
    const Case cases[] = {
        {CBasicSail::Main, true, true},
        {CBasicSail::Genoa, true, false},
        {CBasicSail::Spinnaker, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CBasicSail sail;
        sail.SetSailType(c.type);
        sail.SetLuffLength(kH, false);
        // A headboard width that the case without a measured head must show in place of the
        // surface's head.
        sail.SetHeadBoardWidth(12000, false);
        sail.SetLuffRope(800);
        sail.SetJobNumber("J-7");
        sail.GetBoatInfo() = "Swan";
        // The surface has to be in place before InitData, because foot, leech and head are
        // measured on it.
        surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);

        CDesignCatalogueData d;
        // InitData takes its values from the sail and must leave a path set earlier alone.
        d.m_filePath = "/kept.sdf";
        d.InitData(sail);
        EXPECT_EQ(d.m_sailType, c.type);
        EXPECT_EQ(d.m_filePath, CString("/kept.sdf"));
        EXPECT_EQ(d.m_jobNumber, CString("J-7"));
        EXPECT_EQ(d.m_boat, CString("Swan"));
        EXPECT_EQ(d.m_foot, sail.GetSurfaceFoot());
        // Guards the comparison above: two zero lengths would be equal without anything having
        // been measured.
        EXPECT_GT(d.m_foot, 0);
        EXPECT_EQ(d.m_leech, c.leech ? sail.GetSurfaceLeech() : 0);
        EXPECT_EQ(d.m_head, c.measuredHead ? sail.GetSurfaceHead() : sail.GetHeadBoardWidth());
        EXPECT_EQ(d.m_luffRope, 800);
    }
}
