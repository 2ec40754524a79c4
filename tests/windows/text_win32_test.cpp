// The UTF-8 <-> UTF-16 conversions of the Win32 toolkit layer.
#include <gtest/gtest.h>

#include "core/text_win32.h"

namespace {
struct Case {
    const char* utf8;
    const wchar_t* utf16;
};

TEST(Win32Text, ConvertsBothWaysWithoutLoss) {
    const Case cases[] = {
        {"", L""},
        {"Olvaren", L"Olvaren"},
        {"1024 by 768, 32 bits color", L"1024 by 768, 32 bits color"},
        {"Line one\r\n\r\nline two", L"Line one\r\n\r\nline two"},
        {"Gr\xC3\xB6\xC3\x9F" "e", L"Gr\u00F6\u00DFe"},
        {"\xE2\x82\xAC 5", L"\u20AC 5"},
        // Outside the basic plane: a surrogate pair in UTF-16.
        {"\xF0\x9F\x8E\xB5", L"\xD83C\xDFB5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widen(c.utf8), std::wstring(c.utf16)) << c.utf8;
        EXPECT_EQ(narrow(c.utf16), std::string(c.utf8)) << c.utf8;
    }
}

// Half a surrogate pair alone has no UTF-8 spelling: refused, where narrow
// would put U+FFFD in its place.
TEST(Win32Text, ExactlyRefusesALoneSurrogate) {
    const struct {
        const wchar_t* utf16;
        bool spelt;
    } cases[] = {
        {L"frames-\xD83C\xDFB5", true},  // a pair
        {L"frames-\xDC80", false},       // a low half alone
        {L"frames-\xD83C", false},       // a high half at the end
        {L"\xD83Cx", false},             // a high half before another letter
        {L"\xDFB5\xD83C", false},        // a pair the wrong way round
        {L"", true},
    };
    for (const auto& c : cases) {
        std::string out = "left over";
        EXPECT_EQ(narrowExactly(c.utf16, out), c.spelt) << narrow(c.utf16);
        if (c.spelt) EXPECT_EQ(out, narrow(c.utf16));
    }
}

TEST(Win32Text, NullIsEmpty) {
    EXPECT_EQ(widen(nullptr), std::wstring());
    EXPECT_EQ(narrow(nullptr), std::string());
}
}  // namespace
