// Display settings applied once at start-up, and the seed of the random generator.
#pragma once

void ApplyDisplaySettings();
void SeedRandom();
