/*
 * Runs a background thread that first makes the requested blank images, then reads every requested
 * picture part from its own archive object and decodes the parts one by one, while Take and
 * TakeBlank hand the results to the reading thread. All shared state sits behind one mutex and one
 * condition variable. Jobs live in a std::list, so one job can be decoded outside the lock while
 * others are added or erased. Forget ends the work early, and the destructor calls it before
 * joining.
 */
#include "graphics/PictureReadAhead.h"

#include <algorithm>
#include <utility>

#include "graphics/PictureDecoder.h"

namespace kelvane {

DecodedPart DecodePart(int16_t kind, std::span<const uint8_t> bytes, int32_t x,
                       std::string_view what) {
    DecodedPart part;
    part.image = TABitmap::Grey(800, 600, 255);
    // The warning is kept in the part rather than logged, so decoding can run on either thread.
    DrawPicture(kind, bytes, part.image, x, 0, what, &part.pixels, &part.warning);
    return part;
}

std::string PartName(int32_t picture, bool mask) {
    std::string name = "picture " + std::to_string(picture);
    return mask ? name + " mask" : name;
}

PictureReadAhead::PictureReadAhead(IfpArchive grp, std::vector<Request> requests,
                                   BlankImages blanks)
    : blank_kind_(blanks),
      thread_([this, grp = std::move(grp), requests = std::move(requests)]() mutable {
          Work(std::move(grp), std::move(requests));
      }) {}

PictureReadAhead::~PictureReadAhead() {
    Forget();
    thread_.join();
}

void PictureReadAhead::Work(IfpArchive grp, std::vector<Request> requests) {
    std::vector<TABitmap> made;
    for (int i = 0; i < blank_kind_.count; ++i) {
        made.push_back(TABitmap::Grey(blank_kind_.width, blank_kind_.height, blank_kind_.grey));
    }
    {
        std::lock_guard lock(mutex_);
        // After Forget the blanks are discarded, but blanks_made_ is still set so that any waiting
        // TakeBlank wakes.
        if (!forgotten_) blanks_ = std::move(made);
        blanks_made_ = true;
        changed_.notify_all();
    }
    // Parts are read outside the lock into a local list and spliced in at once, so a Take sees
    // either no jobs or all of them.
    std::list<Job> listed;
    for (const Request& request : requests) {
        IfpArchive::PictureParts parts = grp.ReadPictureQuietly(request.picture, request.mask);
        for (bool mask : {false, true}) {
            std::optional<IfpArchive::Part>& part = mask ? parts.mask : parts.main;
            if (!part) continue;
            Job& job = listed.emplace_back();
            job.kind = part->kind;
            job.bytes = std::move(part->bytes);
            job.x = request.x;
            job.what = PartName(request.picture, mask);
        }
    }
    std::unique_lock lock(mutex_);
    if (!forgotten_) jobs_.splice(jobs_.end(), listed);
    parts_read_ = true;
    changed_.notify_all();
    for (;;) {
        auto job = std::find_if(jobs_.begin(), jobs_.end(),
                                [](const Job& j) { return j.state == Job::State::Waiting; });
        // Each pass starts the first job still waiting; a job a Take has already begun drawing is
        // skipped.
        if (forgotten_ || job == jobs_.end()) return;
        job->state = Job::State::Drawing;
        lock.unlock();
        DecodedPart drawn = DecodePart(job->kind, job->bytes, job->x, job->what);
        lock.lock();
        job->drawn = std::move(drawn);
        job->state = Job::State::Drawn;
        // Forget skipped this job while it was Drawing, so an unclaimed one is erased here; a
        // claimed one is left for its Take to erase.
        if (forgotten_ && !job->claimed) jobs_.erase(job);
        changed_.notify_all();
    }
}

std::optional<DecodedPart> PictureReadAhead::Take(int16_t kind, std::span<const uint8_t> bytes,
                                                  int32_t x, std::string_view what) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return parts_read_ || forgotten_; });
    auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) {
        return !j.claimed && j.kind == kind && j.x == x && j.what == what &&
               std::ranges::equal(j.bytes, bytes);
    });
    if (job == jobs_.end()) return std::nullopt;
    // Claimed, the job is this caller's alone: nobody else takes or drops it.
    job->claimed = true;
    // Drawing the part here, instead of waiting, spares the caller the thread's queue of earlier
    // jobs.
    if (job->state == Job::State::Waiting) {
        job->state = Job::State::Drawing;
        lock.unlock();
        DecodedPart drawn = DecodePart(job->kind, job->bytes, job->x, job->what);
        lock.lock();
        jobs_.erase(job);
        return drawn;
    }
    changed_.wait(lock, [&] { return job->state == Job::State::Drawn; });
    DecodedPart drawn = std::move(job->drawn);
    jobs_.erase(job);
    return drawn;
}

std::optional<TABitmap> PictureReadAhead::TakeBlank(int32_t width, int32_t height, uint8_t grey) {
    std::unique_lock lock(mutex_);
    // A mismatch returns at once, without waiting for the thread.
    if (width != blank_kind_.width || height != blank_kind_.height || grey != blank_kind_.grey) {
        return std::nullopt;
    }
    changed_.wait(lock, [this] { return blanks_made_ || forgotten_; });
    if (blanks_.empty()) return std::nullopt;
    TABitmap blank = std::move(blanks_.back());
    blanks_.pop_back();
    return blank;
}

void PictureReadAhead::Forget() {
    std::lock_guard lock(mutex_);
    forgotten_ = true;
    blanks_.clear();
    // A part being drawn is dropped when the thread is done with it (or by its taker).
    std::erase_if(jobs_, [](const Job& j) { return !j.claimed && j.state != Job::State::Drawing; });
    changed_.notify_all();
}

}  // namespace kelvane
