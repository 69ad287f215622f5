# Host build: one replay program per fuzz target, registered with CTest to run the target's committed corpus.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
foreach(target IN LISTS VELLUMAR_FUZZ_TARGETS)
    add_executable(${target}_replay ${CMAKE_CURRENT_LIST_DIR}/${target}_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
    target_include_directories(${target}_replay PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    # The logic library as the tests use it; the linker takes only the files the target calls.
    target_link_libraries(${target}_replay PRIVATE vellumar_logic)
    vellumar_own_code(${target}_replay)
    add_test(NAME fuzz_replay.${target} COMMAND ${target}_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/${target})
endforeach()
