/*
 * Writes one synthetic lap file per sample count and reads it into kLaps separate laps. SetFolder
 * has to run first, since the path is built from that folder; a file already there is reused.
 */
#include "cbenchlaps.h"

#include "crafwriter.h"

#include <wx/filename.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
wxString s_Folder;
} // namespace

namespace benchlaps
{
void SetFolder(const wxString& folder)
{
    s_Folder = folder;
}

const wxString& GetFolder()
{
    return s_Folder;
}

wxString LapFile(int samples)
{
    const wxString path = wxString::Format("%s/lap%d.raf", s_Folder, samples);
    if (wxFileName::FileExists(path))
        return path;
    cRafWriter w;
    w.trackLength = kTrackLength;
    // 6000 samples lie 0.5 m apart, and the last one is a step short of the track length.
    const double step = kTrackLength / samples;
    for (int m = 0; m < samples; ++m)
    {
        sRafSample s;
        s.distance = static_cast<float>(step * m);
        s.speed = static_cast<float>(40.0 + 15.0 * std::sin(s.distance / 150.0));
        s.y = s.distance;
        w.samples.push_back(s);
    }
    // At 10 ms a sample, 6000 samples give 60000.
    w.splits[0] = samples * 10;
    w.Write(path);
    return path;
}

std::vector<std::unique_ptr<cLap>> LoadLaps(int samples)
{
    const wxString path = LapFile(samples);
    std::vector<std::unique_ptr<cLap>> laps;
    for (int n = 0; n < kLaps; ++n)
    {
        auto lap = std::make_unique<cLap>(wxString::Format("lap %d", n));
        lap->Load(path);
        // One failed load ends the whole process, so a caller can count on kLaps loaded laps.
        if (!lap->IsLoaded())
        {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(lap->GetLoadError().utf8_str()));
            std::abort();
        }
        lap->SetVisible(true);
        laps.push_back(std::move(lap));
    }
    return laps;
}

} // namespace benchlaps
