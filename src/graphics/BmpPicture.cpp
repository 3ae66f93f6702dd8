// BMP parts through SDL2's reader, which knows the Windows and OS/2 variants. SDL stays in
// this file. A damaged BMP fails as a whole.

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "graphics/PictureTarget.h"

namespace kelvane {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

int64_t Le(std::span<const uint8_t> bytes, size_t at, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return size == 4 ? int64_t{static_cast<int32_t>(value)} : static_cast<int64_t>(value);
}

// The size the header declares, checked before SDL allocates a surface of it. Headers too
// short to tell are left to SDL, which rejects them.
std::string HeaderSizeProblem(std::span<const uint8_t> bytes) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return {};
    bool os2 = Le(bytes, 14, 4) == 12;
    int64_t width = os2 ? Le(bytes, 18, 2) : Le(bytes, 18, 4);
    int64_t height = os2 ? Le(bytes, 20, 2) : Le(bytes, 22, 4);
    return PictureSizeProblem(width, height < 0 ? -height : height);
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
