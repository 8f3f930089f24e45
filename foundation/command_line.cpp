/*
 * Splits off the first argument of a command line in one pass, tracking whether the pass is inside
 * quotes and rewriting each run of backslashes by what follows it.
 */
#include "foundation/command_line.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool FirstArgument(const char* commandLine, std::string* argument) {
    argument->clear();
    if (commandLine == nullptr) return false;
    const char* c = commandLine;
    while (IsBlank(*c)) ++c;
    // A null, empty or all-blank line gives no argument and leaves argument empty.
    if (*c == '\0') return false;
    bool quoted = false;
    while (*c != '\0' && (quoted || !IsBlank(*c))) {
        // A run of backslashes is read whole. For example, three backslashes then a quote give one
        // backslash and a literal quote, and the quote is consumed. Two backslashes then a quote
        // give one backslash, and the quote is left to toggle quoting.
        if (*c == '\\') {
            size_t backslashes = 0;
            while (*c == '\\') {
                ++backslashes;
                ++c;
            }
            if (*c == '"') {
                argument->append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument->push_back('"');
                    ++c;
                }
            } else {
                argument->append(backslashes, '\\');
            }
            continue;
        }
        if (*c == '"') {
            // "" inside quotes is a literal quote, as the runtime reads it.
            if (quoted && c[1] == '"') {
                argument->push_back('"');
                c += 2;
                continue;
            }
            quoted = !quoted;
            ++c;
            continue;
        }
        argument->push_back(*c++);
    }
    return true;
}
