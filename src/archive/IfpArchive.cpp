/*
 * Reads items of an IFP archive from disk, checking every read against the file's size. Open reads
 * the directory once through an ArchiveFile, while each item read builds a new ArchiveFile and so
 * reopens the file. ReadPicture can show the head of a long part to a PartCheck before reading all
 * of it, and warns once per refused (item, mask) pair through refusals_told_. ReadPictureQuietly
 * leaves out every part that would warn or need a check, and catches ArchiveError itself.
 * ReadScript reads only entries of the script kind, and a mask part always sits at Offset + Size.
 */
#include "archive/IfpArchive.h"

#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/RegularFile.h"

namespace kelvane {

namespace {

// An open archive file with its size, for bounds-checked reads.
class ArchiveFile {
public:
    // Opening throws ArchiveError with the reason filled in by OpenRegularFile. The size is found
    // by seeking to the end; if that seek fails, size_ stays 0, and Contains then accepts only an
    // empty read at offset 0.
    explicit ArchiveFile(const std::filesystem::path& path) {
        std::string why;
        file_ = OpenRegularFile(path, why);
        if (!file_) throw ArchiveError("cannot open archive " + path.string() + ": " + why);
        if (std::fseek(file_.get(), 0, SEEK_END) == 0) size_ = std::ftell(file_.get());
    }

    int64_t Size() const { return size_; }

    bool Contains(int64_t offset, int64_t size) const {
        // offset <= size_ is tested first so that size_ - offset cannot be negative, and comparing
        // size with that remainder avoids overflowing offset + size. Example: size_ 100, offset
        // 90, size 20 gives 20 > 10, which is refused.
        return offset >= 0 && size >= 0 && offset <= size_ && size <= size_ - offset;
    }

