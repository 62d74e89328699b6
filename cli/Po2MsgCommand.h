#pragma once

#include <string>

namespace CLI {
class App;
}

namespace lexmeld::cli {

class Console;

struct Po2MsgRequest {
    std::string po;
    std::string original;
    std::string output;
    std::string encoding;
    std::string templateEncoding;
    std::string untranslated = "original";
    bool fuzzy = false;
    bool substitute = false;
};

/// Declares the po2msg command and its options on `app`, to be read into `request` and `quiet`;
/// `exitStatus` is the help's paragraph on exit status.
CLI::App* AddPo2MsgCommand(CLI::App& app, Po2MsgRequest& request, bool& quiet, const std::string& exitStatus);

/// Writes the message file each PO file gives, or for two folders file by file. Returns the exit
/// status. Throws UsageError when files and folders are mixed.
int RunPo2Msg(const Po2MsgRequest& request, Console& console);

}  // namespace lexmeld::cli
