// Help > Manual: the manual is found beside the program in the build folder, and in the installed
// tree, where `cmake --install` puts it under share/doc, two folders up from bin.

#include "cprogram.h"
#include "guitestenv.h"

#include "app/chelp.h"

#include <wx/ffile.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <csignal>
#include <unistd.h>
#include <utility>

namespace
{
void Touch(const wxString& path)
{
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile file(path, "w");
    ASSERT_TRUE(file.IsOpened()) << path;
}
} // namespace

TEST(Help, TheManualIsFoundBesideTheProgramOrInTheInstalledTree)
{
    EXPECT_FALSE(cHelp(nullptr, wxString(), wxString()).HasManual());

    const wxString root = cTestHome::GetPath() + "/help-installed/usr";
    const wxString bin = root + "/bin";
    ASSERT_TRUE(wxFileName::Mkdir(bin, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    EXPECT_FALSE(cHelp(nullptr, bin, wxString()).HasManual());
    Touch(root + "/share/doc/trackscope/manual.html");
    EXPECT_TRUE(cHelp(nullptr, bin, wxString()).HasManual());

    const wxString build = cTestHome::GetPath() + "/help-build";
    Touch(build + "/manual.html");
    EXPECT_TRUE(cHelp(nullptr, build, wxString()).HasManual());
}

// With no browser to be found (no program on the path, no desktop entry for a web page), Help >
// Manual pops the messages pane up: the program's own run, pressed F1 as a user would.
TEST(Help, WithoutABrowserTheMessagesPaneComesUp)
{
    const wxString home = cTestHome::GetPath() + "/help-nobrowser";
    const wxString empty = home + "/empty";
    ASSERT_TRUE(wxFileName::Mkdir(empty, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The system's shared data without its desktop entries: the toolkit still finds its file
    // types and icons, but no program that opens a web page.
    const wxString data = home + "/data";
    ASSERT_TRUE(wxFileName::Mkdir(data, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxDir share("/usr/share");
    wxString entry;
    for (bool more = share.GetFirst(&entry); more; more = share.GetNext(&entry))
    {
        if (entry != "applications")
        {
            ASSERT_EQ(symlink(("/usr/share/" + entry).fn_str(), (data + "/" + entry).fn_str()), 0);
        }
    }
    ASSERT_EQ(CountWindows("^Messages$"), 0);
    struct sEnv
    {
        const char* name;
        wxString value;
        bool had;
    } env[] = {{"PATH", empty, false},
               {"XDG_DATA_DIRS", data, false},
               {"XDG_DATA_HOME", empty, false},
               {"BROWSER", wxString(), false}};
    for (sEnv& e : env)
    {
        wxString old;
        e.had = wxGetEnv(e.name, &old);
        std::swap(old, e.value);
        if (old.empty())
            wxUnsetEnv(e.name);
        else
            wxSetEnv(e.name, old);
    }
    cProgram program(home, {});
    for (const sEnv& e : env)
    {
        if (e.had)
            wxSetEnv(e.name, e.value);
        else
            wxUnsetEnv(e.name);
    }
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Trackscope$") == 1; }));
    ASSERT_TRUE(program.PressKeys("F1"));
    EXPECT_TRUE(RunUntil([] { return CountWindows("^Messages$") == 1; }));
    program.Signal(SIGTERM);
    EXPECT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.GetStatus(), 0) << program.GetErrorOutput();
}
