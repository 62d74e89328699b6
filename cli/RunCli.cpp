#include "cli/RunCli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "cli/CheckCommand.h"
#include "cli/CombineCommand.h"
#include "cli/Console.h"
#include "cli/DetectCommand.h"
#include "cli/Msg2PoCommand.h"
#include "cli/Po2MsgCommand.h"
#include "cli/PreprocessCommand.h"
#include "cli/UsageError.h"
#include "common/CodePage.h"
#include "preprocess/CodePageTables.h"
#include "quality/Check.h"

namespace lexmeld::cli {
namespace {

constexpr std::array<const char*, 6> kCommands = {"preprocess", "combine", "check", "detect", "msg2po", "po2msg"};

constexpr const char* kExitStatus =
    "Exit status: 0 when every file succeeded, 1 when any failed (one line on stderr names each\n"
    "failed file and the reason), 2 for a usage error. A file that fails is left exactly as it was.\n"
    "A progress bar is drawn on stderr when it is a terminal and there is more than one file or a\n"
    "file of 16 MiB or more; --quiet leaves it out, and the notes too.\n";

constexpr const char* kPreprocessHelp =
    "Each PATH is a file, or a folder walked recursively for *.msg files (any letter case) in\n"
    "sorted order; links inside a folder are not followed, and a file named twice is done once.\n"
    "Every file is rewritten in place as the window's \"PreProcess\" button does it: continuation\n"
    "lines joined, lone CRs made CR LF, then the repairs, the replacement and the conversion.\n"
    "--backup copies the original to FILE.bak first and never overwrites an existing FILE.bak:\n"
    "the file then fails and stays as it was.\n";

constexpr const char* kCombineHelp =
    "Writes, for every message line of FIRST, the line itself (commented out with \"#\" unless\n"
    "--no-comment) and the line of SECOND with the same key, as the window's \"Combine\" button\n"
    "does. Without SECOND, FIRST is paired with itself.\n"
    "FIRST and SECOND may be folders: their *.msg files are paired by relative path and each file\n"
    "of FIRST gives OUTPUT/<relative path> (folders are created as needed). A file of FIRST that\n"
    "SECOND lacks is paired with itself, as a missing second source is in the window, and a note\n"
    "says so; files only SECOND has are left out.\n";

constexpr const char* kCheckHelp =
    "With one FILE (or a folder of *.msg files), checks the structure of each file: shape (a line\n"
    "that is not empty, a comment or {KEY}{FIELD}{TEXT}), continuation (a line starting with a\n"
    "blank, which preprocessing joins to the line above), linebreak (a lone CR or LF), key (empty or\n"
    "not a decimal number), duplicate (a key on more than one line; every line is listed), codepage\n"
    "(a line whose letters read as another code page than the rest of the file), control (control\n"
    "bytes other than CR, LF and tab) and trailing (bytes after the last \"}\").\n"
    "With FIRST (the original) and SECOND (the translation), files or folders paired by relative\n"
    "path, checks both files and then each key: untranslated (in FIRST only), obsolete (in SECOND\n"
    "only), field (a different FIELD), and the TEXTs of each key of both with the checks of the same\n"
    "names as Translate Toolkit's pofilter: unchanged, printf, brackets, endpunc, startpunc,\n"
    "startwhitespace, endwhitespace, doublespacing, numbers, startcaps, escapes, long, short,\n"
    "xmltags. A key is taken at its last line, the line a lookup takes; a file only one folder has is\n"
    "checked against an empty file, and a note says so.\n"
    "Letters, capitals and punctuation are read in each file's code page: detected from the whole\n"
    "file, or named with --encoding (SECOND, or the one FILE) and --template-encoding (FIRST). When\n"
    "the text does not tell, win1251 is taken.\n"
    "Text output is one line per finding, \"FILE:LINE: check: KEY: message\", sorted by file and line\n"
    "(keys and messages in UTF-8), then a line of counts per check. JSON output is {\"pairs\": [{\n"
    "\"first\", \"second\", \"paired\", \"untranslated\", \"obsolete\", \"duplicates\": [{\"source\",\n"
    "\"key\", \"lines\", \"winner\"}]}], \"files\": [{\"path\", \"codePage\", \"codePageFrom\"}],\n"
    "\"findings\": [{\"file\", \"line\", \"key\", \"check\", \"message\", and for the checks of texts\n"
    "\"originalFile\", \"originalLine\"}], \"counts\": {CHECK: N}}; a missing file is null. Keys and\n"
    "paths are bytes: each byte from 0x7F up is written as \\u007f to \\u00ff, so decoding such a\n"
    "string as Latin-1 gives its bytes back. Messages are text.\n";

constexpr const char* kDetectHelp =
    "Prints one line per file: the path, a TAB, DOS866, WIN1251, KOI8-R, ASCII (no byte above\n"
    "0x7F) or UNSURE (too little text, or no clear winner), a TAB, and a confidence from 0 to 1.\n"
    "Folders are walked for *.msg files as by preprocess.\n";

bool IsDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::string CheckReplace(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || !IsDecimal(std::string_view(text).substr(0, equals)) ||
        !IsDecimal(std::string_view(text).substr(equals + 1))) {
        return "expected FROM=TO with two decimal numbers, got \"" + text + "\"";
    }
    return {};
}

constexpr std::array<CodePageConversion, 6> kConversions = {
    CodePageConversion::Dos866ToWin1251, CodePageConversion::Dos866ToKoi8R,
    CodePageConversion::Win1251ToDos866, CodePageConversion::Win1251ToKoi8R,
    CodePageConversion::Koi8RToWin1251,  CodePageConversion::Koi8RToDos866,
};

/// "dos866-win1251": the canonical names of the two code pages.
std::string ConversionName(CodePageConversion conversion) {
    const ConversionCodePages pages = CodePagesOf(conversion).value();
    return std::string(CanonicalName(pages.from)) + "-" + std::string(CanonicalName(pages.to));
}

/// The conversion FROM-TO names, where FROM and TO may be any names of two different code pages
/// (some names hold a "-" themselves, so every place of a "-" is tried); None when there is none.
CodePageConversion ConversionNamed(std::string_view name) {
    for (std::size_t dash = name.find('-'); dash != std::string_view::npos; dash = name.find('-', dash + 1)) {
        const std::optional<CodePage> from = CodePageNamed(name.substr(0, dash));
        const std::optional<CodePage> to = CodePageNamed(name.substr(dash + 1));
        if (from && to && *from != *to) {
            return ConversionBetween(*from, *to);
        }
    }
    return CodePageConversion::None;
}

/// "dos866-win1251, dos866-koi8r, ...".
std::string ConversionList() {
    std::string list;
    for (const CodePageConversion conversion : kConversions) {
        list += (list.empty() ? "" : ", ") + ConversionName(conversion);
    }
    return list;
}

std::string CheckConversion(const std::string& name) {
    if (ConversionNamed(name) != CodePageConversion::None) {
        return {};
    }
    return "unknown conversion \"" + name + "\"; the conversions are " + ConversionList();
}

std::string CheckCheckList(const std::string& names) {
    try {
        quality::ParseCheckList(names);
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::string CheckCodePage(const std::string& name) {
    if (CodePageNamed(name)) {
        return {};
    }
    return "unknown code page \"" + name + "\"; the code pages are dos866, win1251 and koi8r";
}

/// The text under a command's options: what it does in more words, the exit status and examples.
std::string Footer(const char* about, const char* examples) {
    return std::string(about) + "\n" + kExitStatus + "\nExamples:\n" + examples;
}

int UsageFailure(std::ostream& err, const std::string& reason, const std::string& command) {
    err << "lexmeld-cli: " << OneLine(reason) << "\nRun \"lexmeld-cli " << command
        << (command.empty() ? "" : " ") << "--help\" for the options and an example.\n";
    return 2;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    CLI::App app("lexmeld-cli: preprocess, combine and check translators' message files in batches, and\n"
                 "exchange them with PO translation tools.",
                 "lexmeld-cli");
    app.require_subcommand(1);
    app.set_version_flag("--version", "lexmeld-cli " LEXMELD_VERSION);
    app.footer(Footer("Run \"lexmeld-cli COMMAND --help\" for a command's options and examples.\n",
                      "  lexmeld-cli preprocess --convert dos866-win1251 --backup texts\n"
                      "  lexmeld-cli combine english russian -o bilingual\n"
                      "  lexmeld-cli msg2po -t english.msg russian.msg -o ru.po\n"));

    bool quiet = false;

    PreprocessRequest preprocessRequest;
    std::string replace;
    std::string convert;
    CLI::App* preprocess =
        app.add_subcommand("preprocess", "Rewrite message files in place, or into --output.");
    preprocess->add_flag("--fargus", preprocessRequest.options.fargus,
                         "the Fargus repair: byte 0xF0 becomes 0x95");
    preprocess->add_flag("--7wolf", preprocessRequest.options.sevenWolf,
                         "the RUS; 7Wolf repair: bytes 0xB0 to 0xBF become 0xE0 to 0xEF");
    preprocess->add_flag("--yo-to-ye", preprocessRequest.options.yoToYe,
                         "Windows-1251 yo becomes ye: 0xB8 becomes 0xE5, 0xA8 becomes 0xC5");
    preprocess->add_flag("--kha-to-yo", preprocessRequest.options.khaToYo,
                         "Windows-1251 Kha becomes Yo: 0xD5 becomes 0xA8");
    preprocess
        ->add_option("--replace", replace,
                     "the byte FROM becomes TO (decimal numbers; a FROM outside 0..255 never matches, "
                     "TO keeps its low 8 bits)")
        ->type_name("FROM=TO")
        ->check(CLI::Validator(CheckReplace, "", "decimal FROM=TO"));
    preprocess
        ->add_option("--convert", convert,
                     "the code page conversion, after everything else: " + ConversionList() +
                         " (other names of the code pages, such as cp866, cp1251 or koi8-r, work too)")
        ->type_name("NAME")
        ->check(CLI::Validator(CheckConversion, "", "FROM-TO"));
    CLI::Option* output =
        preprocess->add_option("-o,--output", preprocessRequest.output,
                               "with one input file: write the result to FILE and leave the input unchanged");
    output->type_name("FILE");
    preprocess
        ->add_flag("--backup", preprocessRequest.backup, "keep the original beside it as FILE.bak first")
        ->excludes(output);
    preprocess->add_flag("-q,--quiet", quiet, "no progress bar and no notes");
    preprocess->add_option("PATH", preprocessRequest.paths, "files and folders")->required()->type_name("");
    preprocess->footer(
        Footer(kPreprocessHelp,
               "  lexmeld-cli preprocess --fargus --convert dos866-win1251 --backup game/texts\n"
               "  lexmeld-cli preprocess --replace 213=168 -o fixed.msg original.msg\n"));

    CombineRequest combineRequest;
    bool noCombine = false;
    bool noComment = false;
    CLI::App* combine = app.add_subcommand("combine", "Pair the lines of two message files by key.");
    combine->add_option("FIRST", combineRequest.first, "the first source: a file or a folder")
        ->required()
        ->type_name("");
    combine->add_option("SECOND", combineRequest.second, "the second source (default: FIRST again)")
        ->type_name("");
    combine->add_option("-o,--output", combineRequest.output, "the combined file, or the folder for them")
        ->required()
        ->type_name("OUTPUT");
    combine->add_flag("--no-combine", noCombine, "leave out the lines of SECOND (\"Combine files\" off)");
    combine->add_flag("--template", combineRequest.options.addTemplate,
                      "add {KEY}{}{} after each pair (\"Add {xxx}{}{}\")");
    combine->add_flag("--empty-line", combineRequest.options.addEmptyLine,
                      "add an empty line after each pair");
    combine->add_flag("--no-comment", noComment, "do not comment the lines of FIRST out with \"#\"");
    combine->add_flag("-q,--quiet", quiet, "no progress bar and no notes");
    combine->footer(Footer(kCombineHelp,
                           "  lexmeld-cli combine english.msg russian.msg -o bilingual.msg\n"
                           "  lexmeld-cli combine english russian -o bilingual --template --empty-line\n"));

    CheckRequest checkRequest;
    std::string format = "text";
    std::string checkList;
    std::string excludeList;
    std::string encoding;
    std::string templateEncoding;
    CLI::App* check = app.add_subcommand(
        "check", "Check message files: their structure, and a translation against its original.");
    check->add_option("FIRST", checkRequest.first, "the file or folder to check, or the original of a pair")
        ->required()
        ->type_name("");
    check->add_option("SECOND", checkRequest.second, "the translation: a file or a folder")->type_name("");
    check->add_option("--format", format, "text or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}));
    CLI::Option* only = check->add_option("--checks", checkList, "run only these checks (comma-separated)")
                            ->type_name("LIST")
                            ->check(CLI::Validator(CheckCheckList, "", "LIST"));
    check->add_option("--exclude-checks", excludeList, "run all checks but these (comma-separated)")
        ->type_name("LIST")
        ->check(CLI::Validator(CheckCheckList, "", "LIST"))
        ->excludes(only);
    check->add_option("--encoding", encoding, "the code page of SECOND, or of FIRST checked alone")
        ->type_name("NAME")
        ->check(CLI::Validator(CheckCodePage, "", "NAME"));
    check->add_option("--template-encoding", templateEncoding, "the code page of FIRST when there is a SECOND")
        ->type_name("NAME")
        ->check(CLI::Validator(CheckCodePage, "", "NAME"));
    check->add_flag("--strict", checkRequest.strict, "exit with status 1 when there is any finding");
    check->add_flag("-q,--quiet", quiet, "no progress bar and no notes");
    check->footer(Footer(kCheckHelp,
                         "  lexmeld-cli check russian.msg\n"
                         "  lexmeld-cli check english.msg russian.msg --exclude-checks unchanged,long,short\n"
                         "  lexmeld-cli check english russian --format json --strict > report.json\n"));

    std::vector<std::string> detectPaths;
    CLI::App* detect = app.add_subcommand("detect", "Tell which Cyrillic code page files are written in.");
    detect->add_option("PATH", detectPaths, "files and folders")->required()->type_name("");
    detect->add_flag("-q,--quiet", quiet, "no progress bar and no notes");
    detect->footer(Footer(kDetectHelp, "  lexmeld-cli detect texts/*.msg\n  lexmeld-cli detect game\n"));

    Msg2PoRequest msg2poRequest;
    CLI::App* msg2po = AddMsg2PoCommand(app, msg2poRequest, quiet, kExitStatus);

    Po2MsgRequest po2msgRequest;
    CLI::App* po2msg = AddPo2MsgCommand(app, po2msgRequest, quiet, kExitStatus);

    // CLI11 would only say that a command is required.
    if (!args.empty() && !args.front().empty() && args.front().front() != '-' &&
        std::none_of(kCommands.begin(), kCommands.end(),
                     [&args](const char* command) { return args.front() == command; })) {
        return UsageFailure(err,
                            "unknown command \"" + args.front() +
                                "\"; the commands are preprocess, combine, check, detect, msg2po and po2msg",
                            "");
    }

    std::string command;
    try {
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(error, out, err);
        }
        const std::vector<CLI::App*> selected = app.get_subcommands();
        return UsageFailure(err, error.what(), selected.empty() ? "" : selected.front()->get_name());
    }

    Console console(out, err, errIsTerminal, quiet);
    try {
        if (preprocess->parsed()) {
            command = "preprocess";
            if (!replace.empty()) {
                const std::size_t equals = replace.find('=');
                preprocessRequest.options.replace = true;
                preprocessRequest.options.replaceFrom = replace.substr(0, equals);
                preprocessRequest.options.replaceTo = replace.substr(equals + 1);
            }
            preprocessRequest.options.codePage = ConversionNamed(convert);
            return RunPreprocess(preprocessRequest, console);
        }
        if (combine->parsed()) {
            command = "combine";
            combineRequest.options.combineFiles = !noCombine;
            combineRequest.options.addComment = !noComment;
            return RunCombine(combineRequest, console);
        }
        if (check->parsed()) {
            command = "check";
            checkRequest.json = format == "json";
            if (!checkList.empty()) {
                checkRequest.checks = quality::ParseCheckList(checkList);
            }
            if (!excludeList.empty()) {
                for (const quality::Check excluded : quality::ParseCheckList(excludeList).list()) {
                    checkRequest.checks.remove(excluded);
                }
            }
            if (!encoding.empty()) {
                checkRequest.encoding = CodePageNamed(encoding);
            }
            if (!templateEncoding.empty()) {
                checkRequest.templateEncoding = CodePageNamed(templateEncoding);
            }
            return RunCheck(checkRequest, console);
        }
        if (msg2po->parsed()) {
            command = "msg2po";
            return RunMsg2Po(msg2poRequest, console);
        }
        if (po2msg->parsed()) {
            command = "po2msg";
            return RunPo2Msg(po2msgRequest, console);
        }
        command = "detect";
        return RunDetect(detectPaths, console);
    } catch (const UsageError& error) {
        return UsageFailure(err, error.what(), command);
    } catch (const std::exception& error) {
        console.endBatch();
        err << "lexmeld-cli: " << OneLine(error.what()) << '\n';
        return 1;
    }
}

}  // namespace lexmeld::cli
