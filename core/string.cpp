/*
 * Manages malloc'd text buffers and provides hashing, formatting and parsing helpers. The empty
 * state is null data with capacity 0, which clear restores, so the capacity check in assign also
 * covers a string without a buffer. The assign functions reuse a buffer that is large enough, and
 * append builds on resize. Both allow for source text inside the string's own buffer, so a string
 * can be appended to itself. nextToken stores words through the counted assign, and formatInto
 * shares formatStringV with formatString.
 */
#include "core/string.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/random.h"
OvString::OvString(unsigned n) {
    if (n != 0) {
        allocate(n);
        data[0] = '\0';
    }
}

void OvString::allocate(unsigned n) {
    clear();
    if (n != 0) {
        data = static_cast<char*>(std::malloc(n));
        capacity = n;
    }
}

void OvString::reallocate(unsigned n) {
    if (!data) {
        if (n != 0) allocate(n);
        return;
    }
    if (n == 0) {
        clear();
        return;
    }
    data = static_cast<char*>(std::realloc(data, n));
    capacity = n;
}

void OvString::resize(unsigned n) {
    if (n == 0) {
        clear();
        return;
    }
    if (data) {
        // Capacity is kept when the text is cut: "abcdef" in 7 bytes, resized to 4, becomes "abc"
        // and still has 7.
        if (capacity < n) reallocate(n);
        else data[n - 1] = '\0';
    } else {
        allocate(n);
        data[0] = '\0';
    }
}

void OvString::assign(const char* text) {
    if (!text) {
        clear();
        return;
    }
    size_t length = std::strlen(text);
    if (capacity < length + 1) {
        // The text may live inside our own buffer: copy it before freeing.
        char* fresh = static_cast<char*>(std::malloc(length + 1));
        std::memcpy(fresh, text, length + 1);
        clear();
        data = fresh;
        capacity = static_cast<uint32_t>(length + 1);
        return;
    }
    // memmove, because text may be a later part of this same buffer.
    std::memmove(data, text, length + 1);
}

const char* OvString::assign(const char* text, unsigned n) {
    if (!text) {
        clear();
        return nullptr;
    }
    if (capacity < n + 1) {
        char* fresh = static_cast<char*>(std::malloc(n + 1));
        std::memcpy(fresh, text, n);
        clear();
        data = fresh;
        capacity = n + 1;
    } else {
        std::memmove(data, text, n);
    }
    data[n] = '\0';
    return text + n;
}

void OvString::append(const char* text) {
    if (!data) {
        assign(text);
        return;
    }
    if (!text) return;
    size_t l1 = std::strlen(data);
    size_t l2 = std::strlen(text);
    // text may point into our buffer; keep its offset across the realloc.
    bool inside = text >= data && text < data + capacity;
    size_t offset = inside ? static_cast<size_t>(text - data) : 0;
    resize(static_cast<unsigned>(l1 + l2 + 1));
    const char* source = inside ? data + offset : text;
    // The lengths were taken beforehand and the terminator is written last, since appending a
    // string to itself overwrites the one it had.
    std::memmove(data + l1, source, l2);
    data[l1 + l2] = '\0';
}

// text must lie outside this string's buffer, because the returned position is read after assign
// has changed that buffer. With delimiters " ," the text "ab, cd" stores "ab" and returns the
// position of "cd".
const char* OvString::nextToken(const char* text, const char* delimiters) {
    if (!text || *text == '\0') {
        clear();
        return nullptr;
    }
    if (!delimiters || *delimiters == '\0') delimiters = " \t\n\r";
    text += std::strspn(text, delimiters);
    if (*text == '\0') {
        clear();
        return nullptr;
    }
    size_t n = std::strcspn(text, delimiters);
    const char* after = assign(text, static_cast<unsigned>(n));
    return after + std::strspn(after, delimiters);
}

void OvString::formatInto(const char* format, ...) {
    if (!data || capacity == 0) return;
    va_list args;
    va_start(args, format);
    formatStringV(data, static_cast<int>(capacity), format, args);
    va_end(args);
}

uint32_t OvString::hash(unsigned limit) const { return nameHash(data, limit); }

void OvString::clear() {
    std::free(data);
    data = nullptr;
    capacity = 0;
}

OvStringItem* findName(const OvList<OvStringItem>& list, const char* text) {
    if (!text) return nullptr;
    for (OvStringItem* item = list.getFirst(); item; item = item->getNext()) {
        if (item->name.getText() && strcasecmp(item->name.getText(), text) == 0) return item;
    }
    return nullptr;
}

uint32_t nameHash(const char* text, unsigned limit) {
    if (!text || *text == '\0') return 1;
    uint32_t h = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char raw = static_cast<unsigned char>(*p);
        int folded = (raw >= 'A' && raw <= 'Z') ? raw + ('a' - 'A') : raw;
        int8_t c = static_cast<int8_t>(static_cast<uint8_t>(folded));
        // The byte is sign-extended, so values from 0x80 up subtract: 0xE9 adds -23, wrapping
        // modulo 2^32.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(c));
        // The top four bits are folded into bits 4 to 7 and cleared, which keeps h below 2^28, so
        // the next shift loses nothing. For "ab", h is 97, then 97 * 16 + 98 = 1650.
        uint32_t g = h & 0xF0000000u;
        if (g != 0) h ^= g >> 24;
        h &= ~g;
        if (limit != 0 && --limit == 0) break;
    }
    return h != 0 ? h : 1;
}

int formatStringV(char* buffer, int size, const char* format, va_list args) {
    if (!buffer || size <= 0) return -1;
    int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    if (n < 0) {
        buffer[0] = '\0';
        return -1;
    }
    // vsnprintf returns the full length without the terminator, so size 8 holds 7 characters and a
    // result of 8 means the text was cut.
    if (n >= size) {
        buffer[size - 1] = '\0';
        return -1;
    }
    return n;
}

int formatString(char* buffer, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = formatStringV(buffer, size, format, args);
    va_end(args);
    return n;
}

bool equalsNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Text without a leading number gives 0.
long parseInteger(const char* text) { return std::strtol(text, nullptr, 0); }

float randomUnit() {
    // The bits of the float nearest 1/32767, so the largest draw, 0x7fff, lands on 1.
    uint32_t bits = 0x38000100u;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return static_cast<float>(nextRandomNumber() & 0x7fff) * scale;
}
