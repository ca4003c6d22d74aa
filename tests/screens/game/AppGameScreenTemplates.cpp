// This test program does not link the app library, so it compiles the template sources its
// scenes are built with (one per translation unit, as in the app).
#include "app/GameScreenTemplates.cpp"
