// Every message box the product shows, recorded for the tests that link the box recorder.
#pragma once
#include <functional>
#include <vector>

#include "platform/message_box.h"

const std::vector<ShownBox>& shownBoxes();
void clearShownBoxes();
// Called as each box is shown, before the sink displays it: the test looks at the rest of the system then.
void setBoxObserver(std::function<void(const ShownBox&)> observer);
