#pragma once

// A small streaming JSON writer for state dumps: objects, arrays, numbers, booleans,
// strings (UTF-8, escaped) and null.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The key of the next value inside an object.
    JsonWriter& Key(std::string_view key);
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& String(std::string_view utf8);
    JsonWriter& Null();

    const std::string& Text() const { return out_; }

private:
    void BeforeValue();
    void AppendQuoted(std::string_view utf8);

    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool after_key_ = false;
};

}  // namespace kelvane
