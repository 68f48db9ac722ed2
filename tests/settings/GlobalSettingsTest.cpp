/*
 * Checks a settings object from the outside: its construction defaults, the setters that convert
 * or reject input, the folders it derives from file paths, and how deep its copies go. Each
 * fixture test builds its own data folder scope and then its own GlobalSettings, so values set in
 * one test don't reach the next. Where a setter guards an index, the tests write outside the range
 * and then read slots inside it to show that nothing spilled over. The dialog test queues its
 * answers before any dialog opens, and the first-start test sets up a scope whose folder is
 * absent.
 */
#include "settings/GlobalSettings.h"
#include "platform/FileDialog.h"
#include "platform/ScriptedFileDialogs.h"
#include "render/library/SceneLighting.h"
#include "settings/FiberMaterial.h"

#include "support/DataFolderScope.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::DataFolderScope;

class GlobalSettingsTest : public testing::Test {
protected:
    // Must stay declared before m_settings. Members are constructed in declaration order and
    // destroyed in reverse, so the data folder is in place while the settings derive their paths
    // from it, and outlives them.
    DataFolderScope m_data;
    GlobalSettings m_settings;
};

TEST_F(GlobalSettingsTest, AFreshObjectHoldsItsConstructorDefaults)
{
    EXPECT_EQ(m_settings.GetUiUnitStr(), "m");
    EXPECT_EQ(m_settings.GetDXFCutLayerName(), "1");
    EXPECT_EQ(m_settings.GetDXFPlotLayerName(), "8");
    EXPECT_EQ(m_settings.GetPanelLabelSeparator(), "-");
    EXPECT_EQ(m_settings.GetDefaultImageExt(), "png");
    EXPECT_EQ(m_settings.GetDAZFileTypeString(), "Velt-Studio");
    EXPECT_EQ(m_settings.GetNestFabPath(), "C:\\Program Files\\Efficient Software Ltd\\NestFab v3");
    EXPECT_EQ(m_settings.GetSelectPointDisplayRadius(), 3);
    EXPECT_EQ(m_settings.GetDrawFullBatten(), 1);
    EXPECT_EQ(m_settings.GetVerticalCutOrientation(), 2);
    EXPECT_EQ(m_settings.GetAeroTwistProfile(), GlobalSettings::WIND_LOG_10M);
    EXPECT_EQ(m_settings.GetNestSheetLength(), 2000000.0);
    EXPECT_EQ(m_settings.GetDXFUnits(), GlobalSettings::UNITS_MM);

    const colourRef surface = m_settings.GetSurfaceColour();
    EXPECT_EQ(surface.r, 0.8f);
    EXPECT_EQ(surface.a, 0.7f);
    // The division is done in float to match the stored component exactly. With 255.0 the expected
    // value would be a double and the exact comparison could fail.
    EXPECT_EQ(m_settings.GetSectionBackground().g, 217 / 255.0f);
    EXPECT_EQ(m_settings.GetDefaultMaterialColour(0).g, 0.69f);

    const GlobalSettings::WindowState main = m_settings.GetMainWindowState2D();
    EXPECT_EQ(main.rect.right, 900);
    EXPECT_EQ(main.rect.bottom, 764);
    EXPECT_EQ(main.borderWidth, 470);
    EXPECT_EQ(m_settings.GetCurveEditorState().rect.bottom, 477);
    EXPECT_EQ(m_settings.GetSectionEditorState().rect.bottom, 475);

    const GlobalSettings::patch_edit_options patch = m_settings.GetPatchEditOptions();
    EXPECT_TRUE(patch.editAll);
    EXPECT_TRUE(patch.showSelectedGores);
    EXPECT_FALSE(patch.scaleAll);
}

TEST_F(GlobalSettingsTest, SettingsTheConstructorLeftUnsetStartOff)
{
    // An uninitialised member could hold anything, so these reads pin false or zero as the
    // starting value of settings that have no explicit default.
    EXPECT_FALSE(m_settings.GetShowSheetLines3D());
    EXPECT_FALSE(m_settings.GetAeroTrueWindAngle());
    EXPECT_FALSE(m_settings.GetPatchOutlineEditAll());
    EXPECT_FALSE(m_settings.GetBattenLengthFromFull());
    EXPECT_EQ(m_settings.GetCurveEditorState().borderWidth, 0);
    EXPECT_EQ(m_settings.GetCableWindowState().borderWidth, 0);
}

