#pragma once
// The ids of the folder menu's entries, sent to the view window as WM_COMMAND.

constexpr int kCommandShowFiles = 50001;
constexpr int kCommandCollapseFiles = 50002;
constexpr int kCommandOpenContainingFolder = 50003;
constexpr int kCommandFitToWindow = 50004;
constexpr int kCommandOpen = 50005;
