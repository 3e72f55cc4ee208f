#pragma once

#include "ccanvas.h"

#include <memory>
#include <string>

// A canvas that writes an SVG drawing to be set inline in a page: lines, circles and rectangles
// as elements, text as text (it can be searched and copied). It needs no display: text is
// measured by Pango in the font the drawing names, so that what is placed by its width fits
// where a browser with that font sets it.
class cSvgCanvas : public cCanvas
{
public:
    // The font every text of the drawing is set in, and its size in pixels.
    static const char* const kFontFamily;
    static constexpr int kFontPixels = 12;

    explicit cSvgCanvas(const wxSize& size);
    ~cSvgCanvas() override;

    // The whole <svg> element, titled for a screen reader and the browser's tooltip.
    std::string GetSvg(const wxString& title) const;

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
    class cMeasure;
    std::string StrokeAttributes() const;
    std::string FillAttribute() const;

    wxSize m_Size;
    sPen m_Pen;
    wxColour m_Fill;
    wxColour m_Text{0, 0, 0};
    bool m_Bold = false;
    std::string m_Body;
    std::unique_ptr<cMeasure> m_Measure;
};
