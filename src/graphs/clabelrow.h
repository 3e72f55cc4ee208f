#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxDC;

// The labels of one walk along a ruler, in their order, drawn once the walk is done. Of two
// labels that would overlap, the one that matters more stays: 0 before any other, a label at its
// tick before one pushed in from the edge, so that the labels keep their even steps; of two alike
// the earlier.
class cLabelRow
{
public:
    // A label that takes the ruler from start to end along the axis, drawn at the point; pushed
    // when it stands off its tick to keep inside the ruler, zero when it is the label of 0.
    void Offer(const wxString& text, const wxPoint& at, int start, int end, bool pushed, bool zero);
    void Draw(wxDC& dc) const;
    // The texts kept, in their order.
    std::vector<wxString> GetTexts() const;

private:
    struct sLabel
    {
        wxString m_Text;
        wxPoint m_At;
        int m_End;
        int m_Weight;
    };
    std::vector<sLabel> m_Labels;
};
