// The parser takes each option of the table as its argument column says.

#include <gtest/gtest.h>

#include <string>

#include "CommandLine.h"
#include "OptionTable.h"

namespace velmara {
namespace {

std::string UsageMessage(const std::vector<std::string>& args) {
    try {
        CommandLine::Parse(args);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

TEST(OptionTableTest, EveryOptionTakesItsValueAsTheTableSays) {
    for (const OptionSpec& option : OptionTable()) {
        const std::string name(option.name);
        switch (option.argument) {
            case OptionArgument::kNone:
                EXPECT_EQ(UsageMessage({name + "=1"}), name + " takes no value");
                break;
            case OptionArgument::kRequired:
                EXPECT_EQ(UsageMessage({name}), name + " needs a value");
                break;
            case OptionArgument::kAttached:
                // A value only after "=": the next argument is an operand, not the value.
                const CommandLine cl = CommandLine::Parse({name, "page.htm"});
                ASSERT_EQ(cl.operands, std::vector<std::string>{"page.htm"}) << name;
                break;
        }
    }
}

TEST(OptionTableTest, NamesAreUniqueAndFound) {
    for (const OptionSpec& option : OptionTable()) {
        EXPECT_EQ(FindOption(option.name), &option) << option.name;
        EXPECT_EQ(UsageMessage({std::string(option.name) + "x"}),
                  "unknown option " + std::string(option.name) + "x");
    }
}

}  // namespace
}  // namespace velmara
