// The path a shortcut, a drop on the program's icon or a console hands over.
#include "foundation/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* commandLine;
    bool found;
    const char* argument;
};

TEST(FirstArgument, SplitsAsTheRuntimeDoes) {
    const Case cases[] = {
        {nullptr, false, ""},
        {"", false, ""},
        {" \t ", false, ""},
        {"D:", true, "D:"},
        {"  D:  ", true, "D:"},
        {"C:\\data second", true, "C:\\data"},
        {"\"C:\\My Folder\\100% done\"", true, "C:\\My Folder\\100% done"},
        {"\"C:\\My Folder\"\\sub rest", true, "C:\\My Folder\\sub"},
        {"\\\\?\\C:\\long", true, "\\\\?\\C:\\long"},
        {"\\\\server\\share\\x", true, "\\\\server\\share\\x"},
        // Backslashes before a quote halve; an odd one keeps the quote.
        {"\"C:\\\\\"", true, "C:\\"},
        {"\"C:\\\"", true, "C:\""},
        {"a\\\\\\\"b", true, "a\\\"b"},
        {"\"a \"\"b\"\" c\"", true, "a \"b\" c"},
        {"\"\"", true, ""},
        {"\"unclosed folder", true, "unclosed folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine ? c.commandLine : "(null)");
        std::string argument = "left over";
        EXPECT_EQ(FirstArgument(c.commandLine, &argument), c.found);
        EXPECT_EQ(argument, c.argument);
    }
}

}  // namespace
