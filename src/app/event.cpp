/*
 * Turns calls into queued wxCommandEvents for the main frame and turns them back into typed
 * arguments there. A Post function packs what values it has into the event's integer, client data
 * and string and hands them to PostAppEvent; where there are values, a matching Get function
 * unpacks the same slots in the handler. A pair must therefore change together, since the slots
 * carry no type of their own. Pointers travel as plain addresses that the event does not own, so
 * the object must still exist when the event is handled.
 */
#include "event.h"

#include "capp.h"
#include "cmainframe.h"
#include "graphs/cgraphview.h"
#include "lapdata/clap.h"

#include <cstdint>
#include <cstring>

wxDEFINE_EVENT(EVT_TSC_CLOSEVIEW, wxCommandEvent);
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

namespace
{
// A float travels as its 32-bit pattern, in the integer or in the client data.
int FloatToBits(float value)
{
    static_assert(sizeof(int) == sizeof(float), "a float must fit an int");
    int bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsToFloat(int bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 1.0f, for example, is the pattern 0x3F800000 and becomes that address value, which must not be
// dereferenced.
void* FloatToData(float value)
{
    // Through unsigned so that the pattern is not sign-extended into the upper half.
    return reinterpret_cast<void*>(
        static_cast<std::uintptr_t>(static_cast<unsigned int>(FloatToBits(value))));
}

float DataToFloat(void* data)
{
    // Dropping to 32 bits undoes FloatToData exactly: its upper half, where pointers are wider, is
    // zero.
    return BitsToFloat(
        static_cast<int>(static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(data))));
}
} // namespace

void PostAppEvent(wxEventType type, int value, void* data, const wxString& text)
{
    cMainFrame* frame = wxGetApp().GetMainFrame();
    // With no main frame the request is dropped without a word, so callers cannot count on
    // delivery.
    if (frame == nullptr)
        return;
    wxCommandEvent event(type, frame->GetId());
    event.SetClientData(data);
    event.SetEventObject(frame);
    event.SetInt(value);
    event.SetString(text);
    // wxPostEvent queues a copy and returns, so the local event may go out of scope and the
    // handler runs later from the event loop.
    wxPostEvent(frame, event);
}

void PostCloseView(cPane* view)
{
    wxASSERT(view != 0);
    PostAppEvent(EVT_TSC_CLOSEVIEW, 0, view, wxEmptyString);
}

void PostMoveGraph(cGraphView* view, int direction)
{
    wxASSERT(view->m_PtrChecker.IsValid());
    PostAppEvent(EVT_TSC_MOVEGRAPH, direction, view, wxEmptyString);
}

void PostDeleteLap(cLap* lap)
{
    wxASSERT(lap->m_PtrChecker.IsValid());
    PostAppEvent(EVT_TSC_DELETELAP, 0, lap, wxEmptyString);
}

void PostShowLap(cLap* lap, bool show)
{
    // Null passes here and in GetShowLap, so a handler must be ready for an event without a lap.
    wxASSERT((lap == 0) || (lap->m_PtrChecker.IsValid()));
    PostAppEvent(EVT_TSC_SHOWLAP, show ? 1 : 0, lap, wxEmptyString);
}

void PostSetTrackCursorPos(float distance, bool recentre)
{
    // The distance takes the integer slot, so the flag travels in the pointer slot as 1 or null.
    PostAppEvent(EVT_TSC_SETTRACKCURSORPOS, FloatToBits(distance),
                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(recentre ? 1 : 0)),
                 wxEmptyString);
}

void PostSetTrackSelection(float start, float end)
{
    // The selection has to run forwards and have some length; start equal to end fails here
    // although GetSetTrackSelection would accept it.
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
    // GetPreset does not check the range again, so this is where a wrong action shows up.
    wxASSERT((action >= 0) && (action <= 1));
    PostAppEvent(EVT_TSC_PRESET, action, nullptr, name);
}

void PostSyncGraphs(cGraphView* view)
{
    wxASSERT(view->m_PtrChecker.IsValid());
    PostAppEvent(EVT_TSC_SYNCGRAPHS, 0, view, wxEmptyString);
}

void PostUpdateLayout()
{
    PostAppEvent(EVT_TSC_UPDATELAYOUT, 0, nullptr, wxEmptyString);
}

void GetCloseView(const wxCommandEvent& event, cPane*& view)
{
    wxASSERT(event.GetEventType() == EVT_TSC_CLOSEVIEW);
    // The cast must name the type that PostCloseView took: a pointer that went into void* as
    // cPane* may only come out as cPane*.
    view = static_cast<cPane*>(event.GetClientData());
    wxASSERT(view != 0);
}

void GetMoveGraph(const wxCommandEvent& event, cGraphView*& view, int& direction)
{
    // The type check matters because the same slots hold a lap, a view or raw float bits in other
    // events, and the cast below cannot tell.
    wxASSERT(event.GetEventType() == EVT_TSC_MOVEGRAPH);
    view = static_cast<cGraphView*>(event.GetClientData());
    direction = event.GetInt();
    wxASSERT(view->m_PtrChecker.IsValid());
}

void GetDeleteLap(const wxCommandEvent& event, cLap*& lap)
{
    wxASSERT(event.GetEventType() == EVT_TSC_DELETELAP);
    lap = static_cast<cLap*>(event.GetClientData());
    wxASSERT(lap->m_PtrChecker.IsValid());
}

void GetShowLap(const wxCommandEvent& event, cLap*& lap, bool& show)
{
    wxASSERT(event.GetEventType() == EVT_TSC_SHOWLAP);
    lap = static_cast<cLap*>(event.GetClientData());
    show = event.GetInt() != 0;
    wxASSERT((lap == 0) || (lap->m_PtrChecker.IsValid()));
}

void GetSetTrackCursorPos(const wxCommandEvent& event, float& distance, bool& recentre)
{
    wxASSERT(event.GetEventType() == EVT_TSC_SETTRACKCURSORPOS);
    distance = BitsToFloat(event.GetInt());
    // Any non-null value reads as true, matching the 1 that PostSetTrackCursorPos stores.
    recentre = event.GetClientData() != nullptr;
}

void GetSetTrackSelection(const wxCommandEvent& event, float& start, float& end)
{
    wxASSERT(event.GetEventType() == EVT_TSC_SETTRACKSELECTION);
    start = BitsToFloat(event.GetInt());
    end = DataToFloat(event.GetClientData());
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

void GetSyncGraphs(const wxCommandEvent& event, cGraphView*& view)
{
    wxASSERT(event.GetEventType() == EVT_TSC_SYNCGRAPHS);
    view = static_cast<cGraphView*>(event.GetClientData());
    wxASSERT(view->m_PtrChecker.IsValid());
}
