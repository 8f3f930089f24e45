#pragma once
// One line of JSON holding a flat object, its values looked up by key. The
// values are collected while the line is parsed, without building a
// document: a saved scan has a line per folder, and a document per line
// would double the time a load takes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonLine {
public:
    enum class Kind {
        Missing,
        Unsigned,  // a whole number from 0, in number
        Negative,  // a whole number below 0
        Real,      // any other number, in real (whole ones past 2^64 included)
        Text,      // a string, in text
        Other,     // true, false, null, an object or an array
    };
    struct Value {
        Kind kind = Kind::Missing;
        uint64_t number = 0;
        double real = 0.0;
        std::string text;
    };

    // Only these keys are kept; any other is read and dropped.
    explicit JsonLine(std::vector<std::string> keys);

    // False, and why (one line, nothing of the text itself), when the text
    // is not one JSON object. A key given twice keeps its last value.
    bool Parse(std::string_view text, std::string* reason);

    // The value of one of the keys given at construction.
    const Value& operator[](const char* key) const;

private:
    friend class JsonLineCollector;
    Value* Find(const std::string& key);

    std::vector<std::string> keys;
    std::vector<Value> values;
    Value missing;
};
