// The settings file is replaced in one step: until the new content is whole on the disk the old
// file stays as it was, so a crash while writing never costs the user the settings.

#include "app/cconfigfile.h"
#include "guitestenv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
class cConfigFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = cTestHome::GetPath() + "/settings_folder";
        wxFileName::Rmdir(m_Folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(m_Folder));
        m_Path = m_Folder + "/.Trackscope";
    }
    void TearDown() override { wxFileName::Rmdir(m_Folder, wxPATH_RMDIR_RECURSIVE); }

    static void Write(const wxString& path, const wxString& text)
    {
        wxFFile file(path, "w");
        file.Write(text);
    }
    static wxString Read(const wxString& path)
    {
        wxString text;
        wxFFile file(path, "r");
        if (file.IsOpened())
            file.ReadAll(&text);
        return text;
    }
    static struct stat Stat(const wxString& path)
    {
        struct stat info = {};
        ::lstat(path.fn_str(), &info);
        return info;
    }
    // Every name in the folder, hidden ones too.
    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        wxDir dir(m_Folder);
        wxString name;
        for (bool more =
                 dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
             more; more = dir.GetNext(&name))
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }

    wxString m_Folder;
    wxString m_Path;
};
} // namespace

TEST_F(cConfigFileTest, ANewFileTakesThePlaceOfTheOldOneWhichIsNeverWrittenInPlace)
{
    Write(m_Path, "[view]\ncrosshair=0\n");
    ASSERT_EQ(::chmod(m_Path.fn_str(), 0640), 0);
    const ino_t before = Stat(m_Path).st_ino;

    // Read and left unchanged: the file is not touched.
    {
        cConfigFile config(m_Path);
        EXPECT_FALSE(config.ReadBool("/view/crosshair", true));
    }
    EXPECT_EQ(Stat(m_Path).st_ino, before);

    {
        cConfigFile config(m_Path);
        config.Write("/view/crosshair", true);
        EXPECT_TRUE(config.Flush());
        // Written once: the store going changes nothing more.
        EXPECT_EQ(Read(m_Path), "[view]\ncrosshair=1\n");
        Write(m_Path, "left by a test\n");
    }
    EXPECT_EQ(Read(m_Path), "left by a test\n");
    EXPECT_NE(Stat(m_Path).st_ino, before);
    EXPECT_EQ(Stat(m_Path).st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<wxString>{".Trackscope"});
}

TEST_F(cConfigFileTest, ANewFileIsForItsOwnerAloneAndALinkToTheFileStaysALink)
{
    {
        cConfigFile config(m_Path);
        config.Write("/options/xrulers", false);
    }
    EXPECT_EQ(Read(m_Path), "[options]\nxrulers=0\n");
    EXPECT_EQ(Stat(m_Path).st_mode & 07777, 0600u);

    const wxString link = m_Folder + "/link";
    ASSERT_EQ(::symlink(m_Path.fn_str(), link.fn_str()), 0);
    {
        cConfigFile config(link);
        config.Write("/options/xrulers", true);
    }
    EXPECT_TRUE(S_ISLNK(Stat(link).st_mode));
    EXPECT_EQ(Read(m_Path), "[options]\nxrulers=1\n");
}

