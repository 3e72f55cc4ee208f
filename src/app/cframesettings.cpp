#include "cframesettings.h"

#include "ui/configvalues.h"
#include "ui/settingskeys.h"

#include <wx/config.h>
#include <wx/display.h>

#include <algorithm>

const wxSize cFrameSettings::kDefaultSize(800, 500);
const wxSize cFrameSettings::kSmallestSize(320, 200);
const wxSize cFrameSettings::kMinimumSize(640, 400);

namespace
{
// How much of the window's top edge, where the title bar is, must lie on a screen for the user
// to reach it with the mouse.
constexpr int kGrip = 60;
constexpr int kTitleHeight = 24;
// How much of the screen's width and height a first window takes, in percent.
constexpr int kScreenShare = 80;

// The screen that holds most of the window's title strip, or -1 when none holds enough of it.
int FindScreen(const std::vector<wxRect>& screens, const wxPoint& pos, int width)
{
    const wxRect title(pos, wxSize(width, kTitleHeight));
    int best = -1;
    int bestWidth = 0;
    for (std::size_t s = 0; s < screens.size(); ++s)
    {
        const wxRect common = title.Intersect(screens[s]);
        if (!common.IsEmpty() && common.width > bestWidth && common.height > 0)
        {
            best = static_cast<int>(s);
            bestWidth = common.width;
        }
    }
    return bestWidth >= std::min(kGrip, width) ? best : -1;
}
} // namespace

void cFrameSettings::ReadGeometry(const wxConfigBase* config)
{
    m_Pos.x = ReadConfigInt(config, kKeyMainPosX, wxDefaultPosition.x);
    m_Pos.y = ReadConfigInt(config, kKeyMainPosY, wxDefaultPosition.y);
    m_Size.x = ReadConfigInt(config, kKeyMainSizeX, wxDefaultSize.x);
    m_Size.y = ReadConfigInt(config, kKeyMainSizeY, wxDefaultSize.y);
}

void cFrameSettings::Read(const wxConfigBase* config)
{
    ReadGeometry(config);
    // Reading a key makes its groups, empty; only the entries tell a store that holds settings.
    m_FirstStart = config->GetNumberOfEntries(true) == 0;
    m_RestoreSession = ReadConfigFlag(config, kKeySessionRestore, false);
    m_Crosshair = ReadConfigFlag(config, kKeyCrosshair, false);
    m_PresetsToolbar = ReadConfigFlag(config, kKeyPresetsToolbar, false);
    m_SpeedInMph = ReadConfigFlag(config, kKeySpeedMph, false);
    m_XRulers = ReadConfigFlag(config, kKeyXRulers, true);
    m_StatusBar = ReadConfigFlag(config, kKeyStatusBar, true);
    m_UseCustomFileDlg = ReadConfigFlag(config, kKeyFileDialog, true);
    // A file of an earlier version has "Compare with my best" instead, whose place the fastest
    // lap, the default, takes.
    m_Reference = config->Read(kKeyReference, wxString("fastest"));
    m_FileFolder = config->Read(kKeyFileFolder, wxEmptyString);
    m_SmxFolder = config->Read(kKeySmxFolder, wxEmptyString);
    m_WebPage = config->Read(kKeyWebPage, kDefaultWebPage);
}

void cFrameSettings::Write(wxConfigBase* config, bool normalState) const
{
    config->Write(kKeyVersion, wxString(kAppVersion));
    config->Write(kKeyMainPosX, m_Pos.x);
    config->Write(kKeyMainPosY, m_Pos.y);
    if (normalState)
    {
        config->Write(kKeyMainSizeX, m_Size.x);
        config->Write(kKeyMainSizeY, m_Size.y);
    }
    config->Write(kKeySessionRestore, m_RestoreSession);
    config->Write(kKeyCrosshair, m_Crosshair);
    config->Write(kKeyPresetsToolbar, m_PresetsToolbar);
    config->Write(kKeySpeedMph, m_SpeedInMph);
    config->Write(kKeyXRulers, m_XRulers);
    config->Write(kKeyStatusBar, m_StatusBar);
    config->Write(kKeyFileDialog, m_UseCustomFileDlg);
    config->Write(kKeyReference, m_Reference);
    config->DeleteEntry(kKeyCompareBest);
    config->Write(kKeyFileFolder, m_FileFolder);
    config->Write(kKeySmxFolder, m_SmxFolder);
}

void cFrameSettings::FitOnScreens(const std::vector<wxRect>& screens)
{
    const bool sized = m_Size.x >= kSmallestSize.x && m_Size.y >= kSmallestSize.y;
    if (!sized)
        m_Size = kDefaultSize;
    if (screens.empty())
        return;
    const bool placed = m_Pos != wxDefaultPosition;
    const int found = placed ? FindScreen(screens, m_Pos, m_Size.x) : -1;
    if (placed && found < 0)
        m_Pos = wxDefaultPosition;
    const wxRect& screen = screens[static_cast<std::size_t>(std::max(found, 0))];
    const wxSize wanted = m_Size;
    if (!sized)
        UseScreen(screen);
    m_Size.x = std::min(m_Size.x, screen.width);
    m_Size.y = std::min(m_Size.y, screen.height);
    // A window cut down to its screen comes wholly onto it.
    if (found >= 0 && m_Size != wanted)
    {
        m_Pos.x = std::clamp(m_Pos.x, screen.x, screen.GetRight() + 1 - m_Size.x);
        m_Pos.y = std::clamp(m_Pos.y, screen.y, screen.GetBottom() + 1 - m_Size.y);
    }
}

void cFrameSettings::UseScreen(const wxRect& screen)
{
    // The first start, or a size that was damaged: most of the screen, so that the graphs and
    // the panes have room, yet never below the window's minimum, and in the middle when the
    // window has no place of its own.
    m_Size = wxSize(std::max(screen.width * kScreenShare / 100, kMinimumSize.x),
                    std::max(screen.height * kScreenShare / 100, kMinimumSize.y));
    if (m_Pos == wxDefaultPosition)
        m_Pos =
            screen.GetPosition() + wxPoint((screen.width - std::min(m_Size.x, screen.width)) / 2,
                                           (screen.height - std::min(m_Size.y, screen.height)) / 2);
}

void cFrameSettings::FitOnScreen()
{
    // The primary display first: a window the system places goes there.
    std::vector<wxRect> screens;
    for (unsigned d = 0; d < wxDisplay::GetCount(); ++d)
    {
        const wxDisplay display(d);
        const auto where = display.IsPrimary() ? screens.begin() : screens.end();
        screens.insert(where, display.GetClientArea());
    }
    FitOnScreens(screens);
}
