// Help > Manual: the manual is found beside the program in the build folder, and in the installed
// tree, where `cmake --install` puts it under share/doc, two folders up from bin.

#include "guitestenv.h"

#include "app/chelp.h"

#include <wx/ffile.h>
#include <wx/filename.h>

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
