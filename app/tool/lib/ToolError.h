#pragma once

// The one error type of the authoring tools: a message tied to a file and, when known, a line.
// what() gives the form the tools print: "file:line: message" or "file: message".

#include <stdexcept>
#include <string>
#include <utility>

namespace kelvane::tool {

// "file:line", or "file" when the line is 0.
inline std::string Located(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

class ToolError : public std::runtime_error {
public:
    ToolError(std::string file, int line, std::string message)
        : std::runtime_error(Format(file, line, message)),
          file_(std::move(file)),
          line_(line),
          message_(std::move(message)) {}

    const std::string& File() const { return file_; }
    int Line() const { return line_; }  // 0 when the error belongs to no line
    const std::string& Message() const { return message_; }

private:
    static std::string Format(const std::string& file, int line, const std::string& message) {
        return Located(file, line) + ": " + message;
    }

    std::string file_;
    int line_;
    std::string message_;
};

}  // namespace kelvane::tool
