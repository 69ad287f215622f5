// Controls of the host's random source for tests: fixed bytes instead of the system's generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// From now on OsRandomBytes fills its buffer with source (null: the system's generator again).
void HostSetRandomSource(std::function<bool(uint8_t* out, size_t length)> source);
