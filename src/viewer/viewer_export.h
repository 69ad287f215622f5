// The viewer's two buttons: the month shown saved as CSV in our own folder, and another Vellumar folder opened read-only.
#pragma once

#include <string>

#include "platform/platform.h"

constexpr int kCsvButtonId = 1011, kFolderButtonId = 1012, kFolderLabelId = 1013;

// The folder the viewer shows; "" while it shows the program's own.
const std::string& ViewerFolder();
// Where the viewer reads a file (or searches a pattern) of the folder shown:
// in the program's own folder as before; in another folder only the log and
// programs files (log.txt, log_????.txt, app.txt, app_????.txt) have a path,
// every other name gives "" and is not read.
std::string ViewerReadPath(const std::string& name);
std::string ViewerSearchPath(const std::string& pattern);
// The programs file of a log file ("log_2405.txt" gives "app_2405.txt"), "" for none.
std::string AppFileOf(const std::string& logFile);

// Whether a folder holds a Vellumar log: log.txt or an archive log_YYMM.txt.
bool IsVellumarFolder(const std::string& folder);
// The viewer shows folder ("" or the program's own folder: our own files)
// with its months in the lists. A folder the user gave that is too long or
// holds no Vellumar log is refused with a message, and nothing changes.
bool OpenViewerFolder(const std::string& folder);

// Makes the buttons and the folder's label beside the check boxes.
void MakeExportControls(WindowHandle viewer);
// Their places and font at the viewer's DPI, when it changed.
void PlaceExportControls();
// 「フォルダ…」: the folder picker, then OpenViewerFolder of the choice.
void PickViewerFolder();
// 「CSV保存」: log_YYMM.csv and day_YYMM.csv of the log list's month, beside the program.
void SaveShownMonthCsv();
// The viewer closed: the next opening shows our own folder again.
void ForgetViewerFolder();
