/*
 * Carries out the exports in two stages: dialogs settle the name, folder and size, then separate
 * writing steps do the work and can be called without any dialog. Pictures and CSV files are
 * written before the call returns, whereas a report page is built at once and written by a queued
 * job, whose outcome comes back through the owner's event loop. The exports share one remembered
 * folder, which is kept in the settings along with the choice to open a finished report.
 */
#include "cexportcommands.h"

#include "cimagesizedlg.h"
#include "copenwhenwritten.h"
#include "graphs/cgraphexport.h"
#include "graphs/cgraphview.h"
#include "model/ccsvexport.h"
#include "model/cmgr.h"
#include "report/csessionreport.h"
#include "ui/cfolderdlg.h"
#include "ui/elidedname.h"
#include "ui/settingskeys.h"
#include "util/catomicfile.h"
#include "util/cjobrunner.h"
#include "util/cexception.h"
#include "util/filenamelength.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace
{
const char* const kImageTypes = "PNG image (*.png)|*.png|SVG drawing (*.svg)|*.svg";
const char* const kExportContext = "exporting";
const char* const kImageTitle = "Export graph as image";
const char* const kReportTitle = "Export report";
const char* const kReportTypes = "HTML page (*.html)|*.html";
// ".html", which the name offered keeps within the file system's limit.
constexpr std::size_t kHtmlExtensionBytes = 5;
} // namespace

// The runner gets the owner's CallAfter as its way back, so what a job delivers runs later from
// the event loop, where it may touch the window and the counter of pending reports without a lock.
// The owner is only pointed to, and must outlive its use here.
cExportCommands::cExportCommands(wxFrame* owner, tReportError reportError, tShowPage showPage)
    : m_Owner(owner), m_ReportError(std::move(reportError)), m_ShowPage(std::move(showPage)),
      m_Writer(std::make_unique<cJobRunner>([owner](std::function<void()> call)
                                            { owner->CallAfter(std::move(call)); }))
{
}

// A write still blocked on the disk is abandoned, and its outcome dropped.
cExportCommands::~cExportCommands() = default;

