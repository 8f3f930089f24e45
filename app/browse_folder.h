#pragma once
// "Browse ...": the shell's folder picker, then a scan of the chosen folder.

struct AppState;

void BrowseAndScan(AppState& app);
