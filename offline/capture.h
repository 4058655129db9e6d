// Recording the demo headless at a steady frame rate, with its music in sync.
#pragma once
#include "app/options.h"

// 0 when the recording is complete, 1 on failure or interruption (after a clear message).
int runCapture(const DemoOptions& options);
