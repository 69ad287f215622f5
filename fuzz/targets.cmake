# The fuzz targets and the logic files each one links; read by the libFuzzer build and by the host build's replay.
set(VELLUMAR_FUZZ_TARGETS profile profile_section text_to_int numbers)
set(VELLUMAR_FUZZ_LOGIC_profile src/settings/profile.cpp)
set(VELLUMAR_FUZZ_LOGIC_profile_section src/settings/profile.cpp)
set(VELLUMAR_FUZZ_LOGIC_text_to_int src/text/text.cpp)
set(VELLUMAR_FUZZ_LOGIC_numbers src/report/numbers.cpp src/text/text.cpp)
