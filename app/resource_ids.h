#pragma once
// Resource and control ids. Plain macros: the resource script includes this
// file too, and the resource compiler reads only its #defines.

#define IDD_ABOUT 102
#define IDI_VELLUMAP 103
#define IDR_MAIN_MENU 104
#define IDB_TOOLBAR_NORMAL 139
#define IDB_TOOLBAR_HOT 140
#define IDD_HELP 172
#define IDB_TOOLBAR_DISABLED 174
#define IDR_ACCELERATORS 190

// The About dialog's picture: a JPEG resource that this program does not carry,
// and the control made for it when there is one.
#define IDJ_ABOUT_PICTURE 170
#define IDC_ABOUT_PICTURE 1072

#define IDC_TOOLBAR 998
#define IDC_STATUS_BAR 999

// The Settings dialog and its controls.
#define IDD_SETTINGS 210
#define IDC_SCAN_THREADS 1210
#define IDC_SCAN_THREADS_SPIN 1211
#define IDC_LIVE_MAP 1212
#define IDC_SCAN_THREADS_REASON 1213
