#pragma once
// Menu, tray-menu and toolbar command ids. A menu item and its toolbar button
// share one id so a single WM_COMMAND handler serves both. Plain macros: the
// resource script's menu uses them too.

#define IDM_ABOUT 40001
#define IDM_EXIT 40002
#define IDM_SHOW 40003
#define IDM_SCAN 40004
#define IDM_SCAN_FOLDER 40005
#define IDM_CANCEL_SCAN 40006
#define IDM_SETTINGS 40007
#define IDM_DOWNLOAD_MANAGER 40010
#define IDM_CLEAR_LOG 40012
#define IDM_WRITE_LOG 40013
#define IDM_ALWAYS_ON_TOP 40014
#define IDM_MINIMIZED_MODE 40015
#define IDM_SHOW_LOG 40017
#define IDM_CHECK_FOR_UPDATES 40018
#define IDM_HELP 40019
#define IDM_BROWSE 40021
#define IDM_LARGEST_FILES 40022
#define IDM_OPEN_SAVED_SCAN 40023
#define IDM_SAVE_SCAN 40024
#define IDM_COMPARE_SAVED_SCAN 40025

// The File menu's drive entries: drive i of the drive list has id
// IDM_FIRST_DRIVE + i and stands at position i.
#define IDM_FIRST_DRIVE 30122
#define IDM_LAST_DRIVE 30152
