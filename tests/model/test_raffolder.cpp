// Collecting the lap files of a folder tree for the lap browser.

#include "ctempdir.h"
#include "filedlg/craffolder.h"
#include "lapfixture.h"

#include "cbytesink.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct RafFolderTest : testing::Test
{
    // A valid lap whose player names the file, so every row can be told apart.
    void Lap(const wxString& relative)
    {
        cRafWriter w = lapfixture::Straight(3);
        w.player = relative.ToStdString();
        ASSERT_TRUE(w.Write(dir.File(relative)));
    }
    void Bytes(const wxString& relative, const std::string& text)
    {
        ASSERT_TRUE(cByteSink::WriteFile(dir.File(relative), {text.begin(), text.end()}));
    }
    void Link(const wxString& target, const wxString& relative)
    {
        const wxString at = dir.File(relative);
        ASSERT_EQ(::symlink(target.fn_str(), at.fn_str()), 0) << relative;
    }
    std::vector<wxString> Names(const wxString& folder = wxString())
    {
        std::vector<wxString> names;
        for (const cRafFolder::sEntry& e : cRafFolder::Read(folder.empty() ? dir.Path() : folder))
            names.push_back(e.m_Name);
        std::sort(names.begin(), names.end());
        return names;
    }

    cTempDir dir;
};
} // namespace