    // Reads `size` bytes at `offset` when they lie inside the file.
    std::optional<std::vector<uint8_t>> Read(int64_t offset, int64_t size) {
        if (!Contains(offset, size)) return {};
        // A zero-size read gives an empty vector, since fread of 0 bytes returns 0. A failed seek
        // or a short read, for example when the file shrank after it was opened, gives nothing.
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
            std::fread(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
            return {};
        }
        return bytes;
    }

private:
    FilePtr file_;
    int64_t size_ = 0;
};

}  // namespace

IfpArchive IfpArchive::Open(const std::filesystem::path& path) {
    ArchiveFile file(path);
    // The directory starts right after the 16-byte header, so any file shorter than 32,784 bytes
    // throws here; the header bytes themselves are never inspected.
    auto dir = file.Read(kIfpHeaderSize, kIfpDirectorySize);
    if (!dir) {
        throw ArchiveError("archive " + path.string() + " is too short for its directory (" +
                           std::to_string(file.Size()) + " bytes)");
    }
    IfpArchive archive;
    archive.path_ = path;
    archive.dir_ = ParseIfpDirectory(dir->data());
    return archive;
}

// Only the public readers call this; it gives null, with a warning, for a number outside the
// directory.
const TIfpEntry* IfpArchive::Entry(int index) const {
    if (index < 0 || index >= kIfpEntryCount) {
        Warn("item number " + std::to_string(index) + " is outside 0..2047 in " +
             path_.filename().string());
        return nullptr;
    }
    return &dir_[static_cast<size_t>(index)];
}

namespace {

// Wraps ArchiveFile::Read and adds a warning that names the item and its byte range when the read
// is refused.
std::optional<IfpArchive::Part> ReadPart(ArchiveFile& file, const std::string& where, int16_t kind,
                                         int64_t offset, int64_t size) {
    auto bytes = file.Read(offset, size);
    if (!bytes) {
        Warn(where + ": part at offset " + std::to_string(offset) + " of " + std::to_string(size) +
             " bytes lies outside the archive");
        return std::nullopt;
    }
    return IfpArchive::Part{kind, std::move(*bytes)};
}

}  // namespace

IfpArchive::PictureParts IfpArchive::ReadPicture(int index, const PictureRead& read) const {
    PictureParts parts;
    const TIfpEntry* entry = Entry(index);
    if (!entry) return parts;
    // Throws ArchiveError if the file can no longer be opened; the caller gets that exception
    // instead of empty parts.
    ArchiveFile file(path_);
    std::string where = path_.filename().string() + " item " + std::to_string(index);
    // A long part is looked at before it is read: a damaged entry may claim gigabytes.
    auto read_part = [&](int16_t kind, int64_t offset, int64_t size,
                         bool mask) -> std::optional<Part> {
        std::string what = mask ? where + " mask" : where;
        // A part is read whole at once when no check is set, when it is at most kHeadBytes long,
        // or when it lies outside the file, so the outside-the-file warning wins over the check.
        // Example: a 3 MiB part inside the file has its first 1,048,576 bytes and the claimed size
        // passed to the check.
        if (!read.check || size <= kHeadBytes || !file.Contains(offset, size)) {
            return ReadPart(file, what, kind, offset, size);
        }
        std::optional<Part> head = ReadPart(file, what, kind, offset, kHeadBytes);
        if (!head) return std::nullopt;
        std::string problem = read.check(kind, head->bytes, size);
        if (!problem.empty()) {
            // insert reports true only the first time, so a part refused again stays refused but
            // no longer warns; the set is mutable because ReadPicture is const.
            if (refusals_told_.insert({index, mask}).second) Warn(what + " refused: " + problem);
            return std::nullopt;
        }
        // The accepted part is read again from its start, so its head bytes are read twice.
        return ReadPart(file, what, kind, offset, size);
    };
    if (entry->Kind != kKindNone) {
        parts.main = read_part(entry->Kind, entry->Offset, entry->Size, false);
    }
    if (entry->MaskKind != kKindNone && read.mask) {
        // The sum is done in 64 bits so that two large int32 fields cannot overflow before
        // Contains sees them.
        parts.mask =
            read_part(entry->MaskKind, int64_t{entry->Offset} + entry->Size, entry->MaskSize, true);
    }
    return parts;
}

IfpArchive::PictureParts IfpArchive::ReadPictureQuietly(int index, bool mask) const {
    PictureParts parts;
    // Unlike Entry, a bad number gives empty parts here with no warning.
    if (index < 0 || index >= kIfpEntryCount) return parts;
    const TIfpEntry& entry = dir_[static_cast<size_t>(index)];
    try {
        ArchiveFile file(path_);
        auto read_part = [&](int16_t kind, int64_t offset, int64_t size) -> std::optional<Part> {
            // A part of exactly kHeadBytes is still read. Negative sizes and offsets are refused
            // later by Read.
            if (kind == kKindNone || size > kHeadBytes) return std::nullopt;
            auto bytes = file.Read(offset, size);
            if (!bytes) return std::nullopt;
            return Part{kind, std::move(*bytes)};
        };
        parts.main = read_part(entry.Kind, entry.Offset, entry.Size);
        if (mask) {
            parts.mask =
                read_part(entry.MaskKind, int64_t{entry.Offset} + entry.Size, entry.MaskSize);
        }
    } catch (const ArchiveError&) {
        // ArchiveError can only come from opening the file, before any part has been read.
        return {};
    }
    return parts;
}

std::optional<std::vector<uint8_t>> IfpArchive::ReadScript(int index) const {
    const TIfpEntry* entry = Entry(index);
    ArchiveFile file(path_);
    if (!entry || entry->Kind != kKindScript) return std::nullopt;
    auto part = ReadPart(file, path_.filename().string() + " item " + std::to_string(index),
                         entry->Kind, entry->Offset, entry->Size);
    if (!part) return std::nullopt;
    // The bytes are moved out of the Part, so they are not copied a second time.
    return std::move(part->bytes);
}

}  // namespace kelvane
