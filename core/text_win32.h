// UTF-8 <-> UTF-16 for the Win32 toolkit layer: the system's texts are UTF-8,
// the wide Win32 calls take UTF-16.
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

