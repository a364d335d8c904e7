/*
 * Pins down the shared, counted String: how text is copied in, when two values use the same block,
 * and how searching, cutting and splitting treat their edges. Block sharing is observed by
 * comparing c_str() addresses and by shareCount(), while contents are compared over length() bytes
 * so that an embedded NUL counts. Most of the tests are tables in which each row is one input with
 * its result, and adding a case means adding a row.
 */
#include "core/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

// Builds each piece from pointer and length, because a plain conversion from c_str() would stop at
// an embedded NUL.
std::vector<std::string> pieces(const std::list<String>& list) {
    std::vector<std::string> out;
    for (const String& s : list) {
        out.emplace_back(s.c_str(), s.length());
    }
    return out;
}

std::string bytesOf(const String& s) {
    return std::string(s.c_str(), s.length());
}

TEST(StringTest, HashIsSignedDjb2) {
    struct Case {
        const char* text;
        uint32_t hash;
    };
    // Each step is hash * 33 + character, starting from 5381: for "a" that is 177573 + 97 =
    // 177670. The byte E9 counts as -23 and gives 177550; read as unsigned it would give 177806.
    const Case cases[] = {{"", 5381u}, {"a", 177670u}, {"abc", 193485963u}, {"\xE9", 177550u}};
    for (const Case& c : cases) {
        const String s(c.text);
        EXPECT_EQ(s.hash(), c.hash) << c.text;
        // The second call must return the same value as the first, which computed it.
        EXPECT_EQ(s.hash(), c.hash) << "cached value " << c.text;
    }
    EXPECT_EQ(String().hash(), 5381u);
}

TEST(StringTest, ConstructionCopiesLikeStrncpy) {
    // Copying stops at a NUL and the rest of the asked length is zeroed.
    const String s("a\0c", 3);
    ASSERT_EQ(s.length(), 3u);
    // Four bytes are compared: the three of the text and the terminator after them. The c behind
    // the NUL must not get through, though the length stays 3.
    EXPECT_EQ(0, std::memcmp(s.c_str(), "a\0\0\0", 4));

    const String measured("hello");
    EXPECT_EQ(measured.length(), 5u);
    EXPECT_STREQ(measured.c_str(), "hello");

    const String prefix("hello", 2);
    EXPECT_EQ(bytesOf(prefix), "he");
    EXPECT_EQ(prefix.c_str()[2], '\0');
}

TEST(StringTest, EmptyValuesShareTheStaticBlockExceptExplicitEmptyText) {
    const String a;
    const String b(nullptr);
    // Equal addresses mean the same block; comparing the strings would only show that both are
    // empty.
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.length(), 0u);
    EXPECT_STREQ(a.c_str(), "");
    // A non-null empty text gets a block of its own, yet compares equal.
    const String c("");
    EXPECT_NE(c.c_str(), a.c_str());
    EXPECT_EQ(c, a);
}

TEST(StringTest, CopiesShareOneCountedBlock) {
    const String original("shared");
    EXPECT_EQ(original.shareCount(), 1u);
    {
        const String copy(original);
        String assigned;
        assigned = copy;
        EXPECT_EQ(copy.c_str(), original.c_str());
        // original, copy and assigned hold the block; the last two give it up at the end of the
        // scope.
        EXPECT_EQ(original.shareCount(), 3u);
    }
    EXPECT_EQ(original.shareCount(), 1u);

    String self("self");
    const String& alias = self;
    // The block has a single owner here, so releasing the old value before taking the new one
    // would free the text being assigned.
    self = alias;
    EXPECT_EQ(self.shareCount(), 1u);
    EXPECT_EQ(bytesOf(self), "self");
}

TEST(StringTest, EqualityComparesBytesOverTheLength) {
    EXPECT_EQ(String("abc"), String("abc"));
    EXPECT_NE(String("abc"), String("abd"));
    EXPECT_NE(String("ab"), String("abc"));
    EXPECT_FALSE(String("abc") != String("abc"));
}

TEST(StringTest, Concatenation) {
    EXPECT_EQ(bytesOf(String("ab") + String("cd")), "abcd");
    EXPECT_EQ(bytesOf(String("ab") + "cd"), "abcd");
    EXPECT_EQ(bytesOf(String() + ""), "");
    EXPECT_EQ(bytesOf(String("x") + static_cast<const char*>(nullptr)), "x");
    const String joined = String("a") + "b";
    EXPECT_EQ(joined.hash(), String("ab").hash());
}

