/*
 * Turns the text of a timed input script into InputEvent values, one per line that holds more than
 * a comment. ParseInputScript splits the text at newlines, removes comments and skips blank lines,
 * then gives each remaining line to a LineParser, which reads blank-separated words from it.
 * ParseLine reads the time and the verb, then the verb's own arguments, filling only the fields
 * that verb uses. Any error throws InputScriptError through LineParser::Fail with the script name
 * and the 1-based line number, so parsing stops at the first bad line.
 */
#include "platform/headless/InputScript.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace kelvane {
namespace {

// Names accepted after "key"; any other name, including a different letter case, fails as "unknown
// key".
const std::map<std::string, Key, std::less<>> kKeyNames = {
    {"Return", Key::Return}, {"Control", Key::Control},
    {"Shift", Key::Shift},   {"Space", Key::Space},
    {"Up", Key::Up},         {"Down", Key::Down},
    {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
    {"F1", Key::F1},         {"F2", Key::F2},
};

// True only when the whole word is a number that fits T: "12x", "+5" and out-of-range values fail,
// and "-5" fails for unsigned types such as the event time.
template <typename T>
bool ParseNumber(const std::string& word, T& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

// Reads one script line word by word and reports errors with its position; `name` must outlive the
// parser, which keeps only a view of it.
class LineParser {
public:
    // The stream is built from `text` before `text_` takes it over, because members are
    // initialised in declaration order.
    LineParser(std::string_view name, int line, std::string text)
        : name_(name), line_(line), stream_(text), text_(std::move(text)) {}

    // Throws, so callers may treat every check followed by Fail as a guard that never falls
    // through.
    [[noreturn]] void Fail(const std::string& message) const {
        throw InputScriptError(std::string(name_) + ":" + std::to_string(line_) + ": " + message);
    }
    std::string Word(const char* what) {
        std::string word;
        if (!(stream_ >> word)) Fail(std::string("missing ") + what);
        return word;
    }
    int32_t Int(const char* what) {
        int32_t v;
        if (!ParseNumber(Word(what), v)) Fail(std::string("bad ") + what);
        return v;
    }
    // Everything after the current position, without the separating blank.
    std::string Rest() {
        std::string rest;
        std::getline(stream_, rest);
        // Only one blank is removed: "0 comment  two" gives " two", keeping the second blank and
        // any tab.
        if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        return rest;
    }
    // The next word, if any.
    bool NextWord(std::string& word) { return static_cast<bool>(stream_ >> word); }
    // Makes every verb except "comment" reject trailing words, for example "100 close now".
    void End() {
        std::string extra;
        if (stream_ >> extra) Fail("unexpected '" + extra + "'");
    }

private:
    std::string_view name_;
    int line_;
    std::istringstream stream_;
    std::string text_;
};

// Coordinates far outside any screen are all the same to the engine; bounded here, so that
// adding a window's origin or scaling for full screen cannot overflow.
int32_t Coordinate(int32_t value) {
    // 1 << 20 is 1048576, so a script value of 5000000 becomes 1048576 and -5000000 becomes
    // -1048576.
    constexpr int32_t kFar = 1 << 20;
    return std::clamp(value, -kFar, kFar);
}

struct OptionRange {
    int min;
    int max;
};

// Accepted keys with their inclusive value ranges; a value outside them fails the line.
const std::map<std::string, OptionRange, std::less<>> kOptionRanges = {
    {"EffOn", {0, 1}},     {"ScrFull", {0, 1}},   {"Speed", {1, 3}},  {"MsgAuto", {1, 10}},
    {"BgmVol", {0, 100}},  {"VoiceVol", {0, 100}}, {"SeVol", {0, 100}},
};

// "K=V" of an options line.
InputEvent::OptionSetting ParseOptionSetting(const LineParser& p, const std::string& word) {
    size_t eq = word.find('=');
    auto range = kOptionRanges.find(word.substr(0, eq));
    // A word without '=' fails even when it is a known key, as does any unknown key.
    if (eq == std::string::npos || range == kOptionRanges.end()) {
        p.Fail("expected K=V with K one of EffOn, ScrFull, Speed, MsgAuto, BgmVol, VoiceVol, SeVol");
    }
    // The key is copied from the table, so the setting always carries one of the listed names.
    InputEvent::OptionSetting setting{range->first, 0};
    if (!ParseNumber(word.substr(eq + 1), setting.value) || setting.value < range->second.min ||
        setting.value > range->second.max) {
        p.Fail("bad value for " + setting.key + ": expected " + std::to_string(range->second.min) +
               ".." + std::to_string(range->second.max));
    }
    return setting;
}

InputEvent ParseLine(LineParser& p) {
    InputEvent e;
    // The time is unsigned, so a negative time fails here as "bad time".
    if (!ParseNumber(p.Word("time"), e.ms)) p.Fail("bad time");
    std::string verb = p.Word("verb");
    using T = InputEvent::Type;
    if (verb == "key") {
        auto it = kKeyNames.find(p.Word("key name"));
        if (it == kKeyNames.end()) p.Fail("unknown key");
        e.key = it->second;
        std::string state = p.Word("down or up");
        if (state != "down" && state != "up") p.Fail("expected down or up");
        e.type = state == "down" ? T::KeyDown : T::KeyUp;
    } else if (verb == "move" || verb == "click" || verb == "fmove" || verb == "fclick") {
        e.type = verb == "move"    ? T::Move
                 : verb == "click" ? T::Click
                 : verb == "fmove" ? T::FloatMove
                                   : T::FloatClick;
        e.point.x = Coordinate(p.Int("x"));
        e.point.y = Coordinate(p.Int("y"));
    } else if (verb == "wheel") {
        std::string dir = p.Word("up or down");
        if (dir != "up" && dir != "down") p.Fail("expected up or down");
        e.type = T::Wheel;
        e.up = dir == "up";
    } else if (verb == "focus") {
        std::string target = p.Word("window");
        if (target == "main") {
            e.focus = InputEvent::FocusTarget::Main;
        } else if (target == "float") {
            e.focus = InputEvent::FocusTarget::Float;
        } else if (target == "none") {
            e.focus = InputEvent::FocusTarget::None;
        } else {
            p.Fail("expected main, float or none");
        }
        e.type = T::Focus;
    } else if (verb == "menu") {
        e.type = T::Menu;
        e.text = p.Word("item");
    } else if (verb == "answer") {
        std::string answer = p.Word("yes or no");
        if (answer != "yes" && answer != "no") p.Fail("expected yes or no");
        e.type = T::Answer;
        e.yes = answer == "yes";
    } else if (verb == "comment") {
        e.type = T::Comment;
        e.text = p.Rest();
        // Only a text of exactly "cancel", after the one blank removed, marks the dialog as
        // cancelled; the line skips End, so any text is accepted.
        e.cancel = e.text == "cancel";
        return e;
    } else if (verb == "options") {
        // Settings, then "戻る"; a last word "close" closes by the title-bar button instead.
        e.type = T::Options;
        std::string word;
        // Scanning stops at "close" without reading further, so End then rejects any word after
        // it: "close" must come last.
        while (!e.cancel && p.NextWord(word)) {
            if (word == "close") {
                e.cancel = true;
            } else {
                e.settings.push_back(ParseOptionSetting(p, word));
            }
        }
    } else if (verb == "close") {
        e.type = T::Close;
    } else if (verb == "debug") {
        // "close" and "minimise" map to no button, which leaves debug_button empty for the
        // window's own buttons.
        static const std::map<std::string, std::optional<DebugButton>, std::less<>> kButtons = {
            {"SET", DebugButton::Set},        {"CLR", DebugButton::Clear},
            {"RND", DebugButton::Random},     {"VARS", DebugButton::Variables},
            {"LOG", DebugButton::MessageLog}, {"close", std::nullopt},
            {"minimise", std::nullopt},
        };
        auto it = kButtons.find(p.Word("button"));
        if (it == kButtons.end()) p.Fail("expected SET, CLR, RND, VARS, LOG, close or minimise");
        e.type = T::Debug;
        e.debug_button = it->second;
    } else {
        p.Fail("unknown verb '" + verb + "'");
    }
    // Reached by every verb but "comment".
    p.End();
    return e;
}

}  // namespace

std::vector<InputEvent> ParseInputScript(std::string_view text, std::string_view name) {
    std::vector<InputEvent> events;
    int line_number = 0;
    size_t start = 0;
    // Lines are counted from 1, including blank and comment lines, so error messages match the
    // file's lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        // When the last line has no newline, `end` is the text size and `start` passes it, ending
        // the loop.
        start = end + 1;
        ++line_number;
        // Drops the carriage return of a CRLF line ending.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // '#' starts a comment, except inside the text of a save comment.
        std::istringstream words(line);
        std::string time, verb;
        words >> time >> verb;
        // The first two words are read only to spot a save comment: when the verb is "comment" a
        // '#' is kept as text, unless the time word itself starts with '#', which makes the whole
        // line a comment.
        if (verb != "comment" || time.starts_with('#')) line = line.substr(0, line.find('#'));
        // A line that is empty or blank after removing the comment yields no event.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        LineParser parser(name, line_number, line);
        InputEvent event = ParseLine(parser);
        // The line number is stored with the event, after parsing.
        event.line = line_number;
        events.push_back(std::move(event));
    }
    return events;
}

}  // namespace kelvane
