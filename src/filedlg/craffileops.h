#pragma once

#include <wx/string.h>

// Deleting and renaming lap files for the lap browser. Each operation returns an empty text when
// it succeeded and otherwise the reason, as the user reads it.
class cRafFileOps
{
public:
    // The message of a rename refused because another file has the new name.
    static const char* const kExists;

    static wxString Remove(const wxString& path);

    // Gives the lap file at path the name newName + ".raf" in the same folder; never moves it
    // elsewhere and never replaces another file. A name that ends in ".raf" already is taken
    // without it. On success newPath is the file's new path.
    static wxString Rename(const wxString& path, const wxString& newName, wxString& newPath);

    // Moves from to to by a second link and the removal of the first; never replaces a file.
    // The way of renaming where the file system lacks a rename that refuses to replace. 0 or
    // the error number; ENOTSUP where the file system has no hard links either.
    static int RenameByLink(const char* from, const char* to);

    // Why newName cannot name a file in a folder, or empty when it can.
    static wxString CheckName(const wxString& newName);
};
