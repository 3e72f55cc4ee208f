// Renaming and deleting lap files from the lap browser: a file stays in its folder and no other
// file is ever replaced.

#include "ctempdir.h"
#include "filedlg/craffileops.h"

#include "cbytesink.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>

#include <unistd.h>

#include <cerrno>
#include <string>

namespace
{
struct RafFileOpsTest : testing::Test
{
    wxString Make(const wxString& relative, const std::string& content)
    {
        const wxString path = dir.File(relative);
        EXPECT_TRUE(cByteSink::WriteFile(path, {content.begin(), content.end()}));
        return path;
    }
    static std::string Content(const wxString& path)
    {
        wxFFile file(path, "rb");
        wxString text;
        if (!file.IsOpened() || !file.ReadAll(&text, wxConvISO8859_1))
            return "<missing>";
        return text.ToStdString();
    }
    // Every file under the folder, relative, with its content.
    std::string Tree() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString,
                           wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        files.Sort();
        std::string tree;
        for (const wxString& f : files)
            tree += f.Mid(dir.Path().length()).ToStdString() + "=" + Content(f) + ";";
        return tree;
    }

    cTempDir dir;
};
} // namespace

TEST_F(RafFileOpsTest, NamesThatWouldLeaveTheFolderAreRefusedAndNothingMoves)
{
    const wxString lap = Make("sub/lap1.raf", "one");
    Make("other.raf", "two");
    const std::string before = Tree();
    const struct
    {
        const char* name;
        const char* why;
    } cases[] = {
        {"", "The new name is empty."},
        {".raf", "The new name is empty."},
        {".", "\".\" and \"..\" are not names of files."},
        {"..", "\".\" and \"..\" are not names of files."},
        {"../lap1", "A name cannot contain \"/\": the file stays in its folder."},
        {"/tmp/lap1", "A name cannot contain \"/\": the file stays in its folder."},
        {"deeper/lap1", "A name cannot contain \"/\": the file stays in its folder."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString newPath;
        EXPECT_EQ(cRafFileOps::Rename(lap, c.name, newPath), c.why);
        EXPECT_EQ(Tree(), before);
    }
}

TEST_F(RafFileOpsTest, RenameKeepsTheFileInItsSubfolder)
{
    const wxString lap = Make("sub/lap1.raf", "one");
    wxString newPath;
    EXPECT_EQ(cRafFileOps::Rename(lap, "fastest", newPath), "");
    EXPECT_EQ(newPath, dir.Path() + "/sub/fastest.raf");
    EXPECT_EQ(Tree(), "/sub/fastest.raf=one;");
}

TEST_F(RafFileOpsTest, ATypedExtensionIsNotDoubled)
{
    const wxString lap = Make("lap1.raf", "one");
    wxString newPath;
    EXPECT_EQ(cRafFileOps::Rename(lap, "lap2.raf", newPath), "");
    EXPECT_EQ(Tree(), "/lap2.raf=one;");
}

TEST_F(RafFileOpsTest, AChangeOfCaseOnlyIsCarriedOut)
{
    const wxString lap = Make("lap1.raf", "one");
    wxString newPath;
    EXPECT_EQ(cRafFileOps::Rename(lap, "LAP1", newPath), "");
    EXPECT_EQ(Tree(), "/LAP1.raf=one;");
}

// Where letter case matters, LAP1 next to lap1 is another file: it must not be replaced.
TEST_F(RafFileOpsTest, AnotherFileOfTheNewNameIsNeverReplaced)
{
    const wxString lap = Make("lap1.raf", "one");
    Make("lap2.raf", "two");
    Make("LAP1.raf", "upper");
    const std::string before = Tree();
    for (const char* name : {"lap2", "LAP1"})
    {
        wxString newPath;
        EXPECT_EQ(cRafFileOps::Rename(lap, name, newPath), "File already exists") << name;
        EXPECT_EQ(Tree(), before);
    }
}

// A second name of the same file (a hard link) is another entry of the folder: renaming onto it
// would do nothing and must not be reported as done, whether it differs in case alone or not.
TEST_F(RafFileOpsTest, ASecondLinkToTheSameFileIsNotTakenForTheFileItself)
{
    const wxString lap = Make("lap1.raf", "one");
    for (const char* other : {"LAP1.raf", "lap2.raf"})
        ASSERT_EQ(::link(lap.fn_str(), dir.File(other).fn_str()), 0) << other;
    const std::string before = Tree();
    for (const char* name : {"LAP1", "lap2"})
    {
        wxString newPath;
        EXPECT_EQ(cRafFileOps::Rename(lap, name, newPath), "File already exists") << name;
        EXPECT_EQ(Tree(), before);
    }
}

// Where the file system cannot rename without replacing, the file gets its new name through a
// second link, which never replaces what is there.
TEST_F(RafFileOpsTest, RenamingByLinkMovesTheFileAndNeverReplacesOne)
{
    const wxString lap = Make("lap1.raf", "one");
    Make("lap2.raf", "two");
    EXPECT_EQ(cRafFileOps::RenameByLink(lap.fn_str(), dir.File("lap2.raf").fn_str()), EEXIST);
    EXPECT_EQ(Tree(), "/lap1.raf=one;/lap2.raf=two;");
    EXPECT_EQ(cRafFileOps::RenameByLink(lap.fn_str(), dir.File("lap3.raf").fn_str()), 0);
    EXPECT_EQ(Tree(), "/lap2.raf=two;/lap3.raf=one;");
    EXPECT_EQ(cRafFileOps::RenameByLink(lap.fn_str(), dir.File("lap4.raf").fn_str()), ENOENT);
    EXPECT_EQ(Tree(), "/lap2.raf=two;/lap3.raf=one;");
}

TEST_F(RafFileOpsTest, FailuresSayWhy)
{
    const wxString gone = dir.Path() + "/gone.raf";
    wxString newPath;
    EXPECT_EQ(cRafFileOps::Rename(gone, "other", newPath), "No such file or directory");
    EXPECT_EQ(cRafFileOps::Remove(gone), "No such file or directory");

    const wxString lap = Make("lap1.raf", "one");
    EXPECT_EQ(cRafFileOps::Rename(lap, wxString('x', 300), newPath), "File name too long");
    EXPECT_EQ(Tree(), "/lap1.raf=one;");
}

TEST_F(RafFileOpsTest, RemoveDeletesOnlyThatFile)
{
    const wxString lap = Make("sub/lap1.raf", "one");
    Make("lap1.raf", "kept");
    EXPECT_EQ(cRafFileOps::Remove(lap), "");
    EXPECT_EQ(Tree(), "/lap1.raf=kept;");
}