TEST_F(GlobalSettingsTest, IndexedSettingsIgnoreIndicesOutsideTheirTables)
{
    colourRef red(1.0f, 0.0f, 0.0f);
    // The table has entries 0 to 3, so 4 and -1 are the nearest indices outside it on either side.
    m_settings.SetMaterialColour(4, red);
    m_settings.SetMaterialColour(-1, red);
    // Pure red has no green and no blue, so a sum of zero would reveal that one of the rejected
    // writes had landed in that entry.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(m_settings.GetDefaultMaterialColour(i).b + m_settings.GetDefaultMaterialColour(i).g, 0.0f);
    // Comparing addresses shows that the getter returns a reference, and that an index outside the
    // table falls back to entry 0.
    EXPECT_EQ(&m_settings.GetDefaultMaterialColour(7), &m_settings.GetDefaultMaterialColour(0));
    // Index 3 is the last valid one, so this write has to take effect; it guards against a bounds
    // check that is one too strict.
    m_settings.SetMaterialColour(3, red);
    EXPECT_EQ(m_settings.GetDefaultMaterialColour(3).g, 0.0f);

    // Unlike the colours, a position outside the table reads as 0.0 and not as entry 0, which
    // holds 25.0.
    EXPECT_EQ(m_settings.GetCpPosition(-1), 0.0);
    EXPECT_EQ(m_settings.GetCpPosition(4), 0.0);
    // The write to 4 is dropped. Only slot 2 changes, to 65.0, while slots 0 and 3 keep 25.0 and
    // 80.0.
    m_settings.SetCpPosition(4, 99.0);
    m_settings.SetCpPosition(2, 65.0);
    EXPECT_EQ(m_settings.GetCpPosition(0), 25.0);
    EXPECT_EQ(m_settings.GetCpPosition(2), 65.0);
    EXPECT_EQ(m_settings.GetCpPosition(3), 80.0);
}

TEST_F(GlobalSettingsTest, SettersThatDoMoreThanStore)
{
    struct Ext {
        const char* given;
        const char* stored;
    };
    // Every leading dot is stripped, so "..tif" is stored as "tif", but a dot further in stays, as
    // in "a.b".
    for (const Ext& e : {Ext{"jpg", "jpg"}, Ext{".jpg", "jpg"}, Ext{"..tif", "tif"}, Ext{"", ""}, Ext{"a.b", "a.b"}}) {
        m_settings.SetDefaultImageExt(e.given);
        EXPECT_EQ(m_settings.GetDefaultImageExt(), e.stored) << e.given;
    }

    // The count arrives as a double and is truncated: 3.9 gives 3, where rounding would give 4.
    m_settings.SetNestSheetCount(3.9);
    EXPECT_EQ(m_settings.GetNestSheetCount(), 3);

    // The factor scales the default radius of 3, giving 3 * 1.5 = 4.5 before rounding.
    m_settings.SetSelectPointDisplayRadiusFactor(1.5);
    EXPECT_EQ(m_settings.GetSelectPointDisplayRadius(), 5); // 4.5 rounds up
    EXPECT_EQ(m_settings.GetFiberPathSpacing(), 5000);

    double position = 7.5;
    bool relative = false;
    // The last argument selects one of two independent sets of values. Only the false set gets the
    // position here, and only the true set gets the slice count below.
    m_settings.SetFannedLuffFoldPosition(position, relative, false);
    m_settings.SetNumFannedLuffSlices(12, true);
    // The getter writes through its reference arguments. This read replaces 7.5 with the untouched
    // 5.0 of the true set, so the later 7.5 can only come from the settings and not from a
    // leftover local.
    m_settings.GetFannedLuffFoldPosition(position, relative, true);
    EXPECT_EQ(position, 5.0);
    EXPECT_TRUE(relative);
    m_settings.GetFannedLuffFoldPosition(position, relative, false);
    EXPECT_EQ(position, 7.5);
    EXPECT_FALSE(relative);
    EXPECT_EQ(m_settings.GetNumFannedLuffSlices(true), 12);
    EXPECT_EQ(m_settings.GetNumFannedLuffSlices(false), 10);

    // The setter and getter have different names but work on the same setting.
    m_settings.SetShowTape3D(true);
    EXPECT_TRUE(m_settings.Get3DShowUDTape());
}

