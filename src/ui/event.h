#pragma once

#include "util/cobjref.h"

#include <wx/event.h>
#include <wx/string.h>

class cPane;
class cGraphView;
class cLap;
class wxWindow;

// Views never call the main frame or each other: they post one of these to the main frame, which
// fans the change out to every view later in the main loop. Every event is a plain
// wxCommandEvent; see the posting functions for how each payload travels.
wxDECLARE_EVENT(EVT_TSC_CLOSEVIEW, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_MOVEGRAPH, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_DELETELAP, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_SHOWLAP, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_SETTRACKCURSORPOS, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_SETTRACKSELECTION, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_EQUALHEIGHTS, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_OPENFILE, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_FILELOADED, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_PRESET, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_SYNCGRAPHS, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_UPDATELAYOUT, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_EXPORTGRAPH, wxCommandEvent);
wxDECLARE_EVENT(EVT_TSC_FILERENAMED, wxCommandEvent);
// A view asks for a lap to become the reference every comparison reads.
wxDECLARE_EVENT(EVT_TSC_MAKEREFERENCE, wxCommandEvent);

// The window that receives every event below: the main frame registers itself when it is built
// and withdraws when it goes. Main thread only.
void SetAppEventTarget(wxWindow* target);

// Queues an event for the main frame; dropped while there is no main frame. Any thread. An event
// that names a lap or a view carries the serial of its validity checker as well (see cObjRef).
void PostAppEvent(wxEventType type, int value, void* data, const wxString& text,
                  std::uint64_t serial = 0);

void PostCloseView(cPane* view);
// A graph view travels by reference, taken by the caller while the view is alive.
void PostMoveGraph(const cObjRef<cGraphView>& view, int direction);
void PostDeleteLap(cLap* lap);
// A null lap means every lap.
void PostShowLap(cLap* lap, bool show);
// A negative distance clears the cursor.
void PostSetTrackCursorPos(float distance, bool recentre);
void PostSetTrackSelection(float start, float end);
void PostEqualHeights();
void PostOpenFile(const wxString& fileName);
// The receiver of the event owns the lap from then on.
void PostFileLoaded(cLap* lap);
// Action 0: the list of presets changed; 1: apply the named preset.
void PostPreset(int action, const wxString& name);
void PostSyncGraphs(const cObjRef<cGraphView>& view);
void PostUpdateLayout();
// The user asked for a picture of the view's graph.
void PostExportGraph(const cObjRef<cGraphView>& view);
// A lap file was renamed from oldPath to newPath by the program; an empty newPath: it was deleted.
void PostFileRenamed(const wxString& oldPath, const wxString& newPath);
void PostMakeReference(cLap* lap);

// Readers for the main frame's handlers: each checks the event's type and the payload. A lap or
// view comes back as a reference that the handler looks up among the laps and views it holds; it
// is not followed here, since it may be gone by the time its event is handled.
void GetCloseView(const wxCommandEvent& event, cObjRef<cPane>& view);
void GetMoveGraph(const wxCommandEvent& event, cObjRef<cGraphView>& view, int& direction);
void GetDeleteLap(const wxCommandEvent& event, cObjRef<cLap>& lap);
// A null reference means every lap.
void GetShowLap(const wxCommandEvent& event, cObjRef<cLap>& lap, bool& show);
void GetSetTrackCursorPos(const wxCommandEvent& event, float& distance, bool& recentre);
void GetSetTrackSelection(const wxCommandEvent& event, float& start, float& end);
void GetOpenFile(const wxCommandEvent& event, wxString& fileName);
void GetFileLoaded(const wxCommandEvent& event, cLap*& lap);
void GetPreset(const wxCommandEvent& event, int& action, wxString& name);
void GetSyncGraphs(const wxCommandEvent& event, cObjRef<cGraphView>& view);
void GetExportGraph(const wxCommandEvent& event, cObjRef<cGraphView>& view);
void GetFileRenamed(const wxCommandEvent& event, wxString& oldPath, wxString& newPath);
void GetMakeReference(const wxCommandEvent& event, cObjRef<cLap>& lap);
