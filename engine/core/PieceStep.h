#pragma once
// The step after the tags of each piece: the reference pass, the trailing blanks, the blank-line
// compression and the wrap, each under its option; then the piece joins the text that waits to
// be written. Inline in the line loop and in the walk over whole lines, for every piece. With
// the HTML switch the layout cuts blank lines and trailing blanks at each line end itself.

#include "Flags.h"
#include "core/ConversionEngine.h"
#include "tags/TextLayout.h"

namespace velmara {

// Without `mayHoldAmpersand` the piece is known to hold no "&".
[[gnu::always_inline]] inline void ConversionEngine::ProcessPiece(TextWriter& output, int& blankRun,
                                                                  bool mayHoldAmpersand) {
    // The reference pass has nothing to do in a piece without an "&", the usual case. Lines laid
    // out whole are decoded as they end (LayLine).
    const bool decode =
        m_options.m_bConv2Norm && mayHoldAmpersand && !m_laidLines && m_pieceOutput.PieceHolds('&');
    if (decode || m_options.m_bDelSpace || m_options.m_bEnglishWrap) {
        PassesOnPiece(decode, blankRun);
    } else if (m_options.m_bSucceedingLF && !m_options.m_bHtml &&
               DropsBlankLine(m_pieceOutput.Piece(), blankRun, m_options.m_nSucceedingLF)) {
        m_pieceOutput.DropPiece();
        return;
    }
    // The piece joins the waiting text.
    m_pieceOutput.KeepPiece();
    if (m_pieceOutput.Waiting().size() >= kWriteBatch) WriteWaiting(output);
}

}  // namespace velmara
