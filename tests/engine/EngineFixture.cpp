/*
 * Sets up an engine on a temporary profile with the delete table in place; Convert and ConvertFile
 * read the profile afresh at each call, so a Put between two calls affects the second, while Piece
 * reads no settings.
 */
#include "EngineFixture.h"

#include "EngineOptions.h"
#include "RunSetUp.h"
#include "tags/TagTables.h"

namespace velmara::test {

EngineTest::EngineTest() : m_settings(m_dir / "VELMARA.INI"), m_engine(m_references, &m_screen) {
    SetOption(m_engine, &RunOptions::m_tagTable, DeleteTable());
}

std::string EngineTest::Convert(std::string_view html) {
    return ConvertInMemory(m_engine, html, ReadFileSettings(m_settings));
}

ConvertOutcome EngineTest::ConvertFile(const std::string& in, const std::string& out,
                                       OutputPlacing placing) {
    return m_engine.ConvertFile(in, out, ReadFileSettings(m_settings), placing);
}

std::string EngineTest::Piece(std::string_view piece) {
    std::string output;
    m_engine.ConvertPiece(piece, output);
    return output;
}

}  // namespace velmara::test