// Nothing half written is left behind, and the old content stays.
TEST_F(cConfigFileTest, AFileThatCannotBeReplacedStaysAsItWasAndTheReasonIsGiven)
{
    // A folder where the file should be cannot be replaced by one.
    const wxString blocked = m_Folder + "/blocked";
    ASSERT_TRUE(wxFileName::Mkdir(blocked));
    Write(blocked + "/inside", "kept\n");
    const struct
    {
        wxString path;
        wxString reason;
    } cases[] = {
        {m_Folder + "/missing/.Trackscope", "No such file or directory"},
        {blocked, "Is a directory"},
    };
    for (const auto& c : cases)
    {
        wxString error;
        EXPECT_FALSE(cConfigFile::ReplaceFile(c.path, "[view]\ncrosshair=1\n", error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
    }
    EXPECT_EQ(Read(blocked + "/inside"), "kept\n");
    EXPECT_EQ(Names(), std::vector<wxString>{"blocked"});
}

// Settings kept in another folder and linked into place: the file there is replaced, beside
// itself, with its permissions, and the link stays as the user made it.
TEST_F(cConfigFileTest, ASettingsFileLinkedFromAnotherFolderIsReplacedWhereItLies)
{
    const wxString elsewhere = m_Folder + "/elsewhere";
    ASSERT_TRUE(wxFileName::Mkdir(elsewhere));
    const wxString real = elsewhere + "/settings";
    Write(real, "[view]\ncrosshair=0\n");
    ASSERT_EQ(::chmod(real.fn_str(), 0640), 0);
    ASSERT_EQ(::symlink("elsewhere/settings", m_Path.fn_str()), 0);
    {
        cConfigFile config(m_Path);
        EXPECT_FALSE(config.ReadBool("/view/crosshair", true));
        config.Write("/view/crosshair", true);
        EXPECT_TRUE(config.Flush());
    }
    EXPECT_TRUE(S_ISLNK(Stat(m_Path).st_mode));
    char text[64] = {};
    EXPECT_EQ(::readlink(m_Path.fn_str(), text, sizeof text - 1), 18);
    EXPECT_STREQ(text, "elsewhere/settings");
    EXPECT_EQ(Read(real), "[view]\ncrosshair=1\n");
    EXPECT_EQ(Stat(real).st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<wxString>{".Trackscope", "elsewhere"}));
    wxArrayString inElsewhere;
    wxDir::GetAllFiles(elsewhere, &inElsewhere, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(inElsewhere, wxArrayString(1, &real));
}

// A write cut short by a kill leaves the writer's temporary file beside the settings; the next
// owner removes such files of the settings file, and nothing that only looks like one.
TEST_F(cConfigFileTest, LeftoversOfACutWriteGoAndNothingElse)
{
    Write(m_Path, "[view]\ncrosshair=0\n");
    // The writer's temporary names: a dot, the file's name (".Trackscope"), a dot, ten letters
    // or digits.
    const std::vector<wxString> leftovers = {"..Trackscope.a1B2c3D4e5", "..Trackscope.ZZZZZZZZZZ"};
    for (const wxString& name : leftovers)
        Write(m_Folder + "/" + name, "[view]\n");
    const std::vector<wxString> kept = {".Trackscope",
                                        "..Trackscope.a1B2c3D4e",
                                        "..Trackscope.a1B2c3D4e5f",
                                        "..Trackscope.a1B2c3-4e5",
                                        "..Other.a1B2c3D4e5",
                                        ".Trackscope.a1B2c3D4e5",
                                        ".Trackscope.bak"};
    for (const wxString& name : kept)
        if (name != ".Trackscope")
            Write(m_Folder + "/" + name, "keep\n");
    // A folder and a link with a leftover's name are not files the writer made.
    ASSERT_TRUE(wxFileName::Mkdir(m_Folder + "/..Trackscope.folder0000"));
    ASSERT_EQ(::symlink(".Trackscope", (m_Folder + "/..Trackscope.link000000").fn_str()), 0);

    EXPECT_EQ(cConfigFile::RemoveLeftovers(m_Path), 2);
    std::vector<wxString> expected = kept;
    expected.push_back("..Trackscope.folder0000");
    expected.push_back("..Trackscope.link000000");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Read(m_Path), "[view]\ncrosshair=0\n");
}

// A hand-edited file that repeats a key or a group is read with the last of each counting, the
// first place of a group kept; what was dropped is told in one line.
TEST_F(cConfigFileTest, RepeatedKeysAndGroupsAreDroppedTheLastCounting)
{
    Write(m_Path, "version=1\n[view]\ncrosshair=1\n# mine\nCrosshair = 0\n[options]\nxrulers=1\n"
                  "[ view ]\npresets_toolbar=1\ncrosshair=1\n[options]\nxrulers=0\n");
    cConfigFile config(m_Path);
    EXPECT_TRUE(config.ReadBool("/view/crosshair", false));
    EXPECT_TRUE(config.ReadBool("/view/presets_toolbar", false));
    EXPECT_FALSE(config.ReadBool("/options/xrulers", true));
    ASSERT_EQ(config.GetReadProblems().size(), 1u);
    EXPECT_EQ(config.GetReadProblems()[0],
              "\"" + m_Path +
                  "\" repeats group [view], group [options], key \"Crosshair\" in [view], key "
                  "\"crosshair\" in [view], key \"xrulers\" in [options]; the last of each counts");

    wxArrayString dropped;
    EXPECT_EQ(cConfigFile::DropRepeats("[a]\nx=1\n[b]\ny=2\n", dropped), "[a]\nx=1\n[b]\ny=2\n");
    EXPECT_TRUE(dropped.empty());
}
