#include "cframesettings.h"

#include "settingskeys.h"

#include <wx/config.h>

void cFrameSettings::Read(wxConfigBase* config)
{
    config->Read(kKeyMainPosX, &m_Pos.x);
    config->Read(kKeyMainPosY, &m_Pos.y);
    config->Read(kKeyMainSizeX, &m_Size.x);
    config->Read(kKeyMainSizeY, &m_Size.y);
    m_RestoreSession = config->ReadBool(kKeySessionRestore, false);
    m_Crosshair = config->ReadBool(kKeyCrosshair, false);
    m_PresetsToolbar = config->ReadBool(kKeyPresetsToolbar, false);
    m_SpeedInMph = config->ReadBool(kKeySpeedMph, false);
    m_XRulers = config->ReadBool(kKeyXRulers, true);
    m_StatusBar = config->ReadBool(kKeyStatusBar, true);
    m_UseCustomFileDlg = config->ReadBool(kKeyFileDialog, true);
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
    config->Write(kKeyFileFolder, m_FileFolder);
    config->Write(kKeySmxFolder, m_SmxFolder);
}
