/*
 * Writes a byte vector to disk, counting a failed close as a failed write.
 */
#include "cbytesink.h"

#include <wx/ffile.h>

bool cByteSink::WriteFile(const wxString& path, const std::vector<char>& bytes)
{
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    const bool ok = file.Write(bytes.data(), bytes.size()) == bytes.size();
    // Close stands first so that it runs even after a short write.
    return file.Close() && ok;
}