TEST_F(GlobalSettingsTest, FilesAndFoldersStartInTheDataAndProgramFolders)
{
    const std::string data = m_data.Path();
    EXPECT_EQ(m_settings.GetCurveLibFileName(), data + "/curves.txt");
    EXPECT_EQ(m_settings.GetMeasureLibFilename(), data + "/measurementlib.txt");
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportCurveLib), data);
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportMeasurementLib), data);
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportPanel), "");
    EXPECT_EQ(m_settings.GetAutoSaveDir(), data + "/autosave");
    EXPECT_EQ(m_settings.GetDesignLibLogFilePath(), data + "/autosave/DesignLibLog.txt");
    EXPECT_TRUE(std::filesystem::is_directory(data + "/autosave"));

    const CString logo = m_settings.GetLogoFilename();
    EXPECT_EQ(logo.Right(9), "/logo.jpg");
    // Dropping the 8 characters of "logo.jpg" leaves the folder with its slash, so the template is
    // expected beside the logo without spelling out the program folder.
    EXPECT_EQ(m_settings.GetCrossCutLayoutTemplateFileName(), logo.Left(logo.GetLength() - 8) + "cross.lay");
    EXPECT_EQ(m_settings.GetVerticalLayoutTemplateFileName().Right(13), "/vertical.lay");
}

TEST(GlobalSettingsFirstStartTest, TheAutosaveFolderWaitsForTheDataFolder)
{
    // This is a plain TEST because the fixture would set up its own data folder scope first.
    // Constructing the settings must create neither the missing folder nor the autosave folder
    // beneath it.
    DataFolderScope missing(false);
    GlobalSettings settings;
    EXPECT_FALSE(std::filesystem::exists(missing.Path()));
    EXPECT_FALSE(std::filesystem::exists(missing / "autosave"));
}

TEST_F(GlobalSettingsTest, TheMeasurementLibraryFolderFollowsItsFileName)
{
    // The folder is whatever precedes the last separator, and both backslash and slash count as
    // separators.
    m_settings.SetMeasureLibFilename("C:\\Lofts\\measure.txt");
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportMeasurementLib), "C:\\Lofts");
    m_settings.SetMeasureLibFilename("/home/loft/lib/measure.txt");
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportMeasurementLib), "/home/loft/lib");
    // A bare file name has no folder part, so the folder becomes empty and "/home/loft/lib" from
    // the previous call must not linger.
    m_settings.SetMeasureLibFilename("measure.txt");
    EXPECT_EQ(m_settings.GetMeasureLibFilename(), "measure.txt");
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportMeasurementLib), "");
}

TEST_F(GlobalSettingsTest, ExportFoldersRememberTheFolderOfTheChosenFile)
{
    m_settings.SetDirectory(GlobalSettings::ExportPanel, "C:\\Sails\\main.dxf");
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportPanel), "C:\\Sails");
    m_settings.SetDirectory(GlobalSettings::ExportGeneral, "/home/loft/out/sail.dxf");
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportGeneral), "/home/loft/out");
    // Without its separator "C:" would mean the current directory of that drive, not its root.
    m_settings.SetDirectory(GlobalSettings::ExportMaterial3D, "C:\\mat.txt");
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportMaterial3D), "C:\\"); // a root keeps its separator

    // The measurement library's folder is not taken from a dialog.
    const CString measurement = m_settings.GetDirectory(GlobalSettings::ExportMeasurementLib);
    m_settings.SetDirectory(GlobalSettings::ExportMeasurementLib, "/elsewhere/m.txt");
    EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportMeasurementLib), measurement);

    // A type outside the table is ignored when written and reads back as an empty folder.
    const auto outside = static_cast<GlobalSettings::ExportType>(10);
    m_settings.SetDirectory(outside, "/x/y.txt");
    EXPECT_EQ(m_settings.GetDirectory(outside), "");
    EXPECT_EQ(m_settings.GetDirectory(static_cast<GlobalSettings::ExportType>(-1)), "");
}

