// One instance per user: a later start hands its file to the running one over a Unix socket in
// a private folder. Most tests run the real program, several times at once where it is about
// who becomes the instance.

#include "app/capp.h"
#include "app/cmainframe.h"
#include "util/cunixfd.h"
#include "app/handover.h"
#include "cprogram.h"
#include "guitestenv.h"
#include "model/cmgr.h"
#include "lapfiles.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace
{
mode_t ModeOf(const wxString& path)
{
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

bool SocketExists(const wxString& path)
{
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A home of its own for a run of the program, with the given settings file.
wxString MakeHome(const wxString& name, const wxString& settings)
{
    const wxString home = cTestHome::GetPath() + "/" + name;
    wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL);
    wxFFile(home + "/.Trackscope", "w").Write(settings);
    return home;
}

wxString ReadText(const wxString& path)
{
    wxString text;
    wxFFile(path, "r").ReadAll(&text);
    return text;
}

// The settings a run wrote at its close.
std::unique_ptr<wxFileConfig> ReadSettings(const wxString& home)
{
    wxStringInputStream stream(ReadText(home + "/.Trackscope"));
    return std::make_unique<wxFileConfig>(stream);
}

std::set<wxString> SessionFiles(const wxFileConfig& settings)
{
    std::set<wxString> files;
    wxString name;
    for (int n = 0; settings.Read(wxString::Format("/session/files/file%d", n), &name); ++n)
        files.insert(name);
    return files;
}

wxString SocketIn(const wxString& home)
{
    return home + "/trackscope/handover";
}

// A raw client: connects and sends the bytes, nothing more.
cUnixFd ConnectRaw(const wxString& socketPath, const std::string& bytes)
{
    cUnixFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.fn_str(), sizeof address.sun_path - 1);
    if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return cUnixFd();
    if (!bytes.empty())
        send(fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return fd;
}

// Everything the other side says until it closes the connection; "(open)" appended when it
// had not closed within a minute.
std::string ReadToEnd(const cUnixFd& fd)
{
    std::string text;
    char buffer[256];
    for (;;)
    {
        pollfd p{fd.Get(), POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            return text + "(open)";
        const ssize_t n = recv(fd.Get(), buffer, sizeof buffer, 0);
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// Leaves a socket file with nobody behind it, as an instance killed outright does.
void LeaveStaleSocket(const wxString& socketPath)
{
    wxFileName::Mkdir(wxFileName(socketPath).GetPath(), 0700, wxPATH_MKDIR_FULL);
    cUnixFd fd(socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.fn_str(), sizeof address.sun_path - 1);
    bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// Whether a docked pane was shown when the window closed, from the saved session.
bool PaneShownInSession(const wxFileConfig& settings, const wxString& paneName)
{
    const wxString perspective = settings.Read("/session/perspective", "");
    wxStringTokenizer parts(perspective, "|");
    while (parts.HasMoreTokens())
    {
        const wxString part = parts.GetNextToken();
        if (!part.StartsWith("name=" + paneName + ";"))
            continue;
        wxAuiManager manager;
        wxAuiPaneInfo info;
        manager.LoadPaneInfo(part, info);
        return info.IsShown();
    }
    return false;
}

std::string FileNameBytes(const wxString& name)
{
    return std::string(name.fn_str());
}
} // namespace

TEST(cHandOverFolder, OnlyAPrivateFolderOfOurOwnIsAccepted)
{
    const wxString base = cTestHome::GetPath() + "/folders";
    wxFileName::Mkdir(base, 0700, wxPATH_MKDIR_FULL);
    wxString error;

    const wxString fresh = base + "/fresh";
    EXPECT_TRUE(PreparePrivateFolder(fresh, error)) << error;
    EXPECT_EQ(ModeOf(fresh), 0700u);

    const wxString open = base + "/open";
    mkdir(open.fn_str(), 0755);
    chmod(open.fn_str(), 0755);
    EXPECT_FALSE(PreparePrivateFolder(open, error));
    EXPECT_TRUE(error.Contains("open to other users")) << error;

    const wxString link = base + "/link";
    ASSERT_EQ(symlink(fresh.fn_str(), link.fn_str()), 0);
    EXPECT_FALSE(PreparePrivateFolder(link, error));
    EXPECT_TRUE(error.Contains("is a symbolic link")) << error;

    const wxString file = base + "/file";
    wxFFile(file, "w").Write("x");
    chmod(file.fn_str(), 0600);
    EXPECT_FALSE(PreparePrivateFolder(file, error));
    EXPECT_TRUE(error.Contains("not a folder")) << error;

    if (getuid() == 0)
    {
        const wxString foreign = base + "/foreign";
        mkdir(foreign.fn_str(), 0700);
        ASSERT_EQ(chown(foreign.fn_str(), 65534, 65534), 0);
        EXPECT_FALSE(PreparePrivateFolder(foreign, error));
        EXPECT_TRUE(error.Contains("another user")) << error;
    }
}

TEST(cHandOverProtocol, NameLinesCarryAnyFileNameAndRefuseWhatIsNoName)
{
    // A file name is bytes: one that is not UTF-8 is read with the file-name conversion, and
    // must come out as the same bytes on the other side.
    const wxString notUtf8("/laps/bad\xff\xfe.raf", *wxConvFileName);
    for (const wxString& name :
         {wxString("/laps/a.raf"), wxString("/laps/back\\slash\\n.raf"),
          wxString("/laps/two\nlines.raf"), wxString::FromUTF8("/läps/é.raf"), notUtf8})
    {
        const std::string line = EncodeHandOverName(name);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        wxString decoded;
        ASSERT_TRUE(DecodeHandOverName(line, decoded)) << line;
        EXPECT_EQ(FileNameBytes(decoded), FileNameBytes(name));
    }
    EXPECT_EQ(EncodeHandOverName("/a\\b\nc"), "/a\\\\b\\nc");

    for (const std::string& line :
         {std::string(), std::string("/a\\x.raf"), std::string("/a.raf\\"),
          std::string("/a\0b.raf", 8), std::string("/a\xff.raf"), std::string(4097, 'x')})
    {
        wxString decoded;
        EXPECT_FALSE(DecodeHandOverName(line, decoded)) << line;
    }
    wxString longest;
    EXPECT_TRUE(DecodeHandOverName(std::string(4096, 'x'), longest));
}

TEST(cHandOverArguments, TheFileArgumentIsReadFromItsBytes)
{
    const std::string bad = "/laps/bad\xff\xfe.raf";
    struct sCase
    {
        std::vector<std::string> raw;
        wxArrayString args; // what the library made of the command line
        wxString file;
    };
    const auto Args = [](std::initializer_list<const char*> list)
    {
        wxArrayString args;
        for (const char* arg : list)
            args.push_back(arg);
        return args;
    };
    for (const sCase& c :
         {sCase{{"trackscope"}, Args({"trackscope"}), wxString()},
          sCase{{"trackscope", "a.raf", "b.raf"}, Args({"trackscope", "a.raf", "b.raf"}), "a.raf"},
          // The library left out the name it could not read.
          sCase{{"trackscope", bad}, Args({"trackscope"}), wxString(bad.c_str(), *wxConvFileName)},
          // The toolkit took its own option.
          sCase{{"trackscope", "--display=:1", "a.raf"}, Args({"trackscope", "a.raf"}), "a.raf"}})
    {
        EXPECT_EQ(cApp::FindFileArgument(c.raw, c.args), c.file) << c.raw.size();
    }
}

// Peers that send garbage, claim huge lengths or say nothing never hold the window: each is
// answered or dropped, and a proper hand-over goes through in the meantime.
TEST(cHandOverServer, HostilePeersAreRefusedWhileHandOversGoOn)
{
    RemoveConfigFile();
    ASSERT_NE(OpenMainFrame(), nullptr);
    wxString socketPath, lockPath, error;
    ASSERT_TRUE(GetHandOverPaths(socketPath, lockPath, error)) << error;
    EXPECT_EQ(ModeOf(GetHandOverFolder()), 0700u);

    const cUnixFd silent = ConnectRaw(socketPath, std::string());
    const cUnixFd halfway = ConnectRaw(socketPath, "OpenFile\n/laps/no_end");
    ASSERT_TRUE(silent.IsOpen() && halfway.IsOpen());
    for (const std::string& garbage :
         {std::string("\nhello world\n"),
          // A length field claiming 4 GB, as another protocol would send it.
          std::string("\x00\x00\x00\x00\xff\xff\xff\xf0xxxxxxxx", 16),
          "OpenFile\n" + std::string(100000, 'y') + "\n", std::string("Other\n/laps/a.raf\n"),
          std::string("OpenFile\n/laps/\xff\xfe.raf\n"), std::string("OpenFile\n\n")})
    {
        EXPECT_EQ(ReadToEnd(ConnectRaw(socketPath, garbage)), "REFUSED\n") << garbage.substr(0, 20);
    }

    const wxString lap = lapfiles::Good("over_the_socket");
    EXPECT_EQ(HandOverFile(socketPath, lap, 60000), HANDOVER_DELIVERED);
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 1; }));
    EXPECT_EQ(cMgr::GetMgr()->GetLap(0)->GetFileName(), lap);
    // The silent ones are dropped when their time is up, without an answer.
    EXPECT_EQ(ReadToEnd(silent), "");
    EXPECT_EQ(ReadToEnd(halfway), "");
    ASSERT_TRUE(WaitForLoads());
    CloseMainFrame();
    cMgr::DeleteMgr();
}

// Two real processes and a raw client: garbage on the socket is refused and the window goes on
// working; a later start hands over a name relative to its own folder and ends with success
// without a window; a start without a file ends at once; SIGTERM closes the window, which writes
// its session and removes its socket.
TEST(cHandOverProcesses, GarbageIsRefusedAndALaterStartStillHandsItsFileOver)
{
    const wxString home = MakeHome("handover", "[session]\nrestore=1\n");
    const wxString lap = lapfiles::Good("handed_over");

    cProgram first(home, {});
    ASSERT_TRUE(RunUntil([&] { return SocketExists(SocketIn(home)); }));
    EXPECT_EQ(ReadToEnd(ConnectRaw(SocketIn(home), "\nhello world\n")), "REFUSED\n");

    cProgram second(home, {"handed_over.raf"}, wxFileName(lap).GetPath());
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(second.GetStatus(), 0);
    cProgram bare(home, {});
    ASSERT_TRUE(bare.WaitForEnd());
    EXPECT_EQ(bare.GetStatus(), 0);

    ASSERT_TRUE(RunUntil([] { return CountWindows("Trackscope @ Blackwood") == 1; }));
    EXPECT_TRUE(first.IsRunning());
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForEnd());
    EXPECT_EQ(first.GetStatus(), 0);
    EXPECT_EQ(SessionFiles(*ReadSettings(home)), std::set<wxString>{lap});
    EXPECT_FALSE(SocketExists(SocketIn(home)));
}

// A later start hands its file over before it starts the toolkit, which costs more than the
// hand-over: it does not even need the display.
TEST(cHandOverProcesses, ALaterStartHandsItsFileOverWithoutStartingTheToolkit)
{
    const wxString home = MakeHome("early", "");
    const wxString lap = lapfiles::Good("early");
    cProgram first(home, {});
    ASSERT_TRUE(RunUntil([&] { return SocketExists(SocketIn(home)); }));
    const char* const display = std::getenv("DISPLAY");
    const std::string kept = display != nullptr ? display : "";
    setenv("DISPLAY", ":no-such-display", 1);
    cProgram second(home, {FileNameBytes(lap)});
    setenv("DISPLAY", kept.c_str(), 1);
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(second.GetStatus(), 0);
    EXPECT_EQ(second.GetErrorOutput(), "");
    ASSERT_TRUE(RunUntil([] { return CountWindows("Trackscope @ Blackwood") == 1; }));
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForEnd());
    EXPECT_EQ(first.GetStatus(), 0);
}

