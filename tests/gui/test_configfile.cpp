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
