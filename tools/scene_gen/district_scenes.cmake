# The canal district's three scenes: their tracks in content/tracks/channel_<prefix>.json, the
# district they share in content/tracks/channel_district.json. Every car's tracks are in each.
set(district_inputs
    ${PROJECT_SOURCE_DIR}/content/tracks/channel_district.json
    ${PROJECT_SOURCE_DIR}/content/tracks/mission_interface.json
    ${PARKING_GENERATED_CONTENT_DIR}/Prefabs/Parked/Hatchback.json
    ${PARKING_GENERATED_CONTENT_DIR}/Prefabs/Parked/Saloon.json)
foreach(car Common Cargo Strong Rapid Law Bolt)
  list(APPEND district_inputs ${PROJECT_SOURCE_DIR}/content/Vehicles/${car}.json
       ${PARKING_GENERATED_CONTENT_DIR}/Prefabs/Cars/${car}.json)
endforeach()
foreach(prefix A B C)
  string(TOLOWER ${prefix} lower)
  set(output ${PARKING_GENERATED_CONTENT_DIR}/Scenes/Channel_${prefix}.json)
  add_custom_command(
    OUTPUT ${output}
    COMMAND scene_gen --content ${PROJECT_SOURCE_DIR}/content --out ${PARKING_GENERATED_CONTENT_DIR}
            --tracks tracks/channel_${lower}.json
    DEPENDS scene_gen ${PROJECT_SOURCE_DIR}/content/tracks/channel_${lower}.json ${district_inputs}
            ${PROJECT_SOURCE_DIR}/content/Settings/flow.json
    COMMENT "Generating the scene Channel_${prefix}"
    VERBATIM)
  list(APPEND scene_gen_outputs ${output})
endforeach()
