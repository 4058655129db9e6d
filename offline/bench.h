// Benchmark: start-up time and frame times of every scene, rendered headless as fast as possible.
#pragma once
#include "app/options.h"

int runBench(const DemoOptions& options);