TEST(StringTest, SubstringWithClampedArguments) {
    const String abc("abc");
    // Asking for the whole text returns the same block instead of copying it.
    EXPECT_EQ(abc.substring(0).c_str(), abc.c_str());
    EXPECT_EQ(abc.substring(0, 3).c_str(), abc.c_str());
    struct Case {
        uint32_t from;
        uint32_t to;
        const char* expected;
    };
    const Case cases[] = {
        {1, String::kNoPos, "bc"},
        {2, 2, ""},
        {0, 1, "a"},
        // Out-of-range arguments are clamped to the text.
        {1, 99, "bc"},
        {5, String::kNoPos, ""},
        {7, 9, ""},
        {2, 1, ""},
    };
    // from is cut to the length 3, so 5 and 7 both give an empty tail, and a to below from gives
    // an empty part instead of a negative length.
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(abc.substring(c.from, c.to)), c.expected) << c.from << ".." << c.to;
    }
    // The whole text after clamping is still the same block.
    EXPECT_EQ(abc.substring(0, 1000).c_str(), abc.c_str());
    // An empty part is a new block, not the shared empty one.
    EXPECT_NE(abc.substring(2, 2).c_str(), String().c_str());
}

TEST(StringTest, SplitAtCharacter) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    // n separators always give n + 1 pieces, so an empty text is one empty piece and a lone comma
    // is two.
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}}, {"", {""}}, {"a,", {"a", ""}}, {",", {"", ""}}, {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        // The list starts with a leftover entry, so each row also checks that split replaces the
        // contents and doesn't append to them.
        std::list<String> out{String("stale")};
        String(c.text).split(',', out);
        EXPECT_EQ(pieces(out), c.expected) << c.text;
    }
}

TEST(StringTest, SplitAtSeparatorString) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> expected;
    };
    // Matching runs left to right and goes on behind each match: in "a:::b" the separator is found
    // at 1, the search resumes at 3, and ":b" is left over.
    const Case cases[] = {
        {"x::y::", "::", {"x", "y", ""}},
        {"::", "::", {"", ""}},
        {"a:::b", "::", {"a", ":b"}},
        {"abc", "abcd", {"abc"}},
        {"", "::", {""}},
        // Searching for nothing gives the whole text as one piece.
        {"a,b", "", {"a,b"}},
        {"", "", {""}},
    };
    for (const Case& c : cases) {
        std::list<String> out{String("stale")};
        String(c.text).split(String(c.separator), out);
        EXPECT_EQ(pieces(out), c.expected) << c.text << " / " << c.separator;
    }
}

TEST(StringTest, IndexOfAndLastIndexOf) {
    const String abc("abc");
    const String abca("abca");
    EXPECT_EQ(abc.indexOf('b', 0), 1);
    EXPECT_EQ(abca.indexOf('a', 1), 3);
    EXPECT_EQ(abc.indexOf('z', 0), -1);
    EXPECT_EQ(abc.indexOf('a', 3), -1);
    // The largest start value must not wrap around to a valid position when the bounds are
    // checked.
    EXPECT_EQ(abc.indexOf('a', String::kNoPos), -1);

    EXPECT_EQ(String("aab").indexOf(String("ab"), 0), 1);
    EXPECT_EQ(abc.indexOf(String("bcd"), 0), -1);
    EXPECT_EQ(abc.indexOf(String("c"), 2), 2);
    // An empty needle counts as not found, unlike in std::string, where it would match at 0.
    EXPECT_EQ(abc.indexOf(String(""), 0), -1);
    EXPECT_EQ(String().indexOf(String("a"), 0), -1);
    EXPECT_EQ(abc.indexOf(String("a"), 3), -1);

    EXPECT_EQ(abca.lastIndexOf('a'), 3);
    // The start is inclusive and the search runs backwards: from index 2 it passes c and b and
    // finds the a at 0.
    EXPECT_EQ(abca.lastIndexOf('a', 2), 0);
    EXPECT_EQ(abca.lastIndexOf('z'), -1);
    EXPECT_EQ(String().lastIndexOf('a'), -1);
    // A start past the text is clamped to its last byte.
    EXPECT_EQ(abca.lastIndexOf('a', 4), 3);
    EXPECT_EQ(abca.lastIndexOf('a', 1000), 3);
}

TEST(StringTest, ExtensionIsTextAfterTheLastDotOfTheWholePath) {
    struct Case {
        const char* path;
        const char* extension;
    };
    // The dot is looked for in the whole path, so a dot in a folder name counts when the file name
    // has none. No dot and a dot at the end both give empty text, and the case of the letters is
    // kept.
    const Case cases[] = {
        {"Images/a.png", "png"},
        {"a.tar.gz", "gz"},
        {"Themes/x.y/readme", "y/readme"},
        {"noext", ""},
        {"trailing.", ""},
        {"UPPER.PNG", "PNG"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(getExtension(String(c.path))), c.extension) << c.path;
    }
}

} // namespace
