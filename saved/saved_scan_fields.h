#pragma once
// The fields of a saved scan's lines, each read with its checks: false, and
// why (one line, nothing of the file's own text), when a field is missing or
// not what its key holds.

#include <cstdint>
#include <string>

#include "saved/json_line.h"

// The key in quotes, for the reasons given.
std::string Quoted(const char* key);

// A whole count from 0 to largest.
bool ReadCount(const JsonLine& line, const char* key, uint64_t largest, uint64_t* value,
               std::string* reason);
bool ReadText(const JsonLine& line, const char* key, std::string* value, std::string* reason);
// A text of path bytes, decoded (see path_bytes_encoding.h).
bool ReadPathBytes(const JsonLine& line, const char* key, std::string* value, std::string* reason);
