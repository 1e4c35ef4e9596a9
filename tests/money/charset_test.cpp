#include <gtest/gtest.h>

#include <string_view>

// Narrow literals must be Windows-1252 bytes, whatever the source encoding.
TEST(Charset, NarrowLiteralsAreWindows1252)
{
    constexpr std::string_view euro = "€";
    ASSERT_EQ(euro.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(euro[0]), 0x80);

    constexpr std::string_view umlaut = "ä";
    ASSERT_EQ(umlaut.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(umlaut[0]), 0xE4);
}
