#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class cGraphView;
class cJobRunner;
class wxConfigBase;
class wxFrame;

// The export commands: a graph as a PNG or SVG picture, the shown laps over the track
// selection as CSV files, and the shown laps' session report as an HTML page. They ask for the file
// or folder, write, and report a failure as one error line naming the file; the folder last used is
// remembered.
class cExportCommands
{
public:
    using tReportError = std::function<void(const wxString& text, const wxString& context)>;
    // Shows a page the program wrote in the browser.
    using tShowPage = std::function<void(const wxString& path)>;

    cExportCommands(wxFrame* owner, tReportError reportError, tShowPage showPage = {});
    ~cExportCommands();

    // Asks for a file name (the type follows from the extension chosen; a name without one takes
    // the type chosen), then before replacing the file of that name and, for a PNG image, for
    // its size.
    void ExportGraph(cGraphView* view);
    // The steps after the file dialog: the name as chosen in it, and the type chosen (0 PNG,
    // 1 SVG) for a name without an extension.
    void ExportGraphAs(cGraphView* view, const wxString& chosen, int filterIndex);
    // Asks for a folder and writes one file per shown lap, after asking before replacing files.
    void ExportLaps(float start, float end);
    // Asks for the report's file and whether to open it when written, then writes the shown
    // laps' session report against the window's reference, and has it opened.
    void ExportReport();
    // The steps after the file dialog: the name chosen (".html" added to one without an
    // extension), and whether to open the report once written.
    void ExportReportAs(const wxString& chosen, bool open);

    // Without dialogs, for the steps after them; true when everything was written. Every lap's
    // file that fails is reported on its own, and the others are written.
    bool WriteGraph(cGraphView* view, const wxString& path, const wxSize& size);
    bool WriteLaps(const wxString& folder, float start, float end);
    // Makes the report of the shown laps now and writes it away from the window's thread, which
    // never waits for the disk; the outcome comes later to the window's thread: an error line
    // naming the file, or the status line and, when open, the page in the browser.
    void WriteReport(const wxString& path, bool open);
    // Whether a report is still being written, or its outcome has not reached the window yet.
    bool IsWritingReport() const { return m_ReportsPending > 0; }

    void ReadSettings(wxConfigBase* config);
    void WriteSettings(wxConfigBase* config) const;

private:
    // True when nothing has the name yet or the user agrees to replace it.
    bool MayReplace(const wxString& path, const wxString& title) const;

    wxFrame* m_Owner;
    tReportError m_ReportError;
    tShowPage m_ShowPage;
    wxString m_Folder;
    bool m_OpenReport = true;
    // Writes the reports, one at a time; its jobs report to the owner's window.
    std::unique_ptr<cJobRunner> m_Writer;
    int m_ReportsPending = 0;
};
