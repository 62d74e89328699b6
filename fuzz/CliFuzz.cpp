// The command line's argument handling on arbitrary argument lists. The program runs for real, but
// inside a scratch folder: arguments that could reach outside it (a "/" or "..") are not tried.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "fuzz/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    for (const std::string& arg : args) {
        if (arg.find('/') != std::string::npos || arg.find("..") != std::string::npos) {
            return -1;  // keep such inputs out of the corpus
        }
    }

    const auto& dir = lexmeld::fuzz::ScratchDir();
    const auto folder = dir / "run";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "d");
    lexmeld::fuzz::WriteBytes(folder / "a.msg", "{1}{}{\x80\xa0}\r\n#c\r\n{2}{}{b}\r\n");
    lexmeld::fuzz::WriteBytes(folder / "b.msg", "{2}{}{\xc0}\r\n{1}{}{x}\r\n{1}{}{y}\r\n");
    lexmeld::fuzz::WriteBytes(folder / "d" / "c.MSG", "{3}{}{z}\r\n");
    if (::chdir(folder.c_str()) != 0) {
        std::abort();
    }

    std::ostringstream out;
    std::ostringstream err;
    const int status = lexmeld::cli::RunCli(args, out, err);
    if (status < 0 || status > 2) {
        std::abort();
    }
    if (::chdir(dir.path().c_str()) != 0) {
        std::abort();
    }
    return 0;
}
