#pragma once
// A conversion engine on a profile in a real temporary directory, with helpers that run the
// engine's passes on short byte strings and ConvertFile on real files.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ProfileReferences.h"
#include "PumpScreen.h"
#include "SettingsStore.h"
#include "TempDir.h"
#include "core/ConversionEngine.h"

namespace velmara::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();

    // Converts `html` in memory with the file's settings read from the profile as a run reads them
    // and returns the output bytes.
    std::string Convert(std::string_view html);
    // ConvertFile with the file's settings read from the profile as a run reads them.
    ConvertOutcome ConvertFile(const std::string& in, const std::string& out,
                               OutputPlacing placing = OutputPlacing::kReplace);
    // ConvertPiece on one piece, with the conversion state as it stands.
    std::string Piece(std::string_view piece);

    void Put(std::string_view section, std::string_view key, std::string_view value) {
        m_settings.PutString(section, key, value);
    }
    void Put(std::string_view section, std::string_view key, int value) {
        m_settings.PutInt(section, key, value);
    }

    TempDir m_dir;
    SettingsStore m_settings;
    ProfileReferences m_references{m_settings};
    // The engine's screen: a test gives it a pump.
    PumpScreen m_screen;
    ConversionEngine m_engine;
};

}  // namespace velmara::test
