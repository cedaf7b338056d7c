#pragma once
// Makes the data folder's component types and enums known to scene files.
namespace game::data {

void registerDataTypes();

}  // namespace game::data
