#include "programoptions.h"

#include <gtest/gtest.h>

namespace carmanual {
namespace {

using Args = std::vector<std::string>;

struct OptionsCase {
    const char* name;
    Args given;
    bool help;
    bool version;
    std::optional<std::string> manual;
    Args passed;
    bool error;
    bool demo = false;
};

class ProgramOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(ProgramOptionsTest, SplitsOptionsFromTheRunModesArguments) {
    const OptionsCase& c = GetParam();
    const TProgramOptions o = ParseProgramOptions(c.given);
    EXPECT_EQ(o.ShowHelp, c.help);
    EXPECT_EQ(o.ShowVersion, c.version);
    EXPECT_EQ(o.ManualFolder, c.manual);
    EXPECT_EQ(o.Demo, c.demo);
    EXPECT_EQ(!o.Error.empty(), c.error) << o.Error;
    if (!c.error) {
        EXPECT_EQ(o.Arguments, c.passed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProgramOptionsTest,
    testing::Values(
        OptionsCase{"nothing", {}, false, false, std::nullopt, {}, false},
        OptionsCase{"help", {"--help"}, true, false, std::nullopt, {}, false},
        OptionsCase{"version", {"--version"}, false, true, std::nullopt, {}, false},
        OptionsCase{
            "manual_folder", {"--manual", "/opt/lada"}, false, false, "/opt/lada", {}, false},
        OptionsCase{
            "manual_with_equals", {"--manual=/opt/lada"}, false, false, "/opt/lada", {}, false},
        // The run modes' own arguments pass unchanged and in order, Windows
        // switches and paths with slashes alike.
        OptionsCase{"document_and_help_switch",
                    {"--manual", "/m", "/tmp/t/page.htm", "/h"},
                    false,
                    false,
                    "/m",
                    {"/tmp/t/page.htm", "/h"},
                    false},
        OptionsCase{"demo_and_thesaurus",
                    {"--demo", "/t"},
                    false,
                    false,
                    std::nullopt,
                    {"/t"},
                    false,
                    true},
        OptionsCase{"thesaurus", {"/t"}, false, false, std::nullopt, {"/t"}, false},
        OptionsCase{"single_dash_is_a_document", {"-"}, false, false, std::nullopt, {"-"}, false},
        OptionsCase{"double_dash_ends_options",
                    {"--", "--help", "--manual"},
                    false,
                    false,
                    std::nullopt,
                    {"--help", "--manual"},
                    false},
        OptionsCase{"manual_without_folder", {"--manual"}, false, false, std::nullopt, {}, true},
        OptionsCase{
            "manual_with_empty_folder", {"--manual="}, false, false, std::nullopt, {}, true},
        OptionsCase{"unknown_option", {"--fullscreen"}, false, false, std::nullopt, {}, true}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace carmanual
