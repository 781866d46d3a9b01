#include "CommandLine.h"

#include <charconv>
#include <functional>
#include <string_view>

namespace velmara {

const char* const kUsage =
    "Usage: velmara-cli [OPTIONS] -\n"
    "       velmara-cli --reset-entity-table [--profile FILE]\n"
    "\n"
    "Converts HTML read from standard input into Shift-JIS text with CR LF line ends on\n"
    "standard output, with the settings of the profile.\n"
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
    "The profile is only read, except by --reset-entity-table.\n";

namespace {

int ParseColumns(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 32767)
        throw UsageError("--english needs a column count from 1 to 32767, not '" + text + "'");
    return value;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    struct Flag {
        std::string_view name;
        std::function<void()> set;
    };
    struct Valued {
        std::string_view name;
        std::function<void(const std::string&)> set;
    };
    const Flag flags[] = {
        {"--help", [&] { cl.help = true; }},
        {"--time-mode", [&] { cl.timeMode = true; }},
        {"--no-time-mode", [&] { cl.timeMode = false; }},
        {"--entities", [&] { cl.entities = true; }},
        {"--no-entities", [&] { cl.entities = false; }},
        {"--reset-entity-table", [&] { cl.resetEntityTable = true; }},
    };
    const Valued valued[] = {
        {"--profile", [&](const std::string& v) { cl.profile = v; }},
        {"--english", [&](const std::string& v) { cl.english = ParseColumns(v); }},
    };

    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("--")) {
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
    return cl;
}

}  // namespace velmara