TEST_F(RafFolderTest, ListsLapFilesOfEverySubfolderWithTheirRelativeNames)
{
    Lap("a.raf");
    Lap(".hidden.raf");
    Lap("sub/b.raf");
    Lap("sub/deeper/c.raf");
    Lap(".dotfolder/d.raf");
    Lap("upper.RAF"); // only the extension the simulator writes
    Lap("sub/lap.raf.bak");
    Bytes("notes.txt", "not a lap");
    Bytes("bad.raf", "LFSPTH\0\0\2 a track path");
    Bytes("tiny.raf", "LFS");
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/folder.raf"));
    const std::vector<wxString> expected = {".dotfolder/d", ".hidden", "a", "sub/b",
                                            "sub/deeper/c"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(RafFolderTest, ReadsEachRowsHeaderAndDate)
{
    Lap("sub/b.raf");
    const wxString path = dir.Path() + "/sub/b.raf";
    const wxDateTime when(15, wxDateTime::Mar, 2021, 12, 0, 0);
    ASSERT_TRUE(wxFileName(path).SetTimes(nullptr, &when, nullptr));
    const auto entries = cRafFolder::Read(dir.Path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Header.m_Player, "sub/b.raf");
    EXPECT_EQ(entries[0].m_Header.m_Track, "BL1");
    EXPECT_EQ(entries[0].m_Modified, when.GetTicks());
}

// A link back up the tree must not send the scan round for ever, and a real folder of the tree
// is listed under its own path, never through a link to it.
TEST_F(RafFolderTest, LinksBackUpTheTreeListEachFileOnce)
{
    Lap("top.raf");
    Lap("sub/inner.raf");
    Link("..", "sub/up");
    Link(".", "sub/self");
    Link(dir.Path(), "sub/absolute");
    Link("../sub", "a-link-to-sub");
    const std::vector<wxString> expected = {"sub/inner", "top"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(RafFolderTest, AFolderOutsideTheTreeIsListedOnceThroughTheFirstLink)
{
    cTempDir outside;
    cRafWriter w = lapfixture::Straight(3);
    ASSERT_TRUE(w.Write(outside.File("far.raf")));
    ASSERT_EQ(::symlink(dir.Path().fn_str(), outside.File("back").fn_str()), 0);
    Lap("home.raf");
    Link(outside.Path(), "b-link");
    Link(outside.Path(), "a-link");
    Link(outside.Path(), "sub/c-link");
    const std::vector<wxString> expected = {"a-link/far", "home"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(RafFolderTest, BrokenLinksAndSpecialFilesArePassedOver)
{
    Lap("good.raf");
    Link("nowhere", "dangling.raf");
    Link("nowhere", "dangling-folder");
    Link("loop", "loop");
    Link("good.raf", "alias.raf"); // a link to a lap is a lap
    // A pipe would block an open for reading until someone writes to it.
    ASSERT_EQ(::mkfifo(dir.File("pipe.raf").fn_str(), 0600), 0);
    const std::vector<wxString> expected = {"alias", "good"};
    EXPECT_EQ(Names(), expected);
}

// The superuser reads every folder, so as the superuser the scan runs in a child process that
// has become an ordinary user first.
TEST_F(RafFolderTest, UnreadableSubfolderIsSkipped)
{
    Lap("top.raf");
    Lap("locked/hidden.raf");
    Lap("open/seen.raf");
    for (const char* folder : {"", "/open"})
        ASSERT_EQ(::chmod((dir.Path() + folder).fn_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir.Path() + "/locked").fn_str(), 0), 0);
    const std::vector<wxString> expected = {"open/seen", "top"};
    if (::geteuid() != 0)
    {
        EXPECT_EQ(Names(), expected);
        ::chmod((dir.Path() + "/locked").fn_str(), 0700); // so that the folder can be removed
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const uid_t nobody = 65534;
        const bool ok = ::setgid(nobody) == 0 && ::setuid(nobody) == 0 && Names() == expected;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A lap file that cannot be read is still a file the user keeps there: it is listed, marked, with
// the date the folder gives; a name that leads to no file to read stays out. The superuser reads
// every file, so as the superuser the scan runs in a child that has become an ordinary user.
TEST_F(RafFolderTest, AnUnreadableLapIsListedAsUnreadable)
{
    Lap("good.raf");
    Lap("locked.raf");
    Link("nowhere", "dangling.raf");
    ASSERT_EQ(::mkfifo(dir.File("pipe.raf").fn_str(), 0600), 0);
    const wxDateTime when(15, wxDateTime::Mar, 2021, 12, 0, 0);
    ASSERT_TRUE(wxFileName(dir.File("locked.raf")).SetTimes(nullptr, &when, nullptr));
    ASSERT_EQ(::chmod(dir.Path().fn_str(), 0755), 0);
    ASSERT_EQ(::chmod(dir.File("locked.raf").fn_str(), 0), 0);
    const auto check = [&]
    {
        const std::vector<cRafFolder::sEntry> entries = cRafFolder::Read(dir.Path());
        bool ok = entries.size() == 2;
        for (const cRafFolder::sEntry& e : entries)
        {
            const bool locked = e.m_Name == "locked";
            ok = ok && e.m_Readable == !locked && e.m_Header.m_Loadable == !locked &&
                 e.m_Header.m_Car.empty() == locked && (!locked || e.m_Modified == when.GetTicks());
        }
        return ok;
    };
    if (::geteuid() != 0)
    {
        EXPECT_TRUE(check());
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const uid_t nobody = 65534;
        ::_exit(::setgid(nobody) == 0 && ::setuid(nobody) == 0 && check() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A name whose bytes are not valid text would be turned into the name of another file; deleting
// or opening that row could then touch the wrong file.
TEST_F(RafFolderTest, NamesThatAreNotValidTextAreLeftOut)
{
    Lap("plain.raf");
    const std::vector<char> bytes = lapfixture::Straight(3).Build();
    const std::string root(dir.Path().fn_str());
    ASSERT_EQ(::mkdir((root + "/fold\xe9r").c_str(), 0700), 0);
    for (const std::string& name : {root + "/caf\xe9.raf", root + "/fold\xe9r/lap.raf"})
    {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const std::vector<wxString> expected = {"plain"};
    EXPECT_EQ(Names(), expected);
}

TEST_F(RafFolderTest, AMissingFolderListsNothing)
{
    EXPECT_TRUE(Names(dir.Path() + "/absent").empty());
    Lap("file.raf");
    EXPECT_TRUE(Names(dir.Path() + "/file.raf").empty());
}
