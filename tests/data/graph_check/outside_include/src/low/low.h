#pragma once
// The bottom library reaches up: the graph check refuses this.
#include "high/install.h"
