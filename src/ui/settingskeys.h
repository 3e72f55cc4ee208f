#pragma once

// Every key of the configuration store. Absolute paths, except kKeyVersion at the root; pane
// keys are a prefix handed to the pane followed by the pane's own suffix.

constexpr const char* kAppName = "Trackscope";
constexpr const char* kAppVersion = "0.61";

constexpr const char* kKeyVersion = "version";

constexpr const char* kKeyMainPosX = "/windows/main/pos/x";
constexpr const char* kKeyMainPosY = "/windows/main/pos/y";
constexpr const char* kKeyMainSizeX = "/windows/main/size/x";
constexpr const char* kKeyMainSizeY = "/windows/main/size/y";

constexpr const char* kKeySessionRestore = "/session/restore";
constexpr const char* kKeySessionPerspective = "/session/perspective";
constexpr const char* kKeySessionGraphs = "/session/graphs";
constexpr const char* kKeySessionFiles = "/session/files";
// Formatted with n from 0.
constexpr const char* kKeySessionFile = "/session/files/file%d";
// The colour of file n's lap, in the files' group so that a program that writes the files alone
// also clears the colours.
constexpr const char* kKeySessionColour = "/session/files/colour%d";
// The folder watched when the session was stored; empty or absent while none was.
constexpr const char* kKeySessionWatch = "/session/watch_folder";
// The file of the lap picked as the reference; absent while the reference is another kind.
constexpr const char* kKeySessionReference = "/session/reference";

constexpr const char* kKeyCrosshair = "/view/crosshair";
constexpr const char* kKeyPresetsToolbar = "/view/presets_toolbar";

constexpr const char* kKeySpeedMph = "/options/speed_mph";
constexpr const char* kKeyXRulers = "/options/xrulers";
constexpr const char* kKeyStatusBar = "/options/statusbar";
constexpr const char* kKeyFileDialog = "/options/file_dialog";
// The kind of the reference lap (cReferenceLap::KindCode); a lap picked is kept by its file with
// the session.
constexpr const char* kKeyReference = "/options/reference";
// "Compare with my best" of earlier versions, on or off: both are the fastest lap, the choice
// that needs no lap. Removed when the settings are written.
constexpr const char* kKeyCompareBest = "/options/compare_best";

constexpr const char* kKeyFileFolder = "/locations/file_folder";
constexpr const char* kKeySmxFolder = "/locations/smx_folder";
// Where graph pictures and CSV files were last exported to.
constexpr const char* kKeyExportFolder = "/locations/export_folder";
// Whether a session report is opened in the browser once written.
constexpr const char* kKeyReportOpen = "/export/report_open";
// Formatted with n from 0, the most recent first.
constexpr const char* kKeyFileHistory = "/locations/file_history/file%d";
// The notices given once about a file (see cNoticeMemory), formatted with n from 0, the oldest
// first.
constexpr const char* kKeyNotices = "/messages/given";
constexpr const char* kKeyNoticeFile = "/messages/given/file%d";
constexpr const char* kKeyNoticeText = "/messages/given/notice%d";
// The program's web page; not written, so that a user can point it elsewhere by hand.
constexpr const char* kKeyWebPage = "/locations/web_page";
constexpr const char* kDefaultWebPage = "https://trackscope.example.org/";

// Prefixes handed to the panes and the file dialog.
constexpr const char* kPrefixLegend = "/panes/legend";
constexpr const char* kPrefixTrackMap = "/panes/trackmap";
constexpr const char* kPrefixDrivingLine = "/panes/drivingline";
constexpr const char* kPrefixSectors = "/panes/sectors";
constexpr const char* kPrefixCorners = "/panes/corners";
constexpr const char* kPrefixMessages = "/panes/messages";
constexpr const char* kPrefixSession = "/panes/session";
constexpr const char* kPrefixPresets = "/presets";
constexpr const char* kPrefixFileDialog = "/windows/file_dialog";

// Pane suffixes, for the panes that keep settings of their own.
constexpr const char* kSuffixDashboard = "/dashboard";
constexpr const char* kSuffixShowDistance = "/showdistance";
constexpr const char* kSuffixColourByTime = "/colour_by_time";
constexpr const char* kSuffixAutoScroll = "/autoscroll";
constexpr const char* kSuffixCarFilter = "/car_filter";
constexpr const char* kSuffixTrackFilter = "/track_filter";
constexpr const char* kSuffixHiddenFolders = "/hidden_folders";
constexpr const char* kSuffixMiniSectors = "/minisectors";
constexpr const char* kSuffixMiniLosses = "/minisector_losses";
// 0: the corners in track order; n: by the time the report's lap n loses in them.
constexpr const char* kSuffixCornerSort = "/sort_by_lap";
// The session's figures of legal laps only.
constexpr const char* kSuffixLegalOnly = "/legal_only";
constexpr const char* kSuffixSizeX = "/size/x";
constexpr const char* kSuffixSizeY = "/size/y";
// Formatted as prefix + "/preset%d" + one of the three below.
constexpr const char* kSuffixPreset = "%s/preset%d";
constexpr const char* kSuffixPresetName = "/name";
constexpr const char* kSuffixPresetPanes = "/panes";
constexpr const char* kSuffixPresetGraphs = "/graphs";

// The user's math channels: the library's text, one channel a line.
constexpr const char* kKeyMathChannels = "/options/math_channels";
