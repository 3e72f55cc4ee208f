#pragma once

#include <wx/string.h>

// Where later starts of the program find the running instance, and the client side of the
// hand-over. The socket lives in a folder that only the current user may enter.

// The private folder: "$XDG_RUNTIME_DIR/trackscope" when that variable names a folder, else
// "/tmp/trackscope-<user id>".
wxString GetHandOverFolder();
// Creates the folder (mode 0700) when missing. Refuses, with a reason in error, a folder that is
// a symbolic link, is owned by someone else or can be entered by others.
bool PreparePrivateFolder(const wxString& folder, wxString& error);
// The socket path inside the private folder, or false with a reason.
bool GetHandOverService(wxString& service, wxString& error);
// What a hand-over Execute carries: true with the file name when the topic is ours and the data
// is text of a sane length. The size is taken as given, never a terminating zero.
bool ReadHandOver(const wxString& topic, const void* data, size_t size, int format,
                  wxString& fileName);
// Sends the file name to the running instance; false when none answered. A relative name is made
// absolute first, because the running instance has a working folder of its own.
bool HandOverFile(const wxString& service, const wxString& fileName);
