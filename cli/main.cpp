#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/Messages.h"
#include "cli/RunCli.h"

int main(int argc, char** argv) {
    lexmeld::cli::SetUpMessages();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return lexmeld::cli::RunCli(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
