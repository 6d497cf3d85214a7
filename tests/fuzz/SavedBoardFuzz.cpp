// The saved board: each input is read as the store keeps it (encrypted text,
// with the game's key) and as the plain JSON inside. Either reads a board or
// none; a board read is checked as a resume checks it, alone and against a
// small level, and written back, and what is written reads back as the same
// board.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Log.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Model/BoardCache.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/Utilities/CryptoUtility.h"
#include "GameScripts/Utilities/GameSettings.h"

namespace {

void Read(std::string_view text) {
  MainGame::BoardCache board;
  if (!Kivra::FromJson(board, text)) return;
  static const LevelLayers level = [] {
    LevelLayers layers;
    for (int32_t layer = 1; layer <= 3; ++layer)
      for (int32_t cell = 0; cell < 12; ++cell) layers[layer].emplace_back(cell / 4 * 2, cell % 4 * 2, 0);
    return layers;
  }();
  (void)MainGame::GameBoard::SavedBoardFault(board, nullptr);
  (void)MainGame::GameBoard::SavedBoardFault(board, &level);
  const std::string written = Kivra::ToJson(board);
  MainGame::BoardCache again;
  if (!Kivra::FromJson(again, written) || Kivra::ToJson(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string key = [] {
    Kivra::Log::SetEcho(false);
    MainGame::GameSettings::UseFile(TERCET_SOURCE_DIR "/content/config/settings.json");
    return MainGame::Constants::CryptoKey();
  }();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto plain = CryptoUtility::DecryptString(input, key)) Read(*plain);
  Read(input);
  return 0;
}
