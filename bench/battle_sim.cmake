# The harness is test support; a build without the tests makes it here.
if(NOT TARGET gh2_battle_harness)
  add_library(gh2_battle_harness OBJECT ${PROJECT_SOURCE_DIR}/tests/support/battle_harness.cpp)
  target_include_directories(gh2_battle_harness PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(gh2_battle_harness PUBLIC gh2_troops gh2_base gh2_platform_sys)
endif()
gh2_bench(battle_sim DEPS gh2_battle_harness gh2_control gh2_troops)