// What a file manager does when the user opens fifty laps at once: one window, with every lap,
// and its socket still there for the next start. A socket left behind by an instance that was
// killed does not stand in the way.
TEST(cHandOverProcesses, FiftySimultaneousStartsGiveOneWindowWithEveryLap)
{
    const wxString home = MakeHome("fifty", "[session]\nrestore=1\n");
    LeaveStaleSocket(SocketIn(home));
    std::set<wxString> laps;
    for (int n = 0; n < 50; ++n)
        laps.insert(lapfiles::Good(wxString::Format("many_%02d", n), 20));

    std::vector<std::unique_ptr<cProgram>> starts;
    for (const wxString& lap : laps)
        starts.push_back(
            std::make_unique<cProgram>(home, std::vector<std::string>{FileNameBytes(lap)}));
    // Fifty programs starting at once on a small machine (and each far slower in the sanitizer
    // build) may need minutes between them; the test waits for the outcome, not for a speed.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            int ended = 0;
            for (const auto& start : starts)
                ended += start->HasEnded() ? 1 : 0;
            return ended == 49;
        },
        300000));
    cProgram* instance = nullptr;
    for (const auto& start : starts)
    {
        if (start->IsRunning())
            instance = start.get();
        else
            EXPECT_EQ(start->GetStatus(), 0);
    }
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(SocketExists(SocketIn(home)));

    // Files load in the order they arrived: once a damaged one handed over last is reported,
    // every lap before it is in.
    cProgram last(home, {FileNameBytes(lapfiles::Damaged("many_damaged"))});
    ASSERT_TRUE(last.WaitForEnd());
    EXPECT_EQ(last.GetStatus(), 0);
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Messages$") == 1; }));
    EXPECT_EQ(CountWindows("Trackscope"), 1);
    EXPECT_TRUE(SocketExists(SocketIn(home)));

    instance->Signal(SIGTERM);
    ASSERT_TRUE(instance->WaitForEnd());
    EXPECT_EQ(instance->GetStatus(), 0);
    EXPECT_EQ(SessionFiles(*ReadSettings(home)), laps);
    // One writer: no temporary settings file left behind.
    wxArrayString leftovers;
    wxDir::GetAllFiles(home, &leftovers, ".Trackscope?*", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(leftovers.IsEmpty()) << leftovers[0];
}