void cExportCommands::ExportGraph(cGraphView* view)
{
    if (view == nullptr || view->GetGraph() == nullptr)
        return;
    const cGraphExport picture(view);
    // The dialog would ask about the name as typed, before the extension is added: the question
    // about replacing a file comes after it, for the file that is written.
    wxFileDialog dialog(m_Owner, kImageTitle, m_Folder, picture.SuggestName() + ".png", kImageTypes,
                        wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ExportGraphAs(view, dialog.GetPath(), dialog.GetFilterIndex());
}

void cExportCommands::ExportGraphAs(cGraphView* view, const wxString& chosen, int filterIndex)
{
    const cGraphExport picture(view);
    // With filter index 1, "lap" becomes "lap.svg", and with 0 "lap.png"; a typed extension wins
    // over the filter, so "lap.svg" stays a drawing under either.
    wxFileName name(chosen);
    // A name typed without an extension takes the type chosen in the dialog.
    if (name.GetExt().empty())
        name.SetExt(filterIndex == 1 ? "svg" : "png");
    // Remembered before the question about replacing, so the next dialog starts in this folder
    // even when the user answers no.
    m_Folder = name.GetPath();
    if (!MayReplace(name.GetFullPath(), kImageTitle))
        return;
    // Only an image needs a size from the user, and its dialog starts from the natural one. For a
    // drawing the size is passed along, but WriteGraph does not use it.
    wxSize size = picture.GetNaturalSize();
    if (name.GetExt().Lower() != "svg")
    {
        cImageSizeDlg sizeDialog(m_Owner, size);
        if (sizeDialog.ShowModal() != wxID_OK)
            return;
        size = sizeDialog.GetImageSize();
    }
    WriteGraph(view, name.GetFullPath(), size);
}

bool cExportCommands::MayReplace(const wxString& path, const wxString& title) const
{
    if (!wxFileName::Exists(path))
        return true;
    const wxString question = wxString::Format("\"%s\" exists already.\n\nReplace it?",
                                               ElidedName(wxFileName(path).GetFullName()));
    // No is the default button, so pressing Enter out of habit keeps the old file.
    return wxMessageBox(question, title, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, m_Owner) ==
           wxYES;
}

// An export error ends here: it becomes one reported line and a false result, and callers need no
// handler for cException.
bool cExportCommands::WriteGraph(cGraphView* view, const wxString& path, const wxSize& size)
{
    const wxBusyCursor busy;
    try
    {
        const cGraphExport picture(view);
        if (wxFileName(path).GetExt().Lower() == "svg")
            picture.SaveSvg(path);
        else
            picture.SavePng(path, size);
        return true;
    }
    catch (const cException& e)
    {
        m_ReportError(e.GetMessage(), kExportContext);
        return false;
    }
}

void cExportCommands::ExportLaps(float start, float end)
{
    if (cMgr::GetMgr()->GetShownLaps().empty())
        return;
    // Choosing the folder writes the files into it: the button says so.
    cFolderDlg dialog(m_Owner, "Export laps as CSV into the folder", m_Folder, "&Export");
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_Folder = dialog.GetPath();
    // This object only tells which files would be overwritten. WriteLaps builds its own from the
    // manager's shown laps and the same folder, so the question has to come before it.
    const wxArrayString existing =
        cCsvExport(cMgr::GetMgr()->GetShownLaps(), m_Folder).GetExisting();
    if (!existing.empty())
    {
        wxString question =
            wxString::Format("%zu of the files exist already in that folder:\n\n", existing.size());
        for (const wxString& file : existing)
            question << ElidedName(wxFileName(file).GetFullName()) << "\n";
        question << "\nReplace them?";
        if (wxMessageBox(question, "Export laps as CSV", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                         m_Owner) != wxYES)
            return;
    }
    WriteLaps(m_Folder, start, end);
}

bool cExportCommands::WriteLaps(const wxString& folder, float start, float end)
{
    const wxBusyCursor busy;
    const cCsvExport csv(cMgr::GetMgr()->GetShownLaps(), folder);
    const wxArrayString failures = csv.Write(start, end);
    for (const wxString& failure : failures)
        m_ReportError(failure, kExportContext);
    // Write returns one message per file that failed: five files with two failures leave "3 CSV
    // files written", and exactly one reads "1 CSV file written".
    const std::size_t written = csv.GetFiles().size() - failures.size();
    if (m_Owner->GetStatusBar() != nullptr)
        m_Owner->SetStatusText(wxString::Format("%zu CSV file%s written to %s", written,
                                                written == 1 ? "" : "s", folder));
    return failures.empty();
}

void cExportCommands::ExportReport()
{
    const std::vector<const cLap*> laps = cMgr::GetMgr()->GetShownLaps();
    if (laps.empty())
        return;
    // The track code part is shortened before the ending is added, so even a very long code leaves
    // a suggestion that ends in ".html".
    wxFileDialog dialog(
        m_Owner, kReportTitle, m_Folder,
        CutToUtf8Length(laps.front()->GetTrackCode() + " session report",
                        kMaxFileNameBytes - kHtmlExtensionBytes) +
            ".html",
        kReportTypes, wxFD_SAVE);
    // Starts with the tick as last chosen. The dialog uses the hook while it is shown, so the
    // object has to live until ShowModal returns, and the tick is read from it afterwards.
    cOpenWhenWritten open(m_OpenReport);
    dialog.SetCustomizeHook(open);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ExportReportAs(dialog.GetPath(), open.IsTicked());
}

void cExportCommands::ExportReportAs(const wxString& chosen, bool open)
{
    // Kept as the new default before anything is written, so the choice lasts even if the user
    // then declines to replace the file.
    m_OpenReport = open;
    wxFileName name(chosen);
    if (name.GetExt().empty())
        name.SetExt("html");
    m_Folder = name.GetPath();
    if (!MayReplace(name.GetFullPath(), kReportTitle))
        return;
    WriteReport(name.GetFullPath(), m_OpenReport);
}

void cExportCommands::WriteReport(const wxString& path, bool open)
{
    // Made here, where the laps live; the job holds only the page and the name.
    const cMgr* mgr = cMgr::GetMgr();
    cSessionReport::sInput input;
    input.m_Laps = mgr->GetShownLaps();
    input.m_Reference = mgr->GetReferenceLap();
    input.m_ReferenceName = mgr->DescribeReference();
    // Shared so that copying the job's function copies a pointer and not the whole page; const,
    // since the writing thread only reads it.
    auto page = std::make_shared<const std::string>(cSessionReport::Write(input));
    // Raised before the job is queued, because each way out goes through done, which lowers it
    // again: from the job's delivery, or directly when no job could be queued.
    ++m_ReportsPending;
    // Runs in the window's thread. The path is captured by value, as the caller's string may be
    // gone by the time the write ends; an empty error means success.
    const auto done = [this, path, open](const wxString& error)
    {
        --m_ReportsPending;
        if (!error.empty())
            m_ReportError(error, kExportContext);
        else
        {
            if (m_Owner->GetStatusBar() != nullptr)
                m_Owner->SetStatusText("Report written to " + path);
            if (open && m_ShowPage)
                m_ShowPage(path);
        }
    };
    const cJob::tId id = m_Writer->Queue(
        [page, path, done](cJob& job)
        {
            wxString error;
            try
            {
                // The page goes to a temporary file that takes the final name on Commit, so a
                // failed write leaves an earlier report as it was. The count from fwrite is not
                // looked at, since a short write sets the stream's error and Commit reports it.
                cAtomicFile file(path);
                std::fwrite(page->data(), 1, page->size(), file.GetStream());
                file.Commit();
            }
            catch (const cAtomicFile::cError& e)
            {
                error = e.GetMessage();
            }
            // The counter, the status line and the browser belong to the window's thread, so the
            // job sends the outcome there and does not call done itself.
            job.Deliver([done, error] { done(error); });
        },
        cJobRunner::JOBKIND_MAYBLOCK);
    // An id of 0 means that no job was taken and nothing will be delivered; without this call
    // IsWritingReport would stay true for good.
    if (id == 0)
        done("Could not start writing \"" + path + "\"");
}

void cExportCommands::ReadSettings(wxConfigBase* config)
{
    // With nothing stored yet, the folder is empty, which leaves the starting place to the dialog,
    // and reports open once written.
    m_Folder = config->Read(kKeyExportFolder, wxEmptyString);
    m_OpenReport = config->ReadBool(kKeyReportOpen, true);
}

void cExportCommands::WriteSettings(wxConfigBase* config) const
{
    config->Write(kKeyExportFolder, m_Folder);
    config->Write(kKeyReportOpen, m_OpenReport);
}
