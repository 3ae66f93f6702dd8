/*
 * Converts a script image between its bytes and an ImageModel, in both directions. WriteImage
 * writes the header, then a length-prefixed code region of 8-byte steps plus a partial tail, then
 * four length-prefixed blocks, then trailing bytes. It writes through a LimitedSink that stops
 * storing at the cut-off point but keeps counting positions. ModelFromImage reads the same layout
 * with a bounded take lambda. It records a length field only when it disagrees with the bytes
 * actually present, and stops with a cut-off once a field or its content runs past the end.
 */
#include "ImageLayout.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/LittleEndian.h"

namespace kelvane::tool {
namespace {

// Collects output up to a limit while counting every byte, so a cut-off image with a huge
// declared length never allocates that length.
class LimitedSink {
public:
    explicit LimitedSink(int64_t limit) : limit_(limit) {}

    void Append(std::string_view bytes) {
        // room is what still fits before the limit. The position advances by the full length even
        // when nothing is stored, so later checks see the uncut layout. Example: limit 10,
        // position 8, Append of 5 bytes stores 2 and leaves the position at 13.
        int64_t room = std::max<int64_t>(0, limit_ - position_);
        bytes_.append(bytes.substr(0, static_cast<size_t>(std::min<int64_t>(room, bytes.size()))));
        position_ += static_cast<int64_t>(bytes.size());
    }
    void Fill(int64_t count) {
        int64_t room = std::max<int64_t>(0, limit_ - position_);
        // Only the zeros before the limit are allocated, so a declared length in the gigabytes
        // costs nothing past the cut-off.
        bytes_.append(static_cast<size_t>(std::min(room, count)), '\0');
        position_ += count;
    }
    void AppendI32(int32_t value) {
        uint8_t field[4];
        StoreLe32(field, static_cast<uint32_t>(value));
        Append(std::string_view(reinterpret_cast<const char*>(field), 4));
    }
    int64_t Position() const { return position_; }
    std::string Take() { return std::move(bytes_); }

private:
    int64_t limit_;
    int64_t position_ = 0;
    std::string bytes_;
};

// Writes one length-prefixed region (the code or a block) whose length field may be explicit.
void WriteRegion(LimitedSink& out, const std::string& what, std::string_view content,
                 std::optional<int32_t> field, std::optional<int64_t> truncate) {
    // The length field is a signed 32-bit value, so larger content cannot be described.
    if (content.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::invalid_argument(what + " is larger than 2 GiB");
    }
    int32_t size = static_cast<int32_t>(content.size());
    int32_t length = field.value_or(size);
    // A negative field can only describe empty content; ModelFromImage produces one for a field
    // cut off part-way.
    if (length < 0 && size > 0) {
        throw std::invalid_argument(what + " has a negative length field but is not empty");
    }
    if (length >= 0 && length < size) {
        throw std::invalid_argument(what + " length field " + std::to_string(length) +
                                    " is smaller than its content (" + std::to_string(size) +
                                    " bytes)");
    }
    out.AppendI32(length);
    int64_t start = out.Position();
    out.Append(content);
    if (length > size) {
        // start + length is where the region would end. Extra fill is only allowed when the
        // cut-off falls before that end. Example: start 20, length 100, 10 bytes of content:
        // truncate must be below 120.
        if (!truncate || *truncate >= start + length) {
            throw std::invalid_argument(what + " length field " + std::to_string(length) +
                                        " is larger than its content (" + std::to_string(size) +
                                        " bytes); only an image cut off inside it may say so");
        }
        out.Fill(length - size);
    }
}

// Precondition: field holds at most 4 bytes, because callers pass the result of take(4). Example:
// two bytes 10 00 become 10 00 FF FF, which reads as -65520. A whole 4-byte field reads unchanged.
int32_t FieldValue(std::string_view field) {
    // A field cut off by the end of the image: the missing high bytes read as 0xFF, which
    // makes the value negative, so no content follows it.
    uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(field.begin(), field.end(), bytes);
    return LoadLeI32(bytes);
}

}  // namespace

// Writes exactly 8 bytes. Each argument is stored as its low 16 bits, little-endian, and LoadStep
// reads them back as signed 16-bit values, so negative arguments round-trip.
void StoreStep(uint8_t* out, const TScriptStep& step) {
    out[0] = step.Code;
    out[1] = step.Flag;
    StoreLe16(out + 2, static_cast<uint16_t>(step.Arg1));
    StoreLe16(out + 4, static_cast<uint16_t>(step.Arg2));
    StoreLe16(out + 6, static_cast<uint16_t>(step.Arg3));
}

TScriptStep LoadStep(const uint8_t* in) {
    return {in[0], in[1], LoadLeI16(in + 2), LoadLeI16(in + 4), LoadLeI16(in + 6)};
}

std::string WriteImage(const ImageModel& model) {
    if (model.truncate && *model.truncate < 0)
        throw std::invalid_argument("negative cut-off point");
    // A tail of a whole step or more would be read back as a step, and the round trip would change
    // the model.
    if (model.codeTail.size() >= kStepSize) {
        throw std::invalid_argument("the partial step after the code holds at most 7 bytes");
    }
    // With no cut-off the limit is the largest int64, so every byte is kept.
    LimitedSink out(model.truncate.value_or(std::numeric_limits<int64_t>::max()));
    out.Append(
        std::string_view(reinterpret_cast<const char*>(model.header.data()), model.header.size()));

    std::string code(model.steps.size() * kStepSize, '\0');
    for (size_t i = 0; i < model.steps.size(); ++i) {
        StoreStep(reinterpret_cast<uint8_t*>(code.data()) + i * kStepSize, model.steps[i]);
    }
    // The tail lies inside the code region, so it counts toward the code's length field.
    code += model.codeTail;
    WriteRegion(out, "the code", code, model.codeSize, model.truncate);

    for (int b = 0; b < kBlockCount; ++b) {
        const ImageBlock& block = model.blocks[b];
        WriteRegion(out, std::string("block ") + kBlockNames[b], JoinBlock(block.content),
                    block.length, model.truncate);
    }
    out.Append(model.trailing);

    // A cut-off equal to the end is allowed; ModelFromImage sets exactly that for an image cut off
    // at a region boundary.
    if (model.truncate && *model.truncate > out.Position()) {
        throw std::invalid_argument("cut-off point " + std::to_string(*model.truncate) +
                                    " is past the end of the image (" +
                                    std::to_string(out.Position()) + " bytes)");
    }
    return out.Take();
}

ImageModel ModelFromImage(std::string_view image) {
    ImageModel model;
    size_t pos = 0;
    auto take = [&](int64_t count) {
        // Clamps to the bytes left, so a negative field value yields an empty part and reading
        // never passes the end.
        size_t n = static_cast<size_t>(std::clamp<int64_t>(count, 0, image.size() - pos));
        std::string_view part = image.substr(pos, n);
        pos += n;
        return part;
    };
    auto cut = [&] {
        // The cut-off is the whole input length, so WriteImage stops exactly there; fields not yet
        // read keep their defaults and are never written.
        model.truncate = static_cast<int64_t>(image.size());
        return model;
    };

    std::string_view header = take(kScriptHeaderSize);
    // A short header overwrites only its leading bytes; the rest keep the default, but the cut-off
    // hides them.
    std::copy(header.begin(), header.end(), model.header.begin());
    if (header.size() < kScriptHeaderSize) return cut();

    std::string_view sizeField = take(4);
    if (sizeField.empty()) return cut();
    int32_t codeSize = FieldValue(sizeField);
    std::string_view code = take(codeSize);
    size_t stepCount = code.size() / kStepSize;
    for (size_t i = 0; i < stepCount; ++i) {
        model.steps.push_back(LoadStep(reinterpret_cast<const uint8_t*>(code.data()) + i * 8));
    }
    model.codeTail = std::string(code.substr(stepCount * kStepSize));
    if (codeSize != static_cast<int64_t>(code.size())) model.codeSize = codeSize;
    // A partial field or content shorter than its field both mean the image ended inside this
    // region.
    if (sizeField.size() < 4 || codeSize > static_cast<int64_t>(code.size())) return cut();

    for (ImageBlock& block : model.blocks) {
        std::string_view lengthField = take(4);
        if (lengthField.empty()) return cut();
        int32_t length = FieldValue(lengthField);
        std::string_view data = take(length);
        block.content = SplitBlock(data);
        // As for the code: the length is kept only on mismatch, and the reader stops at the first
        // block that runs past the end.
        if (length != static_cast<int64_t>(data.size())) block.length = length;
        if (lengthField.size() < 4 || length > static_cast<int64_t>(data.size())) return cut();
    }
    // Whatever follows the fourth block is kept verbatim, so the round trip reproduces it.
    model.trailing = std::string(image.substr(pos));
    return model;
}

}  // namespace kelvane::tool
