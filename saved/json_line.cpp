/*
 * Fills a JsonLine's key slots from one line of text by streaming parser events through
 * JsonLineCollector, without building a document. Parse resets every slot to Missing and runs the
 * SAX parser. The collector then routes only values at depth 1 of a top-level object into the slot
 * that Find gives for their key. Each value event rewrites its slot, so a repeated key ends with
 * its last value.
 */
#include "saved/json_line.h"

#include <cstring>
#include <nlohmann/json.hpp>

using Json = nlohmann::json;

// Parser events into the line's values: those of the object's own keys are
// kept, anything inside a nested object or array is passed over.
class JsonLineCollector : public nlohmann::json_sax<Json> {
public:
    explicit JsonLineCollector(JsonLine* line) : line(line) {}

    bool null() override { return Keep(JsonLine::Kind::Other); }
    bool boolean(bool) override { return Keep(JsonLine::Kind::Other); }
    bool number_integer(number_integer_t value) override {
        // A non-negative signed integer takes the unsigned path, so it still comes out as
        // Kind::Unsigned.
        if (value >= 0) return number_unsigned(static_cast<number_unsigned_t>(value));
        return Keep(JsonLine::Kind::Negative);
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (JsonLine::Value* kept = Slot(JsonLine::Kind::Unsigned)) kept->number = value;
        return true;
    }
    // The raw number text is ignored; every value the parser reports as floating is kept as Real.
    bool number_float(number_float_t value, const string_t&) override {
        if (JsonLine::Value* kept = Slot(JsonLine::Kind::Real)) kept->real = value;
        return true;
    }
    bool string(string_t& value) override {
        if (JsonLine::Value* kept = Slot(JsonLine::Kind::Text)) kept->text = value;
        return true;
    }
    bool binary(binary_t&) override { return Keep(JsonLine::Kind::Other); }

    bool start_object(std::size_t) override {
        // Only the outermost value sets isObject, so a top-level array or scalar leaves it false
        // and Parse refuses the line.
        if (nesting == 0) isObject = true;
        return Enter();
    }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_object() override { return Leave(); }
    bool end_array() override { return Leave(); }
    bool key(string_t& name) override {
        // current keeps pointing at the last depth-1 key through any nested values, but Slot
        // ignores those because nesting is then above 1. A key not in the list sets current to
        // null, so its value is dropped.
        if (nesting == 1) current = line->Find(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        errorByte = position;
        return false;
    }

    bool isObject = false;
    std::size_t errorByte = 0;

private:
    // The kept value this one is, or null: a value below the object's own,
    // of a key not kept, or of no object at all.
    JsonLine::Value* Slot(JsonLine::Kind kind) {
        if (!isObject || nesting != 1 || current == nullptr) return nullptr;
        current->kind = kind;
        return current;
    }
    bool Keep(JsonLine::Kind kind) {
        Slot(kind);
        return true;
    }
    bool Enter() {
        // Marks the key's slot Other before nesting rises. For the root object nesting is still 0,
        // so nothing is marked.
        Slot(JsonLine::Kind::Other);  // an object or array as a key's value
        ++nesting;
        return true;
    }
    bool Leave() {
        --nesting;
        return true;
    }

    JsonLine* line;
    JsonLine::Value* current = nullptr;
    int nesting = 0;
};

JsonLine::JsonLine(std::vector<std::string> keys) : keys(std::move(keys)) {
    values.resize(this->keys.size());
}

bool JsonLine::Parse(std::string_view text, std::string* reason) {
    // Only the kind is reset; number, real and text keep the previous line's contents, so kind
    // alone tells which field is current.
    for (Value& value : values) value.kind = Kind::Missing;
    JsonLineCollector collector(this);
    if (!Json::sax_parse(text.begin(), text.end(), &collector)) {
        *reason = "not JSON (at byte " + std::to_string(collector.errorByte) + ")";
        return false;
    }
    // Well-formed JSON that is not an object, such as [1] or 7, is refused here.
    if (!collector.isObject) {
        *reason = "not a JSON object";
        return false;
    }
    return true;
}

const JsonLine::Value& JsonLine::operator[](const char* key) const {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return values[i];
    }
    // No parse ever writes to missing, so an unknown key reads as Missing.
    return missing;
}

JsonLine::Value* JsonLine::Find(const std::string& key) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return &values[i];
    }
    return nullptr;
}
