/*
 * Walks the packed patterns of an XM file in memory and zeroes the effect and parameter bytes of
 * matching cells without moving a byte, so the sizes in the headers stay true.
 */
#include <cstring>

#include "music/source.h"

namespace {
const unsigned char kZ = 35;  // effect number of Zxx in XM pattern data

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

unsigned blankXmMarks(unsigned char* data, size_t size) {
    if (size < 80 || std::memcmp(data, "Extended Module: ", 17) != 0) return 0;
    uint32_t headerSize = le32(data + 60);
    unsigned channels = le16(data + 68);
    unsigned patterns = le16(data + 70);
    if (channels == 0 || channels > 256) return 0;
    // The header size counts from offset 60, so a size of 276 puts the first pattern at 336.
    size_t at = 60 + static_cast<size_t>(headerSize);
    unsigned blanked = 0;
    for (unsigned p = 0; p < patterns; ++p) {
        if (at + 9 > size) break;
        uint32_t patternHeader = le32(data + at);
        unsigned packedSize = le16(data + at + 7);
        if (patternHeader < 9 || at + patternHeader + packedSize > size) break;
        unsigned char* cell = data + at + patternHeader;
        unsigned char* end = cell + packedSize;
        while (cell < end) {
            unsigned char mask = cell[0];
            unsigned char* effect = nullptr;
            // With the high bit set, bits 0 to 4 say which of the five fields follow: after mask
            // 0x98 come effect and parameter only. Otherwise this byte is itself the first of
            // five.
            if (mask & 0x80) {
                ++cell;
                for (int field = 0; field < 5; ++field) {
                    if (!(mask & (1 << field))) continue;
                    if (cell >= end) break;
                    if (field == 3) effect = cell;
                    ++cell;
                }
            } else {
                if (cell + 5 > end) break;
                effect = cell + 3;
                cell += 5;
            }
            if (effect && *effect == kZ) {
                *effect = 0;
                // The parameter follows the effect byte when it is present.
                bool packed = mask & 0x80;
                // Without bit 4 the byte after the effect belongs to the next cell and must stay.
                bool hasParameter = packed ? (mask & 0x10) != 0 : true;
                if (hasParameter && effect + 1 < end) effect[1] = 0;
                ++blanked;
            }
        }
        at += patternHeader + packedSize;
    }
    return blanked;
}
