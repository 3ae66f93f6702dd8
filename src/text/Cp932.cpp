/*
 * Converts between CP932 bytes and UTF-16 through iconv. Wherever iconv stops, the code steps over
 * that place and fills it from a small table of single bytes, so both directions map those bytes
 * to the same units. Each call opens its own iconv descriptor, which Converter owns and closes on
 * return or on an exception.
 */
#include "text/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kelvane {
namespace {

// Owns one iconv conversion descriptor.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; returns the errno of the stop (0 when all was converted).
    // `in` and `out` advance past what was consumed and produced.
    int Convert(const char*& in, size_t& in_left, char*& out, size_t& out_left) {
        // iconv takes a non-const input pointer but does not write through it; errno is read right
        // after the call, before anything else can change it.
        char* src = const_cast<char*>(in);
        size_t rc = iconv(cd_, &src, &in_left, &out, &out_left);
        in = src;
        return rc == static_cast<size_t>(-1) ? errno : 0;
    }

private:
    iconv_t cd_;
};

// Single bytes that iconv's table leaves out but Windows decodes: 0x80 and 0xA0, and
// 0xFD..0xFF after the last lead byte. Without them, names differing only there would
// compare equal.
struct SingleByte {
    uint8_t byte;
    char16_t unit;
};
constexpr SingleByte kSingleBytes[] = {
    {0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'},
};

std::optional<char16_t> UnitOfByte(uint8_t byte) {
    for (const SingleByte& s : kSingleBytes) {
        if (s.byte == byte) return s.unit;
    }
    return std::nullopt;
}

std::optional<uint8_t> ByteOfUnit(char16_t unit) {
    for (const SingleByte& s : kSingleBytes) {
        if (s.unit == unit) return s.byte;
    }
    return std::nullopt;
}

}  // namespace

std::u16string Cp932ToUtf16(std::string_view bytes) {
    Converter conv("UTF-16LE", "CP932");
    // A CP932 byte yields at most one UTF-16 unit.
    std::vector<char> buffer(bytes.size() * 2 + 2);
    const char* in = bytes.data();
    size_t in_left = bytes.size();
    char* out = buffer.data();
    size_t out_left = buffer.size();
    while (in_left > 0) {
        int err = conv.Convert(in, in_left, out, out_left);
        // EILSEQ marks a byte that starts no valid character, and EINVAL marks one left incomplete
        // at the end, such as a lone lead byte. Either way one byte is taken off and one unit is
        // written by hand, low byte first.
        if (err == EILSEQ || err == EINVAL) {
            char16_t unit = UnitOfByte(static_cast<uint8_t>(*in)).value_or(u'\uFFFD');
            out[0] = static_cast<char>(unit & 0xFF);
            out[1] = static_cast<char>(unit >> 8);
            out += 2;
            out_left -= 2;
            ++in;
            --in_left;
        } else if (err != 0) {
            throw std::runtime_error("CP932 decoding failed");
        }
    }
    // The buffer holds UTF-16LE, so each pair of bytes is rebuilt as one unit, low byte first;
    // this reading does not depend on the machine's byte order.
    std::u16string text((out - buffer.data()) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(static_cast<uint8_t>(buffer[2 * i]) |
                                        static_cast<uint8_t>(buffer[2 * i + 1]) << 8);
    }
    return text;
}

bool IsValidCp932(std::string_view bytes) {
    Converter conv("UTF-16LE", "CP932");
    std::vector<char> buffer(bytes.size() * 2 + 2);
    const char* in = bytes.data();
    size_t in_left = bytes.size();
    char* out = buffer.data();
    size_t out_left = buffer.size();
    while (in_left > 0) {
        // A return of 0 means iconv consumed all the rest; otherwise the byte it stopped on must
        // be one of the table's bytes to be passed over.
        if (conv.Convert(in, in_left, out, out_left) == 0) return true;
        if (!UnitOfByte(static_cast<uint8_t>(*in))) return false;
        ++in;
        --in_left;
    }
    return true;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view text, size_t* bad_index) {
    Converter conv("CP932", "UTF-16LE");
    std::string units(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        units[2 * i] = static_cast<char>(text[i] & 0xFF);
        units[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    // Each unit yields at most two CP932 bytes, so iconv never stops for lack of room.
    std::string bytes(text.size() * 2 + 2, '\0');
    const char* in = units.data();
    size_t in_left = units.size();
    char* out = bytes.data();
    size_t out_left = bytes.size();
    // Each stop leaves `in` at the unit iconv rejected, and that unit's index is the byte offset
    // halved. A unit found in the table is written as its single byte, and conversion goes on past
    // it.
    while (conv.Convert(in, in_left, out, out_left) != 0) {
        size_t index = static_cast<size_t>(in - units.data()) / 2;
        std::optional<uint8_t> single = ByteOfUnit(text[index]);
        if (!single) {
            if (bad_index) *bad_index = index;
            return std::nullopt;
        }
        *out++ = static_cast<char>(*single);
        --out_left;
        in += 2;
        in_left -= 2;
    }
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return bytes;
}

}  // namespace kelvane
