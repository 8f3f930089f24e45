/*
 * Reads typed fields from a parsed JsonLine. Each result is either the value or a one-line reason
 * that names the key in quotes and never repeats the line's own values.
 */
#include "saved/saved_scan_fields.h"

#include "saved/path_bytes_encoding.h"

std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

// A whole count from 0 to largest; false, and why, when it is anything else.
bool ReadCount(const JsonLine& line, const char* key, uint64_t largest, uint64_t* value,
               std::string* reason) {
    const JsonLine::Value& found = line[key];
    switch (found.kind) {
        case JsonLine::Kind::Missing:
            *reason = "no " + Quoted(key);
            return false;
        case JsonLine::Kind::Unsigned:
            *value = found.number;
            // The bound is inclusive: with largest 10, a value of 10 passes and 11 is refused.
            if (*value <= largest) return true;
            *reason = Quoted(key) + " is larger than " + std::to_string(largest);
            return false;
        case JsonLine::Kind::Negative:
            *reason = Quoted(key) + " is negative";
            return false;
        // A Real is never accepted, even 3.0. The branch only picks the wording: negative, beyond
        // the bound, or not whole.
        case JsonLine::Kind::Real:
            // Whole numbers past 2^64 are read as real ones.
            *reason = Quoted(key) + (found.real < 0.0 ? " is negative"
                                     : found.real > static_cast<double>(largest)
                                         ? " is larger than " + std::to_string(largest)
                                         : " is not a whole number");
            return false;
        default:
            *reason = Quoted(key) + " is not a number";
            return false;
    }
}

bool ReadText(const JsonLine& line, const char* key, std::string* value, std::string* reason) {
    const JsonLine::Value& found = line[key];
    if (found.kind == JsonLine::Kind::Missing) {
        *reason = "no " + Quoted(key);
        return false;
    }
    // true, null, numbers, objects and arrays under the key all fail with the same "is not a
    // string" reason.
    if (found.kind != JsonLine::Kind::Text) {
        *reason = Quoted(key) + " is not a string";
        return false;
    }
    *value = found.text;
    return true;
}

bool ReadPathBytes(const JsonLine& line, const char* key, std::string* value, std::string* reason) {
    const JsonLine::Value& found = line[key];
    // Non-text values are handed to ReadText, so missing and wrong-kind keys get the same reasons
    // as there.
    if (found.kind != JsonLine::Kind::Text) return ReadText(line, key, value, reason);
    if (DecodePathBytes(found.text, value)) return true;
    *reason = Quoted(key) + " holds a bad % escape or a NUL";
    return false;
}
