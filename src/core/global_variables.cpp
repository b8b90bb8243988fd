#include "core/global_variables.hpp"

namespace tenstack {

const std::string GlobalVariables::BaseObjectTag = "BaseObject";
const std::string GlobalVariables::ObstacleObjectTag = "ObstacleObject";
const std::string GlobalVariables::MinusObjectTag = "MinusObject";

}  // namespace tenstack
