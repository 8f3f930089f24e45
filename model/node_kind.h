#pragma once

#include <cstdint>

enum class NodeKind : uint8_t { Folder = 0, Computer = 1, File = 2 };

// A running scan's progress at a node: not listed yet, listed (its subtree
// may still grow), or finished (nothing below it changes any more, and its
// sums are final).
enum class ScanMark : uint8_t { Unlisted = 0, Listed = 1, Finished = 2 };
