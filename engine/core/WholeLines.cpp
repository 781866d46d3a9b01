// The engine's side of the walk over whole lines (walk/StretchWalk.h): the walk is instantiated
// here, once, with the engine's options, the file's state and the line loop's steps inline in it.

#include "Flags.h"
#include "core/ConversionEngine.h"
#include "core/PieceStep.h"
#include "walk/StretchWalk.h"

namespace velmara {

struct ConversionEngine::WalkSteps {
    ConversionEngine& engine;
    TextWriter& output;
    int& blankRun;
    // Made once for the walk: the tag table and list options do not change while it goes on.
    ClassicTagWalk tagWalk = engine.TagWalk();

    void Pump() { engine.Pump(); }
    bool StopRequested() const { return engine.StopRequested(); }
    PieceOutput& Out() { return engine.m_pieceOutput; }
    bool TagOpen() const { return engine.m_file.m_bTagOpen; }
    void CloseOpenTag() { engine.m_file.m_bTagOpen = false; }
    bool InComment() const { return engine.m_file.m_bInComment; }
    bool KeepsLineFeed() const { return engine.m_file.m_bInPre || engine.m_options.m_bTimeMode; }
    bool DecodesReferences() const { return engine.m_options.m_bConv2Norm; }
    const TagTable& Table() const { return engine.m_options.m_tagTable; }
    ClassicTagWalk& TagWalk() { return tagWalk; }
    void EndPiece(bool mayHoldAmpersand) {
        engine.ProcessPiece(output, blankRun, mayHoldAmpersand);
    }
    void ConvertLineFrom(char* line, size_t length, size_t from) {
        engine.m_line.Refer(line, length);
        engine.ConvertLineFrom(from, output, blankRun);
    }
};

// With "Euc2Sjis" the walk takes the lines the reader converts ahead, which it does where the
// processor has a kernel for it.
bool ConversionEngine::TakesPlainLines() const {
    return m_options.m_bWalkWholeLines && !m_options.m_bHtml && !m_file.m_bCharCodeConv &&
           (!m_file.m_bEuc2Sjis || m_options.m_eucKernel.convertLinesAhead != nullptr);
}

PlainLines ConversionEngine::ConvertPlainLines(TextReader& input, TextWriter& output,
                                               int& blankRun) {
    WalkSteps steps{*this, output, blankRun};
    return WalkPlainLines(input, m_options.m_marksKernel, kMaxLineBytes, steps);
}

}  // namespace velmara
