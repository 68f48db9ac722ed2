// The library step of reading and writing the settings: which files feed which
// library, what is written back, and what a damaged or missing file leaves.
#include "settings/GlobalSettings.h"

#include "support/DataFolderScope.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "settings/LibraryEntries.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using testsupport::DataFolderScope;
using testsupport::ScratchFolder;

// A library file: the count line, then the lines.
std::string libraryFile(const std::vector<CString>& lines)
{
    // Most libraries start with the number of lines that follow. The text is assembled with CR LF
    // so that it can be compared byte for byte with written files.
    std::string text = std::to_string(lines.size()) + "\r\n";
    for (const CString& line : lines)
        text += line.str() + "\r\n";
    return text;
}

// Builds the line with ToStr, so the tests need no change when the current line format does.
CString fibreLine(const char* name)
{
    FiberMaterial m(name, 1000, 100, 0.3, 1400, 1500);
    CString line;
    m.ToStr(line);
    return line;
}

std::vector<CString> fibreLines(const char* prefix, int count)
{
    std::vector<CString> lines;
    for (int i = 0; i < count; ++i) {
        CString name;
        name.Format("%s %d", prefix, i);
        lines.push_back(fibreLine(name));
    }
    return lines;
}

// Each test has its own data folder and an application whose profile lives in memory, so neither
// the user's library files nor the stored settings are touched.
class GlobalSettingsLibrariesTest : public ::testing::Test {
protected:
    GlobalSettingsLibrariesTest() { m_app.SetProfileStore(std::make_unique<platform::MemoryProfileStore>()); }

