#pragma once

#include <cstdint>

enum class NodeKind : uint8_t { Folder = 0, Computer = 1, File = 2 };
