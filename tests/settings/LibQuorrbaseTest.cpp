/*
 * Exercises the library as a host process sees it: one settings object present after loading,
 * start-up functions that can be looked up by name, and a table of serialisable classes. The class
 * tests go from the registration table to the runtime records and then to a real archive write and
 * read in memory. The tests share the state of the loaded library, so the one that closes it runs
 * in a child process.
 */
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <set>
#include <string>

namespace {

TEST(LibQuorrbaseTest, LoadingCreatesOneSettingsObjectThatEveryCallReturns)
{
    // No test calls an init function before this; the object has to exist from loading alone.
    GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(GetGlobalSettings(), settings);
    // Constructor defaults, nothing read from a profile.
    EXPECT_EQ(settings->GetUiUnitStr(), "m");
    EXPECT_EQ(settings->GetDXFCutLayerName(), "1");
}

TEST(LibQuorrbaseTest, TheStartUpFunctionsAreExportedUnderTheirPlainNames)
{
    // Hosts find them by name, without C++ decoration.
    using GetSettings = GlobalSettings* (*)();
    // RTLD_DEFAULT searches the symbols already loaded into the process, and the result is null if
    // the function is not exported or its name is decorated.
    auto get = reinterpret_cast<GetSettings>(::dlsym(RTLD_DEFAULT, "GetGlobalSettings"));
    ASSERT_NE(get, nullptr);
    // Equal results show that the looked-up function reaches the same settings object as the
    // linked one, not a second copy of the library's state.
    EXPECT_EQ(get(), GetGlobalSettings());
    EXPECT_NE(::dlsym(RTLD_DEFAULT, "InitLibQuorrbase"), nullptr);
    EXPECT_NE(::dlsym(RTLD_DEFAULT, "CloseLibQuorrbase"), nullptr);
}

TEST(LibQuorrbaseTest, EachInitAddsADistinctChainLinkOfTheLibrary)
{
    CDynLinkLibrary* first = InitLibQuorrbase();
    CDynLinkLibrary* second = InitLibQuorrbase();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Each call makes a new link, but both refer to the same module record.
    EXPECT_EQ(first->m_pModule, second->m_pModule);
    EXPECT_FALSE(first->m_bSystem);
    // The links belong to the module and are freed when it is unloaded.
}

TEST(LibQuorrbaseTest, CloseDeletesTheSettingsOnceAndLeavesNoDanglingPointer)
{
    // In a child process: the rest of this program keeps its settings object.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test program again for the child, so it loads a library of its
    // own to close. Exit code 0 needs a null pointer after both closes; a second delete that
    // crashed would end the child by a signal and fail the check.
    EXPECT_EXIT(
        {
            CloseLibQuorrbase();
            const bool cleared = GetGlobalSettings() == nullptr;
            CloseLibQuorrbase(); // a second close does nothing
            std::exit(cleared && GetGlobalSettings() == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

struct RegisteredClass {
    // Counted from the library's first class, not from the start of the process-wide table.
    int index;
    const char* name;
    UINT schema;
};

TEST(LibQuorrbaseTest, StoredClassesAreRegisteredInTheirOrderWithTheirSchemas)
{
    // Positions and schema numbers that archives of every subsystem rely on.
    const RegisteredClass expected[] = {
        {0, "CFlyingRireVavuru", 4},   {1, "CBeamAnalysisModule", 22}, {4, "FiberMaterial", 6},
        {7, "Material", 2},            {14, "CBasicSail", 78},         {45, "CMastData", 22},
        {51, "CRigData", 51},          {57, "CSailCrossCut", 1},       {58, "CSailCut", 5},
        {66, "CSailRadialCut", 3},     {76, "CSavedCurve", 2},         {81, "CViewLocation", 1},
        {83, "AeroResults", 0},        {137, "StructuralResults", 0},  {143, "CVersionRecord", 1},
        {149, "ZoneSeamGenConfig", 1},
    };
    // The library's classes follow whatever modules loaded before it registered.
    int first = -1;
    // The loop condition also tests first, so the search ends at the first match and first stays
    // -1 if there is none.
    for (int i = 0; i < platform::RegisteredClassCount() && first < 0; ++i)
        if (std::string(platform::RegisteredClassName(i)) == "CFlyingRireVavuru")
            first = i;
    ASSERT_GE(first, 0);
    // Fatal on purpose, because the loops below index up to first + 149.
    ASSERT_GE(platform::RegisteredClassCount(), first + 150);
    for (const RegisteredClass& c : expected) {
        SCOPED_TRACE(c.name);
        // A class inserted or removed shifts all those after it: one added between positions 14
        // and 45 would move CMastData to 46 and fail here.
        EXPECT_STREQ(platform::RegisteredClassName(first + c.index), c.name);
        const CRuntimeClass* record = CRuntimeClass::FromName(c.name);
        ASSERT_NE(record, nullptr);
        // Every class is versionable, schema 0 included.
        EXPECT_EQ(record->m_wSchema, VERSIONABLE_SCHEMA | c.schema);
    }
    std::set<std::string> names;
    for (int i = first; i < first + 150; ++i)
        names.insert(platform::RegisteredClassName(i));
    // A set drops duplicates, so 150 names prove that no class in the block is registered twice,
    // which would make lookup by name ambiguous.
    EXPECT_EQ(names.size(), 150u);
}

TEST(LibQuorrbaseTest, RecordedBasesDecideWhichStoredClassesAReaderAccepts)
{
    struct Case {
        const char* stored;
        const char* asked;
        bool accepted;
    };
    // Acceptance follows the chain of recorded bases, not C++ inheritance, and only upwards:
    // CSailRadialCut passes as CSailCut, but CSailCut does not pass as CSailRadialCut. Changing a
    // recorded base therefore changes which archives can be read.
    const Case cases[] = {
        {"CSailRadialCut", "CSailCut", true},
        {"CSailCrossCut", "CSailCut", false}, // derives from CSailCut, recorded with CObject
        {"CRigDiamond", "CRigSpreader", true},
        {"CFiberDensityMeasureDefined", "CFiberDensityMeasure", true},
        {"COpSetRecord", "CVersionRecord", true},
        {"CYachtRecord", "CVersionRecord", true},
        {"CompositeBaseMaterial", "BeamMaterial", false},
        {"CSailCut", "CSailRadialCut", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " as " + c.asked);
        const CRuntimeClass* stored = CRuntimeClass::FromName(c.stored);
        const CRuntimeClass* asked = CRuntimeClass::FromName(c.asked);
        ASSERT_NE(stored, nullptr);
        ASSERT_NE(asked, nullptr);

        // A stored class record read where the base is asked for.
        CMemFile file;
        {
            // The inner scope matters: the archive buffers its output and flushes it to the file
            // when destroyed, which must happen before the file is rewound and read.
            CArchive out(&file, CArchive::store);
            out.WriteClass(stored);
        }
        file.Seek(0, CFile::begin);
        CArchive in(&file, CArchive::load);
        if (c.accepted) {
            // The record returned is that of the class actually stored, not of the base asked for.
            EXPECT_EQ(in.ReadClass(asked), stored);
        } else {
            // Caught by hand so that the cause can be checked as well; reaching the line after
            // ReadClass means nothing was thrown.
            try {
                in.ReadClass(asked);
                ADD_FAILURE() << "accepted";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badClass);
            }
        }
    }
}

} // namespace
