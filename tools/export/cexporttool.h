#pragma once

#include "lapdata/clap.h"
#include "math/cmathlibrary.h"
#include "util/catomicfile.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// trackscope-export: a lap as CSV, facts about laps, a track path's edges, the corner report
// of laps, what laps say as a session, or the session's report as a page, on standard output
// or into a file. Exit status 0 when everything was written, 1 when a file could not be read or
// written, 2 for a command line it does not understand.
class cExportTool
{
public:
    int Run(int argc, char** argv);

private:
    enum class eMode
    {
        CSV,
        INFO,
        TRACKPATH,
        CORNERS,
        SESSION,
        SESSION_CORNERS,
        SETUPS,
        IDEAL,
        REPORT
    };
    static const eMode* FindMode(const std::string& arg);
    bool IsSessionMode() const;

    bool ParseArgs(int argc, char** argv);
    // "NAME=EXPR" of --channel, added to m_Channels; false, with the message on standard error,
    // for one that cannot be a math channel.
    bool AddChannel(const std::string& definition);
    int ExportCsv();
    int ExportInfo();
    int ExportTrackPath();
    int ExportCorners();
    // The laps given as one session: its lap table, consistency, set-ups or ideal lap.
    int ExportSession();
    // The laps given as one session, as the HTML report.
    int ExportReport();

    std::unique_ptr<cLap> LoadLap(const std::string& path, cLap::eDetail detail);
    // The laps of the files, in full, comparable with the track lap (the first loaded when
    // null): a lap that cannot be read, or is of another track or layout, is refused with its
    // message, and makes the status 1.
    std::vector<std::unique_ptr<cLap>> LoadComparableLaps(std::vector<std::string>::const_iterator first,
                                                       std::vector<std::string>::const_iterator last,
                                                       const cLap* track, int& status);
    // Whether -o names one of the files to read, through any name or link: writing it would
    // destroy the input before it was read. Says so on standard error.
    bool OutputIsAnInput() const;
    // Whether the two names lead to one file, through any name or link.
    static bool IsSameFile(const std::string& a, const std::string& b);
    // The output, opened at the first use so that a failed load leaves no empty file behind;
    // null (after the error is reported) when it cannot be opened. A file given by -o gets its
    // name only once everything is written, so that a failure leaves the old file as it was.
    std::FILE* Output();
    int Finish(int status);
    static void Error(const std::string& file, const std::string& message);

    eMode m_Mode = eMode::CSV;
    bool m_Mph = false;
    bool m_LegalOnly = false;
    std::string m_OutputPath;
    std::vector<std::string> m_Files;
    std::string m_ReferencePath;
    cMathLibrary m_Channels;
    bool m_BadChannel = false;
    std::FILE* m_Out = nullptr;
    // -o naming a file, or a name still free.
    std::unique_ptr<cAtomicFile> m_AtomicOut;
    // -o naming a device or a pipe, which is written in place: it has no contents to keep.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_OwnedOut{nullptr, &std::fclose};
};
