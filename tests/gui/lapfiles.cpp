/*
 * Builds lap files, sound and faulty, for tests to load. Most helpers shape a writer in memory,
 * spoil one property of it if needed, and hand it to Write, which saves it under a path made from
 * the name; reusing a name reuses the path.
 */
#include "lapfiles.h"

#include "crafwriter.h"
#include "guitestenv.h"
#include "lapdata/clap.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <functional>
#include <string>

namespace
{
wxString PathFor(const wxString& name)
{
    // The full flag creates missing parents and accepts a folder that already exists, so each call
    // may repeat this.
    const wxString folder = cTestHome::GetPath() + "/laps";
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return folder + "/" + name + ".raf";
}

cRafWriter Straight(int samples)
{
    cRafWriter w;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.speed = 20.0f;
        s.distance = 1.0f + 0.2f * m;
        s.y = s.distance;
        s.gear = 3;
        w.samples.push_back(s);
    }
    // One step past the last sample: 200 samples end at 40.8 and the length is 41.
    w.trackLength = 1.0f + 0.2f * samples;
    w.splits[0] = samples * 10;
    return w;
}

// Laps of different names are different drivers' laps, as two files of one lap are refused.
cRafWriter StraightOf(const wxString& name, int samples)
{
    cRafWriter w = Straight(samples);
    const std::string utf8(name.utf8_str());
    // The mask keeps the hash to eight hex digits, whatever the width of size_t.
    w.player = wxString::Format("Driver %08zx", std::hash<std::string>()(utf8) & 0xffffffffu)
                   .ToStdString();
    return w;
}

wxString Write(const cRafWriter& w, const wxString& name)
{
    const wxString path = PathFor(name);
    // A failed write gives an empty path, which the public helpers pass on unchecked.
    if (!w.Write(path))
        return wxString();
    return path;
}
} // namespace

namespace lapfiles
{
wxString Good(const wxString& name, int samples)
{
    return Write(StraightOf(name, samples), name);
}

wxString OtherTrack(const wxString& name)
{
    cRafWriter w = Straight(200);
    w.track = "Aston";
    w.config = "Cadet";
    return Write(w, name);
}

wxString OtherLayout(const wxString& name)
{
    cRafWriter w = StraightOf(name, 200);
    // Only the header changes; the samples still end at 40.8.
    w.trackLength = 60.0f;
    return Write(w, name);
}

wxString Damaged(const wxString& name)
{
    cRafWriter w = Straight(50);
    w.SetBlockCount(500);
    return Write(w, name);
}

wxString NotRaf(const wxString& name)
{
    const wxString path = PathFor(name);
    wxFFile file(path, "w");
    file.Write("this is a shopping list, not a lap\n");
    return path;
}

wxString Missing(const wxString& name)
{
    return PathFor(name);
}

wxString LoadError(const wxString& path)
{
    cLap lap(wxFileName(path).GetName());
    lap.Load(path);
    return lap.GetLoadError();
}
} // namespace lapfiles
