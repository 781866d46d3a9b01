// Conversions in memory: ConvertBuffer and the Converter of an input fed in pieces, over the
// engine's line loop with a reader of fed bytes and a writer to the caller's sink.

#include <optional>

#include "codes/InputCode.h"
#include "core/ConversionEngine.h"
#include "core/RunOptions.h"

namespace velmara {

struct Converter::State {
    State(const ConvertSettings& settings, ReferenceTable& table, Sink sink,
          ConversionScreen* screen)
        : file(settings.file),
          reader(fed, "input"),
          writer(std::move(sink), "output"),
          engine(table, screen) {
        engine.SetOptions(RunOptionsOf(settings.run));
    }
    ~State() { engine.CloseStream(); }

    // Runs the line loop over what is fed, unless the input waits to be looked at.
    void Convert() {
        if (!begun) {
            // The code is found in the input's first bytes, all of them at hand.
            const bool peeks =
                file.input == InputCodeChoice::kAuto || file.input == InputCodeChoice::kUtf8;
            if (peeks && !fed.Ended() && fed.Available() < kInputCodePrefixBytes) return;
            engine.BeginStream(file, reader, writer);
            begun = true;
        }
        if (end == LinesEnd::kWaitsForInput) end = engine.ContinueStream(reader, writer);
        // Once the loop is over, the bytes after are not read.
        if (end != LinesEnd::kWaitsForInput) fed.Drop();
    }

    FileSettings file;
    FedInput fed;
    TextReader reader;
    TextWriter writer;
    ConversionEngine engine;
    bool begun = false;
    LinesEnd end = LinesEnd::kWaitsForInput;
};

Converter::Converter(const ConvertSettings& settings, ReferenceTable& table, Sink sink,
                     ConversionScreen* screen)
    : m_state(std::make_unique<State>(settings, table, std::move(sink), screen)) {}

Converter::~Converter() = default;

bool Converter::Feed(std::string_view bytes) {
    State& state = *m_state;
    if (state.end != LinesEnd::kWaitsForInput) return false;
    state.fed.Offer(bytes);
    // What the loop leaves of the bytes is kept for the next Feed, whatever happens.
    struct Kept {
        FedInput& fed;
        ~Kept() { fed.Keep(); }
    } kept{state.fed};
    state.Convert();
    state.writer.Flush();
    return state.end == LinesEnd::kWaitsForInput;
}

ConvertStatus Converter::Finish() {
    State& state = *m_state;
    state.fed.End();
    state.Convert();
    state.engine.EndStream(state.writer);
    state.engine.CloseStream();
    state.writer.Close();
    return state.engine.StopRequested() ? ConvertStatus::kStopped : ConvertStatus::kConverted;
}

ConvertStatus Converter::Pull(const std::function<size_t(char* to, size_t size)>& read) {
    State& state = *m_state;
    if (state.end == LinesEnd::kWaitsForInput) {
        state.fed.Pull(read);
        try {
            state.Convert();
        } catch (...) {
            // What the loop wrote before the failure reaches the sink, as a writer of a stream
            // that ends with an error hands it over.
            try {
                state.writer.Flush();
            } catch (...) {
                // The first error is the one to report.
            }
            throw;
        }
    }
    return Finish();
}

void Converter::SetFormSwitches(bool conv2Norm, bool timeMode) {
    m_state->engine.SetFormSwitches(conv2Norm, timeMode);
}

void Converter::SetInputCodeNamer(std::function<void(const char* codeName)> named) {
    m_state->engine.SetInputCodeNamer(std::move(named));
}

ConvertStatus ConvertBuffer(std::string_view input, const ConvertSettings& settings,
                            ReferenceTable& table, std::string& output) {
    output.clear();
    Converter converter(settings, table, [&output](std::string_view text) { output += text; });
    converter.Feed(input);
    return converter.Finish();
}

}  // namespace velmara
