#pragma once

#include <wx/fileconf.h>

#include <string>

// The settings file of the instance that owns the settings. The library's own writer removes the
// old file before it renames the new one into its place and never makes sure the new one is on
// the disk: a crash or a power cut at that moment costs the user every setting. This one writes
// the new content beside the old file, syncs it and then replaces the old file in one step.
class cConfigFile : public wxFileConfig
{
public:
    explicit cConfigFile(const wxString& path);
    // Writes what changed since the last write, as the library's file configuration does.
    ~cConfigFile() override;

    // Writes the file when its content changed since it was read or last written.
    bool Flush(bool currentOnly = false) override;

    // Replaces the file at path, or the file a symbolic link there points to, with the text; the
    // old file stays as it was when anything fails. Keeps the old file's permissions; a new file
    // is for its owner alone. False, with the reason in error, when the file was not replaced.
    static bool ReplaceFile(const wxString& path, const std::string& text, wxString& error);

private:
    std::string Text();

    wxString m_Path;
    // What the file holds, as far as this store knows.
    std::string m_OnDisk;
};
