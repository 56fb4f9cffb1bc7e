/*
 * Creates the autoreleased one-hand symbol lesson; TapTutorial runs it.
 */
#include "TutorialSingleClick.h"

TutorialSingleClick* TutorialSingleClick::create() { return make<TutorialSingleClick>(); }
