#include "clabelrow.h"

#include <wx/dc.h>

void cLabelRow::Offer(const wxString& text, const wxPoint& at, int start, int end, bool pushed,
                      bool zero)
{
    const int weight = zero ? 2 : (pushed ? 0 : 1);
    // The labels it would overlap go, when every one of them matters less; else it does.
    std::size_t keep = m_Labels.size();
    while (keep > 0 && start < m_Labels[keep - 1].m_End)
    {
        if (m_Labels[keep - 1].m_Weight >= weight)
            return;
        --keep;
    }
    m_Labels.resize(keep);
    m_Labels.push_back({text, at, end, weight});
}

void cLabelRow::Draw(wxDC& dc) const
{
    for (const sLabel& label : m_Labels)
        dc.DrawText(label.m_Text, label.m_At);
}

std::vector<wxString> cLabelRow::GetTexts() const
{
    std::vector<wxString> texts;
    for (const sLabel& label : m_Labels)
        texts.push_back(label.m_Text);
    return texts;
}
