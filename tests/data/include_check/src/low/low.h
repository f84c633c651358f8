#pragma once
// The bottom library reaches up: the include check refuses this.
#include "high/high.h"
