#pragma once
// The one way tests set the options and the file state of an engine: a copy with one member
// changed is handed back through the engine's own setters; and a conversion in memory with the
// engine as set.

#include <string>
#include <string_view>
#include <utility>

#include "core/ConversionEngine.h"

namespace velmara::test {

template <typename T, typename V>
void SetOption(ConversionEngine& engine, T RunOptions::*member, V&& value) {
    RunOptions options = engine.Options();
    options.*member = std::forward<V>(value);
    engine.SetOptions(std::move(options));
}

// Sets one entry of the engine's tag table.
inline void SetTag(ConversionEngine& engine, std::string_view head, std::string_view value) {
    RunOptions options = engine.Options();
    options.m_tagTable.Set(head, value);
    engine.SetOptions(std::move(options));
}

template <typename T, typename V>
void SetFileState(ConversionEngine& engine, T FileState::*member, V&& value) {
    FileState state = engine.File();
    state.*member = std::forward<V>(value);
    engine.ResumeFile(std::move(state));
}

// Converts `input` in memory with the engine's options as they stand and the file's `settings`:
// the whole input fed at once to a reader of fed bytes, the output gathered from its writer.
inline std::string ConvertInMemory(ConversionEngine& engine, std::string_view input,
                                   const FileSettings& settings = {}) {
    FedInput fed;
    fed.Offer(input);
    fed.End();
    TextReader reader(fed, "input");
    std::string output;
    TextWriter writer([&output](std::string_view text) { output += text; }, "output");
    engine.ConvertStream(settings, reader, writer);
    writer.Close();
    return output;
}

}  // namespace velmara::test
