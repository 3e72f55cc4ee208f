#include "cloadprogress.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace
{
constexpr int kGaugeWidth = 160;
// Room left at the right end for the size grip.
constexpr int kGripWidth = 24;
} // namespace

cLoadProgress::cLoadProgress(wxFrame* frame) : m_Frame(frame) {}

cLoadProgress::~cLoadProgress() = default;

void cLoadProgress::Queued()
{
    ++m_Total;
    Show(wxString());
}

void cLoadProgress::Taken(std::size_t count)
{
    if (!IsActive())
        return;
    m_Done = std::min(m_Total, m_Done + count);
    if (m_Done >= m_Total)
        End();
}

void cLoadProgress::Show(const wxString& reading)
{
    if (!IsActive())
        return;
    if (!reading.empty())
        m_Reading = wxFileName(reading).GetName();
    // One file alone comes too fast to be worth a line.
    if (m_Total < 2)
        return;
    const std::size_t current = std::min(m_Total, m_Done + 1);
    m_Text = wxString::Format("Loading %zu of %zu: %s", current, m_Total, m_Reading);
    wxStatusBar* bar = m_Frame->GetStatusBar();
    if (bar == nullptr)
        return;
    bar->SetStatusText(m_Text);
    if (wxGauge* gauge = Gauge())
    {
        gauge->SetRange(static_cast<int>(m_Total));
        gauge->SetValue(static_cast<int>(m_Done));
        gauge->Show();
    }
}

void cLoadProgress::ShowOtherText(const wxString& text)
{
    if (wxStatusBar* bar = m_Frame->GetStatusBar(); bar != nullptr && !IsActive())
        bar->SetStatusText(text);
}

void cLoadProgress::End()
{
    const bool shown = m_Total >= 2;
    m_Total = m_Done = 0;
    m_Reading.clear();
    m_Text.clear();
    if (m_Gauge)
        m_Gauge->Hide();
    if (wxStatusBar* bar = m_Frame->GetStatusBar(); bar != nullptr && shown)
        bar->SetStatusText(wxString());
}

wxGauge* cLoadProgress::Gauge()
{
    wxStatusBar* bar = m_Frame->GetStatusBar();
    if (bar == nullptr)
        return nullptr;
    if (!m_Gauge || m_Gauge->GetParent() != bar)
    {
        m_Gauge = new wxGauge(bar, wxID_ANY, 1, wxDefaultPosition, wxDefaultSize,
                              wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "load_progress");
        m_Gauge->Hide();
    }
    // Placed at every step, so that it follows a window resized while files load. A progress
    // bar given less than its least size would be drawn over a negative area too: without room
    // the text shows alone.
    const wxSize size = bar->GetClientSize();
    const int least = m_Gauge->GetBestSize().y;
    if (size.y < least || size.x < kGaugeWidth + kGripWidth)
    {
        m_Gauge->Hide();
        return nullptr;
    }
    const int height = std::max(least, size.y - 6);
    m_Gauge->SetSize(size.x - kGaugeWidth - kGripWidth, (size.y - height) / 2, kGaugeWidth,
                     height);
    return m_Gauge;
}
