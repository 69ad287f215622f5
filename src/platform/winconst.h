// Message numbers, styles and flag values the program uses, as Windows defines them.
#pragma once

#include <cstddef>
#include <cstdint>

// Never included by the win32 backend, where <windows.h> defines the same names as macros.

// messages
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ENDSESSION = 0x0016;
constexpr uint32_t WM_SETFONT = 0x0030;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_CTLCOLORSTATIC = 0x0138;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_POWERBROADCAST = 0x0218;
// wParam: the new dots per inch in both halves; lParam: the suggested window rectangle.
constexpr uint32_t WM_DPICHANGED = 0x02E0;
constexpr uint32_t WM_USER = 0x0400;

// window styles
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080u;
constexpr uint32_t WS_EX_LAYERED = 0x00080000u;
constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000u);

// class styles
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;

// ShowWindow
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;

// SetWindowPos
constexpr uint32_t SWP_NOSIZE = 0x1;
constexpr uint32_t SWP_NOMOVE = 0x2;
constexpr uint32_t SWP_NOZORDER = 0x4;
constexpr uint32_t SWP_NOACTIVATE = 0x10;

// message boxes
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_SETFOREGROUND = 0x10000;
constexpr uint32_t MB_TOPMOST = 0x40000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// power broadcasts and execution states
constexpr uintptr_t PBT_APMSUSPEND = 4;
constexpr uintptr_t PBT_APMRESUMEAUTOMATIC = 18;
constexpr uint32_t ES_SYSTEM_REQUIRED = 0x1;
constexpr uint32_t ES_DISPLAY_REQUIRED = 0x2;

// keys
constexpr int VK_END = 0x23;

// system metrics and colours
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int COLOR_BTNFACE = 15;
constexpr int IDI_APPLICATION = 32512;
constexpr int IDI_WINLOGO = 32517;

// fonts
constexpr uint8_t SHIFTJIS_CHARSET = 128;
constexpr uint8_t OUT_STROKE_PRECIS = 3;
constexpr uint8_t CLIP_STROKE_PRECIS = 2;
constexpr uint8_t DRAFT_QUALITY = 1;
constexpr uint8_t CLEARTYPE_QUALITY = 5;
constexpr uint8_t FIXED_PITCH = 1;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;

// window longs, class longs and layered windows
constexpr int GWL_EXSTYLE = -20;
constexpr uint32_t LWA_COLORKEY = 0x1;
constexpr uint32_t LWA_ALPHA = 0x2;
constexpr intptr_t HWND_TOP = 0;
constexpr intptr_t HWND_TOPMOST = -1;
constexpr uintptr_t HTCAPTION = 2;

// the notification area
constexpr uint32_t NIM_ADD = 0;
constexpr uint32_t NIM_MODIFY = 1;
constexpr uint32_t NIM_DELETE = 2;
constexpr uint32_t NIF_MESSAGE = 0x1;
constexpr uint32_t NIF_ICON = 0x2;
constexpr uint32_t NIF_TIP = 0x4;

// errors
constexpr uint32_t ERROR_ALREADY_EXISTS = 183;

// ---- scheduled actions ---------------------------------------------------------
constexpr int SW_SHOWMINIMIZED = 2;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t SND_ASYNC = 0x0001;
constexpr uint32_t SND_FILENAME = 0x00020000;
constexpr uint32_t MCI_OPEN = 0x0803;
constexpr uint32_t MCI_CLOSE = 0x0804;
constexpr uint32_t MCI_SET = 0x080D;
constexpr uint32_t MCI_OPEN_SHAREABLE = 0x0100;
constexpr uint32_t MCI_OPEN_TYPE = 0x2000;
constexpr uint32_t MCI_SET_DOOR_OPEN = 0x0100;
constexpr uint32_t MCI_SET_DOOR_CLOSED = 0x0200;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uintptr_t SC_SCREENSAVE = 0xF140;
// Ours: a worker asks the status window to show the status box, and to take new colours.
constexpr uint32_t WM_APP = 0x8000;
constexpr uint32_t WM_APP_RECOLOUR = WM_APP + 1;  // wParam text colour, lParam background colour
// ---- power actions, key sending and the screen capture ----
constexpr uint32_t WM_QUERYENDSESSION = 0x0011;
constexpr uint32_t TOKEN_ADJUST_PRIVILEGES = 0x0020;
constexpr uint32_t TOKEN_QUERY = 0x0008;
constexpr uint32_t SE_PRIVILEGE_ENABLED = 0x2;
constexpr uint32_t ERROR_NOT_ALL_ASSIGNED = 1300;
constexpr uint32_t EWX_LOGOFF = 0x0;
constexpr uint32_t EWX_REBOOT = 0x2;
constexpr uint32_t EWX_POWEROFF = 0x8;
constexpr uint32_t INPUT_KEYBOARD = 1;
constexpr uint32_t KEYEVENTF_EXTENDEDKEY = 0x1;
constexpr uint32_t KEYEVENTF_KEYUP = 0x2;
constexpr uint32_t MAPVK_VK_TO_VSC = 0;
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t DIB_RGB_COLORS = 0;
constexpr uint32_t BI_RGB = 0;
// ---- pop-up windows and the log viewer ----
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_SETTEXT = 0x000C;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr int VK_ESCAPE = 0x1B;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_VSCROLL = 0x00200000u;
constexpr uint32_t WS_HSCROLL = 0x00100000u;
constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200u;
constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
constexpr uint32_t ES_MULTILINE = 0x0004;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t ES_WANTRETURN = 0x1000;
constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
constexpr uint32_t CB_GETCOUNT = 0x0146;
constexpr uint32_t CB_GETCURSEL = 0x0147;
constexpr uint32_t CB_GETLBTEXT = 0x0148;
constexpr uint32_t CB_GETLBTEXTLEN = 0x0149;
constexpr uint32_t CB_INSERTSTRING = 0x014A;
constexpr uint32_t CB_SETCURSEL = 0x014E;
constexpr uint32_t CB_RESETCONTENT = 0x014B;
constexpr uint32_t CBN_SELCHANGE = 1;
constexpr uint32_t BM_GETCHECK = 0x00F0;
constexpr uint32_t BM_SETCHECK = 0x00F1;
constexpr uint32_t BN_CLICKED = 0;
constexpr uint32_t EM_SCROLL = 0x00B5;
constexpr uint32_t EM_SETLIMITTEXT = 0x00C5;
constexpr uint32_t EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr uintptr_t SB_BOTTOM = 7;
constexpr uintptr_t HTCLIENT = 1;
constexpr int IDC_ARROW = 32512;
constexpr int IDC_SIZEWE = 32644;
constexpr uint32_t WM_VSCROLL = 0x0115;
// ---- the release dialog ----
constexpr uint32_t ES_PASSWORD = 0x0020;
constexpr uint32_t BS_PUSHBUTTON = 0x0000;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uintptr_t WA_INACTIVE = 0;
