#pragma once

#include <wx/event.h>
#include <wx/filedlgcustomize.h>

// The "Open when written" tick box of the report's file dialog, remembered from one export to
// the next by its owner.
class cOpenWhenWritten : public wxFileDialogCustomizeHook
{
public:
    explicit cOpenWhenWritten(bool ticked) : m_Ticked(ticked) {}

    void AddCustomControls(wxFileDialogCustomize& customizer) override;
    void TransferDataFromCustomControls() override;
    bool IsTicked() const { return m_Ticked; }

private:
    wxFileDialogCheckBox* m_Box = nullptr;
    bool m_Ticked;
};
