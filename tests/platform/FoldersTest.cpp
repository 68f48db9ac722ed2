/*
 * Checks how paths are split and joined, where the user's folders are found, and how a stored path
 * is matched to a file on a case-sensitive disk. The tests work on real files in scratch folders,
 * while the environment variables and the working folder are changed through scope objects that
 * restore them on exit. Both of these belong to the whole process, so a test that changed them
 * directly would affect the ones after it. The lookup tests build on each other: first one file is
 * matched without regard to case, then a stored path is tried in several places in a fixed order.
 */
#include "platform/Folders.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using testsupport::ScratchFolder;

// Sets an environment variable for one scope.
class EnvironmentScope {
public:
    // Remembers the present value and then sets the new one; a null value removes the variable.
    // The old text is copied into a string first, because the pointer from getenv may no longer be
    // valid after setenv.
    EnvironmentScope(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts back the old value, or removes the variable if there was none. Nested scopes unwind in
    // reverse order, so each restores what it found.
    ~EnvironmentScope()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    // Tells a variable that was not set from one that was set to an empty text.
    bool m_had = false;
};

// Runs a scope in another working folder.
class WorkingFolderScope {
public:
    // The old folder is recorded in the initialiser, before the body changes it. Declare the scope
    // after the scratch folder it enters, so that it leaves the folder before that object is
    // destroyed.
    explicit WorkingFolderScope(const std::string& folder) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolderScope() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

TEST(Folders, PathPartsSplitOnBothSeparators)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"C:\\Sails\\images\\logo.PNG", "C:\\Sails\\images", "logo.PNG", ".PNG"},
        {"/home/user/doc.kld", "/home/user", "doc.kld", ".kld"},
        {"mixed\\folder/file.tar.gz", "mixed\\folder", "file.tar.gz", ".gz"},
        {"C:\\root.txt", "C:\\", "root.txt", ".txt"},
        {"/root.txt", "/", "root.txt", ".txt"},
        {"bare", "", "bare", ""},
        {"folder\\", "folder", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(platform::FileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(platform::ExtensionOf(c.path), c.extension) << c.path;
    }
}

TEST(Folders, JoinUsesOneForwardSlash)
{
    EXPECT_EQ(platform::JoinPath("/data/VeltStudio", "curves.txt"), "/data/VeltStudio/curves.txt");
    EXPECT_EQ(platform::JoinPath("/data/VeltStudio/", "curves.txt"), "/data/VeltStudio/curves.txt");
    // A slash on both sides is reduced to one, and a backslash already at the end, as in the next
    // case, serves as the separator. An empty part adds none.
    EXPECT_EQ(platform::JoinPath("/data/", "/curves.txt"), "/data/curves.txt");
    EXPECT_EQ(platform::JoinPath("C:\\data\\", "curves.txt"), "C:\\data\\curves.txt");
    EXPECT_EQ(platform::JoinPath("", "curves.txt"), "curves.txt");
    EXPECT_EQ(platform::JoinPath("/data", ""), "/data");
}

TEST(Folders, DataFolderFollowsTheOverrideThenXdg)
{
    {
        // The override is used as it stands, without the program's subfolder, and only its closing
        // slash is dropped.
        EnvironmentScope data("QUORR_DATA_DIR", "/scratch/velt/");
        EXPECT_EQ(platform::UserDataFolder(), "/scratch/velt");
    }
    // Removed for the rest of the test, since a value set on the machine that runs it would hide
    // the XDG and HOME rules below.
    EnvironmentScope data("QUORR_DATA_DIR", nullptr);
    {
        EnvironmentScope xdg("XDG_DATA_HOME", "/xdg/share");
        EXPECT_EQ(platform::UserDataFolder(), "/xdg/share/VeltStudio");
    }
    EnvironmentScope xdg("XDG_DATA_HOME", nullptr);
    EnvironmentScope home("HOME", "/home/sailmaker");
    EXPECT_EQ(platform::UserDataFolder(), "/home/sailmaker/.local/share/VeltStudio");
    EnvironmentScope config("XDG_CONFIG_HOME", "relative/is/ignored");
    // The relative XDG_CONFIG_HOME is passed over, so the folder comes from HOME.
    EXPECT_EQ(platform::UserConfigFolder(), "/home/sailmaker/.config");
}

TEST(Folders, ProgramTempAndCurrentFoldersExist)
{
    EXPECT_TRUE(platform::FolderExists(platform::ProgramFolder()));
    EXPECT_TRUE(platform::FolderExists(platform::TempFolder()));
    EXPECT_TRUE(platform::FolderExists(platform::CurrentFolder()));
    char exe[4096];
    // readlink writes no terminator, so one byte is held back for the zero stored below.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    EXPECT_EQ(platform::JoinPath(platform::ProgramFolder(), platform::FileNameOf(exe)), exe);
}

TEST(Folders, CreateFolderMakesMissingParents)
{
    ScratchFolder dir;
    const std::string deep = dir / "a/b/VeltStudio";
    EXPECT_TRUE(platform::CreateFolder(deep.c_str()));
    EXPECT_TRUE(platform::FolderExists(deep.c_str()));
    EXPECT_TRUE(platform::CreateFolder(deep.c_str())); // already there
    const std::string file = dir.WriteBytes("file", "x");
    // A plain file already has this name, so no folder can be made there, nor below it in the next
    // call.
    EXPECT_FALSE(platform::CreateFolder(file.c_str()));
    EXPECT_FALSE(platform::CreateFolder((file + "/sub").c_str()));
    EXPECT_TRUE(platform::FileExists(file.c_str()));
    EXPECT_FALSE(platform::FileExists(deep.c_str()));
}

TEST(Folders, FindsAFileWhoseComponentsDifferOnlyInCase)
{
    ScratchFolder dir;
    const std::string actual = dir.WriteBytes("Sails/Images/Logo.png", "png");
    EXPECT_EQ(platform::FindExistingFile(actual.c_str()), actual.c_str());
    // Backslashes work as separators here, and the result carries the names as they are on disk.
    EXPECT_EQ(platform::FindExistingFile((dir / "SAILS\\images\\LOGO.PNG").c_str()), actual.c_str());
    EXPECT_EQ(platform::FindExistingFile((dir / "sails/images/other.png").c_str()), "");
    // A folder is not a file.
    EXPECT_EQ(platform::FindExistingFile((dir / "sails/images").c_str()), "");
    // Windows-1252 bytes of a stored name find the file under its UTF-8 name.
    const std::string degree = dir.WriteBytes("Mast 90\xC2\xB0.3dm", "3dm");
    // The stored byte B0 is the degree sign, which the disk name holds as C2 B0, so the name has
    // to be converted before it is compared.
    EXPECT_EQ(platform::FindExistingFile((dir / "MAST 90\xB0.3DM").c_str()), degree.c_str());
    // An exact name wins over a name that differs only in case.
    const std::string lower = dir.WriteBytes("Sails/Images/logo.png", "lower");
    EXPECT_EQ(platform::FindExistingFile((dir / "sails/images/logo.png").c_str()), lower.c_str());
    // Neither file is called LOGO.png, so the byte order decides: the L of Logo.png (4C) comes
    // before the l of logo.png (6C).
    EXPECT_EQ(platform::FindExistingFile((dir / "sails/images/LOGO.png").c_str()),
              (dir / "Sails/Images/Logo.png").c_str()); // the byte-wise first of equals
}

TEST(Folders, StoredPathFallsBackToTheArchiveFolderThenTheBareName)
{
    ScratchFolder dir;
    const std::string archive = dir / "designs/boat.kld";
    dir.WriteBytes("designs/boat.kld", "archive");
    // A hull.3dm exists both here and under stored, with different case, so the results below show
    // which place was searched first.
    const std::string beside = dir.WriteBytes("designs/Hull.3DM", "beside");
    const std::string inWorking = dir.WriteBytes("work/Picture.jpg", "working");
    const std::string stored = dir.WriteBytes("stored/hull.3dm", "stored");
    WorkingFolderScope cwd(dir / "work");

    // 1. The stored path itself (its case need not match).
    EXPECT_EQ(platform::ResolveStoredPath((dir / "STORED/Hull.3dm").c_str(), archive.c_str()), stored.c_str());
    // 2. A Windows path that names nothing here: its name beside the archive.
    EXPECT_EQ(platform::ResolveStoredPath("C:\\Old Sails\\hull.3dm", archive.c_str()), beside.c_str());
    // 3. Not beside the archive either: the bare name in the working folder.
    EXPECT_EQ(platform::ResolveStoredPath("D:\\Pictures\\picture.JPG", archive.c_str()), "Picture.jpg");
    // Without an archive path there is no folder to look beside, so the search goes straight to
    // the working folder.
    EXPECT_EQ(platform::ResolveStoredPath("\\\\server\\share\\Picture.jpg", ""), "Picture.jpg");
    // Found nowhere: the stored path stays as it was.
    EXPECT_EQ(platform::ResolveStoredPath("C:\\Gone\\missing.png", archive.c_str()), "C:\\Gone\\missing.png");
    EXPECT_EQ(platform::ResolveStoredPath("", archive.c_str()), "");
}

TEST(Folders, RelativeStoredPathsResolveFromTheWorkingFolder)
{
    ScratchFolder dir;
    dir.WriteBytes("Resources3D/arial.ttf", "font");
    WorkingFolderScope cwd(dir.Path());
    // A relative path gives a relative result: only the case and the separators change, and a
    // leading ./ is kept, as the next case shows.
    EXPECT_EQ(platform::FindExistingFile("Resources3D\\Arial.TTF"), "Resources3D/arial.ttf");
    EXPECT_EQ(platform::FindExistingFile("./resources3d/arial.ttf"), "./Resources3D/arial.ttf");
}

} // namespace

TEST(Folders, FileNameFromTextKeepsADocumentsNameInsideItsFolder)
{
    // Separators, the colon and control characters each become one underscore. A name that is
    // empty, or only . or .., would not name a file in the folder and becomes a single underscore,
    // while dots inside a name and the byte B0 are kept.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Main 2024", "Main 2024"},
        {"a/b\\c", "a_b_c"},
        {"C:sail", "C_sail"},
        {"tab\there\x7f", "tab_here_"},
        {"", "_"},
        {".", "_"},
        {"..", "_"},
        {"a..b", "a..b"},
        {"\xB0sail", "\xB0sail"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(platform::FileNameFromText(c.text).GetString(), c.name) << c.text;
    // A null text is treated like an empty one.
    EXPECT_STREQ(platform::FileNameFromText(nullptr).GetString(), "_");
}
