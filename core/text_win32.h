// UTF-8 <-> UTF-16 for the Windows files of every folder: the system's texts
// are UTF-8, the wide Win32 calls take UTF-16; and the environment read wide.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring widen(const char* text) {
    if (!text || !*text) return std::wstring();
    int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], length);
    out.resize(static_cast<size_t>(length) - 1);
    return out;
}

inline std::string narrow(const wchar_t* text) {
    if (!text || !*text) return std::string();
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length) - 1);
    return out;
}

// The UTF-8 spelling of text, into out; false when text holds half a surrogate
// pair alone, which UTF-8 cannot spell (narrow puts U+FFFD in its place).
inline bool narrowExactly(const wchar_t* text, std::string& out) {
    out.clear();
    if (!text || !*text) return true;
    int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    out.assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, &out[0], length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length) - 1);
    return true;
}

// An environment variable, "" when it is not set. Read wide: the C run time's
// getenv gives the ANSI code page, which may not hold the value's letters.
inline std::wstring environmentVariable(const wchar_t* name) {
    std::wstring value;
    for (DWORD size = 0;;) {
        DWORD length = GetEnvironmentVariableW(name, size ? &value[0] : nullptr, size);
        // Copied (its length without the terminator), or not set (0).
        if (length < size || length == 0) {
            value.resize(length);
            return value;
        }
        // The room it needs, terminator included (asked again should it grow).
        value.resize(length);
        size = length;
    }
}
