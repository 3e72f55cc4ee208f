// Long file names in boxes of their own: the name loses its middle, the message keeps what failed
// and why, and the box stays within the screen.

#include "filedlg/cfiledlgprompts.h"
#include "ui/elidedname.h"

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <vector>

namespace
{
const wxString kEllipsis = wxString::FromUTF8("\xe2\x80\xa6");

// Answers every message box at once, as a click on its default button would, and writes down
// what each said.
class cMessageCatcher : public wxModalDialogHook
{
public:
    cMessageCatcher() { Register(); }
    ~cMessageCatcher() override { Unregister(); }

    std::vector<wxString> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(message->GetMessage());
        else
            ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
        return wxID_NO;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};
} // namespace

TEST(ElidedName, ALongNameKeepsItsStartAndEndAndShortOnesStayWhole)
{
    const wxString name = wxString('a', 100) + wxString('z', 100);
    const wxString elided = ElidedName(name, 21);
    EXPECT_EQ(elided, wxString('a', 10) + kEllipsis + wxString('z', 10));
    EXPECT_EQ(ElidedName(name, 200), name);
    EXPECT_EQ(ElidedName("short.raf"), "short.raf");
    EXPECT_EQ(ElidedName(wxString('n', 300)).length(), kElidedNameChars);

    // Line by line: short lines and the line breaks stay as they are.
    const wxString message = "These files could not be deleted:\n" + name + "\n\nshort.raf";
    EXPECT_EQ(ElidedLines(message, 40),
              "These files could not be deleted:\n" + ElidedName(name, 40) + "\n\nshort.raf");
}

// The lap browser's boxes for a 300-character name: every line of the message fits a box of
// sensible width, and still says what failed and why.
TEST(ElidedName, TheBrowsersBoxesElideALongName)
{
    const wxString name = wxString('n', 296) + ".raf";
    cMessageCatcher catcher;
    cFileDlgPrompts prompts;
    prompts.ShowError(nullptr, "Could not rename \"" + name + "\": File exists",
                      "Error renaming file");
    EXPECT_FALSE(prompts.AskYesNo(nullptr, "Delete these files?\n" + name, "Warning"));
    ASSERT_EQ(catcher.messages.size(), 2u);
    for (const wxString& message : catcher.messages)
        for (const wxString& line : wxSplit(message, '\n', '\0'))
            EXPECT_LE(line.length(), kElidedLineChars) << line;
    EXPECT_TRUE(catcher.messages[0].StartsWith("Could not rename \"nnn"));
    EXPECT_TRUE(catcher.messages[0].EndsWith("n.raf\": File exists"));
    EXPECT_TRUE(catcher.messages[0].Contains(kEllipsis));
    EXPECT_TRUE(catcher.messages[1].StartsWith("Delete these files?\nnnn"));
}
