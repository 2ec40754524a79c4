/*
 * Tests the string class with its exact buffer sizes, the name hash with the list lookups built on
 * it, and small helpers for formatting, parsing and comparing. A string may hold no text at all,
 * in which case getText() is null, and this is kept apart from an empty text. Capacities count the
 * terminating zero, so they are one more than the longest text that fits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/string.h"

TEST(NameHash, KnownValues) {
    struct Case {
        const char* text;
        unsigned limit;
        uint32_t hash;
    };
    // Each step multiplies the hash by 16 and adds the lower-case character: 97, then 97 * 16 + 98
    // = 1650, then 1650 * 16 + 99 = 26499. A limit of 0 means the whole text, and an empty text
    // gives 1, not 0.
    const Case cases[] = {
        {"abc", 0, 26499}, {"ABC", 0, 26499}, {"a", 0, 97}, {"", 0, 1},
        {"abc", 1, 97},    {"Abc", 1, 97},    {"abc", 2, 97 * 16 + 98},
    };
    for (const Case& c : cases) EXPECT_EQ(nameHash(c.text, c.limit), c.hash) << c.text << " limit " << c.limit;
}

TEST(NameHash, HighBytesCountAsNegativeAndTheTopBitsFold) {
    // 0xFF is -1 as a signed byte: (0 << 4) + -1 wraps to 0xFFFFFFFF, whose top
    // nibble folds back: h ^= 0xF0, then the top four bits are cleared.
    EXPECT_EQ(nameHash("\xff"), (0xFFFFFFFFu ^ 0xF0u) & 0x0FFFFFFFu);
    // Long texts keep mixing and never come out as 0.
    EXPECT_NE(nameHash("data/greets9.png"), 0u);
    EXPECT_EQ(nameHash("DATA/Greets9.PNG"), nameHash("data/greets9.png"));
}

TEST(String, AssignReusesLargerBuffersAndNullFrees) {
    OvString s("a longer text");
    unsigned capacity = s.getCapacity();
    EXPECT_EQ(capacity, 14u);
    s.assign("short");
    EXPECT_STREQ(s.getText(), "short");
    // The 14 bytes made for 13 characters are kept for the shorter text. Only a text that does not
    // fit brings a new size, and only null gives the buffer up.
    EXPECT_EQ(s.getCapacity(), capacity);
    s.assign("a text longer than before");
    EXPECT_EQ(s.getCapacity(), 26u);  // exactly length + 1
    s.assign(nullptr);
    EXPECT_EQ(s.getText(), nullptr);
    EXPECT_EQ(s.getCapacity(), 0u);
    EXPECT_TRUE(s.isEmpty());
}

TEST(String, AppendGrowsToExactlyTheJoinedLength) {
    OvString s;
    s.append("abc");
    EXPECT_EQ(s.getCapacity(), 4u);
    s.append("de");
    EXPECT_STREQ(s.getText(), "abcde");
    EXPECT_EQ(s.getCapacity(), 6u);
    // The source lies in the buffer that has to grow from 6 bytes to 11, so the old text must stay
    // readable until it has been copied.
    s.append(s.getText());  // its own text
    EXPECT_STREQ(s.getText(), "abcdeabcde");
}

TEST(String, ResizeCutsWithoutShrinking) {
    OvString s("abcdef");
    // The size includes the terminator, so 3 leaves two characters. The capacity stays at 7, while
    // 20 enlarges it and keeps the text.
    s.resize(3);
    EXPECT_STREQ(s.getText(), "ab");
    EXPECT_EQ(s.getCapacity(), 7u);
    s.resize(20);
    EXPECT_EQ(s.getCapacity(), 20u);
    EXPECT_STREQ(s.getText(), "ab");
    s.resize(0);
    EXPECT_EQ(s.getText(), nullptr);
    OvString fresh;
    // Giving a string without text a size makes its text empty instead of null.
    fresh.resize(5);
    EXPECT_STREQ(fresh.getText(), "");
}

TEST(String, AssignCountedReturnsTheRest) {
    OvString s;
    const char* text = "hello world";
    // The return value points just past the characters taken, so a caller can go on from there.
    EXPECT_EQ(s.assign(text, 5), text + 5);
    EXPECT_STREQ(s.getText(), "hello");
    EXPECT_EQ(s.assign(nullptr, 3), nullptr);
    EXPECT_EQ(s.getText(), nullptr);
}

TEST(String, FormatIntoNeverGrows) {
    // The unsigned argument sets a capacity, not a text. Ten bytes hold nine characters and the
    // terminator, which is where both long results are cut.
    OvString s(10u);
    s.formatInto("data/member%u.png", 5u);  // 17 characters
    EXPECT_STREQ(s.getText(), "data/memb");
    EXPECT_EQ(s.getCapacity(), 10u);
    s.formatInto("%s", "twelve chars");
    EXPECT_STREQ(s.getText(), "twelve ch");
    s.formatInto("font%u", 3u);
    EXPECT_STREQ(s.getText(), "font3");
}

TEST(String, NextTokenWalksWords) {
    OvString word;
    // Returns where to go on, or null when no word is left, in which case the string loses its
    // text as well. A loop can therefore feed the result back in until it is null.
    const char* p = word.nextToken("  a b ");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(word.getText(), "a");
    p = word.nextToken(p);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(word.getText(), "b");
    // The blank after the last word has been passed too, so the position is the end of the text.
    EXPECT_EQ(*p, '\0');
    EXPECT_EQ(word.nextToken(p), nullptr);
    EXPECT_EQ(word.getText(), nullptr);

    for (const char* empty : {"", " \t\r\n "}) {
        OvString w("x");
        EXPECT_EQ(w.nextToken(empty), nullptr);
        EXPECT_EQ(w.getText(), nullptr);
    }
    OvString w;
    // With a comma as separator, the empty field between the two commas is skipped, not returned
    // as an empty word.
    p = w.nextToken("GL_ARB_one,,GL_two", ",");
    EXPECT_STREQ(w.getText(), "GL_ARB_one");
    w.nextToken(p, ",");
    EXPECT_STREQ(w.getText(), "GL_two");
}

TEST(String, FindNameIgnoresCaseAndMatchesWholeNames) {
    OvList<OvStringItem> list;
    OvStringItem a("GL_ARB_multitexture"), b("GL_EXT_texture");
    list.insertLast(&a);
    list.insertLast(&b);
    EXPECT_EQ(findName(list, "gl_ext_TEXTURE"), &b);
    EXPECT_EQ(findName(list, "GL_EXT_tex"), nullptr);
    a.unlink();
    b.unlink();
}

namespace {
// A registry member that is in a second list too, as an effect is in its layer
// and in the manager's list: the lookup walks the list it is given.
struct Other : OvListItem<Other> {};
// It has two sets of links, one from each base, so a lookup has to follow those that belong to the
// type of the list it was given.
struct Named : Other, OvListItem<Named> {
    explicit Named(const char* name) : hash(nameHash(name)) {}
    unsigned getNameHash() const { return hash; }
    unsigned hash;
};
}  // namespace

TEST(String, FindByNameTakesTheNewestOfTheNameInTheListGiven) {
    OvList<Named> registry;  // before its members, which leave it as they go
    OvList<Other> second;
    Named older("Pommes"), other("olive"), newer("POMMES"), elsewhere("lens");
    registry.insertFirst(&older);
    registry.insertFirst(&other);
    registry.insertFirst(&newer);
    second.insertFirst(&elsewhere);
    second.insertFirst(&newer);
    // New members are put in front and the search runs from the front, so the later of the two
    // equal names is found first.
    EXPECT_EQ(findByName(registry, "pommes"), &newer);
    EXPECT_EQ(findByName(registry, "Olive"), &other);
    EXPECT_EQ(findByNameHash(registry, nameHash("OLIVE")), &other);
    EXPECT_EQ(findByName(registry, "lens"), nullptr) << "a member of the other list only";
    EXPECT_EQ(findByName(OvList<Named>(), "olive"), nullptr);
}

TEST(Helpers, FormatStringCutsAndTerminates) {
    char buffer[10];
    // Filled with non-zero bytes, so the terminator after the cut text can only come from
    // formatString().
    memset(buffer, 'x', sizeof buffer);
    // A negative result marks a text that was cut; otherwise the length written is returned.
    EXPECT_LT(formatString(buffer, sizeof buffer, "%s", "twelve chars"), 0);
    EXPECT_STREQ(buffer, "twelve ch");
    EXPECT_EQ(formatString(buffer, sizeof buffer, "%d", 42), 2);
    EXPECT_STREQ(buffer, "42");
}

TEST(Helpers, ParseIntegerInCNotation) {
    struct Case {
        const char* text;
        long value;
    };
    // A leading 0 means octal: 0640 is 6 * 64 + 4 * 8 = 416, and 0800 stops at the 8, which is no
    // octal digit, leaving 0. Parsing likewise ends at the first letter of "12abc".
    const Case cases[] = {{"640", 640}, {"0640", 416}, {"0x1F", 31}, {"0800", 0}, {"12abc", 12}, {"", 0}, {"-5", -5}};
    for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
}

TEST(Helpers, EqualsNoCaseAndRandomUnit) {
    EXPECT_TRUE(equalsNoCase("Olvaren", "oLVAREN"));
    EXPECT_FALSE(equalsNoCase("Olvaren", "Olvare"));
    for (int i = 0; i < 1000; ++i) {
        float r = randomUnit();
        ASSERT_GE(r, 0.0f);
        // Both ends of the range are allowed, so callers must be ready for exactly 1.
        ASSERT_LE(r, 1.0f);
    }
}
