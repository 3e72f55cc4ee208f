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
#include <atomic>
#include <cstdint>
#include <iterator>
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
        return Sorted(cRafFolder::Read(folder.empty() ? dir.Path() : folder));
    }
    static std::vector<wxString> Sorted(const std::vector<cRafFolder::sEntry>& entries)
    {
        std::vector<wxString> names;
        for (const cRafFolder::sEntry& e : entries)
            names.push_back(e.m_Name);
        std::sort(names.begin(), names.end());
        return names;
    }
    static cRafFolder::sLimits WithHidden()
    {
        cRafFolder::sLimits limits;
        limits.m_Hidden = true;
        return limits;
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
    EXPECT_EQ(Sorted(cRafFolder::Read(dir.Path(), WithHidden())), expected);
}

// A home folder holds hidden folders of other programs, often large: they are entered only when
// asked, while a hidden lap file in a folder walked is still a lap file.
TEST_F(RafFolderTest, HiddenFoldersAreLeftOutUnlessAsked)
{
    Lap(".hidden.raf");
    Lap("sub/.hidden.raf");
    Lap(".cache/deep/d.raf");
    Lap("sub/.dot/e.raf");
    Link("sub", ".link-to-sub");
    const std::vector<wxString> withoutHidden = {".hidden", "sub/.hidden"};
    EXPECT_EQ(Names(), withoutHidden);
    const std::vector<wxString> withHidden = {".cache/deep/d", ".hidden", "sub/.dot/e",
                                              "sub/.hidden"};
    EXPECT_EQ(Sorted(cRafFolder::Read(dir.Path(), WithHidden())), withHidden);
}

// The walk goes so many levels down and says when it left a deeper folder out.
TEST_F(RafFolderTest, TheWalkStopsAtItsDepth)
{
    Lap("l0.raf");
    Lap("a/l1.raf");
    Lap("a/b/l2.raf");
    Lap("a/b/c/l3.raf");
    // A link is a level of its own: a folder the walk did not reach is listed through it.
    Link(dir.Path() + "/a/b", "link");
    const struct
    {
        int depth;
        std::vector<wxString> names;
        bool tooDeep;
    } cases[] = {
        {0, {"l0"}, true},
        {1, {"a/l1", "l0", "link/l2"}, true},
        {2, {"a/b/l2", "a/l1", "l0"}, true},
        {3, {"a/b/c/l3", "a/b/l2", "a/l1", "l0"}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.depth);
        cRafFolder::sLimits limits;
        limits.m_Depth = c.depth;
        const std::atomic<bool> stop(false);
        const cRafFolder::sListing listing = cRafFolder::Walk(dir.Path(), limits, stop, {});
        EXPECT_EQ(Sorted(listing.m_Entries), c.names);
        EXPECT_EQ(listing.m_TooDeep, c.tooDeep);
        EXPECT_FALSE(listing.m_TooMany);
        EXPECT_FALSE(listing.m_Stopped);
    }
}

// Names of every kind count: a folder of many other files ends the walk as surely as laps.
TEST_F(RafFolderTest, TheWalkStopsAfterSoManyNames)
{
    for (const char* folder : {"a", "c"})
        for (int n = 0; n < 10; ++n)
            Bytes(wxString::Format("%s/note%d.txt", folder, n), "not a lap");
    Lap("b/lap.raf");
    cRafFolder::sLimits limits;
    limits.m_Names = 15;
    const std::atomic<bool> stop(false);
    const cRafFolder::sListing listing = cRafFolder::Walk(dir.Path(), limits, stop, {});
    EXPECT_TRUE(listing.m_TooMany);
    EXPECT_EQ(listing.m_Names, 15u);
    // The folder itself (3 names), a (10), b (1) and the first name of c.
    EXPECT_EQ(Sorted(listing.m_Entries), std::vector<wxString>{"b/lap"});

    limits.m_Names = 24;
    const cRafFolder::sListing whole = cRafFolder::Walk(dir.Path(), limits, stop, {});
    EXPECT_FALSE(whole.m_TooMany);
    EXPECT_EQ(whole.m_Names, 24u);
}

// The stop flag is looked at before every name: set from the progress report, it ends the walk
// there, and the listing says so.
TEST_F(RafFolderTest, TheWalkStopsWhenAsked)
{
    for (int folder = 0; folder < 4; ++folder)
        for (int n = 0; n < 300; ++n)
            Bytes(wxString::Format("f%d/n%03d.txt", folder, n), "");
    std::atomic<bool> stop(false);
    std::vector<std::size_t> reports;
    const cRafFolder::sListing listing = cRafFolder::Walk(dir.Path(), cRafFolder::sLimits(), stop,
                                                          [&](std::size_t names, std::size_t)
                                                          {
                                                              reports.push_back(names);
                                                              stop = true;
                                                          });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(listing.m_Stopped);
    EXPECT_EQ(listing.m_Names, reports[0]);
    EXPECT_LT(listing.m_Names, 1204u);

    stop = false;
    reports.clear();
    const cRafFolder::sListing whole =
        cRafFolder::Walk(dir.Path(), cRafFolder::sLimits(), stop,
                         [&](std::size_t names, std::size_t) { reports.push_back(names); });
    EXPECT_FALSE(whole.m_Stopped);
    EXPECT_EQ(whole.m_Names, 1204u);
    EXPECT_EQ(reports.size(), 1204u / 256);
}

// A file shorter than the header says a complete file is was cut off: it is marked, whatever its
// header says.
TEST_F(RafFolderTest, AFileShorterThanItsBlockCountSaysIsMarkedIncomplete)
{
    const std::vector<char> whole = lapfixture::Straight(5).Build();
    ASSERT_EQ(whole.size(), 1024u + 5u * 192u);
    const struct
    {
        const char* name;
        std::size_t size;
        bool complete;
    } cases[] = {
        {"whole", whole.size(), true},
        {"one-byte-short", whole.size() - 1, false},
        {"header-only", 1024, false},
        {"longer", whole.size() + 100, true},
    };
    for (const auto& c : cases)
    {
        std::vector<char> bytes = whole;
        bytes.resize(c.size, '\0');
        ASSERT_TRUE(cByteSink::WriteFile(dir.File(wxString(c.name) + ".raf"), bytes));
    }
    const std::vector<cRafFolder::sEntry> entries = cRafFolder::Read(dir.Path());
    ASSERT_EQ(entries.size(), std::size(cases));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto it =
            std::find_if(entries.begin(), entries.end(),
                         [&](const cRafFolder::sEntry& e) { return e.m_Name == c.name; });
        ASSERT_NE(it, entries.end());
        EXPECT_EQ(it->m_Complete, c.complete);
        EXPECT_TRUE(it->m_Header.m_Loadable);
        EXPECT_EQ(it->m_Header.m_CompleteSize, static_cast<std::int64_t>(whole.size()));
    }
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
