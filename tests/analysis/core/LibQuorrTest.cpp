/*
 * Exercises the start-up and close functions that make and drop the current Constants, their
 * exported names, and the order and schemas of the registered classes. Tests that start or close
 * the library hand a lambda to one helper, which runs it in a child process. Within a child the
 * order matters: pointers from a start-up are used only before the close, and afterwards just the
 * current pointer is compared with null. The export and registration tests only look things up, so
 * they run in the parent.
 */
#include "analysis/core/Constants.h"
#include "analysis/core/LibQuorr.h"

#include "platform/CapturingMessageSink.h"
#include "platform/Object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <set>
#include <string>

namespace {

// Each case runs in a child process: the start-up's state is process-wide, and the
// other tests of this program may have started the library already.
void LibQuorrTest_ExpectInChild(bool (*body)())
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body reports through its return value because an expectation failing inside the child
    // would not be recorded in the parent. It is a plain function pointer, so the lambdas passed
    // in cannot capture.
    EXPECT_EXIT(std::exit(body() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(LibQuorrTest, StartUpMakesTheCurrentConstantsWithTheirDefaults)
{
    LibQuorrTest_ExpectInChild([] {
        if (GetLibConstants() != nullptr)
            return false;
        Constants* first = InitLibQuorr();
        // The null test comes first, so a failed start-up ends as exit code 1 and not as a crash
        // on the getters.
        if (!first || GetLibConstants() != first || first->GetAero_core_min() != 1e-6 ||
            first->GetAirDensity() != 1.225)
            return false;
        // The second name is the same start-up: a new object becomes current, the
        // earlier one stays readable until the close.
        Constants* second = InitLibQuorrX7();
        if (!second || second == first || GetLibConstants() != second || first->GetAE_nIters() != 10)
            return false;
        // One close ends both start-ups: they are not counted.
        CloseLibQuorr();
        if (GetLibConstants() != nullptr)
            return false;
        CloseLibQuorr(); // a second close does nothing
        return GetLibConstants() == nullptr;
    });
}

TEST(LibQuorrTest, CloseWithoutStartUpDoesNothing)
{
    LibQuorrTest_ExpectInChild([] {
        CloseLibQuorr();
        return GetLibConstants() == nullptr;
    });
}

TEST(LibQuorrTest, AfterStartUpAnInformingClassShowsNoBoxAndReadsTheCurrentValues)
{
    LibQuorrTest_ExpectInChild([] {
        platform::CapturingMessageSink boxes;
        Constants* constants = InitLibQuorr();
        constants->SetAero_itn(7);
        constants->SetAero_dt(0.25);
        const AeroConstants read = CopyAeroConstants({0.001, 0.1, 5, 1e-5, 1.229}, "AeroAnalysisModule");
        // Each expected value differs from the fallback passed in: 7 iterations against 5, 0.25
        // against 1e-5, and untouched defaults such as 1.225 against 1.229. The result is taken
        // before the close, while the object is still current.
        const bool ok = read.coreMin == 1e-6 && read.coreMax == 1e-5 && read.iterations == 7 && read.timeStep == 0.25 &&
                        read.airDensity == 1.225 && boxes.Count() == 0 &&
                        GetLibConstantsOrInform("AeroElasticAnalysis") == constants && boxes.Count() == 0;
        CloseLibQuorr();
        return ok;
    });
}

TEST(LibQuorrTest, TheStartUpFunctionsAreExportedUnderTheirPlainNames)
{
    for (const char* name : {"InitLibQuorr", "InitLibQuorrX7", "CloseLibQuorr", "GetLibConstants"}) {
        SCOPED_TRACE(name);
        // The lookup uses the exact symbol name, so a function with C++ name mangling, or one left
        // out of the dynamic symbol table, gives null here.
        EXPECT_NE(::dlsym(RTLD_DEFAULT, name), nullptr);
    }
    using Get = Constants* (*)();
    auto get = reinterpret_cast<Get>(::dlsym(RTLD_DEFAULT, "GetLibConstants"));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(), GetLibConstants());
}

struct LibQuorrTest_Row {
    // Offset from AeroAnalysisModule's place in the registry, not an absolute position, since
    // other classes may be registered earlier.
    int index;
    const char* name;
    UINT schema; // as stored, with the versionable flag where the class has it
};

TEST(LibQuorrTest, StoredClassesAreRegisteredInTheirOrderWithTheirSchemas)
{
    const LibQuorrTest_Row expected[] = {
        {0, "AeroAnalysisModule", VERSIONABLE_SCHEMA | 3},
        {1, "AeroElasticAnalysis", VERSIONABLE_SCHEMA | 5},
        {2, "AeroMultiSail", VERSIONABLE_SCHEMA | 2},
        {3, "CAeroSailData", VERSIONABLE_SCHEMA | 12},
        {4, "CWingMastDef", VERSIONABLE_SCHEMA | 1},
        {5, "AppliedLoadDisplacement", VERSIONABLE_SCHEMA | 1},
        {7, "CatiaInterface", VERSIONABLE_SCHEMA | 2},
        {14, "StructAnalysisFEM", VERSIONABLE_SCHEMA | 27},
        {15, "MeshCreateUtilsBaseData", VERSIONABLE_SCHEMA | 3},
        {16, "CSail", 1}, // the older program's classes: plain schemas
        {25, "CPoly3", 0},
        {39, "CPoly", 0},
        {38, "CMainSail", 1},
        {54, "CXOverFractions", 1},
    };
    int first = -1;
    for (int i = 0; i < platform::RegisteredClassCount() && first < 0; ++i)
        if (std::string(platform::RegisteredClassName(i)) == "AeroAnalysisModule")
            first = i;
    ASSERT_GE(first, 0);
    // The highest offset is 54, so the block needs 55 entries: if it starts at 10, the count must
    // reach 65.
    ASSERT_GE(platform::RegisteredClassCount(), first + 55);
    for (const LibQuorrTest_Row& row : expected) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(platform::RegisteredClassName(first + row.index), row.name);
        const CRuntimeClass* record = CRuntimeClass::FromName(row.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_wSchema, row.schema);
    }
    std::set<std::string> names;
    for (int i = first; i < first + 55; ++i)
        names.insert(platform::RegisteredClassName(i));
    // A set drops duplicates, so 55 names means no class appears twice, including at offsets the
    // table does not list.
    EXPECT_EQ(names.size(), 55u);
}

} // namespace
