// The log viewer's operations, for its window procedure, its chart panel and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// Control ids of the viewer.
constexpr int kLogLabelId = 1000, kLogListId = 1001, kReportListId = 1002, kReportPaneId = 1003,
              kLogPaneId = 1004, kReportLabelId = 1005, kLinkBoxId = 1006, kChartBoxId = 1009,
              kChartPanelId = 1010;

enum ViewerSide : int { LogSide = 0, ReportSide = 1 };

void InitViewer();
// Lists the archives matching pattern (newest first, whatever order the search
// gives) under "現在", which is selected.
void FillFileList(WindowHandle window, int listId, const char* pattern);
void LoadViewerFile(ViewerSide side, bool noFollow);
// The viewer closed: the room its files were read into goes back.
void ForgetViewerFiles();
void LayoutViewer(int32_t width, int32_t height);
void TrackSplitterCursor();
void BeginSplitDrag();
void EndSplitDrag(int32_t x);
void SaveViewerSettings();

// Deletes every occurrence of piece from text, in place.
void RemoveAllText(char* text, const char* piece);
// The list entry of an archive's file name ("log_2405.txt" gives "24年 05月"),
// or "" when the name is not prefix, underscore, four single-byte characters and ".txt".
std::string ArchiveEntryOf(const char* name);
// The archive names as the lists show them: entries of the well-formed names, newest month first.
std::vector<std::string> SortedArchiveEntries(std::vector<std::string> names);
// The file a list text stands for ("現在" gives the current file; "" when the text names none).
std::string ViewerFileOf(ViewerSide side, const char* listText);

// A size designed at 96 dots per inch in the open viewer's pixels, and the
// font of its small controls and chart at its DPI.
int ViewerScaled(int pixelsAt96);
FontHandle ViewerSmallFont();

// The chart panel (chart_panel.cpp), in the report pane's place while "グラフ" is checked.
void MakeChartPanel(WindowHandle viewer);
// The check box グラフ where it stands at the viewer's DPI.
void PlaceChartBox();
void ShowChartPanel(bool on);
// The log list's month changed: the chart follows it. log: that month's text
// when the caller has just read it for the pane; otherwise it is read here.
void RefreshChart(const std::string* log = nullptr);
// What the chart panel shows now (for the simulator and the tests).
struct ChartModel;
const ChartModel& ShownChartModel();
