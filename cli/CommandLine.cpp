#include "CommandLine.h"

#include <charconv>
#include <functional>
#include <string_view>

#include "SjisText.h"

namespace velmara {

const char* const kUsage =
    "Usage: velmara-cli [OPTIONS] -\n"
    "       velmara-cli [OPTIONS] --run [DIR]\n"
    "       velmara-cli [OPTIONS] FILE...\n"
    "       velmara-cli --reset-entity-table [--profile FILE]\n"
    "\n"
    "With -, converts HTML read from standard input into Shift-JIS text with CR LF line ends on\n"
    "standard output. With --run, converts the files of DIR (default: the working directory) as\n"
    "the window's run button does: the pattern, or the selected subdirectories, or whole trees,\n"
    "as the profile's Regist/SubDir and Regist/Partial say, each output named as the profile\n"
    "says. With FILEs, converts exactly those files, in the order given, as if they were\n"
    "dropped on the window.\n"
    "\n"
    "Options:\n"
    "  --profile FILE        use FILE as the profile (default: ~/.config/velmara/VELMARA.INI)\n"
    "  --time-mode           keep the line breaks of the source (default: Setting/TimeMode)\n"
    "  --no-time-mode        drop the line breaks of the source\n"
    "  --entities            convert character references such as &amp; (default:\n"
    "                        Setting/Conv2Norm)\n"
    "  --no-entities         leave character references as they are\n"
    "  --english COLUMNS     wrap English text at COLUMNS (default: no wrap)\n"
    "  --reset-entity-table  write the default entity table into the profile and exit\n"
    "  --help                show this help\n"
    "\n"
    "Options of the runs:\n"
    "  --pattern PATTERN     the file pattern of --run (default: Initial/FileName, else *.htm)\n"
    "  --select NAME         a selected subdirectory of DIR for Regist/Partial=1 (repeatable)\n"
    "  --mmddyy              write directories named MMDDYY as YYMMDD (needs the TIME mode)\n"
    "  --yes, --no           answer the binary-file question: Yes skips the file, No converts it\n"
    "  --exists ACTION       when an output name is taken and Regist/Mode=1: numbering,\n"
    "                        overwrite or ext=EXT\n"
    "  -q                    show no progress\n"
    "\n"
    "Questions go to the terminal when standard input is one; otherwise the binary question is\n"
    "answered Yes and a taken name gets the action preselected by Verify/Mode.\n"
    "Exit status: 0 done, 1 some file could not be read or written or some directory could not\n"
    "be listed, 2 usage error.\n"
    "The profile is only read, except by --reset-entity-table.\n";

namespace {

int ParseColumns(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 32767)
        throw UsageError("--english needs a column count from 1 to 32767, not '" + text + "'");
    return value;
}

ExistFileAnswer ParseExists(const std::string& text) {
    if (text == "numbering") return {ExistingFileAction::kNumber, "", 0};
    if (text == "overwrite") return {ExistingFileAction::kOverwrite, "", 0};
    if (text.starts_with("ext=") && text.size() > 4) {
        const std::string extension = text.substr(4);
        // The existing-file dialog refuses this extension too.
        if (EqualsNoCase(extension, "html"))
            throw UsageError("--exists ext=html: this extension is refused");
        return {ExistingFileAction::kNewExtension, extension, 0};
    }
    throw UsageError("--exists needs numbering, overwrite or ext=EXT, not '" + text + "'");
}

void SetOnce(std::optional<bool>& flag, bool value, const char* conflict) {
    if (flag && *flag != value) throw UsageError(conflict);
    flag = value;
}

CommandLine::Command Decide(const CommandLine& cl, bool help, bool reset, bool run) {
    using Command = CommandLine::Command;
    if (help) return Command::Help;
    const bool runOptions = cl.pattern || !cl.selected.empty();
    const bool fileOptions = cl.mmddyy || cl.skipBinary || cl.existsAnswer || runOptions;
    if (reset) {
        if (run || !cl.operands.empty() || fileOptions)
            throw UsageError("--reset-entity-table takes only --profile");
        return Command::ResetEntityTable;
    }
    if (run) {
        if (cl.operands.size() > 1) throw UsageError("--run takes at most one directory");
        return Command::Run;
    }
    if (runOptions) throw UsageError("--pattern and --select belong to --run");
    if (cl.operands.empty()) throw UsageError("give -, --run or the files to convert");
    for (const std::string& operand : cl.operands) {
        if (operand != "-") continue;
        if (cl.operands.size() > 1) throw UsageError("- converts standard input alone");
        if (fileOptions) throw UsageError("the options of the runs do not apply to -");
        return Command::Filter;
    }
    return Command::Files;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    bool help = false, reset = false, run = false;
    struct Flag {
        std::string_view name;
        std::function<void()> set;
    };
    struct Valued {
        std::string_view name;
        std::function<void(const std::string&)> set;
    };
    const Flag flags[] = {
        {"--help", [&] { help = true; }},
        {"--time-mode", [&] { SetOnce(cl.timeMode, true, "--time-mode or --no-time-mode?"); }},
        {"--no-time-mode", [&] { SetOnce(cl.timeMode, false, "--time-mode or --no-time-mode?"); }},
        {"--entities", [&] { SetOnce(cl.entities, true, "--entities or --no-entities?"); }},
        {"--no-entities", [&] { SetOnce(cl.entities, false, "--entities or --no-entities?"); }},
        {"--reset-entity-table", [&] { reset = true; }},
        {"--run", [&] { run = true; }},
        {"--mmddyy", [&] { cl.mmddyy = true; }},
        {"--yes", [&] { SetOnce(cl.skipBinary, true, "--yes or --no?"); }},
        {"--no", [&] { SetOnce(cl.skipBinary, false, "--yes or --no?"); }},
        {"-q", [&] { cl.quiet = true; }},
    };
    const Valued valued[] = {
        {"--profile", [&](const std::string& v) { cl.profile = v; }},
        {"--english", [&](const std::string& v) { cl.english = ParseColumns(v); }},
        {"--pattern", [&](const std::string& v) { cl.pattern = v; }},
        {"--select", [&](const std::string& v) { cl.selected.push_back(v); }},
        {"--exists", [&](const std::string& v) { cl.existsAnswer = ParseExists(v); }},
    };

    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            cl.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const size_t eq = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, eq);
        bool known = false;
        for (const Flag& flag : flags) {
            if (name != flag.name) continue;
            if (eq != std::string::npos) throw UsageError(std::string(name) + " takes no value");
            flag.set();
            known = true;
        }
        for (const Valued& option : valued) {
            if (name != option.name) continue;
            if (eq != std::string::npos) {
                option.set(arg.substr(eq + 1));
            } else {
                if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
                option.set(args[++i]);
            }
            known = true;
        }
        if (!known) throw UsageError("unknown option " + std::string(name));
    }
    cl.command = Decide(cl, help, reset, run);
    return cl;
}

}  // namespace velmara
