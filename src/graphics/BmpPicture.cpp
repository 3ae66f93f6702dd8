// BMP parts through SDL2's reader, which knows the Windows and OS/2 variants. SDL stays in
// this file. A damaged BMP fails as a whole.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "graphics/PictureDecoder.h"
#include "graphics/PictureHeader.h"
#include "graphics/PictureTarget.h"

namespace kelvane {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The size the header declares, checked before SDL allocates a surface of it. No BMP is
// shorter than its file header and the smallest (OS/2) picture header, 26 bytes; SDL would
// take the missing bytes of a shorter one as anything.
std::string HeaderSizeProblem(std::span<const uint8_t> bytes) {
    if (bytes.size() < 26) {
        return "BMP header cut short (" + std::to_string(bytes.size()) + " bytes)";
    }
    std::optional<PictureHeader> header = ReadPictureHeader(kPictureBmp, bytes);
    return header ? PictureSizeProblem(header->width, header->height) : std::string();
}

}  // namespace

bool DecodeBmp(std::span<const uint8_t> bytes, PictureTarget& target, std::string& problem) {
    problem = HeaderSizeProblem(bytes);
    if (!problem.empty()) return false;
    if (bytes.size() > INT32_MAX) {
        problem = "BMP data too large";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface loaded(stream ? SDL_LoadBMP_RW(stream, 1) : nullptr);
    Surface pixels(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0)
                          : nullptr);
    if (!pixels) {
        problem = std::string("bad BMP data: ") + SDL_GetError();
        return false;
    }
    if (!target.Start(pixels->w, pixels->h, problem)) return false;
    if (SDL_LockSurface(pixels.get()) != 0) {
        problem = std::string("BMP surface not readable: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < pixels->h; ++y) {
        target.PutRow(y, static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch, 4);
    }
    SDL_UnlockSurface(pixels.get());
    return true;
}

}  // namespace kelvane
