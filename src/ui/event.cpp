/*
 * Carries requests and notices from any part of the program to one target window as queued command
 * events. Each Post function packs its arguments into the few fields a wxCommandEvent has, and
 * PostAppEvent sends the result; the matching Get function unpacks the same fields in the handler.
 * The two must agree on which field holds what, since nothing but the event type is checked.
 * Objects mostly travel as an address with a serial, because they may be gone by the time the
 * event is handled.
 */
#include "event.h"

#include "cpane.h"
#include "lapdata/clap.h"

#include <wx/window.h>

#include <atomic>
#include <cstdint>
#include <cstring>

// The type numbers are given out at run time, so they can be compared but not used as case labels.
wxDEFINE_EVENT(EVT_TSC_CLOSEVIEW, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_MAKEREFERENCE, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_MOVEGRAPH, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_DELETELAP, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_SHOWLAP, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_SETTRACKCURSORPOS, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_SETTRACKSELECTION, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_EQUALHEIGHTS, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_OPENFILE, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_FILELOADED, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_PRESET, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_SYNCGRAPHS, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_UPDATELAYOUT, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_EXPORTGRAPH, wxCommandEvent);
wxDEFINE_EVENT(EVT_TSC_FILERENAMED, wxCommandEvent);

namespace
{
// The main frame while it exists. Written on the main thread only; read by any thread that posts.
std::atomic<wxWindow*> g_Target{nullptr};

// A float travels as its 32-bit pattern, in the integer or in the client data.
int FloatToBits(float value)
{
    static_assert(sizeof(int) == sizeof(float), "a float must fit an int");
    int bits;
    // Copying the bytes keeps the value exact, where a conversion to int would drop the fraction:
    // 1.0f becomes 0x3F800000 and comes back as 1.0f.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsToFloat(int bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// For example, -1.0f has the pattern 0xBF800000, a negative int; in a 64-bit pointer it is held as
// 0x00000000BF800000, and DataToFloat cuts it back to the same 32 bits.
void* FloatToData(float value)
{
    // Through unsigned so that the pattern is not sign-extended into the upper half.
    return reinterpret_cast<void*>(
        static_cast<std::uintptr_t>(static_cast<unsigned int>(FloatToBits(value))));
}

// The lap or view an event names, with the serial that tells it from a later object at the same
// address.
template <class T> cObjRef<T> RefOf(const wxCommandEvent& event)
{
    // T must be the type whose pointer was posted: a void pointer forgets its type, and for a
    // class with several bases, such as cPane, a pointer to another base can be a different
    // address.
    return cObjRef<T>(static_cast<T*>(event.GetClientData()),
                      static_cast<std::uint64_t>(event.GetExtraLong()));
}

// Two paths in one text: no path holds a null character.
const wxUniChar kPathSeparator(0);

float DataToFloat(void* data)
{
    return BitsToFloat(
        static_cast<int>(static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(data))));
}
} // namespace

void SetAppEventTarget(wxWindow* target)
{
    // Set null before the window is destroyed: PostAppEvent uses whatever pointer it loads here
    // without a further check.
    g_Target.store(target);
}

void PostAppEvent(wxEventType type, int value, void* data, const wxString& text,
                  std::uint64_t serial)
{
    wxWindow* target = g_Target.load();
    // Without a target the event is dropped silently, so posting before the frame exists or after
    // it has gone does nothing.
    if (target == nullptr)
        return;
    wxCommandEvent event(type, target->GetId());
    event.SetClientData(data);
    event.SetEventObject(target);
    event.SetInt(value);
    event.SetString(text);
    event.SetExtraLong(static_cast<long>(serial));
    // Queues a copy of the local event and returns at once; the handler runs later from the event
    // loop, so a caller cannot count on any effect yet.
    wxPostEvent(target, event);
}

void PostCloseView(cPane* view)
{
    wxASSERT(view != 0);
    // The assertion speaks only in debug builds; this test keeps a null view from being read for
    // its serial in the others.
    if (view != nullptr)
        PostAppEvent(EVT_TSC_CLOSEVIEW, 0, view, wxEmptyString, view->m_PtrChecker.GetSerial());
}

void PostMoveGraph(const cObjRef<cGraphView>& view, int direction)
{
    wxASSERT(!view.IsNull());
    PostAppEvent(EVT_TSC_MOVEGRAPH, direction, view.GetAddress(), wxEmptyString, view.GetSerial());
}

void PostDeleteLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    PostAppEvent(EVT_TSC_DELETELAP, 0, lap, wxEmptyString, lap->m_PtrChecker.GetSerial());
}

void PostShowLap(cLap* lap, bool show)
{
    wxASSERT((lap == 0) || (lap->m_PtrChecker.IsValid()));
    // A null lap is allowed here, unlike in PostDeleteLap, and travels as a null address with
    // serial 0.
    PostAppEvent(EVT_TSC_SHOWLAP, show ? 1 : 0, lap, wxEmptyString,
                 lap != nullptr ? lap->m_PtrChecker.GetSerial() : 0);
}

void PostSetTrackCursorPos(float distance, bool recentre)
{
    // The flag travels as a pointer value of 0 or 1, which GetSetTrackCursorPos only tests against
    // null; it must never be dereferenced.
    PostAppEvent(EVT_TSC_SETTRACKCURSORPOS, FloatToBits(distance),
                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(recentre ? 1 : 0)),
                 wxEmptyString);
}

void PostSetTrackSelection(float start, float end)
{
    // An empty or reversed selection is caught here, at the sender, where the call stack still
    // shows who made it.
    wxASSERT(end - start > 2.0e-6);
    PostAppEvent(EVT_TSC_SETTRACKSELECTION, FloatToBits(start), FloatToData(end), wxEmptyString);
}

