/*
 * Creates the autoreleased two-hand lesson; TapTutorial runs it.
 */
#include "TutorialDoubleClick.h"

TutorialDoubleClick* TutorialDoubleClick::create() { return make<TutorialDoubleClick>(); }
