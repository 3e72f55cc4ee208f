/*
 * Carries m_Ticked into the file dialog's tick box and back out of it.
 */
#include "copenwhenwritten.h"

void cOpenWhenWritten::AddCustomControls(wxFileDialogCustomize& customizer)
{
    m_Box = customizer.AddCheckBox("Open when written");
    m_Box->SetValue(m_Ticked);
}

void cOpenWhenWritten::TransferDataFromCustomControls()
{
    if (m_Box != nullptr)
        m_Ticked = m_Box->GetValue();
}
