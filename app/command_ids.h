#pragma once

// Menu and toolbar command ids. A menu item and its toolbar button share one id
// so a single WM_COMMAND handler serves both.
constexpr int kCommandScan = 40004;
constexpr int kCommandCancelScan = 40006;