// When the running instance does not answer (here: stopped), a later start opens a window after
// a few seconds rather than never, says why, and leaves the settings to the instance that owns
// them.
TEST(cHandOverProcesses, AWindowOpenedBesideAStalledInstanceNeverWritesTheSettings)
{
    const wxString settings = "[session]\nrestore=1\n";
    const wxString home = MakeHome("stalled", settings);
    const wxString lap = lapfiles::Good("beside_stalled");

    cProgram owner(home, {});
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Trackscope$") == 1; }));
    owner.Signal(SIGSTOP);
    cProgram guest(home, {FileNameBytes(lap)});
    ASSERT_TRUE(RunUntil([] { return CountWindows("Trackscope @ Blackwood") == 1; }));
    guest.Signal(SIGTERM);
    ASSERT_TRUE(guest.WaitForEnd());
    owner.Signal(SIGCONT);
    EXPECT_EQ(guest.GetStatus(), 0);
    EXPECT_EQ(ReadText(home + "/.Trackscope"), settings);
    EXPECT_NE(guest.GetErrorOutput().find("did not answer within 5 seconds"), std::string::npos)
        << guest.GetErrorOutput();

    owner.Signal(SIGTERM);
    ASSERT_TRUE(owner.WaitForEnd());
    EXPECT_EQ(owner.GetStatus(), 0);
    EXPECT_NE(ReadText(home + "/.Trackscope"), settings);
}

