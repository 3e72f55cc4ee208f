// A termination request (logout, kill) while a dialog is open: the dialog is ended as if
// cancelled, then the window closes as by its close box, writing the settings. Each kind of
// dialog the program runs is opened in the real program with the keys a person would press.

#include "cprogram.h"
#include "guitestenv.h"
#include "lapfiles.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/tokenzr.h>

#include <csignal>
#include <memory>
#include <ostream>

namespace
{
struct sDialogCase
{
    const char* m_Name;
    // Keys pressed in turn in the main window; every one but the last opens a menu.
    const char* m_Keys;
    // A pattern for the dialog's title.
    const char* m_Title;
    // Keys pressed in that dialog to open another one over it, and that one's title.
    const char* m_InnerKeys = nullptr;
    const char* m_InnerTitle = nullptr;
};

const char* const kBrowser = "^Open RAF file";

const sDialogCase kDialogs[] = {
    // The lap browser: a dialog of the program's own, with its own modal loop.
    {"LapBrowser", "ctrl+o", kBrowser},
    // A native message box, run by the toolkit's own loop.
    {"About", "alt+h a", "^About Trackscope"},
    // The toolkit's file chooser.
    {"ExportFileDialog", "alt+f i", "^Export graph as image"},
    // Dialogs over dialogs: each loop must end before the one it runs in.
    {"QuestionOverLapBrowser", "ctrl+o", kBrowser, "Down Delete", "^Warning"},
    {"TextPromptOverLapBrowser", "ctrl+o", kBrowser, "Down F2", "^Rename file"},
};

// The case by its name, in the test's listing.
void PrintTo(const sDialogCase& dialog, std::ostream* out)
{
    *out << dialog.m_Name;
}

class cTerminateWithDialog : public testing::TestWithParam<sDialogCase>
{
};

// Presses the keys one at a time; after one that opens a menu, waits until the menu is shown.
bool OpenDialog(const cProgram& program, const sDialogCase& dialog)
{
    wxStringTokenizer keys(dialog.m_Keys, " ");
    while (keys.HasMoreTokens())
    {
        const wxString key = keys.GetNextToken();
        const int shown = CountWindows("");
        if (!program.PressKeys(key))
            return false;
        if (keys.HasMoreTokens() && !RunUntil([&] { return CountWindows("") > shown; }, 10000))
            return false;
    }
    if (!RunUntil([&] { return CountWindows(dialog.m_Title) == 1; }, 10000))
        return false;
    if (dialog.m_InnerKeys == nullptr)
        return true;
    return program.PressKeys(dialog.m_InnerKeys, dialog.m_Title) &&
           RunUntil([&] { return CountWindows(dialog.m_InnerTitle) == 1; }, 10000);
}

std::unique_ptr<wxFileConfig> ReadSettings(const wxString& home)
{
    wxString text;
    wxFFile(home + "/.Trackscope", "r").ReadAll(&text);
    wxStringInputStream stream(text);
    return std::make_unique<wxFileConfig>(stream);
}
} // namespace

TEST_P(cTerminateWithDialog, EndsTheDialogThenClosesTheWindowAndKeepsTheSettings)
{
    const sDialogCase& dialog = GetParam();
    const wxString home = cTestHome::GetPath() + "/terminate_" + dialog.m_Name;
    wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL);
    // A lap where the browser opens, for the dialogs over it.
    const wxString lap = lapfiles::Good(wxString("terminate_") + dialog.m_Name);
    wxFFile(home + "/.Trackscope", "w")
        .Write("[view]\ncrosshair=0\n[locations]\nfile_folder=" + wxFileName(lap).GetPath() + "\n");

    cProgram program(home, {});
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Trackscope") == 1; }));
    // A setting changed before the dialog opens, which only the close writes.
    ASSERT_TRUE(program.PressKeys("F9"));
    ASSERT_TRUE(OpenDialog(program, dialog));

    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd(20000)) << "still running 20 s after the request";
    EXPECT_EQ(program.GetStatus(), 0) << program.GetErrorOutput();
    EXPECT_EQ(CountWindows(dialog.m_Title), 0);
    // Ended as cancelled: nothing asked about was done.
    EXPECT_TRUE(wxFileExists(lap));
    bool crosshair = false;
    EXPECT_TRUE(ReadSettings(home)->Read("/view/crosshair", &crosshair));
    EXPECT_TRUE(crosshair);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, cTerminateWithDialog, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<sDialogCase>& info)
                         { return std::string(info.param.m_Name); });
