// The command line a Windows program is started with: its C runtime splits it into arguments again, by
// blanks, quotes and the backslashes before quotes. Plain code, so that it is built and tested on every system.
#pragma once
#include <string>
#include <vector>

// An argument that is empty or holds a blank or a quote is quoted, and every quote and the backslashes
// before it, or before the closing quote, are escaped, so that each argument comes back exactly as given.
std::string windowsCommandLine(const std::vector<std::string>& args);