// A name that is not UTF-8 (file names are bytes) loads at the first start, with no dialog.
TEST(cHandOverProcesses, ANameThatIsNotUtf8LoadsAtTheFirstStartWithoutADialog)
{
    const wxString home = MakeHome("bytes", wxString());
    const wxString lap = lapfiles::Good(wxString("first_\xff\xfe", *wxConvFileName));
    ASSERT_FALSE(lap.empty());

    cProgram program(home, {FileNameBytes(lap)});
    ASSERT_TRUE(RunUntil([] { return CountWindows("Trackscope @ Blackwood") == 1; }));
    EXPECT_EQ(CountWindows("rackscope"), 1);
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.GetStatus(), 0);
}

// ... and through a hand-over, byte for byte, to this test's own window.
TEST(cHandOverProcesses, ANameThatIsNotUtf8IsHandedOverByteForByte)
{
    RemoveConfigFile();
    ASSERT_NE(OpenMainFrame(), nullptr);
    const wxString lap = lapfiles::Good(wxString("handed_\xff\xfe", *wxConvFileName));
    const std::string bytes = FileNameBytes(lap);
    ASSERT_NE(bytes.find("handed_\xff\xfe.raf"), std::string::npos);

    // Relative to the folder it was typed in, as a shell would pass it.
    cProgram later(cTestHome::GetPath(), {"handed_\xff\xfe.raf"}, wxFileName(lap).GetPath());
    ASSERT_TRUE(later.WaitForEnd());
    EXPECT_EQ(later.GetStatus(), 0);
    ASSERT_TRUE(RunUntil([] { return cMgr::GetMgr()->GetLapCount() == 1; }));
    EXPECT_EQ(FileNameBytes(cMgr::GetMgr()->GetLap(0)->GetFileName()), bytes);
    ASSERT_TRUE(WaitForLoads());
    CloseMainFrame();
    cMgr::DeleteMgr();
}

