// A 16-bit stereo WAV file at the music's rate (OV_SAMPLE_RATE) written as the
// samples come: the header is filled in when it is closed.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "music/music.h"

class OvWavWriter {
public:
    bool open(const std::string& path) {
        file = openFile(path, "wb");
        if (!file) return false;
        unsigned char header[44] = {};
        return std::fwrite(header, 1, 44, file) == 44;
    }
    // False when the file system refused the bytes (a full disk).
    bool write(const float* stereo, unsigned frames) {
        if (!file) return true;
        std::vector<int16_t> pcm(frames * 2);
        for (unsigned i = 0; i < frames * 2; ++i) {
            float v = std::fmax(-1.0f, std::fmin(1.0f, stereo[i]));
            pcm[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
        bytes += static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
        return std::fwrite(pcm.data(), sizeof(int16_t), pcm.size(), file) == pcm.size() && std::fflush(file) == 0;
    }
    bool close() {
        if (!file) return true;
        auto le32 = [](unsigned char* p, uint32_t v) {
            for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
        };
        unsigned char h[44];
        std::memcpy(h, "RIFF", 4);
        le32(h + 4, 36 + bytes);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        le32(h + 16, 16);
        h[20] = 1, h[21] = 0, h[22] = 2, h[23] = 0;  // PCM, stereo
        le32(h + 24, OV_SAMPLE_RATE);
        le32(h + 28, OV_SAMPLE_RATE * 4);
        h[32] = 4, h[33] = 0, h[34] = 16, h[35] = 0;
        std::memcpy(h + 36, "data", 4);
        le32(h + 40, bytes);
        bool ok = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(h, 1, 44, file) == 44;
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
        return ok;
    }
    bool isOpen() const { return file != nullptr; }

private:
    FILE* file = nullptr;
    uint32_t bytes = 0;
};
