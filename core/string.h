// Owned, exactly sized, zero-terminated byte strings; name hashing and the small
// text helpers. Main thread only. Nothing here reports errors: texts that do not
// fit are cut and terminated, never overrun.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "list.h"

class OvString {
public:
    OvString() = default;
    OvString(const char* text) { assign(text); }
    explicit OvString(unsigned capacity);
    OvString(const OvString& other) { assign(other.data); }
    OvString& operator=(const OvString& other) {
        if (this != &other) assign(other.data);
        return *this;
    }
    OvString& operator=(const char* text) {
        assign(text);
        return *this;
    }
    ~OvString() { clear(); }

    // Frees the buffer, then takes exactly n bytes (contents undefined).
    void allocate(unsigned n);
    // Resizes the buffer to n bytes keeping its contents.
    void reallocate(unsigned n);
    // n = 0 frees; grows to n, or cuts the text to n - 1 characters.
    void resize(unsigned n);
    // Copies text; reuses a large enough buffer, else takes exactly strlen + 1.
    void assign(const char* text);
    // Copies exactly n bytes and a terminator; returns text + n.
    const char* assign(const char* text, unsigned n);
    // Grows with realloc to exactly the joined length + 1.
    void append(const char* text);
    // Stores the next word of text in this string and returns the position after
    // it and the delimiters that follow, or null (buffer freed) when none is left.
    // Null or empty delimiters mean blank, tab, line feed and carriage return.
    const char* nextToken(const char* text, const char* delimiters = nullptr);
    // printf into the existing buffer, at most capacity bytes; never grows.
    void formatInto(const char* format, ...) __attribute__((format(printf, 2, 3)));

    uint32_t hash(unsigned limit = 0) const;
    const char* getText() const { return data; }
    unsigned getCapacity() const { return capacity; }
    bool isEmpty() const { return !data || data[0] == '\0'; }
    void clear();

private:
    char* data = nullptr;
    uint32_t capacity = 0;
};

// A named list node (the GL extension names).
class OvStringItem : public OvListItem<OvStringItem> {
public:
    explicit OvStringItem(const char* text) : name(text) {}
    OvString name;
};

// First item whose name equals text ignoring ASCII case, or null.
OvStringItem* findName(const OvList<OvStringItem>& list, const char* text);

// Case-insensitive 32-bit hash, never 0; limit is the greatest number of
// characters taken, 0 for the whole text.
uint32_t nameHash(const char* text, unsigned limit = 0);

// The registries' one lookup by name: the first member of list whose
// getNameHash() is hash, or null. Registries insert at the head, so the newest
// member of a name is the one found; names of equal hash are the same name.
template <class T> T* findByNameHash(const OvList<T>& list, uint32_t hash) {
    for (T* item = list.getFirst(); item; item = item->OvListItem<T>::getNext()) {
        if (item->getNameHash() == hash) return item;
    }
    return nullptr;
}
template <class T> T* findByName(const OvList<T>& list, const char* name) {
    return findByNameHash(list, nameHash(name));
}

// printf into at most size bytes, always terminated; returns the number of
// characters formatted, negative when the text was cut.
int formatString(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int formatStringV(char* buffer, int size, const char* format, va_list args);

bool equalsNoCase(const char* a, const char* b);

// strtol(text, nullptr, 0): decimal, 0x hexadecimal, leading-0 octal.
long parseInteger(const char* text);

// The next random number (core/random.h), its low 15 bits scaled into [0, 1].
float randomUnit();
