/*
 * Creates the autoreleased coin lesson; TapTutorial does the rest.
 */
#include "TutorialCoinClick.h"

TutorialCoinClick* TutorialCoinClick::create() { return make<TutorialCoinClick>(); }
