/*
 * Two spin controls that drive each other while the proportions are kept. Each change is worked
 * out from the natural size given at the start, not from the other control's last value, so
 * rounding does not add up over many changes.
 */
#include "cimagesizedlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace
{
// The other side of a picture of the given proportions, within the limits.
int Proportional(int side, int from, int to)
{
    // For a natural 800 x 600, a width of 400 gives 400 * 600 / 800 = 300. The divisor is at least
    // 1, so an empty natural size does not divide by zero. The limits win over the proportions: at
    // 100 x 400, a width of 5000 asks for 20000 and gets 10000.
    const long other = std::lround(static_cast<double>(side) * to / std::max(1, from));
    return static_cast<int>(
        std::clamp<long>(other, cImageSizeDlg::kMinSide, cImageSizeDlg::kMaxSide));
}
} // namespace

cImageSizeDlg::cImageSizeDlg(wxWindow* parent, const wxSize& natural)
    : wxDialog(parent, wxID_ANY, "Image size"), m_Natural(natural)
{
    const auto spin = [this](int value)
    {
        return new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, kMinSide, kMaxSide,
                              std::clamp(value, kMinSide, kMaxSide));
    };
    m_Width = spin(natural.x);
    m_Height = spin(natural.y);
    m_Keep = new wxCheckBox(this, wxID_ANY, "&Keep proportions");
    m_Keep->SetValue(true);

    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Width (pixels)"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_Width);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Height (pixels)"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_Height);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 10);
    top->Add(m_Keep, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    m_Width->Bind(wxEVT_SPINCTRL, &cImageSizeDlg::OnWidth, this);
    m_Height->Bind(wxEVT_SPINCTRL, &cImageSizeDlg::OnHeight, this);
}

wxSize cImageSizeDlg::GetImageSize() const
{
    return wxSize(m_Width->GetValue(), m_Height->GetValue());
}

void cImageSizeDlg::OnWidth(wxSpinEvent& /*event*/)
{
    // SetValue sends no spin event, so the two handlers do not call each other in turn.
    if (m_Keep->GetValue())
        m_Height->SetValue(Proportional(m_Width->GetValue(), m_Natural.x, m_Natural.y));
}

void cImageSizeDlg::OnHeight(wxSpinEvent& /*event*/)
{
    if (m_Keep->GetValue())
        m_Width->SetValue(Proportional(m_Height->GetValue(), m_Natural.y, m_Natural.x));
}
