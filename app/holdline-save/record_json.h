#pragma once
// The save tool's JSON form of a save record:
//   {"CharacterNumber":[...],"CharacterLevelNumber":[...],"Coins":[...],"LevelNumber":N,"ChapterNumber":N,
//    "oldTime":{"ticks":N,"kind":N}}
// with null for an absent list. Every key is required and no other is allowed.
#include <string>

#include <nlohmann/json.hpp>

#include "game/model/save_file_list.h"

namespace holdline_save {

using Json = nlohmann::ordered_json;

Json RecordToJson(const game::SaveFileList& record);

// Fills the record from the JSON, or says what is wrong with it (the record is then not to be used).
std::string RecordFromJson(const Json& doc, game::SaveFileList& record);

}  // namespace holdline_save
