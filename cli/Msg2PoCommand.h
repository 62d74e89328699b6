#pragma once

#include <string>

namespace CLI {
class App;
}

namespace lexmeld::cli {

class Console;

struct Msg2PoRequest {
    std::string input;     ///< TRANSLATION with a template, else ORIGINAL
    std::string original;  ///< -t; empty when not given
    std::string output;
    std::string encoding;
    std::string templateEncoding;
    std::string language;
};

/// Declares the msg2po command and its options on `app`, to be read into `request` and `quiet`;
/// `exitStatus` is the help's paragraph on exit status.
CLI::App* AddMsg2PoCommand(CLI::App& app, Msg2PoRequest& request, bool& quiet, const std::string& exitStatus);

/// Writes a PO file (or a template) for each message file, or for two folders file by file.
/// Returns the exit status. Throws UsageError when files and folders are mixed.
int RunMsg2Po(const Msg2PoRequest& request, Console& console);

}  // namespace lexmeld::cli
