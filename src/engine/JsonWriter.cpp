/*
 * Builds compact JSON text in out_ through chained calls. first_ holds one flag for each open
 * object or array, telling whether that container has no element yet. after_key_ marks that the
 * next value follows a key. BeforeValue uses both to place commas. Callers must balance Begin and
 * End calls, and must follow each Key with exactly one value.
 */
#include "engine/JsonWriter.h"

#include <cstdio>

namespace kelvane {

void JsonWriter::BeforeValue() {
    // A value right after a key takes no comma. The comma, if any, was placed before the key.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_.empty()) {
        // Example: BeginObject, Key("a"), Int(1), Key("b") gives {"a":1,"b".
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    // Closing does not call BeforeValue, so no comma precedes a closing bracket.
    first_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    first_.pop_back();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(key);
    out_ += ':';
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    AppendQuoted(utf8);
    return *this;
}

void JsonWriter::AppendQuoted(std::string_view utf8) {
    out_ += '"';
    for (char c : utf8) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out_ += escaped;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

}  // namespace kelvane
