#pragma once
// Makes the advertising components, their records and enums known to scene files.
namespace game::ads {

void registerAdsTypes();

}  // namespace game::ads
