// trackscope-icongen: writes the program's icon as a scalable SVG drawing and as PNG images of
// the sizes given, into a folder. The build runs it, without a display; the icons are installed
// from there.

#include "cicondrawing.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
bool WritePng(const cIconDrawing& drawing, const wxString& path, int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    // Transparent outside the tile's rounded corners.
    std::fill(image.GetAlpha(), image.GetAlpha() + size * size, 0);
    {
        // The context writes its painting back into the image when it goes.
        const std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (!gc)
            return false;
        drawing.Paint(*gc, size);
    }
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool WriteSvg(const cIconDrawing& drawing, const wxString& path)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(drawing.ToSvg(), wxConvUTF8) && file.Close();
}

int Fail(const wxString& path)
{
    std::fprintf(stderr, "trackscope-icongen: could not write %s\n",
                 static_cast<const char*>(path.utf8_str()));
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "Usage: trackscope-icongen FOLDER SIZE...\n"
                             "Writes trackscope.svg and trackscope-SIZE.png into FOLDER.\n");
        return 2;
    }
    const wxInitializer init;
    if (!init.IsOk())
        return 1;
    wxImage::AddHandler(new wxPNGHandler);
    const wxString folder = wxString::FromUTF8(argv[1]);
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return Fail(folder);
    const wxString base = folder + wxFILE_SEP_PATH + "trackscope";
    const cIconDrawing drawing;
    if (!WriteSvg(drawing, base + ".svg"))
        return Fail(base + ".svg");
    for (int n = 2; n < argc; ++n)
    {
        const int size = std::atoi(argv[n]);
        const wxString path = wxString::Format("%s-%d.png", base, size);
        if (size < 16 || size > 1024 || !WritePng(drawing, path, size))
            return Fail(path);
    }
    return 0;
}
