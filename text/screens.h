// The demo's texts: two story scrollers with their blinking framed picture, credits, greetings, end captions.
#pragma once

// Each call draws one frame of its text and advances its own scroll, drift and blink state.
// The story scrollers translate the caller's matrix by (0, 0, -1) and leave it so.
void drawStoryText1();
void drawStoryText2();
void drawCredits();
void drawGreetings();
void drawEndCaptions();
