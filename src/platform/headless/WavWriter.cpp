#include "platform/headless/WavWriter.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/LittleEndian.h"

namespace kelvane {

void WriteSilentWav(const std::filesystem::path& path, uint32_t ms) {
    constexpr uint32_t kRate = 44100, kChannels = 2, kBytesPerSample = 2;
    uint32_t frames = static_cast<uint32_t>(uint64_t{ms} * kRate / 1000);
    uint32_t data_size = frames * kChannels * kBytesPerSample;
    uint8_t header[44] = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                          'f', 'm', 't', ' ', 16, 0, 0, 0, 1,   0,   2,   0};
    StoreLe32(header + 4, 36 + data_size);
    StoreLe32(header + 24, kRate);
    StoreLe32(header + 28, kRate * kChannels * kBytesPerSample);
    StoreLe16(header + 32, kChannels * kBytesPerSample);
    StoreLe16(header + 34, 16);
    header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
    StoreLe32(header + 40, data_size);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    std::vector<char> silence(data_size, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kelvane
