#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "cli/RunCli.h"
#include "common/StandardOutput.h"

int main(int argc, char** argv) {
    // Before any file is opened, so that none can take the place of a closed standard output.
    lexmeld::StandardOutput out;
    lexmeld::cli::SetUpMessages();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    int status = lexmeld::cli::kExitFailure;
    try {
        status = lexmeld::cli::RunCli(args, out.stream(), std::cerr, ::isatty(STDERR_FILENO) == 1);
    } catch (const std::exception& error) {
        // Only a write of the help or version text can fail outside the run of a command.
        std::cerr << "lexmeld-cli: " << lexmeld::cli::OneLine(lexmeld::cli::ReasonOf(error)) << '\n';
        return lexmeld::cli::kExitFailure;
    }
    // A report is only complete once the system took every byte of it. A failed write was reported
    // by the run already.
    const bool reported = out.stream().bad() && status != 0;
    try {
        out.finish();
    } catch (const std::exception& error) {
        if (!reported) {
            std::cerr << "lexmeld-cli: " << lexmeld::cli::OneLine(lexmeld::cli::ReasonOf(error)) << '\n';
        }
        return status == lexmeld::cli::kExitSuccess ? lexmeld::cli::kExitFailure : status;
    }
    return status;
}
