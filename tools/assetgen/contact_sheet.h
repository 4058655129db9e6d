// One PNG showing every generated texture and a view of every model, for reviewing the art at a glance.
#pragma once

#include <string>

bool writeContactSheet(const std::string& path, int thumbSize);