// A private folder that is open to others is refused: the window says so in its messages pane,
// shown, and standard error says it once.
TEST(cHandOverProcesses, ARefusedFolderIsShownInTheWindowAndOnStandardError)
{
    const wxString home = MakeHome("refused", "[session]\nrestore=1\n");
    const wxString folder = home + "/trackscope";
    mkdir(folder.fn_str(), 0755);
    chmod(folder.fn_str(), 0755);

    cProgram program(home, {});
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Trackscope$") == 1; }));
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.GetStatus(), 0);
    EXPECT_TRUE(PaneShownInSession(*ReadSettings(home), "log"));
    const std::string expected = "trackscope: error receiving files from later starts: \"" +
                                 FileNameBytes(folder) +
                                 "\" is open to other users; later starts open windows of their "
                                 "own (see the README)\n";
    const std::string output = program.GetErrorOutput();
    EXPECT_NE(output.find(expected), std::string::npos) << output;
    EXPECT_EQ(output.find(expected), output.rfind(expected)) << output;
}

// A settings file that cannot be written (a folder in its place, a read-only file) is told at
// the start, and a termination request still ends the program at once: the failed write goes to
// standard error, never to a dialog that waits for a click. A read-only file stays as it was.
TEST(cHandOverProcesses, SettingsThatCannotBeWrittenAreToldAndNeverBlockTheEnd)
{
    const struct
    {
        const char* name;
        bool folder;
        const char* told;
    } cases[] = {{"settings_folder", true, ".Trackscope is a folder"},
                 {"settings_read_only", false, ".Trackscope is read-only"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString home = MakeHome(c.name, "[session]\nrestore=0\n");
        const wxString path = home + "/.Trackscope";
        if (c.folder)
        {
            ASSERT_TRUE(wxRemoveFile(path));
            ASSERT_TRUE(wxFileName::Mkdir(path));
        }
        else
            ASSERT_EQ(::chmod(path.fn_str(), 0444), 0);

        cProgram program(home, {});
        ASSERT_TRUE(RunUntil([] { return CountWindows("^Trackscope$") == 1; }));
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.WaitForEnd(10000));
        EXPECT_EQ(program.GetStatus(), 0);
        const std::string errors = program.GetErrorOutput();
        EXPECT_NE(errors.find(std::string(c.told) + "; changed settings will not be kept"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("The settings could not be written to"), std::string::npos) << errors;
        if (!c.folder)
        {
            EXPECT_EQ(ReadText(path), "[session]\nrestore=0\n");
        }
    }
}

// A hand-edited settings file that repeats a key and a group opens the window with no dialog
// before it, and a termination request then saves the settings without the repeats.
TEST(cHandOverProcesses, RepeatedKeysAndGroupsOpenTheWindowWithNoDialog)
{
    const wxString home =
        MakeHome("repeats", "[view]\ncrosshair=1\n[session]\nrestore=0\n[view]\ncrosshair=0\n");
    cProgram program(home, {});
    ASSERT_TRUE(RunUntil([] { return CountWindows("^Trackscope$") == 1; }));
    EXPECT_EQ(CountWindows("^Trackscope$|[Ww]arning"), 1);
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd(10000));
    EXPECT_EQ(program.GetStatus(), 0);
    const wxString written = ReadText(home + "/.Trackscope");
    wxString copy = written;
    EXPECT_EQ(copy.Replace("[view]", ""), 1u) << written;
    EXPECT_EQ(copy.Replace("crosshair=", ""), 1u) << written;
    EXPECT_NE(written.Find("crosshair=0"), wxNOT_FOUND) << written;
    EXPECT_EQ(program.GetErrorOutput().find("assert"), std::string::npos)
        << program.GetErrorOutput();
}
