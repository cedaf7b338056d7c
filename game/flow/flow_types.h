#pragma once
// Makes the application flow's components, records and enums known to scene files.
namespace game::flow {

void registerFlowTypes();

}  // namespace game::flow
