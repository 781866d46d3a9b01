#include "CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <string_view>

#include "OutputChoices.h"
#include "ProfileSchema.h"
#include "SjisText.h"
#include "codes/Utf8ToSjis.h"

namespace velmara {

namespace {

// `what` names the number in the message: "a column count", "a number".
int ParseNumber(std::string_view option, const std::string& text, int low, int high,
                std::string_view what = "a number") {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError(std::string(option) + " needs " + std::string(what) + " from " +
                         std::to_string(low) + " to " + std::to_string(high) + ", not '" + text +
                         "'");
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

// `text`, written in UTF-8 on the command line, in Shift-JIS as the profile holds it.
std::string ToProfileText(std::string_view option, const std::string& text) {
    // A character Shift-JIS cannot hold, or a broken sequence, comes out differently under the
    // two marks; anything else comes out the same.
    std::string geta, question;
    Utf8ToSjis toGeta(Unmappable::Geta), toQuestion(Unmappable::Question);
    toGeta.Convert(text, geta);
    toGeta.Finish(geta);
    toQuestion.Convert(text, question);
    toQuestion.Finish(question);
    if (geta != question)
        throw UsageError(std::string(option) + " " + text +
                         ": not UTF-8 text that Shift-JIS can hold");
    return geta;
}

// The place of `text` among the `choices` of `option`, else a usage error naming them.
int OneOf(std::string_view option, const std::string& text,
          std::initializer_list<std::string_view> choices) {
    std::string names;
    int i = 0;
    for (std::string_view choice : choices) {
        if (text == choice) return i;
        names += (i == 0 ? "" : i + 1 == int(choices.size()) ? " or " : ", ") + std::string(choice);
        ++i;
    }
    throw UsageError(std::string(option) + " needs " + names + ", not '" + text + "'");
}

// `text` when it is one of `choices`.
std::string Choice(std::string_view option, const std::string& text,
                   std::initializer_list<std::string_view> choices) {
    return std::string(*(choices.begin() + OneOf(option, text, choices)));
}

// A directory for Regist/OutDir: absolute, ending with "/" as the naming joins it.
std::string OutputDirectory(const std::string& dir) {
    if (dir.empty()) throw UsageError("--out-dir needs a directory");
    std::string path = dir;
    if (!path.starts_with("/")) {
        std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
        if (!cwd) throw UsageError("cannot tell the working directory");
        path = std::string(cwd.get()) + "/" + path;
    }
    if (path.back() != '/') path += '/';
    return path;
}

void SetOnce(std::optional<bool>& flag, bool value, const char* conflict) {
    if (flag && *flag != value) throw UsageError(conflict);
    flag = value;
}

// The keys that only a run over files reads: they do not apply to -.
bool IsRunKey(const CommandLine::RunSetting& s) {
    for (const StringSetting& key : {setting::kOutDir, setting::kExt})
        if (s.section == key.section && s.key == key.key) return true;
    for (const IntSetting& key : {setting::kSubDir, setting::kDirStructure, setting::kMode,
                                  setting::kTimeRenDir, setting::kPartial, setting::kBinary})
        if (s.section == key.section && s.key == key.key) return true;
    return false;
}

CommandLine::Command Decide(const CommandLine& cl, bool help, bool version, bool settings,
                            bool reset, bool run) {
    using Command = CommandLine::Command;
    if (help) return Command::Help;
    if (version) return Command::Version;
    const bool runOptions = cl.pattern || !cl.selected.empty();
    const bool fileOptions =
        cl.mmddyy || cl.skipBinary || cl.existsAnswer || cl.dryRun || cl.update || runOptions;
    if (reset) {
        // The form's switches were always let pass here; the profile keys are not.
        const bool keys = std::any_of(
            cl.runSettings.begin(), cl.runSettings.end(), [](const CommandLine::RunSetting& s) {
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
        for (const CommandLine::RunSetting& s : cl.runSettings)
            if (IsRunKey(s) && !s.flag.starts_with("--set"))
                throw UsageError(s.flag + " does not apply to -");
        return Command::Filter;
    }
    return Command::Files;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    bool help = false, version = false, settings = false, reset = false, run = false;
    // The form's switches, to tell a contradiction by its old message.
    std::optional<bool> timeMode, entities;
    // The flag that last set each key through a named flag, to tell contradictions.
    auto set = [&](std::string_view flag, std::string_view section, std::string_view key,
                   std::string value) {
        for (const RunSetting& earlier : cl.runSettings) {
            if (!EqualsNoCase(earlier.section, section) || !EqualsNoCase(earlier.key, key) ||
                earlier.value == value || earlier.flag.starts_with("--set"))
                continue;
            if (!flag.starts_with("--set"))
                throw UsageError(earlier.flag + " or " + std::string(flag) + "?");
        }
        cl.runSettings.push_back(
            {std::string(section), std::string(key), std::move(value), std::string(flag)});
    };
    auto setInt = [&](std::string_view flag, const IntSetting& s, int value) {
        set(flag, s.section, s.key, std::to_string(value));
    };
    auto setString = [&](std::string_view flag, const StringSetting& s, std::string value) {
        set(flag, s.section, s.key, std::move(value));
    };

    struct Flag {
        std::string_view name;
        std::function<void()> set;
    };
    struct Valued {
        std::string_view name;
        std::function<void(const std::string&)> set;
    };
    // A value only after "=": --replace=GROUP; without one the function gets nullopt.
    struct OptionalValued {
        std::string_view name;
        std::function<void(const std::optional<std::string>&)> set;
    };
    using namespace setting;
    const Flag flags[] = {
        {"--help", [&] { help = true; }},
        {"--version", [&] { version = true; }},
        {"--settings", [&] { settings = true; }},
        {"--quiet-profile", [&] { cl.quietProfile = true; }},
        {"--time-mode",
         [&] {
             SetOnce(timeMode, true, "--time-mode or --no-time-mode?");
             setInt("--time-mode", kTimeMode, 1);
         }},
        {"--no-time-mode",
         [&] {
             SetOnce(timeMode, false, "--time-mode or --no-time-mode?");
             setInt("--no-time-mode", kTimeMode, 0);
         }},
        {"--entities",
         [&] {
             SetOnce(entities, true, "--entities or --no-entities?");
             setInt("--entities", kConv2Norm, 1);
         }},
        {"--no-entities",
         [&] {
             SetOnce(entities, false, "--entities or --no-entities?");
             setInt("--no-entities", kConv2Norm, 0);
         }},
        {"--reset-entity-table", [&] { reset = true; }},
        {"--run", [&] { run = true; }},
        {"--mmddyy",
         [&] {
             cl.mmddyy = true;
             setInt("--mmddyy", kTimeRenDir, 1);
         }},
        {"--yes", [&] { SetOnce(cl.skipBinary, true, "--yes or --no?"); }},
        {"--no", [&] { SetOnce(cl.skipBinary, false, "--yes or --no?"); }},
        {"--dry-run", [&] { cl.dryRun = true; }},
        {"--update", [&] { cl.update = true; }},
        {"-q", [&] { cl.quiet = true; }},
        {"-v", [&] { cl.verbose = true; }},
        {"--subdirs", [&] { setInt("--subdirs", kSubDir, 1); }},
        {"--no-subdirs", [&] { setInt("--no-subdirs", kSubDir, 0); }},
        {"--copy-tree", [&] { setInt("--copy-tree", kDirStructure, 1); }},
        {"--no-copy-tree", [&] { setInt("--no-copy-tree", kDirStructure, 0); }},
        {"--euc", [&] { setInt("--euc", kEuc2Sjis, 1); }},
        {"--jis", [&] { setInt("--jis", kCharCodeConv, 1); }},
        {"--delete-mode",
         [&] {
             setInt("--delete-mode", kReplace, 0);
             setInt("--delete-mode", kDelete, 1);
         }},
        {"--indent", [&] { setInt("--indent", kIndent, 1); }},
        {"--number", [&] { setInt("--number", kNum, 1); }},
        {"--strip-trailing-blanks", [&] { setInt("--strip-trailing-blanks", kDelSpace, 1); }},
        {"--html", [&] { setInt("--html", kHtml, 1); }},
        {"--no-html", [&] { setInt("--no-html", kHtml, 0); }},
    };
    const Valued valued[] = {
        {"--profile", [&](const std::string& v) { cl.profile = v; }},
        {"--english",
         [&](const std::string& v) {
             cl.english = ParseNumber("--english", v, 1, 32767, "a column count");
         }},
        {"--pattern", [&](const std::string& v) { cl.pattern = v; }},
        {"--select", [&](const std::string& v) { cl.selected.push_back(v); }},
        {"--exists", [&](const std::string& v) { cl.existsAnswer = ParseExists(v); }},
        {"--set",
         [&](const std::string& v) {
             const size_t slash = v.find('/'), eq = v.find('=');
             if (slash == 0 || slash == std::string::npos || eq == std::string::npos ||
                 eq < slash + 2)
                 throw UsageError("--set needs SECTION/KEY=VALUE, not '" + v + "'");
             set("--set " + v.substr(0, eq), ToProfileText("--set", v.substr(0, slash)),
                 ToProfileText("--set", v.substr(slash + 1, eq - slash - 1)),
                 ToProfileText("--set", v.substr(eq + 1)));
         }},
        {"--out-dir",
         [&](const std::string& v) { setString("--out-dir", kOutDir, OutputDirectory(v)); }},
        {"--indent-cols",
         [&](const std::string& v) {
             setString("--indent-cols", kIndentCols,
                       std::to_string(ParseNumber("--indent-cols", v, 0, 32767)));
         }},
        {"--ext",
         [&](const std::string& v) {
             if (v.empty() || v.find_first_of("/.") != std::string::npos)
                 throw UsageError("--ext needs an extension without a dot, not '" + v + "'");
             setString("--ext", kExt, ToProfileText("--ext", v));
         }},
        {"--collisions",
         [&](const std::string& v) {
             const CollisionMode modes[] = {CollisionMode::kNumber, CollisionMode::kAsk,
                                            CollisionMode::kOverwrite};
             setInt("--collisions", kMode,
                    StoredValue(modes[OneOf("--collisions", v, {"number", "ask", "overwrite"})]));
         }},
        {"--input-code",
         [&](const std::string& v) {
             setString("--input-code", kInputCode,
                       Choice("--input-code", v, {"auto", "sjis", "euc", "jis", "utf8"}));
         }},
        {"--output-code",
         [&](const std::string& v) {
             setString("--output-code", kOutputCode, Choice("--output-code", v, {"sjis", "utf8"}));
         }},
        {"--line-ends",
         [&](const std::string& v) {
             setString("--line-ends", kLineEnds, Choice("--line-ends", v, {"crlf", "lf"}));
         }},
        {"--unmappable",
         [&](const std::string& v) {
             setString("--unmappable", kUnmappable,
                       Choice("--unmappable", v, {"geta", "question", "reference"}));
         }},
    };
    const OptionalValued optionalValued[] = {
        {"--replace",
         [&](const std::optional<std::string>& group) {
             setInt("--replace", kReplace, 1);
             setInt("--replace", kDelete, 0);
             if (group) {
                 if (group->empty()) throw UsageError("--replace= needs a group name");
                 setString("--replace", kCurName, ToProfileText("--replace", *group));
             }
         }},
        {"--squeeze-blank-lines",
         [&](const std::optional<std::string>& count) {
             setInt("--squeeze-blank-lines", kSucceedingLFOn, 1);
             if (count)
                 setInt("--squeeze-blank-lines", kSucceedingLF,
                        ParseNumber("--squeeze-blank-lines", *count, 0, 32767));
         }},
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
        const std::optional<std::string> attached =
            eq == std::string::npos ? std::nullopt : std::optional(arg.substr(eq + 1));
        bool known = false;
        for (const Flag& flag : flags) {
            if (name != flag.name) continue;
            if (attached) throw UsageError(std::string(name) + " takes no value");
            flag.set();
            known = true;
        }
        for (const Valued& option : valued) {
            if (name != option.name) continue;
            if (attached) {
                option.set(*attached);
            } else {
                if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
                option.set(args[++i]);
            }
            known = true;
        }
        for (const OptionalValued& option : optionalValued) {
            if (name != option.name) continue;
            option.set(attached);
            known = true;
        }
        if (!known) throw UsageError("unknown option " + std::string(name));
    }
    if (cl.update) {
        // The output each source would get by overwriting: the collision mode of the run.
        for (const RunSetting& s : cl.runSettings)
            if (EqualsNoCase(s.section, setting::kMode.section) &&
                EqualsNoCase(s.key, setting::kMode.key) &&
                s.value != std::to_string(StoredValue(CollisionMode::kOverwrite)))
                throw UsageError("--update overwrites older outputs; it takes no other " + s.flag);
        setInt("--update", setting::kMode, StoredValue(CollisionMode::kOverwrite));
    }
    cl.command = Decide(cl, help, version, settings, reset, run);
    return cl;
}

}  // namespace velmara