void PostEqualHeights()
{
    PostAppEvent(EVT_TSC_EQUALHEIGHTS, 0, nullptr, wxEmptyString);
}

void PostOpenFile(const wxString& fileName)
{
    PostAppEvent(EVT_TSC_OPENFILE, 0, nullptr, fileName);
}

void PostFileLoaded(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    PostAppEvent(EVT_TSC_FILELOADED, 0, lap, wxEmptyString);
}

void PostPreset(int action, const wxString& name)
{
    wxASSERT((action >= 0) && (action <= 1));
    PostAppEvent(EVT_TSC_PRESET, action, nullptr, name);
}

void PostSyncGraphs(const cObjRef<cGraphView>& view)
{
    wxASSERT(!view.IsNull());
    PostAppEvent(EVT_TSC_SYNCGRAPHS, 0, view.GetAddress(), wxEmptyString, view.GetSerial());
}

void PostUpdateLayout()
{
    PostAppEvent(EVT_TSC_UPDATELAYOUT, 0, nullptr, wxEmptyString);
}

void PostExportGraph(const cObjRef<cGraphView>& view)
{
    wxASSERT(!view.IsNull());
    PostAppEvent(EVT_TSC_EXPORTGRAPH, 0, view.GetAddress(), wxEmptyString, view.GetSerial());
}

void GetCloseView(const wxCommandEvent& event, cObjRef<cPane>& view)
{
    wxASSERT(event.GetEventType() == EVT_TSC_CLOSEVIEW);
    view = RefOf<cPane>(event);
    wxASSERT(!view.IsNull());
}

void GetMoveGraph(const wxCommandEvent& event, cObjRef<cGraphView>& view, int& direction)
{
    wxASSERT(event.GetEventType() == EVT_TSC_MOVEGRAPH);
    view = RefOf<cGraphView>(event);
    direction = event.GetInt();
}

void GetDeleteLap(const wxCommandEvent& event, cObjRef<cLap>& lap)
{
    wxASSERT(event.GetEventType() == EVT_TSC_DELETELAP);
    lap = RefOf<cLap>(event);
}

void GetShowLap(const wxCommandEvent& event, cObjRef<cLap>& lap, bool& show)
{
    wxASSERT(event.GetEventType() == EVT_TSC_SHOWLAP);
    lap = RefOf<cLap>(event);
    show = event.GetInt() != 0;
}

void GetSetTrackCursorPos(const wxCommandEvent& event, float& distance, bool& recentre)
{
    wxASSERT(event.GetEventType() == EVT_TSC_SETTRACKCURSORPOS);
    distance = BitsToFloat(event.GetInt());
    recentre = event.GetClientData() != nullptr;
}

void GetSetTrackSelection(const wxCommandEvent& event, float& start, float& end)
{
    wxASSERT(event.GetEventType() == EVT_TSC_SETTRACKSELECTION);
    start = BitsToFloat(event.GetInt());
    end = DataToFloat(event.GetClientData());
    // Both ends arrive bit for bit as posted, so this holds for whatever passed the stricter check
    // in PostSetTrackSelection.
    wxASSERT(start <= end);
}

void GetOpenFile(const wxCommandEvent& event, wxString& fileName)
{
    wxASSERT(event.GetEventType() == EVT_TSC_OPENFILE);
    fileName = event.GetString();
}

void GetFileLoaded(const wxCommandEvent& event, cLap*& lap)
{
    wxASSERT(event.GetEventType() == EVT_TSC_FILELOADED);
    lap = static_cast<cLap*>(event.GetClientData());
    wxASSERT(lap->m_PtrChecker.IsValid());
}

void GetPreset(const wxCommandEvent& event, int& action, wxString& name)
{
    wxASSERT(event.GetEventType() == EVT_TSC_PRESET);
    action = event.GetInt();
    name = event.GetString();
}

void GetSyncGraphs(const wxCommandEvent& event, cObjRef<cGraphView>& view)
{
    wxASSERT(event.GetEventType() == EVT_TSC_SYNCGRAPHS);
    view = RefOf<cGraphView>(event);
}

void GetExportGraph(const wxCommandEvent& event, cObjRef<cGraphView>& view)
{
    wxASSERT(event.GetEventType() == EVT_TSC_EXPORTGRAPH);
    view = RefOf<cGraphView>(event);
}

void PostFileRenamed(const wxString& oldPath, const wxString& newPath)
{
    PostAppEvent(EVT_TSC_FILERENAMED, 0, nullptr, oldPath + kPathSeparator + newPath);
}

void GetFileRenamed(const wxCommandEvent& event, wxString& oldPath, wxString& newPath)
{
    wxASSERT(event.GetEventType() == EVT_TSC_FILERENAMED);
    const wxString text = event.GetString();
    // BeforeFirst returns the text ahead of the separator and writes the rest to newPath: "a",
    // null, "b" gives "a" and "b". Without a separator the whole text would be the old path and
    // newPath would be empty.
    oldPath = text.BeforeFirst(kPathSeparator, &newPath);
}

void PostMakeReference(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    // The serial is read now, while the lap is known to exist; the handler gets it back through
    // GetMakeReference as part of the reference.
    PostAppEvent(EVT_TSC_MAKEREFERENCE, 0, lap, wxEmptyString, lap->m_PtrChecker.GetSerial());
}

void GetMakeReference(const wxCommandEvent& event, cObjRef<cLap>& lap)
{
    wxASSERT(event.GetEventType() == EVT_TSC_MAKEREFERENCE);
    lap = RefOf<cLap>(event);
}
