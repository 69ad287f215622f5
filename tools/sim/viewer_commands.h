// What a user does in the log viewer and what it shows, for the simulator and the tests.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/platform.h"

// The open viewer (null when none is open).
WindowHandle OpenViewerWindow();
// Picks entry n (0 is "現在") of the log list (report false) or the report list, as a user does.
bool ViewerSelect(bool report, int n);
// Clicks check box id to the state wanted (a click only when it differs).
bool ViewerCheck(int id, bool on);
// Drags the splitter from where it is and releases it at client x.
bool ViewerSplitAt(int x);
bool ViewerClose();
// Clicks one of the viewer's push buttons, as a user does.
bool ViewerPress(int id);
// A list's entries (Shift-JIS) and its selection.
std::vector<std::string> ViewerListEntries(int listId, int* selected);
std::string ViewerControlText(int id);
// "show viewer" lines.
void ShowViewer(std::ostream& out, const std::string& now);
// The check box a script names ("link"), 0 for an unknown name.
int ViewerCheckId(const std::string& name);
