#pragma once

#include <wx/arrstr.h>
#include <wx/fileconf.h>

#include <functional>
#include <string>

// The settings file of the instance that owns the settings. The library's own writer removes the
// old file before it renames the new one into its place and never makes sure the new one is on
// the disk: a crash or a power cut at that moment costs the user every setting. This one writes
// the new content beside the old file, syncs it and then replaces the old file in one step.
//
// A file edited by hand may repeat a key or a group, which the library's reader meets with a
// modal warning and a failed assertion before any window is up. The file is read with the
// repeats dropped instead, the last one counting, and what was dropped is told as a line for
// the messages pane. Nothing here ever waits for a person: a file that cannot be written is
// reported through the report function, never in a dialog.
class cConfigFile : public wxFileConfig
{
public:
    // How a failed write is told; standard error unless another is given.
    using tReport = std::function<void(const wxString&)>;

    explicit cConfigFile(const wxString& path);
    // Writes what changed since the last write, as the library's file configuration does.
    ~cConfigFile() override;

    // Writes the file when its content changed since it was read or last written. A content
    // that failed to be written once is not tried and reported again.
    bool Flush(bool currentOnly = false) override;
    void SetReport(tReport report) { m_Report = std::move(report); }

    // What the reading of the file did not take as it stood, one line each: the repeats that
    // were dropped, and lines the library could not read. Empty for a file read as it is.
    const wxArrayString& GetReadProblems() const { return m_ReadProblems; }

    // Why the settings could not be written to path, found before any write: a folder or a
    // read-only file in its place, or a folder that takes no new file. Empty when they can.
    static wxString CheckWritable(const wxString& path);

    // Replaces the file at path, or the file a symbolic link there points to, with the text; the
    // old file stays as it was when anything fails. Keeps the old file's permissions; a new file
    // is for its owner alone; a read-only file is never replaced. False, with the reason in
    // error, when the file was not replaced.
    static bool ReplaceFile(const wxString& path, const std::string& text, wxString& error);

    // The text of a settings file with every repeated group merged into its first appearance
    // and every repeated key of a group dropped but the last, which keeps its place. Keys and
    // groups are told apart as the library does, whatever their case. What was dropped is
    // added to dropped, one description each.
    static wxString DropRepeats(const wxString& text, wxArrayString& dropped);

    // Whether name is one the atomic writer gives its temporary file while it replaces the file
    // named settingsName: "." + settingsName + "." and ten letters or digits (for ".Trackscope",
    // "..Trackscope.a1B2c3D4e5").
    static bool IsLeftoverName(const wxString& name, const wxString& settingsName);
    // Removes the temporary files of the settings file at path that a write cut short (by a kill)
    // left in its folder: regular files of this user with such a name, nothing else. Only the
    // instance that owns the settings may call it, since it alone writes them. How many went.
    static int RemoveLeftovers(const wxString& path);

private:
    struct sRead;
    cConfigFile(const wxString& path, sRead&& read);
    std::string Text();

    wxString m_Path;
    // What the file holds, as far as this store knows.
    std::string m_OnDisk;
    // A text whose write failed and was reported.
    std::string m_Failed;
    wxArrayString m_ReadProblems;
    tReport m_Report;
};
