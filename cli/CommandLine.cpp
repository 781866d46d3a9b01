/*
 * Reads the arguments in one pass, finding each option in the option table and letting its entry
 * act on a shared ParseState, then has Decide choose the command from what was gathered. Two flags
 * that disagree about one key are caught as they are stored, in ParseState::Set. Whether the
 * options fit the command is judged after the last argument, because options and operands may come
 * in any order. Misuse leaves as UsageError.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "OptionTable.h"
#include "OutputChoices.h"
#include "ParseState.h"
#include "ProfileSchema.h"
#include "SjisText.h"

namespace velmara {

namespace {

// The keys that only a run over files reads: they do not apply to -.
bool IsRunKey(const CommandLine::RunSetting& s) {
    for (const StringSetting& key : {setting::kOutDir, setting::kExt})
        if (s.section == key.section && s.key == key.key) return true;
    for (const IntSetting& key : {setting::kSubDir, setting::kDirStructure, setting::kMode,
                                  setting::kTimeRenDir, setting::kPartial, setting::kBinary})
        if (s.section == key.section && s.key == key.key) return true;
    return false;
}

// The order of the tests is the precedence: help, then version, come before every conflict check,
// so --help --run a b still shows the help. --settings returns before operands are required, so it
// works without any.
CommandLine::Command Decide(const CommandLine& cl, bool help, bool version, bool settings,
                            bool reset, bool run) {
    using Command = CommandLine::Command;
    if (help) return Command::Help;
    if (version) return Command::Version;
    // The optionals are tested for being set, not for their value, so --no and --jobs 0 count as
    // given.
    const bool runOptions = cl.pattern || !cl.selected.empty();
    const bool fileOptions = cl.mmddyy || cl.skipBinary || cl.existsAnswer || cl.dryRun ||
                             cl.update || cl.jobs || runOptions;
    if (reset) {
        // The form's switches were always let pass here; the profile keys are not.
        const bool keys = std::any_of(
            cl.runSettings.begin(), cl.runSettings.end(), [](const CommandLine::RunSetting& s) {
                // The endings match both forms of a switch, --time-mode as well as --no-time-mode.
                return !s.flag.ends_with("time-mode") && !s.flag.ends_with("entities");
            });
        if (run || settings || !cl.operands.empty() || fileOptions || keys)
            throw UsageError("--reset-entity-table takes only --profile");
        return Command::ResetEntityTable;
    }
    if (run && cl.operands.size() > 1) throw UsageError("--run takes at most one directory");
    if (!run && runOptions) throw UsageError("--pattern and --select belong to --run");
    if (cl.update && cl.existsAnswer)
        throw UsageError("--update overwrites older outputs; it takes no --exists");
    if (settings) return Command::Settings;
    if (run) return Command::Run;
    if (cl.operands.empty()) throw UsageError("give -, --run or the files to convert");
    for (const std::string& operand : cl.operands) {
        if (operand != "-") continue;
        if (cl.operands.size() > 1) throw UsageError("- converts standard input alone");
        if (fileOptions) throw UsageError("the options of the runs do not apply to -");
        // Only the dedicated flags are refused here; the same key given through --set is let pass.
        for (const CommandLine::RunSetting& s : cl.runSettings)
            if (IsRunKey(s) && !s.flag.starts_with("--set"))
                throw UsageError(s.flag + " does not apply to -");
        return Command::Filter;
    }
    return Command::Files;
}

}  // namespace

// Two dedicated flags may repeat a value but not disagree: --wrap 40 then --wrap 60 is "given
// twice", while two different flags for one key are asked about as "A or B?". A --set on either
// side never conflicts. The entry is appended in each accepted case, as the order decides which
// value wins.
void ParseState::Set(std::string_view flag, std::string_view section, std::string_view key,
                     std::string value) {
    for (const CommandLine::RunSetting& earlier : cl.runSettings) {
        if (!EqualsNoCase(earlier.section, section) || !EqualsNoCase(earlier.key, key) ||
            earlier.value == value || earlier.flag.starts_with("--set"))
            continue;
        if (flag.starts_with("--set")) continue;
        if (earlier.flag == flag) throw UsageError(earlier.flag + " given twice");
        throw UsageError(earlier.flag + " or " + std::string(flag) + "?");
    }
    cl.runSettings.push_back(
        {std::string(section), std::string(key), std::move(value), std::string(flag)});
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    ParseState state(cl);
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
        // Only the first = splits, so --set=Regist/Ext=TXT gives the name --set and the value
        // Regist/Ext=TXT.
        const size_t eq = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, eq);
        const std::optional<std::string> attached =
            eq == std::string::npos ? std::nullopt : std::optional(arg.substr(eq + 1));
        const OptionSpec* option = FindOption(name);
        if (!option) throw UsageError("unknown option " + std::string(name));
        std::optional<std::string> value;
        switch (option->argument) {
            case OptionArgument::kNone:
                if (attached) throw UsageError(std::string(name) + " takes no value");
                break;
            case OptionArgument::kRequired:
                // The next argument is taken whatever it looks like: --ext --run makes "--run" the
                // value.
                if (!attached && i + 1 >= args.size())
                    throw UsageError(std::string(name) + " needs a value");
                value = attached ? *attached : args[++i];
                break;
            // The next argument is never consumed, so in --replace a.htm the file stays an
            // operand.
            case OptionArgument::kAttached:
                value = attached;
                break;
        }
        for (const FixedKey& fixed : option->sets)
            if (fixed.key) state.SetInt(option->name, *fixed.key, fixed.value);
        if (option->apply) option->apply(state, value);
    }
    // This waits for the end of the loop because --collisions may follow --update. It also catches
    // a mode given by --set, in any letter case, which ParseState::Set would let pass.
    if (cl.update) {
        // The output each source would get by overwriting: the collision mode of the run.
        for (const RunSetting& s : cl.runSettings)
            if (EqualsNoCase(s.section, setting::kMode.section) &&
                EqualsNoCase(s.key, setting::kMode.key) &&
                s.value != std::to_string(StoredValue(CollisionMode::kOverwrite)))
                throw UsageError("--update overwrites older outputs; it takes no other " + s.flag);
        state.SetInt("--update", setting::kMode, StoredValue(CollisionMode::kOverwrite));
    }
    cl.command = Decide(cl, state.help, state.version, state.settings, state.reset, state.run);
    // Printed only once Decide has accepted the line, so a usage error is not mixed with warnings.
    for (const std::string& warning : state.warnings)
        std::fprintf(stderr, "velmara-cli: %s\n", warning.c_str());
    return cl;
}

}  // namespace velmara