// Around a dialog: the folder presets it, an OK remembers the folder chosen in it, a
// cancelled dialog changes nothing.
TEST_F(GlobalSettingsTest, ExportFoldersPresetTheDialogAndFollowItsChoice)
{
    m_settings.SetDirectory(GlobalSettings::ExportPanel, "/home/loft/panels/main.dxf");
    platform::ScriptedFileDialogs dialogs;
    dialogs.QueueChoice("/home/loft/cut/genoa.dxf");
    dialogs.QueueCancel();
    // Both rounds expect the same folder: the first chooses a file in it, the second is cancelled
    // and must leave it alone.
    for (const char* expected : {"/home/loft/cut", "/home/loft/cut"}) {
        CFileDialog dialog(FALSE, "dxf", nullptr, OFN_OVERWRITEPROMPT, "DXF (*.dxf)|*.dxf||");
        // Has to run before DoModal, since it puts the remembered folder into the dialog as its
        // starting point.
        m_settings.GetDirectory(GlobalSettings::ExportPanel, dialog);
        dialog.DoModal();
        // Called whatever DoModal returned, so this overload itself has to tell an OK from a
        // cancel.
        m_settings.SetDirectory(GlobalSettings::ExportPanel, dialog);
        EXPECT_EQ(m_settings.GetDirectory(GlobalSettings::ExportPanel), expected);
    }
    const auto asked = dialogs.Requests();
    ASSERT_EQ(asked.size(), 2u);
    // The first dialog opens in the folder set by hand, the second in the one chosen in the first,
    // which shows the choice feeding the next preset.
    EXPECT_EQ(asked[0].initialFolder, "/home/loft/panels");
    EXPECT_EQ(asked[1].initialFolder, "/home/loft/cut");
}

TEST_F(GlobalSettingsTest, ACopyIsIndependentOfItsSource)
{
    m_settings.SetFlipped(true);
    m_settings.SetDAZFileTypeString("Gerber");
    m_settings.SetDirectory(GlobalSettings::ExportPatch, "/p/q.dxf");
    auto* material = new FiberMaterial;
    material->SetName("Aramid");
    // The library takes over the raw pointer; the test must not delete it.
    m_settings.GetFiberMaterialLib().Add(material);
    m_settings.GetSceneLighting()->SetSunIntensity(0.25);

    // Allocated on the heap so that it can be destroyed halfway through, while the source and the
    // assigned object live on.
    auto* copy = new GlobalSettings(m_settings);
    EXPECT_TRUE(copy->GetFlipped());
    EXPECT_EQ(copy->GetDAZFileTypeString(), "Gerber");
    EXPECT_EQ(copy->GetDirectory(GlobalSettings::ExportPatch), "/p");
    FiberMaterial* copied = copy->GetFiberMaterialLib().Find(CString("Aramid"));
    ASSERT_NE(copied, nullptr);
    // The same name at another address means the entry was cloned. If the pointer were shared,
    // both libraries would end up deleting one object.
    EXPECT_NE(copied, material);
    ASSERT_NE(copy->GetSceneLighting(), m_settings.GetSceneLighting());
    EXPECT_EQ(copy->GetSceneLighting()->GetSunIntensity(), 0.25);

    GlobalSettings assigned;
    assigned = *copy;
    delete copy; // its entries go; the assigned object's own stay
    // Looked up after the copy is gone, so an entry shared with it would be dangling here.
    FiberMaterial* assignedMaterial = assigned.GetFiberMaterialLib().Find(CString("Aramid"));
    ASSERT_NE(assignedMaterial, nullptr);
    EXPECT_EQ(assignedMaterial->GetName(), "Aramid");
    EXPECT_NE(assignedMaterial, material);
    EXPECT_EQ(assigned.GetDAZFileTypeString(), "Gerber");
    EXPECT_EQ(assigned.GetSceneLighting()->GetSunIntensity(), 0.25);
    // Changing the source afterwards must not show through in the assigned object.
    m_settings.SetFlipped(false);
    EXPECT_TRUE(assigned.GetFlipped());
}

} // namespace