    std::string Write(const char* name, const std::string& bytes) const
    {
        const std::string path = m_data / name;
        // Binary mode keeps CR LF as written. The temporary stream closes at the end of this
        // statement, so the bytes are on disk when the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Read(const char* name) const { return ScratchFolder::ReadBytes(m_data / name); }

    DataFolderScope m_data;
    CWinApp m_app{"LibrariesTest"};
};

TEST_F(GlobalSettingsLibrariesTest, FactoryAndUserFilesFillALibraryAndOnlyTheUserFileIsWritten)
{
    Write("fiberlib.txt", libraryFile(fibreLines("Factory", 10)));
    const std::vector<CString> mine = fibreLines("Mine", 2);
    Write("fiberlib_user.txt", libraryFile(mine));
    // Kept to show later that writing the settings leaves the factory file alone.
    const std::string factoryBytes = Read("fiberlib.txt");

    GlobalSettings settings;
    settings.ReadSettings(&m_app);
    // Ten factory entries and two of the user's share one library; the user flag alone tells them
    // apart when saving.
    ASSERT_EQ(settings.GetFiberMaterialLib().GetCount(), 12);
    EXPECT_FALSE(settings.GetFiberMaterialLib().Find(CString("Factory 3"))->IsUserData());
    EXPECT_TRUE(settings.GetFiberMaterialLib().Find(CString("Mine 1"))->IsUserData());

    // Emptied, so that the content found afterwards can only come from WriteSettings.
    Write("fiberlib_user.txt", "");
    settings.WriteSettings(&m_app);
    // The user's two entries in id order ("Mine 0" sums lower than "Mine 1").
    EXPECT_EQ(Read("fiberlib_user.txt"), libraryFile(mine));
    EXPECT_EQ(Read("fiberlib.txt"), factoryBytes);
}

TEST_F(GlobalSettingsLibrariesTest, ReadingTwiceDoublesTheIdKeyedLibraries)
{
    Write("fiberlib.txt", libraryFile(fibreLines("Factory", 3)));
    Write("3dViewLib.txt", libraryFile({"Ver1 Bow:0 0 0 1"}));
    Write("beamlib_user.txt", "");
    GlobalSettings settings;
    settings.ReadSettings(&m_app);
    // ReadSettings does not clear the libraries first. The second "Factory 0" finds its id taken,
    // as are the next two, and moves up past all three, so three entries become six and none is
    // replaced.
    settings.ReadSettings(&m_app);
    EXPECT_EQ(settings.GetFiberMaterialLib().GetCount(), 6);
    EXPECT_EQ(settings.GetViewLocationLib().GetCount(), 2);
    // Find by name gives the copy with the lowest id, which the loop below uses as its lower
    // bound.
    const int firstId = settings.GetFiberMaterialLib().Find(CString("Factory 0"))->GetId();
    int copies = 0;
    for (const auto& [id, m] : settings.GetFiberMaterialLib())
        if (m->GetName() == "Factory 0") {
            // The key in the library and the id in the entry must move together, or lookups by id
            // would give the wrong entry.
            EXPECT_EQ(id, m->GetId());
            EXPECT_GE(id, firstId);
            ++copies;
        }
    EXPECT_EQ(copies, 2);
}

TEST_F(GlobalSettingsLibrariesTest, WithoutSavedUDTapeMachinesTheDefaultMachineIsTheUsers)
{
    GlobalSettings settings;
    settings.ReadSettings(&m_app);
    auto& machines = settings.GetUDTapeMachinesLib();
    ASSERT_EQ(machines.GetCount(), 1);
    const CUDTapeMachine* machine = machines.begin()->second;
    EXPECT_EQ(machine->GetName(), "MTorres 4-8-4");
    // The default counts as the user's own, which is why the next write puts it in the user file.
    EXPECT_TRUE(machine->IsUserData());

    settings.WriteSettings(&m_app);
    CString line;
    machine->ToStr(line);
    EXPECT_EQ(Read("udtape_machines_user.txt"), libraryFile({line}));
    // Nothing else was in a library, so no other library file appeared, but the
    // cloth material files are always written.
    EXPECT_FALSE(platform::FileExists((m_data / "fiberlib_user.txt").c_str()));
    EXPECT_EQ(Read("isomatlib_user.txt"), "");
}

TEST_F(GlobalSettingsLibrariesTest, TheDisplayMaterialsFactoryFileCarriesItsExtensionTwice)
{
    Material3DData shipped;
    shipped.SetName("Shipped");
    Material3DData ignored;
    ignored.SetName("Ignored");
    CString shippedLine;
    CString ignoredLine;
    shipped.ToStr(shippedLine);
    ignored.ToStr(ignoredLine);
    // Both names exist in the folder, and the content tells which one was read: only the doubled
    // extension may count.
    Write("material_3d.txt.txt", libraryFile({shippedLine}));
    Write("material_3d.txt", libraryFile({ignoredLine}));

    GlobalSettings settings;
    settings.ReadSettings(&m_app);
    auto& lib = settings.GetMaterial3DLib();
    ASSERT_EQ(lib.GetCount(), 1);
    EXPECT_EQ(lib.begin()->second->GetName(), "Shipped");
    EXPECT_FALSE(lib.begin()->second->IsUserData());
}

TEST_F(GlobalSettingsLibrariesTest, DamagedLinesAndFilesCostOnlyThemselves)
{
    // The count covers three lines; the middle one is rejected and the reader goes on to the
    // third, which leaves two entries.
    Write("fiberlib_user.txt", libraryFile({fibreLine("Good 1"), "Ver6 garbage", fibreLine("Good 2")}));
    // Without a number on the first line nothing is read, not even the valid view below it.
    Write("3dViewLib.txt", "not a count\r\nVer1 Bow:0 0 0 1\r\n");
    // The cloth files have no count line. Reading stops at the first bad line, so Cloth C is lost
    // although it is valid, while the user's file is still read.
    Write("isomatlib.txt", "Cloth A: 0.2 0.0001 0.3 1000\r\nCloth B: zero\r\nCloth C: 0.2 0.0001 0.3 1000\r\n");
    Write("isomatlib_user.txt", "Mine: 0.25 0.0001 0.3 1000\r\n");
    // 40 characters reach into the first entry's third constant, so the count says two but no
    // complete line is left.
    Write("udtape_material_user.txt", libraryFile({fibreLine("Tape"), fibreLine("Tape 2")}).substr(0, 40));

    GlobalSettings settings;
    settings.ReadSettings(&m_app);
    EXPECT_EQ(settings.GetFiberMaterialLib().GetCount(), 2);
    EXPECT_EQ(settings.GetViewLocationLib().GetCount(), 0);
    ASSERT_EQ(settings.GetIsoMatLib().size(), 2);
    EXPECT_EQ(settings.GetIsoMatLib().at(0)->GetName(), "Cloth A");
    EXPECT_EQ(settings.GetIsoMatLib().at(1)->GetName(), "Mine");
    EXPECT_EQ(settings.GetIsoMatLib().at(1)->GetType(), Material::ISOTROPIC);
    EXPECT_EQ(settings.GetTapeMaterialLib().GetCount(), 0);
}

TEST_F(GlobalSettingsLibrariesTest, UserLibrariesRoundTripThroughTheirFiles)
{
    GlobalSettings writer;
    auto* view = new CViewLocation;
    view->SetName("Stern");
    writer.GetViewLocationLib().Add(view);
    // A new fibre material counts as the user's from the start, so it is saved without setting the
    // flag, unlike the beam below.
    auto* tape = new FiberMaterial("Carbon tape", 230000, 0, 0.3, 1800, 0.0001);
    writer.GetTapeMaterialLib().Add(tape);
    writer.GetOrthoMatLib().Add(new Material("Laminate", 1000, 0.3, 0.1, 4.0, Material::ORTHOTROPIC, true));
    auto* beam = new BeamMaterial;
    beam->SetUserData(true);
    writer.GetBeamMaterialLib().Add(beam);
    writer.GetDesignCatalogueFolderData().SetFolders({"/sails"});
    writer.WriteSettings(&m_app);

    // A second object reads the files, so nothing held in the writer's memory can make the checks
    // pass.
    GlobalSettings reader;
    reader.ReadSettings(&m_app);
    ASSERT_EQ(reader.GetViewLocationLib().GetCount(), 1);
    EXPECT_EQ(reader.GetViewLocationLib().begin()->second->GetName(), "Stern");
    ASSERT_NE(reader.GetTapeMaterialLib().Find(CString("Carbon tape")), nullptr);
    EXPECT_EQ(reader.GetTapeMaterialLib().Find(CString("Carbon tape"))->GetYoungs(), 230000.0);
    ASSERT_EQ(reader.GetOrthoMatLib().size(), 1);
    EXPECT_DOUBLE_EQ(reader.GetOrthoMatLib().at(0)->GetWeightSMoz(), 4.0);
    EXPECT_EQ(reader.GetBeamMaterialLib().GetCount(), 1);
    EXPECT_EQ(reader.GetDesignCatalogueFolderData().GetFolders(), std::vector<CString>{"/sails"});
}

TEST(GlobalSettingsLibrariesFirstStartTest, WritingMakesTheDataFolder)
{
    // The scope is made without creating the folder, so WriteSettings has to do it before the
    // first library file can be written.
    DataFolderScope data(false);
    GlobalSettings settings;
    settings.GetViewLocationLib().Add(new CViewLocation);
    // The libraries are written to their files even without an application to hold the profile.
    settings.WriteSettings(nullptr);
    EXPECT_TRUE(platform::FileExists((data / "3dViewLib.txt").c_str()));
}

TEST_F(GlobalSettingsLibrariesTest, CurvesComeFromTheirOwnFileAndAreWrittenOnlyOnRequest)
{
    CSavedCurve curve;
    curve.SetName("Roach A");
    const Point2d points[] = {{0, 0}, {1, 0.5}};
    curve.SetData(points, 2, 1);
    CString line;
    curve.ToStr(line);
    Write("curves.txt", libraryFile({line}));

    GlobalSettings settings;
    settings.ReadSettings(&m_app);
    ASSERT_EQ(settings.GetSavedCurveLib().GetCount(), 1);
    // Curves are not marked as the user's, so the usual rule of saving the user's entries does not
    // cover them.
    EXPECT_FALSE(settings.GetSavedCurveLib().begin()->second->IsUserData());

    Write("curves.txt", "");
    // An ordinary write must leave the emptied curve file empty; only SaveCurveLibrary fills it
    // again.
    settings.WriteSettings(&m_app);
    EXPECT_EQ(Read("curves.txt"), "");
    settings.SaveCurveLibrary();
    EXPECT_EQ(Read("curves.txt"), libraryFile({line}));

    const std::string elsewhere = m_data / "elsewhere.txt";
    // Saving under another name is an export: the file is written, but the remembered library path
    // stays on curves.txt.
    settings.SaveCurveLibraryFileName(elsewhere.c_str());
    EXPECT_EQ(settings.GetCurveLibFileName(), CString((m_data / "curves.txt").c_str()));
    // Loading adds to the curves already held, so the same curve is now there twice, under two
    // ids.
    settings.LoadCurveLibrary(elsewhere.c_str());
    EXPECT_EQ(settings.GetSavedCurveLib().GetCount(), 2);
}

} // namespace
