#pragma once

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/string.h>

// Small file helpers of the tests that write real files.

// The whole file as UTF-8 text; empty when there is no such file.
inline wxString ReadAll(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

inline void WriteText(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened()) << path;
    file.Write(text);
}

// Every name in a folder and its subfolders, sorted, hidden ones too: a left-over temporary file
// must show. Folders themselves are listed unless the flags leave them out.
inline wxArrayString Listing(const wxString& folder,
                             int flags = wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN)
{
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, flags);
    names.Sort();
    return names;
}
