#pragma once

#include "ccanvas.h"

#include <wx/font.h>

class wxDC;

// A canvas on a device context: the window's, or a bitmap's in tests and picture exports. Text
// is in the font the device context holds when the canvas is made (bold on request).
class cDcCanvas : public cCanvas
{
public:
    cDcCanvas(wxDC& dc, const wxSize& size);

    wxSize GetSize() const override { return m_Size; }
    void Clear(const wxColour& background) override;
    void SetPen(const sPen& pen) override;
    void SetFill(const wxColour& fill) override;
    void SetTextColour(const wxColour& colour) override;
    void SetBold(bool bold) override;
    void DrawLine(const wxPoint& from, const wxPoint& to) override;
    void DrawLines(const std::vector<wxPoint>& points) override;
    void DrawCircle(const wxPoint& centre, int radius) override;
    void DrawRectangle(const wxRect& rect) override;
    void DrawText(const wxString& text, const wxPoint& topLeft) override;
    wxSize GetTextExtent(const wxString& text) const override;

private:
    wxDC& m_Dc;
    wxSize m_Size;
    wxFont m_Font;
};
