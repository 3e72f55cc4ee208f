#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxSpinCtrl;
class wxSpinEvent;

// Asks for the size of an exported picture: width and height in pixels, starting at the size on
// the screen; with "Keep proportions" on, changing one changes the other with it.
class cImageSizeDlg : public wxDialog
{
public:
    cImageSizeDlg(wxWindow* parent, const wxSize& natural);

    wxSize GetImageSize() const;

    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 10000;

private:
    void OnWidth(wxSpinEvent& event);
    void OnHeight(wxSpinEvent& event);

    wxSize m_Natural;
    wxSpinCtrl* m_Width;
    wxSpinCtrl* m_Height;
    wxCheckBox* m_Keep;
};
