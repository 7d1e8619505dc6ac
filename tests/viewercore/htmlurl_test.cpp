#include "htmlurl.h"
#include "paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace carmanual {
namespace {

struct SplitCase {
    const char* url;
    TUrlParts parts;
};

class SplitUrlCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitUrlCases, GivesTheParts) {
    EXPECT_EQ(SplitUrl(GetParam().url), GetParam().parts) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, SplitUrlCases,
    testing::Values(SplitCase{"http://www.example.ru:8080/a/b.htm",
                              {"http", "", "", "www.example.ru", "8080", "/a/b.htm"}},
                    SplitCase{"ftp://ivan:secret@files.ru/pub",
                              {"ftp", "ivan", "secret", "files.ru", "", "/pub"}},
                    SplitCase{"copy://setup.exe", {"copy", "", "", "setup.exe", "", ""}},
                    // Without "://" the protocol is not recognised: host before the last
                    // colon, port after it.
                    SplitCase{"copy:setup.exe", {"", "", "", "copy", "setup.exe", ""}},
                    SplitCase{"copylist:serial", {"", "", "", "copylist", "serial", ""}},
                    SplitCase{"c:\\ch02\\brakes.htm", {"", "", "", "c", "\\ch02\\brakes.htm", ""}},
                    SplitCase{"a:b:c", {"", "", "", "a:b", "c", ""}},
                    SplitCase{"/docs/index.htm", {"http", "", "", "", "", "/docs/index.htm"}},
                    SplitCase{"http:www.ru/x", {"http", "", "", "www.ru", "", "/x"}},
                    SplitCase{"HTTP:www.ru", {"http", "", "", "www.ru", "", ""}},
                    SplitCase{"mailto:service@auto.ru",
                              {"mailto", "service", "", "auto.ru", "", ""}},
                    SplitCase{"brakes.htm", {"", "", "", "", "", "brakes.htm"}},
                    SplitCase{"", {}}));

TEST(HasUrlProtocol, TellsProtocolsFromDrivesAndFiles) {
    EXPECT_TRUE(HasUrlProtocol("http://x"));
    EXPECT_TRUE(HasUrlProtocol("mailto:a@b"));
    EXPECT_TRUE(HasUrlProtocol("copy:setup.exe"));
    EXPECT_TRUE(HasUrlProtocol("printhtml:a.htm"));
    EXPECT_FALSE(HasUrlProtocol("c:\\a.htm"));
    EXPECT_FALSE(HasUrlProtocol("file:///c:/a.htm"));
    EXPECT_FALSE(HasUrlProtocol("a.htm"));
    EXPECT_FALSE(HasUrlProtocol("dir name/a:b"));
}

class ResolveLinkTest : public testing::Test {
protected:
    void SetUp() override { InitProgramPaths(std::filesystem::temp_directory_path()); }
};

TEST_F(ResolveLinkTest, ResolvesAgainstTheDocument) {
    struct Case {
        const char* base;
        const char* link;
        const char* expected;
    };
    const Case cases[] = {
        {"c:\\ch02\\brakes.htm", "pads.htm", "c:\\ch02\\pads.htm"},
        {"c:\\ch02\\brakes.htm", "pics/pad.jpg", "c:\\ch02\\pics\\pad.jpg"},
        {"c:\\ch02\\brakes.htm", "..\\ch03\\engine.htm", "c:\\ch03\\engine.htm"},
        {"c:\\ch02\\brakes.htm", "../../../x.htm", "c:\\x.htm"},
        {"c:\\ch02\\brakes.htm", "./a/./b/../c.htm", "c:\\ch02\\a\\c.htm"},
        {"c:\\ch02\\brakes.htm", "#step3", "c:\\ch02\\brakes.htm#step3"},
        {"c:\\ch02\\brakes.htm#top", "#step3", "c:\\ch02\\brakes.htm#step3"},
        {"c:\\ch02\\brakes.htm", "pads.htm#p2", "c:\\ch02\\pads.htm#p2"},
        {"c:\\ch02\\brakes.htm", "\\ch05\\a.htm", "c:\\ch05\\a.htm"},
        {"e:\\ch02\\brakes.htm", "/ch05/a.htm", "e:\\ch05\\a.htm"},
        {"c:\\ch02\\brakes.htm", "d:\\video\\a.mpg", "d:\\video\\a.mpg"},
        {"c:\\ch02\\brakes.htm", "D:/Video/../a.mpg", "D:\\a.mpg"},
        {"c:\\ch02\\brakes.htm", "file:///d:/x/y.htm", "d:\\x\\y.htm"},
        {"c:\\ch02\\brakes.htm", "file:///x/y.htm", "c:\\x\\y.htm"},
        {"c:\\ch02\\brakes.htm", "my%20page.htm?x=1", "c:\\ch02\\my page.htm"},
        {"c:\\ch02\\brakes.htm", "  pads.htm  ", "c:\\ch02\\pads.htm"},
        {"c:\\ch02\\brakes.htm", "http://www.auto.ru/a.htm", "http://www.auto.ru/a.htm"},
        {"c:\\ch02\\brakes.htm", "mailto:a@b.ru", "mailto:a@b.ru"},
        {"c:\\ch02\\", "a.htm", "c:\\ch02\\a.htm"},
        {"c:\\ch02\\brakes.htm", "", "c:\\ch02\\brakes.htm"},
        {"c:\\ch02\\brakes.htm", "..", "c:\\"},
        {"c:\\\xD0\xE0\xE7\xE4\xE5\xEB\\a.htm", "\xF0\xE8\xF1.jpg",
         "c:\\\xD0\xE0\xE7\xE4\xE5\xEB\\\xF0\xE8\xF1.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveLink(c.base, c.link), c.expected) << c.base << " + " << c.link;
}

TEST_F(ResolveLinkTest, EmptyBase_IsTheProgramFolder) {
    EXPECT_EQ(ResolveLink("", "ch02\\a.htm"), ProgramDir() + "ch02\\a.htm");
    EXPECT_EQ(ResolveLink("", "c:\\b.htm#x"), "c:\\b.htm#x");
}

TEST(SplitAnchor, SplitsAtTheFirstHash) {
    EXPECT_EQ(SplitAnchor("a.htm#x#y"), (std::pair<std::string, std::string>{"a.htm", "x#y"}));
    EXPECT_EQ(SplitAnchor("a.htm"), (std::pair<std::string, std::string>{"a.htm", ""}));
}

} // namespace
} // namespace carmanual
