#pragma once

#include <wx/string.h>

#include <gtest/gtest.h>

#include <functional>

class cMainFrame;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TSC_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TSC_SANITIZED 1
#endif
#endif

// How soon the window answers an event posted while background work runs, whatever that work
// does. The code a sanitizer checks runs several times slower, and is given that much longer.
#ifdef TSC_SANITIZED
constexpr long kAnswerWithinMs = 4 * 50;
#else
constexpr long kAnswerWithinMs = 50;
#endif

// A temporary home (and runtime) folder for the whole test process, removed at the end.
class cTestHome
{
public:
    cTestHome();
    ~cTestHome();
    cTestHome(const cTestHome&) = delete;
    cTestHome& operator=(const cTestHome&) = delete;

    static wxString GetPath();
};

// A window manager for the life of a test, as a user's desktop has one: it places windows and
// grants states as the toolkit asks. Ended with its children when the test ends, however it ends.
class cWindowManager
{
public:
    cWindowManager();
    ~cWindowManager();
    cWindowManager(const cWindowManager&) = delete;
    cWindowManager& operator=(const cWindowManager&) = delete;

    // False where the machine has none: the test is then skipped.
    static bool IsInstalled();
    bool IsRunning() const { return m_Pid > 0; }
    // A window manager has taken the display's windows over: it names one of them the active
    // one. Only true once a window is shown.
    static bool HasTakenOver();

private:
    long m_Pid = 0;
};

// Runs the event loop until the condition holds. The limit only turns a hang into a failure; no
// test depends on how fast anything happens.
bool RunUntil(const std::function<bool()>& done, long timeoutMs = 60000);
// Runs the event loop until the queued events are handled.
void Flush();

// Opens the main window as the running instance would, and closes it (writing the settings).
cMainFrame* OpenMainFrame(const wxString& fileArg = wxString());
void CloseMainFrame();

// The configuration file as written at close.
wxString ReadConfigFile();
// Starts from no configuration at all: the program's first start, which opens with "Driving".
void RemoveConfigFile();
// Starts from the configuration of a program started before whose settings were all left as
// they were: the window opens with "Default", one distance graph, as every start after the
// first does.
void WriteLaterStartConfig();
// Writes the configuration file before a window opens.
void WriteConfigFile(const wxString& text);

// Waits until every queued file has arrived (the busy cursor is balanced again).
bool WaitForLoads();

// A configuration of a later start (WriteLaterStartConfig) and a main window for each test; the
// laps go with the window.
class cFrameTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    cMainFrame* m_Frame = nullptr;
};
